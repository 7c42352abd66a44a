/*
 * Covers the car entries of the garage: how they register, which one counts as selected, how their
 * colours are parsed, and which model is loaded and shown when one is chosen. Entries enter a
 * shared static list when enabled, and choosing one replaces the shared garage model and updates
 * the shared current ids. Stored preferences connect the steps, since the lock keys and the
 * selected model name are read back by later calls. The selected car is stored by its model name
 * and not by its id, which several tests depend on.
 */
#include <string>

#include "GarageFixture.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "garage/CarInformationSetter.h"
#include "garage/CarInformations.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "support/PlateKit.h"
#include "garage/ToggleUnlockButton.h"
#include "paint/TextureProjector.h"
#include "race_view/hud/progressBarGUI.h"
#include "startup/QualityManager.h"

using engine::GameObject;

namespace {

class CarInformationsTest : public GarageFixture {};

TEST_F(CarInformationsTest, EntriesRegisterInEnableOrderAndKeepDuplicates) {
    auto* a = Entry("a", "A");
    auto* b = Entry("b", "B");
    // A second entry with the id "a" is logged but still joins the list, so an id is not a unique
    // key there.
    auto* dup = Entry("a", "A2");
    EXPECT_TRUE(debugLog->Has("car a got duplicated"));
    EXPECT_EQ(CarInformations::all, (std::vector<CarInformations*>{a, b, dup}));
    a->gameObject()->SetActive(false);
    EXPECT_EQ(CarInformations::all, (std::vector<CarInformations*>{b, dup}));
    // Disabling takes an entry out and enabling appends it at the end. The entry a therefore comes
    // back behind b and dup and doesn't regain its first place.
    a->gameObject()->SetActive(true);
    EXPECT_EQ(CarInformations::all, (std::vector<CarInformations*>{b, dup, a}));
    EXPECT_TRUE(CarInformations::IsCar("b"));
    // Ids are compared with regard to case.
    EXPECT_FALSE(CarInformations::IsCar("B"));
}

TEST_F(CarInformationsTest, AFreeCarRewritesItsLockKeyOnEveryEnable) {
    // The last argument marks the entry as free. Enabling a free entry writes "false" to its lock
    // key, so the "true" stored below lasts only until the entry is enabled again.
    auto* free = Entry("free", "Free", true);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("free_locked_status"), "false");
    EXPECT_FALSE(free->isLocked);
    PlayerPrefsWrapper::SetString("free_locked_status", "true");
    free->gameObject()->SetActive(false);
    free->gameObject()->SetActive(true);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("free_locked_status"), "false");
    auto* paid = Entry("paid", "Paid");
    EXPECT_TRUE(paid->isLocked);
    EXPECT_FALSE(paid->unlocked());
}

TEST_F(CarInformationsTest, TheSelectedCarIsFoundByItsExactModelName) {
    Entry("a", "Alpha");
    auto* hidden = Entry("h", "Hidden");
    hidden->gameObject()->SetActive(false);
    // The stored text is a model name and the result an id, so "Alpha" gives "a". A different
    // case, a hidden entry and an unknown model all give no id silently; only an empty text counts
    // as an error.
    struct Case {
        const char* stored;
        std::optional<std::string> id;
        bool error;
    } cases[] = {{"Alpha", "a", false}, {"alpha", std::nullopt, false}, {"Hidden", std::nullopt, false},
                 {"Nothing", std::nullopt, false}, {"", std::nullopt, true}};
    for (const Case& c : cases) {
        PlayerPrefsWrapper::SetString("car_body_model", c.stored);
        // The log keeps growing over the cases, so errors are counted as a difference around the
        // call.
        const int errors = debugLog->Errors();
        EXPECT_EQ(CarInformations::GetSelectedCarID(), c.id) << c.stored;
        EXPECT_EQ(debugLog->Errors() - errors, c.error ? 1 : 0) << c.stored;
    }
    EXPECT_TRUE(debugLog->Has("GetSelectedCarID car_body_model:  CarMesh is NULL ??? "));
    // The last case left the stored name empty, so this lookup fails the same way, with its own
    // message.
    EXPECT_EQ(CarInformations::GetSelectedCar(), nullptr);
    EXPECT_TRUE(debugLog->Has("GetSelectedCarGO car_body_model:  CarMesh is NULL ??? "));
    PlayerPrefsWrapper::SetString("car_body_model", "Alpha");
    EXPECT_EQ(CarInformations::GetSelectedCar()->carID, "a");
}

TEST_F(CarInformationsTest, ColourTextsParseOrGiveClear) {
    // Spaces after the commas are accepted. Three numbers instead of four give the clear colour
    // without an error, while letters in place of numbers give the clear colour and log one.
    struct Case {
        const char* text;
        engine::Color colour;
        bool error;
    } cases[] = {{"RGBA(1,0.5,0,1)", {1, 0.5f, 0, 1}, false},
                 {"RGBA(1, 0.25, 0.5, 0)", {1, 0.25f, 0.5f, 0}, false},
                 {"RGBA(1,0.5,0)", {0, 0, 0, 0}, false},
                 {"RGBA(a,b,c,d)", {0, 0, 0, 0}, true}};
    for (const Case& c : cases) {
        const int errors = debugLog->Errors();
        const engine::Color got = CarInformations::GetColorFromColorString(c.text);
        EXPECT_EQ(got, c.colour) << c.text;
        EXPECT_EQ(debugLog->Errors() - errors, c.error ? 1 : 0) << c.text;
    }
    EXPECT_TRUE(debugLog->Has("Invalid Color value provided"));
    // Each pair of hex digits is divided by 256, not 255: F0 is 240 and gives 0.9375, 80 gives 0.5
    // and 40 gives 0.25. Alpha is 1.
    EXPECT_EQ(CarInformations::GetColorFromString("F08040"), engine::Color(0.9375f, 0.5f, 0.25f, 1));
    EXPECT_EQ(CarInformations::GetColorFromString("Z0"), engine::Color(0, 0, 0, 0));
}

TEST_F(CarInformationsTest, TheModelResourceFollowsTheDeviceQuality) {
    // The cases sit on both sides of the limits: 150 loads the full model, 149 and 100 the medium
    // one, 99 and 98 the low one. Between 99 and 98 the model stays the same, but the projector's
    // factor drops from 1 to 0.5.
    struct Case {
        int quality;
        const char* model;
        float factor;
    } cases[] = {{150, "Car", 1.0f}, {149, "Car_MED", 1.0f}, {100, "Car_MED", 1.0f},
                 {99, "Car_LOW", 1.0f}, {98, "Car_LOW", 0.5f}};
    for (const char* m : {"Car", "Car_MED", "Car_LOW"}) Model(m);
    // The paint is stored under the plain model name. The medium and low models must receive it
    // too, so the key doesn't take the quality suffix.
    PlayerPrefsWrapper::SetString("Car_projector", "stored paint");
    auto* car = Entry("c", "Car", true);
    for (const Case& c : cases) {
        QualityManager::SetDeviceQuality(c.quality);
        // Clears the entry's model so that the next selection starts without one and has to load
        // for the new quality.
        car->carInstance = nullptr;
        car->OnSelectItem();
        ASSERT_TRUE(CarInformations::garageCar) << c.quality;
        EXPECT_EQ(CarInformations::garageCar->name(), std::string(c.model) + "(Clone)") << c.quality;
        auto* projector = CarInformations::garageCar->GetComponent<TextureProjector>();
        EXPECT_EQ(projector->customization, "stored paint");
        EXPECT_EQ(projector->factor, c.factor) << c.quality;
    }
}

TEST_F(CarInformationsTest, AMissingModelChangesNothingElse) {
    Model("Car");
    auto* car = Entry("c", "Car", true);
    car->OnSelectItem();
    GameObject* shown = CarInformations::garageCar.get();
    // The entry is free, so a lock can't be the reason that nothing changes; only its model is
    // missing.
    auto* other = Entry("m", "Missing", true);
    PlayerPrefsWrapper::SetString("car_body_model", "Car");
    other->OnSelectItem();
    EXPECT_TRUE(debugLog->Has("Can not load InGarage/Missing"));
    // A failed load must leave the earlier car in place as a whole: the model, both ids and the
    // stored name still belong to "c". Updating any of them before the load has succeeded would
    // break this.
    EXPECT_EQ(CarInformations::garageCar.get(), shown);
    EXPECT_EQ(CarInformations::garageCarId, "Car");
    EXPECT_EQ(CarInformations::currentCarId, "c");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_body_model"), "Car");
}

TEST_F(CarInformationsTest, ANamedTemplateLoadsByItsOwnName) {
    Model("Special");
    // The entry's own model name "Car" has no model registered in this test, so a load by that
    // name would fail.
    auto* car = Entry("c", "Car", true);
    auto* hi = GameObject::Create("Special");
    // The name of this object is what counts. It is looked up among the models, and the shown car
    // is the copy "Special(Clone)", not this object.
    car->carModelHI = hi;
    car->OnSelectItem();
    ASSERT_TRUE(CarInformations::garageCar);
    EXPECT_EQ(CarInformations::garageCar->name(), "Special(Clone)");
    EXPECT_EQ(CarInformations::garageCarId, "Special");
}

TEST_F(CarInformationsTest, TheModelSitsAtTheOriginBesideTheLineUpAndReachesTheCamera) {
    Model("Car");
    auto* cam = GameObject::Create("GarageCamera");
    cam->AddComponent<CameraRotate>();
    platekit::MakeRegions({{"ZantharDrift", "ZD"}});
    PlayerPrefsWrapper::SetString("car_numberplate", "ABC");
    // The root, the line-up and the entry each get their own offset, and the entry a scale as
    // well. A model that took its place from any of them would not end at the world origin.
    root->transform()->SetPosition({5, 0, 0});
    lineUp->transform()->SetLocalPosition({0, 2, 0});
    auto* car = Entry("c", "Car", true);
    car->transform()->SetLocalPosition({1, 1, 1});
    car->transform()->SetLocalScale({2, 2, 2});
    car->OnSelectItem();
    GameObject* model = car->carInstance.get();
    ASSERT_TRUE(model);
    // The model hangs under the root and not under its entry, so the entry's scale of 2 doesn't
    // reach it.
    EXPECT_EQ(model->transform()->parent(), root->transform());
    EXPECT_EQ(model->transform()->position(), engine::Vector3::zero());
    EXPECT_FALSE(model->transform()->Find("Startupobjects")->gameObject()->activeSelf());
    EXPECT_EQ(car->bodyMesh.get(), model->transform()->Find("Body")->gameObject());
    // The button inside the model arrives without knowing the scene; selecting the car points it
    // at the object with the CameraRotate component.
    EXPECT_EQ(model->GetComponentInChildren<engine::UIButtonMessage>()->target.get(), cam);
    EXPECT_EQ(platekit::PlateOn(model, "NumplateBW"), "ZantharDrift_Wide");
    EXPECT_EQ(platekit::PlateText(model, "NumplateBW", "number"), "ABC");
}

TEST_F(CarInformationsTest, TheFirstSelectionShowsTheLockByTheFreeFlagOnly) {
    Model("Car");
    auto* panel = GameObject::Create("Lock")->AddComponent<ToggleUnlockButton>();
    panel->unlockBackground = GameObject::Create("Background");
    auto lockShown = [&] { return panel->unlockBackground->activeSelf(); };
    auto* paid = Entry("paid", "Car");
    // The key says unlocked while the entry is not free, so the two sources disagree and the panel
    // shows which one was used: the free flag on the first selection and the key from the second
    // on.
    PlayerPrefsWrapper::SetString("paid_locked_status", "false");
    paid->OnSelectItem();
    EXPECT_TRUE(lockShown());        // not free: shown locked whatever the key says
    paid->OnSelectItem();
    EXPECT_FALSE(lockShown());       // then the key decides
    PlayerPrefsWrapper::SetString("paid_locked_status", "true");
    paid->OnSelectItem();
    EXPECT_TRUE(lockShown());
}

TEST_F(CarInformationsTest, ALockedCarIsShownButNotTaken) {
    Model("Free");
    Model("Paid");
    auto* free = Entry("free", "Free", true);
    auto* paid = Entry("paid", "Paid");
    // Taking the free car first stores "Free", which gives the locked car something that it must
    // not overwrite.
    free->OnSelectItem();
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_body_model"), "Free");
    paid->OnSelectItem();
    ASSERT_TRUE(CarInformations::garageCar);
    EXPECT_EQ(CarInformations::garageCar->name(), "Paid(Clone)");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("car_body_model"), "Free");
    // The shown car and the taken car part ways here: the garage ids follow the locked car, while
    // the stored name stays with the free one. Code that needs the car in use has to read the
    // stored name.
    EXPECT_EQ(CarInformations::garageCarId, "Paid");
    EXPECT_EQ(CarInformations::Current.get(), paid);
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    EXPECT_EQ(paid->GetCarName(), "Paid_phone");
}

TEST_F(CarInformationsTest, CyclingKeepsOneModelAndReloadsOnReselect) {
    Model("A");
    Model("B");
    Model("C");
    CarInformations* cars[] = {Entry("a", "A", true), Entry("b", "B", true), Entry("c", "C", true)};
    for (auto* car : cars) {
        car->OnSelectItem();
        // A frame runs after each selection so that the model it replaced is gone before the count
        // below.
        RunFrames(1);
    }
    int alive = 0;
    // Inactive objects are included, so a model that was merely hidden would be counted too. The
    // projector component serves as the mark of a car model.
    for (auto* g : engine::AllGameObjects(true))
        if (g->GetComponent<TextureProjector>()) ++alive;
    EXPECT_EQ(alive, 1);
    // The first entry's reference has turned empty along with its model, which is why choosing it
    // again loads a new one.
    EXPECT_FALSE(cars[0]->carInstance);
    cars[0]->OnSelectItem();
    EXPECT_TRUE(cars[0]->carInstance);
    EXPECT_EQ(CarInformations::garageCar->name(), "A(Clone)");
}

TEST_F(CarInformationsTest, UnselectingKeepsOnlyTheLabels) {
    auto* car = Entry("c", "Car");
    // "Label" and "LOCKLABEL" must survive. "label2" differs in case and has to go like the model,
    // so the match respects case.
    for (const char* name : {"Label", "LOCKLABEL", "label2", "Model"})
        GameObject::Create(name)->transform()->SetParent(car->transform(), false);
    car->OnUnSelectItem();
    std::vector<std::string> left;
    for (auto* child : car->transform()->children()) left.push_back(child->gameObject()->name());
    EXPECT_EQ(left, (std::vector<std::string>{"Label", "LOCKLABEL"}));
}

TEST_F(CarInformationsTest, TheSetterShowsNameAndRatings) {
    auto* setter = GameObject::Create("Info")->AddComponent<CarInformationSetter>();
    setter->name = GameObject::Create("Name")->AddComponent<engine::UILabel>();
    setter->handling = GameObject::Create("H")->AddComponent<progressBarGUI>();
    setter->topSpeed = GameObject::Create("T")->AddComponent<progressBarGUI>();
    setter->acceleration = GameObject::Create("Ac")->AddComponent<progressBarGUI>();
    auto* car = Entry("c", "Car");
    car->carName = "Plain";
    car->handling = 30;
    car->topSpeed = 60;
    car->acceleration = 90;
    setter->OnSelectItem(car->gameObject());
    EXPECT_EQ(setter->name->text(), "Plain");
    EXPECT_EQ(setter->handling->progress, 30);
    EXPECT_EQ(setter->topSpeed->progress, 60);
    EXPECT_EQ(setter->acceleration->progress, 90);
    // A coloured name takes the place of the plain one when it is set, and its colour code is
    // passed on to the label as it is.
    car->coloredName = "[ff0000]Red";
    setter->OnSelectItem(car->gameObject());
    EXPECT_EQ(setter->name->text(), "[ff0000]Red");
    // The setter's own object carries no car entry. The labels must then keep their last values
    // instead of being cleared.
    setter->OnSelectItem(setter->gameObject());   // no entry: nothing
    EXPECT_EQ(setter->name->text(), "[ff0000]Red");
}

} // namespace
