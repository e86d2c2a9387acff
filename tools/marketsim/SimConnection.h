#pragma once
// What the quote and news servers' connections share: the reading loop, an ordered send queue with one write in
// flight, sends delayed for the slow fault, the half-packet stall, and closing. Runs on the simulator's io
// thread only. Derived supplies Consume() (takes the whole requests off m_received and answers them) and
// OnClosed() (where it leaves its server's list).

#include <asio.hpp>

#include <chrono>
#include <deque>
#include <memory>
#include <string>

template <class Derived, class Server, size_t BufferSize>
class CSimConnection : public std::enable_shared_from_this<Derived>
{
public:
  CSimConnection(Server& server, asio::ip::tcp::socket socket) : m_server(server), m_socket(std::move(socket)) {}

  void Close()
  {
    if (m_closed)
      return;
    m_closed = true;
    asio::error_code ignored;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    m_socket.close(ignored);
    static_cast<Derived*>(this)->OnClosed();
  }

  // Queues bytes; with a delay (slow mode) they go after it.
  void Send(std::string bytes, int delayMs = 0)
  {
    if (m_closed || m_stalled || m_closing)
      return;
    if (delayMs > 0)
    {
      auto timer = std::make_shared<asio::steady_timer>(m_socket.get_executor(), std::chrono::milliseconds(delayMs));
      auto self = this->shared_from_this();
      timer->async_wait([self, timer, bytes = std::move(bytes)](const asio::error_code& ec) mutable {
        if (!ec)
          self->Send(std::move(bytes));
      });
      return;
    }
    m_queue.push_back(std::move(bytes));
    if (m_queue.size() == 1)
      WriteNext();
  }

  // Sends what is queued, then ends the connection so that the peer reads every byte before it sees the
  // end: a close with the peer's bytes still unread would reset the connection, and the peer's system
  // would drop what it had not handed to the program yet. Nothing more is sent.
  void CloseAfterSend()
  {
    if (m_closed || m_closing)
      return;
    m_closing = true;
    if (m_queue.empty())
      EndSending();
  }

  // Sends the first half of a packet and nothing more afterwards.
  void SendHalfAndStall(const std::string& packet)
  {
    Send(packet.substr(0, packet.size() / 2));
    m_stalled = true;
  }

protected:
  // Reads what comes and hands it to Consume() until the connection closes; an error closes it.
  void Read()
  {
    auto self = this->shared_from_this();
    m_socket.async_read_some(asio::buffer(m_buffer), [self](const asio::error_code& ec, size_t n) {
      if (ec)
      {
        self->Close();
        return;
      }
      self->m_received.append(self->m_buffer, n);
      self->Consume();
      if (!self->m_closed)
        self->Read();
    });
  }

  void WriteNext()
  {
    auto self = this->shared_from_this();
    asio::async_write(m_socket, asio::buffer(m_queue.front()), [self](const asio::error_code& ec, size_t) {
      if (ec)
      {
        self->Close();
        return;
      }
      self->m_queue.pop_front();
      if (!self->m_queue.empty())
        self->WriteNext();
      else if (self->m_closing)
        self->EndSending();
    });
  }

  // Our end of the stream; the read side goes on until the peer closes its end, or closes at the latest
  // after a grace period.
  void EndSending()
  {
    asio::error_code ignored;
    m_socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    auto self = this->shared_from_this();
    auto timer = std::make_shared<asio::steady_timer>(m_socket.get_executor(), std::chrono::seconds(2));
    timer->async_wait([self, timer](const asio::error_code&) { self->Close(); });
  }

  Server& m_server;
  asio::ip::tcp::socket m_socket;
  char m_buffer[BufferSize];
  std::string m_received;
  std::deque<std::string> m_queue;
  bool m_closed = false;
  bool m_stalled = false;
  bool m_closing = false;  // CloseAfterSend: the queue drains, then the connection ends
};
