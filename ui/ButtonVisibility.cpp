/*
 * Switches objects on after a press. ButtonVisibility hides its children at start and shows them
 * on a press, with no timer. ShowHideObjects runs a cycle instead: Reveal stamps the time and
 * swaps the main button for the objects, and OnFrame swaps them back once the time is up, with
 * mouseWasDown marking a cycle in progress.
 */
#include "ui/ButtonVisibility.h"

#include "engine/GameObject.h"
#include "engine/Time.h"

ButtonVisibility::ButtonVisibility() { RegisterMessage("OnPress", &ButtonVisibility::OnPress); }

void ButtonVisibility::OnStart() { ShowChildren(false); }

void ButtonVisibility::OnPress(bool isPressed) {
    if (isPressed) ShowChildren(true);
}

void ButtonVisibility::ShowChildren(bool shown) {
    // SetActive can run code that changes the children, so the loop walks a copy made of Refs and
    // skips those gone.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (engine::GameObject* c : gameObject()->Children()) children.emplace_back(c);
    for (const auto& c : children)
        if (c) c->SetActive(shown);
}

ShowHideObjects::ShowHideObjects() { RegisterMessage("OnPress", &ShowHideObjects::OnPress); }

void ShowHideObjects::OnStart() {
    SetObjectsActive(enableOnStart);
    if (enableOnStart) Reveal();
}

void ShowHideObjects::OnPress(bool isPressed) {
    if (isPressed) Reveal();
}

void ShowHideObjects::Reveal() {
    // Another press restarts the full duration; revealed at 12 with 5 seconds, the objects hide on
    // the first frame past 17.
    lastTime = engine::Time::realtimeSinceStartup();
    if (mainButtonCollider) mainButtonCollider->SetActive(false);
    SetObjectsActive(true);
    mouseWasDown = true;
}

void ShowHideObjects::OnFrame() {
    if (!mouseWasDown) return;
    if (engine::Time::realtimeSinceStartup() - lastTime <= showDuration) return;
    SetObjectsActive(false);
    if (mainButtonCollider) mainButtonCollider->SetActive(true);
    mouseWasDown = false;
}

void ShowHideObjects::SetObjectsActive(bool active) {
    const auto all = allObjects;
    for (const auto& o : all)
        if (o) o->SetActive(active);
}

void ShowHideObjects::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(mainButtonCollider);
    map.Remap(allObjects);
}
