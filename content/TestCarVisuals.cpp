/*
 * Gives a car visible wheels, a steering-wheel node, an exhaust fire node and its sound sources.
 * Each piece is a child object of the car, and most are handed by reference to the components that
 * use them: CarVisuals for the moving parts, CarSound for the running noises. All clips are
 * silent, so the sound code has real sources to work on while nothing is heard. The car's layer
 * and body collider must be set beforehand, because both are read here.
 */
#include "content/TestCarVisuals.h"

#include <memory>
#include <string>

#include "car/vehicle/CarSound.h"
#include "car/vehicle/CarSound_p.h"
#include "car/vehicle/CarVisuals.h"
#include "car/vehicle/ControlAudioVolumeKavo.h"
#include "car/vehicle/SkidChange.h"
#include "car/vehicle/Turbo.h"
#include "car/vehicle/UlvekCarControl.h"
#include "content/carmodel/CarModelMesh.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using engine::Vector3;

namespace content {
namespace {

// Pivots sit a little outside the tyres (x = +-0.82 m against the tyres' +-0.8 m), so the
// visuals' sideways offset is not zero; suspension parts sit inboard at +-0.6 m.
constexpr float kPivotX = 0.82f;
constexpr float kSuspX = 0.6f;
// This and the wheel radius repeat the values in TestCar.cpp; change them together, or the drawn
// wheels no longer match the physical ones.
constexpr float kHalfWheelbase = 1.3f;
constexpr float kWheelRadius = 0.35f;
constexpr float kWheelWidth = 0.26f;

// The layer is copied once from the parent, so a later change of the car's layer does not reach
// these children.
engine::GameObject* Child(engine::Transform* parent, const std::string& name, Vector3 local) {
    auto* g = engine::GameObject::Create(name);
    g->SetLayer(parent->gameObject()->layer());
    g->transform()->SetParent(parent, false);
    g->transform()->SetLocalPosition(local);
    return g;
}

std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    return engine::AudioClip::Create(name, 4410, 1, 44100);   // 0.1 s of silence
}

// The source loops but stays silent until something plays it. The clip gets the same name as the
// object.
engine::AudioSource* Source(engine::GameObject* car, const std::string& name, bool control) {
    auto* g = Child(car->transform(), name, Vector3::zero());
    auto* s = g->AddComponent<engine::AudioSource>();
    s->clip = Clip(name);
    s->playOnAwake = false;
    s->loop = true;
    if (control) g->AddComponent<ControlAudioVolumeKavo>();
    return s;
}

// The mesh hangs under the pivot and follows it, while the suspension part hangs directly under
// the car and moves independently of the pivot.
void Wheel(engine::GameObject* car, CarVisuals* v, const char* tag, Vector3 pivotAt, Vector3 suspAt,
           const std::shared_ptr<engine::Mesh>& mesh) {
    auto* pivot = Child(car->transform(), std::string("Pivot") + tag, pivotAt);
    auto* m = Child(pivot->transform(), std::string("Mesh") + tag, Vector3::zero());
    // x runs along the axle and takes the width; y and z both take the radius, which keeps the
    // wheel round.
    m->transform()->SetLocalScale(Vector3(kWheelWidth, kWheelRadius, kWheelRadius));
    m->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    m->AddComponent<engine::MeshRenderer>();
    auto* susp = Child(car->transform(), std::string("Susp") + tag, suspAt);
    // Comparing the raw const char* with == would compare addresses, not letters.
    const std::string t = tag;
    engine::Ref<engine::Transform>* pivots[4] = {&v->PivotFL, &v->PivotFR, &v->PivotRL, &v->PivotRR};
    engine::Ref<engine::Transform>* meshes[4] = {&v->MeshFL, &v->MeshFR, &v->MeshRL, &v->MeshRR};
    engine::Ref<engine::Transform>* susps[4] = {&v->SuspFL, &v->SuspFR, &v->SuspRL, &v->SuspRR};
    // The index fits all three tables, which share the order FL, FR, RL, RR: "RL" gives 2 and
    // fills PivotRL, MeshRL and SuspRL. Any unknown tag ends up as RR.
    const int i = t == "FL" ? 0 : t == "FR" ? 1 : t == "RL" ? 2 : 3;
    *pivots[i] = pivot->transform();
    *meshes[i] = m->transform();
    *susps[i] = susp->transform();
}

} // namespace

void AddTestCarVisualsAndSound(engine::GameObject* car) {
    auto* v = car->AddComponent<CarVisuals>();
    // One mesh serves all four wheels, so an edit to it shows on each of them.
    const auto mesh = BuildWheelMesh(5, 1);
    const float z = kHalfWheelbase;
    Wheel(car, v, "FL", Vector3(-kPivotX, 0, z), Vector3(-kSuspX, 0, z), mesh);
    Wheel(car, v, "FR", Vector3(kPivotX, 0, z), Vector3(kSuspX, 0, z), mesh);
    Wheel(car, v, "RL", Vector3(-kPivotX, 0, -z), Vector3(-kSuspX, 0, -z), mesh);
    Wheel(car, v, "RR", Vector3(kPivotX, 0, -z), Vector3(kSuspX, 0, -z), mesh);
    v->SteeringWheel = Child(car->transform(), "SteeringWheel", Vector3(-0.4f, 0.9f, 0.3f))->transform();
    // A car without a body box is accepted; the list is then left as it is.
    if (auto* body = car->GetComponent<engine::BoxCollider>()) v->ignoredColliders.emplace_back(body);

    // z = -2.1 is the rear face of the test car's 4.2 m long body box.
    auto* fire = Child(car->transform(), "fire", Vector3(0.4f, 0.3f, -2.1f));
    // Set up by hand because Source would place it at the car's origin and make it loop.
    auto* pop = fire->AddComponent<engine::AudioSource>();
    pop->clip = Clip("pop");
    pop->playOnAwake = false;
    fire->AddComponent<ControlAudioVolumeKavo>();
    // Starts switched off; CarVisuals gets the reference so that it can reach the inactive node.
    fire->SetActive(false);
    v->accelerateFire = fire;

    auto* mainAudio = Source(car, "Audio", true);
    // Source turned looping on, which this one must not have.
    mainAudio->loop = false;

    auto* sound = car->AddComponent<CarSound>();
    sound->EngineAudio = Source(car, "EngineAudio", true);
    sound->EngineExtraAudio = Source(car, "EngineExtraAudio", true);
    sound->TransmissionAudio = Source(car, "TransmissionAudio", true);
    sound->VelocityAudio = Source(car, "VelocityAudio", true);
    sound->SkidAudio = Source(car, "SkidAudio", true);
    sound->OffroadAudio = Source(car, "OffroadAudio", true);
    sound->BodyDragAudio = Source(car, "BodyDragAudio", true);
    // The three contact sounds are bare clips without a source of their own, unlike the looping
    // noises above.
    sound->WheelBumpAudio = Clip("bump");
    sound->BodyImpactAudio = Clip("impact");
    sound->BodyScratchAudio = Clip("scratch");

    car->AddComponent<CarSound_p>();
    // Takes the CarVisuals made at the top, so that has to exist by now.
    car->AddComponent<SkidChange>()->carVisuals = v;
    auto* turbo = car->AddComponent<Turbo>();
    turbo->Turbosound = Clip("turbo");
}

} // namespace content
