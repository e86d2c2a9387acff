#include "tools/marketsim/QuoteAnswers.h"
#include "tools/marketsim/FundHoldings.h"
#include "tools/marketsim/MarketClock.h"

#include "tools/marketsim/SimIndicators.h"
#include "tools/marketsim/SimRandom.h"

#include "libs/linkhub/WireTypes.h"
#include "platform/core/ByteIO.h"
#include "platform/core/Crc32.h"

#include <algorithm>
#include <cmath>

using marketsim::T_QuoteRequest;
using platform::ByteReader;
using platform::ByteWriter;
using namespace marketsim;

namespace {

// Error codes of the error answer.
constexpr uint32_t kErrBadRequest = 1;
constexpr uint32_t kErrAuthFailed = 2;
constexpr uint32_t kErrUnknownMerch = 3;
constexpr uint32_t kErrUnsupported = 4;
constexpr uint32_t kErrNotLoggedIn = 31;

// K-line period codes of the wire.
constexpr uint32_t kPeriodMinute = 1, kPeriodFive = 2, kPeriodSixty = 3, kPeriodDay = 10, kPeriodMonth = 20;
// Range codes of the wire (the count kinds are swapped against the message's numbers).
constexpr uint8_t kRangeTime = 0, kRangeForward = 1, kRangeBackward = 2;

}  // namespace

CQuoteAnswers::CQuoteAnswers(CSyntheticMarket& market, CQuoteFiles& files) : m_market(market), m_files(files)
{
  using namespace linkwire;
  m_handlers = {
    {kHeart, &CQuoteAnswers::Heart},
    {kAuth, &CQuoteAnswers::Auth},
    {kMarketInfo, &CQuoteAnswers::MarketInfo},
    {kMerchInfo, &CQuoteAnswers::MerchInfo},
    {kBroker, &CQuoteAnswers::Broker},
    {kPublicFile, &CQuoteAnswers::PublicFile},
    {kLogicBlockFile, &CQuoteAnswers::BlockFile},
    {kSpreatTable, &CQuoteAnswers::SpreadTable},
    {kAHsym, &CQuoteAnswers::AhList},
    {kReport, &CQuoteAnswers::Report},
    {kBlockReport, &CQuoteAnswers::Report},
    {kMerchTimeSales, &CQuoteAnswers::TimeSales},
    {kMerchKLine, &CQuoteAnswers::KLine},
    {kMarketSnapshot, &CQuoteAnswers::Snapshot},
    {kLinkMerch, &CQuoteAnswers::SingleExtras},
    {kFreeText, &CQuoteAnswers::SingleExtras},
    {kMerchSummary, &CQuoteAnswers::SingleExtras},
    {kOddLot, &CQuoteAnswers::SingleExtras},
    {kBrokerInOut, &CQuoteAnswers::SingleExtras},
    {kRealtimeLevel2, &CQuoteAnswers::Level2},
    {kRegisterPushPrice, &CQuoteAnswers::Register},
    {kRegisterPushLevel2, &CQuoteAnswers::Register},
    {kRegisterPushTick, &CQuoteAnswers::Register},
    {kCancelAttendMerch, &CQuoteAnswers::Cancel},
    {kRealtimeTick, &CQuoteAnswers::RealtimeTick},
    {kRealtimePrice, &CQuoteAnswers::RealtimePrice},
    {kBrokerBuySell, &CQuoteAnswers::BrokerBuySell},
    {kUploadData, &CQuoteAnswers::UserData},
    {kUploadOrgExData, &CQuoteAnswers::UserData},
    {kUserData, &CQuoteAnswers::UserData},
    {kOrgExData, &CQuoteAnswers::UserData},
    {kNetTest, &CQuoteAnswers::NetTest},
    {kFundHold, &CQuoteAnswers::Extension},
  };
  for (uint16_t w = 1000; w <= 1023; ++w)
    m_handlers[w] = &CQuoteAnswers::PlugIn;
  for (uint16_t w = 4000; w <= 4002; ++w)
    m_handlers[w] = &CQuoteAnswers::PlugIn;
  for (uint16_t w = 2000; w <= 2013; ++w)
    m_handlers[w] = &CQuoteAnswers::Extension;
  for (uint16_t w = kMonitorFirst; w <= kMonitorLast; ++w)
    m_handlers[w] = &CQuoteAnswers::Monitor;
}

const T_SimMerch* CQuoteAnswers::Find(int market, const std::string& code) const
{
  return m_market.Catalog().Find(market, code);
}

void CQuoteAnswers::Add(std::vector<T_QuoteOut>& out, uint16_t wire, std::string body, uint8_t direction)
{
  out.push_back({wire, direction, std::move(body)});
}

std::string CQuoteAnswers::ErrorBody(uint32_t code, const std::string& text, int codePage)
{
  // 0 u32 code  4 u32 unused  8 u32 text length (below 260)  12 the text
  std::string bytes = marketsim::PackText(text, codePage, 259);
  std::string body;
  ByteWriter(body).U32(code).U32(0).U32((uint32_t)bytes.size()).Bytes(bytes);
  return body;
}

std::string CQuoteAnswers::KickBody(uint32_t user, uint32_t session, const std::string& reason, int codePage)
{
  // 0 u32 user  4 u32 session  8 u32 product  12 u32 text length (above 0)  16 the text
  std::string bytes = marketsim::EncodeText(reason.empty() ? "kick" : reason, codePage);
  std::string body;
  ByteWriter(body).U32(user).U32(session).U32(1).U32((uint32_t)bytes.size()).Bytes(bytes);
  return body;
}

void CQuoteAnswers::Error(std::vector<T_QuoteOut>& out, uint32_t code, const std::string& text, int codePage)
{
  Add(out, linkwire::kError, ErrorBody(code, text, codePage));
}

std::vector<T_SimKey> CQuoteAnswers::ReadKeys(const T_QuoteRequest& request, size_t recordSize, size_t codeWidth)
{
  // Records {u16 market, text code, ...}, as many as the body holds.
  std::vector<T_SimKey> keys;
  ByteReader in(request.Body);
  while (in.Remaining() >= recordSize)
  {
    const size_t start = in.Position();
    const int market = in.ReadU16();
    const std::string code = marketsim::ReadText(in, request.CodePage, codeWidth);
    in.Seek(start + recordSize);
    keys.push_back({market, code});
  }
  return keys;
}

void CQuoteAnswers::Answer(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  state.CodePage = request.CodePage == 0 ? 0 : 1;
  const auto it = m_handlers.find(request.WireType);
  if (it == m_handlers.end())
  {
    Error(out, kErrUnsupported, "不支持的请求类型 " + std::to_string(request.WireType), state.CodePage);
    return;
  }
  const bool open = request.WireType == linkwire::kAuth || request.WireType == linkwire::kHeart ||
                    request.WireType == linkwire::kNetTest;
  if (m_requireAuth && !state.Authenticated && !open)
  {
    Error(out, kErrNotLoggedIn, "连接未认证", state.CodePage);
    return;
  }
  (this->*(it->second))(state, request, out);
}

void CQuoteAnswers::Heart(T_QuoteSessionState&, const T_QuoteRequest&, std::vector<T_QuoteOut>& out)
{
  std::string body;
  ByteWriter(body).U32(1);
  Add(out, linkwire::kHeart, body);
}

void CQuoteAnswers::Auth(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // 0 u32 user  4 u32 session  8 text 20 name  28 text 20 password  48 u32 auth server  52 u32 product
  // 56 u32 sub-product  60 8 zero bytes
  ByteReader in(request.Body);
  const uint32_t user = in.ReadU32();
  const uint32_t session = in.ReadU32();
  if (!in.Ok() || request.Body.size() < 68)
  {
    Error(out, kErrBadRequest, "认证请求格式错误", state.CodePage);
    return;
  }
  if (m_sessionCheck && !m_sessionCheck(user, session))
  {
    state.Authenticated = false;
    Error(out, kErrAuthFailed, "认证失败, 请重新登录", state.CodePage);
    return;
  }
  state.Authenticated = true;
  state.UserId = user;
  state.Session = session;
  std::string body;
  ByteWriter(body).U32(session).Zeros(8);
  Add(out, linkwire::kAuth, body);
  // The market state follows every login unasked, as an answer under the login's serial (the push direction
  // knows no state record): the terminal asks for it again only once it holds one.
  Add(out, 1008, MarketStateBody());
}

std::string CQuoteAnswers::MarketStateBody() const
{
  // u8 market state: 1 trading, 0 closed.
  std::string body;
  const T_SimQuote q = m_market.Quote(m_market.Catalog().Merchs()[0]);
  ByteWriter(body).U8(q.Traded ? 1 : 0);
  return body;
}

void CQuoteAnswers::MarketInfo(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // Request: 3-byte records {u16 market, u8 breed}. Answer: per market a 3-byte prefix {u16 record length
  // with the prefix, u8 skip flag 0} and the market record:
  //   0 u16 id  2 u8 kind  3 i8 time zone  4 i32 initialisation (seconds)  8 i32 0  12 12 x u32 recent
  //   trading dates  60 text 16 name  76 text 20 English name  96 text 20 short name  116 u16 volume unit
  //   118 u8 session count n  119 n x (i32 open, i32 close) seconds
  std::string body;
  ByteWriter w(body);
  ByteReader in(request.Body);
  while (in.Remaining() >= 3)
  {
    const int id = in.ReadU16();
    in.Skip(1);
    const T_SimMarket* m = CMarketCatalog::FindMarketInfo(id);
    if (!m)
      continue;
    const size_t n = m->Sessions.size();
    w.U16((uint16_t)(3 + 119 + 8 * n)).U8(0);
    w.U16((uint16_t)m->Id).U8((uint8_t)m->Kind).I8(8).I32(m->InitMinute * 60).I32(0);
    std::vector<int64_t> days;
    int64_t day = m_market.CurrentTradingDay(*m);
    for (int i = 0; i < 12; ++i)
    {
      days.push_back(day);
      day = CMarketClock::PrevTradingDay(day);
    }
    std::reverse(days.begin(), days.end());
    for (int64_t d : days)
      w.U32((uint32_t)(d * 86400));
    marketsim::WriteText(w, m->FullName, state.CodePage, 16);
    marketsim::WriteText(w, m->EnName, state.CodePage, 20);
    marketsim::WriteText(w, m->Name, state.CodePage, 20);
    w.U16((uint16_t)m->VolScale).U8((uint8_t)n);
    for (const auto& s : m->Sessions)
      w.I32(s.Open * 60).I32(s.Close * 60);
  }
  Add(out, linkwire::kMarketInfo, body);
}

void CQuoteAnswers::MerchInfo(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // Request: 18-byte records {u16 market, text 16 "-1"}. Answer: one record per merchandise:
  //   0 u16 record length  2 u16 offset of the optional parts (30)  4 u16 market  6 16 bytes code
  //   22 u32 presence bits  26 u32 0; then the parts of the set bits in bit order:
  //   bit 0 second code (16; Hong Kong stocks and warrants), bit 1 name (20), 2 full name (20), 3 traditional name (20), 4 traditional full name (20), 5 English
  //   name (20), 6 English full name (20), 7 decimals (u8), 8 lot size (u32), 9 strike x 10000 (u32),
  //   12 class code (8), 13 type code (8), 15 spread-table code (8), 16 expiry yyyymmdd (u32), 18 underlying
  //   code (16), 20 information flags (u32; 0x100 on the Hong Kong markets 2002 to 2006, whose merchandise the
  //   single-merchandise quote pages take), 19 fundamentals layout (u8; 1 company, 2 bank: Hong Kong stocks)
  std::string body;
  ByteWriter w(body);
  const int cp = state.CodePage;
  for (const T_SimKey& key : ReadKeys(request, 18))
  {
    for (int index : m_market.Catalog().MarketMerchs(key.first))
    {
      const T_SimMerch& m = m_market.Catalog().Merchs()[index];
      uint32_t bits = 0x7E | 1u << 7 | 1u << 8;
      if (m.Strike > 0)
        bits |= 1u << 9;
      if (!m.ClassCode.empty())
        bits |= 1u << 12;
      if (!m.TypeCode.empty())
        bits |= 1u << 13;
      const T_SimMarket* market = CMarketCatalog::FindMarketInfo(m.MarketId);
      const bool hongKong = market && market->IsHongKong();
      if (hongKong)
        bits |= 1u << 15;  // the spread table "1" the spread-table answer serves
      // Hong Kong stocks and warrants carry their gateway code (bit 0): the trading gateway knows them by the
      // same five digits. Indices and the other markets carry none, so the order entry form does not take them.
      const bool tradable = hongKong && m.MarketId != 2005 && !m.Code.empty() &&
                            m.Code.find_first_not_of("0123456789") == std::string::npos;
      if (tradable)
        bits |= 1u;
      // Warrants and bull/bear contracts carry no expiry of their own (it would move their listing day): the
      // list gives each an expiry date one to two years ahead, for the quote pages: the trading day at or before
      // the 28th of its month.
      int expiry = m.Expiry;
      if (expiry <= 0 && (m.MarketId == 2003 || m.MarketId == 2004))
        expiry = CMarketClock::DateOf(
            CMarketClock::TradingDayAtOrBefore(CMarketClock::DayFromDate(2027 + m.Index % 2, 1 + m.Index % 12, 28)));
      if (expiry > 0)
        bits |= 1u << 16;
      if (!m.Underlying.empty())
        bits |= 1u << 18;
      // Bit 19, the fundamentals layout of a Hong Kong stock: 2 for the banks, 1 for the other companies.
      const int financeKind = m.FinanceKind();
      if (financeKind)
        bits |= 1u << 19;
      const uint32_t infoFlags = m.MarketId >= 2002 && m.MarketId <= 2006 ? 0x100u : 0u;
      if (infoFlags)
        bits |= 1u << 20;
      std::string parts;
      ByteWriter p(parts);
      // Two name groups: the display names (bits 2, 4, 6: simplified, traditional, English) that boards and
      // titles show first, and the plain names (bits 1, 3, 5). Both carry the short names: full company names
      // are far wider than a name column and belong to the summary and F10 texts.
      if (bits & 1u)
        marketsim::WriteText(p, m.Code, cp, 16);    // bit 0: the second code
      marketsim::WriteText(p, m.Name, cp, 20);      // bit 1: the plain name
      marketsim::WriteText(p, m.Name, cp, 20);      // bit 2: display name, simplified
      marketsim::WriteText(p, m.NameTw, cp, 20);    // bit 3
      marketsim::WriteText(p, m.NameTw, cp, 20);    // bit 4: display name, traditional
      marketsim::WriteText(p, m.EnName, cp, 20);    // bit 5: English name
      marketsim::WriteText(p, m.EnName, cp, 20);    // bit 6: display name, English
      p.U8((uint8_t)m.Decimals).U32((uint32_t)m.LotSize);
      if (bits & (1u << 9))
        p.U32((uint32_t)std::lround((double)m.Strike * 10000));
      if (bits & (1u << 12))
        marketsim::WriteText(p, m.ClassCode, cp, 8);
      if (bits & (1u << 13))
        marketsim::WriteText(p, m.TypeCode, cp, 8);
      if (bits & (1u << 15))
        marketsim::WriteText(p, "1", cp, 8);
      if (bits & (1u << 16))
        p.U32((uint32_t)expiry);
      if (bits & (1u << 18))
        marketsim::WriteText(p, m.Underlying, cp, 16);
      if (bits & (1u << 19))
        p.U8((uint8_t)financeKind);
      if (bits & (1u << 20))
        p.U32(infoFlags);
      w.U16((uint16_t)(30 + parts.size())).U16(30).U16((uint16_t)m.MarketId);
      marketsim::WriteText(w, m.Code, cp, 16);
      w.U32(bits).U32(0).Bytes(parts);
    }
  }
  Add(out, linkwire::kMerchInfo, body);
}

void CQuoteAnswers::Broker(T_QuoteSessionState&, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // 0 u16 breed  2 u16 market  4 u32 reserved  8 16 zero bytes  24 u32 length  28 the broker list (XML)
  ByteReader in(request.Body);
  const uint16_t breed = in.ReadU16();
  const uint16_t market = in.ReadU16();
  const std::string& xml = m_files.BrokerList();
  std::string body;
  ByteWriter(body).U16(breed).U16(market).U32(0).Zeros(16).U32((uint32_t)xml.size()).Bytes(xml);
  Add(out, linkwire::kBroker, body);
}

void CQuoteAnswers::PublicFile(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // Request: 0 u16 market  2 text 16 code  18 u8 kind  19 u32 CRC of the client's copy.
  // Answer: 0 u16 market  2 text 16 code  18 u8 kind  19 u32 CRC  23 u32 length  27 the file; no file
  // (length 0) when the client's copy is current.
  ByteReader in(request.Body);
  const int market = in.ReadU16();
  const std::string code = marketsim::ReadText(in, request.CodePage, 16);
  const uint8_t kind = in.ReadU8();
  const uint32_t crc = in.ReadU32();
  if (!in.Ok() || kind > 1)
  {
    Error(out, kErrBadRequest, "文件请求格式错误", state.CodePage);
    return;
  }
  const T_SimMerch* merch = Find(market, code);
  if (!merch)
  {
    Error(out, kErrUnknownMerch, "商品不存在 " + code, state.CodePage);
    return;
  }
  const std::string file = kind == 0 ? m_files.WeightFile(*merch) : m_files.FinanceFile(*merch);
  const uint32_t fileCrc = platform::Crc32(file);
  const bool current = crc != 0 && crc == fileCrc;
  std::string body;
  ByteWriter w(body);
  w.U16((uint16_t)market);
  marketsim::WriteText(w, merch->Code, state.CodePage, 16);
  w.U8(kind).U32(fileCrc).U32(current ? 0 : (uint32_t)file.size());
  if (!current)
    w.Bytes(file);
  Add(out, linkwire::kPublicFile, body);
}

void CQuoteAnswers::BlockFile(T_QuoteSessionState&, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // Request: u32 CRC of the client's file. Answer: 0 u32 unused  4 u32 length  8 the file followed by two
  // zero bytes; length 0 when the client's file is current.
  ByteReader in(request.Body);
  const uint32_t crc = in.ReadU32();
  const std::string& file = m_files.BlockFile();
  m_lastBlockFileCrc = crc;
  ++m_blockFileRequests;
  std::string body;
  ByteWriter w(body);
  w.U32(0);
  if (crc != 0 && crc == platform::Crc32(file))
  {
    w.U32(0);
    ++m_blockFileCurrent;
  }
  else
    w.U32((uint32_t)file.size() + 2).Bytes(file).U16(0);
  Add(out, linkwire::kLogicBlockFile, body);
}

void CQuoteAnswers::SpreadTable(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // 0 u16 market  2 16 zero bytes  18 u16 tables n; per table: 0 u16 unused  2 text 16 table id  18 u32
  // start (price x 1000)  22 u16 steps m; m x (u32 upper bound x 1000, u32 step x 1000)
  ByteReader in(request.Body);
  const uint16_t market = in.ReadU16();
  static const uint32_t kHk[][2] = {{250, 1},      {500, 5},       {10000, 10},     {20000, 20},
                                    {100000, 50},  {200000, 100},  {500000, 200},   {1000000, 500},
                                    {2000000, 1000}, {5000000, 2000}, {9995000, 5000}};
  std::string body;
  ByteWriter w(body);
  w.U16(market).Zeros(16).U16(1);
  w.U16(0);
  marketsim::WriteText(w, "1", state.CodePage, 16);
  w.U32(10).U16((uint16_t)(sizeof(kHk) / sizeof(kHk[0])));
  for (const auto& band : kHk)
    w.U32(band[0]).U32(band[1]);
  Add(out, linkwire::kSpreatTable, body);
}

void CQuoteAnswers::AhList(T_QuoteSessionState&, const T_QuoteRequest&, std::vector<T_QuoteOut>& out)
{
  // The whole body is the A/H pair list, an 8-bit (UTF-8) XML text.
  Add(out, linkwire::kAHsym, m_files.AhList());
}

double CQuoteAnswers::SortValue(const T_SimMerch& merch, const T_SimQuote& q, int sort)
{
  if (sort >= 32 && sort <= 44)
    return FinanceSortValue(merch, q, sort);
  if (sort >= 125 && sort <= 127)
    return q.Traded ? TickExTurnover(q, sort) : -1e30;
  if (sort == 132 || sort == 133)
  {
    // The short- and mid-line signals: a strength of 0-999 fixed per merchandise and signal for the run, so
    // both directions and both signals give distinct orders.
    if (!q.Traded)
      return -1e30;
    return (double)(HashOf(m_market.Catalog().Seed(), (uint64_t)merch.Index, sort == 132 ? 0x534C53 : 0x4D4C53) % 1000);
  }
  if (sort >= 101 && sort <= 134)
  {
    // The big-order kinds: 101-118 the record's values 0-17, 119-122 net amounts by size, 123-124 the totals,
    // 128-131 trades, amount and shares per trade, buy ratio; 134 the extra-large net buy volume.
    if (!q.Traded)
      return -1e30;
    const std::array<double, 28> f = TickExFigures(merch, q, q.VolTotal, q.Amount, false);
    if (sort <= 118)
      return f[(size_t)(sort - 101)];
    if (sort <= 122)
      return f[(size_t)(10 + 2 * (sort - 119))] - f[(size_t)(11 + 2 * (sort - 119))];
    switch (sort)
    {
    case 123: return f[18];
    case 124: return f[19];
    case 128: return f[26];
    case 129: return f[20];
    case 130: return f[21];
    case 131: return f[27];
    case 134: return f[0] - f[1];
    default: return 0;
    }
  }
  if (sort == 70 || sort == 71)
  {
    // Leverage and premium of the warrant finance files (word 2, bits 14 and 15); untraded rows go last as
    // for the other fields.
    if (!q.Traded)
      return -1e30;
    if (merch.MarketId != 2003 && merch.MarketId != 2004)
      return 0;
    const uint64_t h = HashOf(m_market.Catalog().Seed(), (uint64_t)merch.Index, 0x464E43);
    return sort == 70 ? 5 + (double)(h % 100) / 10 : (double)(h % 300) / 10;
  }
  const double ref = q.PrevClose > 0 ? q.PrevClose : 1;
  const double bidVol = q.Levels > 0 ? q.Bid[0].Volume + q.Bid[1].Volume + q.Bid[2].Volume + q.Bid[3].Volume + q.Bid[4].Volume : 0;
  const double askVol = q.Levels > 0 ? q.Ask[0].Volume + q.Ask[1].Volume + q.Ask[2].Volume + q.Ask[3].Volume + q.Ask[4].Volume : 0;
  if (!q.Traded && sort != 11)
    return -1e30;
  switch (sort)
  {
  case 0: return (q.New - ref) / ref;
  case 1: return q.New - ref;
  case 2: return q.Speed;
  case 3: return q.New;
  case 4: return q.Avg;
  case 6: return q.VolCur;
  case 7: return q.BuyPrice;
  case 8: return q.SellPrice;
  case 9: return q.VolTotal;
  case 10: return q.Open;
  case 11: return q.PrevClose;
  case 12: return q.High;
  case 13: return q.Low;
  case 14: return q.Amount;
  case 15: return (q.High - q.Low) / ref;
  case 16: return q.VolRate;
  case 17: return bidVol + askVol > 0 ? (bidVol - askVol) / (bidVol + askVol) : 0;
  case 18: return bidVol - askVol;
  case 19: return q.BuyVol;
  case 20: return q.SellVol;
  case 21: return q.SellVol > 0 ? q.BuyVol / q.SellVol : 0;
  case 24: return q.PrevSettle;
  case 25: return q.Hold;
  case 27: return q.HoldCur;
  case 28: return q.CapitalFlow;
  case 29: return q.PE;
  case 30: return q.Turnover;
  case 31: return RelativeStrength(merch, q);
  default: return (q.New - ref) / ref;
  }
}

double CQuoteAnswers::RelativeStrength(const T_SimMerch& merch, const T_SimQuote& q)
{
  // The change against the exchange's index, as the terminal computes it: the composite index for
  // markets of report type 0, the Shenzhen composite for mainland stocks, nothing for the others.
  const T_SimMarket* market = CMarketCatalog::FindMarketInfo(merch.MarketId);
  if (!market || (market->Kind != 0 && market->Kind != 1))
    return 0;
  const T_SimMerch* index = market->Kind == 0 ? m_market.Catalog().Find(0, "000001") : m_market.Catalog().Find(1000, "399106");
  if (!index)
    return 0;
  const T_SimQuote iq = m_market.Quote(*index);
  auto change = [](const T_SimQuote& x) { return x.PrevClose != 0 ? (x.New - x.PrevClose) / x.PrevClose : 0.0; };
  return change(q) - change(iq);
}

double CQuoteAnswers::FinanceSortValue(const T_SimMerch& merch, const T_SimQuote& q, int sort)
{
  // The values of the finance records this server sends, in the order of the report's finance columns.
  const double eps = m_market.Eps(merch);
  const double shares = merch.Shares > 0 ? merch.Shares : 1e8;
  const double nav = merch.BasePrice * 0.4;
  const double price = q.Traded ? q.New : q.PrevClose;
  const uint64_t h = HashOf(m_market.Catalog().Seed(), (uint64_t)merch.Index, 0x464E43);
  switch (sort)
  {
  case 32: return shares;
  case 33: return shares * 0.7;
  case 34: return shares * nav * 2.2;
  case 35: return shares * nav * 0.6;
  case 36: return nav * 0.3;
  case 37: return shares * eps * 1.4;
  case 38: return nav * 0.25;
  case 39: return eps;
  case 40: return nav;
  case 41: return nav * 0.98;
  case 42: return 45 + (double)(h % 300) / 10;
  case 43: return price * shares * 0.7;
  default: return price * shares;
  }
}

std::vector<int> CQuoteAnswers::SortedPage(const std::vector<int>& members, int sort, bool desc)
{
  std::vector<std::pair<double, int>> rows;
  rows.reserve(members.size());
  for (int index : members)
  {
    const T_SimMerch& m = m_market.Catalog().Merchs()[index];
    rows.push_back({SortValue(m, m_market.Quote(m), sort), index});
  }
  // Rows without a trade today go last in both directions.
  std::stable_sort(rows.begin(), rows.end(), [desc](const auto& a, const auto& b) {
    const bool untradedA = a.first <= -1e30, untradedB = b.first <= -1e30;
    if (untradedA != untradedB)
      return untradedB;
    return desc ? a.first > b.first : a.first < b.first;
  });
  std::vector<int> sorted;
  for (const auto& r : rows)
    sorted.push_back(r.second);
  return sorted;
}

void CQuoteAnswers::Report(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // Request: 0 u16 market (block for 154)  2 u8 sort  3 u8 descending  4 u32 first row  8 u32 rows.
  // Answer: 0 u16 market or block  2 u8 sort  3 u8 descending  4 u32 first row  8 u32 rows in all;
  // then the page's merchandise keys (18 bytes each).
  ByteReader in(request.Body);
  const uint16_t id = in.ReadU16();
  const uint8_t sort = in.ReadU8();
  const uint8_t desc = in.ReadU8();
  const uint32_t start = in.ReadU32();
  const uint32_t count = in.ReadU32();
  if (!in.Ok())
  {
    Error(out, kErrBadRequest, "报价表请求格式错误", state.CodePage);
    return;
  }
  std::vector<int> members;
  if (request.WireType == linkwire::kBlockReport)
  {
    // Block -1 is the terminal's default block, the A shares of both exchanges.
    const T_SimBlock* block = (int16_t)id == -1 ? m_files.FindBlock(7000) : m_files.FindBlock((int16_t)id);
    if (block)
      members = block->Members;
  }
  else
    members = m_market.Catalog().MarketMerchs(id);
  const std::vector<int> sorted = SortedPage(members, sort, desc != 0);
  std::string body;
  ByteWriter w(body);
  w.U16(id).U8(sort).U8(desc ? 1 : 0).U32(start).U32((uint32_t)sorted.size());
  for (size_t i = start; i < sorted.size() && i < (size_t)start + count; ++i)
  {
    const T_SimMerch& m = m_market.Catalog().Merchs()[sorted[i]];
    marketsim::WriteMerchKey(w, m.MarketId, m.Code, state.CodePage);
  }
  Add(out, request.WireType, body);
}

void CQuoteAnswers::KLine(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // Request: 0 u16 period code  2 u16 market  4 text 16 code  20 u8 range  21 u32 start  25 u32 end or
  // count. Answer: 0 u16 market  2 text 16 code  18 u32 period code  22 8 zero bytes  30 u32 0; then
  // the bars (40 bytes each) in time order.
  ByteReader in(request.Body);
  const uint16_t period = in.ReadU16();
  const int market = in.ReadU16();
  const std::string code = marketsim::ReadText(in, request.CodePage, 16);
  const uint8_t range = in.ReadU8();
  const int64_t start = (int64_t)in.ReadU32();
  const uint32_t last = in.ReadU32();
  const T_SimMerch* merch = Find(market, code);
  if (!in.Ok() || range > 2 ||
      (period != kPeriodMinute && period != kPeriodFive && period != kPeriodSixty && period != kPeriodDay &&
       period != kPeriodMonth))
  {
    Error(out, kErrBadRequest, "K线请求格式错误", state.CodePage);
    return;
  }
  if (!merch)
  {
    Error(out, kErrUnknownMerch, "商品不存在 " + code, state.CodePage);
    return;
  }
  const T_SimMarket& m = *CMarketCatalog::FindMarketInfo(market);
  const int64_t nowMs = m_market.Clock().NowMs();
  const int64_t now = CMarketClock::FloorDiv(nowMs, 1000);
  const int64_t today = m_market.TradingDayOf(m, now);
  const int64_t anchor = start <= 0 || start > now ? now : start;
  const size_t count = std::min<size_t>(range == kRangeTime ? kMaxKLines : last, kMaxKLines);
  std::vector<T_SimBar> bars;
  if (period == kPeriodDay || period == kPeriodMonth)
  {
    auto series = [&](int64_t from, int64_t to) {
      return period == kPeriodDay ? m_market.DayBars(*merch, from, to, nowMs) : m_market.MonthBars(*merch, from, to, nowMs);
    };
    if (range == kRangeTime)
    {
      // A range that begins before the history begins at the history start; more bars than an answer carries
      // keeps the newest of the range.
      const int64_t firstDay = std::max(CMarketClock::DayOf(start), m_market.HistoryStartDay());
      for (const T_SimBar& b : series(firstDay, CMarketClock::DayOf((int64_t)last)))
      {
        if (b.Time >= (start / 86400) * 86400 && b.Time <= (int64_t)last)
          bars.push_back(b);
      }
      if (bars.size() > kMaxKLines)
        bars.erase(bars.begin(), bars.begin() + (long)(bars.size() - kMaxKLines));
    }
    else if (range == kRangeBackward)
    {
      // A day's bar does not depend on the days before it: only a span that holds the count asked is built, one
      // twice as long while it holds fewer and the history goes further back (a whole history of every one of
      // hundreds of merchandise would hold the server up for minutes).
      const int64_t anchorDay = CMarketClock::DayOf(anchor);
      const int64_t historyStart = m_market.HistoryStartDay();
      int64_t span = period == kPeriodDay ? (int64_t)count * 3 / 2 + 30 : (int64_t)count * 31 + 62;
      std::vector<T_SimBar> all;
      for (;;)
      {
        const int64_t from = std::max(historyStart, anchorDay - span);
        all = series(from, anchorDay);
        if (all.size() >= count || from == historyStart)
          break;
        span *= 2;
      }
      const size_t from = all.size() > count ? all.size() - count : 0;
      bars.assign(all.begin() + (long)from, all.end());
    }
    else
    {
      const int64_t first = period == kPeriodMonth ? CMarketClock::DayOf(anchor) - 31 : CMarketClock::DayOf(anchor);
      for (const T_SimBar& b : series(first, today))
      {
        if (bars.size() >= count)
          break;
        if (period == kPeriodDay ? b.Time >= (anchor / 86400) * 86400
                                 : CMarketClock::DateOf(CMarketClock::DayOf(b.Time)) / 100 >=
                                     CMarketClock::DateOf(CMarketClock::DayOf(anchor)) / 100)
          bars.push_back(b);
      }
    }
  }
  else
  {
    const int minutes = period == kPeriodMinute ? 1 : (period == kPeriodFive ? 5 : 60);
    if (range == kRangeTime)
    {
      // Walked back from the range's end (a range from 1970 still brings the newest bars), never before the
      // history start, until an answer's worth of bars is held; the newest of them are kept.
      const int64_t firstDay = std::max(CMarketClock::DayOf(start), m_market.HistoryStartDay());
      std::vector<std::vector<T_SimBar>> days;
      size_t have = 0;
      for (int64_t day = std::min(CMarketClock::DayOf((int64_t)last), today); day >= firstDay && have < kMaxKLines; --day)
      {
        if (!CMarketClock::IsTradingDay(day))
          continue;
        std::vector<T_SimBar> list;
        for (const T_SimBar& b : m_market.MinuteBars(*merch, day, minutes, nowMs))
        {
          if (b.Time >= start && b.Time <= (int64_t)last)
            list.push_back(b);
        }
        have += list.size();
        days.push_back(std::move(list));
      }
      for (auto it = days.rbegin(); it != days.rend(); ++it)
        bars.insert(bars.end(), it->begin(), it->end());
      if (bars.size() > kMaxKLines)
        bars.erase(bars.begin(), bars.begin() + (long)(bars.size() - kMaxKLines));
    }
    else if (range == kRangeBackward)
    {
      int64_t day = std::min(CMarketClock::DayOf(anchor), today);
      std::vector<std::vector<T_SimBar>> days;
      size_t have = 0;
      for (int n = 0; have < count && n < 400 && day >= m_market.HistoryStartDay(); ++n)
      {
        if (CMarketClock::IsTradingDay(day))
        {
          std::vector<T_SimBar> list;
          for (const T_SimBar& b : m_market.MinuteBars(*merch, day, minutes, nowMs))
          {
            if (b.Time <= anchor)
              list.push_back(b);
          }
          have += list.size();
          days.push_back(std::move(list));
        }
        --day;
      }
      for (auto it = days.rbegin(); it != days.rend(); ++it)
        bars.insert(bars.end(), it->begin(), it->end());
      if (bars.size() > count)
        bars.erase(bars.begin(), bars.begin() + (long)(bars.size() - count));
    }
    else
    {
      for (int64_t day = CMarketClock::DayOf(anchor); day <= today && bars.size() < count; ++day)
      {
        for (const T_SimBar& b : m_market.MinuteBars(*merch, day, minutes, nowMs))
        {
          if (b.Time >= anchor && bars.size() < count)
            bars.push_back(b);
        }
      }
    }
  }
  std::string body;
  ByteWriter w(body);
  w.U16((uint16_t)market);
  marketsim::WriteText(w, merch->Code, state.CodePage, 16);
  w.U32(period).Zeros(8).U32(0);
  for (const T_SimBar& b : bars)
    marketsim::WriteKLine(w, b);
  Add(out, linkwire::kMerchKLine, body);
}

void CQuoteAnswers::TimeSales(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // Request: 0 u8 7  1 u16 market  3 text 16 code  19 u8 range  20 u32 start  24 u32 end or count.
  // Answer: 0 u16 market  2 text 16 code  18 8 zero bytes  26 u32 0; then 24-byte ticks in time order.
  ByteReader in(request.Body);
  in.Skip(1);
  const int market = in.ReadU16();
  const std::string code = marketsim::ReadText(in, request.CodePage, 16);
  const uint8_t range = in.ReadU8();
  const int64_t start = (int64_t)in.ReadU32();
  const uint32_t last = in.ReadU32();
  const T_SimMerch* merch = Find(market, code);
  if (!in.Ok() || range > 2)
  {
    Error(out, kErrBadRequest, "分笔请求格式错误", state.CodePage);
    return;
  }
  if (!merch)
  {
    Error(out, kErrUnknownMerch, "商品不存在 " + code, state.CodePage);
    return;
  }
  const T_SimMarket& m = *CMarketCatalog::FindMarketInfo(market);
  const int64_t nowMs = m_market.Clock().NowMs();
  const int64_t now = CMarketClock::FloorDiv(nowMs, 1000);
  const int64_t today = m_market.TradingDayOf(m, now);
  const int64_t anchor = start <= 0 || start > now ? now : start;
  const size_t count = std::min<size_t>(range == kRangeTime ? kMaxTicks : last, kMaxTicks);
  std::vector<T_SimTick> ticks;
  if (range == kRangeTime)
  {
    for (int64_t day = CMarketClock::DayOf(start); day <= std::min(today, CMarketClock::DayOf((int64_t)last)) &&
                                                  ticks.size() < kMaxTicks;
         ++day)
    {
      for (const T_SimTick& t : m_market.Ticks(*merch, day, start * 1000, (int64_t)last * 1000 + 999, nowMs))
      {
        if (ticks.size() < kMaxTicks)
          ticks.push_back(t);
      }
    }
  }
  else if (range == kRangeBackward)
  {
    int64_t day = std::min(CMarketClock::DayOf(anchor), today);
    for (int n = 0; ticks.size() < count && n < 30; ++n, day = CMarketClock::PrevTradingDay(day))
    {
      auto list = m_market.Ticks(*merch, day, day * 86400000, anchor * 1000 + 999, nowMs);
      ticks.insert(ticks.begin(), list.begin(), list.end());
    }
    if (ticks.size() > count)
      ticks.erase(ticks.begin(), ticks.begin() + (long)(ticks.size() - count));
  }
  else
  {
    for (int64_t day = CMarketClock::DayOf(anchor); day <= today && ticks.size() < count; ++day)
    {
      for (const T_SimTick& t : m_market.Ticks(*merch, day, anchor * 1000, day * 86400000 + 86399999, nowMs))
      {
        if (ticks.size() < count)
          ticks.push_back(t);
      }
    }
  }
  std::string body;
  ByteWriter w(body);
  w.U16((uint16_t)market);
  marketsim::WriteText(w, merch->Code, state.CodePage, 16);
  w.Zeros(8).U32(0);
  for (size_t i = 0; i < ticks.size(); ++i)
  {
    const int seq = i > 0 && ticks[i].TimeMs == ticks[i - 1].TimeMs ? 1 : 0;
    marketsim::WriteTick(w, ticks[i], seq);
  }
  Add(out, linkwire::kMerchTimeSales, body);
}

void CQuoteAnswers::Snapshot(T_QuoteSessionState&, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // Request: u16 market. Answer: 6-byte records {u16 market, u16 rising, u16 falling}; an index market's
  // answer counts the stock markets of its breed.
  ByteReader in(request.Body);
  const int id = in.ReadU16();
  const T_SimMarket* market = CMarketCatalog::FindMarketInfo(id);
  std::string body;
  ByteWriter w(body);
  if (market)
  {
    std::vector<int> counted;
    if (market->IsIndexMarket())
    {
      for (const auto& m : CMarketCatalog::Markets())
      {
        if (m.Breed == market->Breed && (m.Kind == 1 || m.Kind == 4))
          counted.push_back(m.Id);
      }
    }
    else
      counted.push_back(id);
    uint32_t rise = 0, fall = 0;
    for (int mid : counted)
    {
      for (int index : m_market.Catalog().MarketMerchs(mid))
      {
        const T_SimQuote q = m_market.Quote(m_market.Catalog().Merchs()[index]);
        if (q.Traded && q.New > q.PrevClose)
          ++rise;
        else if (q.Traded && q.New < q.PrevClose)
          ++fall;
      }
    }
    w.U16((uint16_t)id).U16((uint16_t)std::min<uint32_t>(rise, 65535)).U16((uint16_t)std::min<uint32_t>(fall, 65535));
  }
  Add(out, linkwire::kMarketSnapshot, body);
}

std::vector<CQuoteAnswers::T_SimBrokerPeriod> CQuoteAnswers::BrokerInOutPeriods(const T_SimMerch& merch)
{
  // The merchandise trades with brokers of its own, drawn once per merchandise, each named by one of its seats
  // (the numbers queues and the broker list use). Every trade of the day so far gives one buy to one of them and
  // one sell to another, so the day's counts grow as trades come; each day before the current one adds its
  // own trades the same way to the five- and twenty-day periods (a whole day's, so five days hold about five
  // times a day).
  constexpr int kBrokers = 12;
  CSimRandom pick(HashOf(m_market.Catalog().Seed(), (uint64_t)merch.Index, 0x42494F));
  std::vector<int> seats;
  while ((int)seats.size() < kBrokers)
  {
    const int broker = 1 + (int)pick.Below(CSyntheticMarket::BrokerCount());
    const int seat = CSyntheticMarket::BrokerSeat(broker, (int)pick.Below(4));
    bool taken = false;
    for (int s : seats)
      taken = taken || s / 10 == seat / 10;
    if (!taken)
      seats.push_back(seat);
  }
  const T_SimMarket& m = *CMarketCatalog::FindMarketInfo(merch.MarketId);
  const int64_t nowMs = m_market.Clock().NowMs();
  const int64_t today = m_market.TradingDayOf(m, CMarketClock::FloorDiv(nowMs, 1000));
  std::vector<uint32_t> buys(kBrokers), sells(kBrokers);
  const auto ticks = m_market.Ticks(merch, today, today * 86400000, nowMs, nowMs);
  for (size_t j = 0; j < ticks.size(); ++j)
  {
    const uint64_t h = HashOf((uint64_t)merch.Index, (uint64_t)ticks[j].TimeMs, j, 0x545244);
    buys[h % kBrokers]++;
    sells[(h >> 16) % kBrokers]++;
  }
  std::vector<T_SimBrokerPeriod> periods;
  int64_t day = today;
  for (int kind = 1, days = 1; kind <= 3; ++kind)
  {
    const int until = kind == 1 ? 1 : kind == 2 ? 5 : 20;
    for (; days < until; ++days)
    {
      day = CMarketClock::PrevTradingDay(day);
      const size_t trades = m_market.DayTradeCount(merch, day);
      for (size_t j = 0; j < trades; ++j)
      {
        const uint64_t h = HashOf((uint64_t)merch.Index, (uint64_t)day, j, 0x504153);
        buys[h % kBrokers]++;
        sells[(h >> 16) % kBrokers]++;
      }
    }
    T_SimBrokerPeriod period;
    period.Kind = kind;
    for (int b = 0; b < kBrokers; ++b)
      if (buys[b] + sells[b] > 0)
        period.Brokers.push_back({seats[b], buys[b], sells[b]});
    // The server's ranking: most trades first.
    std::stable_sort(period.Brokers.begin(), period.Brokers.end(), [](const T_SimBrokerCount& a, const T_SimBrokerCount& b) {
      return a.Buys + a.Sells > b.Buys + b.Sells;
    });
    if (period.Brokers.size() > 10)
      period.Brokers.resize(10);
    periods.push_back(std::move(period));
  }
  return periods;
}

void CQuoteAnswers::SingleExtras(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // Requests of 34 bytes: 0 u16 market  2 text 16 code  18 16 zero bytes.
  ByteReader in(request.Body);
  const int market = in.ReadU16();
  const std::string code = marketsim::ReadText(in, request.CodePage, 16);
  const T_SimMerch* merch = Find(market, code);
  if (!in.Ok() || !merch)
  {
    Error(out, kErrUnknownMerch, "商品不存在 " + code, state.CodePage);
    return;
  }
  const int cp = state.CodePage;
  const T_SimQuote q = m_market.Quote(*merch);
  CSimRandom rng(HashOf(m_market.Catalog().Seed(), (uint64_t)merch->Index, (uint64_t)(q.TimeMs / 60000), 0x455854));
  std::string body;
  ByteWriter w(body);
  const double seconds = (double)(q.TimeMs / 1000);
  switch (request.WireType)
  {
  case linkwire::kOddLot:
  {
    // 0 u16 unused  2 u32 market  6 text 16 code  22 f64 time  30 i16 0  32 16 zero bytes  48 u8 buy
    // count  49 u8 sell count; 8-byte entries {u16 shares, u16 orders, u32 price x 1000}
    const int buys = 1 + rng.Below(5), sells = 1 + rng.Below(5);
    w.U16(0).U32((uint32_t)market);
    marketsim::WriteText(w, merch->Code, cp, 16);
    w.F64(seconds).I16(0).Zeros(16).U8((uint8_t)buys).U8((uint8_t)sells);
    const double price = q.Traded ? q.New : q.PrevClose;
    for (int i = 0; i < buys + sells; ++i)
    {
      const double p = i < buys ? price * (1 - 0.005 * (i + 1)) : price * (1 + 0.005 * (i - buys + 1));
      w.U16((uint16_t)(10 + rng.Below(merch->LotSize > 10 ? merch->LotSize - 10 : 10)))
        .U16((uint16_t)(1 + rng.Below(9)))
        .U32((uint32_t)std::lround(p * 1000));
    }
    break;
  }
  case linkwire::kLinkMerch:
  {
    // 0 u16 market  2 text 16 code  18 16 zero bytes  34 u16 count; merchandise keys
    // A stock or index lists its derivatives; a derivative lists its underlying first, then the underlying's
    // other derivatives. Every one is listed: the quote pages page long lists.
    std::vector<const T_SimMerch*> linked;
    const T_SimMerch* base = merch;
    if (!merch->Underlying.empty())
    {
      if (const T_SimMerch* underlying = m_market.Catalog().Find(merch->UnderlyingMarket, merch->Underlying))
      {
        linked.push_back(underlying);
        base = underlying;
      }
    }
    for (const T_SimMerch& other : m_market.Catalog().Merchs())
    {
      if (&other != merch && other.Underlying == base->Code && other.UnderlyingMarket == base->MarketId)
        linked.push_back(&other);
    }
    for (const auto& [a, h] : m_market.Catalog().AhPairs())
    {
      if (a == merch->Index)
        linked.push_back(&m_market.Catalog().Merchs()[h]);
      if (h == merch->Index)
        linked.push_back(&m_market.Catalog().Merchs()[a]);
    }
    w.U16((uint16_t)market);
    marketsim::WriteText(w, merch->Code, cp, 16);
    w.Zeros(16).U16((uint16_t)linked.size());
    for (const T_SimMerch* l : linked)
      marketsim::WriteMerchKey(w, l->MarketId, l->Code, cp);
    break;
  }
  case linkwire::kFreeText:
  {
    // 0 u16 market  2 text 16 code  18 f64 time  26 i16 0  28 u32 text length; the text
    const std::string text = marketsim::EncodeText(merch->Name + " 今日成交活跃, 暂无停牌或除权信息.", cp);
    w.U16((uint16_t)market);
    marketsim::WriteText(w, merch->Code, cp, 16);
    w.F64(seconds).I16(0).U32((uint32_t)text.size()).Bytes(text);
    break;
  }
  case linkwire::kMerchSummary:
  {
    // 0 u16 market  2 text 16 code  18 16 zero bytes  34 u32 text length; the text
    const std::string text = marketsim::EncodeText(merch->FullName + " (" + merch->EnName + ") 每手" +
                                                     std::to_string(merch->LotSize) + "股.", cp);
    w.U16((uint16_t)market);
    marketsim::WriteText(w, merch->Code, cp, 16);
    w.Zeros(16).U32((uint32_t)text.size()).Bytes(text);
    break;
  }
  case linkwire::kBrokerInOut:
  {
    // 0 u16 market  2 text 16 code  18 16 zero bytes  34 u8 groups; per group: 0 u16 unused  2 u8 kind
    // 3 u16 items  5 16 zero bytes; items of 10 bytes {u16 broker seat, u32 buys, u32 sells}
    w.U16((uint16_t)market);
    marketsim::WriteText(w, merch->Code, cp, 16);
    w.Zeros(16).U8(3);
    for (const auto& period : BrokerInOutPeriods(*merch))
    {
      w.U16(0).U8((uint8_t)period.Kind).U16((uint16_t)period.Brokers.size()).Zeros(16);
      for (const T_SimBrokerCount& b : period.Brokers)
        w.U16((uint16_t)b.Seat).U32(b.Buys).U32(b.Sells);
    }
    break;
  }
  default: break;
  }
  Add(out, request.WireType, body);
}

void CQuoteAnswers::Level2(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // Request: 0 u16 market  2 text 16 code. Answer: the 45-byte head (0 u16 record length  2 u16 market
  // 4 text 16 code  20 u32 seconds  24 u16 milliseconds  26 16 zero bytes  42 u8 side flags  43 u8 buy
  // count  44 u8 sell count), then the buy entries and the sell entries {u16 value, u8 type}.
  const auto keys = ReadKeys(request, 18);
  const T_SimMerch* merch = keys.empty() ? nullptr : Find(keys[0].first, keys[0].second);
  if (!merch)
  {
    Error(out, kErrUnknownMerch, "商品不存在", state.CodePage);
    return;
  }
  const int64_t nowMs = m_market.Clock().NowMs();
  const auto buy = m_market.BrokerQueue(*merch, 0, nowMs);
  const auto sell = m_market.BrokerQueue(*merch, 1, nowMs);
  std::string body;
  ByteWriter w(body);
  w.U16((uint16_t)(45 + 3 * (buy.size() + sell.size()))).U16((uint16_t)merch->MarketId);
  marketsim::WriteText(w, merch->Code, state.CodePage, 16);
  w.U32((uint32_t)(nowMs / 1000)).U16((uint16_t)(nowMs % 1000)).Zeros(16).U8(3).U8((uint8_t)buy.size()).U8((uint8_t)sell.size());
  for (const auto& side : {buy, sell})
  {
    for (const T_SimBrokerNode& n : side)
      w.U16((uint16_t)n.Value).U8((uint8_t)n.Type);
  }
  Add(out, linkwire::kRealtimeLevel2, body);
}

void CQuoteAnswers::Register(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // Records {u16 market, text 16 code} (19 bytes with a trailing byte for ticks); each registration
  // replaces that kind's set. An empty body registers nothing.
  const bool ticks = request.WireType == linkwire::kRegisterPushTick;
  std::set<T_SimKey>& set = request.WireType == linkwire::kRegisterPushPrice ? state.Prices
                            : ticks                                         ? state.Ticks
                                                                            : state.Level2;
  set.clear();
  for (const T_SimKey& key : ReadKeys(request, ticks ? 19 : 18))
  {
    const T_SimMerch* merch = Find(key.first, key.second);
    if (!merch)
      continue;
    const T_SimKey canonical{merch->MarketId, merch->Code};
    set.insert(canonical);
    // Ticks are pushed from now on; prices start with a complete quote.
    if (ticks && !state.LastTickMs.count(canonical))
      state.LastTickMs[canonical] = m_market.Clock().NowMs();
    if (!ticks)
      state.LastQuote.erase(canonical);
  }
  std::string body;
  ByteWriter(body).U32((uint32_t)set.size());
  Add(out, request.WireType, body);
}

void CQuoteAnswers::Cancel(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // 19-byte records {u16 market, text 16 code, u8 kinds}: 2 prices, 1 ticks, 4 level 2.
  ByteReader in(request.Body);
  while (in.Remaining() >= 19)
  {
    const int market = in.ReadU16();
    std::string code = marketsim::ReadText(in, request.CodePage, 16);
    const uint8_t kinds = in.ReadU8();
    if (const T_SimMerch* m = Find(market, code))
      code = m->Code;
    const T_SimKey key{market, code};
    if (kinds & 2)
      state.Prices.erase(key);
    if (kinds & 1)
      state.Ticks.erase(key);
    if (kinds & 4)
      state.Level2.erase(key);
  }
  std::string body;
  ByteWriter(body).U32(0);
  Add(out, linkwire::kCancelAttendMerch, body);
}

void CQuoteAnswers::AddQuote(ByteWriter& w, const T_SimMerch& merch, const T_SimQuote& q, int codePage)
{
  const T_SimMarket* m = CMarketCatalog::FindMarketInfo(merch.MarketId);
  // A contract that has not traded yet today still has the open interest its last day ended with.
  uint64_t fields = EPF_Status | EPF_PrevClose | (m && m->IsFutures() ? (uint64_t)EPF_GrossOI : 0);
  if (q.Traded)
  {
    fields = marketsim::EPF_All;
    if (!m || !m->IsFutures())
      fields &= ~(uint64_t)(EPF_Settle | EPF_PrevSettle | EPF_HoldPrev | EPF_HoldCur | EPF_Hold | EPF_GrossOI);
  }
  marketsim::WritePriceRecord(w, merch.MarketId, merch.Code, q, fields, true, codePage);
}

void CQuoteAnswers::RealtimePrice(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // 18-byte records; the answer holds one complete price record per known merchandise.
  std::string body;
  ByteWriter w(body);
  for (const T_SimKey& key : ReadKeys(request, 18))
  {
    if (const T_SimMerch* merch = Find(key.first, key.second))
      AddQuote(w, *merch, m_market.Quote(*merch), state.CodePage);
  }
  Add(out, linkwire::kRealtimePrice, body);
}

void CQuoteAnswers::RealtimeTick(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // The answer acknowledges; the latest ticks of each merchandise follow as a tick push.
  std::string ack;
  ByteWriter(ack).U32(0);
  Add(out, linkwire::kRealtimeTick, ack);
  std::string body;
  ByteWriter w(body);
  const int64_t nowMs = m_market.Clock().NowMs();
  for (const T_SimKey& key : ReadKeys(request, 19))
  {
    const T_SimMerch* merch = Find(key.first, key.second);
    if (!merch)
      continue;
    const int64_t day = m_market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(merch->MarketId));
    auto ticks = m_market.Ticks(*merch, day, day * 86400000, nowMs, nowMs);
    const size_t from = ticks.size() > 20 ? ticks.size() - 20 : 0;
    for (size_t i = from; i < ticks.size(); ++i)
    {
      marketsim::WriteMerchKey(w, merch->MarketId, merch->Code, state.CodePage);
      marketsim::WriteTick(w, ticks[i]);
    }
  }
  if (!body.empty())
    Add(out, linkwire::kPushTick, body, linkwire::kDirPush);
}

void CQuoteAnswers::BrokerBuySell(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // Request: 16 zero bytes, u8 brokers n, u8 markets k, n x u16 broker, k x u16 market. Answer: 0 u16
  // market  2 u16 broker  4 16 zero bytes  20 u16 buys  22 u16 sells; 20-byte entries {u8 separator flag,
  // u8 count, u16 market, text 16 code}: a merchandise the broker trades (some more than once), or a
  // separator between spread levels whose code field carries its level ("1", "2", ...).
  ByteReader in(request.Body);
  in.Skip(16);
  const uint8_t brokers = in.ReadU8();
  const uint8_t markets = in.ReadU8();
  const uint16_t broker = brokers > 0 ? in.ReadU16() : 1;
  in.Skip(2 * (size_t)(brokers > 0 ? brokers - 1 : 0));
  const uint16_t market = markets > 0 ? in.ReadU16() : 2002;
  const auto& list = m_market.Catalog().MarketMerchs(market);
  CSimRandom rng(HashOf(m_market.Catalog().Seed(), broker, (uint64_t)(m_market.Clock().Now() / 10), 0x425353));
  struct T_Entry
  {
    int separator, count, market;
    std::string code;
  };
  auto side = [&]() {
    std::vector<T_Entry> entries;
    if (list.empty())
      return entries;
    const int levels = 1 + rng.Below(3);
    for (int level = 0; level < levels; ++level)
    {
      if (level > 0)
        entries.push_back({1, 0, 0, std::to_string(level)});
      const int n = 1 + rng.Below(4);
      for (int i = 0; i < n; ++i)
      {
        const T_SimMerch& m =
            m_market.Catalog().Merchs()[list[(size_t)rng.Below((int)std::min<size_t>(list.size(), 200))]];
        entries.push_back({0, rng.Below(3) == 0 ? 2 + rng.Below(4) : 1, m.MarketId, m.Code});
      }
    }
    return entries;
  };
  const std::vector<T_Entry> buys = side(), sells = side();
  std::string body;
  ByteWriter w(body);
  w.U16(market).U16(broker).Zeros(16).U16((uint16_t)buys.size()).U16((uint16_t)sells.size());
  for (const auto* entries : {&buys, &sells})
    for (const T_Entry& e : *entries)
    {
      w.U8((uint8_t)e.separator).U8((uint8_t)e.count).U16((uint16_t)e.market);
      marketsim::WriteText(w, e.code, state.CodePage, 16);
    }
  Add(out, linkwire::kBrokerBuySell, body);
}

void CQuoteAnswers::UserData(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  ByteReader in(request.Body);
  std::string body;
  ByteWriter w(body);
  switch (request.WireType)
  {
  case linkwire::kUploadData:
  {
    // 0 u16 type  2 u32 length  6 data -> u32 reserve
    const uint16_t type = in.ReadU16();
    const uint32_t length = in.ReadU32();
    std::string data;
    if (!in.Bytes(data, length))
    {
      Error(out, kErrBadRequest, "上传数据不完整", state.CodePage);
      return;
    }
    m_pUserData->Put(marketsim::CUserDataStore::User, state.UserId, type, data);
    w.U32(0);
    break;
  }
  case linkwire::kUploadOrgExData:
  {
    // 0 u32 org  4 u32 type  8 16 zero bytes  24 u32 length  28 data -> u32 reserve
    const uint32_t org = in.ReadU32();
    const uint32_t type = in.ReadU32();
    in.Skip(16);
    const uint32_t length = in.ReadU32();
    std::string data;
    if (!in.Bytes(data, length))
    {
      Error(out, kErrBadRequest, "上传数据不完整", state.CodePage);
      return;
    }
    m_pUserData->Put(marketsim::CUserDataStore::Org, org, type, data);
    w.U32(0);
    break;
  }
  case linkwire::kUserData:
  {
    // 0 u32 type -> 0 u32 type  4 16 zero bytes  20 u32 length  24 data
    const uint32_t type = in.ReadU32();
    const std::string data = m_pUserData->Get(marketsim::CUserDataStore::User, state.UserId, type);
    w.U32(type).Zeros(16).U32((uint32_t)data.size()).Bytes(data);
    break;
  }
  default:
  {
    // 0 u32 org  4 u32 type -> 0 u32 type  4 u32 org  8 16 zero bytes  24 u32 length  28 data
    const uint32_t org = in.ReadU32();
    const uint32_t type = in.ReadU32();
    const std::string data = m_pUserData->Get(marketsim::CUserDataStore::Org, org, type);
    w.U32(type).U32(org).Zeros(16).U32((uint32_t)data.size()).Bytes(data);
    break;
  }
  }
  Add(out, request.WireType, body);
}

void CQuoteAnswers::NetTest(T_QuoteSessionState&, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // The 8 bytes (length and token) come back unchanged.
  Add(out, linkwire::kNetTest, std::string(request.Body.substr(0, std::min<size_t>(8, request.Body.size()))));
}

void CQuoteAnswers::Monitor(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  // Kind 1 registers cloud alarms for the session's user: answered with kind 1 and the text, or the error
  // answer when the text does not read or the user's alarms are full.
  if (request.WireType == linkwire::kMonitorFirst + 1)
  {
    const std::string text(request.Body.substr(0, request.Body.find('\0')));  // up to its terminating zero
    switch (m_pCloudAlarms->Add(state.UserId, text, m_market.Clock().NowMs()))
    {
      case marketsim::CCloudAlarmStore::EAdded:
        Add(out, request.WireType, std::string(request.Body));
        return;
      case marketsim::CCloudAlarmStore::EFull:
        Error(out, 1, "cloud alarms full", request.CodePage);
        return;
      default:
        Error(out, 1, "cloud alarm unreadable", request.CodePage);
        return;
    }
  }
  // The other kinds echo their block (at least one byte).
  Add(out, request.WireType, request.Body.empty() ? std::string(1, '\0') : std::string(request.Body));
}

std::string CQuoteAnswers::MerchIndexBody(const std::vector<T_SimKey>& keys, int cp)
{
  // 26-byte records: 0 u16 unused  2 u16 market  4 text 16 code  20 u8 short-term  21 u8 mid-term
  // 22 f32 capital flow
  std::string body;
  ByteWriter w(body);
  for (const T_SimKey& key : keys)
  {
    const T_SimMerch* merch = Find(key.first, key.second);
    if (!merch)
      continue;
    const T_SimQuote q = m_market.Quote(*merch);
    const uint64_t h = HashOf(m_market.Catalog().Seed(), (uint64_t)merch->Index, (uint64_t)(q.TimeMs / 60000));
    w.U16(0).U16((uint16_t)merch->MarketId);
    marketsim::WriteText(w, merch->Code, cp, 16);
    w.U8((uint8_t)(h % 10)).U8((uint8_t)((h >> 8) % 10)).F32(q.CapitalFlow);
  }
  return body;
}

std::string CQuoteAnswers::BlockStatsBody(const std::vector<int>& ids, int cp)
{
  // 60-byte records: 0 u16 60  2 i16 block  4 text 20 leading merchandise  24 f32 average rise
  // 28 f32 weighted rise  32 f32 amount  36 f32 turnover  40 f32 P/E  44 i32 rising  48 i32 falling
  // 52 f32 market share  56 f32 capital flow
  // The amount at 32 is the members' money (the block report's 总成交, beside their capital flow in the same
  // money); the turnover is their volume in percent of their shares.
  std::string body;
  ByteWriter w(body);
  for (int id : ids)
  {
    const T_SimBlock* block = m_files.FindBlock(id);
    if (!block)
      continue;
    double rise = 0, weighted = 0, weight = 0, volume = 0, amount = 0, flow = 0, best = -1e9, shares = 0, value = 0,
           base = 0;
    int up = 0, down = 0;
    std::string lead;
    const size_t n = std::min<size_t>(block->Members.size(), 400);
    for (size_t i = 0; i < n; ++i)
    {
      const T_SimMerch& m = m_market.Catalog().Merchs()[block->Members[i]];
      const T_SimQuote q = m_market.Quote(m);
      if (!q.Traded || q.PrevClose <= 0)
        continue;
      const double r = (q.New - q.PrevClose) / q.PrevClose;  // a fraction: the client shows it × 100
      rise += r;
      weighted += r * q.Amount;
      weight += q.Amount;
      volume += q.VolTotal;
      amount += q.Amount;
      flow += q.CapitalFlow;
      shares += m.Shares;
      value += q.New * m.Shares;
      base += m.BasePrice * m.Shares;
      up += r > 0;
      down += r < 0;
      if (r > best)
      {
        best = r;
        lead = m.Code;  // the client finds the leading stock in the block by its code
      }
    }
    // Turnover in percent of the members' shares; the dynamic P/E from the value against a per-block
    // earnings base, so that the blocks rank differently on each.
    const double turnover = shares > 0 ? volume / shares * 100 : 0;
    const double earnings = base > 0 ? base / (12.0 + (id * 7919 % 37)) : 0;
    const double pe = earnings > 0 ? value / earnings : 0;
    w.U16(60).I16((int16_t)id);
    marketsim::WriteText(w, lead, cp, 20);
    w.F32(n ? (float)(rise / (double)n) : 0)
      .F32(weight > 0 ? (float)(weighted / weight) : 0)
      .F32((float)amount)
      .F32((float)turnover)
      .F32((float)pe)
      .I32(up)
      .I32(down)
      .F32((float)n / (float)std::max<size_t>(1, m_market.Catalog().Merchs().size()))  // share of the market's merchandise
      .F32((float)flow);
  }
  return body;
}

namespace {

// A single merchandise's large trade: five lots or more.
bool IsMerchMainForceTrade(const T_SimTick& t, const T_SimMerch& merch)
{
  return t.Volume >= 5 * std::max(1, merch.LotSize);
}

void WriteMainMonitorRecord(ByteWriter& w, const T_SimMerch& merch, const std::vector<T_SimTick>& trades, size_t first,
                            int cp)
{
  // 0 i16 market  2 text 10 code  12 u16 items; 13-byte items {u32 time, f32 price, f32 volume, u8 buy}.
  w.I16((int16_t)merch.MarketId);
  marketsim::WriteText(w, merch.Code, cp, 10);
  w.U16((uint16_t)(trades.size() - first));
  for (size_t i = first; i < trades.size(); ++i)
    w.U32((uint32_t)(trades[i].TimeMs / 1000)).F32(trades[i].Price).F32(trades[i].Volume).U8(trades[i].Kind == 2 ? 1 : 0);
}

}  // namespace

std::string CQuoteAnswers::MainMonitorBody(const std::vector<std::pair<T_SimKey, int>>& merchs, int cp)
{
  std::string body;
  ByteWriter w(body);
  const int64_t nowMs = m_market.Clock().NowMs();
  for (const auto& [key, wanted] : merchs)
  {
    const T_SimMerch* merch = Find(key.first, key.second);
    if (!merch)
      continue;
    const int64_t day = m_market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(merch->MarketId));
    std::vector<T_SimTick> big;
    for (const T_SimTick& t : m_market.Ticks(*merch, day, day * 86400000, nowMs, nowMs))
    {
      if (IsMerchMainForceTrade(t, *merch))
        big.push_back(t);
    }
    const size_t count = std::min<size_t>(big.size(), wanted > 0 ? (size_t)wanted : 20);
    WriteMainMonitorRecord(w, *merch, big, big.size() - count, cp);
  }
  return body;
}

std::string CQuoteAnswers::MainMonitorPushBody(std::map<T_SimKey, int64_t>& sentMs, int cp)
{
  std::string body;
  ByteWriter w(body);
  const int64_t nowMs = m_market.Clock().NowMs();
  for (auto& [key, sent] : sentMs)
  {
    const T_SimMerch* merch = Find(key.first, key.second);
    if (!merch || nowMs <= sent)
      continue;
    const int64_t day = m_market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(merch->MarketId));
    std::vector<T_SimTick> fresh;
    for (const T_SimTick& t : m_market.Ticks(*merch, day, sent + 1, nowMs, nowMs))
      if (IsMerchMainForceTrade(t, *merch))
        fresh.push_back(t);
    sent = nowMs;
    if (!fresh.empty())
      WriteMainMonitorRecord(w, *merch, fresh, 0, cp);
  }
  return body;
}

std::array<double, 28> CQuoteAnswers::TickExFigures(const T_SimMerch& merch, const T_SimQuote& q, double v, double a,
                                                   bool history) const
{
  std::array<double, 28> out{};
  const uint64_t h = HashOf(m_market.Catalog().Seed(), (uint64_t)merch.Index, 0x42494744);
  // Shares of extra-large, large, medium and small orders: 8-23 %, 15-30 %, 20-35 %, the rest.
  double share[4];
  share[0] = 0.08 + (double)(h % 16) / 100;
  share[1] = 0.15 + (double)((h >> 8) % 16) / 100;
  share[2] = 0.20 + (double)((h >> 16) % 16) / 100;
  share[3] = std::max(0.05, 1.0 - share[0] - share[1] - share[2]);
  // The buy side of each size: around half, leaning with the price change, swinging over about an hour.
  const double change = q.PrevClose > 0 && q.Traded ? (q.New - q.PrevClose) / q.PrevClose : 0.0;
  const double phase = (double)((h >> 24) % 628) / 100;
  const double t = (double)m_market.Clock().Now() / 3600.0;
  double buy[4];
  for (int i = 0; i < 4; ++i)
    buy[i] = std::clamp(0.5 + change * (4 - i) + 0.12 * std::sin(phase + t * (1 + i * 0.3)), 0.1, 0.9);
  for (int i = 0; i < 4; ++i)
  {
    out[2 * i] = v * share[i] * buy[i];
    out[2 * i + 1] = v * share[i] * (1 - buy[i]);
  }
  out[8] = out[4] + out[6];
  out[9] = out[5] + out[7];
  double bought = 0, sold = 0;
  for (int i = 0; i < 4; ++i)
  {
    out[10 + 2 * i] = a * share[i] * buy[i];
    out[11 + 2 * i] = a * share[i] * (1 - buy[i]);
    bought += out[10 + 2 * i];
    sold += out[11 + 2 * i];
  }
  out[18] = bought;
  out[19] = sold;
  const double trades = std::max(1.0, v / std::max(1, merch.LotSize) / (1.5 + (double)((h >> 32) % 50) / 10));
  out[20] = a / trades;
  out[21] = v / trades;
  out[22] = 0;
  // The turnover rates are those the rankings of kinds 125 to 127 sort by.
  for (int kind = 125; kind <= 127; ++kind)
    out[(size_t)(23 + kind - 125)] = TickExTurnover(q, kind);
  out[26] = trades;
  out[27] = history || bought + sold <= 0 ? 0.0 : bought / (bought + sold);
  return out;
}

void CQuoteAnswers::WriteTickEx(ByteWriter& w, const T_SimMerch& merch, const T_SimQuote& q, double v, double a,
                                bool history, int cp)
{
  // 132-byte records: 0 u16 unused  2 u16 market  4 text 16 code  20 28 x 32-bit values (value 26 an
  // integer: the number of trades); the past-days answer leaves the last value 0.
  w.U16(0).U16((uint16_t)merch.MarketId);
  marketsim::WriteText(w, merch.Code, cp, 16);
  const std::array<double, 28> figures = TickExFigures(merch, q, v, a, history);
  for (int i = 0; i < 28; ++i)
  {
    if (i == 26)
      w.I32((int32_t)figures[(size_t)i]);
    else
      w.F32((float)figures[(size_t)i]);
  }
}

namespace {

// A trade counts as main-force when it moves at least this many yuan in at least five lots.
constexpr double kMainForceAmount = 100000.0;

}  // namespace

std::string CQuoteAnswers::BlockMainMonitorBody(int blockId, size_t count, int64_t fromMs, int64_t toMs, bool backOff,
                                                int cp)
{
  const T_SimBlock* block = m_files.FindBlock(blockId == -1 ? 7000 : blockId);
  std::string body;
  const CMarketCatalog& catalog = m_market.Catalog();
  // An id that names no block names a market: its members are the market's merchandise.
  std::vector<int> marketMembers;
  if (!block)
    for (size_t i = 0; i < catalog.Merchs().size(); ++i)
      if (catalog.Merchs()[i].MarketId == blockId)
        marketMembers.push_back((int)i);
  const std::vector<int>& members = block ? block->Members : marketMembers;
  if (members.empty() || count == 0 || toMs <= fromMs)
    return body;
  struct T_Found
  {
    int merch;
    T_SimTick tick;
  };
  std::vector<T_Found> found;
  // The window grows back from toMs five minutes at a time until it holds enough trades.
  int64_t windowFrom = backOff ? std::max(fromMs, toMs - 5 * 60000) : fromMs;
  int64_t windowTo = toMs;
  while (true)
  {
    for (int index : members)
    {
      const T_SimMerch& merch = catalog.Merchs()[(size_t)index];
      const T_SimMarket* market = CMarketCatalog::FindMarketInfo(merch.MarketId);
      if (!market || merch.IsIndex)
        continue;
      const int64_t day = m_market.CurrentTradingDay(*market);
      const double lot = std::max(1, merch.LotSize);
      for (const T_SimTick& t : m_market.Ticks(merch, day, windowFrom + 1, windowTo, toMs))
        if (t.Volume >= 5 * lot && (double)t.Price * t.Volume >= kMainForceAmount)
          found.push_back({index, t});
    }
    if (!backOff || found.size() >= count || windowFrom <= fromMs)
      break;
    windowTo = windowFrom;
    windowFrom = std::max(fromMs, windowFrom - 5 * 60000);
  }
  std::stable_sort(found.begin(), found.end(), [](const T_Found& a, const T_Found& b) { return a.tick.TimeMs > b.tick.TimeMs; });
  if (found.size() > count)
    found.resize(count);
  // Per merchandise, in the order of its newest trade, its trades oldest first.
  std::vector<int> order;
  std::map<int, std::vector<T_SimTick>> byMerch;
  for (const T_Found& f : found)
  {
    auto& list = byMerch[f.merch];
    if (list.empty())
      order.push_back(f.merch);
    list.insert(list.begin(), f.tick);
  }
  ByteWriter w(body);
  for (int index : order)
  {
    const T_SimMerch& merch = catalog.Merchs()[(size_t)index];
    const auto& list = byMerch[index];
    w.I16((int16_t)merch.MarketId);
    marketsim::WriteText(w, merch.Code, cp, 10);
    w.U16((uint16_t)list.size());
    for (const T_SimTick& t : list)
      w.U32((uint32_t)(t.TimeMs / 1000)).F32(t.Price).F32(t.Volume).U8(t.Kind == 2 ? 1 : 0);
  }
  return body;
}

std::string CQuoteAnswers::TickExBody(const std::vector<T_SimKey>& keys, bool history, int cp)
{
  // The current day: one record per merchandise from its quote. The past days: one record per trading day of
  // the last five, oldest first, each from that day's bar; today's from the quote, as the current-day answer.
  std::string body;
  ByteWriter w(body);
  for (const T_SimKey& key : keys)
  {
    const T_SimMerch* merch = Find(key.first, key.second);
    if (!merch)
      continue;
    const T_SimQuote q = m_market.Quote(*merch);
    if (history)
    {
      const int64_t today = m_market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(merch->MarketId));
      int64_t first = today;
      for (int i = 0; i < 4; ++i)
        first = CMarketClock::PrevTradingDay(first);
      for (const T_SimBar& bar : m_market.DayBars(*merch, first, CMarketClock::PrevTradingDay(today), m_market.Clock().NowMs()))
      {
        // A past day's turnover in proportion to its volume against today's.
        T_SimQuote day = q;
        day.Turnover = q.VolTotal > 0 ? q.Turnover * bar.Volume / q.VolTotal : 0;
        WriteTickEx(w, *merch, day, bar.Volume, bar.Amount, true, cp);
      }
    }
    WriteTickEx(w, *merch, q, q.VolTotal, q.Amount, history, cp);
  }
  return body;
}

std::string CQuoteAnswers::ChooseStockBody(int type, int cp)
{
  // 0 u16 scheme; merchandise keys of the stocks the scheme selects.
  std::string body;
  ByteWriter w(body);
  w.U16((uint16_t)type);
  // No condition chosen selects nothing.
  if (type == 0)
    return body;
  const auto& list = m_market.Catalog().MarketMerchs(1);
  // The pick changes every 30 s of the market clock, so a push shows a new result soon after.
  CSimRandom rng(HashOf(m_market.Catalog().Seed(), (uint64_t)type, (uint64_t)(m_market.Clock().Now() / 30), 0x43484F));
  for (int i = 0; i < 20 && !list.empty(); ++i)
  {
    const T_SimMerch& m = m_market.Catalog().Merchs()[list[(size_t)rng.Below((int)list.size())]];
    marketsim::WriteMerchKey(w, m.MarketId, m.Code, cp);
  }
  return body;
}

void CQuoteAnswers::PlugIn(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  const int cp = state.CodePage;
  ByteReader in(request.Body);
  std::string body;
  ByteWriter w(body);
  auto ack = [&]() {
    std::string a;
    ByteWriter(a).U8(1);
    Add(out, request.WireType, a);
  };
  auto shortKeys = [&](size_t recordSize) {
    // {u16 market, text 10 code, ...}
    return ReadKeys(request, recordSize, linkwire::kShortCodeWidth);
  };
  switch (request.WireType)
  {
  case 1000:
    Add(out, 1000, MerchIndexBody(ReadKeys(request, 18), cp));
    return;
  case 1001:
  {
    in.Skip(2);
    std::vector<int> ids;
    while (in.Remaining() >= 2)
      ids.push_back((int16_t)in.ReadU16());
    // No ids: the statistics of every block.
    if (ids.empty())
      for (const T_SimBlock& b : m_files.Blocks())
        ids.push_back(b.Id);
    Add(out, 1001, BlockStatsBody(ids, cp));
    return;
  }
  case 1002:
  {
    // Request and head: 0 u16 market (0xFFFF: all merchandise)  2 u8 sort  3 u8 descending  4 u32 first
    // 8 u32 count; keys follow. Sorts 125-127 are the extended-tick turnover rates, 132 and 133 the short- and
    // mid-line signals, the others of 101-134 big-order figures, the rest quote fields.
    const uint16_t market = in.ReadU16();
    const uint8_t sort = in.ReadU8();
    const uint8_t desc = in.ReadU8();
    const uint32_t start = in.ReadU32();
    const uint32_t count = in.ReadU32();
    std::vector<int> members;
    const bool signal = sort == 132 || sort == 133;
    const bool bigOrder = sort >= 101 && sort <= 134 && !(sort >= 125 && sort <= 127) && !signal;
    const T_SimBlock* aShares = m_files.FindBlock(7000);
    if ((int16_t)market == -1 && bigOrder && aShares)
    {
      // The big-order rankings cover all A shares (the terminal's default block).
      members = aShares->Members;
    }
    else if ((int16_t)market == -1)
    {
      for (const T_SimMerch& m : m_market.Catalog().Merchs())
        if (!m.IsIndex)
          members.push_back(m.Index);
    }
    else
    {
      members = m_market.Catalog().MarketMerchs(market);
    }
    const auto sorted = SortedPage(members, sort >= 101 && sort <= 134 ? sort : sort % 22, desc != 0);
    w.U16(market).U8(sort).U8(desc ? 1 : 0).U32(start).U32((uint32_t)sorted.size());
    for (size_t i = start; i < sorted.size() && i < (size_t)start + count; ++i)
    {
      const T_SimMerch& m = m_market.Catalog().Merchs()[sorted[i]];
      marketsim::WriteMerchKey(w, m.MarketId, m.Code, cp);
    }
    break;
  }
  case 1003:
  {
    // Head: 0 i16 market  2 u8 sort (201..204)  3 u8 descending  4 u32 first  8 u32 count; u16 block ids.
    in.Skip(2);
    uint8_t sort = in.ReadU8();
    const uint8_t desc = in.ReadU8();
    const uint32_t start = in.ReadU32();
    const uint32_t count = in.ReadU32();
    if (sort < 201 || sort > 204)
      sort = 201;
    std::vector<std::pair<double, int>> rows;
    for (const T_SimBlock& b : m_files.Blocks())
    {
      if (b.Type != 0)
        continue;
      const std::string stats = BlockStatsBody({b.Id}, cp);
      ByteReader s(stats);
      s.Skip(24);
      const float avg = s.ReadF32(), weighted = s.ReadF32();
      s.Skip(4);
      const float turnover = s.ReadF32(), pe = s.ReadF32();
      const double value = sort == 201 ? avg : sort == 202 ? weighted : sort == 203 ? turnover : pe;
      rows.push_back({value, b.Id});
    }
    std::stable_sort(rows.begin(), rows.end(), [desc](const auto& a, const auto& b) { return desc ? a.first > b.first : a.first < b.first; });
    w.I16(0).U8(sort).U8(desc ? 1 : 0).U32(start).U32(count);
    for (size_t i = start; i < rows.size() && i < (size_t)start + count; ++i)
      w.U16((uint16_t)rows[i].second);
    break;
  }
  case 1004:
  {
    // Request: 14-byte records {u16 count, u16 market, text 10 code}.
    // An empty code names a block by the market field: -1 the whole (A-share) market, else a block id.
    std::vector<std::pair<T_SimKey, int>> merchs;
    std::string blocks;
    const int64_t nowMs = m_market.Clock().NowMs();
    while (in.Remaining() >= 14)
    {
      const int count = in.ReadU16();
      const int market = (int16_t)in.ReadU16();
      const std::string code = marketsim::ReadText(in, request.CodePage, 10);
      if (code.empty())
        blocks += BlockMainMonitorBody(market, (size_t)count, nowMs - 4 * 3600000LL, nowMs, true, cp);
      else
        merchs.push_back({{market, code}, count});
    }
    Add(out, 1004, blocks + MainMonitorBody(merchs, cp));
    return;
  }
  case 1005:
  case 1006:
    Add(out, request.WireType, TickExBody(ReadKeys(request, 18), request.WireType == 1006, cp));
    return;
  case 1007:
    Add(out, 1007, ChooseStockBody(in.ReadU16(), cp));
    return;
  case 1008:
    Add(out, 1008, MarketStateBody());
    return;
  case 1009:
  {
    // 14-byte records {u16 market, text 10 code, u16 kind}: kinds 1 indicators, 2 monitor, 4 ext. ticks.
    while (in.Remaining() >= 14)
    {
      const int market = in.ReadU16();
      std::string code = marketsim::ReadText(in, request.CodePage, 10);
      const int kind = in.ReadU16();
      if (kind == 2 && code.empty() && (int16_t)market == -1)
      {
        // The whole market's new main-force trades from now on.
        if (!state.MainMonitorMarket)
          state.MainMonitorMarketMs = m_market.Clock().NowMs();
        state.MainMonitorMarket = true;
        continue;
      }
      if (kind == 2 && code.empty())
      {
        // A block's or a market's new main-force trades from now on (a repeated registration keeps its place).
        state.MainMonitorBlocks.emplace((int16_t)market, m_market.Clock().NowMs());
        continue;
      }
      if (const T_SimMerch* m = Find(market, code))
        code = m->Code;
      if (kind == 2)
        // A merchandise's new main-force trades from now on (a repeated registration keeps its place).
        state.MainMonitor.emplace(T_SimKey{market, code}, m_market.Clock().NowMs());
      else
        (kind == 1 ? state.MerchIndex : state.TickEx).insert({market, code});
    }
    ack();
    return;
  }
  case 1010:
  case 1016:
    state.MerchIndex.clear();
    for (const T_SimKey& k : shortKeys(12))
      state.MerchIndex.insert(k);
    ack();
    return;
  case 1011:
    while (in.Remaining() >= 4)
    {
      state.Blocks.insert((int16_t)in.ReadU16());
      in.Skip(2);
    }
    ack();
    return;
  case 1012:
    state.Blocks.clear();
    while (in.Remaining() >= 2)
      state.Blocks.insert((int16_t)in.ReadU16());
    ack();
    return;
  case 1017:
    state.ChooseTypes.insert(in.ReadU16());
    ack();
    return;
  case 1019:
  case 1020:
  case 1021:
    for (const T_SimKey& k : shortKeys(12))
      if (request.WireType == 1020)
        state.MainMonitor.erase(k);
      else
        (request.WireType == 1019 ? state.MerchIndex : state.TickEx).erase(k);
    // A block or a market (an empty code) leaves its main-force pushes.
    for (const T_SimKey& k : shortKeys(12))
      if (request.WireType == 1020 && k.second.empty())
      {
        state.MainMonitorBlocks.erase((int16_t)k.first);
        if ((int16_t)k.first == -1)
          state.MainMonitorMarket = false;
      }
    ack();
    return;
  case 1022:
    while (in.Remaining() >= 2)
      state.Blocks.erase((int16_t)in.ReadU16());
    ack();
    return;
  case 1023:
    state.ChooseTypes.erase(in.ReadU16());
    ack();
    return;
  case 4000:
  {
    // Request: 0 u32 flags  4 u8 kind (1 or 2)  5 u32 count; keys. Answer head: 0 u32 1  4 u32 flags
    // 8 u8 1  9 u8 kind; per merchandise: 0 u32 unused  4 u16 market  6 text 16 code  22 u8 values n;
    // n x f32: per set bit (0 to 27, ascending) today's value, or yesterday's and today's for kind 2,
    // computed from the merchandise's day bars (SimIndicators.h).
    uint32_t flags = in.ReadU32();
    uint8_t kind = in.ReadU8();
    in.Skip(4);
    if (flags == 0)
      flags = 1;
    if (kind != 2)
      kind = 1;
    std::vector<int> bits;
    for (int b = 0; b < 28; ++b)
      if ((flags >> b) & 1)
        bits.push_back(b);
    w.U32(1).U32(flags).U8(1).U8(kind);
    while (in.Remaining() >= 18)
    {
      const int market = in.ReadU16();
      const std::string code = marketsim::ReadText(in, request.CodePage, 16);
      const T_SimMerch* merch = Find(market, code);
      if (!merch)
        continue;
      const marketsim::T_IndicatorBars bars = IndicatorBars(*merch, (flags & (3u << 15)) != 0);
      w.U32(0).U16((uint16_t)market);
      marketsim::WriteText(w, merch->Code, cp, 16);
      w.U8((uint8_t)(bits.size() * kind));
      const size_t count = bars.Close.size();
      for (int b : bits)
      {
        if (kind == 2)
          w.F32(count >= 2 ? (float)marketsim::IndicatorValue(b, bars, count - 2) : 0.0f);
        w.F32(count >= 1 ? (float)marketsim::IndicatorValue(b, bars, count - 1) : 0.0f);
      }
    }
    break;
  }
  case 4001:
  {
    // Head u8 0; 30-byte records: u16 block id, i32 count, i32 rising, i32 falling, f32 volume, amount, buy amount,
    // sell amount, computed from the quotes of the block's members.
    w.U8(0);
    for (const auto& [id, members] : OverviewBlocks())
    {
      int rising = 0, falling = 0;
      double volume = 0, amount = 0, buy = 0, sell = 0;
      for (int index : members)
      {
        const T_SimQuote q = m_market.Quote(m_market.Catalog().Merchs()[index]);
        if (q.Traded && q.PrevClose > 0 && q.New > q.PrevClose) ++rising;
        if (q.Traded && q.PrevClose > 0 && q.New > 0 && q.New < q.PrevClose) ++falling;
        volume += q.VolTotal;
        amount += q.Amount;
        // The amount split by the buyer-initiated (SellVol, 外盘) and seller-initiated (BuyVol, 内盘) volumes.
        const double both = (double)q.BuyVol + q.SellVol;
        const double buyShare = both > 0 ? q.SellVol / both : 0.5;
        buy += q.Amount * buyShare;
        sell += q.Amount - q.Amount * buyShare;
      }
      w.U16((uint16_t)id).I32((int32_t)members.size()).I32(rising).I32(falling);
      w.F32((float)volume).F32((float)amount).F32((float)buy).F32((float)sell);
    }
    break;
  }
  case 4002:
  {
    // Request: 0 u16 block  2 u8 kind. Answer: 0 u16 block  2 u8 kind  3 i32 count; keys.
    // The flag asked for is echoed: 1 new highs, 0 new lows.
    const uint16_t id = in.ReadU16();
    const uint8_t kind = in.ReadU8();
    const std::vector<int> hits = WeekExtremes((int16_t)id, kind != 0);
    w.U16(id).U8(kind).I32((int32_t)hits.size());
    for (int index : hits)
    {
      const T_SimMerch& m = m_market.Catalog().Merchs()[index];
      marketsim::WriteMerchKey(w, m.MarketId, m.Code, cp);
    }
    break;
  }
  default:
    ack();
    return;
  }
  Add(out, request.WireType, body);
}

std::string CQuoteAnswers::GeneralNormalBody(int market, bool latestOnly)
{
  // 0 u16 market  2 u16 records  4 u16 record size (48); records: 0 u32 minute time  4 f32 breadth line
  // (fraction of the previous close)  8 f32 long  12 f32 0  16 f32 short  20 f32 0  24 u16 0  26 u16 0
  // 28 u16 rising  30 u16 falling  32 4 x f32 buy and sell order amounts
  const T_SimMarket* info = CMarketCatalog::FindMarketInfo(market);
  std::string body;
  ByteWriter w(body);
  if (!info)
  {
    w.U16((uint16_t)market).U16(0).U16(48);
    return body;
  }
  std::vector<int> stocks;
  for (const auto& m : CMarketCatalog::Markets())
  {
    if (m.Breed == info->Breed && m.Kind == 1)
    {
      const auto& list = m_market.Catalog().MarketMerchs(m.Id);
      for (size_t i = 0; i < list.size(); i += 8)
        stocks.push_back(list[i]);  // a sample stands for the market
    }
  }
  const int64_t nowMs = m_market.Clock().NowMs();
  const int64_t day = m_market.CurrentTradingDay(*info);
  std::vector<std::vector<T_SimBar>> series;
  for (int index : stocks)
    series.push_back(m_market.MinuteBars(m_market.Catalog().Merchs()[index], day, 1, nowMs));
  size_t minutes = 0;
  for (const auto& s : series)
    minutes = std::max(minutes, s.size());
  const size_t first = latestOnly && minutes > 0 ? minutes - 1 : 0;
  w.U16((uint16_t)market).U16((uint16_t)(minutes - first)).U16(48);
  const double scale = (double)(m_market.Catalog().MarketMerchs(1).size() + 1) / (double)(stocks.size() + 1);
  // The waiting order amounts of the exchange: the books of the sampled stocks now (bid level 1, the five
  // bid levels, ask level 1, the five ask levels), scaled to the whole market; level 1 is part of the five.
  double buyOne = 0, buyFive = 0, sellOne = 0, sellFive = 0;
  for (int index : stocks)
  {
    const T_SimQuote q = m_market.Quote(m_market.Catalog().Merchs()[index], nowMs);
    for (int level = 0; level < 5 && level < q.Levels; ++level)
    {
      const double bid = (double)q.Bid[(size_t)level].Price * q.Bid[(size_t)level].Volume;
      const double ask = (double)q.Ask[(size_t)level].Price * q.Ask[(size_t)level].Volume;
      buyFive += bid;
      sellFive += ask;
      if (level == 0)
      {
        buyOne += bid;
        sellOne += ask;
      }
    }
  }
  for (size_t k = first; k < minutes; ++k)
  {
    double sum = 0;
    int up = 0, down = 0, n = 0;
    int64_t time = 0;
    for (size_t i = 0; i < series.size(); ++i)
    {
      if (k >= series[i].size())
        continue;
      const T_SimMerch& m = m_market.Catalog().Merchs()[stocks[i]];
      const T_SimQuote q = m_market.Quote(m, nowMs);
      const double prev = q.PrevClose > 0 ? q.PrevClose : series[i][k].Open;
      const double r = series[i][k].Close / prev - 1;
      sum += r;
      up += r > 0;
      down += r < 0;
      ++n;
      time = series[i][k].Time;
    }
    w.U32((uint32_t)time)
      .F32(n ? (float)(sum / n) : 0)
      .F32((float)up)
      .F32(0)
      .F32((float)down)
      .F32(0)
      .U16(0)
      .U16(0)
      .U16((uint16_t)std::lround(up * scale))
      .U16((uint16_t)std::lround(down * scale))
      .F32((float)(buyOne * scale))
      .F32((float)(buyFive * scale))
      .F32((float)(sellOne * scale))
      .F32((float)(sellFive * scale));
  }
  return body;
}

std::string CQuoteAnswers::SeriesBody(int kind, const T_SimMerch& merch, bool latestOnly, int cp)
{
  // 0 u16 market  2 text 16 code  18 u16 records  20 u16 0; records per kind:
  //   trend index 16 bytes {u32 time, f32 volume ratio, f32 buy volume, f32 sell volume}
  //   call auction 13 bytes {u32 time, f32 price, f32 volume, u8 kind digit}
  //   minute buy/sell 12 bytes {u32 time, f32 seller-initiated volume, f32 buyer-initiated volume}
  const int64_t nowMs = m_market.Clock().NowMs();
  const T_SimMarket& market = *CMarketCatalog::FindMarketInfo(merch.MarketId);
  const int64_t day = m_market.CurrentTradingDay(market);
  std::string records;
  ByteWriter r(records);
  int count = 0;
  if (kind == 2003)
  {
    // The opening call auction: one indicative price every 30 s from 09:15 to 09:25.
    const T_SimQuote q = m_market.Quote(merch, nowMs);
    const double open = q.Traded ? q.Open : q.PrevClose;
    CSimRandom rng(HashOf(m_market.Catalog().Seed(), (uint64_t)merch.Index, (uint64_t)day, 0x41554354));
    for (int s = 0; s < 20; ++s)
    {
      const int64_t t = day * 86400 + 555 * 60 + s * 30;
      if (t * 1000 > nowMs)
        break;
      const double p = CSyntheticMarket::RoundPrice(market, merch, open * (1 + 0.004 * (rng.Uniform() - 0.5) * (20 - s) / 20));
      r.U32((uint32_t)t).F32((float)p).F32((float)(std::max(1, merch.LotSize) * (10 + rng.Below(500)))).U8((uint8_t)('0' + rng.Below(3)));
      ++count;
    }
  }
  else
  {
    const auto bars = m_market.MinuteBars(merch, day, 1, nowMs);
    const size_t first = latestOnly && !bars.empty() ? bars.size() - 1 : 0;
    double cumBuy = 0, cumSell = 0, cumV = 0;
    const double expected = m_market.DailyVolume(market, merch) / 240.0;
    for (size_t k = 0; k < bars.size(); ++k)
    {
      const T_SimBar& b = bars[k];
      const double buyShare = b.Close >= b.Open ? 0.58 : 0.42;
      cumBuy += b.Volume * buyShare;
      cumSell += b.Volume * (1 - buyShare);
      cumV += b.Volume;
      if (k < first)
        continue;
      if (kind == 2002)
        r.U32((uint32_t)b.Time).F32((float)std::max(0.01, cumV / ((double)(k + 1) * expected))).F32((float)cumBuy).F32((float)cumSell);
      else
        r.U32((uint32_t)b.Time).F32((float)(b.Volume * (1 - buyShare))).F32((float)(b.Volume * buyShare));  // seller-initiated first
      ++count;
    }
  }
  std::string body;
  ByteWriter w(body);
  w.U16((uint16_t)merch.MarketId);
  marketsim::WriteText(w, merch.Code, cp, 16);
  w.U16((uint16_t)count).U16(0).Bytes(records);
  return body;
}

void CQuoteAnswers::Extension(T_QuoteSessionState& state, const T_QuoteRequest& request, std::vector<T_QuoteOut>& out)
{
  const int cp = state.CodePage;
  ByteReader in(request.Body);
  auto ack = [&]() {
    std::string a;
    ByteWriter(a).U8(1);
    Add(out, request.WireType, a);
  };
  auto merchOf = [&]() -> const T_SimMerch* {
    const int market = in.ReadU16();
    const std::string code = marketsim::ReadText(in, request.CodePage, 16);
    return Find(market, code);
  };
  switch (request.WireType)
  {
  case 2000:
    Add(out, 2000, GeneralNormalBody(in.ReadU16(), false));
    return;
  case 2001:
  {
    // 0 u16 unused  2 u16 market  4 7 x f32: total shares, circulating shares, average P/B, average ROE,
    // total value, circulating value, average P/E
    const uint16_t market = in.ReadU16();
    double shares = 0, value = 0;
    for (const auto& m : CMarketCatalog::Markets())
    {
      const T_SimMarket* info = CMarketCatalog::FindMarketInfo(market);
      if (!info || m.Breed != info->Breed || m.Kind != 1)
        continue;
      for (int index : m_market.Catalog().MarketMerchs(m.Id))
      {
        const T_SimMerch& s = m_market.Catalog().Merchs()[index];
        shares += s.Shares;
        value += s.Shares * s.BasePrice;
      }
    }
    std::string body;
    // The answer names the exchange by its selector: 0 Shanghai, 1 Shenzhen.
    const T_SimMarket* asked = CMarketCatalog::FindMarketInfo(market);
    const uint16_t selector = asked && asked->Breed == 1 ? 1 : 0;
    ByteWriter(body).U16(0).U16(selector).F32((float)shares).F32((float)(shares * 0.7)).F32(1.8f).F32(9.5f)
      .F32((float)value).F32((float)(value * 0.7)).F32(16.2f);
    Add(out, 2001, body);
    return;
  }
  case 2002:
  case 2003:
  case 2010:
  {
    const T_SimMerch* merch = merchOf();
    if (!merch)
    {
      Error(out, kErrUnknownMerch, "商品不存在", cp);
      return;
    }
    Add(out, request.WireType, SeriesBody(request.WireType, *merch, false, cp));
    return;
  }
  case 2004:
  case 2005:
    state.GeneralNormal.insert(in.ReadU16());
    ack();
    return;
  case 2006:
    state.GeneralNormal.erase(in.ReadU16());
    ack();
    return;
  case 2007:
  case 2008:
  case 2009:
  case 2011:
  case 2012:
  case 2013:
  {
    const T_SimMerch* merch = merchOf();
    if (merch)
    {
      std::set<T_SimKey>& set = request.WireType <= 2009 ? state.TrendIndex : state.MinuteBS;
      if (request.WireType == 2009 || request.WireType == 2013)
        set.erase({merch->MarketId, merch->Code});
      else
        set.insert({merch->MarketId, merch->Code});
    }
    ack();
    return;
  }
  case linkwire::kFundHold:
  {
    // 0 u16 unused  2 u32 version (the block's CRC-32)  6 u32 length  10 the holdings block (FundHoldings.h),
    // always whole: the terminal keeps its copy by the version.
    const std::string data = marketsim::FundHoldingsBlock(m_market.Catalog());
    std::string body;
    ByteWriter(body).U16(0).U32(platform::Crc32(data.data(), data.size())).U32((uint32_t)data.size()).Bytes(data);
    Add(out, linkwire::kFundHold, body);
    return;
  }
  default:
    ack();
    return;
  }
}

void CQuoteAnswers::PushPrices(T_QuoteSessionState& state, std::vector<T_QuoteOut>& out)
{
  std::string body;
  ByteWriter w(body);
  for (const T_SimKey& key : state.Prices)
  {
    const T_SimMerch* merch = Find(key.first, key.second);
    if (!merch)
      continue;
    const T_SimQuote q = m_market.Quote(*merch);
    const auto last = state.LastQuote.find(key);
    if (last == state.LastQuote.end())
      AddQuote(w, *merch, q, state.CodePage);
    else
    {
      const uint64_t changed = marketsim::ChangedPriceFields(last->second, q);
      if (!(changed & (EPF_New | EPF_VolTotal | EPF_Book | EPF_Open)))
        continue;
      marketsim::WritePriceRecord(w, merch->MarketId, merch->Code, q, changed, false, state.CodePage);
    }
    state.LastQuote[key] = q;
    if (body.size() > kMaxPushBody)
    {
      Add(out, linkwire::kPushPrice, std::move(body), linkwire::kDirPush);
      body.clear();
    }
  }
  if (!body.empty())
    Add(out, linkwire::kPushPrice, std::move(body), linkwire::kDirPush);
}

void CQuoteAnswers::PushTicks(T_QuoteSessionState& state, std::vector<T_QuoteOut>& out)
{
  // 42-byte records: a merchandise key and a tick.
  std::string body;
  ByteWriter w(body);
  const int64_t nowMs = m_market.Clock().NowMs();
  for (const T_SimKey& key : state.Ticks)
  {
    const T_SimMerch* merch = Find(key.first, key.second);
    if (!merch)
      continue;
    int64_t& since = state.LastTickMs[key];
    if (since >= nowMs)
      continue;
    const int64_t day = m_market.CurrentTradingDay(*CMarketCatalog::FindMarketInfo(merch->MarketId));
    for (const T_SimTick& t : m_market.Ticks(*merch, day, since + 1, nowMs, nowMs))
    {
      marketsim::WriteMerchKey(w, merch->MarketId, merch->Code, state.CodePage);
      marketsim::WriteTick(w, t);
    }
    since = nowMs;
    if (body.size() > kMaxPushBody)
    {
      Add(out, linkwire::kPushTick, std::move(body), linkwire::kDirPush);
      body.clear();
    }
  }
  if (!body.empty())
    Add(out, linkwire::kPushTick, std::move(body), linkwire::kDirPush);
}

void CQuoteAnswers::PushLevel2(T_QuoteSessionState& state, std::vector<T_QuoteOut>& out)
{
  // Records: the 45-byte head with its length (45 + 3 x entries) and both sides.
  std::string body;
  ByteWriter w(body);
  const int64_t nowMs = m_market.Clock().NowMs();
  for (const T_SimKey& key : state.Level2)
  {
    const T_SimMerch* merch = Find(key.first, key.second);
    if (!merch)
      continue;
    const auto buy = m_market.BrokerQueue(*merch, 0, nowMs);
    const auto sell = m_market.BrokerQueue(*merch, 1, nowMs);
    size_t hash = buy.size() * 31 + sell.size();
    for (const auto& side : {buy, sell})
    {
      for (const T_SimBrokerNode& n : side)
        hash = hash * 1000003 + (size_t)n.Value * 2 + (size_t)n.Type;
    }
    auto& last = state.LastLevel2[key];
    if (last == hash)
      continue;
    last = hash;
    w.U16((uint16_t)(45 + 3 * (buy.size() + sell.size()))).U16((uint16_t)merch->MarketId);
    marketsim::WriteText(w, merch->Code, state.CodePage, 16);
    w.U32((uint32_t)(nowMs / 1000)).U16((uint16_t)(nowMs % 1000)).Zeros(16).U8(3).U8((uint8_t)buy.size()).U8((uint8_t)sell.size());
    for (const auto& side : {buy, sell})
    {
      for (const T_SimBrokerNode& n : side)
        w.U16((uint16_t)n.Value).U8((uint8_t)n.Type);
    }
  }
  if (!body.empty())
    Add(out, linkwire::kPushLevel2, std::move(body), linkwire::kDirPush);
}

void CQuoteAnswers::PushExtensions(T_QuoteSessionState& state, std::vector<T_QuoteOut>& out)
{
  const int cp = state.CodePage;
  if (!state.MerchIndex.empty())
    Add(out, 1009, MerchIndexBody(std::vector<T_SimKey>(state.MerchIndex.begin(), state.MerchIndex.end()), cp),
        linkwire::kDirPush);
  if (!state.TickEx.empty())
    Add(out, 1015, TickExBody(std::vector<T_SimKey>(state.TickEx.begin(), state.TickEx.end()), false, cp),
        linkwire::kDirPush);
  if (!state.MainMonitor.empty())
  {
    std::string trades = MainMonitorPushBody(state.MainMonitor, cp);
    if (!trades.empty())
      Add(out, 1013, std::move(trades), linkwire::kDirPush);
  }
  if (state.MainMonitorMarket)
  {
    const int64_t nowMs = m_market.Clock().NowMs();
    std::string trades = BlockMainMonitorBody(-1, 30, state.MainMonitorMarketMs, nowMs, false, cp);
    state.MainMonitorMarketMs = std::max(state.MainMonitorMarketMs, nowMs);
    if (!trades.empty())
      Add(out, 1013, std::move(trades), linkwire::kDirPush);
  }
  for (auto& [block, sentMs] : state.MainMonitorBlocks)
  {
    const int64_t nowMs = m_market.Clock().NowMs();
    std::string trades = BlockMainMonitorBody(block, 30, sentMs, nowMs, false, cp);
    sentMs = std::max(sentMs, nowMs);
    if (!trades.empty())
      Add(out, 1013, std::move(trades), linkwire::kDirPush);
  }
  if (!state.Blocks.empty())
    Add(out, 1011, BlockStatsBody(std::vector<int>(state.Blocks.begin(), state.Blocks.end()), cp), linkwire::kDirPush);
  for (int type : state.ChooseTypes)
    Add(out, 1017, ChooseStockBody(type, cp), linkwire::kDirPush);
  for (int market : state.GeneralNormal)
    Add(out, 2004, GeneralNormalBody(market, true), linkwire::kDirPush);
  for (const T_SimKey& key : state.TrendIndex)
  {
    if (const T_SimMerch* m = Find(key.first, key.second))
      Add(out, 2007, SeriesBody(2002, *m, true, cp), linkwire::kDirPush);
  }
  for (const T_SimKey& key : state.MinuteBS)
  {
    if (const T_SimMerch* m = Find(key.first, key.second))
      Add(out, 2011, SeriesBody(2010, *m, true, cp), linkwire::kDirPush);
  }
}

void CQuoteAnswers::LoadQuotes(const T_SimKey& key, int count, uint32_t& sequence, int codePage, std::string& body)
{
  const T_SimMerch* merch = Find(key.first, key.second);
  if (!merch || count <= 0)
    return;
  const T_SimMarket& market = *CMarketCatalog::FindMarketInfo(merch->MarketId);
  T_SimQuote q = m_market.Quote(*merch);
  const double base = q.Traded ? q.New : q.PrevClose;
  const double step = CSyntheticMarket::PriceStep(market, *merch, base);
  ByteWriter w(body);
  for (int i = 0; i < count; ++i)
  {
    ++sequence;
    q.New = (float)CSyntheticMarket::RoundPrice(market, *merch, base + step * (double)((int)(sequence % 5) - 2));
    q.VolCur = (float)std::max(1, merch->LotSize);
    q.VolTotal += q.VolCur * (float)sequence;
    q.Amount += q.VolCur * q.New * (float)sequence;
    q.TimeMs = m_market.Clock().NowMs();
    marketsim::WritePriceRecord(w, merch->MarketId, merch->Code, q, EPF_New | EPF_VolCur | EPF_VolTotal | EPF_Amount,
                                false, codePage);
  }
}

CQuoteAnswers::T_YearRange& CQuoteAnswers::YearRange(const T_SimMerch& merch, int64_t today, bool withBars)
{
  T_YearRange& range = m_yearRanges[merch.Index];
  if (range.Day != today)
  {
    range = T_YearRange();
    range.Day = today;
  }
  // 249 finished trading days lie within the last 380 calendar days; today's bar is the live quote's.
  if (!range.Closes)
  {
    const auto closes = m_market.DayCloses(merch, today - 380, today - 1);
    for (size_t i = closes.size() > 249 ? closes.size() - 249 : 0; i < closes.size(); ++i)
    {
      if (closes[i] <= 0)
        continue;
      range.CloseHigh = range.Any ? std::max(range.CloseHigh, closes[i]) : closes[i];
      range.CloseLow = range.Any ? std::min(range.CloseLow, closes[i]) : closes[i];
      range.Any = true;
    }
    range.Closes = true;
  }
  if (withBars && !range.Bars && range.Any)
  {
    const auto bars = m_market.DayBars(merch, today - 380, today - 1, m_market.Clock().NowMs());
    bool any = false;
    for (size_t i = bars.size() > 249 ? bars.size() - 249 : 0; i < bars.size(); ++i)
    {
      if (bars[i].High <= 0 || bars[i].Low <= 0)
        continue;
      range.High = any ? std::max(range.High, (double)bars[i].High) : bars[i].High;
      range.Low = any ? std::min(range.Low, (double)bars[i].Low) : bars[i].Low;
      any = true;
    }
    range.Bars = true;
    range.Any = any;
  }
  return range;
}

marketsim::T_IndicatorBars CQuoteAnswers::IndicatorBars(const T_SimMerch& merch, bool highsAndLows)
{
  // The finished days of a little over a year (EMA250 and WMA250 need 250), then today's from the quote.
  marketsim::T_IndicatorBars bars;
  const T_SimMarket* market = CMarketCatalog::FindMarketInfo(merch.MarketId);
  if (!market)
    return bars;
  const int64_t today = m_market.CurrentTradingDay(*market);
  if (highsAndLows)
  {
    for (const T_SimBar& bar : m_market.DayBars(merch, today - 400, CMarketClock::PrevTradingDay(today), m_market.Clock().NowMs()))
    {
      if (bar.Close <= 0)
        continue;
      bars.Close.push_back(bar.Close);
      bars.High.push_back(bar.High);
      bars.Low.push_back(bar.Low);
    }
  }
  else
  {
    for (double close : m_market.DayCloses(merch, today - 400, CMarketClock::PrevTradingDay(today)))
      if (close > 0)
        bars.Close.push_back(close);
    bars.High = bars.Close;
    bars.Low = bars.Close;
  }
  const T_SimQuote q = m_market.Quote(merch);
  if (q.Traded && q.New > 0)
  {
    bars.Close.push_back(q.New);
    bars.High.push_back(highsAndLows && q.High > 0 ? q.High : q.New);
    bars.Low.push_back(highsAndLows && q.Low > 0 ? q.Low : q.New);
  }
  return bars;
}

std::vector<int> CQuoteAnswers::WeekExtremes(int blockId, bool newHigh)
{
  // No cap on the length: a long list pages on the board. A bar's high is at least its close (its low at most),
  // so the closes rule most members out before any day's minutes are built; the slack covers rounding.
  std::vector<int> hits;
  const T_SimBlock* block = m_files.FindBlock(blockId);
  if (!block)
    return hits;
  for (int index : block->Members)
  {
    const T_SimMerch& merch = m_market.Catalog().Merchs()[index];
    const T_SimMarket* market = CMarketCatalog::FindMarketInfo(merch.MarketId);
    if (!market)
      continue;
    const T_SimQuote q = m_market.Quote(merch);
    if (!q.Traded || q.New <= 0)
      continue;
    if (newHigh ? q.New < q.High * 0.98 : q.New > q.Low * 1.02)
      continue;
    const int64_t today = m_market.CurrentTradingDay(*market);
    const T_YearRange& closes = YearRange(merch, today, false);
    if (closes.Any && (newHigh ? q.New < closes.CloseHigh * 0.98 * 0.995 : q.New > closes.CloseLow * 1.02 * 1.005))
      continue;
    const T_YearRange& past = YearRange(merch, today, true);
    const double high = past.Any ? std::max(past.High, (double)q.High) : q.High;
    const double low = past.Any ? std::min(past.Low, (double)q.Low) : q.Low;
    if (newHigh ? q.New >= high * 0.98 : q.New <= low * 1.02)
      hits.push_back(index);
  }
  return hits;
}

double CQuoteAnswers::TickExTurnover(const T_SimQuote& q, int kind)
{
  // The order-size shares of the volume split of the big-order records, and the buy side's 52 %.
  const double turnover = q.Turnover / 100.0;
  switch (kind)
  {
  case 125: return turnover * 0.15;
  case 126: return turnover * 0.25;
  case 127: return turnover * 0.25 * 0.52;
  default: return 0;
  }
}

std::vector<std::pair<int, std::vector<int>>> CQuoteAnswers::OverviewBlocks() const
{
  // The blocks of the Hong Kong overview, in its row order: the whole market, main board, growth board,
  // warrants, callable bull/bear contracts, H shares, four index constituent sets and six price bands of the
  // main board.
  const CMarketCatalog& catalog = m_market.Catalog();
  auto members = [&](int id) {
    const T_SimBlock* b = m_files.FindBlock(id);
    return b ? b->Members : std::vector<int>();
  };
  std::vector<int> all;
  for (int market : {2002, 2006, 2003, 2004})
    for (int m : catalog.MarketMerchs(market))
      if (!catalog.Merchs()[m].IsIndex) all.push_back(m);
  std::vector<std::pair<int, std::vector<int>>> blocks = {
      {1, all},           {2002, members(2002)}, {7777, members(7777)}, {2003, members(2003)},
      {2004, members(2004)}, {7900, members(7900)}, {7700, members(7700)}, {7702, members(7702)},
      {7618, members(7618)}, {7619, members(7619)}};
  static const double kBands[] = {0, 0.5, 1, 5, 10, 50};
  std::vector<int> bands[6];
  for (int m : catalog.MarketMerchs(2002)) {
    const T_SimQuote q = m_market.Quote(catalog.Merchs()[m]);
    const double price = q.New > 0 ? q.New : q.PrevClose;
    int band = 0;
    while (band < 5 && price >= kBands[band + 1]) ++band;
    bands[band].push_back(m);
  }
  for (int band = 0; band < 6; ++band) blocks.push_back({2 + band, bands[band]});
  return blocks;
}
