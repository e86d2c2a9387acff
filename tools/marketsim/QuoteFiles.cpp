/*
 * Produces the reference data the quote server hands out as files, from the synthetic market and
 * its catalogue. The block file, broker list and A/H list are built in the constructor and kept as
 * finished text, while weight and finance records are computed per merchandise on request from the
 * market's current state. The block table m_blocks is the shared state: the block file is rendered
 * from it, and the finance record reads index membership and weight out of it. Changing a block
 * therefore means editing the table first and rendering the file afterwards, as ChangeBlockFile
 * does. Block members are catalogue indices throughout, turned into market id and code only when
 * written.
 */
#include "tools/marketsim/QuoteFiles.h"

#include "tools/marketsim/QuoteWire.h"
#include "tools/marketsim/SimRandom.h"

#include "platform/core/ByteIO.h"

#include <algorithm>
#include <cmath>

namespace {

// Works character by character on the input, so the ampersands it writes are not escaped again:
// A&B becomes A&amp;B. The apostrophe is left alone because the attributes here are delimited by
// double quotes.
std::string XmlEscape(const std::string& text)
{
  std::string out;
  for (char c : text)
  {
    switch (c)
    {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += c;
    }
  }
  return out;
}

}  // namespace

// BuildBlocks comes first because BuildBlockFile renders m_blocks. It appends without clearing, so
// a second call would duplicate the blocks.
CQuoteFiles::CQuoteFiles(CSyntheticMarket& market) : m_market(market)
{
  BuildBlocks();
  BuildBlockFile();
  BuildBrokerList();
  BuildAhList();
}

// Returns null for an unknown id, which callers test. The pointer refers into m_blocks, so do not
// keep it across an append.
const T_SimBlock* CQuoteFiles::FindBlock(int id) const
{
  for (const auto& b : m_blocks)
  {
    if (b.Id == id)
      return &b;
  }
  return nullptr;
}

// Alters only block 7900, renders the block file again and returns the change counter after this
// call.
int CQuoteFiles::ChangeBlockFile()
{
  // The search for a new member starts at index m_blockChanges of this list, clamped to its size
  // so that the start cannot pass the end. Successive calls thus begin one stock further on.
  const auto& hk = m_market.Catalog().MarketMerchs(2002);
  for (auto& b : m_blocks)
  {
    if (b.Id != 7900)
      continue;
    // One more Hong Kong stock that is not a member yet (or one fewer when every one is).
    auto next = std::find_if(hk.begin() + std::min<size_t>(hk.size(), (size_t)m_blockChanges), hk.end(), [&](int m) {
      return std::find(b.Members.begin(), b.Members.end(), m) == b.Members.end();
    });
    // With no non-member from the start position onward, the last member is dropped instead, so
    // the file still differs from the previous one. An empty block stays empty.
    if (next != hk.end())
      b.Members.push_back(*next);
    else if (!b.Members.empty())
      b.Members.pop_back();
  }
  ++m_blockChanges;
  BuildBlockFile();
  return m_blockChanges;
}

// The order of the appends is the order of the blocks within their groups in the file. Type and id
// choose the group: type 1 goes to the common classification, type 0 below 7000 to the industries,
// and type 0 from 7000 up to the Hong Kong group, except the CSI 300 block, which has its own.
void CQuoteFiles::BuildBlocks()
{
  const CMarketCatalog& catalog = m_market.Catalog();
  // Joins the lists of several markets in the order the ids are given. A type 1 block without a
  // pattern must hold whole markets, because the file writes it as one wildcard per market, not
  // member by member.
  auto market = [&](std::initializer_list<int> ids) {
    std::vector<int> members;
    for (int id : ids)
    {
      const auto& list = catalog.MarketMerchs(id);
      members.insert(members.end(), list.begin(), list.end());
    }
    return members;
  };
  // Classification blocks (type 1).
  m_blocks.push_back({7000, "沪深A股", 1, market({1, 1001, 1004, 1008})});
  m_blocks.push_back({7001, "上证A股", 1, market({1})});
  m_blocks.push_back({7002, "深证A股", 1, market({1001, 1004, 1008})});
  m_blocks.push_back({7003, "中小板", 1, market({1004})});
  m_blocks.push_back({7004, "创业板", 1, market({1008})});
  m_blocks.push_back({7005, "沪深B股", 1, market({2, 1002})});
  m_blocks.push_back({7006, "沪深基金", 1, market({3, 1003})});
  m_blocks.push_back({7007, "沪深指数", 1, market({0, 1000})});
  // A block given by a code prefix: the Shanghai A shares 600000 to 600099.
  T_SimBlock prefix{7008, "上证6000段", 1, {}};
  // The file carries only this pattern, while Members holds the matching stocks for use inside the
  // simulator. The prefix tested below must agree with it, or the two would describe different
  // sets.
  prefix.Pattern = "6000*";
  prefix.PatternMarket = 1;
  for (int m : catalog.MarketMerchs(1))
  {
    // rfind with position 0 can match only at the start of the code, so it is a prefix test:
    // 600012 passes, 601000 does not.
    if (catalog.Merchs()[m].Code.rfind("6000", 0) == 0)
      prefix.Members.push_back(m);
  }
  m_blocks.push_back(prefix);
  m_blocks.push_back({7803, "港股主板", 1, market({2002})});
  m_blocks.push_back({7801, "港股创业板", 1, market({2006})});
  // Hong Kong lists named by their market ids, and the index constituents.
  m_blocks.push_back({2002, "港股", 1, market({2002})});
  m_blocks.push_back({2003, "认股证", 1, market({2003})});
  m_blocks.push_back({2004, "牛熊证", 1, market({2004})});
  // The mainland lists the period ranking's market tabs name by id (no mainland warrants market: its tab 2010
  // names no block).
  m_blocks.push_back({2000, "沪深Ａ股", 1, market({1, 1001, 1004, 1008})});
  m_blocks.push_back({2005, "中小企业", 1, market({1004})});
  m_blocks.push_back({2006, "创业板", 1, market({1008})});
  m_blocks.push_back({2007, "沪深Ｂ股", 1, market({2, 1002})});
  m_blocks.push_back({2008, "沪深基金", 1, market({3, 1003})});
  const auto& hk = catalog.MarketMerchs(2002);
  m_blocks.push_back({7700, "恒生指数成份股", 0, catalog.IndexConstituents("HSI")});
  m_blocks.push_back({7701, "中资成份股", 0, catalog.IndexConstituents("HSCCI")});
  m_blocks.push_back({7702, "国企指数成份股", 0, catalog.IndexConstituents("HSCEI")});
  m_blocks.push_back({7618, "红筹股", 0, catalog.IndexConstituents("HSCACI")});
  // The new listings: the last main-board stocks and warrants of the catalogue stand for the recent ones.
  std::vector<int> listings(hk.end() - std::min<size_t>(12, hk.size()), hk.end());
  const auto& warrants = catalog.MarketMerchs(2003);
  listings.insert(listings.end(), warrants.end() - std::min<size_t>(20, warrants.size()), warrants.end());
  m_blocks.push_back({7800, "新上市股票", 0, listings});
  // The special-information lists over the quotes market 24000, by code prefix.
  auto quotes = [&](std::initializer_list<const char*> prefixes) {
    // The merchandise loop is the outer one, so members come in catalogue order, not in prefix
    // order. A code matching two prefixes of one call would be added twice, so the prefixes of a
    // list must not overlap.
    std::vector<int> members;
    for (int m : catalog.MarketMerchs(24000))
      for (const char* prefix : prefixes)
        if (catalog.Merchs()[m].Code.rfind(prefix, 0) == 0) members.push_back(m);
    return members;
  };
  m_blocks.push_back({8000, "ADR美国预托证券", 0, quotes({"ADR"})});
  m_blocks.push_back({8100, "美汇", 0, quotes({"GBPUSD", "AUDUSD", "USDCHF", "USDCAD"})});
  m_blocks.push_back({8101, "港汇", 0, quotes({"HKD", "GBPHKD", "EURHKD"})});
  m_blocks.push_back({8102, "贵金属", 0, quotes({"XAU", "XAG", "XPT"})});
  m_blocks.push_back({8200, "世界主要指数", 0, quotes({"WI"})});
  // The H shares of the A/H pairs, and the growth board (its stocks, not the foreign indices listed there).
  std::vector<int> hShares;
  // An H share that occurs in more than one pair is taken once, at its first place.
  for (const auto& [a, h] : catalog.AhPairs())
    if (std::find(hShares.begin(), hShares.end(), h) == hShares.end()) hShares.push_back(h);
  m_blocks.push_back({7900, "H股", 0, hShares});
  std::vector<int> growth;
  for (int m : catalog.MarketMerchs(2006))
    if (!catalog.Merchs()[m].IsIndex) growth.push_back(m);
  m_blocks.push_back({7777, "创业板", 0, growth});
  m_blocks.push_back({7619, "创业板指数成份股", 0,
                      std::vector<int>(growth.begin(), growth.begin() + std::min<size_t>(20, growth.size()))});
  // The mainland index constituents: "沪深300" of 300 listed A shares, the first 150 of Shanghai and of Shenzhen,
  // the members the index's turnover is the sum of.
  m_blocks.push_back({kCsi300BlockId, "沪深300", 0, catalog.IndexConstituents("000300")});
  // Industry blocks (type 0), one per industry, over the mainland and Hong Kong stocks.
  int id = 100;
  // Ids run up from 100 in the order of Industries(): the first industry is 100, the second 101.
  // They must stay below 7000, the limit by which the block file tells industries from the Hong
  // Kong lists.
  for (const auto& [name, members] : catalog.Industries())
    m_blocks.push_back({id++, name + "板块", 0, members});
}

// Renders the whole of m_blocks from scratch into four groups and replaces the stored file, so it
// can be called again after any change to the table.
void CQuoteFiles::BuildBlockFile()
{
  const CMarketCatalog& catalog = m_market.Catalog();
  std::string xml = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<XMLDATA version=\"1.0\" data=\"marketsim\">\r\n";
  // Writes one block element; s is its position within the enclosing group, which is why the
  // counter restarts at 0 for each group.
  auto block = [&](const T_SimBlock& b, int s) {
    xml += "  <b1 n=\"" + XmlEscape(b.Name) + "\" id=\"" + std::to_string(b.Id) + "\" s=\"" + std::to_string(s) +
           "\" t=\"" + std::to_string(b.Type) + "\">\r\n";
    // Whole markets are written as patterns; other blocks list their members.
    bool whole = b.Type == 1;
    // The pattern is tested before the type. Block 7008 is of type 1 too, and in the next branch
    // it would be written as the wildcard of market 1, claiming every stock there instead of those
    // under 6000*.
    if (!b.Pattern.empty())
    {
      xml += "    <m c=\"" + XmlEscape(b.Pattern) + "\" m=\"" + std::to_string(b.PatternMarket) + "\"/>\r\n";
    }
    else if (whole)
    {
      // Distinct markets in order of first appearance, read off the members. Block 7000 gives
      // wildcards for 1, 1001, 1004 and 1008, provided each has a member; a block without members
      // gets no entry.
      std::vector<int> markets;
      for (int m : b.Members)
      {
        const int market = catalog.Merchs()[m].MarketId;
        if (std::find(markets.begin(), markets.end(), market) == markets.end())
          markets.push_back(market);
      }
      for (int market : markets)
        xml += "    <m c=\"*\" m=\"" + std::to_string(market) + "\"/>\r\n";
    }
    else
    {
      for (int m : b.Members)
      {
        const T_SimMerch& merch = catalog.Merchs()[m];
        xml += "    <m c=\"" + XmlEscape(merch.Code) + "\" m=\"" + std::to_string(merch.MarketId) + "\"/>\r\n";
      }
    }
    xml += "  </b1>\r\n";
  };
  xml += " <b0 name=\"常见分类\" id=\"1\" s=\"0\">\r\n";
  int s = 0;
  for (const auto& b : m_blocks)
  {
    if (b.Type == 1)
      block(b, s++);
  }
  xml += " </b0>\r\n <b0 name=\"行业板块\" id=\"2\" s=\"1\">\r\n";
  s = 0;
  for (const auto& b : m_blocks)
  {
    if (b.Type == 0 && b.Id < 7000)
      block(b, s++);
  }
  xml += " </b0>\r\n <b0 name=\"港股板块\" id=\"3\" s=\"2\">\r\n";
  s = 0;
  for (const auto& b : m_blocks)
  {
    // The CSI 300 block would otherwise fall in this range as well and appear twice, since the
    // last group writes it by itself.
    if (b.Type == 0 && b.Id >= 7000 && b.Id != kCsi300BlockId)
      block(b, s++);
  }
  xml += " </b0>\r\n <b0 name=\"指数成份\" id=\"4\" s=\"3\">\r\n";
  if (const T_SimBlock* csi = FindBlock(kCsi300BlockId))
    block(*csi, 0);
  xml += " </b0>\r\n</XMLDATA>\r\n";
  // The XML declaration says gb2312, so the finished document is converted here in one piece. Text
  // appended after this step would not be in the declared encoding.
  m_blockFile = marketsim::EncodeText(xml, 1);
}

// Makes up a name for each broker number from 1 to BrokerCount(). Names go into the XML unescaped,
// so entries of these tables must not contain markup characters.
void CQuoteFiles::BuildBrokerList()
{
  static const char* kCn[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
  static const char* kTw[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
  static const char* kKindCn[] = {"证券", "资本", "金融", "投资"};
  static const char* kKindTw[] = {"證券", "資本", "金融", "投資"};
  static const char* kKindEn[] = {"Securities", "Capital", "Finance", "Investment"};
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA>\n <brokers>\n";
  for (int b = 1; b <= CSyntheticMarket::BrokerCount(); ++b)
  {
    // The first character cycles every 10 brokers, the second every 100 and the kind every 4.
    // Broker 12 has a = 1, c = 1, k = 3 and is named 乙乙投资. As 100 is a multiple of 4, the Chinese
    // names repeat from broker 101 on; the English ones carry the number and stay distinct.
    const int a = (b - 1) % 10, c = (b - 1) / 10 % 10, k = (b - 1) % 4;
    const std::string cn = std::string(kCn[a]) + kCn[c] + kKindCn[k];
    const std::string tw = std::string(kTw[a]) + kTw[c] + kKindTw[k];
    const std::string en = "Broker " + std::to_string(b) + " " + kKindEn[k];
    // The s attribute is a range running from the broker's seat 0 to its seat 3.
    xml += "  <b c=\"" + std::to_string(b) + "\" s=\"" + std::to_string(CSyntheticMarket::BrokerSeat(b, 0)) + "-" +
           std::to_string(CSyntheticMarket::BrokerSeat(b, 3)) + "\" n=\"" + cn + "\" nf=\"" + cn + "有限公司\" tw=\"" +
           tw + "\" twf=\"" + tw + "有限公司\" en=\"" + en + "\" enf=\"" + en + " Limited\"/>\n";
  }
  xml += " </brokers>\n</XMLDATA>\n";
  m_brokerList = xml;
}

// Writes one element per pair of the catalogue, mainland side first, without the removal of
// repeats that block 7900 applies to its H shares.
void CQuoteFiles::BuildAhList()
{
  const CMarketCatalog& catalog = m_market.Catalog();
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AH>\n";
  for (const auto& [a, h] : catalog.AhPairs())
  {
    const T_SimMerch& am = catalog.Merchs()[a];
    const T_SimMerch& hm = catalog.Merchs()[h];
    xml += " <s am=\"" + std::to_string(am.MarketId) + "\" a=\"" + am.Code + "\" hm=\"" + std::to_string(hm.MarketId) +
           "\" h=\"" + hm.Code + "\"/>\n";
  }
  xml += "</AH>\n";
  m_ahList = xml;
}

// Nine 32-bit words, 36 bytes, per weight entry up to the current trading day, in the order
// Weights() gives them. The result is empty for an unknown market or a merchandise without
// entries.
std::string CQuoteFiles::WeightFile(const T_SimMerch& merch)
{
  std::string bytes;
  platform::ByteWriter out(bytes);
  const T_SimMarket* market = CMarketCatalog::FindMarketInfo(merch.MarketId);
  if (!market)
    return bytes;
  for (const T_SimWeight& w : m_market.Weights(merch, m_market.CurrentTradingDay(*market)))
  {
    const int date = CMarketClock::DateOf(w.Day);
    // The date is packed with the year from bit 20, the month in bits 16 to 19 and the day in bits
    // 11 to 15; the low 11 bits stay zero. Month 3 and day 15 add 196608 + 30720 to the shifted
    // year.
    const uint32_t packed = (uint32_t)(date / 10000) << 20 | (uint32_t)(date / 100 % 100) << 16 | (uint32_t)(date % 100) << 11;
    // Ratios are stored in ten-thousandths, price and cash in thousandths, so a cash amount of
    // 0.125 becomes 125. Rounding matters, because a product just below a whole number would lose
    // one unit if truncated. Three zero words complete the record.
    out.U32(packed)
      .U32((uint32_t)std::lround(w.Give * 10000))
      .U32((uint32_t)std::lround(w.Rights * 10000))
      .U32((uint32_t)std::lround(w.RightsPrice * 1000))
      .U32((uint32_t)std::lround(w.Cash * 1000))
      .U32((uint32_t)std::lround(w.Transfer * 10000))
      .U32(0)
      .U32(0)
      .U32(0);
  }
  return bytes;
}

// Builds one record: a 39-byte header with four mask words, then the fields whose mask bits are
// set, in bit order. Values are first gathered in a map by bit number, and the masks are derived
// from its keys, so a field is added by setting a value. An unknown market gives an empty string.
std::string CQuoteFiles::FinanceFile(const T_SimMerch& merch)
{
  const T_SimMarket* market = CMarketCatalog::FindMarketInfo(merch.MarketId);
  if (!market)
    return std::string();
  const int64_t today = m_market.CurrentTradingDay(*market);
  const T_SimQuote quote = m_market.Quote(merch);
  // Before the first trade of the day the previous close stands in, so capitalisation and the
  // price ratios have a price to work from.
  const double price = quote.Traded ? quote.New : quote.PrevClose;
  // 52-week range and moving averages from the day bars of the last year.
  const auto bars = m_market.DayBars(merch, today - 366, today, m_market.Clock().NowMs());
  float high = 0, low = 0;
  // This calendar year's range, today's bar included (so the latest price lies inside it).
  const int64_t yearStart = CMarketClock::DayFromDate(CMarketClock::DateOf(today) / 10000, 1, 1) * 86400;
  // Zero means that no bar of this year has been seen. The call for the Hong Kong figures below
  // replaces a remaining zero with the current price.
  float yearHigh = 0, yearLow = 0;
  double ma10 = 0, ma50 = 0;
  for (size_t i = 0; i < bars.size(); ++i)
  {
    high = i == 0 ? bars[i].High : std::max(high, bars[i].High);
    low = i == 0 ? bars[i].Low : std::min(low, bars[i].Low);
    // Bar times are in seconds, hence the day number times 86400 above. Earlier bars still count
    // for the 52-week range and the averages.
    if (bars[i].Time >= yearStart)
    {
      yearHigh = yearHigh == 0 ? bars[i].High : std::max(yearHigh, bars[i].High);
      // The test for zero is needed here: a minimum taken against the initial 0 would never leave
      // it.
      yearLow = yearLow == 0 ? bars[i].Low : std::min(yearLow, bars[i].Low);
    }
    // Selects the last ten bars: of 250, indices 240 to 249. Adding to i rather than subtracting
    // from size() keeps the unsigned arithmetic from wrapping on a short series.
    if (i + 10 >= bars.size())
      ma10 += bars[i].Close / 10.0;
    if (i + 50 >= bars.size())
      ma50 += bars[i].Close / 50.0;
  }
  const double eps = m_market.Eps(merch);
  // A merchandise without a share count is treated as having 100 million shares, so the amounts
  // derived from it are not zero.
  const double shares = merch.Shares > 0 ? merch.Shares : 1e8;
  const double nav = merch.BasePrice * 0.4;
  // Depends only on the catalogue seed and the merchandise index, so the figures drawn from h stay
  // the same from one request to the next while those using price move.
  const uint64_t h = HashOf(m_market.Catalog().Seed(), (uint64_t)merch.Index, 0x464E43);
  // Present fields: (word, bit) -> value, written in mask order.
  std::map<int, float> floats;
  // The key is the bit number over all mask words: word 1, bit 3 is 35. A later value for the same
  // bit replaces the earlier one, so the order of the steps below matters.
  auto set = [&](int word, int bit, double value) { floats[word * 32 + bit] = (float)value; };
  set(0, 1, 1);  // the unit (a Hong Kong stock's one million below)
  set(0, 7, price * shares);
  set(0, 8, shares);
  set(0, 9, shares * 0.7);
  set(0, 10, shares * nav * 2.2);
  set(0, 11, shares * nav * 0.6);
  set(0, 12, nav * 0.3);
  set(0, 13, shares * eps * 1.4);
  set(0, 14, nav * 0.25);
  set(0, 15, eps);
  set(0, 16, nav);
  set(0, 17, nav * 0.98);
  set(0, 18, 45 + (double)(h % 300) / 10);
  set(0, 22, high);
  set(0, 23, low);
  set(0, 28, ma10);
  set(0, 30, ma50);
  set(1, 1, (double)(h % 200) / 10 - 10);
  set(1, 2, 30 + (double)(h % 400) / 10);
  set(1, 3, eps > 0 ? price / eps : 0);
  set(1, 6, 1 + (double)(h % 40) / 10);
  set(1, 9, price / (nav * 2.2));
  set(1, 10, price / (nav * 0.5));
  set(1, 11, price / (nav * 1.2));
  set(2, 1, 1 + (double)(h % 20) / 10);
  set(2, 8, 3 + (double)(h % 90) / 10);
  set(2, 12, 20 + (double)(h % 500) / 10);
  set(2, 19, 30 + (double)(h % 300) / 10);
  // The Hong Kong stocks' fundamentals: statement figures in HKD with a unit of one million (the bank rows that
  // the panel prints as stored come in millions already), per-share figures and ratios of both layouts.
  const int financeKind = merch.FinanceKind();
  // Must follow the common values, because some figures share their bits. Figure 0 lands on bit 1
  // and turns the unit of 1 into one million. A finance kind of 0 keeps the common values.
  if (financeKind)
    AddHongKongFundamentals(merch, financeKind, price, shares, nav, eps, yearHigh > 0 ? yearHigh : price,
                            yearLow > 0 ? yearLow : price, bars.empty() ? price : bars.front().Close,
                            IndexWeightPct(merch), h,
                            [&](int figure, double value) {
                              // Figure f sits at w0 bit 1 (f 0), w0 bit f+4 (1..27), w1 bit f-28, w2 bit f-60, w3 bit f-92.
                              const int bit = figure == 0 ? 1 : figure < 28 ? figure + 4 : figure < 60 ? 32 + figure - 28
                                              : figure < 92 ? 64 + figure - 60 : 96 + figure - 92;
                              // Figure 16 lands on bit 20, 40 on bit 44 and 99 on bit 103, the
                              // last bit the writing loop visits. No figure reaches the text bits
                              // 0, 2, 3 and 4.
                              floats[bit] = (float)value;
                            });
  // The warrants and the bull/bear contracts (认股证 and 牛熊证 in BuildBlocks) get six more values,
  // which lengthen their records by 24 bytes.
  if (merch.MarketId == 2003 || merch.MarketId == 2004)
  {
    set(2, 13, 10);
    set(2, 14, 5 + (double)(h % 100) / 10);
    set(2, 15, (double)(h % 300) / 10);
    set(2, 16, 1e6 + (double)(h % 5000) * 1000);
    set(2, 17, (double)(h % 800) / 10);
    set(2, 18, 5e7 + (double)(h % 400) * 1e6);  // issued amount
  }
  // The four text fields are present in every record but have no entry in the map, so their bits
  // are set by hand.
  uint32_t masks[4] = {1u << 0 | 1u << 2 | 1u << 3 | 1u << 4, 0, 0, 0};
  for (const auto& [bit, value] : floats)
    masks[bit / 32] |= 1u << (bit % 32);
  std::string body;
  platform::ByteWriter fields(body);
  // Fields carry no tags, so their place follows from the mask bits before them and they must be
  // written in ascending bit order. A value at bit 104 or above would be announced in the mask
  // without being written; a new field there needs a higher limit.
  for (int bit = 0; bit < 104; ++bit)
  {
    if (!(masks[bit / 32] & (1u << (bit % 32))))
      continue;
    // The texts have fixed widths of 8, 32, 32 and 20 bytes. With a finance kind, the three name
    // fields carry the latest results, the fiscal year end and the index membership instead of
    // names.
    if (bit == 0)
      fields.FixedText(market->IsHongKong() ? "HKD" : "CNY", 8);
    else if (bit == 2)
      fields.FixedText(marketsim::PackText(financeKind ? LatestResultsText(today) : merch.FullName, 1, 32), 32);
    else if (bit == 3)
      fields.FixedText(marketsim::PackText(financeKind ? FiscalYearText(today) : merch.FullNameTw, 1, 32), 32);
    else if (bit == 4)
      fields.FixedText(marketsim::PackText(financeKind ? IndexMembershipText(merch) : merch.EnName, 1, 20), 20);
    else if (bit == 19)
      fields.U8(0);
    else
      fields.F32(floats[bit]);
  }
  std::string record;
  platform::ByteWriter out(record);
  // The first word is the total length, header included. The header is 6 bytes of words, 17 of
  // code and 16 of masks, 39 in all. With only the common values, 92 bytes of text and 28 floats
  // give a body of 204 and a length of 243.
  out.U16((uint16_t)(39 + body.size())).U16(39).U16(1);
  out.FixedText(merch.Code, 17);
  out.U32(masks[0]).U32(masks[1]).U32(masks[2]).U32(masks[3]).Bytes(body);
  return record;
}

std::string CQuoteFiles::LatestResultsText(int64_t today)
{
  // The last full year before the trading day's.
  const int year = CMarketClock::DateOf(today) / 10000 - 1;
  // DateOf gives the date as yyyymmdd, so dividing by 10000 leaves the year. A trading day in 2025
  // gives 2024年全年.
  return std::to_string(year) + "年全年";
}

std::string CQuoteFiles::FiscalYearText(int64_t today)
{
  // The year end is taken as December of the same year that LatestResultsText names, so the two
  // fields agree.
  return "12/" + std::to_string(CMarketClock::DateOf(today) / 10000 - 1);
}

// Membership is compared by catalogue index. An id without a block counts as not a member.
bool CQuoteFiles::InIndexBlock(int blockId, const T_SimMerch& merch) const
{
  const T_SimBlock* block = FindBlock(blockId);
  return block && std::find(block->Members.begin(), block->Members.end(), merch.Index) != block->Members.end();
}

std::string CQuoteFiles::IndexMembershipText(const T_SimMerch& merch) const
{
  // The lists of 指数成份股: 7700 the Hang Seng index's, 7702 the China Enterprises index's.
  const bool hsi = InIndexBlock(7700, merch);
  const bool hscei = InIndexBlock(7702, merch);
  // The case of both indices has to be tested first, or a stock in both would be shown as a Hang
  // Seng member only.
  if (hsi && hscei) return "恒指/国企指数";
  if (hsi) return "恒生指数";
  if (hscei) return "国企指数";
  return "非成份股";
}

// Share of the stock's value in the total of its index block, in percent: 300 out of 1200 gives
// 25. Values use BasePrice, not the live price, so the weight does not move during the day.
double CQuoteFiles::IndexWeightPct(const T_SimMerch& merch) const
{
  // A stock in both indices is weighed within the Hang Seng block. One in neither gets 0, which
  // also zeroes the index points figure in AddHongKongFundamentals.
  const int blockId = InIndexBlock(7700, merch) ? 7700 : InIndexBlock(7702, merch) ? 7702 : 0;
  const T_SimBlock* block = blockId ? FindBlock(blockId) : nullptr;
  if (!block) return 0;
  const auto value = [&](int index) {
    const T_SimMerch& m = m_market.Catalog().Merchs()[(size_t)index];
    return m.Shares * m.BasePrice;
  };
  double total = 0;
  for (int member : block->Members) total += value(member);
  return total > 0 ? value(merch.Index) / total * 100 : 0;
}

// Passes figures by number to set, which the caller maps to mask bits. The high and low are this
// calendar year's, whereas yearOpen is the close of the oldest bar in the 366-day window, so the
// 52-week change starts there.
void CQuoteFiles::AddHongKongFundamentals(const T_SimMerch& merch, int kind, double price, double shares, double nav,
                                          double eps, double high, double low, double yearOpen,
                                          double indexWeight, uint64_t h,
                                          const std::function<void(int, double)>& set)
{
  (void)merch;
  // Statement amounts are passed in full HKD beside this unit, but the bank rows at the end are
  // divided by it. A profit of 2 billion is stored as 2000000000 in figure 49, and 30 % of it as
  // 600 in figure 93.
  const double unit = 1e6;
  const double profit = shares * eps;  // attributable profit, HKD
  const double equity = shares * nav;
  // Without positive earnings the ratio is 0; the constants added to figures 32 and 33 then leave
  // them at 1 and 0.5.
  const double pe = eps > 0 ? price / eps : 0;
  const double yield = 1 + (double)(h % 60) / 10;
  // Draws a value from base up to, but not including, base + range, in steps of a thousandth of
  // the range. With salt 5, a remainder of 500 gives 0.2 + 0.5 * 3 = 1.7. Equal salts give equal
  // draws: figures 22 and 23 both use 9, so the average turnover is exactly the average volume
  // times the price.
  auto spread = [&](int salt, double base, double range) { return base + (double)((h >> salt) % 1000) / 1000 * range; };
  set(0, unit);
  set(1, indexWeight);                            // index weight %
  set(2, indexWeight > 0 ? spread(5, 0.2, 3) : 0);  // index points per tick
  set(16, high);                                  // this year's high and low
  set(17, low);
  set(20, yearOpen > 0 ? (price - yearOpen) / yearOpen * 100 : 1);  // 52-week change %
  set(21, spread(7, -15, 30));                    // relative to the index %
  set(22, shares * spread(9, 0.0005, 0.003));     // average daily volume this year, shares
  set(23, shares * spread(9, 0.0005, 0.003) * price);
  set(32, pe * 1.35 + 1);
  set(33, pe * 0.7 + 0.5);
  set(35, yield * 1.4);
  set(36, yield * 0.6);
  set(40, spread(11, -12, 40));                   // EPS growth %
  set(41, eps * 0.4);
  set(42, nav * 0.3);
  set(43, nav * 0.5);
  set(44, eps * 1.2);
  set(45, profit * 8);                            // turnover
  set(46, profit * 0.05);
  set(47, profit * 1.25);
  set(48, profit * 0.2);
  set(49, profit);
  set(50, profit * 0.3);
  set(51, profit * 0.1);
  set(52, profit * 0.02);
  set(53, equity * 0.9);                          // fixed assets
  set(54, equity * 0.4);
  set(55, equity * 0.8);
  set(56, equity * 0.3);
  set(57, equity * 0.2);
  set(58, equity * 0.25);
  set(59, equity * 0.35);
  set(60, equity);
  set(62, spread(13, 0.6, 1.5));                  // quick ratio
  set(63, spread(15, 10, 60));
  set(64, spread(17, 20, 90));
  set(65, spread(19, 15, 50));
  set(66, spread(21, 5, 40));
  set(67, nav > 0 ? eps / nav * 100 : 1);         // return on equity %
  set(69, 17.5);
  set(70, 12.5);
  set(71, spread(23, 2, 8));
  // Only kind 2 goes on to the bank figures; for the other kinds these add no mask bits. Figure 9
  // below shares bit 13 with a common value, profit times 1.4 in full, and replaces it with the
  // same amount in millions.
  if (kind != 2)
    return;
  set(78, spread(25, 12, 6));                     // capital adequacy %
  set(80, spread(27, 1, 12));
  set(81, spread(29, 1, 10));
  set(82, spread(31, 25, 20));
  set(83, spread(33, 55, 30));
  set(84, spread(35, 5, 6));
  set(85, spread(37, 40, 20));
  set(86, spread(39, 8, 6));
  set(87, spread(41, 60, 20));
  set(88, spread(43, 3, 3));
  set(89, spread(45, 1, 2));
  // The bank's own statement rows, and its operating profit, in millions already.
  set(9, profit * 1.4 / unit);
  set(90, profit * 2.5 / unit);
  set(91, profit * 0.9 / unit);
  set(92, profit * 1.6 / unit);
  set(93, profit * 0.3 / unit);
  set(94, profit * 0.05 / unit);
  set(95, equity * 6 / unit);
  set(96, equity * 1.5 / unit);
  set(97, equity * 0.7 / unit);
  set(98, equity * 8 / unit);
  set(99, equity * 0.9 / unit);
}
