/*
 * Implements render targets with CPU pixels and the pool that lends them out. GetTemporary hands
 * back a free target of the same size, depth and format or makes a new one, ReleaseTemporary marks
 * it free, and CollectTemporaries destroys those left free for too long. The pool and the active
 * target share one static state.
 */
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

std::string RenderTextureFormatName(RenderTextureFormat format) {
    switch (format) {
    case RenderTextureFormat::Default: return "Default";
    case RenderTextureFormat::ARGB32: return "ARGB32";
    case RenderTextureFormat::Depth: return "Depth";
    case RenderTextureFormat::ARGBHalf: return "ARGBHalf";
    case RenderTextureFormat::RGB565: return "RGB565";
    case RenderTextureFormat::ARGB4444: return "ARGB4444";
    case RenderTextureFormat::R8: return "R8";
    case RenderTextureFormat::RHalf: return "RHalf";
    case RenderTextureFormat::RFloat: return "RFloat";
    }
    return std::to_string(static_cast<int>(format));
}

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : depth_(depth), format_(format) {
    SetSize(width, height);
}

// The active target is a bare pointer, so a target being destroyed has to withdraw itself or later
// reads would follow a dangling one.
RenderTexture::~RenderTexture() {
    if (S().active == this) S().active = nullptr;
}

void RenderTexture::SetSize(int width, int height) {
    Allocate(width, height, Color32(0, 0, 0, 0));
    // Uses the size Allocate just gave pixels_, so the order matters. The buffer stays empty for a
    // target without depth.
    if (depth_ > 0) depthBuffer_.assign(pixels_.size(), 1.0f);
}

void RenderTexture::Clear(Color color, bool clearDepth, float depthValue) {
    std::fill(pixels_.begin(), pixels_.end(), Color32(color));
    if (clearDepth && depth_ > 0) std::fill(depthBuffer_.begin(), depthBuffer_.end(), depthValue);
    Touch();
}

RenderTexture* RenderTexture::active() { return S().active; }
void RenderTexture::SetActive(RenderTexture* target) { S().active = target; }

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth, RenderTextureFormat format) {
    for (auto& e : S().pool) {
        if (!e.borrowed && e.target->width() == width && e.target->height() == height && e.target->depth() == depth &&
            e.target->format() == format) {
            // A reused target is not cleared here and still holds its last user's pixels and
            // depth.
            e.borrowed = true;
            return e.target.get();
        }
    }
    PoolEntry e;
    e.target = std::make_unique<RenderTexture>(width, height, depth, format);
    e.target->SetName("TempBuffer");
    e.target->Create();
    e.borrowed = true;
    // The pool owns its targets through unique_ptr, so this pointer survives the vector growing or
    // dropping other entries.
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
    // A target released in frame 100 survives frame 115, where the difference is 15, and goes in
    // frame 116. Borrowed ones stay however old they are.
    std::erase_if(S().pool, [now](const PoolEntry& e) { return !e.borrowed && now - e.releasedFrame > kKeepFrames; });
}

int RenderTexture::temporaryCount() { return static_cast<int>(S().pool.size()); }

// The CPU backend rasterises with the conventions of its projections already.
bool RenderTexture::SupportsFormat(RenderTextureFormat) { return true; }

Matrix4x4 RenderTexture::ProjectionIntoTexture(const Matrix4x4& projection) { return projection; }

// Destroys borrowed targets as well, so no pointer from GetTemporary may be used afterwards.
void RenderTexture::ResetPool() {
    S().pool.clear();
    S().active = nullptr;
}

} // namespace engine
