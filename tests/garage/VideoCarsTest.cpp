// Cars for videos: the button lists the locked line-up cars the server gave a video count, in
// carousel order (ids "HVN_"-prefixed in the sibling build), greys out when the last leaves,
// and the screen's tap shows the car, closes a tenth of a second later and brings the
// interface back.
#include <memory>
#include <string>
#include <vector>

#include "GarageFixture.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "engine/ui/UIBoxCollider.h"
#include "garage/CameraRotate.h"
#include "garage/CarButton.h"
#include "garage/CarInformations.h"
#include "garage/VideoCars.h"
#include "startup/NetworkChecker.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace {

using engine::GameObject;

// Each test first builds cars with Car and server entries with Configure, then calls Button,
// because the list is built once when the button starts and later entries are not picked up. SetUp
// supplies the carousel grid over the line-up and a network checker whose productConfigurations
// the tests fill. The checker and the car list are static state, so a test sees what the last step
// left there. Listed, On and Icon turn the button's state into plain values for comparison.
class VideoCarsTest : public GarageFixture {
protected:
    void SetUp() override {
        GarageFixture::SetUp();
        auto* view = GameObject::Create("carView");
        view->transform()->SetParent(root->transform(), false);
        auto* camera = GameObject::Create("camera");
        camera->transform()->SetParent(view->transform(), false);
        grid = camera->AddComponent<UIGridSelected>();
        grid->nodesParent = lineUp;
        auto* startup = GameObject::Create("NetworkChecker");
        // The object is off while the component is added, so the checker can be disabled before
        // activation could set it going.
        startup->SetActive(false);
        checker = startup->AddComponent<NetworkChecker>();
        checker->SetEnabled(false);   // no start-up run
        startup->SetActive(true);
        NetworkChecker::instance = checker;
    }
    void TearDown() override {
        // The static pointer is cleared before the base fixture ends, so it does not outlive the
        // checker it points to. The reset below also drops the sibling configuration that one test
        // installs.
        NetworkChecker::instance = nullptr;
        GameConfig::Reset();
        GarageFixture::TearDown();
    }
    // The lock state is stored as the text "true" or "false" under the car's name plus
    // "_locked_status", so it has to be written before the button starts and builds its list.
    CarInformations* Car(const std::string& id, bool locked) {
        CarInformations* car = Entry(id, id);
        PlayerPrefsWrapper::SetString(car->carName + "_locked_status", locked ? "true" : "false");
        return car;
    }
    // Each entry carries a video count of 3 and a sharing count of 0, the reverse of the
    // car_shared entry below.
    void Configure(const std::vector<std::string>& ids) {
        for (const auto& id : ids) checker->productConfigurations.push_back({id, 3, 0});
    }
    // The collider and the child named "icon" are in place before the button component is added,
    // since On and Icon read them back. The single frame lets the button start and build its list.
    VideoCarsButton* Button() {
        auto* go = GameObject::Create("Button(videoCars)");
        go->transform()->SetParent(root->transform(), false);
        go->AddComponent<engine::UIBoxCollider>();
        auto* icon = GameObject::Create("icon");
        icon->transform()->SetParent(go->transform(), false);
        icon->AddComponent<UITextureDynamic>();
        auto* button = go->AddComponent<VideoCarsButton>();
        RunFrames(1);
        return button;
    }
    static std::vector<std::string> Listed() {
        std::vector<std::string> ids;
        // A reference whose car is gone becomes "<gone>", so a stale entry shows up as a readable
        // mismatch instead of a null access.
        for (const auto& car : VideoCarsButton::VideoCars) ids.push_back(car ? car->carID : "<gone>");
        return ids;
    }
    static bool On(VideoCarsButton* b) { return b->GetComponent<engine::UIBoxCollider>()->enabled(); }
    static std::string Icon(VideoCarsButton* b) { return b->transform()->Find("icon")->gameObject()->GetComponent<UITextureDynamic>()->file; }

    UIGridSelected* grid = nullptr;
    NetworkChecker* checker = nullptr;
};

TEST_F(VideoCarsTest, LockedConfiguredCarsAreListedInCarouselOrderAndTheLastUnlockGreysTheButton) {
    Car("car_a", true);
    Car("car_plain", true);   // no configuration
    Car("car_b", true);
    Car("car_owned", false);  // configured but unlocked
    Car("car_c", true);
    Car("car_shared", true);  // earned by sharing: no video count
    // The configured order is c, owned, b, a, while the expected list is a, b, c: the order comes
    // from the line-up, not from the server.
    Configure({"car_c", "car_owned", "car_b", "car_a"});
    checker->productConfigurations.push_back({"car_shared", 0, 3});
    VideoCarsButton* button = Button();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"car_a", "car_b", "car_c"}));
    EXPECT_EQ(VideoCarsButton::Instance(), button);
    VideoCarsButton::UnlockCar("car_b");
    VideoCarsButton::UnlockCar("CAR_A");   // ids match exactly
    EXPECT_EQ(Listed(), (std::vector<std::string>{"car_a", "car_c"}));
    VideoCarsButton::UnlockCar("car_a");
    // car_c is still listed here, so the button stays on. The next unlock empties the list, which
    // switches the collider off and changes the icon.
    EXPECT_TRUE(On(button));
    VideoCarsButton::UnlockCar("car_c");
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(On(button));
    EXPECT_EQ(Icon(button), "freecar_d");
    engine::DestroyImmediate(button->gameObject());
    EXPECT_FALSE(VideoCarsButton::instance);
}

// A locked car alone is not enough: with no server entry the list is empty and the button starts
// switched off.
TEST_F(VideoCarsTest, WithoutConfigurationsTheButtonIsOffAndALateListBuildsNothing) {
    Car("car_a", true);
    VideoCarsButton* button = Button();
    EXPECT_FALSE(On(button));
    EXPECT_TRUE(Listed().empty());
    Configure({"car_a"});
    RunFrames(2);
    EXPECT_TRUE(Listed().empty()) << "the list is built when the button starts";
}

TEST_F(VideoCarsTest, TheSiblingBuildLooksUpItsPrefixedIds) {
    auto sibling = std::make_shared<GameConfig>();
    sibling->mBundleIdentifier = "com.tavrosk.helvane";
    // The configuration is swapped before Button(), as the bundle identifier has to be in force
    // when the list is built.
    GameConfig::instance = sibling;
    Car("car_a", true);
    Car("car_b", true);
    // car_a is found through "HVN_car_a", while the unprefixed "car_b" entry matches nothing in
    // this build. The list still reports the car's own id without the prefix.
    Configure({"HVN_car_a", "car_b"});
    Button();
    EXPECT_EQ(Listed(), std::vector<std::string>{"car_a"});
}

TEST_F(VideoCarsTest, TheScreensTapShowsTheCarThenClosesAndBringsTheInterfaceBack) {
    Car("car_a", true);
    CarInformations* wanted = Car("car_b", true);
    Configure({"car_a", "car_b"});
    Button();
    auto* rigGo = GameObject::Create("CameraRig");
    auto* rig = rigGo->AddComponent<CameraRotate>();
    auto* screen = GameObject::Create("VideoCars");
    auto* view = GameObject::Create("CarsView");
    view->transform()->SetParent(screen->transform(), false);
    std::vector<CarButton*> icons;
    // Three cells for two listed cars: the first two take the ids in list order and the spare one
    // is switched off.
    for (int i = 0; i < 3; ++i) {
        auto* cell = GameObject::Create("VideoCar" + std::to_string(i));
        cell->transform()->SetParent(view->transform(), false);
        icons.push_back(cell->AddComponent<CarButton>());
    }
    auto* cars = screen->AddComponent<VideoCars>();
    cars->CarsView = view;
    RunFrames(2);
    EXPECT_EQ(icons[0]->CarId, "car_a");
    EXPECT_EQ(icons[1]->CarId, "car_b");
    EXPECT_FALSE(icons[2]->gameObject()->activeSelf());
    // Input is turned off by hand, so finding it on at the end proves that closing the screen
    // restored it.
    rig->inputEnabled = false;
    cars->OnClick(icons[1]->gameObject());
    EXPECT_EQ(grid->Selected(), wanted->gameObject());
    // The reference tests false once the screen is destroyed, which lets the test watch the
    // closing without touching a dead object. It is checked at 0.05 s and again at 0.15 s, either
    // side of the 0.1 s delay.
    engine::Ref<GameObject> open(screen);
    RunSeconds(0.05);
    EXPECT_TRUE(open) << "still open before 0.1 s";
    RunSeconds(0.1);
    EXPECT_FALSE(open);
    EXPECT_TRUE(rig->inputEnabled);
}

} // namespace
