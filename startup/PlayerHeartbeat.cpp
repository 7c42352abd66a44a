/*
 * Sends a heartbeat request, waits, and repeats for as long as the routine runs. Each answer
 * passes through NextInterval, which sets the wait before the next beat.
 */
#include "startup/PlayerHeartbeat.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/ReadReply.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"

REPLY_RECORD(PlayerHeartbeat::PlayerHeartReply, refresh, error)

void PlayerHeartbeat::OnStart() {
    engine::DontDestroyOnLoad(gameObject());
    StartRoutine(Beat());
}

// With current at 60, a refresh of 30 gives 30; a transport error, an unreadable reply or a reply
// with an error keeps 60.
float PlayerHeartbeat::NextInterval(float current, const std::string& transportError, const std::string& replyText) {
    if (!transportError.empty()) return current;
    auto reply = ReadReplyText<PlayerHeartReply>(replyText);
    if (!reply || !reply->error.empty()) return current;
    // A wait of zero or less would let Beat send requests without a pause.
    if (reply->refresh <= 0) {
        Debug::LogWarning("heart_beat : refresh " + std::to_string(reply->refresh) + " is out of range, keeping " +
                          std::to_string(static_cast<int>(current)) + " s");
        return current;
    }
    return static_cast<float>(reply->refresh);
}

engine::Routine PlayerHeartbeat::Beat() {
    for (;;) {
        engine::WebForm form;
        form.AddField("userID", ConfigFile::UserId());
        form.AddField("bundle", GameConfig::bundleIdentifier());
        auto request = RequestManager::Get(ConfigFile::InformationServer() + "heart_beat.jsp", form);
        co_await request->Send();
        interval = NextInterval(interval, request->error(), request->text());
        co_await engine::WaitForSeconds(interval);
    }
}
