#pragma once
// Hand-built state files for the calculator's tests: little-endian fields and the texts through the utility's
// scrambler, and the records of the old single-precision layout.

#include <cstdint>
#include <cstring>
#include <string>

#include "common/UtilTool.h"
#include "platform/core/CodePage.h"

// Little-endian bytes of a hand-built state file.
struct CPlfBytes
{
  std::string bytes;

  CPlfBytes& Int32(int32_t v)
  {
    for (int i = 0; i < 4; ++i) bytes.push_back((char)((uint32_t)v >> (8 * i)));
    return *this;
  }
  CPlfBytes& UInt8(uint8_t v)
  {
    bytes.push_back((char)v);
    return *this;
  }
  CPlfBytes& Float32(float v)
  {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return Int32((int32_t)bits);
  }
  CPlfBytes& Float64(double v)
  {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) bytes.push_back((char)(bits >> (8 * i)));
    return *this;
  }
  CPlfBytes& Text(const wchar_t* text)
  {
    const std::string letters =
        CUtilTool::Instance()->ScrambleText(platform::WideToGbk(text), CUtilTool::kScrambleKey);
    Int32((int32_t)letters.size());
    bytes += letters;
    return *this;
  }
};

// An old transaction: the first four fields, five floats (price, fee / 10, rate, paid, received), note, id, key.
// The reader tells the layouts apart by the byte 56 bytes behind the quantity: the note is long enough that the
// byte falls on a letter of what follows, as in the files the old layout left.
inline CPlfBytes& OldTrade(CPlfBytes& b, const wchar_t* product, bool sell, int units, float price, float fee, float rate)
{
  return b.Text(product).Text(L"2009-03-02").UInt8(sell ? 1 : 0).Int32(units).Float32(price).Float32(fee).Float32(rate)
      .Float32(999).Float32(999).Text(L"旧记录").Int32(-1).Text(L"");
}

inline CPlfBytes& OldHolding(CPlfBytes& b, const wchar_t* product, int units)
{
  b.Text(product).Int32(units);
  for (float v : {1000.f, 0.f, 10.f, 11.f, 1100.f, 0.f, 100.f}) b.Float32(v);
  return b.Text(L"");
}
