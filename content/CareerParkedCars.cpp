#include "content/CareerParkedCars.h"

#include <cmath>

#include "content/TestLevelLooks.h"
#include "content/tracks/TrackSpec.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "menus/DifficultyDetector.h"

namespace content {
namespace {

using engine::Vector3;
namespace looks = level_looks;

const Vector3 kCarSize{1.9f, 1.4f, 4.4f};
// Beyond the barrier face: clear of the wall and of any line the cars drive.
constexpr float kOutside = 4.0f;
// Along the start straight (node 0 at its middle), in centre points: the Easy pair nearest
// the start, then the Medium pair, then the Hard pair.
constexpr int kOffsets[6] = {-2, 2, -4, 4, -6, 6};

} // namespace

std::vector<Vector3> ParkedCarPlaces(const tracks::TrackSpec& spec) {
    std::vector<Vector3> places;
    const int n = static_cast<int>(spec.centre.size());
    if (n < 3) return places;
    for (int offset : kOffsets) {
        const auto& a = spec.centre[static_cast<std::size_t>(((offset % n) + n) % n)];
        const auto& b = spec.centre[static_cast<std::size_t>(((offset + 1) % n + n) % n)];
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float length = std::hypot(dx, dz);
        if (length <= 0.0f) continue;
        // Left of the driving direction: the outer side of a clockwise circuit.
        const float nx = -dz / length, nz = dx / length;
        const float out = spec.wallDistance + kOutside + kCarSize.x * 0.5f;
        places.emplace_back(a.x + nx * out, kCarSize.y * 0.5f, a.z + nz * out);
    }
    return places;
}

void AddParkedCars(const tracks::TrackSpec& spec, engine::GameObject* root) {
    auto* holder = engine::GameObject::Create("ParkedCars");
    if (root) holder->transform()->SetParent(root->transform(), false);
    auto* detector = holder->AddComponent<DifficultyDetector>();
    detector->Levels.resize(3);
    const auto places = ParkedCarPlaces(spec);
    const auto material = looks::Lit(engine::Color(0.78f, 0.16f, 0.14f, 1.0f));
    const auto mesh = looks::Box(kCarSize);
    for (std::size_t i = 0; i < places.size(); ++i) {
        auto* car = looks::Shape(holder, "ParkedCar" + std::to_string(i), places[i], mesh, material);
        car->AddComponent<engine::BoxCollider>()->SetSize(kCarSize);
        // Easy keeps the first pair, Medium the first two pairs, Hard every car.
        for (std::size_t level = i / 2; level < 3; ++level) detector->Levels[level].cars.emplace_back(car->transform());
    }
}

} // namespace content
