// The online step of the session: heartbeat and hand-over, the master's clock, extra time,
// game over, the room block near the end and the automatic restart.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Debug.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "menus/SoundManager.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "profile/GameData.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "session/GameSession.h"
#include "ui/GuiManager.h"

namespace {

using platform::ActorRef;
using Target = platform::RoomClient::Target;

// The network clock's seconds wrap with its 32-bit milliseconds.
constexpr double kClockPeriod = 4294967.296;

platform::RoomClient* Client() { return platform::RoomClient::Game(); }

float Now() { return engine::Time::realtimeSinceStartup(); }

// now - then on the wrapping clock, in (-period/2, period/2].
double Age(double now, double then) {
    // fmod leaves a value strictly within one period of zero, so one correction is enough. With
    // now = 10 and then = 4294960 the difference is -4294950, and adding the period gives an age
    // of 17.296 s across the wrap.
    double d = std::fmod(now - then, kClockPeriod);
    if (d > kClockPeriod / 2) d -= kClockPeriod;
    if (d <= -kClockPeriod / 2) d += kClockPeriod;
    return d;
}

std::int32_t TruncToInt32(float v) {
    // Casting a float outside the int range is undefined, so the ends are handled first and NaN
    // goes to the minimum. 2147483647.0f rounds up to 2^31, hence >= in the next test. Other
    // values lose their fraction: 59.9 gives 59.
    if (std::isnan(v) || v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

std::string IdOf(const platform::RoomPlayer& p) { return PropertyOr<std::string>(p.customProperties, "ID", ""); }

} // namespace

// Sends a named call through this object's network view. The name and the order and types of args
// must match what ListenToRoomCalls registers. Without a client or a view the call is dropped
// silently.
void GameSession::Call(const std::string& method, platform::RoomArray args) {
    platform::RoomClient* client = Client();
    auto* view = gameObject()->GetComponent<platform::NetworkView>();
    if (client && view) client->Call(view->view, method, Target::All, std::move(args));
}

// The online step: heartbeat first, then nothing more until the start countdown is done, then the
// match clock, and after game over a once-a-second notice from the master.
void GameSession::updateMultiplayer() {
    platform::RoomClient* client = Client();
    if (!client) return;
    if (!syncMyScoreCreated) {
        // Set before the start so the routine is launched once per session object, not on each
        // step.
        syncMyScoreCreated = true;
        StartRoutine(syncMyScore());
    }
    const float dt = engine::Time::deltaTime();
    if (client->IsMasterClient()) {
        updateRoomTimeElapsed += dt;
        if (updateRoomTimeElapsed > 5.0f) {
            updateRoomTimeElapsed = 0.0f;
            // Every 5 seconds the master stores the remaining time in the room, but only while
            // more than 120 seconds are left.
            if (gameTime() > 120.0f) submitGameTime();
        }
    }
    // Called ahead of the countdown check, so the heartbeat and the watch on the master also run
    // before the match starts.
    UpdateServerTime();
    const float now = Now();
    if (!goCounterDone) {
        // Dragging lastTime along during the countdown keeps elapsed near zero when play begins;
        // otherwise the first tick would take the whole countdown off the clock.
        startTime = lastTime = now;
        return;
    }
    updatePingElapsed += dt;
    if (updatePingElapsed > 3.0f) {
        updatePingElapsed = 0.0f;
        if (client->InRoom())
            client->SetPlayerProperties(client->LocalPlayer().actor,
                                        {{std::string("ping"), static_cast<std::int32_t>(client->RoundTripTime())}});
        updateTeamRank();
    }
    const float elapsed = now - lastTime;
    if (!isGameOver) {
        // The clock is only peeked at here; updateTick commits it when the whole second changes.
        // With 90.2 left, an elapsed of 0.1 still gives 90, while 0.3 gives 89 and triggers a tick
        // that stores 89.9.
        const std::int32_t n = TruncToInt32(gameTime() - elapsed);
        if (n != oldGameTime) {
            oldGameTime = n;
            updateTick(elapsed);
        }
        return;
    }
    if (elapsed >= 1.0f) {
        // After game over lastTime no longer serves the clock and paces this notice instead.
        // Receivers use it to detect a second master.
        lastTime = now;
        if (client->IsMasterClient()) Call("IAmMasterHere", {ActorRef{client->LocalPlayer().actor}});
    }
}

void GameSession::updateTick(float elapsed) {
    platform::RoomClient* client = Client();
    // A goal holds the clock until its replay window plus one second has passed: with a goal at 40
    // and windows of 3 and 2, time resumes after 46. lastTime still moves on below, so the held
    // seconds aren't charged later.
    if (!isReplayPlaying && currentTime > lastGoalTime + replayTimeBeforeGoal + replayTimeAfterGoal + 1.0f)
        SetTime(gameTime() - elapsed);
    lastTime = Now();
    const bool master = client && client->IsMasterClient();
    if (master) {
        const ActorRef me{client->LocalPlayer().actor};
        // Checked ahead of the clock, so an abandoned match ends however much time is left.
        if (CheckTeamSurrender()) {
            GuiManager::ShowCustomLabelMesasge("Other Team has left!", engine::Color(1, 0, 0, 1));
            GameOverStep();
        } else if (gameTime() > 0.0f) {
            // The network time goes along so receivers can subtract the time the message spent
            // travelling.
            Call("updateTimer", {gameTime(), me, NetworkTime()});
            fillTimeLabel(gameTime());
        } else {
            Call("updateTimer", {0.0f, me, NetworkTime()});
            std::int32_t red = 0, blue = 0;
            calculateTeamScores(red, blue);
            // The count lives in the room, not in this object, so a client that becomes master
            // later sees that extra time was given. A draw earns it once; the next expiry ends the
            // match whatever the score.
            const std::int32_t given = room ? room->extraTimeAdded : 0;
            if (red == blue && given < 1) {
                client->SetRoomProperties({{std::string("extraTimeAdded"), given + 1}});
                Call("AddExtraTime", {});
            } else {
                GameOverStep();
                fillTimeLabel(0.0f);
            }
        }
        // In the last minute the room is marked blocked. roomStopped keeps this client from
        // writing it each tick, and the room's own flag keeps a new master from writing it again.
        if (gameTime() < 60.0f && !roomStopped && !(room && room->sessionIsBlocked)) {
            client->SetRoomProperties({{std::string("sessionIsBlocked"), true}}, NetworkLobby::wf);
            roomStopped = true;
        }
    } else {
        fillTimeLabel(gameTime() > 0.0f ? gameTime() : 0.0f);
    }
    // The match may have ended during the master's branch above, and then neither the warning nor
    // the half-time sound may start.
    if (isGameOver) return;
    const float t = gameTime();
    // The warning runs in the range above 0 up to 15 seconds. A clock set back above 15 stops it,
    // and it can start again on the next way down.
    if (t <= 0.0f) {
        if (warningStarted) StopWarning();
    } else if (t <= 15.0f) {
        if (!warningStarted) StartWarning();
    } else if (warningStarted) {
        StopWarning();
    }
    // halfTime lets the sound queue once: a 300 second match triggers it on the first tick at or
    // below 150.
    if (!halfTime && t <= totalMultiplayerGameTime * 0.5f) {
        halfTime = true;
        SoundManager* sound = SoundManager::Instance.get();
        if (sound && !sound->IsAudioPlaying(sound->GameHalfTime)) sound->AddToQueue(sound->GameHalfTime);
    }
}

void GameSession::GameOverStep() {
    // The room's GameTime is put back to the full match length, replacing the last remaining time
    // that submitGameTime stored.
    if (platform::RoomClient* client = Client(); client && client->InRoom())
        client->SetRoomProperties({{std::string("GameTime"), totalMultiplayerGameTime}}, NetworkLobby::wf);
    Call("ShowGameOver", {});
}

void GameSession::submitGameTime() {
    platform::RoomClient* client = Client();
    if (client && client->InRoom()) client->SetRoomProperties({{std::string("GameTime"), TruncToInt32(gameTime())}});
}

void GameSession::SubmitServerTime() {
    platform::RoomClient* client = Client();
    if (!client || !client->InRoom()) return;
    const double seconds = client->ServerTime();
    // Casting a double beyond the int64 range is undefined, so values close to the limit of about
    // 9.22e18 are capped. The value has to go out as an int64, since readers ignore ServerTime of
    // another type.
    const auto value = seconds >= 9.2e18 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(seconds);
    serverTimeChange_.Set(std::string("ServerTime"), value);
    client->SetPlayerProperties(client->LocalPlayer().actor, serverTimeChange_);
}

// A dead-master check without a central judge. Each client in the room stamps its own properties
// with the server time about once a second; the others compare the master's stamp with the clock
// and appoint a successor once it is too old.
void GameSession::UpdateServerTime() {
    if (GameManager::IsFullReplay) return;
    const float now = Now();
    if (now - lastSubmitTime < 1.0f) return;
    // Recorded before the room checks, so a failed attempt also waits a second before the next.
    lastSubmitTime = now;
    platform::RoomClient* client = Client();
    if (!client || !client->InRoom()) return;
    SubmitServerTime();
    const std::int32_t masterActor = client->MasterActor();
    // A working master has nothing to check beyond its own stamp.
    if (client->IsMasterClient() && masterActor != 0) return;
    platform::RoomPlayer* master = masterActor != 0 ? client->Player(masterActor) : nullptr;
    if (!master) {
        Debug::Log("master client is null");
        return;
    }
    const PropertyValue* masterTime = master->customProperties.Find("ServerTime");
    if (!masterTime || !std::holds_alternative<std::int64_t>(*masterTime)) {
        Debug::Log("masterClient does not has ServerTime");
        return;
    }
    const auto network = static_cast<std::int64_t>(client->ServerTime());
    const std::int64_t then = std::get<std::int64_t>(*masterTime);
    // Both values are whole seconds. At network time 1000 a stamp of 995 is 5 old and the master
    // stays; a stamp of 994 reaches 6 and the hand-over begins.
    if (Age(static_cast<double>(network), static_cast<double>(then)) < 6.0) return;
    Debug::Log("Master Server Is Dead master name is " + master->nickname + " master server time is " +
               std::to_string(then) + " server time is " + std::to_string(network));
    // Oldest first, by age on the wrapping clock (ascending "ServerTime" while it does not wrap).
    auto players = NetworkLobby::GetPlayersSortedByServersTimes();
    auto ageOf = [&](const platform::RoomPlayer* p) {
        return Age(static_cast<double>(network),
                   static_cast<double>(PropertyOr<std::int64_t>(p->customProperties, "ServerTime", 0)));
    };
    // Whole-second stamps often tie, and the stable sort then keeps the order the lobby helper
    // returned.
    std::stable_sort(players.begin(), players.end(),
                     [&](const platform::RoomPlayer* a, const platform::RoomPlayer* b) { return ageOf(a) > ageOf(b); });
    for (platform::RoomPlayer* p : players) {
        const PropertyValue* t = p->customProperties.Find("ServerTime");
        if (!t || !std::holds_alternative<std::int64_t>(*t)) {
            Debug::Log(" player " + p->nickname + " does not has server time ");
            continue;
        }
        // Takes the oldest stamp that is still at most 4 seconds old: ages 7, 4 and 1 pick the 4.
        // The silent master, at 6 or more, cannot be chosen again.
        if (ageOf(p) > 4.0) continue;
        client->SetMasterClient(p->actor);
        Debug::Log("Switch master server to " + p->nickname + " ID " + IdOf(*p));
        return;
    }
}

void GameSession::updateTimer(float tLeft, std::int32_t sender, float masterTime) {
    // A NaN would pass through the clamp below and spoil the clock, so the whole message is
    // refused.
    if (!std::isfinite(tLeft) || !std::isfinite(masterTime)) {
        Debug::LogError("updateTimer refused: a time that is not a number");
        return;
    }
    platform::RoomClient* client = Client();
    if (client && !client->IsMasterClient()) {
        // The sender's clock has run on while the message travelled: 60 left, sent at 100.0 and
        // read at 100.2, becomes 59.8. The clamp ignores negative delays and takes off 5 seconds
        // at most.
        const float transit = std::clamp(NetworkTime() - masterTime, 0.0f, 5.0f);
        SetTime(tLeft - transit);
        // The new value is valid as of now; keeping the old lastTime would subtract the same
        // seconds a second time.
        lastTime = Now();
    }
    // The master skips the time itself but still checks who sent it, because a timer from another
    // actor means two clients act as master.
    checkForTowMaster(sender);
}

void GameSession::IAmMasterHere(std::int32_t sender) {
    platform::RoomClient* client = Client();
    platform::RoomPlayer* p = client ? client->Player(sender) : nullptr;
    const std::string nick = p ? p->nickname : "";
    Debug::Log("I am master here " + nick + " ID: " + (p ? IdOf(*p) : "") + " of session " + gameObject()->name());
    checkForTowMaster(sender);
}

// Settles a double master. Each side runs this on the other's message and both compare the same
// two IDs, so they reach the same answer: the ID that sorts first wins. The comparison is by text,
// so "12" beats "9".
void GameSession::checkForTowMaster(std::int32_t sender) {
    platform::RoomClient* client = Client();
    if (!client || !client->IsMasterClient() || sender == client->LocalPlayer().actor) return;
    platform::RoomPlayer* other = client->Player(sender);
    if (!other) return;
    platform::RoomPlayer& me = client->LocalPlayer();
    Debug::Log("There is tow master client " + other->nickname + " and " + me.nickname);
    std::vector<std::string> ids;
    for (platform::RoomPlayer* p : {other, &me}) {
        if (p->customProperties.Contains("ID"))
            ids.push_back(IdOf(*p));
        else
            Debug::Log(p->nickname + " has no ID");
    }
    // With no ID on either side there is nothing to compare, and the master stays as it is. With
    // one ID, its holder wins.
    if (ids.empty()) return;
    std::sort(ids.begin(), ids.end());
    if (other->customProperties.Contains("ID") && ids.front() == IdOf(*other)) {
        client->SetMasterClient(sender);
        Debug::Log("change master to " + other->nickname + " ID: " + IdOf(*other));
    } else {
        Debug::Log("keep me " + IdOf(me) + " " + me.nickname + " as master");
    }
}

void GameSession::fixMaster() {
    platform::RoomClient* client = Client();
    if (!client || client->MasterActor() == 0) return;
    // Copies the service's choice of master into the session's own player entries; with no master
    // known, the old flags stay.
    for (const auto& p : playerList)
        if (p) p->isMasterClient = p->id == client->MasterActor();
}

// True when the side that should oppose has no player left in the room. Only the master gets a
// real answer; on other clients it is false, so they never end a match by this test.
bool GameSession::CheckTeamSurrender() {
    platform::RoomClient* client = Client();
    if (!client || !client->IsMasterClient()) return false;
    const std::string red = PropertyOr<std::string>(client->RoomProperties(), "RedTeamName", "");
    const std::string blue = PropertyOr<std::string>(client->RoomProperties(), "BlueTeamName", "");
    auto nobodyOn = [&](std::int32_t team) {
        for (platform::RoomPlayer* p : client->Players())
            if (PropertyOr<std::int32_t>(p->customProperties, "FootballTeam", 0) == team) return false;
        return true;
    };
    // Equal names, including two missing ones, give no basis for a surrender.
    if (red == blue) return false;
    if (red.empty()) return nobodyOn(2);
    if (blue.empty()) return nobodyOn(1);
    const std::int32_t mine = PropertyOr<std::int32_t>(client->LocalPlayer().customProperties, "FootballTeam", 0);
    // With both teams named, the master looks at the side opposite its own. A master on neither
    // side falls into the second case and checks team 1.
    return nobodyOn(mine == 1 ? 2 : 1);
}

engine::Routine GameSession::AutoRestart() {
    if (CheckTeamSurrender()) co_return;
    for (;;) {
        // The caller sets restartCounter first. From 15, the values 14 down to 0 are sent one
        // second apart, and the reset goes out 15 seconds after the start.
        --restartCounter;
        Call("UpdateRestartCounter", {restartCounter});
        co_await engine::WaitForSecondsRealtime(1.0f);
        if (restartCounter > 0) continue;
        // A side may have emptied during the countdown, so the teams are checked again before the
        // restart.
        if (CheckTeamSurrender()) co_return;
        platform::RoomClient* client = Client();
        if (client) Call("ResetMultiLevel", {ActorRef{client->LocalPlayer().actor}, NetworkTime()});
        co_return;
    }
}

// The sending half: only an online master may ask for a restart. The overload with arguments below
// does the work on each receiver.
void GameSession::ResetMultiLevel() {
    platform::RoomClient* client = Client();
    if (!client || !client->IsMasterClient() || !isOnline() || GameManager::IsFullReplay) return;
    Call("ResetMultiLevel", {ActorRef{client->LocalPlayer().actor}, NetworkTime()});
}

engine::Routine GameSession::ResetMultiLevel(std::int32_t, float senderTime) {
    if (room) room->RedTeamScore = room->BlueTeamScore = 0;
    const float since = Now() - lastRestartTime;
    // Drops repeated requests, such as a manual restart soon after the automatic one. The time
    // counts from the last restart that got past the wait.
    if (since < 20.0f) {
        Debug::Log("Game already restarted before " + std::to_string(since));
        co_return;
    }
    // Aims at two seconds after sending, so clients restart together: a message that took 0.3 s
    // waits 1.7 s, and one that took 2 s or more starts at once.
    const float wait = 2.0f - std::clamp(NetworkTime() - senderTime, 0.0f, 2.0f);
    if (wait > 0.0f) co_await engine::WaitForSecondsRealtime(wait);
    lastRestartTime = Now();
    // Switching the session off before the reset also ends a second request that waited alongside
    // this one, as long as the session stays off.
    if (!enabled()) co_return;
    SetEnabled(false);
    ++sameLevelRestarts;
    resetSameLevel();
    if (GameData* data = GameData::Current(); data && !data->hasFuel()) GuiManager::ShowNoFuelMessage(gameObject());
}

void GameSession::setTimeLeftTo_10() { timeLeft = 10.0f; }

void GameSession::stopTransmition() {
    platform::RoomClient* client = Client();
    if (!client) return;
    // Stops both directions for the session's group and then pauses the queue; resuming means
    // undoing all three.
    client->SetReceiving(kSessionGroup, false);
    client->SetSending(kSessionGroup, false);
    client->SetQueuePaused(true);
}
