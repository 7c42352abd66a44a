/*
 * Builds two driving challenges as scenes and fills in a lap race from objects handed to it. Both
 * challenges lay the same ground and light first, then the driving scene, then a HUD, and last
 * their own objects: paths with a follower, or a row of gate triggers with arrows. During play a
 * link behaviour passes the session's car to the path follower each frame and samples its position
 * into a trail. The lap race functions add a fines display, a starting grid, computer cars and
 * speed cameras. The racer templates registered at the end carry the names the grid asks for.
 */
#include "content/ChallengeScenes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/DialogTemplates.h"
#include "content/DrivingScene.h"
#include "content/TestArena.h"
#include "content/TestLevelLooks.h"
#include "content/TestTrack.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "race_view/challenges/ConeSpreeManager.h"
#include "race_view/challenges/PathMeshFlame.h"
#include "race_view/challenges/PlayerFollowPath.h"
#include "engine/Time.h"
#include "race_view/challenges/WayPointsPath.h"
#include "race_view/challenges/WayPointsPathMesh.h"
#include "session/GameSession.h"
#include "session/modes/InitializeSystem.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "race_view/challenges/TutorialChecker.h"
#include "replay/GameManager.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "garage/RacingHUD.h"
#include "multiplayer/InstantiateAI.h"
#include "race_view/cameras/MiniMap.h"
#include "race_view/challenges/LapRaceWiring.h"
#include "race_view/challenges/RacingSystem.h"
#include "race_view/challenges/SpeedCamera.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
namespace looks = level_looks;

// Parents first without keeping the world pose, then sets the local position, so local is measured
// in the parent's own turned frame.
GameObject* Child(GameObject* parent, const std::string& name, Vector3 local = Vector3::zero()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(local);
    return g;
}

// A camera on a pole at the road's side; its zone spans the road.
SpeedCamera* BuildSpeedCamera(const std::string& name, Vector3 roadCentre, Quaternion heading, float limit, bool photo) {
    GameObject* root = GameObject::Create(name);
    root->transform()->SetPosition(roadCentre);
    root->transform()->SetRotation(heading);
    // Local +x is the right-hand side for a car driving along heading. The trigger is 14 wide and
    // so reaches 7 to each side, which leaves the pole at 8 just outside it.
    GameObject* pole = Child(root, "Pole", Vector3(8.0f, 0.0f, 0.0f));
    looks::Shape(pole, "Post", Vector3(0.0f, 1.6f, 0.0f), looks::Box(Vector3(0.25f, 3.2f, 0.25f)), looks::Lit(Color(0.35f, 0.36f, 0.4f, 1.0f)));
    looks::Shape(pole, "Head", Vector3(0.0f, 3.4f, 0.0f), looks::Box(Vector3(0.6f, 0.5f, 0.9f)), looks::Lit(Color(0.95f, 0.75f, 0.1f, 1.0f)));
    auto* camera = root->AddComponent<SpeedCamera>();
    camera->speed = limit;
    camera->takePhoto = photo;
    auto* light = Child(pole, "Flash", Vector3(0.0f, 3.4f, -0.6f))->AddComponent<engine::Light>();
    light->color = Color::white();
    light->intensity = 4.0f;
    light->range = 14.0f;
    camera->light = light;
    auto* lens = Child(pole, "PhotoCamera", Vector3(0.0f, 3.4f, -0.5f))->AddComponent<engine::Camera>();
    // The lens is a full camera component, so it starts disabled to keep it from drawing a view of
    // its own; the speed camera holds the reference to it.
    lens->SetEnabled(false);
    camera->camera = lens;
    GameObject* zone = Child(root, "Trigger", Vector3(0.0f, 1.0f, 0.0f));
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(14.0f, 2.5f, 2.0f));
    box->SetIsTrigger(true);
    // The collider sits on a child object, so the trigger is given the root, where the SpeedCamera
    // component is.
    zone->AddComponent<SpeedCameraTrigger>()->parent = root;
    return camera;
}

// A computer racer: the racing-line test car with a painted body and cabin.
GameObject* BuildLapRacer(Color paint) {
    // The test car's template is looked up when a racer is built, not when the racer is
    // registered, so it has to be available by then. Without it the result is null.
    const GameObject* driver = engine::Resources::LoadTemplate("AICars/TestCar");
    GameObject* car = driver ? engine::Instantiate(driver) : nullptr;
    if (!car) return nullptr;
    car->SetName("LapRacer");
    looks::Shape(car, "Paint", Vector3(0.0f, 0.5f, 0.0f), looks::Box(Vector3(1.8f, 0.6f, 4.2f)), looks::Lit(paint));
    // The cabin rests exactly on the body: the body spans 0.5 ± 0.3 and ends at 0.8, the cabin
    // spans 1.05 ± 0.25 and begins there.
    looks::Shape(car, "Cabin", Vector3(0.0f, 1.05f, -0.3f), looks::Box(Vector3(1.5f, 0.5f, 2.0f)), looks::Lit(Color(0.12f, 0.13f, 0.16f, 1.0f)));
    return car;
}

// Paired by index with the paints in RegisterChallengeScenes and used again for the race's field;
// both places count three entries, so a new racer has to be added to each.
constexpr const char* kRacers[] = {"LapRacerRed", "LapRacerBlue", "LapRacerGreen"};
constexpr Color kArrowColour{1.0f, 0.85f, 0.1f, 1.0f};
constexpr float kNodeMarkerHeight = 2.4f;   // over the line's point, above a car's roof
constexpr Color kGateColour{0.95f, 0.35f, 0.1f, 1.0f};

// Open ground with a sun: the challenges' arena.
void BuildChallengeGround() {
    GameManager::SetMode("free");   // the challenges play as free drive, whatever mode was chosen
    BuildTestArena();
    BuildSceneGuiManager();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50.0f, -30.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->color = Color(1.0f, 0.97f, 0.9f, 1.0f);
    engine::RenderSettings::ambientLight = Color(0.45f, 0.48f, 0.55f, 1.0f);
    GameObject* lot = GameObject::Create("ChallengeLot");
    // The lot's top lies at height 0 (-0.04 plus half of 0.08), and the road's top at 0.01. The
    // small step keeps the two surfaces from flickering into each other. The road runs from z =
    // -30 to z = 190, which covers the last gate at 150.
    looks::Shape(lot, "Lot", Vector3(0.0f, -0.04f, 80.0f), looks::Box(Vector3(400.0f, 0.08f, 400.0f)), looks::Lit(looks::Colours::kGround));
    looks::Shape(lot, "Road", Vector3(0.0f, 0.005f, 80.0f), looks::Box(Vector3(30.0f, 0.01f, 220.0f)), looks::Lit(looks::Colours::kRoad));
}

// The challenge's HUD: its title, a hint and the cone-spree announcement.
GameObject* BuildChallengeHud(const std::string& title, const std::string& hint) {
    GameObject* root = theme::UiRoot("ChallengeHud");
    theme::Panel(root, "Board", {0, 300}, {560, 90}, 1);
    theme::Text(root, "Title", title, {0, 318}, theme::TextSize::kBody, theme::Colours::kAccent, 2);
    theme::Text(root, "Hint", hint, {0, 284}, theme::TextSize::kSmall, theme::Colours::kText, 2);
    auto* spree = root->AddComponent<ConeSpreeManager>();
    spree->coneSpreeLabel = theme::Literal(root, "ConeSpree", "", {0, 200}, theme::TextSize::kTitle, theme::Colours::kAccent, 3);
    return root;
}

// An arrow hovering over the ground, pointing from `from` toward `to`.
GameObject* BuildArrow(const std::string& name, Vector3 from, Vector3 to) {
    GameObject* arrow = GameObject::Create(name);
    Vector3 along = to - from;
    // The height difference is dropped so that the arrow stays level. If the two points lie above
    // one another nothing is left to aim along, and the arrow falls back to forward.
    along.y = 0.0f;
    arrow->transform()->SetPosition(from + Vector3(0.0f, 1.6f, 0.0f));
    arrow->transform()->SetRotation(Quaternion::LookRotation(along.magnitude() > 0.0f ? along : Vector3::forward()));
    looks::Shape(arrow, "Shaft", Vector3(0.0f, 0.0f, -0.6f), looks::Box(Vector3(0.5f, 0.25f, 2.2f)), looks::Glow(kArrowColour));
    GameObject* head = looks::Shape(arrow, "Head", Vector3(0.0f, 0.0f, 0.9f), looks::Cone(0.9f, 1.4f), looks::Glow(kArrowColour));
    // A quarter turn about x lays the cone along the arrow's z axis, in line with the shaft.
    head->transform()->SetLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    return arrow;
}

// Hands the session's car to the path follower and its arrow.
// Hands the session's car to the path follower and its arrow, and feeds the car's trail
// while it drives inside the path: a new trail for each attempt.
class PathChallengeLink : public engine::Behaviour {
public:
    engine::Ref<playerFollowPath> follow;
    engine::Ref<aimAtPathStart> arrow;
    engine::Ref<PlayerPathMeshFlame> trail;
    engine::Ref<recordPlayerPosition> record;

protected:
    // The car is fetched anew each frame, because it may not exist yet when the scene is built and
    // may later be a different object. Until there is a car, nothing is passed on.
    void OnFrame() override {
        GameSession* session = GameSession::Instance.get();
        GameObject* car = session ? session->PlayerCar() : nullptr;
        if (!car || !follow) return;
        follow->setPlayerTransform(car);
        if (arrow) arrow->car = car;
        Feed(car);
    }
    // Every Ref member is listed here; one that is left out would not go through the map with the
    // rest.
    void RemapReferences(const engine::ReferenceMap& map) override {
        map.Remap(follow);
        map.Remap(arrow);
        map.Remap(trail);
        map.Remap(record);
    }

private:
    void Feed(GameObject* car) {
        if (!trail || !record) return;
        const bool inside = follow->isInsidePath && follow->isEnabled;
        record->isRecording = inside;
        // On the frame the car enters the path, the index is set one past the last flame, which
        // marks a new trail. With two flames present (0 and 1) the attempt gets index 2.
        if (inside && !wasInside_) trailIndex_ = static_cast<int>(trail->flames.size());
        // Has to be stored before the early return below; otherwise leaving the path would go
        // unnoticed and the next attempt would continue the old trail.
        wasInside_ = inside;
        if (!inside) return;
        const float now = engine::Time::time();
        const Vector3 at = car->transform()->position();
        // A point is taken only when both the time and the distance since the last one are
        // reached, so a car standing still adds none. The last sample is kept between attempts and
        // counts for the first point of the next one too.
        if (now - lastSample_ < record->sampleDuration || (at - lastPoint_).magnitude() < record->sampleDistance) return;
        lastSample_ = now;
        lastPoint_ = at;
        // The flame list may have become shorter since the index was taken. The cap keeps the
        // index at most one past the end: index 2 with a single flame left becomes 1.
        trail->FireItUp(std::min(trailIndex_, static_cast<int>(trail->flames.size())), at);
    }
    bool wasInside_ = false;
    int trailIndex_ = 0;
    float lastSample_ = -1.0f;
    // Starts far off the course so that the distance test lets the very first sample through.
    Vector3 lastPoint_ = Vector3(1e6f, 0.0f, 0.0f);
};

// A path object with its way points, drawn as a ribbon on the ground.
GameObject* BuildPath(GameObject* parent, const std::string& name, const std::vector<Vector3>& points, Color colour) {
    GameObject* path = GameObject::Create(name);
    if (parent) path->transform()->SetParent(parent->transform(), false);
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject* point = GameObject::Create("WayPoint" + std::to_string(i));
        point->transform()->SetParent(path->transform(), false);
        // A world position, set after parenting. The lift of 0.03 puts the ribbon above the road's
        // surface at 0.01, where it would otherwise be buried.
        point->transform()->SetPosition(points[i] + Vector3(0.0f, 0.03f, 0.0f));
    }
    path->AddComponent<wayPointsPath>();
    auto* ribbon = path->AddComponent<wayPointsPathMesh>();
    ribbon->width = 0.6f;
    ribbon->color1 = ribbon->color2 = colour;
    ribbon->color3 = ribbon->color4 = Color(colour.r * 0.8f, colour.g * 0.8f, colour.b * 0.8f, 1.0f);
    // The scored lines' flame beside the path (its children are way points only): the ribbon
    // keeps the path's mesh.
    GameObject* flame = GameObject::Create(name + "Flame");
    if (parent) flame->transform()->SetParent(parent->transform(), false);
    // Inactive while it is being filled in, so that the component first becomes active with its
    // path, material and size already set.
    flame->SetActive(false);
    auto* band = flame->AddComponent<wayPPMeshFlame>();
    band->wpp = path->GetComponent<wayPointsPath>();
    band->material = looks::Additive(Color(1.0f, 0.55f, 0.1f, 1.0f));
    band->height = 0.8f;
    band->width = 0.5f;
    flame->SetActive(true);
    return path;
}

// Angles are in degrees, measured from +x toward +z, and both ends are included, so points has to
// be at least 2 for the division. For CurveRight, 180 to 90 in 7 points gives steps of 15 degrees,
// from (15, 60) to (40, 85) in x and z.
std::vector<Vector3> Arc(Vector3 centre, float radius, float fromDeg, float toDeg, int points) {
    std::vector<Vector3> out;
    for (int i = 0; i < points; ++i) {
        const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(points - 1)) * 0.017453293f;
        out.push_back(centre + Vector3(radius * std::cos(a), 0.0f, radius * std::sin(a)));
    }
    return out;
}

// Follow the line: a straight path ahead of the car, two curves and a drift path.
void BuildPathChallenge() {
    BuildChallengeGround();
    DrivingSceneLayout layout;
    layout.carSpawn = Vector3(0.0f, 0.5f, 0.0f);
    layout.centreSpawn = Vector3(-25.0f, 1.5f, 0.0f);
    layout.arenaMin = Vector3(-300.0f, 0.0f, -300.0f);
    layout.arenaMax = Vector3(300.0f, 60.0f, 300.0f);
    GameObject* main = BuildDrivingScene(layout);
    main->AddComponent<InitializeSystem>();
    GameObject* hud = BuildChallengeHud("Follow The Line", "Drive along the line");
    // These three start hidden. The result text has depth 4 and its board depth 3, so the text is
    // drawn over the board.
    theme::Literal(hud, "PathProgress", "", {0, 220}, theme::TextSize::kTitle, theme::Colours::kAccent, 3)->gameObject()->SetActive(false);
    theme::Panel(hud, "PathResultBoard", {0, 150}, {800, 60}, 3)->gameObject()->SetActive(false);
    theme::Literal(hud, "PathResult", "", {0, 150}, theme::TextSize::kBody, theme::Colours::kText, 4)->gameObject()->SetActive(false);

    GameObject* root = GameObject::Create("PathChallenge");
    const Color cyan(0.2f, 0.8f, 1.0f, 1.0f);
    std::vector<Vector3> straight;
    // The points lie at z = 8, 18, 28, 38 and 48, straight ahead of the car, which spawns at z =
    // 0.
    for (int i = 0; i < 5; ++i) straight.push_back(Vector3(0.0f, 0.0f, 8.0f + 10.0f * static_cast<float>(i)));
    GameObject* first = BuildPath(root, "StraightPath", straight, cyan);
    // Both curves hang under one object because the follower's list takes them as a single entry.
    // They mirror each other about x = 0.
    GameObject* curves = GameObject::Create("Curves");
    curves->transform()->SetParent(root->transform(), false);
    BuildPath(curves, "CurveRight", Arc(Vector3(40.0f, 0.0f, 60.0f), 25.0f, 180.0f, 90.0f, 7), Color(0.3f, 1.0f, 0.4f, 1.0f));
    BuildPath(curves, "CurveLeft", Arc(Vector3(-40.0f, 0.0f, 60.0f), 25.0f, 0.0f, 90.0f, 7), Color(0.3f, 1.0f, 0.4f, 1.0f));
    std::vector<Vector3> drift;
    for (int i = 0; i < 6; ++i) drift.push_back(Vector3(-30.0f, 0.0f, 100.0f + 10.0f * static_cast<float>(i)));
    GameObject* driftPath = BuildPath(root, "DriftPath", drift, Color(1.0f, 0.4f, 0.9f, 1.0f));
    // Sideways from its third line on.
    driftPath->GetComponent<wayPointsPath>()->pathOrienationCurve = engine::AnimationCurve{{0.0f, 0.0f}, {3.0f, 0.0f}, {3.3f, 90.0f}, {10.0f, 90.0f}};

    auto* follow = root->AddComponent<playerFollowPath>();
    // The order of this list is straight, curves, drift.
    follow->paths = {engine::Ref<GameObject>(first), engine::Ref<GameObject>(curves), engine::Ref<GameObject>(driftPath)};
    // The marker at the line's point nearest the car, floating over the car's roof: blue while
    // on the line, red toward the edge.
    GameObject* marker = GameObject::Create("NodeOnPath");
    marker->transform()->SetPosition(first->transform()->GetChild(0)->position());
    // The offset is in the mesh and not in the transform: the object itself stays on the line
    // while its box floats above the car.
    looks::Show(marker, looks::Box(Vector3(0.4f, 0.4f, 0.4f), Vector3(0.0f, kNodeMarkerHeight, 0.0f)), looks::Glow(Color(0.0f, 0.0f, 1.0f, 1.0f)));
    follow->nodeOnPath = marker;

    GameObject* arrowRoot = GameObject::Create("PathArrow");
    GameObject* shape = BuildArrow("Shape", Vector3::zero(), Vector3::forward());
    shape->transform()->SetParent(arrowRoot->transform(), false);
    // BuildArrow has placed the shape 1.6 above the ground. Resetting the local pose removes that,
    // so the shape sits exactly on arrowRoot and moves with it.
    shape->transform()->SetLocalPosition(Vector3::zero());
    shape->transform()->SetLocalRotation(Quaternion::identity());
    shape->SetActive(false);
    // The aiming component sits on arrowRoot, which stays active, so it can go on working while
    // the shape below it is hidden.
    auto* aim = arrowRoot->AddComponent<aimAtPathStart>();
    aim->carpath = follow;
    aim->mr = shape;
    GameObject* trailObject = GameObject::Create("PlayerTrail");
    auto* trail = trailObject->AddComponent<PlayerPathMeshFlame>();
    trail->material = looks::Additive(Color(1.0f, 0.3f, 0.1f, 1.0f));
    trail->height = 0.6f;
    trail->width = 0.4f;
    trail->life = 1.5f;
    auto* link = root->AddComponent<PathChallengeLink>();
    link->follow = follow;
    link->arrow = aim;
    link->trail = trail;
    link->record = root->AddComponent<recordPlayerPosition>();
}

// The driving school: five gates in a slalom, each counting after the one before it.
void BuildDrivingTutorial() {
    BuildChallengeGround();
    DrivingSceneLayout layout;
    layout.carSpawn = Vector3(0.0f, 0.5f, 0.0f);
    layout.centreSpawn = Vector3(-25.0f, 1.5f, 0.0f);   // the ball waits off the course
    layout.arenaMin = Vector3(-300.0f, 0.0f, -300.0f);
    layout.arenaMax = Vector3(300.0f, 60.0f, 300.0f);
    BuildDrivingScene(layout);
    BuildChallengeHud("Driving School", "Drive through the gates in order");

    GameObject* root = GameObject::Create("DrivingTutorial");
    auto* checker = root->AddComponent<TutorialChecker>();
    const Vector3 gates[] = {{0.0f, 0.0f, 30.0f}, {7.0f, 0.0f, 60.0f}, {-7.0f, 0.0f, 90.0f}, {7.0f, 0.0f, 120.0f}, {-7.0f, 0.0f, 150.0f}};
    // Has to match the number of entries in gates, since it bounds the loop and picks out the last
    // gate.
    constexpr int kGates = 5;
    for (int i = 0; i < kGates; ++i) {
        GameObject* zone = GameObject::Create("CheckPoint" + std::to_string(i + 1));
        zone->SetActive(false);   // its reward is hidden as it is created
        zone->transform()->SetParent(root->transform(), false);
        zone->transform()->SetPosition(gates[i]);
        // The posts stand at the two ends of the 8-wide trigger, so the visible opening and the
        // counted zone agree.
        for (float side : {-4.0f, 4.0f})
            looks::Shape(zone, "Post", Vector3(side, 1.25f, 0.0f), looks::Box(Vector3(0.4f, 2.5f, 0.4f)), looks::Lit(kGateColour));
        looks::Shape(zone, "Pad", Vector3(0.0f, 0.02f, 0.0f), looks::Box(Vector3(8.0f, 0.03f, 2.0f)), looks::Lit(Color(0.95f, 0.95f, 0.9f, 1.0f)));
        auto* box = zone->AddComponent<engine::BoxCollider>();
        box->SetCenter(Vector3(0.0f, 1.5f, 0.0f));
        box->SetSize(Vector3(8.0f, 3.0f, 3.0f));
        box->SetIsTrigger(true);
        auto* trigger = zone->AddComponent<TutorialCheckPointTrigger>();
        // The last gate has no successor, so its arrow points straight on to a spot 30 further
        // along. The first arrow stands at z = 36, 6 past its gate, and points toward (7, 0, 60).
        const Vector3 next = i + 1 < kGates ? gates[i + 1] : gates[i] + Vector3(0.0f, 0.0f, 30.0f);
        GameObject* arrow = BuildArrow("Arrow" + std::to_string(i + 1), gates[i] + Vector3(0.0f, 0.0f, 6.0f), next);
        // The arrow already stands at its world place, so the parenting keeps the world pose.
        arrow->transform()->SetParent(root->transform(), true);
        trigger->enableObject = arrow;
        // Activated only after enableObject is set: the trigger's start-up hides that arrow and
        // needs the reference by then.
        zone->SetActive(true);
        // Filled in driving order, which is the order the gates are meant to count in.
        checker->checkpoints.emplace_back(trigger);
    }
}

} // namespace

// The speed fines beside the race board; the board is hidden at the finish.
void AddLapRaceHud(RacingSystem* race, GameObject* hudRoot) {
    engine::Transform* board = hudRoot ? hudRoot->transform()->Find("UI Root (3D)") : nullptr;
    auto* hud = hudRoot ? hudRoot->GetComponent<RacingHUD>() : nullptr;
    // Without the HUD's board or its RacingHUD nothing is added, and the race keeps its finish
    // list unchanged.
    if (!board || !hud) return;
    GameObject* live = board->gameObject();
    race->disableAtFinish.emplace_back(live);
    theme::Panel(live, "FinesBoard", {470, 318}, {140, 72}, 1);
    theme::Text(live, "SpeedFinesCaption", "Speed fines", {470, 338}, theme::TextSize::kSmall, theme::Colours::kTextDim, 2);
    hud->speedFinesLabel = theme::Literal(live, "SpeedFines", "0", {470, 308}, theme::TextSize::kBody, theme::Colours::kText, 2);
    // Cone sprees are announced under the board.
    auto* spree = hudRoot->AddComponent<ConeSpreeManager>();
    // The label hangs under the board and disappears with it at the finish, while the manager sits
    // on the HUD's root and stays active.
    spree->coneSpreeLabel = theme::Literal(live, "ConeSpree", "", {0, 200}, theme::TextSize::kTitle, theme::Colours::kAccent, 3);
}

void AddLapRaceContent(RacingSystem* race, GameObject* spawnPoint, GameObject* spawner, GameObject* mapCamera) {
    race->racingAudio = engine::AudioClip::Create("RaceMusic", 44100 * 4, 2, 44100);
    race->MessageStyle.fontSize = 36;
    race->MessageStyle.alignment = engine::TextAnchor::UpperCenter;
    race->MessageStyle.normal.textColor = Color(1.0f, 0.86f, 0.2f, 1.0f);
    race->MessageStyle.padding = {0, 0, 110, 0};   // below the HUD's board

    const Vector3 start = TestTrackStartPosition();
    const Quaternion heading = TestTrackStartRotation();
    const Vector3 forward = heading * Vector3::forward();
    const Vector3 right = heading * Vector3::right();
    // The grid behind the line: the computer cars in single file on the racing line (side by side
    // they would steer into each other), the player in the lane beside the last of them.
    const Vector3 playerSlot = start - right * 5.0f - forward * 20.0f;
    if (spawnPoint) spawnPoint->transform()->SetPosition(playerSlot);
    if (spawner) spawner->transform()->SetPosition(playerSlot);
    GameObject* grid = GameObject::Create("InstantiateAI");
    grid->transform()->SetPosition(start);
    grid->transform()->SetRotation(heading);
    // The cars stand 8 apart from centre to centre; with bodies 4.2 long that leaves 3.8 between
    // them.
    const Vector3 slots[] = {forward * -4.0f, forward * -12.0f, forward * -20.0f};
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = GameObject::Create("start" + std::to_string(i));
        slot->transform()->SetParent(grid->transform(), false);
        slot->transform()->SetPosition(start + slots[i]);
        slot->transform()->SetRotation(heading);
    }
    auto* cars = grid->AddComponent<InstantiateAI>();
    const InstantiateAI::CarsInluded field{{kRacers[0], kRacers[1], kRacers[2]}};
    // The three levels get the same field, so the choice of level does not change which cars
    // start.
    cars->Levels = {field, field, field};

    // The first camera on the start straight, the second on the far straight with its photo.
    BuildSpeedCamera("SpeedCamera1", start + forward * 45.0f, heading, 40.0f, false);
    // Mirrors the start across x = 0, which relies on the two straights lying opposite each other
    // at the same z. Cars come the other way there, hence the reversed heading, which also keeps
    // the pole on the driver's right.
    const Vector3 far(-start.x, start.y, start.z);
    BuildSpeedCamera("SpeedCamera2", far, Quaternion::LookRotation(-forward), 120.0f, true);

    auto* wiring = race->gameObject()->AddComponent<LapRaceWiring>();
    wiring->race = race;
    // The map is optional: without a map camera the wiring's miniMap is left unset.
    if (mapCamera) wiring->miniMap = mapCamera->AddComponent<MiniMap>();
}

void RegisterChallengeScenes() {
    engine::SceneRegistry::Add("PathChallenge", &BuildPathChallenge);
    engine::SceneRegistry::Add("DrivingTutorial", &BuildDrivingTutorial);
    const Color paints[] = {{0.85f, 0.15f, 0.12f, 1.0f}, {0.15f, 0.35f, 0.85f, 1.0f}, {0.2f, 0.7f, 0.25f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        const Color paint = paints[i];
        // paint is captured by value because paints is a local array and the factory may run after
        // this function has returned.
        engine::Resources::RegisterTemplate(std::string("AICars/") + kRacers[i], [paint] { return BuildLapRacer(paint); });
    }
}

} // namespace content
