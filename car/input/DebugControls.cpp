/*
 * Logs the count before raising it, so the first message reports 0.
 */
#include "car/input/DebugControls.h"

#include <string>

#include "core/Debug.h"

void DebugControls::recieveMessage() {
    Debug::Log("DebugControls::receiveMessage() -> Count: " + std::to_string(count));
    ++count;
}
