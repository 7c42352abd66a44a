#include "profile/BuySmoke.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "profile/BuyCurrencyButton.h"

void BuySmoke::UpdateLabel() {
    engine::GameObject* count = engine::GameObject::Find("SmokeCount");
    auto* label = count ? count->GetComponent<engine::UILabel>() : nullptr;
    if (label) label->SetText(std::to_string(BuyCurrencyButton::Balance("SMOKE", "ConsumedSmoke")));
}
