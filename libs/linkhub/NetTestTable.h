#pragma once
// CNetTestTable: the speed tests that are on their way. A speed-test request does not send its payload:
// the packer keeps a copy here under a 32-bit token and sends the token and the length; the server
// echoes both, and the answer decoder takes the copy back by them. The echoed values are only ever used
// as a key into this table, never as an address.
//
// At most kMaxOutstanding tests are kept; issuing one more drops the oldest (its answer then arrives
// without data). Tokens are never 0 and are not reused before 2^32 - 1 further issues.
//
// Threads: the request side (any thread that packs requests) and the answer side (unpack threads) share
// the one table of the library through Instance(); every operation takes the table's own lock.

#include <cstdint>
#include <deque>
#include <vector>

#include "model/MmiBytes.h"
#include "platform/core/Sync.h"

class CNetTestTable
{
public:
  static constexpr size_t kMaxOutstanding = 64;

  CNetTestTable() = default;
  CNetTestTable(const CNetTestTable&) = delete;
  CNetTestTable& operator=(const CNetTestTable&) = delete;

  // The table the packer and the decoder of this library share.
  static CNetTestTable& Instance();

  // Keeps a copy of length bytes of data and returns the token that names it.
  uint32_t Issue(const uint8_t* data, size_t length);
  // Takes back the copy named by token when it holds exactly length bytes: true with the bytes in out
  // and the entry gone. Any other token or length: false, out emptied, the table unchanged.
  bool Take(uint32_t token, uint32_t length, CMmiBytes& out);
  size_t Size() const;
  void Clear();

private:
  struct Entry
  {
    uint32_t token;
    std::vector<uint8_t> data;
  };

  mutable CCriticalSection m_lock;
  std::deque<Entry> m_entries;  // oldest first
  uint32_t m_lastToken = 0;
};
