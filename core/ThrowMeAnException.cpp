/*
 * Starts crash reporting when the component is created and throws a runtime_error on demand.
 */
#include "core/ThrowMeAnException.h"

#include <stdexcept>

#include "platform/CrashReporting.h"

void ThrowMeAnException::OnCreate() { platform::CrashReporting::Initialize(kProjectId, "", ""); }

void ThrowMeAnException::CrashForMe() { throw std::runtime_error("Button press exception"); }
