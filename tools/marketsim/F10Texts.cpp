#include "tools/marketsim/F10Texts.h"

#include "tools/marketsim/MarketCatalog.h"

#include <cmath>
#include <cstdio>

namespace marketsim {
namespace {

const char* const kF10Eol = "\r\n";

std::string Line(const char* format, double a = 0, double b = 0, double c = 0, double d = 0)
{
  char text[256];
  std::snprintf(text, sizeof(text), format, a, b, c, d);
  return std::string(text) + kF10Eol;
}

// A deterministic figure in [0, 1) of a merchandise, a row and a column.
double Figure(unsigned seed, int row, int column)
{
  const unsigned h = seed * 2654435761u + (unsigned)row * 40503u + (unsigned)column * 9176u;
  return (double)((h >> 8) % 10000) / 10000.0;
}

unsigned SeedOf(const std::string& code)
{
  unsigned h = 2166136261u;
  for (char c : code) h = (h ^ (unsigned char)c) * 16777619u;
  return h;
}

// The end of the row-th quarter before the latest reported by the day (yyyymmdd): the last quarter that ended
// at least 30 days before it.
std::string Quarter(int row, int today)
{
  static const int kEnds[] = {331, 630, 930, 1231};
  int year = today / 10000;
  const int monthDay = today % 10000;
  // Quarter ends of the year and the one before, the latest first; 30 days back is about a month's shift.
  int index = -1;
  const int cutoff = monthDay > 130 ? monthDay - 100 : monthDay + 1200 - 100;
  const int cutoffYear = monthDay > 130 ? year : year - 1;
  year = cutoffYear;
  for (int q = 3; q >= 0; --q)
    if (kEnds[q] <= cutoff) {
      index = q;
      break;
    }
  if (index < 0) {
    index = 3;
    --year;
  }
  index -= row % 4;
  year -= row / 4;
  if (index < 0) {
    index += 4;
    --year;
  }
  char text[3 * 11 + 3];  // room for three ints of any value, so no day a caller passes is cut short
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d", year, kEnds[index] / 100, kEnds[index] % 100);
  return text;
}

std::string Profile(const T_SimMerch* merch, const std::string& code, const std::string& name)
{
  std::string out = "【公司概况】" + name + " (" + code + ")" + kF10Eol + kF10Eol;
  out += "公司全称: " + (merch ? merch->FullName : name) + kF10Eol;
  out += "英文名称: " + (merch ? merch->FullEnName : code) + kF10Eol;
  out += "所属行业: " + (merch && !merch->IndustryName.empty() ? merch->IndustryName : std::string("综合")) + kF10Eol;
  if (merch && merch->Shares > 0) out += Line("总股本: %.0f 万股", merch->Shares / 10000);
  out += kF10Eol;
  out += "【经营范围】" + std::string(kF10Eol);
  const char* const lines[] = {"研发、生产和销售相关产品, 提供配套技术服务;", "自营和代理各类商品及技术的进出口业务;",
                               "投资管理与咨询 (依法须经批准的项目, 经相关部门批准后方可开展经营活动)。"};
  for (int paragraph = 0; paragraph < 60; ++paragraph) {
    char number[16];
    std::snprintf(number, sizeof(number), "%3d. ", paragraph + 1);
    out += number + std::string(lines[paragraph % 3]) + kF10Eol;
  }
  out += kF10Eol + std::string("【历史沿革】") + kF10Eol;
  for (int year = 0; year < 40; ++year)
    out += Line("%.0f 年: 公司完成第 %.0f 次增资扩股, 并调整董事会成员。", 1985 + year, year + 1);
  return out;
}

std::string Shareholders(const std::string& code, const std::string& name, int today)
{
  const unsigned seed = SeedOf(code);
  std::string out = "【股东研究】" + name + " (" + code + ")" + kF10Eol + kF10Eol;
  for (int period = 0; period < 12; ++period) {
    out += "截止日期 " + Quarter(period, today) + "    十大股东" + kF10Eol;
    out += "序号  股东名称                      持股数(万股)   占比(%)" + std::string(kF10Eol);
    out += "--------------------------------------------------------" + std::string(kF10Eol);
    for (int r = 0; r < 10; ++r) {
      char text[200];
      std::snprintf(text, sizeof(text), "%4d  模拟投资机构%02d号              %12.2f %9.2f", r + 1, (r * 7 + period) % 50 + 1,
                    1000 + 90000 * Figure(seed, period * 10 + r, 0), 0.5 + 20 * Figure(seed, period * 10 + r, 1) / (r + 1));
      out += std::string(text) + kF10Eol;
    }
    out += kF10Eol;
  }
  return out;
}

// The financial tables line up in whatever face the terminal draws them with, as long as its Chinese characters
// share one width and its digits another (true of fixed-width and of proportional faces alike; blanks and
// the point are often narrower): an item name is filled to six Chinese characters with ideographic spaces
// (U+3000, one Chinese character wide) and every figure is right-aligned in twelve places with figure spaces
// (U+2007, one digit wide), so that each figure of a column has the same digits-and-point make-up.
const char kIdeographicSpace[] = "\xE3\x80\x80";
const char kFigureSpace[] = "\xE2\x80\x87";
constexpr int kItemChars = 6;
constexpr int kFigurePlaces = 12;

// name: Chinese characters only (three UTF-8 bytes each).
std::string ItemCell(const std::string& name)
{
  std::string cell = name;
  for (int n = (int)name.size() / 3; n < kItemChars; ++n) cell += kIdeographicSpace;
  return cell;
}

// text: digits, a sign, points or hyphens (one byte each).
std::string FigureCell(const std::string& text)
{
  std::string cell;
  for (int n = (int)text.size(); n < kFigurePlaces; ++n) cell += kFigureSpace;
  return cell + text;
}

// One quarter's statement, in millions of the currency (per-share figures in the currency, ratios in %).
struct T_Quarter
{
  double Revenue, Cost, OperatingProfit, TotalProfit, NetProfit, Eps, NavPerShare, Roe, Assets, Liabilities, Equity,
      CashFlow;
};

T_Quarter QuarterFigures(const T_SimMerch* merch, unsigned seed, int row, double annualEps)
{
  const double shares = merch && merch->Shares > 0 ? merch->Shares : 1e8;
  const double price = merch && merch->BasePrice > 0 ? merch->BasePrice : 10;
  // The year's net profit is what the quotes' P/E takes (earnings per share times the shares), shared over the
  // quarters with a little season and growth.
  const double eps = annualEps > 0 ? annualEps : price * 0.05;
  const double growth = 0.005 + 0.03 * Figure(seed, 0, 1);
  T_Quarter q;
  q.NetProfit = eps * shares / 4 / 1e6 * (0.9 + 0.2 * Figure(seed, row, 2)) / std::pow(1 + growth, row);
  q.TotalProfit = q.NetProfit / 0.75;
  const double margin = 0.06 + 0.14 * Figure(seed, 0, 3);  // operating profit of the revenue
  q.OperatingProfit = q.TotalProfit / (1.0 + 0.02 * (Figure(seed, row, 4) - 0.5));
  q.Revenue = q.OperatingProfit / margin;
  const double expenses = 0.05 + 0.05 * Figure(seed, 0, 5);
  q.Cost = q.Revenue * (1 - margin - expenses);
  q.Eps = q.NetProfit * 1e6 / shares;
  q.Equity = shares * price * (0.35 + 0.3 * Figure(seed, 0, 6)) / 1e6;
  q.NavPerShare = q.Equity * 1e6 / shares;
  q.Roe = q.NetProfit / q.Equity * 100;
  q.Assets = q.Equity * (1.6 + 1.2 * Figure(seed, 0, 7));
  q.Liabilities = q.Assets - q.Equity;
  q.CashFlow = q.NetProfit * (0.7 + 0.7 * Figure(seed, row, 8));
  return q;
}

std::string Financials(const T_SimMerch* merch, const std::string& code, const std::string& name, int today,
                       double annualEps)
{
  const unsigned seed = SeedOf(code);
  std::string out = "【财务分析】" + name + " (" + code + ")   单位: 百万元 (每股收益、每股净资产: 元; 净资产收益率: %)" +
                    kF10Eol + kF10Eol;
  const char* const items[] = {"营业收入", "营业成本", "营业利润", "利润总额", "净利润", "每股收益",
                               "每股净资产", "净资产收益率", "总资产", "总负债", "股东权益", "经营现金流"};
  for (int block = 0; block < 10; ++block) {
    std::string head = ItemCell("报告期");
    for (int q = 0; q < 4; ++q) head += FigureCell(Quarter(block * 4 + q, today));
    out += head + kF10Eol;
    out += std::string(2 * kItemChars + 4 * kFigurePlaces, '-') + kF10Eol;
    T_Quarter figures[4];
    for (int q = 0; q < 4; ++q) figures[q] = QuarterFigures(merch, seed, block * 4 + q, annualEps);
    for (int i = 0; i < 12; ++i) {
      std::string row = ItemCell(items[i]);
      for (const T_Quarter& f : figures) {
        const double values[] = {f.Revenue, f.Cost,        f.OperatingProfit, f.TotalProfit, f.NetProfit,   f.Eps,
                                 f.NavPerShare, f.Roe,     f.Assets,          f.Liabilities, f.Equity,      f.CashFlow};
        char text[32];
        std::snprintf(text, sizeof(text), i == 5 || i == 6 ? "%.3f" : "%.2f", values[i]);
        row += FigureCell(text);
      }
      out += row + kF10Eol;
    }
    out += kF10Eol;
  }
  return out;
}

std::string IndexProfile(const T_SimMerch& merch, const std::string& code)
{
  std::string out = "【指数概况】" + merch.Name + " (" + code + ")" + kF10Eol + kF10Eol;
  out += "指数名称: " + (merch.FullName.empty() ? merch.Name : merch.FullName) + kF10Eol;
  out += "英文名称: " + (merch.FullEnName.empty() ? merch.EnName : merch.FullEnName) + kF10Eol;
  out += Line("基点: %.2f", merch.BasePrice);
  out += "编制方法: 以样本股的流通市值加权计算, 样本定期调整。" + std::string(kF10Eol);
  out += "指数不是公司, 没有财务报表与股东资料。" + std::string(kF10Eol);
  return out;
}

}  // namespace

const std::vector<T_F10Category>& F10Categories(const T_SimMerch* merch)
{
  static const std::vector<T_F10Category> company = {
      {101, "公司概况"}, {102, "财务分析"}, {103, "股本结构"}, {104, "股东研究"},
      {105, "分红融资"}, {106, "公司公告"}, {107, "行业分析"},
  };
  static const std::vector<T_F10Category> index = {{101, "指数概况"}, {106, "相关公告"}};
  return merch && merch->IsIndex ? index : company;
}

std::string F10CategoryText(const T_SimMerch* merch, const std::string& code, int categoryId,
                            const T_F10Context& context)
{
  const std::string name = merch ? merch->Name : code;
  if (merch && merch->IsIndex && categoryId == 101) return IndexProfile(*merch, code);
  if (merch && merch->IsIndex && categoryId != 106) return name + " " + code + ": 指数没有这一类资料。" + kF10Eol;
  switch (categoryId) {
    case 101: return Profile(merch, code, name);
    case 104: return Shareholders(code, name, context.Today);
    case 102:
    case 103:
    case 105:
    case 107: return Financials(merch, code, name, context.Today, context.AnnualEps);
    default: break;
  }
  std::string out = name + " " + code + " 资料" + kF10Eol;
  for (int i = 0; i < 200; ++i) out += Line("%03.0f  公告: 关于日常事项的说明 (第 %.0f 号)", i + 1, (context.Today / 10000) * 1000.0 + i);
  out += "本资料由本地模拟资讯服务生成, 仅供测试。" + std::string(kF10Eol);
  return out;
}

}  // namespace marketsim
