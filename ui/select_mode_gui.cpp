/*
 * Drives three chooser pages from the keyboard. Each page's frame handler calls one shared
 * template with its own item type; that checks that the page holds the keys, reads a single key,
 * and then moves the carousel's selection or taps it. The track page also looks up the current
 * mode at its start, to show its name.
 */
#include "ui/select_mode_gui.h"

#include "core/ZDUtiles.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "menus/DifficultyButton.h"
#include "menus/ModeButton.h"
#include "menus/ModeListData.h"
#include "menus/TrackButton.h"
#include "replay/GameManager.h"

using engine::Input;
using engine::KeyCode;

namespace chooser_keys {

Key Read() {
    if (Input::GetKeyDown(KeyCode::A) || Input::GetKeyDown(KeyCode::LeftArrow)) return Key::Left;
    if (Input::GetKeyDown(KeyCode::D) || Input::GetKeyDown(KeyCode::RightArrow)) return Key::Right;
    if (Input::GetKeyDown(KeyCode::Return)) return Key::Enter;
    return Key::None;
}

void Tap(UIGridSelected* grid) {
    // Taken from the carousel, not from the toolkit, so clearing the toolkit's selection below
    // does not lose the item to click.
    engine::GameObject* selected = grid->Selected();
    if (!selected) return;
    engine::UICamera::SetSelectedObject(nullptr);
    selected->SendMessage("OnClick", engine::SendMessageOptions::RequireReceiver);
}

bool PageHasKeys(const engine::Component* page) { return engine::UIKeyNavigation::HasKeys(page->gameObject()); }

} // namespace chooser_keys

void select_mode_gui::OnFrame() { chooser_keys::Handle<ModeButton>(this, grid.get()); }

void select_difficulty_gui::OnFrame() { chooser_keys::Handle<DifficultyButton>(this, grid.get()); }

void select_track_gui::OnFrame() { chooser_keys::Handle<TrackButton>(this, grid.get()); }

void select_track_gui::OnStart() {
    const std::string mode = GameManager::modeStr;
    if (mode.empty()) return;
    const auto data = ModeListData::GetDataOf(mode);
    if (!data) return;
    // A child object named after the mode's readable name is preferred; the general label gets
    // that name as text only when there is no such child.
    if (auto* label = ZDUtiles::findChildByName<engine::UILabel>(transform(), data->readableName)) {
        label->gameObject()->SetActive(true);
        return;
    }
    if (!gameModeLabel) return;
    gameModeLabel->gameObject()->SetActive(true);
    gameModeLabel->SetText(data->readableName);
}

void select_track_gui::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(grid);
    map.Remap(gameModeLabel);
}
