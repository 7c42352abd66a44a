#pragma once
// Shared base of the on-screen touch controls (stick, wheel and the motion areas built on
// them): the touch point of a press or drag, double taps reported as a named message, and
// the fade in on press and out after release.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {
class Transform;
class UIWidget;
}

class UITouchControl : public engine::Behaviour {
public:
    UITouchControl();
    UITouchControl(const UITouchControl& o) = default;

    engine::Ref<engine::Transform> target;            // the moving part
    engine::Vector3 scale = engine::Vector3::one();
    float radius = 40.0f;
    bool centerOnPress = true;
    engine::Vector3 userInitTouchPos = engine::Vector3::zero();
    int tapCount = 0;
    bool normalize = false;
    engine::Vector2 position = engine::Vector2::zero();   // the output the car controls read
    float deadZone = 2.0f;
    float fadeOutAlpha = 0.2f;
    float fadeOutDelay = 1.0f;
    std::vector<engine::Ref<engine::UIWidget>> widgetsToFade;
    std::vector<engine::Ref<engine::Transform>> widgetsToCenter;
    float lastTapTime = 0.0f;
    float doubleTapTimeWindow = 0.5f;
    engine::Ref<engine::GameObject> doubleTapMessageTarget;
    std::string doubleTabMethodeName;

    // The toolkit's notifications.
    virtual void OnPress(bool pressed) = 0;
    virtual void OnDrag(engine::Vector2 delta) = 0;
    // Back to the released state.
    virtual void ResetJoystick() = 0;
    void Disable();

    // Where the current touch starts in the world: the event camera's ray through the last
    // touch position, else the camera drawing this control's layer; false with neither.
    bool TouchPoint(engine::Vector3& out) const;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;

    // Counts the press into the double-tap series and sends the message on a double tap.
    void CountTap();
    // A press begins: the tap is counted and the control fades in; with centerOnPress it
    // moves under the finger. Centred, AtTarget (it stays where it is) or Lost (no finger point).
    enum class PressStart { Centred, AtTarget, Lost };
    PressStart StartPress();
    void FadeIn();
    void StartFadeOut();
    // Tweens every widget of widgetsToFade to its own colour at fadeOutAlpha, now.
    void FadeOutWidgets();
    // Runs once the fade-out tweens have started.
    virtual void OnFadedOut() {}

    static bool Finite(engine::Vector3 v);
    // Keeps the control's picture on the interface plane (world z 0).
    static void FlattenWorldZ(engine::Transform* t);

private:
    void PressMessage(bool pressed) { OnPress(pressed); }
    void DragMessage(engine::Vector2 delta) { OnDrag(delta); }
    engine::Routine fadeOutJoystick();
};
