#pragma once
// An IPv4 UDP socket that never waits: every call returns at once. Received datagrams
// longer than the caller's limit are dropped whole. A process-wide loopback-only switch
// (tests turn it on) refuses and logs every bind or send to an address outside 127/8.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class UdpSocket {
public:
    // The device's host name and its IPv4 addresses in the resolver's order.
    struct HostAddresses {
        std::string hostName;
        std::vector<std::string> ipv4;
    };
    using HostProvider = std::function<HostAddresses()>;

    enum class ReceiveResult { None, Datagram, Oversize, Error };

    UdpSocket();
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Opens the socket (IPv4, non-blocking); false with LastError() on failure.
    bool Open();
    bool IsOpen() const;
    bool SetBroadcast(bool on);
    // "" or "0.0.0.0" is any local address; port 0 takes a free one.
    bool Bind(const std::string& address, int port);
    // The bound port, 0 when not bound.
    int LocalPort() const;
    // True when a datagram waits to be read.
    bool DatagramReady() const;
    // Reads one waiting datagram of at most maxBytes into data. A longer one is read with a
    // byte to spare, dropped and reported as Oversize. None when nothing waits.
    ReceiveResult Receive(std::size_t maxBytes, std::string& data, std::string* fromAddress = nullptr,
                          int* fromPort = nullptr);
    bool SendTo(const std::string& data, const std::string& address, int port);
    void Close();
    const std::string& LastError() const { return error_; }

    // Process-wide switch; off by default.
    static void SetLoopbackOnly(bool on);
    static bool LoopbackOnly();
    // True for a dotted IPv4 text inside 127.0.0.0/8.
    static bool IsLoopbackAddress(const std::string& address);

    // The device's host name and addresses, from the provider when one is set, else the
    // system resolver. An empty provider restores the resolver.
    static HostAddresses LocalHost();
    static void SetHostProvider(HostProvider provider);

    struct Impl;

private:
    bool Refused(const char* what, const std::string& address);
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

} // namespace engine
