#pragma once
// A watcher's like of a watched car, handed to the online match's like: the one place the
// watcher camera's like button calls.
#include <vector>

#include "engine/Ref.h"

class NetworkRigidbody;

namespace watcher_like {
// Sends the like for car (nothing without a car or without the online match's set-up).
void Send(NetworkRigidbody* car);
// The cars liked so far this run, in order.
const std::vector<engine::Ref<NetworkRigidbody>>& Sent();
void ResetForTests();
} // namespace watcher_like
