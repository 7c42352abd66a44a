/*
 * Counts frames for an on-screen rate and draws a button that switches a list of objects.
 */
#include "paint/EnableTest.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Rect.h"
#include "engine/Time.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIStyle.h"

void EnableTest::OnFrame() {
    ++fpsCounter;
    elapsed += engine::Time::deltaTime();
    // The window closes on the first frame past one second and drops the excess, so the figure is
    // a frame count over slightly more than a second.
    if (elapsed > 1.0f) {
        fps = fpsCounter;
        fpsCounter = 0;
        elapsed = 0.0f;
    }
}

void EnableTest::OnImmediateGui() {
    const engine::GUIContent fpsText("Fps == " + std::to_string(fps));
    const engine::Rect labelRect(0.0f, 0.0f, 200.0f, 40.0f);
    if (fpsStyle) engine::GUI::Label(labelRect, fpsText, *fpsStyle);
    else engine::GUI::Label(labelRect, fpsText);
    const engine::GameObject* first = objs.empty() ? nullptr : objs.front().get();
    // The first object alone decides the state: if it is active, a press turns the whole list off,
    // including entries already off. An empty list reads as disabled.
    isEnabled = first && first->activeInHierarchy();
    if (engine::GUI::Button(engine::Rect(0.0f, 40.0f, 200.0f, 200.0f), isEnabled ? "Disable" : "Enable")) {
        for (auto& obj : objs)
            if (obj) obj->SetActive(!isEnabled);
    }
}

void EnableTest::RemapReferences(const engine::ReferenceMap& map) { map.Remap(objs); }
