/*
 * Recycles render textures by width, height and depth: Release puts one into the free list, and
 * Get takes the first match out or borrows a new temporary from the engine. Destroy and Collect
 * end that loan. These four calls each start with ForgetEarlierRuns, so a texture of an earlier
 * engine run is not handed out.
 */
#include "paint/RenderTexturePool.h"

#include <algorithm>
#include <string>

#include "core/Debug.h"
#include "engine/Engine.h"

namespace {

std::string PoolName(int width, int height, int depth, engine::RenderTextureFormat format) {
    return std::to_string(width) + "x" + std::to_string(height) + "_" + std::to_string(depth) + "_" +
           engine::RenderTextureFormatName(format);
}

// Only logs a mismatch; Get still returns the texture the engine gave.
void CheckSize(const char* what, int obtained, int requested) {
    if (obtained != requested)
        Debug::LogError(std::string("Created RenderTexture ") + what + " " + std::to_string(obtained) +
                        " not same as required " + std::to_string(requested));
}

auto Holding(const engine::RenderTexture* texture) {
    return [texture](const engine::Ref<engine::RenderTexture>& entry) { return entry.get() == texture; };
}

} // namespace

void RenderTexturePool::ForgetEarlierRuns() {
    if (generation_ == engine::Engine::Generation()) return;
    generation_ = engine::Engine::Generation();
    free.clear();
}

engine::RenderTexture* RenderTexturePool::Get(int width, int height, int depth, engine::RenderTextureFormat format) {
    ForgetEarlierRuns();
    // The index moves on only when nothing was erased, because erasing brings the next entry to
    // the same index.
    for (std::size_t i = 0; i < free.size();) {
        engine::RenderTexture* t = free[i].get();
        if (!t) {
            Debug::LogError("Free RenderTexture is null");
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (t->width() == width && t->height() == height && t->depth() == depth) {
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
            // Replaces the "released_" name given by Release; 512 by 256 with depth 24 becomes
            // "512x256_24_" plus the format's name.
            t->SetName(PoolName(width, height, depth, format));
            Debug::Log("<color=green>RenderTexturePool : reassign " + t->name() + "</color>");
            return t;
        }
        ++i;
    }
    engine::RenderTexture* t = engine::RenderTexture::GetTemporary(width, height, depth, format);
    t->SetName(PoolName(t->width(), t->height(), t->depth(), format));
    Debug::Log("<color=green>RenderTexturePool : Create New Texture " + t->name() + " size : " +
               std::to_string(t->width()) + " , " + std::to_string(t->height()) + "  format : " +
               engine::RenderTextureFormatName(t->format()) + " depth " + std::to_string(t->depth()) + "</color>");
    CheckSize("Width", t->width(), width);
    CheckSize("Height", t->height(), height);
    CheckSize("Depth", t->depth(), depth);
    return t;
}

void RenderTexturePool::Release(engine::RenderTexture* texture) {
    ForgetEarlierRuns();
    if (!texture) return;
    // A texture listed twice would be handed out by two Get calls, leaving two users painting on
    // the same one.
    if (std::any_of(free.begin(), free.end(), Holding(texture))) {
        Debug::LogError("<color=blue>================= RenderTexture " + texture->name() + " Already released</color>");
        return;
    }
    Debug::Log("<color=green>RenderTexturePool : Release " + texture->name() + "</color>");
    texture->SetName("released_" + texture->name());
    free.emplace_back(texture);
}

void RenderTexturePool::Destroy(engine::RenderTexture* texture) {
    ForgetEarlierRuns();
    if (!texture) return;
    // A waiting texture leaves the list before the engine takes it back, otherwise a later Get
    // could still return it.
    if (auto it = std::find_if(free.begin(), free.end(), Holding(texture)); it != free.end()) free.erase(it);
    engine::RenderTexture::ReleaseTemporary(texture);
}

void RenderTexturePool::Collect() {
    ForgetEarlierRuns();
    for (auto& waiting : free)
        if (waiting) engine::RenderTexture::ReleaseTemporary(waiting.get());
    free.clear();
}
