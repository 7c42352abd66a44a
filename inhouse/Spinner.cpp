/*
 * Scales each frame's turn by the frame time, so speed is frame-rate independent.
 */
#include "inhouse/Spinner.h"

#include "engine/Time.h"
#include "engine/Transform.h"

namespace QVStandardExt::HUD {

void Spinner::OnFrame() { transform()->Rotate(engine::Vector3::forward(), stepSize * engine::Time::deltaTime(), engine::Space::Self); }

} // namespace QVStandardExt::HUD
