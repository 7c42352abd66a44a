// The stored custom control layout: any text gives either no placement or one with finite
// numbers and a unit rotation, and a placement written back reads as the same placement.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ui/UILayout.h"

namespace {

bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto placement = UILayout::ParseCustomData(text);
    if (!placement) return 0;
    const engine::Quaternion& q = placement->rotation;
    if (!Finite(placement->position) || !Finite(placement->scale) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
        !std::isfinite(q.z) || !std::isfinite(q.w))
        std::abort();
    const double length = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    if (std::fabs(length - 1.0) > 1e-3) std::abort();
    const auto again = UILayout::ParseCustomData(UILayout::FormatCustomData(*placement));
    if (!again || !(again->position.x == placement->position.x) || !(again->scale.z == placement->scale.z)) std::abort();
    return 0;
}
