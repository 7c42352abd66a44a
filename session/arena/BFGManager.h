#pragma once
// The time trial's ball cannons: the manager picks a cannon at random, makes it glow and
// fires it a moment later; a cannon shoots the session's ball; its trigger glows.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class GameSession;
class BFG;

class BFGTrigger : public engine::Behaviour {
public:
    BFGTrigger();
    // Shows the "icon" descendants and hides them again in 2 s.
    void Glow();
    void UnGlow();
};

class BFG : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> direction;
    float firePower = 10.0f;
    engine::Ref<BFGTrigger> trigger;
    engine::Ref<GameSession> session;

    void Fire();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};

class BFGManager : public engine::Behaviour {
public:
    static engine::Ref<BFGManager> Instance;

    engine::Ref<engine::GameObject> camObject;
    std::vector<engine::Ref<BFG>> guns;
    float ballShootAfter = 1.0f;
    float AddTime = 10.0f;
    engine::Ref<GameSession> session;

    void FireGuns();
    void ShowGUI();
    void HideGUI();
    void FireGun(int id);

protected:
    void OnCreate() override { Instance = this; }
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine FireRoutine();
};

class BallTest : public engine::Behaviour {
public:
    float RethrowTime = 6.0f;
    engine::Vector3 force{0.0f, 0.0f, -20000.0f};

protected:
    void OnStart() override;

private:
    engine::Routine Throw();
};
