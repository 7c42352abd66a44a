#pragma once
// The tell-a-friend button: shows and hides the scene's "TellAFriend" panel, swapping its
// "icon" (panel closed) and "icon_d" (panel open) pictures.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class UIWidget;
}

class ShareButtonToggle : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> toggleTarget;
    engine::Ref<engine::UIWidget> icon;
    engine::Ref<engine::UIWidget> icon_d;

    ShareButtonToggle();
    ShareButtonToggle(const ShareButtonToggle&) = default;
    void OnClick();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
