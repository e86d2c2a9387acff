#include "tools/marketsim/MarketCatalog.h"

#include "tools/marketsim/MarketClock.h"
#include "tools/marketsim/SimRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

struct NameTriple
{
  const char* Cn;
  const char* Tw;
  const char* En;
};

// Word pools the synthetic names are made of (simplified, traditional, English).
const NameTriple kPrefixes[] = {
  {"天元", "天元", "Tianyuan"}, {"金桥", "金橋", "Jinqiao"},   {"宏达", "宏達", "Hongda"},
  {"瑞丰", "瑞豐", "Ruifeng"},  {"恒信", "恆信", "Hengxin"},   {"星海", "星海", "Xinghai"},
  {"鼎盛", "鼎盛", "Dingsheng"}, {"锦程", "錦程", "Jincheng"}, {"远航", "遠航", "Yuanhang"},
  {"嘉禾", "嘉禾", "Jiahe"},    {"华远", "華遠", "Huayuan"},   {"新源", "新源", "Xinyuan"},
  {"宝丰", "寶豐", "Baofeng"},  {"长青", "長青", "Changqing"}, {"明辉", "明輝", "Minghui"},
  {"海川", "海川", "Haichuan"}, {"泰和", "泰和", "Taihe"},     {"永盛", "永盛", "Yongsheng"},
  {"凯达", "凱達", "Kaida"},    {"同舟", "同舟", "Tongzhou"},  {"云山", "雲山", "Yunshan"},
  {"金川", "金川", "Jinchuan"}, {"龙腾", "龍騰", "Longteng"},  {"博远", "博遠", "Boyuan"},
  {"蓝海", "藍海", "Lanhai"},   {"立信", "立信", "Lixin"},     {"安和", "安和", "Anhe"},
  {"润达", "潤達", "Runda"},    {"汇通", "匯通", "Huitong"},   {"广源", "廣源", "Guangyuan"},
  {"东华", "東華", "Donghua"},  {"盛世", "盛世", "Shengshi"},  {"银川", "銀川", "Yinchuan"},
  {"天成", "天成", "Tiancheng"}, {"协和", "協和", "Xiehe"},    {"华联", "華聯", "Hualian"},
  {"万和", "萬和", "Wanhe"},    {"九州", "九州", "Jiuzhou"},   {"三江", "三江", "Sanjiang"},
  {"丰泽", "豐澤", "Fengze"},
};
constexpr int kPrefixCount = sizeof(kPrefixes) / sizeof(kPrefixes[0]);

const NameTriple kIndustries[] = {
  {"银行", "銀行", "Bank"},         {"证券", "證券", "Securities"},  {"保险", "保險", "Insurance"},
  {"地产", "地產", "Property"},     {"钢铁", "鋼鐵", "Steel"},       {"煤业", "煤業", "Coal"},
  {"电力", "電力", "Power"},        {"医药", "醫藥", "Pharma"},      {"电子", "電子", "Electronics"},
  {"科技", "科技", "Technology"},   {"汽车", "汽車", "Motors"},      {"化工", "化工", "Chemical"},
  {"食品", "食品", "Foods"},        {"传媒", "傳媒", "Media"},       {"物流", "物流", "Logistics"},
  {"建设", "建設", "Construction"}, {"能源", "能源", "Energy"},      {"通信", "通信", "Telecom"},
  {"农业", "農業", "Agriculture"},  {"航空", "航空", "Airlines"},    {"酒业", "酒業", "Wines"},
  {"环保", "環保", "Environment"},  {"机械", "機械", "Machinery"},   {"软件", "軟件", "Software"},
  {"纺织", "紡織", "Textiles"},     {"家电", "家電", "Appliances"},  {"水务", "水務", "Water"},
  {"港口", "港口", "Ports"},        {"旅游", "旅遊", "Travel"},      {"材料", "材料", "Materials"},
};
constexpr int kIndustryCount = sizeof(kIndustries) / sizeof(kIndustries[0]);

const NameTriple kFundThemes[] = {
  {"红利", "紅利", "Dividend"}, {"成长", "成長", "Growth"},   {"价值", "價值", "Value"},
  {"科创", "科創", "Innovation"}, {"消费", "消費", "Consumer"}, {"医疗", "醫療", "Health"},
  {"新能", "新能", "NewEnergy"}, {"金融", "金融", "Finance"},  {"债券", "債券", "Bond"},
  {"黄金", "黃金", "Gold"},
};
constexpr int kFundThemeCount = sizeof(kFundThemes) / sizeof(kFundThemes[0]);

// The warrant issuers' short names, as a warrant's name carries them between its underlying and its kind.
const NameTriple kIssuers[] = {
  {"鼎银", "鼎銀", "DY"}, {"嘉证", "嘉證", "JZ"}, {"泰资", "泰資", "TZ"}, {"瑞融", "瑞融", "RR"},
};

const char kFuturesMonths[] = "FGHJKMNQUVXZ";

// A stock's total shares from the volume it typically trades a day: a day's volume is a share of its float (70 %
// of the shares) around the market's typical turnover (about 1.2 % a day on the mainland, 0.35 % in Hong Kong),
// spread by the draw g (a standard normal), so that no ordinary stock turns over a quarter of its float a day.
double SharesForTurnover(double dayVolume, double typicalTurnover, double g)
{
  const double turnover = typicalTurnover * std::exp(0.5 * std::max(-2.5, std::min(2.5, g)));
  return std::max(5e7, std::round(dayVolume / (0.7 * turnover) / 1e6) * 1e6);
}

T_SimMarket MakeMarket(int id, int breed, int sid, const char* name, const char* full, const char* en, int kind,
                       int volScale, E_SimPriceRule rule, int decimals, std::vector<T_SimSession> sessions)
{
  T_SimMarket m;
  m.Id = id;
  m.Breed = breed;
  m.Sid = sid;
  m.Name = name;
  m.FullName = full;
  m.EnName = en;
  m.Kind = kind;
  m.VolScale = volScale;
  m.Rule = rule;
  m.Decimals = decimals;
  m.Sessions = std::move(sessions);
  return m;
}

std::string Format(const char* format, long long value)
{
  char text[32];
  std::snprintf(text, sizeof(text), format, value);
  return text;
}

}  // namespace

const std::vector<T_SimBreed>& CMarketCatalog::Breeds()
{
  static const std::vector<T_SimBreed> breeds = {
    {0, 0, "上海证券交易所", "SSE"},
    {1, 1, "深圳证券交易所", "SZSE"},
    {2, 2, "香港交易所", "HKEX"},
    {3, 3, "环球市场", "Global"},
    {4, 4, "商品期货", "Commodity Futures"},
  };
  return breeds;
}

const std::vector<T_SimMarket>& CMarketCatalog::Markets()
{
  static const std::vector<T_SimMarket> markets = [] {
    const std::vector<T_SimSession> mainland = {{570, 690}, {780, 900}};
    const std::vector<T_SimSession> hk = {{570, 720}, {780, 960}};
    const std::vector<T_SimSession> hkFutures = {{555, 720}, {780, 990}};
    return std::vector<T_SimMarket>{
      MakeMarket(0, 0, 0, "上证指数", "上海指数", "SH Index", 3, 100, ESPR_Index, 2, mainland),
      MakeMarket(1, 0, 1, "上证A股", "上海A股", "SH A Share", 1, 100, ESPR_Mainland, 2, mainland),
      MakeMarket(2, 0, 2, "上证B股", "上海B股", "SH B Share", 1, 100, ESPR_Mainland, 3, mainland),
      MakeMarket(3, 0, 3, "上证基金", "上海基金", "SH Fund", 1, 100, ESPR_Mainland, 3, mainland),
      MakeMarket(1000, 1, 0, "深证指数", "深圳指数", "SZ Index", 3, 100, ESPR_Index, 2, mainland),
      MakeMarket(1001, 1, 1, "深证A股", "深圳A股", "SZ A Share", 1, 100, ESPR_Mainland, 2, mainland),
      MakeMarket(1002, 1, 2, "深证B股", "深圳B股", "SZ B Share", 1, 100, ESPR_Mainland, 2, mainland),
      MakeMarket(1003, 1, 3, "深证基金", "深圳基金", "SZ Fund", 1, 100, ESPR_Mainland, 3, mainland),
      MakeMarket(1004, 1, 4, "中小板", "深圳中小板", "SZ SME", 1, 100, ESPR_Mainland, 2, mainland),
      MakeMarket(1008, 1, 5, "创业板", "深圳创业板", "SZ ChiNext", 1, 100, ESPR_Mainland, 2, mainland),
      MakeMarket(2002, 2, 0, "港股", "香港主板", "HK Main Board", 4, 1, ESPR_HongKong, 3, hk),
      MakeMarket(2003, 2, 1, "认股证", "香港认股证", "HK Warrants", 7, 1, ESPR_HongKong, 3, hk),
      MakeMarket(2004, 2, 2, "牛熊证", "香港牛熊证", "HK CBBC", 7, 1, ESPR_HongKong, 3, hk),
      MakeMarket(2005, 2, 3, "港股指数", "香港指数", "HK Index", 3, 1, ESPR_Index, 2, hk),
      MakeMarket(2006, 2, 4, "创业板", "香港创业板", "HK GEM", 4, 1, ESPR_HongKong, 3, hk),
      MakeMarket(2007, 2, 5, "港指期货", "香港指数期货", "HK Index Futures", 5, 1, ESPR_Futures, 0, hkFutures),
      MakeMarket(2008, 2, 6, "港指期权", "香港指数期权", "HK Index Options", 12, 1, ESPR_Futures, 0, hkFutures),
      // The global quotes of the status bar's tickers (indices, forex, commodities), a breed of their own.
      MakeMarket(4000, 3, 0, "外汇", "外汇市场", "Forex", 2, 1, ESPR_Index, 4, hk),
      MakeMarket(9000, 3, 1, "伦敦金属", "伦敦金属交易所", "LME", 3, 1, ESPR_Index, 2, hk),
      MakeMarket(23000, 3, 2, "环球指数", "环球指数", "World Indices", 3, 1, ESPR_Index, 2, hk),
      MakeMarket(29000, 3, 3, "纽约期货", "纽约商品期货", "NYMEX", 3, 1, ESPR_Index, 2, hk),
      MakeMarket(30000, 3, 4, "美元指数", "美元指数", "Dollar Index", 3, 1, ESPR_Index, 2, hk),
      MakeMarket(30002, 3, 5, "沪深综指", "沪深综合指数", "Mainland Composite", 3, 1, ESPR_Index, 2, hk),
      // The special-information lists' quotes (depositary receipts, exchange rates, precious metals, world
      // indices), each with a bid and an ask.
      MakeMarket(24000, 3, 6, "环球报价", "环球报价市场", "Global Quotes", 4, 1, ESPR_Mainland, 3, hk),
      // Mainland commodity futures (report type 0: changes refer to the previous settlement).
      MakeMarket(5000, 4, 0, "商品期货", "商品期货交易所", "Commodity Futures", 0, 1, ESPR_Futures, 0,
                 std::vector<T_SimSession>{{540, 690}, {810, 900}}),
    };
  }();
  return markets;
}

const T_SimMarket* CMarketCatalog::FindMarketInfo(int marketId)
{
  for (const auto& m : Markets())
  {
    if (m.Id == marketId)
      return &m;
  }
  return nullptr;
}

CMarketCatalog::CMarketCatalog(uint64_t seed, int tradingDate) : m_seed(seed)
{
  BuildIndices();
  BuildStocks();
  BuildHongKong();
  BuildDerivatives(tradingDate);
  BuildGlobal();
  BuildTwins();
  BuildVolumeMembers();
  m_aShareOf.assign(m_merchs.size(), -1);
  for (const auto& [a, h] : m_ahPairs)
    m_aShareOf[(size_t)h] = a;
}

void CMarketCatalog::BuildTwins()
{
  // Continuous contracts carry their front month; the mainland composite tickers their index.
  for (int c : MarketMerchs(2007))
  {
    const T_SimMerch& cont = m_merchs[(size_t)c];
    if (cont.Code.size() < 2 || cont.Code.compare(cont.Code.size() - 2, 2, "C0") != 0)
      continue;
    for (int f : MarketMerchs(2007))
      if (f != c && m_merchs[(size_t)f].ClassCode == cont.ClassCode && m_merchs[(size_t)f].Expiry == cont.Expiry)
        m_twins[c] = f;
  }
  const auto twin = [&](int market, const char* code, int twinMarket, const char* twinCode) {
    const T_SimMerch* t = Find(market, code);
    const T_SimMerch* i = Find(twinMarket, twinCode);
    if (t && i)
      m_twins[t->Index] = i->Index;
  };
  twin(30002, "SHZS", 0, "000001");
  twin(30002, "SZZS", 1000, "399106");
  // The status bar's two American tickers are the world indices of the special-information list.
  twin(2006, "HSIU2", 24000, "WIUS1");
  twin(2006, "HSIV2", 24000, "WIUS2");
  // Its Hong Kong futures group: this month's and next month's Hang Seng contracts, and two figures of this
  // month's contract (the day's volume and the open interest).
  std::vector<int> hsiMonths;
  for (int f : MarketMerchs(2007))
  {
    const T_SimMerch& m = m_merchs[(size_t)f];
    if (m.ClassCode == "HSI" && m.Code != "HSIC0")
      hsiMonths.push_back(f);
  }
  std::sort(hsiMonths.begin(), hsiMonths.end(),
            [&](int a, int b) { return m_merchs[(size_t)a].Expiry < m_merchs[(size_t)b].Expiry; });
  if (hsiMonths.size() >= 2)
  {
    twin(30000, "DXY", 2007, m_merchs[(size_t)hsiMonths[0]].Code.c_str());
    twin(4000, "USDHKD", 2007, m_merchs[(size_t)hsiMonths[1]].Code.c_str());
    if (const T_SimMerch* volume = Find(4000, "EURUSD"))
      m_figures[volume->Index] = {hsiMonths[0], EFigureVolume};
    if (const T_SimMerch* hold = Find(4000, "USDJPY"))
      m_figures[hold->Index] = {hsiMonths[0], EFigureOpenInterest};
  }
}

void CMarketCatalog::BuildVolumeMembers()
{
  // The stocks (funds, warrants) of whole markets, indices left out.
  const auto markets = [&](std::initializer_list<int> ids) {
    std::vector<int> all;
    for (int id : ids)
      for (int m : MarketMerchs(id))
        if (!m_merchs[(size_t)m].IsIndex)
          all.push_back(m);
    return all;
  };
  std::vector<int> hShares;
  for (const auto& pair : m_ahPairs)
    if (std::find(hShares.begin(), hShares.end(), pair.second) == hShares.end())
      hShares.push_back(pair.second);
  const struct
  {
    int Market;
    const char* Code;
    std::vector<int> Members;
  } indices[] = {
    // A composite index trades what its exchange's (or board's) stocks trade; a constituent index its sample's.
    {0, "000001", markets({1, 2})},
    {0, "000002", markets({1})},
    {0, "000003", markets({2})},
    {0, "000011", markets({3})},
    {0, "000010", IndexConstituents("000010")},
    {0, "000016", IndexConstituents("000016")},
    {0, "000300", IndexConstituents("000300")},
    {0, "000905", IndexConstituents("000905")},
    {0, "000906", IndexConstituents("000906")},
    {1000, "399106", markets({1001, 1002, 1004, 1008})},
    {1000, "399107", markets({1001})},
    {1000, "399108", markets({1002})},
    {1000, "399101", markets({1004})},
    {1000, "399102", markets({1008})},
    {1000, "399105", markets({1003})},
    {1000, "399001", IndexConstituents("399001")},
    {1000, "399002", IndexConstituents("399001")},
    {1000, "399005", IndexConstituents("399005")},
    {1000, "399006", IndexConstituents("399006")},
    // The Hang Seng index stands for the whole Hong Kong market (stocks of both boards, warrants, callable
    // bull/bear contracts), the China Enterprises index for the H shares.
    {2005, "HSI", markets({2002, 2006, 2003, 2004})},
    {2005, "HSCEI", hShares},
    {2005, "HSCCI", IndexConstituents("HSCCI")},
    {2005, "HSCACI", IndexConstituents("HSCACI")},
    {2005, "GEM", markets({2006})},
  };
  for (const auto& index : indices)
    if (const T_SimMerch* merch = Find(index.Market, index.Code))
      m_volumeMembers[merch->Index] = index.Members;
}

int CMarketCatalog::PriceTwin(int merchIndex) const
{
  const auto it = m_twins.find(merchIndex);
  return it == m_twins.end() ? merchIndex : it->second;
}

const CMarketCatalog::T_Figure* CMarketCatalog::FigureOf(int merchIndex) const
{
  const auto it = m_figures.find(merchIndex);
  return it == m_figures.end() ? nullptr : &it->second;
}

const std::vector<int>& CMarketCatalog::VolumeMembers(int merchIndex) const
{
  static const std::vector<int> none;
  const auto it = m_volumeMembers.find(merchIndex);
  return it == m_volumeMembers.end() ? none : it->second;
}

std::vector<int> CMarketCatalog::IndexConstituents(const std::string& indexCode) const
{
  const std::vector<int>& main = MarketMerchs(2002);
  std::vector<int> hShares;
  for (const auto& pair : m_ahPairs)
    hShares.push_back(pair.second);
  const auto isH = [&](int m) { return std::find(hShares.begin(), hShares.end(), m) != hShares.end(); };
  // The first count of the candidates by the key, largest first, back in code (catalogue) order.
  const auto largest = [&](std::vector<int> candidates, size_t count, auto key) {
    std::stable_sort(candidates.begin(), candidates.end(), [&](int a, int b) { return key(a) > key(b); });
    candidates.resize(std::min(count, candidates.size()));
    std::sort(candidates.begin(), candidates.end());
    return candidates;
  };
  const auto value = [&](int m) { return m_merchs[(size_t)m].Shares * m_merchs[(size_t)m].BasePrice; };
  const auto traded = [&](int m) { return m_merchs[(size_t)m].Liquidity; };
  // The listed A shares of markets from position first on, count of each (catalogue order).
  const auto listed = [&](std::initializer_list<int> markets, size_t first, size_t count) {
    std::vector<int> out;
    for (int id : markets)
    {
      const std::vector<int>& list = MarketMerchs(id);
      for (size_t i = first; i < list.size() && i < first + count; ++i)
        out.push_back(list[i]);
    }
    return out;
  };
  const auto shenzhenA = [&] {
    std::vector<int> all;
    for (int id : {1001, 1004, 1008})
      all.insert(all.end(), MarketMerchs(id).begin(), MarketMerchs(id).end());
    return all;
  };
  if (indexCode == "HSI")
    return largest(main, 50, value);
  if (indexCode == "HSCI")
    return largest(main, 200, value);
  if (indexCode == "HSCEI")
    return largest(hShares, 25, traded);
  if (indexCode == "HSCACI" || indexCode == "HSCCI")
  {
    std::vector<int> red;
    for (int m : main)
      if (!isH(m) && red.size() < 40)
        red.push_back(m);
    return indexCode == "HSCCI" ? largest(red, 25, value) : red;
  }
  if (indexCode == "000016")
    return largest(MarketMerchs(1), 50, value);
  if (indexCode == "000010")
    return largest(MarketMerchs(1), 180, value);
  if (indexCode == "000300")
    return listed({1, 1001}, 0, 150);
  if (indexCode == "000905")
    return listed({1, 1001}, 150, 250);
  if (indexCode == "000906")
    return listed({1, 1001}, 0, 400);
  if (indexCode == "399001")
    return largest(shenzhenA(), 500, value);
  if (indexCode == "399005")
    return largest(MarketMerchs(1004), 100, value);
  if (indexCode == "399006")
    return largest(MarketMerchs(1008), 100, value);
  return {};
}

const std::vector<int>& CMarketCatalog::MarketMerchs(int marketId) const
{
  static const std::vector<int> none;
  const auto it = m_byMarket.find(marketId);
  return it == m_byMarket.end() ? none : it->second;
}

const T_SimMerch* CMarketCatalog::Find(int marketId, const std::string& code) const
{
  auto it = m_byKey.find({marketId, code});
  if (it == m_byKey.end())
  {
    // Codes are looked up without regard to case (the terminal upper-cases its keys).
    std::string upper = code;
    for (char& c : upper)
      c = (char)std::toupper((unsigned char)c);
    it = m_byKey.find({marketId, upper});
  }
  return it == m_byKey.end() ? nullptr : &m_merchs[it->second];
}

void CMarketCatalog::Add(T_SimMerch merch)
{
  merch.Index = (int)m_merchs.size();
  const T_SimMarket* market = FindMarketInfo(merch.MarketId);
  if (market && merch.Decimals < 0)
    merch.Decimals = market->Decimals;
  m_byKey[{merch.MarketId, merch.Code}] = merch.Index;
  m_byMarket[merch.MarketId].push_back(merch.Index);
  if (!merch.IndustryName.empty())
    m_industries[merch.IndustryName].push_back(merch.Index);
  m_merchs.push_back(std::move(merch));
}

void CMarketCatalog::BuildIndices()
{
  struct IndexDef
  {
    int Market;
    const char* Code;
    const char* Cn;
    const char* Tw;
    const char* En;
    double Level;
  };
  static const IndexDef kIndices[] = {
    {0, "000001", "上证指数", "上證指數", "SSE Composite", 3200},
    {0, "000002", "A股指数", "A股指數", "SSE A Share", 3350},
    {0, "000003", "B股指数", "B股指數", "SSE B Share", 260},
    {0, "000010", "上证180", "上證180", "SSE 180", 8600},
    {0, "000011", "基金指数", "基金指數", "SSE Fund", 6400},
    {0, "000016", "上证50", "上證50", "SSE 50", 2650},
    {0, "000300", "沪深300", "滬深300", "CSI 300", 3800},
    {0, "000905", "中证500", "中證500", "CSI 500", 5600},
    {0, "000906", "中证800", "中證800", "CSI 800", 4100},
    {1000, "399001", "深证成指", "深證成指", "SZSE Component", 10500},
    {1000, "399002", "深成指R", "深成指R", "SZSE Component R", 12800},
    {1000, "399005", "中小板指", "中小板指", "SZSE SME", 6600},
    {1000, "399006", "创业板指", "創業板指", "ChiNext", 2150},
    {1000, "399101", "中小板综", "中小板綜", "SME Composite", 10200},
    {1000, "399102", "创业板综", "創業板綜", "ChiNext Composite", 2600},
    {1000, "399105", "深证基金", "深證基金", "SZSE Fund", 5900},
    {1000, "399106", "深证综指", "深證綜指", "SZSE Composite", 1950},
    {1000, "399107", "深证A指", "深證A指", "SZSE A Share", 2040},
    {1000, "399108", "深证B指", "深證B指", "SZSE B Share", 1150},
    {2005, "HSI", "恒生指数", "恒生指數", "Hang Seng Index", 20000},
    {2005, "HSCEI", "国企指数", "國企指數", "HS China Enterprises", 7000},
    {2005, "HSCCI", "红筹指数", "紅籌指數", "HS China Affiliated", 3900},
  };
  for (const auto& d : kIndices)
  {
    T_SimMerch m;
    m.MarketId = d.Market;
    m.Code = d.Code;
    m.Name = m.FullName = d.Cn;
    m.NameTw = m.FullNameTw = d.Tw;
    m.EnName = m.FullEnName = d.En;
    m.Decimals = 2;
    m.LotSize = 1;
    m.BasePrice = d.Level;
    m.Volatility = 0.011;
    m.Liquidity = 40;
    m.IsIndex = true;
    Add(std::move(m));
  }
}

void CMarketCatalog::BuildGlobal()
{
  // Added last, so the merchandise before them keep their places.
  struct GlobalDef
  {
    int Market;
    const char* Code;
    const char* Cn;
    const char* Tw;
    const char* En;
    double Level;
    int Decimals;
  };
  static const GlobalDef kGlobal[] = {
    {30002, "SHZS", "上证综指", "上證綜指", "SSE Composite", 3200, 2},
    {30002, "SZZS", "深证综指", "深證綜指", "SZSE Composite", 1950, 2},
    {2006, "HSIU2", "道琼", "道瓊", "Dow Jones", 34000, 2},
    {2006, "HSIV2", "纳斯达克", "納斯達克", "Nasdaq", 14000, 2},
    {23000, "IQX", "环球总额", "環球總額", "World Total", 5000, 2},
    // The status bar's Hong Kong futures group under the codes it asks for: this month's and next month's Hang
    // Seng contracts (PriceTwin) and the day's volume and open interest of this month's (FigureOf).
    {30000, "DXY", "恒指即月", "恒指即月", "HSI Spot Month", 20000, 0},
    {4000, "EURUSD", "即月总量", "即月總量", "HSI Spot Month Volume", 60000, 0},
    {4000, "USDJPY", "未平仓量", "未平倉量", "HSI Spot Month Open Interest", 90000, 0},
    {4000, "USDHKD", "恒指下月", "恒指下月", "HSI Next Month", 20000, 0},
    {29000, "CLV2", "十月原油", "十月原油", "Crude Oil Oct", 88, 2},
    {9000, "CAD3", "伦敦铜3", "倫敦銅3", "LME Copper 3M", 8200, 2},
    {4000, "CNY", "美元人民币", "美元人民幣", "USD/CNY", 7.2, 4},
    {4000, "HKD", "美元港币", "美元港幣", "USD/HKD Spot", 7.8, 4},
    {5000, "RB2705", "螺纹2705", "螺紋2705", "Rebar 2705", 3600, 0},
    {5000, "CU2705", "沪铜2705", "滬銅2705", "Copper 2705", 72000, 0},
    {5000, "M2705", "豆粕2705", "豆粕2705", "Soymeal 2705", 3000, 0},
    // The Hong Kong overview's index strip: red-chip composite and growth-board index beside HSI and HSCEI.
    {2005, "HSCACI", "红筹综合", "紅籌綜合", "HS China Affiliated Composite", 4100, 2},
    {2005, "GEM", "标普创业", "標普創業", "Growth Enterprise Index", 720, 2},
    // Market 24000: depositary receipts, US-dollar and Hong Kong-dollar rates, precious metals, world indices.
    {24000, "ADR01", "天元控股ADR", "天元控股ADR", "Tianyuan Holdings ADR", 42, 2},
    {24000, "ADR02", "金桥能源ADR", "金橋能源ADR", "Jinqiao Energy ADR", 18.5, 2},
    {24000, "ADR03", "宏达科技ADR", "宏達科技ADR", "Hongda Technology ADR", 76, 2},
    {24000, "ADR04", "瑞丰保险ADR", "瑞豐保險ADR", "Ruifeng Insurance ADR", 9.8, 2},
    {24000, "GBPUSD", "英镑美元", "英鎊美元", "GBP/USD", 1.27, 4},
    {24000, "AUDUSD", "澳元美元", "澳元美元", "AUD/USD", 0.66, 4},
    {24000, "USDCHF", "美元瑞郎", "美元瑞郎", "USD/CHF", 0.88, 4},
    {24000, "USDCAD", "美元加元", "美元加元", "USD/CAD", 1.36, 4},
    {24000, "HKDCNY", "港元人民币", "港元人民幣", "HKD/CNY", 0.92, 4},
    {24000, "HKDJPY", "港元日元", "港元日圓", "HKD/JPY", 18.6, 3},
    {24000, "GBPHKD", "英镑港元", "英鎊港元", "GBP/HKD", 9.9, 4},
    {24000, "EURHKD", "欧元港元", "歐元港元", "EUR/HKD", 8.4, 4},
    {24000, "XAU", "现货黄金", "現貨黃金", "Spot Gold", 2350, 2},
    {24000, "XAG", "现货白银", "現貨白銀", "Spot Silver", 28.5, 3},
    {24000, "XPT", "现货铂金", "現貨鉑金", "Spot Platinum", 980, 2},
    {24000, "WIUS1", "美国工业指数", "美國工業指數", "US Industrial Index", 38000, 2},
    {24000, "WIUS2", "美国科技指数", "美國科技指數", "US Technology Index", 16000, 2},
    {24000, "WIUK", "英国综合指数", "英國綜合指數", "UK Composite Index", 8100, 2},
    {24000, "WIJP", "日本综合指数", "日本綜合指數", "Japan Composite Index", 38500, 2},
    {24000, "WIDE", "德国综合指数", "德國綜合指數", "Germany Composite Index", 18000, 2},
  };
  for (const auto& d : kGlobal)
  {
    T_SimMerch m;
    m.MarketId = d.Market;
    m.Code = d.Code;
    m.Name = m.FullName = d.Cn;
    m.NameTw = m.FullNameTw = d.Tw;
    m.EnName = m.FullEnName = d.En;
    m.Decimals = d.Decimals;
    m.LotSize = 1;
    m.BasePrice = d.Level;
    m.Volatility = 0.009;
    m.Liquidity = 30;
    // The exchange rates of "CNY" and "HKD" carry a level-1 book; the mainland contracts trade in lots.
    const bool rate = d.Market == 4000 && (m.Code == "CNY" || m.Code == "HKD");
    const bool contract = d.Market == 5000;
    const bool quoted = d.Market == 24000;  // bid and ask, volumes in single units
    // The world indices of the quotes market are indices (their turnover their markets'), quoted with a book.
    const bool worldIndex = quoted && m.Code.rfind("WI", 0) == 0;
    m.IsIndex = (!rate && !contract && !quoted) || worldIndex;
    // A depositary receipt trades a few million shares a day, as a listed stock does.
    if (quoted && m.Code.rfind("ADR", 0) == 0) m.Liquidity = 0.5;
    if (rate) m.Volatility = 0.002;
    if (quoted && d.Decimals >= 3) m.Volatility = 0.003;
    if (contract)
    {
      m.Volatility = 0.015;
      m.Liquidity = 8;
      m.ClassCode = m.Code.substr(0, m.Code.find_first_of("0123456789"));
      m.TypeCode = "0";
      m.Expiry = CMarketClock::TradingDateAtOrAfter(20270515);
    }
    Add(std::move(m));
  }
}

void CMarketCatalog::BuildStocks()
{
  CSimRandom rng(Mix64(m_seed ^ 0x53544f434bULL));
  // Each market draws its names from the pools at an offset of its own, so that names repeat across
  // markets but rarely within one.
  struct StockMarketDef
  {
    int Market;
    int Count;
    int Offset;
  };
  static const StockMarketDef kMarkets[] = {
    {1, 1250, 0}, {1001, 700, 311}, {1004, 500, 523}, {1008, 350, 787},
  };
  for (const auto& def : kMarkets)
  {
    for (int i = 0; i < def.Count; ++i)
    {
      T_SimMerch m;
      m.MarketId = def.Market;
      switch (def.Market)
      {
      case 1:
        m.Code = i < 900 ? Format("%06lld", 600000 + i)
                         : (i < 1050 ? Format("%06lld", 601000 + (i - 900) * 3) : Format("%06lld", 603000 + (i - 1050) * 4));
        break;
      case 1001: m.Code = Format("%06lld", 1 + i); break;
      case 1004: m.Code = Format("%06lld", 2001 + i); break;
      default: m.Code = Format("%06lld", 300001 + i); break;
      }
      const int k = (i + def.Offset) % (kPrefixCount * kIndustryCount);
      const int p = k % kPrefixCount;
      const int q = (17 * (k / kPrefixCount) + p) % kIndustryCount;
      const bool more = i + def.Offset >= kPrefixCount * kIndustryCount;
      m.Name = std::string(kPrefixes[p].Cn) + kIndustries[q].Cn + (more ? "股份" : "");
      m.NameTw = std::string(kPrefixes[p].Tw) + kIndustries[q].Tw + (more ? "股份" : "");
      m.EnName = std::string(kPrefixes[p].En) + " " + kIndustries[q].En + (more ? " Hldg" : "");
      m.FullName = m.Name + "股份有限公司";
      m.FullNameTw = m.NameTw + "股份有限公司";
      m.FullEnName = m.EnName + " Co., Ltd.";
      m.IndustryName = kIndustries[q].Cn;
      m.Decimals = 2;
      m.LotSize = 100;
      m.BasePrice = std::round(std::exp(std::log(12.0) + 0.7 * rng.Gauss()) * 100) / 100;
      if (m.BasePrice < 2)
        m.BasePrice = 2 + rng.Uniform() * 3;
      m.Volatility = 0.015 + 0.015 * rng.Uniform();
      m.Liquidity = std::exp(0.8 * rng.Gauss());
      m.Shares = SharesForTurnover(kMainlandStockDayVolume * m.Liquidity, 0.012, rng.Gauss());
      m.HasWeights = true;
      Add(std::move(m));
    }
  }
  // B shares: names of A shares with a B.
  for (int market : {2, 1002})
  {
    for (int i = 0; i < 50; ++i)
    {
      const T_SimMerch& a = m_merchs[MarketMerchs(market == 2 ? 1 : 1001)[i * 7]];
      T_SimMerch m;
      m.MarketId = market;
      m.Code = market == 2 ? Format("%06lld", 900901 + i * 2) : Format("%06lld", 200011 + i * 2);
      m.Name = a.Name.substr(0, 6) + "B股";
      m.NameTw = a.NameTw.substr(0, 6) + "B股";
      m.EnName = a.EnName + " B";
      m.FullName = a.FullName;
      m.FullNameTw = a.FullNameTw;
      m.FullEnName = a.FullEnName;
      m.Decimals = market == 2 ? 3 : 2;
      m.LotSize = 100;
      m.BasePrice = std::round(a.BasePrice * (market == 2 ? 0.08 : 0.6) * 1000) / 1000;
      m.Volatility = a.Volatility;
      m.Liquidity = a.Liquidity * 0.2;
      m.Shares = a.Shares * 0.2;
      m.HasWeights = true;
      Add(std::move(m));
    }
  }
  // Funds: ETFs and listed funds.
  for (int market : {3, 1003})
  {
    for (int i = 0; i < 150; ++i)
    {
      const NameTriple& prefix = kPrefixes[(i * 3 + (market == 3 ? 0 : 7)) % kPrefixCount];
      const NameTriple& theme = kFundThemes[(i + i / kPrefixCount) % kFundThemeCount];
      const bool etf = i % 3 != 2;
      T_SimMerch m;
      m.MarketId = market;
      m.Code = market == 3 ? Format("%06lld", 510010 + i * 10) : Format("%06lld", 159901 + i);
      m.Name = std::string(prefix.Cn) + theme.Cn + (etf ? "ETF" : "LOF");
      m.NameTw = std::string(prefix.Tw) + theme.Tw + (etf ? "ETF" : "LOF");
      m.EnName = std::string(prefix.En) + " " + theme.En + (etf ? " ETF" : " LOF");
      m.FullName = m.Name + "证券投资基金";
      m.FullNameTw = m.NameTw + "證券投資基金";
      m.FullEnName = m.EnName + " Fund";
      m.Decimals = 3;
      m.LotSize = 100;
      m.BasePrice = std::round((0.8 + 3 * rng.Uniform()) * 1000) / 1000;
      m.Volatility = 0.008 + 0.01 * rng.Uniform();
      m.Liquidity = 0.5 * std::exp(0.6 * rng.Gauss());
      m.Shares = 5e8 + 5e9 * rng.Uniform();
      m.HasWeights = true;
      Add(std::move(m));
    }
  }
}

void CMarketCatalog::BuildHongKong()
{
  CSimRandom rng(Mix64(m_seed ^ 0x484b53544bULL));
  // Main board and growth board. The first 40 main-board stocks are the H shares of A shares (same
  // company name), which gives the A/H pair list.
  const std::vector<int>& aShares = MarketMerchs(1);
  for (int market : {2002, 2006})
  {
    const int count = market == 2002 ? 1100 : 150;
    for (int i = 0; i < count; ++i)
    {
      T_SimMerch m;
      m.MarketId = market;
      m.Code = market == 2002 ? Format("%05lld", 1 + i) : Format("%05lld", 8001 + i);
      int aIndex = -1;
      if (market == 2002 && i < 40)
      {
        aIndex = aShares[(size_t)i * 29 % aShares.size()];
        const T_SimMerch& a = m_merchs[aIndex];
        m.Name = a.Name;
        m.NameTw = a.NameTw;
        m.EnName = a.EnName;
        m.IndustryName = a.IndustryName;
      }
      else
      {
        const int k = (i + (market == 2002 ? 97 : 401)) % (kPrefixCount * kIndustryCount);
        const int p = (k * 7) % kPrefixCount;
        const int q = (11 * (k / kPrefixCount) + k) % kIndustryCount;
        const bool group = (i / kIndustryCount) % 2 == 1;
        m.Name = std::string(kPrefixes[p].Cn) + kIndustries[q].Cn + (group ? "集团" : "");
        m.NameTw = std::string(kPrefixes[p].Tw) + kIndustries[q].Tw + (group ? "集團" : "");
        m.EnName = std::string(kPrefixes[p].En) + " " + kIndustries[q].En + (group ? " Group" : "");
      }
      m.FullName = m.Name + "控股有限公司";
      m.FullNameTw = m.NameTw + "控股有限公司";
      m.FullEnName = m.EnName + " Holdings Ltd";
      m.Decimals = 3;
      m.LotSize = std::vector<int>{100, 200, 400, 500, 1000, 2000}[(size_t)(rng.Uniform() * 5.999)];
      m.BasePrice = std::exp(std::log(market == 2002 ? 8.0 : 0.8) + 1.1 * rng.Gauss());
      m.BasePrice = std::min(600.0, std::max(0.06, m.BasePrice));
      m.Volatility = 0.018 + 0.02 * rng.Uniform();
      m.Liquidity = std::exp(0.9 * rng.Gauss()) * (market == 2002 ? 1 : 0.3);
      m.Shares = SharesForTurnover(kHongKongStockDayVolume * m.Liquidity, 0.0035, rng.Gauss());
      m.HasWeights = true;
      if (aIndex >= 0)
      {
        // The H share of an A share is the same company: its price in Hong Kong dollars is the A share's at the
        // exchange rates' levels (HKD per CNY), less the discount H shares trade at (an A share's premium of 5
        // to 80 %), and it moves as the A share does (CSyntheticMarket::Shock).
        const T_SimMerch& a = m_merchs[(size_t)aIndex];
        const double hkdPerCny = 7.8 / 7.2;
        const uint64_t draw = Mix64(m_seed ^ ((uint64_t)aIndex + 1) * 0x9E3779B97F4A7C15ULL);
        const double premium = 1.05 + 0.75 * (double)(draw % 1000) / 1000.0;
        m.BasePrice = a.BasePrice * hkdPerCny / premium;
        m.Volatility = a.Volatility;
      }
      Add(std::move(m));
      if (aIndex >= 0)
        m_ahPairs.push_back({aIndex, (int)m_merchs.size() - 1});
    }
  }
  // Warrants and callable bull/bear contracts on the 60 most active main-board stocks and on the HSI.
  const std::vector<int>& main = MarketMerchs(2002);
  const char kLetters[] = "ABCDEFGHJK";
  for (int market : {2003, 2004})
  {
    const int count = market == 2003 ? 300 : 200;
    for (int i = 0; i < count; ++i)
    {
      const bool onIndex = i % 5 == 0;
      const T_SimMerch& under = onIndex ? m_merchs[MarketMerchs(2005)[0]] : m_merchs[main[(size_t)(i * 13) % 60]];
      const NameTriple& issuer = kIssuers[i % 4];
      const bool up = (i / 4) % 2 == 0;
      const char letter = kLetters[(i / 8) % 10];
      T_SimMerch m;
      m.MarketId = market;
      m.Code = market == 2003 ? Format("%05lld", 10000 + i * 7) : Format("%05lld", 60000 + i * 3);
      const std::string shortCn = onIndex ? "恒指" : under.Name.substr(0, 6);
      const std::string shortTw = onIndex ? "恒指" : under.NameTw.substr(0, 6);
      const char* cnKind = market == 2003 ? (up ? "购" : "沽") : (up ? "牛" : "熊");
      const char* twKind = market == 2003 ? (up ? "購" : "沽") : (up ? "牛" : "熊");
      m.Name = shortCn + issuer.Cn + cnKind + letter;
      m.NameTw = shortTw + issuer.Tw + twKind + letter;
      m.EnName = std::string(onIndex ? "HSI" : under.EnName.substr(0, under.EnName.find(' '))) + " " + issuer.En + " " +
                 (market == 2003 ? (up ? "C" : "P") : (up ? "R" : "B")) + letter;
      m.FullName = m.Name;
      m.FullNameTw = m.NameTw;
      m.FullEnName = m.EnName;
      m.Decimals = 3;
      m.LotSize = 10000;
      m.BasePrice = market == 2003 ? 0.05 + 1.2 * rng.Uniform() : 0.05 + 0.5 * rng.Uniform();
      m.Volatility = 0.06 + 0.04 * rng.Uniform();
      m.Liquidity = 0.3 * std::exp(0.8 * rng.Gauss());
      m.Underlying = under.Code;
      m.UnderlyingMarket = under.MarketId;
      m.TypeCode = up ? "6" : "7";
      // Strike (the call level of a bull or bear contract) 10 % out of the money. No expiry: an expiry
      // would move the listing day (ListingDay), and the warrants' prices are not derived.
      m.Strike = (float)(std::round(under.BasePrice * (up ? 1.1 : 0.9) * 100) / 100);
      Add(std::move(m));
    }
  }
}

void CMarketCatalog::BuildDerivatives(int tradingDate)
{
  const int year = tradingDate / 10000;
  const int month = tradingDate / 100 % 100;
  const T_SimMerch hsi = m_merchs[MarketMerchs(2005)[0]];
  const T_SimMerch hscei = m_merchs[MarketMerchs(2005)[1]];
  // Futures: this month, next month and the next two quarter months of HSI and HSCEI. A month whose last trading
  // day (the trading day before its last one, IndexFuturesLastDate) has passed is no longer listed: after it,
  // next month is the spot month.
  const int first = tradingDate > CMarketClock::IndexFuturesLastDate(year, month) ? 1 : 0;
  std::vector<std::pair<int, int>> months;  // (year, month)
  for (int k = first; months.size() < 4 && k < 12 + first; ++k)
  {
    const int y = year + (month - 1 + k) / 12;
    const int mo = (month - 1 + k) % 12 + 1;
    if (k < first + 2 || mo % 3 == 0)
      months.push_back({y, mo});
  }
  for (const T_SimMerch* under : {&hsi, &hscei})
  {
    const std::string cls = under == &hsi ? "HSI" : "HHI";
    for (const auto& [y, mo] : months)
    {
      T_SimMerch m;
      m.MarketId = 2007;
      // Class code and month letter ("HSIF"): the four months of the window have distinct letters.
      m.Code = cls + kFuturesMonths[mo - 1];
      m.Name = m.NameTw = (under == &hsi ? std::string("恒指") : std::string("国指")) + std::to_string(mo) + "月";
      if (under != &hsi)
        m.NameTw = "國指" + std::to_string(mo) + "月";
      m.EnName = cls + " " + std::to_string(y) + "-" + (mo < 10 ? "0" : "") + std::to_string(mo);
      m.FullName = m.Name + "期货";
      m.FullNameTw = m.NameTw + "期貨";
      m.FullEnName = m.EnName + " Futures";
      m.Decimals = 0;
      m.LotSize = 1;
      m.BasePrice = under->BasePrice;
      m.Volatility = under->Volatility;
      m.Liquidity = 8;
      m.ClassCode = cls;
      m.TypeCode = "4";  // kind number of an index future
      m.Expiry = CMarketClock::IndexFuturesLastDate(y, mo);
      m.Underlying = under->Code;
      m.UnderlyingMarket = under->MarketId;
      Add(std::move(m));
    }
    // The continuous contract: the front month's data under the class code and "C0".
    const auto& [fy, fmo] = months.front();
    T_SimMerch c0;
    c0.MarketId = 2007;
    c0.Code = cls + "C0";
    c0.Name = c0.NameTw = (under == &hsi ? std::string("恒指") : std::string("国指")) + "连续";
    if (under != &hsi)
      c0.NameTw = "國指連續";
    else
      c0.NameTw = "恒指連續";
    c0.EnName = cls + " Continuous";
    c0.FullName = c0.Name + "期货";
    c0.FullNameTw = c0.NameTw + "期貨";
    c0.FullEnName = c0.EnName + " Futures";
    c0.Decimals = 0;
    c0.LotSize = 1;
    c0.BasePrice = under->BasePrice;
    c0.Volatility = under->Volatility;
    c0.Liquidity = 8;
    c0.ClassCode = cls;
    c0.TypeCode = "4";
    c0.Expiry = CMarketClock::IndexFuturesLastDate(fy, fmo);
    c0.Underlying = under->Code;
    c0.UnderlyingMarket = under->MarketId;
    Add(std::move(c0));
  }
  // HSI options: two expiries, ten strikes around the index level, calls and puts; an option's last trading day is
  // the trading day before its month's futures'.
  const char kCallMonths[] = "ABCDEFGHIJKL";
  const char kPutMonths[] = "MNOPQRSTUVWX";
  std::vector<std::pair<int, int>> optionMonths;
  for (const auto& [y, mo] : months)
    if (optionMonths.size() < 2 && CMarketClock::IndexOptionsLastDate(y, mo) >= tradingDate)
      optionMonths.push_back({y, mo});
  for (size_t e = 0; e < optionMonths.size(); ++e)
  {
    const auto [y, mo] = optionMonths[e];
    for (int s = 0; s < 10; ++s)
    {
      const int strike = (int)(std::round(hsi.BasePrice / 200) * 200) + (s - 5) * 200;
      for (int put = 0; put < 2; ++put)
      {
        T_SimMerch m;
        m.MarketId = 2008;
        m.Code = "HSI" + std::to_string(strike) + (put ? kPutMonths[mo - 1] : kCallMonths[mo - 1]) + std::to_string(y % 10);
        m.Name = "恒指" + std::to_string(strike) + (put ? "沽" : "购") + std::to_string(mo) + "月";
        m.NameTw = "恒指" + std::to_string(strike) + (put ? "沽" : "購") + std::to_string(mo) + "月";
        m.EnName = "HSI " + std::to_string(strike) + (put ? " P " : " C ") + std::to_string(y) + "-" + std::to_string(mo);
        m.FullName = m.Name;
        m.FullNameTw = m.NameTw;
        m.FullEnName = m.EnName;
        m.Decimals = 0;
        m.LotSize = 1;
        m.BasePrice = std::max(5.0, (put ? strike - hsi.BasePrice : hsi.BasePrice - strike)) + 150;
        m.Volatility = 0.05;
        m.Liquidity = 0.5;
        m.ClassCode = "HSI";
        m.TypeCode = put ? "7" : "6";
        m.Expiry = CMarketClock::IndexOptionsLastDate(y, mo);
        m.Strike = (float)strike;
        m.Underlying = hsi.Code;
        m.UnderlyingMarket = hsi.MarketId;
        Add(std::move(m));
      }
    }
  }
}
