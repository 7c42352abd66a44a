/*
 * Drives the race chat panel: showing and hiding it with this object and switching its frame
 * between a small and a large place. OpenBigChat and OpenSmallChat change big_ and then call
 * Place, which applies that flag to the icon, the frame and the room, so a new size-dependent
 * setting belongs in Place.
 */
#include "social/HangoutChat.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "social/ChatRoom.h"
#include "social/ChatView.h"

HangoutChat::HangoutChat() {
    RegisterMessage("OpenBigChat", &HangoutChat::OpenBigChat);
    RegisterMessage("OpenSmallChat", &HangoutChat::OpenSmallChat);
    RegisterMessage("ToggleSize", &HangoutChat::ToggleSize);
}

void HangoutChat::OnCreate() { instance = this; }

void HangoutChat::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
    if (panelRoot) panelRoot->SetActive(false);
}

void HangoutChat::OnActivated() {
    instance = this;
    // Each activation starts small, and the panel is placed before it is shown, so the large
    // layout left from last time does not appear.
    big_ = false;
    Place();
    if (panelRoot) panelRoot->SetActive(true);
}

void HangoutChat::OnDeactivated() {
    if (panelRoot) panelRoot->SetActive(false);
}

void HangoutChat::OpenBigChat() {
    if (big_) return;
    big_ = true;
    Place();
}

void HangoutChat::OpenSmallChat() {
    if (!big_) return;
    big_ = false;
    Place();
}

void HangoutChat::ToggleSize() { big_ ? OpenSmallChat() : OpenBigChat(); }

void HangoutChat::Place() {
    // The icon shows what a press will do, so the large panel carries openSmallIcon. An empty icon
    // text leaves the label as it is.
    const std::string& icon = big_ ? openSmallIcon : openBigIcon;
    if (sizeIcon && !icon.empty() && sizeIcon->text() != icon) sizeIcon->SetText(icon);
    if (frame) {
        const float s = big_ ? bigScale : smallScale;
        frame->transform()->SetLocalPosition(big_ ? bigAt : smallAt);
        frame->transform()->SetLocalScale({s, s, 1.0f});
    }
    // Small, the rows cut long lines as the in-race chat does; large, they show them whole.
    if (room) {
        room->showShortMessage = !big_;
        if (room->chatView) {
            room->chatView->showShortMessage = !big_;
            room->chatView->Drag(0, 0);
        }
    }
}

void HangoutChat::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(panelRoot);
    map.Remap(frame);
    map.Remap(room);
    map.Remap(sizeIcon);
}
