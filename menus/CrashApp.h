#pragma once
// Crash and memory test: "OnClick" reports a test failure to the crash reporter and the run
// goes on; while start is set every frame grows doubles by 100,000 numbers.
#include <vector>

#include "engine/Behaviour.h"

class CrashApp : public engine::Behaviour {
public:
    static constexpr const char* kFailure = "CrashApp test failure";
    static constexpr std::size_t kPerFrame = 100000;

    CrashApp();

    std::vector<double> doubles;
    bool start = false;

    void OnFrame() override;
    void OnClick();
    // The memory test's switch, for a button.
    void ToggleMemoryTest();
};
