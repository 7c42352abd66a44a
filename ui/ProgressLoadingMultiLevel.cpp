/*
 * Runs an online level change on one loader that survives scene changes. loadLevel stores the
 * target and the callback and shows the screen; OnFrame waits for the shutter and starts
 * doLoadLevel. The routine waits out a placeholder name, runs the callback, passes through the
 * empty scene and loads the level. It then raises hidePending_, and a later OnFrame hides the
 * loader and opens a shutter it owns. The static members belong to the one load in progress.
 */
#include "ui/ProgressLoadingMultiLevel.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "garage/ShutterClass.h"
#include "multiplayer/NetworkLobby.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/LoaderShutter.h"

engine::Ref<ProgressLoadingMultiLevel> ProgressLoadingMultiLevel::progressBar;
bool ProgressLoadingMultiLevel::levelLoaded = false;
std::function<void()> ProgressLoadingMultiLevel::OnBeforeLoad;

namespace {
const char* const kLoaderTemplate = "prefs/progressBarMeshedMulti";
const char* const kEmptyScene = "EmptyScene";
} // namespace

ProgressLoadingMultiLevel::ProgressLoadingMultiLevel() {
    RegisterRoutine("doLoadLevel", &ProgressLoadingMultiLevel::doLoadLevel);
}

void ProgressLoadingMultiLevel::loadLevel(const std::string& levelName, std::function<void()> onBeforeLoad) {
    OnBeforeLoad = std::move(onBeforeLoad);
    levelLoaded = false;
    if (!progressBar) {
        engine::GameObject* templ = engine::Resources::LoadTemplate(kLoaderTemplate);
        if (!templ) {
            Debug::LogError(std::string("Can not load ") + kLoaderTemplate);
            return;
        }
        engine::GameObject* made = engine::Instantiate(templ);
        if (made) engine::DontDestroyOnLoad(made);
        progressBar = made ? made->GetComponent<ProgressLoadingMultiLevel>() : nullptr;
        if (!progressBar) return;
    }
    ProgressLoadingMultiLevel* loader = progressBar.get();
    loader->startingTime = engine::Time::time();
    // A loader already up with the placeholder only receives the new name; the waiting loop in
    // doLoadLevel picks it up without showing the screen again.
    if (loader->levelToLoad == kEmptyScene) {
        loader->levelToLoad = levelName;
        return;
    }
    // Repeating the name being loaded restarts no load, but the time limit begins anew and the new
    // callback has already replaced the old one.
    if (loader->levelToLoad != levelName) {
        loader->levelToLoad = levelName;
        loader->ShowHide(true);
    }
}

void ProgressLoadingMultiLevel::DoDestroy() {
    // progressBar is not cleared here; OnDestroyed does that.
    if (!progressBar) return;
    if (progressBar->shutterGO) engine::DestroyImmediate(progressBar->shutterGO.get());
    engine::DestroyImmediate(progressBar->gameObject());
}

// Two handles come from one shutter: the returned ShutterClass is animated, while its root is kept
// in shutterGO for DoDestroy and OnDestroyed to remove.
ShutterClass* ProgressLoadingMultiLevel::MakeShutter() {
    engine::GameObject* root = nullptr;
    ShutterClass* shutter = LoaderShutter::Make(&root);
    if (root) {
        root->SetName("Shutter Object");
        shutterGO = root;
    }
    GuiManager::DestroyLastProgress();
    return shutter;
}

// A shutter found in the scene is neither waited for nor opened by this loader; one it makes
// itself is both.
void ProgressLoadingMultiLevel::TakeShutter() {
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
    shutterObject = MakeShutter();
    ownShutter_ = static_cast<bool>(shutterObject);
}

void ProgressLoadingMultiLevel::ShowHide(bool val) {
    // While true, this asks OnFrame to start the routine once the shutter is closed. Hiding
    // withdraws the request.
    enableUpdate = val;
    hidePending_ = false;
    gameObject()->SetActive(val);
    if (val) {
        TakeShutter();
        return;
    }
    if (!shutterAlreadyApplied) {
        if (!shutterObject) shutterObject = MakeShutter();
        if (shutterObject) {
            shutterObject->back_Anim = false;
            shutterObject->backAnim();
        }
    }
    ownShutter_ = false;
    shutterAlreadyApplied = false;
}

void ProgressLoadingMultiLevel::OnStart() { engine::DontDestroyOnLoad(gameObject()); }

void ProgressLoadingMultiLevel::OnFrame() {
    // The hide happens here and not in the routine, which runs on the very object being
    // deactivated.
    if (hidePending_) {
        ShowHide(false);
        return;
    }
    // The fallback gets a limit of its own because loadLevel resets startingTime: a request made
    // at 100 s times out just after 120 s, and the garage then has until about 140 s.
    if (engine::Time::time() - startingTime > kTimeLimit) {
        GuiManager::ShowTimeLimitExceeded();
        loadLevel(NetworkChecker::sceneToLoad(), nullptr);
    }
    const bool closed = !shutterObject || shutterObject->animFinished;
    if (enableUpdate && (closed || shutterAlreadyApplied)) {
        // One load routine at a time: a newer request restarts it.
        StopRoutine("doLoadLevel");
        StartRoutine("doLoadLevel");
        // Without this the routine would be stopped and restarted on each frame.
        enableUpdate = false;
    }
}

// The name is read only after the frame spent in the empty scene, so a request that replaces it
// before then decides what is loaded.
engine::Routine ProgressLoadingMultiLevel::doLoadLevel() {
    while (levelToLoad == kEmptyScene) co_await engine::WaitForEndOfFrame();
    if (OnBeforeLoad) OnBeforeLoad();
    engine::SceneManager::LoadScene(kEmptyScene);
    co_await engine::WaitForEndOfFrame();
    const std::string level = levelToLoad.value_or("");
    const double started = engine::Time::realtimeSinceStartupAsDouble();
    if (engine::SceneRegistry::Has(level)) {
        engine::SceneManager::LoadScene(level);
        co_await engine::NextFrame();   // the load happens at the start of the next frame
    } else {
        // The routine carries on after a missing scene, so the lobby is still told and the screen
        // still goes away.
        Debug::LogError("ProgressLoadingMultiLevel : scene " + level + " not found");
    }
    const double took = engine::Time::realtimeSinceStartupAsDouble() - started;
    Debug::Log("Loading level " + std::string(levelLoaded ? "True" : "False") + " tooks " + engine::NumberText::Format(took));
    // The callback serves one load; dropping it also releases whatever it captured.
    OnBeforeLoad = nullptr;
    levelLoaded = true;
    if (NetworkLobby::Instance) NetworkLobby::Instance->OnLevelLoaded();
    hidePending_ = true;
}

// loadLevel compares new names with this one, so forgetting it lets the same level be requested
// again after a hide.
void ProgressLoadingMultiLevel::OnDeactivated() { levelToLoad.reset(); }

void ProgressLoadingMultiLevel::OnDestroyed() {
    if (shutterGO) engine::DestroyImmediate(shutterGO.get());
    if (progressBar.get() == this) progressBar = nullptr;
}
