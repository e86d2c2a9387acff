#include "tools/marketsim/CodeIndexPages.h"

#include "tools/marketsim/MarketClock.h"
#include "tools/marketsim/SyntheticMarket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace marketsim {
namespace {

const char* const kEol = "\r\n";

// A line of the given width (in characters, ASCII only) with words placed at their columns.
class CLine
{
public:
  explicit CLine(size_t width) : m_text(width, ' ') {}
  CLine& At(size_t column, const std::string& word)
  {
    if (column + word.size() > m_text.size()) m_text.resize(column + word.size(), ' ');
    m_text.replace(column, word.size(), word);
    return *this;
  }
  // The word right-aligned so that it ends just before `end`.
  CLine& EndingAt(size_t end, const std::string& word) { return At(end >= word.size() ? end - word.size() : 0, word); }
  // The whole width: a row's last cell is cut by its width, so it must not run into the next line.
  std::string Text() const { return m_text; }

private:
  std::string m_text;
};

std::string Fixed(double value, int decimals, bool sign = false)
{
  char text[48];
  std::snprintf(text, sizeof(text), sign ? "%+.*f" : "%.*f", decimals, value);
  return text;
}

std::string ClockText(int64_t seconds, bool withSeconds)
{
  const int64_t s = seconds - CMarketClock::DayOf(seconds) * 86400;
  char text[16];
  if (withSeconds)
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", (int)(s / 3600), (int)(s / 60 % 60), (int)(s % 60));
  else
    std::snprintf(text, sizeof(text), "%02d:%02d", (int)(s / 3600), (int)(s / 60 % 60));
  return text;
}

// The quotes the pages show, at the page's time.
struct T_PageQuote
{
  const T_SimMerch* Merch = nullptr;
  T_SimQuote Quote;
  double Latest() const { return Quote.Traded ? Quote.New : Quote.PrevClose; }
};

T_PageQuote PageQuote(CSyntheticMarket& market, int marketId, const std::string& code, int64_t now)
{
  T_PageQuote q;
  q.Merch = market.Catalog().Find(marketId, code);
  if (q.Merch) q.Quote = market.Quote(*q.Merch, now * 1000);
  return q;
}

// The index rows of 788 and 8788: TIME, NAME (CODE), INDEX and its change from the previous close, then the
// open and the change from it, and the quote's time.
std::string IndexRow(const T_PageQuote& q, int64_t now, size_t width, size_t changeEnd, size_t openEnd)
{
  const double value = q.Latest();
  const double open = q.Quote.Open > 0 ? q.Quote.Open : value;
  // "NAME (CODE)" in its 12 columns; a code too long for both stands alone rather than cut.
  const std::string both = q.Merch->Code + " (" + q.Merch->Code + ")";
  const std::string name = both.size() <= 12 ? both : q.Merch->Code;
  CLine line(width);
  line.EndingAt(6, ClockText(now, false)).At(7, name.size() > 12 ? name.substr(0, 12) : name).EndingAt(30, Fixed(value, 2));
  line.EndingAt(changeEnd, Fixed(value - q.Quote.PrevClose, 2, true));
  if (openEnd > 0) line.EndingAt(openEnd, Fixed(open, 2)).EndingAt(61, Fixed(value - open, 2, true));
  line.EndingAt(width, ClockText(now, true));
  return line.Text();
}

double ChangePercent(const T_PageQuote& q)
{
  return q.Quote.PrevClose > 0 ? (q.Latest() - q.Quote.PrevClose) / q.Quote.PrevClose * 100 : 0;
}

std::string Page788(CSyntheticMarket& market, int64_t now)
{
  std::string out = "788  恒生指数及分类指数 (模拟行情)";
  out += kEol;
  out += "HANG SENG INDEXES                                        PAGE 788";
  out += kEol;
  // Each value ends under its keyword: TIME at column 1, ")" at 18, INDEX 25, DIFF 36, INDEX 46, DIFF 57,
  // BCTTIME 63.
  out += CLine(72).At(1, "TIME").At(8, "NAME").At(13, "(CODE)").At(25, "INDEX").At(36, "DIFF").At(46, "INDEX").At(57, "DIFF").At(63, "BCTTIME").Text();
  out += kEol;
  out += std::string(70, '-');
  out += kEol;
  for (const char* code : {"HSI", "HSCEI", "HSCACI"}) {
    const T_PageQuote q = PageQuote(market, 2005, code, now);
    if (!q.Merch) continue;
    out += IndexRow(q, now, 70, 40, 51);
    out += kEol;
  }
  out += kEol;
  // The market's turnover is the Hang Seng index's (its amount is the whole market's), in millions; both
  // footer lines have one shape: their cells are cut by the widths measured from the first.
  const T_PageQuote hsi = PageQuote(market, 2005, "HSI", now);
  auto footer = [&](const char* label, double value) {
    char text[160];
    std::snprintf(text, sizeof(text), "%s CURR : %9.2f(%+6.2f%%)     HIGH: %9.2f LOW: %9.2f", label, value,
                  ChangePercent(hsi), (double)hsi.Quote.High, (double)hsi.Quote.Low);
    out += text;
    out += kEol;
  };
  footer("TOTAL    HKL", hsi.Quote.Amount / 1e6);
  footer("VOLUME   CNY", hsi.Quote.Amount / 1e6 * 0.92);
  return out;
}

std::string Page8788(CSyntheticMarket& market, int64_t now)
{
  std::string out = "8788  创业板指数 (模拟行情)";
  out += kEol;
  out += "GROWTH ENTERPRISE MARKET INDEXES                PAGE 8788";
  out += kEol;
  // TIME at column 1, ")" at 18, INDEX 25, DIFFERENCE 32, the second TIME 47.
  out += CLine(52).At(1, "TIME").At(8, "NAME").At(13, "(CODE)").At(25, "INDEX").At(32, "DIFFERENCE").At(43, "BCT").At(47, "TIME").Text();
  out += kEol;
  out += std::string(52, '-');
  out += kEol;
  const T_PageQuote gem = PageQuote(market, 2005, "GEM", now);
  if (gem.Merch) {
    out += IndexRow(gem, now, 52, 42, 0);
    out += kEol;
  }
  out += kEol;
  char footer[128];
  std::snprintf(footer, sizeof(footer), "GEM INDEX   GEM CURR: %8.2f HIGH: %8.2f LOW: %8.2f", gem.Latest(),
                (double)gem.Quote.High, (double)gem.Quote.Low);
  out += footer;
  out += kEol;
  return out;
}

std::string Page782(CSyntheticMarket& market, int64_t now)
{
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::string out = "782  指数期货 (模拟行情)";
  out += kEol;
  out += "CONTRACT   NAME          BID         ASK        LAST        HIGH         LOW";
  out += kEol;
  out += std::string(79, '-');
  out += kEol;
  const CMarketCatalog& catalog = market.Catalog();
  const struct
  {
    const char* Class;
    const char* Name;
  } groups[] = {{"HSI", "HSI FUT"}, {"HHI", "HHI FUT"}};
  double frontBasis = 0;
  bool first = true;
  for (const auto& group : groups) {
    std::vector<const T_SimMerch*> months;
    for (int m : catalog.MarketMerchs(2007)) {
      const T_SimMerch& merch = catalog.Merchs()[(size_t)m];
      if (merch.ClassCode == group.Class && merch.Code != std::string(group.Class) + "C0") months.push_back(&merch);
    }
    std::sort(months.begin(), months.end(), [](const T_SimMerch* a, const T_SimMerch* b) { return a->Expiry < b->Expiry; });
    if (!first) {
      out += std::string(80, ' ');  // a blank line between the groups takes no row
      out += kEol;
    }
    for (const T_SimMerch* month : months) {
      const T_SimQuote q = market.Quote(*month, now * 1000);
      const double last = q.Traded ? q.New : q.PrevClose;
      if (first && month == months.front()) {
        const T_PageQuote index = PageQuote(market, 2005, "HSI", now);
        frontBasis = last - index.Latest();
      }
      out += CLine(79)
                 .At(0, kMonths[(month->Expiry / 100 % 100 + 11) % 12])
                 .At(8, group.Name)
                 .EndingAt(31, Fixed(q.BuyPrice > 0 ? q.BuyPrice : last, 0))
                 .EndingAt(43, Fixed(q.SellPrice > 0 ? q.SellPrice : last, 0))
                 .EndingAt(55, Fixed(last, 0))
                 .EndingAt(67, Fixed(q.High > 0 ? q.High : last, 0))
                 .EndingAt(79, Fixed(q.Low > 0 ? q.Low : last, 0))
                 .Text();
      out += kEol;
    }
    first = false;
  }
  // The front month's premium over the index.
  out += CLine(79).At(0, "BASIS").At(8, "DIFF").EndingAt(55, Fixed(frontBasis, 0)).Text();
  out += kEol;
  out += "以上价格仅供参考";
  out += kEol;
  return out;
}

std::string Page783(CSyntheticMarket& market, int64_t now)
{
  std::string out = "783  成交额最大股份 (模拟行情)";
  out += kEol;
  out += "MOST ACTIVE STOCKS BY TURNOVER";
  out += kEol;
  out += "UPDATED " + ClockText(now, true);
  out += kEol;
  out += "CODE       TURNOVER  NAME";
  out += kEol;
  out += std::string(38, '-');
  out += kEol;
  // The main board's eight largest turnovers of the day so far.
  std::vector<std::pair<double, const T_SimMerch*>> ranked;
  for (int m : market.Catalog().MarketMerchs(2002)) {
    const T_SimMerch& merch = market.Catalog().Merchs()[(size_t)m];
    ranked.emplace_back(market.Quote(merch, now * 1000).Amount, &merch);
  }
  const size_t shown = std::min<size_t>(8, ranked.size());
  std::partial_sort(ranked.begin(), ranked.begin() + (ptrdiff_t)shown, ranked.end(),
                    [](const auto& a, const auto& b) { return a.first > b.first; });
  for (size_t r = 0; r < shown; ++r) {
    // The name cell is 18 characters: a Chinese name and blanks, so it ends on its own line.
    const std::string& name = ranked[r].second->Name;
    const size_t characters = std::min<size_t>(name.size() / 3, 9);  // Chinese characters of three UTF-8 bytes
    out += CLine(20).At(0, ranked[r].second->Code).EndingAt(19, Fixed(ranked[r].first, 0)).Text() +
           name.substr(0, characters * 3) + std::string(18 - characters * 2, ' ');
    out += kEol;
  }
  out += std::string(80, ' ');
  out += kEol;
  out += "以上数据为模拟数据";
  out += kEol;
  return out;
}

const struct
{
  const char* Code;
  const char* Text;
} kStaticPages[] = {
    {"FX01",
     "FX01  世界经济指标 (一)\r\n\r\n"
     "COUNTRY        GDP YOY    CPI YOY   UNEMPLOY   RATE\r\n"
     "----------------------------------------------------\r\n"
     "CHINA            5.2%       0.3%       5.0%    3.45%\r\n"
     "HONG KONG        3.1%       1.9%       3.0%    5.75%\r\n"
     "UNITED STATES    2.5%       3.2%       3.9%    5.50%\r\n"
     "EURO AREA        0.4%       2.6%       6.5%    4.50%\r\n"
     "JAPAN            1.2%       2.8%       2.5%    0.10%\r\n"
     "UNITED KINGDOM   0.3%       4.0%       4.2%    5.25%\r\n\r\n"
     "资料来源: 本地模拟资讯服务\r\n"},
    {"FX03",
     "FX03  国际休假表\r\n\r\n"
     "DATE         MARKET            HOLIDAY\r\n"
     "----------------------------------------------------\r\n"
     "2026-12-24   HONG KONG         圣诞节前夕 (半日市)\r\n"
     "2026-12-25   HONG KONG         圣诞节\r\n"
     "2026-12-25   UNITED STATES     圣诞节\r\n"
     "2026-12-25   UNITED KINGDOM    圣诞节\r\n"
     "2026-12-28   UNITED KINGDOM    节礼日 (补假)\r\n"
     "2027-01-01   CHINA             元旦\r\n"
     "2027-01-01   JAPAN             元旦\r\n\r\n"
     "资料来源: 本地模拟资讯服务\r\n"},
    {"780", "780  市场公告索引\r\n\r\n001  交易时段安排\r\n002  新股上市\r\n003  停牌及复牌\r\n"},
    {"5100", "5100  外汇牌价\r\n\r\nUSD   781.20   781.30\r\nCNY   108.50   108.60\r\nEUR   847.60   847.90\r\n"},
    {"5150", "5150  贵金属价格\r\n\r\nGOLD     2031.50   2032.10\r\nSILVER     23.15     23.18\r\n"},
    {"5500", "5500  环球股市\r\n\r\nDJIA     38712.21\r\nNASDAQ   16274.94\r\nNIKKEI   39910.82\r\nFTSE      7682.50\r\n"},
    {"5550", "5550  商品期货\r\n\r\nCRUDE OIL    78.26\r\nCOPPER     3.8450\r\nCORN        430.25\r\n"},
};

}  // namespace

std::string CodeIndexPage(const std::string& code, CSyntheticMarket& market, int64_t nowSeconds)
{
  if (code == "788") return Page788(market, nowSeconds);
  if (code == "8788") return Page8788(market, nowSeconds);
  if (code == "782") return Page782(market, nowSeconds);
  if (code == "783") return Page783(market, nowSeconds);
  for (const auto& page : kStaticPages)
    if (code == page.Code) return page.Text;
  return "代码索引 " + code + "\r\n本页暂无内容 (本地模拟资讯服务没有这一页)。\r\n";
}

}  // namespace marketsim
