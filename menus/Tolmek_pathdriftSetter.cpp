/*
 * Links the path items under root with the stored progress. detectunlocked runs at start and on
 * later activations, so the locks follow a changed scene or newly opened paths. Choosing an item
 * only stores its name; Tolmek_goButton checks the lock when the race is started.
 */
#include "menus/Tolmek_pathdriftSetter.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UISprite.h"
#include "menus/LevelInformation.h"
#include "menus/PlayerProgress.h"
#include "menus/Tolmek_goButton.h"

Tolmek_pathdriftSetter::Tolmek_pathdriftSetter() {
    RegisterMessage("OnSelectItem", &Tolmek_pathdriftSetter::OnSelectItem);
}

void Tolmek_pathdriftSetter::OnActivated() {
    // An activation before the start is skipped because OnStart does the same pass itself.
    if (started()) detectunlocked();
}

void Tolmek_pathdriftSetter::OnSelectItem(engine::GameObject* level) {
    auto* info = level ? level->GetComponent<LevelInformation>() : nullptr;
    if (!info) return;
    PlayerPrefsWrapper::SetString("PathToLoad", info->name);
    Debug::Log("you select path " + info->name);
}

void Tolmek_pathdriftSetter::detectunlocked() {
    if (!root) return;
    const std::string scene = UppercaseFirst(PlayerPrefsWrapper::GetString("scene"));
    for (int i = 0; i < root->transform()->childCount(); ++i) {
        engine::GameObject* child = root->transform()->GetChild(i)->gameObject();
        auto* info = child->GetComponent<LevelInformation>();
        // Children without LevelInformation, such as decoration, are passed over.
        if (!info) continue;
        const std::string key = PlayerProgress::PathKey(scene, info->name);
        const bool locked = !PlayerProgress::IsUnlocked(key);
        engine::Transform* lock = child->transform()->Find("lock");
        auto* sprite = lock ? lock->gameObject()->GetComponent<engine::UISprite>() : nullptr;
        if (sprite) sprite->SetEnabled(locked);
        // Read back from the sprite, so the flag agrees with what the player sees; an item without
        // a lock sprite takes the computed state.
        info->isLocked = sprite ? sprite->enabled() : locked;
        Debug::Log(key + " is lock == " + (info->isLocked ? "True" : "False"));
    }
}
