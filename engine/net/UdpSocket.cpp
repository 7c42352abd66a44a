/*
 * Wraps an Asio UDP socket held in Impl and uses the error-code forms of Asio's calls, so failures
 * come back as results rather than exceptions. Open has to come before Bind, Receive and SendTo.
 * Bind and SendTo first ask Refused, which applies the process-wide loopback switch. The host name
 * and addresses come from a replaceable provider that all sockets share under a mutex.
 */
#include "engine/net/UdpSocket.h"

#include <poll.h>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wtsan"   // Asio's fences in a thread-sanitizer build
#endif
#include <utility>   // before Asio: its coroutine header needs std::exchange

#include <boost/asio.hpp>

#include <atomic>
#include <mutex>

#include "engine/Log.h"

namespace engine {
namespace asio = boost::asio;
using udp = asio::ip::udp;

namespace {

// Atomic, so threads can read the switch without a lock.
std::atomic<bool> gLoopbackOnly{false};

// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation.
std::mutex& ProviderMutex() {
    static std::mutex mutex;
    return mutex;
}

UdpSocket::HostProvider& Provider() {
    static UdpSocket::HostProvider provider;
    return provider;
}

// Returns what it has on failure: nothing if the name cannot be read, the name alone if it does
// not resolve.
UdpSocket::HostAddresses ResolveOwnHost() {
    UdpSocket::HostAddresses host;
    char name[256] = {};
    // The zeroed buffer keeps its last byte out of reach, so the name is always terminated.
    if (::gethostname(name, sizeof name - 1) != 0) return host;
    host.hostName = name;
    asio::io_context io;
    boost::system::error_code ec;
    udp::resolver resolver(io);
    auto results = resolver.resolve(udp::v4(), host.hostName, "", ec);
    if (ec) return host;
    for (const auto& entry : results) {
        const auto address = entry.endpoint().address();
        if (address.is_v4()) host.ipv4.push_back(address.to_string());
    }
    return host;
}

bool ParseV4(const std::string& text, asio::ip::address_v4& out) {
    boost::system::error_code ec;
    out = asio::ip::make_address_v4(text.empty() ? std::string("0.0.0.0") : text, ec);
    return !ec;
}

} // namespace

struct UdpSocket::Impl {
    asio::io_context io;
    // Declared after io so that it is destroyed before the context it uses.
    udp::socket socket{io};
};

UdpSocket::UdpSocket() : impl_(std::make_unique<Impl>()) {}

UdpSocket::~UdpSocket() { Close(); }

bool UdpSocket::Open() {
    error_.clear();
    if (impl_->socket.is_open()) return true;
    boost::system::error_code ec;
    impl_->socket.open(udp::v4(), ec);
    if (!ec) impl_->socket.non_blocking(true, ec);
    if (ec) {
        error_ = ec.message();
        // The socket may have opened and only the switch to non-blocking failed; closing it keeps
        // a blocking socket from staying in use.
        Close();
        return false;
    }
    return true;
}

bool UdpSocket::IsOpen() const { return impl_->socket.is_open(); }

bool UdpSocket::SetBroadcast(bool on) {
    boost::system::error_code ec;
    impl_->socket.set_option(asio::socket_base::broadcast(on), ec);
    if (ec) error_ = ec.message();
    return !ec;
}

// True means the caller must stop; error_ is then set. With the switch on, an empty address is
// refused too, since it stands for every interface and not just loopback.
bool UdpSocket::Refused(const char* what, const std::string& address) {
    if (!gLoopbackOnly.load() || IsLoopbackAddress(address)) return false;
    error_ = std::string("loopback only: ") + what + " to " + (address.empty() ? "0.0.0.0" : address) + " refused";
    Logger::LogWarning("UdpSocket: " + error_);
    return true;
}

bool UdpSocket::Bind(const std::string& address, int port) {
    error_.clear();
    if (Refused("bind", address)) return false;
    asio::ip::address_v4 v4;
    // The range is checked before the cast to unsigned short, where 65536 would wrap to 0 and ask
    // for any free port.
    if (port < 0 || port > 65535 || !ParseV4(address, v4)) {
        error_ = "bad local endpoint " + address + ":" + std::to_string(port);
        return false;
    }
    boost::system::error_code ec;
    impl_->socket.bind(udp::endpoint(v4, static_cast<unsigned short>(port)), ec);
    if (ec) error_ = ec.message();
    return !ec;
}

int UdpSocket::LocalPort() const {
    boost::system::error_code ec;
    const auto endpoint = impl_->socket.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

bool UdpSocket::DatagramReady() const {
    if (!impl_->socket.is_open()) return false;
    pollfd fd{};
    fd.fd = impl_->socket.native_handle();
    fd.events = POLLIN;
    // The timeout of 0 makes poll return at once.
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN);
}

UdpSocket::ReceiveResult UdpSocket::Receive(std::size_t maxBytes, std::string& data, std::string* fromAddress,
                                            int* fromPort) {
    data.clear();
    if (!impl_->socket.is_open()) return ReceiveResult::None;
    // A UDP read cuts a long datagram to the buffer, so one spare byte reveals it. With maxBytes
    // 512, got is 513 for anything longer, while exactly 512 is accepted.
    data.resize(maxBytes + 1);
    udp::endpoint from;
    boost::system::error_code ec;
    const std::size_t got = impl_->socket.receive_from(asio::buffer(data), from, 0, ec);
    // Nothing waiting is the normal case for a non-blocking socket, so error_ is left alone.
    if (ec == asio::error::would_block || ec == asio::error::try_again) {
        data.clear();
        return ReceiveResult::None;
    }
    if (ec) {
        error_ = ec.message();
        data.clear();
        return ReceiveResult::Error;
    }
    if (got > maxBytes) {
        data.clear();
        return ReceiveResult::Oversize;
    }
    // got can be 0, as an empty datagram is valid; it is reported as Datagram with empty data.
    data.resize(got);
    if (fromAddress) *fromAddress = from.address().to_string();
    if (fromPort) *fromPort = from.port();
    return ReceiveResult::Datagram;
}

bool UdpSocket::SendTo(const std::string& data, const std::string& address, int port) {
    error_.clear();
    if (Refused("send", address)) return false;
    asio::ip::address_v4 v4;
    // Stricter than Bind: port 0 and an empty address are fine for a local end but name no
    // receiver.
    if (port <= 0 || port > 65535 || address.empty() || !ParseV4(address, v4)) {
        error_ = "bad target " + address + ":" + std::to_string(port);
        return false;
    }
    if (!impl_->socket.is_open()) {
        error_ = "socket closed";
        return false;
    }
    boost::system::error_code ec;
    impl_->socket.send_to(asio::buffer(data), udp::endpoint(v4, static_cast<unsigned short>(port)), 0, ec);
    if (ec) error_ = ec.message();
    return !ec;
}

void UdpSocket::Close() {
    boost::system::error_code ec;
    if (impl_->socket.is_open()) impl_->socket.close(ec);
}

void UdpSocket::SetLoopbackOnly(bool on) { gLoopbackOnly.store(on); }

bool UdpSocket::LoopbackOnly() { return gLoopbackOnly.load(); }

bool UdpSocket::IsLoopbackAddress(const std::string& address) {
    asio::ip::address_v4 v4;
    // Names are not looked up, so "localhost" gives false.
    if (address.empty() || !ParseV4(address, v4)) return false;
    return v4.is_loopback();
}

UdpSocket::HostAddresses UdpSocket::LocalHost() {
    HostProvider provider;
    {
        // The provider is copied under the lock but called outside it, so it may take its time or
        // call SetHostProvider itself without a deadlock.
        std::lock_guard<std::mutex> lock(ProviderMutex());
        provider = Provider();
    }
    return provider ? provider() : ResolveOwnHost();
}

void UdpSocket::SetHostProvider(HostProvider provider) {
    std::lock_guard<std::mutex> lock(ProviderMutex());
    Provider() = std::move(provider);
}

} // namespace engine
