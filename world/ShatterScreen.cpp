/*
 * Runs a breakable object from its first hit to its removal. Collision and trigger callbacks both
 * lead to OnCarHit, which swaps the models and sets destroyed; that flag shuts out further hits
 * and lets OnFrame begin its wait and fade. Start prepares what the fade changes: one material
 * shared by the pieces, or the separate materials of their trails. PreloadEffects sends a muted
 * copy down the same path, and that copy removes itself at the end of its fade.
 */
#include "world/ShatterScreen.h"

#include <algorithm>
#include <string>

#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "multiplayer/NetworkRigidbody.h"
#include "session/GameSession.h"
#include "startup/SceneParameters.h"
#include "world/LevelCar.h"

using engine::Vector3;

engine::Collider* ShatterScreen::collider() {
    if (!_collider) _collider = GetComponent<engine::Collider>();
    return _collider.get();
}

engine::AudioSource* ShatterScreen::audio() {
    if (!_audio) _audio = GetComponent<engine::AudioSource>();
    return _audio.get();
}

void ShatterScreen::OnStart() {
    if (pieces.empty()) return;
    engine::Renderer* first = pieces.front().get();
    // The first piece decides for all of them: with a trail on it the trails are faded, otherwise
    // the shared material is.
    if (first && first->GetComponent<engine::TrailRenderer>()) {
        hasTrailRenderer = true;
        // One slot per piece; a piece without a trail leaves its slot null, which OnFrame skips.
        trails.assign(pieces.size(), nullptr);
    } else if (first && first->sharedMaterial()) {
        // Working on a copy keeps the fade out of the source material, and sharing that copy lets
        // a single SetFloat fade all the pieces.
        m = std::make_shared<engine::Material>(*first->sharedMaterial());
        const SceneParameters* parameters = SceneParameters::Instance();
        if (parameters && parameters->cubmap && m->HasProperty("_Cube")) m->SetTexture("_Cube", parameters->cubmap);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        engine::Renderer* piece = pieces[i].get();
        if (!piece) continue;
        if (hasTrailRenderer) {
            if (auto* trail = piece->GetComponent<engine::TrailRenderer>()) {
                trail->material();   // its own copy
                trails[i] = trail;
            }
        } else if (m) {
            piece->SetSharedMaterial(m);
        }
    }
}

void ShatterScreen::OnCarHit(engine::GameObject*, NetworkRigidbody* owner) {
    if (destroyed) return;
    if (engine::GameObject* intact = shatter.get()) intact->SetActive(false);
    if (engine::GameObject* broken = breakableShatter.get()) broken->SetActive(true);
    if (engine::Collider* c = collider()) c->SetEnabled(false);
    destroyed = true;
    if (engine::AudioSource* a = audio()) a->Play();
    // The position is taken now, while the owner travels as a reference that is looked at again
    // after the delay.
    if (tntEfeect) StartRoutine(pushCars(transform()->position(), owner, 0.1f));
}

float ShatterScreen::PushStrength(float d) const {
    const float range = tntMaxRadius - tntMinRadius;
    // Equal (or crossed) radii: full strength up to the outer radius, none beyond.
    if (!(range > 0.0f)) return d <= tntMaxRadius ? 1.0f : 0.0f;
    // With radii 10 and 20, a distance of 5 gives 1, 15 gives 0.5 and 20 or more gives 0.
    return engine::Mathf::Clamp(tntMaxRadius - d, 0.0f, range) / range;
}

engine::Routine ShatterScreen::pushCars(Vector3 effectPos, engine::Ref<NetworkRigidbody> owner, float delay) {
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    // The session is fetched after the wait, because it may have ended in the meantime.
    GameSession* session = GameSession::Instance.get();
    if (!session) co_return;
    for (const engine::Ref<NetworkRigidbody>& entry : session->cars) {
        NetworkRigidbody* car = entry.get();
        if (!car) {
            Debug::LogError("car is null ");
            continue;
        }
        const Vector3 p = car->transform()->position();
        const float d = Vector3::Distance(p, effectPos);
        // Very close to the centre the direction is unreliable, so the blast is taken to come from
        // straight below and the car goes straight up.
        const Vector3 u = d < 0.5f ? Vector3::down() : (effectPos - p).normalized();
        const float s = PushStrength(d) * (owner && car == owner.get() ? tntForceOnOwner : tntForce);
        // The push is up plus away from the blast. A car at (15, 0, 0) with the blast at the
        // origin, default radii and force 1 gets (0.5, 0.5, 0), applied one unit toward the blast
        // so that the car also spins. VelocityChange ignores mass, so heavy and light cars react
        // alike.
        if (engine::Rigidbody* body = car->rigidbody())
            body->AddForceAtPosition((Vector3::up() - u) * s, p + u, engine::ForceMode::VelocityChange);
    }
}

void ShatterScreen::OnFrame() {
    if (!destroyed) return;
    const float dt = engine::Time::deltaTime();
    elapsed1 += dt;
    if (elapsed1 < fadeAfter) return;
    // The step is a share of the whole fade: a frame of 0.02 s with fadeTime 0.5 adds 0.04, and
    // elapsed2 reaches 1 after about 25 such frames.
    const float step = dt / fadeTime;
    elapsed2 += step;
    if (m) m->SetFloat("_FresnelPower", from + (to - from) * elapsed2);
    if (hasTrailRenderer) {
        for (const auto& ref : trails) {
            engine::TrailRenderer* trail = ref.get();
            if (!trail || !trail->sharedMaterial()) continue;
            engine::Color c = trail->sharedMaterial()->color();
            // Each channel loses the same amount, so darker ones reach zero early and are held
            // there. Alpha is left as it is.
            c.r = std::max(0.0f, c.r - step);
            c.g = std::max(0.0f, c.g - step);
            c.b = std::max(0.0f, c.b - step);
            trail->sharedMaterial()->SetColor(c);
        }
    }
    if (elapsed2 >= 1.0f) engine::Destroy(gameObject());
}

void ShatterScreen::OnHit(const engine::Collision& collision) {
    if (NetworkRigidbody* car = LevelCar::NetworkCarOf(collision.collider)) OnCarHit(car->gameObject(), car);
}

void ShatterScreen::OnZoneEnter(engine::Collider* other) {
    if (NetworkRigidbody* car = LevelCar::NetworkCarOf(other)) OnCarHit(car->gameObject(), car);
}

void ShatterScreen::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(shatter);
    map.Remap(breakableShatter);
    for (auto& p : pieces) map.Remap(p);
    for (auto& t : trails) map.Remap(t);
    // Dropping the cached components makes a copied object look up its own instead of using those
    // of its source.
    _collider = nullptr;
    _audio = nullptr;
}

// ---- PreloadEffects

void PreloadEffects::OnStart() {
    flame_preload = engine::Resources::LoadTemplate("CarFlames");
    const std::string name = EncryptedPlayerPrefs::GetString("EffectPrefab", "TNT");
    engine::GameObject* child = ZDUtiles::findChildByName(gameObject(), name, false);
    if (!child) {
        Debug::LogError(name + " not found !!");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(child, child->transform()->position(), child->transform()->rotation());
    copy->SetActive(true);
    auto* screen = copy->GetComponent<ShatterScreen>();
    auto* sound = copy->GetComponent<engine::AudioSource>();
    // OnCarHit would accept a missing sound, but the volume has to be set here; an unsuitable copy
    // is destroyed so that it does not stay in the scene.
    if (!screen || !sound) {
        Debug::LogError("PreloadEffects : " + name + " needs a ShatterScreen and an audio source");
        engine::Destroy(copy);
        return;
    }
    // Muting must come first, because OnCarHit starts the sound at once.
    sound->volume = 0.0f;
    screen->OnCarHit(nullptr, nullptr);
}
