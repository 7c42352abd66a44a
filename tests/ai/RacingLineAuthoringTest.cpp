/*
 * Checks the authoring operations on a racing line: displacing a node, generating sectors,
 * reversing, rolling and redistributing nodes. The fixture builds lines from plain geometry or
 * from the test track's JSON, a test applies an operation, and the result is compared with values
 * worked out by hand. A helper rebuilds a second line from the same nodes and sectors, which shows
 * whether an operation left rotations and speeds up to date. Degenerate lines, with no length or
 * hardly any, must still end with finite values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ai/BaseRacingLine.h"
#include "ai/RacingLine.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kPi = 3.14159265f;

class RacingLineAuthoring : public EngineFixture {
protected:
    // Nodes get a position only, so borders, walls and speed keep their defaults. The closed flag
    // and the nodes must be set before ApplyChanges, which derives the other values from them.
    RacingLine* Line(std::vector<Vector3> points, bool closed) {
        auto* line = engine::GameObject::Create("Line")->AddComponent<RacingLine>();
        line->closedPath = closed;
        std::vector<RacingLineNode> nodes;
        for (const Vector3& p : points) {
            RacingLineNode n;
            n.position = p;
            nodes.push_back(n);
        }
        line->SetNodes(nodes);
        line->ApplyChanges();
        return line;
    }
    // A circle of `count` nodes whose measured length is `length` metres.
    RacingLine* LoopOfLength(float length, int count) {
        RacingLine* r = Loop(length / (2.0f * kPi), count);
        // What is measured is the curve through the nodes, not the true circle, so its length
        // differs a little from the one asked for. Length grows in proportion to the positions, so
        // one multiplication by wanted / measured corrects it, and the line is then rebuilt.
        const float scale = length / r->MeasuredLength(0.0f, 1.0f);
        for (RacingLineNode& n : r->nodes()) n.position = n.position * scale;
        r->ApplyChanges();
        return r;
    }
    RacingLine* Loop(float radius, int count) {
        std::vector<Vector3> points;
        for (int i = 0; i < count; ++i) {
            // Dividing by count leaves the last node one step short of the first, so the closed
            // path joins them without a duplicate. Node 0 lies on +z and the next ones turn
            // towards +x.
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(count);
            points.emplace_back(radius * std::sin(a), 0.0f, radius * std::cos(a));
        }
        return Line(points, true);
    }
    RacingLine* Straight(float length, int count) {
        std::vector<Vector3> points;
        // Dividing by count - 1 puts the last node at the full length: 11 nodes over 100 m stand
        // 10 m apart. With a single node the divisor would be zero.
        for (int i = 0; i < count; ++i) points.emplace_back(0.0f, 0.0f, length * static_cast<float>(i) / static_cast<float>(count - 1));
        return Line(points, false);
    }
    RacingLine* TestTrackLine() {
        std::ifstream in(engine::Application::dataPath() + "/resources/TestTrack.json");
        std::stringstream text;
        text << in.rdbuf();
        return BaseRacingLine::FromJson(text.str(), engine::GameObject::Create("TestTrack"));
    }
    static std::vector<Vector3> Positions(BaseRacingLine& r) {
        std::vector<Vector3> out;
        for (const RacingLineNode& n : r.nodes()) out.push_back(n.position);
        return out;
    }
    // The rotations and speeds a fresh rebuild of the same nodes gives.
    void ExpectRebuilt(BaseRacingLine& r) {
        std::vector<RacingLineNode> copy = r.nodes();
        RacingLineNode::CalculateNodeRotations(&copy, r.closedPath);
        auto* fresh = engine::GameObject::Create("Fresh")->AddComponent<RacingLine>();
        fresh->closedPath = r.closedPath;
        fresh->SetNodes(r.nodes());
        // Speeds depend on the sectors' grip, so the fresh line needs the same sectors before it
        // is rebuilt.
        fresh->SetSectors(r.sectors());
        fresh->ApplyChanges();
        for (std::size_t i = 0; i < copy.size(); ++i) {
            EXPECT_LT(Quaternion::Angle(r.nodes()[i].rotation, copy[i].rotation), 0.01f) << "node " << i;
            EXPECT_FLOAT_EQ(r.nodes()[i].maxSpeed, fresh->nodes()[i].maxSpeed) << "node " << i;
        }
    }
    static void ExpectFinite(BaseRacingLine& r) {
        for (const TrackSector& s : r.sectors()) {
            EXPECT_TRUE(std::isfinite(s.lookAheadDistance) && std::isfinite(s.gripModifier) && std::isfinite(s.decelerationModifier) &&
                        std::isfinite(s.percentageEndOfSector))
                << s.lookAheadDistance << " " << s.gripModifier << " " << s.decelerationModifier;
        }
    }
    DebugLogCapture debug;
};

TEST_F(RacingLineAuthoring, TheOperationsEdgeCases) {
    RacingLineNode node;
    node.leftBorderDistance = 4.0f;
    node.rightBorderDistance = 6.0f;
    const struct {
        const char* name;
        std::function<void()> check;
    } cases[] = {
        {"displaced to the middle moves 1 m right",
         [&] {
             // Borders at 4 m and 6 m make a road 10 m wide whose middle is 5 m from either side,
             // so the node moves 1 m right. Both left distances grow by 1 and both right ones
             // shrink by 1, which takes the walls from 15 to 16 and 14.
             const RacingLineNode c = node.GetDisplacedNode(0.5f);
             EXPECT_NEAR(c.position.x, 1.0f, 1e-5f);
             EXPECT_NEAR(c.leftBorderDistance, 5.0f, 1e-5f);
             EXPECT_NEAR(c.rightBorderDistance, 5.0f, 1e-5f);
             EXPECT_NEAR(c.leftWallDistance, 16.0f, 1e-5f);
             EXPECT_NEAR(c.rightWallDistance, 14.0f, 1e-5f);
             EXPECT_EQ(c.maxSpeed, node.maxSpeed);
         }},
        {"displaced by 2 lands on the left border",
         [&] {
             // An argument of 2 goes no further than the border: the node moves the whole 4 m
             // left, leaving 0 m on that side and 10 m on the other.
             const RacingLineNode c = node.GetDisplacedNode(2.0f);
             EXPECT_NEAR(c.position.x, -4.0f, 1e-5f);
             EXPECT_NEAR(c.leftBorderDistance, 0.0f, 1e-5f);
             EXPECT_NEAR(c.rightBorderDistance, 10.0f, 1e-5f);
         }},
        {"a straight open line gives three sectors",
         [&] {
             RacingLine* r = Straight(100.0f, 11);
             BaseRacingLine::GenerateSectors(r);
             ASSERT_EQ(r->sectors().size(), 3u);
             // One found stretch covers the whole line. Its first half is split off at 0.5, then
             // the rest is halved again at (0.5 + 1) / 2 = 0.75.
             EXPECT_FLOAT_EQ(r->sectors()[0].percentageEndOfSector, 0.5f);
             EXPECT_FLOAT_EQ(r->sectors()[1].percentageEndOfSector, 0.75f);
             EXPECT_FLOAT_EQ(r->sectors()[2].percentageEndOfSector, 1.0f);
         }},
        {"reversing two nodes changes nothing",
         [&] {
             RacingLine* r = Line({Vector3(0, 0, 0), Vector3(0, 0, 5)}, false);
             BaseRacingLine::Reverse(r);
             EXPECT_EQ(Positions(*r), (std::vector<Vector3>{Vector3(0, 0, 0), Vector3(0, 0, 5)}));
         }},
        {"rolling left by -2 is rolling right by 2",
         [&] {
             RacingLine* a = Loop(20.0f, 6);
             RacingLine* b = Loop(20.0f, 6);
             BaseRacingLine::RollNodesLeft(a, -2);
             BaseRacingLine::RollNodesRight(b, 2);
             EXPECT_EQ(Positions(*a), Positions(*b));
             // Rolling right by 2 makes the former node 2 the first one. The third loop is a
             // fresh, unrolled one to compare with.
             EXPECT_EQ(a->nodes()[0].position, Loop(20.0f, 6)->nodes()[2].position);
         }},
        {"a loop of about 250.7 m keeps 250 nodes",
         [&] {
             RacingLine* r = LoopOfLength(250.7f, 40);
             const float length = r->MeasuredLength(0.0f, 1.0f);
             ASSERT_GT(length, 250.0f);
             ASSERT_LT(length, 251.0f);
             BaseRacingLine::RedistributeNodes(r);
             EXPECT_EQ(r->nodes().size(), 250u);
         }},
        {"a loop of 2000 m keeps 1000 nodes",
         [&] {
             RacingLine* r = LoopOfLength(2000.0f, 76);
             BaseRacingLine::RedistributeNodes(r);
             // One node per metre would give 2000 here, so this pins the upper limit on the count.
             EXPECT_EQ(r->nodes().size(), 1000u);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each check is a function of its own, so a failed ASSERT leaves only that case and the
        // following ones still run.
        c.check();
    }
}

TEST_F(RacingLineAuthoring, SectorsOfAStraightLineByHand) {
    RacingLine* r = Straight(100.0f, 11);
    BaseRacingLine::GenerateSectors(r);
    ASSERT_EQ(r->sectors().size(), 3u);
    // 20 m as a fraction of each sector's measured length. The open spline's fractions span
    // 10.5 of its ten 10 m gaps, so in the middle a whole fraction is 105 m: 20 / 105.
    EXPECT_NEAR(r->sectors()[1].lookAheadDistance, 20.0f / 105.0f, 1e-4f);
    for (const TrackSector& s : r->sectors()) {
        EXPECT_NEAR(s.lookAheadDistance, 20.0f / 105.0f, 0.02f);
        EXPECT_EQ(s.gripModifier, 1.0f) << "no finite radius on a straight";
        EXPECT_EQ(s.decelerationModifier, 0.1f);
    }
    const engine::Color s0 = r->sectors()[0].color, s1 = r->sectors()[1].color;
    // The single found sector is both first and last with green 1, which gives (1 + 1) / 3. The
    // second split then mixes it with this result, (1 + 2/3) / 2 = 5/6, so the order of the two
    // splits shows in the colours.
    EXPECT_NEAR(s0.g, 2.0f / 3.0f, 1e-5f) << "(last + first) / 3";
    EXPECT_NEAR(s0.a, 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(s1.g, 5.0f / 6.0f, 1e-5f) << "(last + second-to-last) / 2";
    ExpectRebuilt(*r);
}

TEST_F(RacingLineAuthoring, SectorsOfTheTestTrackAlternateAndStayFinite) {
    RacingLine* r = TestTrackLine();
    ASSERT_TRUE(r);
    r->ApplyChanges();
    BaseRacingLine::GenerateSectors(r);
    const std::vector<TrackSector>& s = r->sectors();
    ASSERT_GE(s.size(), 6u) << "two straights and two corners, the ends split";
    EXPECT_EQ(s.back().percentageEndOfSector, 1.0f);
    EXPECT_FLOAT_EQ(s[0].percentageEndOfSector, s[1].percentageEndOfSector * 0.5f) << "S0 halves the first stretch";
    EXPECT_FLOAT_EQ(s[s.size() - 2].percentageEndOfSector, (s[s.size() - 3].percentageEndOfSector + 1.0f) * 0.5f) << "S1";
    auto blue = [](const TrackSector& t) { return t.color.g == 0.0f && t.color.b == 1.0f; };
    EXPECT_FALSE(blue(s[1])) << "the first found sector keeps the default colour";
    // Index 0 and the second-to-last are split-off pieces with mixed colours, so the comparison
    // starts at 1 and ends before the latter. With six sectors it compares 1 with 2 and 2 with 3.
    for (std::size_t i = 1; i + 3 < s.size(); ++i) EXPECT_NE(blue(s[i]), blue(s[i + 1])) << "blue and cyan alternate at " << i;
    for (std::size_t i = 1; i < s.size(); ++i) EXPECT_LT(s[i - 1].percentageEndOfSector, s[i].percentageEndOfSector);
    ExpectFinite(*r);
    ExpectRebuilt(*r);
}

TEST_F(RacingLineAuthoring, AZeroLengthLineGivesNoInfiniteValue) {
    RacingLine* r = Line({Vector3(3, 0, 3), Vector3(3, 0, 3), Vector3(3, 0, 3), Vector3(3, 0, 3)}, true);
    // With all nodes at one point the length is 0, and dividing the look-ahead metres by it would
    // give infinity.
    BaseRacingLine::GenerateSectors(r);
    ASSERT_EQ(r->sectors().size(), 3u);
    ExpectFinite(*r);
    EXPECT_EQ(r->sectors()[0].lookAheadDistance, 0.01f) << "the default stays";
    EXPECT_EQ(r->sectors()[0].gripModifier, 1.0f);
    const std::string json = BaseRacingLine::ToJson(*r);
    // JSON has no number for infinity or NaN, and writers commonly put null instead, so finding
    // that word would betray one.
    EXPECT_EQ(json.find("null"), std::string::npos) << json;
}

TEST_F(RacingLineAuthoring, ReverseAndRollsKeepTheFirstNodeAndRebuild) {
    const Vector3 a(0, 0, 0), b(10, 0, 0), c(10, 0, 10), d(0, 0, 10);
    RacingLine* r = Line({a, b, c, d}, true);
    r->nodes()[1].leftBorderDistance = 3.0f;
    BaseRacingLine::Reverse(r);
    EXPECT_EQ(Positions(*r), (std::vector<Vector3>{a, d, c, b}));
    EXPECT_EQ(r->nodes()[3].leftBorderDistance, 3.0f) << "sides are not exchanged";
    ExpectRebuilt(*r);
    // Rolling left brings the last node to the front; rolling right by n brings node n there. On
    // four nodes, right by 3 and left by 1 are therefore the same move.
    BaseRacingLine::RollNodesLeft(r);
    EXPECT_EQ(Positions(*r), (std::vector<Vector3>{b, a, d, c}));
    BaseRacingLine::RollNodesRight(r, 3);
    EXPECT_EQ(Positions(*r), (std::vector<Vector3>{c, b, a, d}));
    ExpectRebuilt(*r);
    BaseRacingLine::Reverse(nullptr);   // absent: nothing
}

TEST_F(RacingLineAuthoring, RedistributionKeepsAnOpenEndAndStopsOnDegenerateLines) {
    RacingLine* open = Straight(60.0f, 7);
    const Vector3 end = open->GetNode(1.0f).position;
    BaseRacingLine::RedistributeNodes(open);
    EXPECT_EQ(open->nodes().size(), 60u);
    EXPECT_LT(Vector3::Distance(open->nodes().back().position, end), 1e-3f) << "the end node is kept";
    ExpectRebuilt(*open);
    EXPECT_EQ(debug.Count(engine::LogType::Warning), 0);

    // At one node per metre these lines would get one node and none, fewer than the two a line
    // needs.
    const struct {
        const char* name;
        std::vector<Vector3> points;
        bool closed;
    } degenerate[] = {
        {"a 1.5 m line", {Vector3(0, 0, 0), Vector3(0, 0, 0.5f), Vector3(0, 0, 1.0f), Vector3(0, 0, 1.5f)}, false},
        {"every node at one point", {Vector3(2, 0, 2), Vector3(2, 0, 2), Vector3(2, 0, 2), Vector3(2, 0, 2)}, true},
    };
    for (const auto& c : degenerate) {
        SCOPED_TRACE(c.name);
        debug.Clear();
        RacingLine* r = Line(c.points, c.closed);
        BaseRacingLine::RedistributeNodes(r);
        EXPECT_EQ(debug.CountContaining("RedistributeNodes"), 1) << "ends with one warning";
        EXPECT_GE(r->nodes().size(), 2u);
        for (const RacingLineNode& n : r->nodes()) EXPECT_TRUE(std::isfinite(n.position.x) && std::isfinite(n.position.z));
    }
}

} // namespace
