#include "platform/GamesPlatform.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<bool> signedIn{false};
}

bool GamesPlatform::IsSignedIn() { return signedIn; }
void GamesPlatform::SetSignedIn(bool value) { signedIn = value; }

} // namespace platform
