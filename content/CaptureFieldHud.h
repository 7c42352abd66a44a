#pragma once
// The capture-the-field score panel "Panel-CTF": the clock box with its two time labels
// ("value2" the match clock, "value" the line under it) and the four goal posts, left to
// right in the order of the arena's goals, tinted by their holders.
namespace engine { class GameObject; }

namespace content {

void DressCaptureFieldHud(engine::GameObject* main);
// "Custom/ProgressiveImage": the unlit pass, drawn left of the material's "_PixelIndex"
// share of the texture's width only.
void RegisterProgressiveImageShader();

} // namespace content
