/*
 * Answers the two selection messages by switching its own enabled flag and writing one alpha to
 * the sprites and labels under the root.
 */
#include "ui/UIGridChangeAlphaOnSelect.h"

#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

UIGridChangeAlphaOnSelect::UIGridChangeAlphaOnSelect() {
    RegisterMessage("OnSelectItem", &UIGridChangeAlphaOnSelect::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &UIGridChangeAlphaOnSelect::OnUnSelectItem);
}

void UIGridChangeAlphaOnSelect::OnSelectItem() {
    SetEnabled(true);
    SetAlpha(selectedAlpha);
}

void UIGridChangeAlphaOnSelect::OnUnSelectItem() {
    SetEnabled(false);
    SetAlpha(unselectedAlpha);
}

// One value goes to every widget found, so differences in alpha between them are not kept.
void UIGridChangeAlphaOnSelect::SetAlpha(float alpha) {
    engine::GameObject* root = target ? target.get() : gameObject();
    for (auto* sprite : root->GetComponentsInChildren<engine::UISprite>(true)) sprite->SetAlpha(alpha);
    for (auto* label : root->GetComponentsInChildren<engine::UILabel>(true)) label->SetAlpha(alpha);
}
