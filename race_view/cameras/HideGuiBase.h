#pragma once
// What the hide-interface buttons share: hiding the drawing and touch parts below an
// interface root and bringing back exactly those, the full-screen tap that restores them, and
// the screenshot a tenth of a second after a hide, saved to the gallery.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class HideGuiBase : public engine::Behaviour {
public:
    static constexpr const char* kAlbum = "BrimhaltSnap";
    static constexpr const char* kFileName = "screenshot.jpg";

    HideGuiBase();
    HideGuiBase(const HideGuiBase&) = default;

    engine::Ref<engine::GameObject> collider;
    engine::Ref<engine::GameObject> guiObject;
    engine::Ref<engine::GameObject> directorObject;
    std::vector<engine::Ref<engine::Behaviour>> hiddenGui;
    bool hideToggled = false;
    float elapsed = 0.0f;
    float oldTime = 0.0f;
    float takeSnapShotAfter = -1.0f;

    virtual void OnClick() = 0;
    void OnColliderClicked() { OnClick(); }
    // Hides the parts below root, or brings back the hidden ones.
    void toggle(engine::GameObject* root);
    void takeSnapshot();
    engine::Routine saveScreenshotToSDCard();
    // The completion: the file goes to the gallery's album.
    static void OnScreenshotSaved(const std::string& path);

    // The frame's real-time steps (the screenshot timer); the elapsed real time since the last.
    float StepTimers();

protected:
    void OnCreate() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
    // Steps shared by the variants' clicks: flip, collider, timers, the pending screenshot.
    void FinishClick();
};
