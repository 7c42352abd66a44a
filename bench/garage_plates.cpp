// Plates and flags: eight waving cloth flags moving every frame (time and heap allocations per
// frame after warm-up), linking a plate onto a car with four anchors, and the plate shop's price
// update for one keystroke with 50 bought plates.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PlayerPrefsWrapper.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UILabel.h"
#include "garage/FlagAnimation.h"
#include "garage/NumberPlateSystem.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "support/AllocationProbe.h"
#include "ui/UIInputDynamic.h"
#include "ui/UILabelDynamic.h"

namespace {

using namespace engine;

constexpr int kFlags = 8, kWarmUp = 120, kBought = 50;

struct Scene {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Scene() {
        Screen::SetSize(1280, 720);
        Engine::Init(clock);
        RenderSystem::SetEnabled(false);
        // Clears stored preferences, so plates or money left by an earlier benchmark or run cannot
        // change the result.
        PlayerPrefs::DeleteAll();
        Logger::SetConsoleEnabled(false);   // the shop logs every keystroke
    }
    ~Scene() {
        // The constructor turned console logging off through a static call, which would otherwise
        // stay in force after this Scene is gone.
        Logger::SetConsoleEnabled(true);
        Engine::Shutdown();
    }
    void Step() {
        clock->Advance(1.0 / 60.0);
        Engine::Step();
    }
};

void BM_WavingFlags(benchmark::State& state) {
    Scene scene;
    std::vector<GameObject*> flags;
    for (int i = 0; i < kFlags; ++i) {
        auto* go = GameObject::Create("Flag" + std::to_string(i));
        // The flag stays inactive until its renderer, both clips and FlagAnimation are on it, so
        // it goes active fully set up.
        go->SetActive(false);
        go->AddComponent<MeshRenderer>();
        auto* animation = go->AddComponent<Animation>();
        // Both clips have the same curve, a swing from -5 to 5 degrees about y in one second.
        // PingPong plays it back again, so a full cycle takes two seconds.
        for (const char* name : {"idle", "wave2"}) {
            auto clip = std::make_shared<AnimationClip>();
            clip->SetName(name);
            clip->wrapMode = WrapMode::PingPong;
            clip->SetCurve("", "localEulerAngles.y", AnimationCurve::Linear(0.0f, -5.0f, 1.0f, 5.0f));
            animation->AddClip(clip, name);
        }
        go->AddComponent<FlagAnimation>();
        go->SetActive(true);
        flags.push_back(go);
    }
    float x = 0.0f;
    // Shifts all the flags by 0.2 a frame, or 12 units a second at 60 frames. x is captured by
    // reference, so the timed loop carries on from where the warm-up stopped and the flags do not
    // jump back.
    auto move = [&] {
        x += 0.2f;
        for (GameObject* f : flags) f->transform()->SetPosition({x, 0, 0});
    };
    for (int i = 0; i < kWarmUp; ++i) {
        move();
        scene.Step();
    }
    long long frames = 0;
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) {
        // Moved before the step, so that the step always finds the flags in a new position.
        move();
        scene.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["flags"] = kFlags;
}
BENCHMARK(BM_WavingFlags)->Unit(benchmark::kNanosecond);

// Makes a bare plate: a parent with two children, each carrying a UILabel. The child names are
// literal, parentheses included.
GameObject* Plate(const std::string& name) {
    auto* plate = GameObject::Create(name);
    for (const char* label : {"label(code)", "label(number)"}) {
        auto* go = GameObject::Create(label);
        go->transform()->SetParent(plate->transform(), false);
        go->AddComponent<UILabel>();
    }
    return plate;
}

void BM_LinkToCarFourAnchors(benchmark::State& state) {
    Scene scene;
    auto* plates = GameObject::Create("Plates")->AddComponent<NumbersPlatesPrefabs>();
    plates->NumbersPlates.resize(1);
    // The reference is taken after the resize, because growing the vector later would leave it
    // dangling.
    NumbersPlatesPrefabs::NPPrefab& region = plates->NumbersPlates.front();
    // The same string is passed to LinkToCar below, so the two have to be changed together.
    region.cityName = "ZantharDrift";
    region.countryCode = "ZD";
    region.WideNP = Plate("Wide");
    region.TallNP = Plate("Tall");
    auto* car = GameObject::Create("Car");
    // The anchors are plain children of the car with nothing but a name, and LinkToCar is handed
    // only the car, so the names must be kept exactly.
    for (const char* anchor : {"NumplateFW", "NumplateFT", "NumplateBW", "NumplateBT"}) {
        auto* go = GameObject::Create(anchor);
        go->transform()->SetParent(car->transform(), false);
    }
    // The same car is linked on each pass, so from the second pass on this measures linking a car
    // that has been linked before.
    for (auto _ : state) plates->LinkToCar(car, "ZantharDrift", "AB", "1234");
}
BENCHMARK(BM_LinkToCarFourAnchors)->Unit(benchmark::kMicrosecond);

void BM_PriceUpdateWithFiftyBoughtPlates(benchmark::State& state) {
    Scene scene;
    std::vector<PlateData> bought(kBought);
    for (int i = 0; i < kBought; ++i) {
        // The bought plates run from P0 with 1000 to P49 with 1049, so no two are alike.
        bought[static_cast<std::size_t>(i)].code = "P" + std::to_string(i);
        bought[static_cast<std::size_t>(i)].number = std::to_string(1000 + i);
    }
    // The plates and the money are stored before the shop is created, so they are already there
    // when it goes active.
    NumberPlateSystem::setPurchasedPlates("PurchasedPlates", bought);
    PlayerPrefsWrapper::SetInt("Money", 100000);
    auto* screen = GameObject::Create("Shop");
    // Held inactive while the fields, price and message are assigned, so the shop does not go
    // active with null references.
    screen->SetActive(false);
    auto* shop = screen->AddComponent<NumberPlateSystem>();
    // Builds an input field: the child holding the UILabel is attached first, so it is in place
    // when UIInputDynamic is added.
    auto field = [](const char* name) {
        auto* go = GameObject::Create(name);
        auto* label = GameObject::Create("text");
        label->transform()->SetParent(go->transform(), false);
        label->AddComponent<UILabel>();
        return go->AddComponent<UIInputDynamic>();
    };
    shop->plateCode = field("code");
    shop->plateNumber = field("number");
    shop->platePrice = GameObject::Create("price")->AddComponent<UILabelDynamic>();
    shop->message = GameObject::Create("message")->AddComponent<UILabelDynamic>();
    screen->SetActive(true);
    scene.Step();
    // Neither this code nor the number below belongs to a bought plate, so a search through the
    // fifty cannot end early on a match.
    shop->plateCode->SetText("AB");
    shop->plateNumber->SetText("12321");
    // The handler is called directly with the same argument each time, so the input field's own
    // handling of a key press is not measured.
    for (auto _ : state) shop->OnInputChanged("1");
    state.counters["bought"] = kBought;
}
BENCHMARK(BM_PriceUpdateWithFiftyBoughtPlates)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
