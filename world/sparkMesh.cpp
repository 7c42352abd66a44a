/*
 * Holds a capped list of sparks that share one quad. OnStart builds the quad through Reset, the
 * Emit overloads append to parts, and OnFrame adds the steady emission, ages, moves and draws the
 * sparks, then drops the expired ones. Each spark has its own time stamp, so one added between
 * frames ages only from its creation.
 */
#include "world/sparkMesh.h"

#include "engine/Matrix4x4.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "world/sparkEffect.h"

using engine::Quaternion;
using engine::Vector3;

void sparkMesh::OnStart() {
    // Bursts stop only once the count exceeds kMaxParts, so the extra slot avoids a reallocation.
    parts.reserve(kMaxParts + 1);
    Reset();
}

void sparkMesh::Reset() {
    engine::Vector2 half(1.0f, 1.0f);
    if (auto* effect = GetComponent<sparkEffect>()) half = effect->size;
    auto quad = std::make_shared<engine::Mesh>();
    quad->SetName("Scripted_Plane_New_Mesh");
    const float sx = half.x, sy = half.y;
    // The effect's size serves as half extents: (1, 1) gives a 2 by 2 quad before a spark's own
    // scale.
    quad->vertices = {Vector3(-sx, 0.01f, -sy), Vector3(sx, 0.01f, -sy), Vector3(sx, 0.01f, sy), Vector3(-sx, 0.01f, sy)};
    quad->uv = {engine::Vector2(0, 0), engine::Vector2(0, 1), engine::Vector2(1, 1), engine::Vector2(1, 0)};
    quad->SetTriangles({0, 1, 2, 0, 2, 3});
    quad->RecalculateNormals();
    mesh = std::move(quad);
}

void sparkMesh::Emit(int amount) {
    // Nothing to emit: the position is not needed.
    if (amount <= 0) return;
    Emit(transform()->position(), amount);
}

void sparkMesh::Emit(Vector3 position, int amount) {
    if (amount <= 0 || static_cast<int>(parts.size()) > kMaxParts) return;
    // The same for every spark of the burst.
    const Quaternion offset = Quaternion::Euler(angleOffset);
    for (int i = 0; i < amount; ++i) {
        // With 98 live and an amount of 10, three are added and the loop stops at 101.
        if (static_cast<int>(parts.size()) > kMaxParts) break;
        const float x = engine::Random::Range(angleMinRange.x, angleMaxRange.x);
        const float y = engine::Random::Range(angleMinRange.y, angleMaxRange.y);
        const float z = engine::Random::Range(angleMinRange.z, angleMaxRange.z);
        const Quaternion rot = offset * Quaternion::Euler(Vector3(x, y, z));
        const int a = engine::Random::Range(1, 10);
        const int b = engine::Random::Range(1, 10);
        const int c = engine::Random::Range(5, 10);
        const float s = size / static_cast<float>(a);
        parts.push_back(part{position, rot, Vector3(s, s, s), life * static_cast<float>(b), speed * static_cast<float>(c),
                             this, engine::Time::realtimeSinceStartup()});
    }
}

void sparkMesh::Emit(Vector3 position, Quaternion rotation, Vector3 partSize, float partLife, float partSpeed) {
    if (static_cast<int>(parts.size()) >= kMaxParts) return;
    parts.push_back(part{position, rotation, partSize, partLife, partSpeed, this, engine::Time::realtimeSinceStartup()});
}

void sparkMesh::OnFrame() {
    // The rate counts per frame, not per second. Emitting before the clock is read keeps new
    // stamps from being later than now.
    Emit(emitionRate);
    const float now = engine::Time::realtimeSinceStartup();
    for (part& p : parts) {
        // This is a distance, not a time, so life is the path length left: life 3 at speed 6 lasts
        // half a second.
        const float dt = (now - p.sTime) * p.speed;
        p.sTime = now;
        p.life -= dt;
        if (p.life < 0.0f) continue;
        p.pos += (p.rot * Vector3(0.0f, 0.0f, 1.0f)) * dt;
        if (mesh && mat) engine::Graphics::DrawMesh(*mesh, engine::Matrix4x4::TRS(p.pos, p.rot, p.size), *mat, 0);
    }
    // Done after the loop, because erasing inside it would invalidate the iteration.
    std::erase_if(parts, [](const part& p) { return p.life < 0.0f; });
}
