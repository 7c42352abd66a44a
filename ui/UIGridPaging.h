#pragma once
// The page strip under a carousel: one dot per item (locked items get the locked pair), the
// selected item's dot lit, captions from the items' page titles, a click on a dot selecting
// its item.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

class UIGridSelected;
class UILabelDynamic;
class UITextureDynamic;

class UIGridPaging : public engine::Behaviour {
public:
    struct Page {
        engine::Ref<UITextureDynamic> icon;
        engine::Ref<UITextureDynamic> selected;
        engine::Ref<UILabelDynamic> caption;
        engine::Ref<UILabelDynamic> selected_caption;
        engine::Ref<engine::GameObject> item;   // the item the page was built for
    };

    engine::Ref<UIGridSelected> target;
    engine::Ref<engine::GameObject> page_icon;
    engine::Ref<engine::GameObject> page_selected;
    engine::Ref<engine::GameObject> page_icon_locked;
    engine::Ref<engine::GameObject> page_selected_locked;
    engine::Vector2 offset;
    engine::Ref<UIGridSelected> oldTarget;
    engine::Vector3 temp;
    engine::Ref<engine::GameObject> selected;
    engine::Vector3 oldPosition;
    bool oldPositionInitialized = false;
    std::vector<Page> pages;
    engine::Ref<engine::GameObject> p1, p2;
    bool createIcons = true;

    // "BuildPages" rebuilds the dots from the carousel's items.
    UIGridPaging();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnFrame() override;

private:
    void Build();
    void BuildPages() { Build(); }
    void DestroyDots();
    void ShowSelection();
    void AddPage(engine::GameObject* item, engine::Vector2 at);
    bool rebuilt_ = false;   // the new dots wait for their highlight
    engine::GameObject* MakeDot(const engine::Ref<engine::GameObject>& prefab, engine::Vector2 at);
    void ApplyItem(engine::GameObject* button, engine::GameObject* item);
};
