/*
 * Answers text commands line by line over a socket. OnAccept starts a Connection whose Read takes
 * a line, runs the command on it, writes the answer and only then calls Read again, so answers
 * keep the order of the lines.
 */
#include "tools/marketsim/ControlServer.h"

#include <memory>

class CControlServer::Connection : public std::enable_shared_from_this<Connection>
{
public:
  Connection(CControlServer& server, asio::ip::tcp::socket socket) : m_server(server), m_socket(std::move(socket)) {}

  void Read()
  {
    auto self = shared_from_this();
    // A line that does not end within 4096 bytes makes the read fail, and the connection ends with
    // the last handler holding self.
    asio::async_read_until(m_socket, asio::dynamic_buffer(m_input, 4096), '\n',
                           [self](const asio::error_code& ec, size_t n) {
                             if (ec)
                               return;
                             std::string line = self->m_input.substr(0, n - 1);
                             // Bytes of a following line may already be in m_input; they stay for
                             // the next Read.
                             self->m_input.erase(0, n);
                             if (!line.empty() && line.back() == '\r')
                               line.pop_back();
                             auto answer = std::make_shared<std::string>(self->m_server.m_command(line) + "\n");
                             // The handler holds answer because the buffer only points into the
                             // string, which must live until the write is done.
                             asio::async_write(self->m_socket, asio::buffer(*answer),
                                               [self, answer](const asio::error_code& wec, size_t) {
                                                 if (!wec)
                                                   self->Read();
                                               });
                           });
  }

private:
  CControlServer& m_server;
  asio::ip::tcp::socket m_socket;
  std::string m_input;
};

CControlServer::CControlServer(CMarketSim& sim, std::function<std::string(const std::string&)> command)
  : CSimServer(sim, "control"), m_command(std::move(command))
{
}

void CControlServer::OnAccept(asio::ip::tcp::socket socket)
{
  std::make_shared<Connection>(*this, std::move(socket))->Read();
}
