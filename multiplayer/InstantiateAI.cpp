/*
 * Places the computer cars of the chosen difficulty on the start points, which are this object's
 * children in order. Offline, each car is created directly. Online, only the master deals: it
 * shares the cars out in turns by a room call, and the client named in the call creates the car
 * and announces it to the controller. OnCreate sets up the network view and its handler before
 * OnStart deals, and both may call Listen.
 */
#include "multiplayer/InstantiateAI.h"

#include <cmath>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "multiplayer/CallRules.h"
#include "multiplayer/NetworkInstantiate.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/NetworkRigidbody.h"
#include "platform/RoomClient.h"
#include "session/GameSession.h"

namespace {

const std::string kFolder = "AICars/";

platform::RoomVector ToWire(engine::Vector3 v) { return {v.x, v.y, v.z}; }
platform::RoomRotation ToWire(engine::Quaternion q) { return {q.x, q.y, q.z, q.w}; }

} // namespace

// A client set on this component takes precedence over the game's shared one.
platform::RoomClient* InstantiateAI::Client() const {
    return roomClient ? roomClient : platform::RoomClient::Game();
}

// Gives the index into Levels; anything but "Medium" or "Hard", an unset value included, counts as
// the easiest.
int InstantiateAI::DifficultyIndex() {
    const std::string difficulty = PlayerPrefsWrapper::GetString("gameDifficulty");
    if (difficulty == "Medium") return 1;
    if (difficulty == "Hard") return 2;
    return 0;
}

void InstantiateAI::OnCreate() {
    platform::RoomClient* client = Client();
    // Without a connection no view is added, and the offline path does not need one.
    if (!client || !client->IsConnected()) return;
    auto* view = GetComponent<platform::NetworkView>();
    if (!view) view = gameObject()->AddComponent<platform::NetworkView>();
    // The id is a fixed constant, so the dealer's view has the same id on each client and calls
    // sent on it find their counterpart.
    view->view.viewId = kViewId;
    view->view.group = GameSession::kSessionGroup;
    NetworkInstantiate::Install(*client);
    Listen();
}

void InstantiateAI::Listen() {
    auto* view = GetComponent<platform::NetworkView>();
    // Remembers the view already served, so the calls from OnCreate and OnStart register the
    // handler once.
    if (!view || view == listening_) return;
    listening_ = view;
    // The handler may be run after this object is gone, so it holds a reference it can test
    // instead of a bare this.
    engine::Ref<InstantiateAI> self(this);
    CallRules::Apply(view->view, CallRules::ViewKind::RaceCars);   // the master only
    view->view.On(kCall,
                  {platform::KindOf<platform::ActorRef>(), platform::KindOf<std::string>(),
                   platform::KindOf<platform::RoomVector>(), platform::KindOf<platform::RoomRotation>()},
                  [self](const platform::CallInfo&, const platform::RoomArray& args) {
                      InstantiateAI* deal = self.get();
                      if (!deal) return;
                      const auto* who = args[0].Get<platform::ActorRef>();
                      const auto* model = args[1].Get<std::string>();
                      const auto* p = args[2].Get<platform::RoomVector>();
                      const auto* r = args[3].Get<platform::RoomRotation>();
                      if (!who || !model || !p || !r) return;
                      // Only the actor number travels, and it is the only field createAIOnClient
                      // reads from the player.
                      platform::RoomPlayer player;
                      player.actor = who->actor;
                      deal->createAIOnClient(player, *model, engine::Vector3(p->x, p->y, p->z),
                                             engine::Quaternion(r->x, r->y, r->z, r->w));
                  });
}

void InstantiateAI::OnStart() {
    lobby = NetworkLobby::Instance;
    const int level = DifficultyIndex();
    // A difficulty without a configured level places no cars.
    if (level >= static_cast<int>(Levels.size())) return;
    const std::vector<std::string>& names = Levels[static_cast<std::size_t>(level)].carNames;
    if (!NetworkLobby::IsMultiplayer()) {
        PlaceLocally(names);
        return;
    }
    Listen();
    platform::RoomClient* client = Client();
    // The other clients only listen; if they dealt too, each car would be created several times.
    if (client && client->IsMasterClient()) Deal(names);
}

void InstantiateAI::PlaceLocally(const std::vector<std::string>& names) {
    engine::Transform* points = transform();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const engine::GameObject* original = engine::Resources::LoadTemplate(kFolder + names[i]);
        if (!original) {
            Debug::LogError("car model is not found " + names[i], this);
            // A missing model skips its car and leaves that start point empty, since cars and
            // points share one index. A missing start point ends the loop instead, because later
            // indexes would have none either.
            continue;
        }
        if (static_cast<int>(i) >= points->childCount()) {
            Debug::LogError("InstantiateAI : no start point for car " + std::to_string(i), this);
            break;
        }
        engine::Transform* start = points->GetChild(static_cast<int>(i));
        // Only the point's forward direction is used, so a roll set on the start point is not
        // passed on to the car.
        engine::GameObject* car = engine::Instantiate(original, start->position(),
                                                      engine::Quaternion::LookRotation(start->forward()));
        if (auto* rigid = car ? car->GetComponent<NetworkRigidbody>() : nullptr) {
            rigid->SetIsAI(true);
            rigid->SetIsMine(true);
        }
    }
}

void InstantiateAI::Deal(const std::vector<std::string>& names) {
    platform::RoomClient* client = Client();
    auto* view = GetComponent<platform::NetworkView>();
    if (!client || !view) return;
    const std::vector<platform::RoomPlayer*> players = client->Players();
    engine::Transform* points = transform();
    // Turns: the master, then the player list in order, then the master again.
    const std::size_t turns = players.size() + 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (static_cast<int>(i) >= points->childCount()) {
            Debug::LogError("InstantiateAI : no start point for car " + std::to_string(i), this);
            break;
        }
        engine::Transform* start = points->GetChild(static_cast<int>(i));
        // With two listed players there are three turns: cars 0 and 3 go to the master, 1 and 4 to
        // players[0], 2 and 5 to players[1]. The start point follows the car's index, not the
        // turn.
        const std::size_t turn = i % turns;
        if (turn == 0) {
            // The master's own turn needs no room call and creates the car at once.
            createAIOnClient(client->LocalPlayer(), names[i], start->position(), start->rotation());
            continue;
        }
        // Turn 0 is the master's, so the list is read one place lower.
        const platform::RoomPlayer* to = players[turn - 1];
        client->Call(view->view, kCall, platform::RoomClient::Target::AllBuffered,
                     {platform::ActorRef{to->actor}, names[i], ToWire(start->position()), ToWire(start->rotation())});
    }
}

// Reached directly on the master's turn and through the room call for the others. As the call is
// addressed to all, the actor test lets just the chosen client build the car.
void InstantiateAI::createAIOnClient(const platform::RoomPlayer& player, const std::string& carModel,
                                     engine::Vector3 position, engine::Quaternion rotation) {
    platform::RoomClient* client = Client();
    if (!client || player.actor != client->LocalPlayer().actor) return;
    const std::string templ = kFolder + carModel;
    // The template is tested before the network creation, so a wrong name is logged here and
    // nothing is created in the room.
    if (!engine::Resources::LoadTemplate(templ)) {
        Debug::LogError("car model is not found " + carModel, this);
        return;
    }
    engine::GameObject* car = NetworkInstantiate::Create(templ, position, rotation, GameSession::kSessionGroup, client);
    if (!car) return;
    if (auto* view = car->GetComponent<platform::NetworkView>()) {
        // Both settings keep the car in the race when the client that created it leaves: it stays
        // in the room and another client can take it over.
        view->view.ownership = platform::ViewOwnership::Takeover;
        view->view.keepWhenOwnerLeaves = true;
    }
    // The name is set before the announcement below, which sends it to the controller. The random
    // suffix does not make it unique, so two cars of one model can share a name.
    car->SetName(carModel + " " + std::to_string(engine::Random::Range(0, 10)));
    auto* rigid = car->GetComponent<NetworkRigidbody>();
    if (rigid) {
        rigid->SetIsAI(true);
        rigid->SetIsMultiplayer(true);
    }
    if (NetworkLobby* controller = NetworkLobby::Instance.get()) {
        client->Call(controller->View().view, "addPlayer", platform::RoomClient::Target::AllBuffered,
                     {platform::ActorRef{client->LocalPlayer().actor}, car->name(), client->IsMasterClient()});
    } else {
        // Without a controller the car still exists and drives on; it is just not announced as a
        // player.
        Debug::LogWarning("InstantiateAI : no online controller to announce " + car->name(), this);
    }
    // Started on the car's own component, and only after the AI and multiplayer flags are set and
    // the car has been announced.
    if (rigid) rigid->StartRoutine(rigid->SetMultiplayerInfo());
}
