// The soccer arena's item: its two marks follow the arena's availability, and the completion
// step refreshes them, taps the online track item when asked and tells whoever waits.
#include <string>
#include <vector>

#include "ProfileEngineFixture.h"
#include "engine/GameObject.h"
#include "garage/ToggleUnlockButton.h"
#include "profile/BuyArena.h"

namespace {

// Stands for the online track item on the arena's object.
class TrackTaps : public engine::Behaviour {
public:
    // The tap arrives as a message looked up by name, so the method has to be registered to be
    // reached.
    TrackTaps() { RegisterMessage("OnClick", &TrackTaps::OnClick); }
    void OnClick() { ++taps; }
    int taps = 0;
};

class BuyArenaTest : public ProfileEngineFixture {
protected:
    // The availability flag is static and outlives the test, so it is put back to true for the
    // tests that follow.
    void TearDown() override {
        ToggleUnlockButton::SoccerArena = true;
        ProfileEngineFixture::TearDown();
    }
    // The marks are assigned before the frame in which the component starts, so its first refresh
    // can set them. The taps pointer is replaced on each call and belongs to the newest arena.
    BuyArena* Arena(bool withMarks) {
        auto* go = engine::GameObject::Create("SoccerArena");
        taps = go->AddComponent<TrackTaps>();
        auto* arena = go->AddComponent<BuyArena>();
        if (withMarks) {
            arena->locked = engine::GameObject::Create("locked");
            arena->unlocked = engine::GameObject::Create("unlocked");
        }
        Frames(1);
        return arena;
    }
    static bool Active(const engine::Ref<engine::GameObject>& go) { return go->activeSelf(); }
    TrackTaps* taps = nullptr;
};

TEST_F(BuyArenaTest, TheMarksFollowTheArenaWhenStartedAndWhenEnabledAgain) {
    ToggleUnlockButton::SoccerArena = false;
    BuyArena* arena = Arena(true);
    EXPECT_TRUE(Active(arena->locked));
    EXPECT_FALSE(Active(arena->unlocked));
    arena->gameObject()->SetActive(false);
    ToggleUnlockButton::SoccerArena = true;
    Frames(1);
    // The flag itself notifies nobody; the marks keep their old state until something makes the
    // item refresh.
    EXPECT_TRUE(Active(arena->locked)) << "nothing happens while disabled";
    arena->gameObject()->SetActive(true);
    // No frame has run since SetActive, so the refresh happens during the enabling itself.
    EXPECT_FALSE(Active(arena->locked));
    EXPECT_TRUE(Active(arena->unlocked));
    Arena(false);   // without marks nothing is shown or hidden
}

TEST_F(BuyArenaTest, TheCompletionStepRefreshesTapsTheTrackWhenAskedAndTellsTheWaitingOnes) {
    struct Case {
        bool instantLoad;
        int taps;
    };
    // Each case gets its own arena and counter. The tap on the track item depends on instantLoad;
    // the refresh and the callback happen either way.
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        ToggleUnlockButton::SoccerArena = false;
        BuyArena* arena = Arena(true);
        arena->instantLoad = c.instantLoad;
        int told = 0;
        auto wait = BuyArena::OnBuyArenaCallback().Subscribe([&] { ++told; });
        // The flag changes before the message is sent, because the completion step reads the
        // availability and does not set the marks blindly to unlocked.
        ToggleUnlockButton::SoccerArena = true;
        arena->gameObject()->SendMessage("OnBuyArenaSucceed");
        EXPECT_FALSE(Active(arena->locked));
        EXPECT_EQ(taps->taps, c.taps);
        EXPECT_EQ(told, 1);
        EXPECT_GE(log.CountContaining("OnBuyArenaSucceed"), 1u);
        // Ending the subscription stops the calls, so told stays at 1 after the second message. It
        // also matters for lifetime: the callback refers to told, which ends with this pass of the
        // loop.
        wait.Reset();
        arena->gameObject()->SendMessage("OnBuyArenaSucceed");   // nobody waits any more
        EXPECT_EQ(told, 1);
    }
}

} // namespace
