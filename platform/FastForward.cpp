/*
 * Waits for the three kinds of reply one after another, so a call can take about three times
 * `seconds`.
 */
#include "platform/FastForward.h"

#include "engine/WebRequest.h"
#include "platform/RoomClient.h"
#include "platform/SocketPing.h"

namespace platform {

void WaitForReplies(double seconds) {
    if (engine::WebRequest::pendingCount() > 0) engine::WebRequest::WaitForNetwork(seconds);
    WaitForPings(seconds);
    if (RoomClient* room = RoomClient::Game()) room->WaitForPong(seconds);
}

} // namespace platform
