// "ApplySmokeRPC" as it arrives from other players: the first four bytes are the show's
// length (a float, little-endian), the rest the palette bytes. Run on a car for a few frames
// (one byte picks a frame time, 0 included); the smoke colour must stay finite and every
// show must end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

#include "car/vehicle/CarVisuals.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "world/CarSmoke.h"

namespace {

std::shared_ptr<engine::ManualClock> Clock() {
    static std::shared_ptr<engine::ManualClock> clock = [] {
        auto c = std::make_shared<engine::ManualClock>();
        engine::Engine::Init(c);
        std::atexit([] { engine::Engine::Shutdown(); });
        return c;
    }();
    return clock;
}

bool Finite(engine::Color c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto clock = Clock();
    if (size < 5) return 0;
    float t = 0.0f;
    std::memcpy(&t, data, sizeof t);
    const double dt = data[4] % 4 == 0 ? 0.0 : 1.0 / 64.0;
    engine::GameObject* car = engine::GameObject::Create("Car");
    auto* visuals = car->AddComponent<CarVisuals>();
    visuals->smokeColor = engine::Color(0.2f, 0.3f, 0.4f, 1.0f);
    auto* smoke = car->AddComponent<CarSmoke>();
    clock->Advance(1.0 / 64.0);
    engine::Engine::Step();
    smoke->ApplySmokeRPC(t, std::span<const std::uint8_t>(data + 5, size - 5));
    for (int i = 0; i < 8; ++i) {
        clock->Advance(dt);
        engine::Engine::Step();
        if (!Finite(visuals->smokeColor)) __builtin_trap();
    }
    // An accepted show is finite and positive, so frames of 1/64 s end it.
    if (smoke->process && !(std::isfinite(smoke->totalTime) && smoke->totalTime > 0.0f)) __builtin_trap();
    engine::DestroyImmediate(car);
    return 0;
}
