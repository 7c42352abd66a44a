#pragma once
// The entry points of the older path mode that the path challenge still calls; log only.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;
namespace engine { class GameObject; }

class InitializeSystem : public engine::Behaviour {
public:
    static constexpr float kNextPathDelay = 2.0f;   // seconds the result shows before the next path

    InitializeSystem();
    engine::Ref<GameSession> session;
    void StartPathMode();
    void InitCar();
    void InitCameraFlyBy();
    // The path's result and progress (percentages) on the labels "PathResult" and "PathProgress".
    void showFinalScore(float accuracy, float done, engine::GameObject* completedPath);
    void showCurrentScore(float accuracy, float done);
    void setCamToPlayer(engine::GameObject* playerCar);
    void setCamToPath(float scoreX);
    void resetCarToMarker();
    // Names the next path on "PathResult" and, a moment later, makes it the one to drive.
    void unlockPath(engine::GameObject* nextPath);
    void enableNextPath();
    engine::GameObject* getChildInParent(engine::GameObject* parent, const std::string& childName);
    void InitPath() {}

protected:
    void OnStart() override;
};
