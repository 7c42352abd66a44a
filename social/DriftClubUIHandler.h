#pragma once
// The club screens' host: it shows one page at a time. So far the pages it holds, hiding
// them all, and a refresh count the club client raises.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class DriftClubUIHandler : public engine::Behaviour {
public:
    // The registered host, or none.
    static DriftClubUIHandler* instance();

    std::vector<engine::Ref<engine::GameObject>> pages;
    int refreshes = 0;

    void DisableAll();
    void Refresh();
    bool AllPagesHidden() const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    static engine::Ref<DriftClubUIHandler> instance_;
};
