#pragma once
// A camera: where it looks from, its projection, its part of the screen or of a render
// target, and the conversions between world, screen and viewport coordinates.
// Screen points are pixels from the bottom-left of the screen (or of the target);
// viewport points are 0..1 over the camera's own rectangle; z is the distance in front.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Matrix4x4.h"
#include "engine/Ray.h"
#include "engine/Rect.h"

namespace engine {

class RenderTexture;
class Texture;

enum class DepthTextureMode { None = 0, Depth = 1 };
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    Camera();
    Camera(const Camera& other);
    ~Camera() override;

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};    // normalised viewport
    float depth = 0.0f;                  // lower renders first
    int cullingMask = -1;
    int eventMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192156866f, 0.301960796f, 0.474509805f, 0.0f};
    Ref<RenderTexture> targetTexture;
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    // Width over height of the pixel rectangle unless set.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = -1.0f; }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m) { customProjection_ = true; projection_ = m; }
    void ResetProjectionMatrix() { customProjection_ = false; }
    Matrix4x4 worldToCameraMatrix() const;    // camera space looks down -z
    Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

    Vector3 WorldToScreenPoint(Vector3 p) const;
    // WorldToScreenPoint of each of count points, the matrices looked up once.
    void WorldToScreenPoints(const Vector3* points, std::size_t count, Vector3* out) const;
    Vector3 WorldToViewportPoint(Vector3 p) const;
    Vector3 ScreenToWorldPoint(Vector3 p) const;
    Vector3 ViewportToWorldPoint(Vector3 p) const;
    Vector3 ScreenToViewportPoint(Vector3 p) const;
    Vector3 ViewportToScreenPoint(Vector3 p) const;
    Ray ScreenPointToRay(Vector3 p) const;
    Ray ViewportPointToRay(Vector3 p) const;

    // Draws this camera now into its target (or the screen buffer).
    void Render();

    // World units per second the camera moved over the last frame (zero on its first frame
    // and after a frame of zero length); updated by the frame loop after the late frame.
    Vector3 velocity() const { return velocity_; }

    // The first enabled camera tagged "MainCamera"; the camera rendering right now.
    static Camera* main();
    static Camera* current();
    static std::vector<Camera*> allCameras();     // enabled, active ones, by depth
    static void CollectAllCameras(std::vector<Camera*>& out);   // the same into a reused buffer
    static int allCamerasCount();

    // Modules that draw through cameras (the UI toolkit) add a pass: called for every
    // camera that renders, after its meshes, with the target and the pixel rectangle.
    using RenderPass = std::function<void(Camera&, Texture& target, const Rect& pixelRect)>;
    [[nodiscard]] static EventToken AddRenderPass(RenderPass pass);
    // Every camera that exists (enabled or not).
    static const std::vector<Camera*>& Registry();

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    friend class RenderSystem;
    void TrackVelocity(float frameTime);
    float aspect_ = -1.0f;
    bool customProjection_ = false;
    bool tracked_ = false;
    Vector3 lastPosition_;
    Vector3 velocity_;
    Matrix4x4 projection_;
    // The last computed projection and the settings it came from, bit for bit.
    mutable float projectionKey_[5] = {};
    mutable bool projectionCached_ = false;
    mutable Matrix4x4 computedProjection_;
    // The last world-to-camera matrix and the pose it came from, bit for bit.
    mutable float viewPose_[7] = {};
    mutable bool viewCached_ = false;
    mutable Matrix4x4 view_;
    // The last inverse of projection times view and the product it came from, bit for bit.
    mutable bool inverseCached_ = false;
    mutable Matrix4x4 viewProjection_;
    mutable Matrix4x4 inverseViewProjection_;
};

} // namespace engine
