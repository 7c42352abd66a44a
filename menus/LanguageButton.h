#pragma once
// One entry of the language chooser: a single language, or a group (language N) of several.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/LanguageCode.h"

class UITextureDynamic;

class LanguageButton : public engine::Behaviour {
public:
    LanguageButton();

    LanguageCode language = LanguageCode::N;
    std::vector<LanguageCode> languages;   // a group's members
    int index = 0;
    engine::Ref<UITextureDynamic> selected;   // the selection marker
    engine::Ref<LanguageButton> up, down, right, left;

    // The flag picture among the children (not the marker); none when absent.
    UITextureDynamic* flag() const;

    void OnClick();
    // Previews the language while the list scrolls; a group keeps the current one.
    void OnSelectItem();
    void OnUnSelectItem() {}

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
};
