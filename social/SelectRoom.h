#pragma once
// The "SelectRoom" dialog (SelectGroup): picks one of the player's chat groups the user is not
// yet a member of, and sends the user an invitation to it.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}

class SelectGroup : public engine::Behaviour {
public:
    static inline const std::string kNoGroupLeft = "No Group left";

    // The drop-down: its choices, the one shown, and the label showing it.
    std::vector<std::string> PopupList;
    std::string selection;
    engine::Ref<engine::UILabel> selectionLabel;
    std::string userId;

    SelectGroup();
    SelectGroup(const SelectGroup&) = default;

    // The groups whose members do not hold the user, in the list's order; the first selected.
    void Setup(const std::string& user);
    // The drop-down's arrows: the previous or next group, round.
    void Previous();
    void Next();
    // Sends the invitation to the selected group (only logs without one); the dialog goes.
    void DoSelect();
    void DoCancel();

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Show(const std::string& text);
};
