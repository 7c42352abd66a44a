#pragma once
// The chat of an online race ("HangoutChat" on the race HUD): holds a chat panel on the Game
// tab, shown while this object is active. The panel stands small at the screen's side and can
// be opened large in the middle of the screen and back.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine {
class GameObject;
class UILabel;
}
class ChatRoom;

class HangoutChat : public engine::Behaviour {
public:
    static inline engine::Ref<HangoutChat> instance;   // the shown race chat, else none

    // The panel's root (shown with this object) and the part of it that moves and scales.
    engine::Ref<engine::GameObject> panelRoot;
    engine::Ref<engine::GameObject> frame;
    engine::Ref<ChatRoom> room;
    engine::Vector3 smallAt{0, 0, 0}, bigAt{0, 0, 0};
    float smallScale = 0.5f, bigScale = 1.0f;
    // The size button's picture: what a press does (open large, or back to small).
    engine::Ref<engine::UILabel> sizeIcon;
    std::string openBigIcon, openSmallIcon;

    HangoutChat();
    HangoutChat(const HangoutChat&) = default;

    // The big chat: the panel at full size in the middle of the screen.
    void OpenBigChat();
    // Back to the small panel at the side.
    void OpenSmallChat();
    // The panel's size button: the other size.
    void ToggleSize();
    bool IsBig() const { return big_; }

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Place();
    bool big_ = false;
};
