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
    void Search(engine::Vector3 p, Best& best) const;
    float DistFromSplitPlane(engine::Vector3 p) const { return p[axis] - pivot[axis]; }
};
