/*
 * Gives level objects distinct component types, most of them without code. RaceStayTrigger alone
 * overrides engine calls, to default its gravity direction and to remap its references; the rest
 * are plain fields or empty classes.
 */
#pragma once
// Level components that only hold settings for the level (or nothing at all).
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

// The Refs below need only these names, so the car headers are not pulled in here.
class CarControl;
class CarMain;
namespace engine { class Collider; class Transform; }

class RaceManager : public engine::Behaviour {};

class DuneClimb : public engine::Behaviour {
public:
    float DunesDrag = 100.0f;
    float dunesGravityPower = 10.0f;
    float dunesPowerRange = 200.0f;
};

class RaceStayTrigger : public engine::Behaviour {
public:
    engine::Ref<RaceManager> rm;
    bool hasEnteredStay = false;
    // Same starting values as in DuneClimb, but a separate copy: changing one class does not
    // change the other.
    float DunesDrag = 100.0f;
    // A transform set beforehand is kept; OnStart fills only an empty reference.
    engine::Ref<engine::Transform> dunesGravityDir;
    float dunesGravityPower = 10.0f;
    float dunesPowerDot = 0.0f;
    float dunesPowerDist = 0.0f;
    float dunesPowerRange = 200.0f;
    engine::Ref<engine::GameObject> Effect;
    std::vector<std::pair<engine::Ref<engine::Collider>, engine::Ref<CarControl>>> cachedParents;

protected:
    // The gravity direction defaults to the trigger's own transform.
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class RaceEnterTrigger : public engine::Behaviour {
public:
    engine::Ref<RaceManager> rm;
};

class RaceExitTrigger : public engine::Behaviour {
public:
    engine::Ref<RaceManager> rm;
};

class HatTrigger : public engine::Behaviour {
public:
    engine::Ref<CarMain> carMain;
    engine::Ref<engine::Transform> SnowManBase;
};

// These carry no state, yet each is its own type, so a component lookup by type can tell them
// apart.
class DuneEnterTrigger : public engine::Behaviour {};
class DuneExitTrigger : public engine::Behaviour {};
class DuneManager : public engine::Behaviour {};
class DuneStayTrigger : public engine::Behaviour {};
class DunesTrigger : public engine::Behaviour {};
class ItemsDesc : public engine::Behaviour {};
class pickableObject : public engine::Behaviour {};
class PrepareRacer : public engine::Behaviour {};
class FreeWillyWindow : public engine::Behaviour {};
