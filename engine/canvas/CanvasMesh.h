#pragma once
// The quads a graphic fills when it builds its mesh: local coordinates relative to the
// rect's pivot, four vertices per quad in the order TR, BR, BL, TL.
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace engine {

class CanvasMesh {
public:
    void Clear() { verts_.clear(); }
    void AddUIVertexQuad(const UIVertex (&quad)[4]) { verts_.insert(verts_.end(), quad, quad + 4); }
    int quadCount() const { return static_cast<int>(verts_.size() / 4); }
    const std::vector<UIVertex>& verts() const { return verts_; }

private:
    std::vector<UIVertex> verts_;
};

} // namespace engine
