#pragma once
// Scene-effect content: the shaders "Hidden/MotionBlurEdge", "Hidden/SunShaftsComposite",
// "Hidden/SimpleClear" and "Effects/Reflective" (a lit surface with a "_Cube" slot), the
// night-variant resources "Effects/NightLightmap", "Effects/NightProbes", "Effects/NightCube",
// and the scene "EffectsTestScene": a camera with every camera effect, a water plane at
// height 0, a lightmap with a variant switch and "euro2016" grass, a combined many-part
// object, billboards, a flashing light, sheet and water quads.
namespace content {

void RegisterEffectShaders();
void RegisterEffectsTestScene();

} // namespace content
