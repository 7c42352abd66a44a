#pragma once
// A text printed onto this body part as a decal that follows its surface: the shared label
// renderer draws the text, its brightness becomes the mask of a picture in Color, and the
// mesh-decal library cuts the part's mesh to a box at Position. Projected again whenever
// the text or the scale changes; nothing is baked or saved.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "platform/DecalsMeshBuilder.h"
#include "platform/DecalsMeshCutter.h"

namespace engine {
class GameObject;
class Material;
class Mesh;
class RenderTexture;
class Renderer;
class Transform;
} // namespace engine

namespace platform {
class DecalProjectorBox;
class MeshDecals;
} // namespace platform

class DecalLabelDynamic : public engine::Behaviour {
public:
    engine::Color32 Color{255, 255, 255, 255};
    float Scale = 0.2f;
    float Depth = 1.2f;
    std::string Text;
    engine::Ref<engine::Transform> Position;
    engine::Ref<engine::GameObject> decalsTemplate;

    engine::Ref<platform::MeshDecals> m_Decals;
    engine::Matrix4x4 m_WorldToDecalsMatrix;
    std::vector<std::shared_ptr<platform::DecalProjectorBox>> m_DecalProjectors;
    std::optional<platform::DecalsMeshBuilder> m_DecalsMesh;
    platform::DecalsMeshCutter m_DecalsMeshCutter;
    engine::Vector3 decalScale{20.2f, 20.0f, 20.2f};
    float cullingAngle = 180.0f;
    float meshOffset = 0.001f;
    std::optional<std::string> lastText;
    float lastScale = 0.0f;
    std::shared_ptr<engine::Material> material;
    int m_UVRectangleIndex = 0;

    // The label renderer's callback: masks, tints and projects the picture.
    void AddDecalProjector(engine::RenderTexture& texture);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    engine::Renderer* renderer();
    // The shared mesh of the mesh collider, else of the mesh filter; none without either.
    std::shared_ptr<const engine::Mesh> TargetMesh() const;
    engine::Ref<engine::Renderer> _renderer;
};
