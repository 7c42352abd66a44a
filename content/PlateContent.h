#pragma once
// Number plates as content: the regions with their plate templates and flag pictures, the
// plate anchors of the cars, the scenes' region lists and the garage's plate screen.
namespace engine {
class GameObject;
class Camera;
}

namespace content {

constexpr int kLayerPlane = 27;   // plates on cars, clicked through the scene camera

// Registers the plate templates, the flag pictures and the plate screen. Safe to call again.
void RegisterPlateContent();
// Gives a car its plate anchors under its "PlateAnchor" (back) and "PlateAnchorFront"
// children: wide ones, or tall ones for the cars built that way.
void AddPlateAnchors(engine::GameObject* car);
// A waving flag of the player's country on a race car's tail.
void AddCarFlag(engine::GameObject* car);
// The scene's region list ("NumbersPlates"), under parent when given; with buttons its plates
// open the plate screen when clicked (the garage's).
engine::GameObject* AddPlateRegions(bool buttons, engine::GameObject* parent = nullptr);
// Lets camera draw the plates and pass clicks on them.
void AddPlateClicks(engine::Camera* camera);
// The garage walls' flags, sharing one material.
void AddGarageFlags();

} // namespace content
