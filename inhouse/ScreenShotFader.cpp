/*
 * Fades a captured picture of the screen out over the running game. Create saves the time scale
 * and stops time; the first repaint captures the screen and restores the scale; later GUI events
 * lower alpha and draw the picture until the fader destroys its object. A null screenshot is what
 * marks the capture as still to be done.
 */
#include "inhouse/ScreenShotFader.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GuiEvent.h"

namespace QVStandardExt::ScreenTransitions {

ScreenShotFader* ScreenShotFader::Create(float duration, bool keepOnLevelLoad) {
    engine::GameObject* object = engine::GameObject::Create("ScreenShotFader");
    if (keepOnLevelLoad) engine::DontDestroyOnLoad(object);
    auto* fader = object->AddComponent<ScreenShotFader>();
    // Must be read before the scale is set to 0 below, or Capture would restore 0 and leave the
    // game frozen.
    fader->timeScale = engine::Time::timeScale();
    fader->duration = duration;
    fader->oldAntiAliasingSettings = engine::QualitySettings::antiAliasing;
    engine::Time::SetTimeScale(0.0f);
    return fader;
}

void ScreenShotFader::Capture() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    screenshot = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGB24, false);
    screenshot->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)), 0, 0);
    screenshot->Apply();
    // Time and anti-aliasing are restored before the event is raised, so its listeners already run
    // with the game's own settings.
    engine::Time::SetTimeScale(timeScale);
    engine::QualitySettings::antiAliasing = oldAntiAliasingSettings;
    OnScreenShotTaken.Raise(screenshot);
    doFading = true;
    // A zero step (0/0) would never end: such a fade ends after the capture.
    if (!(duration > 0.0f) || !std::isfinite(duration)) {
        // With alpha at 0 and fading off, the GUI call that made the capture also draws it
        // invisibly and removes the object.
        alpha = 0.0f;
        doFading = false;
    }
}

void ScreenShotFader::OnImmediateGui() {
    if (!screenshot) {
        if (engine::GuiEvent::current().type != engine::GuiEventType::Repaint) return;
        Capture();
    }
    if (doFading) {
        // With a duration of 1 and a delta of 0.02, each call takes 0.02 off alpha.
        alpha -= engine::Time::deltaTime() / duration;
        if (!(alpha > 0.0f)) {
            alpha = 0.0f;
            doFading = false;
        }
    }
    const engine::Color tint = engine::GUI::color;
    engine::GUI::color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
    engine::GUI::DrawTexture(engine::Rect(0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                                          static_cast<float>(engine::Screen::height())),
                             screenshot.get());
    // The GUI colour is shared, so the caller's tint is put back for whatever is drawn next.
    engine::GUI::color = tint;
    if (!doFading) {
        screenshot.reset();
        engine::Resources::UnloadUnusedAssets();
        // Comes last because it destroys the object this component belongs to; members must not be
        // touched after it.
        engine::DestroyImmediate(gameObject());
    }
}

} // namespace QVStandardExt::ScreenTransitions
