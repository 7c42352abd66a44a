// The online level commands, the back button and the garage-interface button, with the
// game's room client in a room of an in-process hub and a scripted peer in the same room.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "garage/CameraRotate.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/GameRoomService.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "startup/ClearThenDoCommand.h"
#include "startup/LoadMultiplayerLevelCommand.h"
#include "startup/Manager.h"
#include "startup/PopLastCommand.h"
#include "support/SceneFlowFixture.h"
#include "ui/UITextureDynamic.h"

// Two clients share one room: the game's own, which the commands and the lobby act through, and a
// peer that records what reaches it. Messages move only when StepRoom runs, so a test can look at
// the state before and after delivery.
class OnlineLevelCommandsTest : public SceneFlowFixture {
protected:
    // The order matters. The peer listens before it creates the room, so no call can pass it
    // unheard, and it enters first, which makes the game's client actor 2. The lobby object is
    // kept across scene loads because several tests change scene and use it afterwards.
    void SetUp() override {
        SceneFlowFixture::SetUp();
        manager = StartManager();
        auto* lobbyGo = engine::GameObject::Create("NetworkLobby");
        lobby = lobbyGo->AddComponent<NetworkLobby>();
        engine::DontDestroyOnLoad(lobbyGo);
        client = &ConnectGameClient();
        peer = &AddRoomPeer("Ben");
        Listen(*peer);
        platform::RoomOptions options;
        options.maxPlayers = 4;   // a room of no capacity is left at once by the lobby
        peer->CreateRoom("r", options);
        StepRoom();
        client->JoinRoom("r");
        StepRoom();
        ASSERT_TRUE(client->InRoom());
        ASSERT_EQ(peer->Players().size(), 2u);
        PlayerPrefsWrapper::SetString("playerName", "Ann");
    }

    // One received call with its sender's actor number and its arguments, kept for comparison
    // after delivery.
    struct Heard {
        std::string method;
        std::int32_t sender = 0;
        platform::RoomArray args;
    };
    // The lobby's view on a peer, recording every call it hears.
    std::vector<Heard>& Listen(platform::RoomClient& who) {
        auto& listener = listeners.emplace_back(std::make_unique<Listener>());
        listener->view.viewId = NetworkLobby::kViewId;
        // The handler captures the Listener itself, not the local reference into the vector, which
        // would dangle when the vector grows.
        Listener* l = listener.get();
        listener->view.On("setPlayerInfo", {}, [l](const platform::CallInfo& info, const platform::RoomArray& args) {
            l->heard.push_back({info.method, info.sender, args});
        });
        who.RegisterView(&listener->view);
        return listener->heard;
    }

    // Gives null for an empty stack and also when the top command is of another type. The cast
    // accepts derived types, so a test that cares about the exact type has to check it separately.
    LoadMultiplayerLevelCommand* Top() {
        return manager->HasCommand() ? dynamic_cast<LoadMultiplayerLevelCommand*>(manager->menu_stack.back().get()) : nullptr;
    }

    PopLastCommand* BackButton() { return engine::GameObject::Create("Back")->AddComponent<PopLastCommand>(); }

    // Keeps the view together with the calls recorded from it, since the view's handler writes
    // into that list.
    struct Listener {
        platform::RoomView view;
        std::vector<Heard> heard;
    };

    Manager* manager = nullptr;
    NetworkLobby* lobby = nullptr;
    platform::RoomClient* client = nullptr;
    platform::RoomClient* peer = nullptr;
    std::vector<std::unique_ptr<Listener>> listeners;
};

TEST_F(OnlineLevelCommandsTest, PhotonLoadStartsTheGameAndStacksAMultiplayerCopy) {
    LoadPhotonLevelCommand::Load("X");
    EXPECT_TRUE(log.Contains("LoadMenuCommand : Load start  level : X"));
    EXPECT_TRUE(log.Contains("LoadMenuCommand : Load finished  level : X"));
    EXPECT_EQ(lobby->state, "DoStartGame");
    LoadMultiplayerLevelCommand* copy = Top();
    ASSERT_NE(copy, nullptr);
    // The copy must be exactly this type, because RemoveAllCommandsAfterScene does not count a
    // LoadPhotonLevelCommand as a match.
    EXPECT_EQ(typeid(*copy), typeid(LoadMultiplayerLevelCommand));
    EXPECT_EQ(copy->level, "X");
    EXPECT_FALSE(copy->undoOnEscape);
    EXPECT_EQ(copy->state, Command::CommandState::Do);
    StepRoom();
    // The photon variant starts the game without sending the player info, even after the room has
    // been stepped.
    EXPECT_TRUE(listeners[0]->heard.empty());
}

TEST_F(OnlineLevelCommandsTest, MultiplayerLoadAlsoSendsThePlayerInfo) {
    LoadMultiplayerLevelCommand::Load("X");
    StepRoom();
    // The arguments are the sender as an actor reference, the name saved by SetUp and the text
    // "ready".
    const platform::RoomArray expected{platform::ActorRef{client->LocalPlayer().actor}, "Ann", "ready"};
    EXPECT_EQ(client->LocalPlayer().actor, 2);
    const auto& calls = listeners[0]->heard;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "setPlayerInfo");
    EXPECT_EQ(calls[0].sender, 2);
    EXPECT_TRUE(calls[0].args == expected);
    EXPECT_EQ(lobby->View().view.viewId, 1);

    // Kept for players who join later.
    platform::RoomClient& late = AddRoomPeer("Cy");
    // The view is registered before joining, so the stored call finds a receiver as soon as the
    // late player enters.
    const auto& lateCalls = Listen(late);
    late.JoinRoom("r");
    StepRoom();
    ASSERT_TRUE(late.InRoom());
    ASSERT_EQ(lateCalls.size(), 1u);
    EXPECT_EQ(lateCalls[0].method, "setPlayerInfo");
    EXPECT_TRUE(lateCalls[0].args == expected);
    // The peer's count is still one: the stored call was delivered to the newcomer and not
    // repeated to the others.
    EXPECT_EQ(listeners[0]->heard.size(), 1u);
}

// Two views tell two kinds of holding apart. A call to the view in group 10 is lost while the
// group is not received, whereas a call to the other view waits in the paused queue and arrives
// later.
TEST_F(OnlineLevelCommandsTest, LevelLoadedResumesTheHeldQueueAndGroupTen) {
    platform::RoomView match, other;
    match.viewId = 2;
    match.group = 10;
    other.viewId = 3;
    int matchCalls = 0, otherCalls = 0;
    match.On("go", {}, [&](const platform::CallInfo&, const platform::RoomArray&) { ++matchCalls; });
    other.On("go", {}, [&](const platform::CallInfo&, const platform::RoomArray&) { ++otherCalls; });
    client->RegisterView(&match);
    client->RegisterView(&other);
    client->SetReceiving(10, false);
    client->SetQueuePaused(true);
    // This step lets the group change take effect before the peer calls.
    StepRoom();
    peer->Call(match, "go", platform::RoomClient::Target::Others, {});
    peer->Call(other, "go", platform::RoomClient::Target::Others, {});
    StepRoom();
    EXPECT_EQ(otherCalls, 0);   // held in the paused queue

    // Both are undone by this one call: the queue runs again and group 10 is received from now on.
    lobby->OnLevelLoaded();
    EXPECT_FALSE(client->QueuePaused());
    StepRoom();
    EXPECT_EQ(otherCalls, 1);
    EXPECT_EQ(matchCalls, 0);   // group 10 was not received then
    // The first call to this view is gone for good, so a new one is needed to show that the group
    // is open.
    peer->Call(match, "go", platform::RoomClient::Target::Others, {});
    StepRoom();
    EXPECT_EQ(matchCalls, 1);
    EXPECT_EQ(lobby->levelLoadedCalls, 1);
    // The views are local variables, so they are unregistered before they go out of scope.
    client->UnregisterView(&match);
    client->UnregisterView(&other);

    // Disconnected, the queue stays as it is.
    client->SetQueuePaused(true);
    client->Disconnect();
    lobby->OnLevelLoaded();
    // The paused queue shows that nothing was resumed, though the call itself is still counted.
    EXPECT_TRUE(client->QueuePaused());
    EXPECT_EQ(lobby->levelLoadedCalls, 2);
}

TEST_F(OnlineLevelCommandsTest, BackLoadsTheGarageDisconnectsAndFinishesAfterTheLoad) {
    LoadMultiplayerLevelCommand::Load("X");
    LoadNow("X");
    LoadMultiplayerLevelCommand* copy = Top();
    ASSERT_NE(copy, nullptr);
    // The Ref tells whether the copy is still alive after it has been popped and the scene has
    // changed.
    engine::Ref<LoadMultiplayerLevelCommand> ref(copy);
    PopLastCommand* back = BackButton();

    // Letting go of the button must not pop anything; only the press does.
    back->gameObject()->SendMessage("OnPress", false);
    EXPECT_EQ(manager->GetStackCommandsCount(), 1);

    back->gameObject()->SendMessage("OnPress", true);
    EXPECT_EQ(manager->GetStackCommandsCount(), 0);
    // The undo takes two steps. The press pops the copy, sets UnDo and disconnects at once;
    // UnDoDone follows only when the garage has loaded, a frame later.
    EXPECT_EQ(copy->state, Command::CommandState::UnDo);
    EXPECT_FALSE(GameRoomService::Client().IsConnected());
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), "MainmenuGarage");
    // The popped copy has to live through the load to finish its undo, and its state is read only
    // after this check.
    ASSERT_TRUE(ref);
    EXPECT_EQ(copy->state, Command::CommandState::UnDoDone);
    // The peer learns of the departure through the hub, so the room must be stepped first.
    StepRoom();
    EXPECT_EQ(peer->Players().size(), 1u);   // the peer saw the game leave
}

TEST_F(OnlineLevelCommandsTest, BackWithAnEmptyStackLeavesOnlyForTheGarage) {
    PopLastCommand* back = BackButton();
    // The button is used in three scenes, so it has to survive the loads.
    engine::DontDestroyOnLoad(back->gameObject());
    LoadNow("MainmenuGarage");
    // Forgetting the loads so far leaves the list to show only what the press causes.
    loadedScenes.clear();
    back->OnPress(true);
    RunFrames(2);
    // Already in the garage with nothing to pop, the button does not load the scene again.
    EXPECT_TRUE(loadedScenes.empty());

    LoadNow("TestB");
    back->OnPress(true);
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), "MainmenuGarage");
}

// The stack is empty because SetUp pushes no command. The same scene is loaded once per platform,
// and the picture is turned off only on the iPhone.
TEST_F(OnlineLevelCommandsTest, OnIPhoneAGarageOverAnEmptyStackHidesTheBackPictures) {
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer}) {
        // The platform is set before the load, since the button decides about its pictures as the
        // scene comes up.
        engine::Application::SetPlatform(platform);
        engine::SceneRegistry::Add("MainmenuBack", [] {
            auto* back = engine::GameObject::Create("Back");
            back->AddComponent<PopLastCommand>();
            auto* picture = engine::GameObject::Create("Picture");
            // The picture is a child of the button, which is what makes it one of the button's own
            // pictures.
            picture->transform()->SetParent(back->transform(), false);
            picture->AddComponent<UITextureDynamic>();
        });
        LoadNow("MainmenuBack");
        auto* picture = engine::FindObjectOfType<UITextureDynamic>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->enabled(), platform != engine::RuntimePlatform::IPhonePlayer);
    }
}

TEST_F(OnlineLevelCommandsTest, ClearThenDoHidesTheGarageInterfaceOnlyWithACommand) {
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<CameraRotate>();
    camera->inputEnabled = true;   // the garage interface is shown
    auto* button = engine::GameObject::Create("Button")->AddComponent<ClearThenDoCommand>();
    // With no command set, the click leaves the garage interface as it is.
    button->gameObject()->SendMessage("OnClick");
    EXPECT_TRUE(camera->inputEnabled);
    button->command = "Garage";
    button->gameObject()->SendMessage("OnClick");
    EXPECT_FALSE(camera->inputEnabled);
}

// The chained command must wait for the level: it is still None after Do and runs when scene X has
// loaded. The original command is not kept across that load, so the copy on the stack has to carry
// the chain.
TEST_F(OnlineLevelCommandsTest, LoadedMatchRunsTheChainedCommandsOfTheCopy) {
    auto* command = engine::GameObject::Create("Start")->AddComponent<LoadMultiplayerLevelCommand>();
    command->level = "X";
    auto* chained = engine::GameObject::Create("Chained")->AddComponent<Command>();
    // Unlike the original, the chained command must outlive the load, or there would be nothing
    // left to run or check.
    engine::DontDestroyOnLoad(chained->gameObject());
    chained->addToStack = false;
    command->onDoneCommands->emplace_back(chained);
    command->Do();
    EXPECT_EQ(chained->state, Command::CommandState::None);
    LoadNow("X");
    EXPECT_EQ(chained->state, Command::CommandState::Do);
}
