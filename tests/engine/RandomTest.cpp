/*
 * Pins random sequences to recorded outputs and checks ranges, shapes and stream replacement. A
 * RandomStream carries its own state, while Random is a static front to one engine-wide stream
 * that can be seeded, saved, restored or swapped. That shared state outlives a test, so the tests
 * seed it before comparing values, and the one that installs its own stream removes it again.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/Random.h"

using engine::Random;
using engine::RandomStream;
using engine::Vector3;

TEST(RandomTest, SeedsReproduceTheXorshiftSequence) {
    RandomStream a(42);
    // Fixed outputs: recorded sequences depend on them never changing.
    EXPECT_EQ(a.NextUInt(), 4076870683u);
    EXPECT_EQ(a.NextUInt(), 2922739962u);
    EXPECT_EQ(a.NextUInt(), 1700172395u);
    RandomStream negative(-1);
    EXPECT_EQ(negative.NextUInt(), 110471304u);

    Random::InitState(7);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::value());
    // Taken after five draws, so SetState must resume at the sixth, regardless of the reseeding
    // and draws in between.
    const RandomStream::State saved = Random::state();
    const float next = Random::Range(-3.0f, 3.0f);
    Random::InitState(7);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::value(), first[static_cast<std::size_t>(i)]);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(-3.0f, 3.0f), next);
}

TEST(RandomTest, RangesAndShapes) {
    RandomStream r(1234);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const int down = r.Range(10, 7);   // reversed: 10 down to 8
        ASSERT_LE(down, 10);
        ASSERT_GT(down, 7);
        const float f = r.Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        const float u = r.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        ASSERT_LE(r.insideUnitSphere().magnitude(), 1.0f + 1e-6f);
        ASSERT_LE(r.insideUnitCircle().magnitude(), 1.0f + 1e-6f);
        ASSERT_NEAR(r.onUnitSphere().magnitude(), 1.0f, 1e-5f);
        const engine::Quaternion q = r.rotation();
        ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // The upper bound of an int range is excluded, so Range(-2, 3) yields -2 to 2: five values,
    // all expected within 2000 draws.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
    const int full = r.Range(-2147483647 - 1, 2147483647);   // the widest span does not overflow
    EXPECT_LT(full, 2147483647);
}

namespace {

// Always returns the largest and then the smallest masked value.
class ScriptedStream : public RandomStream {
public:
    // Alternates by call count, so the expectations below hold as long as each Random call draws
    // exactly once: value() maps 0x7FFFFF to 1.0 and 0 to 0.0.
    std::uint32_t NextUInt() override { return (calls_++ % 2 == 0) ? 0x7FFFFFu : 0u; }

private:
    int calls_ = 0;
};

} // namespace

TEST(RandomTest, InjectedStreamDrivesTheEngineWideCalls) {
    ScriptedStream scripted;
    Random::SetStream(&scripted);
    EXPECT_EQ(Random::value(), 1.0f);
    EXPECT_EQ(Random::value(), 0.0f);
    EXPECT_EQ(Random::Range(2.0f, 9.0f), 9.0f);   // both ends reachable
    EXPECT_EQ(Random::Range(2.0f, 9.0f), 2.0f);
    // The scripted stream lives on this test's stack, so the shared pointer to it must go before
    // the test returns.
    Random::SetStream(nullptr);

    // An owned stream is unaffected by the engine-wide one.
    RandomStream own(99), copy(99);
    Random::InitState(1);
    Random::value();
    EXPECT_EQ(own.value(), copy.value());
}
