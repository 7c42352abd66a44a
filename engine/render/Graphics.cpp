/*
 * Does blits, region copies and mesh draws on CPU pixels. A blit resolves its target, then either
 * copies the pixels across or shades them one by one, with scratch pictures keeping a pass from
 * reading what it is writing. DrawMeshNow draws at once, into the render system's current target
 * when there is one. DrawMesh only queues an entry, which QueuedMeshes hands out until
 * ClearQueuedMeshes is called.
 */
#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRasterizer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

RenderTexture& Target(RenderTexture* destination) {
    if (destination) return *destination;
    if (RenderTexture* a = RenderTexture::active()) return *a;
    return ScreenBuffer::Get();
}

// Shades every pixel of dst from source and lays it on by the shader's blend; source must not be dst.
void ShadeInto(const Texture& source, RenderTexture& dst, const Material* material, int pass) {
    const int w = dst.width(), h = dst.height();
    const Shader* shader = material ? material->shader().get() : nullptr;
    // Without a shader, pixels are plain samples of source and replace what was there.
    const BlendMode blend = shader ? shader->desc().blend : BlendMode::Opaque;
    auto& out = dst.mutablePixels();
    ShaderInput in;
    in.material = material;
    in.source = &source;
    for (int y = 0; y < h; ++y) {
        // Sampling is at pixel centres: a width of 4 gives u = 0.125, 0.375, 0.625 and 0.875.
        in.v = (y + 0.5f) / h;
        for (int x = 0; x < w; ++x) {
            in.u = (x + 0.5f) / w;
            in.discard = false;
            Color c = shader ? shader->Shade(pass, in) : source.Sample(in.u, in.v);
            // A discarded pixel keeps what dst already held.
            if (in.discard) continue;
            Color32& px = out[static_cast<std::size_t>(y) * w + x];
            px = blend == BlendMode::Opaque ? Color32(c) : Shader::BlendPixel(c, px, blend);
        }
    }
}

} // namespace

void Graphics::Blit(const Texture* source, RenderTexture* destination) {
    if (!source) return;
    RenderTexture& dst = Target(destination);
    if (source == &dst) return;
    // Equal sizes need no sampling, so the pixels are copied exactly.
    if (source->width() == dst.width() && source->height() == dst.height()) {
        dst.mutablePixels() = source->pixels();
        return;
    }
    ShadeInto(*source, dst, nullptr, 0);
}

void Graphics::Blit(const Texture* source, RenderTexture* destination, const Material& material, int pass) {
    if (!source) return;
    RenderTexture& dst = Target(destination);
    if (pass >= 0) {
        if (source == &dst) {
            // Shading in place would read pixels this pass had already overwritten, so it reads
            // from a copy.
            RenderTexture copy(dst.width(), dst.height());
            copy.mutablePixels() = dst.pixels();
            ShadeInto(copy, dst, &material, pass);
        } else {
            ShadeInto(*source, dst, &material, pass);
        }
        return;
    }
    // One pass from a separate picture can be shaded straight into dst, without a scratch picture.
    if (material.passCount() == 1 && source != &dst) {
        ShadeInto(*source, dst, &material, 0);
        return;
    }
    const Texture* from = source;
    RenderTexture scratch(dst.width(), dst.height());
    // Scratch starts with dst's pixels so that blended and discarded pixels build on the real
    // target. Each result is copied to dst, which the next pass reads while scratch takes the
    // writes.
    scratch.mutablePixels() = dst.pixels();
    for (int p = 0; p < material.passCount(); ++p) {
        ShadeInto(*from, scratch, &material, p);
        dst.mutablePixels() = scratch.pixels();
        from = &dst;
        if (p + 1 < material.passCount()) scratch.mutablePixels() = dst.pixels();
    }
}

void Graphics::CopyRegion(const Texture& source, const Rect& region, Texture& destination, int destX, int destY) {
    int sx = static_cast<int>(region.x), sy = static_cast<int>(region.y);
    int w = static_cast<int>(region.width), h = static_cast<int>(region.height);
    auto& dst = destination.mutablePixels();
    const auto& src = source.pixels();
    for (int y = 0; y < h; ++y) {
        int py = sy + y, dy = destY + y;
        if (py < 0 || py >= source.height() || dy < 0 || dy >= destination.height()) continue;
        // Columns are clipped as offsets into the region. With region x = -2, width 6, destX 0, a
        // source 8 wide and a destination 3 wide, x0 = 2 and x1 = min(6, 10, 3) = 3, so one pixel
        // goes from source column 0 to destination column 2.
        int x0 = std::max({0, -sx, -destX});
        int x1 = std::min({w, source.width() - sx, destination.width() - destX});
        if (x0 >= x1) continue;
        std::copy(src.begin() + static_cast<std::ptrdiff_t>(py) * source.width() + sx + x0,
                  src.begin() + static_cast<std::ptrdiff_t>(py) * source.width() + sx + x1,
                  dst.begin() + static_cast<std::ptrdiff_t>(dy) * destination.width() + destX + x0);
    }
}

void Graphics::DrawMeshNow(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, int pass,
                           const Matrix4x4* viewProjection) {
    if (const RenderSystem::DrawTarget* t = RenderSystem::CurrentTarget(); t && t->target) {
        // Inside a camera's render: its target, pixel rectangle and depth, its view.
        Camera* cam = RenderSystem::CurrentCamera();
        // With neither a given matrix nor a camera, identity leaves the mesh placed by its own
        // matrix alone.
        const Matrix4x4 vp = viewProjection ? *viewProjection
                             : cam          ? cam->projectionMatrix() * cam->worldToCameraMatrix()
                                            : Matrix4x4::identity();
        const Matrix4x4 mvp = vp * matrix;
        // A mesh that reports no submeshes still gets one draw, as submesh 0.
        for (int s = 0; s < std::max(1, mesh.subMeshCount()); ++s)
            if (t->backend) t->backend->DrawMesh(mvp, matrix, 0, mesh, s, material, pass);
            else MeshRasterizer::DrawMesh(*t->target, t->depth, t->pixelRect, mvp, mesh, s, material, pass, &matrix);
        return;
    }
    RenderTexture& dst = Target(nullptr);
    Matrix4x4 vp = Matrix4x4::identity();
    if (viewProjection) {
        vp = *viewProjection;
    } else if (Camera* cam = Camera::current() ? Camera::current() : Camera::main()) {
        vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    }
    // A target whose depth() is 0 is drawn with a null depth buffer.
    std::vector<float>* depth = dst.depth() > 0 ? &dst.depthBuffer() : nullptr;
    for (int s = 0; s < std::max(1, mesh.subMeshCount()); ++s)
        MeshRasterizer::DrawMesh(dst, depth, Rect(0, 0, static_cast<float>(dst.width()), static_cast<float>(dst.height())),
                                 vp * matrix, mesh, s, material, pass, &matrix);
}

namespace {
std::vector<Graphics::QueuedMesh>& Queue() {
    // Cleared every frame; room for a busy frame's sparks from the start.
    static std::vector<Graphics::QueuedMesh> queue = [] {
        std::vector<Graphics::QueuedMesh> q;
        q.reserve(512);
        return q;
    }();
    return queue;
}
} // namespace

void Graphics::DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, int layer) {
    // The matrix is copied but the mesh and material are kept by address, so changes made to them
    // before the cameras draw will show.
    Queue().push_back(QueuedMesh{&mesh, matrix, &material, layer});
}

const std::vector<Graphics::QueuedMesh>& Graphics::QueuedMeshes() { return Queue(); }
// Clearing keeps the vector's capacity, so later frames refill it without allocating until they
// exceed the largest one so far.
void Graphics::ClearQueuedMeshes() { Queue().clear(); }

} // namespace engine
