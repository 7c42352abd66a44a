// The garage photo mode: fixed zoom steps within the limits, the focus and blur filters with
// their icons, everything undone when its screen goes, and no interface toggle while it is open.
#include <cmath>
#include <vector>

#include "GarageFixture.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "garage/CameraRotate.h"
#include "garage/CarInformations.h"
#include "garage/DirectorGarage.h"
#include "race_view/cameras/EffectsManager.h"

namespace {

using engine::GameObject;

// Holds a camera rig with two filters and a garage car with its startup objects, the things the
// photo mode changes. Tests call Open() themselves, so that they can record or alter the state
// beforehand.
class GaragePhotoModeTest : public GarageFixture {
protected:
    // The camera child exists before CameraRotate is added, because the rig finds its cameraObject
    // without help from this fixture and the z helpers dereference it. Of the nine filter slots
    // only focus and blur are filled, both switched off; the rest stay null.
    void SetUp() override {
        GarageFixture::SetUp();
        auto* rigGo = GameObject::Create("CameraRig");
        auto* cam = GameObject::Create("MainCamera");
        cam->transform()->SetParent(rigGo->transform(), false);
        cam->transform()->SetLocalPosition({0.5f, 1.2f, -7.0f});
        cam->AddComponent<engine::Camera>();
        filters = cam->AddComponent<EffectsManager>();
        filters->fects.resize(9);
        for (int slot : {EffectsManager::kFocus, EffectsManager::kBlur}) {
            auto* effect = cam->AddComponent<engine::DepthOfField>();
            effect->SetEnabled(false);
            filters->fects[static_cast<std::size_t>(slot)] = effect;
        }
        rig = rigGo->AddComponent<CameraRotate>();
        car = GameObject::Create("GarageCar");
        startup = GameObject::Create("Startupobjects");
        startup->transform()->SetParent(car->transform(), false);
        CarInformations::garageCar = car;
        RunFrames(1);
    }
    // garageCar is static and would otherwise outlast the car it points to.
    void TearDown() override {
        CarInformations::garageCar = nullptr;
        GarageFixture::TearDown();
    }
    // Builds the screen with its buttons in the order focus, blur, which is the index that Shown()
    // takes. Each button starts with "icon" shown and "icon_d" hidden, matching filters that are
    // off. The buttons must be listed before photo->Open() runs.
    DirectorGarage* Open() {
        auto* screen = GameObject::Create("DirectorGarage");
        auto* photo = screen->AddComponent<DirectorGarage>();
        for (const char* name : {"FocusButton", "BlurButton"}) {
            auto* button = GameObject::Create(name);
            button->transform()->SetParent(screen->transform(), false);
            for (const char* icon : {"icon", "icon_d"}) {
                auto* go = GameObject::Create(icon);
                go->transform()->SetParent(button->transform(), false);
                go->SetActive(std::string(icon) == "icon");
            }
            photo->defaultEffects.emplace_back(button);
        }
        photo->Open();
        return photo;
    }
    float Z() const { return rig->cameraObject->transform()->localPosition().z; }
    void SetZ(float z) {
        const engine::Vector3 p = rig->cameraObject->transform()->localPosition();
        rig->cameraObject->transform()->SetLocalPosition({p.x, p.y, z});
    }
    // Finds an icon by name below a button, including a hidden one. A wrong name is not caught
    // here, since the result of Find is dereferenced directly.
    static bool Shown(DirectorGarage* photo, int button, const char* icon) {
        return photo->defaultEffects[static_cast<std::size_t>(button)]->transform()->Find(icon)->gameObject()->activeSelf();
    }

    EffectsManager* filters = nullptr;
    CameraRotate* rig = nullptr;
    GameObject* car = nullptr;
    GameObject* startup = nullptr;
};

// Ten steps cover the range from -25 to 0, so one step is 2.5 units. The eleventh must leave the
// camera at 0.
TEST_F(GaragePhotoModeTest, ZoomStepsStayWithinTheLimits) {
    DirectorGarage* photo = Open();
    SetZ(-25.0f);
    for (int i = 0; i < 10; ++i) photo->ZoomIn();
    EXPECT_NEAR(Z(), 0.0f, 1e-4f);
    photo->ZoomIn();
    EXPECT_NEAR(Z(), 0.0f, 1e-4f) << "an eleventh step stays at the near limit";
    struct Case {
        float from;
        bool in;
        float to;
    };
    // The cases start outside, inside and near the limits. From -10 a step gives -7.5 or -12.5;
    // from -24 it would give -26.5 and stops at -25. Starting beyond a limit, 1 or -30, a step
    // towards the outside lands on that limit.
    const Case cases[] = {{1.0f, true, 0.0f}, {-30.0f, false, -25.0f}, {-10.0f, false, -12.5f}, {-10.0f, true, -7.5f},
                          {-24.0f, false, -25.0f}};
    for (const Case& c : cases) {
        SetZ(c.from);
        if (c.in) photo->ZoomIn();
        else photo->ZoomOut();
        EXPECT_FLOAT_EQ(Z(), c.to) << c.from << (c.in ? " in" : " out");
    }
    EXPECT_FLOAT_EQ(rig->cameraObject->transform()->localPosition().x, 0.5f) << "only z moves";
}

// A second click on the same button must restore both filter and icon. The blur click then shows
// that the other button drives its own slot and its own icons.
TEST_F(GaragePhotoModeTest, FiltersToggleWithTheirIcons) {
    DirectorGarage* photo = Open();
    photo->FocusClicked();
    EXPECT_TRUE(filters->Filter(EffectsManager::kFocus)->enabled());
    EXPECT_TRUE(Shown(photo, 0, "icon_d"));
    EXPECT_FALSE(Shown(photo, 0, "icon"));
    photo->FocusClicked();
    EXPECT_FALSE(filters->Filter(EffectsManager::kFocus)->enabled());
    EXPECT_TRUE(Shown(photo, 0, "icon"));
    photo->BlurClicked();
    EXPECT_TRUE(filters->Filter(EffectsManager::kBlur)->enabled());
    EXPECT_TRUE(Shown(photo, 1, "icon_d"));
}

TEST_F(GaragePhotoModeTest, EndingTheModeUndoesWhatItChanged) {
    auto* hidden = GameObject::Create("GarageGUI");
    hidden->SetActive(false);
    const float z = Z();
    DirectorGarage* photo = Open();
    photo->enableGui = {hidden};
    EXPECT_FALSE(startup->activeSelf());
    photo->ZoomIn();
    photo->BlurClicked();
    // Ending the mode during a snapshot is the harder case: the interface object listed in
    // enableGui is still inactive and has to be switched on again by the teardown.
    photo->snapShotMode = true;
    // No frame runs after this, so everything has to be undone during the destruction itself.
    engine::DestroyImmediate(photo->gameObject());
    EXPECT_FALSE(DirectorGarage::instance);
    EXPECT_FLOAT_EQ(Z(), z);
    EXPECT_TRUE(startup->activeSelf());
    EXPECT_FALSE(filters->Filter(EffectsManager::kBlur)->enabled());
    EXPECT_TRUE(hidden->activeSelf());
}

// Finger down and up at the same point make a tap. The same tap is sent twice, before and after
// the screen is destroyed, so the only difference between the two results is the photo mode.
TEST_F(GaragePhotoModeTest, ATapTogglesTheInterfaceOnlyWithoutThePhotoMode) {
    rig->inputEnabled = true;
    DirectorGarage* photo = Open();
    rig->OnFingerDown(0, {300, 300});
    rig->OnFingerUp(0, {300, 300});
    EXPECT_TRUE(rig->inputEnabled) << "no toggle while the photo mode is open";
    engine::DestroyImmediate(photo->gameObject());
    rig->OnFingerDown(0, {300, 300});
    rig->OnFingerUp(0, {300, 300});
    EXPECT_FALSE(rig->inputEnabled);
}

// Destroying the rig takes its camera child and the filters along, leaving the fixture's rig and
// filters pointers stale. The test therefore avoids Z() and the filter checks, and asks only that
// zoom, filter click and closing cope with nothing to act on.
TEST_F(GaragePhotoModeTest, WithoutRigFiltersOrCarTheModeStillOpensAndCloses) {
    engine::DestroyImmediate(rig->gameObject());
    CarInformations::garageCar = nullptr;
    DirectorGarage* photo = Open();
    photo->ZoomIn();
    photo->FocusClicked();
    engine::DestroyImmediate(photo->gameObject());
    EXPECT_FALSE(DirectorGarage::instance);
}

} // namespace
