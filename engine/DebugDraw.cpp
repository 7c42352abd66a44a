/*
 * Keeps one mutex-guarded list of timed lines that Line adds to and Lines copies out, so a caller
 * works on its own copy after the lock is released; both drop expired entries first.
 */
#include "engine/DebugDraw.h"

#include <algorithm>
#include <mutex>

#include "engine/Time.h"

namespace engine {
namespace {

struct DrawState {
    std::mutex mutex;
    std::vector<DebugLine> lines;
};

DrawState& D() {
    static DrawState s;
    return s;
}

} // namespace

void DebugDraw::Line(const Vector3& from, const Vector3& to, const Color& color, float duration, bool depthTest) {
    const double now = Time::timeAsDouble();
    auto& s = D();
    std::lock_guard lock(s.mutex);
    // The comparison is strict: a line added at 5.0 with duration 0 stays while the time is still
    // 5.0.
    std::erase_if(s.lines, [now](const DebugLine& l) { return l.until < now; });
    if (s.lines.size() >= kMaxLines) s.lines.erase(s.lines.begin());
    s.lines.push_back(DebugLine{from, to, color, now + static_cast<double>(std::max(duration, 0.0f)), depthTest});
}

std::vector<DebugLine> DebugDraw::Lines() {
    const double now = Time::timeAsDouble();
    auto& s = D();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.lines, [now](const DebugLine& l) { return l.until < now; });
    return s.lines;
}

void DebugDraw::Clear() {
    auto& s = D();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

} // namespace engine
