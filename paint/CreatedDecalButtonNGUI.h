#pragma once
// The button of one placed decal in the editor's list: shows the decal's picture in its
// colour and marks itself as the selected one.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

class TextureDecal;
class UITextureDynamic;

class CreatedDecalButtonNGUI : public engine::Behaviour {
public:
    CreatedDecalButtonNGUI();

    static constexpr const char* kColoredShader = "Unlit/Transparent Colored";
    static constexpr const char* kPlainShader = "Unlit/Transparent Colored_8Bit";

    engine::Ref<UITextureDynamic> background;
    engine::Ref<UITextureDynamic> image;
    std::shared_ptr<TextureDecal> decal;
    engine::Color selectionColor{1.0f, 0.0f, 0.0f, 1.0f};
    // The selected button (none after a deselection).
    static engine::Ref<CreatedDecalButtonNGUI> lastSelected;

    std::shared_ptr<TextureDecal> GetDecal() const { return decal; }
    void SetDecal(std::shared_ptr<TextureDecal> value);
    void ReloadImage();
    void Select();
    // Sets the picture's shader by whether the decal's picture is coloured.
    void SetShaderFor(bool colored);

    void OnClick();
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void RegisterNames();
};
