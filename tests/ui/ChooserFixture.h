#pragma once
// Small chooser screens for the widget tests: a 1280 x 720 UI root whose local point (x, y)
// shows at screen (640 + x, 360 + y), a carousel over recording items, and taps through
// engine::Input and the event camera's raycast.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Transform.h"
#include "engine/ui/UIGrid.h"
#include "support/EngineFixture.h"
#include "tests/engine/UiTestRig.h"
#include "ui/UIGridSelected.h"

// An item that records what it is told.
class RecordingItem : public engine::Behaviour {
public:
    std::vector<std::string> got;
    RecordingItem() {
        RegisterMessage("OnSelectItem", &RecordingItem::OnSelectItem);
        RegisterMessage("OnUnSelectItem", &RecordingItem::OnUnSelectItem);
        RegisterMessage("OnClick", &RecordingItem::OnClick);
    }
    void OnSelectItem() { got.push_back("select"); }
    void OnUnSelectItem() { got.push_back("unselect"); }
    void OnClick() { got.push_back("click"); }
};

class ChooserFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::PlayerPrefs::DeleteAll();
        debugLog = std::make_unique<DebugLogCapture>();
        ui = std::make_unique<uitest::Scene>();
    }
    void TearDown() override {
        engine::Input::ResetForTests();
        debugLog.reset();
        EngineFixture::TearDown();
    }

    // A carousel in grid mode over count items 100 apart (configured while inactive), then on.
    UIGridSelected* MakeCarousel(int count, const std::function<void(int, engine::GameObject*)>& configure = {}) {
        auto* go = uitest::Scene::Child(ui->root, "Carousel", {0, 100, 0}, {1, 1, 1});
        go->SetActive(false);
        go->AddComponent<engine::UIGrid>();
        carousel = go->AddComponent<UIGridSelected>();
        carousel->name = "test";
        auto* nodes = uitest::Scene::Child(ui->root, "Nodes", {0, 100, 0}, {1, 1, 1});
        items.clear();
        for (int i = 0; i < count; ++i) {
            auto* item = uitest::Scene::Child(nodes, "Item" + std::to_string(i), {100.0f * static_cast<float>(i), 0, 0}, {1, 1, 1});
            item->AddComponent<RecordingItem>();
            if (configure) configure(i, item);
            items.push_back(item);
        }
        carousel->nodesParent = nodes;
        go->SetActive(true);
        return carousel;
    }
    engine::GameObject* item(int i) const { return items[static_cast<std::size_t>(i)].get(); }
    std::vector<std::string>& Got(int i) const { return item(i)->GetComponent<RecordingItem>()->got; }
    void ClearGot() {
        for (auto& i : items)
            if (i) i->GetComponent<RecordingItem>()->got.clear();
    }

    // A touch at the root's local point (x, y): down one frame, up the next.
    void Tap(float x, float y) {
        engine::Input::SetTouches({uitest::MakeTouch(640.0f + x, 360.0f + y, engine::TouchPhase::Began)});
        RunFrames(1);
        engine::Input::SetTouches({uitest::MakeTouch(640.0f + x, 360.0f + y, engine::TouchPhase::Ended)});
        RunFrames(1);
        engine::Input::SetTouches({});
        RunFrames(1);
    }
    // A key pressed for one frame, then released.
    void Key(engine::KeyCode key) {
        engine::Input::SetKey(key, true);
        RunFrames(1);
        engine::Input::SetKey(key, false);
        RunFrames(1);
    }

    std::unique_ptr<DebugLogCapture> debugLog;
    std::unique_ptr<uitest::Scene> ui;
    UIGridSelected* carousel = nullptr;
    std::vector<engine::Ref<engine::GameObject>> items;
};
