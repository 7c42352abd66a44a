#pragma once
// Small arena components: the wall hit effect, the team entrances and the soccer scene mark.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "replay/FootballTeam.h"

class HitWallEffect : public engine::Behaviour {
public:
    HitWallEffect();

    engine::Ref<engine::GameObject> Effect;   // template
    float Period = 1.0f;
    engine::Ref<engine::GameObject> effectObj;
    int ghostLayer = -1;
    int soccerBallLayer = -1;

    // A copy of Effect at the position, up along the normal, gone after Period. Copies are
    // hidden between hits and shown again for the next hit of any wall.
    void ShowEffect(engine::Vector3 position, engine::Vector3 normal);

protected:
    void OnStart() override;
    void OnDestroyed() override;
    void OnHit(const engine::Collision& collision) override;
    void OnHitStay(const engine::Collision& collision) override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(effectObj); }

private:
    void HideEffect();

    engine::Ref<engine::GameObject> shownOf_;   // the template the shown copy was made from
};

class FootballEntrance : public engine::Behaviour {
public:
    FootballTeam Team = FootballTeam::None;

protected:
    void OnZoneEnter(engine::Collider* other) override;
};

class FootballGameController : public engine::Behaviour {};
