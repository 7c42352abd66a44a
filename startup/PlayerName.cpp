/*
 * Asks the server for a player's name and stores it for the rest of the game. Fetch does the
 * request and the storing, while Decide turns the answer into a name and an error without writing
 * anything but the log.
 */
#include "startup/PlayerName.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/WebRequest.h"
#include "platform/GamesPlatform.h"
#include "social/PlayerInfoReply.h"

namespace player_name {

Outcome Decide(const std::string& transportError, const std::string& replyText) {
    Outcome outcome;
    if (transportError.empty()) {
        Debug::Log("get_player_info " + replyText);
        if (auto reply = ReadReplyText<PlayerInfoReply>(replyText)) {
            // An empty name without an error counts as a failure too, so it cannot replace a
            // stored name.
            if (reply->error.empty() && !reply->name.empty()) {
                outcome.name = reply->name;
                return outcome;
            }
            outcome.error = reply->error.empty() ? "get_player_info : empty name" : reply->error;
        } else {
            outcome.error = "get_player_info : unreadable reply";
        }
    } else {
        outcome.error = transportError;
    }
    // Reached only on failure, so the outcome can hold both a fallback name to store and an error
    // to log.
    if (platform::GamesPlatform::IsSignedIn()) outcome.name = platform::GamesPlatform::UserName();
    return outcome;
}

engine::Routine Fetch(std::string playerId) {
    const std::string bundle = GameConfig::bundleIdentifier();
    engine::WebForm form;
    // For player "p1" and bundle "b" this field is "p1_#$_b".
    form.AddField("userID", playerId + "_#$_" + bundle);
    form.AddField("bundle", bundle);
    form.AddField("myID", ConfigFile::UserIDWithBundle());
    auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "get_player_info.jsp", form);
    if (!request) co_return;
    co_await request->Send();
    const Outcome outcome = Decide(request->error(), request->text());
    if (!outcome.name.empty()) PlayerPrefsWrapper::SetString("playerName", outcome.name);
    if (!outcome.error.empty()) Debug::LogError(outcome.error);
}

} // namespace player_name
