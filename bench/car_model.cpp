// The car model generator: microseconds to build each catalogue car's meshes alone, and to put a
// whole car model (body, cabin, glass, lights, four wheels, anchors and the paint projector's
// preparation) on a car object; with the triangles a car draws (body parts and four wheels of the
// full detail) as counters.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/PaintableCar.h"
#include "content/carmodel/CarModelMesh.h"
#include "content/carmodel/CarModelShapes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "paint/TextureProjector.h"

namespace {

int Triangles(const engine::Mesh& mesh) {
    int n = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) n += static_cast<int>(mesh.GetTriangles(s).size() / 3);
    return n;
}

void BM_CarModelMeshes(benchmark::State& state) {
    const auto& shape = content::CarShapes()[static_cast<std::size_t>(state.range(0))];
    int triangles = 0;
    for (auto _ : state) {
        const content::CarModelMeshes m = content::BuildCarModelMeshes(shape);
        triangles = Triangles(*m.body) + Triangles(*m.cabin) + Triangles(*m.glass) + Triangles(*m.underbody) + Triangles(*m.lights);
        benchmark::DoNotOptimize(m.body.get());
    }
    state.SetLabel(shape.id);
    state.counters["body_triangles"] = triangles;
    state.counters["wheel_triangles"] = Triangles(*content::BuildWheelMesh(5, 2));
    state.counters["car_triangles"] = triangles + 4 * Triangles(*content::BuildWheelMesh(5, 2));
}
BENCHMARK(BM_CarModelMeshes)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);

void BM_CarModelOnACar(benchmark::State& state) {
    engine::Engine::Init(std::make_shared<engine::ManualClock>());
    const auto& shape = content::CarShapes()[static_cast<std::size_t>(state.range(0))];
    int drawn = 0;
    for (auto _ : state) {
        engine::GameObject* car = engine::GameObject::Create(shape.asset);
        car->AddComponent<TextureProjector>();
        content::AddPaintableBody(car, shape);
        state.PauseTiming();
        drawn = 0;
        for (auto* filter : car->GetComponentsInChildren<engine::MeshFilter>(true))
            if (filter->sharedMesh) drawn += Triangles(*filter->sharedMesh);
        engine::DestroyImmediate(car);
        state.ResumeTiming();
    }
    state.SetLabel(shape.id);
    state.counters["drawn_triangles"] = drawn;
    engine::Engine::Shutdown();
}
BENCHMARK(BM_CarModelOnACar)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
