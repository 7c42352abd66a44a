/*
 * Loops a timer and places the object between p1 and p2; a duration of zero or less moves nothing.
 */
#include "paint/MoveTest.h"

#include "engine/Time.h"
#include "engine/Transform.h"

void MoveTest::OnFrame() {
    elapsed += engine::Time::deltaTime();
    if (duration <= 0.0f) return;
    while (elapsed > duration) elapsed -= duration;
    transform()->SetPosition(p1 + (p2 - p1) * (elapsed / duration));
}
