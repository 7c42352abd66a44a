/*
 * Builds the two classic scenes on the test circuit and the garage button that leads to them. The
 * button loads the selection, whose own buttons go on to the race or back to the garage. The race
 * scene creates the track, a spawn point and the race system first, then the cameras, then the
 * HUD, which needs both the race system and the camera's lens. The car is not placed by this code
 * directly: the chase camera asks the race system for it in each late frame and waits until there
 * is one.
 */
#include "content/TrackOneScenes.h"

#include <string>

#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarMain.h"
#include "content/ChallengeScenes.h"
#include "content/HudLayout.h"
#include "content/PhysicsLayers.h"
#include "content/TestTrack.h"
#include "content/ui/Theme.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIWidget.h"
#include "garage/CarSelector2.h"
#include "garage/RacingHUD.h"
#include "garage/SelectedCar2.h"
#include "race_view/challenges/RacingSystem.h"
#include "ui/LoadLevelOnMouse.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using theme::Colours;
using theme::TextSize;

constexpr engine::Color kSkyColour{0.52f, 0.72f, 0.92f, 1.0f};
// These constants serve both as button targets and as registration names, so a renamed scene stays
// reachable.
constexpr const char* kSelectionScene = "CarSelection";
constexpr const char* kRaceScene = "track1";
constexpr const char* kGarageScene = "MainmenuGarage";

// Relies on theme::Button having put a UIKeyNavigation on the button; order is the button's place
// in keyboard navigation and must differ between buttons of one screen to give a clear sequence.
GameObject* SceneButton(GameObject* parent, const std::string& name, const std::string& key, Vector2 pos,
                        const std::string& scene, int order, theme::ButtonStyle style = theme::ButtonStyle::Secondary) {
    auto* button = theme::Button(parent, name, key, pos, {180, 44}, 4, style);
    button->GetComponent<engine::UIKeyNavigation>()->order = order;
    button->AddComponent<LoadLevelOnMouse>()->levelName = scene;
    return button;
}

// A world camera at a pose, looking at a point.
engine::Camera* WorldCamera(GameObject* go, Vector3 at, Vector3 lookAt) {
    go->transform()->SetPosition(at);
    // The view direction is the difference of the two points, so lookAt must not equal at.
    go->transform()->SetRotation(engine::Quaternion::LookRotation(lookAt - at));
    auto* camera = go->AddComponent<engine::Camera>();
    camera->cullingMask = kWorldCullingMask;
    camera->backgroundColor = kSkyColour;
    return camera;
}

// Keeps its object behind and above the race system's car, facing along it.
class ClassicChaseCamera : public engine::Behaviour {
public:
    engine::Ref<RacingSystem> race;

protected:
    // Computes the pose afresh from the car, with no smoothing. For a car at the origin facing +z
    // the camera goes to (0, 3, -7) and looks along (0, -2.2, 7), towards a point 0.8 m above the
    // car's origin. Without a race or a car it keeps its last pose.
    void OnLateFrame() override {
        GameObject* car = race ? race->Car() : nullptr;
        if (!car) return;
        engine::Transform* t = car->transform();
        Vector3 back = t->forward() * -7.0f;
        // Flattened so that a car pitching up or down does not push the camera into the ground or
        // up into the air; the height comes from the fixed 3 m alone.
        back.y = 0.0f;
        transform()->SetPosition(t->position() + back + Vector3(0.0f, 3.0f, 0.0f));
        // Reads the camera's own position, so it has to come after the move above.
        transform()->SetRotation(engine::Quaternion::LookRotation(t->position() + Vector3(0.0f, 0.8f, 0.0f) - transform()->position()));
    }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(race); }
};

void BuildSelectionScene() {
    BuildTestTrack();
    const Vector3 at = TestTrackStartPosition();
    auto* selectorGo = GameObject::Create("CarSelector");
    selectorGo->transform()->SetPosition(at);
    selectorGo->transform()->SetRotation(TestTrackStartRotation());
    auto* selector = selectorGo->AddComponent<CarSelector2>();
    selector->carPrefabs = {"Dodge_Challenger", "Dodge_Challenger_MED", "Dodge_Challenger_LOW"};
    // The view is from the front right of the car: 4.5 m to its right and 3 m ahead, following the
    // start pose's heading.
    const Vector3 side = selectorGo->transform()->right() * 4.5f + selectorGo->transform()->forward() * 3.0f;
    WorldCamera(GameObject::Create("SelectionCamera"), at + side + Vector3(0.0f, 1.8f, 0.0f), at + Vector3(0.0f, 0.4f, 0.0f));

    auto* root = theme::UiRoot("CarSelection");
    theme::Text(root, "Title", "Classic race", {0, 300}, TextSize::kTitle, Colours::kText, 2);
    auto* change = theme::Button(root, "ChangeButton", "Change", {-200, -290}, {180, 44}, 4, theme::ButtonStyle::Secondary);
    change->GetComponent<engine::UIKeyNavigation>()->order = 1;
    auto* message = change->AddComponent<engine::UIButtonMessage>();
    // The button reaches the selector through a function name held as text, so the compiler does
    // not notice if the two drift apart.
    message->target = selectorGo;
    message->functionName = "Change";
    SceneButton(root, "RaceButton", "Race", {0, -290}, kRaceScene, 2, theme::ButtonStyle::Primary);
    SceneButton(root, "BackButton", "Garage", {200, -290}, kGarageScene, 3);
}

// Puts the caption 20 units above pos and the value 10 below it: for pos.y 318 they sit at 338 and
// 308. Only the value's label is returned, since the caption never changes here.
engine::UILabel* Counter(GameObject* parent, const std::string& name, const std::string& caption, Vector2 pos) {
    theme::Text(parent, name + "Caption", caption, pos + Vector2(0, 20), TextSize::kSmall, Colours::kTextDim, 2);
    return theme::Literal(parent, name, "0", pos - Vector2(0, 10), TextSize::kBody, Colours::kText, 2);
}

void BuildRaceHud(RacingSystem* race, GameObject* cameraChild) {
    auto* root = theme::UiRoot("racingHUD");
    auto* hud = root->AddComponent<RacingHUD>();
    // The player's control set (keys, pad, touch) on the HUD's camera.
    if (const GameObject* templ = engine::Resources::LoadTemplate("CarControls")) {
        GameObject* set = engine::Instantiate(templ, root->transform());
        if (auto* controls = set->GetComponent<CarControls>()) {
            controls->IsLayout = false;
            controls->Init();
            controls->SetCamera(root->GetComponentInChildren<engine::Camera>());
            // What the session's car set-up does: the player's scheme, every input released.
            controls->UpdateControlSettings();
        }
    }
    hud->racingSystem = race;
    hud->cameraObject = cameraChild;
    // Stored as a local position because the lens hangs under the chase object, whose world pose
    // is rewritten while it follows a car. The lens must therefore have its parent and its resting
    // place before this function is called.
    hud->orginalCameraPosition = cameraChild->transform()->localPosition();
    hud->cameraShakeAmount = {0.05f, 0.05f, 0.0f};
    hud->camMoveDist = 0.6f;
    hud->camMoveSpeed = 0.8f;
    auto* live = theme::Node(root, "UI Root (3D)");
    theme::Panel(live, "Board", {0, 318}, {760, 72}, 1);
    hud->speedLabel = Counter(live, "Speed", "Speed", {-300, 318});
    hud->lapCounter = Counter(live, "Lap", "Lap", {-150, 318});
    hud->order = Counter(live, "Position", "Position", {0, 318});
    hud->trackPercentage = Counter(live, "Track", "Track", {150, 318});
    hud->time = Counter(live, "Time", "Time", {300, 318});
    SceneButton(live, "BackButton", "Garage", {-520, 318}, kGarageScene, 1);

    auto* result = theme::Node(root, "UI Root (2D)");
    // The panel keeps depth 10 while the loop below lifts the other widgets by 10: the counters go
    // from 2 to 12 and the title from 12 to 22. Without that the counters would lie behind the
    // panel. Widgets for this node have to be created before the loop to be lifted too.
    auto* background = theme::Panel(result, "Background", {}, {520, 360}, 10);
    theme::Text(result, "Title", "Race over", {0, 140}, TextSize::kTitle, Colours::kText, 12);
    hud->finalPosLabel = Counter(result, "FinalPosition", "Position", {-120, 60});
    hud->finalTimeLabel = Counter(result, "FinalTime", "Time", {120, 60});
    hud->finalScoreValue = Counter(result, "FinalScore", "Score", {0, -20});
    SceneButton(result, "ResultGarage", "Garage", {0, -120}, kGarageScene, 2, theme::ButtonStyle::Primary);
    // Everything on the panel, its button too, draws over it in its own order.
    for (auto* widget : result->GetComponentsInChildren<engine::UIWidget>(true))
        if (widget != background) widget->SetDepth(widget->depth() + 10);
    // The result node starts hidden; the HUD component keeps it in finalResultHud.
    result->SetActive(false);
    hud->finalResultHud = result;
    AddLapRaceHud(race, root);
}

void BuildRaceScene() {
    BuildTestTrack();
    auto* points = GameObject::Create("spawnPoints");
    auto* first = GameObject::Create("Spawn0");
    first->transform()->SetParent(points->transform());
    first->transform()->SetPosition(TestTrackStartPosition());
    first->transform()->SetRotation(TestTrackStartRotation());

    GameObject* main = GameObject::Create("MAIN");
    main->AddComponent<RelayGUIInput>()->enableControls(true);
    main->AddComponent<CarMain>();
    auto* race = GameObject::Create("racingSystem")->AddComponent<RacingSystem>();
    race->requiredLapNumber = 3;

    auto* chase = GameObject::Create("ClassicCamera");
    chase->AddComponent<ClassicChaseCamera>()->race = race;
    auto* lens = GameObject::Create("Camera");
    lens->transform()->SetParent(chase->transform());
    auto* camera = lens->AddComponent<engine::Camera>();
    camera->cullingMask = kWorldCullingMask;
    camera->backgroundColor = kSkyColour;

    // The minimap: a top-down corner view of what lies on its layer.
    auto* miniMap = GameObject::Create("miniMap");
    auto* mapLens = GameObject::Create("Camera");
    mapLens->transform()->SetParent(miniMap->transform());
    // High above the circuit's long axis, with z 95 halfway between the corner centres at z 0 and
    // z 190.
    mapLens->transform()->SetPosition(Vector3(0.0f, 200.0f, 95.0f));
    mapLens->transform()->SetRotation(engine::Quaternion::Euler({90.0f, 0.0f, 0.0f}));
    auto* map = mapLens->AddComponent<engine::Camera>();
    map->orthographic = true;
    map->orthographicSize = 130.0f;
    // Fractions of the screen: 0.82 to 0.98 across and 0.60 to 0.88 in height.
    map->rect = {0.82f, 0.6f, 0.16f, 0.28f};
    map->depth = 5.0f;
    // Clears depth only, so the main view stays visible wherever the map draws nothing; the higher
    // camera depth makes the map draw after it.
    map->clearFlags = engine::CameraClearFlags::Depth;
    map->cullingMask = kWorldCullingMask;

    BuildRaceHud(race, lens);
    auto* spawner = GameObject::Create("SelectedCar");
    spawner->transform()->SetPosition(TestTrackStartPosition());
    spawner->AddComponent<SelectedCar2>();
    // Comes last because it is handed the race system, the spawn point, the spawner and the map
    // camera's object, which must all exist by then.
    AddLapRaceContent(race, first, spawner, mapLens);
}

} // namespace

void BuildClassicButton(GameObject* content, int order) {
    SceneButton(content, "ClassicButton", "Classic", {-500, -100}, kSelectionScene, order);
}

void RegisterClassicScenes() {
    // Hands over only the builder functions; the scene's objects are created when its builder
    // runs.
    engine::SceneRegistry::Add(kSelectionScene, &BuildSelectionScene);
    engine::SceneRegistry::Add(kRaceScene, &BuildRaceScene);
}

} // namespace content
