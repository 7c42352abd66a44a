#pragma once
// The paintable car body every car model carries: body panels that take decals, a glass
// panel decals pass through, an underbody that shadows them, wheel, prop and wheel-effect
// anchors; and the fittings' templates (wheels, props, effects, animated materials).
namespace engine {
class GameObject;
}

namespace content {

// Adds the body under a car object that has a TextureProjector and prepares the projector.
void AddPaintableBody(engine::GameObject* car);
void RegisterPaintableCarContent();

} // namespace content
