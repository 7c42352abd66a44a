#pragma once
// The sector tuning tool: drives trials of the car under test with its racing AI, timed by the
// checkpoint manager, and tunes every sector's modifiers one at a time by hill climbing,
// saving the line after every completed trial. A developer panel sets it up.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class BaseRacingLine;
class ProRacingAI;
struct TrackSector;
namespace engine {
class GUISkin;
class Rigidbody;
}

struct MachineLearningConstraints {
    bool maxRacingLineDistance = true;
    float maxDistance = 5.0f;
    bool maxDriftingTime = true;
    float maxTime = 4.0f;   // seconds
    bool allowRespawn = false;
    bool allowOutOfTrack = false;
};

class BaseMachineLearning : public engine::Behaviour {
public:
    enum class Parameter { Grip = 0, Deceleration = 1, LookAhead = 2 };

    engine::Ref<engine::Rigidbody> AIRigidbody;
    ProRacingAI* AI = nullptr;   // the car's racing AI, found at start
    MachineLearningConstraints constraints;
    float stepValue = 0.01f;
    float simulationSpeedMultiplier = 10.0f;
    engine::Ref<BaseRacingLine> racingLine;
    std::string openFile, saveFile;
    float currentTime = -1.0f;
    float previousTime = std::numeric_limits<float>::infinity();
    float gripStep = 0.0f, decelerationStep = 0.0f, lookAheadStep = 0.0f;
    int consecutiveGoodLaps = 0;
    float stuckTime = 0.0f;
    engine::Vector3 originalPosition;
    engine::Quaternion originalRotation;
    int iterationCounter = 0;
    int currentSector = -1;   // -1 while the reference run lasts
    engine::GUISkin* skin = nullptr;   // the panel's look; null: the default skin

    static const std::string goName;
    static bool isShuttingDown;
    // Tests: when set, a trial waits one physics step and takes its total time from this.
    static std::function<float(const BaseRacingLine&)> scriptedTrial;

    static BaseMachineLearning* instance();
    static void Init();
    // The racing AI of the last component of the body's object that offers one.
    static ProRacingAI* GetAI(engine::Rigidbody* body);

    void ActivateRigidBody(bool state);
    void PrepareTrial();
    void FinalizeTrial();
    void GetInitialStep();
    // The panel's "Start Trial": the track file loaded, the clock sped up, the run started.
    bool StartTrial();

    engine::Routine ExecuteBaseMachineLearning();
    engine::Routine InitBaseMachineLearning();
    engine::Routine ExecuteTrial();
    engine::Routine RecoverGoodModifiers();
    engine::Routine TestParameter(int sector, Parameter parameter);
    engine::Routine TestParameter(int sector, Parameter parameter, bool backwards);

    bool running() const { return running_; }
    bool ended() const { return ended_; }

    static void ResetForTests();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnAppQuit() override;
    void OnImmediateGui() override { OnDevPanel(); }
    void OnDevPanel();

private:
    static engine::Ref<BaseMachineLearning> instance_;

    float& StepOf(Parameter p);
    static float& ModifierOf(TrackSector& sector, Parameter p);
    void AddCheckpointsIfFew();
    bool TrialFailed() const;
    void EndRun();
    void DrawPanel();
    engine::Routine FinishTuning();

    bool running_ = false;
    bool ended_ = false;
    std::vector<std::string> fieldTexts_;   // the panel's number fields as typed
};

class MachineLearning : public BaseMachineLearning {};
