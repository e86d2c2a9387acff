#include "tools/marketsim/CodeIndexPages.h"

#include "tools/marketsim/MarketClock.h"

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

// Row r's step at time t: rows step every 15 s, each 3 s after the one before (so a few rows change every few
// seconds), and the move is a deterministic function of the step.
int64_t StepOf(int64_t t, int row) { return (t + row * 3) / 15; }
double Move(int64_t step, int row)
{
  const uint64_t h = (uint64_t)(step * 2654435761LL + row * 40503LL) % 2001;
  return ((double)h - 1000.0) / 1000.0;  // -1 .. 1
}
// The time the row last stepped.
int64_t StepTime(int64_t t, int row) { return StepOf(t, row) * 15 - row * 3; }

struct T_IndexRow
{
  const char* Code;
  double Base;
};

std::string Page788(int64_t now)
{
  static const T_IndexRow rows[] = {{"HSI", 23456.78},  {"HSCEI", 8123.45}, {"HSCCI", 3987.21}, {"HSFI", 31567.90},
                                    {"HSUI", 33210.55}, {"HSPI", 35120.10}, {"HSCI", 29876.43}, {"HSTECH", 5012.37}};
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
  double total = 0;
  for (int r = 0; r < (int)(sizeof(rows) / sizeof(rows[0])); ++r) {
    const T_IndexRow& row = rows[r];
    const double diff = row.Base * 0.01 * Move(StepOf(now, r), r);
    const double value = row.Base + diff;
    const double open = row.Base * (1 + 0.002 * Move(now / 86400, r));
    total += value;
    const std::string name = std::string(row.Code) + " (" + row.Code + ")";
    out += CLine(70)
               .EndingAt(6, ClockText(StepTime(now, r), false))
               .At(7, name.size() > 12 ? name.substr(0, 12) : name)
               .EndingAt(30, Fixed(value, 2))
               .EndingAt(40, Fixed(diff, 2, true))
               .EndingAt(51, Fixed(open, 2))
               .EndingAt(61, Fixed(value - open, 2, true))
               .EndingAt(70, ClockText(StepTime(now, r), true))
               .Text();
    out += kEol;
  }
  out += kEol;
  // Both footer lines have one shape: their cells are cut by the widths measured from the first.
  const double turnover = 61234.56 + 10 * Move(StepOf(now, 9), 9);
  auto footer = [&](const char* label, double value, double change, double high, double low) {
    char text[160];
    std::snprintf(text, sizeof(text), "%s CURR : %9.2f(%+6.2f%%)     HIGH: %9.2f LOW: %9.2f", label, value, change,
                  high, low);
    out += text;
    out += kEol;
  };
  footer("TOTAL    HKL", turnover, Move(StepOf(now, 9), 9), total / 8 + 50, total / 8 - 50);
  footer("VOLUME   CNY", turnover / 7.8, Move(StepOf(now, 10), 10), total / 8 + 40, total / 8 - 45);
  return out;
}

std::string Page8788(int64_t now)
{
  static const T_IndexRow rows[] = {{"GEM", 1234.56}, {"GEMTEC", 876.54}, {"GEMFIN", 2345.67}, {"GEMCON", 654.32}};
  std::string out = "8788  创业板指数 (模拟行情)";
  out += kEol;
  out += "GROWTH ENTERPRISE MARKET INDEXES                PAGE 8788";
  out += kEol;
  // TIME at column 1, ")" at 18, INDEX 25, DIFFERENCE 32, the second TIME 47.
  out += CLine(52).At(1, "TIME").At(8, "NAME").At(13, "(CODE)").At(25, "INDEX").At(32, "DIFFERENCE").At(43, "BCT").At(47, "TIME").Text();
  out += kEol;
  out += std::string(52, '-');
  out += kEol;
  double sum = 0;
  for (int r = 0; r < (int)(sizeof(rows) / sizeof(rows[0])); ++r) {
    const double diff = rows[r].Base * 0.01 * Move(StepOf(now, r + 20), r);
    sum += rows[r].Base + diff;
    const std::string name = std::string(rows[r].Code) + " (" + rows[r].Code + ")";
    out += CLine(52)
               .EndingAt(6, ClockText(StepTime(now, r + 20), false))
               .At(7, name.size() > 12 ? name.substr(0, 12) : name)
               .EndingAt(30, Fixed(rows[r].Base + diff, 2))
               .EndingAt(42, Fixed(diff, 2, true))
               .EndingAt(52, ClockText(StepTime(now, r + 20), true))
               .Text();
    out += kEol;
  }
  out += kEol;
  char footer[128];
  std::snprintf(footer, sizeof(footer), "GEM INDEX   GEM CURR: %8.2f HIGH: %8.2f LOW: %8.2f", sum / 4, sum / 4 + 12,
                sum / 4 - 9);
  out += footer;
  out += kEol;
  return out;
}

std::string Page782(int64_t now)
{
  static const char* const months[] = {"JAN", "FEB", "MAR", "JUN"};
  std::string out = "782  指数期货 (模拟行情)";
  out += kEol;
  out += "CONTRACT   NAME          BID         ASK        LAST        HIGH         LOW";
  out += kEol;
  out += std::string(79, '-');
  out += kEol;
  struct T_Group
  {
    const char* Name;
    double Base;
  } groups[] = {{"HSI FUT", 23450}, {"HHI FUT", 8120}};
  int r = 0;
  for (int g = 0; g < 2; ++g) {
    if (g == 1) {
      out += std::string(80, ' ');  // a blank line between the groups takes no row
      out += kEol;
    }
    for (const char* month : months) {
      const double last = groups[g].Base + 40 * Move(StepOf(now, r + 30), r);
      out += CLine(79)
                 .At(0, month)
                 .At(8, groups[g].Name)
                 .EndingAt(31, Fixed(last - 1, 0))
                 .EndingAt(43, Fixed(last + 1, 0))
                 .EndingAt(55, Fixed(last, 0))
                 .EndingAt(67, Fixed(groups[g].Base + 60, 0))
                 .EndingAt(79, Fixed(groups[g].Base - 60, 0))
                 .Text();
      out += kEol;
      ++r;
    }
  }
  out += CLine(79).At(0, "BASIS").At(8, "DIFF").EndingAt(55, Fixed(-12 + 3 * Move(StepOf(now, 40), 40), 0)).Text();
  out += kEol;
  out += "以上价格仅供参考";
  out += kEol;
  return out;
}

std::string Page783(int64_t now)
{
  static const struct
  {
    const char* Code;
    double Base;
    const char* Name;
  } rows[] = {{"00700", 2.1e9, "腾讯控股"}, {"00005", 1.4e9, "汇丰控股"}, {"00941", 9.8e8, "中国移动"},
              {"01299", 8.7e8, "友邦保险"}, {"00388", 7.6e8, "香港交易所"}, {"03690", 6.5e8, "美团"},
              {"02318", 5.4e8, "中国平安"}, {"00939", 4.3e8, "建设银行"}};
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
  for (int r = 0; r < (int)(sizeof(rows) / sizeof(rows[0])); ++r) {
    const double turnover = rows[r].Base * (1 + 0.05 * (Move(StepOf(now, r + 50), r) + 1));
    // The name cell is 18 characters: a Chinese name and blanks, so it ends on its own line.
    std::string name = rows[r].Name;
    const size_t characters = name.size() / 3;  // the names are Chinese characters of three UTF-8 bytes
    out += CLine(20).At(0, rows[r].Code).EndingAt(19, Fixed(turnover, 0)).Text() + name + std::string(18 - characters, ' ');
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

std::string CodeIndexPage(const std::string& code, int64_t nowSeconds)
{
  if (code == "788") return Page788(nowSeconds);
  if (code == "8788") return Page8788(nowSeconds);
  if (code == "782") return Page782(nowSeconds);
  if (code == "783") return Page783(nowSeconds);
  for (const auto& page : kStaticPages)
    if (code == page.Code) return page.Text;
  return "代码索引 " + code + "\r\n本页暂无内容 (本地模拟资讯服务没有这一页)。\r\n";
}

}  // namespace marketsim
