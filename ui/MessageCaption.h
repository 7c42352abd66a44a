#pragma once
// A text slot of a dialog.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}

class MessageCaption : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> label;     // the label on the same object, found on first use

    std::string Text();
    void SetText(const std::string& text);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::UILabel* Label();
};
