#include "engine/Engine.h"

#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Handheld.h"
#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "engine/PresentationLayer.h"
#include "engine/AssetBundle.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/World.h"

namespace engine {
namespace {

struct EngineState {
    Event<> hooks[7];
    std::vector<std::function<void()>> beforeFirstLoad;
    bool firstLoadDone = false;
    bool quitRequested = false;
    std::uint64_t generation = 1;
};

std::atomic<std::thread::id> g_mainThread{};
std::atomic<unsigned> g_mainThreadEpoch{1};   // moves on whenever the main thread is set

EngineState& E() {
    static EngineState s;
    return s;
}

Event<>& Hook(EnginePhase p) { return E().hooks[static_cast<int>(p)]; }

// How far ahead the hook loop fetches behaviours.
constexpr std::size_t kFetchAhead = 8;

// One pass over a hook's list. The list only changes inside calls (behaviours added at its end
// wait for the next frame, dropped ones leave a null), so its start and length are read again
// only after a call. The call itself goes straight through the table: a guess at the default
// hook (which leaves the list at once) would cost every other call a compare.
#if defined(__GNUC__) && !defined(__clang__)
#define BRIMHALT_HOOK_CALLS_DIRECT __attribute__((optimize("no-devirtualize-speculatively")))
#else
#define BRIMHALT_HOOK_CALLS_DIRECT
#endif
template <bool kMainThread, class F>
BRIMHALT_HOOK_CALLS_DIRECT void RunHookList(World& w, int slot, unsigned bit, F& call) {
    auto& list = w.HookList(slot);
    std::size_t end = list.size();
    Behaviour* const* data = list.data();
    for (std::size_t i = 0; i < end; ++i) {
        // The behaviours lie all over the heap: fetch one a few places ahead.
        if (i + kFetchAhead < end) __builtin_prefetch(data[i + kFetchAhead]);
        Behaviour* b = data[i];
        if (!b || !b->HasHook(bit) || !b->enabled()) continue;
        const GameObject* g = b->gameObject();
        if (!g || !(kMainThread ? g->IsLiveAndActiveOnMainThread() : g->IsLiveAndActive())) continue;
        call(b);
        data = list.data();
        if (list.size() < end) end = list.size();
        if (i < end && data[i] == b && !b->HasHook(bit)) w.DropFromHook(slot, i);
    }
}
#undef BRIMHALT_HOOK_CALLS_DIRECT

// Started, active and enabled behaviours that have the hook, from the hook's own list (a
// default hook marks itself unused on its first call and leaves the list).
template <class F>
void ForHook(unsigned bit, F&& call) {
    World& w = World::Get();
    const int slot = World::HookSlot(bit);
    if (IsMainThread()) RunHookList<true>(w, slot, bit, call);
    else RunHookList<false>(w, slot, bit, call);
}

// Every started, active and enabled behaviour.
template <class F>
void ForUpdates(F&& call) {
    auto& list = World::Get().updates;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Behaviour* b = list[i];
        if (b && b->isActiveAndEnabled()) call(b);
    }
}

} // namespace

void Engine::Init(std::shared_ptr<RealClock> clock) {
    g_mainThread.store(std::this_thread::get_id());
    g_mainThreadEpoch.fetch_add(1);
    Routines::Reset();
    World::Get().Reset();
    SceneManager::Reset();
    Resources::ResetLoaded();
    if (clock) Time::SetRealClock(std::move(clock));
    Time::Reset();
    Input::ResetForTests();
    Handheld::ResetForTests();
    Shader::ResetGlobals();
    RenderSettings::ResetForTests();
    LightmapSettings::ResetForTests();
    PresentationLayer::Install();
    PresentationLayer::Reset();
    E().quitRequested = false;
    // A new run: its before-first-load hooks are registered after this and run at its first load.
    E().beforeFirstLoad.clear();
    E().firstLoadDone = false;
    ++E().generation;
}

void Engine::Shutdown() {
    Routines::Reset();
    World::Get().Reset();
    Resources::ResetLoaded();
    ++E().generation;
}

std::uint64_t Engine::Generation() { return E().generation; }

bool IsMainThread() {
    // Asked for every cached lookup: each thread keeps its answer until the main thread is set again.
    thread_local unsigned seen = 0;
    thread_local bool isMain = false;
    const unsigned epoch = g_mainThreadEpoch.load();
    if (seen != epoch) {
        const std::thread::id main = g_mainThread.load();
        isMain = main == std::thread::id{} || main == std::this_thread::get_id();
        seen = epoch;
    }
    return isMain;
}

EventToken Engine::AddHook(EnginePhase phase, std::function<void()> hook) { return Hook(phase).Subscribe(std::move(hook)); }

void Engine::AddBeforeFirstSceneLoad(std::function<void()> hook) { E().beforeFirstLoad.push_back(std::move(hook)); }

void Engine::Step() {
    World& w = World::Get();
    if (SceneManager::HasPendingLoads() && !E().firstLoadDone) {
        E().firstLoadDone = true;
        for (auto& h : E().beforeFirstLoad) h();
    }
    SceneManager::ProcessPendingLoads();
    Resources::CompletePendingRequests();
    AssetBundle::CompletePendingRequests();

    Time::BeginFrame();
    Input::BeginFrame();
    Hook(EnginePhase::FrameStart).Raise();
    Lifecycle::RunPendingStarts();

    while (Time::NextFixedStep()) {
        ForHook(Behaviour::kNoPhysicsStep, [](Behaviour* b) { b->OnPhysicsStep(); });
        Hook(EnginePhase::FixedStep).Raise();
        Routines::RunPhysicsStepWaits();
    }
    Time::EndFixedSteps();
    Hook(EnginePhase::AfterFixedSteps).Raise();

    ForHook(Behaviour::kNoFrame, [](Behaviour* b) { b->OnFrame(); });
    Routines::RunFrameWaits();
    w.RunInvokes();
    ForHook(Behaviour::kNoLateFrame, [](Behaviour* b) { b->OnLateFrame(); });
    Hook(EnginePhase::LateFrame).Raise();
    Hook(EnginePhase::Render).Raise();
    Hook(EnginePhase::Gui).Raise();

    Hook(EnginePhase::EndOfFrame).Raise();
    Routines::RunEndOfFrameWaits();
    w.RunPendingDestroys(false);
    w.CompactUpdates();
    Time::EndFrame();
}

void Engine::SendAppPause(bool paused) { ForUpdates([&](Behaviour* b) { b->OnAppPause(paused); }); }
void Engine::SendAppFocus(bool focused) { ForUpdates([&](Behaviour* b) { b->OnAppFocus(focused); }); }
void Engine::SendAppQuit() { ForUpdates([](Behaviour* b) { b->OnAppQuit(); }); }

bool Engine::QuitRequested() { return E().quitRequested || Application::quitRequested(); }
void Engine::RequestQuit() { E().quitRequested = true; }

void Engine::ForEachActiveBehaviour(const std::function<void(Behaviour*)>& fn) { ForUpdates(fn); }

void Engine::ForEachImmediateGuiBehaviour(const std::function<void(Behaviour*)>& fn) {
    ForHook(Behaviour::kNoImmediateGui, fn);
}

} // namespace engine
