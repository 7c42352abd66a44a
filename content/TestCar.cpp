#include "content/TestCar.h"

#include "car/vehicle/CarSettings.h"
#include "car/vehicle/CarWheel.h"
#include "car/vehicle/Halvori4WheelCollider.h"
#include "car/vehicle/UlvekCarControl.h"
#include "content/CameraRigContent.h"
#include "content/CarEffects.h"
#include "content/PhysicsLayers.h"
#include "content/TestCarAssists.h"
#include "content/TestCarVisuals.h"
#include "content/WheelMenuContent.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using engine::Vector3;

namespace content {
namespace {

// The test car's own constants (no car content gives them):
//   body: 1500 kg, box 1.8 x 0.6 x 4.2 m centred 0.5 m above the wheel mounts, so its bottom
//         (0.2 m above the mounts) stays clear of the wheel rays, which point down from them;
//   centre of mass: marker 0.2 m above the mounts, on the centre line;
//   wheels: mounts at x = +-0.8 m, z = +-1.3 m (track 1.6 m, wheelbase 2.6 m), centre offset 0,
//           radius 0.35 m, suspension travel 0.2 m, wheel mass 20 kg,
//           spring 7500 (damper 4500, target 0.5, unused by the scripted wheel).
// With these the spring term settles each wheel about 0.1 m into its travel (the car's
// origin about 0.45 m above the ground) and the suspension is well damped at a 0.02 s step.
constexpr float kMass = 1500.0f;
constexpr Vector3 kBodySize{1.8f, 0.6f, 4.2f};
constexpr Vector3 kBodyCenter{0.0f, 0.5f, 0.0f};
constexpr Vector3 kCenterOfMass{0.0f, -0.25f, 0.0f};
constexpr float kHalfTrack = 0.8f;
constexpr float kHalfWheelbase = 1.3f;
constexpr float kWheelRadius = 0.35f;
constexpr float kSuspensionDistance = 0.2f;
constexpr float kWheelMass = 20.0f;
constexpr float kSpring = 7500.0f;
constexpr float kDamper = 4500.0f;
constexpr float kTargetPosition = 0.5f;

CarWheel* Wheel(engine::GameObject* car, const char* name, Vector3 local) {
    auto* g = engine::GameObject::Create(name);
    g->SetLayer(car->layer());
    g->transform()->SetParent(car->transform(), false);
    g->transform()->SetLocalPosition(local);
    auto* collider = g->AddComponent<Halvori4::WheelCollider>();
    collider->SetRadius(kWheelRadius);
    collider->SetSuspensionDistance(kSuspensionDistance);
    collider->SetMass(kWheelMass);
    collider->SetSuspensionSpring(std::make_shared<Halvori4::JointSpring>(kSpring, kDamper, kTargetPosition));
    return g->AddComponent<CarWheel>();
}

// Built without running any lifecycle: hold = deactivated until the caller activates it.
engine::GameObject* MakeCar(const TestCarOptions& options, bool hold) {
    RegisterPhysicsLayers();
    auto* car = engine::GameObject::Create("TestCar");
    if (hold) car->SetActive(false);
    car->SetLayer(kLayerCarBody);
    auto* rb = car->AddComponent<engine::Rigidbody>();
    rb->SetMass(kMass);
    auto* body = car->AddComponent<engine::BoxCollider>();
    body->SetSize(kBodySize);
    body->SetCenter(kBodyCenter);
    auto* control = car->AddComponent<UlvekCarControl>();
    if (options.carSettings) car->AddComponent<CarSettings>();

    auto* marker = engine::GameObject::Create("CenterOfMass");
    marker->transform()->SetParent(car->transform(), false);
    marker->transform()->SetLocalPosition(kCenterOfMass);
    control->CenterOfMass = engine::Ref<engine::GameObject>(marker);

    control->WheelFL = engine::Ref<CarWheel>(Wheel(car, "WheelFL", Vector3(-kHalfTrack, 0, kHalfWheelbase)));
    control->WheelFR = engine::Ref<CarWheel>(Wheel(car, "WheelFR", Vector3(kHalfTrack, 0, kHalfWheelbase)));
    control->WheelRL = engine::Ref<CarWheel>(Wheel(car, "WheelRL", Vector3(-kHalfTrack, 0, -kHalfWheelbase)));
    control->WheelRR = engine::Ref<CarWheel>(Wheel(car, "WheelRR", Vector3(kHalfTrack, 0, -kHalfWheelbase)));
    AddFFBGenerator(car, control->WheelFL->transform(), control->WheelFR->transform());
    if (options.visualsAndSound) AddTestCarVisualsAndSound(car);
    if (options.assists) AddTestCarAssists(car);
    if (options.physicsPresets) AddTestCarPresets(car);
    if (options.effects) AddCarEffects(car);
    AddCarCameras(car);
    return car;
}

} // namespace

engine::GameObject* BuildTestCar(Vector3 position, engine::Quaternion rotation, const TestCarOptions& options) {
    engine::GameObject* car = MakeCar(options, true);
    car->transform()->SetPosition(position);
    car->transform()->SetRotation(rotation);
    car->SetActive(true);
    return car;
}

void RegisterTestCarTemplate() {
    engine::Resources::RegisterTemplate("Cars/TestCar", [] { return MakeCar({}, false); });
}

} // namespace content
