#pragma once
// A test component for crash reports: a button calls CrashForMe, which throws.
#include "engine/Behaviour.h"

class ThrowMeAnException : public engine::Behaviour {
public:
    // The crash-reporting project id this component starts the reporter with.
    static inline const char* kProjectId = "UPID goes here";

    void OnCreate() override;
    [[noreturn]] void CrashForMe();
};
