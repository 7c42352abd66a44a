// Downloaded session images played as a full replay: every record read is sought forward to
// the end, back to the start and forward again on a live session scene. Nothing may crash,
// read out of bounds or hand physics a non-finite pose.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "content/PhysicsLayers.h"
#include "content/SessionContent.h"
#include "content/TestArena.h"
#include "core/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "session/GameSession.h"

namespace {

// The first call sets up the engine, layers, content and arena; later calls only hand back the
// same clock.
std::shared_ptr<engine::ManualClock> Clock() {
    static std::shared_ptr<engine::ManualClock> clock = [] {
        auto c = std::make_shared<engine::ManualClock>();
        engine::Engine::Init(c);
        engine::Time::SetFixedDeltaTime(0.02f);
        content::RegisterPhysicsLayers();
        content::RegisterSessionContent();
        content::BuildTestArena();
        std::atexit([] { engine::Engine::Shutdown(); });
        return c;
    }();
    return clock;
}

// Advances by 0.02 s, the same as the fixed step set in Clock.
void Frame() {
    Clock()->Advance(0.02);
    engine::Engine::Step();
}

// Going back walks the list in reverse, so the records sought last on the way forward are the
// first to be taken back.
void Sweep(GameSession* session, float from, float to) {
    session->currentTime = to;
    if (to >= from) {
        for (const auto& a : session->actions) a->Seek(session, true, session->currentTime);
    } else {
        for (auto it = session->actions.rbegin(); it != session->actions.rend(); ++it) {
            (*it)->Seek(session, false, session->currentTime);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Clock();
    GameSessionData image;
    // The result is ignored on purpose: records read before a bad one are still played.
    image.Read(data, size);
    engine::GameObject* main = content::BuildSessionObjects();
    GameSession* session = main->GetComponent<GameSession>();
    GameManager::IsFullReplay = true;
    session->actions = image.CopyForReplay();
    float end = 0.0f;
    for (const auto& a : session->actions) {
        // A NaN end fails these tests and ends of 1e6 or more are passed over: 3, NaN, 2e6 and 5
        // give 5, so the sweeps run to 6. With no records end stays 0 and they run to 1.
        if (a->TimeEnd == a->TimeEnd && a->TimeEnd > end && a->TimeEnd < 1e6f) end = a->TimeEnd;
    }
    Sweep(session, 0.0f, end + 1.0f);
    Frame();
    // No frame runs between this sweep and the next, so the scene goes back and forward again
    // within one step.
    Sweep(session, end + 1.0f, 0.0f);
    Sweep(session, 0.0f, end + 1.0f);
    Frame();
    GameManager::IsFullReplay = false;
    engine::DestroyImmediate(main);
    // Find gives one object at a time, so this repeats until none has the name; the destruction
    // must be immediate or Find could return the same object again.
    for (const char* name : {"MinObj", "MaxObj", "centerSpawn"}) {
        while (engine::GameObject* g = engine::GameObject::Find(name)) engine::DestroyImmediate(g);
    }
    // The time scale is global and outlives the session objects, so it is put back before the next
    // input.
    engine::Time::SetTimeScale(1.0f);
    Frame();
    return 0;
}
