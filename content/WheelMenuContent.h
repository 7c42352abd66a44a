#pragma once
// The steering-wheel set-up as scenes carry it, the force-feedback generator on the cars,
// and the fake wheel of --fake-wheel.
namespace engine {
class GUISkin;
class GameObject;
class Transform;
}

namespace content {

// An object "WheelMenu" with the set-up window (M opens it once a wheel is attached).
engine::GameObject* AddWheelMenu();
// The look of the wheel windows: the immediate-mode default in the theme's font and colours.
engine::GUISkin* WheelSkin();
// The car's force-feedback generator on its two front wheels.
void AddFFBGenerator(engine::GameObject* car, engine::Transform* frontLeft, engine::Transform* frontRight);

// Installs one scripted wheel, "Virtual Wheel" (product 1234), driven by the mouse: X follows
// it across the window, the left button presses the accelerating pedal, the right the other.
void InstallFakeWheel();

} // namespace content
