#pragma once
// An image or text tile of a decal category: adds a decal with its picture, or gives the
// selected decal that picture.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Vector2.h"

class DecalImageNGUI : public engine::Behaviour {
public:
    DecalImageNGUI();

    bool isText = false;
    float minScale = 0.1f;
    float maxScale = 15.0f;
    bool colored = false;
    std::int32_t groupId = 0;

    void OnClick();
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);

private:
    void RegisterNames();
};
