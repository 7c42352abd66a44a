#pragma once
// A picture widget: one quad over the whole texture (or its uvRect), or over four custom
// texture coordinates given for the corners top-right, bottom-right, bottom-left, top-left.
#include <memory>
#include <vector>

#include "engine/Rect.h"
#include "engine/ui/UIWidget.h"

namespace engine {

class Shader;

class UITexture : public UIWidget {
public:
    std::shared_ptr<Texture> mainTexture() const override;
    // Sets the material's main texture; a material is made with the shader when there is none.
    void SetMainTexture(std::shared_ptr<Texture> texture);
    std::shared_ptr<Shader> shader() const;
    void SetShader(std::shared_ptr<Shader> shader);

    Rect uvRect() const { return uvRect_; }
    void SetUVRect(const Rect& r) { uvRect_ = r; MarkAsChanged(); }
    // Empty: the whole texture; four entries: the corners' coordinates.
    const std::vector<Vector2>& customUVs() const { return uvs_; }
    void SetUVs(std::vector<Vector2> uvs) { uvs_ = std::move(uvs); MarkAsChanged(); }

    // Local scale = the texture's size in pixels.
    void MakePixelPerfect() override;
    // Keep the width (height) and fit the other side to the texture's aspect ratio.
    Vector2 pictureSize() const override;

    void OnFill(std::vector<Vector3>& verts, std::vector<Vector2>& uvs, std::vector<Color32>& cols) override;

protected:
    std::shared_ptr<Shader> shader_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
    std::vector<Vector2> uvs_;
};

} // namespace engine
