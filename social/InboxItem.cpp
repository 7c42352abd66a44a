#include "social/InboxItem.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "social/IMResponeFriend.h"

void InboxItem::Setup(std::shared_ptr<IMResponeFriend> shown, int index) {
    OnCreated();
    friendInfo = std::move(shown);
    itemIndex = index;
    engine::Vector3 scale = targetScale;
    if (!friendInfo) scale.y = 0.0f;
    transform()->SetLocalScale(scale);
    for (const auto& button : rowButtons)
        if (button) button->SetActive(friendInfo != nullptr);
    if (!friendInfo) return;
    if (nameLabel) nameLabel->SetText(friendInfo->name.value_or(""));
    SetupOverride();
}

void InboxItem::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(nameLabel);
    map.Remap(rowButtons);
}
