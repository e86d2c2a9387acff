#pragma once
// CMarketCatalog: the one description of the synthetic market that every server of the simulator uses:
// the breeds (the authentication service's big markets), their markets with sessions, kinds and volume
// units, and about 5,000 merchandise with names in simplified and traditional Chinese and in English.
// The authentication server lists these breeds and markets in its login reply; the quote server
// describes the same markets and merchandise; the news server writes about them.
//
// Everything follows from the seed: the same seed gives the same merchandise with the same codes, names
// and price parameters. The index codes the terminal relies on are fixed (000001, 000300 of market 0;
// 399001, 399101, 399102, 399106 of market 1000; HSI, HSCEI of market 2005); other codes are synthetic
// but shaped like real ones (600xxx, 000xxx, 002xxx, 300xxx, 5-digit Hong Kong codes, warrant and
// callable bull/bear codes, HSI futures HSI<month letter><year digit> with the continuous contracts HSIC0 and
// HHIC0, options HSI<strike><month letter>).
// The global quotes of the terminal's status bar come last, in a breed of their own (3): SHZS and SZZS
// (30002), IQX (23000), DXY (30000), EURUSD, USDJPY and USDHKD (4000), CLV2 (29000), CAD3 (9000), and the
// two index-like codes HSIU2 and HSIV2 of market 2006. Each ticker shows what its name on the bar says: 上证
// and 深证 carry their indices, 道琼 and 纳斯达克 the American indices of the world-index list, 即月 and 下月
// this month's and next month's Hang Seng futures, 即月总量 and 未平仓量 the volume and open interest of this
// month's (PriceTwin, FigureOf).
//
// Carried merchandise fields (the views that read them fix their meaning; here:)
//   text 8   class code of futures and options ("HSI")
//   text 9   type code: "6" call, "7" put, "5" futures
//   int 5    expiry date yyyymmdd
//   float 1  strike price
//   int 2    lot size (shares or contracts per board lot)
//   text 12  underlying code (options, futures, warrants, callable bull/bear contracts)
//
// Immutable after construction; any thread may read it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct T_SimBreed
{
  int Id = 0;
  int Sid = 0;
  std::string Cn;  // UTF-8
  std::string En;
};

// One trading session: minutes from 00:00 of the trading date, the close being the minute the session
// ends at (11:30 is 690); the market record sends both as seconds.
struct T_SimSession
{
  int Open = 0;
  int Close = 0;
};

enum E_SimPriceRule
{
  ESPR_Mainland,  // 0.01 steps (0.001 for funds and B shares)
  ESPR_HongKong,  // the Hong Kong spread table
  ESPR_Index,     // 0.01 points
  ESPR_Futures,   // whole points
};

struct T_SimMarket
{
  int Id = 0;
  int Breed = 0;
  int Sid = 0;
  std::string Name;      // short Chinese name (the login reply's N)
  std::string FullName;  // Chinese market name of the market record
  std::string EnName;
  int Kind = 1;          // report type 0..14 (1 mainland stock, 3 index, 4 Hong Kong stock, 5 futures, 7
                         // Hong Kong warrant, 12 options)
  int VolScale = 1;      // volumes are sent in shares; the terminal divides by this unit
  int InitMinute = 540;  // day initialisation minute
  std::vector<T_SimSession> Sessions;
  E_SimPriceRule Rule = ESPR_Mainland;
  int Decimals = 2;
  int Rights = 63;       // data-service bits the login reply grants
  bool IsIndexMarket() const { return Kind == 3; }
  bool IsFutures() const { return Kind == 0 || Kind == 5 || Kind == 12; }
  bool IsHongKong() const { return Breed == 2; }
};

// The volume a stock of liquidity 1 trades on a typical day, in shares: the synthetic market's scale of a day's
// volume (CSyntheticMarket::DailyVolume) and the catalogue's of the share counts (turnover).
constexpr double kMainlandStockDayVolume = 6e6;
constexpr double kHongKongStockDayVolume = 4e6;

struct T_SimMerch
{
  int MarketId = 0;
  std::string Code;
  std::string Name;        // simplified Chinese, UTF-8
  std::string NameTw;      // traditional Chinese
  std::string EnName;
  std::string FullName;    // simplified full name
  std::string FullNameTw;
  std::string FullEnName;
  int Decimals = 2;
  int LotSize = 100;
  double BasePrice = 10;   // long-run price level
  double Volatility = 0.02;  // daily
  double Liquidity = 1;    // relative trading activity (volumes, ticks per minute)
  double Shares = 0;       // total shares (stocks)
  int Index = 0;           // position in the catalogue, the key of per-merchandise state
  bool IsIndex = false;
  bool HasWeights = false; // stocks and funds pay dividends; indices, futures, warrants do not
  // Futures, options, warrants.
  std::string ClassCode;
  std::string TypeCode;
  int Expiry = 0;          // yyyymmdd
  float Strike = 0;
  std::string Underlying;  // code of the underlying (market of the Hong Kong stocks or index)
  int UnderlyingMarket = -1;
  std::string IndustryName;  // block (industry) the merchandise belongs to, UTF-8; empty for none

  // The fundamentals layout of the Hong Kong stocks (main board and growth board): 2 the banks, 1 the other
  // companies; 0 for everything else.
  int FinanceKind() const
  {
    if ((MarketId != 2002 && MarketId != 2006) || IsIndex) return 0;
    return IndustryName == "银行" ? 2 : 1;
  }
};

class CMarketCatalog
{
public:
  // The breeds and markets alone (no merchandise): what the login reply lists.
  static const std::vector<T_SimBreed>& Breeds();
  static const std::vector<T_SimMarket>& Markets();
  static const T_SimMarket* FindMarketInfo(int marketId);

  // The whole catalogue for a seed; the trading date (yyyymmdd) places option and futures expiries.
  explicit CMarketCatalog(uint64_t seed = 20240601, int tradingDate = 20250102);

  uint64_t Seed() const { return m_seed; }
  const std::vector<T_SimMerch>& Merchs() const { return m_merchs; }
  // The merchandise of one market, in catalogue order (indices into Merchs()).
  const std::vector<int>& MarketMerchs(int marketId) const;
  const T_SimMerch* Find(int marketId, const std::string& code) const;
  // Industry blocks: name -> merchandise indices.
  const std::map<std::string, std::vector<int>>& Industries() const { return m_industries; }
  // A/H pairs: (A-share index, H-share index).
  const std::vector<std::pair<int, int>>& AhPairs() const { return m_ahPairs; }
  // The A share of an H share (its price moves with it, CSyntheticMarket::Shock); -1 for every other merchandise.
  int AShareOf(int merchIndex) const
  {
    return merchIndex >= 0 && (size_t)merchIndex < m_aShareOf.size() ? m_aShareOf[(size_t)merchIndex] : -1;
  }
  // The merchandise whose prices (quotes, bars, ticks) a merchandise carries: a continuous futures contract its
  // front month, a status-bar ticker its merchandise (SHZS 000001, SZZS 399106, HSIU2 and HSIV2 the world
  // indices WIUS1 and WIUS2, DXY this month's and USDHKD next month's Hang Seng contract); itself for all others.
  int PriceTwin(int merchIndex) const;
  // A merchandise that carries a figure of another as its price: the status bar's 即月总量 (EURUSD) the day's
  // volume of this month's Hang Seng contract, its 未平仓量 (USDJPY) that contract's open interest.
  enum EFigure
  {
    EFigureVolume,
    EFigureOpenInterest,
  };
  struct T_Figure
  {
    int Source = -1;  // the merchandise the figure is of
    EFigure Kind = EFigureVolume;
  };
  // The figure a merchandise carries; null for every merchandise that carries its own prices.
  const T_Figure* FigureOf(int merchIndex) const;
  // The merchandise whose traded volume and amount make up an index's: a composite index its exchange's or
  // board's stocks (000001 the Shanghai A and B shares, 000002 the A shares, 000003 the B shares, 000011 the
  // funds; 399106 the Shenzhen stocks of every board, 399107 the main board's A shares, 399108 the B shares,
  // 399101 the SME board, 399102 ChiNext, 399105 the funds), a constituent index its sample (IndexConstituents),
  // the Hong Kong index (HSI) the whole Hong Kong market (stocks of both boards, warrants and callable
  // bull/bear contracts), the China Enterprises index (HSCEI) the H shares, the growth-board index (GEM) the
  // growth board's stocks; empty for every other merchandise.
  const std::vector<int>& VolumeMembers(int merchIndex) const;
  // The index constituents, in code order. Hong Kong: "HSI" the 50 main-board stocks of the largest market
  // value, "HSCI" the 200 largest, "HSCEI" the 25 most traded H shares, "HSCACI" forty red chips (main-board
  // stocks that are no H shares), "HSCCI" the 25 red chips of the largest market value. Mainland: "000016" and
  // "000010" the 50 and 180 Shanghai A shares of the largest market value, "000300" the first 150 listed A
  // shares of Shanghai and of Shenzhen's main board, "000905" the next 250 of each, "000906" those 800,
  // "399001" the 500 Shenzhen A shares of the largest value (all boards), "399005" and "399006" the 100
  // largest of the SME board and of ChiNext. Empty for any other code.
  std::vector<int> IndexConstituents(const std::string& indexCode) const;

private:
  void Add(T_SimMerch merch);
  void BuildIndices();
  void BuildGlobal();
  void BuildStocks();
  void BuildHongKong();
  void BuildDerivatives(int tradingDate);
  void BuildTwins();
  void BuildVolumeMembers();

  uint64_t m_seed;
  std::vector<T_SimMerch> m_merchs;
  std::map<int, std::vector<int>> m_byMarket;
  std::map<std::pair<int, std::string>, int> m_byKey;
  std::map<std::string, std::vector<int>> m_industries;
  std::vector<std::pair<int, int>> m_ahPairs;
  std::vector<int> m_aShareOf;  // by merchandise index: its A share, -1 for none
  std::map<int, int> m_twins;
  std::map<int, T_Figure> m_figures;
  std::map<int, std::vector<int>> m_volumeMembers;
};
