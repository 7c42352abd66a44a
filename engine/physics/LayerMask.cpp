/*
 * Translates between layer names, indices and bit masks through one shared table of 32 strings.
 * Searches run from index 0 up, so the lowest index wins when two layers share a name.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/Log.h"

namespace engine {
namespace {

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

} // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return Names()[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<const char*> names) {
    unsigned mask = 0;
    for (const char* n : names) {
        const int layer = n ? NameToLayer(n) : -1;
        // "Default" and "Water", with their initial names, are layers 0 and 4 and give 1 | 16 =
        // 17.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer > 31) {
        Logger::LogError("Layer index out of bounds: " + std::to_string(layer));
        return;
    }
    Names()[static_cast<std::size_t>(layer)] = name;
}

} // namespace engine
