#pragma once
// The room service in process: clients link to one host through queues, every message is
// encoded and decoded on the way, and time is the injectable real clock, so tests script
// latency, jitter, loss and reordering of streams, held answers and dropped connections.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/RoomHost.h"
#include "platform/RoomLink.h"

namespace platform {

struct HubFaults {
    double latency = 0;     // seconds each way
    double jitter = 0;      // extra seconds, uniform; reorders streams only
    double loss = 0;        // probability a stream message is lost
};

class RoomHub {
public:
    // Without a clock the engine's real clock.
    explicit RoomHub(RoomHostOptions options = {}, RoomHost::ClockFn clock = nullptr);
    ~RoomHub();

    RoomConnector Connector();
    RoomHost& host() { return *host_; }

    void SetFaults(HubFaults faults) { faults_ = faults; }
    void SetRefuseConnections(bool refuse) { refuse_ = refuse; }
    // Messages of that kind to that connection wait until released.
    void Hold(int connection, RoomOp op);
    void Release(int connection, RoomOp op);
    // The connection drops as if the network failed.
    void DropConnection(int connection);
    std::vector<int> Connections() const;
    int LastConnection() const { return nextId_ - 1; }

    // Delivers everything whose time has come; links call it when polled.
    void Pump();
    std::uint64_t FramesCarried() const { return frames_; }
    std::uint64_t BytesCarried() const { return bytes_; }

    struct State;

private:
    friend class HubLink;
    double Now() const;
    void FromClient(int connection, const RoomMessage& message);
    void ToClient(int connection, const RoomMessage& message);
    void Enqueue(int connection, bool toHost, const RoomMessage& message);
    std::vector<std::uint8_t> TakeFrame();
    void GiveBackFrame(std::vector<std::uint8_t> frame);
    RoomMessage TakeMessage(RoomOp op);
    void GiveBackMessage(RoomMessage message);

    struct Pending {
        double at = 0;
        std::uint64_t order = 0;
        int connection = 0;
        bool toHost = false;
        std::vector<std::uint8_t> frame;
    };
    struct Conn {
        bool open = true;
        std::string failure;
        double lastReliable[2] = {0, 0};
        std::vector<RoomMessage> inbox;
        std::set<RoomOp> held;
        std::vector<Pending> holding;
    };

    RoomHost::ClockFn clock_;
    std::unique_ptr<RoomHost> host_;
    HubFaults faults_;
    bool refuse_ = false;
    int nextId_ = 1;
    std::uint64_t order_ = 0;
    std::uint64_t frames_ = 0, bytes_ = 0;
    std::vector<Pending> queue_;
    // Delivered frames and the host's decoded messages, kept for their storage.
    std::vector<std::vector<std::uint8_t>> spareFrames_;
    std::vector<RoomMessage> spareMessages_;
    std::map<int, Conn> conns_;
    std::mt19937 random_{7};
    std::shared_ptr<bool> alive_;
};

} // namespace platform
