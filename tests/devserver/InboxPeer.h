/*
 * Plays a second player: it connects, sends a login and stores the text of incoming messages for
 * the test to look at. The socket's callback appends to a shared list under a mutex, and WaitFor
 * sleeps on the matching condition variable until the wanted frame is there. A frame is a type, a
 * colon and a record. Frames stay in the list after a match, so a repeated wait finds the same one
 * again.
 */
#pragma once
// Another player's game, reduced to its inbox socket, for tests of the stand-in's inbox.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/WebSocket.h"
#include "social/IMRecords.h"

// Logs in at once, sends frames, records what comes.
class RawPeer {
public:
    RawPeer(int port, const std::string& id, const std::string& name) {
        engine::WebSocketCallbacks cb;
        // The callback holds its own reference to the state, so the list stays valid for it even
        // after the peer object has gone.
        cb.onMessage = [s = state_](engine::WebSocketMessageKind, const std::string& text) {
            std::lock_guard lock(s->mutex);
            s->frames.push_back(text);
            s->changed.notify_all();
        };
        socket_ = std::make_unique<engine::WebSocket>("ws://127.0.0.1:" + std::to_string(port) + "/BrimhaltIM/im", std::move(cb));
        socket_->Connect();
        IMLogin login;
        login.userID = id;
        login.name = name;
        login.token = "PEER-TOKEN-" + id;
        login.bundle = "com.tavrosk.brimhalt";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The login frame has to wait for the handshake to end; the deadline keeps a silent server
        // from hanging the test.
        while (socket_->state() == engine::WebSocketState::Connecting && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        Send("IMLogin:" + WriteIMRecord(login));
    }
    void Send(const std::string& frame) { socket_->SendText(frame); }
    // Waits until a frame of the type arrived (the n-th one); its record.
    std::optional<std::string> WaitFor(const std::string& type, int n = 1) {
        std::unique_lock lock(state_->mutex);
        std::optional<std::string> found;
        // Counts from the first frame on each check, so n = 2 means the second of that type since
        // connecting, not since the last wait. After 5 s the result is empty.
        state_->changed.wait_for(lock, std::chrono::seconds(5), [&] {
            int seen = 0;
            for (auto& f : state_->frames)
                if (f.rfind(type + ":", 0) == 0 && ++seen == n) {
                    found = f.substr(type.size() + 1);
                    return true;
                }
            return false;
        });
        return found;
    }
    int CountOf(const std::string& type) {
        std::lock_guard lock(state_->mutex);
        int n = 0;
        for (auto& f : state_->frames) n += f.rfind(type + ":", 0) == 0;
        return n;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> frames;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::unique_ptr<engine::WebSocket> socket_;
};

