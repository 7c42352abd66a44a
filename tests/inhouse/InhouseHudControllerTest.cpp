/*
 * Checks the elements that show and hide parts of the interface: plain, fading, animated, modal
 * and grouped. SetVisible changes the wanted state, and the frames run afterwards carry out the
 * fade or the clip, so most tests alternate between the two. Hidden elements of the active kinds
 * switch their object off, but only once the transition has finished. The list of modals is static
 * and shared by all elements.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "inhouse/ActiveHUDController.h"
#include "inhouse/AnimatedActiveHUDController.h"
#include "inhouse/HUDControllerGroup.h"
#include "support/CanvasFixture.h"

using namespace engine;
using namespace QVStandardExt::HUD;

namespace {

class InhouseHudControllerTest : public CanvasFixture {
protected:
    template <class T>
    T* Element(const std::string& name, bool group = true, GameObject* parent = nullptr) {
        // The canvas group is added before the controller. Passing false for group leaves the
        // element with nothing to hold its alpha.
        auto* rt = AddRect(name, {100, 100}, {}, parent);
        if (group) rt->gameObject()->AddComponent<CanvasGroup>();
        return rt->gameObject()->AddComponent<T>();
    }
};

TEST_F(InhouseHudControllerTest, HideHandlerClosesFirstAndTheSecondHideHidesTheElement) {
    auto* element = Element<HUDAnimController>("Element");
    auto* handler = Element<HUDAnimController>("Handler");
    element->SetVisible(true);
    handler->SetVisible(true);
    element->hideHandler = Ref<HUDAnimController>(handler);
    // This first call is spent on closing the visible handler and leaves the element as it was.
    // With the handler hidden, the same call below reaches the element.
    element->SetVisible(false);
    EXPECT_FALSE(handler->Visible());
    EXPECT_TRUE(element->Visible());
    element->SetVisible(false);
    EXPECT_FALSE(element->Visible());
}

TEST_F(InhouseHudControllerTest, ActiveElementFadesInRealTimeAtTimeScaleZeroAndSwitchesOffWhenHidden) {
    auto* element = Element<ActiveHUDController>("Element");
    element->fadeSpeed = 2.0f;
    // An element that has not been shown switches itself off within these frames.
    RunFrames(2);
    EXPECT_FALSE(element->gameObject()->activeSelf());
    // With game time stopped the fade can only advance on real time. At speed 2 the alpha gains 2
    // per second: 0.5 after 0.25 s and full from 0.5 s on.
    Time::SetTimeScale(0.0f);
    element->SetVisible(true);
    EXPECT_TRUE(element->gameObject()->activeSelf());
    RunSeconds(0.25);
    EXPECT_NEAR(element->Alpha(), 0.5f, 0.02f);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(element->Alpha(), 1.0f);
    element->SetVisible(false);
    // After 0.45 s about 0.1 of the alpha is left, so the object must still be active; 0.1 s later
    // the fade is over and it is off.
    RunSeconds(0.45);
    EXPECT_TRUE(element->gameObject()->activeSelf());
    RunSeconds(0.1);
    EXPECT_FALSE(element->gameObject()->activeSelf());

    // Visible but switched off from outside: showing again goes through.
    element->SetVisible(true);
    element->gameObject()->SetActive(false);
    // The element already counts as visible, so a setter that skipped equal values would leave the
    // object off.
    element->SetVisible(true);
    EXPECT_TRUE(element->gameObject()->activeSelf());
}

TEST_F(InhouseHudControllerTest, ElementWithoutGroupOrRendererReadsZero) {
    auto* element = Element<HUDAnimController>("Bare", false);
    element->SetAlpha(0.7f);
    // The 0.7 had nowhere to go, so the alpha reads 0 and not the value just set.
    EXPECT_FLOAT_EQ(element->Alpha(), 0.0f);
}

TEST_F(InhouseHudControllerTest, DestroyedModalLeavesTheModalList) {
    auto* modal = Element<HUDAnimController>("Modal");
    modal->isModal = true;
    auto* other = Element<HUDAnimController>("Other");
    other->isModal = true;
    modal->SetVisible(true);
    other->SetVisible(true);
    // With the other modal hidden, the one about to be destroyed is what keeps ModalOnScreen true.
    other->SetVisible(false);
    EXPECT_TRUE(HUDAnimController::ModalOnScreen());
    // Destroy takes effect during the frame that follows, so the checks wait for it.
    Destroy(modal->gameObject());
    RunFrames(1);
    EXPECT_FALSE(HUDAnimController::ModalOnScreen());
    // The hidden modal stays in the list: it holds modals whether or not they are shown.
    EXPECT_EQ(HUDAnimController::CurrentModals.size(), 1u);
}

TEST_F(InhouseHudControllerTest, GroupShowsOneChildByIndexStretchedOverIt) {
    auto* host = AddRect("Group", {300, 200});
    std::vector<HUDAnimController*> kids;
    for (int i = 0; i < 3; ++i) kids.push_back(Element<HUDAnimController>("Kid" + std::to_string(i), true, host->gameObject()));
    auto* group = host->gameObject()->AddComponent<HUDControllerGroup>();
    // The children are collected first, since both the layout and SetIndex work on them. The
    // layout stretches the 100-wide children to the group's 300.
    group->GetAllChildren();
    group->SetChildrenLayout();
    RunFrames(1);
    for (auto* k : kids) EXPECT_FALSE(k->Visible());
    group->SetIndex(1);
    EXPECT_EQ((std::vector<bool>{kids[0]->Visible(), kids[1]->Visible(), kids[2]->Visible()}), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(WorldRect(kids[2]->rectTransform()).width, 300.0f);
    // An index that matches no child hides them all.
    group->SetIndex(-1);
    for (auto* k : kids) EXPECT_FALSE(k->Visible());
}

TEST_F(InhouseHudControllerTest, AnimatedElementScrubsItsClipForwardsAndBackwards) {
    auto* element = Element<AnimatedActiveHUDController>("Animated");
    auto* anim = element->gameObject()->AddComponent<Animation>();
    // Automatic play is off, so the clip's time moves only as the element moves it.
    anim->playAutomatically = false;
    auto clip = std::make_shared<AnimationClip>();
    clip->wrapMode = WrapMode::ClampForever;
    // The clip lasts 0.5 s. Its time reads 0.25 after 0.25 s and stops at 0.5 when 0.55 s have
    // passed.
    clip->SetCurve("", "localScale.x", AnimationCurve::Linear(0.0f, 0.0f, 0.5f, 1.0f));
    anim->AddClip(clip, "Show");
    element->showAnimation = "Show";
    element->SetVisible(true);
    RunSeconds(0.25);
    EXPECT_FALSE(element->fullVisible());
    EXPECT_NEAR(anim->GetState("Show")->time(), 0.25f, 0.02f);
    RunSeconds(0.3);
    EXPECT_TRUE(element->fullVisible());
    EXPECT_FLOAT_EQ(anim->GetState("Show")->time(), 0.5f);
    element->SetVisible(false);
    // Hiding does not jump the clip: it runs back from 0.5, stands near 0.25 after 0.25 s, and the
    // object goes off once it has reached the start.
    EXPECT_FLOAT_EQ(anim->GetState("Show")->time(), 0.5f);
    RunSeconds(0.25);
    EXPECT_TRUE(element->gameObject()->activeSelf());
    EXPECT_LT(anim->GetState("Show")->time(), 0.3f);
    RunSeconds(0.3);
    EXPECT_FALSE(element->gameObject()->activeSelf());
}

// With no clip to wait for, each change takes effect at once. Four calls to SetVisible leave a
// single log line.
TEST_F(InhouseHudControllerTest, AnimatedElementWithoutItsClipLogsOnceAndSwitchesAtOnce) {
    auto* element = Element<AnimatedActiveHUDController>("NoClip");
    element->showAnimation = "Missing";
    element->SetVisible(false);
    element->SetVisible(true);
    EXPECT_TRUE(element->gameObject()->activeSelf());
    EXPECT_TRUE(element->fullVisible());
    element->SetVisible(false);
    EXPECT_FALSE(element->gameObject()->activeSelf());
    element->SetVisible(true);
    RunFrames(2);
    EXPECT_EQ(log.CountContaining("AnimatedActiveHUDController has no animation clip \"Missing\""), 1);
}

} // namespace
