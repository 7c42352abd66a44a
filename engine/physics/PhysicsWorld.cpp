/*
 * Mirrors the engine's colliders and rigidbodies into a Bullet world, steps that world at the
 * fixed rate and writes the results back to the Transforms. A registered component gets a proxy,
 * and later changes mostly just mark that proxy dirty, so that Flush does the rebuilding in one
 * place, colliders before bodies. A solid collider under a rigidbody becomes a child of that
 * body's compound shape, while triggers and colliders without a body get a static collision object
 * of their own. A step reads outside Transform changes, applies pending forces and moves,
 * simulates, writes poses back and then dispatches events. Between steps an interpolated pose may
 * be shown, and it must be taken off again at frame start, before game code or the next step reads
 * the Transform.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/QueryBroadphase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeDesc.h"

namespace engine {
namespace {

// Valid only while g_generation equals Engine::Generation(). Get replaces a world from another
// generation, and Current reports it as absent.
std::unique_ptr<PhysicsWorld> g_world;
std::uint64_t g_generation = 0;
PhysicsWorld* g_active = nullptr;   // for Bullet's global callbacks

// The cast is unchecked: an object's user pointer must be null or the info member of a
// ColliderProxy or BodyProxy. A shape's user pointer is a different type, the ColliderProxy
// itself.
const ObjectInfo* InfoOf(const btCollisionObject* o) { return static_cast<const ObjectInfo*>(o->getUserPointer()); }

// Two parts of one body, or two static things, never pair.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* a = InfoOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const auto* b = InfoOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // Objects without info are not ours to filter, so they pair as usual.
        if (!a || !b) return true;
        // A trigger's own object finds its body through the collider, which is how a trigger under
        // a rigidbody is kept from pairing with that same body.
        const BodyProxy* ba = a->body ? a->body : (a->collider ? a->collider->body : nullptr);
        const BodyProxy* bb = b->body ? b->body : (b->collider ? b->collider->body : nullptr);
        if (!ba && !bb) return false;
        return ba != bb;
    }
};

// Bullet's near callback is a plain function with no user data, so the dispatcher it receives
// carries the way back to the world.
class Dispatcher : public btCollisionDispatcher {
public:
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
    PhysicsWorld* owner = nullptr;
};

// Pairs the layer matrix or the body rules exclude keep no contacts.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    // Holds because the constructor installs this callback only on Backend's own Dispatcher.
    auto& dispatcher = static_cast<Dispatcher&>(d);
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!dispatcher.owner->PairAllowed(a, b)) {
        // The pair may hold contacts from when it was still allowed, for example before a body
        // turned kinematic. They are emptied here, or the solver would go on using them.
        if (pair.m_algorithm) {
            btManifoldArray& manifolds = dispatcher.owner->scratchManifolds();
            // Resizing to zero keeps the array's capacity, so the shared scratch array does not
            // allocate again for each pair.
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

// Bullet calls this for child shapes of compounds, where the object-level test is too coarse
// because it merges the layers of a whole body. The shapes' user pointers are the ones BuildShape
// sets.
bool ChildShapesAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    if (!g_active) return true;
    return g_active->ChildPairAllowed(static_cast<const ColliderProxy*>(s0->getUserPointer()),
                                      static_cast<const ColliderProxy*>(s1->getUserPointer()));
}

const PhysicMaterial* MaterialOfObject(const btCollisionObject* o) {
    const auto* info = InfoOf(o);
    if (!info) return nullptr;
    const ColliderProxy* cp = info->collider;
    // A body has one surface, taken from its first child. Children are sorted by id, so that is
    // the solid collider with the lowest id.
    if (!cp && info->body && !info->body->children.empty()) cp = info->body->children.front();
    return cp ? cp->collider->sharedMaterial().get() : nullptr;
}

// The mode with the larger enumerator value wins, so the order of the enumerators is the
// precedence. For 0.4 and 0.8, Average gives 0.6, Multiply 0.32, Minimum 0.4 and Maximum 0.8.
float Combine(float a, float b, PhysicMaterialCombine ma, PhysicMaterialCombine mb) {
    switch (std::max(ma, mb)) {
        case PhysicMaterialCombine::Minimum: return std::min(a, b);
        case PhysicMaterialCombine::Multiply: return a * b;
        case PhysicMaterialCombine::Maximum: return std::max(a, b);
        case PhysicMaterialCombine::Average: break;
    }
    return (a + b) * 0.5f;
}

// The friction numbers are the copies SetSurface left on the objects, but the combine modes are
// read from the materials on each call. A changed mode is therefore seen without MaterialChanged,
// a changed number is not.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const auto* ma = MaterialOfObject(a);
    const auto* mb = MaterialOfObject(b);
    return Combine(a->getFriction(), b->getFriction(), ma ? ma->frictionCombine : PhysicMaterialCombine::Average,
                   mb ? mb->frictionCombine : PhysicMaterialCombine::Average);
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const auto* ma = MaterialOfObject(a);
    const auto* mb = MaterialOfObject(b);
    return Combine(a->getRestitution(), b->getRestitution(), ma ? ma->bounceCombine : PhysicMaterialCombine::Average,
                   mb ? mb->bounceCombine : PhysicMaterialCombine::Average);
}

// Without a material the surface has friction 0.6 and no bounce.
void SetSurface(btCollisionObject* o, const PhysicMaterial* m) {
    o->setFriction(m ? m->dynamicFriction : 0.6f);
    o->setRestitution(m ? m->bounciness : 0.0f);
}

float MaxAbs(Vector3 v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }
Vector3 Abs(Vector3 v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

void EnsureHooks() {
    struct Hooks {
        EventToken frameStart, fixedStep, afterFixed;
    };
    // The static is initialised once, so repeated calls to Get add no second set of hooks. The
    // hooks look the world up through Current when they run, so they follow a replaced world and
    // do not create one themselves.
    static Hooks hooks = [] {
        Hooks h;
        h.frameStart = Engine::AddHook(EnginePhase::FrameStart, [] {
            if (auto* w = PhysicsWorld::Current()) w->RestoreInterpolated();
        });
        h.fixedStep = Engine::AddHook(EnginePhase::FixedStep, [] {
            if (auto* w = PhysicsWorld::Current()) w->FixedStep();
        });
        h.afterFixed = Engine::AddHook(EnginePhase::AfterFixedSteps, [] {
            if (auto* w = PhysicsWorld::Current()) w->ShowInterpolated();
        });
        return h;
    }();
    (void)hooks;
}

} // namespace

// Separates our static objects and triggers from bodies: a rigid body has another internal type,
// and the proxy must own exactly this object. Null means the object has to take Bullet's ordinary
// path.
ColliderProxy* OwnStaticCollider(const btCollisionObject* o) {
    if (!o || o->getInternalType() != btCollisionObject::CO_COLLISION_OBJECT || !o->isStaticObject()) return nullptr;
    const auto* info = InfoOf(o);
    ColliderProxy* cp = info ? info->collider : nullptr;
    return cp && cp->object.get() == o ? cp : nullptr;
}

// Sixteen bytes at a time where the machine has it.
bool SamePoseBytes(const btTransform& a, const btTransform& b) {
    // The comparison covers raw memory, so the size must be exactly the four 16-byte blocks read
    // below.
    static_assert(sizeof(btTransform) == 64, "a pose is four rows of four floats");
#if defined(__SSE2__)
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 count as different. Here
    // that only costs one needless box refresh.
    const auto* x = reinterpret_cast<const __m128i*>(&a);
    const auto* y = reinterpret_cast<const __m128i*>(&b);
    const __m128i e0 = _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(x), _mm_loadu_si128(y)),
                                     _mm_cmpeq_epi8(_mm_loadu_si128(x + 1), _mm_loadu_si128(y + 1)));
    const __m128i e1 = _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(x + 2), _mm_loadu_si128(y + 2)),
                                     _mm_cmpeq_epi8(_mm_loadu_si128(x + 3), _mm_loadu_si128(y + 3)));
    // Each equal byte gives one set bit, and the four block results were combined with AND, so
    // 0xFFFF means that all 64 bytes matched.
    return _mm_movemask_epi8(_mm_and_si128(e0, e1)) == 0xFFFF;
#else
    return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
#endif
}

// Bullet's island pass, walking only the objects that are not parked. A parked object is static:
// Bullet's own walk gives it no island index, and the values it would write to it (no island,
// companion -2 once stored, hit fraction 1) are the ones it already holds from the pass that
// ran before it was parked; nothing reads them in between.
class IslandManager : public btSimulationIslandManager {
public:
    // The objects not parked, in Bullet's order, or null when that list is out of date.
    const std::vector<btCollisionObject*>* live = nullptr;

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        // Without a current list the base class walks all objects, which gives the same result
        // more slowly.
        if (!live) return btSimulationIslandManager::updateActivationState(world, dispatcher);
        int index = 0;
        for (btCollisionObject* o : *live) {
            // Tags count only the non-static objects, in list order: dynamic, static, dynamic
            // gives 0, none, 1. storeIslandActivationState repeats this count, so the list must
            // not change between the two calls.
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld* world) override {
        if (!live) return btSimulationIslandManager::storeIslandActivationState(world);
        int index = 0;
        for (btCollisionObject* o : *live) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                // Bullet later uses this field to index the world's object array when it builds
                // the islands. The position in the shorter live list would pick the wrong object,
                // so the world array index is stored.
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }
};

// Clamps spins to each body's maximum after the solver, before positions move, and leaves
// unmoved static objects out of the per-step walks over every object.
class PhysicsDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    PhysicsDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        // Bullet made its own island manager with its aligned allocator; ours takes its place.
        m_islandManager->~btSimulationIslandManager();
        // The memory came from Bullet's aligned allocator, so the destructor is called by hand and
        // the block freed with the matching function instead of delete.
        btAlignedFree(m_islandManager);
        m_islandManager = &islands_;
        // Keeps the base destructor from destroying and freeing islands_, which is a member of
        // this object and not a heap block.
        m_ownsIslandManager = false;
    }

protected:
    void integrateTransforms(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            const auto* info = InfoOf(body);
            if (!info || !info->body) continue;
            const btScalar max = info->body->rb->maxAngularVelocity();
            // Scales the spin down without changing its axis: a spin of length 10 with a maximum
            // of 7 is multiplied by 0.7. Comparing squared lengths leaves the square root to the
            // bodies that are over the limit.
            const btVector3 w = body->getAngularVelocity();
            const btScalar len2 = w.length2();
            if (len2 > max * max) body->setAngularVelocity(w * (max / std::sqrt(len2)));
        }
        // The base call moves the bodies, so the clamp has to come before it to affect this step's
        // rotation.
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    }

    // Bullet refreshes the box of every active object each step, static ones included. A static
    // object of ours whose pose and shape are as they were would get the box it had, and Bullet's
    // update of an unchanged box that its leaf holds only moves the proxy to the current stage
    // and counts an update call. Such an object counts the call and is parked instead (see
    // QueryBroadphase::Park), left out of the walk: it counts an update call every step until
    // Bullet is handed it again.
    void updateAabbs() override {
        // Holds because Backend builds the world on a QueryBroadphase.
        auto* broadphase = static_cast<QueryBroadphase*>(getBroadphase());
        if (parkedThreshold_ != gContactBreakingThreshold) UnparkAll(*broadphase);
        // The parked objects are not walked, so their update calls are added here as one sum.
        broadphase->m_updates_call += static_cast<unsigned>(broadphase->parkedCount());
        // TakeParkChange stands on the left so that it is called on each update, even when the
        // list is already known to be stale.
        if (broadphase->TakeParkChange() || !LiveKnown()) ListLive();
        for (btCollisionObject* o : live_) {
            if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
            // Null for rigid bodies, which then go straight to updateSingleAabb and are not
            // parked.
            ColliderProxy* cp = OwnStaticCollider(o);
            // An object has to be seen twice before it is parked: the first walk updates and
            // remembers its box, and a later one finds pose, threshold and stored box the same. It
            // stays in live_ until the next ListLive.
            if (cp && Unmoved(*cp, *o) && Restageable(*cp, o)) {
                ++broadphase->m_updates_call;
                broadphase->Park(static_cast<btDbvtProxy*>(o->getBroadphaseHandle()));
                continue;
            }
            updateSingleAabb(o);
            // Has to follow the update, because it copies the box that Bullet has just stored in
            // the proxy.
            if (cp) Remember(*cp, *o);
        }
    }

    // Only rigid bodies save a kinematic state, and none is ever parked.
    void saveKinematicState(btScalar timeStep) override {
        if (!LiveKnown()) return btDiscreteDynamicsWorld::saveKinematicState(timeStep);
        for (btCollisionObject* o : live_) {
            // upcast gives null for plain collision objects. Bullet derives a kinematic body's
            // velocity from the pose saved here, so leaving one out would stop it from pushing
            // others correctly.
            btRigidBody* body = btRigidBody::upcast(o);
            if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(timeStep);
        }
    }

public:
    // Each way into or out of the world is overridden to drop the live list, which holds raw
    // pointers and would otherwise miss new objects or keep removed ones. One override is not
    // enough, since Bullet's removeRigidBody does not pass through the virtual
    // removeCollisionObject.
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
        Stale();
    }
    void removeCollisionObject(btCollisionObject* o) override {
        btDiscreteDynamicsWorld::removeCollisionObject(o);
        Stale();
    }
    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        Stale();
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        Stale();
    }
    void removeRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::removeRigidBody(body);
        Stale();
    }

private:
    // All four floats equal as floats (as btVector3's == compares them).
    static bool SameFour(const btVector3& a, const btVector3& b) {
#if defined(__SSE2__)
        return _mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(a.m_floats), _mm_loadu_ps(b.m_floats))) == 15;
#else
        return a == b;
#endif
    }

    // The leaf's box holds the box from lo to hi (as btDbvtVolume::Contain decides, on x, y, z).
    static bool LeafHolds(const btDbvtVolume& leaf, const btVector3& lo, const btVector3& hi) {
#if defined(__SSE2__)
        const __m128 below = _mm_cmple_ps(_mm_loadu_ps(leaf.Mins().m_floats), _mm_loadu_ps(lo.m_floats));
        const __m128 above = _mm_cmpge_ps(_mm_loadu_ps(leaf.Maxs().m_floats), _mm_loadu_ps(hi.m_floats));
        // The fourth lane is padding, so the mask 7 keeps only x, y and z.
        return (_mm_movemask_ps(_mm_and_ps(below, above)) & 7) == 7;
#else
        return leaf.Contain(btDbvtVolume::FromMM(lo, hi));
#endif
    }

    // The contact threshold is part of the test because Bullet widens a box by it: the same pose
    // under another threshold has another box.
    static bool Unmoved(const ColliderProxy& cp, const btCollisionObject& o) {
        return cp.aabbKnown && cp.aabbThreshold == gContactBreakingThreshold && SamePoseBytes(cp.aabbPose, o.getWorldTransform());
    }

    // The proxy is in a stage list of the dynamic tree and both it and its leaf hold the box
    // last remembered.
    static bool Restageable(const ColliderProxy& cp, const btCollisionObject* o) {
        const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        // STAGECOUNT marks a proxy that has moved to Bullet's fixed set. Such a proxy needs a real
        // update, which brings it back to the dynamic tree.
        if (!proxy || proxy->stage == btDbvtBroadphase::STAGECOUNT || !proxy->leaf) return false;
        if (!SameFour(proxy->m_aabbMin, cp.aabbMin) || !SameFour(proxy->m_aabbMax, cp.aabbMax)) return false;
        return LeafHolds(proxy->leaf->volume, cp.aabbMin, cp.aabbMax);
    }

    // The list of objects not parked is known while the island pass holds it.
    bool LiveKnown() const { return islands_.live != nullptr; }
    // The pointer is also the signal to the island manager: once it is null, the walks fall back
    // to Bullet's own until updateAabbs lists the objects again. live_ keeps its old contents
    // meanwhile and must not be read.
    void Stale() { islands_.live = nullptr; }

    // The objects not parked, in Bullet's order.
    void ListLive() {
        live_.clear();
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
            // An object without a proxy cannot be parked, so it stays in the list.
            if (!proxy || !QueryBroadphase::IsParked(proxy)) live_.push_back(o);
        }
        islands_.live = &live_;
    }

    // A new threshold changes every box: each parked object is walked again.
    void UnparkAll(QueryBroadphase& broadphase) {
        parkedThreshold_ = gContactBreakingThreshold;
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            auto* proxy = static_cast<btDbvtProxy*>(m_collisionObjects[i]->getBroadphaseHandle());
            if (proxy && QueryBroadphase::IsParked(proxy)) broadphase.Unpark(proxy);
        }
    }

    // Records what Unmoved and Restageable compare against. With no proxy there is no box to
    // remember, and the flag makes the next check fail.
    static void Remember(ColliderProxy& cp, const btCollisionObject& o) {
        const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        cp.aabbKnown = proxy != nullptr;
        if (!proxy) return;
        cp.aabbPose = o.getWorldTransform();
        cp.aabbThreshold = gContactBreakingThreshold;
        cp.aabbMin = proxy->m_aabbMin;
        cp.aabbMax = proxy->m_aabbMax;
    }

    std::vector<btCollisionObject*> live_;
    IslandManager islands_;
    // The threshold under which the present parking was decided.
    btScalar parkedThreshold_ = gContactBreakingThreshold;
};

// Members are destroyed in reverse order, so the world goes first, while the dispatcher,
// broadphase, solver and filter it points to still exist. The dispatcher in turn needs config
// declared above it.
struct PhysicsWorld::Backend {
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    QueryBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    std::unique_ptr<PhysicsDynamicsWorld> world;
};

// ---- Lifetime

PhysicsWorld& PhysicsWorld::Get() {
    EnsureHooks();
    if (!g_world || g_generation != Engine::Generation()) {
        // The old world is destroyed before the new one is built, so the two do not overlap in
        // Bullet's global callbacks or in the proxy pointers held by components.
        g_world.reset();
        g_world = std::make_unique<PhysicsWorld>();
        g_generation = Engine::Generation();
    }
    return *g_world;
}

// Unlike Get, this creates nothing, so callers must handle null.
PhysicsWorld* PhysicsWorld::Current() {
    return (g_world && g_generation == Engine::Generation()) ? g_world.get() : nullptr;
}

// A component that outlived its world still carries the old generation number and is treated as
// unregistered, so its stale pointer is not followed.
ColliderProxy* PhysicsWorld::ProxyOf(const Collider* c) {
    return (c && c->proxy_ && c->generation_ == g_generation && Current()) ? c->proxy_ : nullptr;
}

BodyProxy* PhysicsWorld::ProxyOf(const Rigidbody* rb) {
    return (rb && rb->proxy_ && rb->generation_ == g_generation && Current()) ? rb->proxy_ : nullptr;
}

PhysicsWorld::PhysicsWorld() : backend_(std::make_unique<Backend>()) {
    // All bits set: each layer starts out colliding with all 32.
    for (auto& m : layerCollision) m = ~0u;
    // Room for a pair's contacts up front, so a busier contact later in a match allocates nothing.
    sideA_.contacts.reserve(32);
    sideB_.contacts.reserve(32);
    // And for the contacts, pairs and events of a busy step: a pile of bodies landing later in
    // a match finds room enough.
    raw_.reserve(kContactRoom);
    pairs_.reserve(kPairRoom);
    previous_.reserve(kPairRoom);
    events_.reserve(2 * kPairRoom);
    // NearCallback uses the owner without a null check, so it must be set before the first step.
    backend_->dispatcher.owner = this;
    backend_->dispatcher.setNearCallback(NearCallback);
    backend_->world = std::make_unique<PhysicsDynamicsWorld>(&backend_->dispatcher, &backend_->broadphase, &backend_->solver,
                                                           &backend_->config);
    world_ = backend_->world.get();
    world_->getPairCache()->setOverlapFilterCallback(&backend_->filter);
    // With forcing on, updateAabbs would refresh sleeping bodies too.
    world_->setForceUpdateAllAabbs(false);
    world_->setGravity(ToBt(gravity));
    // These hooks are globals of the Bullet library, not settings of one world, which is why the
    // callback has to find its world through g_active.
    gCompoundChildShapePairCallback = ChildShapesAllowed;
    gCompoundCompoundChildShapePairCallback = ChildShapesAllowed;
    gCalculateCombinedFrictionCallback = CombinedFriction;
    gCalculateCombinedRestitutionCallback = CombinedRestitution;
    g_active = this;
}

PhysicsWorld::~PhysicsWorld() {
    // The world holds raw pointers to objects owned by the proxies, so it is emptied before any
    // proxy is freed. Removing from the back leaves the remaining positions valid.
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    while (objects.size() > 0) world_->removeCollisionObject(objects[objects.size() - 1]);
    // Components can outlive the world, so their pointers are cleared. This follows the component
    // pointers, so a component must unregister before it is destroyed.
    for (auto& entry : colliders_) entry.second->collider->proxy_ = nullptr;
    for (auto& entry : bodies_) entry.second->rb->proxy_ = nullptr;
    // Bodies go before colliders because their compounds point at shapes that the collider proxies
    // own.
    bodies_.clear();
    colliderOrder_.clear();
    colliders_.clear();
    backend_->world.reset();
    if (g_active == this) g_active = nullptr;
}

// ---- Registration

void PhysicsWorld::Register(Collider* c) {
    if (ProxyOf(c)) return;
    auto cp = std::make_unique<ColliderProxy>();
    cp->collider = c;
    cp->id = c->GetInstanceID();
    // The proxy lives on the heap, so this self-pointer and the raw pointers handed out below stay
    // valid when the map moves its entries.
    cp->info.collider = cp.get();
    c->proxy_ = cp.get();
    c->generation_ = g_generation;
    // The order list is kept sorted by id, so SyncTransforms visits colliders in the same order
    // however they were registered.
    auto at = std::lower_bound(colliderOrder_.begin(), colliderOrder_.end(), cp->id,
                               [](const ColliderProxy* p, std::uint64_t id) { return p->id < id; });
    // With an equal id the list entry is overwritten, because the map assignment below destroys
    // the old proxy and would leave its pointer dangling.
    if (at != colliderOrder_.end() && (*at)->id == cp->id)
        *at = cp.get();
    else
        colliderOrder_.insert(at, cp.get());
    colliders_[cp->id] = std::move(cp);
    structureDirty_ = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    ColliderProxy* cp = ProxyOf(c);
    if (!cp) return;
    // All of Bullet's and our own references go before the erase, since the proxy owns the shape,
    // the object and the info they point to.
    RemoveOwnObject(*cp);
    DetachFromBody(*cp);
    c->proxy_ = nullptr;
    UnlistChain(*cp);
    std::erase(colliderOrder_, cp);
    colliders_.erase(cp->id);
}

void PhysicsWorld::ShapeChanged(Collider* c) {
    if (ColliderProxy* cp = ProxyOf(c)) {
        cp->shapeDirty = true;
        structureDirty_ = true;
    }
}

void PhysicsWorld::TriggerChanged(Collider* c) {
    if (ColliderProxy* cp = ProxyOf(c)) {
        // The shape itself is unchanged, so only the attachment is marked. RebuildCollider sees
        // that the trigger flag differs and moves the collider between its own object and the
        // body.
        cp->attachDirty = true;
        structureDirty_ = true;
    }
}

void PhysicsWorld::MaterialChanged(Collider* c) {
    ColliderProxy* cp = ProxyOf(c);
    if (!cp) return;
    // Applied at once, with no rebuild. On a body only the first child's material counts, so a
    // change to another child's friction or bounce numbers has no effect here.
    if (cp->object) SetSurface(cp->object.get(), c->sharedMaterial().get());
    else if (cp->body && cp->body->body && !cp->body->children.empty() && cp->body->children.front() == cp)
        SetSurface(cp->body->body.get(), c->sharedMaterial().get());
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (ProxyOf(rb)) return;
    auto bp = std::make_unique<BodyProxy>();
    bp->rb = rb;
    bp->id = rb->GetInstanceID();
    bp->info.body = bp.get();
    rb->proxy_ = bp.get();
    rb->generation_ = g_generation;
    bodies_[bp->id] = std::move(bp);
    // The new body may take over any collider below it in the hierarchy, so all are checked again.
    // RebuildCollider returns early for those it does not affect.
    for (auto& entry : colliders_) entry.second->attachDirty = true;
    structureDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    BodyProxy* bp = ProxyOf(rb);
    if (!bp) return;
    if (bp->body) {
        // The velocities go back to the component, because the Bullet body is about to be
        // destroyed and a later registration starts from these values.
        rb->velocity_ = FromBt(bp->body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(bp->body->getAngularVelocity());
    }
    RemoveBodyFromWorld(*bp);
    for (auto& entry : colliders_) {
        ColliderProxy& cp = *entry.second;
        if (cp.body == bp) {
            cp.body = nullptr;
            cp.childIndex = -1;
        }
        // A former child may now belong to a body higher up or become static. This only marks it.
        // The search runs in Flush, when rb no longer has a proxy.
        cp.attachDirty = true;
    }
    rb->proxy_ = nullptr;
    bodies_.erase(bp->id);
    structureDirty_ = true;
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    if (BodyProxy* bp = ProxyOf(rb)) {
        bp->dirty = true;
        structureDirty_ = true;
    }
}

// ---- Structure

void PhysicsWorld::Flush() {
    if (!structureDirty_) return;
    structureDirty_ = false;
    // Colliders come first: rebuilding one can take its body out of the world and mark it dirty,
    // and the body loop then builds the compound from finished shapes.
    for (auto& entry : colliders_) {
        ColliderProxy& cp = *entry.second;
        if (cp.attachDirty || cp.shapeDirty) RebuildCollider(cp);
    }
    for (auto& entry : bodies_)
        if (entry.second->dirty) RebuildBody(*entry.second);
    // RemoveBodyFromWorld sets the flag again during both loops. That work is done by now, so
    // without this line the next Flush would walk everything for nothing.
    structureDirty_ = false;
}

// Takes the nearest registered Rigidbody, starting at the collider's own object. One that has no
// proxy is passed over and the search goes on upward.
BodyProxy* PhysicsWorld::FindBody(const Collider* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>())
            if (BodyProxy* bp = ProxyOf(rb)) return bp;
    return nullptr;
}

namespace {
// The ten numbers of a local pose equal as floats (as Same compares them), four at a time.
bool SameLocalPose(const Transform* t, const ColliderProxy::ChainLink& link) {
    const Vector3 p = t->localPosition(), s = t->localScale();
    const Quaternion q = t->localRotation();
#if defined(__SSE2__)
    const __m128 a0 = _mm_setr_ps(p.x, p.y, p.z, q.x), a1 = _mm_setr_ps(q.y, q.z, q.w, s.x);
    const __m128 b0 = _mm_setr_ps(link.position.x, link.position.y, link.position.z, link.rotation.x);
    const __m128 b1 = _mm_setr_ps(link.rotation.y, link.rotation.z, link.rotation.w, link.scale.x);
    return _mm_movemask_ps(_mm_and_ps(_mm_cmpeq_ps(a0, b0), _mm_cmpeq_ps(a1, b1))) == 15 && s.y == link.scale.y &&
           s.z == link.scale.z;
#else
    return Same(p, link.position) && Same(q, link.rotation) && Same(s, link.scale);
#endif
}
} // namespace

bool PhysicsWorld::ChainUnchanged(const ColliderProxy& cp) {
    // Zero links means that no chain was recorded or that it was too deep to store, so the pose
    // must be read in full.
    if (cp.chainLinks == 0) return false;
    const Transform* t = cp.collider->transform();
    for (int i = 0; i < cp.chainLinks; ++i, t = t->parent()) {
        const ColliderProxy::ChainLink& link = cp.chain[i];
        // Checking the address catches a new parent, and also a chain that became shorter, since t
        // is then null and is compared before it is read.
        if (t != link.transform || !SameLocalPose(t, link)) return false;
    }
    // The chain must also end where it ended before: a parent added above the old root changes the
    // world pose without touching any recorded link.
    return t == nullptr;
}

void PhysicsWorld::RecordChain(ColliderProxy& cp) {
    int n = 0;
    const Transform* t = cp.collider->transform();
    for (; t && n < ColliderProxy::kChainLinks; t = t->parent(), ++n)
        cp.chain[n] = {t, t->localPosition(), t->localRotation(), t->localScale()};
    cp.chainLinks = t ? 0 : n;   // deeper chains are read every step
    cp.chainWritten = false;
    // Only a collider with its own object may be skipped by SyncTransforms, and only when its
    // whole chain is stored, because a write to an unlisted ancestor would go unnoticed.
    cp.chainSkippable = cp.object && cp.chainLinks > 0;
    // When only poses changed, the transforms are the ones already listed, so the lookup lists are
    // left alone.
    bool same = cp.listedLinks == cp.chainLinks;
    for (int i = 0; same && i < cp.chainLinks; ++i) same = cp.listedUnder[i] == cp.chain[i].transform;
    if (same) return;
    UnlistChain(cp);
    ListChain(cp);
}

void PhysicsWorld::ListChain(ColliderProxy& cp) {
    for (int i = 0; i < cp.chainLinks; ++i) {
        auto* t = const_cast<Transform*>(cp.chain[i].transform);
        t->WatchPose();
        chainUsers_[t].push_back(&cp);
        // Kept apart from chain, which is overwritten before the old entries are taken off the
        // lists.
        cp.listedUnder[i] = t;
    }
    cp.listedLinks = cp.chainLinks;
}

// Only the transforms' addresses are used: they may be gone.
void PhysicsWorld::UnlistChain(ColliderProxy& cp) {
    for (int i = 0; i < cp.listedLinks; ++i) {
        auto it = chainUsers_.find(cp.listedUnder[i]);
        if (it == chainUsers_.end()) continue;
        std::erase(it->second, &cp);
        if (it->second.empty()) chainUsers_.erase(it);
    }
    cp.listedLinks = 0;
}

// Scale is already built into the shape, so the pose holds only rotation and position, with the
// offset scaled and then rotated. An unrotated collider at (5, 0, 0) with centre (0, 1, 0) and
// scale 2 ends up at (5, 2, 0).
btTransform PhysicsWorld::ColliderWorldPose(const ColliderProxy& cp) const {
    const Transform* t = cp.collider->transform();
    const Quaternion r = t->rotation();
    const Vector3 p = t->position() + r * Vector3::Scale(cp.center, cp.scale);
    return btTransform(ToBt(r), ToBt(p));
}

void PhysicsWorld::RemoveOwnObject(ColliderProxy& cp) {
    cp.chainSkippable = false;
    if (!cp.object) return;
    // The world must let go of the object before it is destroyed.
    world_->removeCollisionObject(cp.object.get());
    cp.object.reset();
}

void PhysicsWorld::RemoveBodyFromWorld(BodyProxy& bp) {
    if (bp.inWorld) {
        world_->removeRigidBody(bp.body.get());
        bp.inWorld = false;
    }
    // The Bullet body is kept, with its velocity, and only leaves the world. The dirty mark brings
    // it back at the next Flush.
    bp.dirty = true;
    structureDirty_ = true;
}

void PhysicsWorld::DetachFromBody(ColliderProxy& cp) {
    BodyProxy* bp = cp.body;
    cp.body = nullptr;
    cp.childIndex = -1;
    if (!bp) return;
    auto it = std::find(bp->children.begin(), bp->children.end(), &cp);
    // A trigger under a body has the body recorded but is not among its children, so the body is
    // left undisturbed.
    if (it == bp->children.end()) return;
    RemoveBodyFromWorld(*bp);
    // The child is found by its shape pointer, so this must happen before BuildShape frees or
    // replaces the shape.
    if (bp->compound && cp.shape) bp->compound->removeChildShape(cp.shape.get());
    bp->children.erase(it);
}

void PhysicsWorld::CleanPairs(btCollisionObject* object) {
    if (!object || !object->getBroadphaseHandle()) return;
    // Drops the cached collision algorithms and their contacts but leaves the pairs, so the next
    // near pass judges them again under the current layers.
    world_->getPairCache()->cleanProxyFromPairs(object->getBroadphaseHandle(), world_->getDispatcher());
}

void PhysicsWorld::BuildShape(ColliderProxy& cp, bool onBody) {
    // Freed from user to used: the mesh shape points at the arrays object, which points into the
    // vertex and index buffers. The caller must already have taken the shape off its object or
    // compound.
    cp.shape.reset();
    cp.meshArrays.reset();
    cp.meshVertices.clear();
    cp.meshIndices.clear();
    cp.volume = 0.0f;
    ShapeDesc d;
    cp.collider->Describe(d);
    cp.center = d.center;
    const Vector3 s = Abs(cp.scale);
    switch (d.kind) {
        case ShapeDesc::Kind::None: break;
        case ShapeDesc::Kind::Box: {
            const Vector3 half = Abs(Vector3::Scale(d.size, s)) * 0.5f;
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            const float smallest = std::min(half.x, std::min(half.y, half.z));
            // The margin is 0.04 at most, and smaller for thin boxes: a smallest half extent of
            // 0.1 gives 0.02.
            box->setMargin(std::min(0.04f, smallest * 0.2f));
            cp.volume = 8.0f * half.x * half.y * half.z;
            cp.shape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis scale applies: radius 0.5 under
            // scale (1, 2, 3) becomes 1.5.
            const float r = std::fabs(d.radius) * MaxAbs(s);
            cp.shape = std::make_unique<btSphereShape>(r);
            cp.volume = 4.18879f * r * r * r;
            break;
        }
        case ShapeDesc::Kind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::fabs(d.radius) * across;
            // The component's height includes both caps, Bullet's does not. Height 2 with radius
            // 0.5 leaves a cylinder of 1, and a height below the diameter leaves 0, which is a
            // sphere.
            const float cylinder = std::max(0.0f, std::fabs(d.height) * along - 2.0f * r);
            if (axis == 0) cp.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1) cp.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else cp.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            cp.volume = 3.14159265f * r * r * cylinder + 4.18879f * r * r * r;
            break;
        }
        case ShapeDesc::Kind::Mesh:
        case ShapeDesc::Kind::ConvexMesh: {
            if (!d.vertices || !d.triangles) break;
            const auto& verts = *d.vertices;
            const auto& tris = *d.triangles;
            // Bullet's triangle mesh shape is meant for objects that do not move under simulation,
            // so a mesh on a body becomes a convex hull.
            const bool convex = d.kind == ShapeDesc::Kind::ConvexMesh || onBody;
            for (const Vector3& v : verts) {
                // Uses the signed scale, unlike the shapes above, so that a negative scale mirrors
                // the mesh.
                const Vector3 scaled = Vector3::Scale(v, cp.scale);
                cp.meshVertices.push_back(scaled.x);
                cp.meshVertices.push_back(scaled.y);
                cp.meshVertices.push_back(scaled.z);
            }
            if (convex) {
                if (verts.empty()) break;
                auto hull = std::make_unique<btConvexHullShape>();
                for (std::size_t i = 0; i < verts.size(); ++i)
                    hull->addPoint(btVector3(cp.meshVertices[3 * i], cp.meshVertices[3 * i + 1], cp.meshVertices[3 * i + 2]),
                                   false);
                // The points were added without updating the box, so it is computed once here
                // instead of once per point.
                hull->recalcLocalAabb();
                btVector3 mn, mx;
                hull->getAabb(btTransform::getIdentity(), mn, mx);
                const btVector3 e = mx - mn;
                // This is the volume of the box around the hull, not of the hull itself.
                // RebuildBody uses it as a weight for the centre of mass.
                cp.volume = e.x() * e.y() * e.z();
                cp.shape = std::move(hull);
                break;
            }
            const int count = static_cast<int>(verts.size());
            int dropped = 0;
            // The bound skips an incomplete last triangle: 7 indices give two triangles and the
            // last index is ignored, which the warning below also reports.
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                const int a = tris[t], b = tris[t + 1], c = tris[t + 2];
                // Bullet would use the indices unchecked and read outside the vertex buffer. With
                // 3 vertices only 0 to 2 pass.
                if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
                    ++dropped;
                    continue;
                }
                cp.meshIndices.push_back(a);
                cp.meshIndices.push_back(b);
                cp.meshIndices.push_back(c);
            }
            if (dropped > 0 || tris.size() % 3 != 0)
                Logger::LogWarning("MeshCollider: dropped triangles with indices outside the mesh", cp.collider);
            if (cp.meshIndices.empty()) break;
            // Bullet keeps these pointers and does not copy the data, so both vectors must stay
            // unchanged for as long as the shape exists. The strides are in bytes.
            cp.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(cp.meshIndices.size() / 3), cp.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
                count, cp.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
            cp.shape = std::make_unique<btBvhTriangleMeshShape>(cp.meshArrays.get(), true);
            break;
        }
    }
    // Leads from a child shape back to its collider in ChildShapesAllowed.
    if (cp.shape) cp.shape->setUserPointer(&cp);
}

void PhysicsWorld::RebuildCollider(ColliderProxy& cp) {
    cp.attachDirty = false;
    // Forgets the recorded chain, so the next sync reads the transforms afresh.
    cp.chainLinks = 0;
    cp.chainSkippable = false;
    Collider* c = cp.collider;
    const Vector3 scale = c->transform()->lossyScale();
    const bool trigger = c->isTrigger();
    BodyProxy* body = FindBody(c);
    // A hull keeps its vertices too, so both forms count as a mesh. Its shape depends on whether
    // there is a body, so a change of body forces a rebuild.
    const bool isMesh = static_cast<bool>(cp.meshArrays) || !cp.meshVertices.empty();
    const bool needShape = cp.shapeDirty || !cp.shape || !Same(scale, cp.scale) || (isMesh && body != cp.body);
    const bool placed = cp.object || cp.body;
    if (!needShape && placed && body == cp.body && trigger == cp.trigger) return;

    // The old shape is still in use by the object or compound, so both are cleared before
    // BuildShape replaces it.
    RemoveOwnObject(cp);
    DetachFromBody(cp);
    cp.trigger = trigger;
    cp.layer = c->gameObject()->layer();
    if (needShape) {
        cp.scale = scale;
        BuildShape(cp, body != nullptr);   // a mesh on a body is built as its hull
        cp.shapeDirty = false;
    }
    // Nothing to place, for instance an empty mesh. The collider stays out of the world until it
    // is marked dirty again.
    if (!cp.shape) return;
    cp.body = body;
    // A trigger under a body still gets its own object. cp.body is set all the same, so that
    // PairFilter can tell they belong together.
    if (trigger || !body) {
        auto object = std::make_unique<btCollisionObject>();
        cp.aabbKnown = false;
        object->setCollisionShape(cp.shape.get());
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        // Contacts are still found, but the solver does not push anything apart.
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        object->setUserPointer(&cp.info);
        SetSurface(object.get(), c->sharedMaterial().get());
        cp.pose = ColliderWorldPose(cp);
        object->setWorldTransform(cp.pose);
        object->setInterpolationWorldTransform(cp.pose);
        // Owned before it enters the world, so the broadphase knows it as this collider's object.
        cp.object = std::move(object);
        // Bullet's group and mask let everything through. PairFilter and NearCallback make the
        // choice instead.
        world_->addCollisionObject(cp.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        return;
    }
    auto it = std::lower_bound(body->children.begin(), body->children.end(), &cp,
                               [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
    body->children.insert(it, &cp);
    // The compound is now out of date. This marks the body, and the second loop of Flush rebuilds
    // it.
    RemoveBodyFromWorld(*body);
}

void PhysicsWorld::UpdateLayerBits(BodyProxy& bp) {
    unsigned bits = 0;
    unsigned with = 0;
    for (const ColliderProxy* cp : bp.children) {
        // A body carries the union of its children's layers: children on layers 0 and 3 give bits
        // 9. The pair test on bodies is thus a coarse one, refined by ChildPairAllowed. A layer
        // must lie between 0 and 31 for the shift.
        bits |= 1u << cp->layer;
        with |= layerCollision[cp->layer];
    }
    if (bp.children.empty()) {
        const int layer = bp.rb->gameObject()->layer();
        bits = 1u << layer;
        with = layerCollision[layer];
    }
    bp.layerBits = bits;
    bp.collidesWith = with;
}

void PhysicsWorld::RebuildBody(BodyProxy& bp) {
    RemoveBodyFromWorld(bp);
    // Must follow the removal, which sets the flag itself.
    bp.dirty = false;
    Rigidbody& rb = *bp.rb;
    Transform* t = rb.transform();
    const Vector3 pos = t->position();
    const Quaternion rot = t->rotation();
    const btTransform inverse = btTransform(ToBt(rot), ToBt(pos)).inverse();

    float totalVolume = 0.0f;
    btVector3 centroid(0, 0, 0);
    for (ColliderProxy* cp : bp.children) {
        cp->localPose = inverse * ColliderWorldPose(*cp);
        // The floor keeps the sum above zero when volumes are zero. With volumes 1 and 3 at x = 0
        // and x = 4, the centre of mass falls at x = 3.
        const float weight = std::max(cp->volume, 1e-6f);
        centroid += cp->localPose.getOrigin() * weight;
        totalVolume += weight;
    }
    const Vector3 com = rb.comSet_ ? rb.com_ : (totalVolume > 0.0f ? FromBt(centroid / totalVolume) : Vector3::zero());

    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(bp.children.size()));
    // Bullet places a body's origin at its centre of mass, so the children are shifted by the
    // opposite of com to stay where the Transform puts them.
    const btTransform shift(btQuaternion::getIdentity(), ToBt(-com));
    for (std::size_t i = 0; i < bp.children.size(); ++i) {
        compound->addChildShape(shift * bp.children[i]->localPose, bp.children[i]->shape.get());
        // Must match the order in the compound, because Resolve uses Bullet's child index to look
        // into children.
        bp.children[i]->childIndex = static_cast<int>(i);
    }
    const bool fresh = !bp.body;
    if (fresh) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound.get(), btVector3(1, 1, 1));
        bp.body = std::make_unique<btRigidBody>(info);
        bp.body->setUserPointer(&bp.info);
    } else {
        // The body is switched to the new compound before the assignment below frees the old one.
        // An existing body also keeps its velocity, and only a fresh one takes the component's.
        bp.body->setCollisionShape(compound.get());
    }
    bp.compound = std::move(compound);
    bp.queryCompound = nullptr;   // a new compound may take a freed one's address
    bp.com = com;
    bp.kinematic = rb.isKinematic_;

    btRigidBody& body = *bp.body;
    // Bullet's damping is off because ApplyPendingMotion applies drag itself.
    body.setDamping(0.0f, 0.0f);
    body.setSleepingThresholds(0.1f, 0.1f);
    // Without this flag, adding the body to the world would overwrite its own gravity with the
    // world's.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    ApplyInertia(bp);
    ApplySweep(bp);
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (bp.kinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body must not fall asleep, or its moves would stop being noticed. The forced
        // call is also needed on the way back, since the ordinary setter does not leave this
        // state.
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    SetSurface(&body, bp.children.empty() ? nullptr : bp.children.front()->collider->sharedMaterial().get());
    body.setCenterOfMassTransform(btTransform(ToBt(rot), ToBt(pos + rot * com)));
    if (fresh) {
        body.setLinearVelocity(ToBt(rb.velocity_));
        body.setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    ApplyGravity(bp);
    ApplyConstraints(bp);
    UpdateLayerBits(bp);
    world_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body.activate(true);
    bp.inWorld = true;
    // Previous and current pose are made equal, so that interpolation does not glide in from an
    // old place. The local pose noted below keeps SyncTransforms from taking the rebuild for a
    // move by game code.
    bp.pos = bp.prevPos = pos;
    bp.rot = bp.prevRot = rot;
    bp.writtenPos = t->localPosition();
    bp.writtenRot = t->localRotation();
    bp.written = true;
    bp.interpolated = false;
}

void PhysicsWorld::ApplySweep(BodyProxy& bp) {
    btRigidBody& body = *bp.body;
    if (bp.rb->collisionDetection_ != CollisionDetectionMode::Continuous || !bp.compound) {
        // A threshold of zero turns continuous collision off in Bullet.
        body.setCcdMotionThreshold(0.0f);
        body.setCcdSweptSphereRadius(0.0f);
        return;
    }
    // Swept when a step moves it farther than half its collider's reach.
    btVector3 centre;
    btScalar radius = 0.0f;
    bp.compound->getBoundingSphere(centre, radius);
    body.setCcdMotionThreshold(radius * 0.5f);
    body.setCcdSweptSphereRadius(radius);
}

void PhysicsWorld::ApplyInertia(BodyProxy& bp) {
    if (!bp.body) return;
    Rigidbody& rb = *bp.rb;
    if (bp.kinematic) {
        bp.body->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(1, 1, 1);
        // An inertia set on the component wins over the computed one. A body without children has
        // no shape to compute it from and keeps (1, 1, 1).
        if (rb.inertiaSet_) inertia = ToBt(rb.inertia_);
        else if (!bp.children.empty()) bp.compound->calculateLocalInertia(rb.mass_, inertia);
        bp.body->setMassProps(rb.mass_, inertia);
    }
    // Mass 0 marks a Bullet body static; ours are dynamic or kinematic.
    bp.body->setCollisionFlags(bp.body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    bp.body->updateInertiaTensor();
}

void PhysicsWorld::ApplyGravity(BodyProxy& bp) {
    if (!bp.body) return;
    bp.body->setGravity(bp.rb->useGravity_ && !bp.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::ApplyGravityToAll() {
    world_->setGravity(ToBt(gravity));
    for (auto& entry : bodies_) ApplyGravity(*entry.second);
}

void PhysicsWorld::ApplyConstraints(BodyProxy& bp) {
    if (!bp.body) return;
    const int c = static_cast<int>(bp.rb->constraints_);
    const auto factor = [c](int bit) { return (c & bit) ? 0.0f : 1.0f; };
    // A set bit freezes one axis: 2, 4 and 8 for movement along x, y and z, and 16, 32 and 64 for
    // rotation. A value of 4 gives the linear factor (1, 0, 1).
    const btVector3 lin(factor(2), factor(4), factor(8));
    const btVector3 ang(factor(16), factor(32), factor(64));
    bp.body->setLinearFactor(lin);
    bp.body->setAngularFactor(ang);
    // The factors only limit later changes, so the speed already present on a frozen axis is
    // removed here.
    bp.body->setLinearVelocity(bp.body->getLinearVelocity() * lin);
    bp.body->setAngularVelocity(bp.body->getAngularVelocity() * ang);
}

void PhysicsWorld::ApplyCenterOfMass(BodyProxy& bp, Vector3 com) {
    if (Same(com, bp.com)) return;
    bp.com = com;
    if (!bp.body || !bp.compound) return;
    const btTransform shift(btQuaternion::getIdentity(), ToBt(-com));
    for (std::size_t i = 0; i < bp.children.size(); ++i)
        bp.compound->updateChildTransform(static_cast<int>(i), shift * bp.children[i]->localPose, false);
    bp.compound->recalculateLocalAabb();
    // The centre of mass moves inside the body, so Bullet's transform moves with it and the
    // Transform's own pose stays the same.
    bp.body->setCenterOfMassTransform(btTransform(ToBt(bp.rot), ToBt(bp.pos + bp.rot * com)));
    if (bp.inWorld) world_->updateSingleAabb(bp.body.get());
}

// The stepped pose, which can differ from the interpolated one shown on the Transform.
Vector3 PhysicsWorld::BodyPosition(const BodyProxy& bp) const { return bp.pos; }
Quaternion PhysicsWorld::BodyRotation(const BodyProxy& bp) const { return bp.rot; }

void PhysicsWorld::SetBodyPose(BodyProxy& bp, Vector3 pos, Quaternion rot, bool teleport) {
    Transform* t = bp.rb->transform();
    t->SetPosition(pos);
    t->SetRotation(rot);
    // Read back in local space after the world pose was set. Later comparisons use these values,
    // so a moving parent alone does not look like a write to this body.
    bp.writtenPos = t->localPosition();
    bp.writtenRot = t->localRotation();
    bp.written = true;
    bp.interpolated = false;
    if (teleport) {
        // After a teleport there is no earlier pose to blend from, otherwise the body would be
        // seen sliding across the jump.
        bp.prevPos = pos;
        bp.prevRot = rot;
    } else {
        bp.prevPos = bp.pos;
        bp.prevRot = bp.rot;
    }
    bp.pos = pos;
    bp.rot = rot;
    if (!bp.body) return;
    const btTransform pose(ToBt(rot), ToBt(pos + rot * bp.com));
    if (bp.kinematic && !teleport) {
        bp.body->setWorldTransform(pose);   // Bullet derives the push velocity from the move
    } else {
        bp.body->setCenterOfMassTransform(pose);
        bp.body->activate(true);
    }
    // Refreshes the box at once, so the broadphase does not keep the old place until the next
    // step.
    if (bp.inWorld) world_->updateSingleAabb(bp.body.get());
}

void PhysicsWorld::LayerMatrixChanged() {
    for (auto& entry : bodies_) {
        UpdateLayerBits(*entry.second);
        // Pairs already cached keep their contacts until they are cleaned, so recomputing the
        // layer bits alone is not enough.
        if (entry.second->inWorld) CleanPairs(entry.second->body.get());
    }
    for (auto& entry : colliders_)
        if (entry.second->object) CleanPairs(entry.second->object.get());
}

// ---- Per step

void PhysicsWorld::SyncTransforms() {
    // Pending registrations and changes are built first, so that the loop below works on current
    // objects.
    Flush();
    Transform::TakePoseWrites(poseWrites_);
    for (Transform* t : poseWrites_)
        if (auto it = chainUsers_.find(t); it != chainUsers_.end())
            for (ColliderProxy* user : it->second) user->chainWritten = true;
    const bool layersSame = g_layerEpoch == layerEpochSeen_;
    layerEpochSeen_ = g_layerEpoch;
    for (ColliderProxy* proxy : colliderOrder_) {
        ColliderProxy& cp = *proxy;
        // Layers and chain as they were: what the checks below would find, without reading it.
        if (layersSame && cp.chainSkippable && !cp.chainWritten) continue;
        Collider* c = cp.collider;
        const int layer = c->gameObject()->layer();
        if (layer != cp.layer) {
            cp.layer = layer;
            if (cp.object) {
                CleanPairs(cp.object.get());
            } else if (cp.body) {
                // The layer belongs to a child, but pairs are held by the whole body, so its
                // merged bits are recomputed and all its pairs cleaned.
                UpdateLayerBits(*cp.body);
                if (cp.body->inWorld) CleanPairs(cp.body->body.get());
            }
        }
        // An own object whose transform chain is as it was: its scale and pose are too.
        if (cp.object && ChainUnchanged(cp)) {
            cp.chainWritten = false;
            continue;
        }
        if (!Same(c->transform()->lossyScale(), cp.scale)) {
            // Scale is part of the shape, so this needs a rebuild, which the second Flush below
            // does with the new pose as well.
            cp.shapeDirty = true;
            structureDirty_ = true;
            continue;
        }
        if (cp.object) {
            const btTransform pose = ColliderWorldPose(cp);
            if (!(pose == cp.pose)) {
                cp.pose = pose;
                cp.object->setWorldTransform(pose);
                world_->updateSingleAabb(cp.object.get());
            }
            RecordChain(cp);
        }
    }
    Flush();
    for (auto& entry : bodies_) {
        BodyProxy& bp = *entry.second;
        if (!bp.inWorld) continue;
        Transform* t = bp.rb->transform();
        if (bp.written && Same(t->localPosition(), bp.writtenPos) && Same(t->localRotation(), bp.writtenRot)) continue;
        // The pose shown between steps is no teleport.
        if (bp.interpolated && Same(t->localPosition(), bp.shownPos) && Same(t->localRotation(), bp.shownRot)) continue;
        // A dynamic body jumps to the new pose. A kinematic one is moved there, so that it pushes
        // what stands in its way.
        SetBodyPose(bp, t->position(), t->rotation(), !bp.kinematic);
    }
}

void PhysicsWorld::ApplyPendingMotion(BodyProxy& bp, float dt) {
    Rigidbody& rb = *bp.rb;
    btRigidBody& body = *bp.body;
    if (rb.hasMoveTarget_ || rb.hasMoveRotation_) {
        // When only a position or only a rotation was asked for, the other half keeps its current
        // value.
        const Vector3 pos = rb.hasMoveTarget_ ? rb.movePosition_ : bp.pos;
        const Quaternion rot = rb.hasMoveRotation_ ? rb.moveRotation_ : bp.rot;
        rb.hasMoveTarget_ = rb.hasMoveRotation_ = false;
        SetBodyPose(bp, pos, rot, !bp.kinematic);
    }
    const bool pushed = !IsZero(rb.force_) || !IsZero(rb.torque_) || !IsZero(rb.accel_) || !IsZero(rb.angAccel_) ||
                        !IsZero(rb.deltaV_) || !IsZero(rb.deltaW_) || !IsZero(rb.angImpulse_);
    // A sleeping body that nothing pushed is left alone, so that drag and velocity writes do not
    // disturb it.
    if (!bp.kinematic && (pushed || body.isActive())) {
        const btVector3 lf = body.getLinearFactor();
        const btVector3 af = body.getAngularFactor();
        btVector3 v = body.getLinearVelocity();
        btVector3 w = body.getAngularVelocity();
        if (pushed) {
            // Velocity changes and accelerations are added here directly, while forces and torques
            // go to Bullet further down and act during the step.
            v += (ToBt(rb.deltaV_) + ToBt(rb.accel_) * dt) * lf;
            w += (ToBt(rb.deltaW_) + body.getInvInertiaTensorWorld() * ToBt(rb.angImpulse_) + ToBt(rb.angAccel_) * dt) * af;
        }
        // With drag 2 and a step of 0.02 the velocity is multiplied by 0.96. The floor at zero
        // keeps a large drag from reversing the motion.
        v *= std::max(0.0f, 1.0f - rb.drag_ * dt);
        w *= std::max(0.0f, 1.0f - rb.angularDrag_ * dt);
        const btScalar max = rb.maxAngularVelocity_;
        // Limits the spin before the step. Torque and contacts can raise it again, which
        // integrateTransforms catches.
        if (w.length2() > max * max) w *= max / w.length();
        body.setLinearVelocity(v * lf);
        body.setAngularVelocity(w * af);
        if (pushed) {
            body.applyCentralForce(ToBt(rb.force_));
            body.applyTorque(ToBt(rb.torque_));
            body.activate();
        }
    }
    // Cleared for kinematic and skipped bodies too, so that unused pushes do not pile up and act
    // all at once later.
    rb.force_ = rb.torque_ = rb.accel_ = rb.angAccel_ = rb.deltaV_ = rb.deltaW_ = rb.angImpulse_ = Vector3::zero();
}

void PhysicsWorld::WriteBack(BodyProxy& bp) {
    // Done before the sleep test, so that a body at rest has equal poses and interpolation holds
    // it still.
    bp.prevPos = bp.pos;
    bp.prevRot = bp.rot;
    if (!bp.body->isActive()) return;
    const btTransform& tr = bp.body->getCenterOfMassTransform();
    const Quaternion rot = FromBt(tr.getRotation());
    // Undoes the offset used when the pose was set: Bullet gives the centre of mass, the Transform
    // needs the body's origin.
    const Vector3 pos = FromBt(tr.getOrigin()) - rot * bp.com;
    bp.pos = pos;
    bp.rot = rot;
    Transform* t = bp.rb->transform();
    t->SetPosition(pos);
    t->SetRotation(rot);
    bp.writtenPos = t->localPosition();
    bp.writtenRot = t->localRotation();
    bp.written = true;
}

void PhysicsWorld::FixedStep() {
    const float dt = Time::fixedDeltaTime();
    SyncTransforms();
    for (auto& entry : bodies_)
        if (entry.second->inWorld) ApplyPendingMotion(*entry.second, dt);
    for (auto& entry : bodies_) {
        BodyProxy& bp = *entry.second;
        if (!bp.inWorld) continue;
        // Taken after all pending motion and before the solver, since the step overwrites these
        // values.
        bp.preVelocity = bp.body->getLinearVelocity();
        bp.preAngular = bp.body->getAngularVelocity();
        bp.preCenter = bp.body->getCenterOfMassPosition();
    }
    // With zero substeps Bullet does not accumulate time but advances once by exactly dt.
    world_->stepSimulation(dt, 0, dt);
    for (auto& entry : bodies_) {
        BodyProxy& bp = *entry.second;
        // A kinematic body is driven by its Transform, so nothing is written back to it.
        if (bp.inWorld && !bp.kinematic) WriteBack(bp);
    }
    CollectEvents();
    // Runs last, so that handlers see the poses after the step.
    DispatchEvents();
}

// ---- Interpolation between steps

void PhysicsWorld::ShowInterpolated() {
    const float step = Time::fixedDeltaTime();
    const float since = static_cast<float>(Time::timeAsDouble() - static_cast<double>(Time::fixedTime()));
    // The fraction of a step since the last one: 0.005 s into a step of 0.02 s gives 0.25. A step
    // length of zero shows the latest pose.
    const float alpha = step > 0.0f ? std::clamp(since / step, 0.0f, 1.0f) : 1.0f;
    for (auto& entry : bodies_) {
        BodyProxy& bp = *entry.second;
        const RigidbodyInterpolation mode = bp.rb->interpolation();
        if (!bp.inWorld || bp.kinematic || mode == RigidbodyInterpolation::None) continue;
        Transform* t = bp.rb->transform();
        // Game code placed it since the last step wrote it: that pose stands until the next
        // step takes it over (a frozen game runs no step to do so).
        if (bp.written && (!Same(t->localPosition(), bp.writtenPos) || !Same(t->localRotation(), bp.writtenRot))) continue;
        Vector3 pos;
        Quaternion rot;
        if (mode == RigidbodyInterpolation::Interpolate) {
            // Blends the last two stepped poses, so what is shown trails the simulation by up to
            // one step.
            pos = Vector3::LerpUnclamped(bp.prevPos, bp.pos, alpha);
            rot = Quaternion::SlerpUnclamped(bp.prevRot, bp.rot, alpha);
        } else {
            // Runs ahead of the last step along the current velocity: speed 10 at alpha 0.25 of a
            // 0.02 step adds 0.05. Rotation is held.
            pos = bp.pos + FromBt(bp.body->getLinearVelocity()) * (alpha * step);
            rot = bp.rot;
        }
        t->SetPosition(pos);
        t->SetRotation(rot);
        bp.shownPos = t->localPosition();
        bp.shownRot = t->localRotation();
        bp.interpolated = true;
    }
}

// Puts the stepped pose back, so that game code and the next sync do not take the shown one for
// real.
void PhysicsWorld::RestoreInterpolated() {
    for (auto& entry : bodies_) {
        BodyProxy& bp = *entry.second;
        if (!bp.interpolated) continue;
        // Cleared even when the pose below is kept, so that SyncTransforms then sees a pose that
        // was not written by a step.
        bp.interpolated = false;
        Transform* t = bp.rb->transform();
        // A pose set by game code since then stays (and teleports the body).
        if (!Same(t->localPosition(), bp.shownPos) || !Same(t->localRotation(), bp.shownRot)) continue;
        t->SetLocalPosition(bp.writtenPos);
        t->SetLocalRotation(bp.writtenRot);
    }
}

// ---- Filters

bool PhysicsWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    const ObjectInfo* ia = InfoOf(a);
    const ObjectInfo* ib = InfoOf(b);
    if (!ia || !ib) return true;
    const bool triggerA = ia->collider && ia->collider->trigger;
    const bool triggerB = ib->collider && ib->collider->trigger;
    // Two solid objects need at least one dynamic body between them, so kinematic against
    // kinematic or static yields no contacts. A trigger skips this rule.
    if (!triggerA && !triggerB) {
        const bool dynamicA = ia->body && !ia->body->kinematic;
        const bool dynamicB = ib->body && !ib->body->kinematic;
        if (!dynamicA && !dynamicB) return false;
    }
    // An info has either a body or a collider. Only the rows of a are read, so the answer does not
    // depend on the order of the pair only as long as layerCollision is symmetric.
    const unsigned bitsB = ib->body ? ib->body->layerBits : 1u << ib->collider->layer;
    const unsigned withA = ia->body ? ia->body->collidesWith : layerCollision[ia->collider->layer];
    return (withA & bitsB) != 0;
}

bool PhysicsWorld::ChildPairAllowed(const ColliderProxy* a, const ColliderProxy* b) const {
    if (!a || !b) return true;
    // The exact test for two child colliders, after the merged bits let their bodies through.
    return (layerCollision[a->layer] >> b->layer) & 1u;
}

// An object of its own leads straight to its collider, whatever the index. For a body the index
// picks the child, and without a usable index the answer is given only when there is a single
// child, otherwise null.
ColliderProxy* PhysicsWorld::Resolve(const btCollisionObject* object, int childIndex) {
    const ObjectInfo* info = object ? InfoOf(object) : nullptr;
    if (!info) return nullptr;
    if (info->collider) return info->collider;
    if (!info->body) return nullptr;
    const auto& children = info->body->children;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < children.size())
        return children[static_cast<std::size_t>(childIndex)];
    return children.size() == 1 ? children.front() : nullptr;
}

} // namespace engine
