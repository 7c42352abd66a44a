/*
 * Starts a fresh engine for each test and runs it in frames on a manual clock. Global state is
 * reset before Init because it outlives a test, and the data folder goes last, so it is still
 * there while the engine shuts down. The time-based runs all come down to RunFrames.
 */
#include "support/EngineFixture.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/SystemInfo.h"
#include "engine/render/RenderSystem.h"
#include "support/LanLoopback.h"

void EngineFixture::SetUp() {
    engine::Application::ResetForTests();
    engine::Screen::ResetForTests();
    engine::SystemInfo::ResetForTests();
    data = std::make_unique<TempDir>();
    clock = std::make_shared<engine::ManualClock>();
    engine::Engine::Init(clock);
    // Frames are drawn only when a test looks at the screen.
    engine::RenderSystem::SetDeferred(true);
    UseLoopbackLan();
}

void EngineFixture::TearDown() {
    engine::RenderSystem::SetDeferred(false);
    engine::Engine::Shutdown();
    data.reset();
}

void EngineFixture::DrawEveryFrame() { engine::RenderSystem::SetDeferred(false); }

void EngineFixture::RunFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) {
        clock->Advance(dt);
        engine::Engine::Step();
    }
}

void EngineFixture::RunSeconds(double seconds, double dt) {
    // Rounds to the nearest whole frame, so a quotient of 5.9999 still gives 6 frames.
    RunFrames(static_cast<int>(std::llround(seconds / dt)), dt);
}

void EngineFixture::RunGameSeconds(double seconds, double dt) {
    // At a time scale of 0.5, two game seconds take four real ones.
    RunSeconds(seconds / static_cast<double>(engine::Time::timeScale()), dt);
}
