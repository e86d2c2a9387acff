#pragma once
// The authentication packet: a 22-byte header followed by an XML body; the body is scrambled, and in
// replies it may also be compressed with zlib (compressed first, then scrambled).
//
// Header layout (multi-byte fields big-endian):
//   offset size field
//   0      1    magic                 0x23 in requests; not examined in replies
//   1      1    header version        3
//   2      4    body length           bytes that follow the header
//   6      4    uncompressed length   0 in requests; in replies the inflated length, 0 = not compressed
//   10     2    packet type           1 login, 3 user data, 4 password change, 50 error reply
//   12     4    constant word         1
//   16     1    flags                 high nibble 1: scrambled; low nibble 1: compressed (if length > 0)
//   17     1    reserved              0
//   18     4    reserved              0
//
// Functions only; thread-safe.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace passgate {

constexpr size_t AUTH_HEADER_SIZE = 22;
constexpr uint8_t AUTH_MAGIC = 0x23;
constexpr uint8_t AUTH_HEADER_VERSION = 3;
constexpr uint8_t AUTH_REQUEST_FLAGS = 0x11;

enum E_AuthPacketType : uint16_t
{
  EAPT_Login = 1,
  EAPT_UserData = 3,
  EAPT_ChangePassword = 4,
  EAPT_Error = 50,
};

// The 8-byte key of the body scrambler; it must equal the server's. It is obfuscation, not secrecy.
typedef std::array<uint8_t, 8> ScrambleKey;

struct T_AuthPacketHeader
{
  uint8_t Magic = AUTH_MAGIC;
  uint8_t Version = AUTH_HEADER_VERSION;
  uint32_t BodyLength = 0;
  uint32_t RawLength = 0;
  uint16_t Type = 0;
  uint32_t Constant = 1;
  uint8_t Flags = AUTH_REQUEST_FLAGS;
  uint8_t Reserved1 = 0;
  uint32_t Reserved2 = 0;

  bool IsScrambled() const { return (Flags >> 4) == 1; }
  bool IsCompressed() const { return (Flags & 0x0F) == 1 && RawLength > 0; }
};

// Appends the 22 header bytes.
void EncodeAuthHeader(const T_AuthPacketHeader& header, std::string& out);
// False when fewer than 22 bytes are given.
bool DecodeAuthHeader(std::string_view bytes, T_AuthPacketHeader& header);

// XOR with key byte i mod 8, then swap the nibbles of every byte; Unscramble is the exact inverse.
void ScrambleBody(uint8_t* body, size_t length, const ScrambleKey& key);
void UnscrambleBody(uint8_t* body, size_t length, const ScrambleKey& key);

// A request packet: header (flags 0x11, uncompressed length 0) and the scrambled text.
std::string BuildRequestPacket(uint16_t type, std::string_view text, const ScrambleKey& key);

// The body of a reply: unscrambled when the flags say so, then inflated when compressed (an inflate
// failure leaves the body as it was).
std::string DecodeReplyBody(const T_AuthPacketHeader& header, std::string_view body, const ScrambleKey& key);

// Escapes & < > " ' for an attribute value.
std::string EscapeXmlAttribute(std::string_view text);

// The SER attribute: names of the server-type bits 1, 2, 4 set in services ("TD", "QT", "NS"), joined by ",".
std::string ServiceTypeNames(int services);

// Fields of the login request; texts are GBK bytes.
struct T_LoginRequest
{
  std::string User;
  std::string Password;
  std::string Product;
  std::string Version;
  uint8_t SR = 1;
  uint8_t BM = 1;
  uint8_t CR = 0;
  int32_t UR = 31;
  std::string UD;
  int32_t Services = 7;
  std::string OD;
};

std::string BuildLoginRequestText(const T_LoginRequest& request);
std::string BuildUserDataRequestText(uint32_t uid, uint32_t orgId, uint32_t packetSet, std::string_view orgDataId);
// user, old and new password as UTF-8 bytes.
std::string BuildPasswordRequestText(std::string_view user, std::string_view oldPassword,
                                     std::string_view newPassword);

// The HTTP-looking block that may precede the login packet; hostName goes into the Host line.
std::string BuildDisguiseText(std::string_view hostName);

// The same text with the values of credential attributes (Pa, NPa and the like, and the session number Se)
// replaced by "***", their names matched without regard to case: the only form in which a request or reply
// may be written to a trace dump.
std::string RedactCredentials(std::string_view xml);

}  // namespace passgate
