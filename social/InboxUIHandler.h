#pragma once
// The inbox screen. So far only what the screen tree asks of it: whether it is shown, the
// back step and the animated close.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "social/InboxChatRoom.h"

class InboxUIHandler : public engine::Behaviour {
public:
    static bool isVisible;
    // The registered handler; looked up by type when unset or destroyed.
    static InboxUIHandler* instance();

    // Without the chat room or news details open this hides the inbox.
    void OnBack();
    // Without close animations the inbox closes at once.
    void OnClose();

    engine::Ref<InboxChatRoom> chatRoom;   // the private chat page

    int onBackCalls = 0;
    int onCloseCalls = 0;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static engine::Ref<InboxUIHandler> instance_;
};
