#pragma once
// Keyboard paths over the single-player choosers: A or Left selects the selected item's left
// neighbour, D or Right its right one, Return taps the selection. The track page also shows
// which mode the tracks are chosen for.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "ui/UIGridSelected.h"

namespace engine {
class UILabel;
}

// The component T on the carousel's current selection; null when nothing is selected or the
// selection has no T.
template <class T>
T* getSelected(const UIGridSelected* grid) {
    engine::GameObject* selected = grid ? grid->Selected() : nullptr;
    return selected ? selected->GetComponent<T>() : nullptr;
}

namespace chooser_keys {

enum class Key { None, Left, Right, Enter };
// The one key handled this frame: left before right before Return.
Key Read();
// The item's neighbour (left or right) selected in the carousel; false when there is none.
template <class T>
bool Move(UIGridSelected* grid, Key key) {
    T* item = getSelected<T>(grid);
    if (!item) return false;
    T* next = key == Key::Left ? item->left.get() : item->right.get();
    if (!next) return false;
    grid->SetSelected(next->gameObject());
    return true;
}
// Return: the toolkit's selection cleared, then "OnClick" to the carousel's selection.
void Tap(UIGridSelected* grid);
// Whether the page may read the keys: its screen has them (no dialog or later page above).
bool PageHasKeys(const engine::Component* page);

template <class T>
void Handle(const engine::Component* page, UIGridSelected* grid) {
    if (!grid || !PageHasKeys(page)) return;
    const Key key = Read();
    if (key == Key::Left || key == Key::Right) Move<T>(grid, key);
    else if (key == Key::Enter) Tap(grid);
}

} // namespace chooser_keys

class select_mode_gui : public engine::Behaviour {
public:
    engine::Ref<UIGridSelected> grid;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(grid); }

protected:
    void OnFrame() override;
};

class select_track_gui : public engine::Behaviour {
public:
    engine::Ref<UIGridSelected> grid;
    engine::Ref<engine::UILabel> gameModeLabel;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnFrame() override;
};

class select_difficulty_gui : public engine::Behaviour {
public:
    engine::Ref<UIGridSelected> grid;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(grid); }

protected:
    void OnFrame() override;
};
