#pragma once
// Copies the games platform's name, one-time token and e-mail into ConfigFile whenever the
// sign-in state changes. Sits on the start-up controller's object. The token stays in memory.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Event.h"

class GetToken : public engine::Behaviour {
public:
    void OnSignIn();
    void onPlayGamesEmail(std::string email);
    void onPlayGamesToken(std::string token);
    void onPlayGamesTokenFailed(std::string msg);
    void onPlayGamesTokenEnded(std::string msg);
    void onGameCenterAuthDone(std::string token);
    void onGameCenterAuthError(std::string error);

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::EventToken signIn_;
};
