#pragma once
// Opens an acceptor of a test server on a free loopback port and returns the port.

#include <cstdint>

#include <asio/ip/tcp.hpp>

inline uint16_t ListenOnLoopback(asio::ip::tcp::acceptor& acceptor)
{
  const asio::ip::tcp::endpoint at(asio::ip::make_address("127.0.0.1"), 0);
  acceptor.open(at.protocol());
  acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
  acceptor.bind(at);
  acceptor.listen();
  return acceptor.local_endpoint().port();
}
