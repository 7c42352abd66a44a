/*
 * Drives garage shutters and scene transitions through one-second clips, and checks when they ask
 * for a scene and when they remove themselves. A closing door reports its end by a clip event or
 * by the finished clip, the loader then adds one request to a static list, and the door opens and
 * goes once the new scene is loaded. Transitions choose between a closing and an opening clip by a
 * flag read on their first frame. The slider tests put a draggable handle over a paused door and
 * let its position drive the clip. References to the roots turn false on destruction, which is how
 * the tests see a door go.
 */
#include <memory>
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "garage/InstantiateCars.h"
#include "garage/LoadSceneOnAnimTime.h"
#include "garage/SceneTransation.h"
#include "garage/ShutterClass.h"
#include "garage/SilderShutter.h"
#include "session/GameSession.h"
#include "ui/ProgressLoadingLevel.h"

using engine::GameObject;

namespace {

// The event sits at the very end of the clip, so it fires when the door is fully closed. Clamping
// holds the last pose instead of jumping back to the first. Without an event name, only the clip's
// end can tell that it is done.
std::shared_ptr<engine::AnimationClip> Clip(const std::string& name, float seconds, const char* event = nullptr) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->SetName(name);
    clip->wrapMode = engine::WrapMode::ClampForever;
    clip->SetLength(seconds);
    if (event) clip->AddEvent({seconds, event, {}});
    return clip;
}

class ShutterTest : public GarageFixture {
protected:
    // The transition's state and the request list are static and survive a test, so both are reset
    // before a template is built.
    void SetUp() override {
        GarageFixture::SetUp();
        SceneTransation::ResetForTests();
        ProgressLoadingLevel::requests.clear();
        engine::SceneRegistry::Add("Next", [] { GameObject::Create("NextScene"); });
    }

    // A root "Template" (with a loader of "Next" when asked) over a "Shutter" with the clip.
    GameObject* Template(bool loader, bool transition, bool shutter = true, bool clipEvent = true) {
        auto* root = GameObject::Create("Template");
        // Kept inactive until the clips, shutter and hint are in place, so that the components
        // find them when they start.
        root->SetActive(false);
        if (loader) root->AddComponent<LoadSceneOnAnimTime>()->LevelName = "Next";
        if (shutter) {
            auto* go = GameObject::Create("Shutter");
            go->transform()->SetParent(root->transform(), false);
            auto* anim = go->AddComponent<engine::Animation>();
            anim->wrapMode = engine::WrapMode::ClampForever;
            if (transition) {
                // A transition has two clips and picks one itself, so the animation must not start
                // on its own. A plain door has a single clip that plays at once.
                anim->playAutomatically = false;
                anim->AddClip(Clip("Start", 1.0f, "StartLoading"), "Start");
                anim->AddClip(Clip("Finish", 1.0f), "Finish");
                go->AddComponent<SceneTransation>();
            } else {
                anim->clip = Clip("Door", 1.0f, clipEvent ? "StartLoading" : nullptr);
                go->AddComponent<ShutterClass>();
            }
        }
        // The hint is a direct child of the root, where the shutter looks for it by name.
        GameObject::Create(transition ? "SceneTransation" : "ShutterHint")->transform()->SetParent(root->transform(), false);
        root->SetActive(true);
        return root;
    }

    int Loads() const { return static_cast<int>(ProgressLoadingLevel::requests.size()); }
};

// Both ways of noticing the closed door must lead to exactly one request. The door also has to
// stay until the scene is loaded, since it covers the change.
TEST_F(ShutterTest, TheTemplateLoadsOnceClosedAndOpensAfterTheLoad) {
    for (bool clipEvent : {true, false}) {
        SCOPED_TRACE(clipEvent ? "by the clip event" : "by the finished clip");
        ProgressLoadingLevel::requests.clear();
        engine::Ref<GameObject> root = Template(true, false, true, clipEvent);
        auto* shutter = root->GetComponentInChildren<ShutterClass>();
        RunFrames(1);
        EXPECT_TRUE(shutter->back_Anim);
        // 1.2 seconds go past the end of the one-second clip, so either signal has come by now.
        RunSeconds(1.2);
        EXPECT_EQ(Loads(), 1);
        ASSERT_EQ(ProgressLoadingLevel::requests.size(), 1u);
        EXPECT_EQ(ProgressLoadingLevel::requests[0].levelName, "Next");
        EXPECT_EQ(shutter->isPaused(), clipEvent);   // the event pauses the closed door
        shutter->StartLoading();                     // a second ask loads nothing more
        EXPECT_EQ(Loads(), 1);
        EXPECT_TRUE(root);
        engine::SceneManager::LoadScene("Next");
        RunFrames(3);
        EXPECT_FALSE(root);
    }
}

// With no door to close, the loader would wait forever for a signal; instead the whole template is
// removed without a request.
TEST_F(ShutterTest, ATemplateWithoutAShutterGoesAndLoadsNothing) {
    engine::Ref<GameObject> root = Template(true, false, false);
    ASSERT_TRUE(root);
    RunFrames(3);
    EXPECT_FALSE(root);
    EXPECT_EQ(Loads(), 0);
}

// A time scale of 0 stops game time, yet the one-second clip is unfinished after 0.5 seconds and
// finished after 1.1, so it advances by real time.
TEST_F(ShutterTest, ATransitionRunsInRealTimeWhilePaused) {
    GameSession::SetTimeScale(0.0f);
    engine::Ref<GameObject> root = Template(false, true);
    auto* t = root->GetComponentInChildren<SceneTransation>();
    // Set before the first frame, because that frame picks the clip: true closes with "Start".
    // Clearing it later switches to "Finish", at whose end the root goes.
    t->back_Anim = true;
    RunFrames(1);
    EXPECT_EQ(t->currentState, "Start");
    EXPECT_EQ(t->animDir, 1);
    RunSeconds(0.5);
    EXPECT_FALSE(t->animFinished);
    RunSeconds(0.6);
    EXPECT_TRUE(t->animFinished);
    t->back_Anim = false;
    RunFrames(1);
    EXPECT_EQ(t->currentState, "Finish");
    EXPECT_TRUE(root);
    RunSeconds(1.1);
    EXPECT_FALSE(root);
}

// The flag is left as it is here, so the first frame goes straight to the opening clip and no
// closing comes before it.
TEST_F(ShutterTest, AnOpeningTransitionPlaysFinishAndGoes) {
    engine::Ref<GameObject> root = Template(false, true);
    auto* t = root->GetComponentInChildren<SceneTransation>();
    RunFrames(1);
    EXPECT_EQ(t->currentState, "Finish");
    RunSeconds(1.1);
    EXPECT_FALSE(root);
}

// The order of the cases matters. Doors and transitions are counted apart, so the first of each
// keeps its hint and the second of each loses it, even though the earlier root is already
// destroyed.
TEST_F(ShutterTest, OnlyTheFirstShutterAndTheFirstTransitionKeepTheirHints) {
    struct Case {
        bool transition;
        const char* hint;
        bool kept;
    } cases[] = {{false, "ShutterHint", true}, {true, "SceneTransation", true},
                 {false, "ShutterHint", false}, {true, "SceneTransation", false}};
    for (const Case& c : cases) {
        GameObject* root = Template(false, c.transition);
        // This finds the component in both kinds of template, since a transition is itself a
        // shutter.
        auto* shutter = root->GetComponentInChildren<ShutterClass>();
        // The reference is settled as soon as the root is active, whereas the object itself is
        // looked up after a frame, when a removal has taken effect.
        EXPECT_EQ(shutter->ShutterHintObject.get() != nullptr, c.kept) << c.hint << " " << c.kept;
        RunFrames(1);
        EXPECT_EQ(root->transform()->Find(c.hint) != nullptr, c.kept) << c.hint;
        engine::DestroyImmediate(root);
    }
}

class SliderTest : public ShutterTest {
protected:
    // The camera makes one world unit equal one pixel. Half the height is 250, which gives 500
    // units for 500 pixels, and the 2:1 screen makes it 1000 wide. Centred on (500, 250), it puts
    // the left edge at x = 0.
    void SetUp() override {
        ShutterTest::SetUp();
        engine::Screen::SetResolution(1000, 500, false);
        camGo = GameObject::Create("UICamera");
        auto* cam = camGo->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 250.0f;
        camGo->transform()->SetPosition({500, 250, -10});
        shutterRoot = Template(false, false);
        auto* handle = GameObject::Create("Handle");
        handle->SetActive(false);
        handle->transform()->SetParent(shutterRoot->transform(), false);
        handle->AddComponent<engine::BoxCollider>();
        slider = handle->AddComponent<SilderShutter>();
        slider->particles = GameObject::Create("Sparks");
        slider->cam = cam;
        handle->SetActive(true);
        lineup = GameObject::Create("Lineup")->AddComponent<InstantiateCars>();
        RunFrames(1);
        shutter = shutterRoot->GetComponentInChildren<ShutterClass>();
    }
    // Moves the handle along x only, keeping its height and depth. Pixels can be used directly
    // because of the camera set up above.
    void PlaceHandle(float screenX) {
        auto p = slider->transform()->position();
        p.x = screenX;
        slider->transform()->SetPosition(p);
    }

    GameObject* camGo = nullptr;
    GameObject* shutterRoot = nullptr;
    SilderShutter* slider = nullptr;
    ShutterClass* shutter = nullptr;
    InstantiateCars* lineup = nullptr;
};

// The half is at 500. From 490 the handle returns by 100 units in 0.1 seconds, and five more such
// frames cover the remaining 390 and stop at 0 without overshooting.
TEST_F(SliderTest, ReleasedBeforeHalfTheHandleSlidesBack) {
    engine::Ref<SilderShutter> ref(slider);
    EXPECT_TRUE(shutter->isPaused());
    PlaceHandle(490);
    RunFrames(1, 0.1);
    // The door is placed before the handle slides: 490 / 1000 * 3 = 1.47, where the handle's new
    // place at 390 would give 1.17.
    EXPECT_NEAR(shutter->position(), 490.0f / 1000.0f * 3.0f, 0.01f);   // the door follows the handle
    EXPECT_NEAR(slider->transform()->position().x, 390.0f, 0.5f);
    RunFrames(5, 0.1);
    EXPECT_NEAR(slider->transform()->position().x, 0.0f, 0.01f);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(shutter->isPaused());
}

// At 510 the door's position is 510 / 1000 * 3 = 1.53, beyond the one-second clip, so it is
// finished as soon as it is released. Opening by hand selects no new car, unlike the "open_now"
// message.
TEST_F(SliderTest, ReleasedPastHalfTheDoorOpens) {
    engine::Ref<SilderShutter> ref(slider);
    engine::Ref<GameObject> door(shutterRoot);
    PlaceHandle(510);
    RunFrames(2);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(door);   // past its end already: the door opened and went
    EXPECT_EQ(lineup->selectNewCarAvailableCalls, 0);
}

// While a finger index is set, the handle neither slides back nor follows another finger: finger 1
// at 700 is ignored, finger 0 at 420 is followed. Ending the drag sets the index to -1, which
// means that no finger holds it.
TEST_F(SliderTest, HeldByAFingerItStays) {
    slider->dragFingerIndex = 0;
    PlaceHandle(300);
    RunFrames(3, 0.1);
    EXPECT_NEAR(slider->transform()->position().x, 300.0f, 0.01f);
    slider->OnFingerDragMove(1, {700, 100}, {});
    EXPECT_NEAR(slider->transform()->position().x, 300.0f, 0.01f);
    slider->OnFingerDragMove(0, {420, 100}, {});
    EXPECT_NEAR(slider->transform()->position().x, 420.0f, 0.5f);
    slider->OnFingerDragEnd(0, {});
    EXPECT_EQ(slider->dragFingerIndex, -1);
}

// The message is sent by name, so renaming the method would break it. The door resumes at once,
// while the handle's removal and the single car selection are checked a frame later.
TEST_F(SliderTest, OpenNowOpensSelectsAndGoes) {
    engine::Ref<SilderShutter> ref(slider);
    slider->gameObject()->SendMessage("open_now");
    EXPECT_FALSE(shutter->isPaused());
    RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(lineup->selectNewCarAvailableCalls, 1);
}

} // namespace
