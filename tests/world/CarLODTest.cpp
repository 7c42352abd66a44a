/*
 * Checks how a car's details change with the distance to the camera: smoke, name label, team badge
 * and decal projectors, and a separate material fade. The fixture keeps the car at the origin and
 * moves the camera along the x axis, so the camera's coordinate is the distance. A test first sets
 * up the scene parameters and projectors, then calls AddLOD, and after that steps the camera with
 * CameraAt and reads the changed fields. The order of the distances can matter, since the name
 * label switches on and off at different limits.
 */
#include <gtest/gtest.h>

#include <memory>

#include "car/vehicle/CarVisuals.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/Shader.h"
#include "engine/ui/UILabel.h"
#include "race_view/cameras/ReplayCamera.h"
#include "race_view/cameras/SoccerCamera.h"
#include "session/GameSession.h"
#include "startup/SceneParameters.h"
#include "support/EngineFixture.h"
#include "ui/UITextureDynamic.h"
#include "world/CarLOD.h"
#include "world/DistanceFadeOut.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A car at the origin, its LOD component with a chase camera on the x axis.
class CarLODTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        chase = GameObject::Create("MainCamera")->AddComponent<SoccerCamera>();
        chase->gameObject()->AddComponent<engine::Camera>();
        car = GameObject::Create("Car");
        visuals = car->AddComponent<CarVisuals>();
    }
    CarLOD* AddLOD(std::vector<engine::Ref<engine::Projector>> projectors, float disable = 40.0f) {
        // The car is inactive while the fields are filled in, so the component starts with its
        // visuals and projector list in place. Adding it to an active car could let it start with
        // empty fields.
        car->SetActive(false);
        lod = car->AddComponent<CarLOD>();
        lod->visual = visuals;
        lod->projectors = std::move(projectors);
        lod->projectorDisableDistance = disable;
        // Activation and one frame let the component sort its list and find the camera before a
        // test looks at it. A second call adds another CarLOD to the same car, and lod then points
        // to the newer one.
        car->SetActive(true);
        RunFrames(1);
        return lod;
    }
    engine::Projector* Projector(const char* name) {
        GameObject* go = GameObject::Create(name);
        // Passing false keeps the local pose, so the projector sits at the car's origin.
        go->transform()->SetParent(car->transform(), false);
        return go->AddComponent<engine::Projector>();
    }
    void CameraAt(float d) {
        chase->transform()->SetPosition(Vector3(d, 0, 0));
        // The frame is needed for the new distance to take effect; without it the checks would
        // read the values of the previous position.
        RunFrames(1);
    }
    // The track type is read from a scene parameter whose name counts here. Tests call this before
    // AddLOD, because the projector list is sorted out when the component starts.
    void Scene(const char* name) {
        auto* params = GameObject::Create("Scene Parameters")->AddComponent<SceneParameters>();
        params->parameters.push_back({name, "1"});
    }
    DebugLogCapture debugLog;
    SoccerCamera* chase = nullptr;
    GameObject* car = nullptr;
    CarVisuals* visuals = nullptr;
    CarLOD* lod = nullptr;
};

TEST_F(CarLODTest, SmokeNameAndBadgeFollowTheDistance) {
    AddLOD({});
    GameObject* nameObject = GameObject::Create("ppname");
    auto* name = nameObject->AddComponent<engine::UILabel>();
    // The outline starts fully opaque, so a fade applied to the label alone would be noticed.
    name->SetEffectColor(engine::Color(0, 0, 0, 1));
    auto* badge = GameObject::Create("ppteam")->AddComponent<UITextureDynamic>();
    lod->playerName = name;
    lod->playerTeam = badge;
    // The component has found the chase camera by itself; the test never assigned it.
    EXPECT_EQ(lod->mainCamera.get(), chase->camera());
    struct Case {
        float d;
        float smoke;
        bool nameShown;
        float alpha;
        float badge;
    };
    // Alpha is 1 - (d - 15) / 85, held between 0 and 1: at 32.5 that is 1 - 17.5 / 85, about 0.79.
    // The badge scale is d / 33, held between 1 and 10, so 66 gives 2 and 500 gives 10 instead of
    // 15.2. The distance 100.5 occurs twice on purpose: coming from nearby the name is still
    // shown, but after 101.5 it stays hidden until the camera is back at 99. The rows therefore
    // have to run in this order.
    const Case cases[] = {
        {5.0f, 1.0f, true, 1.0f, 1.0f},        {32.5f, 0.5f, true, 1.0f - 17.5f / 85.0f, 1.0f},
        {66.0f, 0.0f, true, 1.0f - 51.0f / 85.0f, 2.0f}, {100.5f, 0.0f, true, 0.0f, 100.5f / 33.0f},
        {101.5f, 0.0f, false, 0.0f, 101.5f / 33.0f}, {100.5f, 0.0f, false, 0.0f, 100.5f / 33.0f},
        {99.0f, 0.0f, true, 1.0f - 84.0f / 85.0f, 3.0f}, {500.0f, 0.0f, false, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        CameraAt(c.d);
        EXPECT_NEAR(visuals->smokeFactor, c.smoke, 1e-5f);
        EXPECT_EQ(nameObject->activeSelf(), c.nameShown);
        EXPECT_NEAR(name->alpha(), c.alpha, 1e-5f);
        EXPECT_NEAR(name->effectColor().a, c.alpha, 1e-5f);
        EXPECT_NEAR(badge->transform()->localScale().x, c.badge, 1e-5f);
        EXPECT_EQ(badge->transform()->localScale().z, 0.0f);
    }
}

TEST_F(CarLODTest, OnAPlainTrackTheDirtProjectorAndMissingEntriesLeaveTheList) {
    AddLOD({Projector("Projector_Dirt")});
    EXPECT_TRUE(lod->projectors.empty());
    CameraAt(100.0f);
    // An empty projector list is a normal state and must not switch the component off, even far
    // away.
    EXPECT_TRUE(lod->enabled());
    engine::Projector* decal = Projector("Decal");
    GameObject* gone = GameObject::Create("Gone");
    // The reference is taken while the projector exists and then outlives it, which produces an
    // entry that is set but no longer points to a live object.
    engine::Ref<engine::Projector> missing(gone->AddComponent<engine::Projector>());
    engine::DestroyImmediate(gone);
    AddLOD({missing, decal});
    EXPECT_EQ(debugLog.CountExact("null projector : please link projector in CarLOD script"), 1u);
    ASSERT_EQ(lod->projectors.size(), 1u);
    // The valid entry behind the missing one has to survive the removal and move to the front.
    EXPECT_EQ(lod->projectors[0].get(), decal);
}

TEST_F(CarLODTest, ProjectorsShortenWithDistanceAndSwitchOffPastTheLimit) {
    engine::Projector* decal = Projector("Decal");
    engine::Projector* second = Projector("Number");
    AddLOD({decal, second}, 40.0f);
    CameraAt(10.0f);
    // The reach shrinks in a straight line from 6 at the car to 0 at the limit: at distance 10 of
    // 40 it is 0.75 * 6 = 4.5.
    EXPECT_FLOAT_EQ(decal->farClipPlane, 0.0f + (1.0f - 10.0f / 40.0f) * 6.0f);
    EXPECT_FLOAT_EQ(second->farClipPlane, decal->farClipPlane);
    // Past the limit of 40 the whole projector objects are switched off, and at 40.5 they remain
    // so.
    CameraAt(41.0f);
    EXPECT_FALSE(decal->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
    CameraAt(40.5f);
    EXPECT_FALSE(decal->gameObject()->activeSelf());
    CameraAt(30.0f);
    // Coming back within the limit has to reactivate the objects, not just set their reach again.
    EXPECT_TRUE(decal->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->activeSelf());
    CameraAt(20.0f);
    EXPECT_FLOAT_EQ(decal->farClipPlane, 3.0f);
}

TEST_F(CarLODTest, AMissingFirstProjectorIsLoggedAndDisablesTheComponent) {
    Scene("Sand");      // entries are kept as they are
    engine::Projector* decal = Projector("Decal");
    GameObject* gone = GameObject::Create("Gone");
    engine::Ref<engine::Projector> missing(gone->AddComponent<engine::Projector>());
    engine::DestroyImmediate(gone);
    // The missing entry is placed first because that position is treated differently: it stops the
    // component, while a gap further back is skipped, as the snow test shows.
    AddLOD({missing, decal});
    EXPECT_TRUE(debugLog.Has("Projector is null"));
    EXPECT_FALSE(lod->enabled());
}

TEST_F(CarLODTest, OnSnowTheDirtProjectorStaysAtItsReachAndMissingLaterOnesAreSkipped) {
    Scene("Snow");
    engine::Projector* decal = Projector("Decal");
    engine::Projector* dirt = Projector("Projector_Dirt");
    // A reach of 12 is more than the distance formula can give, so any overwriting of it would
    // show.
    dirt->farClipPlane = 12.0f;
    GameObject* gone = GameObject::Create("Gone");
    engine::Ref<engine::Projector> missing(gone->AddComponent<engine::Projector>());
    engine::DestroyImmediate(gone);
    // The gap stands in the middle, so the dirt projector is handled only if the loop goes on
    // after it.
    AddLOD({decal, missing, dirt});
    EXPECT_EQ(lod->dirtProjector.get(), dirt);
    EXPECT_EQ(lod->projectors.size(), 3u);
    CameraAt(20.0f);
    EXPECT_FLOAT_EQ(decal->farClipPlane, 3.0f);
    // At distance 20 the decal is cut to 3, but the dirt projector keeps its own reach. It still
    // follows the common on and off switch, as the next steps at 50 and 10 show.
    EXPECT_FLOAT_EQ(dirt->farClipPlane, 12.0f);
    CameraAt(50.0f);
    EXPECT_FALSE(dirt->gameObject()->activeSelf());
    CameraAt(10.0f);
    EXPECT_TRUE(dirt->gameObject()->activeSelf());
    EXPECT_TRUE(lod->enabled());
}

TEST_F(CarLODTest, AnEnabledReplayCameraMeasuresFromItselfAndNoCameraChangesNothing) {
    auto* session = GameObject::Create("Session")->AddComponent<GameSession>();
    GameObject* replayObject = GameObject::Create("ReplayCamera");
    // The replay camera stands 32.5 away, where the smoke factor is 0.5, while the chase camera at
    // 5 would give 1. The result therefore tells which of the two was measured.
    replayObject->transform()->SetPosition(Vector3(0, 0, 32.5f));
    auto* replayCamera = replayObject->AddComponent<engine::Camera>();
    session->replayCamera = replayObject->AddComponent<ReplayCamera>();
    AddLOD({});
    CameraAt(5.0f);
    EXPECT_NEAR(visuals->smokeFactor, 0.5f, 1e-5f);
    // A disabled replay camera is ignored although the session still refers to it, and the chase
    // camera counts again.
    replayCamera->SetEnabled(false);
    CameraAt(5.0f);
    EXPECT_NEAR(visuals->smokeFactor, 1.0f, 1e-5f);
    // No distance used here leads to 0.25, so finding it unchanged after two frames proves that
    // nothing was written without a camera.
    visuals->smokeFactor = 0.25f;
    engine::DestroyImmediate(chase->gameObject());
    RunFrames(2);
    EXPECT_EQ(visuals->smokeFactor, 0.25f);
}

TEST_F(CarLODTest, DistanceFadeOutFadesInWithTheMainCamerasDistance) {
    GameObject* faded = GameObject::Create("Faded");
    auto* renderer = faded->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored")));
    auto* fade = faded->AddComponent<DistanceFadeOut>();
    RunFrames(1);
    ASSERT_TRUE(fade->_material);
    ASSERT_TRUE(fade->_camTransform);
    struct Case {
        float d;
        float alpha;
    };
    // Alpha is (d - 2) / 8, held between 0 and 1: 6 gives 0.5 and 3 gives 0.125. The last row
    // steps back from 10.5 to show that the fade also works when approaching.
    for (const Case& c : {Case{0.0f, 0.0f}, Case{2.0f, 0.0f}, Case{6.0f, 0.5f}, Case{10.0f, 1.0f}, Case{10.5f, 1.0f},
                          Case{3.0f, 0.125f}}) {
        CameraAt(c.d);
        EXPECT_NEAR(fade->_material->color().a, c.alpha, 1e-5f) << c.d;
    }
    auto* session = GameObject::Create("Session")->AddComponent<GameSession>();
    // During a replay the object is fully transparent, even at 10.5 where it was opaque a moment
    // ago.
    session->isReplayPlaying = true;
    CameraAt(10.5f);
    EXPECT_EQ(fade->_material->color().a, 0.0f);
    // Without a main camera nothing changes.
    auto* lone = GameObject::Create("Lone");
    lone->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored")));
    engine::DestroyImmediate(chase->gameObject());
    // This component is added after the camera is gone, so it has none to find, and its material
    // must keep the alpha of 1 it started with.
    auto* blind = lone->AddComponent<DistanceFadeOut>();
    RunFrames(2);
    EXPECT_FALSE(blind->_camTransform);
    EXPECT_EQ(blind->_material->color().a, 1.0f);
}

} // namespace
