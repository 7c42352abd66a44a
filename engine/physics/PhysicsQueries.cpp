// Ray casts, sphere casts and overlap tests. Layers are read from the colliders' objects at
// query time, so a layer change takes effect for queries at once.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/QueryBroadphase.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Longest query Bullet is asked for.
constexpr float kMaxQueryDistance = 100000.0f;

const ObjectInfo* InfoOf(const btCollisionObject* o) { return static_cast<const ObjectInfo*>(o->getUserPointer()); }

// Shifts the collider's layer bit down to bit 0. With mask 17 (layers 0 and 4), layer 4 gives 17
// >> 4 = 1 and passes; layer 2 gives 4, whose lowest bit is clear, and fails. A null proxy is
// refused, so callers may pass on a failed lookup.
bool ColliderAccepted(const ColliderProxy* cp, unsigned mask, bool hitTriggers) {
    if (!cp) return false;
    if (cp->trigger && !hitTriggers) return false;
    const int layer = cp->collider->gameObject()->layer();
    return (mask >> layer) & 1u;
}

// Coarse test for a whole Bullet object. A body with several colliders passes regardless of
// layers, as its children can differ in layer and trigger state.
bool ObjectMayMatch(const btCollisionObject* o, unsigned mask, bool hitTriggers) {
    const ObjectInfo* info = InfoOf(o);
    if (!info) return false;
    if (info->collider) return ColliderAccepted(info->collider, mask, hitTriggers);
    return info->body != nullptr;   // children are tested one by one
}

// One ray or sphere sweep: candidates from the broadphase, then every shape of each candidate
// tested exactly (boxes, spheres, capsules) or by Bullet (meshes, hulls).
class ShapeQuery : public btBroadphaseRayCallback {
public:
    // t is the distance along the ray, and triangle stays -1 unless a collider with mesh arrays
    // was hit.
    struct Found {
        float t = 0.0f;
        ColliderProxy* collider = nullptr;
        btVector3 normal{0, 0, 0};
        int triangle = -1;
    };

    // dir must have unit length, because the code treats t and length as distances along it.
    ShapeQuery(const btVector3& from, const btVector3& dir, float length, float radius, unsigned mask, bool triggers)
        : from_(from), dir_(dir), length_(length), radius_(radius), mask_(mask), triggers_(triggers) {
        if (radius > 0) sphere_.emplace(radius);   // rays need no swept shape
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to an axis gets a huge inverse instead of a division by zero. The
            // signs tell a box test which face of each axis the ray meets first.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }

    // Candidates from the broadphase's query index: the same leaves Bullet's own walk finds. A
    // search for the nearest hit skips leaves the ray enters beyond the best hit so far (with a
    // margin, so nothing that could still win is skipped: every shape lies inside its leaf's
    // box by Bullet's contact threshold).
    void Run(btBroadphaseInterface* broadphase) {
        QueryBroadphase::Ray ray;
        ray.from = from_;
        ray.to = from_ + dir_ * length_;
        ray.inverse = m_rayDirectionInverse;
        for (int i = 0; i < 3; ++i) ray.signs[i] = m_signs[i];
        ray.extent = radius_;
        ray.triggers = triggers_;
        // The cast requires the world's broadphase to be a QueryBroadphase. Reach is passed as a
        // callable, not as a value, so the walk can ask again as better hits are recorded.
        static_cast<QueryBroadphase*>(broadphase)->RayTest(
            ray, [this] { return Reach(); }, [this](const btDbvtProxy* proxy) { process(proxy); });
    }

    // An object with one collider is tested at the object's own pose. A compound body is tested
    // child by child, so that the hit names the child collider and each child's own layer and
    // trigger flag decide.
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const ObjectInfo* info = InfoOf(object);
        if (!info) return true;
        if (info->collider) {
            Test(info->collider, object, object->getWorldTransform());
        } else if (info->body && info->body->compound) {
            BodyProxy& body = *info->body;
            // children[i] has to belong to child shape i. Taking the smaller count keeps the index
            // within both lists.
            const int n = std::min(body.compound->getNumChildShapes(), static_cast<int>(body.children.size()));
            const BodyProxy::QueryChild* kids = body.QueryChildren(object->getWorldTransform(), n);
            for (int i = 0; i < n; ++i)
                if (Meets(kids[i].lo, kids[i].hi)) Test(body.children[static_cast<std::size_t>(i)], object, kids[i].pose);
        }
        return true;
    }

    bool found = false;
    Found best;
    // When set, receives every accepted hit and turns off pruning in Reach. The list belongs to
    // the caller and must be set before Run.
    std::vector<Found>* all = nullptr;

private:
    struct Single : btCollisionWorld::RayResultCallback {
        btVector3 normal{0, 0, 0};
        int triangle = -1;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            m_closestHitFraction = r.m_hitFraction;
            // Bullet's hasHit() for rays looks at this pointer, so a hit would go unnoticed
            // without it.
            m_collisionObject = r.m_collisionObject;
            normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return r.m_hitFraction;
        }
    };
    struct SingleSweep : btCollisionWorld::ConvexResultCallback {
        btVector3 normal{0, 0, 0};
        int triangle = -1;
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // Returning the fraction unchanged discards the start overlap, yet another triangle of
            // the same mesh can still be hit further along.
            if (r.m_hitFraction <= 0.0f) return m_closestHitFraction;   // overlapping at the start
            m_closestHitFraction = r.m_hitFraction;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return r.m_hitFraction;
        }
    };

    // Moves the ray into the shape's space, where boxes, spheres and capsules are centred on the
    // origin, and solves those directly. Other shape types go through Bullet's single-object
    // tests. Both ways end in Record with a world-space normal and a distance.
    void Test(ColliderProxy* cp, btCollisionObject* object, const btTransform& pose) {
        if (!cp->shape || !ColliderAccepted(cp, mask_, triggers_)) return;
        const btCollisionShape* shape = cp->shape.get();
        const btMatrix3x3& basis = pose.getBasis();
        const btVector3 o = pose.invXform(from_);
        // A rotation's transpose is its inverse, so this turns the direction into shape space. The
        // pose does not scale, so h.t is also the distance in the world.
        const btVector3 d = dir_ * basis;   // the basis transposed, times dir
        rayshapes::Hit h;
        bool hit = false;
        bool exact = true;
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                // Bullet keeps a box's collision margin apart from its inner extents; this getter
                // adds it back to give the full box.
                const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
                hit = radius_ > 0.0f ? rayshapes::SweepSphereBox(o, d, half, radius_, length_, h)
                                     : rayshapes::RayBox(o, d, half, length_, h);
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE:
                // Sweeping a sphere against a sphere equals a ray against one grown by the swept
                // radius. From 5 units away, radius 0.5 towards radius 1 touches at 5 - 1.5 = 3.5.
                hit = rayshapes::RaySphere(o, d, btVector3(0, 0, 0),
                                           static_cast<const btSphereShape*>(shape)->getRadius() + radius_, length_, h);
                break;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto* capsule = static_cast<const btCapsuleShape*>(shape);
                btVector3 axis(0, 0, 0);
                // The half height reaches from the middle to a cap's centre, without the cap, so
                // -axis and axis are the ends of the capsule's core segment.
                axis[capsule->getUpAxis()] = capsule->getHalfHeight();
                hit = rayshapes::RayCapsule(o, d, -axis, axis, capsule->getRadius() + radius_, length_, h);
                break;
            }
            default:
                exact = false;
                break;
        }
        if (exact) {
            if (hit) Record(h.t, cp, basis * h.normal, -1);
            return;
        }
        // Bullet takes the start and end of the cast and answers with a fraction of the way; times
        // length_ that is a distance, so 0.25 of a 40 unit cast is 10.
        const btTransform start(btQuaternion::getIdentity(), from_);
        const btTransform end(btQuaternion::getIdentity(), from_ + dir_ * length_);
        if (radius_ > 0.0f) {
            SingleSweep r;
            btCollisionWorld::objectQuerySingle(&*sphere_, start, end, object, shape, pose, r, 0.0f);
            if (r.hasHit()) Record(r.m_closestHitFraction * length_, cp, r.normal, r.triangle);
        } else {
            Single r;
            // Selects Bullet's GJK convex cast for rays against convex shapes; it has to be set
            // before the test runs.
            r.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            btCollisionWorld::rayTestSingle(start, end, object, shape, pose, r);
            if (r.hasHit()) Record(r.m_closestHitFraction * length_, cp, r.normal, r.triangle);
        }
    }

    void Record(float t, ColliderProxy* cp, const btVector3& normal, int triangle) {
        // Bullet may report an index for shapes without mesh arrays too, where it would mean
        // nothing to the caller.
        const int tri = cp->meshArrays ? triangle : -1;
        if (all) all->push_back({t, cp, normal, tri});
        // Equal distances go to the lower collider id, so the winner does not depend on the order
        // in which the broadphase visits candidates.
        if (!found || t < best.t || (t == best.t && cp->id < best.collider->id)) {
            found = true;
            best = {t, cp, normal, tri};
        }
    }

    // Whether a box meets the box round the whole sweep, widened a little (a shape whose box it
    // misses cannot be hit). Found on first use: most rays never ask.
    bool Meets(const btVector3& lo, const btVector3& hi) {
        if (!boundsKnown_) {
            boundsKnown_ = true;
            const btVector3 to = from_ + dir_ * length_;
            const btVector3 a = from_.absolute(), b = to.absolute();
            // The slack grows with the largest coordinate, as float rounding does. Radius 0.5 with
            // a largest coordinate of 1000 widens by 0.5 + 0.001 + 0.01 = 0.511.
            const btScalar widen = radius_ + 1e-3f + 1e-5f * btMax(btMax(btMax(a.x(), a.y()), btMax(a.z(), b.x())),
                                                                    btMax(b.y(), b.z()));
            lo_ = from_;
            hi_ = from_;
            lo_.setMin(to);
            hi_.setMax(to);
            lo_ -= btVector3(widen, widen, widen);
            hi_ += btVector3(widen, widen, widen);
        }
        // Two boxes are apart if they are apart on at least one axis; boxes that just touch count
        // as meeting.
        return !(lo.x() > hi_.x() || lo.y() > hi_.y() || lo.z() > hi_.z() || hi.x() < lo_.x() || hi.y() < lo_.y() ||
                 hi.z() < lo_.z());
    }

    // Farthest entry into a box that can still hold the nearest hit.
    float Reach() const {
        // Collecting all hits needs the full length, as does a search that has found nothing yet.
        if (all || !found) return length_;
        // With length 100 and a best hit at 50 the limit is 50 + 0.001 + 0.0005 = 50.0015.
        return std::min(length_, best.t + kPruneSlack + best.t * kPruneSlackPerMetre);
    }

    static constexpr float kPruneSlack = 1e-3f;
    static constexpr float kPruneSlackPerMetre = 1e-5f;

    btVector3 from_, dir_;
    bool boundsKnown_ = false;
    btVector3 lo_{0, 0, 0}, hi_{0, 0, 0};
    float length_;
    float radius_;
    unsigned mask_;
    bool triggers_;
    std::optional<btSphereShape> sphere_;
};

// Collects the colliders that touch the probe, each once, in the order Bullet reports them. probe,
// mask and hitTriggers must be set before the contact test.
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
        // Bullet may pass the probe as either of the two objects, so the other one is picked by
        // comparison.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        auto* cp = static_cast<ColliderProxy*>(other->getCollisionShape()->getUserPointer());
        // A shape without a proxy of its own is looked up through its object and child index
        // instead.
        if (!cp) cp = PhysicsWorld::Resolve(other->getCollisionObject(), other->m_index);
        // One collider can yield several contact points, hence the search for duplicates. The
        // filter runs again here because needsCollision lets compound bodies through whole.
        if (ColliderAccepted(cp, mask, hitTriggers) && std::find(found.begin(), found.end(), cp) == found.end())
            found.push_back(cp);
        return 0;
    }
};

void FillHit(RaycastHit& hit, ColliderProxy* cp, const btVector3& point, const btVector3& normal, float distance,
             int triangle) {
    hit.point = FromBt(point);
    // A zero normal is passed on as it is, since normalising it would divide by zero.
    hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = distance;
    hit.collider = Ref<Collider>(cp->collider);
    hit.triangleIndex = triangle;
}

} // namespace

// Returns the world pose and box of each child, rebuilt only when the compound, its revision, the
// child count or the body pose differs from the last call. A resting body thus costs one
// comparison per query. The pointer refers to the cache and holds until the next rebuild.
const BodyProxy::QueryChild* BodyProxy::QueryChildren(const btTransform& bodyPose, int count) {
    const auto n = static_cast<std::size_t>(count);
    if (queryCompound == compound.get() && queryRevision == compound->getUpdateRevision() &&
        queryChildren.size() == n && SamePoseBytes(queryBodyPose, bodyPose))
        return queryChildren.data();
    queryChildren.resize(n);
    for (int i = 0; i < count; ++i) {
        QueryChild& child = queryChildren[static_cast<std::size_t>(i)];
        child.pose = bodyPose * compound->getChildTransform(i);
        compound->getChildShape(i)->getAabb(child.pose, child.lo, child.hi);
    }
    // The keys are stored along with the rebuilt entries; leaving one out would make a later call
    // rebuild needlessly or return old poses.
    queryBodyPose = bodyPose;
    queryCompound = compound.get();
    queryRevision = compound->getUpdateRevision();
    return queryChildren.data();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                           bool hitTriggers) {
    // Brings pending changes into the world first, so that colliders added since the last step can
    // be hit.
    Flush();
    const Vector3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (IsZero(dir) || !(maxDistance > 0.0f)) return false;
    // The default distance is infinite, and an infinite end point would spoil the arithmetic of
    // the sweep, so it is capped here.
    const float length = std::min(maxDistance, kMaxQueryDistance);
    ShapeQuery q(ToBt(origin), ToBt(dir), length, 0.0f, static_cast<unsigned>(layerMask), hitTriggers);
    q.Run(world_->getBroadphase());
    if (!q.found) return false;
    if (hit) FillHit(*hit, q.best.collider, ToBt(origin + dir * q.best.t), q.best.normal, q.best.t, q.best.triangle);
    return true;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool hitTriggers,
                              std::vector<RaycastHit>& out) {
    // Cleared before the early return below, so a refused query leaves an empty list and not the
    // caller's old hits.
    out.clear();
    Flush();
    const Vector3 dir = direction.normalized();
    if (IsZero(dir) || !(maxDistance > 0.0f)) return;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    // Reused between queries (physics runs on the main thread): a query a frame allocates nothing.
    static std::vector<ShapeQuery::Found> hits;
    hits.clear();
    ShapeQuery q(ToBt(origin), ToBt(dir), length, 0.0f, static_cast<unsigned>(layerMask), hitTriggers);
    q.all = &hits;
    q.Run(world_->getBroadphase());
    // Hits arrive in broadphase order. Nearest first with ties by id makes the result repeatable.
    std::sort(hits.begin(), hits.end(), [](const ShapeQuery::Found& a, const ShapeQuery::Found& b) {
        if (a.t != b.t) return a.t < b.t;
        return a.collider->id < b.collider->id;
    });
    for (const auto& h : hits) {
        RaycastHit hit;
        FillHit(hit, h.collider, ToBt(origin + dir * h.t), h.normal, h.t, h.triangle);
        out.push_back(hit);
    }
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                              int layerMask, bool hitTriggers) {
    // A sphere of radius 0 is a ray.
    if (radius == 0.0f) return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
    Flush();
    const Vector3 dir = direction.normalized();
    // Radius 0 has already been handled, so this refuses negative and NaN radii.
    if (IsZero(dir) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    ShapeQuery q(ToBt(origin), ToBt(dir), length, radius, static_cast<unsigned>(layerMask), hitTriggers);
    q.Run(world_->getBroadphase());
    if (!q.found) return false;
    if (hit) {
        const btVector3 n = q.best.normal.length2() > 0 ? q.best.normal.normalized() : q.best.normal;
        // best.t is where the sphere's centre stops, and the touched point lies one radius back
        // against the normal. Radius 0.5 dropped from y = 5 onto a floor at y = 0 stops at t = 4.5
        // with its centre at y = 0.5, so the point is at y = 0.
        const btVector3 point = ToBt(origin + dir * q.best.t) - n * radius;
        FillHit(*hit, q.best.collider, point, n, q.best.t, q.best.triangle);
    }
    return true;
}

void PhysicsWorld::OverlapSphere(Vector3 position, float radius, int layerMask, bool hitTriggers,
                                 std::vector<Collider*>& out) {
    out.clear();
    Flush();
    // Refuses negative and NaN radii but lets 0 through, which the next line raises to a tiny
    // sphere so that a point can still be tested.
    if (!(radius >= 0.0f)) return;
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe lives only for this call and is not added to the world. It points to the sphere
    // declared before it, which therefore outlives it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCallback cb;
    cb.probe = &probe;
    cb.mask = static_cast<unsigned>(layerMask);
    cb.hitTriggers = hitTriggers;
    world_->contactTest(&probe, cb);
    // Contact order depends on Bullet's internals; sorting by id gives callers a stable order.
    std::sort(cb.found.begin(), cb.found.end(), [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
    for (ColliderProxy* cp : cb.found) out.push_back(cp->collider);
}

// ---- Physics

namespace {
bool HitTriggers(QueryTriggerInteraction q, const PhysicsWorld& w) {
    if (q == QueryTriggerInteraction::Collide) return true;
    if (q == QueryTriggerInteraction::Ignore) return false;
    // UseGlobal ends up here and takes the world's current setting at the time of the query.
    return w.queriesHitTriggers;
}
} // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity; }

void Physics::SetGravity(Vector3 g) {
    PhysicsWorld& w = PhysicsWorld::Get();
    // Stored first, because ApplyGravityToAll takes no argument and has to find the new value in
    // the world.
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
    // The matrix has one row of bits per layer, and both rows are changed so that a lookup gives
    // the same answer in either order. Ignoring layers 0 and 4 clears bit 4 in row 0 and bit 0 in
    // row 4.
    const unsigned b1 = 1u << layer1, b2 = 1u << layer2;
    if (ignore) {
        w.layerCollision[layer1] &= ~b2;
        w.layerCollision[layer2] &= ~b1;
    } else {
        w.layerCollision[layer1] |= b2;
        w.layerCollision[layer2] |= b1;
    }
    // Called once both rows agree, so the world does not act on a half-changed matrix.
    w.LayerMatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    // A set bit means the layers collide, so the test is for a clear one. Layers out of range are
    // reported above as not ignored.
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
    // The vector's own length serves as the maximum distance: (0, 0, 0) to (3, 4, 0) casts 5
    // units. Equal end points give length 0, which the ray cast refuses, so the result is false.
    const Vector3 d = end - start;
    return Raycast(start, d, hit, d.magnitude(), layerMask, t);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction t) {
    PhysicsWorld& w = PhysicsWorld::Get();
    std::vector<Collider*> out;
    w.OverlapSphere(position, radius, layerMask, HitTriggers(t, w), out);
    return out;
}

// Runs the whole overlap query and only asks whether it found something, so it costs as much as
// OverlapSphere. Its default mask differs, though: it leaves out the Ignore Raycast layer.
bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction t) {
    return !OverlapSphere(position, radius, layerMask, t).empty();
}

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

// ---- RaycastHit

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// Prefers the body's transform, so a hit on a child collider reports the object that moves as a
// whole; static colliders report their own.
Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    if (Rigidbody* rb = collider->attachedRigidbody()) return rb->transform();
    return collider->transform();
}

} // namespace engine

namespace engine {

// Casts through the world on this collider's layer, triggers included, and then picks out its own
// hit. Colliders in front of it therefore do not block the ray. hit is left untouched when the
// result is false.
bool Collider::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) const {
    if (!enabled_ || !gameObject() || !gameObject()->activeInHierarchy()) return false;
    // Reused between calls (main thread only): the view tests run many rays a frame.
    static std::vector<RaycastHit> hits;
    hits.clear();
    PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, 1 << gameObject()->layer(), true, hits);
    // The list is sorted nearest first, so the first entry for this collider is its closest hit.
    for (const RaycastHit& h : hits) {
        if (h.collider.get() != this) continue;
        hit = h;
        return true;
    }
    return false;
}

} // namespace engine
