/*
 * Keeps a shared list of cones in the order they started and lets the head of that list alone run;
 * destroying the head hands its place to the next. Separately, the locator drops spheres from
 * random spots in a rectangle until one lands on the ground layer or the tries run out. The two
 * classes share no state.
 */
#include "world/FollowCone.h"

#include <algorithm>

#include "car/vehicle/CarMain.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/ui/GUI.h"
#include "session/GameSession.h"
#include "ui/ProgressLoadingLevel.h"

using engine::Vector3;

namespace {

std::string VectorText(Vector3 v) {
    auto f = [](float x) { return engine::NumberText::FormatFixed(x, 1); };
    return "(" + f(v.x) + ", " + f(v.y) + ", " + f(v.z) + ")";
}

} // namespace

// ---- FollowCone

std::vector<engine::Ref<FollowCone>> FollowCone::allInstances;
engine::Ref<FollowCone> FollowCone::lastScored;

void FollowCone::OnStart() {
    // Dead entries go first because the size test below must count live cones only; a leftover
    // entry would keep the first new cone disabled.
    std::erase_if(allInstances, [](const engine::Ref<FollowCone>& r) { return !r; });
    allInstances.emplace_back(this);
    SetEnabled(allInstances.size() == 1);
    for (engine::Light* light : GetComponentsInChildren<engine::Light>(true)) light->flare = nullptr;
    carMain = engine::FindObjectOfType<CarMain>();
    session = GameSession::Instance;
}

void FollowCone::OnDestroyed() {
    const auto it = std::find(allInstances.begin(), allInstances.end(), engine::Ref<FollowCone>(this));
    if (it == allInstances.end()) return;
    // Read before the erase, which invalidates the iterator. Losing a cone further back enables
    // nothing, since the head is still there.
    const bool wasFirst = it == allInstances.begin();
    allInstances.erase(it);
    std::erase_if(allInstances, [](const engine::Ref<FollowCone>& r) { return !r; });
    if (wasFirst && !allInstances.empty()) allInstances.front()->SetEnabled(true);
}

void FollowCone::OnGUIeeee() {
    if (engine::GUI::Button(engine::Rect(10.0f, 10.0f, 150.0f, 50.0f), "Restart"))
        ProgressLoadingLevel::loadLevel(engine::SceneManager::GetActiveScene().name(), false);
}

// ---- ConeLocator

engine::Ref<ConeLocator> ConeLocator::instance;

void ConeLocator::OnStart() {
    instance = this;
    Debug::LogError(kUsedText);
}

// Both outputs are written only when it returns true; on failure the caller's values stay as they
// were.
bool ConeLocator::GetPointOnMesh(Vector3& pointOnMesh, Vector3& pointOnMeshNormal) {
    Debug::LogError(kUsedText);
    engine::Transform* center = coneCenter.get();
    if (!center) {
        Debug::Log("Point on Mesh not found.");
        return false;
    }
    // Half sizes come from the markers' offsets to their parents: a local x of 5 spreads the spots
    // from -5 to 5. A missing marker gives 0, which flattens the area to a line, or to a point
    // when both are missing.
    const float halfX = coneSpawnRadiusX ? coneSpawnRadiusX->localPosition().x : 0.0f;
    const float halfZ = coneSpawnRadiusZ ? coneSpawnRadiusZ->localPosition().z : 0.0f;
    const int ground = engine::LayerMask::NameToLayer("ground");
    // The sphere passes through these two layers only. Anything else lying over the ground stops
    // it, and that try counts as a miss.
    const int mask = ~engine::LayerMask::GetMask({"carSpawnArea", "Ignore Raycast"});
    Vector3 origin;
    engine::RaycastHit hit;
    bool hitSomething = false;
    bool found = false;
    int tries = 0;
    do {
        const float dx = engine::Random::Range(-halfX, halfX);
        const float dz = engine::Random::Range(-halfZ, halfZ);
        origin = center->position() + Vector3(dx, 0.0f, dz);
        const Vector3 down = center->TransformDirection(Vector3::down());
        const Vector3 direction = down.magnitude() < 0.00001f ? Vector3::zero() : down.normalized();
        // Cleared on each try so that no collider from an earlier one can be taken for a new hit.
        hit = engine::RaycastHit{};
        hitSomething = engine::Physics::SphereCast(origin, 1.0f, direction, hit, engine::Mathf::Infinity, mask);
        engine::Collider* collider = hit.collider.get();
        found = hitSomething && collider && collider->gameObject()->layer() == ground;
    } while (!found && ++tries < rayTestIteration);
    const Vector3 toHit = hit.point - origin;
    Debug::DrawRay(origin, toHit, engine::Color(0.0f, 1.0f, 0.0f, 1.0f), 5.0f);
    if (found) {
        pointOnMesh = hit.point;
        pointOnMeshNormal = hit.normal;
        Debug::DrawRay(hit.point, hit.normal, engine::Color(0.0f, 0.0f, 0.0f, 1.0f), 70.0f);
        return true;
    }
    Debug::Log("Point on Mesh not found.");
    Debug::Log("rayOrigin: " + VectorText(origin));
    // The last try struck something that did not count as ground; its name shows what lay in the
    // way.
    if (hitSomething) {
        engine::Collider* collider = hit.collider.get();
        Debug::Log("hit.collider.gameObject: " + (collider ? collider->gameObject()->name() : std::string("null")));
        Debug::Log("hit.point: " + VectorText(hit.point));
    }
    return false;
}

void ConeLocator::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(coneCenter);
    map.Remap(coneSpawnRadiusX);
    map.Remap(coneSpawnRadiusZ);
}
