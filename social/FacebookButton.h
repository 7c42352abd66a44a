#pragma once
// The social button and the friends' scores button: log the player in when needed, then open
// their screen ("FacebookUI", "FacebookFriendsLeaderboard") as the only screen. Once per run
// the social button also records the login in the journal when it happens.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "social/FacebookManager.h"

class FacebookButton : public engine::Behaviour {
public:
    static inline bool loginActionSended = false;
    static constexpr const char* kScreen = "FacebookUI";

    FacebookButton();
    void OnClick();
    void onLogin(const FacebookManager::Result& result);

    // The press of a button opening screen.
    static void Press(const std::string& screen);

protected:
    void OnStart() override;
    virtual std::string Screen() const { return kScreen; }

private:
    engine::Routine SendLoginAction();
};

class FacebookLeaderboardButton : public FacebookButton {
public:
    static constexpr const char* kScreen = "FacebookFriendsLeaderboard";

protected:
    void OnStart() override {}
    std::string Screen() const override { return kScreen; }
};
