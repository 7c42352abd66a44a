#pragma once
// The build and device facts support asks players for: a label of up to ten lines and a copy
// of them on the clipboard (the "CopyDebugInfo" button message).
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class UILabel; }

class ShowPlayerID : public engine::Behaviour {
public:
    ShowPlayerID();

    engine::Ref<engine::UILabel> PlayerID;

    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
    void CopyDebugInfo();

    // The label's text: id and name only while signed in to the games platform.
    static std::string LabelText(bool signedIn);
    // The clipboard's eight lines, id and name always.
    static std::string ClipboardText();
};
