// Computer drivers in sessions: the master's balance of both teams, the driver list it
// broadcasts and its receiver, the creation and removal of one driver and its car, the
// offline two-against-two set-up with its match clock, and its restart.
#include <algorithm>
#include <cmath>

#include "ai/AICar.h"
#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarMain.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "multiplayer/NetworkRigidbody.h"
#include "multiplayer/RoomExt.h"
#include "paint/TextureProjectorSnapshot.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "profile/GameData.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/ObjectActions.h"
#include "session/GameSession.h"
#include "session/modes/SpawnPlace.h"
#include "social/ChatManager.h"
#include "startup/AINamesConfig.h"
#include "ui/GuiManager.h"
#include "ui/ProgressLoadingLevel.h"

namespace {

// Seconds of game time that must pass in updateAI before the next balance and broadcast.
constexpr float kBalancePeriod = 3.0f;
constexpr float kCarDelay = 0.2f;
constexpr std::int32_t kCaptureTeamSize = 2;
constexpr int kLocalPlayer = 0;
constexpr int kLocalTeamChances = 50;   // r at most this: the local team is Blue
constexpr float kClockTick = 1.0f;
// Each driver's draw removes its model from a copy of this list, so it needs at least as many
// entries as kDriverIds. Four models for three drivers leave one unused.
const char* const kSingleAIModels[] = {"Jetfire", "Lunchbox", "SpeedBack", "Aero3s"};
// Order matters: startSingleAI puts the third id on the local player's team and the first two on
// the other side.
constexpr std::int32_t kDriverIds[] = {101, 102, 103};

// Null covers both a missing client and a client outside a room, so callers need a single test.
platform::RoomClient* RoomIn() {
    platform::RoomClient* client = platform::RoomClient::Game();
    return client && client->InRoom() ? client : nullptr;
}

bool IsMaster() {
    platform::RoomClient* client = RoomIn();
    return client && client->IsMasterClient();
}

platform::RoomPlayer LocalRoomPlayer() {
    platform::RoomClient* client = platform::RoomClient::Game();
    return client ? client->LocalPlayer() : platform::RoomPlayer{};
}

platform::RoomVector ToRoom(engine::Vector3 v) { return {v.x, v.y, v.z}; }
platform::RoomRotation ToRoom(engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }

// A value of another type gives the fallback, but the index is not checked here, so the caller
// must keep i below the list's size.
template <class T>
T Item(const platform::RoomArray& list, std::size_t i, T fallback) {
    if (const T* v = list[i].Get<T>()) return *v;
    return fallback;
}

} // namespace

// ---- helpers

GameSession::PlayerList GameSession::GetAIPlayers() const {
    // The result is a separate list of shared pointers, so a caller can loop over it while
    // playerList changes.
    PlayerList drivers;
    for (const auto& p : playerList) {
        if (p && p->isAI) drivers.push_back(p);
    }
    return drivers;
}

// With remove set, the chosen name leaves the caller's list, so repeated calls on one pool give
// different entries until it runs out. After that, or with a null list, the name is "AI".
std::string GameSession::getRandomNameFromList(std::vector<std::string>* names, bool remove) {
    if (!names || names->empty()) return "AI";
    const int index = engine::Random::Range(0, static_cast<int>(names->size()));
    std::string name = (*names)[static_cast<std::size_t>(index)];
    if (remove) names->erase(names->begin() + index);
    return name;
}

// ---- the master's balance

void GameSession::updateAI() {
    updateAIElapsed += engine::Time::deltaTime();
    if (updateAIElapsed <= kBalancePeriod) return;
    // The excess is dropped, not carried over: a pass at 3.02 seconds starts the next wait from 0.
    updateAIElapsed = 0.0f;
    // Balancing comes first so that the list sent next no longer holds the drivers just removed.
    // The send has its own master check and still runs when checkGameBalance returns early.
    checkGameBalance();
    sendAIData();
}

void GameSession::checkGameBalance() {
    if (GameManager::IsFullReplay || isGameOver || !IsMaster() || !rigidPlayer || !room || !room->WithAI) return;
    const std::int32_t size = mode == Mode::MultiplayerCaptureTheField ? kCaptureTeamSize : maxTeamCount;
    const auto count = [](const PlayerList& team) { return static_cast<std::int32_t>(team.size()); };
    if (count(redTeam) > size) destroyAI(redTeam, count(redTeam) - size);
    if (count(blueTeam) > size) destroyAI(blueTeam, count(blueTeam) - size);
    // The counts are read again after the removals. With a size of 3 and one red player, two
    // drivers are requested; a full team gives zero or less, which createAI ignores.
    createAI(FootballTeam::Red, size - count(redTeam));
    createAI(FootballTeam::Blue, size - count(blueTeam));
}

// Works in two passes: first a placeholder with a fresh view id for each new driver, then place,
// name, model and customization for each. Only the routine started at the end adds real players to
// the session.
void GameSession::createAI(FootballTeam team, std::int32_t count) {
    platform::RoomClient* client = RoomIn();
    if (!client) return;
    const PropertyTable& props = client->RoomProperties();
    const bool allowed = team == FootballTeam::Red ? RoomExt::EnableRedTeamAI(props) : RoomExt::EnableBlueTeamAI(props);
    if (!allowed || count <= 0) return;
    // A copy, so that AINamesConfig keeps its full list. Names already worn by drivers are struck
    // out next, which keeps new names distinct from them while the pool lasts.
    std::vector<std::string> pool = AINamesConfig::AINames;
    for (const auto& driver : GetAIPlayers()) std::erase(pool, driver->name);
    // GetFootballCarPos is given this copy, which already holds the whole batch before the first
    // place is asked for. The session's own playerList stays unchanged here.
    PlayerList working = playerList;
    PlayerList created;
    for (std::int32_t i = 0; i < count; ++i) {
        auto p = std::make_shared<GameSessionPlayer>(false, client->AllocateViewId(), "");
        p->team = team;
        p->isAI = true;
        working.push_back(p);
        created.push_back(p);
    }
    for (const auto& p : created) {
        engine::Vector3 place;
        engine::Quaternion rotation;
        if (!GetFootballCarPos(p, place, rotation, &working)) GetRandomTransform(place, rotation);
        const std::string name = getRandomNameFromList(&pool, true);
        const std::string model = GetRandomCar();
        std::string file;
        if (auto found = TextureProjectorSnapshot::GetRandomFile(model)) file = *found;
        else Debug::Log("no stored customization for car " + model);
        // The routines are started without being awaited, so the car delays of one batch overlap.
        // The placeholder's id goes along and becomes the id of both the player and the car.
        StartRoutine(createAIRPC(client->LocalPlayer(), name, model, team, p->id, place, rotation, file));
    }
}

void GameSession::destroyAI(const PlayerList& teamList, std::int32_t count) {
    if (count <= 0) return;
    // A missing view is only logged; the removal goes on.
    if (!gameObject()->GetComponent<platform::NetworkView>()) Debug::Log("photon view is null for  " + gameObject()->name());
    PlayerList sorted;
    for (const auto& p : teamList) {
        if (p) sorted.push_back(p);
    }
    // Lowest score goes first, and equal scores go by lower id. Scores of 40, 10 and 10 with ids
    // 4, 7 and 5 give the order 5, 7, 4.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a->GetScore() != b->GetScore()) return a->GetScore() < b->GetScore();
        return a->id < b->id;
    });
    std::vector<std::int32_t> ids;
    for (const auto& p : sorted) {
        // Humans in the list are passed over, so fewer than count may go: a surplus of 2 on a team
        // with one driver removes just that driver.
        if (static_cast<std::int32_t>(ids.size()) == count) break;
        if (p->isAI) ids.push_back(p->id);
    }
    if (!ids.empty()) destroyAIRPC(ids);
}

// ---- one driver

engine::Routine GameSession::createAIRPC(platform::RoomPlayer owner, std::string aiName, std::string carModel,
                                         FootballTeam team, std::int32_t viewID, engine::Vector3 pos,
                                         engine::Quaternion rot, std::string file) {
    // The parameters must stay by value, because the body resumes after the caller's temporaries
    // are gone.
    auto p = std::make_shared<GameSessionPlayer>(false, viewID, aiName);
    p->isAI = true;
    p->team = team;
    p->realOwner = owner;
    p->pos = pos;
    p->rot = rot;
    p->customizationFile = file;
    p->prefab = carModel;
    // The player joins before the car exists, so a driver list handled during the delay finds this
    // id through GetPlayer and does not create it again.
    AddPlayers({p});
    co_await engine::WaitForSeconds(kCarDelay);
    // Compares the object, not just the id: if the driver was removed during the delay, or another
    // player now has its id, no car is made.
    if (GetPlayer(viewID) != p) co_return;
    const std::string customization = file.empty() ? std::string() : TextureProjectorSnapshot::LoadFile(file).value_or("");
    auto action = CreateCar(p->id, viewID, false, carModel, pos, rot, true, customization);
    while (action && !action->rigid) co_await engine::NextFrame();
    NetworkRigidbody* car = action ? action->rigid.get() : nullptr;
    if (!car) co_return;
    // The owner is recorded before the check below, so clients that do not drive this car still
    // know which actor does.
    if (auto* view = car->gameObject()->GetComponent<platform::NetworkView>()) view->view.ownerActor = owner.actor;
    // Only the owner's client attaches and runs the AICar; elsewhere the routine ends with the car
    // in place.
    if (owner.actor != LocalRoomPlayer().actor) co_return;
    // An AICar already on the object is reused, which avoids two drivers steering one car.
    AICar* driver = car->gameObject()->GetComponent<AICar>();
    if (!driver) driver = car->gameObject()->AddComponent<AICar>();
    driver->Run();
}

// Each known player's car is deleted first, then all the players in one call. A driver still
// waiting out kCarDelay has no car yet; losing its player is what makes createAIRPC stop.
void GameSession::destroyAIRPC(const std::vector<std::int32_t>& playerIds) {
    for (std::int32_t id : playerIds) {
        if (!GetPlayer(id)) continue;
        if (NetworkRigidbody* car = NetworkRigidbody::Get(id)) DeleteCar(car->sessionId);
    }
    RemovePlayers(playerIds);
}

// ---- the driver list

void GameSession::sendAIData() {
    if (!IsMaster()) return;
    // IsMaster has just confirmed a client in a room, which is why the pointer is used below
    // without a test.
    platform::RoomClient* client = RoomIn();
    auto* view = gameObject()->GetComponent<platform::NetworkView>();
    if (!view) return;
    // Seven parallel lists: the same index in each describes one driver, so every driver must add
    // exactly one entry to each.
    platform::RoomArray names, models, teams, ids, positions, rotations, files;
    const PlayerList drivers = GetAIPlayers();
    for (const auto& d : drivers) {
        names.emplace_back(d->name);
        models.emplace_back(d->prefab);
        teams.emplace_back(static_cast<std::int32_t>(d->team));
        ids.emplace_back(d->id);
        positions.emplace_back(ToRoom(d->pos));
        rotations.emplace_back(ToRoom(d->rot));
        files.emplace_back(d->customizationFile);
    }
    // With no drivers each list carries one filler entry while the count sent is 0. The receiver
    // then reads none of them and removes its remaining drivers.
    if (drivers.empty()) {
        names = {std::string()};
        models = {std::string()};
        teams = {std::int32_t{0}};
        ids = {std::int32_t{0}};
        positions = {platform::RoomVector{}};
        rotations = {platform::RoomRotation{}};
        files = {std::string()};
    }
    // The order is a contract with ListenToDriverCalls: the actor, the count, then the seven lists
    // at positions 2 to 8. A change here needs the same change in the signature and indexes there.
    platform::RoomArray args{platform::ActorRef{client->LocalPlayer().actor}, static_cast<std::int32_t>(drivers.size()),
                             names, models, teams, ids, positions, rotations, files};
    client->Call(view->view, "setAIData", platform::RoomClient::Target::All, std::move(args));
}

// Brings the local drivers in line with the received list, matching by view id. With local ids 5
// and 6 and a list of 6 and 7, driver 5 is removed, 6 gets the new owner and 7 is created.
engine::Routine GameSession::setAIData(platform::RoomPlayer owner, std::vector<AIData> drivers) {
    std::vector<std::int32_t> gone;
    for (const auto& d : GetAIPlayers()) {
        const bool kept = std::any_of(drivers.begin(), drivers.end(), [&d](const AIData& e) { return e.viewID == d->id; });
        if (!kept) gone.push_back(d->id);
    }
    if (!gone.empty()) destroyAIRPC(gone);
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForEndOfFrame();
    for (const AIData& d : drivers) {
        // Looked up inside the loop, after the waits, so a driver that joined in the meantime is
        // found. An existing one keeps its car, name and place; only its recorded owner changes.
        if (auto existing = GetPlayer(d.viewID)) {
            existing->realOwner = owner;
            continue;
        }
        // Awaited, so missing drivers are built one after another, each taking at least kCarDelay
        // before its car.
        co_await createAIRPC(owner, d.aiName, d.carModel, d.team, d.viewID, d.pos, d.rot, d.customizationFile);
    }
}

void GameSession::ListenToDriverCalls(platform::RoomView& view) {
    const std::size_t i32 = platform::KindOf<std::int32_t>();
    const std::size_t list = platform::KindOf<platform::RoomArray>();
    view.On("setAIData", {platform::KindOf<platform::ActorRef>(), i32, list, list, list, list, list, list, list},
            [this](const platform::CallInfo& info, const platform::RoomArray& args) {
                // A negative or wrongly typed count is read as 0.
                const std::int32_t count = std::max(0, Item<std::int32_t>(args, 1, 0));
                const platform::RoomArray* lists[7];
                std::size_t shortest = static_cast<std::size_t>(count);
                for (std::size_t k = 0; k < 7; ++k) {
                    lists[k] = args[2 + k].Get<platform::RoomArray>();
                    // A missing list counts as length 0, which brings shortest to 0 and keeps the
                    // loop below from touching a null pointer. A count of 3 with one list of 2
                    // entries reads two drivers.
                    shortest = std::min(shortest, lists[k] ? lists[k]->size() : 0);
                }
                if (shortest != static_cast<std::size_t>(count)) {
                    Debug::LogWarning("setAIData count " + std::to_string(count) + " but the lists hold " +
                                      std::to_string(shortest) + ": reading " + std::to_string(shortest));
                }
                std::vector<AIData> drivers;
                for (std::size_t i = 0; i < shortest; ++i) {
                    AIData d;
                    d.aiName = Item<std::string>(*lists[0], i, "");
                    d.carModel = Item<std::string>(*lists[1], i, "");
                    d.team = static_cast<FootballTeam>(Item<std::int32_t>(*lists[2], i, 0));
                    d.viewID = Item<std::int32_t>(*lists[3], i, 0);
                    const auto v = Item<platform::RoomVector>(*lists[4], i, {});
                    d.pos = engine::Vector3(v.x, v.y, v.z);
                    const auto r = Item<platform::RoomRotation>(*lists[5], i, {});
                    d.rot = engine::Quaternion(r.x, r.y, r.z, r.w);
                    d.customizationFile = Item<std::string>(*lists[6], i, "");
                    drivers.push_back(std::move(d));
                }
                platform::RoomPlayer owner;
                if (platform::RoomClient* client = platform::RoomClient::Game()) {
                    // The owner comes from the sender of the call, not from the actor in the first
                    // argument.
                    if (platform::RoomPlayer* sender = client->Player(info.sender)) owner = *sender;
                }
                // Without a matching room player, the sender's number alone is kept, which is
                // enough for the ownership tests in createAIRPC.
                if (owner.actor < 0) owner.actor = info.sender;
                StartRoutine(setAIData(owner, std::move(drivers)));
            });
}

// ---- two against two offline

engine::Routine GameSession::startSingleAI() {
    Debug::Log("startSingleAI");
    if (GameManager::IsFullReplay) co_return;   // the log brings the players and cars
    // The upper bound is excluded, as in the list draws, so r runs from 0 to 99 and 51 of the 100
    // values put the local player on Blue.
    const int r = engine::Random::Range(0, 100);
    const FootballTeam local = r <= kLocalTeamChances ? FootballTeam::Blue : FootballTeam::Red;
    const FootballTeam opponents = local == FootballTeam::Blue ? FootballTeam::Red : FootballTeam::Blue;
    const std::string name = PlayerPrefsWrapper::GetString("playerName", "Player");
    std::vector<std::string> pool = AINamesConfig::AINames;
    PlayerList drivers;
    for (std::int32_t id : kDriverIds) {
        const bool mate = id == kDriverIds[2];
        // The mate is the last to draw, so its name can stay in the pool without being given
        // twice.
        auto d = std::make_shared<GameSessionPlayer>(false, id, getRandomNameFromList(&pool, !mate));
        d->team = mate ? local : opponents;
        d->Country = ConfigFile::defaultFlag;
        d->isAI = true;
        drivers.push_back(d);
    }
    auto me = spawn_place::MakeLocalSinglePlayer(name);
    me->team = local;
    me->profileId = ConfigFile::UserId();
    AddPlayers({me, drivers[0], drivers[1], drivers[2]});
    SetMyPlayer(kLocalPlayer);
    SetPlayerTeam(kLocalPlayer, local);

    ChatManager::enableChat = false;
    ChatManager::showChat = false;
    SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(originalFixedTime());
    if (!spawnPosition) spawnPosition = engine::GameObject::Find("carSpawnPoint");
    InitCar();
    while (!playerCar) co_await engine::NextFrame();

    CarMain* main = carMain ? carMain.get() : gameObject()->GetComponent<CarMain>();
    if (main) {
        CarMain::DisableCar(carControl.get());
        CarMain::SelectCar(carControl.get());
    }
    if (!rInput) rInput = gameObject()->GetComponent<RelayGUIInput>();
    if (rInput) rInput->callStart();
    StartFlyBy();
    if (GameData* profile = GameData::Current()) {
        // The subscription can outlive the session, so the handler holds a Ref and tests it before
        // calling in.
        engine::Ref<GameSession> self(this);
        xpAddedToken = profile->OnAddXP.Subscribe([self](GameData* sender, GameData::EventData value) {
            if (self) self->onXPAdded(sender, value);
        });
    }

    std::vector<std::string> models(std::begin(kSingleAIModels), std::end(kSingleAIModels));
    for (const auto& d : drivers) {
        const int pick = engine::Random::Range(0, static_cast<int>(models.size()));
        const std::string model = models[static_cast<std::size_t>(pick)];
        // Removing the pick keeps two drivers from getting the same model.
        models.erase(models.begin() + pick);
        const std::string customization = TextureProjectorSnapshot::LoadRandom(model).value_or("");
        d->prefab = "AIcars/" + model;
        engine::Vector3 place;
        engine::Quaternion rotation;
        GetFootballCarPos(d, place, rotation);
        // Ids count downwards: from 0 the three cars would get -1, -2 and -3. Here the car id
        // differs from the player id, unlike in createAIRPC.
        const std::int32_t carId = --LastCreatedCarId;
        CreateCar(d->id, carId, false, "AIcars/" + model, place, rotation, true, customization);
    }
    while (cars.size() < playerList.size()) co_await engine::NextFrame();
    // Runs once there are at least as many cars as players, so the flag also reaches the last one
    // created.
    for (const auto& car : cars) {
        if (car) car->teleported = true;
    }
    // The clock runs from "Go": ticks during the countdown would be undone, unrecorded, by the
    // timer reset at the start of play.
    while (!started || !goCounterDone) co_await engine::NextFrame();

    for (;;) {
        const float now = engine::Time::time();
        if (now - lastTime >= kClockTick) {
            // Holds the clock around a goal. If the replay times were 3 and 2 seconds, no second
            // would be taken until more than 6 had passed since lastGoalTime.
            const bool afterGoal = currentTime - lastGoalTime <= replayTimeBeforeGoal + replayTimeAfterGoal + kClockTick;
            if (!gamePaused && !isReplayPlaying && !afterGoal) SetTime(timeLeft - 1.0f);
            // Tested on each tick, even one that took no second off, so time used up elsewhere
            // also ends the match.
            if (timeLeft <= 0.0f) {
                ShowGameOver();
                co_return;
            }
            // Moves on even when the clock was held, so paused or replayed seconds are not taken
            // off later in a burst.
            lastTime = now;
        }
        co_await engine::NextFrame();
    }
}

// The score panels switch at once, but the timer is reset only after rigidPlayer exists.
engine::Routine GameSession::StartAIMode() {
    Debug::Log("StartAIMode");
    if (teamScoreObject) {
        teamScoreObject->SetActive(true);
        engine::Transform* panel = teamScoreObject->transform();
        QVStandardExt::UTILES::enableChildrenByName(panel, true, "Panel-multi");
        QVStandardExt::UTILES::enableChildrenByName(panel, false, "Panel-solo");
        QVStandardExt::UTILES::enableChildrenByName(panel, false, "Panel-free");
        QVStandardExt::UTILES::enableChildrenByName(panel, false, "Panel-CTF");
    }
    while (!rigidPlayer) co_await engine::NextFrame();
    ResetTimer();
}

void GameSession::sendRestartGameRPC() {
    if (mode != Mode::SingleAI) return;
    GameData* profile = GameData::Current();
    // A restart reloads the active scene and needs fuel; a missing profile is treated like an
    // empty tank and shows the message.
    if (profile && profile->hasFuel()) {
        ProgressLoadingLevel::loadLevel(engine::SceneManager::GetActiveScene().name(), false);
        return;
    }
    GuiManager::ShowNoFuelMessage(gameObject());
}
