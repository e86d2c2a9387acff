#pragma once
// T_OpenCloseTime: one trading session of a market, in minutes counted from 00:00 of the trading date.
// m_iClose is the session's last trading minute: a session received as 09:30 to 11:30 is held as 570 and
// 689. A session that ends after midnight closes above 1440; a market's sessions are in time order.

#include <cstddef>
#include <cstdint>

#include "platform/core/Array.h"
#include "platform/core/ByteIO.h"

struct T_OpenCloseTime
{
  int m_iOpen = 0;
  int m_iClose = 0;

  // Stored image (8 bytes, little-endian): 0 open minute (int32), 4 close minute (int32).
  static constexpr int kStoredSize = 8;
  void Encode(platform::ByteWriter& w) const { w.I32(m_iOpen).I32(m_iClose); }
  // False, and the session unchanged, when fewer than kStoredSize bytes remain (the reader then fails).
  bool Decode(platform::ByteReader& r)
  {
    if (!r.Ok() || r.Remaining() < (size_t)kStoredSize) return r.Skip(kStoredSize);  // fails, and marks r failed
    m_iOpen = r.ReadI32();
    m_iClose = r.ReadI32();
    return true;
  }

  friend bool operator==(const T_OpenCloseTime&, const T_OpenCloseTime&) = default;
};

typedef CArray<T_OpenCloseTime, const T_OpenCloseTime&> COpenCloseTimeArray;
