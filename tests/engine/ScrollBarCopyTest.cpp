/*
 * Checks that copying an object hierarchy redirects a scroll bar's sprite references to the copied
 * children. Resizing the copy must then leave the original as it was.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIScrollBar.h"
#include "engine/ui/UISprite.h"
#include "support/EngineFixture.h"

namespace {

using ScrollBarCopy = EngineFixture;

// A screen built once and copied: the copy's bar sizes and moves its own thumb, never the
// original's.
TEST_F(ScrollBarCopy, ACopiedBarMovesItsOwnThumb) {
    auto* root = engine::GameObject::Create("Bar");
    auto* track = engine::GameObject::Create("Track");
    auto* thumb = engine::GameObject::Create("Thumb");
    for (auto* g : {track, thumb}) {
        // Both parts hang under the root, so copying the root brings them along, and they can be
        // found by name beneath the copy.
        g->transform()->SetParent(root->transform());
        g->transform()->SetLocalScale(engine::Vector3(10.0f, 400.0f, 1.0f));
    }
    auto* bar = root->AddComponent<engine::UIScrollBar>();
    bar->background = track->AddComponent<engine::UISprite>();
    bar->foreground = thumb->AddComponent<engine::UISprite>();
    bar->direction = engine::UIScrollBar::Direction::Vertical;

    auto* copy = engine::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<engine::UIScrollBar>();
    // A reference still pointing at the original's track would fail here, before any resizing.
    EXPECT_EQ(copied->background->gameObject(), copy->transform()->Find("Track")->gameObject());
    EXPECT_EQ(copied->foreground->gameObject(), copy->transform()->Find("Thumb")->gameObject());
    copied->SetBarSize(0.25f);
    // A quarter of the 400 high track is 100, and the original thumb keeps its full 400.
    EXPECT_FLOAT_EQ(copy->transform()->Find("Thumb")->localScale().y, 100.0f);
    EXPECT_FLOAT_EQ(thumb->transform()->localScale().y, 400.0f);
}

} // namespace
