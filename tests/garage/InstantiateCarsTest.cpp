/*
 * Checks how the garage line-up is built from a template, which cars a stored list hides, how a
 * newly available car gets selected, and which delivery props stay in which scene. Build()
 * registers a template, wires an inactive InstantiateCars object to a carousel and activates it; a
 * frame later the carousel is back and the entries can be read from CarInformations::all. The
 * stored lists come from encrypted preferences, so a test writes them before the step that reads
 * them. A probe on the carousel records the number of entries at each activation.
 */
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "core/EncryptedPlayerPrefs.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "garage/CarInformations.h"
#include "garage/InstantiateCars.h"
#include "garage/ToggleUnlockButton.h"
#include "ui/UIGridSelected.h"

using engine::GameObject;

namespace {

// Records what the line-up looked like when the carousel came back.
class CarouselProbe : public engine::Behaviour {
public:
    std::vector<std::size_t> entriesWhenActivated;
    // The count is taken at the moment of activation, so a car removed only later would still show
    // up in it.
    void OnActivated() override { entriesWhenActivated.push_back(CarInformations::all.size()); }
};

struct Car {
    const char* id;
    bool defaultHidden;
};

// Keeps the carousel, its grid and the probe of the latest Build() call. These are plain pointers,
// overwritten by the next call and invalid once the objects are destroyed.
class InstantiateCarsTest : public GarageFixture {
protected:
    // The template registry is shared, so the builder registered by Build() is replaced with an
    // empty one.
    void TearDown() override {
        engine::Resources::RegisterTemplate("TestLineUp", {});
        GarageFixture::TearDown();
    }

    // Returns the line-up after one frame, with the hidden list already applied. HideCars must
    // therefore be stored before the call. The carousel is a sibling of the line-up object under
    // root, not a child of it.
    InstantiateCars* Build(const std::vector<Car>& cars) {
        // The list is captured by value because the builder outlives this call, while the argument
        // may be a temporary.
        engine::Resources::RegisterTemplate("TestLineUp", [cars] {
            auto* lineUpRoot = GameObject::Create("Cars");
            for (const Car& c : cars) {
                auto* go = GameObject::Create(c.id);
                go->transform()->SetParent(lineUpRoot->transform(), false);
                auto* info = go->AddComponent<CarInformations>();
                info->carID = c.id;
                info->carName = c.id;
                info->carModelHIAsset = std::string("M_") + c.id;
                info->defaultHidden = c.defaultHidden;
            }
            return lineUpRoot;
        });
        carousel = GameObject::Create("camera");
        carousel->transform()->SetParent(root->transform(), false);
        carousel->AddComponent<engine::Camera>();
        grid = carousel->AddComponent<UIGridSelected>();
        grid->readSelected = false;
        probe = carousel->AddComponent<CarouselProbe>();
        auto* go = GameObject::Create("InstantiateCars");
        // Inactive while its fields are filled, so that activation finds template, camera and
        // unlock button in place.
        go->SetActive(false);
        go->transform()->SetParent(root->transform(), false);
        auto* lineup = go->AddComponent<InstantiateCars>();
        lineup->lineUpTemplate = engine::Resources::LoadTemplate("TestLineUp");
        lineup->camera = grid;
        lineup->unlockButton = GameObject::Create("Lock")->AddComponent<ToggleUnlockButton>();
        lineup->HideGuiObjects = {GameObject::Create("BuyOnlyWhenUnlocked")};
        go->SetActive(true);
        // Drops what the probe recorded while the carousel was being set up. Only the return
        // during the next frame is then left to count.
        probe->entriesWhenActivated.clear();
        EXPECT_FALSE(carousel->activeSelf());
        RunFrames(1);
        return lineup;
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (auto* c : CarInformations::all) out.push_back(c->carID);
        return out;
    }

    GameObject* carousel = nullptr;
    UIGridSelected* grid = nullptr;
    CarouselProbe* probe = nullptr;
};

using Ids = std::vector<std::string>;

// Nothing stored means the defaults b and d are hidden, whereas a stored empty text hides nothing.
// A stored list replaces the defaults: "b,c" brings d back. Spaces round names are ignored, case
// matters, so "A" does not hide a, and an unknown name has no effect.
TEST_F(InstantiateCarsTest, TheHiddenListDecidesWhichCarsStay) {
    struct Case {
        const char* stored;   // nullptr: nothing stored
        Ids shown;
    } cases[] = {{nullptr, {"a", "c"}},        {"", {"a", "b", "c", "d"}}, {" a , b ", {"c", "d"}},
                 {"A", {"a", "b", "c", "d"}}, {"b,c", {"a", "d"}},         {"x", {"a", "b", "c", "d"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // Without the reset the stored text of one case would reach the next. The keys are set
        // again before anything is written.
        EncryptedPlayerPrefs::ResetForTests();
        EncryptedPlayerPrefs::SetKeys("secret", {"k0", "k1", "k2", "k3", "k4", "k5"});
        if (c.stored) EncryptedPlayerPrefs::SetString("HideCars", c.stored);
        auto* lineup = Build({{"a", false}, {"b", true}, {"c", false}, {"d", true}});
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(lineup->defaultHiddenCars, "b,d");
        EXPECT_EQ(grid->nodesParent.get(), lineup->theCars.get());
        EXPECT_EQ(lineup->theCars->name(), "TestLineUp");
        EXPECT_EQ(lineup->theCars->transform()->parent(), lineup->transform());
        // Exactly one activation, already with the final number of cars: hiding is finished before
        // the carousel comes back. For the first case that is a single entry of 2.
        EXPECT_EQ(probe->entriesWhenActivated, std::vector<std::size_t>{c.shown.size()});
        EXPECT_EQ(CarInformations::UnlockButton.get(), lineup->unlockButton.get());
        for (auto* car : CarInformations::all) EXPECT_EQ(car->HideGuiObjectsIfLocked, lineup->HideGuiObjects);
        // The carousel does not go with the line-up, so both are destroyed, and the next case
        // starts without old entries.
        engine::DestroyImmediate(carousel);
        engine::DestroyImmediate(lineup->gameObject());
    }
    EXPECT_TRUE(debugLog->Has("defaultHiddenCars : b,d"));
    EXPECT_TRUE(debugLog->Has("Hide cars : b,d"));
}

// The first name in the list is selected, here x from " x , y", and the list is then emptied.
// Reading with "?" as the default tells a stored empty text from a missing key.
TEST_F(InstantiateCarsTest, ANewCarIsSelectedOnceAndTheListCleared) {
    EncryptedPlayerPrefs::SetString("HideCars", "z");
    auto* lineup = Build({{"x", false}, {"y", false}, {"z", false}});
    EncryptedPlayerPrefs::SetString("NewCars", " x , y");
    lineup->SelectNewCarAvailable();
    EXPECT_TRUE(debugLog->Has("New cars available :  x , y"));
    EXPECT_EQ(grid->Selected()->name(), "x");
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("NewCars", "?"), "");
    EXPECT_TRUE(debugLog->Contains("PlayCarAnim"));

    // The hidden z heads the list, so nothing is selected and the text stays stored for a later
    // visit.
    EncryptedPlayerPrefs::SetString("NewCars", "z,x");   // z is still hidden
    lineup->SelectNewCarAvailable();
    EXPECT_EQ(EncryptedPlayerPrefs::GetString("NewCars", "?"), "z,x");
    EXPECT_EQ(grid->Selected()->name(), "x");
}

TEST_F(InstantiateCarsTest, WithoutAGarageCarTheArrivalSaysSo) {
    auto* lineup = Build({{"x", false}});
    CarInformations::garageCar = nullptr;
    lineup->playCarAnim();
    EXPECT_TRUE(debugLog->Has("garage car is null"));
}

// In an ordinary scene only the helicopter stays; in MainMenuCorvanne only the delivery man does.
// The props sit one level down, under Inner, so a search of the car's direct children would miss
// them.
TEST_F(InstantiateCarsTest, DeliveryPropsGoByScene) {
    auto make = [] {
        auto* car = GameObject::Create("Car");
        auto* inner = GameObject::Create("Inner");
        inner->transform()->SetParent(car->transform(), false);
        for (const char* n : {"DeliveryHelicopter", "DeliveryMan", "DeliveryStand"})
            GameObject::Create(n)->transform()->SetParent(inner->transform(), false);
        return car;
    };
    auto left = [](GameObject* car) {
        Ids out;
        for (auto* t : car->transform()->Find("Inner")->children()) out.push_back(t->gameObject()->name());
        return out;
    };
    // A null car must be accepted without effect.
    InstantiateCars::RemoveDeliveryMan(nullptr);
    GameObject* plain = make();
    InstantiateCars::RemoveDeliveryMan(plain);
    RunFrames(1);
    EXPECT_EQ(left(plain), (Ids{"DeliveryHelicopter"}));

    // The load takes effect with the next frame. A new car is made after it, since the first
    // belonged to the scene being replaced.
    engine::SceneRegistry::Add("MainMenuCorvanne", [] {});
    engine::SceneManager::LoadScene("MainMenuCorvanne");
    RunFrames(1);
    GameObject* corvanne = make();
    InstantiateCars::RemoveDeliveryMan(corvanne);
    RunFrames(1);
    EXPECT_EQ(left(corvanne), (Ids{"DeliveryMan"}));
}

} // namespace
