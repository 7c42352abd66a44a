/*
 * Checks three garage effects: the frame drawn round a focus spot, the fading of a widget tree,
 * and the dimming of ceiling lights by camera height. A test builds its objects, lets frames or
 * seconds pass, then reads public fields, labels, materials or the captured log. The fixture's
 * helpers supply cameras, overlay and spots, and the derived fade fixture adds a panel with two
 * labels. Time moves through RunFrames and RunSeconds, so an expected value follows from the
 * seconds run, with a tolerance where a fade is caught midway.
 */
#include <memory>
#include <string>

#include "GarageFixture.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "garage/DrawFocuseArea.h"
#include "garage/FadeInOutWidgets.h"
#include "garage/FocusAreaClass.h"
#include "garage/GarageTopLightFade.h"
#include "session/GameSession.h"
#include "ui/UILabelAnimated.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class GarageOverlayTest : public GarageFixture {
protected:
    // The resolution fixes the pixel scale the tests rely on: 500 pixels of height over an
    // orthographic size of 2.5, which is half the height in units, gives 500 / 5 = 100 pixels a
    // unit. Changing either number alone breaks that.
    void SetUp() override {
        GarageFixture::SetUp();
        FocusAreaClass::ResetForTests();
        engine::Screen::SetResolution(1000, 500, false);
    }
    void TearDown() override {
        FocusAreaClass::ResetForTests();
        GarageFixture::TearDown();
    }

    engine::Camera* Camera(const char* name) {
        auto* cam = GameObject::Create(name)->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 2.5f;   // 100 pixels a unit
        cam->transform()->SetPosition({0, 0, -10});
        return cam;
    }

    // Builds the overlay on an inactive object, so that cameras, corner prefab and hint labels are
    // all assigned before activation. The viewing camera is moved to the origin, which makes a
    // spot's x coordinate its distance from the view centre. Each label's object bears the key
    // that a spot names in hintText.
    DrawFocuseArea* Overlay() {
        auto* go = GameObject::Create("GarageCamera");
        go->SetActive(false);
        auto* overlay = go->AddComponent<DrawFocuseArea>();
        overlay->cam = Camera("cam");
        overlay->targetCam = Camera("overlay");
        overlay->cam->transform()->SetPosition({0, 0, 0});
        overlay->prefabCorner = GameObject::Create("Corner");
        overlay->prefabCorner->transform()->SetLocalScale({2, 2, 2});
        for (const char* name : {"HINT_PAINT", "HINT_WHEELS"}) {
            auto* label = GameObject::Create(name)->AddComponent<UILabelAnimated>();
            overlay->textHint.emplace_back(label);
        }
        go->SetActive(true);
        return overlay;
    }

    // Makes a spot whose Min and Max children lie 0.1 units either side of its centre, a box of
    // 0.2 units or 20 pixels. The corners are in place before the component is added; the hint is
    // set afterwards, so it must not be needed until a frame runs.
    FocusAreaClass* Spot(const char* name, Vector3 at, const char* hint = "HINT_PAINT") {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        for (auto [child, offset] : {std::pair{"Min", -0.1f}, std::pair{"Max", 0.1f}}) {
            auto* c = GameObject::Create(child);
            c->transform()->SetParent(go->transform(), false);
            c->transform()->SetLocalPosition({offset, offset, 0});
        }
        auto* spot = go->AddComponent<FocusAreaClass>();
        spot->hintText = hint;
        return spot;
    }
};

// Both spots are 0.5 units from the view centre, so distance cannot decide and the one made first
// wins. Their hints differ, which lets the label check prove that the text follows the chosen
// spot.
TEST_F(GarageOverlayTest, TheNearestSpotWithinReachIsFramedFirstRegisteredOnATie) {
    auto* overlay = Overlay();
    auto* a = Spot("A", {0.5f, 0, 0});
    auto* b = Spot("B", {-0.5f, 0, 0}, "HINT_WHEELS");
    RunFrames(2);
    EXPECT_TRUE(a->Visible());
    EXPECT_FALSE(b->Visible());
    EXPECT_TRUE(overlay->textHint[0]->gameObject()->activeSelf());
    EXPECT_FALSE(overlay->textHint[1]->gameObject()->activeSelf());
    ASSERT_TRUE(overlay->corners[0]);
    EXPECT_EQ(overlay->corners[0]->transform()->parent(), overlay->targetCam->transform());
    // The corner is parented to the overlay camera, yet must keep the prefab's own scale of 2.
    EXPECT_EQ(overlay->corners[0]->transform()->localScale(), Vector3(2, 2, 2));

    // The two nearer spots go first; otherwise the edge spot could stay hidden merely because it
    // lost to them.
    engine::DestroyImmediate(a->gameObject());
    engine::DestroyImmediate(b->gameObject());
    auto* edge = Spot("Edge", {1.0f, 0, 0});
    RunFrames(2);
    EXPECT_FALSE(edge->Visible());   // exactly at maxDistance
}

TEST_F(GarageOverlayTest, TheFrameClosesInFromEightHundredPixels) {
    auto* overlay = Overlay();
    auto* spot = Spot("A", {0.5f, 0, 0});
    RunFrames(1);
    // The first frame has already framed the spot, so hiding and showing it restarts the closing
    // movement from its full margin with no time elapsed.
    spot->SetVisible(false);
    spot->SetVisible(true);
    EXPECT_FLOAT_EQ(overlay->Margin(*spot), 800.0f);
    RunSeconds((100.0 - 20.0) / 300.0 / 2.0);
    EXPECT_GT(overlay->Margin(*spot), 0.0f);
    // The two halves add up to 80 / 300, about 0.267 seconds. The extra sixtieth of a second
    // leaves room for the last frame, so the margin can be compared with exactly zero.
    RunSeconds((100.0 - 20.0) / 300.0 / 2.0 + 1.0 / 60.0);
    EXPECT_FLOAT_EQ(overlay->Margin(*spot), 0.0f);
    // Corner 0 sits at the box's lower left once closed: (0.4, -0.1) in the world.
    const Vector3 c0 = overlay->corners[0]->transform()->position();
    EXPECT_NEAR(c0.x, 0.4f, 0.01f);
    EXPECT_NEAR(c0.y, -0.1f, 0.01f);
}

class FadeTest : public GarageOverlayTest {
protected:
    GameObject* Panel() {
        auto* panel = GameObject::Create("Panel");
        for (const char* name : {"Title", "Price"}) {
            auto* w = GameObject::Create(name);
            w->transform()->SetParent(panel->transform(), false);
            labels.push_back(w->AddComponent<engine::UILabel>());
        }
        return panel;
    }
    std::vector<engine::UILabel*> labels;
};

TEST_F(FadeTest, AFadeOutRunsInRealTimeAndLeavesTheWidgetsWhole) {
    GameSession::SetTimeScale(0.0f);
    GameObject* panel = Panel();
    auto* fader = FadeInOutWidgets::showHideGO(panel, nullptr, false, 0.5f);
    ASSERT_TRUE(fader);
    EXPECT_EQ(fader->gameObject()->name(), "ObjectsFadderInOut");
    RunSeconds(0.25);
    EXPECT_NEAR(labels[0]->alpha(), 0.5f, 0.05f);
    EXPECT_TRUE(panel->activeSelf());
    RunSeconds(0.27);
    EXPECT_FALSE(panel->activeSelf());
    // The fader component removes itself while its holder object stays. The labels are back at
    // full alpha, so the panel appears whole when it is next activated.
    RunFrames(2);
    EXPECT_TRUE(GameObject::Find("ObjectsFadderInOut")->GetComponents<FadeInOutWidgets>().empty());
    EXPECT_EQ(labels[0]->alpha(), 1.0f);
    EXPECT_EQ(labels[1]->alpha(), 1.0f);
}

// After 0.4 of 1.0 seconds the alpha is near 0.6. The opposite request must return the same fader
// and continue from there, without adding a second component or jumping to either end.
TEST_F(FadeTest, AFadeInDuringAFadeOutTurnsTheSameFader) {
    GameObject* panel = Panel();
    auto* holder = GameObject::Create("Holder");
    auto* fader = FadeInOutWidgets::showHideGO(panel, holder, false, 1.0f);
    RunSeconds(0.4);
    const float reached = fader->alpha;
    EXPECT_NEAR(reached, 0.6f, 0.05f);
    EXPECT_EQ(FadeInOutWidgets::showHideGO(panel, holder, true, 5.0f), fader);
    EXPECT_EQ(holder->GetComponents<FadeInOutWidgets>().size(), 1u);
    // The 5.0 seconds of the second call are ignored. At the kept duration 0.2 seconds add 0.2, to
    // about 0.8; at five seconds they would add only 0.04 and fail the next check.
    EXPECT_EQ(fader->inOutAlphaTime, 1.0f);
    RunSeconds(0.2);
    EXPECT_NEAR(fader->alpha, reached + 0.2f, 0.05f);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(FadeTest, AFadedObjectDestroyedMeanwhileIsLogged) {
    GameObject* panel = Panel();
    FadeInOutWidgets::showHideGO(panel, nullptr, false, 0.5f);
    RunSeconds(0.1);
    engine::DestroyImmediate(panel);
    RunSeconds(0.6);
    EXPECT_TRUE(debugLog->Has(" guiObject is null "));
}

// Only two of the looked-up lights exist, so the missing one is logged and the others still work.
// The heights 3.37 and 3.39 lie either side of the point where fading begins.
TEST_F(GarageOverlayTest, TheCeilingGlowFadesWhenTheCameraIsHigh) {
    std::vector<engine::MeshRenderer*> lights;
    for (const char* name : {"Alpha_Glow_1", "Centre_round_Part"}) {
        auto* r = GameObject::Create(name)->AddComponent<engine::MeshRenderer>();
        auto material = std::make_shared<engine::Material>(nullptr);
        material->SetColor(engine::Color(1, 0.5f, 0.25f, 1));
        r->SetSharedMaterial(material);
        lights.push_back(r);
    }
    auto* mainCam = GameObject::Create("MainCamera");
    mainCam->transform()->SetPosition({0, 3.37f, 0});
    auto* fade = GameObject::Create("Lights")->AddComponent<GarageTopLightFade>();
    RunSeconds(0.5);
    EXPECT_TRUE(debugLog->Has("Unable to find light Alpha_Glow_2"));
    EXPECT_EQ(fade->topLights.size(), 2u);
    EXPECT_EQ(fade->topLightAlpha, 1.0f);
    mainCam->transform()->SetPosition({0, 3.39f, 0});
    RunSeconds(0.5);
    EXPECT_NEAR(fade->topLightAlpha, 0.5f, 0.03f);
    // The alpha scales the colour channels too: half of (1, 0.5, 0.25, 1) gives 0.5 red, 0.25
    // green and 0.5 alpha.
    const engine::Color c = lights[1]->material()->color();
    EXPECT_NEAR(c.r, 0.5f, 0.03f);
    EXPECT_NEAR(c.g, 0.25f, 0.03f);
    EXPECT_NEAR(c.a, 0.5f, 0.03f);
    // Another whole second would take 0.5 below zero, so the exact comparison shows that the value
    // stops at 0. The way back overruns by 0.1 seconds and likewise stops at 1.
    RunSeconds(1.0);
    EXPECT_EQ(fade->topLightAlpha, 0.0f);
    mainCam->transform()->SetPosition({0, 1.0f, 0});
    RunSeconds(1.1);
    EXPECT_EQ(fade->topLightAlpha, 1.0f);
}

} // namespace
