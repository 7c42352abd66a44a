#pragma once
// The garage's photo-mode button: opens the garage photo mode, or closes it when open.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class ClickedOnDirector : public engine::Behaviour {
public:
    ClickedOnDirector();
    ClickedOnDirector(const ClickedOnDirector&) = default;

    std::vector<engine::Ref<engine::GameObject>> disableGui;
    std::vector<engine::Ref<engine::GameObject>> enableGui;
    std::string templateName = "DirectorGarage";

    void OnClick();

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
