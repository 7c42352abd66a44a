/*
 * Opens the menu's first path and then updates the look and buttons of the paths that are
 * unlocked. Progress is looked up under a key made from this object's name and the path's, so
 * renaming either object loses the link to stored progress.
 */
#include "menus/LoadLevelPath.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "menus/PlayerProgress.h"
#include "ui/UIButtonTriggered.h"

void LoadLevelPath::OnStart() {
    // Done before the check below, so the first path already shows as open on a first run.
    PlayerProgress::UnlockLevel(PlayerProgress::PathKey(gameObject()->name(), initialUnlockedPath));
    checkPlayerProgress();
}

void LoadLevelPath::checkPlayerProgress() {
    for (const auto& path : paths) {
        if (!path) continue;
        const std::string key = PlayerProgress::PathKey(gameObject()->name(), path->name());
        // A locked path is left just as the scene set it up; nothing here locks it again.
        if (!PlayerProgress::IsUnlocked(key)) continue;
        Debug::Log("unlockpath: " + key);
        for (int i = 0; i < path->transform()->childCount(); ++i) {
            auto* child = path->transform()->GetChild(i)->gameObject();
            if (child->name() != "LockLabel") continue;
            if (auto* label = child->GetComponent<engine::UILabel>()) label->SetText("");
            // The first child with this name is the one handled, even if it has no label
            // component.
            break;
        }
        if (auto* scale = path->GetComponent<engine::UIButtonScale>()) {
            scale->hover = {1.1f, 1.1f, 1.1f};
            scale->pressed = {1.05f, 1.05f, 1.05f};
        }
        if (auto* button = path->GetComponent<UIButtonMessageParam>()) button->SetEnabled(true);
    }
}

void LoadLevelPath::RemapReferences(const engine::ReferenceMap& map) {
    for (auto& path : paths) map.Remap(path);
}
