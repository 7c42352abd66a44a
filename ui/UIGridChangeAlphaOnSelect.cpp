#include "ui/UIGridChangeAlphaOnSelect.h"

#include "engine/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

UIGridChangeAlphaOnSelect::UIGridChangeAlphaOnSelect() {
    RegisterMessage("OnSelectItem", &UIGridChangeAlphaOnSelect::OnSelectItem);
    RegisterMessage("OnUnSelectItem", &UIGridChangeAlphaOnSelect::OnUnSelectItem);
}

void UIGridChangeAlphaOnSelect::SetAlphaUnder(engine::GameObject* root, float a, bool labels) {
    if (!root) return;
    for (engine::UISprite* s : root->GetComponentsInChildren<engine::UISprite>(true)) s->SetAlpha(a);
    if (!labels) return;
    for (engine::UILabel* l : root->GetComponentsInChildren<engine::UILabel>(true)) l->SetAlpha(a);
}

void UIGridChangeAlphaOnSelect::OnSelectItem() {
    SetEnabled(true);
    SetAlphaUnder(target ? target.get() : gameObject(), selectedAlpha, true);
}

void UIGridChangeAlphaOnSelect::OnUnSelectItem() {
    SetEnabled(false);
    SetAlphaUnder(target ? target.get() : gameObject(), unselectedAlpha, true);
}

void UIGridChangeAlphaOnSelect::RemapReferences(const engine::ReferenceMap& map) { map.Remap(target); }
