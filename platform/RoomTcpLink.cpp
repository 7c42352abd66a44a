/*
 * Carries room messages over a TCP socket that does not block on reads or writes once connected.
 * Sending frames a message into a pending buffer and writes what the socket takes; each poll of an
 * open link retries that buffer, drains the socket into the frame reader and hands out whole
 * messages. A socket error or bad frame closes the link and keeps the reason. Nothing here locks,
 * so use a link from one thread at a time.
 */
#if defined(__GNUC__) && !defined(__clang__) && defined(__SANITIZE_THREAD__)
// The socket library's memory fences are not seen by the thread sanitizer; its locks are.
#pragma GCC diagnostic ignored "-Wtsan"
#endif
#include "platform/RoomLink.h"

#include <boost/asio.hpp>
#include <poll.h>

#include "engine/Log.h"

namespace platform {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

class TcpLink : public RoomLink {
public:
    // Resolving and connecting block the caller, as the socket turns non-blocking only afterwards;
    // error is written only when this returns false.
    bool Open(const std::string& host, int port, std::string& error) {
        boost::system::error_code ec;
        tcp::resolver resolver(io_);
        auto found = resolver.resolve(host, std::to_string(port), ec);
        if (!ec) asio::connect(socket_, found, ec);
        if (ec) {
            error = ec.message();
            return false;
        }
        socket_.set_option(tcp::no_delay(true), ec);
        // Poll's read loop ends on would_block, so a blocking socket would hang it.
        socket_.non_blocking(true, ec);
        return true;
    }
    ~TcpLink() override { Close(); }

    // A closed link drops the message silently; bytes the socket does not take now wait for the
    // next Send or Poll.
    void Send(const RoomMessage& message) override {
        if (!open_) return;
        AppendRoomFrame(message, out_);
        Flush();
    }
    // Messages may be added to out even when this returns false, so handle them before acting on
    // the result.
    bool Poll(std::vector<RoomMessage>& out) override {
        if (!open_) return false;
        Flush();
        std::uint8_t buffer[16384];
        for (;;) {
            boost::system::error_code ec;
            const std::size_t n = socket_.read_some(asio::buffer(buffer), ec);
            if (ec == asio::error::would_block || ec == asio::error::try_again) break;
            if (ec) {
                // Closing here does not skip the decoding below: whole frames received before the
                // end are still delivered.
                Fail(ec == asio::error::eof ? "closed by the service" : ec.message());
                break;
            }
            reader_.Feed(buffer, n);
        }
        for (;;) {
            // Handed-back messages lend their storage to the next ones decoded, first come
            // first used, so a repeating sequence of kinds decodes over its own kinds.
            RoomMessage m;
            const bool lent = spareNext_ < spare_.size();
            if (lent) m = std::move(spare_[spareNext_++]);
            auto r = reader_.Next(m);
            if (r == RoomFrameReader::Result::NeedMore) {
                // NeedMore leaves m untouched, so its storage goes back to the slot it came from.
                if (lent) spare_[--spareNext_] = std::move(m);
                break;
            }
            if (r == RoomFrameReader::Result::Bad) {
                engine::Logger::LogError("room client: bad frame: " + reader_.error());
                Fail("bad frame");
                break;
            }
            out.push_back(std::move(m));
        }
        return open_;
    }
    void Recycle(RoomMessage&& message) override {
        if (spareNext_ == spare_.size()) {   // all lent out: start again at the front
            spare_.clear();
            spareNext_ = 0;
        }
        if (spare_.size() >= kSpareMessages) return;
        if (spare_.capacity() == 0) spare_.reserve(kSpareMessages);
        spare_.push_back(std::move(message));
    }
    void Close() override {
        boost::system::error_code ignored;
        if (socket_.is_open()) socket_.close(ignored);
        open_ = false;
    }
    std::string Failure() const override { return failure_; }
    void WaitReadable(double seconds) override {
        if (!open_) return;
        // Rounds to the nearest millisecond: 0.0166 s gives 17.1, cut to 17.
        pollfd fd{socket_.native_handle(), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(seconds * 1000.0 + 0.5));
    }

private:
    void Flush() {
        while (open_ && sent_ < out_.size()) {
            boost::system::error_code ec;
            const std::size_t n = socket_.write_some(asio::buffer(out_.data() + sent_, out_.size() - sent_), ec);
            if (ec == asio::error::would_block || ec == asio::error::try_again) return;
            if (ec) return Fail(ec.message());
            // After a partial write the next one resumes here: 60 of 100 bytes taken leaves sent_
            // at 60.
            sent_ += n;
        }
        if (sent_ == out_.size()) {
            out_.clear();
            sent_ = 0;
        }
    }
    void Fail(const std::string& why) {
        // The first reason wins; a plain Close leaves failure_ as it was.
        if (failure_.empty()) failure_ = why;
        Close();
    }

    // Declared before socket_, which is built on it and must be destroyed first.
    asio::io_context io_;
    tcp::socket socket_{io_};
    static constexpr std::size_t kSpareMessages = 64;
    RoomFrameReader reader_;
    std::vector<RoomMessage> spare_;
    std::size_t spareNext_ = 0;
    std::vector<std::uint8_t> out_;
    std::size_t sent_ = 0;
    bool open_ = true;
    std::string failure_;
};

} // namespace

RoomConnector TcpRoomConnector(const std::string& host, int port) {
    return [host, port](std::string& error) -> std::unique_ptr<RoomLink> {
        auto link = std::make_unique<TcpLink>();
        if (!link->Open(host, port, error)) return nullptr;
        return link;
    };
}

} // namespace platform
