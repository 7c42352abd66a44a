#pragma once
// A drag-to-select touch area: a press anywhere inside `effectiveArea` draws a ring of named
// commands around the press point; dragging past `innerRadius` towards one selects it, and
// while selected its entry in the shared force table is active and carries the finger's
// offset from the label. The input relay reads the table by command name.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/ui/GUIStyle.h"

namespace engine { class Texture; }

class motionsStick : public engine::Behaviour {
public:
    struct joystickcommand {
        std::string command;   // the label, and the key in the force table
    };

    static constexpr int kFingers = 10;

    // Screen positions in pixels from the bottom left unless said otherwise.
    engine::Rect joyRect{0.5f, 0.0f, 0.5f, 1.0f};    // the knob inside joyTexture
    engine::Rect baseRect{0.0f, 0.0f, 0.5f, 1.0f};   // the ring inside joyTexture
    std::shared_ptr<engine::Texture> joyTexture;
    std::shared_ptr<engine::Texture> selection;
    engine::Rect effectiveArea;                      // fractions of the screen
    float innerRadius = 20.0f;
    float radius = 30.0f;
    engine::Vector2 commandSize{100.0f, 20.0f};
    bool mMouseDown = false;
    engine::Vector3 crntMouseMovePos;
    engine::Vector3 lMouseDownPos;
    int mSelectedCommand = -1;
    std::vector<joystickcommand> commands;
    int myFingerId = -1;
    // How the command labels are set (centred in their rectangles), and what each shows (in
    // the player's language; a command without one shows its name).
    engine::GUIStyle labelStyle = DefaultLabelStyle();
    std::vector<std::string> labels;

    static int capturedAreas;
    static engine::Ref<motionsStick> activeControl;   // the stick holding the mouse
    static engine::Vector3 lastCheckValue;
    static bool stickActive;
    // Command name -> (x, y, active 1 or 0).
    static std::map<std::string, engine::Vector3> inputForces;
    // Which stick owns each touch finger.
    static std::array<engine::Ref<motionsStick>, kFingers> fingers;

    // Whether the named entry is active; force = (length of (x, y), angle in radians).
    static bool getForceActive(const std::string& name, engine::Vector3& force);
    static engine::Vector3 getForceInput(const std::string& name);
    static void setForceInput(const std::string& name, engine::Vector3 value);
    // Back to no sticks held, no owners and an empty table.
    static void ResetShared();
    static engine::GUIStyle DefaultLabelStyle();

    void zeroForces();
    bool mouseInEffectiveArea(engine::Vector3 p) const;

    // The command a drag from press to current selects (both in screen pixels, y up), -1 for
    // none: a drag within innerRadius or on a border between two sectors selects nothing.
    static int SelectedCommand(engine::Vector3 press, engine::Vector3 current, int count, float innerRadius);
    // Centre of command i's label around a press point, in GUI pixels (y down).
    static engine::Vector2 LabelCentre(engine::Vector2 pressGui, int index, int count, float radius);

    // The selection of one GUI pass: writes every command's entry, sets mSelectedCommand.
    void UpdateSelection();

protected:
    void OnFrame() override;
    void OnImmediateGui() override;
    // A stick switched off while held lets go, so no entry stays active.
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    bool getFreeTouch();
    int getTouchId();
    void Release();
    void Hold();
    void Draw() const;
};
