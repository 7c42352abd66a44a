/*
 * Takes an acceptor through open, address reuse, bind and listen in turn, skipping the remaining
 * steps once one has failed.
 */
#include "tools/devserver/LoopbackListen.h"

#include <boost/asio.hpp>

namespace devserver {

bool ListenOnLoopback(boost::asio::ip::tcp::acceptor& acceptor, int port, const std::string& what, std::string& error) {
    namespace asio = boost::asio;
    // Checked before the cast below, where 65536 would wrap to 0 and bind a free port instead.
    if (port < 0 || port > 65535) {
        error = "port out of range";
        return false;
    }
    boost::system::error_code ec;
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen" + what + " on 127.0.0.1:" + std::to_string(port) + ": " + ec.message();
        // The message is built first, as close overwrites ec.
        acceptor.close(ec);
        return false;
    }
    return true;
}

} // namespace devserver
