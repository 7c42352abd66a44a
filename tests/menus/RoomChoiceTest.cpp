/*
 * Plays through the carousels of a create-room screen: difficulty items that ping before they ask
 * for a room, track items that ask at once, and mode items in single player. A test writes the
 * stored game type first, then calls Screen, because an item may act on that type as soon as it
 * starts. A chosen item writes its choice to the player prefs, and an online one adds a creation
 * component to its own object. The tests read back those prefs, components and log lines.
 */
#include <memory>
#include <string>

#include "MenusFixture.h"
#include "car/vehicle/CarVisuals.h"
#include "content/DialogTemplates.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Ping.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIInput.h"
#include "menus/DifficultyButton.h"
#include "menus/PhotonModeButton.h"
#include "menus/TrackListData.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/PhotonCreateRoomButton.h"
#include "multiplayer/ButtonMultiplayerCreate.h"
#include "multiplayer/photon_CreateRoom.h"
#include "replay/GameManager.h"
#include "startup/Manager.h"
#include "ui/UIGridSelected.h"

namespace {

class RoomChoiceTest : public MenusFixture {
protected:
    // The password, game type and mode are static, so a value left by an earlier test would
    // otherwise decide what the items do here.
    void SetUp() override {
        MenusFixture::SetUp();
        NetworkLobby::password.clear();
        GameManager::gameType = GameSession::GameType::None;
        GameManager::mode = GameSession::Mode::None;
        AddScene("Menu");
        LoadNow("Menu");
    }
    // A provider installed by a test captures that test's locals by reference, so it must not stay
    // in place for a later test.
    void TearDown() override {
        engine::Ping::SetProvider({});
        MenusFixture::TearDown();
    }
    // A small create-room screen: a password field and a carousel of items.
    template <class Item>
    std::vector<Item*> Screen(int count) {
        // Builds the screen from the root down, so each item already has the grid and the
        // selection component above it when it is added. The items lie 300 units apart, which puts
        // item 2 at x = 600.
        auto* root = engine::GameObject::Create("photon_CreateRoom");
        auto* screen = root->AddComponent<photon_CreateRoom>();
        screen->password = engine::GameObject::Create("password")->AddComponent<engine::UIInput>();
        screen->password->transform()->SetParent(root->transform(), false);
        auto* list = engine::GameObject::Create("items");
        list->transform()->SetParent(root->transform(), false);
        list->AddComponent<engine::UIGrid>();
        list->AddComponent<UIGridSelected>();
        std::vector<Item*> items;
        for (int i = 0; i < count; ++i) {
            auto* go = engine::GameObject::Create("item" + std::to_string(i));
            go->transform()->SetParent(list->transform(), false);
            go->transform()->SetLocalPosition(engine::Vector3(300.0f * static_cast<float>(i), 0, 0));
            auto* item = go->AddComponent<Item>();
            // Set after the component is added but before a frame runs, so start-up work done in
            // the first frame finds the right index.
            item->index = i;
            items.push_back(item);
        }
        RunFrames(2);
        return items;
    }
    // The create steps the older path added to its item.
    static std::vector<ButtonMultiplayerCreate*> Creates(engine::Behaviour* item) {
        // Returns all such components and not just the first, so a test can count how often an
        // item asked for a room.
        return item->gameObject()->GetComponents<ButtonMultiplayerCreate>();
    }
    // The first tap may only bring the item into selection. The second is sent only if the item is
    // now selected and carries no creation component yet, so an item that already asked for a room
    // is not made to ask twice.
    static void DoubleTap(engine::Behaviour* item) {
        Tap(item->gameObject());
        if (item->gameObject()->GetComponentInParent<UIGridSelected>()->Selected() == item->gameObject() &&
            !item->GetComponent<PhotonCreateRoomButton>() && Creates(item).empty())
            Tap(item->gameObject());
    }
};

TEST_F(RoomChoiceTest, TheOlderDifficultyPathPingsThenCreates) {
    // The test keeps hold of the reply it hands out, so it can leave the ping open and answer it
    // later.
    auto answered = std::make_shared<engine::Ping::Reply>();
    engine::Ping::SetProvider([&](const std::string&) { return answered; });
    PlayerPrefsWrapper::SetString("gameType", "multiplayer");
    auto items = Screen<DifficultyButton>(3);
    // Two taps, one to select the item and one to choose it. Item 1 stands for Medium.
    Tap(items[1]->gameObject());
    Tap(items[1]->gameObject());
    EXPECT_EQ(PlayerPrefsWrapper::GetString("gameDifficulty"), "Medium");
    // The ping is still open, so the missing game time shows that the item is waiting for the
    // answer.
    RunSeconds(1.5);
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("gameTime"));
    // Once answered, the item has a little over a second to notice. Medium then gives a game time
    // of 600 and one creation component, which reports back to the item itself.
    answered->isDone = true;
    answered->time = 30;
    RunSeconds(1.1);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("gameTime"), 600);
    ASSERT_EQ(Creates(items[1]).size(), 1u);
    EXPECT_EQ(Creates(items[1])[0]->sender.get(), items[1]->gameObject());
    EXPECT_EQ(Creates(items[1])[0]->onSucceed, "createMultiplayerSucceed");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("A9"), 1);

    // An unknown difficulty keeps the time.
    PlayerPrefsWrapper::SetString("gameDifficulty", "Insane");
    // Starts the routine directly, without a tap that would write the difficulty anew. The reply
    // is still marked done, so the ping passes. The time stays at 600, yet a second creation
    // component is added.
    items[1]->StartRoutine("pingAndGo");
    RunSeconds(1.1);
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("gameTime"), 600);
    EXPECT_EQ(Creates(items[1]).size(), 2u);
}

TEST_F(RoomChoiceTest, APingWithoutAnswerGivesUpAfterFiveSeconds) {
    // Made before the screen, so the loading entry of the item that acts at start has a manager to
    // go to.
    auto* manager = engine::GameObject::Create("Manager")->AddComponent<Manager>();
    RunFrames(1);
    PlayerPrefsWrapper::SetString("gameType", "multiplayer");
    GameManager::gameType = GameSession::GameType::Multiplayer;
    auto items = Screen<DifficultyButton>(1);   // item 0 online acts at start
    EXPECT_EQ(PlayerPrefsWrapper::GetString("gameDifficulty"), "Easy");
    ASSERT_EQ(manager->loading_list.size(), 1u);
    EXPECT_EQ(manager->loading_list[0].loadingText, "ping master server");
    // The limit is bracketed: no failure by 4.5 seconds, a failure by 6.5. Giving up must also
    // remove the loading entry, and neither a room nor a game time may be left behind.
    RunSeconds(4.5);
    EXPECT_FALSE(debugLog.Has("ping failed"));
    RunSeconds(2.0);
    EXPECT_TRUE(debugLog.Has("ping failed"));
    EXPECT_TRUE(Creates(items[0]).empty());
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("gameTime"));
    EXPECT_TRUE(manager->loading_list.empty());
}

TEST_F(RoomChoiceTest, ACodeCallerGetsTheRoomAtOnceWithItsPassword) {
    PlayerPrefsWrapper::SetString("gameType", "multiplayer");
    PlayerPrefsWrapper::SetString("gameDifficulty", "Hard");
    // One item more than the catalogue has tracks: the spare one hides.
    const std::size_t tracks = TrackListData::Instance()->tracks.size();
    auto items = Screen<PhotonTrackButton>(static_cast<int>(tracks) + 1);
    ASSERT_EQ(PhotonTrackButton::all().size(), tracks);
    EXPECT_FALSE(items[tracks]->gameObject()->activeSelf());
    // The spare item must be missing from the list too, not just hidden, as callers pick from that
    // list.
    for (auto* item : PhotonTrackButton::all()) EXPECT_NE(item, items[tracks]);

    engine::GameObject::Find("password")->GetComponent<engine::UIInput>()->SetText("s3cret");
    auto* first = PhotonTrackButton::all().front();
    // Selected by code first, so that the single click below acts at once and needs no tap to
    // bring the item forward.
    first->uiGridSelected->SetSelected(first->gameObject());
    first->OnClick();
    // The item asks for the room through a creation button of its own, which answers it.
    auto* request = first->GetComponent<PhotonCreateRoomButton>();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->sender.get(), first->gameObject());
    EXPECT_EQ(request->onSucceed, "createMultiplayerSucceed");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("A9"), 1);
    // The fixture cleared this value, so it can only have come from the input field during the
    // click.
    EXPECT_EQ(NetworkLobby::password, "s3cret");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("gameTrack"), "ParkingDrift");
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("multiplayerMaxPlayers"), 6);
    // Hard gives 420 here, where Medium gave 600 on the difficulty path above.
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("gameTime"), 420);
    EXPECT_FALSE(CarVisuals::tyreBurstable);
}

TEST_F(RoomChoiceTest, TheOlderSinglePlayerModeBranch) {
    PlayerPrefsWrapper::SetString("gameType", "single player");
    auto items = Screen<PhotonModeButton>(5);
    // Item 2 comes twice, with another item between, so the flag has to go on, off, on and off
    // again. A value that merely stuck after its first change would fail.
    for (int i : {2, 1, 2, 3}) {
        DoubleTap(items[static_cast<std::size_t>(i)]);
        EXPECT_EQ(CarVisuals::tyreBurstable, i == 2) << i;
        EXPECT_EQ(PlayerPrefsWrapper::GetString("gameLogicType"), i == 2 ? "free" : "time") << i;
        EXPECT_EQ(PlayerPrefsWrapper::GetString("RoomType"), "");
    }
    EXPECT_TRUE(debugLog.Has("Is this used?"));
}

} // namespace
