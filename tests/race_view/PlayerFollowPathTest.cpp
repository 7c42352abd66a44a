// Follow-the-line scoring on a straight path along +z: distance and heading scores, entering,
// the reset, completion, the path results, the path list and the nearest point's mend.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ai/RacingLine.h"
#include "core/Debug.h"
#include "engine/DebugDraw.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"
#include "engine/render/Mesh.h"
#include "race_view/challenges/PlayerFollowPath.h"
#include "race_view/challenges/WayPointsPath.h"
#include "race_view/challenges/WayPointsPathMesh.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Way points are children in a row along +z, added before the wayPointsPath component so that it
// finds them. A spacing of zero stacks them all on one spot, and a parent makes the path a member
// of a group.
GameObject* MakePath(const std::string& name, int points, float spacing = 10.0f, GameObject* parent = nullptr) {
    GameObject* path = GameObject::Create(name);
    if (parent) path->transform()->SetParent(parent->transform(), false);
    for (int i = 0; i < points; ++i) {
        GameObject* p = GameObject::Create("P" + std::to_string(i));
        p->transform()->SetParent(path->transform(), false);
        p->transform()->SetPosition(Vector3(0.0f, 0.0f, spacing * static_cast<float>(i)));
    }
    path->AddComponent<wayPointsPath>();
    return path;
}

// Five way points ten apart give four lines, numbered 0 to 3, with z from 0 to 40. Each Place
// moves the car and runs one frame, which is when the follower checks it.
class PlayerFollowPathTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        car = GameObject::Create("Car");
        pathObject = MakePath("Straight", 5);
        path = pathObject->GetComponent<wayPointsPath>();
        follow = GameObject::Create("Follow")->AddComponent<playerFollowPath>();
        // The list is filled before the first frame, so the follower has a path when it starts,
        // and the car is handed over only after that frame.
        follow->paths = {engine::Ref<GameObject>(pathObject)};
        RunFrames(1);
        follow->setPlayerTransform(car);
    }
    void TearDown() override {
        // The pointer is static and would outlive the follower it points to, so it is cleared
        // before the fixture tears the scene down.
        playerFollowPath::currentPlayer = nullptr;
        EngineFixture::TearDown();
    }
    // The car at x off the line, z along it, heading along the line turned by yaw degrees.
    void Place(float x, float z, float yaw = 0.0f) {
        car->transform()->SetPosition(Vector3(x, 0.0f, z));
        car->transform()->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
        RunFrames(1);
    }

    GameObject* car = nullptr;
    GameObject* pathObject = nullptr;
    wayPointsPath* path = nullptr;
    playerFollowPath* follow = nullptr;
};

// A lower score is better: 0 on the line, 1 at the outer edge. When the heading is off, the score
// is the mean of the distance part and the heading part, so 1.0 off at 90 degrees gives (0.5 +
// 0.4) / 2 = 0.45. At 2.1 the car is too far out: the line keeps its unscored -1 and the follower
// leaves the path.
TEST_F(PlayerFollowPathTest, DistanceAndHeadingScoreTheLine) {
    struct Case { const char* what; float x; float yaw; float score; bool reset; };
    const float atNinety = (0.4f + 0.5f) * 0.5f;   // ((90 - 30) / 150 + s) / 2 at s = 0.5
    const std::vector<Case> cases = {
        {"0.4 from the line", 0.4f, 0.0f, 0.0f, false},
        {"1.0 from the line", 1.0f, 0.0f, 0.5f, false},
        {"1.7 from the line", 1.7f, 0.0f, 1.0f, false},
        {"1.0 off, 90 degrees across", 1.0f, 90.0f, atNinety, false},
        {"2.1 from the line", 2.1f, 0.0f, -1.0f, true},
    };
    for (const Case& c : cases) {
        // Every case enters afresh on the line, then wipes the score that entering left, so that
        // only the placement being tested counts. Going from z 2 to 3 is far enough to be checked
        // again.
        Place(0.0f, 2.0f);   // enters
        ASSERT_TRUE(follow->isInsidePath) << c.what;
        path->resetLines();
        Place(c.x, 3.0f, c.yaw);
        EXPECT_NEAR(path->getLineScore(0), c.score, 1e-4f) << c.what;
        EXPECT_EQ(!follow->isInsidePath, c.reset) << c.what;
        Place(30.0f, 3.0f);   // far off: reset
    }
}

TEST_F(PlayerFollowPathTest, ACarOutsideTheWidthIsNotYetInsideAndAStillCarChangesNothing) {
    // Entering is stricter than staying: 1.6 from the line is refused here, while in the scoring
    // test a car already inside stays in at 1.7.
    Place(1.6f, 2.0f);
    EXPECT_FALSE(follow->isInsidePath);
    Place(0.2f, 2.0f);
    ASSERT_TRUE(follow->isInsidePath);
    const float duration = follow->duration;
    // The move is 0.1 across and 0.05 along, about 0.11 in all.
    Place(0.3f, 2.05f);   // less than the step: nothing scored again
    EXPECT_FLOAT_EQ(path->getLineScore(0), 0.0f);
    // The duration runs on time and not on movement, so it grows although the car stands still.
    RunGameSeconds(1.0);
    EXPECT_GT(follow->duration, duration + 0.9f);
}

TEST_F(PlayerFollowPathTest, TheLastLineFirstScoredFinishesThePathAndStopsChecking) {
    for (float z = 1.0f; z <= 40.0f && follow->isEnabled; z += 1.0f) Place(0.0f, z);
    EXPECT_TRUE(follow->isPathFinished);
    EXPECT_FALSE(follow->isEnabled);
    EXPECT_EQ(follow->currentPlace, 3);
    // x is the mean quality and y the share of lines done, so a clean and complete run gives 1 and
    // 1.
    const Vector2 s = path->getPathScore();
    EXPECT_FLOAT_EQ(s.x, 1.0f);
    EXPECT_FLOAT_EQ(s.y, 1.0f);
}

TEST_F(PlayerFollowPathTest, PathResultsCountLinesFromTheStartWithoutAGap) {
    struct Case { std::vector<float> scores; Vector2 whole; Vector2 range13; };   // -1: unscored
    const std::vector<Case> cases = {
        {{0.0f, 0.2f, 0.4f, 0.6f}, {0.7f, 1.0f}, {0.7f, 2.0f}},
        {{0.0f, 0.2f, -1.0f, -1.0f}, {0.9f, 0.5f}, {0.8f, 1.0f}},
        {{0.3f, -1.0f, 0.4f, -1.0f}, {0.7f, 0.25f}, {0.0f, 0.0f}},
        {{-1.0f, -1.0f, -1.0f, -1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        path->resetLines();
        for (std::size_t i = 0; i < c.scores.size(); ++i)
            if (c.scores[i] >= 0.0f) path->linesScores[i].minScore = path->linesScores[i].maxScore = c.scores[i];
        EXPECT_NEAR(path->getPathScore().x, c.whole.x, 1e-5f);
        EXPECT_NEAR(path->getPathScore().y, c.whole.y, 1e-5f);
        EXPECT_NEAR(path->getPathScoreRange(1, 3).x, c.range13.x, 1e-5f);
        EXPECT_NEAR(path->getPathScoreRange(1, 3).y, c.range13.y, 1e-5f);
    }
}

TEST_F(PlayerFollowPathTest, CoincidentWayPointsGiveTheirPointAndNoScoreOfNaN) {
    const Vector3 a(1.0f, 0.0f, 5.0f);
    // Both ends are the same point, so the segment has no length to divide by, and the point
    // itself must come back.
    EXPECT_EQ(wayPointsPath::GetClosetPoint(a, a, Vector3(4.0f, 0.0f, 9.0f), true), a);
    GameObject* stacked = MakePath("Stacked", 3, 0.0f);
    follow->paths = {engine::Ref<GameObject>(stacked)};
    // The current path is replaced along with the list, so the next frame checks the stacked one.
    follow->path = stacked;
    Place(0.5f, 4.0f);   // 4 from the stacked point: not inside
    auto* wpp = stacked->GetComponent<wayPointsPath>();
    EXPECT_FALSE(follow->isInsidePath);
    EXPECT_FALSE(std::isnan(follow->playerDist));
    EXPECT_FLOAT_EQ(wpp->getLineScore(0), -1.0f);
    EXPECT_FALSE(std::isnan(wpp->getPathScore().x));
}

TEST_F(PlayerFollowPathTest, ThePathListWrapsAndAGroupWithoutPathsIsItself) {
    GameObject* group = GameObject::Create("Curves");
    GameObject* curve = MakePath("Curve", 3, 10.0f, group);
    GameObject* empty = GameObject::Create("EmptyGroup");
    follow->paths = {engine::Ref<GameObject>(pathObject), engine::Ref<GameObject>(group), engine::Ref<GameObject>(empty)};
    // The argument is the index to move on from, so -1 asks for the first entry. A group in the
    // list stands for the path found below it, and an object with no path below it is returned as
    // it is.
    EXPECT_EQ(follow->getNextPath(-1), pathObject);
    EXPECT_EQ(follow->getNextPath(0), curve);
    EXPECT_EQ(follow->getNextPath(1), empty);
    EXPECT_EQ(follow->getNextPath(2), pathObject);   // wraps
    // The curve is not in the list itself, only its group is, yet its place is found through the
    // group and the entry after it comes back. A path that belongs to no entry gives null.
    EXPECT_EQ(follow->switchPath(curve), empty);
    EXPECT_EQ(follow->switchPath(GameObject::Create("Stranger")), nullptr);
}

using PathMeshTest = EngineFixture;

// Room is made for six vertices for each of the three way points, but the two lines between them
// fill only 12. The other six stay at the origin, which is how the count by magnitude tells them
// apart.
TEST_F(PathMeshTest, ThreeWayPointsMakeEighteenVerticesAndRebuildOnlyWhenMoved) {
    GameObject* pathObject = MakePath("Ribbon", 3);
    auto* ribbon = pathObject->AddComponent<wayPointsPathMesh>();
    RunFrames(1);
    ASSERT_TRUE(ribbon->mesh());
    EXPECT_EQ(ribbon->mesh()->vertices.size(), 18u);
    int used = 0;
    for (const Vector3& v : ribbon->mesh()->vertices) used += v.magnitude() > 0.0f ? 1 : 0;
    EXPECT_EQ(used, 12);
    ribbon->mesh()->vertices[0] = Vector3(99.0f, 0.0f, 0.0f);   // a mark a rebuild would clear
    RunFrames(2);
    EXPECT_EQ(ribbon->mesh()->vertices[0], Vector3(99.0f, 0.0f, 0.0f)) << "still points: no rebuild";
    // Moves the last way point from z 20 to 25. One frame is enough for the ribbon to notice and
    // to overwrite the mark.
    pathObject->transform()->GetChild(2)->SetPosition(Vector3(0.0f, 0.0f, 25.0f));
    RunFrames(1);
    EXPECT_NE(ribbon->mesh()->vertices[0], Vector3(99.0f, 0.0f, 0.0f)) << "a moved point rebuilds";
    for (const Vector3& v : ribbon->mesh()->vertices) EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.z));
}

} // namespace

namespace {

// Adds drawing to the path fixture. The debug switch, the list of drawn lines and the three draw
// options are shared by the whole program, so they are put back or cleared afterwards. Otherwise
// one test's settings would change the line counts of the next.
class WayPointsPathEditingTest : public PlayerFollowPathTest {
protected:
    void SetUp() override {
        PlayerFollowPathTest::SetUp();
        debugWas = Debug::Enable.load();
        Debug::Enable = true;
        engine::DebugDraw::Clear();
    }
    void TearDown() override {
        engine::DebugDraw::Clear();
        Debug::Enable = debugWas;
        wayPointsPath::sDrawRanges = wayPointsPath::sDrawPathDirecttion = wayPointsPath::sDrawPathOrientation = true;
        PlayerFollowPathTest::TearDown();
    }
    // Compares colours exactly, so it matches only lines drawn with the very same values.
    static int CountColoured(const engine::Color& c) {
        int n = 0;
        for (const auto& line : engine::DebugDraw::Lines()) n += line.color == c ? 1 : 0;
        return n;
    }
    bool debugWas = false;
};

TEST_F(WayPointsPathEditingTest, TheRacingLineTakesTheWayPointsFromTheSecondAndIsOpen) {
    GameObject* group = GameObject::Create("Group");
    GameObject* grouped = MakePath("Grouped", 4, 5.0f, group);
    // Moves the path off its group's origin, so that the made object must copy the path's position
    // and its nodes must hold world positions. At the origin a mix-up of local and world would go
    // unseen.
    grouped->transform()->SetPosition(Vector3(3.0f, 0.0f, 0.0f));
    auto* wpp = grouped->GetComponent<wayPointsPath>();
    wpp->CreateRacingLine();
    ASSERT_TRUE(wpp->racingLine);
    GameObject* made = wpp->racingLine->gameObject();
    EXPECT_EQ(made->name(), "1__Racing Line");
    EXPECT_EQ(made->transform()->parent(), group->transform());
    EXPECT_EQ(made->transform()->position(), grouped->transform()->position());
    auto& nodes = wpp->racingLine->nodes();
    // Four way points give three nodes because the first is left out: node 0 is way point 1, and
    // so on.
    ASSERT_EQ(nodes.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(nodes[static_cast<std::size_t>(i)].position, wpp->wayPoint(i + 1));
    EXPECT_FALSE(wpp->racingLine->closedPath);
    EXPECT_FLOAT_EQ(wpp->racingLine->sectors().front().gripModifier, 10.0f);
    // Nothing is run over the stretch from 0 to 10, although the list of events holds one entry.
    EXPECT_FALSE(wpp->executeEvent(0.0f, 10.0f));
    EXPECT_EQ(wpp->pathEvents.size(), 1u);
}

TEST_F(WayPointsPathEditingTest, DrawLinesDrawsEachLineItsBarbsAndWithAPlayerItsCorridor) {
    // The corridor's widths come from the current player, so without one the 24 border lines would
    // not be drawn and the count below would be wrong.
    ASSERT_EQ(playerFollowPath::currentPlayer, follow);
    path->DrawLines();
    // Four lines, two magenta and two green barbs each, and on each side the three borders.
    EXPECT_EQ(engine::DebugDraw::Lines().size(), 4u + 8u + 8u + 24u);
    EXPECT_EQ(CountColoured(engine::Color(1.0f, 0.0f, 1.0f, 1.0f)), 8);
    // The path lies on x = 0, so a border's distance from it is the size of its x. Equal x at both
    // ends shows that the border runs parallel to the line.
    bool redBorder = false;
    for (const auto& line : engine::DebugDraw::Lines())
        redBorder |= line.color == engine::Color(1.0f, 0.0f, 0.0f, 1.0f) && std::fabs(std::fabs(line.from.x) - follow->pathMaxWidth) < 1e-4f &&
                     std::fabs(line.from.x - line.to.x) < 1e-4f;
    EXPECT_TRUE(redBorder) << "the outer corridor runs beside the line at pathMaxWidth";

    engine::DebugDraw::Clear();
    // With the three options off, only the four bare lines are left of the 44 drawn before.
    wayPointsPath::sDrawRanges = wayPointsPath::sDrawPathDirecttion = wayPointsPath::sDrawPathOrientation = false;
    path->DrawLines();
    EXPECT_EQ(engine::DebugDraw::Lines().size(), 4u);
    engine::DebugDraw::Clear();
    // Draws one line alone, green and starting at the way point of its index.
    path->drawLine(2);
    ASSERT_EQ(engine::DebugDraw::Lines().size(), 1u);
    EXPECT_EQ(engine::DebugDraw::Lines()[0].color, engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(engine::DebugDraw::Lines()[0].from, path->wayPoint(2));
}

} // namespace
