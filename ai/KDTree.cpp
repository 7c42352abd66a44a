#include "ai/KDTree.h"

#include <numeric>
#include <utility>

using engine::Vector3;

std::unique_ptr<KDTree> KDTree::MakeFromPoints(const std::vector<Vector3>& points) {
    if (points.empty()) return nullptr;
    std::vector<int> inds(points.size());
    std::iota(inds.begin(), inds.end(), 0);
    return MakeFromPointsInner(0, 0, static_cast<int>(points.size()) - 1, points, inds);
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
