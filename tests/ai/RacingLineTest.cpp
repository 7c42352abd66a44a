/*
 * Checks what a racing line answers once it is built: sector lookups by fraction and by node
 * index, averages over a window, node speeds and border positions. Static helpers make nodes and
 * sectors, Line turns them into a component and rebuilds it, and the tests then query it, or
 * change it and query again. Expected speeds come from the cornering formula sqrt(radius * grip *
 * gravity).
 */
#include <cmath>

#include "ai/RacingLine.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

using engine::Vector3;

namespace {

class RacingLineTest : public EngineFixture {
protected:
    RacingLine* Line(std::vector<RacingLineNode> nodes, std::vector<TrackSector> sectors, bool closed) {
        RacingLine* line = engine::GameObject::Create("Line")->AddComponent<RacingLine>();
        line->closedPath = closed;
        line->SetNodes(std::move(nodes));
        line->SetSectors(std::move(sectors));
        // Must come last, because node speeds are calculated here from the nodes' curve and the
        // sectors' grip.
        line->ApplyChanges();
        return line;
    }
    static std::vector<RacingLineNode> Straight(int count, float spacing) {
        std::vector<RacingLineNode> nodes(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) nodes[static_cast<std::size_t>(i)].position = Vector3(0, 0, spacing * static_cast<float>(i));
        return nodes;
    }
    static std::vector<RacingLineNode> Circle(int count, float radius) {
        std::vector<RacingLineNode> nodes(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
            nodes[static_cast<std::size_t>(i)].position = Vector3(radius * std::cos(a), 0, -radius * std::sin(a));
        }
        return nodes;
    }
    static TrackSector Sector(float end, float grip, float look = 0.01f) {
        TrackSector s;
        s.percentageEndOfSector = end;
        s.gripModifier = grip;
        s.lookAheadDistance = look;
        return s;
    }
};

TEST_F(RacingLineTest, SectorAveragesAndLookups) {
    RacingLine* line = Line(Straight(5, 10), {Sector(0.5f, 1.0f), Sector(1.0f, 3.0f)}, true);
    // The window takes 0.1 from each sector, so the average is (1 + 3) / 2 = 2.
    EXPECT_NEAR(line->GetTrackInformation(0.4f, 0.6f)->gripModifier, 2.0f, 1e-5f);
    const auto within = line->GetTrackInformation(0.1f, 0.3f);
    EXPECT_EQ(within->gripModifier, 1.0f);
    // Inside one sector the result carries the window's own end, 0.3, rather than the sector's end
    // of 0.5.
    EXPECT_EQ(within->percentageEndOfSector, 0.3f);

    // The end at 0.22 lies between 1/5 and 1/4, so node 1 changes sector when the path stops being
    // a loop. An int argument is a node index, a float one a fraction that wraps on a loop: -0.25
    // becomes 0.75, which is in sector 2.
    RacingLine* three = Line(Straight(4, 10), {Sector(0.22f, 1), Sector(0.6f, 1), Sector(1.0f, 1)}, true);
    EXPECT_EQ(three->GetSectorIndex(1.25f), three->GetSectorIndex(0.25f));
    EXPECT_EQ(three->GetSectorIndex(-0.25f), 2);
    EXPECT_EQ(three->GetSectorIndex(1e30f), 0);        // no hang on huge fractions
    EXPECT_EQ(three->GetSectorIndex(std::numeric_limits<float>::infinity()), -1);
    EXPECT_EQ(three->GetSectorIndex(1), 0);            // node 1 of 4 at 1 / 5 on a loop
    three->closedPath = false;
    EXPECT_EQ(three->GetSectorIndex(1.25f), three->GetSectorIndex(1.0f));
    EXPECT_EQ(three->GetSectorIndex(1), 1);            // 1 / 4 on an open path
}

TEST_F(RacingLineTest, NodeSpeedsFromCornersAndStraights) {
    const float g = engine::Physics::gravity().magnitude();
    RacingLine* straight = Line(Straight(6, 20), {Sector(1.0f, 0.5f)}, false);
    for (const RacingLineNode& n : straight->nodes()) EXPECT_NEAR(n.maxSpeed, std::sqrt(10000.0f * 0.5f * g), 1e-3f);

    // With gravity at 9.81, radius 3 gives about 3.8 by the formula, so the speed is held at the
    // minimum of 10. Radius 200 gives about 31, clear of that minimum.
    RacingLine* tight = Line(Circle(16, 3), {Sector(1.0f, 0.5f, 0.05f)}, true);
    RacingLine* wide = Line(Circle(32, 200), {Sector(1.0f, 0.5f, 0.05f)}, true);
    for (const RacingLineNode& n : tight->nodes()) EXPECT_EQ(n.maxSpeed, 10.0f);
    for (const RacingLineNode& n : wide->nodes()) EXPECT_GT(n.maxSpeed, 20.0f);
    // The speed control points follow the nodes one rebuild later.
    EXPECT_EQ(wide->GetNode(0.3f).maxSpeed, 120.0f);
    wide->ApplyChanges();
    EXPECT_NEAR(wide->GetNode(0.3f).maxSpeed, wide->nodes()[0].maxSpeed, 1.0f);
}

TEST_F(RacingLineTest, FractionsPastTheLastSectorUseIt) {
    // The last sector ends at 0.8: lookups give none, node speeds take the last sector.
    const float g = engine::Physics::gravity().magnitude();
    RacingLine* line = Line(Straight(11, 10), {Sector(0.5f, 0.5f), Sector(0.8f, 2.0f)}, false);
    EXPECT_EQ(line->GetSectorIndex(0.9f), -1);
    EXPECT_FALSE(line->GetTrackInformation(0.9f));
    EXPECT_FALSE(line->GetTrackInformation(0.4f, 0.9f));
    // Node 10 lies past 0.8, yet it gets a speed, worked out with the last sector's grip of 2.0.
    EXPECT_NEAR(line->nodes()[10].maxSpeed, std::sqrt(10000.0f * 2.0f * g), 1e-3f);
}

TEST_F(RacingLineTest, NodesNeverFewerThanTwoAndBordersFollowTheRotation) {
    RacingLine* line = engine::GameObject::Create("Line")->AddComponent<RacingLine>();
    EXPECT_EQ(line->nodes().size(), 3u);   // created with the default nodes
    RacingLine* straight = Line(Straight(3, 10), {}, false);
    const RacingLineNode n = straight->GetNode(0.5f);
    EXPECT_NEAR(n.GetLeftBorderPosition().x, -10.0f, 1e-4f);   // facing +z, left is -x
    EXPECT_NEAR(n.GetRightWallPosition().x, 15.0f, 1e-4f);
    EXPECT_NEAR(straight->InterpolateLeftWallPosition(0.5f).x, -15.0f, 1e-4f);
    // An empty sector list was passed in, yet the line holds one sector after the rebuild.
    EXPECT_EQ(straight->sectors().size(), 1u);
}

} // namespace
