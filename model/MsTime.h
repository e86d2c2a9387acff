#pragma once
// CMsTime: the stamp of ticks and quotes: seconds, milliseconds and an ordinal within the millisecond,
// ordered in that sequence. Header-only value type, usable from any thread.

#include <cstddef>
#include <compare>
#include <cstdint>

#include "model/GmtTime.h"
#include "platform/core/ByteIO.h"

class CMsTime
{
public:
  CMsTime() = default;
  CMsTime(CGmtTime time, uint32_t ms = 0, uint32_t seq = 0) : m_Time(time), m_uiMs(ms), m_uiSeq(seq) {}

  // Valid when the milliseconds are below 1000 and the seconds lie strictly inside
  // (1971-01-01 00:00:00, 2037-01-01 00:00:00): the records that carry a stamp store 32-bit seconds.
  bool IsValid() const { return m_uiMs < 1000 && !IsTimeOutOfRange(m_Time); }

  friend bool operator==(const CMsTime& a, const CMsTime& b)
  {
    return a.m_Time == b.m_Time && a.m_uiMs == b.m_uiMs && a.m_uiSeq == b.m_uiSeq;
  }
  friend auto operator<=>(const CMsTime& a, const CMsTime& b)
  {
    if (auto c = a.m_Time <=> b.m_Time; c != 0) return c;
    if (auto c = a.m_uiMs <=> b.m_uiMs; c != 0) return c;
    return a.m_uiSeq <=> b.m_uiSeq;
  }

  // Stored image (12 bytes, little-endian), inside the tick and quote records and their messages:
  //   0  4  seconds (signed 32-bit)
  //   4  4  milliseconds (unsigned)
  //   8  4  ordinal within the millisecond (unsigned)
  static constexpr int kStoredSize = 12;
  void Encode(platform::ByteWriter& w) const { w.I32(m_Time.GetStored32()).U32(m_uiMs).U32(m_uiSeq); }
  // False, and the stamp unchanged, when fewer than kStoredSize bytes remain (the reader then fails).
  bool Decode(platform::ByteReader& r)
  {
    if (!r.Ok() || r.Remaining() < (size_t)kStoredSize) return r.Skip(kStoredSize);  // fails, and marks r failed
    m_Time = CGmtTime::FromStored32(r.ReadI32());
    m_uiMs = r.ReadU32();
    m_uiSeq = r.ReadU32();
    return true;
  }

  CGmtTime m_Time;      // seconds
  uint32_t m_uiMs = 0;  // milliseconds 0..999; 1000 or more makes the stamp invalid
  uint32_t m_uiSeq = 0; // ordinal within the millisecond (received as 6 bits), 0 when not given
};

// TRUE when the millisecond field, taken as unsigned, is 1000 or more, or the seconds are out of range.
inline bool IsInvalidMsTime(const CMsTime& t) { return !t.IsValid(); }
