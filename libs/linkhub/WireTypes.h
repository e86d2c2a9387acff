#pragma once
// The numbers of the market packet that both ends must agree on: header layout, limits, directions, code
// pages and the wire type of every request, answer and push. Constants only, no code: the local quote
// server includes this header for its own encoder.
//
// Header (28 bytes, little-endian):
//   0 u16 mark 0x40   2 u8 compression   3 u8 version   4 u32 uiLen (total length - 12)
//   8 u32 uiOrgLen (compressed answers: uncompressed total length - 12)   12 u16 wire type
//   14 u32 serial   18 u32 reply tag   22 u8 direction   23 u8 code-page flag   24 u32 reserved
// The body follows at offset 28 and is uiLen - 16 bytes long.

#include <cstdint>

namespace linkwire {

inline constexpr int kHeaderSize = 28;
inline constexpr int kTlvHeaderSize = 12;           // the part of the header that uiLen does not count
inline constexpr uint16_t kMark = 0x40;
inline constexpr uint8_t kVersion = 1;
inline constexpr uint32_t kMaxLen = 0x500000;       // largest uiLen accepted
inline constexpr uint32_t kMinLen = 16;             // uiLen of a packet with an empty body
inline constexpr uint32_t kMaxInflateRatio = 100;   // uncompressed body at most 100 x the compressed one

// Byte offsets in the header.
inline constexpr int kOffMark = 0;
inline constexpr int kOffCompression = 2;
inline constexpr int kOffVersion = 3;
inline constexpr int kOffLen = 4;
inline constexpr int kOffOrgLen = 8;
inline constexpr int kOffWireType = 12;
inline constexpr int kOffSerial = 14;
inline constexpr int kOffReplyTag = 18;
inline constexpr int kOffDirection = 22;
inline constexpr int kOffCodePage = 23;
inline constexpr int kOffReserved = 24;

// Compression byte: answers use 0 or 1; requests carry 15 when the client asks for compressed answers.
inline constexpr uint8_t kCompressNone = 0;
inline constexpr uint8_t kCompressZlib = 1;
inline constexpr uint8_t kCompressRequested = 15;

// Direction byte.
inline constexpr uint8_t kDirRequest = 0;
inline constexpr uint8_t kDirAnswer = 1;
inline constexpr uint8_t kDirPush = 2;

// Code-page flag of the text fields of a body.
inline constexpr uint8_t kCodePageUtf8 = 0;
inline constexpr uint8_t kCodePageGbk = 1;

// Fixed text widths.
inline constexpr int kCodeWidth = 16;      // merchandise code in most records
inline constexpr int kShortCodeWidth = 10; // merchandise code in some plug-in records

// Wire types. Requests and their answers share a number; pushes travel in direction 2.
enum WireType : uint16_t
{
  kHeart = 1,
  kAuth = 2,
  kMarketInfo = 50,
  kMerchInfo = 51,
  kBroker = 52,
  kPublicFile = 53,
  kLogicBlockFile = 54,
  kSpreatTable = 55,
  kAHsym = 56,
  kReport = 150,
  kMerchTimeSales = 151,
  kMerchKLine = 152,
  kMarketSnapshot = 153,
  kBlockReport = 154,
  kLinkMerch = 155,
  kFreeText = 156,
  kMerchSummary = 157,
  kRealtimePriceAnswer = 200,   // answer only
  kRealtimeLevel2 = 201,
  kRegisterPushPrice = 202,
  kRegisterPushLevel2 = 203,
  kRegisterPushTick = 204,
  kCancelAttendMerch = 205,
  kRealtimeTick = 206,
  kRealtimePrice = 207,
  kOddLot = 208,
  kBrokerInOut = 209,
  kBrokerBuySell = 210,
  kPushTick = 250,              // push
  kPushPrice = 251,             // push
  kPushLevel2 = 252,            // push
  kPushMerchInfoUpdate = 253,   // push
  kKick = 254,                  // answer direction only
  kPushBlockFileUpdate = 255,   // push
  kError = 300,
  kUploadData = 350,
  kUploadOrgExData = 351,
  kUserData = 352,
  kOrgExData = 353,
  kNetTest = 400,

  // Plug-in requests and answers.
  kMerchIndex = 1000,
  kLogicBlock = 1001,
  kMerchSort = 1002,
  kBlockSort = 1003,
  kMainMonitor = 1004,
  kTickEx = 1005,
  kHistoryTickEx = 1006,
  kChooseStock = 1007,
  kDapanState = 1008,
  kPushPlugInMerchData = 1009,        // request; answered by an acknowledgement; push of indicator values
  kUpdatePushPlugInMerchData = 1010,
  kPushPlugInBlockData = 1011,        // request; push of block statistics
  kUpdatePushPlugInBlockData = 1012,
  kPushMainMonitor = 1013,            // push
  kPushTickEx = 1015,                 // push
  kUpdatePushPlugInMerchData1032 = 1016,
  kPushPlugInChooseStock = 1017,      // request; push of a screening result
  kRemovePushMerchIndex = 1019,
  kRemovePushMainMonitor = 1020,
  kRemovePushTickEx = 1021,
  kRemovePushPlugInBlockData = 1022,
  kRemovePushPlugInChooseStock = 1023,
  kPlugInAckFirst = 1009,             // answers 1009 to 1023 acknowledge registrations
  kPlugInAckLast = 1023,

  // Extension quotes.
  kGeneralNormal = 2000,
  kGeneralFinance = 2001,
  kMerchTrendIndex = 2002,
  kMerchAuction = 2003,
  kAddPushGeneralNormal = 2004,       // request; push of general index data
  kUpdatePushGeneralNormal = 2005,
  kDelPushGeneralNormal = 2006,
  kAddPushMerchTrendIndex = 2007,     // request; push of the trend index
  kUpdatePushMerchTrendIndex = 2008,
  kDelPushMerchTrendIndex = 2009,
  kMinuteBS = 2010,
  kAddPushMinuteBS = 2011,            // request; push of minute buy/sell data
  kUpdatePushMinuteBS = 2012,
  kDelPushMinuteBS = 2013,
  kFundHold = 3000,
  kMerchBss = 4000,
  kBlockOverView = 4001,
  kBlockHLMerchs = 4002,
  kMonitorFirst = 5000,               // 5000 + monitor kind (0..4)
  kMonitorLast = 5004,
  kUnknown10000 = 10000,              // answers no client decodes
  kUnknown10001 = 10001,
};

}  // namespace linkwire
