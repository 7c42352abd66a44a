/*
 * Applies the current language's entry to a picture, on activation and on the "SwitchLanguage"
 * message, and Save does the reverse by writing the picture's present look into that entry. Both
 * directions find the picture through ResolveTexture.
 */
#include "ui/TextureLocalizeContainer.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/LanguageEntries.h"
#include "ui/Translations.h"

UITextureDynamic* TextureLocalizeContainer::ResolveTexture() {
    // A found component is kept in defaultTexture, so later calls skip the search; while none is
    // found, each call searches and logs again.
    if (!defaultTexture) defaultTexture = GetComponent<UITextureDynamic>();
    if (!defaultTexture) Debug::LogError("UITextureDynamic Not found on " + gameObject()->name(), this);
    return defaultTexture.get();
}

void TextureLocalizeContainer::SwitchLanguage(LanguageCode) {
    // Checked before the picture is resolved, so an object without entries logs no error.
    if (containers.empty()) return;
    UITextureDynamic* picture = ResolveTexture();
    if (!picture) return;
    const TextureContainer* entry = LanguageEntries::CurrentOrEnglish(containers, Translations::CurrentLanguage(), *this);
    if (!entry) return;
    LanguageEntries::Place(*entry, *this);
    picture->SetFile(entry->file);
    picture->pivot = entry->pivot;
    picture->SetTextureColor(entry->color);
}

void TextureLocalizeContainer::Save() {
    UITextureDynamic* picture = ResolveTexture();
    if (!picture) return;
    TextureContainer& entry = LanguageEntries::Store(containers, Translations::CurrentLanguage(), *this);
    entry.file = picture->file;
    entry.pivot = picture->pivot;
    entry.color = picture->color;
}

void TextureLocalizeContainer::OnCreate() {
    RegisterMessage("SwitchLanguage", &TextureLocalizeContainer::SwitchLanguage);
}

void TextureLocalizeContainer::OnActivated() { SwitchLanguage(Translations::CurrentLanguage()); }
