#pragma once
// The numbers of the news packet that both ends must agree on. Constants only, no code: the local news
// server includes this header for its own encoder.
//
// Header (22 bytes, little-endian):
//   0 u8 mark '*'   1 u8 version   2 u32 body length (bytes after the header, at most 0x100000)
//   6 u32 decoded length: the body's size after unscrambling and inflation (a plain answer body sets its
//     own length: the receiver reads this many bytes as the body text)
//   10 u16 wire type   12 u32 serial   16 u8 flags: low 4 bits 0 plain, 1 zlib; high 4 bits 1 scrambled
//   17 u8 reserved   18 u32 reserved
// Body: a text table in UTF-16LE: fields each followed by U+0001, then two U+0000 units. Fields in
// order: the counts H (head fields), R (rows), C (columns); H head names; C column names; H head values;
// R rows of C values.

#include <cstdint>

namespace newswire {

inline constexpr int kHeaderSize = 22;
inline constexpr uint8_t kMark = 0x2A;  // '*'
inline constexpr uint8_t kVersion = 1;
inline constexpr uint32_t kMaxBody = 0x100000;
inline constexpr int32_t kMaxInflateRatio = 100;

inline constexpr int kOffMark = 0;
inline constexpr int kOffVersion = 1;
inline constexpr int kOffBodyLen = 2;
inline constexpr int kOffDecodedLen = 6;
inline constexpr int kOffWireType = 10;
inline constexpr int kOffSerial = 12;
inline constexpr int kOffFlags = 16;

// Flags byte.
inline constexpr uint8_t kFlagsPlain = 0;
inline constexpr uint8_t kFlagsRequestCompressed = 15;  // requests: the client takes compressed answers
inline constexpr uint8_t kKindPlain = 0;                // low 4 bits
inline constexpr uint8_t kKindZlib = 1;
inline constexpr uint8_t kScrambled = 1;                // high 4 bits

// Text table separators.
inline constexpr wchar_t kFieldEnd = 0x0001;
inline constexpr int kTableEndBytes = 4;  // two U+0000 units after the last separator

// Wire types.
enum WireType : uint16_t
{
  kHeart = 1,
  kInfoList = 50,
  kInfo = 51,          // F10, land mine, code index, title list, content (by InfoType and DataType)
  kAddPush = 100,
  kDelPush = 101,
  kUpdatePush = 102,
  kPushTitle = 150,
  kError = 200,
};

// InfoType and DataType values of the answers of wire type 51 and 150.
inline constexpr int kInfoTypeF10 = 2;
inline constexpr int kInfoTypeCodeIndex = 3;
inline constexpr int kInfoTypeLandMine = 5;
inline constexpr int kInfoTypeNews = 6;
inline constexpr int kDataTypeTitleList = 1;
inline constexpr int kDataTypeContent = 2;

}  // namespace newswire
