/*
 * Packs news request messages into complete packets. PackNewsRequest picks a packer by the
 * message's type number; the packer checks the message, builds its text table if it has one, and
 * writes header and body through WriteNewsPacket. The body length is known only then, so
 * PackNewsRequest patches it and the flags into the finished bytes. The packet is built in a
 * private stream and copied to the caller's stream as the last step, so a refused request leaves
 * nothing behind.
 */
#include "libs/feedhub/NewsRequestPacker.h"

#include <string>
#include <vector>

#include "libs/feedhub/NewsHeader.h"
#include "libs/feedhub/NewsTextTable.h"
#include "libs/porthub/DataStream.h"
#include "model/MmiNews.h"
#include "platform/core/CodePage.h"

using namespace newswire;
namespace nf = news_field;

namespace {

using Names = std::vector<std::wstring>;

std::wstring Num(long long v) { return std::to_wstring(v); }

// Writes the header and, when the table is given, its UTF-16LE units and the two closing U+0000 units.
int WriteNewsPacket(long serial, uint16_t wireType, const std::wstring* table, CDataStream& out)
{
  T_NewsHeader header;
  FillNewsHeader(wireType, (uint32_t)serial, header);
  std::string bytes;
  platform::ByteWriter w(bytes);
  header.Encode(w);
  // A null table means a packet of the header alone, without even the closing units; an empty
  // table string would still get them.
  if (table) {
    w.Bytes(platform::WideToUtf16Le(*table));
    w.Zeros(kTableEndBytes);
  }
  return out.Write(reinterpret_cast<const signed char*>(bytes.data()), (long)bytes.size()) == (long)bytes.size();
}

// A request with head fields only (R = C = 0).
int WriteHeadOnly(long serial, uint16_t wireType, const Names& names, const Names& values, CDataStream& out)
{
  std::wstring table;
  // Fails when a value, such as a code text taken from the message, contains a separator or a zero
  // unit; nothing is written then.
  if (!BuildNewsTable(names, {}, values, {}, table)) return 0;
  return WriteNewsPacket(serial, wireType, &table, out);
}

// The three push requests: one row of the one column InfoIndex, which must be above 0.
int WritePushRequest(long serial, const CMmiNewsBase* msg, int newsType, uint16_t wireType, CDataStream& out)
{
  // The three push requests share this class, so the cast cannot tell them apart; the type number
  // does, and it keeps an add from going out as a delete.
  const auto* m = dynamic_cast<const CMmiNewsPushRegistration*>(msg);
  if (!m || m->m_eNewsType != newsType || m->m_iInfoIndex <= 0) return 0;
  std::wstring table;
  // For index 7 the fields are 0, 1, 1, InfoIndex, 7: no heads, one row, one column, then the
  // column name and its value.
  if (!BuildNewsTable({}, {nf::kInfoIndex}, {}, {{Num(m->m_iInfoIndex)}}, table)) return 0;
  return WriteNewsPacket(serial, wireType, &table, out);
}

// Gives the message as T only when both its type number and its real class agree, otherwise null.
// A null message also gives null, so the packers need no test of their own.
template <class T>
const T* As(const CMmiNewsBase* msg, int newsType)
{
  return msg && msg->m_eNewsType == newsType ? dynamic_cast<const T*>(msg) : nullptr;
}

}  // namespace

int PackNewsHeart(long serial, const CMmiNewsBase* msg, CDataStream& out)
{
  if (!As<CMmiNewsReqHeart>(msg, ENTReqHeart)) return 0;
  return WriteNewsPacket(serial, kHeart, nullptr, out);
}

int PackNewsInfoList(long serial, const CMmiNewsBase* msg, CDataStream& out)
{
  if (!As<CMmiNewsReqInfoList>(msg, ENTReqInfoList)) return 0;
  return WriteNewsPacket(serial, kInfoList, nullptr, out);
}

int PackNewsF10(long serial, const CMmiNewsBase* msg, CDataStream& out)
{
  const auto* m = As<CMmiNewsReqF10>(msg, ENTReqF10);
  if (!m) return 0;
  // Names and values are matched by position alone, and the table states only the number of names.
  // Both lists must keep the same length and order, or the server reads values under the wrong
  // names.
  return WriteHeadOnly(serial, kInfo, {nf::kInfoIndex, nf::kBeginPos, nf::kCount, nf::kMarket, nf::kCode},
                       {Num(m->m_iInfoIndex), Num(m->m_iBeginPos), Num(m->m_iCount), Num(m->m_iMarketId),
                        m->m_StrCode.Str()},
                       out);
}

int PackNewsLandMine(long serial, const CMmiNewsBase* msg, CDataStream& out)
{
  const auto* m = As<CMmiNewsReqLandMine>(msg, ENTReqLandMine);
  if (!m) return 0;
  // Unlike the F10 request, this one sends no begin position but adds a time type and two time
  // texts; the wire type is the same, so the head names tell them apart.
  return WriteHeadOnly(serial, kInfo,
                       {nf::kInfoIndex, nf::kCount, nf::kMarket, nf::kCode, nf::kTimeType, nf::kTime0, nf::kTime1},
                       {Num(m->m_iInfoIndex), Num(m->m_iCount), Num(m->m_iMarketId), m->m_StrCode.Str(),
                        Num(m->m_iTimeType), m->m_StrTime0.Str(), m->m_StrTime1.Str()},
                       out);
}

// The code index is the information kind 11 of the whole index (market 2000), up to 10000 entries.
int PackNewsCodeIndex(long serial, const CMmiNewsBase* msg, CDataStream& out)
{
  const auto* m = As<CMmiNewsReqCodeIndex>(msg, ENTReqCodeIndex);
  if (!m) return 0;
  return WriteHeadOnly(serial, kInfo, {nf::kInfoIndex, nf::kBeginPos, nf::kCount, nf::kMarket, nf::kCode},
                       {L"11", L"0", L"10000", L"2000", m->m_StrCode.Str()}, out);
}

// News titles are information kind 2; a negative start means 0 and a count of 0 or less 20.
int PackNewsTitleList(long serial, const CMmiNewsBase* msg, CDataStream& out)
{
  const auto* m = As<CMmiNewsReqTitleList>(msg, ENTReqTitleList);
  if (!m) return 0;
  // A begin of -5 with a count of 0 is sent as 0 and 20, so out-of-range input is corrected here,
  // not refused.
  const int begin = m->m_iBeginPos < 0 ? 0 : m->m_iBeginPos;
  const int count = m->m_iCount <= 0 ? 20 : m->m_iCount;
  return WriteHeadOnly(serial, kInfo, {nf::kInfoIndex, nf::kBeginPos, nf::kCount}, {L"2", Num(begin), Num(count)},
                       out);
}

int PackNewsContent(long serial, const CMmiNewsBase* msg, CDataStream& out)
{
  const auto* m = As<CMmiNewsReqNewsContent>(msg, ENTReqNewsContent);
  // The index names the item wanted, so 0 or less is refused. The range is fixed, whereas the
  // title list takes its range from the message.
  if (!m || m->m_iInfoIndex <= 0) return 0;
  return WriteHeadOnly(serial, kInfo, {nf::kInfoIndex, nf::kBeginPos, nf::kCount},
                       {Num(m->m_iInfoIndex), L"0", L"10000"}, out);
}

int PackNewsAddPush(long serial, const CMmiNewsBase* msg, CDataStream& out)
{
  return WritePushRequest(serial, msg, ENTReqAddPush, kAddPush, out);
}

int PackNewsDelPush(long serial, const CMmiNewsBase* msg, CDataStream& out)
{
  return WritePushRequest(serial, msg, ENTReqDelPush, kDelPush, out);
}

int PackNewsUpdatePush(long serial, const CMmiNewsBase* msg, CDataStream& out)
{
  return WritePushRequest(serial, msg, ENTReqUpdatePush, kUpdatePush, out);
}

int PackNewsRequest(long serial, CMmiNewsBase* msg, int flagsByte, CDataStream& out)
{
  // Emptied before any test, so each early return below leaves the caller with an empty stream.
  out.Clear();
  if (!msg) return 0;
  int (*packer)(long, const CMmiNewsBase*, CDataStream&) = nullptr;
  switch (msg->m_eNewsType) {
    case ENTReqHeart: packer = PackNewsHeart; break;
    case ENTReqInfoList: packer = PackNewsInfoList; break;
    case ENTReqF10: packer = PackNewsF10; break;
    case ENTReqLandMine: packer = PackNewsLandMine; break;
    case ENTReqCodeIndex: packer = PackNewsCodeIndex; break;
    case ENTReqTitleList: packer = PackNewsTitleList; break;
    case ENTReqNewsContent: packer = PackNewsContent; break;
    case ENTReqAddPush: packer = PackNewsAddPush; break;
    case ENTReqDelPush: packer = PackNewsDelPush; break;
    case ENTReqUpdatePush: packer = PackNewsUpdatePush; break;
    // Answer types and unknown numbers end here. A new request type needs a case here as well as
    // its packer.
    default: return 0;
  }
  CDataStream packet;
  if (!packet.Construct() || !packer(serial, msg, packet)) return 0;
  const long total = packet.GetValidDataLength();
  // Keeps the subtraction below from going negative and the patches inside the buffer.
  if (total < kHeaderSize) return 0;

  uint8_t* header = reinterpret_cast<uint8_t*>(packet.Ptr());
  const uint32_t bodyLen = (uint32_t)(total - kHeaderSize);
  // Stored low byte first: a packet of 322 bytes has a body of 300, 0x12C, written as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) header[kOffBodyLen + i] = (uint8_t)(bodyLen >> (8 * i));
  // Replaces the flags that FillNewsHeader set, so the caller's choice about compressed answers is
  // the one sent.
  header[kOffFlags] = (uint8_t)flagsByte;
  // A partly copied packet would break the framing of whatever follows, so a short write empties
  // the stream again.
  if (out.Write(packet.Ptr(), total) != total) {
    out.Clear();
    return 0;
  }
  return 1;
}
