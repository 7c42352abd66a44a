#pragma once
// Dims the glow of the garage ceiling light while the main camera is high above the floor.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

namespace engine {
class Renderer;
}

class GarageTopLightFade : public engine::Behaviour {
public:
    struct LightInfo {
        engine::Ref<engine::GameObject> obj;
        engine::Ref<engine::Renderer> renderer;
        engine::Color orginalColor;
    };

    static constexpr float kHighCamera = 3.38f;

    std::vector<LightInfo> topLights;
    float topLightAlpha = 1.0f;
    engine::Ref<engine::GameObject> mainCam;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Apply();
};
