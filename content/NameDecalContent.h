#pragma once
// The player's name printed on a car's bonnet: the decals template, the car's label decal
// and the driving scenes' label renderer.

namespace engine {
class GameObject;
}

namespace content {

// Where the name sits on the paintable body (BodyShell's space): over the bonnet.
constexpr float kNameOnBonnetY = 0.85f;
constexpr float kNameOnBonnetZ = 1.3f;

void RegisterNameDecalContent();
// The name decal on the car's paintable body; nothing for a car without one.
void AddPlayerNameDecal(engine::GameObject* car);
// The renderer that label decals draw their text with.
engine::GameObject* BuildDecalLabelRenderer();

} // namespace content
