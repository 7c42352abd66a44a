#pragma once
// The frame loop. Step() runs one frame: pending scene loads, input, starts, fixed steps,
// OnFrame, routines and delayed calls, OnLateFrame, rendering, end of frame.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Event.h"

namespace engine {

class RealClock;

enum class EnginePhase {
    FrameStart,    // after input, before starts
    FixedStep,     // after every OnPhysicsStep: the physics world steps, triggers and contacts
    AfterFixedSteps,
    LateFrame,     // after OnLateFrame
    Render,
    Gui,           // the immediate-mode pass
    EndOfFrame,    // before destruction
};

class Engine {
public:
    // A fresh engine: every object, scene, routine and delayed call is gone; registrations stay.
    static void Init(std::shared_ptr<RealClock> clock = nullptr);
    static void Shutdown();
    static void Step();
    // Changes with every Init and Shutdown: modules keyed by it start fresh with the engine.
    static std::uint64_t Generation();

    // Module hooks (physics, rendering, UI) for a phase of every frame.
    [[nodiscard]] static EventToken AddHook(EnginePhase phase, std::function<void()> hook);
    // Runs once per Init, before that run's first scene load is processed; register after Init.
    static void AddBeforeFirstSceneLoad(std::function<void()> hook);

    static void SendAppPause(bool paused);
    static void SendAppFocus(bool focused);
    static void SendAppQuit();

    static bool QuitRequested();
    static void RequestQuit();

    // Every live behaviour that is active and enabled, in a stable order.
    static void ForEachActiveBehaviour(const std::function<void(class Behaviour*)>& fn);
    // Those of them whose OnImmediateGui is their own (the immediate-mode pass).
    static void ForEachImmediateGuiBehaviour(const std::function<void(class Behaviour*)>& fn);
};

// True on the thread that last ran Engine::Init (before any Init: on every thread).
bool IsMainThread();

} // namespace engine
