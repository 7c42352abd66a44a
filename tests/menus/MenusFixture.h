#pragma once
// Menu tests: a fresh engine with the game's Debug output captured, the shipped catalogues
// and a scripted random stream.
#include <cstdint>
#include <deque>

#include "engine/Random.h"
#include "support/EngineFixture.h"

class ScriptedRandom : public engine::RandomStream {
public:
    std::deque<std::uint32_t> next;
    std::uint32_t NextUInt() override {
        if (next.empty()) return 0;
        const auto v = next.front();
        next.pop_front();
        return v;
    }
};

class MenusFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    DebugLogCapture debugLog;
    ScriptedRandom random;
};
