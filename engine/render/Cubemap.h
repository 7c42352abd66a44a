#pragma once
// A six-faced environment picture; the CPU backend keeps one face's pixels.
#include "engine/Color.h"
#include "engine/render/Texture.h"

namespace engine {

class Cubemap : public Texture {
public:
    explicit Cubemap(int size = 16, Color fill = Color::white()) { Allocate(size, size, Color32(fill)); }
};

} // namespace engine
