#pragma once
// The garage's photo mode: the interface hidden, the camera moved closer or farther in fixed
// steps, the focus and blur filters switched; everything undone when its screen goes.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Transform;
}

class DirectorGarage : public engine::Behaviour {
public:
    DirectorGarage();
    DirectorGarage(const DirectorGarage& other);

    static engine::Ref<DirectorGarage> instance;

    engine::Ref<engine::GameObject> effectsPanel;
    std::vector<engine::Ref<engine::GameObject>> defaultEffects;   // 0 focus, 1 blur
    bool snapShotMode = false;
    std::vector<engine::Ref<engine::GameObject>> enableGui;        // shown again at the end
    float lastZ = 0.0f;
    int steps = 10;
    float maxZoomOut = -25.0f;
    float maxZoomIn = 0.0f;
    engine::Ref<engine::Transform> targetCam;
    bool focusToggled = false;
    bool blurToggled = false;
    bool isOpen = false;   // between Open and Close

    bool SnapShotMode() const { return snapShotMode; }
    void SetSnapShotMode(bool on) { snapShotMode = on; }

    void Open();
    void Close();
    void ZoomIn();
    void ZoomOut();
    void FocusClicked();
    void BlurClicked();
    void HideAllControls();
    void ShowAllControls();

    // The zoom step's arithmetic: one step from z towards a limit, within the limits.
    static float ZoomStep(float z, float maxZoomIn, float maxZoomOut, int steps, bool in);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void ShowFilterIcon(std::size_t button, bool on);
    void SetCameraZ(float z);
    bool heldHeightClip_ = false;
};
