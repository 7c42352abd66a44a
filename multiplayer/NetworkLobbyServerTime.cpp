// NetworkLobby: server time and country.
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/GameConfig.h"
#include "core/ReadReply.h"
#include "core/RequestManager.h"
#include "engine/WallClock.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/RoomClient.h"
#include "social/ChatManager.h"

REPLY_RECORD(NetworkLobby::CountryInfoReplay, start_ip, end_ip, rr, assigned, cc, ccc, name)

bool NetworkLobby::serverTimeFetched = false;
// Server time minus the local clock, in milliseconds. It has a meaning only once serverTimeFetched
// is true.
std::int64_t NetworkLobby::serverTimeDiffrent = 0;
std::int64_t NetworkLobby::lastServerTime = 0;

namespace {

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return "";
    // The second search always finds something, because the text is known to hold a non-space
    // character by now.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Sums and products of extreme server times stay at the ends of the 64-bit range.
std::int64_t Saturate(__int128 value) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    if (value > kMax) return kMax;
    if (value < kMin) return kMin;
    return static_cast<std::int64_t>(value);
}

void StartOnController(engine::Routine routine) {
    // Without a lobby instance the routine is dropped and does not run.
    if (NetworkLobby::Instance) NetworkLobby::Instance->StartRoutine(std::move(routine));
}

} // namespace

// Counts from the wall clock's own starting point. SetServerTime folds any difference from the
// server's starting point into the offset, so do not compare this value with server time directly.
std::int64_t NetworkLobby::NowMillSecs() {
    return engine::WallClock::UtcNow().ticks / engine::DateTime::TicksPerMillisecond;
}

std::int64_t NetworkLobby::NowSecs() { return engine::WallClock::UtcNow().ticks / engine::DateTime::TicksPerSecond; }

std::int64_t NetworkLobby::ServerTime() {
    // The sum is made in 128 bits because signed 64-bit overflow is undefined. If the server said
    // 5000 when the local clock read 3000, the offset is 2000, and at local 3500 this returns
    // 5500.
    if (serverTimeFetched) return Saturate(static_cast<__int128>(NowMillSecs()) + serverTimeDiffrent);
    const platform::RoomClient* client = platform::RoomClient::Game();
    // Until the server has answered, the room client's clock in seconds is used, or 0 without a
    // client. The value can therefore jump once the offset is known.
    return client ? static_cast<std::int64_t>(client->ServerTime() * 1000.0) : 0;
}

// One millisecond is 10000 ticks.
std::int64_t NetworkLobby::ServerTimeTicks() { return Saturate(static_cast<__int128>(ServerTime()) * 10000); }

void NetworkLobby::SetServerTime(const std::string& text) {
    std::int64_t ms = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, ms);
    // The whole text must be one number that fits 64 bits: "123abc" stops early and is rejected,
    // and so is a leading space, which is why the caller trims. A rejected text leaves the earlier
    // offset in use.
    if (text.empty() || ec != std::errc() || ptr != end) {
        Debug::LogError("server time is not a number: " + text);
        return;
    }
    lastServerTime = ms;
    serverTimeDiffrent = Saturate(static_cast<__int128>(lastServerTime) - NowMillSecs());
    serverTimeFetched = true;
}

engine::Routine NetworkLobby::getServerTime() {
    engine::WebForm form;
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "get_time.jsp", form);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError(request->error());
        co_await engine::WaitForSeconds(kServerTimeRetry);
        // A retry is a new routine started on the lobby instance, after which this one ends.
        // Without an instance the retries stop.
        StartOnController(getServerTime());
        co_return;
    }
    SetServerTime(Trim(request->text()));
}

engine::Routine NetworkLobby::getMyCountry() {
    std::string country = EncryptedPlayerPrefs::GetString("Country", "");
    // A stored country other than the default flag ends this at once, with no request made.
    while (country.empty() || country == ConfigFile::defaultFlag) {
        engine::WebForm form;
        form.AddField("version", 1);
        form.AddField("bundle", GameConfig::bundleIdentifier());
        auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "get_country.jsp", form);
        co_await request->Send();
        if (!request->error().empty()) {
            Debug::LogError(request->error());
            co_await engine::WaitForSeconds(kCountryRetry);
            continue;
        }
        const std::string text = request->text();
        // Only the first line is parsed. Without a line break, find returns npos and substr keeps
        // the whole text.
        const std::string firstLine = text.substr(0, text.find('\n'));
        auto reply = ReadReplyText<CountryInfoReplay>(firstLine);
        if (!reply) co_return;   // not a country record: nothing is stored
        // Stored before it is checked. An empty or default value does no lasting harm, since the
        // loop condition treats both as unknown and the next start asks again.
        EncryptedPlayerPrefs::SetString("Country", reply->cc);
        if (reply->cc.empty() || reply->cc == ConfigFile::defaultFlag) {
            Debug::LogError("There is problem from server");
            co_return;
        }
        // This also ends the loop, as the value has just been checked to be neither empty nor the
        // default.
        country = reply->cc;
        NumbersPlatesPrefabs::SetDefaultPlate();
        ChatManager::MyCountry = country;
        ChatManager::JoinChannel(country);
    }
}

void NetworkLobby::StartServerTimeAndCountry() {
    // The two routines run independently, so neither waits for the other's retries.
    StartRoutine(getMyCountry());
    StartRoutine(getServerTime());
}

void NetworkLobby::ResetServerTimeForTests() {
    serverTimeFetched = false;
    serverTimeDiffrent = 0;
    lastServerTime = 0;
}
