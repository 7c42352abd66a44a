#pragma once
// Drives a progress material: its float "_PixelIndex" follows `PixelIndex` every frame. The
// material is the object's renderer's own copy, else a copy of its picture widget's material
// given back to the widget; without either nothing is set.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Material;
class Renderer;
} // namespace engine

class SoccerProgressiveImage : public engine::Behaviour {
public:
    float PixelIndex = 0.0f;

    std::shared_ptr<engine::Material> material();
    void Reset();

protected:
    void OnFrame() override;

private:
    engine::Ref<engine::Renderer> renderer_;
    std::shared_ptr<engine::Material> material_;
};
