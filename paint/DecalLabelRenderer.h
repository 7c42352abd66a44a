#pragma once
// Draws a text label into an off-screen picture for label decals. Its object carries a
// camera that sees only the label's layer; the camera is enabled only while it renders.
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine {
class Camera;
class RenderTexture;
class UILabel;
} // namespace engine

class DecalLabelRenderer : public engine::Behaviour {
public:
    // Receives the finished picture; the texture lives only during the call.
    using LabelTextureReady = std::function<void(engine::RenderTexture& texture)>;
    // No picture side grows beyond this, however long the text.
    static constexpr int kMaxPictureSide = 2048;

    engine::Ref<engine::UILabel> Label;
    static engine::Ref<DecalLabelRenderer> self;

    static DecalLabelRenderer* Instance() { return self.get(); }
    // Renders the text and calls back at once; nothing for a label of no width or height.
    void RenderText(const std::string& text, const LabelTextureReady& callback);
    // A label's size in pixels: each side rounded half to even and kept within the limit.
    static void PictureSize(engine::Vector2 labelSize, int& width, int& height);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Camera* camera();
    engine::Ref<engine::Camera> _camera;
};
