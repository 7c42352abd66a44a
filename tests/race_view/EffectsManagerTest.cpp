// The numbered camera filters: menu taps through the filter items, direct switches by number,
// the resets, a number outside the list, and the icon atlas cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/ImageEffects.h"
#include "race_view/cameras/EffectsItem.h"
#include "race_view/cameras/EffectsManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

class EffectsManagerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        engine::GameObject* cam = engine::GameObject::Create("Camera");
        manager = cam->AddComponent<EffectsManager>();
        for (int i = 0; i < 10; ++i) {
            auto* f = cam->AddComponent<engine::ColorCorrection>();
            f->SetEnabled(false);
            manager->fects.emplace_back(f);
        }
        for (int id : {0, 1, 2, 5, 6, 7, -1, 12}) items.push_back(Item(id));
    }

    EffectsItem* Item(int id) {
        engine::GameObject* go = engine::GameObject::Create("Item" + std::to_string(id));
        auto* item = go->AddComponent<EffectsItem>();
        item->id = id;
        engine::GameObject* selected = engine::GameObject::Create("icon_d");
        selected->transform()->SetParent(go->transform(), false);
        selected->SetActive(false);
        return item;
    }

    // The entries switched on, as a string of 0 and 1.
    std::string On() const {
        std::string s;
        for (auto& f : manager->fects) s += f->enabled() ? '1' : '0';
        return s;
    }
    // The items showing their selected look, by id.
    std::vector<int> Selected() const {
        std::vector<int> ids;
        for (EffectsItem* item : items)
            if (item->transform()->Find("icon_d")->gameObject()->activeSelf()) ids.push_back(item->id);
        return ids;
    }
    EffectsItem* ById(int id) const {
        for (EffectsItem* item : items)
            if (item->id == id) return item;
        return nullptr;
    }

    EffectsManager* manager = nullptr;
    std::vector<EffectsItem*> items;
};

TEST_F(EffectsManagerTest, MenuTapsKeepOneMenuFilterAndTheDirectorsOwnEntries) {
    struct Tap {
        int item;                // tapped item's id; 100 + n: ToggleFilter(n, true) first
        std::string on;          // entries on afterwards
        std::vector<int> selected;
        int lastId;
    };
    const std::vector<Tap> taps = {
        {0, "1000000000", {0}, 0},
        {0, "0000000000", {}, -1},                 // the same item again: off
        {2, "0010000000", {2}, 2},
        {5, "0000010000", {5}, 5},                 // a second filter replaces the first
        {103, "0001010000", {5}, 5},               // focus on by number
        {108, "0001010010", {5}, 5},               // blur on by number
        {109, "0001010011", {5}, 5},               // depth of field on by number
        {104, "0001110011", {5}, 5},               // the boost's radial blur
        {7, "0001000110", {7}, 7},                 // a tap keeps focus and blur, drops 4 and 9
        {-1, "0001000010", {}, 7},                 // an id of -1: menu filters off, nothing selected
        {12, "0001000010", {}, 7},                 // beyond the list: the same
        {1, "0101000010", {1}, 1},                 // and a following valid tap still works
    };
    for (const Tap& t : taps) {
        if (t.item >= 100) manager->ToggleFilter(t.item - 100, true);
        else ById(t.item)->OnClick();
        EXPECT_EQ(On(), t.on) << "tap " << t.item;
        EXPECT_EQ(Selected(), t.selected) << "tap " << t.item;
        EXPECT_EQ(manager->lastId, t.lastId) << "tap " << t.item;
    }
    manager->Reset();
    EXPECT_EQ(On(), "0001000010");   // focus and blur stay
    EXPECT_EQ(manager->lastId, 1);
    manager->ResetAll();
    EXPECT_EQ(On(), "0000000000");
    EXPECT_TRUE(Selected().empty());
}

TEST_F(EffectsManagerTest, ANumberOutsideTheListIsLoggedAndChangesNothing) {
    LogCapture log;
    manager->ToggleFilter(3, true);
    for (int id : {12, 10, -1}) manager->ToggleFilter(id, true);
    EXPECT_EQ(On(), "0001000000");
    EXPECT_EQ(log.CountContaining("no filter"), 3);
}

TEST_F(EffectsManagerTest, AtlasCellsRunFromTheTopLeftTwoWide) {
    struct Cell {
        int n;
        float u0, u1, v0, v1;
    };
    for (const Cell& c : {Cell{0, 0.0f, 0.5f, 0.75f, 1.0f}, Cell{1, 0.5f, 1.0f, 0.75f, 1.0f}, Cell{4, 0.0f, 0.5f, 0.25f, 0.5f},
                          Cell{7, 0.5f, 1.0f, 0.0f, 0.25f}}) {
        const auto k = EffectsItem::CellCorners(c.n);
        ASSERT_EQ(k.size(), 4u);
        // (right, top), (right, bottom), (left, bottom), (left, top)
        EXPECT_FLOAT_EQ(k[0].x, c.u1) << c.n;
        EXPECT_FLOAT_EQ(k[0].y, c.v1) << c.n;
        EXPECT_FLOAT_EQ(k[1].y, c.v0) << c.n;
        EXPECT_FLOAT_EQ(k[2].x, c.u0) << c.n;
        EXPECT_FLOAT_EQ(k[3].y, c.v1) << c.n;
    }
}

TEST_F(EffectsManagerTest, AnItemForOneDeviceOnlyHidesItselfWhenMade) {
    engine::GameObject* go = engine::GameObject::Create("Later");
    go->SetActive(false);
    go->AddComponent<EffectsItem>()->iosOnly = true;
    go->SetActive(true);
    EXPECT_FALSE(go->activeSelf());
}

} // namespace
