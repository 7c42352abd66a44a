#pragma once
// One placed decal of the classic editor: shows the decal's picture and selects the decal
// when clicked.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/canvas/CanvasEvents.h"

namespace engine {
class CanvasImage;
}
class TextureDecal;

class CreatedDecalButton : public engine::Behaviour, public engine::PointerClickHandler {
public:
    engine::Ref<engine::CanvasImage> image;
    std::shared_ptr<TextureDecal> decal;

    const std::shared_ptr<TextureDecal>& GetDecal() const { return decal; }
    void SetDecal(std::shared_ptr<TextureDecal> d);
    // Shows the decal's picture again (after it was replaced).
    void ReloadImage();
    void OnClicked();

    void OnPointerClick(const engine::PointerEvent&) override { OnClicked(); }

protected:
    void RemapReferences(const engine::ReferenceMap& map) override;
};
