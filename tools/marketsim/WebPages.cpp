/*
 * Builds the simulator's web pages as complete replies held in memory. WebPage splits a request
 * target into path and query and hands it to one builder per path prefix; most builders put
 * together a body and pass it through Html and Page, which add the shared frame. Titles are
 * escaped by Page, but bodies are inserted as they stand, so each builder escapes the outside text
 * it puts there. News and instrument data come from the CNewsServer pointer, which may be null:
 * the pages then show an empty list, a missing-instrument text or a 404.
 */
#include "tools/marketsim/WebPages.h"

#include "tools/marketsim/MarketCatalog.h"
#include "tools/marketsim/NewsServer.h"
#include "tools/marketsim/WebServer.h"

#include "platform/core/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace marketsim {
namespace {

// A green 40 x 30 picture.
const unsigned char kLogoPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x28, 0x00, 0x00, 0x00, 0x1E, 0x08, 0x02, 0x00, 0x00, 0x00, 0xD1, 0xBF, 0xCB, 0x8A, 0x00, 0x00, 0x00, 0x29, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9C, 0xED, 0xCD, 0x31, 0x0D, 0x00, 0x00, 0x08, 0xC0, 0xB0, 0xF9, 0x57, 0x81, 0x54, 0x64,
    0xC0, 0xD1, 0xA4, 0x7F, 0x6B, 0xBA, 0x21, 0x16, 0x8B, 0xC5, 0x62, 0xB1, 0x58, 0x2C, 0x16, 0x8B, 0xC5, 0xE2, 0xBF,
    0xF1, 0x02, 0xA7, 0xC8, 0xEE, 0x1F, 0xBC, 0x1D, 0x05, 0x23, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
    0x42, 0x60, 0x82};

// Served as /static/site.css, which Page links from every page it frames. The num class and the
// line id are used by the builders below, so renaming them here means renaming them there.
const char* const kStyle =
    "body{font-family:sans-serif;background:#f4f6fa;color:#1d2433;margin:12px}"
    "h1{font-size:20px;color:#0b3d91;margin:4px 0 10px}h2{font-size:16px;color:#0b3d91;border-bottom:1px solid #9fb3d9}"
    "table{border-collapse:collapse;margin:6px 0}td,th{border:1px solid #9fb3d9;padding:3px 10px}"
    "th{background:#dde6f5}td.num{text-align:right}nav a{margin-right:14px}#line{color:#c00000;font-weight:bold}";

// Takes the title as plain text and the body as finished HTML. The charset is only declared in the
// page; no bytes are converted here, so a caller naming something other than utf-8 has to convert
// the result itself.
std::string Page(const std::string& title, const std::string& body, const char* charset = "utf-8")
{
  return std::string("<!DOCTYPE html><html><head><meta charset=\"") + charset + "\"><title>" + HtmlEscape(title) +
         "</title><link rel=\"stylesheet\" href=\"/static/site.css\"></head><body>" + body + "</body></html>";
}

// Leaves the status and content type at the defaults of T_WebReply; callers that need others set
// them afterwards, as NotFound does.
T_WebReply Html(const std::string& title, const std::string& body)
{
  T_WebReply reply;
  reply.Body = Page(title, body);
  return reply;
}

T_WebReply NotFound(const std::string& path)
{
  T_WebReply reply = Html("404", "<h1>404 页面不存在</h1><p>" + HtmlEscape(path) + "</p>");
  reply.Status = 404;
  return reply;
}

// decimals must not be negative: printf treats a negative precision as if none were given and
// prints six places.
std::string Decimals(double value, int decimals)
{
  char text[48];
  std::snprintf(text, sizeof(text), "%.*f", decimals, value);
  return text;
}

// A code alone does not settle the instrument, since the same code may be listed in several
// markets. The search therefore goes on past an entry whose market has another Breed, and returns
// null when none fits both.
const T_SimMerch* FindMerch(const CSyntheticMarket& market, int bigMarket, const std::string& code)
{
  for (const T_SimMerch& m : market.Catalog().Merchs()) {
    if (m.Code != code) continue;
    const T_SimMarket* info = CMarketCatalog::FindMarketInfo(m.MarketId);
    if (info && info->Breed == bigMarket) return &m;
  }
  return nullptr;
}

T_WebReply F10Page(const std::map<std::string, std::string>& query, CNewsServer* news)
{
  const auto big = query.find("bigmarketid");
  const auto symbol = query.find("symbolname");
  const std::string code = symbol == query.end() ? std::string() : symbol->second;
  // A missing bigmarketid becomes -1, and text that is not a number becomes 0 through atoi.
  const int bigMarket = big == query.end() ? -1 : std::atoi(big->second.c_str());
  const T_SimMerch* merch = news ? FindMerch(news->Market(), bigMarket, code) : nullptr;
  if (!merch) {
    std::string body = "<h1>F10 资料: " + HtmlEscape(code) + "</h1><p id=\"missing\">未找到代码 <b>" + HtmlEscape(code) +
                       "</b> (大市场 " + std::to_string(bigMarket) + ") 的资料。</p>";
    // The code goes into the title unescaped because Page escapes it; doing it here too would show
    // the entities to the reader. The reply keeps the normal status, unlike NotFound.
    return Html("F10 " + code, body);
  }
  // An index is no company: a profile of what it is, no shareholders.
  const bool index = merch->IsIndex;
  // The holders link is left out for an index because the section it jumps to is written only for
  // companies.
  std::string body = index ? "<nav><a href=\"#profile\">指数概况</a><a href=\"#figures\">主要指标</a></nav>"
                           : "<nav><a href=\"#profile\">公司概况</a><a href=\"#figures\">主要指标</a><a href=\"#holders\">股东</a></nav>";
  body += "<h1>" + HtmlEscape(merch->Name) + " (" + HtmlEscape(merch->Code) + ")</h1>";
  body += std::string("<h2 id=\"profile\">") + (index ? "指数概况" : "公司概况") + "</h2><table><tr><th>" +
          (index ? "指数名称" : "公司全称") + "</th><td>" + HtmlEscape(merch->FullName) + "</td></tr><tr><th>英文名称</th><td>" +
          HtmlEscape(merch->FullEnName) + "</td></tr>";
  if (!index)
    body += "<tr><th>所属行业</th><td>" + HtmlEscape(merch->IndustryName.empty() ? std::string("综合") : merch->IndustryName) +
            "</td></tr>";
  body += "</table>";
  // The price is the market's, as the quotes show it: the latest, or the previous close before the first trade.
  const T_SimQuote q = news->Quote(*merch);
  body += "<h2 id=\"figures\">主要指标</h2><table><tr><th>指标</th><th>数值</th></tr>";
  // The label and the value both depend on q.Traded and have to change together. The clamp to 0
  // keeps a negative Decimals from reaching printf.
  body += std::string("<tr><td>") + (q.Traded ? "最新价" : "昨收价") + "</td><td class=\"num\" id=\"price\">" +
          Decimals(q.Traded ? q.New : q.PrevClose, std::max(0, merch->Decimals)) + "</td></tr>";
  if (!index) {
    body += "<tr><td>总股本(万股)</td><td class=\"num\">" + Decimals(merch->Shares / 10000, 0) + "</td></tr>";
    body += "<tr><td>每手股数</td><td class=\"num\">" + std::to_string(merch->LotSize) + "</td></tr>";
  }
  // Volatility is a fraction: 0.015 is shown as 1.50%.
  body += "<tr><td>日波动率</td><td class=\"num\">" + Decimals(merch->Volatility * 100, 2) + "%</td></tr></table>";
  if (!index) {
    body += "<h2 id=\"holders\">股东</h2><table><tr><th>序号</th><th>股东名称</th><th>占比(%)</th></tr>";
    // Made-up holders that are the same for every company: the numbers run 3, 10, 17, 24, 31 and
    // the shares 18.00, 9.00, 6.00, 4.50, 3.60.
    for (int i = 0; i < 5; ++i)
      body += "<tr><td>" + std::to_string(i + 1) + "</td><td>模拟投资机构" + std::to_string(i * 7 + 3) +
              "号</td><td class=\"num\">" + Decimals(18.0 / (i + 1), 2) + "</td></tr>";
    body += "</table>";
  }
  body += "<p><a href=\"#profile\">回到顶部</a></p>";
  return Html("F10 " + merch->Name, body);
}

// The height is whatever text follows /news/ in the path, so it is escaped before it goes into the
// attribute. Without a news server the list is empty but the page is still served.
T_WebReply NewsList(const std::string& height, CNewsServer* news)
{
  // The page height the terminal asks with is kept on the list for scripts to read, not shown to the reader.
  std::string body = "<h1>期货资讯</h1><ul data-height=\"" + HtmlEscape(height) + "\">";
  if (news)
    for (const CNewsServer::T_Article& a : news->LatestArticles(20, true))
      body += "<li><a href=\"/news/article/" + std::to_string(a.Id) + "\">" + HtmlEscape(a.Title) + "</a> " +
              HtmlEscape(a.Time) + "</li>";
  body += "</ul>";
  return Html("期货资讯", body);
}

// An unknown id and a missing news server both end in the 404 page. The content is escaped as
// well, so markup in an article appears as text.
T_WebReply Article(int id, CNewsServer* news)
{
  const CNewsServer::T_Article* a = news ? news->Article(id) : nullptr;
  if (!a) return NotFound("/news/article/" + std::to_string(id));
  return Html(a->Title, "<p><a href=\"javascript:history.back()\">返回</a> <a href=\"/news/600\">资讯列表</a></p><h1>" +
                            HtmlEscape(a->Title) + "</h1><p>" + HtmlEscape(a->Time) + "</p><p>" + HtmlEscape(a->Content) +
                            "</p>");
}

T_WebReply Announcement(int n)
{
  static const char* const titles[] = {"欢迎使用本地模拟行情", "沪深港及环球指数实时滚动", "模拟交易: 下单、撤单与查询"};
  // The upper bound must follow the length of titles, which is indexed with n - 1. A path without
  // a number arrives as 0 and is answered with 404.
  if (n < 1 || n > 3) return NotFound("/announce/" + std::to_string(n));
  std::string body = "<h1>" + std::string(titles[n - 1]) + "</h1><p>本页由本地模拟服务器提供。</p>";
  if (n == 2) {
    body += "<table><tr><th>指数</th><th>说明</th></tr><tr><td>788</td><td>恒生指数及分类指数</td></tr>"
            "<tr><td>8788</td><td>创业板指数</td></tr></table>";
  }
  return Html(titles[n - 1], body);
}

T_WebReply Static(const std::string& path)
{
  T_WebReply reply;
  if (path == "/static/site.css") {
    reply.ContentType = "text/css; charset=utf-8";
    reply.Body = kStyle;
  } else if (path == "/static/line.js") {
    reply.ContentType = "application/javascript; charset=utf-8";
    reply.Body = "document.getElementById('line').textContent = 'SCRIPT LINE OK';";
  } else if (path == "/static/logo.png") {
    reply.ContentType = "image/png";
    // The length is passed explicitly because the picture contains zero bytes, at which a plain C
    // string would end.
    reply.Body.assign(reinterpret_cast<const char*>(kLogoPng), sizeof(kLogoPng));
  } else {
    return NotFound(path);
  }
  return reply;
}

// The terminal's manual as the help menu opens it: the keys that reach everything.
T_WebReply HelpPage()
{
  static const char* const kKeys[][2] = {
      {"代码、拼音首字母", "键盘精灵：回车显示该商品，99122 等代码打开排行表"},
      {"F5", "分时走势与 K线分析之间切换"},
      {"F7", "当前视图最大化或恢复"},
      {"F8", "K线切换周期；分时走势进入闪电图"},
      {"Alt+1 … Alt+9", "切换视图；分时走势与闪电图中为显示天数"},
      {"Ctrl+PgUp / Ctrl+PgDn", "当前窗格显示过的前一个 / 后一个视图（检视 → 前一页 / 下一页）"},
      {"Ctrl+Z", "把当前商品加入组合"},
      {"Ctrl+F4", "关闭当前屏幕"},
      {"Esc", "返回上一屏幕"},
      {"Alt", "按下放开后用方向键打开菜单"},
  };
  std::string body = "<h1>操作说明书</h1><p>本地模拟环境的终端操作说明。</p><table><tr><th>按键</th><th>作用</th></tr>";
  for (const auto& row : kKeys)
    body += "<tr><td>" + HtmlEscape(row[0]) + "</td><td>" + HtmlEscape(row[1]) + "</td></tr>";
  return Html("操作说明书", body + "</table>");
}

T_WebReply TestPage(const std::string& path)
{
  // The script tag stands after the empty paragraph because line.js looks up the id line as soon
  // as it runs, and the element must exist by then.
  if (path == "/test/table")
    return Html("table", "<h1>表格页</h1><table><tr><th>代码</th><th>名称</th></tr><tr><td>600000</td><td>浦发银行</td>"
                         "</tr></table><p id=\"line\"></p><script src=\"/static/line.js\"></script>");
  if (path == "/test/image") return Html("image", "<h1>图片页</h1><img id=\"logo\" src=\"/static/logo.png\" width=\"120\" height=\"90\">");
  if (path == "/test/gbk") {
    T_WebReply reply;
    reply.ContentType = "text/html";
    // The page is built in UTF-8 and converted as a whole at the end. The content type names no
    // charset, which leaves the gbk in the page's meta tag as the only statement of the encoding.
    reply.Body = platform::WideToGbk(platform::Utf8ToWide(Page("GBK 编码页", "<h1>GBK 编码页</h1><p>中文内容</p>", "gbk")));
    return reply;
  }
  if (path == "/test/redirect-file") {
    T_WebReply reply;
    reply.Status = 302;
    reply.Location = "file:///etc/passwd";
    return reply;
  }
  if (path == "/test/jslink")
    return Html("jslink", "<h1>链接页</h1><a id=\"js\" href=\"javascript:document.title='ran'\">脚本链接</a> "
                          "<a id=\"file\" href=\"file:///etc/passwd\">文件链接</a> <a id=\"web\" href=\"/test/table\">网页链接</a>");
  return NotFound(path);
}

}  // namespace

// Works byte by byte, which suits UTF-8: the four replaced characters are ASCII and do not occur
// inside a multi-byte sequence. The single quote is left alone, so attributes holding escaped text
// need double quotes.
std::string HtmlEscape(const std::string& text)
{
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

T_WebReply WebPage(const std::string& target, CNewsServer* news)
{
  const size_t q = target.find('?');
  // Without a '?' q is npos, and substr then yields the whole target.
  const std::string path = target.substr(0, q);
  const std::map<std::string, std::string> query =
      q == std::string::npos ? std::map<std::string, std::string>() : CWebServer::ParseForm(target.substr(q + 1));
  if (path == "/f10") return F10Page(query, news);
  // Must be tested before /news/, whose prefix also matches article paths and would answer them
  // with the list. The 14 is the length of the prefix, so /news/article/25 gives id 25; the
  // offsets 6 and 10 below are tied to their prefixes in the same way.
  if (path.rfind("/news/article/", 0) == 0) return Article(std::atoi(path.c_str() + 14), news);
  if (path.rfind("/news/", 0) == 0) return NewsList(path.substr(6), news);
  if (path.rfind("/announce/", 0) == 0) return Announcement(std::atoi(path.c_str() + 10));
  if (path.rfind("/static/", 0) == 0) return Static(path);
  if (path.rfind("/test/", 0) == 0) return TestPage(path);
  if (path == "/help") return HelpPage();
  return NotFound(path);
}

}  // namespace marketsim
