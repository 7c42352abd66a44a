/*
 * Holds the component's language data and a single record of the label's font and scale.
 * Activation and start share one private step, which fills that record.
 */
#pragma once
// A leftover per-language label: it reports its use and clears its label's Arabic flag.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Vector3.h"
#include "ui/LanguageCode.h"

namespace engine {
class UIFont;
}

class UILocalize2 : public engine::Behaviour {
public:
    struct FontsAtlas {
        LanguageCode language = LanguageCode::N;
        std::shared_ptr<engine::UIFont> font;
        engine::Vector3 scale{1.0f, 1.0f, 1.0f};
    };

    std::string key;
    LanguageCode mLanguage = LanguageCode::N;
    std::vector<FontsAtlas> fonts;
    // Replaced with a default entry on creation, then filled from the label.
    std::optional<FontsAtlas> orginalFont;
    engine::Vector3 temp;

    void OnLocalize();
    void OnLocalize(bool forceChange);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnStart() override;

private:
    void ClearArabic();
    // Stays false while no label is found, so a later call can still make the record.
    bool remembered_ = false;
};
