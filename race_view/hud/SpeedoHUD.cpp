#include "race_view/hud/SpeedoHUD.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

engine::Camera* SpeedoHUD::camera() {
    if (!_camera) _camera = gameObject()->GetComponent<engine::Camera>();
    return _camera.get();
}

engine::Vector2 SpeedoHUD::CornerOffset(SpeedoMeterAlighn alighnment, engine::Vector2 size) {
    switch (alighnment) {
    case SpeedoMeterAlighn::TopLeft: return {0.0f, 1.0f - size.y};
    case SpeedoMeterAlighn::TopRight: return {1.0f - size.x, 1.0f - size.y};
    case SpeedoMeterAlighn::BottomLeft: return {0.0f, 0.0f};
    case SpeedoMeterAlighn::BottomRight: break;
    }
    return {1.0f - size.x, 0.0f};
}

void SpeedoHUD::Place() {
    offset = CornerOffset(alighnment, size);
    if (engine::Camera* own = camera()) own->rect = {offset.x, offset.y, size.x, size.y};
}

// A dial made during a frame is drawn in that frame, before its start: in its corner already.
void SpeedoHUD::OnActivated() { Place(); }

void SpeedoHUD::OnStart() { Place(); }
