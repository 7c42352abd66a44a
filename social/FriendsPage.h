#pragma once
// The inbox's friends list: the accepted friends of the inbox client in a virtual list whose
// rows are InboxItems; an empty-list note shows while there are none.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

class BetterList;
struct IMResponeFriend;

class FriendsPage : public engine::Behaviour {
public:
    FriendsPage();

    engine::Ref<BetterList> betterList;
    engine::Ref<engine::GameObject> emptyNote;
    std::vector<std::shared_ptr<IMResponeFriend>> friends;

    void Refresh();
    void UpdateItems(int index);

protected:
    void OnActivated() override;
    void OnDeactivated() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::EventToken friends_;
};
