// Decal painting on a box-shaped car body (six panels, each its own UV island, a 512 x 512
// body texture painted at 1024 x 1024): a whole Set with 0, 1, 8 and 32 decals, the redraw of
// the active decal in edit mode, and the template preparation (EditorInit).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/PaintShaders.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "paint/DecalableMesh.h"
#include "paint/TextureDecal.h"
#include "paint/TextureProjector.h"
#include "support/AllocationProbe.h"

namespace {

using engine::Vector2;
using engine::Vector3;

std::shared_ptr<engine::Texture2D> Solid(int w, int h, engine::Color c) {
    auto t = std::make_shared<engine::Texture2D>(w, h);
    // The cast widens w before the multiplication, so the pixel count is worked out in size_t
    // rather than int.
    t->SetPixels32(std::vector<engine::Color32>(static_cast<std::size_t>(w) * h, engine::Color32(c)));
    return t;
}

// A 4 x 1.2 x 2 box; each face is a UV island in a 3 x 2 grid, subdivided for a denser mesh.
std::shared_ptr<engine::Mesh> Body() {
    auto mesh = std::make_shared<engine::Mesh>();
    const Vector3 half(2.0f, 0.6f, 1.0f);
    // A face is its starting corner and two full edge vectors; a vertex is corner + side * s + up
    // * t with s and t from 0 to 1. The first face runs from (-2, -0.6, -1) to (2, 0.6, -1).
    struct Face {
        Vector3 corner, side, up;
    } faces[] = {
        {{-half.x, -half.y, -half.z}, {2 * half.x, 0, 0}, {0, 2 * half.y, 0}},
        {{half.x, -half.y, half.z}, {-2 * half.x, 0, 0}, {0, 2 * half.y, 0}},
        {{half.x, -half.y, -half.z}, {0, 0, 2 * half.z}, {0, 2 * half.y, 0}},
        {{-half.x, -half.y, half.z}, {0, 0, -2 * half.z}, {0, 2 * half.y, 0}},
        {{-half.x, half.y, -half.z}, {2 * half.x, 0, 0}, {0, 0, 2 * half.z}},
        {{-half.x, -half.y, half.z}, {2 * half.x, 0, 0}, {0, 0, -2 * half.z}},
    };
    constexpr int kSteps = 12;
    std::vector<int> tris;
    for (int f = 0; f < 6; ++f) {
        // f % 3 picks the column and f / 3 the row. For f = 4 the cell starts at (1/3, 1/2), so
        // uv0 is about (0.343, 0.51). The inset of 0.01, with uvSize 0.02 smaller than the cell,
        // leaves a gap of 0.02 between neighbouring islands.
        const Vector2 uv0((f % 3) / 3.0f + 0.01f, (f / 3) / 2.0f + 0.01f);
        const Vector2 uvSize(1 / 3.0f - 0.02f, 0.5f - 0.02f);
        // Read before the face adds its 13 x 13 vertices, so it is the index of the first of them.
        // Faces share no vertices, which lets a box corner have a different UV on each panel.
        const int base = mesh->vertexCount();
        for (int j = 0; j <= kSteps; ++j)
            for (int i = 0; i <= kSteps; ++i) {
                const float s = static_cast<float>(i) / kSteps, t = static_cast<float>(j) / kSteps;
                mesh->vertices.push_back(faces[f].corner + faces[f].side * s + faces[f].up * t);
                mesh->uv.emplace_back(uv0.x + uvSize.x * s, uv0.y + uvSize.y * t);
            }
        for (int j = 0; j < kSteps; ++j)
            for (int i = 0; i < kSteps; ++i) {
                // A row holds 13 vertices, so a + 13 is the vertex one row up. In the first face j
                // = 1, i = 2 gives a = 15 and the triangles 15, 28, 16 and 28, 29, 16.
                const int a = base + j * (kSteps + 1) + i;
                tris.insert(tris.end(), {a, a + kSteps + 1, a + 1, a + kSteps + 1, a + kSteps + 2, a + 1});
            }
    }
    mesh->SetTriangles(std::move(tris));
    mesh->RecalculateNormals();
    mesh->SetName("bench body");
    return mesh;
}

struct World {
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    TextureProjector* car = nullptr;
    // The shaders are registered before the material looks one up by name, and the mesh, material
    // and DecalableMesh are on the body before EditorInit prepares the car.
    World() {
        engine::Engine::Init(clock);
        content::RegisterPaintShaders();
        auto picture = Solid(64, 64, engine::Color(0.9f, 0.2f, 0.1f, 0.8f));
        // The loader holds its own shared_ptr, so the picture outlives this constructor and each
        // call returns the same texture.
        engine::Resources::RegisterAsset("theme1/HD/bench_decal", [picture] { return picture; });
        car = engine::GameObject::Create("Car")->AddComponent<TextureProjector>();
        auto* body = engine::GameObject::Create("Body");
        body->transform()->SetParent(car->transform(), false);
        body->AddComponent<engine::MeshFilter>()->sharedMesh = Body();
        auto m = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Texture"));
        m->SetMainTexture(Solid(512, 512, engine::Color::gray()));
        body->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
        body->AddComponent<DecalableMesh>();
        car->EditorInit();
    }
    ~World() {
        // rt_pool is a static member and is not destroyed with this World, so it is collected
        // here, while the engine is still up.
        TextureProjector::rt_pool.Collect();
        engine::Engine::Shutdown();
    }
    // Fills Decals directly and returns the snapshot's text, ready to pass to Set. The previous
    // list is dropped first; with 0 decals the loop adds nothing.
    std::string Text(int decals) {
        car->Decals.clear();
        for (int i = 0; i < decals; ++i) {
            auto d = std::make_shared<TextureDecal>();
            d->enabled = true;
            d->imageFile = "bench_decal";
            d->mirror = i % 2 == 1;
            // Eight columns from -1.5 to 1.5: i = 0 gives -1.5, i = 7 gives 1.5 and i = 8 is back
            // at -1.5. The height cycles through three values, so placements repeat after 24
            // decals.
            const float x = -1.5f + 3.0f * (i % 8) / 7.0f;
            d->localPosition = Vector3(x, 0.1f * (i % 3), -1.6f);
            d->localScale = Vector3(0.8f, 0.8f, 1.2f);
            car->Decals.push_back(d);
        }
        return car->Snapshot().GetString();
    }
};

void BM_SetWithDecals(benchmark::State& state) {
    World w;
    const std::string text = w.Text(static_cast<int>(state.range(0)));
    w.car->Set(text, 1.0f);   // warm-up: textures pooled, materials made
    AllocationProbe probe;
    // Read after the warm-up Set, so first-use allocations stay out of allocs_per_set.
    const long long before = AllocationProbe::TotalAllocations();
    for (auto _ : state) w.car->Set(text, 1.0f);
    state.counters["allocs_per_set"] =
        static_cast<double>(AllocationProbe::TotalAllocations() - before) / static_cast<double>(state.iterations());
    state.counters["largest_alloc_bytes"] = static_cast<double>(probe.Largest());
}
BENCHMARK(BM_SetWithDecals)->Arg(0)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_EditRedrawActive(benchmark::State& state) {
    World w;
    w.car->Set(w.Text(8), 1.0f);
    // Fetched after Set, so it is an entry of the list as Set left it.
    w.car->Active = w.car->Decals[4];
    w.car->StartEditMode();
    float x = 0.0f;
    for (auto _ : state) {
        // Climbs by 0.01 until it has passed 1, then jumps to -1, so the decal is somewhere new on
        // each pass and a sweep takes about 200 passes.
        x = x > 1.0f ? -1.0f : x + 0.01f;
        w.car->Active->localPosition.x = x;
        // The decal has moved, so its depth is marked as not calculated before the repaint.
        w.car->Active->isDepthCalculated = false;
        w.car->Repaint();
    }
    w.car->EndEditMode();
}
BENCHMARK(BM_EditRedrawActive)->Unit(benchmark::kMillisecond);

void BM_EditorInit(benchmark::State& state) {
    World w;
    // World's constructor has already run EditorInit once, so each timed call repeats the
    // preparation on a car that has been prepared before.
    for (auto _ : state) w.car->EditorInit();
}
BENCHMARK(BM_EditorInit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
