/*
 * Renders a text label into a temporary texture with its own camera and hands the texture to a
 * callback within the same call. The live renderer is published in self, which is set on each
 * frame and cleared on creation, start and destruction, so callers must expect null before the
 * first frame.
 */
#include "paint/DecalLabelRenderer.h"

#include <algorithm>
#include <memory>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UILabel.h"

engine::Ref<DecalLabelRenderer> DecalLabelRenderer::self;

void DecalLabelRenderer::OnCreate() { self = nullptr; }
void DecalLabelRenderer::OnStart() { self = nullptr; }
void DecalLabelRenderer::OnFrame() { self = this; }
void DecalLabelRenderer::OnDestroyed() { self = nullptr; }

engine::Camera* DecalLabelRenderer::camera() {
    if (!_camera) _camera = GetComponent<engine::Camera>();
    return _camera.get();
}

void DecalLabelRenderer::PictureSize(engine::Vector2 labelSize, int& width, int& height) {
    auto side = [](float v) {
        // Written as a negated comparison so that NaN, like zero and negative sizes, gives 0.
        if (!(v > 0.0f)) return 0;
        // Large values are cut before rounding, so a huge float never reaches the integer
        // conversion: 5000 gives 2048.
        if (v >= static_cast<float>(kMaxPictureSide)) return kMaxPictureSide;
        return std::clamp(engine::Mathf::RoundToInt(v), 0, kMaxPictureSide);
    };
    width = side(labelSize.x);
    height = side(labelSize.y);
}

void DecalLabelRenderer::RenderText(const std::string& text, const LabelTextureReady& callback) {
    engine::UILabel* label = Label.get();
    if (!label) return;
    label->SetText(text);
    label->MakePixelPerfect();
    label->UpdateFrame();
    // The size is read after the text is set and the label updated, since it belongs to the new
    // text; multiplying by the local scale turns it into pixels.
    const engine::Vector2 relative = label->relativeSize();
    const engine::Vector3 scale = label->transform()->localScale();
    int width = 0, height = 0;
    PictureSize({relative.x * scale.x, relative.y * scale.y}, width, height);
    Debug::Log("width:" + std::to_string(width) + ",height:" + std::to_string(height));
    engine::Camera* cam = camera();
    if (width <= 0 || height <= 0 || !cam) return;

    auto texture = std::make_shared<engine::RenderTexture>(width, height, 24, engine::RenderTextureFormat::ARGB32);
    texture->Create();
    // One world unit a pixel: the label, centred in front of the camera, fills the picture.
    cam->orthographic = true;
    // Orthographic size is half the view's height: a picture 120 pixels high needs 60, which shows
    // 120 units.
    cam->orthographicSize = 0.5f * static_cast<float>(height);
    cam->rect = engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);
    cam->targetTexture = texture.get();
    cam->SetEnabled(true);
    cam->Render();
    // The texture is released when this method returns, so the callback must copy what it wants to
    // keep. The camera then lets go of its target before that happens.
    if (callback) callback(*texture);
    cam->SetEnabled(false);
    cam->targetTexture = nullptr;
}
