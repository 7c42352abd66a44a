#pragma once
// The new-group dialog of the chat: the typed name makes a group of the player's (its id the
// player's user id, "_" and the name; the player its first member; at most five members) in the
// chat's group list. An empty name does nothing and the dialog stays.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class UIInputDynamic;

class CreateGroup : public engine::Behaviour {
public:
    engine::Ref<UIInputDynamic> inputLabel;

    CreateGroup();
    CreateGroup(const CreateGroup&) = default;

    void DoCreate();
    void DoCancel();
    // The dialog shown again, its field empty and selected.
    void Open();

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
