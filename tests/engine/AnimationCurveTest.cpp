/*
 * Checks curve evaluation and key editing against values worked out by hand. The first test covers
 * the ready-made curves and their clamped ends, the second tangents, steps and wrapping, and the
 * last the order of keys as they are added, moved and removed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/AnimationCurve.h"

using engine::AnimationCurve;
using engine::CurveWrapMode;
using engine::Keyframe;

TEST(CurveTest, HelpersEvaluate) {
    struct Case { AnimationCurve curve; float time; float value; };
    const Case cases[] = {
        {AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f), 1.0f, 5.0f},
        {AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f), 0.5f, 2.5f},
        {AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f), -1.0f, 0.0f},   // clamped before
        {AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f), 5.0f, 10.0f},   // clamped after
        {AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.5f, 0.5f},
        {AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f), 0.25f, 0.15625f},   // smooth step
        {AnimationCurve::EaseInOut(1.0f, 2.0f, 3.0f, 4.0f), 2.0f, 3.0f},
        {AnimationCurve::Constant(0.0f, 1.0f, 7.0f), 0.3f, 7.0f},
        {AnimationCurve(), 1.0f, 0.0f},
        {AnimationCurve({Keyframe(1.0f, 3.0f)}), 9.0f, 3.0f},
    };
    // For the ease curve at 0.25, 3 * 0.0625 - 2 * 0.015625 gives 0.15625.
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f) << c.time;
}

TEST(CurveTest, HermiteTangentsStepsAndWrap) {
    // Both ends at 0 with a rising out-tangent and a falling in-tangent make a bump.
    const AnimationCurve bump({Keyframe(0.0f, 0.0f, 0.0f, 4.0f), Keyframe(1.0f, 0.0f, -4.0f, 0.0f)});
    // At the middle each tangent weighs an eighth: 4 / 8 + 4 / 8 = 1.
    EXPECT_NEAR(bump.Evaluate(0.5f), 1.0f, 1e-5f);

    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve stepped({Keyframe(0.0f, 1.0f, 0.0f, inf), Keyframe(1.0f, 5.0f, inf, 0.0f)});
    // An infinite tangent holds the left value right up to the next key.
    EXPECT_EQ(stepped.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);

    AnimationCurve looped = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    looped.postWrapMode = CurveWrapMode::Loop;
    looped.preWrapMode = CurveWrapMode::PingPong;
    EXPECT_NEAR(looped.Evaluate(2.25f), 0.25f, 1e-5f);
    // Mirrored at 0, -0.25 becomes 0.25; a plain loop would give 0.75.
    EXPECT_NEAR(looped.Evaluate(-0.25f), 0.25f, 1e-5f);
}

TEST(CurveTest, KeysStaySorted) {
    AnimationCurve c({Keyframe(2.0f, 20.0f), Keyframe(0.0f, 0.0f)});
    EXPECT_EQ(c[0].time, 0.0f);
    EXPECT_EQ(c.AddKey(1.0f, 10.0f), 1);
    // A second key at a time already taken is refused with -1.
    EXPECT_EQ(c.AddKey(1.0f, 99.0f), -1);
    EXPECT_EQ(c.length(), 3);
    // The return value is the key's index after sorting: times 0, 1, 2 become 1, 2, 3.
    EXPECT_EQ(c.MoveKey(0, Keyframe(3.0f, 30.0f)), 2);
    EXPECT_EQ(c[0].time, 1.0f);
    EXPECT_EQ(c.MoveKey(0, Keyframe(2.0f, 0.0f)), -1);
    // An index out of range is ignored.
    c.RemoveKey(7);
    c.RemoveKey(0);
    EXPECT_EQ(c.length(), 2);
    c.SmoothTangents(0, 0.0f);
    // The keys left are (2, 20) and (3, 30), so the slope is 10.
    EXPECT_EQ(c[0].outTangent, 10.0f);
}
