// Customisation snapshot text write and read speed for a busy car (twenty decals and name
// lists), and a painted texture's round trip through the render-texture pool against a fresh
// engine temporary each time.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/RenderTexture.h"
#include "paint/RenderTexturePool.h"
#include "paint/TextureProjectorSnapshot.h"

namespace {

TextureProjectorSnapshot BusyCar() {
    TextureProjectorSnapshot s;
    s.BodyColor = {0.2f, 0.4f, 0.6f, 1.0f};
    for (int i = 0; i < 20; ++i) {
        TextureDecalSnapshot d;
        d.Image = "decal_picture_" + std::to_string(i);
        d.Enabled = true;
        d.Color = {1, 1, 1, 1};
        // Each decal gets its own x, from 0 for i = 0 to about 1.9 for i = 19, so the twenty
        // entries are not identical.
        d.Position = {0.1f * i, 0.5f, 1.0f};
        d.Rotation = {0, 0, 0, 1};
        d.Scale = {1, 0.5f, 0.3f};
        d.MaxScale = 3;
        s.Decals.push_back(d);
    }
    s.Material = "Chrome";
    s.PropId = "Cone";
    s.Disable = std::vector<std::string>{"Mirror_L", "Mirror_R", "Antenna"};
    s.Enable = std::vector<std::string>{"Skirt"};
    return s;
}

void BM_SnapshotGetString(benchmark::State& state) {
    // Built once outside the loop, so only GetString is timed.
    auto s = BusyCar();
    for (auto _ : state) benchmark::DoNotOptimize(s.GetString());
}
BENCHMARK(BM_SnapshotGetString);

void BM_SnapshotSetFromString(benchmark::State& state) {
    const std::string text = BusyCar().GetString();
    for (auto _ : state) {
        // A fresh snapshot each pass, so SetFromString never starts from decals left by the pass
        // before; making and destroying it is part of the measured time.
        TextureProjectorSnapshot s;
        benchmark::DoNotOptimize(s.SetFromString(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SnapshotSetFromString);

void BM_PoolReuse(benchmark::State& state) {
    engine::RenderTexture::ResetPool();
    RenderTexturePool pool;
    for (auto _ : state) {
        // Get and Release are paired in each pass, so at most one texture is out at a time and a
        // later request can be met by the one just released.
        auto* t = pool.Get(2048, 1024, 0, engine::RenderTextureFormat::Default);
        pool.Release(t);
    }
    pool.Collect();
    engine::RenderTexture::ResetPool();
}
BENCHMARK(BM_PoolReuse);

void BM_FreshTemporary(benchmark::State& state) {
    engine::RenderTexture::ResetPool();
    for (auto _ : state) {
        auto* t = engine::RenderTexture::GetTemporary(2048, 1024, 0);
        // Reset inside the loop, so the next GetTemporary cannot be served with this texture; the
        // reset is timed too. Only the pointer value is used afterwards.
        engine::RenderTexture::ResetPool();
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_FreshTemporary);

} // namespace

BENCHMARK_MAIN();
