#pragma once
// The shutter that closes over the screen before a goal replay and opens on it: a happy or
// sad face in the viewer's team colour; its animation's events switch the main camera off,
// the replay camera on (placing the replay's ball), and finally destroy the shutter.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "replay/FootballTeam.h"

class FootballGoal;
class GameSession;

class ReplayShutterAnimationEvent : public engine::Behaviour {
public:
    // The shutter that exists now; while it does, no second goal sequence starts.
    static engine::Ref<ReplayShutterAnimationEvent> Instance;

    engine::Ref<engine::GameObject> sad, happy, redHappy, redSad, blueHappy, blueSad;
    bool callEvent = true;
    engine::Ref<GameSession> replaySession;

    ReplayShutterAnimationEvent();
    // Chooses the face for the viewer's team and the scoring team.
    void Init(GameSession* session, FootballGoal* goal, FootballTeam myTeam, FootballTeam byTeam);
    // Animation events.
    void disableMainCamera();
    void enableReplayCameraEvent();
    engine::Routine enableReplayCamera();
    void OnShutterAnimationEvent();
    void OnBlockerClicked();

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
