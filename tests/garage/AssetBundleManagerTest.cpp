/*
 * Checks how asset bundles are located, loaded, shared and unloaded, using a small bundle written
 * to disk for each test. A request starts unfinished and completes when a frame runs, so the tests
 * look at it on both sides of RunFrames. The platform and the streaming folder are global settings
 * that the path is built from, and they must be set before a bundle is asked for. The remaining
 * tests cover a component that switches objects by platform and the lookup of a component on the
 * shop's selected item.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "GarageFixture.h"
#include "engine/Application.h"
#include "engine/AssetBundle.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "garage/AssetBundleManager.h"
#include "garage/CarFuel.h"
#include "garage/EnableForIOSOnly.h"
#include "garage/UnlockingRules.h"
#include "profile/BuyEffectGui.h"
#include "ui/UIGridSelected.h"

using engine::Application;
using engine::GameObject;
using engine::RuntimePlatform;

namespace {

class AssetBundleManagerTest : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        // The bundle table is static and outlives a test, so it is emptied here and again in
        // TearDown; otherwise a request from one test could be handed out in the next.
        AssetBundleManager::bundles.clear();
        engine::AssetBundle::ResetForTests();
        streaming = data->File("StreamingAssets");
        const std::string bundle = streaming + "/plates_android.assetbundle";
        // The bundle is a directory with a file's name. Creating it also creates StreamingAssets
        // above it, which the writes below rely on.
        std::filesystem::create_directories(bundle);
        // The text in the file is the name registered with Resources below. The temporary stream
        // closes at the end of the statement, so the content is on disk before a test reads it.
        std::ofstream(bundle + "/Plate.template") << "TestPlateModel\n";
        std::ofstream(bundle + "/notes.txt") << "plate notes";
        // Lies two levels above the bundle's content, just where "../../secret" leads. A null
        // result for that name therefore can't be explained by a file that doesn't exist.
        std::ofstream(data->File("secret.txt")) << "outside";
        engine::Resources::RegisterTemplate("TestPlateModel", [] { return GameObject::Create("PlateModel"); });
        Application::SetStreamingAssetsPath(streaming);
    }
    void TearDown() override {
        AssetBundleManager::bundles.clear();
        // Replaces the factory with an empty one, since the registration is global and would
        // otherwise stay behind for later tests.
        engine::Resources::RegisterTemplate("TestPlateModel", {});
        GarageFixture::TearDown();
    }
    std::string streaming;
};

TEST_F(AssetBundleManagerTest, ThePathFollowsThePlatformAndBecomesAUrl) {
    struct Case {
        RuntimePlatform platform;
        const char* folder;
        const char* path;
    } cases[] = {
        {RuntimePlatform::Android, "jar:file:///app.apk!/assets", "jar:file:///app.apk!/assets/plates_android.assetbundle"},
        {RuntimePlatform::Android, "/data/app", "file:///data/app/plates_android.assetbundle"},
        {RuntimePlatform::WindowsEditor, "/data/app/", "file:///data/app/plates_android.assetbundle"},
        {RuntimePlatform::IPhonePlayer, "/var/app", "file:///var/app/plates_iphoneplayer.assetbundle"},
        {RuntimePlatform::LinuxPlayer, "/opt/game", "file:///opt/game/plates_linuxplayer.assetbundle"},
    };
    for (const Case& c : cases) {
        Application::SetPlatform(c.platform);
        Application::SetStreamingAssetsPath(c.folder);
        EXPECT_EQ(AssetBundleManager::GetPath("plates"), c.path) << c.folder;
    }
}

TEST_F(AssetBundleManagerTest, DownloadsAreSharedUntilUnloaded) {
    // Android makes the name end in "_android", which matches the directory that SetUp wrote.
    Application::SetPlatform(RuntimePlatform::Android);
    auto first = AssetBundleManager::Get("plates");
    EXPECT_TRUE(debugLog->Has("Loading file://" + streaming + "/plates_android.assetbundle ..."));
    // Asking again while the load is still running returns the same request, and so does asking
    // after it has finished, further down.
    EXPECT_EQ(AssetBundleManager::Get("plates"), first);
    EXPECT_FALSE(first->isDone());
    RunFrames(1);
    ASSERT_TRUE(first->isDone());
    ASSERT_TRUE(first->assetBundle);
    EXPECT_EQ(AssetBundleManager::Get("plates"), first);

    auto* plate = first->assetBundle->LoadTemplate("Plate");
    ASSERT_NE(plate, nullptr);
    // The loaded template is inactive, while a copy made from it is active in the scene.
    EXPECT_FALSE(plate->activeInHierarchy());
    engine::Ref<GameObject> placed = engine::Instantiate(plate);
    EXPECT_TRUE(placed->activeInHierarchy());
    EXPECT_EQ(first->assetBundle->LoadAsset("notes")->text(), "plate notes");
    EXPECT_EQ(first->assetBundle->LoadAsset("../../secret"), nullptr);
    EXPECT_EQ(first->assetBundle->LoadTemplate("../Plate"), nullptr);

    // A Ref turns false once its object is destroyed. The raw pointer could not be tested after
    // the unload, so the Ref has to be taken before it.
    engine::Ref<GameObject> plateRef(plate);
    AssetBundleManager::Unload("unknown");
    EXPECT_EQ(AssetBundleManager::bundles.size(), 1u);
    AssetBundleManager::Unload("plates");
    RunFrames(1);
    EXPECT_FALSE(plateRef);
    EXPECT_TRUE(placed);   // a placed copy belongs to its scene
    EXPECT_TRUE(AssetBundleManager::bundles.empty());
    // With the entry gone from the table the next Get starts over: a different request, again
    // unfinished until a frame runs.
    auto again = AssetBundleManager::Get("plates");
    EXPECT_NE(again, first);
    EXPECT_FALSE(again->isDone());
}

TEST_F(AssetBundleManagerTest, BadNamesAndSchemesFailLogged) {
    // A name that climbs out of the folder gives a finished request without a bundle at once, with
    // no frame needed, and nothing is added to the table.
    auto escaping = AssetBundleManager::Get("../plates");
    EXPECT_TRUE(escaping->isDone());
    EXPECT_FALSE(escaping->assetBundle);
    EXPECT_TRUE(AssetBundleManager::bundles.empty());
    // These two calls go straight to the engine and bypass the manager. They fail for different
    // reasons, a scheme that is not supported and a path with nothing there, and the log tells
    // them apart.
    auto web = engine::AssetBundle::LoadFromFileAsync("http://example.invalid/plates");
    auto missing = engine::AssetBundle::LoadFromFileAsync(streaming + "/none");
    RunFrames(1);
    EXPECT_FALSE(web->assetBundle);
    EXPECT_FALSE(missing->assetBundle);
    EXPECT_TRUE(debugLog->Contains("unsupported bundle url http://example.invalid/plates"));
    EXPECT_TRUE(debugLog->Contains("no bundle at"));
}

TEST_F(AssetBundleManagerTest, IphoneOnlyObjectsGoElsewhere) {
    for (auto platform : {RuntimePlatform::Android, RuntimePlatform::LinuxPlayer, RuntimePlatform::IPhonePlayer}) {
        Application::SetPlatform(platform);
        auto* item = GameObject::Create("AppStoreBadge");
        auto* go = GameObject::Create("Switch");
        // The object is inactive while the component is added, so the list is filled before the
        // component is first enabled. The null entry checks that a gap in the list is tolerated.
        go->SetActive(false);
        go->AddComponent<EnableForIOSOnly>()->list = {item, nullptr};
        go->SetActive(true);
        RunFrames(1);
        EXPECT_EQ(item->activeSelf(), platform == RuntimePlatform::IPhonePlayer);
    }
}

} // namespace

namespace {

class SmallPartsTest : public GarageFixture {};

TEST_F(SmallPartsTest, TheEffectShopGivesTheSelectedItemsComponentAndFuelAsksIfUsed) {
    auto* shop = GameObject::Create("EffectShop")->AddComponent<BuyEffectGui>();
    EXPECT_EQ(shop->getSelected<CarFuel>(), nullptr);   // no carousel
    auto* gridGo = GameObject::Create("Grid");
    // The grid stays inactive; the lookup just needs its selected field, which the test sets by
    // hand.
    gridGo->SetActive(false);
    shop->grid = gridGo->AddComponent<UIGridSelected>();
    EXPECT_EQ(shop->getSelected<CarFuel>(), nullptr);   // nothing selected
    auto* item = GameObject::Create("Effect");
    auto* fuel = item->AddComponent<CarFuel>();
    shop->grid->selected = item;
    // The lookup goes by type on the selected object, so the same item gives its CarFuel here and
    // null for UnlockingRules, which it doesn't carry.
    EXPECT_EQ(shop->getSelected<CarFuel>(), fuel);
    EXPECT_EQ(shop->getSelected<UnlockingRules>(), nullptr);
    RunFrames(1);
    EXPECT_TRUE(debugLog->Has("Is this used??"));
}

} // namespace
