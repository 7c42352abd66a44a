/*
 * Finds one material, keeps it and writes PixelIndex to it each frame. The lookup repeats every
 * frame until it succeeds, and Reset drops the kept material so that the next frame looks again.
 */
#include "session/arena/SoccerProgressiveImage.h"

#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UITexture.h"

std::shared_ptr<engine::Material> SoccerProgressiveImage::material() {
    if (material_) return material_;
    if (!renderer_) renderer_ = gameObject()->GetComponent<engine::Renderer>();
    if (engine::Renderer* r = renderer_.get()) {
        material_ = r->material();
        return material_;
    }
    if (auto* widget = gameObject()->GetComponent<engine::UITexture>()) {
        if (const auto& shared = widget->material()) {
            // Copied so that other users of the shared material do not show this object's
            // progress.
            material_ = std::make_shared<engine::Material>(*shared);
            widget->SetMaterial(material_);
        }
    }
    return material_;
}

void SoccerProgressiveImage::Reset() { material_.reset(); }

void SoccerProgressiveImage::OnFrame() {
    if (auto m = material()) m->SetFloat("_PixelIndex", PixelIndex);
}
