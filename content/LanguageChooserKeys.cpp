/*
 * Decides where Tab lands in the language chooser once the key navigator has handled the frame:
 * from a tile to the continue button, and from that button back to the chosen tile. The choice
 * rests on the selection remembered from the previous late frame, because the same key press may
 * already have moved the current one.
 */
#include "content/LanguageChooserKeys.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/UIKeyNavigation.h"
#include "menus/LanguageButton.h"
#include "menus/SelectLanguageGui.h"
#include "ui/UITextureDynamic.h"

namespace content {

using engine::GameObject;
using engine::UIKeyNavigation;

bool LanguageChooserKeys::IsTile(const GameObject* go) const {
    if (!gui || !go) return false;
    for (const auto& b : gui->buttons)
        if (b && b->gameObject() == go) return true;
    return false;
}

// Tries the static selected language if it belongs to this chooser, then a tile whose marker is
// active, then the first tile if there is one.
GameObject* LanguageChooserKeys::ChosenTile() const {
    if (!gui) return nullptr;
    if (auto* chosen = SelectLanguageGui::selectedLanguage.get(); chosen && IsTile(chosen->gameObject())) return chosen->gameObject();
    for (const auto& b : gui->buttons)
        if (b && b->selected && b->selected->gameObject()->activeSelf()) return b->gameObject();
    return gui->buttons.empty() || !gui->buttons.front() ? nullptr : gui->buttons.front()->gameObject();
}

void LanguageChooserKeys::OnLateFrame() {
    GameObject* now = UIKeyNavigation::selected();
    GameObject* before = last_.get();
    GameObject* continueGo = gui ? gui->continueButton.get() : nullptr;
    const bool ours = before && (IsTile(before) || before == continueGo);
    if (ours && engine::Input::GetKeyDown(engine::KeyCode::Tab)) {
        GameObject* target = IsTile(before) ? continueGo : ChosenTile();
        if (target && target != now && UIKeyNavigation::IsNavigable(target)) {
            UIKeyNavigation::Select(target);
            now = target;
        }
    }
    last_ = now;
}

void LanguageChooserKeys::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(gui);
    map.Remap(last_);
}

} // namespace content
