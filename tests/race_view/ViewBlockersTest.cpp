// Level objects that fade while they hide the player's car, the safe-area viewport and the
// minimap camera.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CameraFixture.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "race_view/cameras/CameraSafeArea.h"
#include "race_view/cameras/FadableOnBlockView.h"
#include "race_view/cameras/MiniMap.h"
#include "session/GameSession.h"

using engine::Vector3;

namespace {

// Places the eye at z = -20, the wall at -10 and the car at 0, all at height 0.5, so the wall
// stands exactly on the line of sight.
class FadableOnBlockViewTest : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        MakePlayerCar(Vector3(0.0f, 0.5f, 0.0f));
        engine::GameObject* eye = engine::GameObject::Create("Eye");
        eye->SetTag("MainCamera");
        eye->AddComponent<engine::Camera>()->depth = -10.0f;
        eye->transform()->SetPosition(Vector3(0.0f, 0.5f, -20.0f));
        camera = eye->transform();
        wall = engine::GameObject::Create("Wall");
        wall->transform()->SetPosition(Vector3(0.0f, 0.5f, -10.0f));
        wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4.0f, 4.0f, 0.5f));
        // The material starts opaque with three different colour parts, so a fade that touched
        // more than the alpha would show.
        auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
        material->SetColor("_Color", engine::Color(0.8f, 0.6f, 0.4f, 1.0f));
        wall->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        fader = wall->AddComponent<FadableOnBlockView>();
    }
    // Reads the fader's own material list, which is filled once the fader has run; at() throws if
    // it is still empty.
    float Alpha() const { return fader->_materials.at(0)->GetColor("_Color").a; }
    // At x = 30 the wall, 4 wide, is far from the line of sight, which runs along x = 0.
    void MoveWallAside() { wall->transform()->SetPosition(Vector3(30.0f, 0.5f, -10.0f)); }

    engine::Transform* camera = nullptr;
    engine::GameObject* wall = nullptr;
    FadableOnBlockView* fader = nullptr;
};

// The alpha runs between 1 and 0.2, and a change of direction starts from the current value, so
// the wall never jumps in brightness.
TEST_F(FadableOnBlockViewTest, AWallInTheWayFadesDownAndBackUpFromTheAlphaReached) {
    RunGameSeconds(0.15);
    ASSERT_EQ(fader->_materials.size(), 1u);
    EXPECT_TRUE(fader->blockView());
    EXPECT_LT(Alpha(), 1.0f);
    RunGameSeconds(1.2);
    EXPECT_NEAR(Alpha(), 0.2f, 0.01f);
    EXPECT_FALSE(fader->fading());   // 1.1 s, then idle
    const engine::Color c = fader->_materials[0]->GetColor("_Color");
    EXPECT_FLOAT_EQ(c.r, 0.8f);   // only the alpha moves
    // A moment in the clear, then blocked again: each fade starts from where the last one was.
    MoveWallAside();
    // Short enough to stop the way back up between the two ends, which the turn below relies on.
    RunGameSeconds(0.2);
    EXPECT_FALSE(fader->blockView());
    const float partWay = Alpha();
    EXPECT_GT(partWay, 0.2f);
    EXPECT_LT(partWay, 1.0f);
    wall->transform()->SetPosition(Vector3(0.0f, 0.5f, -10.0f));
    RunGameSeconds(0.1);
    EXPECT_TRUE(fader->blockView());
    // A fade that restarted from 1 would still be well above partWay after 0.1 s; the 0.05 leaves
    // room for the little it may rise before the block is noticed.
    EXPECT_LT(Alpha(), partWay + 0.05f);
    MoveWallAside();
    RunGameSeconds(1.5);
    EXPECT_NEAR(Alpha(), 1.0f, 0.01f);
}

TEST_F(FadableOnBlockViewTest, WithoutACarOrWithTheCameraOnItNothingBlocks) {
    RunGameSeconds(0.3);
    ASSERT_TRUE(fader->blockView());
    // The car is cleared from the session and from the fader's own pointer before it is destroyed,
    // so neither keeps a dead object. The wall has not moved, so the block can end only because
    // the car is gone.
    session->SetPlayerCar(nullptr);
    fader->_playerCar = nullptr;
    engine::Destroy(car);
    RunGameSeconds(1.5);
    EXPECT_FALSE(fader->blockView());
    EXPECT_NEAR(Alpha(), 1.0f, 0.01f);

    // The camera standing exactly on the car: no direction, no block, no NaN.
    MakePlayerCar(Vector3(0.0f, 0.5f, -10.0f));
    // Clearing the remembered car makes the fader look up the new one.
    fader->_playerCar = nullptr;
    camera->SetPosition(car->transform()->position());
    RunGameSeconds(0.3);
    EXPECT_FALSE(fader->blockView());
    EXPECT_FALSE(std::isnan(Alpha()));
}

// With no renderer there is no material to fade, so the component disables itself within two
// frames.
TEST_F(FadableOnBlockViewTest, WithoutARendererItSwitchesItselfOff) {
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    bare->AddComponent<engine::BoxCollider>();
    auto* lone = bare->AddComponent<FadableOnBlockView>();
    RunFrames(2);
    EXPECT_FALSE(lone->enabled());
}

class CameraSafeAreaTest : public EngineFixture {};

// The viewport is the safe area's left edge and width divided by the screen width; y and height
// stay 0 and 1. In the last case the left edge of -10 is raised to 0 and the width, 1400 / 1280 or
// about 1.09, is cut to 1.
TEST_F(CameraSafeAreaTest, OnlyTheHorizontalInsetsShapeTheViewport) {
    struct Case {
        int screenWidth;
        engine::ScreenRect area;
        engine::Rect viewport;
    };
    const Case cases[] = {
        {2400, {88, 0, 2224, 1080}, {88.0f / 2400.0f, 0.0f, 2224.0f / 2400.0f, 1.0f}},   // 0.0367, 0.9267
        {2400, {0, 0, 2400, 1080}, {0.0f, 0.0f, 1.0f, 1.0f}},
        {2400, {0, 40, 2400, 1000}, {0.0f, 0.0f, 1.0f, 1.0f}},                           // top and bottom ignored
        {1280, {-10, 0, 1400, 720}, {0.0f, 0.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.screenWidth, 1080);
        // The component is created with the whole screen as safe area, and the area under test is
        // set afterwards, so the frame has to pick up a change.
        engine::Screen::SetSafeArea({0, 0, static_cast<float>(c.screenWidth), 1080});
        engine::GameObject* go = engine::GameObject::Create("Cam");
        auto* cam = go->AddComponent<engine::Camera>();
        go->AddComponent<CameraSafeArea>();
        engine::Screen::SetSafeArea(c.area);
        RunFrames(1);
        EXPECT_NEAR(cam->rect.x, c.viewport.x, 1e-4f) << c.area.x;
        EXPECT_NEAR(cam->rect.width, c.viewport.width, 1e-4f) << c.area.width;
        EXPECT_EQ(cam->rect.y, 0.0f);
        EXPECT_EQ(cam->rect.height, 1.0f);
    }
}

// Dividing by a width of 0 would make x infinite (10 / 0) and the width NaN (0 / 0), so the
// earlier values have to stay.
TEST_F(CameraSafeAreaTest, AScreenWithoutWidthKeepsTheLastViewport) {
    engine::Screen::SetSize(2400, 1080);
    engine::Screen::SetSafeArea({88, 0, 2224, 1080});
    engine::GameObject* go = engine::GameObject::Create("Cam");
    auto* cam = go->AddComponent<engine::Camera>();
    go->AddComponent<CameraSafeArea>();
    const engine::Rect before = cam->rect;
    engine::Screen::SetSize(0, 1080);
    engine::Screen::SetSafeArea({10, 0, 0, 1080});
    RunFrames(2);
    EXPECT_EQ(cam->rect.x, before.x);
    EXPECT_EQ(cam->rect.width, before.width);
    EXPECT_FALSE(std::isnan(cam->rect.width));
}

class MiniMapTest : public EngineFixture {};

// The height is added to the target's own: 1 + 50 = 51. The position is followed in both passes,
// the rotation only when followTargetRotation is set.
TEST_F(MiniMapTest, StandsFiftyAboveTheTargetAndTurnsWithItsHeadingOnlyWhenAsked) {
    engine::GameObject* target = engine::GameObject::Create("Car");
    target->transform()->SetPosition(Vector3(3.0f, 1.0f, -7.0f));
    target->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    engine::GameObject* cam = engine::GameObject::Create("MapCam");
    auto* map = cam->AddComponent<MiniMap>();
    RunFrames(1);   // no target yet: nothing moves
    EXPECT_EQ(cam->transform()->position(), Vector3::zero());
    map->target = target;
    for (bool turn : {false, true}) {
        map->followTargetRotation = turn;
        // Reset in each pass, so that without turning the camera must still look along +z, which
        // shows its rotation was left alone.
        cam->transform()->SetRotation(engine::Quaternion::identity());
        RunFrames(1);
        EXPECT_NEAR((cam->transform()->position() - Vector3(3.0f, 51.0f, -7.0f)).magnitude(), 0.0f, 1e-4f);
        const Vector3 down = cam->transform()->forward();
        if (turn) {
            EXPECT_NEAR(down.y, -1.0f, 1e-4f);
            EXPECT_NEAR(cam->transform()->up().x, 1.0f, 1e-3f);   // the map's top is the car's heading (+x)
        } else {
            EXPECT_NEAR(down.z, 1.0f, 1e-4f);
        }
    }
    // Straight up or down the car gives no heading: still a sound pose.
    target->transform()->SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    RunFrames(1);
    EXPECT_FALSE(std::isnan(cam->transform()->rotation().w));
}

} // namespace
