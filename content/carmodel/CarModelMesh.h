#pragma once
// The car model generator's meshes, built from a car shape: the body (a side profile swept
// along a plan outline, with bonnet, cabin, boot and wheel arches), its glass, underbody,
// lights, and a wheel. Every face winds its front outwards.
#include <memory>

#include "content/carmodel/CarModelShapes.h"
#include "engine/Color.h"

namespace engine {
class Mesh;
}

namespace content {

struct CarModelMeshes {
    // Sub-mesh 0: the painted panels, laid on the paint texture's islands (sides, top, nose,
    // tail); sub-mesh 1: sills and lips.
    std::shared_ptr<engine::Mesh> body;
    std::shared_ptr<engine::Mesh> cabin;       // roof, window frames and pillars: the second colour
    std::shared_ptr<engine::Mesh> glass;       // windscreen, rear window, side windows
    // The panels' underside facing up, the floor pan facing down and the wheel wells.
    std::shared_ptr<engine::Mesh> underbody;
    // Sub-mesh 0: head lights, 1: tail lights, 2: grille.
    std::shared_ptr<engine::Mesh> lights;
};

// One body for every quality: the paint lands on the garage's and the race's alike.
CarModelMeshes BuildCarModelMeshes(const CarShape& shape);

// A wheel of radius 1 and width 1 round the x axis, its rim on the -x side; detail 2 is the
// full wheel, 1 and 0 have fewer segments. Sub-mesh 0: tyre,
// 1: rim spokes and hub, 2: the dark gaps between the spokes.
std::shared_ptr<engine::Mesh> BuildWheelMesh(int spokes, int detail);

// A wing on two struts, standing on y = 0.
std::shared_ptr<engine::Mesh> BuildSpoilerMesh();

// The top of the bonnet, belt line and boot at z (car frame).
float DeckHeight(const CarShape& shape, float z);
// The plan outline's half width at z.
float PlanHalfWidth(const CarShape& shape, float z);

} // namespace content
