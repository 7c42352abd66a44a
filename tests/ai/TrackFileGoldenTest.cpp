#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ai/BaseRacingLine.h"
#include "ai/RacingLine.h"
#include "content/TestTrack.h"
#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "support/EngineFixture.h"

namespace {

class TrackFileGoldenTest : public EngineFixture {};

// The checked-in track file is the builder's line written by ToJson; set
// BRIMHALT_WRITE_TRACK_FILE=1 to write it again after changing the builder.
TEST_F(TrackFileGoldenTest, CheckedInFileIsTheBuildersLine) {
    RacingLine* built = content::BuildTestTrackLine(engine::GameObject::Create("Built"));
    const std::string text = BaseRacingLine::ToJson(*built);
    if (std::getenv("BRIMHALT_WRITE_TRACK_FILE")) std::ofstream(engine::Resources::folder() + "/TestTrack.json", std::ios::binary) << text;
    auto asset = engine::Resources::Load<engine::TextAsset>("TestTrack");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->text(), text);

    RacingLine* read = BaseRacingLine::FromJson(asset->text(), engine::GameObject::Create("Read"));
    ASSERT_TRUE(read);
    EXPECT_EQ(BaseRacingLine::ToJson(*read), asset->text());   // byte for byte
    ASSERT_EQ(read->nodes().size(), built->nodes().size());
    EXPECT_EQ(read->GetNode(0.2f).maxSpeed, 120.0f);   // node speeds reach the splines one rebuild later
    read->ApplyChanges();
    for (float t : {0.0f, 0.13f, 0.5f, 0.77f}) {
        const RacingLineNode a = read->GetNode(t), b = built->GetNode(t);
        EXPECT_EQ(a.position.x, b.position.x);
        EXPECT_EQ(a.position.z, b.position.z);
        EXPECT_EQ(a.maxSpeed, b.maxSpeed);
    }
}

} // namespace
