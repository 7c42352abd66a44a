// Contacts and trigger overlaps of each step, diffed against the step before and sent to
// the behaviours of both objects (and of their bodies' objects), in the order of the
// collider id pairs. Like the engine these hooks follow, they reach disabled behaviours too.
#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Contact offset: points this close count as touching.
constexpr float kContactOffset = 0.01f;

// An object whose info names no single collider, such as a body with several, counts as solid
// here.
bool IsTriggerObject(const btCollisionObject* o) {
    const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    return info && info->collider && info->collider->trigger;
}

template <class F>
void DeliverTo(GameObject* g, F&& call) {
    Ref<GameObject> alive(g);
    // A call may destroy the object or change its component list, so both the object and the size
    // are checked again on each turn; an iterator could be left dangling.
    for (std::size_t i = 0; alive && i < g->components().size(); ++i) {
        Component* c = g->components()[i].get();
        if (!c || !c->IsBehaviour()) continue;
        auto* b = static_cast<Behaviour*>(c);
        if (b->created()) call(b);
    }
}

// The collider's object, then its body's object when that is another one.
template <class F>
void DeliverToCollider(Collider* c, F&& call) {
    // The body's object is looked up before the first delivery, because those calls may destroy
    // the collider or detach it from its body.
    Ref<Collider> alive(c);
    Rigidbody* rb = c->attachedRigidbody();
    Ref<GameObject> bodyObject(rb ? rb->gameObject() : nullptr);
    DeliverTo(c->gameObject(), call);
    if (bodyObject && alive && bodyObject.get() != c->gameObject()) DeliverTo(bodyObject.get(), call);
}

btVector3 PointVelocity(const ColliderProxy* cp, const btVector3& point) {
    const BodyProxy* bp = cp->body;
    if (!bp || !bp->inWorld) return btVector3(0, 0, 0);
    // Linear velocity plus spin times arm: a spin of (0, 0, 2) at an arm of (1, 0, 0) adds (0, 2,
    // 0).
    return bp->preVelocity + bp->preAngular.cross(point - bp->preCenter);
}

} // namespace

// Works in three stages: flatten Bullet's manifolds into raw_, group them into one Pair per
// collider pair, then compare with the last step's pairs. Events hold indices into pairs_ and
// previous_, and pairs hold ranges into raw_, so they must be dispatched before the next call
// rebuilds these lists.
void PhysicsWorld::CollectEvents() {
    raw_.clear();
    btDispatcher* dispatcher = world_->getDispatcher();
    std::uint32_t seq = 0;
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
        // Triggers need real contact (distance 0 or less), while solid pairs already count within
        // the contact offset.
        const float threshold = trigger ? 0.0f : kContactOffset;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() > threshold) continue;
            ColliderProxy* c0 = Resolve(o0, p.m_index0);
            ColliderProxy* c1 = Resolve(o1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            RawContact r;
            // Ordering by id gives a pair the same key whichever body Bullet lists first: ids 7
            // and 3 always become a = 3, b = 7.
            const bool swap = c0->id > c1->id;
            r.a = swap ? c1 : c0;
            r.b = swap ? c0 : c1;
            r.ka = r.a->id;
            r.kb = r.b->id;
            // Last sort key below. std::sort does not keep equal elements in order, so this
            // preserves the order in which the points were read.
            r.seq = seq++;
            r.trigger = trigger;
            if (trigger) {   // zone calls carry no contact points
                raw_.push_back(r);
                continue;
            }
            // The normal on body 1 points from body 1 towards body 0.
            r.normal = FromBt(swap ? -p.m_normalWorldOnB : p.m_normalWorldOnB);
            r.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            r.separation = p.getDistance();
            r.impulse = p.getAppliedImpulse();
            const btVector3 at = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
            r.relative = FromBt(PointVelocity(r.b, at) - PointVelocity(r.a, at));
            raw_.push_back(r);
        }
    }
    std::sort(raw_.begin(), raw_.end(), [](const RawContact& x, const RawContact& y) {
        if (x.ka != y.ka) return x.ka < y.ka;
        if (x.kb != y.kb) return x.kb < y.kb;
        if (x.trigger != y.trigger) return x.trigger < y.trigger;
        return x.seq < y.seq;
    });

    // The old pairs become previous_, and the older list's storage is reused for this step.
    std::swap(previous_, pairs_);
    pairs_.clear();
    for (std::size_t i = 0; i < raw_.size();) {
        // Sorting put equal keys side by side, so each run becomes one pair. Keys (1,2), (1,2),
        // (1,5) give first 0, count 2 and first 2, count 1.
        std::size_t end = i + 1;
        while (end < raw_.size() && raw_[end].ka == raw_[i].ka && raw_[end].kb == raw_[i].kb &&
               raw_[end].trigger == raw_[i].trigger)
            ++end;
        Pair pair;
        pair.ka = raw_[i].ka;
        pair.kb = raw_[i].kb;
        pair.trigger = raw_[i].trigger;
        // Pairs are kept until the next step, when a collider may be gone, so they hold Refs that
        // can be tested.
        pair.a = Ref<Collider>(raw_[i].a->collider);
        pair.b = Ref<Collider>(raw_[i].b->collider);
        pair.first = static_cast<std::uint32_t>(i);
        pair.count = static_cast<std::uint32_t>(end - i);
        pairs_.push_back(std::move(pair));
        i = end;
    }

    events_.clear();
    // Must order keys as the sort above does, since the merge below relies on both lists being
    // sorted this way.
    const auto less = [](const Pair& x, const Pair& y) {
        if (x.ka != y.ka) return x.ka < y.ka;
        if (x.kb != y.kb) return x.kb < y.kb;
        return x.trigger < y.trigger;
    };
    std::size_t i = 0, j = 0;
    // Merges the two sorted lists. With (1,2), (3,4) now and (1,2), (2,5) before, it gives Stay
    // for (1,2), Exit for (2,5) and Enter for (3,4). The trigger flag is part of the key, so a
    // pair that switches kind gets an Exit of the old kind and an Enter of the new one.
    while (i < pairs_.size() || j < previous_.size()) {
        if (j >= previous_.size() || (i < pairs_.size() && less(pairs_[i], previous_[j]))) {
            events_.push_back({Phase::Enter, static_cast<std::uint32_t>(i++)});
        } else if (i >= pairs_.size() || less(previous_[j], pairs_[i])) {
            events_.push_back({Phase::Exit, static_cast<std::uint32_t>(j++)});
        } else {
            events_.push_back({Phase::Stay, static_cast<std::uint32_t>(i++)});
            ++j;
        }
    }
}

void PhysicsWorld::BuildCollision(const Pair& pair, bool forA, Collision& out) {
    Collider* self = forA ? pair.a.get() : pair.b.get();
    Collider* other = forA ? pair.b.get() : pair.a.get();
    out.collider = other;
    out.rigidbody = other->attachedRigidbody();
    out.gameObject = out.rigidbody ? out.rigidbody->gameObject() : other->gameObject();
    out.transform = out.gameObject->transform();
    out.contacts.clear();
    out.impulse = Vector3::zero();
    out.relativeVelocity = Vector3::zero();
    // Exit pairs arrive with count 0 and so report no contacts, with impulse and velocity left at
    // zero.
    if (pair.count == 0) return;
    Vector3 relative = Vector3::zero();
    for (std::uint32_t k = pair.first; k < pair.first + pair.count; ++k) {
        const RawContact& r = raw_[k];
        ContactPoint cp;
        cp.point = r.point;
        // The stored normal points towards collider a, so side b sees it reversed. With normal (0,
        // 1, 0) and impulses 2 and 3, side a totals (0, 5, 0) and side b (0, -5, 0).
        cp.normal = forA ? r.normal : -r.normal;
        cp.thisCollider = self;
        cp.otherCollider = other;
        cp.separation = r.separation;
        out.contacts.push_back(cp);
        out.impulse += cp.normal * r.impulse;
        relative += r.relative;
    }
    relative /= static_cast<float>(pair.count);
    out.relativeVelocity = forA ? relative : -relative;
}

void PhysicsWorld::DispatchEvents() {
    for (const PairEvent& ev : events_) {
        const bool exit = ev.phase == Phase::Exit;
        Pair& pair = exit ? previous_[ev.index] : pairs_[ev.index];
        // A collider that left the simulation gets no more calls, nor does its partner.
        if (!ProxyOf(pair.a.get()) || !ProxyOf(pair.b.get())) continue;
        // The range of an old pair refers to the last step's raw_, which has since been rebuilt;
        // zeroing the count keeps BuildCollision from reading unrelated contacts.
        if (exit) pair.count = 0;
        if (pair.trigger) {
            for (int side = 0; side < 2; ++side) {
                // The first side's calls may have removed either collider, so both are checked
                // again before the second side.
                if (!ProxyOf(pair.a.get()) || !ProxyOf(pair.b.get())) break;
                Collider* self = side == 0 ? pair.a.get() : pair.b.get();
                Collider* other = side == 0 ? pair.b.get() : pair.a.get();
                DeliverToCollider(self, [&](Behaviour* b) {
                    if (!pair.a || !pair.b) return;
                    if (ev.phase == Phase::Enter) b->OnZoneEnter(other);
                    else if (ev.phase == Phase::Stay) b->OnZoneStay(other);
                    else b->OnZoneExit(other);
                });
            }
            continue;
        }
        for (int side = 0; side < 2; ++side) {
            if (!ProxyOf(pair.a.get()) || !ProxyOf(pair.b.get())) break;
            Collision& c = side == 0 ? sideA_ : sideB_;
            BuildCollision(pair, side == 0, c);
            Collider* self = side == 0 ? pair.a.get() : pair.b.get();
            DeliverToCollider(self, [&](Behaviour* b) {
                // An earlier behaviour in this same delivery may have destroyed a collider that c
                // points to.
                if (!pair.a || !pair.b) return;
                if (ev.phase == Phase::Enter) b->OnHit(c);
                else if (ev.phase == Phase::Stay) b->OnHitStay(c);
                else b->OnHitEnd(c);
            });
        }
    }
}

} // namespace engine
