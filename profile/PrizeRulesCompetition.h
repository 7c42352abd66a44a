#pragma once
// The competition prize-rules popup: shows each prize cell's icon; OK closes it.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarButton;
class UIGridSelected;

class PrizeRulesCompetition : public engine::Behaviour {
public:
    PrizeRulesCompetition();
    PrizeRulesCompetition(const PrizeRulesCompetition&) = default;

    engine::Ref<UIGridSelected> grid;
    std::vector<engine::Ref<CarButton>> cars;

    void OnOK();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};
