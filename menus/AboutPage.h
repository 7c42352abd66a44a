#pragma once
// The about page's buttons: the game's pages on the social networks and its website, a mail
// to the support team with what support needs to know, and the store's review prompt.
#include <string>

#include "engine/Behaviour.h"

class AboutPage : public engine::Behaviour {
public:
    static constexpr const char* kSubject = "I have an issue";
    static constexpr const char* kRateTitle = "Rate Us!";
    static constexpr const char* kRateMessage = "Do you like this game? Please rate us now!";

    AboutPage();

    // The support mail's text: the player's id, the game, its version, the device and the
    // region, then three line feeds.
    static std::string EmailBody();

    void DoFB();
    void DoTwitter();
    void DoYouTube();
    void DoVine();
    void DoWebsite();
    void DoEmail();
    void DoRateUs();
};
