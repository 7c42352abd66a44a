#pragma once
// One web-list reply parsed on the background worker. The worker writes the result and then
// sets done (release); the main thread reads done (acquire) before the result.
#include <atomic>
#include <string>

#include "core/IThreadTask.h"
#include "multiplayer/NetworkLobby.h"
#include "multiplayer/WebRoomsParse.h"

class NetworkLobby::WebRoomsDeserializer : public IThreadTask {
public:
    explicit WebRoomsDeserializer(std::string text) : data(std::move(text)) {}
    void DoThreadJob() override;
    bool Done() const { return done.load(std::memory_order_acquire); }

    std::string data;
    WebRoomsParse result;   // its error is "failed " + the reason when the reply is refused
    std::atomic<bool> done{false};
};
