// The full replay: the clock at the chosen speed, the seek that moves every action to a
// clock, the start of a loaded recording and the download of another player's one.
#include <cmath>
#include <limits>

#include "core/ConfigFile.h"
#include "core/Crc32.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "platform/RoomClient.h"
#include "race_view/hud/TakeThings.h"
#include "replay/FullReplayGUI.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/GameSessionUtil.h"
#include "replay/MatchHistoryGUI.h"
#include "replay/ReplayHistory.h"
#include "replay/SessionFlowActions.h"
#include "ui/GuiManager.h"

namespace {

// Gap kept between a rewind and the start of the replay: with startTime 5, a rewind to 2 lands on
// 5.01.
constexpr float kStartMargin = 0.01f;
// Fallback for lastTime when the list has no action to give an end; it is so large that the cap in
// UpdateFullReplay does not bite at ordinary clock values.
constexpr double kNoEnd = 2147483648.0;

// Index and node of the first affected record at t, from the head; the head when none.
std::pair<std::size_t, ActionList::iterator> FirstAffected(ActionList& list, float t) {
    std::size_t i = 0;
    for (auto it = list.begin(); it != list.end(); ++it, ++i) {
        const GameAction& a = **it;
        // A t between two records picks the next one. With records 0-1, 2-4 and 5-6, t = 3 gives
        // index 1 and t = 4.5 gives index 2.
        if ((a.TimeStart <= t && t <= a.TimeEnd) || a.TimeStart >= t) return {i, it};
    }
    return {0, list.begin()};
}

// Index and node of the last affected record at t, from the tail; the tail when none.
std::pair<std::size_t, ActionList::iterator> LastAffected(ActionList& list, float t) {
    std::size_t i = list.size();
    for (auto it = list.end(); it != list.begin();) {
        --it;
        --i;
        const GameAction& a = **it;
        // The mirror case: for the same records, t = 4.5 gives index 1, the record already behind
        // the clock. Seek relies on this difference to notice a gap.
        if (a.TimeEnd <= t || a.TimeStart <= t) return {i, it};
    }
    // std::prev needs a non-empty list, so Seek turns away an empty one before it calls this.
    return {list.size() - 1, std::prev(list.end())};
}

// The null and empty tests must come first, as front() and back() need an element. The two clocks
// tested here become startTime and lastTime; a value that is not finite would spoil the clamps in
// UpdateFullReplay. PlayFullReplay uses the initialisation record without a null test because of
// this check.
bool Showable(const GameSessionData* data) {
    if (!data || data->actions.empty()) return false;
    if (!GameSessionUtil::GetFirstAction<SessionInitializeAction>(&data->actions)) return false;
    return std::isfinite(data->actions.front()->TimeStart) && std::isfinite(data->actions.back()->TimeEnd);
}

} // namespace

GameSession* GameManager::MainSession() {
    if (TakeThings* things = TakeThings::instance.get(); things && things->mainSession) return things->mainSession.get();
    return GameSession::Instance.get();
}

void GameManager::Seek(float time) {
    GameSession* session = MainSession();
    // Reset before the early returns, so a seek that does nothing reports 0 visits.
    lastSeekVisits = 0;
    if (!session) return;
    const float old = session->currentTime;
    // Only a rewind is clamped here; the upper limit lastTime is applied by UpdateFullReplay, not
    // by this method.
    if (time < old) time = std::max(time, startTime + kStartMargin);
    if (!IsFullReplay || time == old || session->actions.empty()) return;
    // The clock moves before the range is checked, so time also passes where no record is
    // affected.
    session->currentTime = time;
    const bool forward = time > old;
    ActionList& list = session->actions;
    const auto first = forward ? FirstAffected(list, old) : LastAffected(list, old);
    const auto last = forward ? LastAffected(list, time) : FirstAffected(list, time);
    // The indices cross when both clocks lie in one gap. Going from 4.2 to 4.8 between records 2-4
    // and 5-6 gives first 2 and last 1, so there is nothing to visit.
    if (forward ? first.first > last.first : first.first < last.first) return;
    // Walks from first to last, both included: the stop test comes after the visit and before the
    // step. The clock is read again for each record, so a change made to it during a visit reaches
    // the next one.
    for (auto it = first.second;;) {
        (*it)->Seek(session, forward, session->currentTime);
        ++lastSeekVisits;
        if (it == last.second) break;
        if (forward) {
            if (++it == list.end()) break;
        } else {
            // Tested before the decrement, because stepping back from begin() is invalid.
            if (it == list.begin()) break;
            --it;
        }
    }
}

void GameManager::UpdateFullReplay(GameSession* main) {
    const float step = engine::Time::deltaTime() * main->speed;
    main->deltaTime = step;
    // At the end the target equals the current clock and Seek returns at once, so the replay rests
    // there: with lastTime 90, a clock of 89.99 and a step of 0.02 give 90, and so does the next
    // frame.
    float target = std::min(main->currentTime + step, lastTime);
    // PlayFullReplay leaves the clock at 0, so for a recording that starts at 12 the first update
    // jumps straight to 12.
    target = std::max(target, startTime);
    Seek(target);
}

void GameManager::ShowFullReplay(std::shared_ptr<GameSessionData> data, bool allowLike) {
    FullReplayGUI::allowLike = allowLike;
    // Kept even when the recording is refused below. It shares the object with the playback, so
    // the goal cut made in PlayFullReplay shows here too.
    lastReplayData = data;
    lastRealTimeUpdate = engine::Time::realtimeSinceStartup();
    if (!Showable(data.get())) {
        Debug::LogError("start action is null ???, no actions in replay");
        GuiManager::ShowCustomMessage("replay is not valid");
        return;
    }
    startTime = data->actions.front()->TimeStart;
    PauseReplay = false;
    // Stops an earlier playback that still waits for its scene, which would otherwise fill the
    // session after this one. It covers the manager's other routines as well, so DownloadReplay
    // calls this method as its last step.
    StopAllRoutines();
    StartRoutine(PlayFullReplay(std::move(data)));
}

engine::Routine GameManager::PlayFullReplay(std::shared_ptr<GameSessionData> data) {
    IsFullReplay = true;
    if (platform::RoomClient* client = platform::RoomClient::Game(); client && client->IsConnected()) client->Disconnect();
    switchToBallDone = false;
    const auto init = GameSessionUtil::GetFirstAction<SessionInitializeAction>(&data->actions);
    if (engine::SceneManager::GetActiveScene().name() != init->Scene) {
        GuiManager::ShowProgress("loading replay");
        engine::SceneManager::LoadScene(init->Scene);
        // The session is looked up only after this wait, so that it is the one of the newly loaded
        // scene.
        co_await engine::NextFrame();
        GuiManager::DestroyLastProgress();
    } else if (ReplayHistory::instance && MatchHistoryGUI::instance) {
        // Played from the match history over its own scene: the history gives way to the player.
        engine::Destroy(MatchHistoryGUI::instance->gameObject());
    }
    if (GameSession* session = MainSession()) {
        session->Clear();
        // Must precede SetTo, which copies the actions. Showing the same data again is harmless,
        // since goals already cut to 3.5 s move nothing.
        data->RemoveInReplayReplaies();
        data->SetTo(*session);
        session->currentTime = 0.0f;
        // Read after the cut, which moves the end: a goal from 10 to 20 in a recording that ends
        // at 60 leaves an end of 53.5.
        lastTime = data->actions.empty() ? static_cast<float>(kNoEnd) : data->actions.back()->TimeEnd;
    } else {
        Debug::LogError("no session to show the replay in");
    }
}

void GameManager::ShowFullReplay(const std::string& profileId, int replayHash, bool allowLike) {
    Debug::Log("ShowFullReplay " + profileId + " " + std::to_string(replayHash));
    fullReplayCalls.push_back({profileId, replayHash, allowLike});
    if (GameManager* manager = Instance()) manager->StartRoutine(manager->DownloadReplay(profileId, replayHash, allowLike));
}

// The parameters are taken by value because the routine outlives the call that started it, and
// references to the caller's strings could dangle.
engine::Routine GameManager::DownloadReplay(std::string userId, std::int32_t crc, bool allowLike) {
    // An id without the marker is completed with this game's bundle id, as "42" to
    // "42_#$_com.game"; an id that has the marker is sent unchanged.
    if (userId.find("_#$_") == std::string::npos) userId += "_#$_" + GameConfig::bundleIdentifier();
    engine::WebForm form;
    form.AddField("userID", userId);
    form.AddField("crc", std::to_string(crc));
    const std::string url = ConfigFile::SERVER_URL() + "get_replay.jsp";
    auto request = RequestManager::Get(url, form);
    if (request) {
        request->SetMaxBodyBytes(kMaxDownload);   // a larger body fails the request
        co_await request->Send();
    }
    if (!request || !request->error().empty()) {
        Debug::LogError((request ? request->error() : std::string("no request")) + " when requesting " + url +
                        " userId : " + userId + ", crc : " + std::to_string(crc));
    } else if (request->bytes().size() > kMaxDownload) {
        Debug::LogError("replay of " + std::to_string(request->bytes().size()) + " bytes is over the limit, not shown");
    } else {
        auto data = std::make_shared<GameSessionData>();
        const std::string& text = request->bytes();
        const std::span<const std::uint8_t> body(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        // A failed read can leave some records in data, so the whole object is dropped, not shown
        // in part.
        if (!data->Read(body.data(), body.size())) {
            Debug::LogError("downloaded replay cannot be read, not shown");
        } else {
            data->crc = ReplayCrc(body);
            if (data->crc != crc) Debug::LogError("crc are not same, it is different");
            ShowFullReplay(data, allowLike);
        }
    }
}
