/*
 * Assembles the objects a driving scene starts with: arena markers, the exit object, the camera
 * rig, the session object and the race HUD. BuildDrivingScene runs the builders in order and
 * passes the pointers made by earlier ones to later ones, so components are mostly wired by direct
 * reference. GUIManager, GameSession, TakeThings and ScoreCard hold what is shared: small helpers
 * create child objects, and the builders store them in fields of those components. The session
 * object and the HUD root are created inactive, filled in, and switched on when complete, the HUD
 * first and the session last.
 */
#include "content/DevRaceTools.h"
#include "content/DrivingScene.h"

#include "content/DirectorScreen.h"
#include "content/MusicContent.h"
#include "content/ContentObjects.h"
#include "content/ReplayContent.h"
#include "content/SoundContent.h"
#include "content/ui/Theme.h"

#include <iterator>
#include <string>
#include <vector>

#include "car/input/RelayGUIInput.h"
#include "car/input/RelayMoga.h"
#include "content/PlateContent.h"
#include "car/vehicle/CarMain.h"
#include "content/CameraRigContent.h"
#include "content/HangoutChat.h"
#include "content/HudContent.h"
#include "content/HudLayout.h"
#include "content/InboxRace.h"
#include "content/NameDecalContent.h"
#include "content/WheelMenuContent.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIButtonTween.h"
#include "engine/ui/UILabel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "menus/AdjustAudioOnStart.h"
#include "menus/ChatButton.h"
#include "menus/ControlAudioVolume.h"
#include "menus/PauseSwitches.h"
#include "menus/RadioChanger.h"
#include "race_view/hud/EveryplayManager.h"
#include "race_view/hud/HudGUIManager.h"
#include "race_view/hud/RankBoard.h"
#include "race_view/hud/ScoreCard.h"
#include "race_view/hud/ScoreCardButton.h"
#include "race_view/hud/TakeThings.h"
#include "replay/FullReplayGUI.h"
#include "session/GameSession.h"
#include "session/modes/InitializeFreeMode.h"
#include "session/modes/InitializeTimeTrialMode.h"
#include "session/modes/SetGameMode.h"
#include "session/arena/GoToFirstScene.h"
#include "ui/UILabelAnimated.h"
#include "ui/UILabelFade.h"
#include "ui/UITextureDynamic.h"
#include "rankings/LoadAd.h"
#include "content/TeamSelectionScreen.h"
#include "content/LikesAnimationHud.h"
#include "content/WatcherTutorial.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"

namespace content {
namespace {

// The camera button's name label: typed in quickly, faded a second later.
constexpr int kCameraNameCps = 30;
constexpr float kCameraNameShown = 1.0f;

using engine::GameObject;
using engine::Vector3;

// BuildDrivingScene drops the returned pointer, so a marker's name is the only thing that tells it
// from the others. Position and rotation go through the transform of a root object and are
// therefore world values.
GameObject* Marker(const char* name, Vector3 at, engine::Quaternion rotation = engine::Quaternion::identity()) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    g->transform()->SetRotation(rotation);
    return g;
}

// Hands back the component instead of the object, so the result can be assigned straight to a
// UILabel field. Where the result is dropped, the label only has to exist under its name.
engine::UILabel* Label(GameObject* parent, const char* name, bool active = true) {
    return Child(parent, name, active)->AddComponent<engine::UILabel>();
}

// A button that sends `message` to `target` when clicked.
GameObject* MessageButton(GameObject* parent, const char* name, GameObject* target, const char* message, bool active) {
    // The message is plain text, so the compiler does not notice when a handler such as NextView
    // or OnExit is renamed; the strings passed in here have to be changed along with it.
    GameObject* g = Child(parent, name, active);
    auto* send = g->AddComponent<engine::UIButtonMessage>();
    send->target = target;
    send->functionName = message;
    return g;
}

// The "Go" sprite carries the sounds its animation plays by clip name.
void AddGoSounds(GameObject* go) {
    // Each clip gets an AudioSource of its own, which leaves two on the object. 4410 samples at
    // 44100 Hz in one channel make a clip a tenth of a second long.
    for (const char* clip : {"count", "go"}) {
        auto* source = go->AddComponent<engine::AudioSource>();
        source->clip = engine::AudioClip::Create(clip, 4410, 1, 44100);
    }
}


// With a null file SetFile is skipped and the component exists without a picture. The rank board
// builders here rely on that: they create the slots and leave the images to be set later.
UITextureDynamic* Picture(GameObject* parent, const char* name, const char* file, bool active = true) {
    auto* picture = Child(parent, name, active)->AddComponent<UITextureDynamic>();
    if (file) picture->SetFile(file);
    return picture;
}

// One row of a rank board: backgrounds, picture, badge, flag, labels and the coins.
RankItem* RankRow(GameObject* board, int index) {
    // Rows are numbered from zero, so a board with kScoreCardRows at 3 holds Row0, Row1 and Row2.
    const std::string name = "Row" + std::to_string(index);
    GameObject* object = Child(board, name.c_str());
    auto* row = object->AddComponent<RankItem>();
    row->bgTexture = Picture(object, "bg", nullptr);
    row->bgTexture_me = Picture(object, "bg_me", nullptr);
    // The avatar is a plain UITexture, unlike the other pictures of the row, so it has no SetFile
    // route through Picture.
    row->avatar = Child(object, "avatar")->AddComponent<engine::UITexture>();
    row->vipTexture = Picture(object, "vip", nullptr);
    row->flagTexture = Picture(object, "flag", nullptr);
    row->goalTexture = Picture(object, "goal_icon", nullptr);
    row->rankLabel = Label(object, "rank");
    row->nameLabel = Label(object, "name");
    row->goalCountLabel = Label(object, "goals");
    row->countLabel = Label(object, "count");
    row->scoreLabel = Label(object, "score");
    row->coinsLabel = Label(object, "coins");
    row->coinsIcon = Picture(object, "coin_icon", nullptr);
    // The collider sits on the row object itself and not on one of its pictures, so a hit is
    // reported for the row as a whole.
    object->AddComponent<engine::BoxCollider>();
    return row;
}

// Each row is stored twice: in the board's own rankRows and in the list passed in, which both
// boards of a card share. BuildScoreCard builds red first, so its three rows come before the three
// blue ones in that list; swapping the two calls would swap that order.
RankBoard* Board(GameObject* parent, const char* name, std::vector<engine::Ref<RankItem>>& allRows) {
    GameObject* object = Child(parent, name);
    Picture(object, "header", nullptr);
    Label(object, "Club_Name");
    Label(object, "Club_Rank");
    auto* board = object->AddComponent<RankBoard>();
    board->winImage = Picture(object, "win", nullptr, true);
    for (int i = 0; i < kScoreCardRows; ++i) {
        board->rankRows.emplace_back(RankRow(object, i));
        allRows.emplace_back(board->rankRows.back());
    }
    return board;
}

// The results card: two boards, the statistics block and four buttons; shown on request.
void BuildScoreCard(GameObject* hud, GameObject* main, GameObject* hudMenu, GameObject* exit) {
    // ScoreCard goes on the root and not on Panel or BackCamera, which both start inactive. Hiding
    // those two therefore does not switch off the component that has to show them again.
    GameObject* root = Child(hud, "ScoreCard");
    auto* card = root->AddComponent<ScoreCard>();
    card->hudMenu = hudMenu;
    card->gui = Child(root, "Panel", false);
    card->gui_back_camera = Child(root, "BackCamera", false);
    // One above the depth of 5 that BuildHud gives the HUD camera, so this camera is ordered after
    // it.
    card->gui_back_camera->AddComponent<engine::Camera>()->depth = 6.0f;
    card->collider = card->gui->AddComponent<engine::BoxCollider>();
    GameObject* panel = card->gui.get();
    card->rankBoardRed = Board(panel, "RedBoard", card->allRows);
    card->rankBoardBlue = Board(panel, "BlueBoard", card->allRows);
    GameObject* stats = Child(panel, "Statistics");
    // The fields are listed by address so that one loop can fill them all. The list runs parallel
    // to valueNames, and a new statistic has to be put at the same place in both.
    engine::Ref<engine::UILabel>* values[] = {&card->goal, &card->win, &card->lose, &card->draw, &card->high,
                                              &card->hattrick, &card->saved, &card->shame, &card->pool,
                                              &card->overtime, &card->longGoal, &card->hitCount, &card->aerialHitCount};
    const char* valueNames[] = {"goal", "win", "lose", "draw", "high", "hattrick", "saved", "shame", "pool",
                                "overtime", "longGoal", "hitCount", "aerialHitCount"};
    // Only the length of the field list bounds the loop, so a shorter name list would be read past
    // its end. Position decides the pairing: index 9, for example, puts the label "overtime" into
    // card->overtime.
    for (std::size_t i = 0; i < std::size(values); ++i) *values[i] = Label(stats, valueNames[i]);
    // Nine of the thirteen statistics have an "out of" label; win, lose, draw and high have none.
    // The same pairing by position applies, with this list's own indexes: overtimeOutOf is at 5,
    // not 9.
    engine::Ref<engine::UILabel>* limits[] = {&card->goalOutOf, &card->hattrickOutOf, &card->savedOutOf,
                                              &card->shameOutOf, &card->poolOutOf, &card->overtimeOutOf,
                                              &card->longGoalOutOf, &card->hitCountOutOf, &card->aerialHitCountOutOf};
    const char* limitNames[] = {"goalOutOf", "hattrickOutOf", "savedOutOf", "shameOutOf", "poolOutOf",
                                "overtimeOutOf", "longGoalOutOf", "hitCountOutOf", "aerialHitCountOutOf"};
    for (std::size_t i = 0; i < std::size(limits); ++i) *limits[i] = Label(stats, limitNames[i]);
    // The target decides who handles a click: the card's root takes restart and free nitro, the
    // exit object takes the way out, and the session object takes the replay. The first three
    // buttons start inactive, while SaveReplay appears together with the panel.
    card->restartButton = MessageButton(panel, "Restart", root, "sendRestartGameRPC", false);
    card->exitButton = MessageButton(panel, "ExitButton", exit, "OnExit", false);
    card->freeNosButton = MessageButton(panel, "FreeNos", root, "FreeNosAd", false);
    card->saveReplay = MessageButton(panel, "SaveReplay", main, "OnSaveReplay", true);
    // No field keeps this button; the cast to void below only stops the unused variable warning.
    GameObject* close = MessageButton(panel, "Close", root, "Hide", true);
    (void)close;
    // This button hangs on the HUD and not inside the card's panel, so it stays reachable while
    // the panel is hidden.
    GameObject* button = Child(hud, "ScoreCard Button");
    button->AddComponent<ScoreCardButton>();
    button->AddComponent<engine::BoxCollider>();
}

// The pause menu: the single-player and the online menus, each with resume, settings and the
// way out, chosen by the game type; the "PAUSED" title shows while the menu is open. The
// pause button opens the chosen menu with its scale-in.
void BuildPauseMenu(GameObject* hud, GUIManager* gui, GameObject* exit) {
    GameObject* pauseMenu = Child(hud, "Anchor - Pause Menu", false);
    GameObject* title = Child(pauseMenu, "PAUSED", false);
    pauseMenu->AddComponent<ActivateStatus>()->gos = {title};
    auto* chooser = pauseMenu->AddComponent<EnablePauseMenu>();
    for (const char* name : {"Solo", "Online"}) {
        // Both menus are built every time, with Solo active and Online inactive. The chooser
        // receives both, so it can switch between them without building anything.
        GameObject* menu = Child(pauseMenu, name, std::string(name) == "Solo");
        // The Resume message goes to the HUD root, which carries GUIManager. The activePause on
        // the same button refers to the whole pause menu, not just to the Solo or Online part it
        // sits in.
        MessageButton(menu, "Resume Button", hud, "Resume", true)->AddComponent<activePause>()->pauseMenu = pauseMenu;
        MessageButton(menu, "Settings Button", hud, "ShowSettings", true);
        const bool online = std::string(name) == "Online";   // online, the way out asks first
        MessageButton(menu, "Main Menu Button", exit, online ? "AskToExit" : "OnExit", true)->AddComponent<LoadFullScreenAd>();
        (std::string(name) == "Solo" ? chooser->solo : chooser->multiplayer) = menu;
    }
    // The pause button must already be stored in the GUIManager, because it is used below without
    // a null check. BuildHud creates it before it calls BuildHudPieces.
    GameObject* pauseButton = gui->pausebutton.get();
    chooser->pauseButton = pauseButton;
    pauseButton->AddComponent<activePause>()->pauseMenu = pauseMenu;
    // The tween starts out aimed at the solo menu, matching the one that is active at first. The
    // chooser knows this button too, through its pauseButton field.
    pauseButton->AddComponent<engine::UIButtonTween>()->tweenTarget = chooser->solo.get();
}

// The HUD's named top objects, the record button, the pause and HUD menus and the animations.
void BuildHudPieces(GameObject* hud, GUIManager* gui, GameObject* main, GameObject* exit) {
    GameObject* speedo = Child(hud, "Speedometer");
    GameObject* rank1 = Child(hud, "Anchor - Ranklabel");
    GameObject* rank2 = Child(hud, "Anchor - Ranklabel2");
    GameObject* inbox = Child(hud, "inboxButton");
    GameObject* pauseAnchor = Child(hud, "Anchor - Pause");
    GameObject* pause = Child(pauseAnchor, "pause");
    // Needs the record button that BuildHud has stored in the GUIManager; the next lines add
    // components to it without a null check.
    GameObject* record = gui->everyplaybutton.get();
    auto* front = record->AddComponent<EveryplayManager>();
    front->Image = Child(record, "Icon")->AddComponent<engine::UISprite>();
    front->Image->SetSpriteName("Recordicon");
    front->Label = Label(record, "Label");
    record->AddComponent<engine::BoxCollider>();
    // The camera button is found by its exact name among the HUD's children, so BuildHud has to
    // make it first and the two strings must agree. If it is not found, the pointer stays null,
    // and both the list and the label effects below leave it out.
    engine::Transform* cameraTransform = hud->transform()->Find("Camera Button");
    GameObject* cameraButton = cameraTransform ? cameraTransform->gameObject() : nullptr;
    // Appends to the list that BuildHud started with the FPS and director anchors. With the camera
    // button present this adds seven entries, giving nine; without it the list ends at eight.
    for (GameObject* object : {speedo, cameraButton, rank1, rank2, record, inbox, pause}) {
        if (object) gui->restoreObjects.emplace_back(object);
    }
    if (cameraButton) {
        if (engine::Transform* label = cameraButton->transform()->Find("Label")) {
            // At 30 characters a second a name of 12 letters is typed out in 0.4 seconds.
            label->gameObject()->AddComponent<UILabelAnimated>()->CPS = kCameraNameCps;
            label->gameObject()->AddComponent<UILabelFade>()->fadeTime = kCameraNameShown;
        }
    }
    BuildPauseMenu(hud, gui, exit);
    // Created before the score card because BuildScoreCard, called last here, stores it in the
    // card's hudMenu field.
    GameObject* hudMenu = Child(hud, "Anchor - HUD Menu");
    gui->leaderboardMenuObject = Child(hudMenu, "Leaderboard Menu");
    gui->matchHistoryButton = Child(hudMenu, "MatchHistory Button");
    gui->likesAnimation = Child(hud, "LikesAnimation", false);
    gui->likeLabel = Label(gui->likesAnimation.get(), "LikeSender");
    gui->hangoutChat = Child(hud, "HangoutChat", false);
    BuildHangoutChat(gui->hangoutChat.get());
    gui->spectatorChat = Child(hud, "SpectatorChat", false);
    gui->proModeButton = Child(hud, "ProMode Button", false);
    gui->teamButton = Child(hud, "Team Button", false);
    Label(gui->teamButton.get(), "Label");
    BuildScoreCard(hud, main, hudMenu, exit);
}

// The race radio: three generated stations, off until the first click, on the music volume.
void BuildRadio(GameObject* hud) {
    GameObject* radio = Child(hud, "Radio Button");
    radio->AddComponent<engine::AudioSource>()->playOnAwake = false;
    radio->AddComponent<ControlAudioVolume>()->audioType = ControlAudioVolume::AudioType::Music;
    auto* changer = radio->AddComponent<RadioChanger>();
    // Stations are indexed from 0, so -1 selects none of them at the start.
    changer->defaultTrack = -1;
    changer->audios = RadioStations();
}

// The exit object and the camera rig are handed down: a name lookup does not see the scene
// while it is built.
void BuildHud(GameObject* main, GameSession* session, GameObject* exit, GameObject* rig) {
    // Kept inactive while it is filled, so that components added below do not begin to run with
    // references still unset. The last statement of this function switches it on.
    GameObject* hud = Child(nullptr, "HUD", false);
    GameObject* cameraGo = Child(hud, "HUD Camera");
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->depth = 5.0f;
    // Clearing only the depth buffer keeps the picture already drawn by cameras of lower depth, so
    // the HUD lies over the scene instead of replacing it.
    camera->clearFlags = engine::CameraClearFlags::Depth;

    auto* gui = hud->AddComponent<GUIManager>();
    GameObject* fps = Child(hud, "Anchor - FPS");
    GameObject* director = Child(hud, "Anchor - Director");
    // This assignment replaces the whole list, so it must stay ahead of BuildHudPieces, which
    // appends to it.
    gui->restoreObjects = {fps, director};
    gui->pausebutton = Child(hud, "Pause Button", false);
    gui->directorButton = Child(director, "Director Button", false);
    DressDirectorButton(gui->directorButton.get());
    gui->everyplaybutton = Child(hud, "EveryPlay Button", false);
    gui->chatbutton = Child(hud, "Chat Button", false);
    gui->chatbutton->AddComponent<ChatButton>();
    BuildRadio(hud);
    gui->xpAnimation = Child(hud, "XpAnimation", false);
    Label(gui->xpAnimation.get(), "Xpcount");

    auto* things = hud->AddComponent<TakeThings>();
    things->GUI = gui;
    things->CarControlTemplate = engine::Resources::LoadTemplate("CarControls");
    things->Cam = camera;
    // The camera button steps the chase camera to its next view; so does C (CarMain).
    things->CameraButton = MessageButton(hud, "Camera Button", rig, "NextView", true);
    theme::MakePressable(things->CameraButton.get(), {static_cast<float>(HudLayout::kCameraButton.w),
                                                      static_cast<float>(HudLayout::kCameraButton.h)});
    Label(things->CameraButton.get(), "Label");
    things->BallCamButton = Child(hud, "BallCam Button");
    Child(things->BallCamButton.get(), "enable");
    Child(things->BallCamButton.get(), "disable");
    // CarMain is fetched from the session object, where BuildDrivingSessionObject has put it. An
    // object built another way would leave a null here without any message.
    things->carMain = main->GetComponent<CarMain>();
    things->mainSession = session;
    // TakeThings and the session share one and the same camera button.
    session->CameraButton = things->CameraButton;

    GameObject* countdown = Child(hud, "Countdown");
    session->sprite3 = Child(countdown, "3", false);
    session->sprite2 = Child(countdown, "2", false);
    session->sprite1 = Child(countdown, "1", false);
    session->spriteGo = Child(countdown, "Go", false);
    // Only the "Go" object gets the count and go sounds; "GoFootball" is created without them.
    AddGoSounds(session->spriteGo.get());
    session->spriteGoFootball = Child(countdown, "GoFootball", false);

    GameObject* clock = Child(hud, "Clock");
    clock->AddComponent<engine::Animation>();   // the low-time blink
    session->timeLeftLabel = Label(clock, "TimeLeft");
    session->gameOverLabel = Label(hud, "GameOver", false);
    session->skipIntroButton = MessageButton(hud, "SkipIntro", main, "SessionStart", false);
    session->startMultButton = Child(hud, "StartMultiplayer", false);

    // The container and its four panels all start inactive. The free mode and time trial score
    // labels made further down are children of it too, so they cannot be seen until TeamScore
    // itself is switched on.
    GameObject* panels = Child(hud, "TeamScore", false);
    for (const char* name : {"Panel-multi", "Panel-solo", "Panel-free", "Panel-CTF"}) Child(panels, name, false);
    session->teamScoreObject = panels;

    // The set-up components must already be on the session object: this pointer and the time trial
    // one below are used without a null check. They are found although both are disabled.
    auto* free = main->GetComponent<InitializeFreeMode>();
    free->ScoreLabel = Label(panels, "FreeScore");
    free->freemodeTutorials = {Child(hud, "TutorialFree1", false), Child(hud, "TutorialFree2", false)};

    auto* trial = main->GetComponent<InitializeTimeTrialMode>();
    GameObject* trialClock = Child(hud, "TrialClock");
    trialClock->AddComponent<engine::Animation>();
    trial->timeLeftLabel = Label(trialClock, "TrialTimeLeft");
    trial->ScoreLabel = Label(panels, "TrialScore");
    // Continue restarts through the session object, which is the target of the ResetLevel message,
    // while the way out in the pause menu goes to the exit object.
    trial->continueButton = MessageButton(hud, "Continue", main, "ResetLevel", false);
    trial->timetrialTutorials = {Child(hud, "TutorialEasy", false)};

    // Has to come after the camera, pause and record buttons are made, since it looks up the first
    // and reads the other two from the GUIManager. The dressing calls after it receive the HUD
    // root, so what they work on must hang under it by then.
    BuildHudPieces(hud, gui, main, exit);
    DressRaceHud(hud);
    BuildRaceInbox(hud);
    DressLikesAnimation(hud, gui);
    BuildWatcherTutorials(hud, main);
    SetLayerBelow(BuildTeamSelectionScreen(hud), kLayerHud);
    // Everything under the HUD is wired at this point, but the session object is still inactive;
    // BuildDrivingScene activates it later.
    hud->SetActive(true);
}

} // namespace

// The object comes back inactive, and a caller that uses it alone must finish its own wiring and
// then activate it. The three mode set-ups are disabled as well, so activating the object does not
// start them all at once.
GameObject* BuildDrivingSessionObject() {
    GameObject* main = GameObject::Create("MAIN");
    main->SetActive(false);
    main->AddComponent<RelayGUIInput>();
    main->AddComponent<RelayMoga>();
    auto* session = main->AddComponent<GameSession>();
    // The session and the time trial each keep their own DefaultTime. Both are set from the same
    // constant, 30 seconds, so a change to it reaches both.
    session->DefaultTime = kTrialTime;
    main->AddComponent<CarMain>();
    main->AddComponent<InitializeFreeMode>()->SetEnabled(false);
    auto* trial = main->AddComponent<InitializeTimeTrialMode>();
    trial->DefaultTime = kTrialTime;
    trial->SetEnabled(false);
    main->AddComponent<InitializeMultiplayerTimeTrialMode>()->SetEnabled(false);
    main->AddComponent<SetGameMode>();
    main->AddComponent<engine::AudioSource>();   // the low-time warning
    return main;
}

void RegisterDrivingSceneContent() {
    // Only the function is stored here; the panel is made when the template is asked for, not at
    // registration.
    engine::Resources::RegisterTemplate("FullReplayGUI", [] { return MakeFullReplayGUI(); });
}

GameObject* BuildDrivingScene(const DrivingSceneLayout& layout) {
    // The two markers are opposite corners of the arena box. With the default layout it is 215.12
    // wide, 53 high and 332.6 long, centred on zero in x and z.
    Marker("MinObj", layout.arenaMin);
    Marker("MaxObj", layout.arenaMax);
    Marker("centerSpawn", layout.centreSpawn);
    Marker("carSpawnPoint", layout.carSpawn, layout.carSpawnRotation);
    // The exit object and the rig come before the HUD because its buttons take them as message
    // targets.
    GameObject* exit = Child(nullptr, "Exit");
    exit->AddComponent<GoToFirstScene>();
    GameObject* rig = BuildCameraRig();
    BuildDecalLabelRenderer();
    AddPlateRegions(false);
    GameObject* main = BuildDrivingSessionObject();
    auto* session = main->GetComponent<GameSession>();
    BuildHud(main, session, exit, rig);
    PlaceSceneMusic(true);
    Child(nullptr, "AdjustAudio")->AddComponent<AdjustAudioOnStart>();
    AddWheelMenu();
    BuildPerformancePanel();
    // Activated last, so the session's components start with the HUD, the rig, the music and the
    // markers already in the scene.
    main->SetActive(true);
    return main;
}

} // namespace content
