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

    const int errors = debugLog.Errors();
    projector->Set("not a snapshot!", 1.0f);
    EXPECT_TRUE(projector->lastSaved == matt);
    EXPECT_EQ(debugLog.Errors(), errors + 1);

    // An empty text keeps the car's colour and fittings, with no decals and the Metal finish.
    projector->Set("", 1.0f);
    EXPECT_TRUE(projector->lastSaved.Decals.empty());
    EXPECT_EQ(projector->lastSaved.WheelTypeFront, 4);
    EXPECT_EQ(projector->lastSaved.BodyType, static_cast<int>(TextureProjector::BodyType::Metal));
}

} // namespace
