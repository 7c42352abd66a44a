#pragma once
// Opens an acceptor on 127.0.0.1 for the stand-in's servers; port 0 picks a free one.
#include <utility>   // before Asio: its coroutine header needs std::exchange

#include <boost/asio/ip/tcp.hpp>

#include <string>

namespace devserver {

// False with the reason in error ("cannot listen" + what + " on 127.0.0.1:PORT: …") when the
// port is out of range or taken; the acceptor is left closed then.
bool ListenOnLoopback(boost::asio::ip::tcp::acceptor& acceptor, int port, const std::string& what, std::string& error);

} // namespace devserver
