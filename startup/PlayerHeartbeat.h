#pragma once
// Tells the information server ("heart_beat.jsp") that the player runs the game, at the
// interval the server last asked for (60 s until then). The id is read at every beat.
#include <string>

#include "engine/Behaviour.h"

class PlayerHeartbeat : public engine::Behaviour {
public:
    static constexpr float kDefaultInterval = 60.0f;

    struct PlayerHeartReply {
        int refresh = 0;
        std::string error;
    };

    float interval = kDefaultInterval;

    // The next interval after a reply: its refresh when good and above 0, else current.
    static float NextInterval(float current, const std::string& transportError, const std::string& replyText);

protected:
    void OnStart() override;

private:
    engine::Routine Beat();
};
