// Control layouts: the authored placement nearest the screen's aspect, the player's own
// placement stored device-wide (written, read back, cleared, malformed) and the aspect watch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "tests/ui/ChooserFixture.h"
#include "ui/UILayout.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Receives the nearest-fit message.
class AspectReceiver : public engine::Behaviour {
public:
    // Holds the aspect from each message in order of arrival, so a test can check both how often
    // it was told and with what.
    std::vector<float> got;
    AspectReceiver() { RegisterMessage("OnLayoutChanged", &AspectReceiver::OnLayoutChanged); }
    void OnLayoutChanged(float aspect) { got.push_back(aspect); }
};

// Watches both ways a layout reports a change: told collects the onLayoutChanged callback and
// receiver collects the OnLayoutChanged message. Make() has already run a frame, so tests clear
// both before they compare.
class ControlLayout : public ChooserFixture {
protected:
    // Make() gives this key to every element, so a second element reads back what the first one
    // stored.
    static constexpr const char* kKey = "CustomLayout_Control";

    // An element with a 60 x 40 box, scale 2 and the three standard layouts, each at x =
    // 100 × aspect; set up while inactive, then on.
    UILayout* Make(const std::string& name = "Control") {
        GameObject* g = uitest::Scene::Child(ui->root, name, {}, {2, 2, 1});
        g->SetActive(false);
        auto* box = g->AddComponent<engine::UIBoxCollider>();
        box->size = Vector3(60, 40, 0);
        box->center = Vector3(1, 2, 0);
        auto* layout = g->AddComponent<UILayout>();
        // The x values come out as 150, 133.33 and 177.78, so the position alone reveals which
        // layout was applied. The list is not sorted by aspect.
        for (float aspect : {1.5f, 1.3333f, 1.7778f})
            layout->layouts.push_back({aspect, Vector3(100.0f * aspect, -50.0f, 0.0f), Quaternion::identity(), Vector3(2, 2, 1)});
        layout->customLayoutKey = kKey;
        // Differs from the box's own 60 x 40 at (1, 2), so a test can tell the custom touch area
        // from the authored one.
        layout->ColliderCenter = Vector3(5, 5, 0);
        layout->ColliderSize = Vector3(90, 90, 0);
        tokens.push_back(layout->onLayoutChanged.Subscribe([this](float a) { told.push_back(a); }));
        receiver = g->AddComponent<AspectReceiver>();
        g->SetActive(true);
        RunFrames(1);
        return layout;
    }
    static float X(const UILayout* l) { return l->transform()->localPosition().x; }
    static engine::UIBoxCollider* Box(const UILayout* l) { return l->GetComponent<engine::UIBoxCollider>(); }

    std::vector<float> told;
    AspectReceiver* receiver = nullptr;
    // Declared after told and so destroyed before it, which means the subscriptions' tokens go
    // before the vector that the callbacks write to.
    std::vector<engine::EventToken> tokens;
};

} // namespace

TEST_F(ControlLayout, TheNearestAuthoredLayoutFitsTheScreen) {
    struct Case {
        int w, h;
        float wantAspect;
        bool callback;   // matched within 0.05: the callback, else the message
    } cases[] = {{1920, 1080, 1.7778f, true}, {2400, 1080, 1.7778f, false}, {1024, 768, 1.3333f, true}, {1500, 1000, 1.5f, true}};
    // One element serves all the cases, so each fit also has to move it away from the placement of
    // the case before.
    UILayout* layout = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        engine::Screen::SetSize(c.w, c.h);
        told.clear();
        receiver->got.clear();
        layout->fix();
        EXPECT_NEAR(X(layout), 100.0f * c.wantAspect, 0.01f);
        // 1920 / 1080 is 1.77778, within 0.05 of 1.7778, so the callback is told. 2400 / 1080 is
        // 2.2222, about 0.44 away, so the message goes out instead. Exactly one of the two fires
        // per fit.
        EXPECT_EQ(told, c.callback ? std::vector<float>{c.wantAspect} : std::vector<float>{});
        EXPECT_EQ(receiver->got, c.callback ? std::vector<float>{} : std::vector<float>{c.wantAspect});
        // currentAspect is the screen's ratio and not that of the chosen layout: at 2400 x 1080 it
        // reads 2.2222 although the 1.7778 layout is in place.
        EXPECT_NEAR(layout->currentAspect, static_cast<float>(c.w) / c.h, 1e-5f);
    }
}

TEST_F(ControlLayout, OfTwoEquallyNearLayoutsTheEarlierWins) {
    UILayout* layout = Make();
    layout->layouts = {{1.0f, Vector3(1, 0, 0), Quaternion::identity(), Vector3::one()},
                       {3.0f, Vector3(3, 0, 0), Quaternion::identity(), Vector3::one()}};
    // 2.0 lies exactly 1.0 from both entries, so list order decides and x becomes 1.
    layout->SetToLayout(2.0f);
    EXPECT_EQ(X(layout), 1.0f);
    // Works on the standard aspects and not on this element's list: 1.6 is 0.1 from 1.5 but 0.18
    // from 16:9, while 1.7 is 0.2 from 1.5 and 0.08 from 16:9.
    EXPECT_FLOAT_EQ(UILayout::GetNearestAspect(1.6f), 1.5f);
    EXPECT_FLOAT_EQ(UILayout::GetNearestAspect(1.7f), 16.0f / 9.0f);
}

TEST_F(ControlLayout, ACustomLayoutIsStoredReadBackEverywhereAndCleared) {
    UILayout* layout = Make();
    engine::Transform* t = layout->transform();
    t->SetLocalPosition(Vector3(12.5f, -40, 0));
    t->SetLocalRotation(Quaternion::identity());
    t->SetLocalScale(Vector3(3, 3, 1));
    layout->SaveCustomLayout();
    // Ten numbers in a fixed order: three for position, four for the rotation with w last, three
    // for scale. Changing the order or the key would make layouts already stored on a device
    // unreadable.
    EXPECT_EQ(engine::PlayerPrefs::GetString(kKey), R"({"transform":[12.5,-40.0,0.0,0.0,0.0,0.0,1.0,3.0,3.0,1.0]})");
    EXPECT_EQ(Box(layout)->size, Vector3(90, 90, 0));   // the custom touch area

    // A restart: a new element reads it back, at every aspect.
    engine::Destroy(layout->gameObject());
    RunFrames(1);
    UILayout* again = Make("Again");
    // These aspects are about 1.78, 1.33 and 2.22. A stored layout wins at all of them, where the
    // authored ones would have given x 177.78 or 133.33.
    for (auto [w, h] : {std::pair{1920, 1080}, {1024, 768}, {2400, 1080}}) {
        engine::Screen::SetSize(w, h);
        again->fix();
        EXPECT_EQ(again->transform()->localPosition(), Vector3(12.5f, -40, 0)) << w;
        EXPECT_EQ(again->transform()->localScale(), Vector3(3, 3, 1)) << w;
        EXPECT_EQ(Box(again)->center, Vector3(5, 5, 0));
    }

    again->ClearCustomLayout();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(kKey));
    EXPECT_EQ(again->transform()->localScale(), Vector3(3, 3, 1)) << "nothing changes before the fit";
    // A scale that belongs to neither the custom nor the initial state, so finding 2 afterwards
    // proves that fix() restored it.
    again->transform()->SetLocalScale(Vector3(7, 7, 1));
    again->layouts.clear();   // only the initial values remain to restore
    again->fix();
    EXPECT_EQ(again->transform()->localScale(), Vector3(2, 2, 1));
    EXPECT_EQ(Box(again)->size, Vector3(60, 40, 0));
    EXPECT_EQ(Box(again)->center, Vector3(1, 2, 0));
}

TEST_F(ControlLayout, TheCustomTextRoundTripsAndTheEditorAidsWork) {
    UILayout* layout = Make();
    layout->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 30));
    layout->transform()->SetLocalPosition(Vector3(0.1f, 1e-7f, -3));
    const std::string text = layout->getCustomData();
    // Moves the element away first, so the exact values checked below can come only from the text.
    layout->transform()->SetLocalPosition(Vector3::zero());
    ASSERT_TRUE(layout->setCustomData(text));
    EXPECT_EQ(layout->transform()->localPosition().x, 0.1f);   // exact: floats written as doubles
    EXPECT_EQ(layout->transform()->localPosition().y, 1e-7f);
    EXPECT_EQ(layout->getCustomData(), text);

    Box(layout)->size = Vector3(11, 12, 0);
    // Copies the current box into the custom touch area.
    layout->FillCustomCollider();
    EXPECT_EQ(layout->ColliderSize, Vector3(11, 12, 0));
    layout->transform()->SetLocalPosition(Vector3(9, 9, 0));
    // An entry is added when no stored aspect equals this one: three authored layouts become four
    // with 2.2222 and five with 1.77778. Repeating 2400 x 1080 finds its entry again, so the count
    // stays at five.
    layout->SaveLayout(2400, 1080);
    layout->SaveLayout(1920, 1080);
    EXPECT_EQ(layout->layouts.size(), 5u);   // 1920 / 1080 is not exactly 1.7778: a new one
    EXPECT_EQ(layout->layouts[3].position, Vector3(9, 9, 0));
    layout->SaveLayout(2400, 1080);
    EXPECT_EQ(layout->layouts.size(), 5u);
}

TEST_F(ControlLayout, AMalformedCustomLayoutCountsAsNone) {
    // Each text breaks one rule: valid JSON, the "transform" key, an array of exactly ten numbers,
    // values within float range (1e39 is beyond it), a rotation that is not all zero, and finite
    // bounds.
    const char* texts[] = {
        "not json",
        R"({"position":[0,0,0,0,0,0,1,1,1,1]})",
        R"([0,0,0,0,0,0,1,1,1,1])",
        R"({"transform":[1,2,3,0,0,0,1,1,1]})",
        R"({"transform":[1,2,3,0,0,0,1,1,1,1,1]})",
        R"({"transform":[1,"2",3,0,0,0,1,1,1,1]})",
        R"({"transform":[1,true,3,0,0,0,1,1,1,1]})",
        R"({"transform":[1e39,2,3,0,0,0,1,1,1,1]})",
        R"({"transform":[1,2,3,0,0,0,0,1,1,1]})",
        R"({"transform":{"0":1}})",
        R"({"transform":[3.4e38,3.4e38,0,0,0,0,1,3.4e38,3.4e38,1]})",   // bounds beyond the float range
    };
    int n = 0;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        engine::PlayerPrefs::SetString(kKey, text);
        // Cleared before Make(), because the element's first fit can already happen in the frame
        // that Make() runs, and its warning has to be counted.
        debugLog->Clear();
        UILayout* layout = Make("Bad" + std::to_string(n++));
        layout->fix();   // a second fit logs nothing more
        engine::Screen::SetSize(1920, 1080);
        layout->fix();
        EXPECT_NEAR(X(layout), 177.78f, 0.01f) << "the authored layout";
        EXPECT_EQ(layout->transform()->localScale(), Vector3(2, 2, 1));
        EXPECT_EQ(Box(layout)->size, Vector3(60, 40, 0)) << "the authored touch area";
        EXPECT_EQ(debugLog->CountContaining("is not a placement"), 1);
        // The direct way in refuses the same text, so a caller learns of the failure from the
        // return value.
        EXPECT_FALSE(layout->setCustomData(text));
        const engine::Bounds bounds = layout->bounds();
        for (float f : {bounds.center.x, bounds.center.y, bounds.extents.x, bounds.extents.y}) EXPECT_TRUE(std::isfinite(f));
    }
}

TEST_F(ControlLayout, EachBadStoredKeyIsWarnedAboutOnce) {
    engine::PlayerPrefs::SetString("LayoutA", "not json");
    engine::PlayerPrefs::SetString("LayoutB", R"({"transform":[1,2]})");
    UILayout* layout = Make();
    debugLog->Clear();
    // The keys alternate, so remembering just the last bad key would warn five times. Two warnings
    // show that the memory covers all the keys seen.
    for (const char* key : {"LayoutA", "LayoutB", "LayoutA", "LayoutB", "LayoutA"}) {
        layout->customLayoutKey = key;
        layout->fix();
    }
    EXPECT_EQ(debugLog->CountContaining("is not a placement"), 2);
    EXPECT_EQ(debugLog->CountContaining("\"LayoutA\""), 1);
    EXPECT_EQ(debugLog->CountContaining("\"LayoutB\""), 1);
}

TEST_F(ControlLayout, AResizeIsPickedUpWithinASecondEvenWhilePaused) {
    UILayout* layout = Make();
    // At time scale 0 game time stands still, so the second round passes only if the watch runs on
    // unscaled time. No test code calls fix() here.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        engine::Screen::SetSize(1024, 768);
        // Slightly more than one second, so one interval of the watch is sure to have passed.
        RunSeconds(1.05);
        EXPECT_NEAR(X(layout), 133.33f, 0.01f);
        engine::Screen::SetSize(1280, 720);
        RunSeconds(1.05);
        EXPECT_NEAR(X(layout), 177.78f, 0.01f);
    }
    // The time scale is static, so the paused round must not leave it at 0.
    engine::Time::SetTimeScale(1.0f);
}
