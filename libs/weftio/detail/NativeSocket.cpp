#include "libs/weftio/detail/NativeSocket.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

namespace weftio {

void CloseNativeSocket(SOCKET socket)
{
  if (socket == INVALID_SOCKET)
    return;
  // A socket object adopts the descriptor only to close it; its context never runs.
  static asio::io_context context;
  asio::ip::tcp::socket s(context);
  asio::error_code ec;
  s.assign(asio::ip::tcp::v4(), socket, ec);
  s.close(ec);
}

}  // namespace weftio
