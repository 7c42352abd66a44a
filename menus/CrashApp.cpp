/*
 * Runs two tests driven by messages: one error report per click, and a growth of doubles by about
 * 800 KB a frame until it is switched off or an allocation fails.
 */
#include "menus/CrashApp.h"

#include <new>

#include "core/Debug.h"
#include "platform/CrashReporting.h"

CrashApp::CrashApp() {
    RegisterMessage("OnClick", &CrashApp::OnClick);
    RegisterMessage("ToggleMemoryTest", &CrashApp::ToggleMemoryTest);
}

void CrashApp::OnClick() {
    Debug::Log("CrashApp");
    platform::CrashReporting::ReportError(kFailure);
}

void CrashApp::ToggleMemoryTest() { start = !start; }

void CrashApp::OnFrame() {
    if (!start) return;
    try {
        doubles.insert(doubles.end(), kPerFrame, 756656.0);
    } catch (const std::bad_alloc& e) {
        Debug::LogException(e, gameObject());
        // Ends the growth after a failure; the numbers already in doubles stay allocated.
        start = false;
    } catch (const std::length_error& e) {
        Debug::LogException(e, gameObject());
        start = false;
    }
}
