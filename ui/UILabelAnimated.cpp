/*
 * Types a text out by elapsed time. Activation switches the language, takes over the label's text
 * and schedules startText, which enables the label and starts the clock; each frame then adds the
 * time passed, and Set turns it into a character count for Show. Counting is by UTF-8 character,
 * so a cut never splits one. Deactivation cancels the pending start, disables the label and lets
 * go of it, and Set finds it again when next needed.
 */
#include "ui/UILabelAnimated.h"

#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/LookAtTarget.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "ui/LocalizeContainer.h"
#include "ui/Translations.h"

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; every other byte begins a character.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t Characters(const std::string& text) {
    std::size_t n = 0;
    for (char c : text)
        if (!Continuation(c)) ++n;
    return n;
}

// Bytes of the first count characters.
std::size_t PrefixBytes(const std::string& text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Continuation(text[i])) continue;
        // Stops at the first byte of the next character: for "aéb", whose é takes two bytes, a
        // count of 2 returns 3.
        if (seen == count) return i;
        ++seen;
    }
    return text.size();
}

engine::GameObject* FirstCameraObject(CameraRotate* rotate) {
    auto* camera = rotate->gameObject()->GetComponentInChildren<engine::Camera>(true);
    return camera ? camera->gameObject() : nullptr;
}

} // namespace

UILabelAnimated::UILabelAnimated() { RegisterMessage("startText", &UILabelAnimated::startText); }

void UILabelAnimated::Text(const std::string& value) {
    if (value == text_) return;
    text_ = value;
    // Kept with the text so that Set need not recount it every frame.
    length_ = Characters(text_);
    timeSinceStart = 0.0f;
}

// Compared with what the label holds now: others (a language layout, a caller) write it too.
void UILabelAnimated::Show(std::size_t count) {
    const std::size_t bytes = count >= length_ ? text_.size() : PrefixBytes(text_, count);
    const std::string& held = label->text();
    if (held.size() == bytes && held.compare(0, bytes, text_, 0, bytes) == 0) return;
    label->SetText(text_.substr(0, bytes));
}

void UILabelAnimated::Set() {
    if (!label) {
        label = GetComponent<engine::UILabel>();
        if (!label) {
            label = gameObject()->AddComponent<engine::UILabel>();
            timeSinceStart = 0.0f;
        }
    }
    const int shown = QVStandardExt::UTILES::ToInt(timeSinceStart * static_cast<float>(CPS));
    const std::size_t count = shown < 0 ? 0 : static_cast<std::size_t>(shown);
    if (count < length_) {
        Show(count);
        return;
    }
    // With CPS 10, 20 characters and timeToRestart 3, the text is whole at 2 seconds and the clock
    // restarts after 5. The CPS test guards the division.
    if (timeToRestart > 0.0f && CPS != 0 &&
        timeSinceStart > timeToRestart + static_cast<float>(length_) / static_cast<float>(CPS))
        timeSinceStart = 0.0f;
    Show(length_);
}

void UILabelAnimated::startText() {
    timeSinceStart = 0.0f;
    if (!label) Set();
    label->SetEnabled(true);
    startAnimation = true;
}

void UILabelAnimated::SwitchLanguage(LanguageCode code) {
    auto* container = GetComponent<LocalizeContainer>();
    if (!container) return;
    container->SwitchLanguage(Translations::CurrentLanguage());
    // Reads the label after the container has switched; typing restarts only if the text differs.
    if (auto* l = GetComponent<engine::UILabel>()) Text(l->text());
}

void UILabelAnimated::Refresh() {
    for (auto* animated : engine::FindObjectsOfType<UILabelAnimated>(false)) animated->Set();
}

void UILabelAnimated::OnCreate() {
    if (timeToStart > 0.0f) {
        label = GetComponent<engine::UILabel>();
        // With a start delay the label stays hidden until startText enables it.
        if (label) label->SetEnabled(false);
    }
    timeSinceStart = 0.0f;
    if (!label) Set();
}

void UILabelAnimated::OnActivated() {
    if (lookAt) {
        if (auto* rotate = CameraRotate::instance.get()) {
            if (!rotate->cameraObject) rotate->cameraObject = FirstCameraObject(rotate);
            if (rotate->cameraObject) lookAt->target = rotate->cameraObject->transform();
        }
    }
    SwitchLanguage(Translations::CurrentLanguage());
    Invoke("startText", timeToStart);
}

void UILabelAnimated::OnDeactivated() {
    CancelInvoke("startText");
    // Looks the label up if needed, so that there is one to disable.
    if (!label) Set();
    label->SetEnabled(false);
    label = nullptr;
}

void UILabelAnimated::OnFrame() {
    if (!startAnimation) return;
    timeSinceStart += engine::Time::deltaTime();
    Set();
}

void UILabelAnimated::OnDestroyed() { label = nullptr; }

void UILabelAnimated::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(lookAt);
    map.Remap(label);
}
