#pragma once
// The join page: lists the clubs of the last search, highest points first, searches by text
// and resets; the rows join. Every opening lists the clubs of an empty search.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "social/ClubRecords.h"

namespace engine {
class UIInput;
}
class BetterList;

class JoinClub : public engine::Behaviour {
public:
    JoinClub();
    JoinClub(const JoinClub&) = default;

    static JoinClub* instance();

    engine::Ref<engine::UIInput> searchInput;
    engine::Ref<engine::GameObject> searchButton, resetButton, myclubButton, createButton;
    engine::Ref<BetterList> betterList;
    // Shown while the list holds no club.
    engine::Ref<engine::GameObject> emptyHint;
    std::vector<std::shared_ptr<DriftClub>> clubs;
    std::string lastSearch;

    void DoSearch();
    void DoReset();
    void OnSearchInputChanged();
    void Refresh();
    void UpdateItems(int index);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    static engine::Ref<JoinClub> instance_;
};
