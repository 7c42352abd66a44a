#pragma once
// Engine-internal: Bullet's broadphase with an index of its own for ray and sphere queries.
// Bullet keeps static and moving objects in one tree shaped by the order things were added,
// so a short ray often walks a long chain of large boxes. The index holds the static objects
// in a balanced tree of boxes that hold their broadphase leaves; moving objects are tested one
// by one. A query still decides on each leaf's own box with Bullet's ray-box test, so it finds
// exactly the leaves Bullet's own tree walk finds (in another order). The moving objects get
// a small tree of their own, built again on the first query after any leaf box may have changed.
// A flat grid over the solid entries answers a short ray within one of its cells at once.
#include <cstddef>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace engine {

class QueryBroadphase : public btDbvtBroadphase {
public:
    // One ray (or sphere sweep) as Bullet's ray test takes it; unit direction.
    struct Ray {
        btVector3 from{0, 0, 0};
        btVector3 to{0, 0, 0};
        btVector3 inverse{0, 0, 0};     // 1 / direction, a large number where it is 0
        unsigned signs[3] = {0, 0, 0};
        btScalar extent = 0;            // the sphere's radius, 0 for a ray
        bool triggers = true;           // false: trigger objects cannot be hit, so are not asked for
    };

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    // Moves leaves between Bullet's two trees, which changes their boxes.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

    // A static proxy that the world restages every step, box unchanged, may leave Bullet's
    // stage lists: Bullet only walks a list to move proxies not restaged for a step into its
    // fixed tree, which never happens to these. Its stage reads kParked until Bullet is next
    // handed it (a new box or its removal), when it goes back into a list first.
    static constexpr int kParked = -1;
    static bool IsParked(const btDbvtProxy* proxy) { return proxy->stage == kParked; }
    void Park(btDbvtProxy* proxy);     // proxy sits in a stage list, not in the fixed tree
    void Unpark(btDbvtProxy* proxy);
    int parkedCount() const { return parked_; }
    // True once after a proxy was parked or unparked.
    bool TakeParkChange() {
        const bool changed = parkChanged_;
        parkChanged_ = false;
        return changed;
    }

    // Calls visit(proxy) for every proxy whose leaf box the ray enters before reach() (asked
    // again for each leaf, as it may shrink while the query runs).
    template <class Reach, class Visit>
    void RayTest(const Ray& ray, Reach&& reach, Visit&& visit);

private:
    struct Entry {
        btDbvtProxy* proxy = nullptr;   // null once it left the index
        btDbvtVolume box;               // holds the proxy's leaf box while it is indexed (or is a loose one's)
    };
    struct Node {
        btDbvtVolume box;
        int first = 0, count = 0;       // entries of a leaf node
        int left = -1, right = -1;      // children of an inner node
    };

    static bool Indexable(const btDbvtProxy* proxy);
    static int& SlotOf(const btDbvtProxy* proxy);
    void AddLoose(btDbvtProxy* proxy);
    void RemoveLoose(btDbvtProxy* proxy);
    void Drop(btDbvtProxy* proxy);
    void Unindex(btDbvtProxy* proxy);
    // Rebuilt once enough objects wait outside the index, or have left it, since the last build.
    void RebuildIfWorthIt() {
        if (static_cast<int>(loose_.size()) - movingAtBuild_ + dead_ > static_cast<int>(entries_.size() / 8)) Rebuild();
    }
    void Rebuild();
    static bool IsTrigger(const btDbvtProxy* proxy);
    static int Build(std::vector<Entry>& entries, std::vector<Node>& nodes, int first, int count);
    void BuildLooseTree();
    void LooseSetChanged();
    bool Hits(const Ray& ray, const btDbvtVolume& box, btScalar reach) const;
    // Calls leaf(entry) for the entries of every leaf node reached through boxes enter() accepts.
    template <class Enter, class Leaf>
    static void Walk(const std::vector<Node>& nodes, int root, Enter&& enter, Leaf&& leaf);

    static constexpr btScalar kShortRay = 2.0f;

    std::vector<Entry> entries_;
    std::vector<Node> nodes_;
    int solidRoot_ = -1, triggerRoot_ = -1;   // trees of the solid and of the trigger entries
    // Columns (along y) of a grid over the solid entries, each listing every entry whose box
    // meets it: a box inside one column meets no solid entry outside that list.
    struct Grid {
        btScalar x0 = 0, z0 = 0, size = 1, inverse = 1;
        int nx = 0, nz = 0;
        std::vector<int> start;   // per column, into items; one more at the end
        std::vector<int> items;   // entry indices
    };
    Grid grid_;
    void BuildGrid(int count);
    static int GridCell(btScalar v, btScalar origin, btScalar inverse, int n);
    int GridColumn(const btVector3& lo, const btVector3& hi) const;
    int firstBig_ = 0;                         // entries from here on are in no tree
    static constexpr btScalar kBigEntry = 64.0f;
    std::vector<btDbvtProxy*> loose_;   // not indexed: moving objects and recent static ones
    int movingAtBuild_ = 0;            // loose proxies left by the last build
    int dead_ = 0;
    // The loose proxies with copies of their leaf boxes, in a tree that only turns boxes away;
    // stale once any leaf box may differ from its copy.
    std::vector<Entry> looseEntries_;
    std::vector<Node> looseNodes_;
    int looseRoot_ = -1;
    bool looseStale_ = true;
    bool looseShapeKnown_ = false;     // the tree holds exactly the loose proxies with leaves
    int looseRefits_ = 0;              // new boxes taken since the tree was built
    static constexpr int kLooseRefits = 15;
    int parked_ = 0;
    bool parkChanged_ = false;
};

// The column of v (the same rounding for entries and queries, so a query's column is never
// left out of an entry's range that meets it), or -1 outside the grid.
inline int QueryBroadphase::GridCell(btScalar v, btScalar origin, btScalar inverse, int n) {
    const btScalar f = (v - origin) * inverse;
    if (!(f >= 0) || !(f < static_cast<btScalar>(n))) return -1;
    return static_cast<int>(f);   // f >= 0: truncation is the floor
}

inline int QueryBroadphase::GridColumn(const btVector3& lo, const btVector3& hi) const {
    if (grid_.nx == 0) return -1;
    const int x = GridCell(lo.x(), grid_.x0, grid_.inverse, grid_.nx);
    const int z = GridCell(lo.z(), grid_.z0, grid_.inverse, grid_.nz);
    if (x < 0 || z < 0 || GridCell(hi.x(), grid_.x0, grid_.inverse, grid_.nx) != x ||
        GridCell(hi.z(), grid_.z0, grid_.inverse, grid_.nz) != z)
        return -1;
    return z * grid_.nx + x;
}

inline bool QueryBroadphase::Hits(const Ray& ray, const btDbvtVolume& box, btScalar reach) const {
    const btVector3 e(ray.extent, ray.extent, ray.extent);
    const btVector3 bounds[2] = {box.Mins() - e, box.Maxs() + e};
    btScalar tmin = 1.0f;
    return btRayAabb2(ray.from, ray.inverse, ray.signs, bounds, tmin, 0.0f, reach);
}

template <class Reach, class Visit>
void QueryBroadphase::RayTest(const Ray& ray, Reach&& reach, Visit&& visit) {
    RebuildIfWorthIt();
    // The box round the whole sweep, widened a little: it turns away only boxes the exact
    // test would turn away too.
    const btVector3 a = ray.from.absolute(), b = ray.to.absolute();
    const btScalar widen = 1e-3f + 1e-5f * btMax(btMax(btMax(a.x(), a.y()), btMax(a.z(), b.x())), btMax(b.y(), b.z()));
    btVector3 lo = ray.from, hi = ray.from;
    lo.setMin(ray.to);
    hi.setMax(ray.to);
    const btVector3 grow(ray.extent + widen, ray.extent + widen, ray.extent + widen);
    lo -= grow;
    hi += grow;
#if defined(__SSE2__)
    // Four lanes at a time (the fourth ignored), compared as the scalar test below compares.
    const __m128 loLanes = _mm_loadu_ps(lo.m_floats), hiLanes = _mm_loadu_ps(hi.m_floats);
    const auto near = [&](const btDbvtVolume& box) {
        const __m128 apart = _mm_or_ps(_mm_cmpgt_ps(_mm_loadu_ps(box.Mins().m_floats), hiLanes),
                                       _mm_cmplt_ps(_mm_loadu_ps(box.Maxs().m_floats), loLanes));
        return (_mm_movemask_ps(apart) & 7) == 0;
    };
#else
    const auto near = [&](const btDbvtVolume& box) {
        const btVector3& mins = box.Mins();
        const btVector3& maxs = box.Maxs();
        return !(mins.x() > hi.x() || mins.y() > hi.y() || mins.z() > hi.z() || maxs.x() < lo.x() || maxs.y() < lo.y() ||
                 maxs.z() < lo.z());
    };
#endif
    const auto test = [&](btDbvtProxy* proxy) {
        if (proxy && proxy->leaf && near(proxy->leaf->volume) && Hits(ray, proxy->leaf->volume, reach())) visit(proxy);
    };
    // A short ray's own box is about as tight as the ray itself: inner nodes take the box test
    // alone (leaves always take the exact one).
    const bool longRay = (ray.to - ray.from).length2() > kShortRay * kShortRay;
    const auto enter = [&](const btDbvtVolume& box) { return near(box) && (!longRay || Hits(ray, box, reach())); };
    // An entry's box holds its leaf's box, so a leaf whose entry is turned away is turned away too.
    const auto entry = [&](const Entry& e) {
        if (near(e.box)) test(e.proxy);
    };
    const int column = GridColumn(lo, hi);
    if (column >= 0) {
        for (int k = grid_.start[static_cast<std::size_t>(column)]; k < grid_.start[static_cast<std::size_t>(column) + 1]; ++k)
            entry(entries_[static_cast<std::size_t>(grid_.items[static_cast<std::size_t>(k)])]);
    }
    for (int root : {column >= 0 ? -1 : solidRoot_, ray.triggers ? triggerRoot_ : -1})
        Walk(nodes_, root, enter, [&](int i) { entry(entries_[static_cast<std::size_t>(i)]); });
    for (std::size_t i = static_cast<std::size_t>(firstBig_); i < entries_.size(); ++i) entry(entries_[i]);
    if (looseStale_) BuildLooseTree();
    Walk(looseNodes_, looseRoot_, enter, [&](int i) { entry(looseEntries_[static_cast<std::size_t>(i)]); });
}

template <class Enter, class Leaf>
void QueryBroadphase::Walk(const std::vector<Node>& nodes, int root, Enter&& enter, Leaf&& leaf) {
    if (root < 0) return;
    constexpr int kStack = 64;   // the tree is balanced: 2^64 entries would not fit in memory
    int stack[kStack];
    int depth = 0;
    stack[depth++] = root;
    while (depth > 0) {
        const Node& node = nodes[static_cast<std::size_t>(stack[--depth])];
        if (!enter(node.box)) continue;
        if (node.left >= 0) {
            stack[depth++] = node.left;
            stack[depth++] = node.right;
            continue;
        }
        for (int i = node.first; i < node.first + node.count; ++i) leaf(i);
    }
}

} // namespace engine
