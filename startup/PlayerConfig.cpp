/*
 * Fetches a player's ban information and works out how much of the ban is left. GetPlayerConfig
 * creates an object whose Fetch routine asks the server, sorts the reply with Read, and stores the
 * result in the class-wide fields. Remaining, timeLeft and timeLeftDetail compute from those
 * fields at each call, so their answers shrink as the clock runs.
 */
#include "startup/PlayerConfig.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/ReadReply.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/WallClock.h"
#include "engine/WebRequest.h"
#include "startup/PlayerName.h"

REPLY_RECORD(PlayerConfigReply, banned, message, timeRemain)

void PlayerConfig::GetPlayerConfig(const std::string& playerId) {
    Debug::Log("Starting to get player configs...");
    auto* object = engine::GameObject::Create("PlayerConfig");
    engine::DontDestroyOnLoad(object);
    auto* config = object->AddComponent<PlayerConfig>();
    config->StartRoutine(config->Fetch(playerId));
}

// The whole text must be the number: "1500" gives 1500, while "", "+5", "12x" and values beyond 64
// bits give none. A leading minus is accepted.
std::optional<std::int64_t> PlayerConfig::ParseMilliseconds(const std::string& text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') return std::nullopt;
    auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || text.empty()) return std::nullopt;
    return value;
}

// JSON null is told apart first, because Fetch retries it but gives up on an unreadable reply. The
// reply argument is written only for Record.
PlayerConfig::ReplyKind PlayerConfig::Read(const std::string& text, PlayerConfigReply& reply) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_discarded() && j.is_null()) return ReplyKind::Null;
    auto record = ReadReplyText<PlayerConfigReply>(text);
    if (!record) return ReplyKind::Unreadable;
    reply = *record;
    return ReplyKind::Record;
}

// The id is taken by value so that the routine owns it across its waits and retries.
engine::Routine PlayerConfig::Fetch(std::string playerId) {
    for (;;) {
        engine::WebForm form;
        form.AddField("userID", playerId);
        form.AddField("bundle", GameConfig::bundleIdentifier());
        auto request = RequestManager::Get(ConfigFile::IM_URL() + "get_ban_info.jsp", form);
        co_await request->Send();
        if (!request->error().empty()) {
            Debug::LogError("PlayerConfig " + playerId + " : " + request->error());
            co_await engine::WaitForSeconds(kRetryDelay);
            continue;
        }
        Debug::Log("PlayerConfig " + playerId + " : " + request->text());
        PlayerConfigReply reply;
        const ReplyKind kind = Read(request->text(), reply);
        if (kind == ReplyKind::Null) {
            co_await engine::WaitForSeconds(kRetryDelay);
            continue;
        }
        if (kind == ReplyKind::Unreadable) co_return;   // logged; the object stays
        isBanned = reply.banned;
        message = reply.message;
        auto remain = ParseMilliseconds(reply.timeRemain);
        if (!remain) {
            Debug::LogException("PlayerConfig : timeRemain is not an integer");
            co_return;
        }
        // These two belong together: Remaining subtracts the time since startTime from
        // timeRemaining, so both must be set before timeLeft is logged.
        timeRemaining = *remain;
        startTime = engine::WallClock::Now();
        Debug::Log("timeRemaining : " + timeLeft());
        engine::Destroy(gameObject());
        break;
    }
    // Sent as before, though the object goes at the end of this frame.
    co_await player_name::Fetch(playerId);
}

std::int64_t PlayerConfig::Remaining() {
    const std::int64_t elapsed =
        engine::WallClock::ToEpochMilliseconds(engine::WallClock::Now()) - engine::WallClock::ToEpochMilliseconds(startTime);
    std::int64_t remaining = 0;
    // An overflowing difference is clamped to the end it ran past: the minimum when elapsed is
    // positive, the maximum when the clock was set back.
    if (__builtin_sub_overflow(timeRemaining, elapsed, &remaining))
        return elapsed > 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return remaining;
}

// Each value is the full total in its unit, and only the largest one above zero is shown: 95400000
// ms gives "1 day(s)", 5400000 ms gives "1 hour(s)". Under one second, or once the ban is over,
// the text is empty.
std::string PlayerConfig::timeLeft() {
    const std::int64_t remaining = Remaining();
    const std::int64_t days = remaining / 86400000, hours = remaining / 3600000, minutes = remaining / 60000,
                       seconds = remaining / 1000;
    if (days > 0) return std::to_string(days) + " day(s)";
    if (hours > 0) return std::to_string(hours) + " hour(s)";
    if (minutes > 0) return std::to_string(minutes) + " min(s)";
    if (seconds > 0) return std::to_string(seconds) + " sec(s)";
    return "";
}

// Splits the rest into days, hours and minutes. For 95400000 ms, h is 26.5, so days is 1, inDay
// 2.5, hours 2 and minutes 150 mod 60 = 30, giving "1 day(s)2 hour(s)30 min(s)". Minutes are shown
// even when zero.
std::string PlayerConfig::timeLeftDetail() {
    const double h = static_cast<double>(Remaining()) / 3600000.0;
    const auto days = static_cast<long long>(std::trunc(h / 24.0));
    const double inDay = std::fmod(h, 24.0);
    const auto hours = static_cast<long long>(std::trunc(inDay));
    const auto minutes = static_cast<long long>(std::trunc(std::fmod(inDay * 60.0, 60.0)));
    std::string text;
    if (days > 0) text += std::to_string(days) + " day(s)";
    if (hours > 0) text += std::to_string(hours) + " hour(s)";
    return text + std::to_string(minutes) + " min(s)";
}

void PlayerConfig::ResetForTests() {
    isBanned = false;
    message.clear();
    timeRemaining = 0;
    startTime = engine::DateTime();
}
