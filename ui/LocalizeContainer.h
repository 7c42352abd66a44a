#pragma once
// Per-language layouts of one label (text, font, size, placement, Arabic shaping), applied
// when enabled and when the language changes.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/LabelContainer.h"

class LocalizeContainer : public engine::Behaviour {
public:
    std::vector<LabelContainer> containers;   // the first entry of a language counts
    engine::Ref<engine::UILabel> defaultLabel;   // none: the label on this object

    void SwitchLanguage(LanguageCode code);
    // The current language's text; "" without an entry for it.
    std::string DefaultValue() const;
    // Records the label's present look as the current language's entry.
    void Save();

protected:
    void OnCreate() override;
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(defaultLabel); }

private:
    engine::UILabel* ResolveLabel();
    const LabelContainer* EntryFor(LanguageCode code) const;
    void Apply(const LabelContainer& entry, engine::UILabel& label, LanguageCode code);
};
