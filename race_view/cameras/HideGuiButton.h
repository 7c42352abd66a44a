#pragma once
// The director's hide button: hides the HUD, the director and the ball-cannon view for a
// clean picture, takes it a tenth of a second later, and after 5 s of hidden interface lets
// the camera orbit the car. A tap anywhere or Escape brings the interface back.
#include <vector>

#include "race_view/cameras/HideGuiBase.h"

class HideGuiButton : public HideGuiBase {
public:
    HideGuiButton() = default;
    HideGuiButton(const HideGuiButton&) = default;

    engine::Ref<engine::GameObject> guiShootout;
    engine::Ref<engine::GameObject> chatCamera;
    engine::Ref<engine::GameObject> effectButton, smokeButton, slowButton, nosButton;
    std::vector<engine::Ref<engine::GameObject>> activate;

    void OnClick() override;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void ToggleRoot(engine::GameObject* root);
};
