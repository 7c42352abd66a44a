#pragma once
// Debug lines drawn over the scene for a while; a renderer reads them each frame.
#include <cstddef>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector3.h"

namespace engine {

struct DebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
    double until = 0.0;    // game time after which the line is gone
    bool depthTest = true;
};

class DebugDraw {
public:
    // A duration of 0 shows the line for the current frame only.
    static void Line(const Vector3& from, const Vector3& to, const Color& color, float duration, bool depthTest);
    // Lines still showing at the current game time.
    static std::vector<DebugLine> Lines();
    static void Clear();

    static constexpr std::size_t kMaxLines = 10000;   // the oldest go first beyond this
};

} // namespace engine
