// The flame bands: the scored band's size follows the line qualities, the trail burns out
// point by point, and a trail index past the end places nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Mesh.h"
#include "race_view/challenges/PathMeshFlame.h"
#include "race_view/challenges/WayPointsPath.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class PathFlameTest : public EngineFixture {
protected:
    // A path of `points` way points along +z with its band.
    wayPPMeshFlame* Band(int points) {
        path = GameObject::Create("Path");
        for (int i = 0; i < points; ++i) {
            GameObject* p = GameObject::Create("P" + std::to_string(i));
            p->transform()->SetParent(path->transform(), false);
            p->transform()->SetPosition(Vector3(0.0f, 0.0f, 10.0f * static_cast<float>(i)));
        }
        // The way points are already children of the path when the two components are added, so
        // both find them all in the frame that follows.
        wpp = path->AddComponent<wayPointsPath>();
        auto* band = path->AddComponent<wayPPMeshFlame>();
        RunFrames(1);
        return band;
    }
    // Sets the lowest and the highest score to the same value, so the line's quality is simply 1 -
    // s.
    void Score(int line, float s) { wpp->linesScores[static_cast<std::size_t>(line)].minScore = wpp->linesScores[static_cast<std::size_t>(line)].maxScore = s; }

    GameObject* path = nullptr;
    wayPointsPath* wpp = nullptr;
};

// Four way points make three lines, scored 0, 0 and 0.5. A size takes in half of the quality: the
// first clean line gives 0.5, and the second closes half of the gap to 1 and gives 0.75. The last
// scored line gets no size of its own. The 36 vertices are 18 for each size.
TEST_F(PathFlameTest, TheScoredBandGrowsLineByLineAndEmptiesOnAReset) {
    wayPPMeshFlame* band = Band(4);
    EXPECT_TRUE(band->mesh()->vertices.empty());
    Score(0, 0.0f);
    Score(1, 0.0f);
    Score(2, 0.5f);
    RunFrames(1);
    ASSERT_EQ(band->sizes().size(), 2u);   // one line fewer than scored
    EXPECT_FLOAT_EQ(band->sizes()[0], 0.5f);
    EXPECT_FLOAT_EQ(band->sizes()[1], 0.75f);
    EXPECT_EQ(band->mesh()->vertices.size(), 36u);
    for (const Vector3& v : band->mesh()->vertices) EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
    wpp->resetLines();
    RunFrames(1);
    EXPECT_TRUE(band->mesh()->vertices.empty());
}

// Quality is 1 - score, halved when it is below 0.9, and the first size is half of that again. A
// score of 0.15 gives 0.85, then 0.425, then 0.2125, while 0.05 gives 0.95 and 0.475. For 0.1 the
// float result lies slightly under the double 0.9, so it is halved to 0.45 and gives 0.225. A
// comparison made in float would give 0.45 and fail the third row.
TEST_F(PathFlameTest, QualitiesBelowNineTenthsCountAtHalfInDoublePrecision) {
    struct Case { float score; float size; };
    const std::vector<Case> cases = {
        {0.15f, 0.425f * 0.5f},   // quality 0.85
        {0.05f, 0.95f * 0.5f},    // quality 0.95: in full
        {0.1f, 0.45f * 0.5f},     // quality 0.9 in single precision: just below, at half
    };
    for (const Case& c : cases) {
        // A new path for each case, so no score is carried over from the one before.
        wayPPMeshFlame* band = Band(3);
        Score(0, c.score);
        Score(1, 0.0f);
        RunFrames(1);
        ASSERT_EQ(band->sizes().size(), 1u);
        EXPECT_NEAR(band->sizes()[0], c.size, 1e-5f) << c.score;
    }
}

TEST_F(PathFlameTest, ATrailBurnsOutPointByPointThenGoes) {
    auto* trail = GameObject::Create("Trail")->AddComponent<PlayerPathMeshFlame>();
    trail->life = 1.0f;
    RunFrames(1);
    // Three points fired at index 0 join a single trail. The first one creates it.
    for (int i = 0; i < 3; ++i) trail->FireItUp(0, Vector3(0.0f, 0.0f, 2.0f * static_cast<float>(i)));
    ASSERT_EQ(trail->flames.size(), 1u);
    RunGameSeconds(0.5);
    EXPECT_EQ(trail->flames[0].flameparts.size(), 3u);
    // Three points span two stretches of 18 vertices each.
    EXPECT_EQ(trail->mesh()->vertices.size(), 36u);
    RunGameSeconds(0.5);   // a second old
    std::vector<std::size_t> left;
    // Notes the number of points before each frame. The limit of four frames ends the test even if
    // the trail never burns out.
    for (int frame = 0; frame < 4 && !trail->flames.empty(); ++frame) {
        left.push_back(trail->flames[0].flameparts.size());
        RunFrames(1);
    }
    EXPECT_TRUE(trail->flames.empty());
    // The half second above may already have taken a point, so fewer than three counts are
    // allowed. All three points were fired at the same moment and are equally old, yet the counts
    // must fall by exactly one a frame.
    EXPECT_LE(left.size(), 3u);
    for (std::size_t i = 1; i < left.size(); ++i) EXPECT_EQ(left[i], left[i - 1] - 1);
    EXPECT_TRUE(trail->mesh()->vertices.empty());
}

TEST_F(PathFlameTest, FiringTwoPastTheEndAddsOneTrailAndPlacesNothing) {
    DebugLogCapture debug;
    auto* trail = GameObject::Create("Trail")->AddComponent<PlayerPathMeshFlame>();
    RunFrames(1);
    // With no trails yet, index 2 is two past the end. One trail is added, which makes only index
    // 0 valid, so the point has nowhere to go: it is dropped and a message is logged.
    trail->FireItUp(2, Vector3(1.0f, 0.0f, 1.0f));
    ASSERT_EQ(trail->flames.size(), 1u);
    EXPECT_TRUE(trail->flames[0].flameparts.empty());
    EXPECT_TRUE(debug.HasPrefix("PlayerPathMeshFlame : no trail 2"));
    EXPECT_EQ(PlayerPathMeshFlame::Instance(), trail);
}

} // namespace
