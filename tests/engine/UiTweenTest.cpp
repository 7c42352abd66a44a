/*
 * Starts tweens and springs through their static Begin functions, moves time on with RunFrames or
 * RunSeconds, then checks the value reached, the enabled flag and the finish notice. Tests that
 * need a widget call MakeWidget first, as it also builds the scene; the easing test calls
 * UITweener::Ease directly. A finish is seen in two ways: as a named message to a FinishCounter,
 * or through a subscription to onFinished.
 */
#include <gtest/gtest.h>

#include "engine/Behaviour.h"
#include "engine/Time.h"
#include "engine/ui/SpringPosition.h"
#include "engine/ui/Tweens.h"
#include "engine/ui/UITexture.h"
#include "support/EngineFixture.h"
#include "tests/engine/UiTestRig.h"

using namespace engine;

namespace {

class FinishCounter : public Behaviour {
public:
    int finished = 0;
    // The message is found by its text, so this name must match the one given to callWhenFinished.
    FinishCounter() { RegisterMessage("OnFaded", &FinishCounter::OnFaded); }
    void OnFaded() { ++finished; }
};

class UiTweenTest : public EngineFixture {
protected:
    UITexture* MakeWidget() {
        // The scene stays in ui_ so that a test can hang further widgets under the same root.
        ui_ = std::make_unique<uitest::Scene>();
        return uitest::Scene::Button(ui_->root, "W", {0, 0, 0}, {10, 10}, 0, false);
    }
    std::unique_ptr<uitest::Scene> ui_;
};

TEST_F(UiTweenTest, ColourTweenReachesItsTargetAtItsDurationAndReportsOnce) {
    UITexture* w = MakeWidget();
    auto* receiver = GameObject::Create("Receiver")->AddComponent<FinishCounter>();
    RunFrames(1);
    // Begin takes the widget's present white as the start, so green falls from 1 to 0. The options
    // set below still count, because the tween advances in later frames.
    TweenColor* t = TweenColor::Begin(w->gameObject(), 0.5f, Color(1, 0, 0, 0));
    t->method = UITweener::Method::EaseOut;
    t->eventReceiver = receiver->gameObject();
    t->callWhenFinished = "OnFaded";

    RunSeconds(0.25, 1.0 / 60.0);
    EXPECT_GT(w->color().g, 0.0f);
    EXPECT_LT(w->color().g, 0.5f);   // ease-out is past half way at half time
    EXPECT_EQ(receiver->finished, 0);

    RunSeconds(0.25, 1.0 / 60.0);
    EXPECT_EQ(w->color(), Color(1, 0, 0, 0));
    EXPECT_EQ(receiver->finished, 1);
    EXPECT_FALSE(t->enabled());

    // Another second of frames shows that a finished tween does not report again.
    RunSeconds(1.0);
    EXPECT_EQ(receiver->finished, 1);
}

TEST_F(UiTweenTest, IgnoreTimeScaleTweenRunsAtTimeScaleZeroANormalOneWaits) {
    UITexture* w = MakeWidget();
    auto* other = uitest::Scene::Button(ui_->root, "Other", {0, 0, 0}, {10, 10}, 0, false);
    RunFrames(1);
    Time::SetTimeScale(0.0f);
    TweenAlpha* real = TweenAlpha::Begin(w->gameObject(), 1.0f, 0.0f);
    real->ignoreTimeScale = true;
    TweenAlpha* scaled = TweenAlpha::Begin(other->gameObject(), 1.0f, 0.0f);
    scaled->ignoreTimeScale = false;

    // Longer than the 1 second duration, so the tween on real time finishes while the scaled one
    // has gained no time at all.
    RunSeconds(1.5);
    EXPECT_FLOAT_EQ(w->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(other->alpha(), 1.0f);

    Time::SetTimeScale(1.0f);
    RunSeconds(1.5);
    EXPECT_FLOAT_EQ(other->alpha(), 0.0f);
}

TEST_F(UiTweenTest, EasingCurvesStartAndEndInPlace) {
    for (auto m : {UITweener::Method::Linear, UITweener::Method::EaseIn, UITweener::Method::EaseOut,
                   UITweener::Method::EaseInOut, UITweener::Method::BounceIn, UITweener::Method::BounceOut}) {
        EXPECT_NEAR(UITweener::Ease(m, false, 0.0f), 0.0f, 0.01f);
        EXPECT_NEAR(UITweener::Ease(m, false, 1.0f), 1.0f, 0.01f);
        EXPECT_NEAR(UITweener::Ease(m, true, 1.0f), 1.0f, 0.01f);
    }
    // A linear curve gives 0.5 at half time; ease-in must lag behind it and ease-out run ahead.
    EXPECT_LT(UITweener::Ease(UITweener::Method::EaseIn, false, 0.5f), 0.5f);
    EXPECT_GT(UITweener::Ease(UITweener::Method::EaseOut, false, 0.5f), 0.5f);
}

TEST_F(UiTweenTest, PositionScaleAndRotationTweensWithDelayAndPingPong) {
    UITexture* w = MakeWidget();
    GameObject* go = w->gameObject();
    RunFrames(1);
    TweenPosition* p = TweenPosition::Begin(go, 1.0f, Vector3(100, 0, 0));
    // Set after Begin, so the delay has to be read when frames run and not when the tween is
    // created.
    p->delay = 0.5f;
    p->ignoreTimeScale = false;
    RunSeconds(0.5);
    EXPECT_NEAR(go->transform()->localPosition().x, 0.0f, 2.0f);
    // In total 1.6 seconds have passed, just over the 0.5 delay plus the 1.0 duration.
    RunSeconds(1.1);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(100, 0, 0));

    TweenScale* s = TweenScale::Begin(go, 1.0f, Vector3(20, 20, 1));
    s->style = UITweener::Style::PingPong;
    RunSeconds(1.5);
    // PingPong turns round at its end instead of finishing, so the tween is still enabled after
    // its 1 second duration.
    EXPECT_TRUE(s->enabled());
    EXPECT_NEAR(go->transform()->localScale().x, 15.0f, 0.5f);   // on its way back from 20 to 10

    TweenRotation* r = TweenRotation::Begin(go, 0.0f, Quaternion::Euler(0, 0, 90));
    // No frame has run since Begin: a zero duration applies the target at once and hands back a
    // tween that is already disabled.
    EXPECT_FALSE(r->enabled());
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 90.0f, 0.01f);
}

TEST_F(UiTweenTest, SpringPositionArrivesAndStops) {
    UITexture* w = MakeWidget();
    RunFrames(1);
    int done = 0;
    SpringPosition* sp = SpringPosition::Begin(w->gameObject(), Vector3(50, -20, 0), 10.0f);
    // The handler holds done by reference, so done is declared before the token and outlives it.
    auto token = sp->onFinished.Subscribe([&](SpringPosition*) { ++done; });
    RunSeconds(3.0);
    // An exact match needs the spring to snap onto its target at the end, since easing towards it
    // would only bring it ever closer.
    EXPECT_EQ(w->transform()->localPosition(), Vector3(50, -20, 0));
    EXPECT_FALSE(sp->enabled());
    EXPECT_EQ(done, 1);
}

} // namespace
