/*
 * Counts vibration requests in a process-wide atomic, read and zeroed through static calls.
 */
#include "engine/Handheld.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int> vibrations{0};
}

void Handheld::Vibrate() { ++vibrations; }
int Handheld::vibrateCount() { return vibrations.load(); }
void Handheld::ResetForTests() { vibrations = 0; }

} // namespace engine
