#pragma once
// Cone markers followed one at a time: of all live markers only the first is enabled; when it
// goes, the next one takes over. ConeLocator finds a random ground point inside a rectangle.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CarMain;
class GameSession;
namespace engine { class Transform; }

class FollowCone : public engine::Behaviour {
public:
    struct AIPlayerInfo {};

    static std::vector<engine::Ref<FollowCone>> allInstances;
    static engine::Ref<FollowCone> lastScored;

    std::string name;
    engine::Ref<CarMain> carMain;
    engine::Ref<GameSession> session;

    // Developer button "Restart" (reloads the active scene); nothing hooks it.
    void OnGUIeeee();

protected:
    void OnStart() override;
    void OnDestroyed() override;
};

class ConeLocator : public engine::Behaviour {
public:
    static constexpr const char* kUsedText =
        "================================================= is this used ============================================================= ";

    static engine::Ref<ConeLocator> instance;

    engine::Ref<engine::Transform> coneCenter;
    engine::Ref<engine::Transform> coneSpawnRadiusX;
    engine::Ref<engine::Transform> coneSpawnRadiusZ;
    int rayTestIteration = 100;

    // A point on the "ground" layer below a random spot of the area (at least one try).
    bool GetPointOnMesh(engine::Vector3& pointOnMesh, engine::Vector3& pointOnMeshNormal);

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
