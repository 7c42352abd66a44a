/*
 * Shows a paged tutorial and remembers in encrypted preferences that it was seen. OnCreate
 * subscribes to the pages and the button, and after the delay Decide either ends at once or shows
 * the panel. Each selected page stores its own flag; once all are set, the continue button appears
 * and the whole tutorial is marked as seen. End enables the shutter's collider, schedules its
 * opening and destroys this object.
 */
#include "ui/ShowTutorial.h"

#include "core/EncryptedPlayerPrefs.h"
#include "core/GameConfig.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/physics/Collider.h"
#include "garage/SilderShutter.h"
#include "ui/EventListener.h"
#include "ui/UIGridSelected.h"

namespace {

void SetShutterCollider(SilderShutter* shutter, bool enabled) {
    if (auto* c = shutter->collider()) c->SetEnabled(enabled);
}

} // namespace

ShowTutorial::ShowTutorial() { RegisterMessage("Decide", &ShowTutorial::Decide); }

// tokens_ is left out because those handlers capture the source object's this; a copy subscribes
// for itself in OnCreate.
ShowTutorial::ShowTutorial(const ShowTutorial& other)
    : engine::Behaviour(other), uniqueKey(other.uniqueKey), tutorialPanel(other.tutorialPanel),
      continueButton(other.continueButton), Pages(other.Pages), delay(other.delay), grid(other.grid), skip(other.skip) {}

void ShowTutorial::OnCreate() {
    // The version becomes part of each key, so a new version shows the tutorial again. With "tut"
    // and version "1.2", page 0 is stored under "tut1.2page0".
    uniqueKey += GameConfig::bundleVersion();
    if (tutorialPanel) tutorialPanel->SetActive(false);
    for (std::size_t i = 0; i < Pages.size(); ++i) {
        if (!Pages[i]) continue;
        // OnPageSelected reads the page's index back as an int.
        Pages[i]->Data = static_cast<int>(i);
        tokens_.push_back(Pages[i]->OnSelect.Subscribe(
            [this](EventListener* page, const engine::Value& data) { OnPageSelected(page, data); }));
    }
    if (continueButton)
        tokens_.push_back(continueButton->OnClicked.Subscribe([this](EventListener*, const engine::Value&) { End(); }));
}

void ShowTutorial::OnStart() { Invoke("Decide", delay); }

void ShowTutorial::Decide() {
    if (auto* splash = engine::GameObject::Find("SplashBg")) engine::DestroyImmediate(splash);
    if (EncryptedPlayerPrefs::GetInt(uniqueKey, 0) == 1 || skip) End();
    else Show();
}

void ShowTutorial::Show() {
    // The shutter does not react to touches while the panel is up; End turns its collider on
    // again.
    if (auto* shutter = SilderShutter::Instance.get()) SetShutterCollider(shutter, false);
    if (tutorialPanel) tutorialPanel->SetActive(true);
    IsVisible = true;
}

std::string ShowTutorial::PageKey(int index) const { return uniqueKey + "page" + std::to_string(index); }

void ShowTutorial::OnPageSelected(EventListener*, const engine::Value& data) {
    const int* index = data.As<int>();
    if (!index) return;
    EncryptedPlayerPrefs::SetInt(PageKey(*index), 1);
    // With no button, or one already showing, there is no completion to test and only the page
    // flag is saved.
    if (!continueButton || continueButton->gameObject()->activeSelf()) {
        EncryptedPlayerPrefs::Save();
        return;
    }
    // With three pages flagged 1, 0, 1 the loop returns at page 1 and the button stays hidden.
    for (std::size_t i = 0; i < Pages.size(); ++i)
        if (EncryptedPlayerPrefs::GetInt(PageKey(static_cast<int>(i)), 0) != 1) {
            EncryptedPlayerPrefs::Save();
            return;
        }
    continueButton->gameObject()->SetActive(true);
    EncryptedPlayerPrefs::SetInt(uniqueKey, 1);
    EncryptedPlayerPrefs::Save();
}

void ShowTutorial::End() {
    // Decide and the button both lead here; the guard keeps the shutter's opening from being
    // scheduled twice.
    if (ended_) return;
    ended_ = true;
    if (tutorialPanel) tutorialPanel->SetActive(false);
    if (auto* shutter = SilderShutter::Instance.get()) {
        SetShutterCollider(shutter, true);
        // Scheduled on the shutter: this object goes at once.
        shutter->Invoke("open_now", shutter->openningDuration);
    }
    IsVisible = false;
    engine::Destroy(gameObject());
}

void ShowTutorial::OnFrame() {
    if (!IsVisible || !grid) return;
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::A) || Input::GetKeyDown(KeyCode::LeftArrow)) grid->GoBack(false);
    if (Input::GetKeyDown(KeyCode::D) || Input::GetKeyDown(KeyCode::RightArrow)) grid->GoNext(false);
    // Return counts as a click only while the button is active in the hierarchy, so a hidden
    // button cannot be pressed by key.
    if (Input::GetKeyDown(KeyCode::Return) && continueButton && continueButton->gameObject()->activeInHierarchy())
        continueButton->gameObject()->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
}

void ShowTutorial::OnDestroyed() {
    // The handlers capture this, so the subscriptions must not outlive the object.
    tokens_.clear();
    if (IsVisible) IsVisible = false;
}

void ShowTutorial::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(tutorialPanel);
    map.Remap(continueButton);
    map.Remap(Pages);
    map.Remap(grid);
}
