/*
 * Holds the current quality settings as plain statics and overwrites most of them from a table row
 * when a level is chosen. Callers may change single values afterwards, but the next level call
 * replaces those that the table covers.
 */
#include "engine/render/QualitySettings.h"

#include "engine/Mathf.h"

namespace engine {
namespace {

struct Level {
    float lodBias;
    int antiAliasing;
    int pixelLights;
    float shadowDistance;
    ShadowQuality shadows;
    int textureLimit;
    bool softParticles;
    int raycastBudget;
};

// The row number is the level, so the rows must match names(), levelCount() and the clamp in
// SetQualityLevel. Values are positional, in Level's field order.
const Level kLevels[4] = {
    {0.3f, 0, 0, 15.0f, ShadowQuality::Disable, 1, false, 4},
    {0.7f, 0, 1, 20.0f, ShadowQuality::Disable, 0, false, 16},
    {1.0f, 2, 2, 40.0f, ShadowQuality::HardOnly, 0, false, 64},
    {1.5f, 4, 4, 70.0f, ShadowQuality::All, 0, true, 256},
};

int g_level = 2;

} // namespace

// The starting values repeat row 2, the initial g_level, because no level is applied at start-up;
// change them together.
float QualitySettings::lodBias = 1.0f;
int QualitySettings::maximumLODLevel = 0;
int QualitySettings::antiAliasing = 2;
int QualitySettings::pixelLightCount = 2;
float QualitySettings::shadowDistance = 40.0f;
ShadowQuality QualitySettings::shadows = ShadowQuality::HardOnly;
int QualitySettings::masterTextureLimit = 0;
int QualitySettings::vSyncCount = 1;
bool QualitySettings::softParticles = false;
int QualitySettings::particleRaycastBudget = 64;

int QualitySettings::GetQualityLevel() { return g_level; }

// The flag is ignored. maximumLODLevel and vSyncCount are not in the table and keep their values.
void QualitySettings::SetQualityLevel(int level, bool) {
    g_level = Mathf::Clamp(level, 0, 3);
    const Level& l = kLevels[g_level];
    lodBias = l.lodBias;
    antiAliasing = l.antiAliasing;
    pixelLightCount = l.pixelLights;
    shadowDistance = l.shadowDistance;
    shadows = l.shadows;
    masterTextureLimit = l.textureLimit;
    softParticles = l.softParticles;
    particleRaycastBudget = l.raycastBudget;
}

// At level 3 this asks for 4, is clamped to 3 and applies that row again.
void QualitySettings::IncreaseLevel(bool apply) { SetQualityLevel(g_level + 1, apply); }
void QualitySettings::DecreaseLevel(bool apply) { SetQualityLevel(g_level - 1, apply); }

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n = {"Low", "Medium", "High", "Ultra"};
    return n;
}

void QualitySettings::ResetForTests() {
    SetQualityLevel(2);
    maximumLODLevel = 0;
    vSyncCount = 1;
}

} // namespace engine
