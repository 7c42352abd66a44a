/*
 * Turns contacts into sounds and hard car hits into the wind effect. OnCreate finds the ball,
 * which OnStart needs to fetch the wind's audio source and switch the wind off. OnHit sets the
 * volume before the clip plays and may raise enableWind; OnFrame watches that flag and ends the
 * wind when the ball slows down.
 */
#include "session/arena/SoccerBallBouncer.h"

#include <algorithm>

#include "car/vehicle/CarVisuals.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "menus/MobileSettings.h"
#include "replay/GameManager.h"
#include "session/arena/NetworkBall.h"

// A car at speed 10 gives 0.5 and from 20 on gives 1. Anything else stays between 0.1 and 0.5:
// speed 1 gives 0.1, speed 30 gives 0.5.
float SoccerBallBouncer::VolumeFor(bool car, float s) {
    const float v = s / 20.0f;
    if (car) return std::min(v, 1.0f);
    return v < 0.1f ? 0.1f : std::min(v, 0.5f);
}

void SoccerBallBouncer::OnCreate() {
    if (!ball) ball = gameObject()->GetComponent<NetworkBall>();
    if (!audio) audio = gameObject()->GetComponent<engine::AudioSource>();
}

void SoccerBallBouncer::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(ball);
    map.Remap(audio);
    map.Remap(windAudio);
}

void SoccerBallBouncer::OnStart() {
    if (ball && ball->Wind) {
        windAudio = ball->Wind->GetComponent<engine::AudioSource>();
        ball->Wind->SetActive(false);
    }
    enableBallSound = MobileSettings::isBallSoundEnabled();
}

void SoccerBallBouncer::OnHit(const engine::Collision& collision) {
    if (!enabled() || collision.contacts.empty() || !collision.collider) return;
    engine::GameObject* root = collision.collider->transform()->root()->gameObject();
    const bool car = root->GetComponent<CarVisuals>() != nullptr;
    const float s = collision.relativeVelocity.magnitude();
    if (audio) audio->volume = VolumeFor(car, s);
    else Debug::Log("audio is null");
    if (enableBallSound) playRandomAudio();
    // The wind starts on the contact's relative speed but ends on the ball's own speed. With 40, a
    // car hit at 45 starts it, and it lasts while the ball itself moves at 40 or more.
    if (car && s > WindTurnOnVelocity && ball && ball->Wind) {
        if (windAudio) windAudio->SetEnabled(enableBallSound);
        ball->Wind->SetActive(true);
        enableWind = true;
    }
}

void SoccerBallBouncer::OnFrame() {
    // OnHit tests enabled() itself, so later hits are ignored too.
    if (GameManager::IsFullReplay) {
        SetEnabled(false);
        return;
    }
    if (!enableWind || !ball || !ball->rigidbody) return;
    if (ball->rigidbody->velocity().magnitude() < WindTurnOnVelocity) {
        if (ball->Wind) ball->Wind->SetActive(false);
        enableWind = false;
    }
}

void SoccerBallBouncer::playRandomAudio() {
    if (audioClips.empty()) return;
    // Starting from -1, three clips play as 0, 1, 2, 0. The index moves on even when a clip is
    // missing, so a bad name silences its own turn only.
    audioIndex = (audioIndex + 1) % static_cast<int>(audioClips.size());
    const std::string& name = audioClips[static_cast<std::size_t>(audioIndex)];
    if (std::find(missingClips_.begin(), missingClips_.end(), name) != missingClips_.end()) return;
    auto clip = engine::Resources::Load<engine::AudioClip>(name);
    if (!clip) missingClips_.push_back(name);
    if (!clip || !audio) return;
    audio->clip = clip;
    audio->Play();
}
