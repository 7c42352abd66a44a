/*
 * The wait is a routine begun in OnStart, so frames go on running until Quit is called.
 */
#include "startup/ApplicationQuitAfter.h"

#include "engine/Application.h"

void ApplicationQuitAfter::OnStart() { StartRoutine(QuitLater()); }

engine::Routine ApplicationQuitAfter::QuitLater() {
    co_await engine::WaitForSeconds(delay);
    engine::Application::Quit();
}
