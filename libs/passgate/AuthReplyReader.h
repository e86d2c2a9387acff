#pragma once
// CAuthReplyReader: collects the bytes of one reply as they arrive and tells when the whole packet is held.
// With the HTTP-looking disguise, everything up to and including the first CR LF CR LF is dropped first;
// that sequence must lie within the first 500 bytes, else the packet is never found. Bytes after the
// first packet are ignored.
//
// Runs on one session worker.

#include "libs/passgate/AuthPacket.h"
#include "libs/passgate/public/datastream.h"

#include <string_view>

class CAuthReplyReader
{
public:
  explicit CAuthReplyReader(bool disguise);

  // Appends received bytes; true once the whole packet is held (later calls change nothing).
  bool Append(const void* data, int length);
  bool IsComplete() const { return m_complete; }
  const passgate::T_AuthPacketHeader& GetHeader() const { return m_header; }
  // The body bytes as received (still scrambled).
  std::string_view GetBody() const;

  static constexpr int DISGUISE_SEARCH_LIMIT = 500;

private:
  CDataStream m_stream;
  bool m_disguise;
  bool m_headerSkipped = false;
  bool m_complete = false;
  passgate::T_AuthPacketHeader m_header;
};
