#pragma once
// A row of the inbox's friends list: the friend it shows and its name; kinds of rows fill the
// rest in SetupOverride.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/BetterListItem.h"

namespace engine {
class UILabel;
}
struct IMResponeFriend;

class InboxItem : public BetterListItem {
public:
    engine::Ref<engine::UILabel> nameLabel;
    // Active only while the row shows a friend: a collapsed row takes no press or key.
    std::vector<engine::Ref<engine::GameObject>> rowButtons;
    std::shared_ptr<IMResponeFriend> friendInfo;   // none: the row is collapsed
    int itemIndex = -1;

    // Shows the friend (none collapses the row), then SetupOverride.
    void Setup(std::shared_ptr<IMResponeFriend> shown, int index);

protected:
    virtual void SetupOverride() {}
    void RemapReferences(const engine::ReferenceMap& map) override;
};
