#pragma once
// Scene-flow tests: the scene-flow content and dialog templates, plain test scenes ("TestA",
// "TestB", "X") each with a GuiManager, a garage, fresh preferences and every
// class-wide value of the menu manager, commands, loaders and shutter at its default.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

namespace engine {
class GameObject;
}
namespace platform {
class RoomClient;
class RoomHub;
}

class SceneFlowFixture : public EngineFixture {
protected:
    SceneFlowFixture();
    ~SceneFlowFixture() override;
    void SetUp() override;
    void TearDown() override;

    static void ResetSceneFlowState();
    // Loads name now (as the next frame would).
    static void LoadNow(const std::string& name);
    // The menu manager made from its template, after its first frame.
    class Manager* StartManager();
    // Live objects of loaded scenes with that exact name (inactive ones too).
    static int CountNamed(const std::string& name);
    static std::string ActiveScene();
    // Frames of 1/60 s until done holds; false when it does not within seconds.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10.0);

    // The game's room client connected to an in-process hub (made on first use).
    platform::RoomClient& ConnectGameClient();
    // A scripted client of the same hub, connected and serviced by StepRoom.
    platform::RoomClient& AddRoomPeer(const std::string& nickname);
    // Frames of 1/60 s; the game's client is serviced by the engine, the peers after each.
    void StepRoom(int frames = 4);

    std::vector<std::string> loadedScenes;   // every scene loaded since SetUp, in order

private:
    platform::RoomHub& Hub();

    engine::EventToken loadedToken_;
    std::unique_ptr<platform::RoomHub> hub_;
    std::vector<std::unique_ptr<platform::RoomClient>> peers_;
    bool debugWasOn_ = false;
};
