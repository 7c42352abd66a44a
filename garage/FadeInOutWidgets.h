#pragma once
// Fades every widget under an interface object in or out in real time; a finished fade-out
// hides the object. The fader removes itself one step after its end and leaves the widgets
// whole (alpha 1).
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIWidget;
}

class FadeInOutWidgets : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::UIWidget>> fadeInOutWidgets;
    float alpha = 0.0f;
    bool inOutAlpha = false;        // true fades in
    float inOutAlphaTime = 0.5f;
    engine::Ref<engine::GameObject> guiObject;
    float lastRealTime = 0.0f;

    // Starts a fade of guiObject on holder (none: the shared "ObjectsFadderInOut"), or turns
    // the running fader of that object. Gives the fader.
    static FadeInOutWidgets* showHideGO(engine::GameObject* guiObject, engine::GameObject* holder, bool inOut,
                                        float time);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void Begin(bool inOut);
    void Step();
    void Apply();
    void Remove();
    bool removing_ = false;
};
