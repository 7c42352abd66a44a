// The page strip under a carousel: dots built from the item list, locked pairs, captions,
// the highlight following the selection, clicks on dots, the garage strip's swap messages.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "garage/CarInformations.h"
#include "menus/LevelInformation.h"
#include "tests/ui/ChooserFixture.h"
#include "ui/PageInfo.h"
#include "ui/PaggingButtonClick.h"
#include "ui/UIGridPaging.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A dot template: a collider and a click target on the root, its picture below, a caption
// on the lit ones.
GameObject* Dot(const std::string& name, const std::string& file, bool caption) {
    auto* root = GameObject::Create(name);
    root->SetLayer(uitest::kUiLayer);
    root->transform()->SetLocalScale(Vector3(2, 2, 1));
    // Together with the root's scale of 2 this makes a dot 20 units wide, so dots 30 apart leave
    // gaps of 10 and a tap meets one of them.
    root->AddComponent<engine::UIBoxCollider>()->size = {10, 10, 0};
    root->AddComponent<PaggingButtonClick>();
    auto* picture = GameObject::Create("Picture");
    picture->SetLayer(uitest::kUiLayer);
    // The picture sits directly below the root, so the tests get from a page's icon to its click
    // target through the picture's parent.
    picture->transform()->SetParent(root->transform(), false);
    picture->AddComponent<UITextureDynamic>()->SetFile(file);
    if (caption) {
        auto* label = GameObject::Create("Caption");
        label->transform()->SetParent(root->transform(), false);
        label->AddComponent<UILabelDynamic>();
    }
    return root;
}

class PageDots : public ChooserFixture {
protected:
    void SetUp() override {
        ChooserFixture::SetUp();
        // Registered before any strip is made, since MakeStrip loads the four templates by these
        // names. The lit variants carry a caption, the plain ones don't.
        engine::Resources::RegisterTemplate("test/dot", [] { return Dot("test/dot", "dot", false); });
        engine::Resources::RegisterTemplate("test/dot_lit", [] { return Dot("test/dot_lit", "dot_lit", true); });
        engine::Resources::RegisterTemplate("test/dot_locked", [] { return Dot("test/dot_locked", "dot_locked", false); });
        engine::Resources::RegisterTemplate("test/dot_lit_locked", [] { return Dot("test/dot_lit_locked", "dot_lit_locked", true); });
    }

    // The strip at (100, -200), configured while off, then on.
    UIGridPaging* MakeStrip(engine::Vector2 offset = {30, 0}, bool createIcons = true) {
        stripGo = uitest::Scene::Child(ui->root, "Strip", {100, -200, 0}, {1, 1, 1});
        stripGo->SetActive(false);
        strip = stripGo->AddComponent<UIGridPaging>();
        // MakeCarousel has to run before MakeStrip, otherwise there is no carousel to point at
        // here.
        strip->target = carousel;
        strip->offset = offset;
        strip->createIcons = createIcons;
        strip->page_icon = engine::Resources::LoadTemplate("test/dot");
        strip->page_selected = engine::Resources::LoadTemplate("test/dot_lit");
        strip->page_icon_locked = engine::Resources::LoadTemplate("test/dot_locked");
        strip->page_selected_locked = engine::Resources::LoadTemplate("test/dot_lit_locked");
        stripGo->SetActive(true);
        // The dots are built while a frame runs, so the strip is returned with its pages in place.
        RunFrames(1);
        return strip;
    }

    // The picture files of the dots now drawn (enabled pictures), in strip order.
    std::vector<std::string> Lit() const {
        std::vector<std::string> shown;
        // A page normally adds one name, from its plain or its lit picture. A page that shows both
        // or neither changes the length of the list, so comparing the whole list catches that too.
        // Pages without icons add nothing.
        for (const auto& page : strip->pages) {
            if (page.icon && page.icon->enabled()) shown.push_back(page.icon->File());
            if (page.selected && page.selected->enabled()) shown.push_back(page.selected->File());
        }
        return shown;
    }
    // The page whose lit dot targets the item.
    int PageOf(GameObject* item) const {
        for (std::size_t i = 0; i < strip->pages.size(); ++i)
            if (strip->pages[i].item.get() == item) return static_cast<int>(i);
        // Reached when no page belongs to the item, for example when the item is locked and its
        // dots carry no target.
        return -1;
    }
    PaggingButtonClick* Click(GameObject* dot) const { return dot->GetComponent<PaggingButtonClick>(); }

    GameObject* stripGo = nullptr;
    UIGridPaging* strip = nullptr;
};

TEST_F(PageDots, OneDotPairPerItemSpacedByTheOffsetAndTheStripCentred) {
    MakeCarousel(4);
    MakeStrip();
    ASSERT_EQ(strip->pages.size(), 4u);
    ASSERT_EQ(stripGo->transform()->children().size(), 8u);   // a dot and a lit dot per item
    for (int i = 0; i < 4; ++i) {
        // The children come in pairs: index 2i is the plain dot, 2i + 1 the lit one at the same
        // place. The x values run 0, 30, 60, 90.
        const Vector3 at = stripGo->transform()->children()[static_cast<std::size_t>(2 * i)]->localPosition();
        EXPECT_FLOAT_EQ(at.x, 30.0f * static_cast<float>(i));
        EXPECT_EQ(stripGo->transform()->children()[static_cast<std::size_t>(2 * i + 1)]->localPosition(), at);
        EXPECT_EQ(stripGo->transform()->children()[static_cast<std::size_t>(2 * i)]->localScale(), Vector3(2, 2, 1)) << "the template's scale";
    }
    // The shift is half of count times offset, 4 x 30 / 2 = 60, and not half the distance between
    // the outer dots, which would be 45.
    EXPECT_FLOAT_EQ(stripGo->transform()->localPosition().x, 100.0f - 60.0f);
    EXPECT_FLOAT_EQ(stripGo->transform()->localPosition().y, -200.0f);
    // The first item is selected: its dot is lit, the others plain.
    EXPECT_EQ(Lit(), (std::vector<std::string>{"dot_lit", "dot", "dot", "dot"}));

    // A rebuild starts from the remembered place, not from the centred one.
    stripGo->SetActive(false);
    // If centring started from the current place, this second build would move the strip another
    // 60, from 40 to -20.
    stripGo->SetActive(true);
    RunFrames(2);
    EXPECT_FLOAT_EQ(stripGo->transform()->localPosition().x, 40.0f);
    EXPECT_EQ(stripGo->transform()->children().size(), 8u) << "the old dots went";
}

TEST_F(PageDots, LockedCarsAndTracksGetTheLockedPairWithoutCaptionOrTarget) {
    MakeCarousel(4, [](int i, GameObject* item) {
        item->AddComponent<PageInfo>()->SetTitle("Item " + std::to_string(i));
        if (i == 1) item->AddComponent<CarInformations>()->isLocked = true;
        if (i == 2) item->AddComponent<LevelInformation>()->isLocked = true;
        // An item that has car data but is unlocked must get the ordinary pair, so it is the flag
        // that decides and not the component.
        if (i == 3) item->AddComponent<CarInformations>()->isLocked = false;
    });
    MakeStrip();
    ASSERT_EQ(strip->pages.size(), 4u);
    EXPECT_EQ(Lit(), (std::vector<std::string>{"dot_lit", "dot_locked", "dot_locked", "dot"}));
    for (int i : {1, 2}) {
        const auto& page = strip->pages[static_cast<std::size_t>(i)];
        EXPECT_EQ(page.selected->File(), "dot_lit_locked");
        // The title was set for this item as well, so the empty key shows that a locked page drops
        // it.
        EXPECT_EQ(page.selected_caption->TextKey(), "") << i;
        EXPECT_FALSE(Click(page.icon->transform()->parent()->gameObject())->targetObject) << i;
        EXPECT_FALSE(Click(page.selected->transform()->parent()->gameObject())->grid) << i;
    }
    // Item 0 has no car or track data at all and item 3 has an unlocked car; both count as open.
    for (int i : {0, 3}) {
        const auto& page = strip->pages[static_cast<std::size_t>(i)];
        EXPECT_EQ(page.selected_caption->TextKey(), "Item " + std::to_string(i));
        // The text equals the key, so a title without a translation is shown as it stands.
        EXPECT_EQ(page.selected_caption->Label()->text(), "Item " + std::to_string(i));
        auto* click = Click(page.icon->transform()->parent()->gameObject());
        EXPECT_EQ(click->targetObject.get(), item(i));
        EXPECT_EQ(click->grid.get(), carousel);
    }
}

TEST_F(PageDots, WithoutIconsPagesAreKeptEmptyAndAnEmptyCarouselLeavesNoDots) {
    MakeCarousel(3);
    MakeStrip({30, 0}, false);
    // The pages are still counted without icons; just their four references stay empty, which is
    // why code that walks the pages has to check them.
    ASSERT_EQ(strip->pages.size(), 3u);
    EXPECT_TRUE(stripGo->transform()->children().empty());
    EXPECT_FALSE(strip->pages[0].icon || strip->pages[0].selected || strip->pages[0].caption || strip->pages[0].selected_caption);
    // Another carousel without items: the strip empties.
    auto* empty = uitest::Scene::Child(ui->root, "Empty", {}, {1, 1, 1});
    empty->SetActive(false);
    empty->AddComponent<engine::UIGrid>();
    // The target is swapped while the strip is running, with no switching off and on, so the strip
    // has to notice it by itself in the following frames.
    strip->target = empty->AddComponent<UIGridSelected>();
    empty->SetActive(true);
    // Icons are allowed again, so the lack of dots below is due to the empty carousel and not to
    // the flag.
    strip->createIcons = true;
    RunFrames(2);
    EXPECT_TRUE(stripGo->transform()->children().empty());
    // And without a carousel at all nothing breaks.
    strip->target = nullptr;
    RunFrames(2);
    EXPECT_EQ(debugLog->Errors(), 0) << debugLog->Last();
}

TEST_F(PageDots, TheHighlightFollowsTheSelectionOnTheNextFrameAndAReEnableRebuilds) {
    MakeCarousel(3);
    MakeStrip();
    // The strip compares the selection during its own frame, so the dots lag behind the carousel
    // until one has run.
    carousel->SetSelected(item(2));
    EXPECT_EQ(Lit(), (std::vector<std::string>{"dot_lit", "dot", "dot"})) << "not before the strip's frame";
    RunFrames(1);
    EXPECT_EQ(Lit(), (std::vector<std::string>{"dot", "dot", "dot_lit"}));
    // The same selection again switches nothing (a dot switched by hand stays).
    strip->pages[0].icon->SetEnabled(false);
    // The strip acts on a change of selection. Refreshing the dots regardless would turn the
    // hand-disabled picture back on.
    carousel->SetSelected(item(2));
    RunFrames(1);
    EXPECT_FALSE(strip->pages[0].icon->enabled());
    // A new item, then the strip switched off and on: built again from the current list.
    auto* extra = uitest::Scene::Child(item(0)->transform()->parent()->gameObject(), "Item3", {300, 0, 0}, {1, 1, 1});
    extra->AddComponent<RecordingItem>();
    // Brings the added item into the carousel's list, from which the strip takes its pages when it
    // is switched on again.
    carousel->CalculatedSorted();
    stripGo->SetActive(false);
    stripGo->SetActive(true);
    RunFrames(2);
    EXPECT_EQ(Lit(), (std::vector<std::string>{"dot", "dot", "dot_lit", "dot"}));
}

TEST_F(PageDots, WithTheFirstItemDestroyedEachDotStillLightsForItsOwnItem) {
    MakeCarousel(4);
    carousel->SetSelected(item(1));
    RunFrames(1);
    // Done before the strip is built, so from here page numbers and item numbers differ: page 0
    // belongs to item 1.
    engine::DestroyImmediate(item(0));
    MakeStrip();
    ASSERT_EQ(strip->pages.size(), 3u) << "one page per item left";
    for (int i : {1, 2, 3}) {
        carousel->SetSelected(item(i));
        RunFrames(1);
        // Looks the page up by its item, because using the item number as an index would be off by
        // one here and run past the end for item 3.
        const int page = PageOf(item(i));
        ASSERT_GE(page, 0);
        EXPECT_TRUE(strip->pages[static_cast<std::size_t>(page)].selected->enabled()) << i;
        // Counts the lit dots over the whole strip, so a highlight left behind on another page is
        // found as well.
        int lit = 0;
        for (const auto& p : strip->pages) lit += p.selected->enabled() ? 1 : 0;
        EXPECT_EQ(lit, 1) << i;
    }
    // The dots still sit at the item places, a gap where the destroyed one was.
    EXPECT_FLOAT_EQ(stripGo->transform()->children()[0]->localPosition().x, 30.0f);
}

TEST_F(PageDots, AClickOnADotSelectsItsItemAlsoWhenFrozenAndALockedDotChangesNothing) {
    MakeCarousel(3, [](int i, GameObject* item) {
        if (i == 2) item->AddComponent<CarInformations>()->isLocked = true;
    });
    MakeStrip();
    RunFrames(1);
    // Drops the messages the items received while carousel and strip were starting, so the lists
    // below hold only what the taps cause.
    ClearGot();
    // A frozen carousel still has to accept a selection made through a dot, and the flag has to be
    // set again afterwards.
    carousel->freez = true;
    // Dots at strip x 0, 30, 60 around the centred strip (root x 55, 85, 115), y -200.
    Tap(85, -200);
    EXPECT_EQ(carousel->Selected(), item(1));
    EXPECT_EQ(Got(0), (std::vector<std::string>{"unselect"})) << "told by the dot";
    EXPECT_EQ(Got(1), (std::vector<std::string>{"select"}));
    EXPECT_TRUE(carousel->freez) << "frozen again";
    RunFrames(1);
    EXPECT_EQ(Lit(), (std::vector<std::string>{"dot", "dot_lit", "dot_locked"}));

    ClearGot();
    Tap(115, -200);
    // Item 2 is locked, so its dot carries no target; the tap lands on the dot but leaves the
    // selection and its messages as they were.
    EXPECT_EQ(carousel->Selected(), item(1)) << "a locked dot keeps no item";
    EXPECT_TRUE(Got(1).empty());
    EXPECT_EQ(debugLog->Errors(), 0) << debugLog->Last();
}

TEST_F(PageDots, SelectAndDeSelectSwapTheIconChildren) {
    // A stand-alone button without strip or carousel: the two messages are handled by the click
    // component alone, using the icons below its frame.
    auto* button = uitest::Scene::Child(ui->root, "PageButton", {}, {1, 1, 1});
    auto* frame = uitest::Scene::Child(button, "frame", {}, {1, 1, 1});
    GameObject* icon = uitest::Scene::Child(frame, "icon", {}, {1, 1, 1});
    GameObject* iconD = uitest::Scene::Child(frame, "icon_d", {}, {1, 1, 1});
    // Sets the unselected look, with icon on and icon_d off; Select swaps the two and DeSelect
    // swaps them back.
    iconD->SetActive(false);
    button->AddComponent<PaggingButtonClick>();
    // With this option a missing receiver raises no complaint, so it is the state of the icons
    // that proves the message was handled.
    button->SendMessage("Select", engine::SendMessageOptions::DontRequireReceiver);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_TRUE(iconD->activeSelf());
    button->SendMessage("DeSelect", engine::SendMessageOptions::DontRequireReceiver);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_FALSE(iconD->activeSelf());
    EXPECT_EQ(debugLog->Errors(), 0);
}

} // namespace
