#pragma once
// The paintable car body every car model carries, built by the car model generator from the
// car's shape: body panels that take decals, glass decals pass through, an underbody that
// shadows them, lights, wheels turning with the car's wheel colliders, wheel, prop,
// number-plate and wheel-effect anchors; and the fittings' templates (wheels, props,
// effects, animated materials).
namespace engine {
class GameObject;
}

namespace content {

struct CarShape;

// Adds the body under a car object that has a TextureProjector and prepares the projector.
// The shape is the catalogue car's the object is named after (see CarShapeFor).
void AddPaintableBody(engine::GameObject* car);
void AddPaintableBody(engine::GameObject* car, const CarShape& shape);
void RegisterPaintableCarContent();

} // namespace content
