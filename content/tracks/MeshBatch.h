#pragma once
// Generated geometry gathered into one vertex-coloured mesh, so a whole track's looks draw in
// a few calls.
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Vector3.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
}

namespace content::tracks {

class MeshBatch {
public:
    // Four corners in order round the face; wound so the face is seen from `normal`'s side.
    void Quad(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d, engine::Vector3 normal,
              engine::Color colour);
    // A box standing on its base centre, turned by `rotation`; no bottom face.
    void Box(engine::Vector3 base, engine::Quaternion rotation, engine::Vector3 size, engine::Color colour);
    // An upright prism (`sides` faces) from base radius to top radius; a top radius of 0 is a cone.
    void Prism(engine::Vector3 base, float radius, float topRadius, float height, int sides, engine::Color colour);
    bool empty() const { return vertices_.empty(); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    std::shared_ptr<engine::Mesh> Build() const;

private:
    std::vector<engine::Vector3> vertices_, normals_;
    std::vector<engine::Color> colours_;
    std::vector<int> indices_;
};

// A drawn object under `parent`: the mesh with a lit ("Diffuse") or unlit white material, so
// the vertex colours show.
engine::GameObject* DrawnMesh(engine::GameObject* parent, const char* name, std::shared_ptr<engine::Mesh> mesh, bool lit);

} // namespace content::tracks
