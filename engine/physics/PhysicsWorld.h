#pragma once
// Engine-internal: the Bullet world behind colliders, rigid bodies and queries. One world
// per engine generation (Engine::Init starts a fresh one). Only engine/physics includes this.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;
class PhysicMaterial;
struct BodyProxy;
struct ColliderProxy;

// What the user pointer of every Bullet object points at.
struct ObjectInfo {
    ColliderProxy* collider = nullptr;   // a static or trigger object of one collider
    BodyProxy* body = nullptr;           // a rigid body with its colliders in a compound
};

struct ColliderProxy {
    Collider* collider = nullptr;
    std::uint64_t id = 0;
    // Beside the collider, for the sync's first look: an own object whose recorded chain is
    // known and unwritten is not read further.
    bool chainWritten = false;                    // a transform of the chain was set since it was read
    bool chainSkippable = false;                  // own object, chain recorded
    ObjectInfo info;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btScalar> meshVertices;           // storage of a triangle mesh, scaled
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::unique_ptr<btCollisionObject> object;    // own object when static or a trigger
    BodyProxy* body = nullptr;                    // the body it moves with
    int childIndex = -1;                          // in the body's compound
    int layer = 0;
    bool trigger = false;
    bool attachDirty = true;
    bool shapeDirty = true;
    Vector3 scale = Vector3::one();               // lossy scale the shape was built for
    Vector3 center = Vector3::zero();             // offset in the collider's space, unscaled
    btTransform pose = btTransform::getIdentity();   // last world pose of the own object
    btTransform localPose = btTransform::getIdentity();  // relative to the body's frame
    float volume = 0.0f;
    // The own object's box as Bullet last computed it, and the pose and threshold it was
    // computed for: a step whose object has neither moved nor been rebuilt reuses it.
    bool aabbKnown = false;
    btTransform aabbPose = btTransform::getIdentity();
    btScalar aabbThreshold = 0.0f;
    btVector3 aabbMin{0, 0, 0}, aabbMax{0, 0, 0};
    int queryEntry = -1;                          // in the query index, -1 when not in it
    // The own object's transform chain (its own and its parents' local poses, nearest first)
    // when its pose was last read: while all of it is the same, so are the pose and the scale.
    struct ChainLink {
        const Transform* transform = nullptr;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    static constexpr int kChainLinks = 4;
    ChainLink chain[kChainLinks];
    int chainLinks = 0;                           // 0: not known
    // The transforms this proxy is listed under as a chain user.
    const Transform* listedUnder[kChainLinks] = {};
    int listedLinks = 0;
};

// The collider whose own static (or trigger) object this is, or null: the objects that move
// only when game code moves them.
ColliderProxy* OwnStaticCollider(const btCollisionObject* o);

// Whether two poses hold the same bytes, the padding lanes included (as memcmp compares them).
bool SamePoseBytes(const btTransform& a, const btTransform& b);

struct BodyProxy {
    Rigidbody* rb = nullptr;
    std::uint64_t id = 0;
    ObjectInfo info;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> children;         // compound children, in id order
    bool dirty = true;
    bool inWorld = false;
    bool kinematic = false;
    unsigned layerBits = 0;                       // layers of the children
    unsigned collidesWith = 0;                    // layers any child collides with
    Vector3 com = Vector3::zero();
    // The object's pose (not the centre of mass) after the last step and the one before.
    Vector3 pos = Vector3::zero();
    Quaternion rot = Quaternion::identity();
    Vector3 prevPos = Vector3::zero();
    Quaternion prevRot = Quaternion::identity();
    // The local pose last written to the transform; a different one means a teleport.
    Vector3 writtenPos = Vector3::zero();
    Quaternion writtenRot = Quaternion::identity();
    bool written = false;
    // An interpolated pose shown between steps.
    bool interpolated = false;
    Vector3 shownPos = Vector3::zero();
    Quaternion shownRot = Quaternion::identity();
    // Motion entering the last step, for the relative velocity of its contacts.
    btVector3 preVelocity{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    btVector3 preCenter{0, 0, 0};
    // The compound's children as queries see them: world pose (body pose * child pose) and
    // world box, kept while the body's pose bits and the compound (object and revision) stay.
    struct QueryChild {
        btTransform pose;
        btVector3 lo, hi;
    };
    const QueryChild* QueryChildren(const btTransform& bodyPose, int count);
    std::vector<QueryChild> queryChildren;
    btTransform queryBodyPose = btTransform::getIdentity();
    const btCompoundShape* queryCompound = nullptr;
    int queryRevision = -1;
};

class PhysicsWorld {
public:
    // The world of the running engine, made on first use.
    static PhysicsWorld& Get();
    // Null when this engine generation has none yet.
    static PhysicsWorld* Current();
    static ColliderProxy* ProxyOf(const Collider* c);
    static BodyProxy* ProxyOf(const Rigidbody* rb);

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Register(Collider* c);
    void Unregister(Collider* c);
    void ShapeChanged(Collider* c);
    void TriggerChanged(Collider* c);
    void MaterialChanged(Collider* c);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void BodyChanged(Rigidbody* rb);

    // Pending adds, removals and rebuilds.
    void Flush();
    // Moved transforms, layer and scale changes.
    void SyncTransforms();
    void FixedStep();
    void ShowInterpolated();
    void RestoreInterpolated();

    // Rigid body side.
    void SetBodyPose(BodyProxy& bp, Vector3 pos, Quaternion rot, bool teleport);
    void ApplyCenterOfMass(BodyProxy& bp, Vector3 com);
    void ApplyGravity(BodyProxy& bp);
    void ApplyGravityToAll();
    void ApplyConstraints(BodyProxy& bp);
    void ApplyInertia(BodyProxy& bp);
    void ApplySweep(BodyProxy& bp);
    Vector3 BodyPosition(const BodyProxy& bp) const;
    Quaternion BodyRotation(const BodyProxy& bp) const;

    // Settings.
    Vector3 gravity = Vector3(0.0f, -9.81f, 0.0f);
    bool queriesHitTriggers = false;
    unsigned layerCollision[32];
    void LayerMatrixChanged();

    // Queries (Physics forwards here).
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask, bool hitTriggers);
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool hitTriggers,
                    std::vector<RaycastHit>& out);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                    int layerMask, bool hitTriggers);
    void OverlapSphere(Vector3 position, float radius, int layerMask, bool hitTriggers, std::vector<Collider*>& out);

    // Used by Bullet callbacks.
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    bool ChildPairAllowed(const ColliderProxy* a, const ColliderProxy* b) const;
    static ColliderProxy* Resolve(const btCollisionObject* object, int childIndex);
    btManifoldArray& scratchManifolds() { return scratchManifolds_; }

private:
    void RebuildCollider(ColliderProxy& cp);
    void RebuildBody(BodyProxy& bp);
    void BuildShape(ColliderProxy& cp, bool onBody);
    void DetachFromBody(ColliderProxy& cp);
    void RemoveOwnObject(ColliderProxy& cp);
    void RemoveBodyFromWorld(BodyProxy& bp);
    void CleanPairs(btCollisionObject* object);
    BodyProxy* FindBody(const Collider* c) const;
    btTransform ColliderWorldPose(const ColliderProxy& cp) const;
    static bool ChainUnchanged(const ColliderProxy& cp);
    void RecordChain(ColliderProxy& cp);
    void ListChain(ColliderProxy& cp);
    void UnlistChain(ColliderProxy& cp);
    void UpdateLayerBits(BodyProxy& bp);
    void ApplyPendingMotion(BodyProxy& bp, float dt);
    void WriteBack(BodyProxy& bp);
    void CollectEvents();
    void DispatchEvents();

    struct Backend;
    std::unique_ptr<Backend> backend_;
    btDiscreteDynamicsWorld* world_ = nullptr;

    std::map<std::uint64_t, std::unique_ptr<ColliderProxy>> colliders_;
    // The same, in id order, for the per-step sync. Beside the map rather than in its place:
    // with the map's nodes among them the proxies land where the track's step misses the cache
    // far less (measured); the order is the same either way.
    std::vector<ColliderProxy*> colliderOrder_;
    std::map<std::uint64_t, std::unique_ptr<BodyProxy>> bodies_;
    // Static colliders by the transforms of their recorded chains, which watch their poses: a
    // collider none of whose transforms was set is not read at all.
    std::unordered_map<const Transform*, std::vector<ColliderProxy*>> chainUsers_;
    std::vector<Transform*> poseWrites_;
    std::uint64_t layerEpochSeen_ = 0;
    bool structureDirty_ = false;
    btManifoldArray scratchManifolds_;

    // Contact and trigger pairs of the last step and the one before, sorted by id pair.
    struct RawContact {
        std::uint64_t ka = 0, kb = 0;
        std::uint32_t seq = 0;
        bool trigger = false;
        ColliderProxy* a = nullptr;
        ColliderProxy* b = nullptr;
        Vector3 point;
        Vector3 normal;          // towards a
        float separation = 0.0f;
        float impulse = 0.0f;
        Vector3 relative;        // b's velocity minus a's at the point, before the step
    };
    struct Pair {
        std::uint64_t ka = 0, kb = 0;
        bool trigger = false;
        Ref<Collider> a, b;
        std::uint32_t first = 0, count = 0;   // in raw_
    };
    enum class Phase { Enter, Stay, Exit };
    struct PairEvent {
        Phase phase = Phase::Enter;
        std::uint32_t index = 0;   // in pairs_ (Enter, Stay) or previous_ (Exit)
    };
    static constexpr std::size_t kContactRoom = 512;
    static constexpr std::size_t kPairRoom = 256;
    std::vector<RawContact> raw_;
    std::vector<Pair> pairs_;
    std::vector<Pair> previous_;
    std::vector<PairEvent> events_;
    Collision sideA_, sideB_;
    void BuildCollision(const Pair& pair, bool forA, Collision& out);
};

} // namespace engine
