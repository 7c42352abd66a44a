#include <gtest/gtest.h>

#include "car/vehicle/Skidmarks.h"
#include "engine/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/AllocationProbe.h"
#include "support/EngineFixture.h"

using engine::Vector3;

namespace {

class SkidmarksTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* g = engine::GameObject::Create("Skidmarks");
        g->AddComponent<engine::MeshFilter>();
        marks = g->AddComponent<Skidmarks>();
    }

    // A straight strip along +z, one section per metre; returns the last section's number.
    int Strip(int sections, float intensity = 1.0f, float x = 0.0f) {
        int last = -1;
        for (int i = 0; i < sections; ++i)
            last = marks->AddSkidMark(Vector3(x, 0, static_cast<float>(i)), Vector3::up(), intensity, 0.5f, last);
        return last;
    }

    const engine::Mesh& mesh() const { return *marks->mesh(); }

    Skidmarks* marks = nullptr;
};

TEST_F(SkidmarksTest, OneSectionDrawsNothingTwoAZeroLengthQuadThreeASegment) {
    struct Case {
        int sections;
        int quads;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}}) {
        SetUp();
        Strip(c.sections);
        marks->Rebuild();
        EXPECT_EQ(marks->quadCount(), c.quads) << c.sections;
        EXPECT_EQ(mesh().vertexCount(), c.quads * 4) << c.sections;
        EXPECT_EQ(mesh().GetTriangles(0).size(), static_cast<std::size_t>(c.quads * 6)) << c.sections;
        EXPECT_EQ(mesh().tangents.size(), mesh().vertices.size());
    }
    // Three sections: the first quad has no length, the second spans a metre, 0.5 wide,
    // lifted by the ground offset.
    const auto& v = mesh().vertices;
    EXPECT_EQ(v[0], v[2]);
    EXPECT_EQ(v[1], v[3]);
    EXPECT_NEAR(Vector3::Distance(v[4], v[6]), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(v[6], v[7]), 0.5f, 1e-5f);
    EXPECT_NEAR(v[6].y, 0.02f, 1e-6f);
    EXPECT_EQ(mesh().GetTriangles(0)[6], 4);
    EXPECT_EQ(mesh().GetTriangles(0)[7], 6);
    EXPECT_EQ(mesh().GetTriangles(0)[8], 5);
    EXPECT_FLOAT_EQ(mesh().tangents[4].w, 1.0f);
}

TEST_F(SkidmarksTest, IntensityIsLimitedToOneAndANegativeOneAddsNothing) {
    EXPECT_EQ(marks->AddSkidMark(Vector3::zero(), Vector3::up(), 2.0f, 0.3f, -1), 0);
    EXPECT_FLOAT_EQ(marks->skidmarks[0].intensity, 1.0f);
    EXPECT_EQ(marks->AddSkidMark(Vector3::zero(), Vector3::up(), -0.5f, 0.3f, 0), -1);
    EXPECT_EQ(marks->numMarks, 1);
    // A previous number below -1 opens a strip like -1 does.
    EXPECT_EQ(marks->AddSkidMark(Vector3::one(), Vector3::up(), 0.5f, 0.3f, -7), 1);
    EXPECT_EQ(marks->skidmarks[1].lastIndex, -1);
}

TEST_F(SkidmarksTest, NoRingAddsNothing) {
    auto* g = engine::GameObject::Create("Empty");
    auto* none = g->AddComponent<Skidmarks>();
    none->maxMarks = 0;
    none->skidmarks.clear();
    EXPECT_EQ(none->AddSkidMark(Vector3::zero(), Vector3::up(), 1.0f, 0.3f, -1), -1);
    EXPECT_EQ(none->numMarks, 0);
    none->Rebuild();
    EXPECT_EQ(none->quadCount(), 0);
}

TEST_F(SkidmarksTest, PastTheRingTheOldestAreOverwrittenAndTheOlderHalfFades) {
    Strip(1500);
    EXPECT_EQ(marks->numMarks, 1500);
    // Section 1499 sits in slot 1499 - 1024.
    EXPECT_FLOAT_EQ(marks->skidmarks[1499 - 1024].pos.z, 1499.0f);
    marks->Rebuild();
    // Sections 476..1499 remain; 476's previous is gone and 477's is the oldest left,
    // whose fade is 0, so 478..1499 draw.
    EXPECT_EQ(marks->quadCount(), 1022);

    // Numbers of the previous section against the fade: linear over the older half.
    struct Case {
        int previous;
        float fade;
    };
    const int oldest = 1500 - 1024;   // 476
    for (const Case c : {Case{oldest, 0.0f}, Case{oldest + 128, 0.25f}, Case{oldest + 256, 0.5f}, Case{oldest + 384, 0.75f},
                         Case{oldest + 512, 1.0f}, Case{1498, 1.0f}})
        EXPECT_NEAR(marks->Fade(c.previous), c.fade, 1e-6f) << c.previous;

    // In the mesh: a quad's alpha is its intensity times the fade of its previous section.
    float minAlpha = 1.0f, maxAlpha = 0.0f;
    for (const auto& c : mesh().colors) {
        minAlpha = std::min(minAlpha, c.a);
        maxAlpha = std::max(maxAlpha, c.a);
    }
    EXPECT_NEAR(minAlpha, 1.0f / 512.0f, 1e-5f);
    EXPECT_FLOAT_EQ(maxAlpha, 1.0f);
}

TEST_F(SkidmarksTest, NewestHalfIsIntensityTimesOne) {
    Strip(20, 0.4f);
    marks->Rebuild();
    for (const auto& c : mesh().colors) EXPECT_FLOAT_EQ(c.a, 0.4f);
}

TEST_F(SkidmarksTest, RebuildsOnlyInFramesWithANewSectionAndWithoutAllocating) {
    RunFrames(2);
    EXPECT_EQ(marks->rebuildCount(), 0);
    int last = Strip(3);
    RunFrames(3);
    EXPECT_EQ(marks->rebuildCount(), 1);
    // Fill the ring once, then count allocations over frames that add and rebuild.
    for (int i = 0; i < 1100; ++i) last = marks->AddSkidMark(Vector3(0, 0, static_cast<float>(i)), Vector3::up(), 1.0f, 0.3f, last);
    RunFrames(1);
    const long long before = AllocationProbe::TotalAllocations();
    for (int f = 0; f < 10; ++f) {
        last = marks->AddSkidMark(Vector3(0, 0, static_cast<float>(f)), Vector3::up(), 1.0f, 0.3f, last);
        marks->Rebuild();
    }
    EXPECT_EQ(AllocationProbe::TotalAllocations() - before, 0);
    EXPECT_EQ(marks->quadCount(), 1022);
}

} // namespace
