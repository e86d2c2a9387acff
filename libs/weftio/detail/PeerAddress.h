#pragma once
// Peer texts of the engine: "a.b.c.d:port" for an IPv4 peer ("a.b.c.d" alone when the port is 0), the
// address-list rule of the connection manager, and the listening socket both listeners open.

#include <set>
#include <string>

#include <asio/ip/tcp.hpp>

namespace weftio {

// Writes the text into out (32 bytes are always enough).
void FormatPeerAddress(const asio::ip::tcp::endpoint& peer, char* out, int size);

// Whether a peer text is listed: an entry with a port matches that text exactly; an entry without one
// matches the address of any port.
bool AddressListed(const std::set<std::string>& entries, const char* peerText);

// Opens, binds (every local IPv4 address) and listens; 0 or the engine code of the step that failed. The
// port listened on goes to *boundPort (the system's choice for port 0).
int OpenListeningSocket(asio::ip::tcp::acceptor& acceptor, int port, int backlog, int* boundPort);

}  // namespace weftio
