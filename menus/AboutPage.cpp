/*
 * Connects the about page's buttons to platform services by message name. The constructor
 * registers each handler under the name of its method, and a handler then opens an address from
 * the configuration, composes a mail or asks for a store review.
 */
#include "menus/AboutPage.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "engine/SystemInfo.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/MailComposer.h"
#include "platform/StoreReview.h"
#include "platform/UrlOpener.h"

AboutPage::AboutPage() {
    // The strings are the names a sender has to use, so renaming a method does not change them.
    RegisterMessage("DoFB", &AboutPage::DoFB);
    RegisterMessage("DoTwitter", &AboutPage::DoTwitter);
    RegisterMessage("DoYouTube", &AboutPage::DoYouTube);
    RegisterMessage("DoVine", &AboutPage::DoVine);
    RegisterMessage("DoWebsite", &AboutPage::DoWebsite);
    RegisterMessage("DoEmail", &AboutPage::DoEmail);
    RegisterMessage("DoRateUs", &AboutPage::DoRateUs);
}

std::string AboutPage::EmailBody() {
    // The values are gathered on each call, so the mail reports the region held at that moment.
    return "ID : " + ConfigFile::UserId() + "\nGame : " + ConfigFile::AppName + "\nVersion : " + GameConfig::bundleVersion() +
           "\nDevice Model : " + engine::SystemInfo::deviceModel() + "\nDevice OS : " + engine::SystemInfo::operatingSystem() +
           "\nRegion : " + NetworkLobby::bestRegion + "\n" + "\n\n";
}

void AboutPage::DoFB() {
    Debug::Log("DoFB");
    platform::UrlOpener::OpenURL(ConfigFile::FBUrl);
}

void AboutPage::DoTwitter() {
    Debug::Log("DoTwitter");
    platform::UrlOpener::OpenURL(ConfigFile::TwitterUrl);
}

void AboutPage::DoYouTube() {
    Debug::Log("DoYouTube");
    platform::UrlOpener::OpenURL(ConfigFile::YoutubeUrl);
}

void AboutPage::DoVine() { platform::UrlOpener::OpenURL(ConfigFile::VineUrl); }

void AboutPage::DoWebsite() { platform::UrlOpener::OpenURL(ConfigFile::TavroskUrl); }

void AboutPage::DoEmail() {
    // Built once, so the logged text and the mail carry the same body.
    const std::string body = EmailBody();
    Debug::Log(ConfigFile::SupportEmail + "\n" + kSubject + "\n" + body);
    platform::MailComposer::Compose(ConfigFile::SupportEmail, kSubject, body, false);
}

void AboutPage::DoRateUs() {
    Debug::Log("DoRateUs");
    platform::StoreReview::Ask(kRateTitle, kRateMessage);
}
