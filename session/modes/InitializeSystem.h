#pragma once
// The entry points of the older path mode that the path challenge still calls; log only.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;

class InitializeSystem : public engine::Behaviour {
public:
    engine::Ref<GameSession> session;
    void StartPathMode();
    void InitCar();
    void InitCameraFlyBy();
    void showFinalScore(float accuracy, bool done, bool completedPath);
    void showCurrentScore(float accuracy, bool done);
    void setCamToPlayer(engine::GameObject* playerCar);
    void setCamToPath(float scoreX);
    void resetCarToMarker();
    void unlockPath(const std::string& nextPath);
    void enableNextPath();
    engine::GameObject* getChildInParent(engine::GameObject* parent, const std::string& childName);
    void InitPath() {}

protected:
    void OnStart() override;
};
