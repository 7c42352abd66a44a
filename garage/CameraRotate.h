#pragma once
// The garage's orbit camera. So far only what the screens and widgets ask of it; the garage
// scene completes it.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CameraRotate : public engine::Behaviour {
public:
    static engine::Ref<CameraRotate> instance;

    float DisableRotating = 0.0f;      // seconds during which drags do not orbit
    bool inputEnabled = true;          // the garage interface takes input
    engine::Ref<engine::GameObject> cameraObject;

    // Fades the next-car and previous-car arrows in.
    void ShowArrow();
    // Called before a page opens over the garage.
    void DisableGUI();

    // Calls seen so far (until the garage builds the real fades).
    int showArrowCalls = 0;
    int disableGuiCalls = 0;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
