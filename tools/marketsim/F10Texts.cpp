#include "tools/marketsim/F10Texts.h"

#include "tools/marketsim/MarketCatalog.h"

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

std::string Quarter(int row)
{
  static const char* const ends[] = {"12-31", "09-30", "06-30", "03-31"};
  char text[16];
  std::snprintf(text, sizeof(text), "%04d-%s", 2024 - row / 4, ends[row % 4]);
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

std::string Shareholders(const std::string& code, const std::string& name)
{
  const unsigned seed = SeedOf(code);
  std::string out = "【股东研究】" + name + " (" + code + ")" + kF10Eol + kF10Eol;
  for (int period = 0; period < 12; ++period) {
    out += "截止日期 " + Quarter(period) + "    十大股东" + kF10Eol;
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

std::string Financials(const std::string& code, const std::string& name, int categoryId)
{
  const unsigned seed = SeedOf(code) + (unsigned)categoryId;
  std::string out = "【财务分析】" + name + " (" + code + ")   单位: 百万元" + kF10Eol + kF10Eol;
  const char* const items[] = {"营业收入", "营业成本", "营业利润", "利润总额", "净利润", "每股收益",
                               "每股净资产", "净资产收益率", "总资产", "总负债", "股东权益", "经营现金流"};
  for (int block = 0; block < 10; ++block) {
    out += "报告期        ";
    for (int q = 0; q < 4; ++q) out += "  " + Quarter(block * 4 + q);
    out += kF10Eol;
    out += std::string(62, '-') + kF10Eol;
    for (int i = 0; i < 12; ++i) {
      // The item names are Chinese characters (three UTF-8 bytes, two columns each): blanks make them 14 wide.
      std::string row = items[i];
      row += std::string(14 - row.size() / 3 * 2, ' ');
      char text[32];
      for (int q = 0; q < 4; ++q) {
        std::snprintf(text, sizeof(text), "%12.2f", 100 + 9000 * Figure(seed, block * 4 + q, i));
        row += text;
      }
      out += row + kF10Eol;
    }
    out += kF10Eol;
  }
  return out;
}

}  // namespace

const std::vector<T_F10Category>& F10Categories()
{
  static const std::vector<T_F10Category> categories = {
      {101, "公司概况"}, {102, "财务分析"}, {103, "股本结构"}, {104, "股东研究"},
      {105, "分红融资"}, {106, "公司公告"}, {107, "行业分析"},
  };
  return categories;
}

std::string F10CategoryText(const T_SimMerch* merch, const std::string& code, int categoryId)
{
  const std::string name = merch ? merch->Name : code;
  switch (categoryId) {
    case 101: return Profile(merch, code, name);
    case 104: return Shareholders(code, name);
    case 102:
    case 103:
    case 105:
    case 107: return Financials(code, name, categoryId);
    default: break;
  }
  std::string out = name + " " + code + " 资料" + kF10Eol;
  for (int i = 0; i < 200; ++i) out += Line("%03.0f  公告: 关于公司日常经营事项的说明 (第 %.0f 号)", i + 1, 2024000 + i);
  out += "本资料由本地模拟资讯服务生成, 仅供测试。" + std::string(kF10Eol);
  return out;
}

}  // namespace marketsim
