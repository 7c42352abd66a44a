// The pool of painted textures over the engine's temporary render textures.
#include <gtest/gtest.h>

#include "engine/Ref.h"
#include "engine/render/RenderTexture.h"
#include "paint/RenderTexturePool.h"
#include "support/EngineFixture.h"

namespace {

using engine::RenderTexture;
using engine::RenderTextureFormat;

// Follows textures through the pool's Get, Release, Collect and Destroy and checks who holds each
// one. Release keeps a texture waiting in the pool, still borrowed from the engine; Collect and
// Destroy give it back to the engine, whose own collection then ends it. The tests that watch a
// texture's end hold it by engine::Ref, which turns false when the object is destroyed.
class RenderTexturePoolTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RenderTexture::ResetPool();
    }
    void TearDown() override {
        RenderTexture::ResetPool();
        EngineFixture::TearDown();
    }
    // Lets the engine's frame-based collection run over everything given back to it.
    void CollectEngineTemporaries() {
        RunFrames(20);
        RenderTexture::CollectTemporaries();
    }

    DebugLogCapture debugLog;
    // A new pool for each test, as gtest builds the fixture afresh; the engine's temporaries are
    // static and need ResetPool around the test.
    RenderTexturePool pool;
};

TEST_F(RenderTexturePoolTest, ReleasedTextureIsReassignedBySizeWhateverTheFormat) {
    RenderTexture* first = pool.Get(1024, 1024, 0, RenderTextureFormat::Default);
    EXPECT_EQ(first->name(), "1024x1024_0_Default");
    EXPECT_TRUE(debugLog.Has("<color=green>RenderTexturePool : Create New Texture 1024x1024_0_Default size : 1024 , "
                             "1024  format : Default depth 0</color>"));
    pool.Release(first);
    EXPECT_EQ(first->name(), "released_1024x1024_0_Default");
    EXPECT_TRUE(debugLog.Has("<color=green>RenderTexturePool : Release 1024x1024_0_Default</color>"));

    RenderTexture* other = pool.Get(1024, 512, 0, RenderTextureFormat::ARGB32);
    EXPECT_NE(other, first);
    EXPECT_EQ(other->format(), RenderTextureFormat::ARGB32);

    // A waiting texture is matched by size and depth alone, then renamed after the request: the
    // one made as Default comes back under an ARGB32 name.
    RenderTexture* again = pool.Get(1024, 1024, 0, RenderTextureFormat::ARGB32);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->name(), "1024x1024_0_ARGB32");
    EXPECT_TRUE(debugLog.Has("<color=green>RenderTexturePool : reassign 1024x1024_0_ARGB32</color>"));
    EXPECT_TRUE(pool.waiting().empty());
    EXPECT_EQ(debugLog.Errors(), 0);
}

TEST_F(RenderTexturePoolTest, DepthMustMatchToo) {
    RenderTexture* plain = pool.Get(256, 256, 0, RenderTextureFormat::Default);
    pool.Release(plain);
    RenderTexture* withDepth = pool.Get(256, 256, 16, RenderTextureFormat::Default);
    EXPECT_NE(withDepth, plain);
    EXPECT_EQ(withDepth->depth(), 16);
    EXPECT_EQ(pool.waiting().size(), 1u);
}

TEST_F(RenderTexturePoolTest, SecondReleaseKeepsOneEntry) {
    RenderTexture* t = pool.Get(512, 512, 0, RenderTextureFormat::Default);
    pool.Release(t);
    // The first release renamed the texture, hence the released_ name in this message. A second
    // entry would let two later Get calls hand out one texture.
    pool.Release(t);
    EXPECT_TRUE(debugLog.Has("<color=blue>================= RenderTexture released_512x512_0_Default Already released</color>"));
    EXPECT_EQ(pool.waiting().size(), 1u);
    pool.Release(nullptr);
    EXPECT_EQ(pool.waiting().size(), 1u);
}

TEST_F(RenderTexturePoolTest, WaitingTextureStaysBorrowedUntilDestroyedElsewhere) {
    engine::Ref<RenderTexture> t = pool.Get(512, 512, 0, RenderTextureFormat::Default);
    pool.Release(t);
    CollectEngineTemporaries();
    ASSERT_TRUE(t);   // the engine's collection leaves a waiting texture alone

    RenderTexture::ResetPool();   // the engine ends every temporary
    EXPECT_FALSE(t);
    // The waiting entry now refers to a destroyed texture; Get logs it, drops it and makes a new
    // one.
    RenderTexture* fresh = pool.Get(512, 512, 0, RenderTextureFormat::Default);
    EXPECT_TRUE(debugLog.Has("Free RenderTexture is null"));
    EXPECT_NE(fresh, nullptr);
    EXPECT_TRUE(pool.waiting().empty());
}

TEST_F(RenderTexturePoolTest, CollectEndsWaitingTexturesOnly) {
    engine::Ref<RenderTexture> held = pool.Get(128, 128, 0, RenderTextureFormat::Default);
    engine::Ref<RenderTexture> waiting = pool.Get(128, 128, 0, RenderTextureFormat::Default);
    pool.Release(waiting);
    pool.Collect();
    EXPECT_TRUE(pool.waiting().empty());
    // Collect has handed the waiting texture to the engine, and the engine's collection ends it;
    // the held one is still borrowed and survives.
    CollectEngineTemporaries();
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(held);
}

TEST_F(RenderTexturePoolTest, DestroyHandsBackHeldAndWaitingTextures) {
    engine::Ref<RenderTexture> held = pool.Get(64, 64, 0, RenderTextureFormat::Default);
    engine::Ref<RenderTexture> waiting = pool.Get(64, 64, 0, RenderTextureFormat::Default);
    engine::Ref<RenderTexture> kept = pool.Get(64, 64, 0, RenderTextureFormat::Default);
    pool.Release(waiting);
    pool.Release(kept);
    pool.Destroy(held);
    // Destroy also takes a texture off the waiting list, so that no later Get can find it; kept
    // stays the one entry.
    pool.Destroy(waiting);
    pool.Destroy(nullptr);
    ASSERT_EQ(pool.waiting().size(), 1u);
    EXPECT_EQ(pool.waiting()[0].get(), kept.get());
    CollectEngineTemporaries();
    EXPECT_FALSE(held);
    EXPECT_FALSE(waiting);
    EXPECT_TRUE(kept);
}

} // namespace
