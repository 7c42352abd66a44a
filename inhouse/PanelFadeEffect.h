#pragma once
// Panel fades on game time. PanelFadeEffect fades its object's canvas group in (enabled)
// or out, and switches the object off once faded out; activation sets enabled, so a
// fade-out asked of an inactive panel fades it in. PanelAlphaEffect holds a panel's alpha.
// Their enabled flags are their own, apart from the behaviour's.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class CanvasGroup;
}

namespace QVStandardExt::HUD {

class PanelFadeEffect : public engine::Behaviour {
public:
    static float Duration;   // seconds of a full fade; 0 or less is immediate
    bool enabled = true;

    bool Enabled() const { return enabled; }
    void Enabled(bool value);
    float duration() const { return enabled ? Duration : -Duration; }
    engine::CanvasGroup* canvasGroup();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override { enabled = true; }
    void OnFrame() override;

private:
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

class PanelAlphaEffect : public engine::Behaviour {
public:
    float Duration = 1.0f;
    bool enabled = false;

    float Alpha();
    void SetAlpha(float value);
    bool Enabled() const { return enabled; }
    void Enabled(bool value);
    engine::CanvasGroup* canvasGroup();
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Ref<engine::CanvasGroup> m_canvas;
};

} // namespace QVStandardExt::HUD
