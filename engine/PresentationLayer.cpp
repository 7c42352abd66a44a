/*
 * Starts the presentation modules and puts their shared state back to its defaults between runs.
 * Install only forwards to each module in turn; Reset leaves them installed, clears input and GUI
 * state and the texture pool, re-enables rendering, and unpauses audio at full volume.
 */
#include "engine/PresentationLayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/gestures/FingerGestures.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UISystem.h"

namespace engine {

void PresentationLayer::Install() {
    RenderSystem::Install();
    UISystem::Install();
    CanvasSystem::Install();
    ImmediateGui::Install();
    FingerGestures::Install();
}

void PresentationLayer::Reset() {
    UICamera::ResetState();
    CanvasSystem::ResetState();
    ImmediateGui::ResetState();
    FingerGestures::ResetState();
    RenderTexture::ResetPool();
    RenderSystem::SetEnabled(true);
    AudioListener::volume = 1.0f;
    AudioListener::pause = false;
}

} // namespace engine
