// The event listener: radio groups, press feedback with "_pressed" pictures, the click sound,
// the carousel's messages, drags, trigger contacts and named entries; and the aspect fit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UITexture.h"
#include "menus/Settings.h"
#include "tests/ui/ChooserFixture.h"
#include "ui/EventListener.h"
#include "ui/FixUIWidgetToAspectRatio.h"
#include "ui/UITextureDynamic.h"

using engine::GameObject;
using engine::Vector3;
using Events = std::vector<std::string>;

namespace {

// Drives listeners with simulated touches and writes what they raise into one shared list, so a
// test can check the order of events across several listeners and not just within one.
class EventHub : public ChooserFixture {
protected:
    void SetUp() override {
        ChooserFixture::SetUp();
        Settings::SFXVolume = 0.5f;
        // 441 samples at 44100 per second last 10 ms, short enough for the sound test to see the
        // clip end. It is registered under the name the listener uses for its click.
        engine::Resources::RegisterAsset(EventListener::kClickSound, [] { return engine::AudioClip::Create(EventListener::kClickSound, 441, 1, 44100); });
    }

    // A pressable listener at root x with a picture ("card") on a child, set up while off.
    EventListener* Make(const std::string& name, float x, int group = -1, bool unselect = false) {
        auto* go = uitest::Scene::Button(ui->root, name, {x, 0, 0}, {200, 200}, 1)->gameObject();
        // Group, unselect flag and data are filled in while the object is off, so the listener
        // starts up with them.
        go->SetActive(false);
        auto* picture = uitest::Scene::Child(go, "Picture", {}, {1, 1, 1});
        picture->AddComponent<UITextureDynamic>()->SetFile("card");
        auto* l = go->AddComponent<EventListener>();
        l->radiobuttonGroup = group;
        l->enableRadioUnselect = unselect;
        l->Data = name;
        go->SetActive(true);
        // Subscribed after activation, so anything raised while switching on would not be in the
        // list.
        Record(l, name);
        return l;
    }
    // Every event of the listener, as "name:event:data".
    void Record(EventListener* l, const std::string& name) {
        // Builds one handler per event name. Name and event are captured by value because the
        // handlers outlive this call. A null sender adds "!" and data that is no string leaves off
        // the last part, so either one makes the text comparison fail.
        auto add = [this, name](const char* event) {
            return [this, name, event](EventListener* sender, const engine::Value& data) {
                const std::string* d = data.As<std::string>();
                events.push_back(name + ":" + event + (d ? ":" + *d : "") + (sender ? "" : "!"));
            };
        };
        tokens.push_back(l->OnSelect.Subscribe(add("select")));
        tokens.push_back(l->OnUnselected.Subscribe(add("unselected")));
        tokens.push_back(l->OnClicked.Subscribe(add("clicked")));
        tokens.push_back(l->OnReleased.Subscribe(add("released")));
        tokens.push_back(l->OnInited.Subscribe(add("inited")));
    }
    static std::string File(EventListener* l) { return l->gameObject()->GetComponentInChildren<UITextureDynamic>()->File(); }
    static float Alpha(EventListener* l) { return l->gameObject()->GetComponentInChildren<UITextureDynamic>()->TextureColor().a; }
    // Counts live audio sources that match both the click clip's name and the object name. A
    // button's own sound is therefore not counted.
    static int Sounds() {
        int n = 0;
        for (auto* source : engine::AudioSource::All())
            if (source->clip && source->clip->name() == EventListener::kClickSound && source->gameObject()->name() == "sound_button-15") ++n;
        return n;
    }
    // Root x 0 is screen x 640. After the first frame the touch is left as Stationary, so the
    // finger stays down through later frames until Release is called with the same x.
    void Press(float x) {
        engine::Input::SetTouches({uitest::MakeTouch(640.0f + x, 360.0f, engine::TouchPhase::Began)});
        RunFrames(1);
        engine::Input::SetTouches({uitest::MakeTouch(640.0f + x, 360.0f, engine::TouchPhase::Stationary)});
    }
    // The Ended touch has to last one frame to be seen; only then is the list emptied.
    void Release(float x) {
        engine::Input::SetTouches({uitest::MakeTouch(640.0f + x, 360.0f, engine::TouchPhase::Ended)});
        RunFrames(1);
        engine::Input::SetTouches({});
    }

    Events events;
    std::vector<engine::EventToken> tokens;
};

TEST_F(EventHub, AClickInAGroupTellsEveryOtherMemberThenSelectsAndSwapsPictures) {
    EventListener* a = Make("a", -300, 3);
    EventListener* b = Make("b", 0, 3);
    EventListener* c = Make("c", 300, 3);
    EventListener* other = Make("other", 500, 4);
    RunFrames(1);
    // Selects a first, so that b's click has a selected member to replace.
    Tap(-300, 0);
    EXPECT_TRUE(a->IsActive());
    Tap(0, 0);
    // b's click: the others of group 3 (selected or not) first, then b itself.
    ASSERT_GE(events.size(), 4u);
    // Only the last four entries are compared, because a's click and b's release came before them.
    // c gets "unselected" although it was not selected.
    EXPECT_EQ(Events(events.end() - 4, events.end()),
              (Events{"a:unselected:a", "c:unselected:c", "b:select:b", "b:clicked:b"}));
    EXPECT_TRUE(b->IsActive());
    EXPECT_FALSE(a->IsActive());
    // The unselected member also knows who holds the selection now.
    EXPECT_EQ(a->selectedRadio.get(), b);
    // Inside a group the pressed picture marks the selection and stays after the finger is lifted.
    EXPECT_EQ(File(b), "card_pressed");
    EXPECT_EQ(File(a), "card");
    EXPECT_EQ(File(c), "card");
    EXPECT_FALSE(other->IsActive()) << "another group is not told";
    // rfind with position 0 can only match at the start of the text, so this checks that no entry
    // begins with "other:".
    for (const auto& e : events) EXPECT_EQ(e.rfind("other:", 0), std::string::npos) << e;
}

TEST_F(EventHub, ClickingTheSelectedMemberUnselectsItOnlyWhenAllowed) {
    struct Case {
        bool unselect;
        Events expected;
        bool activeAfter;
    };
    // When unselecting is allowed, the second click only turns x off and y hears nothing. When it
    // is not, the click runs like a first selection: y is told again and x is selected again.
    // "clicked" comes last both times.
    for (const Case& c : {Case{true, {"x:released:x", "x:unselected:x", "x:clicked:x"}, false},
                          Case{false, {"x:released:x", "y:unselected:y", "x:select:x", "x:clicked:x"}, true}}) {
        EventListener* x = Make("x", -200, 7, c.unselect);
        EventListener* y = Make("y", 200, 7);
        RunFrames(1);
        Tap(-200, 0);
        // Drops the events of the first tap, which only selects x, so the whole list can be
        // compared after the second.
        events.clear();
        Tap(-200, 0);
        EXPECT_EQ(events, c.expected) << c.unselect;
        EXPECT_EQ(x->IsActive(), c.activeAfter);
        EXPECT_EQ(File(x), c.activeAfter ? "card_pressed" : "card");
        // The second pass reuses group 7, so the members of the first must be gone by then.
        engine::DestroyImmediate(x->gameObject());
        engine::DestroyImmediate(y->gameObject());
        events.clear();
    }
    EXPECT_EQ(EventListener::Group(7), nullptr) << "destroyed members leave their group";
}

TEST_F(EventHub, APressOutsideAGroupShowsThePressedPicturesDimsThemAndRestoresBoth) {
    EventListener* l = Make("solo", 0);
    RunFrames(1);
    Press(0);
    EXPECT_EQ(File(l), "card_pressed");
    RunSeconds(0.25);
    // The finger is still down. A quarter of a second in, alpha is near 0.75; the tolerance allows
    // for frame steps.
    EXPECT_NEAR(Alpha(l), 0.75f, 0.03f);
    EXPECT_EQ(File(l), "card_pressed");
    RunSeconds(0.25);
    // After half a second both picture and alpha are back, before Release is called: the feedback
    // runs on time and does not wait for the finger.
    EXPECT_FLOAT_EQ(Alpha(l), 1.0f);
    EXPECT_EQ(File(l), "card");
    Release(0);
    EXPECT_EQ(Events(events.end() - 2, events.end()), (Events{"solo:released:solo", "solo:clicked:solo"}));

    // A picture already named "_pressed" keeps one suffix, and loses it after the fade.
    l->gameObject()->GetComponentInChildren<UITextureDynamic>()->SetFile("tab_pressed");
    Press(0);
    EXPECT_EQ(File(l), "tab_pressed");
    RunSeconds(0.6);
    // Restoring removes the suffix and does not bring back the earlier name, so "tab_pressed" ends
    // as "tab".
    EXPECT_EQ(File(l), "tab");
    Release(0);
}

TEST_F(EventHub, APressClicksThroughTheMenuManagerUnlessTheButtonHasItsOwnSound) {
    Make("plain", -300);
    auto* own = uitest::Scene::Button(ui->root, "own", {300, 0, 0}, {200, 200}, 1)->gameObject();
    own->SetActive(false);
    // A button with its own sound component makes the listener keep quiet, so two sounds do not
    // overlap.
    own->AddComponent<engine::UIButtonSound>()->audioClip = engine::AudioClip::Create("beep", 441, 1, 44100);
    own->AddComponent<EventListener>();
    own->SetActive(true);
    auto* quiet = uitest::Scene::Button(ui->root, "quiet", {0, 0, 0}, {200, 200}, 1)->gameObject();
    quiet->SetActive(false);
    quiet->AddComponent<EventListener>()->playSoundOnClick = false;
    quiet->SetActive(true);
    RunFrames(1);
    Press(-300);
    // Counted before the release: the sound belongs to the press, not to the finished click.
    EXPECT_EQ(Sounds(), 1);
    Release(-300);
    RunSeconds(0.2);   // the clip ends, its object goes
    EXPECT_EQ(Sounds(), 0);
    // Neither button may add the menu's click: one brings its own sound, the other has
    // playSoundOnClick off.
    for (float x : {300.0f, 0.0f}) {
        Press(x);
        EXPECT_EQ(Sounds(), 0) << x;
        Release(x);
    }
}

TEST_F(EventHub, CarouselMessagesDragsTriggersAndNamedEntriesRaiseTheirEvents) {
    // A carousel over two listener items tells them as it selects.
    MakeCarousel(2, [](int, GameObject* item) { item->AddComponent<EventListener>(); });
    Events got;
    std::vector<engine::EventToken> keep;
    for (int i = 0; i < 2; ++i) {
        auto* l = item(i)->GetComponent<EventListener>();
        // Data is an int here, so Record, which prints only strings, would not show it. The
        // handlers below read it as an int.
        l->Data = i;
        keep.push_back(l->OnSelect.Subscribe([&got](EventListener*, const engine::Value& d) { got.push_back("select " + std::to_string(*d.As<int>())); }));
        keep.push_back(l->OnUnselected.Subscribe([&got](EventListener*, const engine::Value& d) { got.push_back("unselected " + std::to_string(*d.As<int>())); }));
    }
    carousel->SetSelected(item(1));
    // The carousel tells the new item first and the old one second, the reverse of a radio group,
    // where the others are unselected before the select.
    EXPECT_EQ(got, (Events{"select 1", "unselected 0"}));

    // A drag on a listener passes its delta.
    EventListener* drag = Make("drag", 0);
    std::vector<engine::Vector2> deltas;
    keep.push_back(drag->OnDraged.Subscribe([&deltas](EventListener*, const engine::Value&, engine::Vector2 d) { deltas.push_back(d); }));
    RunFrames(1);
    engine::Input::SetTouches({uitest::MakeTouch(640, 360, engine::TouchPhase::Began)});
    RunFrames(1);
    for (float x : {700.0f, 760.0f}) {
        engine::Input::SetTouches({uitest::MakeTouch(x, 360, engine::TouchPhase::Moved)});
        RunFrames(1);
    }
    engine::Input::SetTouches({uitest::MakeTouch(760, 360, engine::TouchPhase::Ended)});
    RunFrames(1);
    engine::Input::SetTouches({});
    // Only the direction of the drag is checked, not its size: some delta must arrive and the sum
    // must point right, like the finger's move from 640 to 760.
    ASSERT_FALSE(deltas.empty());
    float dx = 0.0f;
    for (auto d : deltas) dx += d.x;
    EXPECT_GT(dx, 0.0f);

    // A body entering the listener's trigger: the other collider is passed.
    auto* zone = GameObject::Create("zone");
    zone->transform()->SetPosition(Vector3(0, 0, 5));
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(2, 2, 2));
    box->SetIsTrigger(true);
    auto* zoneListener = zone->AddComponent<EventListener>();
    std::vector<engine::Collider*> entered;
    keep.push_back(zoneListener->OnTriggerEntered.Subscribe([&entered](engine::Collider* c) { entered.push_back(c); }));
    auto* ball = GameObject::Create("ball");
    auto* sphere = ball->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.5f);
    auto* body = ball->AddComponent<engine::Rigidbody>();
    // Gravity would bend the path; without it the ball flies straight along z.
    body->SetUseGravity(false);
    body->SetVelocity(Vector3(0, 0, 10));
    RunFrames(30, 0.02);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0], sphere);

    // Named entries from the scene: "OnInit" passes Data, the animation ones the clip.
    events.clear();
    EventListener* named = Make("named", -500);
    auto* animation = named->gameObject()->AddComponent<engine::Animation>();
    animation->clip = std::make_shared<engine::AnimationClip>();
    std::vector<engine::AnimationClip*> clips;
    keep.push_back(named->OnAnimationEnded.Subscribe([&clips](EventListener*, engine::AnimationClip* c) { clips.push_back(c); }));
    // These entries are found by name, so their spelling and case matter. RequireReceiver asks for
    // a handler to exist, and the error count at the end covers the three calls.
    named->gameObject()->SendMessage("OnInit", engine::SendMessageOptions::RequireReceiver);
    named->gameObject()->SendMessage("onAnimationEnded", engine::SendMessageOptions::RequireReceiver);
    // An entry without subscribers must pass quietly and must not reach the "ended" handler.
    named->gameObject()->SendMessage("onAnimationStarted", engine::SendMessageOptions::RequireReceiver);   // nobody listens
    EXPECT_EQ(events, (Events{"named:inited:named"}));
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0], animation->clip.get());
    EXPECT_EQ(debugLog->Errors(), 0) << debugLog->Last();
}

TEST_F(EventHub, TheAspectFitSetsHeightFromWidthOrWidthFromHeight) {
    struct Case {
        FixUIWidgetToAspectRatio::FixType type;
        Vector3 scale;
        Vector3 expected;
    };
    // Twice as wide as high. Fitting the height turns a width of 100 into 100 / 2 = 50, and
    // fitting the width turns a height of 40 into 40 * 2 = 80. None leaves the scale alone, and z
    // does not change in any case.
    auto picture = std::make_shared<engine::Texture2D>(200, 100);
    for (const Case& c : {Case{FixUIWidgetToAspectRatio::FixType::Height, {100, 10, 1}, {100, 50, 1}},
                          Case{FixUIWidgetToAspectRatio::FixType::Width, {10, 40, 1}, {80, 40, 1}},
                          Case{FixUIWidgetToAspectRatio::FixType::None, {10, 40, 1}, {10, 40, 1}}}) {
        auto* go = uitest::Scene::Child(ui->root, "Fit", {}, c.scale);
        auto* tex = go->AddComponent<engine::UITexture>();
        tex->SetMaterial(std::make_shared<engine::Material>(nullptr));
        tex->material()->SetMainTexture(picture);
        // The type is set after the component is added but before the first frame, and the fit
        // still uses it.
        go->AddComponent<FixUIWidgetToAspectRatio>()->type = c.type;
        RunFrames(2);
        EXPECT_EQ(go->transform()->localScale(), c.expected) << static_cast<int>(c.type);
        engine::DestroyImmediate(go);
    }
    // A widget without a picture keeps its size; an object without a widget switches the fit off.
    auto* blank = uitest::Scene::Child(ui->root, "Blank", {}, {30, 20, 1});
    blank->AddComponent<engine::UITexture>();
    blank->AddComponent<FixUIWidgetToAspectRatio>()->type = FixUIWidgetToAspectRatio::FixType::Height;
    auto* bare = uitest::Scene::Child(ui->root, "Bare", {}, {30, 20, 1});
    // No widget to take a picture from, so the fit disables itself and leaves the scale as it was.
    // The blank one above has a widget but no picture and only keeps its size.
    auto* fit = bare->AddComponent<FixUIWidgetToAspectRatio>();
    fit->type = FixUIWidgetToAspectRatio::FixType::Width;
    RunFrames(2);
    EXPECT_EQ(blank->transform()->localScale(), Vector3(30, 20, 1));
    EXPECT_FALSE(fit->enabled());
    EXPECT_EQ(bare->transform()->localScale(), Vector3(30, 20, 1));
}

} // namespace
