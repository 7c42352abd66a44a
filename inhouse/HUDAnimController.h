#pragma once
// Base of the library's show-and-hide interface elements: told to be visible or hidden,
// an element fades its alpha towards that state by itself, in real time. Modal elements
// are remembered so any code can ask whether one is on screen.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class CanvasGroup;
class CanvasRenderer;
class RectTransform;
}

namespace QVStandardExt::HUD {

class HUDAnimController : public engine::Behaviour {
public:
    float fadeSpeed = 1.0f;
    engine::Ref<HUDAnimController> hideHandler;
    static std::vector<engine::Ref<HUDAnimController>> CurrentModals;
    bool visible = false;
    bool isModal = false;
    int _haveGroup = 0;          // 0 not yet known, 1 no canvas group, 2 canvas group present
    float lastRealTime = 0.0f;
    float DeltaTime = 0.0f;

    bool Visible() const { return visible; }
    void SetVisible(bool value);
    // The canvas group's alpha, else the canvas renderer's, else 0.
    float Alpha();
    // Clamped to 0..1; written to the canvas group and the canvas renderer, where present.
    void SetAlpha(float value);
    static bool ModalOnScreen();
    void UpdateDeltaTime();
    engine::RectTransform* rectTransform();

protected:
    virtual void VisibilityChanged();
    void OnFrame() override;
    // The base frame step: the real-time step, then alpha towards the target.
    void FadeStep();
    static float Now();

    engine::Ref<engine::RectTransform> m_Rect;
    engine::Ref<engine::CanvasGroup> m_canvas;
    engine::Ref<engine::CanvasRenderer> m_canvasRenderer;

private:
    engine::CanvasGroup* Group();
    engine::CanvasRenderer* Renderer();
};

} // namespace QVStandardExt::HUD
