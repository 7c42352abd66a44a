#pragma once
// The garage: the line-up of procedural cars on the carousel, their garage models, the camera
// rig, the ceiling lights and the garage's shutter and transition templates.
class CameraRotate;
class UIGridSelected;

namespace content {

void RegisterGarageScene();
// The garage's own objects; "MainmenuGarage" builds them. Returns the car carousel.
UIGridSelected* BuildGarageScene();
// The rig the last BuildGarageScene made.
CameraRotate* GarageRig();

} // namespace content
