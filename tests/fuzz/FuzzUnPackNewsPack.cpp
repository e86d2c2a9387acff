// libFuzzer target: the news packet decoder. Each input is tried as received bytes and as a repaired
// packet (mark and body length consistent; the decoded length, flags, scrambling and compression chosen
// by the input) so that the text-table reader and the answer builders see every kind of body.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>
#include <zlib.h>

#include "libs/feedhub/NewsAnswerUnpacker.h"
#include "libs/feedhub/NewsScramble.h"
#include "model/MmiNewsBase.h"

namespace {

void Decode(const std::vector<uint8_t>& bytes)
{
  CMmiNewsBase* raw = nullptr;
  long serial = 0;
  const std::vector<uint8_t> before = bytes;
  const long rc = UnPackNewsPack(reinterpret_cast<const signed char*>(bytes.data()), (long)bytes.size(), raw, serial);
  std::unique_ptr<CMmiNewsBase> msg(raw);
  if (rc <= 0 && msg) __builtin_trap();       // no message from a failed or incomplete packet
  if (rc > (long)bytes.size()) __builtin_trap();
  if (bytes != before) __builtin_trap();      // the caller's bytes stay as received
  if (msg) (void)msg->GetSummary();
}

void Put32(std::vector<uint8_t>& p, size_t at, uint32_t v)
{
  for (int i = 0; i < 4; ++i) p[at + i] = (uint8_t)(v >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  Decode(std::vector<uint8_t>(data, data + size));
  if (size < 22) return 0;

  std::vector<uint8_t> body(data + 22, data + size);
  std::vector<uint8_t> packet(data, data + 22);
  packet[0] = '*';
  const uint8_t flags = data[16];
  const bool compress = (flags & 0x0F) == 1;
  const bool scramble = (flags >> 4) == 1;
  uint32_t decoded = (uint32_t)body.size();
  if (compress && !body.empty()) {
    uLongf packedSize = compressBound(body.size());
    std::vector<uint8_t> packed(packedSize);
    if (::compress(packed.data(), &packedSize, body.data(), body.size()) != Z_OK) return 0;
    packed.resize(packedSize);
    body.swap(packed);
  }
  if (scramble) ScrambleNewsBody(body.data(), body.size(), GetNewsScrambleKey());
  // Mostly the true decoded length; sometimes the input's own, to reach the length checks.
  Put32(packet, 6, (data[17] & 1) ? (data[6] | data[7] << 8 | data[8] << 16 | (uint32_t)data[9] << 24) : decoded);
  Put32(packet, 2, (uint32_t)body.size());
  packet.insert(packet.end(), body.begin(), body.end());
  Decode(packet);
  return 0;
}
