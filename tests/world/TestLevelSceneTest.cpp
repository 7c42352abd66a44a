/*
 * Loads the registered TestLevel scene whole, runs it for ten frames and checks that its portals,
 * cones, screens, cameras and managers came up in the expected numbers and registered their static
 * instances. The single test also counts the logged errors, so a new complaint during loading
 * makes it fail.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/TrackPlaceholders.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/physics/LayerMask.h"
#include "menus/TrackListData.h"
#include "race_view/cameras/SoccerCamera.h"
#include "world/CollidableFXObject.h"
#include "world/FollowCone.h"
#include "world/Gravitron.h"
#include "world/LevelTriggers.h"
#include "world/NosGiftSpawner.h"
#include "world/Portals.h"
#include "world/ShatterScreen.h"
#include "support/EngineFixture.h"

namespace {

class TestLevelSceneTest : public EngineFixture {
protected:
    // The cone list and the effect object's statics outlive a scene, so they are emptied before
    // the base fixture takes the engine down; otherwise the next test would start with entries
    // from this one.
    void TearDown() override {
        FollowCone::allInstances.clear();
        CollidableFXObject::ResetStatics();
        EngineFixture::TearDown();
    }
};

TEST_F(TestLevelSceneTest, TheSceneLoadsWithOneOfEachLevelObject) {
    // Created before the load, so that messages logged while the scene is being built are counted
    // too.
    DebugLogCapture debug;
    content::RegisterAll();
    // The fixed step equals the 0.02 s frame step below, which keeps physics steps and frames in
    // pace.
    engine::Time::SetFixedDeltaTime(0.02f);
    engine::SceneManager::LoadScene("TestLevel");
    RunFrames(10, 0.02);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "TestLevel");
    ASSERT_NE(PortalManager::instance(), nullptr);
    EXPECT_EQ(PortalManager::instance()->spawnPoints.size(), 3u);
    EXPECT_EQ(engine::FindObjectsOfType<PortalMirror>().size(), 2u);
    ASSERT_NE(Gravitron::instance(), nullptr);
    EXPECT_EQ(Gravitron::instance()->height(), 20.0f);
    EXPECT_EQ(FollowCone::allInstances.size(), 3u);
    EXPECT_NE(ConeLocator::instance.get(), nullptr);
    EXPECT_TRUE(engine::FindObjectOfType<NosGiftSpawner>()->spawned);
    EXPECT_EQ(engine::FindObjectsOfType<ShatterScreen>().size(), 3u);   // two screens and the preload copy
    EXPECT_EQ(engine::FindObjectsOfType<CollidableFXObject>().size(), 2u);
    EXPECT_NE(KeepInBounds::Instance.get(), nullptr);
    EXPECT_NE(engine::Camera::main(), nullptr);
    // Looks layers up in both directions, from number to name and from name to number.
    EXPECT_EQ(engine::LayerMask::LayerToName(14), "goal");
    EXPECT_EQ(engine::LayerMask::NameToLayer("carSpawnArea"), 19);
    // A free-drive track of the catalogue, opening the driving scene: the chase camera is the
    // level's main camera.
    EXPECT_FALSE(content::IsTrackPlaceholder("TestLevel"));
    EXPECT_TRUE(TrackListData::GetDataOf("TestLevel").has_value());
    ASSERT_NE(SoccerCamera::Instance.get(), nullptr);
    // Compares game objects, because the chase camera holds its camera as an object and not as a
    // component.
    EXPECT_EQ(engine::Camera::main()->gameObject(), SoccerCamera::Instance->cam.get());
    EXPECT_NE(engine::GameObject::Find("HUD"), nullptr);
    // The cone locator's own complaint and the team screen's for a level without a game type
    // are the only errors.
    EXPECT_EQ(debug.Errors(), 2);
    EXPECT_TRUE(debug.Has(ConeLocator::kUsedText));
    EXPECT_TRUE(debug.Has("game type is None"));
}

} // namespace
