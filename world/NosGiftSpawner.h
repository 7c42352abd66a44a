#pragma once
// A NOS pick-up at a fixed place: the player's car that drives through it gets a full tank; a
// new pick-up appears spawnEvery seconds after the last one was taken.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;

class NosGiftSpawner : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> nosObject;       // template of the pick-up
    engine::Ref<engine::GameObject> collectEffect;   // template of the collection effect
    float spawnEvery = 30.0f;
    engine::Ref<GameSession> session;
    engine::Ref<engine::GameObject> spawned;
    float elapsed = 0.0f;
    bool done = false;

    void spawnNos();
    void showCollectEffect();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnZoneEnter(engine::Collider* other) override;
};
