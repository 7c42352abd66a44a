#pragma once
// Clips each projector's triangles in a mesh builder to its box and gives the clipped
// vertices their picture coordinates from their place in the box.
#include <vector>

#include "engine/Vector3.h"

namespace platform {

class DecalsMeshBuilder;
struct DecalsMeshSpan;

class DecalsMeshCutter {
public:
    // Clips every span that has not been clipped since its target mesh was added.
    void CutDecalsPlanes(DecalsMeshBuilder& builder);

private:
    struct Corner {
        engine::Vector3 position;   // box space
        engine::Vector3 normal;     // decals space
    };
    void CutSpan(DecalsMeshBuilder& builder, DecalsMeshSpan& span);
    void ClipToPlane(int axis, float side);

    // Reused between triangles so a cut allocates only while its buffers grow.
    std::vector<Corner> polygon_;
    std::vector<Corner> scratch_;
};

} // namespace platform
