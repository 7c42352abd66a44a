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
    // The same answer from the tree alone (what FindNearest gives when its grid cannot).
    int FindNearestInTree(engine::Vector3 p) const;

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

    // Cells (on x and z) over the points of a tree MakeFromPoints built. A search there reads
    // the cells round p ring by ring until no point left can be as near as the best; when one
    // point alone is the nearest it is the tree's answer too, and any tie goes to the tree,
    // which knows which of them it meets first.
    struct PointGrid {
        float x0 = 0.0f, z0 = 0.0f, size = 1.0f, inverse = 1.0f, margin = 0.0f;
        int nx = 0, nz = 0;
        std::vector<int> start;                // per cell, into points; one more at the end
        std::vector<engine::Vector3> points;   // cell by cell
        std::vector<int> indices;              // their indices in the build array
    };
    std::shared_ptr<const PointGrid> grid_;
    static std::shared_ptr<const PointGrid> MakeGrid(const std::vector<engine::Vector3>& points);
    // The nearest point's index, or -2 when the grid cannot tell.
    static int FindInGrid(const PointGrid& grid, engine::Vector3 p);
    float DistFromSplitPlane(engine::Vector3 p) const { return p[axis] - pivot[axis]; }
};
