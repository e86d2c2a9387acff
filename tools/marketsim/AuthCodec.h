#pragma once
// The simulator's side of the authentication packet: a 22-byte header (big-endian fields) and an XML body
// that is scrambled and, in replies, may be compressed with zlib first.
//
//   offset size field
//   0      1    magic 0x23
//   1      1    header version 3
//   2      4    body length
//   6      4    uncompressed length (0: not compressed)
//   10     2    packet type (1 login, 3 user data, 4 password change, 50 error)
//   12     4    constant word 1
//   16     1    flags: high nibble 1 scrambled, low nibble 1 compressed
//   17     1    reserved
//   18     4    reserved
//
// Functions only; any thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace marketsim {

constexpr size_t AUTH_HEADER_BYTES = 22;

struct AuthHeader
{
  uint32_t BodyLength = 0;
  uint32_t RawLength = 0;
  uint16_t Type = 0;
  uint8_t Flags = 0;
};

typedef std::array<uint8_t, 8> AuthKey;

// False when fewer than 22 bytes are given.
bool ReadAuthHeader(std::string_view bytes, AuthHeader& header);
// The body of a request: unscrambled and, when flagged, inflated. False when inflating fails.
bool OpenAuthBody(const AuthHeader& header, std::string_view body, const AuthKey& key, std::string& text);
// A reply packet; compressed bodies are deflated before scrambling.
std::string MakeAuthReply(uint16_t type, std::string_view text, const AuthKey& key, bool compress);
// 16 hex digits; false when the text is not that.
bool ParseAuthKey(std::string_view hex, AuthKey& key);
std::string AuthKeyText(const AuthKey& key);

}  // namespace marketsim
