#pragma once
// The club list of the my-club page: every club by points, highest first.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "social/ClubRecords.h"

class BetterList;

class ClubListGUI : public engine::Behaviour {
public:
    engine::Ref<BetterList> clubsBetterList;
    std::vector<std::shared_ptr<DriftClub>> clubs;

    ClubListGUI();
    ClubListGUI(const ClubListGUI&) = default;

    void Refill();
    void UpdateItems(int index);

protected:
    void OnActivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
