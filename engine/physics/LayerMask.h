#pragma once
// Named layers 0-31. The names are project settings: they survive Engine::Init.
#include <initializer_list>
#include <string>

namespace engine {

class LayerMask {
public:
    // -1 when no layer has that name.
    static int NameToLayer(const std::string& name);
    // "" for an unnamed layer or one out of range.
    static std::string LayerToName(int layer);
    // Bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<const char*> names);

    // Project side: names a layer (0-31). Layers 0-2, 4 and 5 come named.
    static void SetLayerName(int layer, const std::string& name);
};

} // namespace engine
