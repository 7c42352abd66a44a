#pragma once
// The engine's quality levels 0 (lowest) to 3 and the settings each level brings.
#include <string>
#include <vector>

namespace engine {

enum class ShadowQuality { Disable, HardOnly, All };

class QualitySettings {
public:
    static int GetQualityLevel();
    // Clamped to 0..3; applies the level's settings.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static void IncreaseLevel(bool applyExpensiveChanges = false);
    static void DecreaseLevel(bool applyExpensiveChanges = false);
    static const std::vector<std::string>& names();
    static int levelCount() { return 4; }

    // Each may be changed after the level was set.
    static float lodBias;
    static int maximumLODLevel;
    static int antiAliasing;          // 0, 2, 4 or 8
    static int pixelLightCount;
    static float shadowDistance;
    static ShadowQuality shadows;
    static int masterTextureLimit;    // 0 full size, 1 half ...
    static int vSyncCount;
    static bool softParticles;
    static int particleRaycastBudget;

    static void ResetForTests();
};

} // namespace engine
