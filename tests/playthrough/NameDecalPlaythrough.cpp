// The player's name on the own car: from the garage through Single player and Time Trial to
// the test track, where the name is printed on the bonnet of the player's car on the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/HudLayout.h"
#include "engine/GameObject.h"
#include "engine/ImageCodec.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "paint/DecalLabelDynamic.h"
#include "platform/GamesPlatform.h"
#include "platform/MeshDecals.h"
#include "session/GameSession.h"
#include "GarageStartFixture.h"

namespace {

class NameDecalPlaythrough : public GarageStartFixture {
protected:
    static constexpr Rgb kNameInk{24, 26, 34};
    static constexpr const char* kName = "Zara Quell";

    // The player's games-platform account carries the name the garage's sign-in stores.
    void BeforeStart() override {
        platform::GamesPlatform::Script script;
        script.name = kName;
        platform::GamesPlatform::SetScript(script);
        // The settings' camera height at its top, kept from an earlier start: the chase camera
        // then sees the bonnet over the car's roof.
        engine::PlayerPrefs::SetFloat("CameraHeight", 1.0f);
    }
    void TearDown() override {
        GarageStartFixture::TearDown();
        platform::GamesPlatform::ResetForTests();
    }

    // The camera that draws the world last, on top (the chase camera's).
    static engine::Camera* WorldCamera() {
        engine::Camera* last = nullptr;
        for (engine::Camera* c : engine::Camera::allCameras())
            if (c->cullingMask == content::kWorldCullingMask && !c->targetTexture) last = c;
        return last;
    }

    static void SaveShot(const engine::Picture& p, const std::string& name) { KeepShot(p, "ROAD_SHOTS", "/tmp/name-" + name + ".png"); }

    // The screen rectangle (from the top-left) around the decal mesh's corners.
    static PixelRect OnScreen(engine::Camera& camera, engine::GameObject& decals, const engine::Mesh& mesh) {
        const engine::Matrix4x4 toWorld = engine::LocalToWorldMatrix(*decals.transform());
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const engine::Vector3& v : mesh.vertices) {
            const engine::Vector3 s = camera.WorldToScreenPoint(toWorld.MultiplyPoint3x4(v));
            x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
            y0 = std::min(y0, static_cast<float>(kHeight) - s.y), y1 = std::max(y1, static_cast<float>(kHeight) - s.y);
        }
        return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0) + 1, static_cast<int>(y1 - y0) + 1};
    }
};

TEST_F(NameDecalPlaythrough, ThePlayersNameIsPrintedOnTheBonnetOfTheOwnCarOnTheTestTrack) {
    ASSERT_TRUE(ClickObject("SinglePlayerButton"));
    ASSERT_TRUE(StepUntil([] { return Shown("free") && Shown("time"); }, 5.0));
    RunSeconds(0.5);
    ChooseItem("time", [] { return Shown("TestTrack"); });
    RunSeconds(0.6);
    for (int click = 0; click < 3 && Shown("TestTrack"); ++click) {
        ASSERT_TRUE(ClickObject("TestTrack"));
        Step(40);
    }
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "TestTrack" && Shown("SkipIntro"); }, 30.0));
    RunSeconds(0.7);
    ASSERT_TRUE(ClickObject("SkipIntro"));
    ASSERT_TRUE(StepUntil([] { return Shown("Pause Button"); }, 10.0));
    RunSeconds(1.0);   // the chase camera settles behind the car

    GameSession* session = GameSession::Instance.get();
    ASSERT_TRUE(session && session->playerCar);
    engine::GameObject* car = session->playerCar.get();
    auto* label = car->GetComponentInChildren<DecalLabelDynamic>();
    ASSERT_TRUE(label);
    EXPECT_EQ(car->name(), kName) << "the own car is named after the player";
    EXPECT_EQ(label->Text, kName);
    ASSERT_TRUE(label->m_Decals);
    engine::Transform* drawn = label->m_Decals->transform()->Find(platform::MeshDecals::kMeshObjectName);
    ASSERT_TRUE(drawn && drawn->gameObject()->activeInHierarchy());
    auto mesh = label->m_Decals->drawnMesh();
    ASSERT_TRUE(mesh && !mesh->vertices.empty());
    engine::Camera* camera = WorldCamera();
    ASSERT_TRUE(camera);

    const engine::Picture withName = Frame();
    const PixelRect bonnet = OnScreen(*camera, *drawn->gameObject(), *mesh);
    ASSERT_GT(bonnet.w, 8);
    ASSERT_GT(bonnet.h, 2);
    // The same view with the name hidden: only the name's letters differ.
    drawn->gameObject()->SetActive(false);
    Step(1);
    const engine::Picture withoutName = Frame();
    drawn->gameObject()->SetActive(true);
    SaveShot(withName, "with");
    SaveShot(withoutName, "without");
    const int inked = CountNear(withName, bonnet, kNameInk, 40);
    const int bare = CountNear(withoutName, bonnet, kNameInk, 40);
    EXPECT_GE(inked - bare, 15) << "name ink " << inked << " against " << bare << " in " << bonnet.x << "," << bonnet.y
                                << " " << bonnet.w << "x" << bonnet.h;
}

} // namespace
