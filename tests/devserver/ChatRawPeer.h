/*
 * Gives tests a chat connection with no client logic in between, so they can send malformed or
 * forbidden frames as plain text. The socket's callbacks append what arrives to a shared record
 * under a mutex and wake the waiting test through a condition variable. Tests normally call
 * Connect first and then Send and WaitFor; frames sent without Connect show how the service treats
 * an unnamed peer.
 */
#pragma once
// A bare WebSocket to the stand-in's chat: sends frame texts as they stand, records what comes.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/WebSocket.h"
#include "platform/ChatFrames.h"

class ChatRawPeer {
public:
    explicit ChatRawPeer(int port) {
        engine::WebSocketCallbacks cb;
        // The callbacks hold the record by shared pointer and not through this, so it outlives the
        // peer if a callback is still running.
        cb.onMessage = [s = state_](engine::WebSocketMessageKind, const std::string& text) {
            std::lock_guard lock(s->mutex);
            s->frames.push_back(text);
            s->changed.notify_all();
        };
        cb.onClose = [s = state_] {
            std::lock_guard lock(s->mutex);
            s->closed = true;
            s->changed.notify_all();
        };
        socket_ = std::make_unique<engine::WebSocket>("ws://127.0.0.1:" + std::to_string(port) + "/chat", std::move(cb));
        socket_->Connect();
        // Waits until the handshake is decided or five seconds are over; a failed connection shows
        // only in the later waits.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (socket_->state() == engine::WebSocketState::Connecting && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    void Send(const std::string& text) { socket_->SendText(text); }
    void Connect(const std::string& user) {
        // The name is pasted in unescaped, so it must not contain quotes or backslashes.
        Send(R"({"op":"connect","user":")" + user + R"(","app":"a","version":"2.0"})");
        WaitFor([&](const platform::ChatFrame& f) { return f.op == "connected"; });
    }
    // The first frame since the start that matches, waiting up to two seconds.
    std::optional<platform::ChatFrame> WaitFor(const std::function<bool(const platform::ChatFrame&)>& match,
                                               std::chrono::milliseconds wait = std::chrono::milliseconds(2000)) {
        // The search starts at the oldest frame each time and removes none. A frame that came
        // before the call is found, and a repeated wait for the same op returns the same frame
        // again. A timeout gives nullopt.
        std::unique_lock lock(state_->mutex);
        std::optional<platform::ChatFrame> found;
        state_->changed.wait_for(lock, wait, [&] {
            for (const auto& text : state_->frames)
                if (auto f = platform::ChatFrame::Read(text); f && match(*f)) {
                    found = f;
                    return true;
                }
            return false;
        });
        return found;
    }
    int Count(const std::string& op) {
        std::lock_guard lock(state_->mutex);
        int n = 0;
        for (const auto& text : state_->frames)
            if (auto f = platform::ChatFrame::Read(text); f && f->op == op) ++n;
        return n;
    }
    bool WaitClosed(std::chrono::milliseconds wait = std::chrono::milliseconds(3000)) {
        std::unique_lock lock(state_->mutex);
        return state_->changed.wait_for(lock, wait, [&] { return state_->closed; });
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> frames;
        bool closed = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::unique_ptr<engine::WebSocket> socket_;
};
