/*
 * A queue under a mutex that hands frames from one thread to another and signals the reader after
 * each push.
 */
#include "tools/devserver/InboxNotices.h"

namespace devserver {

void InboxNotices::Push(std::string user, std::string frame) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(user), std::move(frame)});
        wake = wake_;
    }
    // Called with the lock released, so the wake function may itself call Drain.
    if (wake) wake();
}

std::vector<InboxNotices::Notice> InboxNotices::Drain() {
    std::lock_guard lock(mutex_);
    std::vector<Notice> out;
    out.swap(queue_);
    return out;
}

void InboxNotices::SetWake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

} // namespace devserver
