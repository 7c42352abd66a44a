/*
 * Carries messages between in-process clients and one RoomHost without a thread of its own.
 * Enqueue encodes each message, in either direction, into a frame with a delivery time that waits
 * in queue_; Pump takes out the frames that are due, decodes them and hands them to the host or to
 * the client's inbox. Polling a link pumps for all connections, and the host's answers go back
 * through the same queue. Links may outlive the hub: they share a flag that its destructor clears,
 * and check it before touching the hub.
 */
#include "platform/RoomHub.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"

namespace platform {

namespace {
bool Lossy(RoomOp op) { return op == RoomOp::Stream || op == RoomOp::StreamIn; }
// Bounds the spare frames and the spare messages alike. With the size limit below, idle frames
// keep at most 64 x 64 KiB = 4 MiB.
constexpr std::size_t kSpareFrames = 64;
constexpr std::size_t kSpareFrameBytes = 64 * 1024;
} // namespace

class HubLink : public RoomLink {
public:
    HubLink(RoomHub* hub, int id, std::shared_ptr<bool> alive) : hub_(hub), id_(id), alive_(std::move(alive)) {}
    ~HubLink() override { Close(); }

    void Send(const RoomMessage& message) override {
        if (!*alive_) return;
        auto it = hub_->conns_.find(id_);
        if (it != hub_->conns_.end() && it->second.open) hub_->Enqueue(id_, true, message);
    }
    bool Poll(std::vector<RoomMessage>& out) override {
        if (!*alive_) return false;
        hub_->Pump();
        auto it = hub_->conns_.find(id_);
        if (it == hub_->conns_.end()) return false;
        auto& inbox = it->second.inbox;
        out.insert(out.end(), std::make_move_iterator(inbox.begin()), std::make_move_iterator(inbox.end()));
        inbox.clear();
        // Copied out so that Failure() needs neither the hub nor the connection's record, which
        // Close erases.
        failure_ = it->second.failure;
        if (it->second.open) return true;
        // What the service sent before closing still arrives.
        for (const auto& p : hub_->queue_)
            if (p.connection == id_ && !p.toHost) return true;
        return false;
    }
    // Erasing the record also discards what is still queued either way, since Pump skips frames
    // without a connection. The host is told only if the connection was still open, so
    // DropConnection followed by Close reports it once.
    void Close() override {
        if (!*alive_) return;
        auto it = hub_->conns_.find(id_);
        if (it == hub_->conns_.end()) return;
        if (it->second.open) hub_->host_->Closed(id_);
        hub_->conns_.erase(it);
    }
    std::string Failure() const override { return failure_.empty() ? "closed" : failure_; }
    void Recycle(RoomMessage&& message) override {
        if (*alive_) hub_->GiveBackMessage(std::move(message));
    }

private:
    RoomHub* hub_;
    int id_;
    std::shared_ptr<bool> alive_;
    std::string failure_;
};

RoomHub::RoomHub(RoomHostOptions options, RoomHost::ClockFn clock)
    : clock_(clock ? std::move(clock) : RoomHost::ClockFn([] { return engine::Time::realClock().Now(); })),
      alive_(std::make_shared<bool>(true)) {
    host_ = std::make_unique<RoomHost>(
        std::move(options), [this](int c, const RoomMessage& m) { ToClient(c, m); },
        [this](int c) {
            // Only marks the connection closed. The record stays so that Poll can still hand over
            // the host's last messages.
            auto it = conns_.find(c);
            if (it != conns_.end()) it->second.open = false;
        },
        clock_);
}

RoomHub::~RoomHub() { *alive_ = false; }

double RoomHub::Now() const { return clock_(); }

RoomConnector RoomHub::Connector() {
    return [this, alive = alive_](std::string& error) -> std::unique_ptr<RoomLink> {
        if (!*alive) {
            error = "the service is gone";
            return nullptr;
        }
        if (refuse_) {
            error = "connection refused";
            return nullptr;
        }
        const int id = nextId_++;
        // The record must exist before Opened, because Enqueue discards messages for a connection
        // it cannot find.
        conns_[id];
        host_->Opened(id);
        return std::make_unique<HubLink>(this, id, alive_);
    };
}

void RoomHub::Enqueue(int connection, bool toHost, const RoomMessage& message) {
    auto it = conns_.find(connection);
    if (it == conns_.end()) return;
    Conn& conn = it->second;
    double at = Now() + faults_.latency;
    if (Lossy(message.op)) {
        if (faults_.loss > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < faults_.loss) return;
        // Jitter bypasses lastReliable, so a later stream may overtake an earlier one: with jitter
        // 0.05, one sent at 1.00 may be due at 1.04 and the next, sent at 1.01, at 1.02.
        if (faults_.jitter > 0) at += std::uniform_real_distribution<double>(0, faults_.jitter)(random_);
    } else {
        // Reliable messages keep their order.
        at = std::max(at, conn.lastReliable[toHost]);
        conn.lastReliable[toHost] = at;
    }
    Pending p{at, order_++, connection, toHost, TakeFrame()};
    AppendRoomFrame(message, p.frame);
    frames_++;
    bytes_ += p.frame.size();
    if (!toHost && conn.held.count(message.op)) {
        conn.holding.push_back(std::move(p));
        return;
    }
    queue_.push_back(std::move(p));
}

std::vector<std::uint8_t> RoomHub::TakeFrame() {
    if (spareFrames_.empty()) return {};
    std::vector<std::uint8_t> frame = std::move(spareFrames_.back());
    spareFrames_.pop_back();
    frame.clear();
    return frame;
}

void RoomHub::GiveBackFrame(std::vector<std::uint8_t> frame) {
    if (spareFrames_.size() < kSpareFrames && frame.capacity() <= kSpareFrameBytes) spareFrames_.push_back(std::move(frame));
}

// A kept message of the same type (its storage has the right shape), else a new one.
RoomMessage RoomHub::TakeMessage(RoomOp op) {
    // Searches from the newest end, the opposite end from the one GiveBackMessage evicts.
    auto it = std::find_if(spareMessages_.rbegin(), spareMessages_.rend(), [op](const RoomMessage& m) { return m.op == op; });
    if (it == spareMessages_.rend()) return {};
    // A reverse iterator's base() lies one element past what it refers to, so it is advanced first
    // to get a forward iterator to the same message for erase.
    const auto at = std::next(it).base();
    RoomMessage message = std::move(*at);
    spareMessages_.erase(at);
    return message;
}

// The oldest kept message makes room for a newer one.
void RoomHub::GiveBackMessage(RoomMessage message) {
    if (spareMessages_.size() >= kSpareFrames) spareMessages_.erase(spareMessages_.begin());
    spareMessages_.push_back(std::move(message));
}

void RoomHub::ToClient(int connection, const RoomMessage& message) { Enqueue(connection, false, message); }

// Affects only messages enqueued from now on; those already in queue_ are still delivered.
void RoomHub::Hold(int connection, RoomOp op) { conns_[connection].held.insert(op); }

void RoomHub::Release(int connection, RoomOp op) {
    auto it = conns_.find(connection);
    if (it == conns_.end()) return;
    Conn& conn = it->second;
    conn.held.erase(op);
    for (auto& p : conn.holding) {
        // Due at once, however long it was held. Its old order number still sorts it among frames
        // of equal time.
        p.at = Now();
        queue_.push_back(std::move(p));
    }
    conn.holding.clear();
}

// Messages already in the inbox survive: the next Poll returns them together with false, as
// nothing is left in the queue for this client.
void RoomHub::DropConnection(int connection) {
    auto it = conns_.find(connection);
    if (it == conns_.end() || !it->second.open) return;
    it->second.open = false;
    it->second.failure = "connection lost";
    // What was on the way is lost with the connection.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Pending& p) { return p.connection == connection; }),
                 queue_.end());
    it->second.holding.clear();
    host_->Closed(connection);
}

std::vector<int> RoomHub::Connections() const {
    std::vector<int> ids;
    for (const auto& [id, c] : conns_)
        if (c.open) ids.push_back(id);
    return ids;
}

// Delivers one frame per round and then searches again, because handling a message may enqueue
// answers. With no latency those answers are delivered in the same call.
void RoomHub::Pump() {
    for (;;) {
        const double now = Now();
        auto due = queue_.end();
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            if (it->at > now) continue;
            // Earliest time first, then the lower order number; queue_ itself is not sorted.
            if (due == queue_.end() || it->at < due->at || (it->at == due->at && it->order < due->order)) due = it;
        }
        if (due == queue_.end()) return;
        // Taken out before delivery: the host may append to queue_ while handling it, which would
        // invalidate the iterator.
        Pending p = std::move(*due);
        queue_.erase(due);
        auto c = conns_.find(p.connection);
        if (c == conns_.end()) {
            GiveBackFrame(std::move(p.frame));
            continue;
        }
        // Decoded over a kept message's storage; a client's comes back once delivered.
        RoomMessage message = TakeMessage(p.frame.size() > 4 ? static_cast<RoomOp>(p.frame[4]) : RoomOp::Ping);
        std::string error;
        const bool decoded = DecodeRoomPayload(p.frame.data() + 4, p.frame.size() - 4, message, error);
        GiveBackFrame(std::move(p.frame));
        if (!decoded) {
            engine::Logger::LogError("room hub: bad frame: " + error);
            continue;
        }
        if (p.toHost) {
            // A frame sent before the host closed the connection is dropped here.
            if (c->second.open) host_->Handle(p.connection, message);
            GiveBackMessage(std::move(message));
        } else {
            c->second.inbox.push_back(std::move(message));
        }
    }
}

} // namespace platform
