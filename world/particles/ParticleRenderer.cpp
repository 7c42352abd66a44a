/*
 * Turns an emitter's particles into one quad each and draws them at once for the camera that is
 * rendering. Every render pass rebuilds the shared mesh from scratch, because its vertices are
 * stored in that camera's space; Draw then places it with the camera-to-world matrix. Build picks
 * the plane axes, combines the matrices, sorts the particles if asked, and only then fills
 * corners, colours and texture coordinates. The frame rectangles it reads come from
 * GenerateUVFrames, which has to run again after the tile counts change.
 */
#include "world/particles/ParticleRenderer.h"

#include <cmath>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/TransformMatrix.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "world/particles/ParticleEmitter.h"
#include "world/particles/ParticleMath.h"

using engine::Matrix4x4;
using engine::Vector2;
using engine::Vector3;

namespace Halvori4 {

namespace {

// Threshold below which a direction counts as zero. It is compared with plain lengths and, in the
// Stretch2D branch, with squared ones.
constexpr float kMinLength = 0.00001f;
constexpr float kHalfSqrt2 = 0.70710677f;

// The screen-relative size limit of one camera's draw.
struct SizeLimit {
    bool orthographic = false;
    // Distance between two points at far-plane depth, measured in Build; At scales it to other
    // depths.
    float farLength = 0.0f;
    float farPlane = 1.0f;
    float maxParticleSize = 0.0f;

    // Largest particle size allowed at camera-space depth z. Points ahead of the camera have
    // negative z, so the minus sign makes the result positive. With farLength 200, farPlane 100
    // and maxParticleSize 0.25, z = -10 gives 0.25 * -200 / 100 * -10 = 5. An orthographic view
    // does not narrow with depth, so z is ignored there.
    float At(float z) const {
        if (orthographic) return farLength * maxParticleSize;
        return maxParticleSize * (-farLength) / farPlane * z;
    }
};

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

} // namespace

void ParticleRenderer::OnStart() {
    emitter = GetComponent<ParticleEmitter>();
    mesh = std::make_shared<engine::Mesh>();
    mesh->MarkDynamic();
    GenerateUVFrames();
}

// Covers the three engine::Ref fields of the class; another such field needs its own line here.
void ParticleRenderer::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(emitter);
    map.Remap(lightProbeAnchor);
    map.Remap(staticBatchRoot);
}

void ParticleRenderer::OnRenderPass(engine::Camera* camera) {
    if (camera) Draw(*camera);
}

// Cuts the sheet into xTile by yTile rectangles, numbered left to right from the top row down.
// Tile counts below 1 are raised to 1 in the public field itself, which also keeps the divisions
// below valid.
void ParticleRenderer::GenerateUVFrames() {
    if (uVAnimation.xTile < 1) uVAnimation.xTile = 1;
    if (uVAnimation.yTile < 1) uVAnimation.yTile = 1;
    // Multiplied as long long, so two large tile counts cannot overflow before the cap is applied.
    long long frames = static_cast<long long>(uVAnimation.xTile) * uVAnimation.yTile;
    if (frames > kMaxUVFrames) {
        Debug::LogWarning("ParticleRenderer: a frame sheet of " + std::to_string(frames) + " frames is cut to " +
                              std::to_string(kMaxUVFrames),
                          this);
        frames = kMaxUVFrames;
    }
    // A single frame is stored as 0, which Build reads as "use the whole texture" and which leaves
    // uVFrames empty.
    numUVFrames = frames == 1 ? 0 : static_cast<int>(frames);
    uVFrames.assign(static_cast<std::size_t>(numUVFrames), engine::Rect());
    const float xTile = static_cast<float>(uVAnimation.xTile), yTile = static_cast<float>(uVAnimation.yTile);
    for (int i = 0; i < numUVFrames; ++i) {
        const float column = static_cast<float>(i % uVAnimation.xTile);
        const float row = static_cast<float>(i / uVAnimation.xTile);
        // v grows upward, so row 0 starts one tile below 1. On a 4 by 2 sheet frame 5 is column 1,
        // row 1: x = 0.25, y = 1 - 0.5 - 0.5 = 0, width 0.25, height 0.5.
        uVFrames[static_cast<std::size_t>(i)] =
            engine::Rect(column / xTile, 1.0f - 1.0f / yTile - row / yTile, 1.0f / xTile, 1.0f / yTile);
    }
}

// Zero comes back as zero instead of infinity, so NormalizeFast turns a zero vector into a zero
// vector.
float ParticleRenderer::FastInvSqrt(float f) { return f == 0.0f ? f : 1.0f / std::sqrt(f); }

Vector2 ParticleRenderer::NormalizeFast(Vector2 v) {
    const float inv = FastInvSqrt(v.x * v.x + v.y * v.y);
    return {v.x * inv, v.y * inv};
}

// Takes x and y of the cross product of p0 and delta, which is perpendicular both to the line and
// to the view ray from the camera at the origin. For p0 (0, 0, -10), delta (1, 0, 0) and half
// width 0.5 the cross is (0, -10), giving (0, -0.5). A line pointing straight at the camera has a
// zero cross and gets no width.
Vector2 ParticleRenderer::Calculate2DLineExtrusion(Vector3 p0, Vector3 delta, float halfWidth) {
    const Vector2 cross(p0.y * delta.z - p0.z * delta.y, p0.z * delta.x - p0.x * delta.z);
    const Vector2 n = NormalizeFast(cross);
    return {n.x * halfWidth, n.y * halfWidth};
}

engine::Bounds ParticleRenderer::bounds() const {
    const ParticleEmitter* e = emitter.get();
    if (!e) return engine::Renderer::bounds();
    const engine::Bounds& box = e->privateInfo.aabb;
    // With world-space particles the emitter's box is already in world space; otherwise it has to
    // go through this object's transform.
    if (e->privateInfo.useWorldSpace || !transform()) return box;
    const Matrix4x4 m = engine::LocalToWorldMatrix(*transform());
    engine::Bounds world(m.MultiplyPoint3x4(box.center), Vector3::zero());
    // All eight corners are needed, since under a rotation any of them may become the outermost.
    // The bits of i choose the signs: i = 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(box.center.x + ((i & 1) ? box.extents.x : -box.extents.x),
                             box.center.y + ((i & 2) ? box.extents.y : -box.extents.y),
                             box.center.z + ((i & 4) ? box.extents.z : -box.extents.z));
        world.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return world;
}

// Orders the emitter's own particle store, so a particle's index may change with each sorted draw.
void ParticleRenderer::Sort(const Matrix4x4& m) {
    auto& store = emitter->particles;
    const std::size_t n = store.size();
    s_Dist.resize(n);
    // Only the third row of the matrix is used, giving camera-space depth without the translation,
    // which is the same for all particles and cannot change their order.
    const float r0 = m(2, 0), r1 = m(2, 1), r2 = m(2, 2);
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 p = store[i].position;
        s_Dist[i] = r0 * p.x + r1 * p.y + r2 * p.z;
    }
    // Exchange sort that steps back after each swap; leaves the store in the sorted order.
    std::size_t i = 0;
    // Ascending depth puts the most negative, farthest particle first, so nearer ones are drawn
    // over it. Depths -3, -1, -2 swap the last two, step back to compare -3 with -2, then walk to
    // the end. An already ordered store costs one pass, a reversed one quadratic time. Distances
    // and particles must be swapped together to stay paired.
    while (i + 1 < n) {
        if (s_Dist[i] > s_Dist[i + 1]) {
            std::swap(s_Dist[i], s_Dist[i + 1]);
            std::swap(store[i], store[i + 1]);
            i = i > 0 ? i - 1 : i + 1;
        } else {
            ++i;
        }
    }
}

// Build comes before the material check, so an emitter without particles returns quietly even when
// no material is set.
void ParticleRenderer::Draw(engine::Camera& camera) {
    if (!Build(camera)) return;
    std::shared_ptr<engine::Material> material = sharedMaterial();
    if (!material) {
        Debug::LogException("ParticleRenderer: no material to draw the particles with", this);
        return;
    }
    if (!material->SetPass(0)) return;
    engine::Graphics::DrawMeshNow(*mesh, camera.cameraToWorldMatrix(), *material, 0);
}

// Fills the mesh for this camera; false means there is nothing to draw or a frame index was out of
// range, and Draw then stops.
bool ParticleRenderer::Build(engine::Camera& camera) {
    ParticleEmitter* e = emitter.get();
    if (!e || e->particles.empty()) return false;
    if (!mesh) mesh = std::make_shared<engine::Mesh>();

    // Orientation of the planar modes.
    Vector3 right, up;
    // The planar modes differ only in these two axes, which are added to the particle position
    // before the matrix is applied.
    if (stretchParticles == ParticleRenderMode::HorizontalBillboard) {
        right = Vector3(1.0f, 0.0f, 0.0f);
        up = Vector3(0.0f, 0.0f, 1.0f);
    } else if (stretchParticles == ParticleRenderMode::VerticalBillboard) {
        up = Vector3(0.0f, 1.0f, 0.0f);
        const Vector3 forward = camera.transform() ? camera.transform()->rotation() * Vector3::forward() : Vector3::forward();
        const Vector3 side = Vector3::Cross(up, forward);
        const float length = side.magnitude();
        // When the camera looks straight up or down, side has almost no length; a zero axis
        // collapses the quads instead of dividing by nearly zero.
        right = length > kMinLength ? side / length : Vector3::zero();
    }

    // Particle space to camera space, and the camera's velocity in particle space.
    Matrix4x4 m = camera.worldToCameraMatrix();
    Vector3 cameraVelocity = camera.velocity();
    if (!e->privateInfo.useWorldSpace && transform()) {
        m = m * engine::LocalToWorldMatrix(*transform());
        // Particle velocities are in local space here, so the camera's velocity must be turned
        // into the same space before it is subtracted from them.
        cameraVelocity = transform()->InverseTransformDirection(cameraVelocity);
    }
    // Needs the finished matrix, and has to run before the loop below reads the store.
    if (stretchParticles == ParticleRenderMode::SortedBillboard) Sort(m);

    SizeLimit limit;
    limit.orthographic = camera.orthographic;
    limit.farPlane = camera.farClipPlane;
    limit.maxParticleSize = maxParticleSize;
    const engine::Rect& r = camera.rect;
    limit.farLength = Vector3::Distance(camera.ScreenToWorldPoint(Vector3(r.x, r.y, camera.farClipPlane)),
                                        camera.ScreenToWorldPoint(Vector3(r.x + r.width, r.y, camera.farClipPlane)));
    // Half the particle's size after the limit; a NaN size falls back to the limit.
    auto half = [&limit](float size, float z) { return MinOf(size, limit.At(z)) * 0.5f; };

    const auto& store = e->particles;
    const std::size_t n = store.size();
    engine::Mesh& out = *mesh;
    out.Clear();
    out.vertices.resize(n * 4);
    // The vertices are in camera space, where +z points back at the viewer, so one constant normal
    // faces the camera.
    out.normals.assign(n * 4, Vector3(0.0f, 0.0f, 1.0f));
    out.uv.resize(n * 4);
    out.colors.resize(n * 4);

    ParticleRenderMode mode = stretchParticles;
    if (mode == ParticleRenderMode::SortedBillboard) mode = ParticleRenderMode::Billboard;
    // Both planar modes share one branch from here on, as right and up already hold their
    // difference.
    if (mode == ParticleRenderMode::VerticalBillboard) mode = ParticleRenderMode::HorizontalBillboard;
    // Frames shown over a whole life: 2 cycles of 8 frames make 16.
    const int totalFrames = SaturatingInt(uVAnimation.cycles * static_cast<float>(numUVFrames));
    const Vector3 scaledCameraVelocity = cameraVelocity * cameraVelocityScale;

    for (std::size_t p = 0; p < n; ++p) {
        const ParticleEmitter::Particle& particle = store[p];
        // The mode stays switched for the particles that follow. For camera-facing quads this
        // changes nothing, because rotation 0 gives sine 0 and cosine 1 and so the same corners.
        if (particle.rotation != 0.0f) {
            if (mode == ParticleRenderMode::Billboard) mode = ParticleRenderMode::BillboardRotated;
            else if (mode == ParticleRenderMode::HorizontalBillboard) mode = ParticleRenderMode::BillboardFixedRotated;
        }
        const Vector3 P = particle.position;
        const float size = particle.size;
        Vector3* q = &out.vertices[p * 4];
        // Four equal corners make an empty quad, which is what the default case leaves behind.
        q[0] = q[1] = q[2] = q[3] = Vector3::zero();
        switch (mode) {
            case ParticleRenderMode::Billboard:
            case ParticleRenderMode::BillboardRotated: {
                const Vector3 c = m.MultiplyPoint3x4(P);
                const float h = half(size, c.z);
                const Vector2 corners[4] = {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
                const bool turned = mode == ParticleRenderMode::BillboardRotated;
                const float s = turned ? std::sin(particle.rotation) : 0.0f;
                const float k = turned ? std::cos(particle.rotation) : 1.0f;
                for (int i = 0; i < 4; ++i) {
                    const Vector2 o = corners[i];
                    // A positive rotation turns clockwise on screen: at a quarter turn (s = 1, k =
                    // 0) the corner (-h, h) moves to (h, h).
                    const Vector2 t = turned ? Vector2(o.x * k + o.y * s, -o.x * s + o.y * k) : o;
                    q[i] = Vector3(c.x + t.x, c.y + t.y, c.z);
                }
                break;
            }
            case ParticleRenderMode::Stretch2D:
            case ParticleRenderMode::Stretch: {
                const Vector3 v = particle.velocity - scaledCameraVelocity;
                const float speed = v.magnitude();
                const Vector3 head = m.MultiplyPoint3x4(P);
                Vector3 tail;
                Vector2 e2;
                if (mode == ParticleRenderMode::Stretch2D) {
                    // Velocity times this factor is velocityScale times the velocity plus a fixed
                    // length of size * lengthScale. With speed 4, size 1, lengthScale 2 and
                    // velocityScale 0.1 the factor is 0.1 + 2 / 4 = 0.6 and the streak is 2.4
                    // long. The check keeps a resting particle from dividing by zero.
                    const float factor = v.sqrMagnitude() > kMinLength ? velocityScale + size * lengthScale / speed : 0.0f;
                    tail = m.MultiplyPoint3x4(P + v * factor);
                    const float h = half(size, tail.z);
                    Vector2 d = XY(tail - head);
                    // Motion along the view axis has no direction on screen; a substitute keeps
                    // the division by length valid.
                    if (d.x * d.x + d.y * d.y < kMinLength) d = Vector2(1.0f, 0.0f);
                    const float length = std::sqrt(d.x * d.x + d.y * d.y);
                    e2 = Vector2(-d.y * h / length, d.x * h / length);
                } else {
                    const float factor = speed > kMinLength ? velocityScale + size * lengthScale / std::sqrt(speed) : 0.0f;
                    // The tail lies behind the particle here, whereas Stretch2D puts it ahead.
                    tail = m.MultiplyPoint3x4(P - v * factor);
                    const float h = half(size, tail.z);
                    e2 = Calculate2DLineExtrusion(head, head - tail, h);
                }
                // Corners 0 and 3 are at the head and 1 and 2 at the tail, so the texture's u runs
                // from head to tail.
                q[0] = Vector3(head.x + e2.x, head.y + e2.y, head.z);
                q[1] = Vector3(tail.x + e2.x, tail.y + e2.y, tail.z);
                q[2] = Vector3(tail.x - e2.x, tail.y - e2.y, tail.z);
                q[3] = Vector3(head.x - e2.x, head.y - e2.y, head.z);
                break;
            }
            case ParticleRenderMode::HorizontalBillboard: {
                const Vector3 c = m.MultiplyPoint3x4(P);
                // The limit is taken a little deeper than the centre, by about 0.71 of the size,
                // and its absolute value keeps the half size from turning negative through the
                // sign of the depth.
                const float h = MinOf(size, std::fabs(limit.At(c.z - kHalfSqrt2 * size))) * 0.5f;
                const Vector3 R = right * h, U = up * h;
                q[0] = m.MultiplyPoint3x4(P - R + U);
                q[1] = m.MultiplyPoint3x4(P + R + U);
                q[2] = m.MultiplyPoint3x4(P + R - U);
                q[3] = m.MultiplyPoint3x4(P - R - U);
                break;
            }
            case ParticleRenderMode::BillboardFixedRotated: {
                const Vector3 c = m.MultiplyPoint3x4(P);
                const float h = half(size, c.z);
                const Vector3 R = right * h, U = up * h;
                const float s = std::sin(particle.rotation), k = std::cos(particle.rotation);
                q[0] = m.MultiplyPoint3x4(P + R * k + U * s);
                q[1] = m.MultiplyPoint3x4(P + U * k - R * s);
                q[2] = m.MultiplyPoint3x4(P - R * k - U * s);
                q[3] = m.MultiplyPoint3x4(P + R * s - U * k);
                break;
            }
            default:
                break;     // an unknown mode draws nothing for the particle
        }

        for (int i = 0; i < 4; ++i) out.colors[p * 4 + i] = particle.color;

        Vector2* uv = &out.uv[p * 4];
        if (numUVFrames == 0) {
            uv[0] = Vector2(0.0f, 1.0f);
            uv[1] = Vector2(1.0f, 1.0f);
            uv[2] = Vector2(1.0f, 0.0f);
            uv[3] = Vector2(0.0f, 0.0f);
        } else {
            const float ratio = particle.energy / particle.startEnergy;
            // Energy counts down, so age runs from 0 to 1. Negative energy gives 1, and a NaN
            // ratio from 0 / 0 becomes 1 in MinOf and so age 0.
            const float age = ratio < 0.0f ? 1.0f : 1.0f - MinOf(ratio, 1.0f);
            // With 16 total frames on an 8-frame sheet, age 0.75 gives 12 and, after the
            // remainder, frame 4. At age 1 the 16 wraps to frame 0.
            const int frame = SaturatingInt(age * static_cast<float>(totalFrames)) % numUVFrames;
            // The remainder keeps its sign, so negative cycles can give a negative frame. The
            // vector's size is checked too because it and numUVFrames are separate public fields.
            if (frame < 0 || frame >= numUVFrames || frame >= static_cast<int>(uVFrames.size())) {
                Debug::LogException("ParticleRenderer: frame " + std::to_string(frame) + " is outside the sheet of " +
                                        std::to_string(numUVFrames) + " frames",
                                    this);
                return false;
            }
            const engine::Rect& f = uVFrames[static_cast<std::size_t>(frame)];
            uv[0] = Vector2(f.x, f.y + f.height);
            uv[1] = Vector2(f.x + f.width, f.y + f.height);
            uv[2] = Vector2(f.x + f.width, f.y);
            uv[3] = Vector2(f.x, f.y);
        }
    }

    // The index pattern depends only on a quad's position, so the list just grows and earlier
    // entries are reused. Quad 1 gets 4, 5, 6 and 4, 6, 7.
    if (indices_.size() < n * 6) {
        const std::size_t from = indices_.size() / 6;
        indices_.resize(n * 6);
        for (std::size_t p = from; p < n; ++p) {
            const int b = static_cast<int>(p * 4);
            const int tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(tri, tri + 6, indices_.begin() + static_cast<std::ptrdiff_t>(p * 6));
        }
    }
    out.SetBounds(e->privateInfo.aabb);
    // Passes only the first n * 6 indices, since the list may still be longer from a draw with
    // more particles.
    out.CopyTriangles(indices_.data(), static_cast<int>(n * 6));
    return true;
}

} // namespace Halvori4
