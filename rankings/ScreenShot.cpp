/*
 * Takes a picture of the screen without its usual controls and hands it to the share sheet. The
 * steps are chained by timed messages: prepare hides the interface, the view step swaps the object
 * sets and plays the flash, and the shot step starts the routine that writes and shares the file.
 * Closing runs the other way, playing the shown objects' animations backwards before the sets are
 * swapped back. The camera input saved by the prepare step is what closing restores, so prepare
 * must come first.
 */
#include "rankings/ScreenShot.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ScreenCapture.h"
#include "garage/CameraRotate.h"
#include "paint/ProjectorNGUI.h"
#include "platform/ShareSheet.h"

namespace {

// Plays every animation of go backwards from its end; the longest clip's length.
float Rewind(engine::GameObject* go) {
    float longest = 0.0f;
    if (!go) return longest;
    // The true argument takes in inactive children as well.
    for (auto* animation : go->GetComponentsInChildren<engine::Animation>(true)) {
        for (const auto& state : animation->states()) {
            if (!state || !state->clip) continue;
            longest = std::max(longest, state->clip->length());
            animation->Play(state->name);
            state->speed = -1.0f;
            // With speed -1 the clip must start at its end, or it would have nothing left to play.
            // Sample then applies that pose at once instead of leaving it to the next animation
            // update.
            state->SetNormalizedTime(1.0f);
            animation->Sample();
        }
    }
    return longest;
}

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& go : objects)
        if (go) go->SetActive(active);
}

} // namespace

ScreenShot::ScreenShot() {
    // Invoke finds these steps by name, so the strings here must match those used in the calls
    // below.
    RegisterMessage("PrepareScreenShot", &ScreenShot::PrepareScreenShot);
    RegisterMessage("CloseScreenShot", &ScreenShot::CloseScreenShot);
    RegisterMessage("ShowView", &ScreenShot::ShowView);
    RegisterMessage("TakeShot", &ScreenShot::TakeShot);
    RegisterMessage("PutViewBack", &ScreenShot::PutViewBack);
}

std::string ScreenShot::FilePath() { return engine::Application::persistentDataPath() + "/" + kFileName; }

void ScreenShot::PrepareScreenShot() {
    // Ignores further requests until TakeShot clears the flag. A second run in between would read
    // the camera input already switched off and save that as the state to restore.
    if (screenshotclick) return;
    screenshotclick = true;
    CameraRotate* rig = CameraRotate::instance.get();
    inputWas_ = rig && rig->inputEnabled;
    if (rig) rig->inputEnabled = false;
    ProjectorNGUI* editor = ProjectorNGUI::Instance.get();
    // The editor reports how long its own hiding takes; without an editor half a second is
    // allowed. The lengths returned by Rewind are not used for this wait.
    const float delay = editor ? editor->HideGUI() : 0.5f;
    for (const auto& go : hideGui) Rewind(go.get());
    Invoke("ShowView", delay);
}

void ScreenShot::ShowView() {
    SetAll(hideGui, false);
    SetAll(showGui, true);
    if (screenShotAnimation) {
        screenShotAnimation->SetActive(true);
        if (auto* sound = screenShotAnimation->GetComponent<engine::AudioSource>()) sound->Play();
    }
    Invoke("TakeShot", kFlashSeconds);
}

void ScreenShot::TakeShot() {
    // Hidden before the capture so that the flash object is not in the picture.
    if (screenShotAnimation) screenShotAnimation->SetActive(false);
    Debug::Log("------------Take snapshot--------------2");
    StartRoutine(saveScreenshotToSDCard());
    screenshotclick = false;
}

engine::Routine ScreenShot::saveScreenshotToSDCard() {
    Debug::Log("saveScreenshotToSDCard start");
    // The capture waits until the frame has been drawn, with the flash already off.
    co_await engine::WaitForEndOfFrame();
    const std::string path = FilePath();
    // If writing fails, the share sheet is not opened.
    if (!engine::ScreenCapture::WriteScreenPng(path)) co_return;   // logged
    Debug::Log("saveScreenshotToSDCard done");
    platform::ShareContent content;
    content.filePath = path;
    // The callback captures nothing, so it does not depend on this component still existing when
    // the sheet closes.
    platform::ShareSheet::Share(content, [](platform::ShareResultState result, const std::string& app) {
        Debug::Log(std::string("Share result: ") + platform::ShareSheet::ResultName(result) + ", selected app: " + app);
    });
}

void ScreenShot::CloseScreenShot() {
    // The orbit camera's input as the prepare found it: in the editor it was off, and turning it
    // on would make the editor's closing EnableGUI return before it shows the garage again.
    if (CameraRotate* rig = CameraRotate::instance.get()) rig->inputEnabled = inputWas_;
    if (ProjectorNGUI* editor = ProjectorNGUI::Instance.get()) editor->ShowGUI();
    float longest = 0.0f;
    // The swap waits for the slowest object: clips of 0.3 and 0.5 seconds give a wait of 0.5.
    for (const auto& go : showGui) longest = std::max(longest, Rewind(go.get()));
    // With no clips to play there is nothing to wait for, so the view is put back at once.
    if (longest <= 0.0f) PutViewBack();
    else Invoke("PutViewBack", longest);
}

void ScreenShot::PutViewBack() {
    SetAll(showGui, false);
    SetAll(hideGui, true);
}

void ScreenShot::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(hideGui);
    map.Remap(showGui);
    map.Remap(screenShotAnimation);
}
