// The online level commands, the back button and the garage-interface button, with the
// in-process room client.
#include <gtest/gtest.h>

#include <typeinfo>

#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "garage/CameraRotate.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomConnectionStub.h"
#include "startup/ClearThenDoCommand.h"
#include "startup/LoadMultiplayerLevelCommand.h"
#include "startup/Manager.h"
#include "startup/PopLastCommand.h"
#include "support/SceneFlowFixture.h"
#include "ui/UITextureDynamic.h"

class OnlineLevelCommandsTest : public SceneFlowFixture {
protected:
    void SetUp() override {
        SceneFlowFixture::SetUp();
        manager = StartManager();
        auto* lobbyGo = engine::GameObject::Create("NetworkLobby");
        lobby = lobbyGo->AddComponent<NetworkLobby>();
        engine::DontDestroyOnLoad(lobbyGo);
        platform::RoomConnectionStub::SetConnected(true);
        platform::RoomConnectionStub::localPlayer().actor = 7;
        PlayerPrefsWrapper::SetString("playerName", "Ann");
    }

    LoadMultiplayerLevelCommand* Top() {
        return manager->HasCommand() ? dynamic_cast<LoadMultiplayerLevelCommand*>(manager->menu_stack.back().get()) : nullptr;
    }

    PopLastCommand* BackButton() { return engine::GameObject::Create("Back")->AddComponent<PopLastCommand>(); }

    Manager* manager = nullptr;
    NetworkLobby* lobby = nullptr;
};

TEST_F(OnlineLevelCommandsTest, PhotonLoadStartsTheGameAndStacksAMultiplayerCopy) {
    LoadPhotonLevelCommand::Load("X");
    EXPECT_TRUE(log.Contains("LoadMenuCommand : Load start  level : X"));
    EXPECT_TRUE(log.Contains("LoadMenuCommand : Load finished  level : X"));
    EXPECT_EQ(lobby->state, "DoStartGame");
    LoadMultiplayerLevelCommand* copy = Top();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(typeid(*copy), typeid(LoadMultiplayerLevelCommand));
    EXPECT_EQ(copy->level, "X");
    EXPECT_FALSE(copy->undoOnEscape);
    EXPECT_EQ(copy->state, Command::CommandState::Do);
    EXPECT_TRUE(platform::RoomConnectionStub::bufferedCalls().empty());
}

TEST_F(OnlineLevelCommandsTest, MultiplayerLoadAlsoSendsThePlayerInfo) {
    LoadMultiplayerLevelCommand::Load("X");
    const auto& calls = platform::RoomConnectionStub::bufferedCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "setPlayerInfo");
    EXPECT_EQ(calls[0].args, (std::vector<std::string>{"7", "Ann", "ready"}));
}

TEST_F(OnlineLevelCommandsTest, BackLoadsTheGarageDisconnectsAndFinishesAfterTheLoad) {
    LoadMultiplayerLevelCommand::Load("X");
    LoadNow("X");
    LoadMultiplayerLevelCommand* copy = Top();
    ASSERT_NE(copy, nullptr);
    engine::Ref<LoadMultiplayerLevelCommand> ref(copy);
    PopLastCommand* back = BackButton();

    back->gameObject()->SendMessage("OnPress", false);
    EXPECT_EQ(manager->GetStackCommandsCount(), 1);

    back->gameObject()->SendMessage("OnPress", true);
    EXPECT_EQ(manager->GetStackCommandsCount(), 0);
    EXPECT_EQ(copy->state, Command::CommandState::UnDo);
    EXPECT_FALSE(platform::RoomConnectionStub::IsConnected());
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), "MainmenuGarage");
    ASSERT_TRUE(ref);
    EXPECT_EQ(copy->state, Command::CommandState::UnDoDone);
}

TEST_F(OnlineLevelCommandsTest, BackWithAnEmptyStackLeavesOnlyForTheGarage) {
    PopLastCommand* back = BackButton();
    engine::DontDestroyOnLoad(back->gameObject());
    LoadNow("MainmenuGarage");
    loadedScenes.clear();
    back->OnPress(true);
    RunFrames(2);
    EXPECT_TRUE(loadedScenes.empty());

    LoadNow("TestB");
    back->OnPress(true);
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), "MainmenuGarage");
}

TEST_F(OnlineLevelCommandsTest, OnIPhoneAGarageOverAnEmptyStackHidesTheBackPictures) {
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer}) {
        engine::Application::SetPlatform(platform);
        engine::SceneRegistry::Add("MainmenuBack", [] {
            auto* back = engine::GameObject::Create("Back");
            back->AddComponent<PopLastCommand>();
            auto* picture = engine::GameObject::Create("Picture");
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
    auto* button = engine::GameObject::Create("Button")->AddComponent<ClearThenDoCommand>();
    button->gameObject()->SendMessage("OnClick");
    EXPECT_EQ(camera->disableGuiCalls, 0);
    button->command = "Garage";
    button->gameObject()->SendMessage("OnClick");
    EXPECT_EQ(camera->disableGuiCalls, 1);
}

TEST_F(OnlineLevelCommandsTest, LoadedMatchRunsTheChainedCommandsOfTheCopy) {
    auto* command = engine::GameObject::Create("Start")->AddComponent<LoadMultiplayerLevelCommand>();
    command->level = "X";
    auto* chained = engine::GameObject::Create("Chained")->AddComponent<Command>();
    engine::DontDestroyOnLoad(chained->gameObject());
    chained->addToStack = false;
    command->onDoneCommands->emplace_back(chained);
    command->Do();
    EXPECT_EQ(chained->state, Command::CommandState::None);
    LoadNow("X");
    EXPECT_EQ(chained->state, Command::CommandState::Do);
}
