// The match's shared state in the room: the session view's calls, the player ids of the room,
// player property copies and the room callbacks.
#include <cmath>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/CallRules.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/RoomArgs.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/ObjectActions.h"
#include "replay/PlayerRoomActions.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"

namespace {

using platform::ActorRef;
using platform::KindOf;
using platform::RoomArray;
using Target = platform::RoomClient::Target;

// How many frames a remote ball or car may take to appear before its wait ends.
constexpr int kCreationFrames = 600;

platform::RoomClient* Client() { return platform::RoomClient::Game(); }

using room_args::ActorAt;
using room_args::At;

bool Finite(float v) { return std::isfinite(v); }

std::string ValueText(const PropertyValue& v) {
    // The bool and byte cases must come before the last branch: std::to_string would print a bool
    // as 1 or 0 and doesn't accept a vector. Keys go through here as well, so a numeric key 5
    // compares as "5".
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::monostate>) return "null";
            else if constexpr (std::is_same_v<T, std::string>) return x;
            else if constexpr (std::is_same_v<T, bool>) return x ? "True" : "False";
            else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) return "bytes";
            else return std::to_string(x);
        },
        v);
}

const char* KindText(const PropertyValue& v) {
    // Indexed by the variant's position, so the names must follow the order of PropertyValue's
    // alternatives. A new alternative needs its name in the same place, or the lookup runs past
    // the end.
    static const char* const names[] = {"null", "String", "Int32", "Byte", "Boolean", "Double", "Single", "Int64", "Byte[]"};
    return names[v.index()];
}

std::string TableText(const PropertyTable& t) {
    std::string out = "{";
    for (const auto& e : t) {
        // A length of 1 means only the brace has been written, so the first entry gets no comma:
        // {a=1, b=True}.
        if (out.size() > 1) out += ", ";
        out += ValueText(e.key) + "=" + ValueText(e.value);
    }
    return out + "}";
}

} // namespace

// The shared time base for updateTimer and ResetMultiLevel, where a sender's value is compared
// with the receiver's own. Without a client it is 0.
float GameSession::NetworkTime() {
    platform::RoomClient* client = Client();
    return client ? static_cast<float>(client->ServerTime()) : 0.0f;
}

// Ties the names used by Call to this object's methods. Renaming a call here without changing its
// senders leaves those messages without a handler.
void GameSession::ListenToRoomCalls() {
    auto* view = gameObject()->GetComponent<platform::NetworkView>();
    if (!view) return;
    platform::RoomView& v = view->view;
    CallRules::Apply(v, CallRules::ViewKind::Session);
    // Handlers hold a reference that is tested on each call rather than a bare this, so a message
    // arriving after the session is gone does nothing.
    engine::Ref<GameSession> self(this);
    // kinds gives the argument types in order, and each run function reads them by index; the two
    // lists have to change together.
    auto on = [&](const char* name, std::vector<std::size_t> kinds, std::function<void(GameSession&, const RoomArray&)> run) {
        v.On(name, std::move(kinds), [self, run](const platform::CallInfo&, const RoomArray& args) {
            if (GameSession* s = self.get()) run(*s, args);
        });
    };
    on("InstantiateBallRpc", {KindOf<ActorRef>(), KindOf<std::int32_t>()}, [](GameSession& s, const RoomArray& a) {
        // Started as a routine because creating the ball can take many frames and the message
        // handler can't wait for it.
        s.StartRoutine(s.InstantiateBallRpc(ActorAt(a, 0), At<std::int32_t>(a, 1)));
    });
    on("InstantiateRpc",
       {KindOf<ActorRef>(), KindOf<std::int32_t>(), KindOf<std::string>(), KindOf<platform::RoomVector>(),
        KindOf<platform::RoomRotation>(), KindOf<bool>(), KindOf<std::string>()},
       [](GameSession& s, const RoomArray& a) {
           // Position and rotation arrive as plain network types and are rebuilt here as engine
           // types.
           const auto p = At<platform::RoomVector>(a, 3);
           const auto r = At<platform::RoomRotation>(a, 4);
           s.StartRoutine(s.InstantiateRpc(ActorAt(a, 0), At<std::int32_t>(a, 1), At<std::string>(a, 2),
                                           engine::Vector3(p.x, p.y, p.z), engine::Quaternion(r.x, r.y, r.z, r.w),
                                           At<bool>(a, 5), At<std::string>(a, 6)));
       });
    on("updateTimer", {KindOf<float>(), KindOf<ActorRef>(), KindOf<float>()}, [](GameSession& s, const RoomArray& a) {
        s.updateTimer(At<float>(a, 0), ActorAt(a, 1), At<float>(a, 2));
    });
    on("AddExtraTime", {}, [](GameSession& s, const RoomArray&) { s.AddExtraTime(); });
    on("ShowGameOver", {}, [](GameSession& s, const RoomArray&) { s.ShowGameOver(); });
    on("IAmMasterHere", {KindOf<ActorRef>()}, [](GameSession& s, const RoomArray& a) { s.IAmMasterHere(ActorAt(a, 0)); });
    on("SetPlayerScore", {}, [](GameSession& s, const RoomArray& a) {
        // No kinds are declared for this call, so the length is checked by hand: one leading
        // number plus twelve counters. Fewer than 13 arguments are refused before any index is
        // read.
        if (a.size() < 13) {
            Debug::LogError("SetPlayerScore: " + std::to_string(a.size()) + " arguments, 13 expected");
            return;
        }
        std::vector<std::int32_t> counters;
        for (std::size_t i = 1; i < 13; ++i) counters.push_back(At<std::int32_t>(a, i));
        s.SetPlayerScore(At<std::int32_t>(a, 0), counters);
    });
    // The label names the sender the service stamped, not the name argument.
    v.On("IGotLike", {KindOf<std::string>(), KindOf<std::string>()},
         [](const platform::CallInfo& info, const RoomArray& a) {
             // Registered directly on the view, because the wrapper above does not pass the call's
             // info on. The message goes to the online mode's instance and is dropped when there
             // is none.
             if (InitializeMultiplayerTimeTrialMode* online = InitializeMultiplayerTimeTrialMode::instance.get())
                 online->IGotLike(info.sender, At<std::string>(a, 0), At<std::string>(a, 1));
         });
    on("callUpdateTeamRank", {}, [](GameSession& s, const RoomArray&) { s.callUpdateTeamRank(); });
    on("UpdateRestartCounter", {KindOf<std::int32_t>()},
       [](GameSession& s, const RoomArray& a) { s.UpdateRestartCounter(At<std::int32_t>(a, 0)); });
    on("ResetMultiLevel", {KindOf<ActorRef>(), KindOf<float>()}, [](GameSession& s, const RoomArray& a) {
        const float senderTime = At<float>(a, 1);
        // Checked before the routine starts: a NaN would survive the clamp there, fail the test
        // for a positive wait, and restart this client without the common delay.
        if (!Finite(senderTime)) {
            Debug::LogError("ResetMultiLevel refused: the sender's time is not a number");
            return;
        }
        s.StartRoutine(s.ResetMultiLevel(ActorAt(a, 0), senderTime));
    });
}

// Null outside a room as well as for an unknown id, so callers test the result before use.
platform::RoomPlayer* GameSession::GetPhotonPlayer(std::int32_t playerId) const {
    platform::RoomClient* client = Client();
    return client && client->InRoom() ? client->Player(playerId) : nullptr;
}

platform::RoomPlayer* GameSession::GetPhotonPlayer(const GameSessionPlayer& p) const { return GetPhotonPlayer(p.id); }

void GameSession::SetRoom() {
    if (GameManager::IsFullReplay) return;
    platform::RoomClient* client = Client();
    if (!client || !client->InRoom()) return;
    // The room's state is copied into a snapshot and kept as an action on the session's timeline
    // instead of being set directly. A full replay returns above and adds no such entry.
    auto snapshot = std::make_shared<GameSessionRoom>();
    snapshot->FillFrom(client->RoomName(), static_cast<int>(client->Players().size()),
                       static_cast<std::uint8_t>(client->RoomCapacity()), true, true, client->RoomProperties());
    auto action = std::make_shared<SetRoomAction>();
    action->Room = snapshot;
    // Equal start and end make this an instantaneous event at the current session time. It is
    // listed in actions and also applied at once.
    action->TimeStart = action->TimeEnd = currentTime;
    actions.push_back(action);
    KeepApplyRoutine(action, StartRoutine(action->Apply(this)));
}

void GameSession::FillPhotonPlayers() {
    platform::RoomClient* client = Client();
    if (!client || !client->InRoom()) return;
    std::vector<platform::RoomPlayer> all;
    // Copied by value, so the steps below don't depend on the client's pointers while players are
    // being added.
    for (platform::RoomPlayer* p : client->Players()) all.push_back(*p);
    AddPlayers(all);
    // The order counts: entries are added first, then one is marked as this player's, then teams
    // are assigned.
    SetMyPlayer(client->LocalPlayer().actor);
    for (const auto& p : all) {
        const std::int32_t team = PropertyOr<std::int32_t>(p.customProperties, "FootballTeam", 0);
        // Team 0 stands for no choice yet, and such players are left as AddPlayers made them.
        if (team != 0) SetPlayerTeam(p.actor, static_cast<FootballTeam>(team));
    }
}

// The master publishes one slot per seat, pid1 up to the room's capacity. With capacity 4 and two
// players, pid1 and pid2 carry their IDs and pid3 and pid4 the text "null", which overwrites the
// ID of someone who left.
void GameSession::updateRoomPlayersIDs() {
    platform::RoomClient* client = Client();
    if (!client || !client->IsMasterClient()) return;
    const auto players = client->Players();
    PropertyTable ids;
    for (std::int32_t k = 1; k <= client->RoomCapacity(); ++k) {
        const std::string key = "pid" + std::to_string(k);
        if (k > static_cast<std::int32_t>(players.size())) {
            ids.Set(key, std::string("null"));
            continue;
        }
        const PropertyValue* id = players[static_cast<std::size_t>(k - 1)]->customProperties.Find("ID");
        // A player without an ID gets an empty value, which differs from the text "null" of a free
        // seat.
        ids.Set(key, id ? *id : PropertyValue{});
    }
    client->SetRoomProperties(ids, NetworkLobby::wf);
}

void GameSession::callUpdateTeamRank() { updateTeamRank(); }

void GameSession::UpdateRestartCounter(std::int32_t counter) {
    engine::UILabel* label = restartCountdown.get();
    if (!label) return;
    // The countdown only becomes visible from 15 down; a higher number hides a label left over
    // from an earlier round.
    if (counter > 15) {
        label->gameObject()->SetActive(false);
        return;
    }
    label->gameObject()->SetActive(true);
    label->SetText(std::to_string(counter));
}

engine::Routine GameSession::InstantiateBallRpc(std::int32_t owner, std::int32_t viewID) {
    // Works on the current Instance through a reference, and tests it again after the wait, since
    // the session can disappear between frames.
    engine::Ref<GameSession> session = Instance;
    if (!session) co_return;
    auto action = session->CreateBall(owner, viewID, false);
    // CreateBall returns before the ball exists, so this polls once per frame and gives up with an
    // error after 600 frames, about 10 seconds at 60 frames per second.
    for (int frame = 0; action && !action->CreatedBall; ++frame) {
        if (frame >= kCreationFrames) {
            Debug::LogError("InstantiateBallRpc: the ball " + std::to_string(viewID) + " was never made");
            co_return;
        }
        co_await engine::NextFrame();
    }
    // The owner can only be set now that the ball exists. OnRoomPlayerLeft matches this field to
    // decide which balls to delete.
    if (action && action->CreatedBall && session) action->CreatedBall->photonOwner = owner;
}

// Same waiting scheme as for the ball, with ownership written to the car and to its network view
// afterwards. The string parameters are taken by value because the routine outlives the call that
// started it.
engine::Routine GameSession::InstantiateRpc(std::int32_t owner, std::int32_t viewID, std::string carModel,
                                            engine::Vector3 pos, engine::Quaternion rot, bool isAI,
                                            std::string customization) {
    engine::Ref<GameSession> session = Instance;
    if (!session) co_return;
    auto action = session->CreateCar(owner, viewID, false, carModel, pos, rot, isAI, customization);
    session->updateTeamRank();
    for (int frame = 0; action && !action->CreatedCarRigid; ++frame) {
        if (frame >= kCreationFrames) {
            Debug::LogError("InstantiateRpc: the car " + std::to_string(viewID) + " was never made");
            co_return;
        }
        co_await engine::NextFrame();
    }
    if (!action || !session) co_return;
    engine::Ref<NetworkRigidbody> car = action->CreatedCarRigid;
    car->photonOwner = owner;
    if (auto* view = car->GetComponent<platform::NetworkView>()) view->view.ownerActor = owner;
    // A car that arrives while a replay is showing stays hidden until the replay is over plus one
    // more frame, so it does not pop up in the middle of it. Outside a replay there is nothing
    // left to do.
    if (!car || !session->isReplayPlaying) co_return;
    car->setVisible(false);
    while (session && session->isReplayPlaying) co_await engine::NextFrame();
    co_await engine::NextFrame();
    // Tested again because the car may have been deleted during the wait, for instance when its
    // owner left.
    if (car) car->setVisible(true);
}

// ---- room callbacks

void GameSession::OnRoomJoined() {
    updateRoomPlayersIDs();
    // Stamps the server time at once, so other clients find a fresh heartbeat without waiting for
    // the next online step.
    SubmitServerTime();
}

// The player entry comes first, since the rank update works on the session's players. The ID slots
// are rewritten by the master only.
void GameSession::OnRoomPlayerJoined(const platform::RoomPlayer& player) {
    AddPlayers(std::vector<platform::RoomPlayer>{player});
    updateRoomPlayersIDs();
    updateTeamRank();
    // Stopping the pending routine merges joins that come close together: two within half a second
    // cause one broadcast from this client, half a second after the second.
    StopRoutine("UpdateLeaderboardAfterWhile");
    engine::RoutineHandle h = StartRoutine(UpdateLeaderboardAfterWhile());
    // The routine was started from an object, so its name is set by hand; without it the
    // StopRoutine call above would not find it next time.
    if (h) h.state()->name = "UpdateLeaderboardAfterWhile";
}

engine::Routine GameSession::UpdateLeaderboardAfterWhile() {
    co_await engine::WaitForSeconds(0.5f);
    // Looked up after the wait, because the client or the view may be gone by then.
    platform::RoomClient* client = Client();
    auto* view = gameObject()->GetComponent<platform::NetworkView>();
    if (client && view) client->Call(view->view, "callUpdateTeamRank", Target::All, {});
}

// Clears a leaver out of the session: players first, then cars and balls, then the published IDs
// and ranks, and finally a check whether the room is still worth keeping. Replays return at once,
// so their recorded players stay.
void GameSession::OnRoomPlayerLeft(const platform::RoomPlayer& player) {
    if (IsReplay || GameManager::IsFullReplay) return;
    platform::RoomClient* client = Client();
    if (!client) return;
    const bool master = client->IsMasterClient();
    if (master) client->RemoveBufferedCalls(player.actor);
    std::vector<std::int32_t> gone;
    for (const auto& p : playerList) {
        if (!p || p->realOwner.actor != player.actor) continue;
        if (p->isAI) {
            // Computer players owned by the leaver are handed to the current master and stay in
            // the match; only the human entries are removed.
            if (platform::RoomPlayer* m = client->Player(client->MasterActor())) p->realOwner = *m;
        } else {
            // Ids are collected first and removed after the loop, because erasing from playerList
            // while walking it would invalidate the iteration.
            gone.push_back(p->id);
        }
    }
    if (!gone.empty()) RemovePlayers(gone);
    // Walks a copy of the list, so DeleteCar can change cars during the loop. Computer-driven cars
    // are spared, in line with their players above.
    for (const auto& car : std::vector<engine::Ref<NetworkRigidbody>>(cars)) {
        if (!car) {
            Debug::LogError("car is null");
            continue;
        }
        if (car->photonOwner == player.actor && !car->IsAI()) DeleteCar(car->sessionId);
    }
    // Copied for the same reason as the cars; balls have no computer-driven exception.
    for (const auto& ball : std::vector<engine::Ref<NetworkBall>>(allBalls)) {
        if (!ball) {
            Debug::LogError("ball is null");
            continue;
        }
        if (ball->photonOwner == player.actor) DeleteBall(ball->sessionId);
    }
    // Done after the removals so that the ranks the others recompute no longer include the leaver.
    updateRoomPlayersIDs();
    if (auto* view = gameObject()->GetComponent<platform::NetworkView>())
        client->Call(view->view, "callUpdateTeamRank", Target::All, {});
    if (master) {
        // Stays true only if each remaining player, the master included, is a watcher. The leaver
        // may still be listed and is skipped, and one active player is enough to keep the room.
        bool onlyWatchers = true;
        for (platform::RoomPlayer* p : client->Players()) {
            if (p->actor == player.actor) continue;
            if (!PropertyOr<bool>(p->customProperties, "watcher", false)) {
                onlyWatchers = false;
                break;
            }
        }
        if (onlyWatchers) {
            for (platform::RoomPlayer* p : client->Players())
                if (p->actor != client->LocalPlayer().actor) client->CloseConnection(p->actor);
            client->LeaveRoom();   // the service closes no one's own connection: the master leaves last
        }
    }
    engine::Resources::UnloadUnusedAssets();
}

void GameSession::OnRoomPropertiesChanged(const PropertyTable& changed) { ChangeRoomProperties(changed); }

void GameSession::OnPlayerPropertiesUpdate(const platform::RoomPlayer& p, const PropertyTable& changed,
                                           const platform::PropertyChange& change) {
    // The next callback has no parameter for the writer, so that fact travels in this member. It
    // goes back to true afterwards, which means a direct call to OnRoomPlayerPropertiesChanged
    // counts as written by the master.
    propertyWriterIsMaster = change.senderIsMaster;
    OnRoomPlayerPropertiesChanged(p, changed);
    propertyWriterIsMaster = true;
}

void GameSession::OnRoomPlayerPropertiesChanged(const platform::RoomPlayer& player, const PropertyTable& changed) {
    OnPlayerPropertiesChanged(player, changed, propertyWriterIsMaster);
}

// Copies changed room properties into the session's player entry, key by key. A value of an
// unexpected type is mostly skipped without touching the field, so the old one stays.
void GameSession::OnPlayerPropertiesChanged(const platform::RoomPlayer& player, const PropertyTable& changed,
                                            bool writerIsMaster) {
    std::shared_ptr<GameSessionPlayer> p = GetPlayer(player.actor);
    if (!p) {
        Debug::Log("OnPropertiesChanged -> can not find player " + player.ToString() + " to change " + TableText(changed));
        return;
    }
    for (const auto& e : changed) {
        const std::string key = ValueText(e.key);
        const PropertyValue& v = e.value;
        // An empty value does not clear the copy; the entry keeps what it had.
        if (std::holds_alternative<std::monostate>(v)) {
            Debug::Log("object of key " + key + " is null");
            continue;
        }
        // These helpers copy on an exact type match and never convert: a sessionTime sent as an
        // int or a float is ignored, because number accepts only a double.
        auto flag = [&](bool& field) { if (const bool* b = std::get_if<bool>(&v)) field = *b; };
        auto text = [&](std::string& field) { if (const auto* t = std::get_if<std::string>(&v)) field = *t; };
        auto number = [&](double& field) { if (const double* d = std::get_if<double>(&v)) field = *d; };
        if (key == "FootballTeam") {
            // Team choice is the one key taken from the master alone, so players can't move
            // themselves or others between sides. The remaining keys in the change are still
            // processed.
            if (!writerIsMaster) {
                Debug::LogError("FootballTeam of " + player.ToString() + " not written by the master: not copied");
                continue;
            }
            if (const auto* team = std::get_if<std::int32_t>(&v)) {
                p->team = static_cast<FootballTeam>(*team);
                // The entry alone is not enough; the session's own team assignment has to follow
                // it.
                SetPlayerTeam(player.actor, p->team);
            }
        } else if (key == "gameIsPlaying") flag(p->gameIsPlaying);
        else if (key == "levelIsLoaded") flag(p->levelIsLoaded);
        else if (key == "readyToStart") flag(p->readyToStart);
        else if (key == "gameStarted") flag(p->gameStarted);
        else if (key == "watcher") flag(p->watcher);
        else if (key == "sessionTime") number(p->sessionTime);
        else if (key == "version") number(p->version);
        else if (key == "ServerTime") { if (const auto* t = std::get_if<std::int64_t>(&v)) p->ServerTime = *t; }
        else if (key == "ping") { if (const auto* t = std::get_if<std::int32_t>(&v)) p->ping = *t; }
        else if (key == "rank") { if (const auto* t = std::get_if<float>(&v)) p->rank = *t; }
        else if (key == "Country") text(p->Country);
        else if (key == "bundle") text(p->bundle);
        else if (key == "platform") text(p->platform);
        else if (key == "TeamName") text(p->TeamName);
        else if (key == "CarID") text(p->CarID);
        else if (key == "ID") text(p->profileId);
        else if (key == "Image") {
            const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&v);
            // Unlike the other keys, a wrong type here ends the whole update: entries earlier in
            // the table are already copied, later ones are not.
            if (!bytes) {
                Debug::LogError("Image of " + p->name + " is not bytes: the rest of the change is dropped");
                return;
            }
            p->Image = *bytes;
        } else {
            // Unknown keys are only logged, so a new property needs a branch above before it
            // reaches the player entry.
            Debug::Log("k == " + key + " of type " + KindText(v) + " not implemented of player " + p->name);
        }
    }
}

void GameSession::OnMasterChanged(const platform::RoomPlayer& newMaster) {
    // Several switches in quick succession leave one routine running, the one for the latest
    // master. As above, the name is assigned by hand so that this stop can find it.
    StopRoutine("_OnMasterClientSwitched");
    engine::RoutineHandle h = StartRoutine(_OnMasterClientSwitched(newMaster.actor));
    if (h) h.state()->name = "_OnMasterClientSwitched";
}

engine::Routine GameSession::_OnMasterClientSwitched(std::int32_t newMaster) {
    // Live play waits a second before acting, during which a further switch can still cancel this
    // one.
    if (!IsReplay) co_await engine::WaitForSeconds(1.0f);
    platform::RoomClient* client = Client();
    if (!client) co_return;
    // The countdown to the restart runs on the master's machine, so when the master changes after
    // game over the new one begins it again from 15.
    if (newMaster == client->LocalPlayer().actor && isGameOver) {
        restartCounter = 15;
        // Two countdowns on one client would both lower restartCounter and halve the time, so an
        // earlier one is stopped first.
        StopRoutine("AutoRestart");
        engine::RoutineHandle h = StartRoutine(AutoRestart());
        if (h) h.state()->name = "AutoRestart";
    }
    // Sent by each client that gets here, not just the new master, so that ranks are recomputed
    // after the change.
    if (auto* view = gameObject()->GetComponent<platform::NetworkView>())
        client->Call(view->view, "callUpdateTeamRank", Target::All, {});
}
