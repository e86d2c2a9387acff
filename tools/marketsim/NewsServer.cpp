/*
 * Answers news requests from generated content and pushes new titles to registered clients. A
 * connection cuts whole requests off its received bytes, AnswerTable fills a table for each
 * request it supports, and Packet wraps the encoded table for sending. The constructor builds the
 * archive oldest first, and PublishTitle appends to it, by timer or on command. Connections,
 * articles and fault settings are shared state of the io thread, so the publishing, fault and
 * counting calls go through RunOnIo.
 */
#include "tools/marketsim/NewsServer.h"

#include "tools/marketsim/CodeIndexPages.h"
#include "tools/marketsim/F10Texts.h"

#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/SimConnection.h"
#include "tools/marketsim/SimRandom.h"

#include "libs/feedhub/NewsWireTypes.h"
#include "platform/core/CodePage.h"
#include "platform/core/Crc32.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <future>

namespace {

// The archive takes ids 10001 to 10300, and the first title published later gets 10301. They stay
// clear of the small section numbers, such as 2 for the title list, that arrive in the same
// InfoIndex field.
constexpr int kFirstArticle = 10001;
constexpr int kArticles = 300;

// Every form holds exactly one %s, filled with the company's name and code. MakeArticle draws from
// 8 entries, so that number must follow a change in the list.
const char* const kTitleForms[] = {
  "%s发布年度业绩预告, 净利润同比增长",
  "%s获多家机构调研, 关注度上升",
  "%s拟以自有资金回购股份",
  "%s董事会决议公告",
  "%s成交活跃, 换手率明显上升",
  "%s签订重大合同",
  "%s股东大会通过利润分配方案",
  "%s发布股份解除限售提示性公告",
};


// A result longer than 255 bytes is cut off.
std::string Format(const char* form, const std::string& name)
{
  char text[256];
  std::snprintf(text, sizeof(text), form, name.c_str());
  return text;
}

std::string CrcText(const std::string& text)
{
  char hex[16];
  std::snprintf(hex, sizeof(hex), "%08X", platform::Crc32(text));
  return hex;
}

}  // namespace

// One client's connection. The server's m_connections holds it by shared pointer from OnAccept
// until OnClosed calls Remove.
class CNewsServer::Connection : public CSimConnection<Connection, CNewsServer, 8192>
{
public:
  using CSimConnection::CSimConnection;

  void Start() { Read(); }
  void OnClosed() { m_server.Remove(this); }

  // Set by an add or update request and cleared by a delete request; PublishTitle sends to
  // registered connections only.
  bool Registered = false;
  // Follows the client's latest parsed request. Pushed titles have no request of their own and use
  // this value.
  bool Compress = false;

private:
  friend CSimConnection;  // its reading loop hands the bytes to Consume()

  // Takes the whole requests off the bytes received and answers them.
  void Consume()
  {
    // One read may bring several requests or a part of one, so the loop runs until the remaining
    // bytes hold no whole request.
    for (;;)
    {
      // A negative length closes the connection, 0 waits for more bytes, and a positive one is the
      // size of the first whole request.
      const long length = marketsim::NewsRequestLength(m_received);
      if (length < 0)
      {
        Close();
        return;
      }
      if (length == 0)
        return;
      const std::string packet = m_received.substr(0, (size_t)length);
      // Removed before it is handled, so a request that is skipped below is not met again on the
      // next pass.
      m_received.erase(0, (size_t)length);
      // A silent server still takes requests off the buffer but drops them unanswered, so a
      // registration sent meanwhile has no effect.
      if (m_server.m_silent || m_stalled)
        continue;
      marketsim::T_NewsRequest request;
      if (!marketsim::ParseNewsRequest(packet, request))
        continue;
      Compress = request.Flags == newswire::kFlagsRequestCompressed;
      if (request.WireType == newswire::kAddPush || request.WireType == newswire::kUpdatePush)
        Registered = true;
      else if (request.WireType == newswire::kDelPush)
        Registered = false;
      uint16_t wire = 0;
      marketsim::T_NewsTable table;
      std::string body;
      // A heartbeat is answered by its own type with an empty body, without going through
      // AnswerTable.
      if (request.WireType == newswire::kHeart)
        wire = newswire::kHeart;
      else if (m_server.AnswerTable(request, wire, table))
        body = table.Encode();
      else
      {
        // Reached for types AnswerTable does not support and for an info request whose body cannot
        // be decoded; the client gets an error table rather than silence.
        wire = newswire::kError;
        table = {};
        table.Columns = {"Content"};
        table.Rows = {{"不支持的请求 " + std::to_string(request.WireType)}};
        body = table.Encode();
      }
      // The request's serial goes back with the answer, which lets the client match the two.
      Send(m_server.Packet(wire, request.Serial, body, Compress), m_server.m_slowMs);
    }
  }
};

CNewsServer::CNewsServer(CMarketSim& sim, CSyntheticMarket& market, T_NewsServerConfig config)
  : CSimServer(sim, "news"), m_market(market), m_config(config)
{
  // Sorts the catalog into the two lists that articles draw from. What is stored is Index, later
  // used as a position in Merchs(), so the two must agree.
  for (const T_SimMerch& m : m_market.Catalog().Merchs())
  {
    const T_SimMarket* market = CMarketCatalog::FindMarketInfo(m.MarketId);
    if (!market || m.IsIndex)
      continue;
    // The stocks of every stock market (mainland A and B shares, both Hong Kong boards) are companies; the
    // futures are the index futures' months (not the continuous contracts, which repeat them) and the mainland
    // commodity contracts.
    if (market->Kind == 1 && market->Id != 3 && market->Id != 1003)
      m_companies.push_back(m.Index);
    else if (market->Kind == 4 && market->Id != 24000)
      m_companies.push_back(m.Index);
    else if ((market->Id == 2007 && m.Code.find("C0") == std::string::npos) || market->Id == 5000)
      m_futures.push_back(m.Index);
  }
  // The archive: one article every 20 minutes before now.
  const int64_t now = m_market.Clock().Now();
  // Article 0 lies 300 * 1200 s = 100 hours back and article 299 20 minutes back. The rising order
  // matters: the title list and LatestArticles read from the end to get the newest first.
  for (int i = 0; i < kArticles; ++i)
    m_articles.push_back(MakeArticle(kFirstArticle + i, now - (int64_t)(kArticles - i) * 1200));
}

CNewsServer::~CNewsServer() = default;

std::vector<CNewsServer::T_TodayMine> CNewsServer::TodayMines(const T_SimMerch* merch, int64_t now) const
{
  // Merchandise whose code does not end in 2, 5 or 8 have news during the day: six items at fixed trading
  // minutes of the current trading day (the third and fourth in one minute), each given once its minute has begun.
  std::vector<T_TodayMine> out;
  // The last character is tested by its distance from '0' modulo 3: 5 gives 2 and has no news, 6
  // gives 0 and has some. A letter goes through the same arithmetic.
  if (!merch || merch->Code.empty() || (merch->Code.back() - '0') % 3 == 2)
    return out;
  const T_SimMarket* market = CMarketCatalog::FindMarketInfo(merch->MarketId);
  if (!market)
    return out;
  const std::vector<int> minutes = CSyntheticMarket::TradingMinutes(*market);
  if (minutes.empty())
    return out;
  const int64_t day = m_market.TradingDayOf(*market, now);
  const int picks[6] = {1, 17, 58, 58, 131, 203};
  for (int k = 0; k < 6; ++k)
  {
    // Index % 5 shifts the minutes a little between merchandise: Index 7 turns 1, 17, 58, 58, 131,
    // 203 into 3, 19, 60, 60, 133, 205. The modulo wraps positions past the end of a shorter
    // trading day.
    const size_t at = (size_t)((picks[k] + merch->Index % 5) % (int)minutes.size());
    // Items 2 and 3 share a minute but stand at seconds 20 and 40, so their times differ.
    const int64_t time = day * 86400 + (int64_t)minutes[at] * 60 + (k == 3 ? 40 : 10 * k);
    // Skips instead of ending the loop, since a wrapped position may make a later item the earlier
    // one.
    if (time > now)
      continue;
    T_TodayMine mine;
    // Ten numbers are set aside per merchandise and six used: Index 7 gives 60071 to 60076, so no
    // two merchandise share one.
    mine.Index = 60001 + merch->Index * 10 + k;
    mine.Time = time;
    mine.Title = merch->Name + "快讯" + std::to_string(k + 1) + ": 盘中公告";
    out.push_back(mine);
  }
  return out;
}

// The seconds are already market time, so they are split without a time zone: 120600 gives
// 1970-01-02 09:30:00.
std::string CNewsServer::TimeText(int64_t seconds)
{
  const int64_t day = CMarketClock::DayOf(seconds);
  const int date = CMarketClock::DateOf(day);
  const int64_t s = seconds - day * 86400;
  char text[32];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", date / 10000, date / 100 % 100, date % 100,
                (int)(s / 3600), (int)(s / 60 % 60), (int)(s % 60));
  return text;
}

CNewsServer::T_Article CNewsServer::MakeArticle(int id, int64_t timeSeconds) const
{
  const auto& merchs = m_market.Catalog().Merchs();
  // The generator is seeded from the catalog's seed and the id, so the same id repeats the same
  // draws. Adding or moving a draw changes the texts that follow it.
  CSimRandom rng(HashOf(m_market.Catalog().Seed(), (uint64_t)id, 0x4E455753));
  T_Article a;
  a.Id = id;
  a.Time = TimeText(timeSeconds);
  // Ids divisible by 3, such as 10002, become futures articles; without futures they are company
  // articles like the rest.
  if (id % 3 == 0 && !m_futures.empty())
  {
    WriteFuturesArticle(rng, timeSeconds, a);
    return a;
  }
  // Without companies the article falls back to the first merchandise, so the catalog must not be
  // empty.
  a.MerchIndex = m_companies.empty() ? 0 : m_companies[(size_t)rng.Below((int)m_companies.size())];
  const T_SimMerch& m = merchs[(size_t)a.MerchIndex];
  a.Title = Format(kTitleForms[rng.Below(8)], m.Name + "(" + m.Code + ")");
  // Several paragraphs; about one article in three is long enough to scroll in the article window.
  static const char* const kParagraphs[] = {
      "公司董事会审议通过了本季度经营报告, 主营业务收入与上年同期相比保持增长, 毛利率基本稳定。",
      "报告期内, 公司继续加大研发投入, 新产品线已进入试产阶段, 预计下半年开始贡献收入。",
      "公司表示, 将继续优化资产结构, 控制经营成本, 并按照相关规定及时履行信息披露义务。",
      "分析人士认为, 行业景气度仍处于回升通道, 公司在细分领域的市场份额有望进一步提升。",
      "截至公告日, 公司生产经营活动正常, 不存在应披露而未披露的重大事项。",
      "公司提醒广大投资者理性投资, 注意投资风险。"};
  a.Content = m.FullName + "今日发布公告, 公司经营情况正常, 各项业务稳步推进。";
  const int paragraphs = rng.Below(3) == 0 ? 14 : 2 + (int)rng.Below(3);
  // The id shifts where the texts begin: 10001 % 6 = 5 starts with the last one and goes on with
  // the first. An article of 14 paragraphs repeats them in turn.
  for (int p = 0; p < paragraphs; ++p)
    a.Content += std::string("\r\n") + kParagraphs[(p + id) % 6];
  a.Content += "\r\n本文由本地模拟资讯服务生成, 仅供测试。";
  return a;
}

// Fills in an article whose Id and Time are already set. m_futures must not be empty, which
// MakeArticle checks before the call.
void CNewsServer::WriteFuturesArticle(CSimRandom& rng, int64_t timeSeconds, T_Article& a) const
{
  const CMarketCatalog& catalog = m_market.Catalog();
  a.Futures = true;
  a.MerchIndex = m_futures[(size_t)rng.Below((int)m_futures.size())];
  const T_SimMerch& contract = catalog.Merchs()[(size_t)a.MerchIndex];
  // The lookup cannot give null here, because the constructor kept only merchandise whose market
  // was found.
  const T_SimMarket& market = *CMarketCatalog::FindMarketInfo(contract.MarketId);
  // The figures are the market's at the article's time: the price while the contract trades, the close of its
  // last trading day otherwise.
  const int64_t day = m_market.TradingDayOf(market, timeSeconds);
  const int minute = (int)((timeSeconds - day * 86400) / 60);
  // When the time falls on a calendar day other than its trading day, such as a weekend, the
  // session test is skipped and the price is worded as a close.
  bool inSession = CMarketClock::DayOf(timeSeconds) == day;
  if (inSession)
  {
    inSession = false;
    // Sessions include their opening minute and exclude the closing one, so an article at the very
    // close already reports a closing price.
    for (const T_SimSession& session : market.Sessions)
      inSession = inSession || (minute >= session.Open && minute < session.Close);
  }
  const T_SimQuote q = m_market.Quote(contract, timeSeconds * 1000);
  const double price = q.Traded ? q.New : q.PrevClose;
  const int decimals = std::max(0, contract.Decimals);
  char number[64];
  std::snprintf(number, sizeof(number), "%.*f", decimals, price);
  const std::string unit = market.Id == 2007 ? "点" : "元";
  const std::string priced = contract.Name + (inSession ? "报" : "收报") + number + unit;
  // Stays null for a contract without an underlying market, and the title then leaves out the
  // premium or discount.
  const T_SimMerch* index =
      contract.UnderlyingMarket >= 0 ? catalog.Find(contract.UnderlyingMarket, contract.Underlying) : nullptr;
  const int expiry = contract.Expiry;
  char lastDay[64];
  std::snprintf(lastDay, sizeof(lastDay), "%d年%d月%d日", expiry / 10000, expiry / 100 % 100, expiry % 100);
  switch (rng.Below(3))
  {
  case 0:
    a.Title = priced;
    if (index)
    {
      const T_SimQuote u = m_market.Quote(*index, timeSeconds * 1000);
      const double level = u.Traded ? u.New : u.PrevClose;
      // The word carries the sign and the number its size: 20150.6 against 20100 gives 51 and
      // 高水51点, while -51 gives 低水51点. A level of 0 adds nothing.
      const long long basis = std::llround(price - level);
      if (level > 0)
        a.Title += std::string(basis >= 0 ? ", 高水" : ", 低水") + std::to_string(std::llabs(basis)) + "点";
    }
    break;
  case 1:
    // priced begins with the contract's name, which is cut off here so that it does not appear
    // twice in the title.
    a.Title = contract.Name + (q.Hold > 0 ? "持仓" + std::to_string(std::llround(q.Hold)) + "手, " : std::string()) +
              priced.substr(contract.Name.size());
    break;
  default:
    a.Title = contract.Name + "合约最后交易日为" + lastDay;
    break;
  }
  static const char* const kParagraphs[] = {
      "市场人士表示, 期货价格与现货走势基本一致, 基差维持在正常区间。",
      "交易所提醒投资者关注合约到期安排, 合理控制仓位, 防范交割风险。",
      "从持仓结构看, 多空双方分歧有限, 短线或以区间震荡为主。",
      "分析人士认为, 宏观数据与外围市场仍是影响期货走势的主要因素。"};
  // The text opens with the finished title, so the figures in both agree.
  a.Content = a.Title + "。";
  a.Content += std::string("\r\n") + contract.FullName + "最后交易日为" + lastDay + "。";
  const int paragraphs = 1 + (int)rng.Below(3);
  // At most three paragraphs are taken in turn from four, so none repeats within an article.
  for (int p = 0; p < paragraphs; ++p)
    a.Content += std::string("\r\n") + kParagraphs[(p + a.Id) % 4];
  a.Content += "\r\n本文由本地模拟资讯服务生成, 仅供测试。";
}

// Returns copies, newest first; the list is shorter than count when there are not enough matching
// articles.
std::vector<CNewsServer::T_Article> CNewsServer::LatestArticles(size_t count, bool futuresOnly) const
{
  std::vector<T_Article> out;
  for (auto it = m_articles.rbegin(); it != m_articles.rend() && out.size() < count; ++it)
    if (!futuresOnly || it->Futures)
      out.push_back(*it);
  return out;
}

const CNewsServer::T_Article* CNewsServer::FindArticle(int id)
{
  for (const auto& a : m_articles)
  {
    if (a.Id == id)
      return &a;
  }
  return nullptr;
}

// The fields present decide the answer, and the order of the tests matters. Without Market it is
// the title list or one article; with it, first the code index page, then the information mines
// when TimeType is given, and otherwise F10. False makes the connection send an error answer.
bool CNewsServer::AnswerTable(const marketsim::T_NewsRequest& request, uint16_t& wire, marketsim::T_NewsTable& table)
{
  wire = request.WireType;
  table = {};
  if (request.WireType == newswire::kInfoList)
  {
    table.Columns = {"InfoIndex", "Title"};
    table.Rows = {{"2", "新闻"}, {"5", "信息地雷"}, {"7", "F10资料"}, {"11", "代码索引"}};
    return true;
  }
  // This is just the confirmation; the connection has already changed its Registered flag before
  // asking for the table.
  if (request.WireType == newswire::kAddPush || request.WireType == newswire::kDelPush ||
      request.WireType == newswire::kUpdatePush)
  {
    table.Head = {{"InfoIndex", "2"}};
    return true;
  }
  if (request.WireType != newswire::kInfo)
    return false;
  marketsim::T_NewsTable in;
  if (!in.Decode(request.Body))
    return false;
  const int index = std::atoi(in.Value("InfoIndex").c_str());
  // Missing or unreadable numbers are read as 0, so the list then starts at the newest item and
  // holds one row.
  const int begin = std::max(0, std::atoi(in.Value("BeginPos").c_str()));
  const int count = std::max(1, std::atoi(in.Value("Count").c_str()));
  const std::string market = in.Value("Market");
  const std::string code = in.Value("Code");
  // May be null for an unknown code. The code then stands in for the name, and the later steps
  // check for null.
  const T_SimMerch* merch = m_market.Catalog().Find(std::atoi(market.c_str()), code);
  const std::string merchName = merch ? merch->Name : code;
  if (!in.Has("Market"))
  {
    if (index == 2)
    {
      // Title list, newest first.
      table.Head = {{"InfoIndex", "2"}, {"BeginPos", std::to_string(begin)}, {"TotalCount", std::to_string(m_articles.size())}};
      table.Columns = {"InfoIndex", "InfoType", "DataType", "Title", "UpdateTime"};
      // Position 0 is the newest: with 300 articles it reads element 299, id 10300. Begin 300 is
      // past the end and leaves the table without rows.
      for (int i = begin; i < begin + count && i < (int)m_articles.size(); ++i)
      {
        const T_Article& a = m_articles[m_articles.size() - 1 - (size_t)i];
        table.Rows.push_back({std::to_string(a.Id), "6", "1", a.Title, a.Time});
      }
      // A start past the end is answered with one row of id 0 and an empty title, so the table
      // still has a row.
      if (table.Rows.empty())
        table.Rows.push_back({"0", "6", "1", "", ""});
      return true;
    }
    const T_Article* a = FindArticle(index);
    table.Head = {{"InfoIndex", std::to_string(index)}};
    // The article answer names its title beside its text, as a server may.
    table.Columns = {"InfoIndex", "InfoType", "DataType", "Title", "Content", "UpdateTime"};
    table.Rows.push_back(
        {std::to_string(index), "6", "2", a ? a->Title : "", a ? a->Content : "该资讯不存在", a ? a->Time : ""});
    return true;
  }
  if (index == 11 && market == "2000")
  {
    table.Head = {{"InfoIndex", "11"}, {"BeginPos", "0"}, {"TotalCount", "1"}, {"Market", market}, {"Code", code}};
    table.Columns = {"InfoIndex", "InfoType", "DataType", "ChildDataType", "Content"};
    table.Rows.push_back({"11", "3", "1", "0", marketsim::CodeIndexPage(code, m_market, m_market.Clock().Now())});
    return true;
  }
  if (in.Has("TimeType"))
  {
    // Information mines of one merchandise.
    table.Head = {{"InfoIndex", std::to_string(index)}, {"Market", market}, {"Code", code}};
    table.Columns = {"InfoIndex", "InfoType", "DataType", "Content", "UpdateTime", "CRC32", "ConLen"};
    const int64_t now = m_market.Clock().Now();
    if (index == 5)
    {
      // The past items stand at 08:30 of the days one to five weeks back, so every request of a day gives
      // the same times and a client merging the answers lists each item once.
      const int64_t today = CMarketClock::DayOf(now);
      for (int i = 0; i < 5; ++i)
      {
        const std::string title = merchName + "公告" + std::to_string(i + 1) + ": 关于公司经营事项的说明";
        const int64_t time = (today - (int64_t)(i + 1) * 7) * 86400 + 8 * 3600 + 30 * 60;
        table.Rows.push_back({std::to_string(50001 + i), "5", "1", title, TimeText(time), CrcText(title), "0"});
      }
      for (const T_TodayMine& mine : TodayMines(merch, now))
        table.Rows.push_back({std::to_string(mine.Index), "5", "1", mine.Title, TimeText(mine.Time), CrcText(mine.Title), "0"});
      return true;
    }
    const std::string text = merchName + "公告全文: 公司经营情况正常, 本公告由本地模拟资讯服务生成。";
    // The length is counted in wide characters after conversion, not in the bytes of the UTF-8
    // text.
    table.Rows.push_back({std::to_string(index), "5", "2", text, TimeText(now - 86400), CrcText(text),
                          std::to_string(platform::Utf8ToWide(text).size())});
    return true;
  }
  // F10.
  table.Head = {{"InfoIndex", std::to_string(index)}, {"BeginPos", std::to_string(begin)},
                {"TotalCount", std::to_string(marketsim::F10Categories(merch).size())}, {"Market", market}, {"Code", code}};
  table.Columns = {"InfoIndex", "InfoType", "DataType", "ChildDataType", "Content", "UpdateTime", "CRC32"};
  const std::string time = TimeText(m_market.Clock().Now() - 86400);
  // With a Market, index 2 asks for the F10 categories; the same number without one is the news
  // title list handled above.
  if (index == 2)
  {
    for (const auto& c : marketsim::F10Categories(merch))
      table.Rows.push_back({std::to_string(c.Id), "2", "3", "3", c.Title, time, CrcText(c.Title)});
    return true;
  }
  marketsim::T_F10Context context;
  // For unknown merchandise Today keeps its default and the earnings are 0; the text is still
  // requested.
  if (const T_SimMarket* info = merch ? CMarketCatalog::FindMarketInfo(merch->MarketId) : nullptr)
    context.Today = CMarketClock::DateOf(m_market.CurrentTradingDay(*info));
  context.AnnualEps = merch ? m_market.Eps(*merch) : 0;
  const std::string text = marketsim::F10CategoryText(merch, code, index, context);
  table.Rows.push_back({std::to_string(index), "2", "3", "3", text, time, CrcText(text)});
  return true;
}

std::string CNewsServer::Packet(uint16_t wire, uint32_t serial, const std::string& body, bool compress) const
{
  marketsim::T_NewsPacketOptions options;
  options.Key = m_config.Key;
  options.Scramble = m_config.Scramble;
  // A client that did not ask for compression gets 0 here in place of the configured threshold.
  options.CompressFrom = compress ? m_config.CompressFrom : 0;
  return marketsim::MakeNewsPacket(wire, serial, body, options);
}

void CNewsServer::OnAccept(asio::ip::tcp::socket socket)
{
  auto connection = std::make_shared<Connection>(*this, std::move(socket));
  // Stored before Start so that the connection is held while it reads, and so that Remove can find
  // it.
  m_connections.insert(connection);
  connection->Start();
  // The first client starts the timer, and later ones find it running. An interval of 0 or less
  // leaves titles to the publish command.
  if (!m_titleTimer && m_config.TitleIntervalMs > 0)
    StartTitleTimer();
}

void CNewsServer::Remove(Connection* connection)
{
  for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
  {
    if (it->get() == connection)
    {
      // Remove is called from within the connection. The extra reference is released by a posted
      // handler, so the object is not destroyed while its own method is still running.
      auto keep = *it;
      m_connections.erase(it);
      asio::post(Sim().Io(), [keep] {});
      return;
    }
  }
}

void CNewsServer::StartTitleTimer()
{
  if (m_stopped)
    return;
  if (!m_titleTimer)
    m_titleTimer = std::make_unique<asio::steady_timer>(Sim().Io());
  m_titleTimer->expires_after(std::chrono::milliseconds(m_config.TitleIntervalMs));
  m_titleTimer->async_wait([this](const asio::error_code& ec) {
    if (ec || m_stopped)
      return;
    // With nobody connected no article is added, but the timer is armed again and titles resume
    // when a client comes.
    if (!m_connections.empty())
      PublishTitle();
    StartTitleTimer();
  });
}

void CNewsServer::PublishTitle()
{
  RunOnIo([this] {
    const int id = m_articles.empty() ? kFirstArticle : m_articles.back().Id + 1;
    m_articles.push_back(MakeArticle(id, m_market.Clock().Now()));
    // The article is kept even while the server is silent, so a title list requested later
    // contains it.
    if (m_silent)
      return;
    const T_Article& a = m_articles.back();
    marketsim::T_NewsTable table;
    table.Head = {{"InfoIndex", "2"}};
    table.Columns = {"InfoIndex", "InfoType", "DataType", "Title", "UpdateTime"};
    table.Rows.push_back({std::to_string(a.Id), "6", "1", a.Title, a.Time});
    const std::string body = table.Encode();
    // The table is encoded once, but the packet is made per client because compression may differ.
    // Serial 0 is used as no request belongs to the push.
    for (const auto& c : m_connections)
    {
      if (c->Registered)
        c->Send(Packet(newswire::kPushTitle, 0, body, c->Compress), m_slowMs);
    }
  });
}

// Runs work on the io thread and returns when it is done. On that thread waiting would block
// itself, and a stopped io_context would not run a posted handler, so both cases run it directly.
// Another thread calling before the io_context runs waits until it does.
void CNewsServer::RunOnIo(const std::function<void()>& work)
{
  asio::io_context& io = Sim().Io();
  if (io.get_executor().running_in_this_thread() || io.stopped())
  {
    work();
    return;
  }
  std::promise<void> done;
  // Capturing by reference works because this call stays in its frame until the handler has set
  // the promise.
  asio::post(io, [&work, &done] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

void CNewsServer::InjectFault(E_SimFault fault, int arg)
{
  RunOnIo([this, fault, arg] { ApplyFault(fault, arg); });
}

// Silent and slow are lasting settings that ESF_None resets. The other modes act once, on the
// clients connected at that moment.
void CNewsServer::ApplyFault(E_SimFault fault, int arg)
{
  switch (fault)
  {
  case ESF_None:
    m_silent = false;
    m_slowMs = 0;
    return;
  case ESF_Silent: m_silent = true; return;
  // Slow without a positive argument means 500 ms.
  case ESF_Slow: m_slowMs = arg > 0 ? arg : 500; return;
  default: break;
  }
  // Works on a copy because closing a connection can lead to Remove, which erases from
  // m_connections during the loop.
  const auto connections = m_connections;
  marketsim::T_NewsPacketOptions plain;
  plain.Scramble = false;
  for (const auto& c : connections)
  {
    switch (fault)
    {
    case ESF_Half: c->SendHalfAndStall(marketsim::MakeNewsPacket(newswire::kHeart, 0, std::string(8, '\0'), plain)); break;
    case ESF_BadMark:
    {
      std::string packet = marketsim::MakeNewsPacket(newswire::kHeart, 0, std::string(), plain);
      packet[0] = '#';
      c->Send(packet);
      break;
    }
    case ESF_UnknownType: c->Send(marketsim::MakeNewsPacket(999, 0, std::string(4, '\0'), plain)); break;
    case ESF_AuthError:
    {
      // The server's error answer, unasked.
      marketsim::T_NewsTable table;
      table.Columns = {"Content"};
      table.Rows = {{"会话已失效"}};
      c->Send(marketsim::MakeNewsPacket(newswire::kError, 0, table.Encode(), plain));
      break;
    }
    // The length 6 is given explicitly; without it the string would end at the first zero byte.
    case ESF_Malformed:
      // A title answer whose text is no table.
      c->Send(marketsim::MakeNewsPacket(newswire::kInfo, 0, std::string("x\0y\0\0\0", 6), plain));
      break;
    case ESF_Corrupt:
    {
      // The flags byte declares zlib data, but the 16 equal bytes are no zlib stream, so
      // decompressing them fails.
      std::string packet = marketsim::MakeNewsPacket(newswire::kInfo, 0, std::string(16, '\x5A'), plain);
      packet[newswire::kOffFlags] = (char)newswire::kKindZlib;
      c->Send(packet);
      break;
    }
    case ESF_Drop:
    case ESF_Kick: c->Close(); break;
    default: break;
    }
  }
}

// The count is taken on the io thread, where the set of connections changes.
int CNewsServer::ConnectionCount()
{
  int count = 0;
  RunOnIo([this, &count] { count = (int)m_connections.size(); });
  return count;
}

int CNewsServer::RegisteredCount()
{
  int count = 0;
  RunOnIo([this, &count] {
    for (const auto& c : m_connections)
      count += c->Registered ? 1 : 0;
  });
  return count;
}

void CNewsServer::Stop()
{
  // Set first, so that a timer handler already queued when the timer is cancelled neither
  // publishes nor arms it again.
  m_stopped = true;
  CSimServer::Stop();
  if (m_titleTimer)
    m_titleTimer->cancel();
  // A copy again, since closed connections take themselves out of the set.
  const auto connections = m_connections;
  for (const auto& c : connections)
    c->Close();
}
