#pragma once
// Scene-wide lighting state: fog and ambient light, the lightmaps and light probes. The
// headless renderer draws unlit, so this is data for the game and the desktop backend.
#include <memory>
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"

namespace engine {

class Texture;
class Texture2D;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
public:
    static bool fog;
    static Color fogColor;
    static FogMode fogMode;
    static float fogDensity;
    static float fogStartDistance;
    static float fogEndDistance;
    static Color ambientLight;
    static void ResetForTests();
};

// Baked light probes; a named asset here.
class LightProbes : public Asset {};

struct LightmapData {
    std::shared_ptr<Texture2D> lightmapColor;
};

class LightmapSettings {
public:
    static std::vector<LightmapData> lightmaps;
    static std::shared_ptr<LightProbes> lightProbes;
    static void ResetForTests();
};

} // namespace engine
