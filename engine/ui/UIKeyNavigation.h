#pragma once
// Keyboard and gamepad paths through the screens. A screen root carries a UIKeyScreen; each
// pressable object below it (the object with its collider) carries a UIKeyNavigation. The
// screen activated last that shows a navigable object takes the keys: Tab (Shift+Tab back)
// and, unless the screen keeps them, the arrow keys move a visible selection; Space or
// Return press the selected object (it gets "OnPress" true and false, then "OnClick", as a
// click would). A gamepad's pad or stick and its A button do the same; Escape and B stay the
// back key of the screen tree. Objects without a screen root form one screen below all others.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/KeyCode.h"
#include "engine/Rect.h"

namespace engine {

class UIAtlas;

class UIKeyScreen : public Behaviour {
public:
    UIKeyScreen() = default;
    UIKeyScreen(const UIKeyScreen& o) = default;

    // False: the arrow keys are left to the screen's own handlers (Tab still moves).
    bool arrowsMove = true;
    // False: Return and keypad Enter are left to the screen's own handlers (Space still presses).
    bool returnPresses = true;
    // False: Space is left to the screen's own handlers (a car's handbrake).
    bool spacePresses = true;
    // False: nothing is selected until Tab (or an arrow, where they move) picks something.
    bool selectsOnOpen = true;

    // Grows each time a screen is activated; the highest live one with a navigable object wins.
    std::uint64_t activation() const { return activation_; }

protected:
    void OnActivated() override;

private:
    std::uint64_t activation_ = 0;
};

class UIKeyNavigation : public Behaviour {
public:
    UIKeyNavigation() = default;
    UIKeyNavigation(const UIKeyNavigation& o) = default;
    ~UIKeyNavigation() override;

    // Tab order within its screen; equal orders go top to bottom, then left to right.
    int order = 0;
    // Selected when its screen takes the keys and nothing there is selected yet.
    bool startsSelected = false;

    // A game controller as the desktop backend feeds it: its buttons are the joystick buttons
    // in the controller's numbering (A 0, B 1, the pad's up, down, left, right 11 to 14).
    static constexpr KeyCode kPadPress = KeyCode::JoystickButton0;
    static constexpr KeyCode kPadBack = KeyCode::JoystickButton1;
    static constexpr KeyCode kPadUp = KeyCode::JoystickButton11;
    static constexpr KeyCode kPadDown = KeyCode::JoystickButton12;
    static constexpr KeyCode kPadLeft = KeyCode::JoystickButton13;
    static constexpr KeyCode kPadRight = KeyCode::JoystickButton14;

    // The selected object of the screen that has the keys (null when none).
    static GameObject* selected();
    static void Select(GameObject* go);
    // Whether go's screen (its nearest UIKeyScreen, or the screen of unrooted objects) is the
    // one that took the keys on the last update; true while no screen has them.
    static bool HasKeys(const GameObject* go);
    // Whether go can take the selection now: active, with an enabled collider, on a layer an
    // enabled event camera handles.
    static bool IsNavigable(GameObject* go);
    // The frame around the selection (null while nothing is selected or no frame is set).
    static GameObject* frameObject();
    // The frame drawn around the selection: a sliced sprite of the atlas, in colour.
    static void SetFrame(std::shared_ptr<UIAtlas> atlas, const std::string& sprite, Color color);
    // Once per frame, from the event camera, after pointer events.
    static void Update();
    static void ResetState();

    // Where go takes a click on screen, in pixels from the bottom-left: its UI box, else its
    // box collider, else its widgets, seen through the event camera of its layer. False when
    // it has none of them or no camera draws its layer.
    static bool ScreenRect(GameObject* go, Rect& out);

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static void UpdateSelection();
};

} // namespace engine
