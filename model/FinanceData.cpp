#include "model/FinanceData.h"

#include <string_view>

#include "platform/core/ByteIO.h"
#include "platform/core/CodePage.h"

namespace {

// What one presence bit brings: its width and where it goes.
struct FieldSlot
{
  int width;
  int text;    // 1..4: m_StrText1..4; 0: none
  int figure;  // index into m_afFigures; -1: none
};

constexpr int kMaskWords = 4;
constexpr int kBitsUsed[kMaskWords] = {32, 32, 32, 8};  // bits 8..31 of w3 take no bytes

// The slot of bit b of mask word w, with the float figures numbered in stored order.
FieldSlot SlotOf(int w, int b)
{
  if (w == 0) {
    switch (b) {
      case 0: return {8, 1, -1};
      case 1: return {4, 0, 0};
      case 2: return {32, 2, -1};
      case 3: return {32, 3, -1};
      case 4: return {20, 4, -1};
      case 19: return {1, 0, -1};
      default: return {4, 0, b - 4};  // bits 5..18 -> 1..14; bits 20..31 -> 16..27 (15 stays unfilled)
    }
  }
  return {4, 0, 28 + (w - 1) * 32 + b};  // w1 -> 28..59, w2 -> 60..91, w3 -> 92..99
}

CString TextField(const uint8_t* p, int width)
{
  std::string_view raw(reinterpret_cast<const char*>(p), (size_t)width);
  const size_t nul = raw.find('\0');
  if (nul != std::string_view::npos) raw = raw.substr(0, nul);
  return CString(platform::GbkToWide(raw));
}

}  // namespace

int CFinanceData::Parse(const uint8_t* bytes, int length)
{
  if (!bytes || length < 1) return -1;
  if (length < kHeaderSize) return 0;
  platform::ByteReader header(bytes, (size_t)length);
  const int total = header.ReadU16();
  const int headerLength = header.ReadU16();
  const int word3 = header.ReadU16();
  header.Seek(23);
  uint32_t masks[kMaskWords];
  for (uint32_t& m : masks) m = header.ReadU32();
  // A record shorter than its own header is malformed too: its masks would be read from bytes after it, and a
  // record that announces no field would still empty the texts (corrupted data).
  if (total > length || headerLength > total || total < kHeaderSize) return 0;

  // First pass: the fields must fit in the record, or nothing changes.
  int pos = headerLength;
  for (int w = 0; w < kMaskWords; ++w)
    for (int b = 0; b < kBitsUsed[w]; ++b)
      if (masks[w] & (1u << b)) {
        pos += SlotOf(w, b).width;
        if (pos > total) return 0;
      }

  // Second pass: store. Absent texts become empty; a figure changes only when a non-zero value came.
  CString texts[5];
  platform::ByteReader r(bytes, (size_t)total);
  r.Seek((size_t)headerLength);
  for (int w = 0; w < kMaskWords; ++w)
    for (int b = 0; b < kBitsUsed[w]; ++b) {
      if (!(masks[w] & (1u << b))) continue;
      const FieldSlot slot = SlotOf(w, b);
      if (slot.text > 0) {
        texts[slot.text] = TextField(r.Current(), slot.width);
        r.Skip((size_t)slot.width);
      } else if (slot.figure >= 0) {
        const float v = r.ReadF32();
        if (v != 0) m_afFigures[slot.figure] = v;
      } else {
        r.Skip((size_t)slot.width);
      }
    }
  m_iHeaderWord3 = word3;
  m_StrText1 = texts[1];
  m_StrText2 = texts[2];
  m_StrText3 = texts[3];
  m_StrText4 = texts[4];
  return pos;
}
