#pragma once
// The race chat's button to the big chat: the race chat steps aside and the inbox opens on
// its global chat; a banned player gets the ban dialog instead. When that inbox closes, the
// race chat comes back.
#include "engine/Behaviour.h"

class OpenBigChat : public engine::Behaviour {
public:
    OpenBigChat();
    OpenBigChat(const OpenBigChat&) = default;

    // Set while the race chat is hidden for the big chat.
    static inline bool raceChatHidden = false;

    void OnClick();
};
