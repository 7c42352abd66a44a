#include "core/ThrowMeAnException.h"

#include <stdexcept>

void ThrowMeAnException::OnCreate() {
    // The engine has no crash reporter yet; once it does, it starts here with kProjectId.
}

void ThrowMeAnException::CrashForMe() { throw std::runtime_error("Button press exception"); }
