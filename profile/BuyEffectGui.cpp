/*
 * Moves the carousel's selection by keyboard, handling at most one action per frame.
 */
#include "profile/BuyEffectGui.h"

#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/ui/UICamera.h"
#include "profile/BuyEffect.h"

void BuyEffectGui::OnFrame() {
    using engine::Input;
    using engine::KeyCode;
    // Takes a pointer to the Left or Right member, so one lambda serves both directions. At an end
    // of the row the neighbour is null and the selection stays.
    auto step = [this](engine::Ref<EffectButton> EffectButton::*side) {
        EffectButton* item = getSelected<EffectButton>();
        EffectButton* next = item ? (item->*side).get() : nullptr;
        if (next && grid) grid->SetSelected(next->gameObject());
    };
    if (Input::GetKeyDown(KeyCode::A) || Input::GetKeyDown(KeyCode::LeftArrow)) step(&EffectButton::Left);
    else if (Input::GetKeyDown(KeyCode::D) || Input::GetKeyDown(KeyCode::RightArrow)) step(&EffectButton::Right);
    else if (Input::GetKeyDown(KeyCode::Return)) engine::UICamera::SetSelectedObject(nullptr);
}
