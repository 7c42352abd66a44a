#include "content/tracks/TrackSpec.h"

#include <cmath>

namespace content::tracks {
namespace slope {

// Eased from 0 to 1 with no grade at either end, so the road's hairpins and terraces lie level.
float Ease(float t) { return t * t * (3.0f - 2.0f * t); }
float EaseGrade(float t) { return 6.0f * t * (1.0f - t); }

// The segment of the profile holding z; false before the first point or after the last.
bool Segment(const std::vector<SlopePoint>& s, float z, std::size_t& k, float& t) {
    if (s.size() < 2 || z <= s.front().z || z >= s.back().z) return false;
    k = 0;
    while (k + 2 < s.size() && z >= s[k + 1].z) ++k;
    const float length = s[k + 1].z - s[k].z;
    if (length <= 0.0f) return false;
    t = (z - s[k].z) / length;
    return true;
}

} // namespace slope

float GroundHeight(const TrackSpec& spec, float, float z) {
    const std::vector<SlopePoint>& s = spec.slope;
    if (s.empty()) return 0.0f;
    std::size_t k = 0;
    float t = 0.0f;
    if (!slope::Segment(s, z, k, t)) return z <= s.front().z ? s.front().height : s.back().height;
    return s[k].height + (s[k + 1].height - s[k].height) * slope::Ease(t);
}

engine::Vector3 GroundNormal(const TrackSpec& spec, float, float z) {
    const std::vector<SlopePoint>& s = spec.slope;
    std::size_t k = 0;
    float t = 0.0f;
    if (!slope::Segment(s, z, k, t)) return engine::Vector3::up();
    const float grade = (s[k + 1].height - s[k].height) / (s[k + 1].z - s[k].z) * slope::EaseGrade(t);
    return engine::Vector3::Normalize(engine::Vector3(0.0f, 1.0f, -grade));
}

engine::Vector3 OnGround(const TrackSpec& spec, engine::Vector3 p, float lift) {
    return engine::Vector3(p.x, GroundHeight(spec, p.x, p.z) + lift, p.z);
}

} // namespace content::tracks
