// What the projector keeps of the customisation texts it is given.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "paint/TextureProjector.h"
#include "support/EngineFixture.h"

namespace {

class TextureProjectorTest : public EngineFixture {
protected:
    DebugLogCapture debugLog;
};

TEST_F(TextureProjectorTest, SetKeepsTheTextAsTheSnapshotLastLoaded) {
    auto* projector = engine::GameObject::Create("Car")->AddComponent<TextureProjector>();
    TextureProjectorSnapshot matt;
    matt.BodyType = static_cast<int>(TextureProjector::BodyType::Matt);
    matt.WheelTypeFront = 4;
    projector->Set(matt.GetString(), 0.5f);
    EXPECT_TRUE(projector->lastSaved == matt);
    EXPECT_FLOAT_EQ(projector->factor, 0.5f);
    EXPECT_TRUE(debugLog.Has("TextureProjector.Set resolutionFactor is 0.5"));

    projector->Set("not a snapshot!", 1.0f);
    EXPECT_TRUE(projector->lastSaved == matt);
    EXPECT_EQ(debugLog.Errors(), 1);

    projector->Set("", 1.0f);
    EXPECT_TRUE(projector->lastSaved == TextureProjectorSnapshot{});
    EXPECT_EQ(projector->lastSaved.BodyType, static_cast<int>(TextureProjector::BodyType::Metal));
}

} // namespace
