/*
 * Shows HUD notices on a countdown. Set writes the content, refills the time and activates the
 * object; OnFrame runs the time down, then hides the object and blanks its content. The blanking
 * matters for the next Set, which compares new content with what is still there.
 */
#include "race_view/hud/TimedObject.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UILabel.h"
#include "ui/UITextureDynamic.h"

void TimedObject::OnStart() {
    if (!label) label = gameObject()->GetComponentInChildren<engine::UILabel>(true);
    if (!texture) texture = gameObject()->GetComponentInChildren<UITextureDynamic>(true);
    MAIN = engine::GameObject::Find("MAIN");
}

void TimedObject::Set(const std::string& title, const std::string& textureFile) {
    // An unchanged title skips only the label update; the time below is refilled and the message
    // sent all the same.
    if (label && label->text() != title) {
        label->SetText(title);
        label->gameObject()->SetActive(true);
    }
    // An empty file name keeps the current picture instead of clearing it.
    if (texture && !textureFile.empty() && texture->File() != textureFile) {
        texture->SetFile(textureFile);
        texture->gameObject()->SetActive(true);
    }
    // Despite its name, elapsedTime holds the seconds left. It starts at 0, so an object active
    // before its first Set hides on its first frame.
    elapsedTime = onScreenTime;
    gameObject()->SetActive(true);
    if (MAIN) MAIN->SendMessage("LaserOnPlayer", engine::SendMessageOptions::DontRequireReceiver);
}

void TimedObject::OnFrame() {
    elapsedTime -= engine::Time::deltaTime();
    if (elapsedTime > 0.0f) return;
    gameObject()->SetActive(false);
    if (label) label->SetText("");
    if (texture) texture->SetFile("");
}

void TimedObject::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(label);
    map.Remap(texture);
    map.Remap(laserLookAtTarget);
    map.Remap(MAIN);
}

void TimerLabel::OnStart() {
    if (!label) label = gameObject()->GetComponent<engine::UILabel>();
}

void TimerLabel::Set(const std::string& value) {
    // Looked up here too, because Set can be called before OnStart has run.
    if (!label) label = gameObject()->GetComponent<engine::UILabel>();
    // Repeating the shown value does not extend its time: with 2 seconds on screen, a repeat after
    // 1.5 still hides at 2. Once OnFrame has blanked the label, the same value shows again.
    if (label && label->text() == value) return;
    if (label) label->SetText(value);
    elapsedTime = onScreenTime;
    gameObject()->SetActive(true);
}

void TimerLabel::OnFrame() {
    elapsedTime -= engine::Time::deltaTime();
    if (elapsedTime > 0.0f) return;
    gameObject()->SetActive(false);
    if (label) label->SetText("");
}
