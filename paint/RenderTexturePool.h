#pragma once
// Render textures given back by the car projectors, kept for the next car painted at the same
// size. Every texture is one of the engine's temporaries; one waiting here stays borrowed from
// the engine (so its frame-based collection leaves it alone) until Destroy or Collect hands it
// back. Main thread only.
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/render/RenderTexture.h"

class RenderTexturePool {
public:
    // The first waiting texture of that size and depth (the format is not compared), else a new one.
    engine::RenderTexture* Get(int width, int height, int depth, engine::RenderTextureFormat format);
    void Release(engine::RenderTexture* texture);
    // Hands the texture back to the engine, whether it waits here or not.
    void Destroy(engine::RenderTexture* texture);
    // Hands every waiting texture back to the engine.
    void Collect();

    const std::vector<engine::Ref<engine::RenderTexture>>& waiting() const { return free; }

private:
    // Textures of an earlier engine run ended with it: forgotten, not reported as lost.
    void ForgetEarlierRuns();

    std::vector<engine::Ref<engine::RenderTexture>> free;
    std::uint64_t generation_ = 0;
};
