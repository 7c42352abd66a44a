#pragma once
// Fits a camera's viewport to the horizontal insets of the screen's safe area, following
// every change of it.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Screen.h"

namespace engine { class Camera; }

class CameraSafeArea : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;
    engine::ScreenRect lastAppliedSafeArea;

    // A screen without width keeps the last viewport.
    void applySafeArea(engine::ScreenRect safeArea);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(cam); }
};
