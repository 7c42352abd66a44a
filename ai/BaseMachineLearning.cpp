/*
 * Tunes a racing line by trial and error: it changes one sector's grip, deceleration or look-ahead
 * value, lets the AI car drive the set laps and keeps the change if the time is no worse.
 * StartTrial loads the line and starts ExecuteBaseMachineLearning, which drives a reference trial
 * and then calls TestParameter for every sector and parameter. Trials report through currentTime,
 * where infinity means failure, and previousTime holds the time to beat. Successful trials save
 * the line at once; if that fails, ended_ makes the nested routines unwind.
 */
#include "ai/BaseMachineLearning.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ai/BaseCheckpoint.h"
#include "ai/BaseCheckpointManager.h"
#include "ai/BaseRacingLine.h"
#include "ai/ProRacingAI.h"
#include "ai/RacingAIProvider.h"
#include "ai/RacingLine.h"
#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/GUI.h"

using engine::Vector3;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Smallest float above zero, so a test for less than this means zero or negative.
constexpr float kTinyPositive = std::numeric_limits<float>::denorm_min();
constexpr float kGraceSeconds = 10.0f;     // no failure checks before this much race time
constexpr float kStuckSpeed = 1.0f;
constexpr float kStuckLimit = 10.0f;
constexpr int kBoostAfter = 10;            // improving trials in a row that enlarge the step
constexpr float kCheckpointSpacing = 0.33333f;

// Largest float below 100, which makes the upper bound exclusive in a clamp.
float MaxTimeScale() { return std::nextafter(100.0f, 0.0f); }

std::string Text(float v) { return engine::NumberText::Format(v); }
std::string Text(int v) { return engine::NumberText::Format(v); }

// A field over its own text, kept while it is edited: a text that parses stores the value
// (clamped), any other leaves it unchanged.
void FloatField(const engine::Rect& r, std::string& text, float& value, float low, float high) {
    const std::string edited = engine::GUI::TextField(r, text);
    if (edited == text) return;
    text = edited;
    float parsed = 0.0f;
    // Clamping touches the value, not the text: with a low limit of 1, typing 0.5 stores 1 and
    // still shows 0.5.
    if (engine::NumberText::TryParse(text, parsed)) value = std::clamp(parsed, low, high);
}

} // namespace

const std::string BaseMachineLearning::goName = "BaseMachineLearning";
bool BaseMachineLearning::isShuttingDown = false;
std::function<float(const BaseRacingLine&)> BaseMachineLearning::scriptedTrial;
engine::Ref<BaseMachineLearning> BaseMachineLearning::instance_;

BaseMachineLearning* BaseMachineLearning::instance() {
    if (!instance_) Init();
    return instance_.get();
}

void BaseMachineLearning::Init() {
    if (isShuttingDown) return;
    if (instance_) engine::Destroy(instance_->gameObject());
    instance_ = nullptr;
    engine::GameObject::Create(goName)->AddComponent<BaseMachineLearning>();
}

void BaseMachineLearning::ResetForTests() {
    instance_ = nullptr;
    isShuttingDown = false;
    scriptedTrial = {};
}

ProRacingAI* BaseMachineLearning::GetAI(engine::Rigidbody* body) {
    if (!body) return nullptr;
    // With several providers on the body, the last one's answer is returned, even if it is null.
    ProRacingAI* found = nullptr;
    for (const auto& c : body->gameObject()->components())
        if (const auto* provider = dynamic_cast<const RacingAIProvider*>(c.get())) found = provider->GetAI();
    return found;
}

void BaseMachineLearning::OnCreate() {
    engine::Application::SetBackgroundLoadingPriority(engine::ThreadPriority::BelowNormal);
    if (!instance_) {
        instance_ = this;
        return;
    }
    const engine::GameObject* keep = instance_->gameObject();
    for (BaseMachineLearning* other : engine::FindObjectsOfType<BaseMachineLearning>(true))
        if (other->gameObject() != keep) engine::Destroy(other->gameObject());
    if (gameObject() != keep) engine::Destroy(gameObject());
}

void BaseMachineLearning::OnStart() {
    engine::Application::SetRunInBackground(true);
    engine::QualitySettings::SetQualityLevel(0);
    AI = GetAI(AIRigidbody.get());
    if (!AI) {
        for (engine::Rigidbody* body : engine::FindObjectsOfType<engine::Rigidbody>()) {
            if (ProRacingAI* ai = GetAI(body)) {
                AIRigidbody = body;
                AI = ai;
                break;
            }
        }
    }
    ActivateRigidBody(false);
}

void BaseMachineLearning::OnAppQuit() { isShuttingDown = true; }

void BaseMachineLearning::ActivateRigidBody(bool state) {
    if (!AIRigidbody) return;
    engine::GameObject* car = AIRigidbody->gameObject();
    engine::Transform* wheels = car->transform()->Find("ColliderWheels");
    auto setWheels = [wheels](bool on) {
        if (!wheels) return;
        for (engine::Transform* child : wheels->children()) child->gameObject()->SetActive(on);
    };
    // Wheel objects are switched while the car itself is active, so they go off before it and come
    // on after it.
    if (!state) {
        setWheels(false);
        car->SetActive(false);
    } else {
        car->SetActive(true);
        setWheels(true);
    }
}

void BaseMachineLearning::GetInitialStep() { gripStep = decelerationStep = lookAheadStep = stepValue; }

float& BaseMachineLearning::StepOf(Parameter p) {
    if (p == Parameter::Grip) return gripStep;
    if (p == Parameter::Deceleration) return decelerationStep;
    return lookAheadStep;
}

float& BaseMachineLearning::ModifierOf(TrackSector& sector, Parameter p) {
    if (p == Parameter::Grip) return sector.gripModifier;
    if (p == Parameter::Deceleration) return sector.decelerationModifier;
    return sector.lookAheadDistance;
}

bool BaseMachineLearning::StartTrial() {
    if (openFile.empty() || saveFile.empty() || running_) return false;
    std::ifstream in(openFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Each failure returns before racingLine, the time scale or running_ changes, so a refused
    // start leaves the panel editable.
    if (!in || text.str().empty()) return false;
    RacingLine* line = BaseRacingLine::FromJson(text.str(), gameObject());
    if (!line) return false;
    racingLine = line;
    engine::Time::SetTimeScale(std::clamp(simulationSpeedMultiplier, 1.0f, MaxTimeScale()));
    // Set before the routine starts, so that a run ending early inside it is not marked as running
    // again.
    running_ = true;
    StartRoutine(ExecuteBaseMachineLearning());
    return true;
}

void BaseMachineLearning::PrepareTrial() {
    if (!AIRigidbody || !AI) return;
    engine::Transform* t = AIRigidbody->gameObject()->transform();
    t->SetPosition(originalPosition);
    t->SetRotation(originalRotation);
    AIRigidbody->SetVelocity(Vector3::zero());
    AIRigidbody->SetAngularVelocity(Vector3::zero());
    if (!constraints.allowRespawn) {
        AI->respawn.respawnOutOfLimits = false;
        AI->respawn.respawnOnStuck = false;
    }
    AI->racingLineFiles.clear();
    AI->Init(AIRigidbody.get());
    AI->Respawn();
}

void BaseMachineLearning::FinalizeTrial() {
    if (!racingLine) return;
    std::error_code ignored;
    // Keeps the previous save as a copy. A failed copy is tolerated, as on the first save, when
    // there may be nothing to copy.
    std::filesystem::copy_file(saveFile, saveFile + ".BAK", std::filesystem::copy_options::overwrite_existing, ignored);
    if (!engine::AtomicFile::Write(saveFile, BaseRacingLine::ToJson(*racingLine))) {   // logs the error
        Debug::LogWarning("Sector tuning: the save file could not be written; the tuning run ends", this);
        EndRun();
    }
}

// The routines see the flag after each nested routine and unwind.
void BaseMachineLearning::EndRun() {
    ended_ = true;
    running_ = false;
}

void BaseMachineLearning::AddCheckpointsIfFew() {
    BaseCheckpointManager* manager = BaseCheckpointManager::instance();
    if (!manager || !racingLine) return;
    if (!manager->vehicles) manager->vehicles = std::make_shared<BaseCheckpointManager::VehicleList>();
    // The checkpoint components share this list by pointer, so adding the car here makes them
    // accept it; the search prevents a double entry.
    if (AIRigidbody && std::find(manager->vehicles->begin(), manager->vehicles->end(), AIRigidbody) == manager->vehicles->end())
        manager->vehicles->push_back(AIRigidbody);
    if (manager->checkpoints.size() > 2) return;
    for (int i = 0; i < 3; ++i) {
        const RacingLineNode node = racingLine->GetNode(static_cast<float>(i) * kCheckpointSpacing);
        engine::GameObject* go = engine::GameObject::Create("Checkpoint" + std::to_string(i));
        go->transform()->SetParent(manager->gameObject()->transform(), false);
        go->transform()->SetPosition(node.position);
        go->transform()->SetRotation(node.rotation);
        auto* checkpoint = go->AddComponent<Checkpoint>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        const Vector3 size(node.leftWallDistance + node.rightWallDistance, 4.0f, 0.5f);
        box->SetSize(size);
        // Shifts the box to span wall to wall around an off-centre node: distances of 3 left and 5
        // right give a width of 8 and a centre of 1, so it reaches from -3 to 5.
        box->SetCenter(Vector3(size.x / 2.0f - node.leftWallDistance, 0.0f, 0.0f));
        box->SetIsTrigger(true);
        // The checkpoint was added before its box, so a lookup at creation cannot have found it.
        checkpoint->_collider = box;
        checkpoint->vehicles = manager->vehicles;
        manager->checkpoints.emplace_back(box);
    }
}

bool BaseMachineLearning::TrialFailed() const {
    // The stuck limit applies under any settings; the other limits depend on their constraint
    // flags. AI must not be null here, which ExecuteTrial checks before its loop.
    if (stuckTime > kStuckLimit) return true;
    if (!constraints.allowOutOfTrack && AI->isOutOfTrack()) return true;
    if (constraints.maxRacingLineDistance && AI->racingLineDistance() > constraints.maxDistance) return true;
    return constraints.maxDriftingTime && AI->driftingTime() > constraints.maxTime;
}

// Runs one trial with the line as it stands and leaves the outcome in currentTime: the total time
// if it finished, a time above previousTime if it was too slow, infinity if it failed. The line is
// saved only in the first case.
engine::Routine BaseMachineLearning::ExecuteTrial() {
    // A scripted function can stand in for the drive; it saves on a finite time that equals or
    // beats previousTime.
    if (scriptedTrial) {
        co_await engine::WaitForPhysicsStep();
        currentTime = racingLine ? scriptedTrial(*racingLine) : kInfinity;
        if (std::isfinite(currentTime) && currentTime <= previousTime) FinalizeTrial();
        co_return;
    }
    AI = GetAI(AIRigidbody.get());
    if (!AI) {
        currentTime = kInfinity;
        co_return;
    }
    // The car is moved while inactive and woken a second later; timing is reset after that, so the
    // wait does not count.
    ActivateRigidBody(false);
    PrepareTrial();
    co_await engine::WaitForSeconds(1.0f);
    ActivateRigidBody(true);
    BaseCheckpointManager* manager = BaseCheckpointManager::instance();
    manager->Reset();
    currentTime = -1.0f;
    stuckTime = 0.0f;
    engine::Rigidbody* body = AIRigidbody.get();
    while (manager->GetLastCompletedLap(body) + 1 < manager->laps) {
        co_await engine::WaitForPhysicsStep();
        // Until the last crossing this is the running time, afterwards the fixed total, so the
        // final pass leaves the exact result.
        if (const std::optional<float> total = manager->GetTotalTime(body)) currentTime = *total;
        // Stops as soon as the trial can no longer match the best time. In the reference trial and
        // the recovery previousTime is infinite, so they are not cut short here.
        if (currentTime > previousTime) co_return;
        // Counts unbroken slow time; one step at speed 1 or more clears it.
        stuckTime = body->velocity().magnitude() < kStuckSpeed ? stuckTime + engine::Time::fixedDeltaTime() : 0.0f;
        const std::optional<float> start = manager->GetStartTime(body);
        if (start && engine::Time::fixedTime() - *start > kGraceSeconds && TrialFailed()) {
            currentTime = kInfinity;
            co_return;
        }
    }
    FinalizeTrial();
}

// Turns a failed reference into one that finishes: it scales down the sectors around the place
// where the car ended and tries again until a trial gives a finite time.
engine::Routine BaseMachineLearning::RecoverGoodModifiers() {
    while (!std::isfinite(currentTime)) {
        if (!AI || !racingLine) {
            Debug::LogError("Sector tuning: no car with a racing AI to recover; the tuning run ends", this);
            EndRun();
            co_return;
        }
        std::vector<TrackSector>& sectors = racingLine->sectors();
        const int n = static_cast<int>(sectors.size());
        int k = racingLine->GetSectorIndex(AI->trackPercentage());
        if (k < 0) k = n - 1;
        // The sector itself gets the strongest cut, two neighbours on each side get milder ones.
        // The double remainder wraps negative indices: with 10 sectors and k = 0, offsets -1 and
        // -2 give 9 and 8. With fewer than five sectors, one is scaled more than once.
        const std::pair<int, float> scales[] = {{0, 0.8f}, {-1, 0.82f}, {1, 0.82f}, {-2, 0.88f}, {2, 0.88f}};
        for (const auto& [offset, factor] : scales) {
            TrackSector& s = sectors[static_cast<std::size_t>(((k + offset) % n + n) % n)];
            s.gripModifier *= factor;
            s.decelerationModifier *= factor;
            s.lookAheadDistance *= factor;
        }
        co_await ExecuteTrial();
        if (ended_) co_return;
    }
}

engine::Routine BaseMachineLearning::InitBaseMachineLearning() {
    if (AIRigidbody) {
        originalPosition = AIRigidbody->gameObject()->transform()->position() + Vector3(0.0f, 1.0f, 0.0f);
        originalRotation = AIRigidbody->gameObject()->transform()->rotation();
    }
    AddCheckpointsIfFew();
    BaseCheckpointManager::instance()->Reset();
    // Infinity as the time to beat lets the reference trial run its full length and save if it
    // finishes.
    currentTime = previousTime = kInfinity;
    co_await ExecuteTrial();
    if (ended_) co_return;
    co_await RecoverGoodModifiers();
    GetInitialStep();
}

engine::Routine BaseMachineLearning::TestParameter(int sector, Parameter parameter) { co_await TestParameter(sector, parameter, false); }

// Moves one parameter step by step while the time gets no worse, then undoes the last step. From
// 60 s, trials of 59, 58 and 58.5 keep two steps, take back the third and leave 58 as the time to
// beat. consecutiveGoodLaps tells the caller whether a step was kept.
engine::Routine BaseMachineLearning::TestParameter(int sector, Parameter parameter, bool backwards) {
    consecutiveGoodLaps = 0;
    float step = backwards ? -StepOf(parameter) : StepOf(parameter);
    for (;;) {
        previousTime = currentTime;
        TrackSector& s = racingLine->sectors()[static_cast<std::size_t>(sector)];
        ModifierOf(s, parameter) += step;
        // A value at zero or below is not driven; its step is undone after the loop like that of a
        // slower trial.
        if (s.gripModifier < kTinyPositive || s.lookAheadDistance < kTinyPositive) break;
        co_await ExecuteTrial();
        if (ended_) co_return;
        if (currentTime > previousTime) break;
        if (++consecutiveGoodLaps == kBoostAfter) {
            // Back to 1, not 0, since 0 would mean that no step was kept. The next enlargement
            // comes after nine more good trials.
            consecutiveGoodLaps = 1;
            step *= 10.0f;
        }
    }
    currentTime = previousTime;
    ModifierOf(racingLine->sectors()[static_cast<std::size_t>(sector)], parameter) -= step;
    // The opposite direction is tried when the first forward step already failed; the flag limits
    // this to a single extra call.
    if (backwards || consecutiveGoodLaps > 0) co_return;
    co_await TestParameter(sector, parameter, true);
}

engine::Routine BaseMachineLearning::FinishTuning() {
    // The trials that kept a change have already saved the line, so the object can go.
    if (racingLine) engine::Destroy(racingLine.get());
    co_await engine::NextFrame();
    if (AI && AIRigidbody) {
        AI->racingLineFiles.clear();
        AI->Init(AIRigidbody.get());
    }
    running_ = false;
    ended_ = true;
    engine::Application::Quit();
}

engine::Routine BaseMachineLearning::ExecuteBaseMachineLearning() {
    co_await InitBaseMachineLearning();
    while (!ended_) {
        bool changed[3] = {false, false, false};
        const int sectors = racingLine ? static_cast<int>(racingLine->sectors().size()) : 0;
        for (int i = 0; i < sectors; ++i) {
            currentSector = i;
            for (int p = 0; p < 3; ++p) {
                co_await TestParameter(i, static_cast<Parameter>(p));
                if (ended_) co_return;
                if (consecutiveGoodLaps > 0) changed[p] = true;
            }
        }
        // A parameter with no gain in a whole pass is refined: its step falls to a tenth, for
        // example from 0.1 to 0.01.
        for (int p = 0; p < 3; ++p)
            if (!changed[p]) StepOf(static_cast<Parameter>(p)) /= 10.0f;
        ++iterationCounter;
        // For ordinary step values the tiny subtraction is lost in rounding and floor equals
        // stepValue. As the steps were reduced just above, one full pass without a gain ends the
        // tuning if stepValue is positive.
        const float floor = stepValue - kTinyPositive;
        if (!changed[0] && !changed[1] && !changed[2] && gripStep < floor && decelerationStep < floor && lookAheadStep < floor) {
            co_await FinishTuning();
            co_return;
        }
    }
}

void BaseMachineLearning::OnDevPanel() {
    using engine::GUI;
    engine::GUISkin* previous = GUI::skin;
    if (skin) GUI::skin = skin;
    DrawPanel();
    GUI::skin = previous;
}

void BaseMachineLearning::DrawPanel() {
    using engine::GUI;
    using engine::Rect;
    auto left = [](float y) { return Rect(40.0f, y, 170.0f, 30.0f); };
    auto right = [](float y) { return Rect(210.0f, y, 170.0f, 30.0f); };
    GUI::Box(Rect(10.0f, 100.0f, 400.0f, 330.0f), engine::GUIContent());
    BaseCheckpointManager* manager = BaseCheckpointManager::instance();
    if (!running_) {
        // Filled once from the current values; from then on each field keeps its own text while it
        // is edited.
        if (fieldTexts_.empty()) fieldTexts_ = {Text(manager ? manager->laps : 0), Text(simulationSpeedMultiplier), Text(stepValue),
                                                Text(constraints.maxDistance), Text(constraints.maxTime)};
        GUI::Label(left(130.0f), "Number of Laps: ");
        const std::string laps = GUI::TextField(right(130.0f), fieldTexts_[0]);
        int lapCount = 0;
        if (laps != fieldTexts_[0] && engine::NumberText::TryParse(fieldTexts_[0] = laps, lapCount) && manager) manager->laps = lapCount;
        GUI::Label(left(160.0f), "Simulation Speed: ");
        FloatField(right(160.0f), fieldTexts_[1], simulationSpeedMultiplier, 1.0f, MaxTimeScale());
        GUI::Label(left(190.0f), "Step Value: ");
        FloatField(right(190.0f), fieldTexts_[2], stepValue, -kInfinity, kInfinity);
        constraints.maxRacingLineDistance = GUI::Toggle(left(220.0f), constraints.maxRacingLineDistance, "Max Racing Line Distance: ");
        FloatField(right(220.0f), fieldTexts_[3], constraints.maxDistance, 1.0f, 100.0f);
        constraints.maxDriftingTime = GUI::Toggle(left(250.0f), constraints.maxDriftingTime, "Max Drifting Time: ");
        FloatField(right(250.0f), fieldTexts_[4], constraints.maxTime, 1.0f, 100.0f);
        constraints.allowRespawn = GUI::Toggle(left(280.0f), constraints.allowRespawn, "Allow Respawn");
        constraints.allowOutOfTrack = GUI::Toggle(right(280.0f), constraints.allowOutOfTrack, "Allow Out of Track");
        GUI::Label(left(310.0f), "Track Information File: ");
        openFile = GUI::TextField(right(310.0f), openFile);
        GUI::Label(left(340.0f), "Save Changes to File: ");
        saveFile = GUI::TextField(right(340.0f), saveFile);
        // The button is drawn once both names are filled in. A failed start leaves running_ false,
        // so this editing panel stays.
        if (!openFile.empty() && !saveFile.empty() && GUI::Button(right(370.0f), "Start Trial")) StartTrial();
        return;
    }
    // Fixed captions built once: the running panel draws every frame.
    static const engine::GUIContent kReferenceLap("Reference Lap");
    static const engine::GUIContent kIterations("Iterations: ");
    static const engine::GUIContent kCurrentSector("Current Sector: ");
    static const engine::GUIContent kSectorGrip("Sector Grip: ");
    static const engine::GUIContent kSectorDeceleration("Sector Deceleration: ");
    static const engine::GUIContent kSectorLookAhead("Sector Look Ahead: ");
    static const engine::GUIContent kBestTimeSeconds("Best Time (seconds): ");
    static const engine::GUIContent kCurrentTime("Current Time: ");
    if (currentSector < 0) {
        GUI::Label(left(130.0f), kReferenceLap);
    } else {
        const int count = racingLine ? static_cast<int>(racingLine->sectors().size()) : 0;
        GUI::Label(left(130.0f), kIterations);
        GUI::Label(right(130.0f), Text(iterationCounter));
        GUI::Label(left(160.0f), kCurrentSector);
        GUI::Label(right(160.0f), Text(currentSector + 1) + " / " + Text(count));
        // The line may be gone by now, since FinishTuning destroys it before the application
        // quits.
        if (racingLine && currentSector < count) {
            const TrackSector& s = racingLine->sectors()[static_cast<std::size_t>(currentSector)];
            GUI::Label(left(190.0f), kSectorGrip);
            GUI::Label(right(190.0f), Text(s.gripModifier));
            GUI::Label(left(220.0f), kSectorDeceleration);
            GUI::Label(right(220.0f), Text(s.decelerationModifier));
            GUI::Label(left(250.0f), kSectorLookAhead);
            GUI::Label(right(250.0f), Text(s.lookAheadDistance));
        }
    }
    GUI::Label(left(310.0f), kBestTimeSeconds);
    // The time to beat is also the best so far; it is still infinite during the reference phase.
    GUI::Label(right(310.0f), Text(previousTime));
    GUI::Label(left(340.0f), kCurrentTime);
    GUI::Label(right(340.0f), Text(currentTime));
}
