// The k-d tree's nearest-point search through its grid gives what the tree alone gives, tie
// breaks included, near the points, far from them, off the grid and for points in a plane.
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "ai/KDTree.h"

using engine::Vector3;

namespace {

void ExpectSameAsTree(const KDTree& tree, Vector3 p, const char* what) {
    EXPECT_EQ(tree.FindNearest(p), tree.FindNearestInTree(p)) << what << " at " << p.x << " " << p.y << " " << p.z;
}

TEST(KDTreeGridTest, NearestMatchesTheTreeAlone) {
    std::mt19937 random(592);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // A flat closed line of points a metre apart (like a racing line), a few of them twice.
    std::vector<Vector3> line;
    for (int i = 0; i < 600; ++i) {
        const float a = static_cast<float>(i) * 6.2831855f / 600.0f;
        line.push_back(Vector3(150.0f * std::cos(a), 0.5f, 60.0f * std::sin(a)));
    }
    for (int i = 0; i < 600; i += 97) line.push_back(line[static_cast<std::size_t>(i)]);
    // Points in space, and a lattice whose cell centres are as near to four points as to one.
    std::vector<Vector3> cloud;
    for (int i = 0; i < 400; ++i) cloud.push_back(Vector3(unit(random) * 80, unit(random) * 5, unit(random) * 80));
    std::vector<Vector3> lattice;
    for (int x = 0; x < 12; ++x)
        for (int z = 0; z < 12; ++z) lattice.push_back(Vector3(static_cast<float>(x) * 2.0f, 0.0f, static_cast<float>(z) * 2.0f));
    int grid = 0;
    for (const std::vector<Vector3>* points : {&line, &cloud, &lattice}) {
        const auto tree = KDTree::MakeFromPoints(*points);
        for (int i = 0; i < 3000; ++i) {
            const Vector3& near = (*points)[static_cast<std::size_t>(random() % points->size())];
            const float spread = i % 3 == 0 ? 0.5f : (i % 3 == 1 ? 8.0f : 200.0f);
            ExpectSameAsTree(*tree, near + Vector3(unit(random), unit(random) * 0.2f, unit(random)) * spread, "random");
        }
        for (const Vector3& q : *points) ExpectSameAsTree(*tree, q, "on a point");
        for (int x = -1; x < 13; ++x)
            for (int z = -1; z < 13; ++z) {
                const Vector3 q(static_cast<float>(x) * 2.0f + 1.0f, 0.0f, static_cast<float>(z) * 2.0f + 1.0f);
                ExpectSameAsTree(*tree, q, "between points");
                if (tree->FindNearest(q) == tree->FindNearestInTree(q)) ++grid;
            }
        const float inf = std::numeric_limits<float>::infinity();
        for (const Vector3 q : {Vector3(inf, 0, 0), Vector3(0, std::nanf(""), 0), Vector3(40000, 0, 0), Vector3(0, 0, -40000),
                                Vector3(0, 30000, 0)})
            ExpectSameAsTree(*tree, q, "far or not a number");
    }
    EXPECT_GT(grid, 0);
}

} // namespace
