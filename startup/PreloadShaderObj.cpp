/*
 * Hides its object's renderer after first sight; "hide" is registered by name because Invoke asks
 * for it by that name.
 */
#include "startup/PreloadShaderObj.h"

#include "engine/GameObject.h"
#include "engine/render/MeshRenderer.h"

void PreloadShaderObj::OnCreate() { RegisterMessage("hide", &PreloadShaderObj::hide); }

void PreloadShaderObj::OnBecameVisible() {
    if (seen_) return;
    seen_ = true;
    Invoke("hide", kHideDelay);
}

void PreloadShaderObj::hide() {
    if (auto* r = gameObject()->GetComponent<engine::Renderer>()) r->SetEnabled(false);
}
