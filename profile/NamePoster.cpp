/*
 * Sends the player's stored name to the server and, after a purchase, tells the player how it
 * went. Each call creates its own holder object, whose routine checks the name, posts it, handles
 * the answer and then destroys the holder. The purchased flag decides whether the reply is read
 * and whether messages reach the screen.
 */
#include "profile/NamePoster.h"

#include <algorithm>
#include <cctype>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/ReadReply.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "profile/ProfileServices.h"
#include "ui/GuiManager.h"

REPLY_RECORD(NameReply, Error)

namespace {

std::string Trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    // The backward search stops at begin, so a text of blanks only yields an empty string instead
    // of crossed iterators. For example, "  Bob " becomes "Bob".
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

void NamePoster::UpdateName() { Start("NamePoster", false); }

void NamePoster::UpdateNameAfterPurchase() { Start("UpdateNameAfterPurchase", true); }

void NamePoster::Start(const std::string& holderName, bool purchased) {
    engine::GameObject* holder = engine::GameObject::Create(holderName);
    // The holder has to survive a scene change, or the running request would be lost with the
    // scene.
    engine::DontDestroyOnLoad(holder);
    auto* poster = holder->AddComponent<NamePoster>();
    // Set before the routine starts, since Answered chooses between logging and showing by it.
    poster->purchased = purchased;
    poster->updateName();
}

void NamePoster::updateName() { StartRoutine(Post()); }

std::optional<NameReply> NamePoster::ReadNameReply(const std::string& text) { return ReadReplyText<NameReply>(text); }

engine::Routine NamePoster::Post() {
    const std::string name = Trimmed(ProfileServices::GetProfileString("playerName", ""));
    // An empty name and the word "player" in any letter case are not sent; the holder is removed
    // here because the routine ends early.
    if (name.empty() || Lower(name) == "player") {
        Debug::LogError("update name is closed");
        engine::Destroy(gameObject());
        co_return;
    }
    const std::string user = ConfigFile::UserId();
    Debug::Log("Update name to " + name + " of user " + user);
    engine::WebForm form;
    form.AddField("userID", user);
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddField("name", name);
    form.AddField("token", ConfigFile::UserToken());
    auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "update_name.jsp", form);
    co_await request->Send();
    Answered(*request);
    // Comes last: Answered still reads this component's purchased flag.
    engine::Destroy(gameObject());
}

void NamePoster::Answered(const engine::WebRequest& request) {
    // A transport failure leaves no reply to parse. It is logged in both modes but shown only
    // after a purchase.
    if (!request.error().empty()) {
        Debug::LogError("Failed To update name " + request.error());
        if (purchased) GuiManager::ShowCustomLabelMesasge(request.error());
        return;
    }
    if (!purchased) {
        Debug::LogWarning("Name is not purshased");
        return;
    }
    Debug::Log("Name Reply : " + request.text());
    // Three outcomes remain: an unreadable reply, a reply with an empty Error meaning success, and
    // a refusal whose Error text is shown as it came.
    const auto reply = ReadNameReply(request.text());
    if (!reply) {
        Debug::LogError("Failed To update name : the reply cannot be read");
        GuiManager::ShowCustomLabelMesasge("The name could not be updated");
        return;
    }
    if (reply->Error.empty()) GuiManager::ShowNameSuccessfullyUpdated();
    else GuiManager::ShowCustomLabelMesasge(reply->Error);
}
