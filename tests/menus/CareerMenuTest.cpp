/*
 * Checks the menu parts through which a player picks a track, a path and a difficulty, and the
 * stored preferences that tie them together. A tap on a track item stores that track, locks are
 * the texts "true" and "false" under keys built from names, and the difficulty decides which
 * children of an object stay. The components read these preferences when they are enabled or in
 * their first frames, so a test has to store its keys before that point. Expected results are read
 * from the preferences, the log and the objects themselves.
 */
#include <map>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "menus/DifficultyDetector.h"
#include "menus/LevelInformation.h"
#include "menus/LoadLevelPath.h"
#include "menus/LoadTracks.h"
#include "menus/PlayerProgress.h"
#include "menus/TrackListData.h"
#include "ui/UIButtonTriggered.h"
#include "ui/UIRadioButton.h"

namespace {

using engine::GameObject;

class CareerMenu : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        TrackListData::instance = std::make_shared<TrackListData>();   // the four built-in tracks
        // Gives the list an item with just the three components its handling is checked on. The
        // loop below points each track at it, so no real item prefab has to load.
        engine::Resources::RegisterTemplate(Prefab(), [] {
            auto* item = GameObject::Create("CareerTestItem");
            item->AddComponent<LevelInformation>();
            item->AddComponent<UIRadioButton>();
            item->AddComponent<engine::UIPanel>();
            return item;
        });
        for (auto& track : TrackListData::instance->tracks) track.trackPrefab = Prefab();
    }
    void TearDown() override {
        // The template table isn't part of the fixture, so the entry is overwritten with an empty
        // factory.
        engine::Resources::RegisterTemplate(Prefab(), {});
        MenusFixture::TearDown();
    }
    static std::string Prefab() { return "CareerTestItem"; }
    static std::vector<GameObject*> Items(GameObject* list) {
        std::vector<GameObject*> items;
        for (int i = 0; i < list->transform()->childCount(); ++i) items.push_back(list->transform()->GetChild(i)->gameObject());
        return items;
    }
};

TEST_F(CareerMenu, TheListMakesAnItemPerTrackWhoseTapStoresThatTrack) {
    // The loaded scene decides how the list treats its items: in career_menu they lose their panel
    // and their radio button's own trigger. It therefore has to be loaded before the list runs its
    // first frame.
    AddScene("career_menu");
    LoadNow("career_menu");
    auto* list = GameObject::Create("list");
    list->AddComponent<LoadTracks>();
    RunFrames(1);
    const auto items = Items(list);
    ASSERT_EQ(items.size(), 4u);
    std::map<std::string, int> stored;
    for (auto* item : items) {
        EXPECT_EQ(item->GetComponent<UIRadioButton>()->trigger, UIRadioButton::Trigger::None);
        EXPECT_FALSE(item->GetComponent<engine::UIPanel>());
        // The component is switched off, yet the tap below must still store the track.
        EXPECT_FALSE(item->GetComponent<LevelInformation>()->enabled());
        Tap(item);
        stored[PlayerPrefsWrapper::GetString("gameTrack")] = PlayerPrefsWrapper::GetInt("multiplayerMaxPlayers");
    }
    // The map is keyed by track name, so four entries from four taps mean that no two items stand
    // for the same track.
    ASSERT_EQ(stored.size(), 4u);
    for (const auto& track : TrackListData::instance->tracks) EXPECT_EQ(stored[track.name], track.maxPlayers) << track.name;
}

TEST_F(CareerMenu, OutsideTheCareerMenuTheItemsKeepTheirTrigger) {
    auto* list = GameObject::Create("list");
    list->AddComponent<LoadTracks>();
    RunFrames(1);
    for (auto* item : Items(list)) EXPECT_EQ(item->GetComponent<UIRadioButton>()->trigger, UIRadioButton::Trigger::OnClick);
}

TEST_F(CareerMenu, AnIndexPastTheCatalogueWarnsOnLoadAndOnTapAndStoresNothing) {
    auto* level = GameObject::Create("item")->AddComponent<LevelInformation>();
    // The four tracks have the indexes 0 to 3, so 4 is the first one past the end.
    level->trackIndex = 4;
    level->loadLevelInfoData();
    level->OnClick();
    // One warning from the load and one from the tap; the text is matched exactly, with its
    // spelling and trailing space.
    EXPECT_EQ(debugLog.CountExact("cars index is worng "), 2u);
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("gameTrack"));
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey("multiplayerMaxPlayers"));
}

TEST_F(CareerMenu, EnablingAnItemUnlocksItFromItsKeyOrAtStart) {
    struct Case {
        bool unlockAtStart;
        const char* stored;   // the lock key before, "" for none
        bool locked;
        const char* after;
    };
    // The stored text tells whether the track is locked, so "false" means open. With no key the
    // track is locked and nothing is written. With unlockAtStart it opens and "false" is stored,
    // even over a stored "true", as the last case shows.
    for (const Case& c : {Case{false, "", true, ""}, Case{false, "false", false, "false"}, Case{true, "", false, "false"},
                          Case{true, "true", false, "false"}}) {
        PlayerPrefsWrapper::DeleteKey("Solvance_locked_status");
        // An empty text stands for no key at all, so nothing is stored then; the line above has
        // removed what the case before left.
        if (*c.stored) PlayerPrefsWrapper::SetString("Solvance_locked_status", c.stored);
        auto* go = GameObject::Create("item");
        auto* label = GameObject::Create("LockLabel");
        label->transform()->SetParent(go->transform(), false);
        auto* level = go->AddComponent<LevelInformation>();
        level->name = "Solvance";
        level->unlockAtStart = c.unlockAtStart;
        // The component starts disabled, so name and unlockAtStart are in place before enabling it
        // makes it read the lock.
        EXPECT_FALSE(level->enabled());
        level->SetEnabled(true);
        EXPECT_EQ(level->isLocked, c.locked) << c.unlockAtStart << c.stored;
        EXPECT_EQ(label->activeSelf(), c.locked);
        EXPECT_EQ(PlayerPrefsWrapper::GetString("Solvance_locked_status"), c.after);
        engine::DestroyImmediate(go);
    }
}

class PathProgress : public MenusFixture {};

TEST_F(PathProgress, KeysOpenTheFirstPathAndLockUnknownOnes) {
    const std::string curve = PlayerProgress::PathKey("Desert", "Curve");
    const std::string hill = PlayerProgress::PathKey("Desert", "Hill");
    const std::string curve2 = PlayerProgress::PathKey("Desert", "Curve2");
    EXPECT_EQ(hill, "Desert_Hill Path_Status");
    struct Case {
        std::string key;
        bool open;
        bool storedAfter;
        std::string value;
    };
    // Asking about an unknown path such as Hill answers locked and stores "false" as a side
    // effect. Curve2 counts as open, just as a path named Curve does, and asking about it leaves
    // no key behind.
    for (const Case& c : {Case{hill, false, true, "false"}, Case{curve2, true, false, ""}}) {
        EXPECT_EQ(PlayerProgress::IsUnlocked(c.key), c.open) << c.key;
        EXPECT_EQ(PlayerPrefsWrapper::HasKey(c.key), c.storedAfter) << c.key;
        EXPECT_EQ(PlayerPrefsWrapper::GetString(c.key), c.value) << c.key;
    }
    PlayerProgress::UnlockLevel(hill);
    EXPECT_TRUE(PlayerProgress::IsUnlocked(hill));
    EXPECT_TRUE(debugLog.Has("level stat: true"));
    PlayerProgress::LockLevel(hill);
    EXPECT_FALSE(PlayerProgress::IsUnlocked(hill));
    EXPECT_FALSE(PlayerPrefsWrapper::HasKey(curve));
    // A path without a stored score reads as 0. The 12.5 stored next has an exact binary form, so
    // it can be compared without a tolerance.
    EXPECT_EQ(PlayerProgress::GetScoreForLevel(curve), 0.0f);
    PlayerProgress::SetScoreForLevel(curve, 12.5f);
    EXPECT_EQ(PlayerProgress::GetScoreForLevel(curve), 12.5f);
}

TEST_F(PathProgress, ThePathMenuOpensItsFirstPathAndShowsWhichAreOpen) {
    // Stored before the menu's first frame, which is when the menu reads the keys.
    PlayerPrefsWrapper::SetString(PlayerProgress::PathKey("Desert", "Canyon"), "true");
    // The object's name is the first part of the path keys: "Desert" and the item "Hill" give
    // "Desert_Hill Path_Status".
    auto* menu = GameObject::Create("Desert");
    auto* paths = menu->AddComponent<LoadLevelPath>();
    std::map<std::string, GameObject*> items;
    for (const char* name : {"Curve", "Hill", "Canyon"}) {
        auto* item = GameObject::Create(name);
        auto* lock = GameObject::Create("LockLabel");
        lock->transform()->SetParent(item->transform(), false);
        lock->AddComponent<engine::UILabel>()->SetText("Locked");
        auto* scale = item->AddComponent<engine::UIButtonScale>();
        // Scales start at 1 and the message component starts disabled, so a hover scale of 1.1 or
        // an enabled component shows that the menu opened the path.
        scale->hover = scale->pressed = engine::Vector3::one();
        item->AddComponent<UIButtonMessageParam>()->SetEnabled(false);
        paths->paths.emplace_back(item);
        items[name] = item;
    }
    RunFrames(1);
    // Curve had no key beforehand, so the menu itself must have stored "true" for the first path.
    EXPECT_EQ(PlayerPrefsWrapper::GetString(PlayerProgress::PathKey("Desert", "Curve")), "true");
    for (const auto& [name, open] : std::map<std::string, bool>{{"Curve", true}, {"Hill", false}, {"Canyon", true}}) {
        GameObject* item = items[name];
        EXPECT_EQ(item->transform()->Find("LockLabel")->GetComponent<engine::UILabel>()->text(), open ? "" : "Locked") << name;
        EXPECT_EQ(item->GetComponent<UIButtonMessageParam>()->enabled(), open) << name;
        EXPECT_EQ(item->GetComponent<engine::UIButtonScale>()->hover.x, open ? 1.1f : 1.0f) << name;
        // The comparison works both ways: an open path must be logged and a locked one must not.
        EXPECT_EQ(debugLog.Has("unlockpath: Desert_" + name + " Path_Status"), open) << name;
    }
}

TEST_F(PathProgress, TheDifficultyKeepsItsOwnSetOfChildren) {
    // The names are matched by exact case, so "hard" is treated like "", "Easy" or another unknown
    // text and keeps the smallest set.
    for (const auto& [difficulty, kept] : std::vector<std::pair<std::string, int>>{
             {"Hard", 6}, {"Medium", 4}, {"hard", 2}, {"", 2}, {"Easy", 2}}) {
        PlayerPrefsWrapper::SetString("gameDifficulty", difficulty);
        auto* holder = GameObject::Create("ParkedCars");
        auto* detector = holder->AddComponent<DifficultyDetector>();
        detector->Levels.resize(3);
        for (int i = 0; i < 6; ++i) {
            auto* car = GameObject::Create("car" + std::to_string(i));
            car->transform()->SetParent(holder->transform(), false);
            // Each level's set contains the one before it. Cars 0 and 1 start at level 0, cars 2
            // and 3 at level 1, and cars 4 and 5 at level 2, which gives the sets 2, 4 and 6 cars.
            for (int level = i / 2; level < 3; ++level) detector->Levels[static_cast<std::size_t>(level)].cars.emplace_back(car->transform());
        }
        // The children are counted only after the detector has had frames in which to remove those
        // outside the chosen set.
        RunFrames(2);
        EXPECT_EQ(holder->transform()->childCount(), kept) << "\"" << difficulty << "\"";
        // Destroyed at once, so the next difficulty starts with a fresh holder and six new cars.
        engine::DestroyImmediate(holder);
    }
}

} // namespace
