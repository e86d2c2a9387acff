#pragma once
// The connection of a request/reply server (authentication, web service): reads into one buffer until the
// derived class's OnData() has a whole request, writes one reply and closes. Runs on the simulator's io
// thread only. Derived supplies OnData(), which answers with Reply() or asks for more with Read().

#include <asio.hpp>

#include <memory>
#include <string>

template <class Derived, class Server>
class CSimRequestConnection : public std::enable_shared_from_this<Derived>
{
public:
  CSimRequestConnection(Server& server, asio::ip::tcp::socket socket) : m_server(server), m_socket(std::move(socket)) {}

  void Read()
  {
    auto self = this->shared_from_this();
    m_socket.async_read_some(asio::buffer(m_chunk), [self](const asio::error_code& ec, size_t n) {
      if (ec)
        return;
      self->m_buffer.append(self->m_chunk, n);
      self->OnData();
    });
  }

protected:
  // Writes the reply, then closes.
  void Reply(std::string reply)
  {
    m_reply = std::move(reply);
    auto self = this->shared_from_this();
    asio::async_write(m_socket, asio::buffer(m_reply), [self](const asio::error_code&, size_t) { self->Close(); });
  }

  void Close()
  {
    asio::error_code ignored;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
  }

  Server& m_server;
  asio::ip::tcp::socket m_socket;
  char m_chunk[4096];
  std::string m_buffer;
  std::string m_reply;
};
