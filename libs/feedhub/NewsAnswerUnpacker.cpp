#include "libs/feedhub/NewsAnswerUnpacker.h"

#include <cstring>
#include <memory>
#include <vector>
#include <zlib.h>

#include "common/TraceText.h"
#include "libs/feedhub/NewsHeader.h"
#include "libs/feedhub/NewsScramble.h"
#include "libs/feedhub/NewsTextTable.h"
#include "libs/porthub/DataStream.h"
#include "model/MmiNews.h"
#include "platform/core/CodePage.h"

using namespace newswire;

namespace {

// Reads the header back from the work stream and checks its wire type.
bool ReadWorkHeader(CDataStream& work, uint16_t wireType, T_NewsHeader& header)
{
  return T_NewsHeader::Peek(work.Ptr(), work.GetValidDataLength(), header) && header.usWireType == wireType;
}

// The body text: the header's decoded length in bytes, as UTF-16LE up to the first U+0000. False when
// fewer bytes are held.
bool ReadBodyText(CDataStream& work, const T_NewsHeader& header, CString& text)
{
  const long held = work.GetValidDataLength() - kHeaderSize;
  if (held < 0 || (unsigned long)held < header.uiDecodedLen) return false;
  const char* bytes = reinterpret_cast<const char*>(work.Ptr()) + kHeaderSize;
  size_t units = header.uiDecodedLen / 2;
  for (size_t i = 0; i < units; ++i) {
    if (bytes[2 * i] == 0 && bytes[2 * i + 1] == 0) {
      units = i;
      break;
    }
  }
  text = platform::Utf16LeToWide(std::string_view(bytes, units * 2));
  return true;
}

// The InfoType and DataType of an answer's first row; InfoType -1 (with the trace) when the table does
// not give one.
void ClassifyInfo(const CString& text, long& infoType, long& dataType)
{
  infoType = -1;
  dataType = -1;
  if (ParseNewsInfoType(text.GetString(), infoType, dataType) < 0) infoType = -1;
  if (infoType == -1) PostTraceText(L"@@@N 数据不够, 解析不出资讯类型:\n%s", text);
}

}  // namespace

int CopyNewsBody(int kind, const signed char* body, unsigned long length, unsigned long capacity,
                 signed char* out, unsigned long& outLength)
{
  outLength = 0;
  if (!body || !out || length > kMaxBody) return 0;
  if (kind == kKindPlain) {
    if (capacity < length) return 0;
    std::memmove(out, body, length);
    outLength = length;
    return 1;
  }
  if (kind == kKindZlib) {
    uLongf produced = capacity;
    if (uncompress(reinterpret_cast<Bytef*>(out), &produced, reinterpret_cast<const Bytef*>(body), length) != Z_OK)
      return 0;
    outLength = produced;
    return 1;
  }
  return 0;
}

int UnPackNewsHeart(CDataStream& work, CMmiNewsBase*& msg)
{
  T_NewsHeader header;
  if (!ReadWorkHeader(work, kHeart, header) || header.uiBodyLen > kMaxBody) return 0;
  msg = new CMmiNewsRespHeart();
  return 1;
}

int UnPackNewsInfoList(CDataStream& work, CMmiNewsBase*& msg)
{
  T_NewsHeader header;
  CString text;
  if (!ReadWorkHeader(work, kInfoList, header) || header.uiDecodedLen > kMaxBody) return 0;
  if (!ReadBodyText(work, header, text)) return 0;
  msg = new CMmiNewsRespInfoList(text);
  return 1;
}

int UnPackNewsInfo(CDataStream& work, CMmiNewsBase*& msg)
{
  T_NewsHeader header;
  CString text;
  if (!ReadWorkHeader(work, kInfo, header) || header.uiBodyLen > kMaxBody) return 0;
  if (!ReadBodyText(work, header, text)) return 0;
  long infoType, dataType;
  ClassifyInfo(text, infoType, dataType);
  switch (infoType) {
    case kInfoTypeF10: msg = new CMmiNewsRespF10(text); break;
    case kInfoTypeCodeIndex: msg = new CMmiNewsRespCodeIndex(text); break;
    case kInfoTypeLandMine: msg = new CMmiNewsRespLandMine(text); break;
    case kInfoTypeNews:
      if (dataType == kDataTypeTitleList) msg = new CMmiNewsRespTitleList(text);
      if (dataType == kDataTypeContent) msg = new CMmiNewsRespNewsContent(text);
      break;
    default: break;
  }
  return 1;
}

int UnPackNewsPush(CDataStream& work, CMmiNewsBase*& msg)
{
  T_NewsHeader header;
  CString text;
  if (!ReadWorkHeader(work, kPushTitle, header) || header.uiBodyLen > kMaxBody) return 0;
  if (!ReadBodyText(work, header, text)) return 0;
  long infoType, dataType;
  ClassifyInfo(text, infoType, dataType);
  if (infoType == kInfoTypeNews) msg = new CMmiNewsPushTitle(text);
  return 1;
}

int UnPackNewsError(CDataStream& work, CMmiNewsBase*& msg)
{
  T_NewsHeader header;
  CString text;
  if (!ReadWorkHeader(work, kError, header) || header.uiBodyLen > kMaxBody) return 0;
  if (!ReadBodyText(work, header, text)) return 0;
  msg = new CMmiNewsRespError(text);
  return 1;
}

bool IsNewsErrorAnswer(const CMmiNewsBase* msg)
{
  return dynamic_cast<const CMmiNewsRespError*>(msg) != nullptr;
}

long UnPackNewsPack(const signed char* data, long available, CMmiNewsBase*& msg, long& serial)
{
  msg = nullptr;
  if (!data || available < 0) return -1;
  // A wrong first byte is known at once; the rest of the header may still be on its way.
  if (available > 0 && (uint8_t)data[0] != kMark) return -1;
  if (available < kHeaderSize) return 0;
  T_NewsHeader header;
  T_NewsHeader::Peek(data, available, header);
  if (header.uiBodyLen > kMaxBody) return -1;
  const long total = kHeaderSize + (long)header.uiBodyLen;
  if (available < total) return 0;

  long capacity = total;
  if (header.ucFlags != 0 && header.uiBodyLen == 0) {
    capacity = kHeaderSize;
  } else if (header.ucFlags != 0) {
    const int32_t decoded = (int32_t)header.uiDecodedLen;
    if (decoded < 1 || (long long)decoded > (long long)kMaxInflateRatio * (int32_t)header.uiBodyLen) return -1;
    capacity = kHeaderSize + decoded;
  }
  CDataStream work;
  if (!work.Construct(capacity) || work.Write(data, kHeaderSize) != kHeaderSize) return -1;

  // Unscrambling works on a copy: the caller's bytes stay as received.
  const signed char* body = data + kHeaderSize;
  std::vector<signed char> plain;
  if ((header.ucFlags >> 4) == kScrambled && header.uiBodyLen > 0) {
    plain.assign(body, body + header.uiBodyLen);
    UnscrambleNewsBody(reinterpret_cast<uint8_t*>(plain.data()), plain.size(), GetNewsScrambleKey());
    body = plain.data();
  }
  unsigned long produced = 0;
  if (!CopyNewsBody(header.ucFlags & 0x0F, body, header.uiBodyLen,
                    (unsigned long)work.GetFreeLength(), work.GetWritePtr(), produced))
    return -1;
  if (!work.CommitWrite((long)produced)) return -1;

  serial = (long)(int32_t)header.uiSerial;
  // A builder that fails makes no message; the packet is consumed all the same.
  switch (header.usWireType) {
    case kHeart: UnPackNewsHeart(work, msg); break;
    case kInfoList: UnPackNewsInfoList(work, msg); break;
    case kInfo: UnPackNewsInfo(work, msg); break;
    case kPushTitle: UnPackNewsPush(work, msg); break;
    case kError: UnPackNewsError(work, msg); break;
    default: break;  // 100, 101, 102 (push registration answers) and unknown types
  }
  return total;
}
