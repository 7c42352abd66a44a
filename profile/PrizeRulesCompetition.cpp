/*
 * Starts the popup by giving each prize cell the rewards checker's grid and refreshing its info,
 * and destroys the popup's object on OK.
 */
#include "profile/PrizeRulesCompetition.h"

#include "engine/GameObject.h"
#include "garage/CarButton.h"
#include "ui/UIGridSelected.h"
#include "profile/RewardsChecker.h"

PrizeRulesCompetition::PrizeRulesCompetition() { RegisterMessage("OnOK", &PrizeRulesCompetition::OnOK); }

void PrizeRulesCompetition::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(grid);
    for (auto& cell : cars) map.Remap(cell);
}

void PrizeRulesCompetition::OnStart() {
    // Without a RewardsChecker in the scene, the grid already held goes to the cells.
    if (auto* checker = engine::FindObjectOfType<RewardsChecker>()) grid = checker->carsGrid;
    for (auto& cell : cars)
        if (auto* c = cell.get()) {
            c->grid = grid;
            c->setInfo();
        }
}

void PrizeRulesCompetition::OnOK() { engine::Destroy(gameObject()); }
