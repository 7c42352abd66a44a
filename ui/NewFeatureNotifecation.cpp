/*
 * Hides a badge whose stored flag says it was clicked, and sets that flag on a click. OnCreate
 * builds the key that OnClick later writes.
 */
#include "ui/NewFeatureNotifecation.h"

#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

NewFeatureNotifecation::NewFeatureNotifecation() { RegisterMessage("OnClick", &NewFeatureNotifecation::OnClick); }

std::string NewFeatureNotifecation::PathOf(const engine::GameObject* element) {
    std::string path;
    // Walks up to the root, putting each name in front: "Element/", then "Parent/Element/", then
    // "Root/Parent/Element/". Renaming or moving the element changes its key, so an old flag no
    // longer applies.
    for (const engine::Transform* t = element->transform(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

void NewFeatureNotifecation::OnCreate() {
    nameStr = PathOf(gameObject());
    Debug::Log("====================================== " + nameStr);
    if (EncryptedPlayerPrefs::GetInt(kKeyPrefix + nameStr, 0) == 1) gameObject()->SetActive(false);
}

void NewFeatureNotifecation::OnClick() {
    EncryptedPlayerPrefs::SetInt(kKeyPrefix + nameStr, 1);
    EncryptedPlayerPrefs::Save();
    gameObject()->SetActive(false);
    if (button) button->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
}

void NewFeatureNotifecation::RemapReferences(const engine::ReferenceMap& map) { map.Remap(button); }
