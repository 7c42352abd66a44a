#pragma once
// Puts the dial's own camera in a corner of the screen as it is switched on and again at start.
#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"

namespace engine { class Camera; }

class SpeedoHUD : public engine::Behaviour {
public:
    enum class SpeedoMeterAlighn { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };

    engine::Vector2 size{0.25f, 0.25f};   // viewport fractions
    SpeedoMeterAlighn alighnment = SpeedoMeterAlighn::BottomRight;
    engine::Vector2 offset;

    // The component's own camera, found on first use.
    engine::Camera* camera();
    static engine::Vector2 CornerOffset(SpeedoMeterAlighn alighnment, engine::Vector2 size);

protected:
    void OnActivated() override;
    void OnStart() override;

private:
    void Place();
    engine::Ref<engine::Camera> _camera;
};
