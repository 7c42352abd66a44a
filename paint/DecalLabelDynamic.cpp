/*
 * Projects a line of text onto a body part as a decal. OnStart copies the decals template under
 * this object and creates the mesh builder; OnFrame watches Text and Scale and asks the shared
 * label renderer for a picture when either changes. The renderer calls back into
 * AddDecalProjector, which turns the picture into a material and rebuilds the projected mesh.
 * Until the template copy, the builder and Position exist, frames do nothing.
 */
#include "paint/DecalLabelDynamic.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "paint/DecalLabelRenderer.h"
#include "platform/DecalProjectorBox.h"
#include "platform/MeshDecals.h"

void DecalLabelDynamic::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(Position);
    map.Remap(m_Decals);
    map.Remap(_renderer);
    // A copy of a live label builds its own decal mesh for its own decals, in its next frame.
    if (m_DecalsMesh) {
        // The builder was made for the original's decals component, so it is made again for the
        // remapped one. Clearing the projectors, lastText and lastScale makes OnFrame see a change
        // and project anew.
        m_DecalsMesh.emplace(m_Decals.get());
        m_DecalProjectors.clear();
        lastText.reset();
        lastScale = 0.0f;
    }
}

engine::Renderer* DecalLabelDynamic::renderer() {
    if (!_renderer) _renderer = GetComponent<engine::Renderer>();
    return _renderer.get();
}

void DecalLabelDynamic::OnStart() {
    engine::GameObject* copy = decalsTemplate ? engine::Instantiate(decalsTemplate.get()) : nullptr;
    m_Decals = copy ? copy->GetComponentInChildren<platform::MeshDecals>(true) : nullptr;
    if (!m_Decals) {
        Debug::LogError("DecalLabelDynamic : the template " + (decalsTemplate ? decalsTemplate->name() : std::string("(none)")) +
                            " has no decals component",
                        this);
        // The copy is destroyed when it holds no decals component, and with m_Decals null OnFrame
        // returns early from then on.
        if (copy) engine::Destroy(copy);
        return;
    }
    engine::Transform* t = m_Decals->transform();
    // The copy is attached with zero position and unit scale, so the decal mesh shares this
    // object's origin; the template's local rotation is not reset.
    t->SetParent(transform(), false);
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalScale(engine::Vector3::one());
    m_DecalsMesh.emplace(m_Decals.get());
    m_DecalsMeshCutter = platform::DecalsMeshCutter();
    m_WorldToDecalsMatrix = engine::WorldToLocalMatrix(*t);
}

void DecalLabelDynamic::OnFrame() {
    DecalLabelRenderer* labels = DecalLabelRenderer::Instance();
    if (!labels || !Position || !m_Decals || !m_DecalsMesh) return;
    // lastText is optional, so even an empty Text differs from it on the first pass. Changing
    // Color, Depth or Position alone does not trigger a new projection.
    if (lastText == Text && lastScale == Scale) return;
    lastText = Text;
    lastScale = Scale;
    // Capturing this is sound because RenderText runs the callback before it returns and does not
    // keep it.
    labels->RenderText(Text, [this](engine::RenderTexture& texture) { AddDecalProjector(texture); });
}

std::shared_ptr<const engine::Mesh> DecalLabelDynamic::TargetMesh() const {
    // The collider's vertices are copied into a fresh mesh with recalculated normals; a collider
    // with no vertices falls through to the mesh filter.
    if (auto* collider = GetComponent<engine::MeshCollider>(); collider && !collider->vertices().empty()) {
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = collider->vertices();
        mesh->SetTriangles(collider->triangles());
        mesh->RecalculateNormals();
        return mesh;
    }
    if (auto* filter = GetComponent<engine::MeshFilter>()) return filter->sharedMesh;
    return nullptr;
}

void DecalLabelDynamic::AddDecalProjector(engine::RenderTexture& texture) {
    if (!m_Decals || !m_DecalsMesh) return;
    const int width = texture.width(), height = texture.height();
    auto picture = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::ARGB32, false);
    // ReadPixels reads from the active render texture, so the label's texture is made active for
    // the copy and released straight after.
    engine::RenderTexture::SetActive(&texture);
    picture->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    engine::RenderTexture::SetActive(nullptr);

    // The label's brightness becomes the mask; the whole text takes Color.
    std::vector<engine::Color32> pixels = picture->GetPixels32();
    // The red channel serves as brightness: a pixel with red 128 becomes Color with alpha 128, and
    // a black one becomes fully transparent. Color's own alpha is not used.
    for (engine::Color32& p : pixels) p = engine::Color32(Color.r, Color.g, Color.b, p.r);
    picture->SetPixels32(pixels);
    picture->Apply(false);

    auto base = m_Decals->material ? m_Decals->material
                                   : std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
    // A private copy of the material takes the picture, so the template's material keeps its own
    // texture.
    material = std::make_shared<engine::Material>(*base);
    material->SetMainTexture(picture);
    m_Decals->SetCurrentMaterial(material);

    // The box grows with the picture: at Scale 0.2 a 100 by 30 pixel text gives 20 by 6, with
    // Depth as the middle component.
    decalScale = engine::Vector3(Scale * static_cast<float>(width), Depth, Scale * static_cast<float>(height));
    if (!m_DecalProjectors.empty()) {
        // The previous projector leaves the builder before its entry is erased, so a changed text
        // replaces the old one instead of lying over it.
        m_DecalsMesh->RemoveProjector(m_DecalProjectors.front().get());
        m_DecalProjectors.erase(m_DecalProjectors.begin());
    }
    const engine::Vector3 position = Position->position();
    const engine::Quaternion rotation = engine::Quaternion::LookRotation(Position->up(), -Position->forward());

    std::shared_ptr<const engine::Mesh> target = TargetMesh();
    if (!target) {
        // With no mesh to project on, the update still runs so that the removal above reaches the
        // shown mesh.
        m_Decals->UpdateDecalsMeshes(*m_DecalsMesh);
        return;
    }
    auto projector = std::make_shared<platform::DecalProjectorBox>(position, rotation, decalScale, cullingAngle, meshOffset,
                                                                   m_UVRectangleIndex, m_UVRectangleIndex);
    m_DecalProjectors.push_back(projector);
    m_DecalsMesh->AddProjector(projector);
    // The target mesh is in local space, so its matrices come from the renderer's transform, or
    // from this object's when it has no renderer.
    engine::Transform* meshSpace = renderer() ? renderer()->transform() : transform();
    m_DecalsMesh->Add(*target, engine::WorldToLocalMatrix(*meshSpace), engine::LocalToWorldMatrix(*meshSpace));
    m_DecalsMeshCutter.CutDecalsPlanes(*m_DecalsMesh);
    m_DecalsMesh->OffsetActiveProjectorVertices();
    m_Decals->UpdateDecalsMeshes(*m_DecalsMesh);
}
