/*
 * Runs the parse and reports an exception as an error with no rooms.
 */
#include "multiplayer/WebRoomsDeserializer.h"

#include <exception>

void NetworkLobby::WebRoomsDeserializer::DoThreadJob() {
    try {
        result.Run(data);
    } catch (const std::exception& e) {
        // Rooms read before the exception are discarded.
        result.rooms.clear();
        result.error = std::string("failed ") + e.what();
    }
    done.store(true, std::memory_order_release);
}
