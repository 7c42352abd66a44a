/*
 * Checks how a racing line is read from JSON text and written back. Reading is lenient: an
 * unusable list or field falls back to a default, an incomplete node or sector is dropped, and
 * text that holds no object gives null. Writing has a fixed key order and no white space, and its
 * result must read back to the same text. The line is a component, so reading needs a GameObject
 * to hold it.
 */
#include <cmath>
#include <string>

#include "ai/BaseRacingLine.h"
#include "ai/RacingLine.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

using engine::Vector3;

namespace {

class TrackFileTest : public EngineFixture {
protected:
    // Makes a new object for each call, so lines read one after another do not share a holder.
    RacingLine* Read(const std::string& text) { return BaseRacingLine::FromJson(text, engine::GameObject::Create("Line")); }
    // Leaves out the left wall distance and the banking, the two fields the tests vary. The extra
    // text must begin with its own comma, because the fixed part ends right after a value.
    static std::string Node(const std::string& extra) {
        return R"({"position":{"x":1,"y":2,"z":3},"left_border_distance":4,"right_border_distance":5,"right_wall_distance":7)" +
               extra + "}";
    }
    // Lets a test tell a quiet refusal from one that is logged.
    DebugLogCapture debug;
};

TEST_F(TrackFileTest, MissingSectorsAndNodesGiveTheDefaults) {
    // The second text has both keys with the wrong type, an object and a string where lists
    // belong; that must count the same as leaving them out.
    for (const char* text : {"{}", R"({"sectors":{"a":1},"nodes":"none"})"}) {
        SCOPED_TRACE(text);
        RacingLine* line = Read(text);
        ASSERT_TRUE(line);
        ASSERT_EQ(line->sectors().size(), 1u);
        const TrackSector& s = line->sectors()[0];
        EXPECT_EQ(s.lookAheadDistance, 0.01f);
        EXPECT_EQ(s.gripModifier, 0.5f);
        EXPECT_EQ(s.decelerationModifier, 0.1f);
        EXPECT_EQ(s.percentageEndOfSector, 1.0f);
        EXPECT_EQ(s.color.r, 0.0f);
        EXPECT_EQ(s.color.g, 1.0f);
        // A missing list gives three starting nodes, not an empty line.
        ASSERT_EQ(line->nodes().size(), 3u);
        EXPECT_EQ(line->nodes()[0].position, Vector3(0, 0, -10));
        EXPECT_EQ(line->nodes()[1].position, Vector3(10, 0, 0));
        EXPECT_EQ(line->nodes()[2].position, Vector3(0, 0, 10));
        EXPECT_EQ(line->nodes()[2].leftWallDistance, 15.0f);
        EXPECT_TRUE(line->closedPath);
        EXPECT_TRUE(line->showTrack);   // every missing boolean reads true
    }
}

TEST_F(TrackFileTest, FieldsFallBackOneByOne) {
    // The false for closed_path is the one real boolean here, and it shows that a given value is
    // used. The "yes" and the 1 are not booleans, and both flags are expected to read true.
    const std::string text = std::string(R"({"closed_path":false,"show_nodes":"yes","show_track":1,)") +
                             R"("track_color":{"r":0.2,"g":0.3,"b":0.4},"wall_color":{"r":"0.5","g":0,"b":0,"a":1},"nodes":[)" +
                             Node(R"(,"left_wall_distance":"6.5","banking":12)") + "," +   // numeric string
                             Node(R"(,"left_wall_distance":6)") + "," +                     // no banking: 0
                             Node("") + "," +                                                 // no left wall: dropped
                             Node(R"(,"left_wall_distance":6,"banking":"NaN")") + "," +    // unreadable banking: 0
                             Node(R"(,"left_wall_distance":"Infinity")") + "," +           // dropped
                             Node(R"(,"left_wall_distance":1e39)") + "]," +                 // beyond float: dropped
                             R"("sectors":[{"look_ahead_distance":0.02,"grip_modifier":"1.5","deceleration_modifier":0.3,)" +
                             R"("percentage_end_of_sector":1,"color":{"r":1,"g":1,"b":1,"a":1}},{"grip_modifier":2}]})";
    RacingLine* line = Read(text);
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->closedPath);
    EXPECT_TRUE(line->showNodes);
    EXPECT_TRUE(line->showTrack);
    EXPECT_EQ(line->trackColor.r, 1.0f);   // three components: the whole default
    EXPECT_EQ(line->trackColor.g, 0.5f);
    // This colour has all four components, so it is taken, and its numeric string counts as a
    // number.
    EXPECT_EQ(line->wallColor.r, 0.5f);
    // The first, second and fourth of the six nodes are kept, so index 2 below is the one whose
    // banking was "NaN". A bad banking costs only that value, a bad left wall distance the whole
    // node.
    ASSERT_EQ(line->nodes().size(), 3u);
    EXPECT_EQ(line->nodes()[0].leftWallDistance, 6.5f);
    EXPECT_EQ(line->nodes()[0].banking, 12.0f);
    EXPECT_EQ(line->nodes()[1].banking, 0.0f);
    EXPECT_EQ(line->nodes()[2].banking, 0.0f);
    EXPECT_EQ(line->nodes()[1].position, Vector3(1, 2, 3));
    EXPECT_EQ(line->nodes()[1].rightWallDistance, 7.0f);
    // The text gives no speed for a node, so this looks at the value filled in for it.
    EXPECT_FALSE(std::isnan(line->nodes()[1].maxSpeed));
    ASSERT_EQ(line->sectors().size(), 1u);                               // the second sector is incomplete
    // Comes from the string "1.5" in the first sector; a 2 here would mean the incomplete one had
    // been kept.
    EXPECT_EQ(line->sectors()[0].gripModifier, 1.5f);
}

TEST_F(TrackFileTest, TextThatIsNoLineGivesNone) {
    auto* holder = engine::GameObject::Create("Line");
    EXPECT_EQ(BaseRacingLine::FromJson("", holder), nullptr);
    EXPECT_EQ(BaseRacingLine::FromJson("null", holder), nullptr);
    EXPECT_EQ(BaseRacingLine::FromJson("[1,2]", holder), nullptr);
    // The same text gives a line in the first test, so here the missing holder alone is the reason
    // for null.
    EXPECT_EQ(BaseRacingLine::FromJson("{}", nullptr), nullptr);
    // Must stand before the truncated text below, which does log a message. The four refusals so
    // far are silent.
    EXPECT_EQ(debug.Errors(), 0);
    EXPECT_EQ(BaseRacingLine::FromJson(R"({"nodes":[)", holder), nullptr);
    EXPECT_TRUE(debug.Has("BaseRacingLine : the track file is not JSON"));
    // Checked last, so it covers all the refusals made with this holder: none may leave a
    // component behind.
    EXPECT_EQ(holder->GetComponent<RacingLine>(), nullptr);
}

TEST_F(TrackFileTest, WritesTheKeyOrderCompactWithWidenedFloats) {
    // The component's own defaults are not the reader's: show_track is written as false below,
    // while a missing show_track reads as true.
    RacingLine* line = engine::GameObject::Create("Line")->AddComponent<RacingLine>();
    RacingLineNode n;
    // 0.1 has no exact float, and widened to double it prints as 0.10000000149011612, the text
    // expected below.
    n.position = Vector3(0.1f, 0, 0);
    line->SetNodes({n});
    // An empty list still comes out as one sector with the default values.
    line->SetSectors({});
    const std::string text = BaseRacingLine::ToJson(*line);
    const std::string head =
        R"({"closed_path":true,"show_racing_line":true,"show_track":false,"show_walls":false,"show_handles":true,)"
        R"("show_nodes":true,"show_local_axis":true,"track_color":{"r":1.0,"g":0.5,"b":0.0,"a":1.0},)"
        R"("wall_color":{"r":1.0,"g":0.0,"b":0.0,"a":1.0},"node_color":{"r":1.0,"g":1.0,"b":1.0,"a":1.0},)"
        R"("sectors":[{"look_ahead_distance":0.009999999776482582,"grip_modifier":0.5,"deceleration_modifier":0.10000000149011612,)"
        R"("percentage_end_of_sector":1.0,"color":{"r":0.0,"g":1.0,"b":1.0,"a":1.0}}],)"
        R"("nodes":[{"position":{"x":0.10000000149011612,"y":0.0,"z":0.0},"left_border_distance":10.0,)"
        R"("right_border_distance":10.0,"left_wall_distance":15.0,"right_wall_distance":15.0,"banking":0.0},)";
    // Only the start is compared, up to the comma after the first node; the nodes after it are
    // counted instead.
    EXPECT_EQ(text.substr(0, head.size()), head);
    std::size_t nodes = 0;
    // The quoted key stands once in a node, so counting it counts the nodes.
    for (std::size_t at = text.find("\"position\""); at != std::string::npos; at = text.find("\"position\"", at + 1)) ++nodes;
    EXPECT_EQ(nodes, 4u);   // one node reads as four
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(' '), std::string::npos);
    // And reads back to the same text.
    EXPECT_EQ(BaseRacingLine::ToJson(*Read(text)), text);
}

} // namespace
