#include "PaintFixture.h"

#include <algorithm>
#include <cstdlib>

#include "content/PaintShaders.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "paint/DecalableMesh.h"
#include "paint/DontPaintThrough.h"
#include "paint/TextureDecal.h"

void PaintFixture::SetUp() {
    EngineFixture::SetUp();
    content::RegisterPaintShaders();
}

void PaintFixture::TearDown() {
    TextureProjector::rt_pool.Collect();
    for (const auto& name : pictures) engine::Resources::RegisterAsset(std::string(TextureDecal::kImageFolder) + name, nullptr);
    EngineFixture::TearDown();
}

std::shared_ptr<engine::Mesh> PaintFixture::PanelMesh(const std::vector<Panel>& panels) {
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<int> tris;
    for (const Panel& p : panels) {
        const int b = mesh->vertexCount();
        for (int k = 0; k < 4; ++k) {
            const float s = static_cast<float>(k % 2), t = static_cast<float>(k / 2);
            mesh->vertices.push_back(p.corner + p.side * s + p.upward * t);
            mesh->uv.emplace_back(p.uvMin.x + (p.uvMax.x - p.uvMin.x) * s, p.uvMin.y + (p.uvMax.y - p.uvMin.y) * t);
        }
        tris.insert(tris.end(), {b, b + 2, b + 1, b + 2, b + 3, b + 1});
    }
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateNormals();
    mesh->SetName("panels");
    return mesh;
}

std::shared_ptr<engine::Texture2D> PaintFixture::Solid(int width, int height, engine::Color colour) {
    auto t = std::make_shared<engine::Texture2D>(width, height);
    t->SetPixels32(std::vector<engine::Color32>(static_cast<std::size_t>(width) * height, engine::Color32(colour)));
    return t;
}

std::shared_ptr<engine::Texture2D> PaintFixture::Blocks(int size, const engine::Color (&colours)[4]) {
    auto t = std::make_shared<engine::Texture2D>(size, size);
    std::vector<engine::Color32> px(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) px[static_cast<std::size_t>(y) * size + x] = colours[(y >= size / 2) * 2 + (x >= size / 2)];
    t->SetPixels32(px);
    return t;
}

void PaintFixture::Picture(const std::string& name, std::shared_ptr<engine::Texture2D> picture) {
    pictures.push_back(name);
    engine::Resources::RegisterAsset(std::string(TextureDecal::kImageFolder) + name, [picture] { return picture; });
}

TextureProjector* PaintFixture::MakeCar(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<TextureProjector>();
}

engine::GameObject* PaintFixture::AddBody(TextureProjector* car, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                          std::shared_ptr<engine::Texture> texture, bool paintThrough) {
    auto* g = engine::GameObject::Create(name);
    g->transform()->SetParent(car->transform(), false);
    g->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
    material->SetMainTexture(std::move(texture));
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    g->AddComponent<DecalableMesh>()->PaintThrough = paintThrough;
    return g;
}

engine::GameObject* PaintFixture::AddBlocker(TextureProjector* car, std::shared_ptr<engine::Mesh> mesh) {
    auto* g = engine::GameObject::Create("Blocker");
    g->transform()->SetParent(car->transform(), false);
    g->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color")));
    g->AddComponent<DontPaintThrough>();
    return g;
}

std::shared_ptr<TextureDecal> PaintFixture::Decal(TextureProjector* car, const std::string& image, engine::Vector3 position,
                                                  engine::Quaternion rotation, engine::Vector3 scale) {
    auto d = std::make_shared<TextureDecal>();
    d->owner = car;
    d->enabled = true;
    d->imageFile = image;
    d->localPosition = position;
    d->localRotation = rotation;
    d->localScale = scale;
    return d;
}

engine::Color32 PaintFixture::TexelOf(const engine::Texture& t, engine::Vector2 uv) {
    const int x = std::clamp(static_cast<int>(uv.x * t.width()), 0, t.width() - 1);
    const int y = std::clamp(static_cast<int>(uv.y * t.height()), 0, t.height() - 1);
    return t.pixels()[static_cast<std::size_t>(y) * t.width() + x];
}

int PaintFixture::MaxDifference(engine::Color32 a, engine::Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}
