/*
 * Loads levels behind one loading object that survives scene changes. A request is pushed on
 * levelList, and Show hides the widgets and takes a shutter. OnFrame waits for the shutter to
 * close, then StartLoad brings the widgets back, enters the empty scene and begins the real load.
 * The load ends when the async operation is done, a frame has passed since a synchronous load, or
 * the scene was not found; Hide then opens the shutter and turns the cameras on again.
 */
#include "ui/ProgressLoadingLevel.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIWidget.h"
#include "garage/ShutterClass.h"
#include "menus/SoundManager.h"
#include "multiplayer/GameRoomService.h"
#include "ui/LoaderShutter.h"

engine::Ref<engine::GameObject> ProgressLoadingLevel::progressBar;
std::shared_ptr<engine::Texture2D> ProgressLoadingLevel::lastScreenSpace;
std::vector<ProgressLoadingLevel::Request> ProgressLoadingLevel::requests;

namespace {

const char* const kLoaderTemplate = "prefs/progressBarMeshed";
const char* const kEmptyScene = "EmptyScene";

// Tips are told by object name, ignoring case: "LoadingTip2" counts, and so does a longer word
// that contains "tip".
bool IsTip(const engine::Component* c) {
    std::string name = c->gameObject()->name();
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return name.find("tip") != std::string::npos;
}

} // namespace

// ---- entry points

ProgressLoadingLevel* ProgressLoadingLevel::Loader() {
    // When the remembered object is gone or lacks the component, a new loader is made and takes
    // its place in progressBar.
    if (progressBar)
        if (auto* loader = progressBar->GetComponent<ProgressLoadingLevel>()) return loader;
    engine::GameObject* templ = engine::Resources::LoadTemplate(kLoaderTemplate);
    if (!templ) {
        Debug::LogError(std::string("Can not load ") + kLoaderTemplate);
        return nullptr;
    }
    engine::GameObject* made = engine::Instantiate(templ);
    if (!made) return nullptr;
    // Must hold before the first load, because StartLoad leaves the current scene while this
    // object is still needed.
    engine::DontDestroyOnLoad(made);
    progressBar = made;
    return made->GetComponent<ProgressLoadingLevel>();
}

void ProgressLoadingLevel::loadLevel(const std::string& levelName, bool sync) {
    Debug::Log("loadLevel : " + levelName);
    requests.push_back({levelName, sync});
    ProgressLoadingLevel* loader = Loader();
    if (!loader) return;
    loader->levelList.push_back({levelName, sync});
    loader->ShowHide(true);
}

void ProgressLoadingLevel::loadPrevLevel() {
    if (ProgressLoadingLevel* loader = Loader()) loader->LoadPrevLevel();
}

void ProgressLoadingLevel::LoadPrevLevel() {
    // The last entry is the level now on show, so going back takes two. From [A, B] both are
    // popped and loadLevel pushes A again, leaving [A].
    if (levelList.size() < 2) {
        Debug::LogError("no load stack");
        loadLevel("mainMenu", false);
        return;
    }
    levelList.pop_back();
    // A copy, since the next pop_back destroys the entry.
    const LevelLoadInfo previous = levelList.back();
    levelList.pop_back();
    loadLevel(previous.name, previous.sync);
}

// ---- showing and hiding

void ProgressLoadingLevel::ShowHide(bool val) {
    if (val) Show();
    else Hide();
}

// Settles who owns the shutter. One already in the scene counts as applied: OnFrame does not wait
// for it and Hide does not open it. One made here is waited for and opened by this loader.
void ProgressLoadingLevel::TakeShutter() {
    // A shutter this loader made and has not opened yet is still its own.
    if (shutterObject && ownShutter_) {
        shutterAlreadyApplied = false;
        return;
    }
    if (ShutterClass* present = LoaderShutter::FindOther(nullptr)) {
        shutterObject = present;
        shutterAlreadyApplied = true;
        ownShutter_ = false;
        return;
    }
    shutterAlreadyApplied = false;
    shutterObject = LoaderShutter::Make();
    ownShutter_ = static_cast<bool>(shutterObject);
}

void ProgressLoadingLevel::Show() {
    gameObject()->SetActive(true);
    // A finished operation left from the last load would make OnFrame hide the screen at once.
    asyncOperation = nullptr;
    syncLoadFrame_ = -1;
    loadFailed_ = false;
    TakeShutter();

    std::vector<engine::Ref<engine::UIWidget>> mine;
    for (auto* widget : gameObject()->GetComponentsInChildren<engine::UIWidget>()) {
        mine.emplace_back(widget);
        // Tips stay visible while the shutter closes; the other widgets wait for StartLoad.
        if (!IsTip(widget)) widget->SetEnabled(false);
    }
    // A filled list is the signal for OnFrame to call StartLoad, which empties it again, so one
    // Show starts one load.
    AllMyRenderers = std::move(mine);

    std::vector<engine::Ref<engine::UICamera>> cameras;
    for (auto* camera : engine::FindObjectsOfType<engine::UICamera>()) {
        cameras.emplace_back(camera);
        if (!IsTip(camera)) camera->SetEnabled(false);
    }
    allUIcameras = std::move(cameras);
    // The loop above can also switch off the loader's own camera, which is needed to draw the
    // loading screen.
    if (auto* own = gameObject()->GetComponentInChildren<engine::UICamera>()) own->SetEnabled(true);
}

void ProgressLoadingLevel::Hide() {
    gameObject()->SetActive(false);
    syncLoadFrame_ = -1;
    loadFailed_ = false;
    if (!shutterAlreadyApplied) {
        // If the shutter has gone by now, another is made so that there is one to open.
        if (!shutterObject) shutterObject = LoaderShutter::Make();
        if (shutterObject) {
            shutterObject->back_Anim = false;
            shutterObject->backAnim();
        }
    }
    ownShutter_ = false;
    shutterAlreadyApplied = false;
    // Cameras of the scene that was left may no longer exist, hence the test on each one.
    if (allUIcameras)
        for (auto& camera : *allUIcameras)
            if (camera) camera->SetEnabled(true);
}

// ---- the per-frame step

void ProgressLoadingLevel::OnStart() { engine::DontDestroyOnLoad(gameObject()); }

void ProgressLoadingLevel::OnFrame() {
    // A shutter that went missing does not hold the load.
    const bool closed = !shutterObject || shutterObject->animFinished;
    // Comes before the end checks, so a scene that is not found hides the screen in this same
    // frame.
    if ((closed || shutterAlreadyApplied) && AllMyRenderers) StartLoad();
    if (asyncOperation && asyncOperation->isDone()) {
        ShowHide(false);
        return;
    }
    // A synchronous load begun in frame 100 ends in frame 101 at the earliest, never in the frame
    // that asked for it.
    if (loadFailed_ || (syncLoadFrame_ >= 0 && engine::Time::frameCount() > syncLoadFrame_)) ShowHide(false);
}

void ProgressLoadingLevel::StartLoad() {
    for (auto& widget : *AllMyRenderers)
        if (widget && !IsTip(widget.get())) widget->SetEnabled(true);
    AllMyRenderers.reset();
    if (levelList.empty()) return;
    const LevelLoadInfo entry = levelList.back();
    if (SoundManager::Instance) SoundManager::Instance->StopAllAudio();
    engine::SceneManager::LoadScene(kEmptyScene);
    LoadLevel(entry.name, entry.sync);
}

std::shared_ptr<engine::AsyncOperation> ProgressLoadingLevel::LoadLevel(const std::string& levelName, bool sync) {
    // A missing scene only sets the flag; OnFrame does the hiding, and the entry stays in
    // levelList.
    if (!engine::SceneRegistry::Has(levelName)) {
        Debug::LogError("ProgressLoadingLevel : scene " + levelName + " not found");
        loadFailed_ = true;
        return nullptr;
    }
    if (sync) {
        engine::SceneManager::LoadScene(levelName);
        syncLoadFrame_ = engine::Time::frameCount();
        return nullptr;
    }
    if (auto& client = GameRoomService::Client(); client.IsConnected()) {
        Debug::Log("Disconnecting from Server");
        client.Disconnect();
    }
    asyncOperation = engine::SceneManager::LoadSceneAsync(levelName);
    return asyncOperation;
}

void ProgressLoadingLevel::screenShot() {
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    auto shot = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGB24);
    // Pixels are taken over only when the capture has exactly the texture's size; otherwise
    // lastScreenSpace gets a texture without the captured picture.
    if (auto screen = engine::ScreenCapture::CaptureScreenshotAsTexture(); screen && screen->width() == w && screen->height() == h)
        shot->SetPixels32(screen->GetPixels32());
    shot->Apply();
    lastScreenSpace = shot;
    engine::SceneManager::LoadScene(kEmptyScene);
}

void ProgressLoadingLevel::OnDestroyed() {
    // Only the registered loader clears the static, so destroying another one leaves the live
    // loader reachable.
    if (progressBar.get() == gameObject()) progressBar = nullptr;
}
