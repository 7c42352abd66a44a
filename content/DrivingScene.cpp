#include "content/DrivingScene.h"

#include "car/input/RelayGUIInput.h"
#include "car/vehicle/CarMain.h"
#include "content/CameraRigContent.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "race_view/hud/HudGUIManager.h"
#include "race_view/hud/TakeThings.h"
#include "replay/FullReplayGUI.h"
#include "session/GameSession.h"
#include "session/modes/InitializeFreeMode.h"
#include "session/modes/InitializeTimeTrialMode.h"
#include "session/modes/SetGameMode.h"
#include "session/arena/GoToFirstScene.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vector3;

GameObject* Child(GameObject* parent, const char* name, bool active = true) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->SetActive(active);
    return g;
}

GameObject* Marker(const char* name, Vector3 at, engine::Quaternion rotation = engine::Quaternion::identity()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    g->transform()->SetRotation(rotation);
    return g;
}

engine::UILabel* Label(GameObject* parent, const char* name, bool active = true) {
    return Child(parent, name, active)->AddComponent<engine::UILabel>();
}

// A button that sends `message` to `target` when clicked.
GameObject* MessageButton(GameObject* parent, const char* name, GameObject* target, const char* message, bool active) {
    GameObject* g = Child(parent, name, active);
    auto* send = g->AddComponent<engine::UIButtonMessage>();
    send->target = target;
    send->functionName = message;
    return g;
}

// The "Go" sprite carries the sounds its animation plays by clip name.
void AddGoSounds(GameObject* go) {
    for (const char* clip : {"count", "go"}) {
        auto* source = go->AddComponent<engine::AudioSource>();
        source->clip = engine::AudioClip::Create(clip, 4410, 1, 44100);
    }
}

void BuildHud(GameObject* main, GameSession* session) {
    GameObject* hud = Child(nullptr, "HUD", false);
    GameObject* cameraGo = Child(hud, "HUD Camera");
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->depth = 5.0f;
    camera->clearFlags = engine::CameraClearFlags::Depth;

    auto* gui = hud->AddComponent<GUIManager>();
    GameObject* fps = Child(hud, "Anchor - FPS");
    GameObject* director = Child(hud, "Anchor - Director");
    gui->restoreObjects = {fps, director};
    gui->pausebutton = Child(hud, "Pause Button", false);
    gui->directorButton = Child(director, "Director Button", false);
    gui->everyplaybutton = Child(hud, "EveryPlay Button", false);
    gui->chatbutton = Child(hud, "Chat Button", false);
    gui->xpAnimation = Child(hud, "XpAnimation", false);
    Label(gui->xpAnimation.get(), "Xpcount");

    auto* things = hud->AddComponent<TakeThings>();
    things->GUI = gui;
    things->CarControlTemplate = engine::Resources::LoadTemplate("CarControls");
    things->Cam = camera;
    things->CameraButton = Child(hud, "Camera Button");
    Label(things->CameraButton.get(), "Label");
    things->BallCamButton = Child(hud, "BallCam Button");
    Child(things->BallCamButton.get(), "enable");
    Child(things->BallCamButton.get(), "disable");
    things->carMain = main->GetComponent<CarMain>();
    session->CameraButton = things->CameraButton;

    GameObject* countdown = Child(hud, "Countdown");
    session->sprite3 = Child(countdown, "3", false);
    session->sprite2 = Child(countdown, "2", false);
    session->sprite1 = Child(countdown, "1", false);
    session->spriteGo = Child(countdown, "Go", false);
    AddGoSounds(session->spriteGo.get());
    session->spriteGoFootball = Child(countdown, "GoFootball", false);

    GameObject* clock = Child(hud, "Clock");
    clock->AddComponent<engine::Animation>();   // the low-time blink
    session->timeLeftLabel = Label(clock, "TimeLeft");
    session->gameOverLabel = Label(hud, "GameOver", false);
    session->skipIntroButton = MessageButton(hud, "SkipIntro", main, "SessionStart", false);
    session->startMultButton = Child(hud, "StartMultiplayer", false);

    GameObject* panels = Child(hud, "TeamScore", false);
    for (const char* name : {"Panel-multi", "Panel-solo", "Panel-free", "Panel-CTF"}) Child(panels, name, false);
    session->teamScoreObject = panels;

    auto* free = main->GetComponent<InitializeFreeMode>();
    free->ScoreLabel = Label(panels, "FreeScore");
    free->freemodeTutorials = {Child(hud, "TutorialFree1", false), Child(hud, "TutorialFree2", false)};

    auto* trial = main->GetComponent<InitializeTimeTrialMode>();
    GameObject* trialClock = Child(hud, "TrialClock");
    trialClock->AddComponent<engine::Animation>();
    trial->timeLeftLabel = Label(trialClock, "TrialTimeLeft");
    trial->ScoreLabel = Label(panels, "TrialScore");
    trial->continueButton = MessageButton(hud, "Continue", main, "ResetLevel", false);
    trial->timetrialTutorials = {Child(hud, "TutorialEasy", false)};

    hud->SetActive(true);
}

} // namespace

GameObject* BuildDrivingSessionObject() {
    GameObject* main = GameObject::Create("MAIN");
    main->SetActive(false);
    main->AddComponent<RelayGUIInput>();
    auto* session = main->AddComponent<GameSession>();
    session->DefaultTime = kTrialTime;
    main->AddComponent<CarMain>();
    main->AddComponent<InitializeFreeMode>()->SetEnabled(false);
    auto* trial = main->AddComponent<InitializeTimeTrialMode>();
    trial->DefaultTime = kTrialTime;
    trial->SetEnabled(false);
    main->AddComponent<SetGameMode>();
    main->AddComponent<engine::AudioSource>();   // the low-time warning
    return main;
}

void RegisterDrivingSceneContent() {
    engine::Resources::RegisterTemplate("FullReplayGUI", [] {
        GameObject* panel = GameObject::Create("FullReplayGUI");
        panel->AddComponent<FullReplayGUI>();
        return panel;
    });
}

GameObject* BuildDrivingScene(const DrivingSceneLayout& layout) {
    Marker("MinObj", layout.arenaMin);
    Marker("MaxObj", layout.arenaMax);
    Marker("centerSpawn", layout.centreSpawn);
    Marker("carSpawnPoint", layout.carSpawn, layout.carSpawnRotation);
    Child(nullptr, "Exit")->AddComponent<GoToFirstScene>();
    BuildCameraRig();
    GameObject* main = BuildDrivingSessionObject();
    auto* session = main->GetComponent<GameSession>();
    BuildHud(main, session);
    main->SetActive(true);
    return main;
}

} // namespace content
