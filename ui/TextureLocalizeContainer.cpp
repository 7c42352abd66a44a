#include "ui/TextureLocalizeContainer.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/Translations.h"

UITextureDynamic* TextureLocalizeContainer::ResolveTexture() {
    if (!defaultTexture) defaultTexture = GetComponent<UITextureDynamic>();
    if (!defaultTexture) Debug::LogError("UITextureDynamic Not found on " + gameObject()->name(), this);
    return defaultTexture.get();
}

void TextureLocalizeContainer::SwitchLanguage(LanguageCode) {
    if (containers.empty()) return;
    UITextureDynamic* picture = ResolveTexture();
    if (!picture) return;
    const LanguageCode current = Translations::CurrentLanguage();
    const TextureContainer* entry = nullptr;
    for (const auto& c : containers)
        if (c.languageCode == current) { entry = &c; break; }
    if (!entry) {
        Debug::LogError(" Not found on " + gameObject()->name(), this);
        for (const auto& c : containers)
            if (c.languageCode == LanguageCode::EN) { entry = &c; break; }
        if (!entry) return;
    }
    transform()->SetLocalPosition(entry->position);
    transform()->SetLocalRotation(entry->rotation);
    transform()->SetLocalScale(entry->scale);
    picture->SetFile(entry->file);
    picture->pivot = entry->pivot;
    picture->SetTextureColor(entry->color);
}

void TextureLocalizeContainer::Save() {
    UITextureDynamic* picture = ResolveTexture();
    if (!picture) return;
    const LanguageCode current = Translations::CurrentLanguage();
    TextureContainer* entry = nullptr;
    for (auto& c : containers)
        if (c.languageCode == current) { entry = &c; break; }
    if (!entry) entry = &containers.emplace_back();
    entry->language = LanguageName(current);
    entry->languageCode = current;
    entry->position = transform()->localPosition();
    entry->rotation = transform()->localRotation();
    entry->scale = transform()->localScale();
    entry->file = picture->file;
    entry->pivot = picture->pivot;
    entry->color = picture->color;
}

void TextureLocalizeContainer::OnCreate() {
    RegisterMessage("SwitchLanguage", &TextureLocalizeContainer::SwitchLanguage);
}

void TextureLocalizeContainer::OnActivated() { SwitchLanguage(Translations::CurrentLanguage()); }
