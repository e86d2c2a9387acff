#include "libs/weftio/detail/PeerAddress.h"

#include <cstdio>
#include <cstring>

#include "libs/weftio/detail/EngineCodes.h"

namespace weftio {

void FormatPeerAddress(const asio::ip::tcp::endpoint& peer, char* out, int size)
{
  if (!out || size <= 0)
    return;
  const asio::ip::address address = peer.address();
  const asio::ip::address_v4 v4 = address.is_v4() ? address.to_v4()
                                  : (address.is_v6() && address.to_v6().is_v4_mapped())
                                    ? asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6())
                                    : asio::ip::address_v4();
  const asio::ip::address_v4::bytes_type b = v4.to_bytes();
  if (peer.port() != 0)
    std::snprintf(out, (size_t)size, "%d.%d.%d.%d:%d", b[0], b[1], b[2], b[3], (int)peer.port());
  else
    std::snprintf(out, (size_t)size, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
}

bool AddressListed(const std::set<std::string>& entries, const char* peerText)
{
  if (!peerText)
    return false;
  if (entries.count(peerText))
    return true;
  const char* colon = std::strrchr(peerText, ':');
  if (!colon)
    return false;
  return entries.count(std::string(peerText, (size_t)(colon - peerText))) > 0;
}

int OpenListeningSocket(asio::ip::tcp::acceptor& acceptor, int port, int backlog, int* boundPort)
{
  asio::error_code ec;
  acceptor.open(asio::ip::tcp::v4(), ec);
  if (ec)
    return kCodeSocket;
  acceptor.bind(asio::ip::tcp::endpoint(asio::ip::tcp::v4(), (unsigned short)port), ec);
  if (ec)
    return kCodeBind;
  acceptor.listen(backlog, ec);
  if (ec)
    return kCodeListen;
  if (boundPort)
    *boundPort = acceptor.local_endpoint(ec).port();
  return kCodeOk;
}

}  // namespace weftio
