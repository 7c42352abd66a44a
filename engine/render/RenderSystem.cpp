/*
 * Turns the frame's cameras into pixels. Hooks on the frame loop call RenderFrame, which draws the
 * cameras at once or leaves a deferred draw for the next screen read, then updates renderer
 * visibility. RenderCamera picks the target, draws the scene through the GPU backend or the CPU
 * rasteriser, raises the passes and chains the image effects through borrowed temporaries. The
 * current camera and draw target sit in one shared State and are saved and restored around a
 * camera's render, so renders can nest.
 */
#include "engine/render/RenderSystem.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "engine/TransformMatrix.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRasterizer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenBuffer.h"
#include "engine/render/ScreenCapture.h"

namespace engine {
namespace {

// target points into the stack frame of the RenderCamera in progress. pending holds plain function
// pointers, which capture nothing and so draw from the state at the time they run.
struct State {
    bool installed = false;
    bool enabled = true;
    bool deferred = false;
    bool drawingPending = false;
    int pendingFrame = -1;
    std::vector<void (*)()> pending;
    Camera* current = nullptr;
    const RenderSystem::DrawTarget* target = nullptr;
    Event<Camera&, Texture&, const Rect&> passes;
    std::vector<EventToken> hooks;
};

State& S() {
    static State s;
    return s;
}

// The range check comes first because shifting by a negative amount or by 32 and more is
// undefined. Layer 3 tests the value 8, so a mask of 12 accepts it and a mask of 4 does not.
bool InMask(int layer, int mask) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

bool BoundsVisible(const Camera& cam, const Bounds& b) {
    Matrix4x4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
    // Visible unless every corner is outside one clip plane.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs: i = 5 is binary 101, which gives +x, -y, +z.
        Vector3 c(b.center.x + ((i & 1) ? b.extents.x : -b.extents.x), b.center.y + ((i & 2) ? b.extents.y : -b.extents.y),
                  b.center.z + ((i & 4) ? b.extents.z : -b.extents.z));
        Vector4 p = vp * Vector4(c.x, c.y, c.z, 1.0f);
        // Compared before any perspective divide, so a corner with w of zero or less needs no
        // special case. One corner can count against several planes.
        if (p.x < -p.w) ++outside[0];
        if (p.x > p.w) ++outside[1];
        if (p.y < -p.w) ++outside[2];
        if (p.y > p.w) ++outside[3];
        if (p.z < -p.w) ++outside[4];
        if (p.z > p.w) ++outside[5];
    }
    // A box near a corner of the view can lie outside and still pass, with some corners beyond one
    // plane and the rest beyond another. That costs wasted work rather than a missing mesh.
    for (int k : outside)
        if (k == 8) return false;
    return true;
}

// No material counts as queue 2000, so a renderer without one still gets a place in the order.
int QueueOf(const Material* m) { return m ? m->renderQueue() : 2000; }

void DrawRenderer(Camera& cam, Renderer* r, const Matrix4x4& vp, Texture& target, std::vector<float>* depth,
                  const Rect& px, RenderBackend* gpu) {
    auto* filter = r->GetComponent<MeshFilter>();
    const bool drawsItself = r->drawsItself();
    // A self-drawing renderer needs neither mesh nor materials, so this check applies to the
    // others alone.
    if (!drawsItself && (!filter || !filter->sharedMesh || r->sharedMaterials.empty())) return;
    if (!BoundsVisible(cam, r->bounds())) return;
    // A renderer that draws itself does so from its own OnRenderPass.
    for (auto& c : r->gameObject()->components())
        if (c->IsBehaviour() && static_cast<Behaviour*>(c.get())->isActiveAndEnabled())
            static_cast<Behaviour*>(c.get())->OnRenderPass(&cam);
    // The pass above also ran for ordinary mesh renderers, ahead of their submeshes. Self-drawing
    // ones stop here because they may have no filter to read.
    if (drawsItself) return;
    const Matrix4x4 model = LocalToWorldMatrix(*r->transform());
    const Matrix4x4 mvp = vp * model;
    const int layer = r->gameObject()->layer();
    const Mesh& mesh = *filter->sharedMesh;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        // With fewer materials than submeshes the last one repeats: three submeshes and two
        // materials use 0, 1, 1. An empty list was turned away at the top, as size() - 1 would
        // wrap around.
        auto& mat = r->sharedMaterials[std::min<std::size_t>(s, r->sharedMaterials.size() - 1)];
        if (!mat) continue;
        if (gpu) gpu->DrawMesh(mvp, model, layer, mesh, s, *mat, mat->currentPass());
        else MeshRasterizer::DrawMesh(target, depth, px, mvp, mesh, s, *mat, mat->currentPass(), &model, layer);
    }
}

void DrawQueued(const Graphics::QueuedMesh& q, const Matrix4x4& vp, Texture& target, std::vector<float>* depth,
                const Rect& px, RenderBackend* gpu) {
    const Matrix4x4 mvp = vp * q.matrix;
    // Runs at least once, so a mesh reporting zero submeshes is still passed on as submesh 0,
    // unlike in DrawRenderer.
    for (int s = 0; s < std::max(1, q.mesh->subMeshCount()); ++s) {
        if (gpu) gpu->DrawMesh(mvp, q.matrix, q.layer, *q.mesh, s, *q.material, q.material->currentPass());
        else MeshRasterizer::DrawMesh(target, depth, px, mvp, *q.mesh, s, *q.material, q.material->currentPass(), &q.matrix, q.layer);
    }
}

// Kept storage for the draw lists, one set per nesting level (a renderer's own pass may
// render another camera), so a frame's draws allocate nothing once warm.
struct DrawLists {
    // One of renderer and mesh is set and the other is null. queue is taken when the list is
    // built, so the sort compares fixed values, and order is the position at that moment, which
    // breaks ties.
    struct Entry {
        int queue;
        std::size_t order;
        Renderer* renderer;
        const Graphics::QueuedMesh* mesh;
    };
    std::vector<Entry> renderers;
    std::vector<Entry> queued;
};

// By queue, equal queues in list order: the stable order without a stable sort's buffer.
void SortByQueue(std::vector<DrawLists::Entry>& list) {
    std::sort(list.begin(), list.end(), [](const DrawLists::Entry& a, const DrawLists::Entry& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.order < b.order;
    });
}

void DrawMeshes(Camera& cam, Texture& target, std::vector<float>* depth, const Rect& px, RenderBackend* gpu) {
    // Held by pointer so that the lists reference below stays valid when a nested call grows this
    // vector. The nested call works one level up and cannot clear the lists the outer one is still
    // walking.
    static std::vector<std::unique_ptr<DrawLists>> levels;
    static std::size_t level = 0;
    if (levels.size() <= level) levels.push_back(std::make_unique<DrawLists>());
    DrawLists& lists = *levels[level];
    // Lowers the level again on every way out of the function, exceptions included.
    struct Nest {
        Nest() { ++level; }
        ~Nest() { --level; }
    } nest;
    Matrix4x4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
    // Opaque first, then by queue.
    auto& list = lists.renderers;
    list.clear();
    for (Renderer* r : Renderer::All())
        if (r->isActiveAndEnabled() && InMask(r->gameObject()->layer(), cam.cullingMask))
            list.push_back({QueueOf(r->sharedMaterial().get()), list.size(), r, nullptr});
    SortByQueue(list);
    // Queued meshes of the camera's layers, by queue, in the order they were queued.
    auto& queued = lists.queued;
    queued.clear();
    for (const Graphics::QueuedMesh& q : Graphics::QueuedMeshes())
        if (q.mesh && q.material && InMask(q.layer, cam.cullingMask))
            queued.push_back({QueueOf(q.material), queued.size(), nullptr, &q});
    SortByQueue(queued);
    std::size_t next = 0;
    for (const DrawLists::Entry& e : list) {
        const int queue = QueueOf(e.renderer->sharedMaterial().get());
        // The strict comparison lets a renderer go before a queued mesh of the same queue. With
        // renderers at 2000 and 3000 and queued meshes at 2000 and 3000, the order is renderer
        // 2000, queued 2000, renderer 3000, then queued 3000 from the loop below.
        for (; next < queued.size() && QueueOf(queued[next].mesh->material) < queue; ++next)
            DrawQueued(*queued[next].mesh, vp, target, depth, px, gpu);
        DrawRenderer(cam, e.renderer, vp, target, depth, px, gpu);
    }
    for (; next < queued.size(); ++next) DrawQueued(*queued[next].mesh, vp, target, depth, px, gpu);
}

// An image effect the GPU backend has no version of runs its CPU code on the picture read
// back from it, and the next draw sends the result up again. Said once per kind of effect.
void NoteCpuEffect(const ImageEffect& effect) {
    static std::set<std::string> noted;
    int status = 0;
    // The demangled string is allocated with malloc and is null on failure, when the raw type name
    // is used instead. free accepts null, so both cases share one path.
    char* readable = abi::__cxa_demangle(typeid(effect).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : typeid(effect).name();
    std::free(readable);
    if (noted.insert(name).second) Logger::Log("RenderSystem: image effect " + name + " runs on the CPU over the GPU's picture");
}

// Returns the active effects in component order, which is the order RenderCamera chains them in.
std::vector<ImageEffect*> EffectsOf(Camera& cam) {
    std::vector<ImageEffect*> out;
    for (auto& c : cam.gameObject()->components())
        if (auto* e = dynamic_cast<ImageEffect*>(c.get()); e && e->isActiveAndEnabled()) out.push_back(e);
    return out;
}

void Clear(Camera& cam, Texture& target, std::vector<float>* depth, const Rect& px) {
    if (cam.clearFlags == CameraClearFlags::Nothing) return;
    // The rectangle is clipped to the target and its far edges are exclusive: x = 10 with xMax =
    // 20 clears columns 10 to 19.
    int x0 = std::max(0, static_cast<int>(px.x)), y0 = std::max(0, static_cast<int>(px.y));
    int x1 = std::min(target.width(), static_cast<int>(px.xMax())), y1 = std::min(target.height(), static_cast<int>(px.yMax()));
    // A depth-only clear keeps the colour, so a camera can draw over what earlier ones left.
    bool colour = cam.clearFlags != CameraClearFlags::Depth;
    Color32 bg = cam.backgroundColor;
    auto& pixels = target.mutablePixels();
    // A depth buffer of another size is left alone, since it would be indexed with the colour
    // buffer's offsets.
    const bool withDepth = depth && depth->size() == pixels.size();
    for (int y = y0; y < y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * target.width();
        if (colour) std::fill(pixels.begin() + static_cast<std::ptrdiff_t>(row + x0), pixels.begin() + static_cast<std::ptrdiff_t>(row + x1), bg);
        if (withDepth) std::fill(depth->begin() + static_cast<std::ptrdiff_t>(row + x0), depth->begin() + static_cast<std::ptrdiff_t>(row + x1), 1.0f);
    }
}

// Clear and meshes: by the GPU backend when there is one (its pixels written back into the
// target before the passes run), else by the CPU rasteriser.
void DrawScene(Camera& cam, Texture& target, std::vector<float>* depth, const Rect& px, RenderSystem::DrawTarget& drawTarget) {
    RenderBackend* gpu = RenderBackend::Current();
    if (!gpu) {
        Clear(cam, target, depth, px);
        DrawMeshes(cam, target, depth, px, nullptr);
        return;
    }
    // Depth and Nothing both keep the existing colour, but Nothing keeps the depth too. A Depth
    // camera passes true, false to Begin and then clears with colour off; a Nothing camera passes
    // true, true and skips Clear.
    const bool keepColour = cam.clearFlags == CameraClearFlags::Depth || cam.clearFlags == CameraClearFlags::Nothing;
    gpu->Begin(target, depth, px, keepColour, cam.clearFlags == CameraClearFlags::Nothing);
    if (cam.clearFlags != CameraClearFlags::Nothing) gpu->Clear(!keepColour, cam.backgroundColor, true);
    // Set for the mesh draws so that code called from OnRenderPass can find the backend through
    // CurrentTarget. The render passes run after it is null again and see the plain target.
    drawTarget.backend = gpu;
    DrawMeshes(cam, target, depth, px, gpu);
    drawTarget.backend = nullptr;
    gpu->End();
}

} // namespace

void RenderSystem::Install() {
    if (S().installed) return;
    S().installed = true;
    S().hooks.push_back(Engine::AddHook(EnginePhase::LateFrame, [] {
        for (Camera* c : Camera::Registry()) c->TrackVelocity(Time::deltaTime());
    }));
    S().hooks.push_back(Engine::AddHook(EnginePhase::Render, [] { RenderFrame(); }));
    // The pending draw has to precede ClearQueuedMeshes, since deferred cameras read the queue
    // when they run. Screenshots come after that draw and so include those meshes. A deferred
    // frame without queued meshes may stay undrawn.
    S().hooks.push_back(Engine::AddHook(EnginePhase::EndOfFrame, [] {
        // Queued meshes live for their frame only: a deferred frame with some is drawn now.
        if (!Graphics::QueuedMeshes().empty()) DrawPending();
        ScreenCapture::ServeEndOfFrame();
        RenderTexture::CollectTemporaries();
        Graphics::ClearQueuedMeshes();
    }));
}

Camera* RenderSystem::CurrentCamera() { return S().current; }
const RenderSystem::DrawTarget* RenderSystem::CurrentTarget() { return S().target; }
Event<Camera&, Texture&, const Rect&>& RenderSystem::Passes() { return S().passes; }
void RenderSystem::SetEnabled(bool enabled) { S().enabled = enabled; }
bool RenderSystem::enabled() { return S().enabled; }

// Waiting draws are dropped, not run, whichever way the mode is switched.
void RenderSystem::SetDeferred(bool deferred) {
    S().deferred = deferred;
    S().pending.clear();
}
bool RenderSystem::deferred() { return S().deferred; }

void RenderSystem::Defer(void (*draw)()) {
    State& s = S();
    if (!s.deferred || s.drawingPending) {
        draw();
        return;
    }
    // The drop happens at the first Defer of a new frame, not when the frame starts, so until then
    // a screen read still draws the earlier list.
    if (s.pendingFrame != Time::frameCount()) {
        s.pending.clear();
        s.pendingFrame = Time::frameCount();
    }
    s.pending.push_back(draw);
}

void RenderSystem::DrawPending() {
    State& s = S();
    // The second test stops recursion: a deferred camera draw calls ScreenBuffer::Get, which calls
    // back into here.
    if (s.pending.empty() || s.drawingPending) return;
    // While drawing, a Defer runs at once and a screen read draws nothing: none is added.
    s.drawingPending = true;
    for (auto* draw : s.pending) draw();
    s.pending.clear();
    s.drawingPending = false;
}

namespace {

// Works from bounds and needs no drawn pixels, so it gives answers in deferred mode too. An
// inactive or disabled renderer is set to false rather than skipped, as its last value would
// otherwise linger.
void UpdateVisibility(const std::vector<Camera*>& cams) {
    for (Renderer* r : Renderer::All()) {
        if (!r->gameObject() || !r->gameObject()->activeInHierarchy() || !r->enabled()) {
            r->SetVisibleThisFrame(false);
            continue;
        }
        bool seen = false;
        for (Camera* c : cams)
            if (InMask(r->gameObject()->layer(), c->cullingMask) && BoundsVisible(*c, r->bounds())) { seen = true; break; }
        r->SetVisibleThisFrame(seen);
    }
}

void DrawCameras(std::vector<Camera*>& cams) {
    // The screen starts black unless the first camera clears all of it anyway.
    if (!cams.empty()) {
        Camera* first = cams.front();
        Rect r = first->pixelRect();
        // On an 800 by 600 screen, a first camera at (0, 0, 800, 600) with SolidColor covers it.
        // One 400 wide, or one that clears depth alone, does not, and without the black fill the
        // last frame would show through.
        bool covers = !first->targetTexture && r.x <= 0.0f && r.y <= 0.0f && r.width >= Screen::width() &&
                      r.height >= Screen::height() &&
                      (first->clearFlags == CameraClearFlags::SolidColor || first->clearFlags == CameraClearFlags::Skybox);
        if (!covers) ScreenBuffer::Get().Clear(Color::black());
    }
    for (Camera* c : cams) RenderSystem::RenderCamera(*c);
}

// The deferred camera pass: the cameras as they stand when the screen is read.
void DrawCamerasNow() {
    std::vector<Camera*> cams;
    Camera::CollectAllCameras(cams);
    DrawCameras(cams);
}

} // namespace

void RenderSystem::RenderFrame() {
    if (!S().enabled) return;
    // Reused from frame to frame; a frame rendered from inside this one gets its own list.
    static std::vector<Camera*> reused;
    static bool inUse = false;
    std::vector<Camera*> own;
    std::vector<Camera*>& cams = inUse ? own : reused;
    const bool outermost = !inUse;
    inUse = true;
    // The outermost frame alone resets the flag. If a nested one did, a second nested frame would
    // take the shared list while the outer loop is still walking it.
    struct Release {
        bool outermost;
        ~Release() { if (outermost) inUse = false; }
    } release{outermost};
    Camera::CollectAllCameras(cams);
    if (S().deferred && !S().drawingPending) {
        Defer(&DrawCamerasNow);
    } else {
        DrawCameras(cams);
    }
    UpdateVisibility(cams);
}

void RenderSystem::RenderCamera(Camera& cam) {
    RenderTexture* finalTarget = cam.targetTexture.get();
    RenderTexture& dest = finalTarget ? *finalTarget : ScreenBuffer::Get();
    Rect px = cam.pixelRect();
    // Returns before shared state changes, so nothing needs restoring. A narrower rectangle would
    // truncate to a zero-sized temporary below.
    if (px.width < 1.0f || px.height < 1.0f) return;
    Camera* previous = S().current;
    const DrawTarget* previousTarget = S().target;
    S().current = &cam;
    auto effects = EffectsOf(cam);
    if (effects.empty()) {
        std::vector<float>* depth = dest.depth() > 0 ? &dest.depthBuffer() : nullptr;
        // Lives on the stack, so the shared target must go back to previousTarget before this
        // block ends.
        DrawTarget drawTarget{&dest, depth, px};
        S().target = &drawTarget;
        DrawScene(cam, dest, depth, px, drawTarget);
        S().passes.Raise(cam, dest, px);
        S().target = previousTarget;
    } else {
        int w = static_cast<int>(px.width), h = static_cast<int>(px.height);
        RenderTexture* src = RenderTexture::GetTemporary(w, h, 24);
        // The area under the camera is copied in first, so a camera that keeps colour draws over
        // what is already there. For a pixel rectangle at (100, 50) sized 200 by 100, that area
        // lands at (0, 0) of a 200 by 100 temporary, and the final copy puts it back at (100, 50).
        Graphics::CopyRegion(dest, Rect(px.x, px.y, px.width, px.height), *src, 0, 0);
        Rect local(0, 0, px.width, px.height);
        DrawTarget drawTarget{src, &src->depthBuffer(), local};
        S().target = &drawTarget;
        DrawScene(cam, *src, &src->depthBuffer(), local, drawTarget);
        S().passes.Raise(cam, *src, local);
        // Effects run with the camera still current but no longer with its draw target.
        S().target = previousTarget;
        for (ImageEffect* e : effects) {
            // src is still borrowed here, so the pool cannot hand it out as dst. It is released
            // after each step: with three effects and no other borrowers, the first one's output
            // is free again in time to be the third one's destination.
            RenderTexture* dst = RenderTexture::GetTemporary(w, h, 0);
            // A GPU pass leaves its result on the GPU; CPU code gets the pixels read back first.
            RenderBackend* gpu = RenderBackend::Current();
            if (!gpu || !gpu->RunImageEffect(*e, *src, *dst)) {
                if (gpu) {
                    NoteCpuEffect(*e);
                    gpu->ReadBack(*src);
                }
                e->OnImageEffect(src, dst);
            }
            RenderTexture::ReleaseTemporary(src);
            src = dst;
        }
        RenderBackend* gpu = RenderBackend::Current();
        // When the backend declines the copy, the pixels are read back first, or the CPU copy
        // could take outdated ones.
        if (!gpu || !gpu->CopyRegion(*src, local, dest, static_cast<int>(px.x), static_cast<int>(px.y))) {
            if (gpu) gpu->ReadBack(*src);
            Graphics::CopyRegion(*src, local, dest, static_cast<int>(px.x), static_cast<int>(px.y));
        }
        RenderTexture::ReleaseTemporary(src);
    }
    // A GPU backend marked what it wrote; touching again would only make it upload it back.
    if (!RenderBackend::Current()) dest.Touch();
    S().current = previous;
}

} // namespace engine
