// What the cast records do to a session: cars, ball and players made, removed and undone.
#include "replay/ObjectActions.h"

#include <algorithm>

#include "car/input/RelayGUIInput.h"
#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/NetworkRigidbody.h"
#include "paint/TextureProjector.h"
#include "platform/NetworkView.h"
#include "platform/RoomClient.h"
#include "race_view/cameras/PluginBridge.h"
#include "replay/GameManager.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionUtil.h"
#include "session/GameSession.h"
#include "session/arena/NetworkBall.h"
#include "startup/QualityManager.h"
#include "world/Jumper.h"

namespace {

// Picks the template variant for the device. A quality of 150 or more keeps the plain name, 100 to
// 149 adds _MED and anything lower adds _LOW, so at 120 SoccerBall becomes SoccerBall_MED.
std::string QualityName(const std::string& name) {
    const int quality = QualityManager::DeviceQuality();
    if (quality >= 150) return name;
    if (quality >= 100) return name + "_MED";
    return name + "_LOW";
}

// True only when neither this session nor the game as a whole is replaying; network view ids are
// assigned only then. The session must not be null, which the callers check first.
bool LiveSession(const GameSession* session) { return !session->IsReplay && !GameManager::IsFullReplay; }

// Adds the component if the car has none, so callers can use the result without a null check.
NetworkRigidbody* RigidOf(engine::GameObject* car) {
    auto* rigid = car->GetComponent<NetworkRigidbody>();
    if (!rigid) rigid = car->AddComponent<NetworkRigidbody>();
    return rigid;
}

void MarkCone(engine::GameObject* car) {
    // Puts the car's cone on the minimap layer; a car without a cone or a negative layer number is
    // left as it is.
    engine::GameObject* cone = ZDUtiles::findChildByName(car, "cone");
    const int layer = engine::LayerMask::NameToLayer("miniMap");
    if (cone && layer >= 0) cone->SetLayer(layer);
}

void DisableBallExtras(NetworkBall* ball) {
    if (auto* audio = ball->gameObject()->GetComponent<engine::AudioSource>()) audio->SetEnabled(false);
}

} // namespace

// ---- CreateCarAction

engine::Routine CreateCarAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void CreateCarAction::Start(GameSession* session, bool forward) {
    if (!session) return;
    // The car was made by an earlier start, so it is only switched on or off. This is what makes
    // stepping back and forth cheap and keeps the links valid.
    if (rigid) {
        engine::GameObject* car = rigid->gameObject();
        car->SetActive(forward);
        // The car was moved by play since its creation, so a forward start puts it back at the
        // recorded pose and clears its motion and input. With a pose that is not finite it is
        // shown where it stands.
        if (forward && GameSessionUtil::IsFinitePose(Position, Rotation)) {
            rigid->Teleport(Position, Rotation);
            rigid->Reset(true);
            rigid->ResetInput();
        }
        session->updateTeamRank();
        return;
    }
    // Guards against a second car with the same id made by another record; this record's own car
    // was handled above.
    if (session->FindCar(CarId)) {
        Debug::LogError("session already has car " + std::to_string(CarId));
        return;
    }
    Debug::Log("Create Car Action " + std::to_string(CarId) + " IsReplay: " + GameSessionUtil::FormatBool(session->IsReplay) +
               ", useCachingExecute : " + "True");
    if (session->IsReplay) {
        GameSession* live = GameManager::currentSession();
        // A goal replay clones the car of the running session. The session must differ from the
        // live one, or the car would be looked for in the very session being filled.
        NetworkRigidbody* liveCar = (live && live != session) ? live->FindCar(CarId) : nullptr;
        if (liveCar) {
            CachedApply(session, liveCar->gameObject());
            return;
        }
        // Not fatal: the car is then built from its template below, as in a live session.
        Debug::LogError("Not able to find cached car of " + std::to_string(CarId));
    }
    // Checked before loading, so a broken pose leaves the session unchanged.
    if (!GameSessionUtil::IsFinitePose(Position, Rotation)) return;

    std::string name = QualityName(PrefabName);
    // An empty name skips loading and goes straight to the default car.
    engine::GameObject* prefab = PrefabName.empty() ? nullptr : engine::Resources::LoadTemplate(name);
    if (!prefab) {
        Debug::LogError("Can not load " + name);
        prefab = engine::Resources::LoadTemplate(defaultCar);
        // The recorded paint belongs to the car that could not be loaded, so the basic one
        // replaces it in the record itself.
        Customization = TextureProjector::GetBasic();
        if (!prefab) {
            Debug::LogError(std::string("Can not load ") + defaultCar);
            return;
        }
    }
    engine::GameObject* car = GameSessionUtil::Instantiate(prefab, Position, Rotation, true);
    if (!car) {
        Debug::LogError("go is null");
        return;
    }
    if (LiveSession(session)) {
        if (auto* view = car->GetComponent<platform::NetworkView>()) {
            // The view takes the recorded car id, so the network view and the session use the same
            // number for this car.
            view->view.viewId = CarId;
            if (IsAI) {
                view->view.keepWhenOwnerLeaves = true;
                view->view.ownership = platform::ViewOwnership::Takeover;
            }
        }
    }
    if (auto* projector = car->GetComponentInChildren<TextureProjector>(true)) {
        // The paint scale is halved once for a device below 99 and once more for a car that is not
        // the player's own: 1, 0.5 or 0.25.
        float factor = QualityManager::DeviceQuality() >= 99 ? 1.0f : 0.5f;
        if (!Mine) factor *= 0.5f;
        projector->Set(Customization, factor);
        projector->ReleaseOld();
        if (session->IsReplay) projector->releaseOnDestroy = false;
    }
    NetworkRigidbody* carRigid = RigidOf(car);
    // From here on the record counts as applied, and the next Start takes the short branch at the
    // top.
    CreatedCar = car;
    rigid = carRigid;
    CreatedCarRigid = carRigid;
    // A jump looks the car's jumper up: the lookup caches fill here, not at its first jump.
    (void)car->GetComponentInChildren<Jumper>(true);
    carRigid->SetIsAI(IsAI);
    // Set before ShowName and the flag and board steps, which rely on the owner. If the player has
    // not been added yet, the car is still made but gets no player name, flag or board text.
    carRigid->owner = session->GetPlayer(PlayerId);
    if (!Mine && session->isOnline()) carRigid->ShowName();
    // A replay session's car keeps its component for the links and lists, but the component itself
    // does not run.
    if (session->IsReplay) carRigid->SetEnabled(false);
    session->cars.push_back(carRigid);
    if (carRigid->owner) {
        car->SetName(carRigid->owner->name + (session->IsReplay ? "_replay" : ""));
        Debug::Log("Create Car " + std::to_string(CarId) + " for player " + carRigid->owner->name);
    }
    carRigid->sessionId = CarId;
    carRigid->SetIsMine(Mine);
    MarkCone(car);
    carRigid->createRacer(0);
    if (carRigid->owner) {
        carRigid->SetFlagTo(carRigid->owner->team == FootballTeam::Red ? "Red" : "Blue");
        if (engine::GameObject* board = ZDUtiles::findChildByName(car, "InfoBoard")) {
            board->SendMessage("SetDriverName", engine::Value(carRigid->owner->name),
                               engine::SendMessageOptions::DontRequireReceiver);
            board->SendMessage("SetImageName", engine::Value(carRigid->owner->Image),
                               engine::SendMessageOptions::DontRequireReceiver);
        }
    }
    // Only the local player's car is tied to the session's player car and input. The view's owner
    // is set to the local actor only inside a room.
    if (Mine) {
        platform::RoomClient* client = platform::RoomClient::Game();
        auto* view = car->GetComponent<platform::NetworkView>();
        if (client && view && client->InRoom()) view->view.ownerActor = client->LocalPlayer().actor;
        session->SetPlayerCar(car);
        if (session->rInput) session->rInput->callStart();
        session->updateTeamRank();
    }
    if (engine::GameObject* startup = ZDUtiles::findChildByName(car, "Startupobjects")) startup->SetActive(false);
}

// The clone starts at the live car's present pose, not at the recorded Position and Rotation.
void CreateCarAction::CachedApply(GameSession* session, engine::GameObject* liveCar) {
    engine::Transform* pose = liveCar->transform();
    engine::GameObject* clone = GameSessionUtil::Instantiate(liveCar, pose->position(), pose->rotation(), false);
    if (!clone) return;
    NetworkRigidbody* liveRigid = liveCar->GetComponent<NetworkRigidbody>();
    NetworkRigidbody* cloneRigid = RigidOf(clone);
    // The owner is taken from the live car, so the replay session's own player list is not needed
    // here.
    cloneRigid->owner = liveRigid ? liveRigid->owner : nullptr;
    cloneRigid->setVisible(true);
    cloneRigid->ResetInput();
    cloneRigid->sessionId = CarId;
    cloneRigid->SetEnabled(false);
    if (engine::Rigidbody* body = cloneRigid->rigidbody()) body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    if (Mine) {
        // Assigned directly, without SetPlayerCar and the input start that the template path goes
        // through.
        session->playerCar = clone;
        session->rigidPlayer = cloneRigid;
    }
    // Same setting as for a template-built replay car, so destroying the clone does not trigger
    // the projector's release.
    if (auto* projector = clone->GetComponentInChildren<TextureProjector>(true)) projector->releaseOnDestroy = false;
    session->cars.push_back(cloneRigid);
    // The car joins the session hidden; whoever plays the replay has to show it.
    cloneRigid->setVisible(false);
    CreatedCar = clone;
    // With this link set, a later Start toggles the clone and does not make another.
    rigid = cloneRigid;
    CreatedCarRigid = cloneRigid;
}

// ---- CreateBallAction

engine::Routine CreateBallAction::Apply(GameSession* session, bool) {
    // Cloning needs a replay session, a different live session and a ball in it. If one of these
    // is lacking, Start loads the template instead.
    GameSession* live = session && session->IsReplay ? GameManager::currentSession() : nullptr;
    if (live && live != session && live->myBall) CachedApply(session, live->myBall->gameObject());
    else Start(session, true);
    co_return;
}

void CreateBallAction::Start(GameSession* session, bool) {
    if (!session) return;
    // One ball per id: a repeated start logs and leaves the existing ball alone.
    if (session->FindBall(BallId)) {
        Debug::LogError("session already has ball " + std::to_string(BallId));
        return;
    }
    // A missing template and a failed instantiation both end in the null check below, before the
    // session is touched.
    engine::GameObject* prefab = engine::Resources::LoadTemplate(QualityName("SoccerBall"));
    engine::GameObject* object = prefab ? engine::Instantiate(prefab) : nullptr;
    if (!object) {
        Debug::LogError("ball is null");
        return;
    }
    if (LiveSession(session)) {
        if (auto* view = object->GetComponent<platform::NetworkView>()) view->view.viewId = BallId;
    }
    // The name is the same for all quality variants, so lookups by name need not know the suffix.
    object->SetName("SoccerBall");
    auto* ball = object->GetComponent<NetworkBall>();
    if (!ball) ball = object->AddComponent<NetworkBall>();
    ball->sessionId = BallId;
    ball->Owner = session->GetPlayer(PlayerId);
    // A missing owner is only logged; the ball is still made, with no owner.
    if (!ball->Owner) {
        Debug::LogError("Can not find Player " + std::to_string(PlayerId) + " when creating ball " +
                        std::to_string(BallId));
    }
    session->allBalls.push_back(ball);
    // The two cases together amount to a session that is not a replay, whether or not a full
    // replay is running.
    const bool live = LiveSession(session) || (!session->IsReplay && GameManager::IsFullReplay);
    if (session->IsReplay) {
        // In a replay the ball must not simulate itself: its component is off, and the player's
        // own ball also loses its collider and gravity.
        ball->SetEnabled(false);
        if (Mine) {
            session->myBall = ball;
            ball->SetVisible(true);
            if (ball->collider) ball->collider->SetEnabled(false);
            if (ball->rigidbody) ball->rigidbody->SetUseGravity(false);
            PluginBridge::BallTransform = object;
        }
    } else if (Mine) {
        session->myBall = ball;
        PluginBridge::BallTransform = object;
    }
    // A ball that is not the local one stays hidden, and in a replay it loses its rigid body
    // altogether.
    if (!Mine) {
        ball->SetVisible(false);
        if (session->IsReplay && ball->rigidbody) engine::DestroyImmediate(ball->rigidbody.get());
    }
    CreatedBall = ball;
    // This mode hides even the local ball, so it has to come after the visibility set above.
    if (live && session->mode == GameSession::Mode::SingleBFG) ball->SetVisible(false);
    if (session->IsReplay || !Mine) DisableBallExtras(ball);
    // Applies during a full replay to every ball made here, local or not.
    if (GameManager::IsFullReplay) ball->Freez(true);
}

// Differs from Start in making the clone the session's main ball whatever Mine says, and in not
// looking for an existing ball with the same id.
void CreateBallAction::CachedApply(GameSession* session, engine::GameObject* liveBall) {
    engine::Transform* pose = liveBall->transform();
    engine::GameObject* clone = GameSessionUtil::Instantiate(liveBall, pose->position(), pose->rotation(), false);
    if (!clone) return;
    auto* ball = clone->GetComponent<NetworkBall>();
    if (!ball) ball = clone->AddComponent<NetworkBall>();
    session->myBall = ball;
    ball->SetVisible(true);
    ball->SetEnabled(false);
    if (ball->collider) ball->collider->SetEnabled(false);
    if (ball->rigidbody) {
        // With gravity off and the constraints cleared, the body neither falls nor stays locked by
        // limits copied from the live ball.
        ball->rigidbody->SetUseGravity(false);
        ball->rigidbody->SetConstraints(engine::RigidbodyConstraints::None);
    }
    ball->sessionId = BallId;
    ball->Owner = session->GetPlayer(PlayerId);
    session->allBalls.push_back(ball);
    CreatedBall = ball;
}

// ---- DeleteBallAction, DeleteCarAction

engine::Routine DeleteBallAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void DeleteBallAction::Start(GameSession* session, bool) {
    if (!session) return;
    NetworkBall* ball = session->FindBall(BallId);
    if (!ball) {
        Debug::LogError("ball not found " + std::to_string(BallId));
        return;
    }
    // The entry is removed while the ball still exists, because the comparison uses its pointer;
    // destroying first would leave the list naming a dead object.
    std::erase_if(session->allBalls, [ball](const engine::Ref<NetworkBall>& b) { return b.get() == ball; });
    engine::DestroyImmediate(ball->gameObject());
}

engine::Routine DeleteCarAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void DeleteCarAction::Start(GameSession* session, bool forward) {
    if (!session) return;
    // Looked up once and then kept. After a forward start the car is no longer in the session's
    // list, so the backward start can reach it only through this link.
    if (!car) car = session->FindCar(CarId);
    if (!car) {
        Debug::LogError("unable to find car " + std::to_string(CarId));
        return;
    }
    NetworkRigidbody* found = car.get();
    auto drop = [found](const engine::Ref<NetworkRigidbody>& c) { return c.get() == found; };
    // A full replay can run backwards, so the car is switched off and unlisted, not destroyed.
    if (GameManager::IsFullReplay) {
        found->gameObject()->SetActive(!forward);
        // Erased in both directions, so a backward start that follows no forward one does not list
        // the car twice. The restored car goes to the end of the list.
        std::erase_if(session->cars, drop);
        if (!forward) session->cars.push_back(found);
        session->updateTeamRank();
        return;
    }
    // Outside a full replay the removal is final: the car leaves the list first and is then
    // destroyed at once.
    std::erase_if(session->cars, drop);
    engine::DestroyImmediate(found->gameObject());
}

// ---- AddPlayersAction, RemovePlayersAction

engine::Routine AddPlayersAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void AddPlayersAction::Start(GameSession* session, bool forward) { DoAdd(players, session, forward); }

// Forward, each player enters the player list and a team list as the same shared object; backward,
// that object leaves both. Null entries are passed over.
void AddPlayersAction::DoAdd(const std::vector<std::shared_ptr<GameSessionPlayer>>& players, GameSession* session,
                             bool forward) {
    if (!session) return;
    for (const auto& p : players) {
        if (!p) continue;
        if (forward) {
            // One bad entry does not stop the rest: a known id is logged and skipped, and the
            // remaining players are still added.
            if (session->GetPlayer(p->id)) {
                Debug::LogError("Player with id " + std::to_string(p->id) + " is already added");
                continue;
            }
            session->playerList.push_back(p);
            session->AddToTeamList(p);
        } else {
            // Compares object pointers, not ids, so a different player object with the same id
            // stays in the list.
            std::erase(session->playerList, p);
            session->RemoveFromTeamLists(p);
        }
    }
    // Ranks are worked out once, after the whole group is in or out.
    session->updateTeamRank();
}

engine::Routine RemovePlayersAction::Apply(GameSession* session, bool) {
    Start(session, true);
    co_return;
}

void RemovePlayersAction::Start(GameSession* session, bool forward) {
    if (!session || players.empty()) return;
    if (forward) {
        // Starts afresh, so running forward twice does not keep players from the earlier run.
        removed.clear();
        for (std::int32_t id : players) {
            auto p = session->GetPlayer(id);
            if (!p) {
                Debug::LogError("Can not find player " + std::to_string(id));
                continue;
            }
            std::erase(session->playerList, p);
            session->RemoveFromTeamLists(p);
            // The list holds a reference, so the player object outlives its removal from the
            // session.
            removed.push_back(p);
        }
    } else {
        for (std::int32_t id : players) {
            auto p = session->GetPlayer(id);
            if (!p) {
                // The session no longer knows the id, so the object comes from those kept by the
                // forward start. Without a forward start on this same record the search fails and
                // the id is logged.
                auto kept = std::find_if(removed.begin(), removed.end(), [id](const auto& r) { return r->id == id; });
                if (kept == removed.end()) {
                    Debug::LogError("Can not find player " + std::to_string(id));
                    continue;
                }
                p = *kept;
                session->playerList.push_back(p);
            }
            // Checked for players found in the session as well as restored ones, so a player
            // missing from the teams is added and one already there is not added twice.
            if (!session->IsListed(p)) session->AddToTeamList(p);
        }
        // Cleared only after all ids are handled, since each of them may need an object from it.
        removed.clear();
    }
    session->updateTeamRank();
}
