#pragma once
// A three-dimensional k-d tree over a fixed point set, built once; finds the nearest point.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Vector3.h"

class KDTree {
public:
    std::array<std::unique_ptr<KDTree>, 2> lr;   // lower side, upper side; either may be absent
    engine::Vector3 pivot;
    int pivotIndex = 0;                           // index into the build array
    int axis = 0;                                 // 0 x, 1 y, 2 z

    // Needs at least one point; null for none.
    static std::unique_ptr<KDTree> MakeFromPoints(const std::vector<engine::Vector3>& points);

    // Index of the nearest point within sqrt(1e9) of p, or -1; ties keep the first met.
    int FindNearest(engine::Vector3 p) const;
    // The same answer; a point index near p (such as the last answer) shortens the search.
    int FindNearest(engine::Vector3 p, int hint) const;
    std::string Dump(int level) const;

private:
    struct Best {
        float distance = 1000000000.0f;   // squared
        int index = -1;
    };
    static std::unique_ptr<KDTree> MakeFromPointsInner(int depth, int first, int last,
                                                       const std::vector<engine::Vector3>& points,
                                                       std::vector<int>& inds);
    static int FindSplitPoint(const std::vector<engine::Vector3>& points, const std::vector<int>& inds, int first,
                              int last, int axis);
    static int FindPivotIndex(const std::vector<engine::Vector3>& points, std::vector<int>& inds, int first, int last,
                              int axis);
    // The same tree laid out flat, each node with the box around its subtree, so the search
    // skips a subtree that cannot hold a strictly nearer point; the visiting order is kept.
    struct FlatNode {
        engine::Vector3 pivot;
        engine::Vector3 lo, hi;
        int pivotIndex = 0;
        int axis = 0;
        int child[2] = {-1, -1};
    };
    std::vector<FlatNode> flat_;           // root only; empty on a subtree
    std::vector<engine::Vector3> points_;  // root only, by build index
    static int Flatten(const KDTree& node, std::vector<FlatNode>& out);
    void SearchFlat(int at, engine::Vector3 p, Best& best) const;
    void Search(engine::Vector3 p, Best& best) const;
    float DistFromSplitPlane(engine::Vector3 p) const { return p[axis] - pivot[axis]; }
};
