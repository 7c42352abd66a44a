// The choosers' keys: A/Left and D/Right follow the items' neighbours, Return taps the
// selection, the page only reads keys while its screen has them; the track page's mode line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "menus/DifficultyButton.h"
#include "menus/ModeButton.h"
#include "menus/TrackButton.h"
#include "replay/GameManager.h"
#include "tests/ui/ChooserFixture.h"
#include "ui/select_mode_gui.h"

using engine::GameObject;
using engine::KeyCode;

namespace {

// Puts a page component on the UI root over a three-item carousel and drives it with real key
// state, so a test observes the index that Selected() reports and the messages the items recorded.
class ChooserKeys : public ChooserFixture {
protected:
    // Key navigation state is reached through a static call and so is not tied to this fixture's
    // objects. It is reset first, before the base fixture tears the engine down, so that one
    // test's key screens do not carry over into the next.
    void TearDown() override {
        engine::UIKeyNavigation::ResetState();
        ChooserFixture::TearDown();
    }

    // A page over three items of the button type, linked left to right; the page's component
    // gets the carousel.
    template <class Page, class Button>
    Page* MakePage() {
        // The button component is added in the configure step, while the carousel is still
        // inactive, so the items are complete by the time the carousel switches on.
        MakeCarousel(3, [](int i, GameObject* item) { item->AddComponent<Button>()->index = i; });
        // Links 0 with 1 and 1 with 2 in both directions. Item 0 keeps no left neighbour and item
        // 2 no right one, which gives the tests both ends of the row.
        for (int i = 0; i < 2; ++i) {
            auto* a = item(i)->template GetComponent<Button>();
            auto* b = item(i + 1)->template GetComponent<Button>();
            a->right = b;
            b->left = a;
        }
        // The page gets its grid before the first frame runs, so its per-frame key reading starts
        // with the carousel in place.
        auto* page = ui->root->AddComponent<Page>();
        page->grid = carousel;
        RunFrames(1);
        return page;
    }
    // Translates the carousel's selection into an item index. It returns -1 when the selected
    // object is not one of items.
    int Selected() const {
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            if (carousel->Selected() == item(i)) return i;
        return -1;
    }
    // Both keys down in one frame.
    void Keys(KeyCode a, KeyCode b) {
        // Both keys go down before a frame runs, so the page meets them together. The frame after
        // the release lets the next press count as a new one.
        engine::Input::SetKey(a, true);
        engine::Input::SetKey(b, true);
        RunFrames(1);
        engine::Input::SetKey(a, false);
        engine::Input::SetKey(b, false);
        RunFrames(1);
    }
};

// The same key path on the three pages, each with its own item type.
TEST_F(ChooserKeys, EveryPageMovesAlongItsItemsNeighbours) {
    // Held as functions because the pages share one UI root: each is built only when its turn
    // comes, after the one before has been removed.
    const std::vector<std::pair<std::string, std::function<void()>>> pages = {
        {"mode", [this] { MakePage<select_mode_gui, ModeButton>(); }},
        {"track", [this] { MakePage<select_track_gui, TrackButton>(); }},
        {"difficulty", [this] { MakePage<select_difficulty_gui, DifficultyButton>(); }},
    };
    for (const auto& [name, make] : pages) {
        make();
        ASSERT_EQ(Selected(), 0) << name;
        Key(KeyCode::A);
        EXPECT_EQ(Selected(), 0) << name << ": no left neighbour";
        Key(KeyCode::D);
        EXPECT_EQ(Selected(), 1) << name;
        Key(KeyCode::RightArrow);
        EXPECT_EQ(Selected(), 2) << name;
        Key(KeyCode::D);
        EXPECT_EQ(Selected(), 2) << name << ": no right neighbour";
        Key(KeyCode::LeftArrow);
        EXPECT_EQ(Selected(), 1) << name;
        // The selection stands at 1 here, so the result tells the outcomes apart: 0 means left
        // won, 2 would mean right won, and 1 would mean the keys cancelled out.
        Keys(KeyCode::A, KeyCode::D);
        EXPECT_EQ(Selected(), 0) << name << ": left wins";
        // The root stays for the next round, so the items, the carousel and the page component are
        // removed at once. A page left behind would go on reading the same keys beside its
        // successor.
        for (auto& i : items) engine::DestroyImmediate(i.get());
        engine::DestroyImmediate(carousel->gameObject());
        for (auto* c : ui->root->GetComponents<engine::Behaviour>())
            if (dynamic_cast<select_mode_gui*>(c) || dynamic_cast<select_track_gui*>(c) || dynamic_cast<select_difficulty_gui*>(c))
                engine::DestroyImmediate(c);
    }
}

// Follows Return through three states: an ordinary selection, an item with no ModeButton, and no
// selection at all.
TEST_F(ChooserKeys, ReturnTapsTheSelectionAndNothingWithoutOne) {
    MakePage<select_mode_gui, ModeButton>();
    // Drops what the items recorded during setup, so that the exact comparison with a single
    // "click" holds.
    ClearGot();
    Key(KeyCode::Return);
    EXPECT_EQ(Got(0), (std::vector<std::string>{"click"}));
    EXPECT_TRUE(Got(1).empty());
    // An item without a mode button: keys cannot move from it.
    auto* plain = uitest::Scene::Child(item(0)->transform()->parent()->gameObject(), "Plain", {300, 0, 0}, {1, 1, 1});
    // The recorder lets this item take messages like the others, but without a ModeButton it has
    // no neighbours to follow, so A has to leave it selected.
    plain->AddComponent<RecordingItem>();
    carousel->SetSelected(plain);
    Key(KeyCode::A);
    EXPECT_EQ(carousel->Selected(), plain);
    // Nothing selected: Return sends nothing (and logs nothing).
    carousel->SetSelected(nullptr);
    // The carousel is switched off as well, so its own per-frame work takes no part while Return
    // is tested with nothing selected.
    carousel->SetEnabled(false);
    ClearGot();
    debugLog->Clear();
    Key(KeyCode::Return);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Got(i).empty()) << i;
    // This item is not in items, so ClearGot() left its earlier select and unselect records alone.
    // That is why the check looks just for "click" and not for an empty list.
    for (const auto& got : plain->GetComponent<RecordingItem>()->got) EXPECT_NE(got, "click");
    EXPECT_EQ(debugLog->Errors(), 0) << debugLog->Last();
}

TEST_F(ChooserKeys, APageCoveredByALaterScreenLeavesTheKeysToIt) {
    // The page's screen with a pressable button, then a dialog's screen above it.
    auto* pageScreen = uitest::Scene::Child(ui->root, "PageScreen", {}, {1, 1, 1});
    pageScreen->AddComponent<engine::UIKeyScreen>();
    uitest::Scene::Button(pageScreen, "Back", {-500, -300, 0}, {100, 50}, 1)->gameObject()->AddComponent<engine::UIKeyNavigation>();
    MakeCarousel(3, [](int i, GameObject* item) { item->AddComponent<ModeButton>()->index = i; });
    // Brings the carousel under the page's key screen, while the items stay under their own Nodes
    // object. Passing false keeps the local placement.
    carousel->gameObject()->transform()->SetParent(pageScreen->transform(), false);
    for (int i = 0; i < 2; ++i) {
        item(i)->GetComponent<ModeButton>()->right = item(i + 1)->GetComponent<ModeButton>();
        item(i + 1)->GetComponent<ModeButton>()->left = item(i)->GetComponent<ModeButton>();
    }
    pageScreen->AddComponent<select_mode_gui>()->grid = carousel;
    // This frame runs with the page's screen alone, so the dialog added next is the later of the
    // two.
    RunFrames(1);
    auto* dialog = uitest::Scene::Child(ui->root, "Dialog", {}, {1, 1, 1});
    dialog->AddComponent<engine::UIKeyScreen>();
    uitest::Scene::Button(dialog, "Ok", {0, 0, 0}, {100, 50}, 5)->gameObject()->AddComponent<engine::UIKeyNavigation>();
    RunFrames(1);
    ClearGot();
    Key(KeyCode::D);
    Key(KeyCode::Return);
    EXPECT_EQ(Selected(), 0) << "the dialog has the keys";
    // An empty record rules out both effects at once: D would have sent "unselect" to item 0 and
    // Return would have sent "click".
    EXPECT_TRUE(Got(0).empty());
    // With the dialog gone and one frame run, the same D key reaches the page again and moves the
    // selection from 0 to 1.
    engine::DestroyImmediate(dialog);
    RunFrames(1);
    Key(KeyCode::D);
    EXPECT_EQ(Selected(), 1);
}

TEST_F(ChooserKeys, TheTrackPageShowsTheModesOwnLineElseTheGeneralLabel) {
    struct Case {
        std::string mode;
        bool ownLine;         // the page has a label named after the readable name
        std::string general;  // the general label's text after the start ("-": stays off)
    };
    // "free" has a label of its own. "time" has just a label in the wrong case, so the general
    // label shows the readable name. The empty mode and "drag" leave both off.
    for (const Case& c : {Case{"free", true, "-"}, Case{"time", false, "Time Trial"}, Case{"", false, "-"},
                          Case{"drag", false, "-"}}) {
        GameManager::modeStr = c.mode;
        auto* page = uitest::Scene::Child(ui->root, "select_track_gui", {}, {1, 1, 1});
        // Built while inactive, so the component finds its lines and its gameModeLabel in place
        // when the page is switched on.
        page->SetActive(false);
        auto* holder = uitest::Scene::Child(page, "Lines", {}, {1, 1, 1});
        // Sits one level down under Lines and starts inactive, so the page has to find a label
        // that is neither its direct child nor switched on.
        GameObject* own = uitest::Scene::Child(holder, "Free Drive", {}, {1, 1, 1});
        own->AddComponent<engine::UILabel>();
        own->SetActive(false);
        GameObject* lowercase = uitest::Scene::Child(holder, "time trial", {}, {1, 1, 1});
        lowercase->AddComponent<engine::UILabel>();
        lowercase->SetActive(false);
        GameObject* general = uitest::Scene::Child(page, "ModeLabel", {}, {1, 1, 1});
        auto* label = general->AddComponent<engine::UILabel>();
        general->SetActive(false);
        page->AddComponent<select_track_gui>()->gameModeLabel = label;
        page->SetActive(true);
        RunFrames(1);
        EXPECT_EQ(own->activeSelf(), c.ownLine) << c.mode;
        EXPECT_FALSE(lowercase->activeSelf()) << c.mode << ": names compare case-sensitively";
        EXPECT_EQ(general->activeSelf() ? label->text() : "-", c.general) << c.mode;
        engine::DestroyImmediate(page);
    }
    // modeStr is static and the last case leaves "drag" in it, so the test ends by setting a mode
    // with a readable name.
    GameManager::modeStr = "time";
}

} // namespace
