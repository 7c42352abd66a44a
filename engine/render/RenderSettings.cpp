/*
 * Defines the process-wide static storage for fog, ambient light, lightmaps and light probes,
 * along with resets that put it back to its starting values.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Texture2D.h"

namespace engine {

bool RenderSettings::fog = false;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1.0f};
FogMode RenderSettings::fogMode = FogMode::ExponentialSquared;
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::fogStartDistance = 0.0f;
float RenderSettings::fogEndDistance = 300.0f;
Color RenderSettings::ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

// Repeats the initialisers above by hand, so a default changed in one place has to change in the
// other too.
void RenderSettings::ResetForTests() {
    fog = false;
    fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = Color(0.2f, 0.2f, 0.2f, 1.0f);
}

std::vector<LightmapData> LightmapSettings::lightmaps;
std::shared_ptr<LightProbes> LightmapSettings::lightProbes;

void LightmapSettings::ResetForTests() {
    lightmaps.clear();
    lightProbes.reset();
}

} // namespace engine
