// libFuzzer target: the market packet decoder. Each input is tried twice: as received bytes (frame check
// and decoding as they stand) and as a repaired packet (mark, direction and lengths made consistent, the
// body optionally compressed) so that the body decoders see every kind of body. Every decoded message
// is summarised and freed, so the sanitizers see over-reads, leaks and undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <vector>
#include <zlib.h>

#include "libs/linkhub/PackFrame.h"

namespace {

void Decode(const uint8_t* data, size_t size)
{
  CUnPackItemArray items;
  const long frame = GetOnePackLen(data, (long)size);
  const long rc = UnPackOnePack(data, (long)size, items);
  if (rc > 0 && rc != frame) __builtin_trap();  // the decoder must use exactly the framed length
  if (rc <= 0 && items.GetSize() != 0) __builtin_trap();  // nothing may be delivered from a failed packet
  for (T_UnPackItem& item : items) {
    if (item.pMsg) (void)item.pMsg->GetSummary();
    delete item.pMsg;
  }
}

void Put32(std::vector<uint8_t>& p, size_t at, uint32_t v)
{
  for (int i = 0; i < 4; ++i) p[at + i] = (uint8_t)(v >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Decode(data, size);
  if (size < 28) return 0;

  // The repaired packet: header bytes from the input, body the rest.
  std::vector<uint8_t> body(data + 28, data + size);
  const bool compress = data[2] & 1;
  std::vector<uint8_t> packet(data, data + 28);
  packet[0] = 0x40;
  packet[1] = 0;
  packet[22] = (data[22] & 1) ? 2 : 1;  // answer or push
  packet[23] &= 1;                      // a code page the decoders know
  if (compress && !body.empty()) {
    uLongf packedSize = compressBound(body.size());
    std::vector<uint8_t> packed(packedSize);
    if (::compress(packed.data(), &packedSize, body.data(), body.size()) != Z_OK) return 0;
    packed.resize(packedSize);
    packet[2] = 1;
    Put32(packet, 8, (uint32_t)(body.size() + 16));
    body.swap(packed);
  } else {
    packet[2] = 0;
  }
  Put32(packet, 4, (uint32_t)(body.size() + 16));
  packet.insert(packet.end(), body.begin(), body.end());
  Decode(packet.data(), packet.size());
  return 0;
}
