/*
 * Runs the launch scene against the loopback server, follows it through the splash scene to the
 * garage, then loads the splash scene again to check that its managers stay single. Server
 * replies, scene content and the language preference have to be in place before the first load,
 * because the frames stepped afterwards act on them.
 */
#include <string>

#include "StartupFixture.h"
#include "content/Content.h"
#include "core/GameConfig.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "startup/PreloadShaders.h"
#include "startup/RamadanManager.h"

namespace {

class SplashSceneTest : public StartupFixture {};

TEST_F(SplashSceneTest, TheFirstSceneStartsEveryManagerAndReachesTheGaragePlaceholder) {
    server.On(kConfigPath, LoopbackReply::Ok(ConfigReply({{"TotalFuelSlots", "11"}})));
    server.On("/BrimhaltIAP/get_schedule_event.jsp", LoopbackReply::Ok(R"({"Events": []})"));
    content::RegisterAll();
    // The language was chosen on an earlier start: the launch scene goes on to the splash.
    engine::PlayerPrefs::SetInt("LanguageSelected" + GameConfig::bundleVersion(), 1);
    ASSERT_EQ(content::FirstScene(), "SelectLanguage");
    engine::SceneManager::LoadScene(content::FirstScene());
    // SecondsUntil gives -1 on a timeout, so a result of 0 or more means the garage opened within
    // 8 game seconds.
    EXPECT_GE(SecondsUntil([&] { return log.Has("MainmenuGarage opened"); }, 8.0), 0.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainmenuGarage");
    for (const char* kept : {"NetworkChecker", "QualityManager", "PreloadShaders", "IPv6Checker", "AINamesConfig", "ScoreConfig",
                             "RamadanManager"})
        EXPECT_NE(engine::GameObject::Find(kept), nullptr) << kept << " lives across the scene change";
    EXPECT_FALSE(log.Contains("Can not Find Shader"));
    // An assertion, because the next check dereferences the instance.
    ASSERT_TRUE(PreloadShaders::instance);
    EXPECT_EQ(PreloadShaders::instance->transform()->childCount(), 2);
    EXPECT_EQ(NetworkChecker::TotalFuelSlots(), 11);
    EXPECT_EQ(server.Count("/BrimhaltIAP/get_schedule_event.jsp"), 1);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Ramadan_EventData"));

    // Loaded again, the splash scene adds no second set of managers.
    engine::SceneManager::LoadScene("SplashScene");
    // At a time scale of 1 this is 60 frames, room for a duplicate manager to show itself before
    // the counts are taken.
    Play(1);
    EXPECT_EQ(engine::FindObjectsOfType<NetworkChecker>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<RamadanManager>().size(), 1u);
    // The count runs from the start of the test: still 1 means that the second load sent no
    // request.
    EXPECT_EQ(server.Count("/BrimhaltIAP/get_schedule_event.jsp"), 1);
}

} // namespace
