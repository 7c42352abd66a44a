// The session's HUD glue: clock text, tutorials, experience animation and the arena box.
#include <gtest/gtest.h>

#include "DrivingFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "profile/GameData.h"
#include "race_view/hud/HudGUIManager.h"

namespace {

// Checks what the session writes into its HUD objects and how it tests points against the arena
// box. The set-up builds a session with "none" and steps once, so labels and bounds exist before a
// test starts. Each test then calls session methods directly and reads the result back from label
// text, active flags, stored preferences or the captured log.
class HudGlue : public DrivingFixture {
protected:
    void SetUp() override {
        DrivingFixture::SetUp();
        Build("none");
        Step();
    }
};

TEST_F(HudGlue, FillTimeLabelColoursAndMinutes) {
    struct Case {
        float left;
        const char* text;
    };
    session->timeLabel2 = engine::GameObject::Create("second")->AddComponent<engine::UILabel>();
    // Neither part is padded and the seconds are cut, not rounded: 125 s reads 2:5 and 59.99 s
    // reads 0:59. Red starts at exactly 15.0, so 15.5 is still white although it also reads 0:15.
    for (const Case& c : {Case{125.0f, "[FFFFFF]2:5"}, Case{15.5f, "[FFFFFF]0:15"}, Case{15.0f, "[FF0000]0:15"},
                          Case{0.0f, "[FF0000]0:0"}, Case{59.99f, "[FFFFFF]0:59"}}) {
        session->fillTimeLabel(c.left);
        EXPECT_EQ(session->timeLeftLabel->text(), c.text) << c.left;
        EXPECT_EQ(session->timeLabel2->text(), c.text) << c.left;
    }
    // With the first label destroyed, the call must log that and still go on to write the second
    // one.
    engine::DestroyImmediate(session->timeLeftLabel->gameObject());
    session->fillTimeLabel(125.0f);
    EXPECT_TRUE(log.Has("timeLeftLabel is null "));
    EXPECT_EQ(session->timeLabel2->text(), "[FFFFFF]2:5");
}

TEST_F(HudGlue, TutorialsByTeamSizeOnlineOnlyAndSkippedOnce) {
    const std::pair<engine::Ref<engine::GameObject>*, const char*> overlays[] = {
        {&session->oneVoneTutorial, "oneVoneTutorial"},
        {&session->twoVtwoTutorial, "twoVtwoTutorial"},
        {&session->threeVthreeTutorial, "threeVthreeTutorial"},
        {&session->ctfTutorial, "ctfTutorial"}};
    for (const auto& [slot, name] : overlays) {
        *slot = engine::GameObject::Create(name);
        (*slot)->SetActive(false);
    }
    session->gameType = GameSession::GameType::Single;
    session->maxTeamCount = 2;
    EXPECT_FALSE(session->ShowTutorial());
    EXPECT_FALSE(session->twoVtwoTutorial->activeSelf());

    session->gameType = GameSession::GameType::Multiplayer;
    session->mode = GameSession::Mode::MultiplayerCaptureTheField;
    EXPECT_FALSE(session->ShowTutorial());
    EXPECT_TRUE(session->twoVtwoTutorial->activeSelf());   // two per team wins over the capture one
    EXPECT_FALSE(session->ctfTutorial->activeSelf());
    session->SkipTutorial();
    EXPECT_FALSE(session->twoVtwoTutorial->activeSelf());
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("twoVtwoTutorial"), 1);
    // SkipTutorial stored 1 under the overlay's own name, and that value keeps this overlay from
    // opening again.
    session->ShowTutorial();
    EXPECT_FALSE(session->twoVtwoTutorial->activeSelf());   // never again

    // Four per team fits none of the size overlays, and only twoVtwoTutorial was marked as
    // skipped, so the capture overlay can now open.
    session->maxTeamCount = 4;
    session->ShowTutorial();
    EXPECT_TRUE(session->ctfTutorial->activeSelf());
}

TEST_F(HudGlue, ExperienceGainsKeepTheAnimationUpAfterTheLatest) {
    GUIManager* hud = GUIManager::instance();
    auto* count = hud->xpAnimation->transform()->Find("Xpcount")->gameObject()->GetComponent<engine::UILabel>();
    session->onXPAdded(nullptr, 100);
    EXPECT_TRUE(hud->xpAnimation->activeSelf());
    RunGameSeconds(1.0, 0.02);
    // The second gain comes 1.0 s after the first and must restart the wait. The animation is
    // still up 1.4 s after it and gone at 1.55 s; a wait counted from the first gain would have
    // ended before the 2.4 s check.
    session->onXPAdded(nullptr, 250);
    EXPECT_EQ(count->text(), "250XP");
    RunGameSeconds(1.4, 0.02);
    EXPECT_TRUE(hud->xpAnimation->activeSelf());   // 2.4 s after the first
    RunGameSeconds(0.15, 0.02);
    EXPECT_FALSE(hud->xpAnimation->activeSelf());
    EXPECT_TRUE(log.Has("========================= add xp 250"));

    hud->xpAnimation = nullptr;
    session->onXPAdded(nullptr, 5);
    EXPECT_TRUE(log.Has("XpAnimation is null"));
}

TEST_F(HudGlue, TheProfileEventReachesTheSessionOnceWhateverTheSetUps) {
    // Two set-ups subscribe: the second replaces the first.
    Step();
    GameData* profile = GameData::Current();
    // The count is compared as a difference, so earlier log lines do not matter; two live
    // subscriptions would give before + 2.
    int before = static_cast<int>(log.CountContaining("add xp 7"));
    session->xpAddedToken = {};
    session->StartRoutine(session->setMultiplayerMode());
    session->StartRoutine(session->setMultiplayerMode());
    profile->addXP(7);
    EXPECT_EQ(static_cast<int>(log.CountContaining("add xp 7")), before + 1);
}

TEST_F(HudGlue, ClampKeepsAPointOnTheFaceButIsInsideDoesNot) {
    const engine::Vector3 min = session->MinObj->transform()->position();
    const engine::Vector3 max = session->MaxObj->transform()->position();
    const engine::Vector3 onFace(max.x, (min.y + max.y) * 0.5f, 0.0f);
    EXPECT_EQ(session->Clamp(onFace), onFace);
    EXPECT_FALSE(session->IsInsideX(onFace));
    EXPECT_FALSE(session->IsInside(onFace));
    EXPECT_TRUE(session->IsInsideY(onFace));
    // This point lies outside on all three axes, above in x and z and below in y, so each
    // coordinate has to land on its own bound.
    const engine::Vector3 outside(max.x + 5.0f, min.y - 1.0f, max.z + 1.0f);
    EXPECT_EQ(session->Clamp(outside), engine::Vector3(max.x, min.y, max.z));
    EXPECT_TRUE(session->IsInside(engine::Vector3(0.0f, 1.0f, 0.0f)));
}

} // namespace
