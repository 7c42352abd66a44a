#pragma once
// A picture tile of the classic editor: adds its picture as a decal, or gives it to the
// selected decal. The picture is its image's sprite.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/canvas/CanvasEvents.h"

namespace engine {
class CanvasImage;
}

class DecalImageUI : public engine::Behaviour, public engine::PointerClickHandler {
public:
    bool isText = false;
    float minSclae = 0.1f;
    float maxScale = 10.0f;
    bool colored = false;

    void OnClicked();

    void OnPointerClick(const engine::PointerEvent&) override { OnClicked(); }
};
