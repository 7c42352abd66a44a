/*
 * Finds the point nearest to a position. MakeFromPoints builds a k-d tree over indices into the
 * points and, for larger sets, adds a flat x-z grid to the root. FindNearest asks the grid first;
 * the grid answers only when no unread point can be nearer and there is no tie, and otherwise
 * returns -2, which sends the search to the tree. The distances compared are squared and include
 * height, in the grid as in the tree.
 */
#include "ai/KDTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

using engine::Vector3;

std::unique_ptr<KDTree> KDTree::MakeFromPoints(const std::vector<Vector3>& points) {
    if (points.empty()) return nullptr;
    // Building reorders this index list; the points themselves stay in place.
    std::vector<int> inds(points.size());
    std::iota(inds.begin(), inds.end(), 0);
    std::unique_ptr<KDTree> root = MakeFromPointsInner(0, 0, static_cast<int>(points.size()) - 1, points, inds);
    root->grid_ = MakeGrid(points);
    return root;
}

// About two cells per point over the points' ground, so a search near the points reads a
// few cells of a few points each.
std::shared_ptr<const KDTree::PointGrid> KDTree::MakeGrid(const std::vector<Vector3>& points) {
    constexpr std::size_t kFewest = 32;   // fewer points: the tree alone is quick enough
    if (points.size() < kFewest) return nullptr;
    float lx = points[0].x, hx = lx, lz = points[0].z, hz = lz;
    for (const Vector3& q : points) {
        // A coordinate that is not finite has no cell, so such sets use the tree alone.
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return nullptr;
        lx = std::min(lx, q.x);
        hx = std::max(hx, q.x);
        lz = std::min(lz, q.z);
        hz = std::max(hz, q.z);
    }
    const float n = static_cast<float>(points.size());
    const float area = (hx - lx) * (hz - lz);
    const float span = std::max(hx - lx, hz - lz);
    // 50 points over 100 m by 100 m give 10 m cells. Points on one axis-parallel line have no
    // area, so the second term takes over: 100 m / 400 = 0.25 m.
    float size = std::max(std::sqrt(area / (2.0f * n)), span / (8.0f * n));
    if (!(size > 1e-3f)) size = 1.0f;
    auto grid = std::make_shared<PointGrid>();
    grid->x0 = lx;
    grid->z0 = lz;
    grid->size = size;
    grid->inverse = 1.0f / size;
    // One more than the whole cells, so points on the far edge have a cell too.
    grid->nx = static_cast<int>((hx - lx) * grid->inverse) + 1;
    grid->nz = static_cast<int>((hz - lz) * grid->inverse) + 1;
    if (static_cast<float>(grid->nx) * static_cast<float>(grid->nz) > 64.0f * n) return nullptr;
    // Rounding of the cells and of the distances, far below this.
    grid->margin = 1e-3f * size + 1e-5f * (std::fabs(lx) + std::fabs(lz) + std::fabs(hx) + std::fabs(hz));
    const std::size_t cells = static_cast<std::size_t>(grid->nx) * static_cast<std::size_t>(grid->nz);
    const auto cellOf = [&](const Vector3& q) {
        const int x = std::min(static_cast<int>((q.x - lx) * grid->inverse), grid->nx - 1);
        const int z = std::min(static_cast<int>((q.z - lz) * grid->inverse), grid->nz - 1);
        return static_cast<std::size_t>(z) * static_cast<std::size_t>(grid->nx) + static_cast<std::size_t>(x);
    };
    // Counting sort by cell: counts 2, 0, 3 give start 0, 2, 2, 5, so cell c holds start[c] up to
    // but not including start[c + 1].
    grid->start.assign(cells + 1, 0);
    for (const Vector3& q : points) ++grid->start[cellOf(q) + 1];
    for (std::size_t c = 0; c < cells; ++c) grid->start[c + 1] += grid->start[c];
    grid->points.resize(points.size());
    grid->indices.resize(points.size());
    std::vector<int> fill(grid->start.begin(), grid->start.end() - 1);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(fill[cellOf(points[i])]++);
        grid->points[at] = points[i];
        grid->indices[at] = static_cast<int>(i);
    }
    return grid;
}

int KDTree::FindInGrid(const PointGrid& g, Vector3 p) {
    constexpr int kRings = 6;   // farther searches go to the tree
    const float fx = (p.x - g.x0) * g.inverse, fz = (p.z - g.z0) * g.inverse;
    // Written as negations so that a NaN position also fails and goes to the tree.
    if (!(fx >= 0.0f) || !(fz >= 0.0f) || !(fx < static_cast<float>(g.nx)) || !(fz < static_cast<float>(g.nz)) ||
        !std::isfinite(p.y))
        return -2;
    const int cx = static_cast<int>(fx), cz = static_cast<int>(fz);
    float best = 1000000000.0f;   // as the tree starts
    int index = -1, ties = 0;
    const auto cell = [&](int x, int z) {
        const std::size_t c = static_cast<std::size_t>(z) * static_cast<std::size_t>(g.nx) + static_cast<std::size_t>(x);
        for (int k = g.start[c]; k < g.start[c + 1]; ++k) {
            const float d2 = (g.points[static_cast<std::size_t>(k)] - p).sqrMagnitude();
            if (d2 < best) {
                best = d2;
                index = g.indices[static_cast<std::size_t>(k)];
                ties = 1;
            } else if (d2 == best && index >= 0) {
                // Which of several equally near points wins depends on the tree's visiting order,
                // so ties are left to the tree.
                ++ties;
            }
        }
    };
    for (int r = 0; r <= kRings; ++r) {
        const int x0 = cx - r, x1 = cx + r, z0 = cz - r, z1 = cz + r;
        for (int z = std::max(z0, 0); z <= std::min(z1, g.nz - 1); ++z) {
            // Only the ring's outline is read; its inside was covered by the smaller rings.
            if (z == z0 || z == z1) {
                for (int x = std::max(x0, 0); x <= std::min(x1, g.nx - 1); ++x) cell(x, z);
                continue;
            }
            if (x0 >= 0) cell(x0, z);
            if (x1 <= g.nx - 1) cell(x1, z);
        }
        // Every point not read yet lies in a cell beyond this ring, past one of its sides that
        // has cells beyond it.
        float reach = std::numeric_limits<float>::infinity();
        // In 10 m cells starting at 0, p.x = 13 at ring 0 has 3 m to the left side and 7 m to the
        // right.
        if (x0 > 0) reach = std::min(reach, p.x - (g.x0 + static_cast<float>(x0) * g.size));
        if (x1 < g.nx - 1) reach = std::min(reach, g.x0 + static_cast<float>(x1 + 1) * g.size - p.x);
        if (z0 > 0) reach = std::min(reach, p.z - (g.z0 + static_cast<float>(z0) * g.size));
        if (z1 < g.nz - 1) reach = std::min(reach, g.z0 + static_cast<float>(z1 + 1) * g.size - p.z);
        if (reach == std::numeric_limits<float>::infinity()) return ties > 1 ? -2 : index;   // all read
        reach -= g.margin;
        // Unread points are at least reach away on the ground, and height can only add to that.
        // The margin and the 0.9999 absorb rounding.
        if (reach > 0.0f && reach * reach * 0.9999f > best) return ties > 1 ? -2 : index;
    }
    return -2;
}

std::unique_ptr<KDTree> KDTree::MakeFromPointsInner(int depth, int first, int last, const std::vector<Vector3>& points,
                                                    std::vector<int>& inds) {
    auto node = std::make_unique<KDTree>();
    node->axis = depth % 3;
    // Puts the pivot at s with values up to it on the left and greater ones on the right, the
    // split Search relies on.
    const int s = FindPivotIndex(points, inds, first, last, node->axis);
    node->pivotIndex = inds[static_cast<std::size_t>(s)];
    node->pivot = points[static_cast<std::size_t>(node->pivotIndex)];
    if (s - 1 >= first) node->lr[0] = MakeFromPointsInner(depth + 1, first, s - 1, points, inds);
    if (s + 1 <= last) node->lr[1] = MakeFromPointsInner(depth + 1, s + 1, last, points, inds);
    return node;
}

int KDTree::FindSplitPoint(const std::vector<Vector3>& points, const std::vector<int>& inds, int first, int last,
                           int axis) {
    const auto at = [&](int i) { return points[static_cast<std::size_t>(inds[static_cast<std::size_t>(i)])][axis]; };
    const float a = at(first);
    const float b = at(last);
    const int mid = (first + last) / 2;
    const float m = at(mid);
    // Median of three, returned as a position in inds: for first, mid, last, the values 5, 3, 1
    // give mid and 5, 7, 1 give first.
    if (a > b) {
        if (m > a) return first;
        if (b > m) return last;
        return mid;
    }
    if (a > m) return first;
    if (m > b) return last;
    return mid;
}

int KDTree::FindPivotIndex(const std::vector<Vector3>& points, std::vector<int>& inds, int first, int last, int axis) {
    const int s = FindSplitPoint(points, inds, first, last, axis);
    const float pivot = points[static_cast<std::size_t>(inds[static_cast<std::size_t>(s)])][axis];
    const auto coord = [&](int i) { return points[static_cast<std::size_t>(inds[static_cast<std::size_t>(i)])][axis]; };
    const auto swap = [&](int i, int j) { std::swap(inds[static_cast<std::size_t>(i)], inds[static_cast<std::size_t>(j)]); };
    swap(first, s);
    int cur = first + 1;
    int end = last;
    // The pivot sits at cur - 1 throughout. From position 0, 3, 5, 1 with pivot 3 becomes 3, 1, 5,
    // then 1, 3, 5, and 1 is returned.
    while (cur <= end) {
        if (coord(cur) > pivot) {
            swap(cur, end);
            --end;
        } else {
            swap(cur - 1, cur);
            ++cur;
        }
    }
    return cur - 1;
}

int KDTree::FindNearest(Vector3 p) const {
    if (grid_) {
        const int found = FindInGrid(*grid_, p);
        // -1 is an answer, not a failure; only -2 goes on to the tree.
        if (found != -2) return found;
    }
    return FindNearestInTree(p);
}

int KDTree::FindNearestInTree(Vector3 p) const {
    Best best;
    Search(p, best);
    return best.index;
}

void KDTree::Search(Vector3 p, Best& best) const {
    const float d2 = (pivot - p).sqrMagnitude();
    if (d2 < best.distance) {
        best.distance = d2;
        best.index = pivotIndex;
    }
    const float planeDist = DistFromSplitPlane(p);
    const KDTree* nearChild = planeDist <= 0.0f ? lr[0].get() : lr[1].get();
    const KDTree* farChild = planeDist <= 0.0f ? lr[1].get() : lr[0].get();
    // The near side goes first to shrink best, which lets more far sides be skipped: with best at
    // 4 and the plane 3 m away, 4 is not above 9.
    if (nearChild) nearChild->Search(p, best);
    if (farChild && best.distance > planeDist * planeDist) farChild->Search(p, best);
}

std::string KDTree::Dump(int level) const {
    std::string index = std::to_string(pivotIndex);
    std::string out;
    // Right-aligns the index to level, so children stand two columns deeper: 12 at level 4 gets
    // two spaces.
    if (static_cast<int>(index.size()) < level) out.assign(static_cast<std::size_t>(level) - index.size(), ' ');
    out += index + "\n";
    if (lr[0]) out += lr[0]->Dump(level + 2);
    if (lr[1]) out += lr[1]->Dump(level + 2);
    return out;
}
