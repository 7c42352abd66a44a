/*
 * Overrides Bullet's proxy calls so that, beside Bullet's own trees, each proxy is tracked either
 * as an indexed entry or as a loose one. A new proxy starts loose; Rebuild, which a query triggers
 * once enough has changed, moves proxies of static colliders into entries_ and builds two trees
 * and a grid over them. An indexed proxy's position is kept in its collider's queryEntry, which is
 * -1 while it is loose. A box that outgrows its entry sends the proxy back to the loose ones.
 * Changes to loose proxies only set flags, and the next query refits or rebuilds their tree, so a
 * query modifies this object.
 */
#include "engine/physics/QueryBroadphase.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
ColliderProxy* ColliderOf(const btDbvtProxy* proxy) {
    return OwnStaticCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}
} // namespace

// Static objects of one collider, which move only when game code moves them.
bool QueryBroadphase::Indexable(const btDbvtProxy* proxy) { return ColliderOf(proxy) != nullptr; }

bool QueryBroadphase::IsTrigger(const btDbvtProxy* proxy) { return ColliderOf(proxy)->trigger; }

// Dereferences the collider unchecked, as IsTrigger does, so ask Indexable first; entries_ qualify
// because Rebuild admits only indexable proxies.
int& QueryBroadphase::SlotOf(const btDbvtProxy* proxy) { return ColliderOf(proxy)->queryEntry; }

btBroadphaseProxy* QueryBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
    btBroadphaseProxy* made = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                            collisionFilterMask, dispatcher);
    auto* proxy = static_cast<btDbvtProxy*>(made);
    // Must precede any setAabb or destroyProxy on this proxy, since both take a slot of 0 or more
    // as an index into entries_.
    if (Indexable(proxy)) SlotOf(proxy) = -1;
    AddLoose(proxy);
    return made;
}

void QueryBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    // Boxes may have changed but membership has not, so the loose tree can be refitted instead of
    // rebuilt.
    looseStale_ = true;
}

void QueryBroadphase::resetPool(btDispatcher* dispatcher) {
    btDbvtBroadphase::resetPool(dispatcher);
    LooseSetChanged();
}

void QueryBroadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    // Bullet unlinks the proxy from m_stageRoots[stage], and kParked is no valid index there, so
    // the real stage has to be restored before the base call.
    if (IsParked(proxy)) Unpark(proxy);
    if (Indexable(proxy) && SlotOf(proxy) >= 0) Drop(proxy);
    else RemoveLoose(proxy);
    btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
}

void QueryBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (IsParked(proxy)) Unpark(proxy);
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    looseStale_ = true;
    if (!Indexable(proxy)) return;
    const int slot = SlotOf(proxy);
    // The leaf may move freely inside the box recorded at build time, because the tree and grid
    // were made from that larger box. Once it sticks out, queries could miss it there, so it
    // becomes loose.
    if (slot < 0 || entries_[static_cast<std::size_t>(slot)].box.Contain(proxy->leaf->volume)) return;
    Unindex(proxy);
}

void QueryBroadphase::Park(btDbvtProxy* proxy) {
    // The stage selects the list head, so it is read here before kParked overwrites it. links[0]
    // is the previous proxy and links[1] the next; without a previous one the head itself must
    // advance.
    btDbvtProxy*& list = m_stageRoots[proxy->stage];
    if (proxy->links[0]) proxy->links[0]->links[1] = proxy->links[1];
    else list = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    proxy->links[0] = proxy->links[1] = nullptr;
    proxy->stage = kParked;
    ++parked_;
    parkChanged_ = true;
}

// Back into the list of the last step's stage, where restaging left it.
void QueryBroadphase::Unpark(btDbvtProxy* proxy) {
    // Adding STAGECOUNT - 1 steps back one stage without going negative: with two stages, current
    // 0 gives 1 and current 1 gives 0.
    const int stage = (m_stageCurrent + STAGECOUNT - 1) % STAGECOUNT;
    btDbvtProxy*& list = m_stageRoots[stage];
    proxy->links[0] = nullptr;
    proxy->links[1] = list;
    if (list) list->links[0] = proxy;
    list = proxy;
    proxy->stage = stage;
    --parked_;
    parkChanged_ = true;
}

// Takes an indexed proxy out of the index; its entry stays, empty, until the next build.
void QueryBroadphase::Drop(btDbvtProxy* proxy) {
    int& slot = SlotOf(proxy);
    // Erasing the entry would shift the later ones and invalidate their slots and the indices in
    // the trees and grid. Queries skip a null proxy, and dead_ brings the next rebuild closer.
    entries_[static_cast<std::size_t>(slot)].proxy = nullptr;
    slot = -1;
    ++dead_;
}

void QueryBroadphase::Unindex(btDbvtProxy* proxy) {
    Drop(proxy);
    AddLoose(proxy);
}

void QueryBroadphase::AddLoose(btDbvtProxy* proxy) {
    loose_.push_back(proxy);
    LooseSetChanged();
}

void QueryBroadphase::RemoveLoose(btDbvtProxy* proxy) {
    // Done even if the proxy is not found, because looseEntries_ may still hold its pointer and a
    // refit would read its leaf.
    LooseSetChanged();
    const auto it = std::find(loose_.begin(), loose_.end(), proxy);
    if (it == loose_.end()) return;
    *it = loose_.back();
    loose_.pop_back();
}

void QueryBroadphase::Rebuild() {
    // Closes the gaps left by Drop. Slots are wrong from here until they are rewritten near the
    // end.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].proxy) entries_[kept++] = entries_[i];
    entries_.resize(kept);
    std::size_t moving = 0;
    for (std::size_t i = 0; i < loose_.size(); ++i) {
        btDbvtProxy* proxy = loose_[i];
        if (Indexable(proxy)) entries_.push_back({proxy, proxy->leaf->volume});
        else loose_[moving++] = proxy;
    }
    loose_.resize(moving);
    // Kept entries still carry the box of an earlier build, while their leaves may have moved
    // within it.
    for (Entry& e : entries_) e.box = e.proxy->leaf->volume;
    nodes_.clear();
    // Very large boxes (grounds) are tested on their own: in the tree they would widen every
    // node above them.
    const auto big = std::partition(entries_.begin(), entries_.end(), [](const Entry& e) {
        const btVector3 size = e.box.Lengths();
        return btMax(size.x(), btMax(size.y(), size.z())) <= kBigEntry;
    });
    // The final order is small solids, small triggers, then big entries of both kinds. With 6
    // solids, 3 triggers and 1 big entry, solid is 6, small is 9, the trigger tree covers 6 to 8
    // and firstBig_ is 9.
    const auto triggers = std::partition(entries_.begin(), big, [](const Entry& e) { return !IsTrigger(e.proxy); });
    const int solid = static_cast<int>(triggers - entries_.begin());
    const int small = static_cast<int>(big - entries_.begin());
    solidRoot_ = solid > 0 ? Build(entries_, nodes_, 0, solid) : -1;
    triggerRoot_ = small > solid ? Build(entries_, nodes_, solid, small - solid) : -1;
    firstBig_ = small;
    // Needs the order Build leaves behind, since nth_element permutes the entries and the grid
    // stores their indices. The slots below wait for the same reason.
    BuildGrid(solid);
    for (std::size_t i = 0; i < entries_.size(); ++i) SlotOf(entries_[i].proxy) = static_cast<int>(i);
    // RebuildIfWorthIt counts only loose proxies beyond this number, so a crowd of moving objects
    // does not cause a rebuild on every query.
    movingAtBuild_ = static_cast<int>(loose_.size());
    dead_ = 0;
    LooseSetChanged();
}

// Columns about a quarter as large as the entries' share of their ground, at most 64 per entry.
void QueryBroadphase::BuildGrid(int count) {
    // With nx at 0 GridColumn returns -1 and queries use the solid tree, so each early return
    // below leaves a usable state.
    grid_.nx = grid_.nz = 0;
    grid_.start.clear();
    grid_.items.clear();
    if (count <= 0) return;
    btVector3 lo = entries_[0].box.Mins(), hi = entries_[0].box.Maxs();
    for (int i = 1; i < count; ++i) {
        lo.setMin(entries_[static_cast<std::size_t>(i)].box.Mins());
        hi.setMax(entries_[static_cast<std::size_t>(i)].box.Maxs());
    }
    const btScalar width = hi.x() - lo.x(), depth = hi.z() - lo.z();
    // The negated comparisons also reject NaN.
    if (!(width >= 0) || !(depth >= 0) || !std::isfinite(width) || !std::isfinite(depth)) return;
    // 100 entries on 200 by 200 give sqrt(40000 / 400) = 10. For 4 entries on a strip 10000 long
    // and 0 deep the size starts at 1 and doubles to 64, where about 157 columns fit the limit of
    // 256.
    btScalar size = std::max(std::sqrt(width * depth / static_cast<btScalar>(4 * count)), btScalar(1));
    while ((width / size + 1) * (depth / size + 1) > static_cast<btScalar>(64 * count)) size *= 2;
    grid_.x0 = lo.x();
    grid_.z0 = lo.z();
    grid_.size = size;
    grid_.inverse = 1 / size;
    // GridCell computes the same product for the far edge, so the extra column keeps that edge
    // inside the grid.
    grid_.nx = static_cast<int>(width * grid_.inverse) + 1;
    grid_.nz = static_cast<int>(depth * grid_.inverse) + 1;
    const auto range = [&](const btDbvtVolume& box, int& x0, int& x1, int& z0, int& z1) {
        const auto cell = [&](btScalar v, btScalar origin, int n) {
            const int c = GridCell(v, origin, grid_.inverse, n);
            return c >= 0 ? c : (v - origin < 0 ? 0 : n - 1);
        };
        x0 = cell(box.Mins().x(), grid_.x0, grid_.nx);
        x1 = cell(box.Maxs().x(), grid_.x0, grid_.nx);
        z0 = cell(box.Mins().z(), grid_.z0, grid_.nz);
        z1 = cell(box.Maxs().z(), grid_.z0, grid_.nz);
    };
    const std::size_t columns = static_cast<std::size_t>(grid_.nx) * static_cast<std::size_t>(grid_.nz);
    grid_.start.assign(columns + 1, 0);
    // The first pass counts each column's entries one place ahead, in start[c + 1]; the second
    // writes the indices, using start[c] as a moving write position. An entry is listed in every
    // column it overlaps.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            int x0, x1, z0, z1;
            range(entries_[static_cast<std::size_t>(i)].box, x0, x1, z0, z1);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    const std::size_t c = static_cast<std::size_t>(z * grid_.nx + x);
                    if (pass == 0) ++grid_.start[c + 1];
                    else grid_.items[static_cast<std::size_t>(grid_.start[c]++)] = i;
                }
        }
        if (pass == 0) {
            // Running sums turn counts into offsets: counts 2, 0, 1 are stored as 0, 2, 0, 1 and
            // become 0, 2, 2, 3. Filling leaves 2, 2, 3, 3, and the shift below restores them.
            for (std::size_t c = 0; c < columns; ++c) grid_.start[c + 1] += grid_.start[c];
            grid_.items.assign(static_cast<std::size_t>(grid_.start[columns]), 0);
        } else {
            // Filling moved each start to the next column's.
            for (std::size_t c = columns; c > 0; --c) grid_.start[c] = grid_.start[c - 1];
            grid_.start[0] = 0;
        }
    }
}

// The loose tree keeps its shape while the same proxies are loose and only takes their new
// boxes (a parent comes before its children); now and then it is built again for the places
// the objects have moved to.
void QueryBroadphase::BuildLooseTree() {
    looseStale_ = false;
    // After 15 refits the next call builds afresh. The refit reads proxy->leaf unchecked, so the
    // shape may be kept only while every collected proxy still has its leaf.
    if (looseShapeKnown_ && looseRefits_ < kLooseRefits) {
        ++looseRefits_;
        for (Entry& e : looseEntries_) e.box = e.proxy->leaf->volume;
        // Build appends a parent before its children, so going backwards finds both child boxes
        // already updated.
        for (std::size_t n = looseNodes_.size(); n-- > 0;) {
            Node& node = looseNodes_[n];
            if (node.left >= 0) {
                Merge(looseNodes_[static_cast<std::size_t>(node.left)].box, looseNodes_[static_cast<std::size_t>(node.right)].box,
                      node.box);
                continue;
            }
            node.box = looseEntries_[static_cast<std::size_t>(node.first)].box;
            for (int i = node.first + 1; i < node.first + node.count; ++i)
                Merge(node.box, looseEntries_[static_cast<std::size_t>(i)].box, node.box);
        }
        return;
    }
    looseEntries_.clear();
    looseNodes_.clear();
    for (btDbvtProxy* proxy : loose_)
        if (proxy && proxy->leaf) looseEntries_.push_back({proxy, proxy->leaf->volume});
    const int count = static_cast<int>(looseEntries_.size());
    looseRoot_ = count > 0 ? Build(looseEntries_, looseNodes_, 0, count) : -1;
    looseShapeKnown_ = true;
    looseRefits_ = 0;
}

// Any proxy may have joined or left the loose ones, or lost its leaf.
void QueryBroadphase::LooseSetChanged() {
    looseStale_ = true;
    looseShapeKnown_ = false;
}

// Needs count of at least 1. It reorders entries within the given range so that each leaf node
// covers a contiguous run, and returns the new node's index.
int QueryBroadphase::Build(std::vector<Entry>& entries, std::vector<Node>& nodes, int first, int count) {
    // An index, not a reference, because the recursive calls grow nodes and may reallocate it.
    const int index = static_cast<int>(nodes.size());
    nodes.emplace_back();
    btDbvtVolume box = entries[static_cast<std::size_t>(first)].box;
    btVector3 lo = box.Center(), hi = box.Center();
    for (int i = first + 1; i < first + count; ++i) {
        const btDbvtVolume& b = entries[static_cast<std::size_t>(i)].box;
        Merge(box, b, box);
        lo.setMin(b.Center());
        hi.setMax(b.Center());
    }
    nodes[static_cast<std::size_t>(index)].box = box;
    if (count <= 2) {
        nodes[static_cast<std::size_t>(index)].first = first;
        nodes[static_cast<std::size_t>(index)].count = count;
        return index;
    }
    const int axis = (hi - lo).maxAxis();
    // Halving by count, not by position, keeps the depth logarithmic even when centers coincide,
    // which Walk's fixed stack relies on. Five entries split into 2 and 3, and the 3 into 1 and 2.
    const int half = count / 2;
    const auto begin = entries.begin() + first;
    std::nth_element(begin, begin + half, begin + count, [axis](const Entry& x, const Entry& y) {
        return x.box.Center()[axis] < y.box.Center()[axis];
    });
    const int left = Build(entries, nodes, first, half);
    const int right = Build(entries, nodes, first + half, count - half);
    nodes[static_cast<std::size_t>(index)].left = left;
    nodes[static_cast<std::size_t>(index)].right = right;
    return index;
}

} // namespace engine
