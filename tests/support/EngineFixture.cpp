#include "support/EngineFixture.h"

#include <cmath>

#include "engine/Engine.h"

void EngineFixture::SetUp() {
    clock = std::make_shared<engine::ManualClock>();
    engine::Engine::Init(clock);
}

void EngineFixture::TearDown() { engine::Engine::Shutdown(); }

void EngineFixture::RunFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        clock->Advance(dt);
        engine::Engine::Step();
    }
}

void EngineFixture::RunSeconds(double seconds, double dt) {
    RunFrames(static_cast<int>(std::llround(seconds / dt)), dt);
}

void EngineFixture::RunGameSeconds(double seconds, double dt) {
    RunSeconds(seconds / static_cast<double>(engine::Time::timeScale()), dt);
}
