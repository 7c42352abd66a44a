#pragma once
// Return starts the session while its tutorial overlay shows.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;
class GUIManager;

class PlayMakerProxy : public engine::Behaviour {
public:
    PlayMakerProxy();
    engine::Ref<GameSession> session;
    engine::Ref<GUIManager> gm;   // not used

    engine::Routine EnableCamera();

protected:
    void OnStart() override;
    void OnFrame() override;
};
