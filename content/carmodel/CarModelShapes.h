#pragma once
// The catalogue's car shapes: the measures the car model generator builds a body and its
// wheels from. Lengths in metres, in the car's frame (x right, y up, z forward, ground at 0).
#include <string>
#include <vector>

namespace content {

struct CarShape {
    std::string id;      // the catalogue's car id
    std::string asset;   // the model asset the garage and the session load
    float length = 4.2f;
    float width = 1.8f;
    float sill = 0.3f;          // underside of the body panels
    float noseHeight = 0.72f;   // top of the nose
    float beltHeight = 0.85f;   // bonnet's back, boot's front: where the cabin stands
    float tailHeight = 0.8f;    // top of the tail
    float roofHeight = 1.3f;
    float cabinWidth = 0.86f;   // the cabin's half width at its base, a share of the body's half width
    float roofWidth = 0.74f;    // the roof's half width, a share of the body's half width
    float screenBase = 0.45f;   // z of the windscreen's foot, a share of the half length
    float roofFront = 0.05f;    // z where the roof starts, a share of the half length
    float roofBack = -0.45f;    // z where the roof ends
    float rearBase = -0.62f;    // z of the rear window's foot
    float planTaper = 0.12f;   // how much the plan narrows at nose and tail, a share of the half width
    float wheelRadius = 0.35f;
    float wheelWidth = 0.26f;
    float halfTrack = 0.8f;
    float halfWheelbase = 1.3f;
};

// Every catalogue car's shape, in catalogue order.
const std::vector<CarShape>& CarShapes();
// The shape of a model by its asset or car id; a quality suffix ("_MED", "_LOW", "(Clone)")
// is ignored. Unknown names get the first car's shape.
const CarShape& CarShapeFor(const std::string& name);

} // namespace content
