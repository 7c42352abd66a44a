/*
 * Builds one child object per listed shader so that each shader gets drawn. OnCreate settles which
 * copy is the single instance, OnStart builds the children for that copy alone, and each child's
 * PreloadShaderObj later switches its renderer off.
 */
#include "startup/PreloadShaders.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "startup/PreloadShaderObj.h"

engine::Ref<PreloadShaders> PreloadShaders::instance;

std::shared_ptr<engine::Mesh> PreloadShaders::GeneratedRectangle() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName("generated rectangle");
    for (float z : {0.01f, -0.01f}) {
        mesh->vertices.insert(mesh->vertices.end(), {{-1, -1, z}, {-1, 1, z}, {1, 1, z}, {1, -1, z}});
        mesh->uv.insert(mesh->uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    }
    // The indices use only vertices 0 to 3, the face at z 0.01. The last six repeat both triangles
    // in reverse winding (0 1 2 becomes 0 2 1), which makes the square visible from behind.
    mesh->SetTriangles({0, 1, 2, 2, 3, 0, 0, 2, 1, 2, 0, 3});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

engine::Renderer* PreloadShaders::renderer() {
    // The flag, not the pointer, records the lookup, so a missing renderer is not searched for
    // again.
    if (!rendererLooked_) {
        rendererLooked_ = true;
        renderer_ = gameObject()->GetComponent<engine::Renderer>();
    }
    return renderer_.get();
}

void PreloadShaders::OnCreate() {
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void PreloadShaders::OnStart() {
    // A surplus copy must build nothing, even if its start runs before its destruction.
    if (instance.get() != this) return;
    // One mesh is shared by all the children.
    const auto mesh = GeneratedRectangle();
    for (const auto& name : shaders) {
        auto shader = engine::Shader::Exists(name) ? engine::Shader::Find(name) : nullptr;
        if (!shader) {
            Debug::LogError("Can not Find Shader " + name);
            continue;
        }
        auto* child = engine::GameObject::Create(name);
        child->transform()->SetParent(gameObject()->transform(), false);
        child->transform()->SetLocalPosition(engine::Vector3::zero());
        child->transform()->SetLocalScale(engine::Vector3::one());
        child->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
        child->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>(shader));
        child->AddComponent<PreloadShaderObj>();
    }
}

void PreloadShaders::OnDestroyed() {
    // A surplus copy being destroyed must not clear the reference to the real one.
    if (instance.get() == this) instance = nullptr;
}
