/*
 * Reset overwrites any stored pose with the current one; Pin writes back only the parts whose flag
 * is set.
 */
#include "world/FixTranformation.h"

#include "engine/Transform.h"

void FixTranformation::Reset() {
    position = transform()->position();
    rotation = transform()->eulerAngles();
    fixPosition = true;
    fixRotation = true;
}

void FixTranformation::Pin() {
    if (fixPosition) transform()->SetPosition(position);
    if (fixRotation) transform()->SetEulerAngles(rotation);
}
