#pragma once
// The follow-the-line challenge: watches the player's car against the active path, scores
// each line from the car's distance to it and its heading, resets the attempt when the car
// strays, and reports progress and the result to the scene's "MAIN" InitializeSystem.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine { class GameObject; class MeshRenderer; }
class InitializeSystem;
class wayPointsPath;

class playerFollowPath : public engine::Behaviour {
public:
    static playerFollowPath* currentPlayer;

    std::vector<engine::Ref<engine::GameObject>> paths;   // a path, or a group of paths
    engine::Ref<engine::GameObject> path;
    engine::Ref<engine::GameObject> lastPath;
    float pathMinWidth = 0.5f;
    float pathMaxWidth = 1.5f;
    float failDistance = 2.0f;
    int currentPlace = 0;
    float playerDist = 0.0f;
    float playerAngle = 0.0f;
    float StepSize = 0.2f;
    bool isInsidePath = false;
    float duration = -1.0f;
    float pathDuration = -1.0f;
    float startPathTime = 0.0f;
    bool inEditorDrawPaths = true;
    engine::Ref<engine::GameObject> nodeOnPath;
    float checkProgressDuration = 1.0f;
    float lastCheckTime = 0.0f;
    int lastCheckPlace = 0;
    bool isPathFinished = false;
    engine::Vector3 lastPlayerPos = engine::Vector3::zero();
    bool isEnabled = true;

    engine::GameObject* playerTransform() const { return m_playerTransform.get(); }
    void setPlayerTransform(engine::GameObject* car);
    void resetPPath(wayPointsPath* wpp);
    engine::GameObject* getNextPath(int index) const;
    void activatePath(engine::GameObject* aPath, bool val);
    void oldnewPathActivate(engine::GameObject* oldPath, engine::GameObject* newPath);
    engine::GameObject* switchPath(engine::GameObject* crntPath) const;
    void pathFinished(engine::GameObject* fPath);
    void switchToNextPath();
    void setEnabled(bool val);
    void checkScore();
    void pathCheck();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    InitializeSystem* MainSystem();

    engine::Ref<engine::GameObject> m_playerTransform;
    engine::Ref<InitializeSystem> mainSystem_;
    bool mainLooked_ = false;
};

// How often the player's trail takes a point: every sampleDuration seconds once the car moved
// sampleDistance since the last point.
class recordPlayerPosition : public engine::Behaviour {
public:
    float sampleDuration = 0.1f;
    float sampleDistance = 1.0f;
    bool isRecording = false;
};

// The arrow from the car to the start of the active path, shown while the car is not on it.
class aimAtPathStart : public engine::Behaviour {
public:
    engine::Ref<playerFollowPath> carpath;
    engine::Ref<engine::GameObject> car;
    engine::Ref<engine::GameObject> mr;   // the arrow's shape

protected:
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
