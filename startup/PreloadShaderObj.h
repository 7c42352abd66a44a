#pragma once
// A warm-up rectangle: its renderer is disabled 0.1 s after it was first visible.
#include "engine/Behaviour.h"

class PreloadShaderObj : public engine::Behaviour {
public:
    static constexpr float kHideDelay = 0.1f;
    void hide();

protected:
    void OnCreate() override;
    void OnBecameVisible() override;

private:
    bool seen_ = false;
};
