/*
 * Keeps a list of the created cameras and converts points between world, viewport and screen. A
 * world point passes through the view matrix, the projection and then pixelRect(); the way back
 * undoes the rectangle first and then applies the inverse of projection times view. Matrices are
 * cached and checked against their inputs on each call, so the public settings can be changed
 * without telling the camera. Because const getters write those caches, threads sharing one camera
 * need their own locking.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

// Never destroyed: components may leave it from an engine shut down at exit.
std::vector<Camera*>& Cameras() {
    static auto* c = new std::vector<Camera*>;
    return *c;
}

} // namespace

Camera::Camera() { RenderSystem::Install(); }
// Cached matrices and motion tracking start empty in a copy. Install() is not called again, as
// constructing the first camera already ran it.
Camera::Camera(const Camera& other)
    : Behaviour(other), fieldOfView(other.fieldOfView), nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane), orthographic(other.orthographic), orthographicSize(other.orthographicSize),
      rect(other.rect), depth(other.depth), cullingMask(other.cullingMask), eventMask(other.eventMask),
      clearFlags(other.clearFlags), backgroundColor(other.backgroundColor), targetTexture(other.targetTexture),
      aspect_(other.aspect_), customProjection_(other.customProjection_), projection_(other.projection_) {}
// Covers a camera that goes without OnDestroyed(); erasing one that has already left the list does
// nothing.
Camera::~Camera() { std::erase(Cameras(), this); }

void Camera::OnCreate() { Cameras().push_back(this); }
void Camera::OnDestroyed() { std::erase(Cameras(), this); }

// This is the live list, so creating or destroying a camera while looping over it invalidates the
// iterators.
const std::vector<Camera*>& Camera::Registry() { return Cameras(); }

Rect Camera::pixelRect() const {
    float w, h;
    if (RenderTexture* t = targetTexture.get()) {
        w = static_cast<float>(t->width());
        h = static_cast<float>(t->height());
    } else {
        w = static_cast<float>(Screen::width());
        h = static_cast<float>(Screen::height());
    }
    // Both edges are clamped rather than the width, so a part off screen is cut away: x = -0.25
    // with width 1 on 800 pixels gives 0 to 600.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
    // Zero or a negative value means automatic, which is how ResetAspect() works with -1.
    if (aspect_ > 0.0f) return aspect_;
    Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (customProjection_) return projection_;
    const float a = aspect();
    // Only the size in use enters the key, so changing fieldOfView on an orthographic camera keeps
    // the cached matrix. A setting added to the calculation must be added here too, or a stale
    // matrix is returned.
    const float key[5] = {orthographic ? 1.0f : 0.0f, orthographic ? orthographicSize : fieldOfView, a, nearClipPlane,
                          farClipPlane};
    if (projectionCached_ && std::memcmp(key, projectionKey_, sizeof key) == 0) return computedProjection_;
    if (orthographic) {
        // orthographicSize is half the height: size 5 at aspect 2 spans -10 to 10 across and -5 to
        // 5 up.
        computedProjection_ = Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                               orthographicSize, nearClipPlane, farClipPlane);
    } else {
        computedProjection_ = Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
    }
    std::memcpy(projectionKey_, key, sizeof key);
    projectionCached_ = true;
    return computedProjection_;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (!transform()) return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * Matrix4x4::identity().inverse();
    const Vector3 p = transform()->position();
    const Quaternion q = transform()->rotation();
    const float pose[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
    if (viewCached_ && std::memcmp(pose, viewPose_, sizeof pose) == 0) return view_;
    Matrix4x4 world = Matrix4x4::TRS(p, q, Vector3::one());
    // The object looks along +z but camera space along -z, hence the flip after the inverse: from
    // an unrotated camera at the origin, (0, 0, 10) becomes (0, 0, -10). The pose is built with
    // scale one, so a scaled object does not distort the view.
    view_ = Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * world.inverse();
    std::memcpy(viewPose_, pose, sizeof pose);
    viewCached_ = true;
    return view_;
}

namespace {
Vector3 ViewportOf(const Matrix4x4& view, const Matrix4x4& projection, Vector3 p) {
    Vector3 cam = view.MultiplyPoint3x4(p);
    Vector4 clip = projection * Vector4(cam.x, cam.y, cam.z, 1.0f);
    // A w of zero, for a point level with a perspective camera, is replaced by 1 to avoid dividing
    // by zero.
    float w = clip.w != 0.0f ? clip.w : 1.0f;
    // Maps -1..1 to 0..1, so the middle is 0.5. z is the distance in front rather than the
    // projected depth, and is negative for a point behind the camera.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -cam.z};
}

Vector3 ScreenOf(const Rect& r, Vector3 p) { return {r.x + p.x * r.width, r.y + p.y * r.height, p.z}; }
} // namespace

Vector3 Camera::WorldToViewportPoint(Vector3 p) const { return ViewportOf(worldToCameraMatrix(), projectionMatrix(), p); }

Vector3 Camera::ViewportToScreenPoint(Vector3 p) const { return ScreenOf(pixelRect(), p); }

void Camera::WorldToScreenPoints(const Vector3* points, std::size_t count, Vector3* out) const {
    if (count == 0) return;
    const Matrix4x4 view = worldToCameraMatrix();
    const Matrix4x4 projection = projectionMatrix();
    const Rect r = pixelRect();
    // Each point is copied before its result is written, so out may be the same array as points.
    for (std::size_t i = 0; i < count; ++i) out[i] = ScreenOf(r, ViewportOf(view, projection, points[i]));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
    Rect r = pixelRect();
    // An empty rectangle gives 0 instead of a division by zero.
    return {r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 p) const {
    // The point at distance z in front of the camera along the viewport ray.
    const Matrix4x4 viewProjection = projectionMatrix() * worldToCameraMatrix();
    // Inverting is the costly part, so it is repeated only when the product of the two matrices
    // has changed.
    if (!inverseCached_ || std::memcmp(&viewProjection, &viewProjection_, sizeof viewProjection) != 0) {
        viewProjection_ = viewProjection;
        inverseViewProjection_ = viewProjection.inverse();
        inverseCached_ = true;
    }
    const Matrix4x4& inv = inverseViewProjection_;
    // Viewport 0..1 becomes -1..1, and unprojecting at z = -1 and z = 1 gives two points on the
    // line through that pixel.
    Vector3 ndc(p.x * 2.0f - 1.0f, p.y * 2.0f - 1.0f, -1.0f);
    Vector3 nearPoint = inv.MultiplyPoint(ndc);
    ndc.z = 1.0f;
    Vector3 farPoint = inv.MultiplyPoint(ndc);
    Vector3 forward = transform() ? transform()->forward() : Vector3::forward();
    Vector3 camPos = transform() ? transform()->position() : Vector3::zero();
    Vector3 dir = farPoint - nearPoint;
    float along = Vector3::Dot(dir, forward);
    if (orthographic) {
        // Orthographic lines are parallel and do not meet at the camera, so the near point is slid
        // back to the camera's plane before moving p.z forward.
        Vector3 onPlane = nearPoint - forward * Vector3::Dot(nearPoint - camPos, forward);
        return onPlane + forward * p.z;
    }
    if (Mathf::Abs(along) < 1e-12f) return camPos;
    // Scaled so that the step along forward, not the length of the line, equals p.z: dir (3, 0,
    // 30) with p.z = 10 adds (1, 0, 10).
    return camPos + dir * (p.z / along);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

Ray Camera::ViewportPointToRay(Vector3 p) const {
    // The ray starts on the near plane, and the second point, one unit deeper, gives its
    // direction.
    Vector3 a = ViewportToWorldPoint(Vector3(p.x, p.y, nearClipPlane));
    Vector3 b = ViewportToWorldPoint(Vector3(p.x, p.y, nearClipPlane + 1.0f));
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(Vector3 p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

void Camera::Render() { RenderSystem::RenderCamera(*this); }

void Camera::TrackVelocity(float frameTime) {
    const Vector3 position = transform() ? transform()->position() : Vector3::zero();
    // Moving 2 units in 0.5 seconds gives 4. Each call replaces lastPosition_, so a second call in
    // the same frame would measure no movement.
    velocity_ = tracked_ && frameTime > 0.0f ? (position - lastPosition_) / frameTime : Vector3::zero();
    lastPosition_ = position;
    tracked_ = true;
}

Camera* Camera::main() {
    // The first of allCameras() with the tag: the lowest depth, the earliest made among equals.
    static const std::string kTag = "MainCamera";
    Camera* best = nullptr;
    for (Camera* c : Cameras())
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag(kTag) && (!best || c->depth < best->depth)) best = c;
    // Null when no active, enabled camera has the tag.
    return best;
}

Camera* Camera::current() { return RenderSystem::CurrentCamera(); }

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    CollectAllCameras(out);
    return out;
}

void Camera::CollectAllCameras(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : Cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        // Stable insertion by depth: a handful of cameras, and no sort buffer.
        out.push_back(c);
        // The strict comparison stops at equal depths, so those keep their order in the list;
        // adding depth 1 after 0 and 2 takes one swap.
        for (std::size_t i = out.size() - 1; i > 0 && out[i]->depth < out[i - 1]->depth; --i) std::swap(out[i], out[i - 1]);
    }
}

int Camera::allCamerasCount() {
    int n = 0;
    for (Camera* c : Cameras()) n += c->isActiveAndEnabled() ? 1 : 0;
    return n;
}

// The pass goes into a list held by RenderSystem, so it is not tied to one camera.
EventToken Camera::AddRenderPass(RenderPass pass) { return RenderSystem::Passes().Subscribe(std::move(pass)); }

} // namespace engine
