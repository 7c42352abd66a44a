/*
 * Checks groups that keep one selected index over buttons, pages or child components of a given
 * type. The helpers create the children first, then add the group and let it collect them with
 * GetAllChildren. Selection changes through SetIndex or a tap, and the tests read the effect from
 * interactable flags, active pages, alpha values and the recorded events. One list of announced
 * indexes serves all groups in a test, so it is cleared before a new phase is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Transform.h"
#include "engine/canvas/CanvasButton.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasImage.h"
#include "engine/canvas/RectTransform.h"
#include "inhouse/TabButtonsGroup.h"
#include "inhouse/TabComponentGroup.h"
#include "inhouse/TabPagesGroup.h"
#include "support/CanvasFixture.h"

using namespace engine;
using namespace QVStandardExt::HUD;

namespace {

// Tabs over images: the selected one is tinted.
class ImageTabs : public TabComponentGroup<CanvasImage> {
public:
    // Shows whether setting the index to its present value is ignored.
    int changes = 0;

protected:
    // Repaints all children on each call, so the tab selected before turns white again; an index
    // outside the list leaves them all white.
    void UpdatePagesState() override {
        for (std::size_t i = 0; i < m_Children.size(); ++i)
            m_Children[i]->color = static_cast<int>(i) == index ? Color::red() : Color::white();
    }
    void IndexChanged() override {
        ++changes;
        UpdatePagesState();
    }
};

class InhouseTabsTest : public CanvasFixture {
protected:
    // Four tab buttons side by side at x 100, 300, 500, 700 (screen), y 300.
    TabButtonsGroup* Row(int startIndex) {
        auto* row = AddRect("Tabs", {800, 60});
        for (int i = 0; i < 4; ++i) AddTab(row->gameObject(), i);
        auto* group = row->gameObject()->AddComponent<TabButtonsGroup>();
        // Set before the first frame, since the group announces its start index when it starts.
        // The subscription below has to be in place by then too.
        group->StartIndex = startIndex;
        group->GetAllChildren();
        tokens.push_back(group->onIndexChanged.Subscribe([this](int i) { announced.push_back(i); }));
        return group;
    }
    CanvasButton* AddTab(GameObject* row, int i) {
        // Centres lie at -300 + 200 * i from the middle, so tab 2 is at +100, which is x = 500 on
        // an 800 wide screen.
        auto* img = AddImage("Tab" + std::to_string(i), {180, 60}, {-300.0f + 200.0f * static_cast<float>(i), 0}, Color::white(), row);
        auto* button = img->gameObject()->AddComponent<CanvasButton>();
        // The index is captured by value because the callback runs long after this call has
        // returned.
        tokens.push_back(button->onClick.Subscribe([this, i] { clicked.push_back(i); }));
        return button;
    }
    std::vector<bool> Interactable(TabButtonsGroup* g) {
        std::vector<bool> out;
        for (auto& b : g->m_TabChildren) out.push_back(b->interactable);
        return out;
    }
    // A speed of 0 switches pages at once; a positive one is the change of alpha per second of
    // game time.
    TabPagesGroup* Pages(float alphaSpeed) {
        auto* host = AddRect("Pages", {400, 400});
        for (int i = 0; i < 3; ++i) AddRect("Page" + std::to_string(i), {400, 400}, {}, host->gameObject());
        auto* pages = host->gameObject()->AddComponent<TabPagesGroup>();
        pages->AlphaSpeed = alphaSpeed;
        pages->GetAllChildren();
        return pages;
    }
    static std::vector<bool> Active(TabPagesGroup* p) {
        std::vector<bool> out;
        for (auto& page : p->m_PageChildren) out.push_back(page->gameObject()->activeSelf());
        return out;
    }
    // The page must have a CanvasGroup, as the result is used unchecked; the tests call this only
    // for groups that fade.
    static float AlphaOf(TabPagesGroup* p, int i) { return p->m_PageChildren[i]->GetComponent<CanvasGroup>()->alpha; }

    std::vector<int> announced, clicked;
    std::vector<EventToken> tokens;
};

TEST_F(InhouseTabsTest, StartAnnouncesTheStartIndexTwiceOrMinusOneOnce) {
    Row(1);
    RunFrames(1);
    EXPECT_EQ(announced, (std::vector<int>{1, 1}));
    announced.clear();
    // This second row writes to the same list, hence the clear above. With -1 no tab is selected,
    // so all four can be tapped.
    auto* none = Row(-1);
    RunFrames(1);
    EXPECT_EQ(announced, std::vector<int>{-1});
    EXPECT_EQ(Interactable(none), (std::vector<bool>{true, true, true, true}));
}

TEST_F(InhouseTabsTest, TappingTabsSelectsThemAndTheSelectedTabIsInert) {
    auto* group = Row(0);
    RunFrames(1);
    announced.clear();
    Tap(500, 300);
    EXPECT_EQ(group->Index(), 2);
    EXPECT_EQ(Interactable(group), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(announced, std::vector<int>{2});
    EXPECT_EQ(clicked, std::vector<int>{2});
    // The selected tab is no longer interactable, so this tap adds neither a click nor an
    // announcement.
    Tap(500, 300);
    EXPECT_EQ(announced, std::vector<int>{2});
    EXPECT_EQ(clicked, std::vector<int>{2});
    group->SetIndex(2);
    EXPECT_EQ(announced, std::vector<int>{2});
    // An index past the last tab is neither clamped nor ignored: it is announced as 7, and no tab
    // is left inert.
    group->SetIndex(7);
    EXPECT_EQ(Interactable(group), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(announced, (std::vector<int>{2, 7}));
}

TEST_F(InhouseTabsTest, ButtonAddedAtRunTimeBecomesTheLastTabAlreadyWired) {
    auto* group = Row(0);
    RunFrames(1);
    // Offset (0, 200) is screen point (400, 500), clear of the row at y 300, so the tap below can
    // only hit this button.
    auto* fifth = AddImage("Tab4", {60, 60}, {0, 200}, Color::white(), group->gameObject());
    fifth->gameObject()->AddComponent<CanvasButton>();
    // Collecting again after the start picks up the new button and wires it; as the last child it
    // gets index 4.
    group->GetAllChildren();
    ASSERT_EQ(group->m_TabChildren.size(), 5u);
    RunFrames(1);
    announced.clear();
    Tap(400, 500);
    EXPECT_EQ(announced, std::vector<int>{4});
}

TEST_F(InhouseTabsTest, PagesSwitchAtOnceOrCrossFadeInGameTime) {
    auto* instant = Pages(0.0f);
    RunFrames(1);
    EXPECT_EQ(Active(instant), (std::vector<bool>{false, false, false}));
    instant->SetIndex(1);
    EXPECT_EQ(Active(instant), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(instant->CurrentPage(), instant->m_PageChildren[1].get());
    // An index past the three pages is accepted as well: all pages go off and there is no current
    // page.
    instant->SetIndex(5);
    EXPECT_EQ(instant->CurrentPage(), nullptr);
    EXPECT_EQ(Active(instant), (std::vector<bool>{false, false, false}));

    auto* fading = Pages(4.0f);
    fading->SetIndex(0);
    RunFrames(1);
    RunSeconds(0.5);
    EXPECT_EQ(Active(fading), (std::vector<bool>{true, false, false}));
    fading->SetIndex(1);
    RunGameSeconds(0.1);
    EXPECT_EQ(Active(fading), (std::vector<bool>{true, true, false}));
    // At speed 4, 0.1 s gives 0.4, and one further frame of 1/60 s adds about 0.067, so alpha is
    // near 0.47. The old page takes the remainder, which keeps the sum at 1.
    EXPECT_NEAR(AlphaOf(fading, 1), 0.4f + 4.0f / 60.0f, 0.02f);
    EXPECT_NEAR(AlphaOf(fading, 0), 1.0f - AlphaOf(fading, 1), 1e-5f);
    // Another 0.2 s would add 0.8 and go past 1, so alpha stops at 1 and the old page is switched
    // off.
    RunGameSeconds(0.2);
    EXPECT_EQ(Active(fading), (std::vector<bool>{false, true, false}));
    EXPECT_FLOAT_EQ(AlphaOf(fading, 1), 1.0f);
}

TEST_F(InhouseTabsTest, IndexWrittenMidFadeFadesFromTheSameOldPage) {
    auto* pages = Pages(4.0f);
    pages->SetIndex(0);
    RunSeconds(0.5);
    pages->SetIndex(1);
    RunGameSeconds(0.1);
    // Page 1 was only partly in, so it goes off at once and lastIndex stays 0: the fade now runs
    // from page 0 to page 2.
    pages->SetIndex(2);
    EXPECT_EQ(Active(pages), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(pages->lastIndex, 0);
    RunGameSeconds(0.1);
    EXPECT_NEAR(AlphaOf(pages, 0), 1.0f - AlphaOf(pages, 2), 1e-5f);
    // The fade has begun anew. Had it carried on from about 0.47, another 0.1 s would have brought
    // it above 0.8.
    EXPECT_LT(AlphaOf(pages, 2), 0.6f);
    RunGameSeconds(0.3);
    EXPECT_EQ(Active(pages), (std::vector<bool>{false, false, true}));
}

TEST_F(InhouseTabsTest, ComponentGroupCollectsItsChildrenAndStartsOnItsIndex) {
    auto* host = AddRect("Host", {100, 100});
    for (int i = 0; i < 3; ++i) AddImage("I" + std::to_string(i), {10, 10}, {}, Color::white(), host->gameObject());
    // This child has no CanvasImage and is passed over, so three of the four children are
    // collected.
    AddRect("NotAnImage", {10, 10}, {}, host->gameObject());
    auto* tabs = host->gameObject()->AddComponent<ImageTabs>();
    tabs->GetAllChildren();
    // Written directly, without SetIndex; the group takes it up in its first frame and reports one
    // change.
    tabs->index = 1;
    RunFrames(1);
    ASSERT_EQ(tabs->m_Children.size(), 3u);
    EXPECT_EQ(tabs->changes, 1);
    EXPECT_EQ(tabs->m_Children[1]->color, Color::red());
    tabs->SetIndex(1);
    EXPECT_EQ(tabs->changes, 1);
    tabs->SetIndex(2);
    EXPECT_EQ(tabs->m_Children[2]->color, Color::red());
    EXPECT_EQ(tabs->m_Children[1]->color, Color::white());
}

} // namespace
