#pragma once
// The ball's bounce sounds and wind: a clip per contact, louder for cars; the wind trail and
// its sound come on after a hard car hit and go off below the same speed.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class NetworkBall;
namespace engine { class AudioSource; }

class SoccerBallBouncer : public engine::Behaviour {
public:
    engine::Ref<NetworkBall> ball;
    std::vector<std::string> audioClips;
    int audioIndex = -1;
    engine::Ref<engine::AudioSource> audio;
    engine::Ref<engine::AudioSource> windAudio;
    bool enableBallSound = true;
    bool enableWind = false;
    float WindTurnOnVelocity = 40.0f;

    // The next clip in order (wrapping), played on audio when both exist.
    void playRandomAudio();
    // The volume of a contact at relative speed s, with a car or anything else.
    static float VolumeFor(bool car, float s);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnHit(const engine::Collision& collision) override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // Clips found missing, so a bounce does not look for them again.
    std::vector<std::string> missingClips_;
};
