/*
 * Gives each car its link to the session: identity, number plate, name tag, visibility, teleports
 * and a record of hits. OnCreate and OnStart separate online cars, which bind their calls through
 * Listen, from offline ones, which are marked as the player's and disabled. Online, the view's
 * owner sends calls and the receive methods apply them on each machine. The session, the body and
 * the parts are looked up when first needed and cached.
 */
#include "multiplayer/NetworkRigidbody.h"

#include <algorithm>
#include <cmath>

#include "ai/AICar.h"
#include "car/vehicle/CarControl.h"
#include "car/vehicle/CarPhysicsController.h"
#include "car/vehicle/CarSound.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/ui/UIPanel.h"
#include "garage/AttachPlate.h"
#include "garage/NumberPlateSetter.h"
#include "garage/NumbersPlatesPrefabs.h"
#include "multiplayer/CallRules.h"
#include "platform/RoomClient.h"
#include "race_view/challenges/RacingSystem.h"
#include "startup/SceneParameters.h"
#include "world/CarSmoke.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "race_view/cameras/SoccerCamera.h"
#include "race_view/hud/NosAnimation.h"
#include "replay/GameSessionPlayer.h"
#include "session/GameSession.h"
#include "world/Shake.h"

// Shared by all cars: each online car takes the current value as myId and raises it by one.
// Nothing here sets it back.
std::int32_t NetworkRigidbody::id = 0;

namespace {
constexpr float kShakeSpeed = 40.0f;
constexpr float kShakeFactor = 0.0025f;
constexpr float kShakeMax = 0.1f;
}

// Looked up again for as long as nothing is cached, so a body added after the car was created is
// still found.
engine::Rigidbody* NetworkRigidbody::rigidbody() {
    if (!rigidbody_) rigidbody_ = gameObject()->GetComponent<engine::Rigidbody>();
    return rigidbody_.get();
}

// The cached session is fetched anew when it is empty, so callers must still test the result for
// null.
GameSession* NetworkRigidbody::Session() {
    if (!session) session = GameSession::Instance;
    return session.get();
}

// Online, the car takes an id, joins the session group and gets smoke if it has none. Offline, it
// wears the player's plate and is disabled. Without a session neither happens, and OnStart settles
// the matter.
void NetworkRigidbody::OnCreate() {
    if (!carControl) carControl = gameObject()->GetComponent<CarControl>();
    if (!ai) ai = gameObject()->GetComponent<AICar>();
    carBodyLayer = engine::LayerMask::NameToLayer("carbody");
    soccerballLayer = engine::LayerMask::NameToLayer("soccerball");
    // Reserves room ahead, so the first hits do not allocate memory in the middle of a collision.
    carHits.reserve(kCarHitRoom);
    GameSession* s = GameSession::Instance.get();
    if (!s) return;
    if (s->isOnline()) {
        myId = id++;
        if (!carControl) carControl = gameObject()->GetComponent<CarControl>();
        plate = gameObject()->GetComponentInChildren<AttachPlate>(true);
        OnNetworkCreated();
        if (!gameObject()->GetComponent<CarSmoke>()) gameObject()->AddComponent<CarSmoke>();
        return;
    }
    // Outside online sessions every race car is the player's: it wears the player's plate.
    if (NumbersPlatesPrefabs* plates = NumbersPlatesPrefabs::Instance.get())
        plates->LinkToCar(gameObject(), NumberPlateSetter::player_Area_plate(), NumberPlateSetter::player_code_plate(),
                          NumberPlateSetter::player_number_plate());
    SetEnabled(false);
    SetIsMine(true);
}

void NetworkRigidbody::OnNetworkCreated() {
    // Puts the view in the session's group, so that switching that group off also covers this
    // car's traffic.
    if (auto* view = gameObject()->GetComponent<platform::NetworkView>()) view->view.group = GameSession::kSessionGroup;
}

void NetworkRigidbody::OnStart() {
    session = GameSession::Instance;
    // Repeats the offline settings because OnCreate returns before making them when no session
    // exists yet.
    if (!session || !session->isOnline()) {
        SetIsMine(true);
        SetEnabled(false);
        return;
    }
    DirtProjectors();
    Listen();
}

// Shows the dirt projectors on snow or sand and hides them otherwise. Snow counts as dirt here but
// gets its own colour, and it wins when both parameters exist.
void NetworkRigidbody::DirtProjectors() {
    const bool snow = SceneParameters::ParamExist("Snow");
    const bool dirt = snow || SceneParameters::ParamExist("Sand");
    bool first = true;
    for (auto* t : transform()->GetComponentsInChildren<engine::Transform>(true)) {
        if (t->gameObject()->name() != "Projector_Dirt") continue;
        t->gameObject()->SetActive(dirt);
        // Only the first projector found is tinted; the others are just switched on.
        if (!dirt || !first) continue;
        first = false;
        auto* projector = t->gameObject()->GetComponent<engine::Projector>();
        if (!projector) continue;
        // A projector without a material is given one, so the colour has somewhere to go. Colours
        // are fractions of 255: 158 becomes about 0.62.
        if (!projector->material) projector->material = std::make_shared<engine::Material>(nullptr);
        projector->material->SetColor(snow ? engine::Color(158.0f / 255.0f, 170.0f / 255.0f, 178.0f / 255.0f, 217.0f / 255.0f)
                                           : engine::Color(204.0f / 255.0f, 120.0f / 255.0f, 66.0f / 255.0f, 200.0f / 255.0f));
    }
}

void NetworkRigidbody::RemapReferences(const engine::ReferenceMap& map) {
    // A copy binds its own view's calls and drives its own control and driver.
    listening_ = nullptr;
    map.Remap(carControl);
    map.Remap(ai);
    map.Remap(physicsController_);
    map.Remap(sound_);
    map.Remap(nosGlow_);
}

// A client set on the car takes precedence over the game's shared one. The result can be null,
// which callers test.
platform::RoomClient* NetworkRigidbody::Client() const {
    return roomClient ? roomClient : platform::RoomClient::Game();
}

platform::NetworkView* NetworkRigidbody::View() { return gameObject()->GetComponent<platform::NetworkView>(); }

// A car without a view belongs to nobody else, so it counts as owned.
bool NetworkRigidbody::OwnsView() {
    platform::NetworkView* view = View();
    return !view || view->IsMine();
}

namespace {

// One NaN or infinity among the seven numbers is enough to refuse the pose; written to the body,
// it would spread through the physics.
bool FinitePose(engine::Vector3 p, engine::Quaternion q) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
           std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

engine::Vector3 ToVector(const platform::RoomVector& v) { return {v.x, v.y, v.z}; }
engine::Quaternion ToRotation(const platform::RoomRotation& r) { return {r.x, r.y, r.z, r.w}; }

template <class T>
const T& Arg(const platform::RoomArray& args, std::size_t i) {
    // A missing argument or one of another type yields a default value instead of a null. It is
    // static, so the returned reference stays valid.
    static const T none{};
    const T* v = i < args.size() ? args[i].Get<T>() : nullptr;
    return v ? *v : none;
}

} // namespace

// Binds the car's calls to its view. It may be called repeatedly: a view that is already bound is
// skipped, while a different one is bound afresh.
void NetworkRigidbody::Listen() {
    platform::NetworkView* view = View();
    if (!view || view == listening_) return;
    listening_ = view;
    using platform::KindOf;
    using platform::RoomArray;
    using platform::CallInfo;
    engine::Ref<NetworkRigidbody> self(this);
    CallRules::Apply(view->view, CallRules::ViewKind::Car);   // the view's owner only
    auto bind = [&](const char* method, std::vector<std::size_t> kinds, void (*act)(NetworkRigidbody&, const RoomArray&)) {
        // Captures a Ref to the car, so a call that arrives after the car is destroyed is dropped.
        view->view.On(method, std::move(kinds), [self, act](const CallInfo&, const RoomArray& args) {
            if (NetworkRigidbody* car = self.get()) act(*car, args);
        });
    };
    const std::size_t text = KindOf<std::string>();
    bind("teleportRPC", {KindOf<platform::RoomVector>(), KindOf<platform::RoomRotation>()},
         [](NetworkRigidbody& car, const RoomArray& a) {
             car.teleportRPC(ToVector(Arg<platform::RoomVector>(a, 0)), ToRotation(Arg<platform::RoomRotation>(a, 1)));
         });
    bind("receiveInit", {KindOf<std::int32_t>()},
         [](NetworkRigidbody& car, const RoomArray& a) { car.receiveInit(Arg<std::int32_t>(a, 0)); });
    bind("receiveNumberPlate", {text, text, text}, [](NetworkRigidbody& car, const RoomArray& a) {
        car.receiveNumberPlate(Arg<std::string>(a, 0), Arg<std::string>(a, 1), Arg<std::string>(a, 2));
    });
    bind("receiveBoardInfo", {text, text, text}, [](NetworkRigidbody& car, const RoomArray& a) {
        car.receiveBoardInfo(Arg<std::string>(a, 0), Arg<std::string>(a, 1), Arg<std::string>(a, 2));
    });
    bind("receiveFlag", {text}, [](NetworkRigidbody& car, const RoomArray& a) { car.receiveFlag(Arg<std::string>(a, 0)); });
    bind("receivePause", {}, [](NetworkRigidbody& car, const RoomArray&) { car.receivePause(); });
    bind("receiveResume", {}, [](NetworkRigidbody& car, const RoomArray&) { car.receiveResume(); });
}

NetworkRigidbody* NetworkRigidbody::Get(std::int32_t playerId) {
    GameSession* s = GameSession::Instance.get();
    if (!s) return nullptr;
    return Get(s->GetPlayer(playerId));
}

NetworkRigidbody* NetworkRigidbody::Get(const std::shared_ptr<GameSessionPlayer>& player) {
    GameSession* s = GameSession::Instance.get();
    if (!player || !s) return nullptr;
    // Matches by the owner's id rather than by pointer, so another object for the same player
    // still finds the car. Empty slots and cars without an owner are passed over.
    for (const auto& car : s->cars) {
        if (car && car->owner && car->owner->id == player->id) return car.get();
    }
    return nullptr;
}

// Turns the room's player into the session's player first; null when there is no session or no car
// for that player.
NetworkRigidbody* NetworkRigidbody::Get(const platform::RoomPlayer& player) {
    GameSession* s = GameSession::Instance.get();
    return s ? Get(s->GetPlayer(player)) : nullptr;
}

// Hangs a copy of the name template on the car's CoM child and fills in the owner's name. Without
// an owner or a template nothing is made.
void NetworkRigidbody::ShowName() {
    Session();
    if (!owner) return;
    engine::GameObject* tag = engine::Resources::LoadTemplate("PlayerName");
    if (!tag) return;
    engine::GameObject* made = engine::Instantiate(tag, engine::Vector3::zero(), engine::Quaternion::identity());
    // Stored before the search for CoM, so HideName can destroy the tag even when the method
    // leaves early.
    nameObject = made;
    engine::GameObject* com = ZDUtiles::findChildByName(gameObject(), "CoM");
    if (!com) return;
    made->transform()->SetParent(com->transform(), false);
    made->transform()->SetLocalPosition(engine::Vector3::zero());
    made->transform()->SetLocalRotation(engine::Quaternion::identity());
    // The search starts from the car, so it can reach a label inside the tag only after the tag
    // has been attached.
    if (engine::GameObject* label = ZDUtiles::findChildByName(gameObject(), "ppname")) {
        if (auto* text = label->GetComponent<engine::UILabel>()) text->SetText(owner->name);
    }
    ChangeArrowColor(owner->team);
}

void NetworkRigidbody::ChangeArrowColor(FootballTeam team) {
    // Any team other than Red is shown as Blue, so the arrow has one of two colours.
    arrowTeam = team == FootballTeam::Red ? FootballTeam::Red : FootballTeam::Blue;
}

// Clearing the reference makes a second call harmless and lets ShowName start afresh.
void NetworkRigidbody::HideName() {
    if (nameObject) engine::Destroy(nameObject.get());
    nameObject = nullptr;
}

void NetworkRigidbody::SetFlagTo(const std::string& code) {
    engine::GameObject* pole = ZDUtiles::findChildByName(gameObject(), "pole");
    if (!pole) return;
    auto* renderer = pole->GetComponent<engine::Renderer>();
    if (!renderer) {
        Debug::LogError(gameObject()->name() + " has no renderer on its pole for the flag " + code);
        return;
    }
    // The pole's parent may be switched off, in which case the flag would stay hidden.
    if (engine::GameObject* parent = renderer->gameObject()->Parent()) parent->SetActive(true);
    // Stores only the texture's path: code "fr" gives "theme1/HD/flags/flag_fr".
    flag = "theme1/HD/flags/flag_" + code;
}

// Moves the car at once offline. Online only the view's owner may, and it sends the pose to all,
// itself included, so each machine moves the car through teleportRPC.
void NetworkRigidbody::Teleport(engine::Vector3 position, engine::Quaternion rotation) {
    teleported = true;
    if (!FinitePose(position, rotation)) {
        Debug::LogError("car " + gameObject()->name() + " : a teleport to a pose that is not finite refused", this);
        return;
    }
    GameSession* s = Session();
    if (s && s->isOnline()) {
        platform::RoomClient* client = Client();
        platform::NetworkView* view = View();
        if (!client || !view || !view->IsMine()) return;
        // Binds the calls if OnStart has not done so yet; otherwise the owner's own copy would
        // have no handler for the call it is about to send.
        Listen();
        client->Call(view->view, "teleportRPC", platform::RoomClient::Target::All,
                     {platform::RoomVector{position.x, position.y, position.z},
                      platform::RoomRotation{rotation.x, rotation.y, rotation.z, rotation.w}});
        return;
    }
    if (!carControl) {
        Debug::LogError("CarControl is null");
        return;
    }
    teleportRPC(position, rotation);
}

void NetworkRigidbody::teleportRPC(engine::Vector3 position, engine::Quaternion rotation) {
    // Checked again here because the pose may have come from another machine, where the test in
    // Teleport did not necessarily run.
    if (!FinitePose(position, rotation)) {
        Debug::LogError("car " + gameObject()->name() + " : teleportRPC to a pose that is not finite refused", this);
        return;
    }
    gameObject()->transform()->SetPositionAndRotation(position, rotation);
    // The body is moved along with the transform, or physics could put the car back. Both
    // velocities are cleared so that the car does not go on with its old speed at the new place.
    if (engine::Rigidbody* body = rigidbody()) {
        body->SetPosition(position);
        body->SetRotation(rotation);
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
    if (carControl) carControl->Reset();
}

// Keeps both velocities before freezing the body, so Resume can give them back. Each Pause needs
// its own Resume: a second Pause in between overwrites the stored values.
void NetworkRigidbody::Pause() {
    engine::Rigidbody* body = rigidbody();
    if (!body) return;
    pauseVel = body->velocity();
    pauseAngularVel = body->angularVelocity();
    body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
}

void NetworkRigidbody::Resume() {
    engine::Rigidbody* body = rigidbody();
    if (!body) return;
    // The constraints are lifted before the velocities are written, since a frozen body would not
    // take up the motion.
    body->SetConstraints(engine::RigidbodyConstraints::None);
    body->SetVelocity(pauseVel);
    body->SetAngularVelocity(pauseAngularVel);
}

// Hides or shows the car without deactivating its object, so its scripts keep running. Colliders
// go with the renderers, so a hidden car cannot be hit, and the body is frozen, as it would
// otherwise fall without them.
void NetworkRigidbody::setVisible(bool show) {
    engine::GameObject* car = gameObject();
    if (!car) {
        Debug::LogError("???");
        return;
    }
    for (auto* c : car->GetComponentsInChildren<engine::Collider>()) c->SetEnabled(show);
    for (auto* r : car->GetComponentsInChildren<engine::Renderer>()) r->SetEnabled(show);
    for (auto* l : car->GetComponentsInChildren<engine::Light>()) l->SetEnabled(show);
    for (auto* t : car->GetComponentsInChildren<engine::UILabel>(true)) t->SetEnabled(show);
    if (engine::Rigidbody* body = rigidbody()) {
        // Showing the car clears all constraints, which also ends a freeze made by Pause, though
        // without restoring the velocities.
        body->SetConstraints(show ? engine::RigidbodyConstraints::None : engine::RigidbodyConstraints::FreezeAll);
        if (show && carControl) carControl->FixCenterOfMass();
    }
    if (engine::GameObject* team = ZDUtiles::findChildByName(car, "ppteam")) team->SetActive(show);
    visible = show;
}

// Clears the driving inputs and stops the body; likes are lost only when resetStats is set. Gear
// and hazard lights are left as they are, unlike in ResetInput.
void NetworkRigidbody::Reset(bool resetStats) {
    if (!carControl) carControl = gameObject()->GetComponent<CarControl>();
    if (carControl) {
        carControl->flagOut = false;
        carControl->honkHorn = false;
        carControl->SetLightsOn(false);
        carControl->sirenOn = false;
        carControl->brakeInput = 0.0f;
        carControl->handbrakeInput = 0.0f;
        carControl->steerInput = 0.0f;
        carControl->motorInput = 0.0f;
    }
    if (resetStats) likes = 0;
    if (engine::Rigidbody* body = rigidbody()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
}

// Clears the controls but leaves the car's motion alone.
void NetworkRigidbody::ResetInput() {
    if (!carControl) return;
    carControl->steerInput = 0.0f;
    carControl->motorInput = 0.0f;
    carControl->brakeInput = 0.0f;
    carControl->handbrakeInput = 0.0f;
    // A car with an AI driver is put in gear 1, any other in 0.
    carControl->gearInput = ai ? 1 : 0;
    carControl->flagOut = false;
    carControl->honkHorn = false;
    carControl->SetLightsOn(false);
    carControl->hazardsOn = false;
    carControl->sirenOn = false;
}

// These five only switch things on. ResetInput switches all of them off again; Reset does so for
// all but the hazard lights.
void NetworkRigidbody::SetFlagOut() { if (carControl) carControl->flagOut = true; }
void NetworkRigidbody::SetHonkHorn() { if (carControl) carControl->honkHorn = true; }
void NetworkRigidbody::SetLightsOn() { if (carControl) carControl->SetLightsOn(true); }
void NetworkRigidbody::SetSirenOn() { if (carControl) carControl->sirenOn = true; }
void NetworkRigidbody::SetHazardsOn() { if (carControl) carControl->hazardsOn = true; }

// Searches from the newest hit back, relying on hits being appended in time order. The comparison
// is strict: with hits at 1, 2 and 3 seconds, asking for 3 returns the one at 2. The pointer
// refers into carHits, so it must not be kept across further hits.
const NetworkRigidbody::CarHit* NetworkRigidbody::getLastCarHitBefore(float time) const {
    for (auto it = carHits.rbegin(); it != carHits.rend(); ++it) {
        if (it->time < time) return &*it;
    }
    return nullptr;
}

// Copies the car's current pose to its owner's record; without an owner there is nowhere to put
// it.
void NetworkRigidbody::fixTransfor() {
    if (!owner) return;
    owner->pos = gameObject()->transform()->position();
    owner->rot = gameObject()->transform()->rotation();
}

void NetworkRigidbody::OnHit(const engine::Collision& collision) {
    GameSession* s = Session();
    if (!s || !collision.collider) return;
    // The layer is read from the root of the object that was hit, so a contact with any part of a
    // car or ball counts as one with the whole.
    engine::GameObject* root = collision.collider->gameObject()->transform()->root()->gameObject();
    const int layer = root->layer();
    if (layer == soccerballLayer) {
        DoShake();
        return;
    }
    // The second test leaves out contacts whose root is this car itself. Hits on other layers are
    // neither recorded nor shaken.
    if (layer != carBodyLayer || root == gameObject()) return;
    CarHit hit;
    // The player stays empty when the other car lacks this component, so readers of a hit have to
    // allow for that.
    if (auto* other = root->GetComponent<NetworkRigidbody>()) hit.player = other->owner;
    // Uses the session's clock, so times passed to getLastCarHitBefore must be on that clock too.
    // The velocity stored next is this car's, not the other's.
    hit.time = s->currentTime;
    if (engine::Rigidbody* body = rigidbody()) hit.vel = body->velocity();
    carHits.push_back(std::move(hit));
    DoShake();
}

// Shakes the view only for the session's own player car, and not while the camera is following.
void NetworkRigidbody::DoShake() {
    GameSession* s = Session();
    if (!s || s->rigidPlayer.get() != this) return;
    SoccerCamera* camera = SoccerCamera::Instance.get();
    if (!camera || camera->shouldFollow()) return;
    // The Shake component is made on first use and kept in the session, so later hits share it.
    if (!s->shake) {
        if (!camera->ShakeAnimator) return;
        s->shake = camera->ShakeAnimator->AddComponent<Shake>();
        if (s->shake) s->shake->shakeTime = 0.2f;
    }
    engine::Rigidbody* body = rigidbody();
    if (!body || !s->shake) return;
    const float speed = body->velocity().magnitude();
    // The three constants meet at one point: 40 times 0.0025 is 0.1, the cap. A speed of 30 gives
    // no shake, and 60 gives 0.15, which is cut to 0.1. To make the strength vary with speed, the
    // constants must be changed together.
    if (speed > kShakeSpeed) s->shake->DoShake(std::min(speed * kShakeFactor, kShakeMax));
}

// Marks the car as the local player's when its view is, and names the object after the saved
// player name if a player drives it.
engine::Routine NetworkRigidbody::SetMultiplayerInfo() {
    platform::NetworkView* view = View();
    if (view && view->IsMine()) {
        SetIsMine(true);
        if (IsPlayer()) gameObject()->SetName(PlayerPrefsWrapper::GetString("playerName"));
    }
    co_await engine::NextFrame();
}

// Records a cone for the online drift match. The argument only decides whether the cone counts,
// which takes at least two players; the stored number is the client's current player count, or 0
// without a client.
void NetworkRigidbody::AddCone(bool mine, std::int32_t playerCount) {
    GameSession* s = Session();
    if (!s || !s->isOnline() || playerCount < 2) return;
    platform::RoomClient* client = Client();
    DriftOnlineConeCollect cone;
    cone.CollectedByMe = mine;
    cone.PlayerCount = client ? static_cast<std::int32_t>(client->Players().size()) : 0;
    driftOnlineMatch.PlayConeCollected.push_back(cone);
}

void NetworkRigidbody::ConeIsCollectedByMe(std::int32_t playerCount) { AddCone(true, playerCount); }
void NetworkRigidbody::ConeIsCollectedByOther(std::int32_t playerCount) { AddCone(false, playerCount); }

// Prepares the car on each receiver: it stores the player type, colours the minimap cone red, adds
// the car to the race's list and hides the NOS part. The mine bit is taken off the type, since it
// must not be kept as part of it.
void NetworkRigidbody::receiveInit(std::int32_t type) {
    playerType = type & ~IsMineBit;
    engine::GameObject* car = gameObject();
    if (auto* panel = car->GetComponent<engine::UIPanel>()) engine::Destroy(panel);
    if (engine::GameObject* cone = ZDUtiles::findChildByName(car, "cone")) {
        const int layer = engine::LayerMask::NameToLayer("miniMap");
        // A negative number means there is no such layer, so the cone keeps the one it has.
        if (layer >= 0) cone->SetLayer(layer);
        if (auto* renderer = cone->GetComponent<engine::Renderer>()) {
            // A renderer without a material gets one first, so that there is something to colour.
            if (!renderer->sharedMaterial()) renderer->SetSharedMaterial(std::make_shared<engine::Material>(nullptr));
            if (auto own = renderer->material()) own->SetColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
        }
    }
    if (RacingSystem* race = engine::FindObjectOfType<RacingSystem>()) race->aiCars.push_back(car);
    if (engine::GameObject* nos = ZDUtiles::findChildByName(car, "NOS")) nos->SetActive(false);
}

// Online cars get their plate this way, through the same LinkToCar that OnCreate uses for the
// player's plate offline.
void NetworkRigidbody::receiveNumberPlate(const std::string& region, const std::string& letters,
                                          const std::string& digits) {
    if (NumbersPlatesPrefabs* plates = NumbersPlatesPrefabs::Instance.get())
        plates->LinkToCar(gameObject(), region, letters, digits);
}

void NetworkRigidbody::receiveBoardInfo(const std::string& carName, const std::string& driverName,
                                        const std::string& imageName) {
    engine::GameObject* board = ZDUtiles::findChildByName(gameObject(), "InfoBoard");
    if (!board) return;
    // The board may lack a receiver for some of these messages, and that is not treated as an
    // error.
    const auto quiet = engine::SendMessageOptions::DontRequireReceiver;
    board->SendMessage("SetCarName", engine::Value(carName), quiet);
    board->SendMessage("SetDriverName", engine::Value(driverName), quiet);
    board->SendMessage("SetImageName", engine::Value(imageName), quiet);
}

// Notes the local pose to hold and raises the flag. Unlike Pause, it touches neither the body nor
// its velocities, so receiveResume has only the flag to clear.
void NetworkRigidbody::receivePause() {
    freez = true;
    freezPos = transform()->localPosition();
    freezRot = transform()->localRotation();
}

void NetworkRigidbody::receiveResume() { freez = false; }

// Searches once, inactive children included, and remembers having searched even if a part was not
// found. A part added later is therefore not seen, and the three getters can return null.
void NetworkRigidbody::FindParts() {
    if (partsFound_) return;
    partsFound_ = true;
    engine::GameObject* object = gameObject();
    physicsController_ = object->GetComponentInChildren<CarPhysicsController>(true);
    sound_ = object->GetComponentInChildren<CarSound>(true);
    nosGlow_ = object->GetComponentInChildren<NosAnimation>(true);
}

CarPhysicsController* NetworkRigidbody::PhysicsController() {
    FindParts();
    return physicsController_.get();
}

CarSound* NetworkRigidbody::Sound() {
    FindParts();
    return sound_.get();
}

NosAnimation* NetworkRigidbody::NosGlow() {
    FindParts();
    return nosGlow_.get();
}
