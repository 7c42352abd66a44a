/*
 * Polls the server for the current competition and turns its replies into a countdown, a rank
 * label and the data behind the competition board. Poll reads a reply, SetCompetitionTime copies
 * its times into static fields, and OnFrame redraws the countdown from them between polls. Server
 * time is the device clock plus the offset measured at the last good reply. The times, the offset
 * and the last reply are static, so they outlive a single component and a new one can show them
 * before its own first reply. OnClick works from that last reply and sends no request.
 */
#include "rankings/CompetitionManager.h"

#include <limits>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/WallClock.h"
#include "platform/RoomClient.h"
#include "rankings/CompetitionBoard.h"
#include "ui/Translations.h"
#include "ui/GuiManager.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

std::optional<Get_competition_2Reply> CompetitionManager::lastSuccees;
std::int64_t CompetitionManager::startCompetitionTime = 0;
std::int64_t CompetitionManager::endCompetitionTime = 0;
std::int64_t CompetitionManager::lastServerTime = 0;
std::int64_t CompetitionManager::serverTimeDiffrent = 0;
bool CompetitionManager::serverTimeFetched = false;
double CompetitionManager::HttpTimeoutSeconds = 15.0;

namespace {

constexpr const char* kStoreKey = "get_competition_2";
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Callers compute in 128 bits and clamp here, so a sum, difference or product beyond the 64-bit
// range ends at the nearest limit instead of overflowing, which is undefined for signed integers.
// kMax + 1 gives kMax.
std::int64_t Saturate(__int128 value) {
    if (value > kMax) return kMax;
    if (value < kMin) return kMin;
    return static_cast<std::int64_t>(value);
}

// The clamp matters because Moment can hand in kMin: 5 - kMin does not fit in 64 bits and becomes
// kMax.
std::int64_t Difference(std::int64_t a, std::int64_t b) {
    return Saturate(static_cast<__int128>(a) - static_cast<__int128>(b));
}

// Times not above 0 count as the earliest possible time.
std::int64_t Moment(std::int64_t t) { return t > 0 ? t : kMin; }

std::string Part(std::int64_t value, const char* unit) {
    return " " + std::to_string(value) + unit;
}

// Both timeouts are read at each post, so a changed HttpTimeoutSeconds applies from the next
// request on.
std::shared_ptr<engine::WebRequest> Post(const engine::WebForm& form) {
    auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "get_competition_2.jsp", form);
    request->SetTimeout(CompetitionManager::HttpTimeoutSeconds);
    request->SetConnectTimeout(CompetitionManager::HttpTimeoutSeconds);
    return request;
}

void Store(const std::string& line) {
    EncryptedPlayerPrefs::SetString(kStoreKey, line);
    EncryptedPlayerPrefs::Save();
}

} // namespace

CompetitionManager::CompetitionManager() { RegisterMessage("OnClick", &CompetitionManager::OnClick); }

// Until a reply has set the offset, the room's clock stands in, scaled by 1000 to milliseconds.
// With no room either the result is 0, which CountdownText treats as the earliest possible time.
std::int64_t CompetitionManager::ServerTime() {
    if (serverTimeFetched)
        return Saturate(static_cast<__int128>(engine::WallClock::EpochMilliseconds()) + serverTimeDiffrent);
    const auto* room = platform::RoomClient::Game();
    return room ? static_cast<std::int64_t>(room->ServerTime() * 1000.0) : 0;
}

// One millisecond is 10000 ticks of 100 nanoseconds.
std::int64_t CompetitionManager::ServerTimeTicks() { return Saturate(static_cast<__int128>(ServerTime()) * 10000); }

// Each unit is the whole-second count divided down and reduced by the next larger unit. 173709000
// ms is 173709 s: 2 days, 48 % 24 = 0 hours, 2895 % 60 = 15 minutes and 9 seconds. Milliseconds
// below a full second are dropped.
std::string CompetitionManager::SpanText(std::int64_t ms) {
    const std::int64_t seconds = ms / 1000;
    return Part(seconds / 86400, "d") + Part(seconds / 3600 % 24, "h") + Part(seconds / 60 % 60, "m") +
           Part(seconds % 60, "s");
}

// The start belongs to the running phase and the end does not: now == start shows the time left,
// now == end shows "Results". A start and end of -1 both become kMin, so no time lies before them
// and the text is "Results" too.
std::string CompetitionManager::CountdownText(std::int64_t now, std::int64_t start, std::int64_t end) {
    now = Moment(now);
    start = Moment(start);
    end = Moment(end);
    if (now < start) return "Starts in:" + SpanText(Difference(start, now));
    if (now < end) return SpanText(Difference(end, now));
    return "Results";
}

std::string CompetitionManager::updateCompetitionTime() {
    return CountdownText(ServerTime(), startCompetitionTime, endCompetitionTime);
}

void CompetitionManager::OnCreate() {
    if (rankLabel) rankLabel->SetTextKey("Rank :0");
}

void CompetitionManager::OnStart() { StartRoutine(Poll()); }

// The flag is checked first because without a measured offset the stored times have no clock to be
// compared with.
void CompetitionManager::OnFrame() {
    if (serverTimeFetched && infoLabel) infoLabel->SetTextKey(updateCompetitionTime());
}

void CompetitionManager::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(infoLabel);
    map.Remap(competetionImage);
    map.Remap(rankLabel);
}

// The fields change together or not at all: a reply with one unreadable time returns before the
// first assignment.
void CompetitionManager::SetCompetitionTime(const Get_competition_2Reply& reply) {
    const auto times = ReadCompetitionTimes(reply);
    if (!times) return;   // the reader refuses such replies
    startCompetitionTime = times->start;
    endCompetitionTime = times->end;
    lastServerTime = times->now;
    imageUrl = reply.Detail.ImageURL;
    if (PlayerPrefsWrapper::GetString("LastCompetetionImage", "") != imageUrl)
        PlayerPrefsWrapper::SetString("LastCompetetionImage", imageUrl);
    // With a server time of 10000 and a device clock of 7000 the offset is 3000; when the device
    // clock reaches 8000, ServerTime gives 11000.
    serverTimeDiffrent = Difference(lastServerTime, engine::WallClock::EpochMilliseconds());
    if (competetionImage) competetionImage->gameObject()->SetActive(true);
    if (infoLabel) infoLabel->gameObject()->SetActive(true);
    if (rankLabel) rankLabel->SetTextKey(Translations::Get("Rank: _s" + std::to_string(reply.Rank) + "s_"));
    serverTimeFetched = true;
}

// A transport error or an unreadable reply ends the loop for this component, and OnStart is what
// starts it. A readable reply that carries an Error changes nothing and is followed by the normal
// wait and another try.
engine::Routine CompetitionManager::Poll() {
    while (true) {
        engine::WebForm form;
        form.AddField("list", 1);
        form.AddField("version", 2);
        form.AddField("userID", ConfigFile::UserId());
        form.AddField("accessToken", ConfigFile::UserToken());
        form.AddField("bundle", GameConfig::bundleIdentifier());
        auto request = Post(form);
        co_await request->Send();
        if (!request->error().empty()) {
            Debug::LogError("get_competition_2 : " + request->error());
            co_return;
        }
        const std::string line = FirstLine(request->text());
        const auto reply = ReadCompetitionReply(line, true);
        if (!reply) {
            Debug::LogError("get_competition_2 : the reply does not read; polling ends");
            co_return;
        }
        if (reply->Error.empty()) {
            // Kept even when no competition is running, since OnClick can still open the board
            // with the listed ids.
            lastSuccees = *reply;
            SetCompetitionTime(*reply);
            if (reply->Detail.Start != "-1") {
                Store(line);
            } else if (reply->list.empty()) {
                Debug::LogError("get_competition_2 : no competition is running and none is listed");
            } else {
                // With nothing running, the last listed id is asked for, so that the stored line
                // describes that competition. The times and rank on screen stay those of the first
                // reply.
                form.AddField("id", reply->list.back());
                form.AddField("bundle", GameConfig::bundleIdentifier());
                auto followUp = Post(form);
                co_await followUp->Send();
                if (!followUp->error().empty()) {
                    Debug::LogError("get_competition_2 : " + followUp->error());
                    co_return;
                }
                const std::string last = FirstLine(followUp->text());
                // Only stored: its times are never read.
                const auto lastReply = ReadCompetitionReply(last, false);
                if (!lastReply) {
                    Debug::LogError("get_competition_2 : the reply does not read; polling ends");
                    co_return;
                }
                // A reply with an Error is not stored, so the line saved earlier remains.
                if (lastReply->Error.empty()) Store(last);
            }
        }
        co_await engine::WaitForSeconds(kPollSeconds);
    }
}

void CompetitionManager::OnClick() {
    if (!lastSuccees) return;
    const bool running = lastSuccees->Detail.Start != "-1";
    if (lastSuccees->list.empty() && !running) {
        Debug::LogError("no competition found");
        return;
    }
    auto* screen = GuiManager::SetGui("CompetitionBoard", "");
    auto* board = screen ? screen->GetComponentInChildren<CompetitionBoard>(true) : nullptr;
    if (!board) {
        Debug::LogError("CompetitionBoard : the screen has no board");
        return;
    }
    // The list is assigned afresh on every click before the running competition's ID is appended,
    // and lastSuccees->list itself is not extended, so repeated clicks do not pile up ids.
    board->AllCompetitionID = lastSuccees->list;
    if (running) {
        board->Current = lastSuccees;
        board->Last = lastSuccees;
        board->AllCompetitionID.push_back(lastSuccees->Detail.ID);
    }
}

void CompetitionManager::ResetForTests() {
    lastSuccees.reset();
    startCompetitionTime = endCompetitionTime = lastServerTime = serverTimeDiffrent = 0;
    serverTimeFetched = false;
    HttpTimeoutSeconds = 15.0;
}
