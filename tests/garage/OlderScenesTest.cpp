// The classic selection and race: model stepping, the spawn point for a player's text, the
// race clock, the one-change-a-second rule, the race HUD's shake and results.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/LayerMask.h"
#include "content/PhysicsLayers.h"
#include "engine/ui/UILabel.h"
#include "garage/CarSelector.h"
#include "garage/CarSelector2.h"
#include "garage/AssetBundleManager.h"
#include "engine/AssetBundle.h"
#include "engine/Application.h"
#include <filesystem>
#include <fstream>
#include "garage/ForwardOnCollision.h"
#include "garage/OlderSceneRules.h"
#include "garage/RacingHUD.h"
#include "garage/SelectedCar.h"
#include "garage/SelectedCar2.h"
#include "race_view/challenges/RacingSystem.h"
#include "race_view/challenges/CarSpeedFines.h"

namespace {

using engine::GameObject;

// Templates and loaded bundles are kept in static registries that outlive a test, so this fixture
// owns their clean-up. Tests register small template cars, write bundle folders that name them,
// and then let the selector or spawner components find them by name over a few frames. A test that
// registers a new template name must add it to the list in TearDown, or its factory stays for the
// tests that follow.
class OlderScenesTest : public GarageFixture {
protected:
    void TearDown() override {
        // Registering an empty factory replaces the one a test left behind. The list covers the
        // names used by all tests here, whether or not the current one registered them.
        for (const char* name : {"ClassicA", "ClassicB", "Dodge_Challenger", "ClassicCatalogue", "EmptyCatalogue"})
            engine::Resources::RegisterTemplate(name, {});
        AssetBundleManager::bundles.clear();
        GarageFixture::TearDown();
    }
    // The two children are there for later checks: the selector must switch "Racer" off, and the
    // race must put "cone" on the minimap layer. The name is captured by copy because the factory
    // is called long after this function has returned.
    static void Template(const std::string& name) {
        engine::Resources::RegisterTemplate(name, [name] {
            GameObject* car = GameObject::Create(name);
            GameObject::Create("cone")->transform()->SetParent(car->transform());
            GameObject::Create("Racer")->transform()->SetParent(car->transform());
            return car;
        });
    }
};

// A bundle folder named for the file holding one template file naming a registered template.
void Bundle(const std::string& file, const std::string& templateFile, const std::string& templ) {
    std::string folder;
    // A failed ASSERT leaves only this helper, which must return void for the macro to compile.
    // The calling test carries on.
    ASSERT_TRUE(engine::AssetBundle::LocalFolder(AssetBundleManager::GetPath(file), folder));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is closed at the end of this statement and is
    // complete on disk before a selector tries to load it.
    std::ofstream(folder + "/" + templateFile + ".template") << templ << "\n";
}

TEST_F(OlderScenesTest, CarSelectorReadsTheCatalogueAndModelBundlesAndTellsEachStop) {
    // The path is set before the first Bundle call, because Bundle asks for the local folder of a
    // bundle path and writes there.
    engine::Application::SetStreamingAssetsPath(data->File("StreamingAssets"));
    engine::AssetBundle::ResetForTests();
    Template("ClassicA");
    Template("ClassicB");
    for (const char* name : {"ClassicCatalogue", "EmptyCatalogue"}) {
        const bool empty = std::string(name) == "EmptyCatalogue";
        engine::Resources::RegisterTemplate(name, [empty] {
            GameObject* go = GameObject::Create("Catalogue");
            auto* models = go->AddComponent<CarBodyModels>();
            // The empty variant still has its CarBodyModels component but lists no cars. That
            // separates "no cars found" from "all cars is null", which is expected when the
            // catalogue itself can't be made.
            if (!empty) models->cars = {"ClassicA", "ClassicB"};
            return go;
        });
    }
    Bundle("ClassicA", "A", "ClassicA");
    Bundle("ClassicB", "B", "ClassicB");
    // The first row writes no "Main", so the bundle holds only "Spare", which names an
    // unregistered template, and no catalogue comes out. In the last row "Gone" is not in the
    // list, so the first model, ClassicA, is shown instead.
    struct Case { std::string catalogue, stored, label, shown; } cases[] = {
        {"", "", "all cars is null", ""},
        {"EmptyCatalogue", "", "no cars found", ""},
        {"ClassicCatalogue", "", "loading done", "ClassicA"},
        {"ClassicCatalogue", "ClassicB", "loading done", "ClassicB"},
        {"ClassicCatalogue", "Gone", "loading done", "ClassicA"},
    };
    for (const Case& c : cases) {
        // Both the loaded bundles and the folder on disk must go before each row. Otherwise a row
        // could be served the catalogue of the row before it.
        AssetBundleManager::bundles.clear();
        std::string folder;
        ASSERT_TRUE(engine::AssetBundle::LocalFolder(AssetBundleManager::GetPath("allCars"), folder));
        std::filesystem::remove_all(folder);
        // The main asset is the first template file by name: "Main" before "Spare".
        if (!c.catalogue.empty()) Bundle("allCars", "Main", c.catalogue);
        Bundle("allCars", "Spare", "NoSuchTemplate");
        PlayerPrefsWrapper::SetString("car_body_model", c.stored);
        // The log keeps growing across rows, so the count is taken before the selector runs and
        // only an increase counts as a new message.
        const int storedNull = debugLog->CountContaining("setting car body model Gone");
        GameObject* go = GameObject::Create("Selector");
        auto* selector = go->AddComponent<CarSelector>();
        selector->loadingLabel = GameObject::Create("Label")->AddComponent<engine::UILabel>();
        RunFrames(6);
        EXPECT_EQ(selector->loadingLabel->text(), c.label) << c.catalogue << " " << c.stored;
        // The model name is compared only while a car exists. Without one the result counts as
        // empty, whatever name the selector holds.
        EXPECT_EQ(selector->car ? selector->current_body_model : "", c.shown) << c.catalogue << " " << c.stored;
        if (c.stored == "Gone") {
            EXPECT_GT(debugLog->CountContaining("setting car body model Gone"), storedNull);
        }
        // True for the third row alone. The "Gone" row also shows ClassicA, but its stored text is
        // not empty.
        if (c.shown == "ClassicA" && c.stored.empty()) {
            EXPECT_EQ(PlayerPrefsWrapper::GetString("car_body_model"), "ClassicA");
            // One press steps from ClassicA to ClassicB. UnLoad must then empty both the
            // selector's own list and the shared bundle table.
            go->SendMessage("OnPress", engine::Value(true));
            EXPECT_EQ(selector->current_body_model, "ClassicB");
            selector->UnLoad();
            EXPECT_TRUE(selector->loaded.empty());
            EXPECT_TRUE(AssetBundleManager::bundles.empty());
        }
        if (selector->car) engine::Destroy(selector->car.get());
        engine::Destroy(go);
        RunFrames(1);
    }
}

TEST_F(OlderScenesTest, SelectedCarMakesTheStoredModelFromItsBundleAndReleasesIt) {
    engine::Application::SetStreamingAssetsPath(data->File("StreamingAssets"));
    engine::AssetBundle::ResetForTests();
    Template("ClassicA");
    Bundle("ClassicA", "A", "ClassicA");
    PlayerPrefsWrapper::SetString("car_body_model", "ClassicA");
    // The race system and the HUD are created before the spawner, so both exist when it makes the
    // car and hands it to them.
    auto* race = GameObject::Create("racingSystem")->AddComponent<RacingSystem>();
    auto* hud = GameObject::Create("racingHUD")->AddComponent<RacingHUD>();
    auto* spawner = GameObject::Create("SelectedCar")->AddComponent<SelectedCar>();
    // Moved before the first frame, because the car is expected to appear where the spawner
    // stands.
    spawner->transform()->SetPosition({5, 0, 0});
    RunFrames(4);
    ASSERT_TRUE(spawner->car);
    EXPECT_FLOAT_EQ(spawner->car->transform()->position().x, 5.0f);
    EXPECT_EQ(race->Car(), spawner->car.get());
    EXPECT_EQ(hud->car.get(), spawner->car.get());
    // The bundle is released once the car has been made from it, and the car checked above must
    // outlive that release.
    EXPECT_TRUE(AssetBundleManager::bundles.empty());
}

TEST_F(OlderScenesTest, NextModelStepsRoundAndUnknownNamesGiveTheFirst) {
    const std::vector<std::string> names{"a", "b", "c"};
    // "c" is last and wraps to "a". A name that isn't in the list, the empty one included, also
    // gives "a", so a stale stored model still leads to a valid one.
    const struct { std::string current, next; } cases[] = {{"a", "b"}, {"b", "c"}, {"c", "a"}, {"zz", "a"}, {"", "a"}};
    for (const auto& c : cases) EXPECT_EQ(oldscenes::NextModelName(names, c.current), c.next) << c.current;
    // With no names there is no first to give, so the result is an empty string that callers must
    // be ready for.
    EXPECT_EQ(oldscenes::NextModelName({}, "a"), "");
}

TEST_F(OlderScenesTest, APlayerTextThatIsNoIndexWithinTheSpawnPointsTakesTheFirst) {
    // The text must consist of digits alone and lie in 0 to count - 1. So "4" of 4 is one too
    // many, and "+1", " 1" and "1x" are refused although std::stoi would take them. Twenty nines
    // overflow and count as no index. With no spawn points the answer is -1 and nothing is logged,
    // so -1 must not be used to fetch a child.
    const struct { std::string text; int count, index; bool logged; } cases[] = {
        {"2", 4, 2, false}, {"0", 4, 0, false}, {"4", 4, 0, true}, {"-1", 4, 0, true}, {" 1", 4, 0, true},
        {"1x", 4, 0, true}, {"", 4, 0, true}, {"99999999999999999999", 4, 0, true}, {"+1", 4, 0, true},
        {"1", 0, -1, false}};
    for (const auto& c : cases) {
        const int before = debugLog->CountContaining("using 0");
        EXPECT_EQ(oldscenes::SpawnChildIndex(c.text, c.count), c.index) << '"' << c.text << '"';
        EXPECT_EQ(debugLog->CountContaining("using 0") > before, c.logged) << '"' << c.text << '"';
    }
}

TEST_F(OlderScenesTest, RaceTimesAreWholeSecondsSaturatingAndNonFiniteIsNought) {
    const float inf = std::numeric_limits<float>::infinity();
    // 3725 s is 1 h, 2 min and 5 s, written without leading zeros. Fractions are dropped, so 59.99
    // stays at 59. The hours wrap at 60: 216061 s is 60 h, 1 min and 1 s and shows as "0:1:1".
    const struct { float seconds; std::string clock; } cases[] = {
        {3725.0f, "1:2:5"}, {3725.9f, "1:2:5"}, {59.99f, "0:0:59"}, {0.0f, "0:0:0"}, {216000.0f + 61.0f, "0:1:1"},
        {std::nanf(""), "0:0:0"}, {inf, "0:0:0"}, {-inf, "0:0:0"}};
    for (const auto& c : cases) EXPECT_EQ(oldscenes::RaceClock(c.seconds), c.clock) << c.seconds;
    // 1e30 is far beyond 64 bits, where a plain cast from float would be undefined behaviour, so
    // the value is held at the limits of the type.
    EXPECT_EQ(oldscenes::WholeSeconds(1e30f), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(oldscenes::WholeSeconds(-1e30f), std::numeric_limits<std::int64_t>::min());
    // Rounding goes towards zero. Rounding down would give -3.
    EXPECT_EQ(oldscenes::WholeSeconds(-2.5f), -2);
}

TEST_F(OlderScenesTest, ChangeStepsTheModelAtMostOnceASecondAndStoresIt) {
    Template("ClassicA");
    Template("ClassicB");
    // A stored name that is missing from carPrefabs must give the first model and also be
    // overwritten by it, as the check on the preference below shows.
    PlayerPrefsWrapper::SetString("car_body_model", "NotInTheList");
    auto* selector = GameObject::Create("Selector")->AddComponent<CarSelector2>();
    selector->carPrefabs = {"ClassicA", "ClassicB"};
    RunFrames(2);
    ASSERT_TRUE(selector->car);
    EXPECT_EQ(selector->current_body_model, "ClassicA");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_body_model"), "ClassicA");
    EXPECT_FALSE(selector->car->transform()->Find("Racer")->gameObject()->activeSelf());
    ASSERT_TRUE(selector->car->GetComponent<ForwardOnMouseDown>());

    // These frames let the one-second limit run out, so that the first Change is not refused.
    RunFrames(70);
    selector->Change();
    EXPECT_EQ(selector->current_body_model, "ClassicB");
    const std::size_t notNow = debugLog->CountExact(" not now ");
    // The press goes to the car, not to the selector. ForwardOnMouseDown passes it on, so it meets
    // the same time limit as a direct Change: one more " not now " and no new model.
    selector->car->SendMessage("OnPress", engine::Value(true));   // a tap on the car, at once
    EXPECT_EQ(debugLog->CountExact(" not now "), notNow + 1);
    EXPECT_EQ(selector->current_body_model, "ClassicB");
    RunFrames(70);
    selector->car->SendMessage("OnPress", engine::Value(true));
    RunFrames(1);
    EXPECT_EQ(selector->current_body_model, "ClassicA");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_body_model"), "ClassicA");
}

TEST_F(OlderScenesTest, TheRaceCarIsWiredAtTheFirstSpawnPointWithItsRaceChecks) {
    // Registered first, so that the look-up of "miniMap" by name at the end of the test has a
    // layer to find.
    content::RegisterPhysicsLayers();
    Template("Dodge_Challenger");
    auto* race = GameObject::Create("racingSystem")->AddComponent<RacingSystem>();
    auto* hud = GameObject::Create("racingHUD")->AddComponent<RacingHUD>();
    GameObject* points = GameObject::Create("spawnPoints");
    // The two points stand at x 10 and 20, so the car's position alone tells which of them was
    // used.
    for (float x : {10.0f, 20.0f}) {
        GameObject* p = GameObject::Create("p");
        p->transform()->SetParent(points->transform());
        p->transform()->SetPosition({x, 0, 0});
    }
    auto* spawner = GameObject::Create("SelectedCar")->AddComponent<SelectedCar2>();
    RunFrames(2);
    GameObject* car = spawner->car.get();
    ASSERT_TRUE(car);
    EXPECT_FLOAT_EQ(car->transform()->position().x, 10.0f);
    EXPECT_EQ(race->Car(), car);
    EXPECT_EQ(hud->car.get(), car);
    EXPECT_TRUE(car->GetComponent<OutOfRoadChecking>());
    EXPECT_TRUE(car->GetComponent<CarSpeedFines>());
    // An ASSERT, since the next line dereferences the component. Its first receiver must be the
    // HUD's object, which is how the HUD hears of the car's collisions.
    ASSERT_TRUE(car->GetComponent<ForwardOnCollision>());
    EXPECT_EQ(car->GetComponent<ForwardOnCollision>()->to.at(0).get(), hud->gameObject());
    EXPECT_EQ(car->transform()->Find("cone")->gameObject()->layer(), engine::LayerMask::NameToLayer("miniMap"));
}

TEST_F(OlderScenesTest, HudShakeIsFullAtHalfTopSpeedAndTheResultShowsTheFinalClock) {
    auto* race = GameObject::Create("racingSystem")->AddComponent<RacingSystem>();
    GameObject* hudGo = GameObject::Create("racingHUD");
    auto* hud = hudGo->AddComponent<RacingHUD>();
    hud->speedoMaxSpeed = 200;
    // 100 of 200 is half the top speed and already gives the full strength of 1, with a period of
    // 0.1. At rest the strength is 0 and the period is the HUD's shakeTime.
    EXPECT_FLOAT_EQ(hud->ShakeStrength(100.0f), 1.0f);
    EXPECT_FLOAT_EQ(hud->ShakePeriod(1.0f), 0.1f);
    EXPECT_FLOAT_EQ(hud->ShakeStrength(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(hud->ShakePeriod(0.0f), hud->shakeTime);

    // This root is never assigned to a field of the HUD, yet it must be hidden at the finish, so
    // its name and its place under the HUD matter. The result panel is handed over through
    // finalResultHud.
    GameObject* live = GameObject::Create("UI Root (3D)");
    live->transform()->SetParent(hudGo->transform());
    GameObject* result = GameObject::Create("UI Root (2D)");
    result->transform()->SetParent(hudGo->transform());
    auto* finalTime = GameObject::Create("FinalTime")->AddComponent<engine::UILabel>();
    hud->racingSystem = race;
    hud->finalTimeLabel = finalTime;
    hud->finalResultHud = result;
    // The result panel starts out active and the HUD's first frame has to hide it. Without this
    // frame the check at the end would pass even if nothing had switched the panel on.
    RunFrames(1);
    EXPECT_FALSE(result->activeSelf());
    // Set by hand in place of a run race. The label must show it in the RaceClock format, so 3725
    // becomes "1:2:5".
    race->finalTime = 3725.0f;
    hudGo->SendMessage("RaceIsFinished");
    EXPECT_EQ(finalTime->text(), "1:2:5");
    EXPECT_TRUE(result->activeSelf());
    EXPECT_FALSE(live->activeSelf());
}

} // namespace
