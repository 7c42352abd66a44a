#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {

struct PoolEntry {
    std::unique_ptr<RenderTexture> target;
    bool borrowed = false;
    int releasedFrame = 0;
};

struct RenderState {
    RenderTexture* active = nullptr;
    std::vector<PoolEntry> pool;
};

RenderState& S() {
    static RenderState s;
    return s;
}

constexpr int kKeepFrames = 15;

} // namespace

RenderTexture::RenderTexture(int width, int height, int depth) : depth_(depth) { SetSize(width, height); }

RenderTexture::~RenderTexture() {
    if (S().active == this) S().active = nullptr;
}

void RenderTexture::SetSize(int width, int height) {
    Allocate(width, height, Color32(0, 0, 0, 0));
    if (depth_ > 0) depthBuffer_.assign(pixels_.size(), 1.0f);
}

void RenderTexture::Clear(Color color, bool clearDepth) {
    std::fill(pixels_.begin(), pixels_.end(), Color32(color));
    if (clearDepth && depth_ > 0) std::fill(depthBuffer_.begin(), depthBuffer_.end(), 1.0f);
    Touch();
}

RenderTexture* RenderTexture::active() { return S().active; }
void RenderTexture::SetActive(RenderTexture* target) { S().active = target; }

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth) {
    for (auto& e : S().pool) {
        if (!e.borrowed && e.target->width() == width && e.target->height() == height && e.target->depth() == depth) {
            e.borrowed = true;
            return e.target.get();
        }
    }
    PoolEntry e;
    e.target = std::make_unique<RenderTexture>(width, height, depth);
    e.target->SetName("TempBuffer");
    e.target->Create();
    e.borrowed = true;
    RenderTexture* raw = e.target.get();
    S().pool.push_back(std::move(e));
    return raw;
}

void RenderTexture::ReleaseTemporary(RenderTexture* target) {
    if (!target) return;
    for (auto& e : S().pool) {
        if (e.target.get() == target) {
            e.borrowed = false;
            e.releasedFrame = Time::frameCount();
            return;
        }
    }
    Logger::LogError("RenderTexture.ReleaseTemporary: not a temporary render texture");
}

void RenderTexture::CollectTemporaries() {
    int now = Time::frameCount();
    std::erase_if(S().pool, [now](const PoolEntry& e) { return !e.borrowed && now - e.releasedFrame > kKeepFrames; });
}

int RenderTexture::temporaryCount() { return static_cast<int>(S().pool.size()); }

void RenderTexture::ResetPool() {
    S().pool.clear();
    S().active = nullptr;
}

} // namespace engine
