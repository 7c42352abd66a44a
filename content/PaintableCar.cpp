#include "content/PaintableCar.h"

#include <memory>
#include <string>
#include <vector>

#include "car/vehicle/CarEffect.h"
#include "content/PaintShaders.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "paint/DecalableMesh.h"
#include "paint/DontPaintThrough.h"
#include "paint/TextureProjector.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

GameObject* Child(GameObject* parent, const std::string& name, Vector3 at = Vector3::zero()) {
    auto* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(at);
    return g;
}

struct Face {
    Vector3 corner, side, up;
    Vector2 uvMin, uvMax;
};

void AddFace(engine::Mesh& mesh, std::vector<int>& tris, const Face& f) {
    const int b = mesh.vertexCount();
    for (int k = 0; k < 4; ++k) {
        const float s = static_cast<float>(k % 2), t = static_cast<float>(k / 2);
        mesh.vertices.push_back(f.corner + f.side * s + f.up * t);
        mesh.uv.emplace_back(f.uvMin.x + (f.uvMax.x - f.uvMin.x) * s, f.uvMin.y + (f.uvMax.y - f.uvMin.y) * t);
    }
    tris.insert(tris.end(), {b, b + 2, b + 1, b + 2, b + 3, b + 1});
}

// Sides, bonnet, roof and tail as UV islands of sub-mesh 0; the sills as sub-mesh 1.
std::shared_ptr<engine::Mesh> BodyMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    const float w = 0.9f, h0 = 0.3f, h1 = 0.85f, l = 2.1f;
    std::vector<int> body, sills;
    AddFace(*mesh, body, {{w, h0, -l}, {0, 0, 2 * l}, {0, h1 - h0, 0}, {0.02f, 0.02f}, {0.48f, 0.3f}});     // right
    AddFace(*mesh, body, {{-w, h0, l}, {0, 0, -2 * l}, {0, h1 - h0, 0}, {0.52f, 0.02f}, {0.98f, 0.3f}});    // left
    AddFace(*mesh, body, {{-w, h1, -l}, {2 * w, 0, 0}, {0, 0, 2 * l}, {0.02f, 0.34f}, {0.48f, 0.96f}});     // top
    AddFace(*mesh, body, {{-w, h0, -l}, {2 * w, 0, 0}, {0, h1 - h0, 0}, {0.52f, 0.34f}, {0.98f, 0.6f}});    // front
    AddFace(*mesh, body, {{w, h0, l}, {-2 * w, 0, 0}, {0, h1 - h0, 0}, {0.52f, 0.64f}, {0.98f, 0.96f}});    // back
    AddFace(*mesh, sills, {{w, 0.2f, -l}, {0, 0, 2 * l}, {0, 0.1f, 0}, {0, 0}, {1, 1}});
    AddFace(*mesh, sills, {{-w, 0.2f, l}, {0, 0, -2 * l}, {0, 0.1f, 0}, {0, 0}, {1, 1}});
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(std::move(body), 0);
    mesh->SetTriangles(std::move(sills), 1);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->SetName("paintable_body");
    return mesh;
}

std::shared_ptr<engine::Mesh> Quad(const Face& f, const char* name) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<int> tris;
    AddFace(*mesh, tris, f);
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->SetName(name);
    return mesh;
}

// The body texture: a light grey with a darker band, shared by every car model.
std::shared_ptr<engine::Texture2D> BodyTexture() {
    static const std::shared_ptr<engine::Texture2D> texture = [] {
        auto t = std::make_shared<engine::Texture2D>(512, 512);
        std::vector<engine::Color32> px(512 * 512);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                px[static_cast<std::size_t>(y) * 512 + x] =
                    engine::Color32(y % 64 < 8 ? Color(0.55f, 0.55f, 0.58f, 1) : Color(0.8f, 0.8f, 0.82f, 1));
        t->SetPixels32(px);
        t->SetName("paintable_body_texture");
        return t;
    }();
    return texture;
}

std::shared_ptr<engine::Material> Textured(std::shared_ptr<engine::Texture> texture) {
    auto m = std::make_shared<engine::Material>(engine::Shader::Find("Diffuse"));
    m->SetMainTexture(std::move(texture));
    return m;
}

GameObject* MeshObject(GameObject* parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                       std::vector<std::shared_ptr<engine::Material>> materials) {
    auto* g = Child(parent, name);
    g->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    g->AddComponent<engine::MeshRenderer>()->sharedMaterials = std::move(materials);
    return g;
}

GameObject* Wheel(const std::string& name) {
    auto* g = GameObject::Create(name);
    auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
    mesh->SetName("alloy");
    g->transform()->SetLocalScale(Vector3(0.3f, 0.7f, 0.7f));
    auto* visual = Child(g, "Rim");
    visual->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    visual->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Textured(engine::Texture2D::whiteTexture()));
    return g;
}

} // namespace

void AddPaintableBody(GameObject* car) {
    auto* projector = car ? car->GetComponent<TextureProjector>() : nullptr;
    if (!projector) return;
    RegisterPaintableCarContent();
    auto* paint = Child(car, "PaintableBody");
    auto* body = MeshObject(paint, "BodyShell", BodyMesh(),
                            {Textured(BodyTexture()), Textured(engine::Texture2D::blackTexture())});
    body->AddComponent<DecalableMesh>()->materials = {0};
    auto* glass = MeshObject(paint, "Glass",
                             Quad({{-0.7f, 0.86f, -1.2f}, {1.4f, 0, 0}, {0, 0, 1.6f}, {0.02f, 0.62f}, {0.48f, 0.96f}}, "glass"),
                             {Textured(BodyTexture())});
    glass->AddComponent<DecalableMesh>()->PaintThrough = true;
    auto* under = MeshObject(paint, "Underbody",
                             Quad({{-0.9f, 0.3f, -2.1f}, {1.8f, 0, 0}, {0, 0, 4.2f}, {0, 0}, {1, 1}}, "underbody"),
                             {Textured(engine::Texture2D::blackTexture())});
    under->AddComponent<DontPaintThrough>();
    Child(car, "Frontwheel_left", {-0.85f, 0.35f, 1.35f});
    Child(car, "Frontwheel_right", {0.85f, 0.35f, 1.35f});
    Child(car, "Rearwheel_left", {-0.85f, 0.35f, -1.35f});
    Child(car, "Rearwheel_right", {0.85f, 0.35f, -1.35f});
    Child(car, "Spoiler", {0, 0.9f, -2.0f});
    auto* effects = Child(car, "WheelEffects");
    for (float z : {1.35f, -1.35f})
        for (float x : {-0.85f, 0.85f}) Child(effects, "Wheel_Effect", {x, 0.0f, z});
    projector->EditorInit();
}

void RegisterPaintableCarContent() {
    if (engine::Resources::HasTemplate("Alloy_1")) return;
    RegisterPaintShaders();
    for (const char* type : {"Alloy_1", "Alloy_3"})
        for (const char* quality : {"", "_MED", "_LOW"})
            for (const char* place : {"", "_Garage"}) {
                const std::string name = std::string(type) + quality + place;
                engine::Resources::RegisterTemplate(name, [name] { return Wheel(name); });
            }
    for (const char* name : {"Spoiler_1", "Spoiler_1_Garage"})
        engine::Resources::RegisterTemplate(name, [n = std::string(name)] {
            auto* g = GameObject::Create(n);
            auto mesh = std::make_shared<engine::Mesh>(engine::Mesh::Cube());
            g->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
            g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(Textured(engine::Texture2D::blackTexture()));
            return g;
        });
    engine::Resources::RegisterTemplate("Effects/Body/Glow", [] {
        auto* g = GameObject::Create("Glow");
        g->AddComponent<CarEffect>();
        return g;
    });
    engine::Resources::RegisterTemplate("Effects/Wheel_Effects/Smoke", [] { return GameObject::Create("Smoke"); });
    engine::Resources::RegisterAsset("Effects/Animated Car Materials/Chrome", [] {
        auto m = std::make_shared<engine::Material>(engine::Shader::Find("Diffuse"));
        m->SetColor(Color(0.9f, 0.9f, 1.0f, 1));
        return m;
    });
}

} // namespace content
