// The race item buttons' picture states and labels, the NOS button's unlimited mark, and the
// pressed-state pictures and glow of the plain buttons.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UILabel.h"
#include "tests/ui/ChooserFixture.h"
#include "ui/NosButton.h"
#include "ui/UIButtonUpDown.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

using engine::GameObject;

namespace {

// Fixture that puts hand-built buttons under the chooser fixture's ui->root. Its helpers reduce a
// button's pictures, collider and child objects to values a test can compare in one line.
class RaceItemButtons : public ChooserFixture {
protected:
    UITextureDynamic* Icon(GameObject* parent, const char* name) {
        return uitest::Scene::Child(parent, name, {}, {40, 40, 1})->AddComponent<UITextureDynamic>();
    }
    // Every field is assigned before the single frame runs, so the button starts with its pictures
    // and label already in place. Tests that use it therefore begin from the started state, not
    // from a bare component.
    NosButton* MakeNos() {
        GameObject* g = uitest::Scene::Child(ui->root, "Nos", {}, {1, 1, 1});
        g->AddComponent<engine::UIBoxCollider>()->size = engine::Vector3(60, 60, 0);
        auto* b = g->AddComponent<NosButton>();
        b->icon = Icon(g, "icon");
        b->icon_d = Icon(g, "icon_d");
        b->icon_inuse = Icon(g, "icon_inuse");
        b->icon_notinuse = Icon(g, "icon_notinuse");
        b->iconSubscription = Icon(g, "icon_subscription");
        b->label = uitest::Scene::Child(g, "label", {}, {10, 10, 1})->AddComponent<UILabelDynamic>();
        RunFrames(1);
        return b;
    }
    // The pictures shown, in the order icon, icon_d, icon_inuse, icon_notinuse, then the collider.
    static std::string Seen(const ProgressButton* b) {
        // A picture counts as shown only if the pointer is set and both the component and its
        // inner texture are enabled. "0100-" thus means that icon_d alone is visible and the
        // collider takes no touches.
        std::string s;
        for (const auto* p : {b->icon.get(), b->icon_d.get(), b->icon_inuse.get(), b->icon_notinuse.get()})
            s += p && p->enabled() && p->Texture() && p->Texture()->enabled() ? '1' : '0';
        return s + (b->collider()->enabled() ? "+" : "-");
    }
    // Reads the child's own flag, not its parents'. A missing child also gives false, so only a
    // true result proves that the path exists.
    static bool Active(GameObject* root, const char* path) {
        engine::Transform* t = root->transform()->Find(path);
        return t && t->gameObject()->activeSelf();
    }
};

} // namespace

TEST_F(RaceItemButtons, EachOperationShowsItsPictureAndTouchArea) {
    NosButton* b = MakeNos();
    struct Case {
        const char* op;
        void (ProgressButton::*call)();
        const char* want;
    } cases[] = {
        {"MakeDisabled", &ProgressButton::MakeDisabled, "0100-"},
        {"MakeEnabled", &ProgressButton::MakeEnabled, "1000+"},
        {"InUse", &ProgressButton::InUse, "0010-"},
        {"MakeEnabled", &ProgressButton::MakeEnabled, "1000+"},
        {"NotInUse", &ProgressButton::NotInUse, "0001-"},
    };
    // The rows share one button and depend on their order: each starts from the state the row
    // before left. MakeEnabled appears twice to show that it recovers from the disabled state and
    // from the in-use state.
    for (const Case& c : cases) {
        (b->*c.call)();
        EXPECT_EQ(Seen(b), c.want) << c.op;
    }
    // Without the normal picture, enabling and disabling do nothing.
    b->InUse();
    // The button is left in use at "0010-", so either call would show if it acted: MakeEnabled
    // would turn the collider on, and MakeDisabled would turn icon_d on.
    b->icon = nullptr;
    b->MakeEnabled();
    b->MakeDisabled();
    EXPECT_TRUE(b->icon_inuse->enabled());
    EXPECT_FALSE(b->icon_d->enabled());
    EXPECT_FALSE(b->collider()->enabled());
}

TEST_F(RaceItemButtons, LabelsAndTheUnlimitedMark) {
    NosButton* b = MakeNos();
    EXPECT_FALSE(b->iconSubscription->enabled()) << "the count shows when started";
    b->SetLabel(7);
    EXPECT_EQ(b->label->TextKey(), "7");
    // Writing to the label directly makes a rewrite visible. The text survives the next
    // SetLabel(7), so the button compares with the number it remembers and not with the label's
    // text.
    b->label->SetTextKey("changed elsewhere");
    b->SetLabel(7);   // the same number: not set again
    EXPECT_EQ(b->label->TextKey(), "changed elsewhere");
    // Zero counts as a real number: it is written as text and remembered in lastInt.
    b->SetLabel(0);
    EXPECT_EQ(b->label->TextKey(), "0");
    EXPECT_EQ(b->lastInt, 0);
    b->SetLabel(std::string("MAX"));
    EXPECT_EQ(b->label->TextKey(), "MAX");

    b->ShowInfinate();
    EXPECT_TRUE(b->iconSubscription->enabled());
    EXPECT_FALSE(b->label->gameObject()->activeSelf());
}

TEST_F(RaceItemButtons, PressedStatePicturesSwapAfterTheFrameOfTheChange) {
    GameObject* g = uitest::Scene::Button(ui->root, "Accelerate", {}, {80, 80}, 1)->gameObject();
    g->transform()->SetLocalScale({1, 1, 1});
    g->GetComponent<engine::UIBoxCollider>()->size = engine::Vector3(80, 80, 0);
    // Neither component is handed a reference to these children, so their names are the only link.
    // They must exist before the components are added and started.
    for (const char* name : {"icon", "icon_d", "Glow"}) uitest::Scene::Child(g, name, {}, {1, 1, 1});
    g->AddComponent<UIButtonUpDown>();
    g->AddComponent<UIGlowButtonUpDown>();
    RunFrames(1);
    EXPECT_TRUE(Active(g, "icon"));
    EXPECT_FALSE(Active(g, "icon_d")) << "started released";
    EXPECT_FALSE(Active(g, "Glow"));

    engine::Input::SetTouches({uitest::MakeTouch(640, 360, engine::TouchPhase::Began)});
    RunFrames(1);
    // Pressed: both shown within the frame, the released one gone after it.
    EXPECT_TRUE(Active(g, "icon_d"));
    EXPECT_FALSE(Active(g, "icon"));
    EXPECT_TRUE(Active(g, "Glow"));
    engine::Input::SetTouches({uitest::MakeTouch(640, 360, engine::TouchPhase::Stationary)});
    RunFrames(2);
    EXPECT_TRUE(Active(g, "Glow")) << "glows while held";
    engine::Input::SetTouches({uitest::MakeTouch(640, 360, engine::TouchPhase::Ended)});
    RunFrames(1);
    // Clears the finished touch, so that the frame run further down does not report it again.
    engine::Input::SetTouches({});
    EXPECT_TRUE(Active(g, "icon"));
    EXPECT_FALSE(Active(g, "icon_d"));
    EXPECT_FALSE(Active(g, "Glow"));

    // Told directly within a frame: both sets show until the frame ends.
    g->GetComponent<UIButtonUpDown>()->OnPress(true);
    EXPECT_TRUE(Active(g, "icon") && Active(g, "icon_d"));
    RunFrames(1);
    EXPECT_FALSE(Active(g, "icon"));
}
