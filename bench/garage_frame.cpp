// The idle garage: the rig turning by itself with its interface shown and a strip of 60 car
// buttons (rendering off): time and heap allocations per frame after warm-up. And one
// owned-items refresh (without the balance sync's request) over 60 catalogue entries, 60 car
// buttons and 200 owned items.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "common/BenchStage.h"
#include "core/ConfigFile.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/AnimationCurve.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UITable.h"
#include "engine/ui/UITexture.h"
#include "garage/CameraRotate.h"
#include "garage/CarButton.h"
#include "garage/CarInformations.h"
#include "garage/LiveryManager.h"
#include "garage/SelectCarGrid.h"
#include "garage/ToggleUnlockButton.h"
#include "profile/InAppRecieptManager.h"
#include "support/AllocationProbe.h"
#include "ui/UIGridSelected.h"
#include "ui/UITextureDynamic.h"

namespace {

using namespace engine;

constexpr int kCars = 60, kOwned = 200, kWarmUp = 120;

// Creates a named object below parent; with a null parent it stays at the root of the scene.
GameObject* Under(GameObject* parent, const std::string& name) {
    auto* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

struct BenchGarage {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Set by Build, so it is null until the scene has been loaded.
    ToggleUnlockButton* panel = nullptr;

    BenchGarage() {
        Screen::SetSize(1280, 720);
        Engine::Init(clock);
        RenderSystem::SetEnabled(false);
        bench_common::PointServersNowhere();
        // Build runs as the scene's load callback, not from here. It captures this, so the
        // BenchGarage must stay at the same address. The pending load is processed at once, so the
        // scene exists before the warm-up steps.
        SceneRegistry::Add("MainmenuBench", [this] { Build(); });
        SceneManager::LoadScene("MainmenuBench");
        SceneManager::ProcessPendingLoads();
        for (int i = 0; i < kWarmUp; ++i) Step();
    }
    ~BenchGarage() { Engine::Shutdown(); }

    void Build() {
        auto* rigGo = GameObject::Create("CameraRig");
        auto* arm = Under(rigGo, "CameraArm");
        auto clip = std::make_shared<AnimationClip>();
        clip->SetName("UpDownCamera");
        // The path has to match the name of the arm's child created below. The curve takes that
        // child's local y from 3 to 0.5 in one second.
        clip->SetCurve("MainCamera", "localPosition.y", AnimationCurve::Linear(0, 3, 1, 0.5f));
        auto* animation = arm->AddComponent<Animation>();
        animation->playAutomatically = false;
        animation->AddClip(clip, "UpDownCamera");
        Under(arm, "MainCamera")->AddComponent<Camera>();
        // Added once the arm, its clip and the camera are in place below the rig.
        auto* rig = rigGo->AddComponent<CameraRotate>();
        auto* gui = Under(nullptr, "GarageGUI");
        rig->guiObject = gui;

        auto* scene = Under(nullptr, "_Inst_GarageScene");
        auto* grid = Under(Under(scene, "carView"), "camera")->AddComponent<UIGridSelected>();
        auto* cars = Under(scene, "Cars");
        grid->nodesParent = cars;
        auto* strip = Under(gui, "CarStrip");
        auto* table = strip->AddComponent<UITable>();
        table->columns = 0;
        strip->AddComponent<SelectCarGrid>()->carsList = nullptr;
        auto* liveries = GameObject::Create("Liveries")->AddComponent<LiveryManager>();
        for (int i = 0; i < kCars; ++i) {
            const std::string id = "jqs_car" + std::to_string(i);
            auto* go = Under(cars, id);
            // Kept inactive until the car's fields are filled, so CarInformations goes active with
            // its ID already set.
            go->SetActive(false);
            // Cars stand 6 units apart along x, so car 10 is at 60.
            go->transform()->SetLocalPosition({6.0f * static_cast<float>(i), 0, 0});
            auto* car = go->AddComponent<CarInformations>();
            car->carID = id;
            car->carName = id;
            // Icon numbers wrap after 32: car 31 has icon 31 and car 32 starts again at 0.
            car->IconIndex = i % 32;
            go->SetActive(true);
            Livery basic;
            basic.carId = id;
            basic.id = "basic";
            liveries->allLiveries.push_back(basic);
            // Copied from basic to keep the car's ID, then given its own name and level. With two
            // liveries for each car the list ends up with 120 entries.
            Livery paid = basic;
            paid.id = "style1";
            paid.upgradeLevel = 1;
            liveries->allLiveries.push_back(paid);
            auto* icon = Under(strip, "Icon" + std::to_string(i));
            auto* button = icon->AddComponent<CarButton>();
            auto* picture = Under(icon, "Picture");
            picture->AddComponent<UITexture>();
            // The UITexture is added to the same object first, so it is already there when
            // UITextureDynamic arrives.
            button->icon = picture->AddComponent<UITextureDynamic>();
            button->grid = grid;
            button->CarId = id;
        }
        GameObject::Create("Store")->AddComponent<InAppRecieptManager>();
        panel = GameObject::Create("LockPanel")->AddComponent<ToggleUnlockButton>();
        panel->unlockBackground = Under(panel->gameObject(), "unlockBackground");
        grid->forwardOnSelect.emplace_back(panel->gameObject());
    }

    // Saves the owned items in three runs: 0 to 59 are cars, 60 to 119 are style1 liveries and the
    // rest match nothing built here. So 5 gives JQS_CAR5, 65 gives jqs_car5_style1 and 150 gives
    // jqs_item_150. The car IDs are in upper case, unlike those set in Build, so matching them
    // depends on how case is treated.
    void OwnItems() {
        InAppReciepts doc;
        for (int i = 0; i < kOwned; ++i) {
            const std::string id = i < kCars ? "JQS_CAR" + std::to_string(i) : i < 2 * kCars ? "jqs_car" + std::to_string(i - kCars) + "_style1"
                                                                                                : "jqs_item_" + std::to_string(i);
            // Every seventh item, starting with item 0, gets 2 as its last value and the others
            // get 1, so the refresh meets both.
            doc.Reciepts.push_back(std::make_shared<InAppRecieptV1>(InAppRecieptV1{id, "", i % 7 == 0 ? 2 : 1}));
        }
        // Needs the manager that Build creates, so this can be called only once the scene is
        // loaded.
        InAppRecieptManager::Instance->SavePurchasedReciepts(doc);
    }

    void Step() {
        // A fixed 1/60 s for each frame, so the simulated time does not depend on how fast the
        // machine runs.
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
};

void BM_GarageIdleFrame(benchmark::State& state) {
    BenchGarage garage;
    CameraRotate::instance->EnableGUI();
    // The interface has just been switched on, so 30 more frames pass before allocations are
    // counted.
    for (int i = 0; i < 30; ++i) garage.Step();
    long long frames = 0;
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) {
        garage.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["car_buttons"] = kCars;
}
BENCHMARK(BM_GarageIdleFrame)->Unit(benchmark::kNanosecond);

void BM_OwnedItemsRefresh(benchmark::State& state) {
    BenchGarage garage;
    // Saved once before the loop, so each pass refreshes against the same 200 items.
    garage.OwnItems();
    for (auto _ : state) {
        garage.panel->UnlockCars();
        ToggleUnlockButton::UnlockDecalItems();
        ToggleUnlockButton::UnlockLiveries();
        // Raised last, after the three unlock passes, so its listeners see their results; the
        // listeners' work is timed as well.
        ToggleUnlockButton::UnlocksRefreshed.Raise();
    }
    state.counters["entries"] = kCars;
    state.counters["owned"] = kOwned;
}
BENCHMARK(BM_OwnedItemsRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
