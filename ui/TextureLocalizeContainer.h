#pragma once
// Per-language placement, file, pivot and tint of one dynamic picture.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/TextureContainer.h"

class TextureLocalizeContainer : public engine::Behaviour {
public:
    std::vector<TextureContainer> containers;
    engine::Ref<UITextureDynamic> defaultTexture;   // none: the one on this object

    // Applies the current language's entry (the code itself is not used).
    void SwitchLanguage(LanguageCode code);
    void Save();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(defaultTexture); }

private:
    UITextureDynamic* ResolveTexture();
};
