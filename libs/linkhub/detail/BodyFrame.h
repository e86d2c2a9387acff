#pragma once
// The frame every body decoder of the market packet starts with: read the 28-byte header back from the
// work stream, check the wire type, report the header's serial, then read the body through a bounds-
// checked reader. Also the readers of the fields that many bodies share (text fields, merchandise key
// entries). Internal to linkhub's decoders; reentrant.

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "libs/linkhub/ClientHeader.h"
#include "libs/linkhub/PackText.h"
#include "libs/porthub/DataStream.h"
#include "model/MerchKey.h"
#include "model/MmiCommBase.h"
#include "platform/core/Array.h"
#include "platform/core/ByteIO.h"
#include "platform/core/String.h"

namespace linkhub::detail {

struct BodyFrame
{
  T_ClientHeader header;
  platform::ByteReader body{nullptr, 0};  // the body bytes, after the header

  int CodePage() const { return header.ucCodePage; }
  uint16_t WireType() const { return header.usWireType; }
};

// Reads the header from the work stream; false when fewer than 28 bytes are held or the wire type is
// not accepted. *serial gets the header's serial.
template <class Accept>
bool OpenBody(CDataStream& work, long* serial, BodyFrame& frame, Accept accept)
{
  const long valid = work.GetValidDataLength();
  const signed char* bytes = work.Ptr();
  if (!T_ClientHeader::Peek(bytes, valid, frame.header)) return false;
  if (!accept(frame.header.usWireType)) return false;
  if (serial) *serial = (long)(int32_t)frame.header.uiSerial;
  frame.body = platform::ByteReader(bytes + linkwire::kHeaderSize, (size_t)(valid - linkwire::kHeaderSize));
  return true;
}

inline bool OpenBody(CDataStream& work, long* serial, BodyFrame& frame, std::initializer_list<uint16_t> wireTypes)
{
  return OpenBody(work, serial, frame, [&](uint16_t t) {
    for (uint16_t w : wireTypes)
      if (w == t) return true;
    return false;
  });
}

// What reading a text field found.
enum class TextRead
{
  Ok,
  Short,     // fewer bytes than the field's width remain (nothing consumed)
  BadText    // the bytes were consumed but the packet's code page cannot convert them
};

inline TextRead ReadText(platform::ByteReader& r, int codePage, int width, CString& out)
{
  out.Empty();
  if (width < 0 || r.Remaining() < (size_t)width) return TextRead::Short;
  const std::string_view bytes = r.View((size_t)width);
  return PackTextToString(codePage, bytes.data(), width, out) ? TextRead::Ok : TextRead::BadText;
}

// A text field that must be read and converted.
inline bool ReadTextOk(platform::ByteReader& r, int codePage, int width, CString& out)
{
  return ReadText(r, codePage, width, out) == TextRead::Ok;
}

// A merchandise key entry, 18 bytes: u16 market id, 16-byte code.
inline constexpr int kMerchKeySize = 18;

inline TextRead ReadMerchKey(platform::ByteReader& r, int codePage, CMerchKey& key)
{
  if (r.Remaining() < (size_t)kMerchKeySize) return TextRead::Short;
  key.m_iMarketId = r.ReadU16();
  return ReadText(r, codePage, linkwire::kCodeWidth, key.m_StrCode);
}

// Reads merchandise key entries while bytes remain into list, which is sized once from the bytes left
// (grow-by 2) and finally cut to the entries read. A short entry ends the list, or fails it when
// shortFails; a code that cannot be converted fails it.
inline bool ReadMerchKeyList(platform::ByteReader& r, int codePage, CArray<CMerchKey>& list, bool shortFails)
{
  list.SetSize((INT_PTR)(r.Remaining() / kMerchKeySize) + 1, 2);
  INT_PTR count = 0;
  while (r.Remaining() > 0) {
    CMerchKey key;
    const TextRead read = ReadMerchKey(r, codePage, key);
    if (read == TextRead::BadText) return false;
    if (read == TextRead::Short) {
      if (shortFails) return false;
      break;
    }
    list[count++] = key;
  }
  list.SetSize(count);
  return true;
}

// Hands a decoded message to the caller: ownership passes through *ppMsg. Always 1.
template <class T>
int Deliver(std::unique_ptr<T> msg, CMmiCommBase** ppMsg)
{
  if (!ppMsg) return 0;
  *ppMsg = msg.release();
  return 1;
}

}  // namespace linkhub::detail
