#include "ai/KDTree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

using engine::Vector3;

std::unique_ptr<KDTree> KDTree::MakeFromPoints(const std::vector<Vector3>& points) {
    if (points.empty()) return nullptr;
    std::vector<int> inds(points.size());
    std::iota(inds.begin(), inds.end(), 0);
    auto root = MakeFromPointsInner(0, 0, static_cast<int>(points.size()) - 1, points, inds);
    root->flat_.reserve(points.size());
    Flatten(*root, root->flat_);
    root->points_ = points;
    return root;
}

int KDTree::Flatten(const KDTree& node, std::vector<FlatNode>& out) {
    const int at = static_cast<int>(out.size());
    out.emplace_back();
    out.back().pivot = node.pivot;
    out.back().lo = node.pivot;
    out.back().hi = node.pivot;
    out.back().pivotIndex = node.pivotIndex;
    out.back().axis = node.axis;
    for (int side = 0; side < 2; ++side) {
        if (!node.lr[static_cast<std::size_t>(side)]) continue;
        const int c = Flatten(*node.lr[static_cast<std::size_t>(side)], out);
        FlatNode& self = out[static_cast<std::size_t>(at)];
        const FlatNode& child = out[static_cast<std::size_t>(c)];
        self.child[side] = c;
        self.lo = Vector3::Min(self.lo, child.lo);
        self.hi = Vector3::Max(self.hi, child.hi);
    }
    return at;
}

std::unique_ptr<KDTree> KDTree::MakeFromPointsInner(int depth, int first, int last, const std::vector<Vector3>& points,
                                                    std::vector<int>& inds) {
    auto node = std::make_unique<KDTree>();
    node->axis = depth % 3;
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
    Best best;
    if (flat_.empty()) Search(p, best);
    else SearchFlat(0, p, best);
    return best.index;
}

int KDTree::FindNearest(Vector3 p, int hint) const {
    if (flat_.empty() || hint < 0 || hint >= static_cast<int>(points_.size())) return FindNearest(p);
    // A bound just above the hint's distance: every point at least as near is still taken
    // where the plain search meets it first, so the answer and its tie order do not change.
    Best best;
    const float d2 = (points_[static_cast<std::size_t>(hint)] - p).sqrMagnitude();
    best.distance = std::min(std::nextafter(d2, std::numeric_limits<float>::infinity()), best.distance);
    SearchFlat(0, p, best);
    return best.index;
}

void KDTree::SearchFlat(int at, Vector3 p, Best& best) const {
    const FlatNode& n = flat_[static_cast<std::size_t>(at)];
    // Rounding keeps order, so no point in the box is nearer than its corner gap: a skipped
    // subtree holds nothing the strict comparison below would take.
    const Vector3 gap(p.x < n.lo.x ? n.lo.x - p.x : (p.x > n.hi.x ? p.x - n.hi.x : 0.0f),
                      p.y < n.lo.y ? n.lo.y - p.y : (p.y > n.hi.y ? p.y - n.hi.y : 0.0f),
                      p.z < n.lo.z ? n.lo.z - p.z : (p.z > n.hi.z ? p.z - n.hi.z : 0.0f));
    if (!(gap.sqrMagnitude() < best.distance)) return;
    const float d2 = (n.pivot - p).sqrMagnitude();
    if (d2 < best.distance) {
        best.distance = d2;
        best.index = n.pivotIndex;
    }
    const float planeDist = p[n.axis] - n.pivot[n.axis];
    const int nearChild = planeDist <= 0.0f ? n.child[0] : n.child[1];
    const int farChild = planeDist <= 0.0f ? n.child[1] : n.child[0];
    if (nearChild >= 0) SearchFlat(nearChild, p, best);
    if (farChild >= 0 && best.distance > planeDist * planeDist) SearchFlat(farChild, p, best);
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
    if (nearChild) nearChild->Search(p, best);
    if (farChild && best.distance > planeDist * planeDist) farChild->Search(p, best);
}

std::string KDTree::Dump(int level) const {
    std::string index = std::to_string(pivotIndex);
    std::string out;
    if (static_cast<int>(index.size()) < level) out.assign(static_cast<std::size_t>(level) - index.size(), ' ');
    out += index + "\n";
    if (lr[0]) out += lr[0]->Dump(level + 2);
    if (lr[1]) out += lr[1]->Dump(level + 2);
    return out;
}
