#pragma once
// A render target with CPU pixels (and a depth buffer when asked for), plus a pool of
// temporary targets that image effects borrow for one frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/Matrix4x4.h"
#include "engine/render/Texture.h"

namespace engine {

// Pixel formats of render targets. The CPU backend stores every one as RGBA bytes.
enum class RenderTextureFormat { Default, ARGB32, Depth, ARGBHalf, RGB565, ARGB4444, R8, RHalf, RFloat };
std::string RenderTextureFormatName(RenderTextureFormat format);

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::Default);
    ~RenderTexture() override;

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    bool Create() { created_ = true; return true; }
    void Release() { created_ = false; }
    bool IsCreated() const { return created_; }
    void DiscardContents() {}
    // New size; contents cleared.
    void SetSize(int width, int height);
    void Clear(Color color, bool clearDepth = true, float depthValue = 1.0f);

    std::vector<float>& depthBuffer() { return depthBuffer_; }

    // The target that reads and blits without a target use; null means the screen.
    static RenderTexture* active();
    static void SetActive(RenderTexture* target);

    // A pooled target of that size, free until released; unreleased ones stay borrowed.
    static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default);
    static void ReleaseTemporary(RenderTexture* target);
    // Frees pooled targets that nobody borrowed for a few frames (the frame loop calls it).
    static void CollectTemporaries();
    static int temporaryCount();
    static void ResetPool();

    // Whether targets of this format can be made (every one on the CPU backend).
    static bool SupportsFormat(RenderTextureFormat format);

    // A projection (z in -1..1, rows from the bottom) converted for drawing into a render
    // target; every backend draws into textures through this one conversion.
    static Matrix4x4 ProjectionIntoTexture(const Matrix4x4& projection);

private:
    int depth_ = 0;
    RenderTextureFormat format_ = RenderTextureFormat::Default;
    bool created_ = false;
    std::vector<float> depthBuffer_;
};

} // namespace engine
