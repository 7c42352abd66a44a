#pragma once
// The garage: the line-up of three procedural cars on the carousel, their garage models,
// the main camera, the ceiling lights and the garage's shutter and transition templates.
class UIGridSelected;

namespace content {

void RegisterGarageScene();
// The garage's own objects; "MainmenuGarage" builds them. Returns the car carousel.
UIGridSelected* BuildGarageScene();

} // namespace content
