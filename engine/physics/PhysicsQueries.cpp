// Ray casts, sphere casts and overlap tests. Layers are read from the colliders' objects at
// query time, so a layer change takes effect for queries at once.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Longest query Bullet is asked for.
constexpr float kMaxQueryDistance = 100000.0f;

const ObjectInfo* InfoOf(const btCollisionObject* o) { return static_cast<const ObjectInfo*>(o->getUserPointer()); }

bool ColliderAccepted(const ColliderProxy* cp, unsigned mask, bool hitTriggers) {
    if (!cp) return false;
    if (cp->trigger && !hitTriggers) return false;
    const int layer = cp->collider->gameObject()->layer();
    return (mask >> layer) & 1u;
}

bool ObjectMayMatch(const btCollisionObject* o, unsigned mask, bool hitTriggers) {
    const ObjectInfo* info = InfoOf(o);
    if (!info) return false;
    if (info->collider) return ColliderAccepted(info->collider, mask, hitTriggers);
    return info->body != nullptr;   // children are tested one by one
}

int ChildIndex(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* shape) {
    const ObjectInfo* info = InfoOf(o);
    if (!info || !info->body || !shape) return -1;
    return shape->m_triangleIndex;
}

int TriangleIndex(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* shape) {
    const ObjectInfo* info = InfoOf(o);
    if (!info || !info->collider || !shape || !info->collider->meshArrays) return -1;
    return shape->m_triangleIndex;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    unsigned mask = 0;
    bool hitTriggers = false;
    bool collectAll = false;
    btVector3 from, to;
    // Closest hit.
    ColliderProxy* collider = nullptr;
    btVector3 normal;
    int triangle = -1;
    // Every hit.
    struct Hit {
        float fraction;
        ColliderProxy* collider;
        btVector3 normal;
        int triangle;
    };
    std::vector<Hit>* all = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderProxy* cp = PhysicsWorld::Resolve(r.m_collisionObject, ChildIndex(r.m_collisionObject, r.m_localShapeInfo));
        if (!ColliderAccepted(cp, mask, hitTriggers)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const int tri = TriangleIndex(r.m_collisionObject, r.m_localShapeInfo);
        if (collectAll) {
            all->push_back({r.m_hitFraction, cp, n, tri});
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;   // keep looking
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = cp;
        normal = n;
        triangle = tri;
        return r.m_hitFraction;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    unsigned mask = 0;
    bool hitTriggers = false;
    ColliderProxy* collider = nullptr;
    btVector3 point, normal;
    int triangle = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // A collider the sphere already overlaps at the start is no hit.
        if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;
        ColliderProxy* cp = PhysicsWorld::Resolve(r.m_hitCollisionObject, ChildIndex(r.m_hitCollisionObject, r.m_localShapeInfo));
        if (!ColliderAccepted(cp, mask, hitTriggers)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        collider = cp;
        point = r.m_hitPointLocal;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        triangle = TriangleIndex(r.m_hitCollisionObject, r.m_localShapeInfo);
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    unsigned mask = 0;
    bool hitTriggers = false;
    std::vector<ColliderProxy*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, hitTriggers);
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        auto* cp = static_cast<ColliderProxy*>(other->getCollisionShape()->getUserPointer());
        if (!cp) cp = PhysicsWorld::Resolve(other->getCollisionObject(), other->m_index);
        if (ColliderAccepted(cp, mask, hitTriggers) && std::find(found.begin(), found.end(), cp) == found.end())
            found.push_back(cp);
        return 0;
    }
};

void FillHit(RaycastHit& hit, ColliderProxy* cp, const btVector3& point, const btVector3& normal, float distance,
             int triangle) {
    hit.point = FromBt(point);
    hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.collider = Ref<Collider>(cp->collider);
    hit.triangleIndex = triangle;
}

} // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                           bool hitTriggers) {
    Flush();
    const Vector3 dir = direction.normalized();
    if (IsZero(dir) || !(maxDistance > 0.0f)) return false;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    RayCallback cb;
    cb.mask = static_cast<unsigned>(layerMask);
    cb.hitTriggers = hitTriggers;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * length);
    world_->rayTest(cb.from, cb.to, cb);
    if (!cb.collider) return false;
    if (hit) {
        const btVector3 point = cb.from.lerp(cb.to, cb.m_closestHitFraction);
        FillHit(*hit, cb.collider, point, cb.normal, cb.m_closestHitFraction * length, cb.triangle);
    }
    return true;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool hitTriggers,
                              std::vector<RaycastHit>& out) {
    out.clear();
    Flush();
    const Vector3 dir = direction.normalized();
    if (IsZero(dir) || !(maxDistance > 0.0f)) return;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    std::vector<RayCallback::Hit> hits;
    RayCallback cb;
    cb.mask = static_cast<unsigned>(layerMask);
    cb.hitTriggers = hitTriggers;
    cb.collectAll = true;
    cb.all = &hits;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * length);
    world_->rayTest(cb.from, cb.to, cb);
    std::sort(hits.begin(), hits.end(), [](const RayCallback::Hit& a, const RayCallback::Hit& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->id < b.collider->id;
    });
    for (const auto& h : hits) {
        RaycastHit hit;
        FillHit(hit, h.collider, cb.from.lerp(cb.to, h.fraction), h.normal, h.fraction * length, h.triangle);
        out.push_back(hit);
    }
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                              int layerMask, bool hitTriggers) {
    Flush();
    const Vector3 dir = direction.normalized();
    if (IsZero(dir) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    btSphereShape sphere(radius);
    SweepCallback cb;
    cb.mask = static_cast<unsigned>(layerMask);
    cb.hitTriggers = hitTriggers;
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    world_->convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.collider) return false;
    if (hit) FillHit(*hit, cb.collider, cb.point, cb.normal, cb.m_closestHitFraction * length, cb.triangle);
    return true;
}

void PhysicsWorld::OverlapSphere(Vector3 position, float radius, int layerMask, bool hitTriggers,
                                 std::vector<Collider*>& out) {
    out.clear();
    Flush();
    if (!(radius >= 0.0f)) return;
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCallback cb;
    cb.probe = &probe;
    cb.mask = static_cast<unsigned>(layerMask);
    cb.hitTriggers = hitTriggers;
    world_->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
    for (ColliderProxy* cp : cb.found) out.push_back(cp->collider);
}

// ---- Physics

namespace {
bool HitTriggers(QueryTriggerInteraction q, const PhysicsWorld& w) {
    if (q == QueryTriggerInteraction::Collide) return true;
    if (q == QueryTriggerInteraction::Ignore) return false;
    return w.queriesHitTriggers;
}
} // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity; }

void Physics::SetGravity(Vector3 g) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.gravity = g;
    w.ApplyGravityToAll();
}

bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { PhysicsWorld::Get().queriesHitTriggers = on; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Logger::LogError("Layer numbers must be between 0 and 31");
        return;
    }
    PhysicsWorld& w = PhysicsWorld::Get();
    const unsigned b1 = 1u << layer1, b2 = 1u << layer2;
    if (ignore) {
        w.layerCollision[layer1] &= ~b2;
        w.layerCollision[layer2] &= ~b1;
    } else {
        w.layerCollision[layer1] |= b2;
        w.layerCollision[layer2] |= b1;
    }
    w.LayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return ((PhysicsWorld::Get().layerCollision[layer1] >> layer2) & 1u) == 0;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction t) {
    PhysicsWorld& w = PhysicsWorld::Get();
    return w.Raycast(origin, direction, nullptr, maxDistance, layerMask, HitTriggers(t, w));
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction t) {
    PhysicsWorld& w = PhysicsWorld::Get();
    return w.Raycast(origin, direction, &hit, maxDistance, layerMask, HitTriggers(t, w));
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction t) {
    PhysicsWorld& w = PhysicsWorld::Get();
    std::vector<RaycastHit> out;
    w.RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(t, w), out);
    return out;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction t) {
    PhysicsWorld& w = PhysicsWorld::Get();
    return w.SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, HitTriggers(t, w));
}

bool Physics::Linecast(Vector3 start, Vector3 end, int layerMask, QueryTriggerInteraction t) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, t);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction t) {
    const Vector3 d = end - start;
    return Raycast(start, d, hit, d.magnitude(), layerMask, t);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction t) {
    PhysicsWorld& w = PhysicsWorld::Get();
    std::vector<Collider*> out;
    w.OverlapSphere(position, radius, layerMask, HitTriggers(t, w), out);
    return out;
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction t) {
    return !OverlapSphere(position, radius, layerMask, t).empty();
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

// ---- RaycastHit

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    if (Rigidbody* rb = collider->attachedRigidbody()) return rb->transform();
    return collider->transform();
}

} // namespace engine
