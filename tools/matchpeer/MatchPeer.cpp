/*
 * Plays one scripted player in a match and prints each event as a line. ParseOptions fills the
 * options, Start sets up settings, content and callbacks and asks for a connection, and Step,
 * called once a frame, then moves phase_ along: load the scene, make and drive a car, brake,
 * settle, report, and watch for cars that go. Room callbacks enter the room, start the scene load
 * and leave flags and times for Step to pick up. In the soccer arena StepSoccer replaces making
 * and driving the car. phaseAt_ is the time that most waits are measured from.
 */
#include "tools/matchpeer/MatchPeer.h"

#include <charconv>
#include <cmath>
#include <cctype>
#include <cstdio>

#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarControl.h"
#include "content/Content.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/GameRoomService.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/NetworkView.h"
#include "platform/PropertyTable.h"
#include "platform/RoomClient.h"
#include "replay/FootballTeam.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "session/arena/TeamSelection.h"

namespace matchpeer {

namespace {

constexpr const char* kScene = "SessionArena";
constexpr const char* kSoccerScene = "SoccerDrift";
constexpr double kServersOnlineVersion = 1.0;   // the development server's "MultiVersion"
constexpr double kPlayingAfterSwitch = 2.0;   // the new master's match still runs this long after
constexpr const char* kCarModel = "Dodge_Challenger";
// Seconds of the arena script: full throttle, then braking until the car has rested without a
// break, then a wait with the cars standing. A car made at 10.0 brakes from 11.5; if it stands
// from 12.4 it is at rest at 13.4, and the report comes at 15.4 at the earliest.
constexpr double kDriveFor = 1.5;
constexpr double kRestFor = 1.0;
constexpr double kSettleFor = 2.0;
constexpr float kRestSpeed = 0.1f;
constexpr float kStillStep = 0.002f;   // metres a frame that still count as standing

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
    return text;
}

} // namespace

// Reads from left to right, so a later option overrides an earlier one: --create then --join
// joins. The last line returns error.empty(), so error must be empty on entry or a good command
// line is refused.
bool ParseOptions(int argc, char** argv, MatchOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next word whatever it looks like and moves i past it, so the loop does not
        // read it as an option; --quit-after can take -1 this way.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        // The whole word must be a finite number: 5s stops at the s, an empty word leaves end at
        // its start, and inf parses but fails isfinite.
        auto seconds = [&](double& v) {
            std::string text;
            if (!value(text)) return false;
            char* end = nullptr;
            v = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) {
                error = arg + " takes seconds";
                return false;
            }
            return true;
        };
        if (arg == "--servers") {
            if (!value(out.serversFile)) return false;
        } else if (arg == "--name") {
            if (!value(out.name)) return false;
        } else if (arg == "--room") {
            if (!value(out.room)) return false;
        } else if (arg == "--create") {
            out.create = true;
        } else if (arg == "--join") {
            out.create = false;
        } else if (arg == "--forge") {
            out.forge = true;
        } else if (arg == "--quit-after") {
            if (!seconds(out.quitAfter)) return false;
        } else if (arg == "--cars") {
            std::string text;
            if (!value(text)) return false;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out.cars);
            if (ec != std::errc() || end != text.data() + text.size() || out.cars < 1 || out.cars > 16) {
                error = "--cars takes a count from 1 to 16";
                return false;
            }
        } else if (arg == "--limit") {
            if (!seconds(out.limit)) return false;
        } else if (arg == "--soccer") {
            out.soccer = true;
        } else if (arg == "--team") {
            if (!value(out.team)) return false;
            if (out.team != "red" && out.team != "blue" && out.team != "auto") {
                error = "--team takes red, blue or auto";
                return false;
            }
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    if (out.serversFile.empty()) error = "--servers is required";
    return error.empty();
}

MatchPeer::MatchPeer(MatchOptions options) : options_(std::move(options)) {}

// The client was given pointers to this object as a callback target, so it must let go of them
// before the object is destroyed.
MatchPeer::~MatchPeer() {
    if (platform::RoomClient* client = platform::RoomClient::Game()) client->RemoveCallbackTarget(this);
}

// Flushed line by line, because output to a pipe is otherwise buffered in blocks and a test
// reading it would get the events late.
void MatchPeer::Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Fails only on malformed settings. True means that a connection was asked for, not that it
// exists: the outcome arrives through the callbacks, so they, the nickname and the versions are
// set before ConnectUsingSettings.
bool MatchPeer::Start(const std::string& settingsText, std::string& error) {
    if (!ConfigFile::LoadServerSettings(settingsText)) {
        error = "the server settings are malformed";
        return false;
    }
    Debug::Enable = true;
    engine::Logger::SetConsoleEnabled(false);
    // Keeps warnings and errors and drops plain log lines. The sink only stores the text under
    // logMutex_, so another thread may log; FlushLog does the printing from Step.
    sink_ = engine::Logger::AddSink([this](const engine::LogEntry& e) {
        if (e.type == engine::LogType::Log) return;
        std::lock_guard<std::mutex> lock(logMutex_);
        logged_.push_back(e.message);
    });
    content::RegisterAll();
    PlayerPrefsWrapper::SetString("playerName", options_.name);
    platform::RoomClient& client = GameRoomService::Client();
    // The online controller, kept across the scene load; the driver connects by itself and
    // no room is announced on the local network.
    NetworkLobby::startDuties = false;
    engine::GameObject* lobbyObject = engine::GameObject::Create("NetworkLobby");
    lobbyObject->AddComponent<NetworkLobby>()->DisableLanRooms = true;
    // The online version the development server announces to the game, so the game may join.
    if (NetworkLobby::version < 0.0) NetworkLobby::version = kServersOnlineVersion;
    client.LocalPlayer().customProperties.Set(std::string("version"), NetworkLobby::version);
    client.AddCallbackTarget(static_cast<platform::MatchmakingCallbacks*>(this));
    client.AddCallbackTarget(static_cast<platform::ConnectionCallbacks*>(this));
    client.AddCallbackTarget(static_cast<platform::InRoomCallbacks*>(this));
    client.SetNickname(options_.name);
    client.appVersion = NetworkLobby::photonVersion();   // the game's rooms, listed to the game
    client.ConnectUsingSettings();
    return true;
}

void MatchPeer::OnConnectedToMaster() { EnterRoom(); }

void MatchPeer::EnterRoom() {
    platform::RoomClient& client = GameRoomService::Client();
    if (options_.create) {
        platform::RoomOptions o;
        o.maxPlayers = 4;
        if (options_.soccer)   // what the game's own soccer room carries
            o.customRoomProperties = {{std::string("gameTrack"), std::string(kSoccerScene)},
                                      {std::string("gameMode"), std::string("multiplayer")},
                                      {std::string("PlayersCount"), std::int32_t{1}},
                                      {std::string("RedPlayersCount"), std::int32_t{0}},
                                      {std::string("BluePlayersCount"), std::int32_t{0}}};
        // Adds five properties to the five above and then names all ten for the lobby, so the
        // naming loop must come last. std::get throws on a key of another type, so each property
        // needs a string key.
        if (options_.soccer) {
            // Listed in the room browser as the game lists its own rooms.
            for (const auto& e : PropertyTable{{std::string("version"), NetworkLobby::version},
                                                    {std::string("sessionIsBlocked"), false},
                                                    {std::string("gameIsPlaying"), false},
                                                    {std::string("playerName"), options_.name},
                                                    {std::string("room_password"), std::string()}})
                o.customRoomProperties.Set(e.key, e.value);
            for (const auto& e : o.customRoomProperties) o.customRoomPropertiesForLobby.push_back(std::get<std::string>(e.key));
        }
        client.CreateRoom(options_.room, o);
    } else {
        client.JoinRoom(options_.room);
    }
}

// The creator may not have made the room yet, so the join is repeated. This callback gets no time
// and uses phaseAt_, which Step sets to now on each frame while connecting: a failure after the
// frame at 3.00 is retried from 3.20.
void MatchPeer::OnJoinRoomFailed(int, const std::string&) { retryAt_ = phaseAt_ + 0.2; }

void MatchPeer::OnJoinedRoom() {
    platform::RoomClient& client = GameRoomService::Client();
    me_ = client.LocalPlayer().actor;
    Say("joined " + client.RoomName() + " as " + std::to_string(me_));
    client.SetQueuePaused(true);   // what the room holds waits for the scene
    phase_ = Phase::Loading;
    if (options_.soccer) {
        GameManager::SetMode("multiplayer");
        GameManager::gameType = GameSession::GameType::Multiplayer;
    }
    engine::SceneManager::LoadScene(options_.soccer ? kSoccerScene : kScene);
}

// A disconnection before the script is over gives exit code 1; in phase Done the code stays as it
// is. Setting Done makes the next Step return false.
void MatchPeer::OnDisconnected(platform::DisconnectCause cause) {
    Say(std::string("disconnected ") + platform::CauseName(cause));
    if (phase_ != Phase::Done) exitCode_ = 1;
    phase_ = Phase::Done;
}

void MatchPeer::OnMasterClientSwitched(const platform::RoomPlayer& newMaster, std::int32_t) {
    if (newMaster.actor != me_) return;
    Say("master");
    mastered_ = true;
}

void MatchPeer::OnPlayerLeftRoom(const platform::RoomPlayer& player) { Say("player left " + player.ToString()); }

void MatchPeer::OnPlayerEnteredRoom(const platform::RoomPlayer& player) { Say("player entered " + player.ToString()); }

GameSession* MatchPeer::Session() const { return GameSession::Instance.get(); }

// Step calls this only when the wanted scene's session exists, so s is not null. The phase changes
// before the queue runs again, so the calls held back since joining meet a loaded scene.
void MatchPeer::OnSceneReady() {
    GameSession* s = Session();
    if (options_.soccer) {
        // The session's own online set-up runs from here: the team screen, the car, the countdown.
        Say(std::string("scene ") + kSoccerScene);
        phase_ = Phase::Starting;
        GameRoomService::Client().SetQueuePaused(false);
        return;
    }
    s->gameType = GameSession::GameType::Multiplayer;
    if (s->rInput) s->rInput->SetEnabled(false);   // the script drives, not the keys
    Say(std::string("scene ") + kScene);
    phase_ = Phase::Starting;
    GameRoomService::Client().SetQueuePaused(false);
}

// Odd and even actors start on opposite sides, actor 1 at x -6 and actor 2 at x 6, so that two
// drivers do not start inside each other. Drive steers them in opposite directions too.
void MatchPeer::MakeCar() {
    GameSession* s = Session();
    platform::RoomClient& client = GameRoomService::Client();
    const std::int32_t viewId = client.AllocateViewId();
    const engine::Vector3 at(me_ % 2 ? -6.0f : 6.0f, 0.5f, 0.0f);
    const engine::Quaternion rot = engine::Quaternion::identity();
    auto action = s->CreateCar(me_, viewId, true, kCarModel, at, rot, false, "");
    NetworkRigidbody* car = action ? action->rigid.get() : nullptr;
    if (!car) {
        Say("no car");
        exitCode_ = 1;
        phase_ = Phase::Done;
        return;
    }
    car->SetIsMultiplayer(true);
    car->SetIsPlayer(true);
    s->rigidPlayer = car;
    car->StartRoutine(car->SetMultiplayerInfo());
    // The call carries the view id, model and pose of the local car, so that the copies stand for
    // the same networked object. It is aimed at the others because CreateCar has already made the
    // car here.
    if (auto* view = s->gameObject()->GetComponent<platform::NetworkView>())
        client.Call(view->view, "InstantiateRpc", platform::RoomClient::Target::OthersBuffered,
                    {platform::ActorRef{me_}, viewId, std::string(kCarModel), platform::RoomVector{at.x, at.y, at.z},
                     platform::RoomRotation{rot.x, rot.y, rot.z, rot.w}, false, std::string()});
    Say("car made " + std::to_string(viewId));
    phase_ = Phase::Driving;
}

void MatchPeer::Drive(double now) {
    GameSession* s = Session();
    NetworkRigidbody* car = s ? s->rigidPlayer.get() : nullptr;
    if (!car || !car->carControl) return;
    CarControl& c = *car->carControl;
    const double in = now - phaseAt_;
    if (phase_ == Phase::Driving) {
        c.motorInput = 1.0f;
        c.steerInput = me_ % 2 ? 0.3f : -0.3f;
        if (in >= kDriveFor) {
            phase_ = Phase::Braking;
            phaseAt_ = now;
            restSince_ = -1;
        }
        return;
    }
    // Set again on each frame, also while settling, so the car is held on its brakes until the
    // report; only Braking goes on to test for rest.
    c.motorInput = 0.0f;
    c.steerInput = 0.0f;
    c.brakeInput = 1.0f;
    c.handbrakeInput = 1.0f;
    if (phase_ != Phase::Braking) return;
    const engine::Rigidbody* body = car->rigidbody();
    const bool still = body && body->velocity().magnitude() < kRestSpeed;
    // One frame at or above kRestSpeed, or a missing body, starts the rest time again, so a car
    // that merely pauses does not pass.
    if (!still) {
        restSince_ = -1;
    } else if (restSince_ < 0) {
        restSince_ = now;
    } else if (now - restSince_ >= kRestFor) {
        Say("at rest");
        phase_ = Phase::Settling;
        phaseAt_ = now;
    }
}

// Whether the session has held the cars asked for, none of them moving, for the settle time:
// another player's car may still be on its way when this one comes to rest.
bool MatchPeer::AllCarsStill(double now) {
    // stillSince_ is pushed to now on the first call and while there are too few cars or one has
    // moved. With two cars wanted and the second first seen at 6.5, the answer turns true at 8.5
    // if both stand from then on.
    GameSession* s = Session();
    int count = 0;
    bool moved = false;
    for (const auto& ref : s->cars) {
        NetworkRigidbody* car = ref.get();
        if (!car || !car->owner) continue;
        ++count;
        const engine::Vector3 at = car->gameObject()->transform()->position();
        // A car seen for the first time is stored at its present position, which would look like
        // standing, so it counts as moved. The stored position is renewed on each call, so the
        // limit is a step per frame: at 60 frames a second, 0.002 m is 0.12 m/s.
        auto [it, added] = lastPositions_.try_emplace(car->owner->id, at);
        if (added || (at - it->second).sqrMagnitude() > kStillStep * kStillStep) moved = true;
        it->second = at;
    }
    if (count < options_.cars || moved || stillSince_ < 0) stillSince_ = now;
    return now - stillSince_ >= kSettleFor;
}

void MatchPeer::Report() {
    GameSession* s = Session();
    for (const auto& ref : s->cars) {
        NetworkRigidbody* car = ref.get();
        if (!car) continue;
        const engine::Vector3 p = car->gameObject()->transform()->position();
        const std::int32_t owner = car->owner ? car->owner->id : -1;
        carsSeen_[owner] = true;
        Say("car " + std::to_string(owner) + " " + Number(p.x) + " " + Number(p.y) + " " + Number(p.z) + " " +
            (car == s->rigidPlayer.get() ? "mine" : "copy"));
    }
    Say("report done");
}

// Sends a teleport to height 30 for each car but this player's own, and a timer update on the
// session's view. The target is the others, so how they take the calls shows in their output, not
// in this one.
void MatchPeer::Forge() {
    GameSession* s = Session();
    platform::RoomClient& client = GameRoomService::Client();
    for (const auto& ref : s->cars) {
        NetworkRigidbody* car = ref.get();
        if (!car || car == s->rigidPlayer.get()) continue;
        if (auto* view = car->gameObject()->GetComponent<platform::NetworkView>())
            client.Call(view->view, "teleportRPC", platform::RoomClient::Target::Others,
                        {platform::RoomVector{0, 30, 0}, platform::RoomRotation{}});
    }
    if (auto* view = s->gameObject()->GetComponent<platform::NetworkView>())
        client.Call(view->view, "updateTimer", platform::RoomClient::Target::Others,
                    {1.0f, platform::ActorRef{me_}, 0.0f});
    Say("forged");
}

void MatchPeer::FlushLog() {
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(logMutex_);
        lines.swap(logged_);
    }
    for (const auto& l : lines) Say("log " + l);
}

// The soccer start as a player meets it: the chosen team's button on the team screen (or the
// screen's own countdown), the team the room confirms, the countdown and "Go".
void MatchPeer::StepSoccer(double now) {
    GameSession* s = Session();
    platform::RoomClient& client = GameRoomService::Client();
    if (!s) return;
    if (soccer_ == Soccer::Choosing) {
        TeamSelection* screen = TeamSelection::Instance.get();
        // With auto no button is picked and nothing is clicked from here. Otherwise the click
        // waits until the button is visible, and clicked_ keeps later frames from repeating it.
        engine::GameObject* button = !screen ? nullptr
                                     : options_.team == "red"  ? screen->redTeamButton.get()
                                     : options_.team == "blue" ? screen->blueTeamButton.get()
                                                               : nullptr;
        if (!clicked_ && button && button->activeInHierarchy()) {
            clicked_ = true;
            button->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
        }
        // The printed team comes from the player's own property, not from options_.team, so it
        // tells the team actually given, whichever was asked for.
        const PropertyTable& mine = client.LocalPlayer().customProperties;
        if (mine.Contains(std::string("FootballTeam"))) {
            const auto team = static_cast<FootballTeam>(PropertyOr<std::int32_t>(mine, "FootballTeam", 0));
            std::string name = FootballTeamName(team);
            for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            Say("team " + name);
            soccer_ = Soccer::Teamed;
        }
        return;
    }
    // Two separate tests, so both can pass in one frame, yet "go" is never printed before
    // "countdown".
    if (soccer_ == Soccer::Teamed && s->sprite3 && s->sprite3->activeInHierarchy()) {
        Say("countdown");
        soccer_ = Soccer::Counting;
    }
    if (soccer_ == Soccer::Counting && s->goCounterDone) {
        Say("go");
        soccer_ = Soccer::Playing;
        phase_ = Phase::Settling;
        phaseAt_ = now;
    }
}

// After the master's leave: the match still runs on the new master.
void MatchPeer::SoccerReported(double now) {
    // The wait starts on the first frame after the report on which this player has become master,
    // even if the switch came earlier. With that frame at 20.0, the verdict is printed at 22.0,
    // and only once.
    if (!mastered_ || playingSaid_) return;
    if (masterAt_ < 0) masterAt_ = now;
    GameSession* s = Session();
    if (now - masterAt_ < kPlayingAfterSwitch || !s) return;
    playingSaid_ = true;
    if (s->logicStarted && !s->isGameOver) Say("playing " + Number(s->timeLeft));
    else Say("stopped");
}

// Logged lines go out first, even when the phase is already Done. The limit is tested before any
// phase does its work, so a peer that never meets another one still stops, with exit code 3.
bool MatchPeer::Step(double now) {
    if (started_ < 0) started_ = phaseAt_ = now;
    FlushLog();
    if (phase_ == Phase::Done) return false;
    if (now - started_ > options_.limit) {
        Say("limit reached");
        exitCode_ = 3;
        return false;
    }
    if (retryAt_ > 0 && now >= retryAt_) {
        retryAt_ = -1;
        EnterRoom();
    }
    if (phase_ == Phase::Connecting || phase_ == Phase::Joining) phaseAt_ = now;
    if (phase_ == Phase::Loading) {
        GameSession* s = Session();
        // Until the load is done, Instance can be null or belong to another scene, so the scene's
        // name is compared as well.
        if (s && s->gameObject()->scene().name() == (options_.soccer ? kSoccerScene : kScene)) {
            phaseAt_ = now;
            OnSceneReady();
        }
        return true;
    }
    if (phase_ == Phase::Starting && options_.soccer) {
        StepSoccer(now);
        return true;
    }
    if (phase_ == Phase::Starting) {
        // The car is made once the session holds the local player.
        GameSession* s = Session();
        if (s && s->GetPlayer(me_)) {
            phaseAt_ = now;
            MakeCar();
        }
        return true;
    }
    if (!options_.soccer && (phase_ == Phase::Driving || phase_ == Phase::Braking || phase_ == Phase::Settling)) Drive(now);
    // AllCarsStill stands on the left because it must run on each settling frame to follow the
    // positions; behind the time test it would start two seconds late.
    if (phase_ == Phase::Settling && AllCarsStill(now) && now - phaseAt_ >= kSettleFor) {
        Report();
        if (options_.forge) Forge();
        phase_ = Phase::Reported;
        phaseAt_ = now;
    }
    if (phase_ == Phase::Reported) {
        if (options_.soccer) SoccerReported(now);
        GameSession* s = Session();
        // A reported car has gone when its owner no longer has one in the session. Clearing seen
        // makes each departure print once.
        std::map<std::int32_t, bool> present;
        for (const auto& ref : s->cars)
            if (ref && ref->owner) present[ref->owner->id] = true;
        for (auto& [owner, seen] : carsSeen_) {
            if (seen && !present.count(owner)) {
                seen = false;
                Say("car gone " + std::to_string(owner));
            }
        }
        // phaseAt_ is the time of the report here, so --quit-after 0 quits in the same frame as
        // the report, and a negative value stays.
        if (options_.quitAfter >= 0 && now - phaseAt_ >= options_.quitAfter) {
            Say("quitting");
            GameRoomService::Client().Disconnect();
            phase_ = Phase::Done;
            return false;
        }
    }
    return true;
}

} // namespace matchpeer
