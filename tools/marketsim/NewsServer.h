#pragma once
// CNewsServer: the simulator's news server ("news"). It reads news packets and answers, in the news
// text tables the terminal parses:
//
//   wire 1    heartbeat -> wire 1, empty body
//   wire 50   information list -> wire 50, the news categories
//   wire 51   by the request's fields:
//             InfoIndex 2 without Market: the news title list (InfoType 6, DataType 1) from BeginPos,
//             Count titles, newest first; another InfoIndex without Market: that article (InfoType 6,
//             DataType 2, its text in the column Content);
//             Market and Code with TimeType: the merchandise's information mines (InfoType 5): InfoIndex 5
//             the list, another index that article;
//             InfoIndex 11 with Market 2000: the code-index page of Code (InfoType 3; the page text is the
//             fifth column, the key the last head value);
//             Market and Code otherwise: F10 (InfoType 2): InfoIndex 2 the category list, another index
//             that category's text
//   wire 100, 101, 102  push registration, removal, renewal of the titles (InfoIndex 2) -> the same wire
//   anything else -> the error answer, wire 200
//
// Registered connections receive every new title (wire 150, InfoType 6) at the title interval. Answers
// are scrambled with the news key (a setting shared with the client) and deflated when the client asked
// and they are large. Faults: SimFault.h (kick and autherror do not apply).
//
// Threads: the simulator's io thread; InjectFault, ConnectionCount and RegisteredCount post there from any
// thread.

#include "tools/marketsim/NewsWire.h"
#include "tools/marketsim/SimFault.h"
#include "tools/marketsim/SimRandom.h"
#include "tools/marketsim/SimServer.h"
#include "tools/marketsim/SyntheticMarket.h"

#include <atomic>
#include <functional>
#include <memory>
#include <set>

struct T_NewsServerConfig
{
  marketsim::NewsKey Key = {0x3B, 0xA7, 0x1C, 0xE9, 0x52, 0x8D, 0x06, 0xF4};
  bool Scramble = true;
  size_t CompressFrom = 2048;
  int TitleIntervalMs = 60000;  // a new pushed title this often (0: none)
};

class CNewsServer : public CSimServer
{
public:
  CNewsServer(CMarketSim& sim, CSyntheticMarket& market, T_NewsServerConfig config);
  ~CNewsServer() override;

  const T_NewsServerConfig& Config() const { return m_config; }
  void InjectFault(E_SimFault fault, int arg = 0);
  int ConnectionCount();
  // Connections registered for pushed titles (any thread).
  int RegisteredCount();
  // Any thread: publishes one new title now (pushed to the registered connections).
  void PublishTitle();

  // The answer body table to one request (also used by the tests); false for an unknown request.
  bool AnswerTable(const marketsim::T_NewsRequest& request, uint16_t& wire, marketsim::T_NewsTable& table);

  void Stop() override;

  // An article is a company's notice (a listed stock's) or, one in three, futures news: a futures contract's
  // price at the article's time from the market (its basis over the index for an index future), or its last
  // trading day.
  struct T_Article
  {
    int Id = 0;
    std::string Title;
    std::string Content;
    std::string Time;  // "YYYY-MM-DD HH:MM:SS"
    int MerchIndex = -1;
    bool Futures = false;
  };

  // The io thread only (the web server's pages): the latest titles, newest first (futures news only when asked:
  // the futures-news page), and one article.
  std::vector<T_Article> LatestArticles(size_t count, bool futuresOnly = false) const;
  const T_Article* Article(int id) { return FindArticle(id); }
  const CSyntheticMarket& Market() const { return m_market; }
  // The io thread only: a merchandise's quote now (the web pages print the market's prices).
  T_SimQuote Quote(const T_SimMerch& merch) { return m_market.Quote(merch); }

protected:
  void OnAccept(asio::ip::tcp::socket socket) override;

private:
  class Connection;

  void RunOnIo(const std::function<void()>& work);
  void Remove(Connection* connection);
  void StartTitleTimer();
  T_Article MakeArticle(int id, int64_t timeSeconds) const;
  void WriteFuturesArticle(CSimRandom& rng, int64_t timeSeconds, T_Article& article) const;
  const T_Article* FindArticle(int id);
  void ApplyFault(E_SimFault fault, int arg);
  std::string Packet(uint16_t wire, uint32_t serial, const std::string& body, bool compress) const;
  static std::string TimeText(int64_t seconds);
  // The merchandise's information mines of the current trading day that have appeared by now.
  struct T_TodayMine
  {
    int Index = 0;
    int64_t Time = 0;
    std::string Title;
  };
  std::vector<T_TodayMine> TodayMines(const T_SimMerch* merch, int64_t now) const;

  CSyntheticMarket& m_market;
  T_NewsServerConfig m_config;
  std::vector<T_Article> m_articles;  // oldest first
  // What the articles are about: the listed companies (stocks of every stock market) and the futures contracts
  // (the months of the index futures, the commodity contracts), catalogue indices.
  std::vector<int> m_companies, m_futures;
  std::set<std::shared_ptr<Connection>> m_connections;
  std::unique_ptr<asio::steady_timer> m_titleTimer;
  bool m_silent = false;
  int m_slowMs = 0;
  bool m_stopped = false;
};
