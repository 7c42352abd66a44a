#include "world/Shake.h"

void Shake::DoShake(float amount) {
    lastAmount = amount;
    ++shakes;
}
