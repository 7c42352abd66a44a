#pragma once
// Frames the HTTP pages hand to the inbox's players: pushed on the HTTP thread after the
// page's commit, drained on the inbox's thread, which sends each to the player's connections.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace devserver {

class InboxNotices {
public:
    struct Notice {
        std::string user;    // plain player id
        std::string frame;   // a whole inbox frame
    };

    // Queues the notice and wakes the drainer, when one is set.
    void Push(std::string user, std::string frame);
    std::vector<Notice> Drain();
    // Called after every push (from the pushing thread); empty clears it.
    void SetWake(std::function<void()> wake);

private:
    std::mutex mutex_;
    std::vector<Notice> queue_;
    std::function<void()> wake_;
};

} // namespace devserver
