// What marketsim serves for the information pages, read by the terminal's own readers: the live index pages cut
// by their layouts into cells that move with the clock and stay on their lines, the static and unknown pages,
// the F10 answers through the F10 parser, and the announcements pointing at the web server.

#include <gtest/gtest.h>

#include <sodium.h>

#include "ioview/info/LiveIndexPage.h"
#include "platform/core/CodePage.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"
#include "tests/info/InfoTestSupport.h"
#include "tools/marketsim/AuthConfig.h"
#include "tools/marketsim/CodeIndexPages.h"
#include "tools/marketsim/MarketSim.h"
#include "tools/marketsim/NewsServer.h"
#include "tools/marketsim/NewsWire.h"
#include "tools/marketsim/SimMarketData.h"
#include "ui/F10TextParser.h"

namespace {

// Each text is parsed by the same reader as the one before it, so every check on changes compares
// a page with the page three ticks earlier. Only one reader per code is used, because the layout
// and cell table built from the first text are what the later ones are compared with.
TEST(MarketsimInfoPagesTest, LivePagesCutIntoCellsOnTheirLinesAndMoveWithTheClock)
{
  T_SimMarketSettings settings;
  CSimMarketData data(settings);
  // The market data stays the same for all calls; only the time passed in makes one page text
  // differ from the next.
  auto Page = [&](const std::string& code, int64_t t) {
    return CString(platform::Utf8ToWide(marketsim::CodeIndexPage(code, data.Market(), t)));
  };
  const int64_t t0 = data.Market().Clock().Now();  // the demo clock is in session
  struct T_Case
  {
    const char* code;
    std::vector<int> widths;
    int rows;
  };
  const std::vector<T_Case> cases = {
      // The empty line before the footer is a row of its own.
      {"788", {6, 13, 11, 10, 11, 10, 9}, 4},
      {"8788", {6, 13, 11, 12, 10}, 2},
      {"782", {8, 11, 12, 12, 12, 12, 12}, 9},
      {"783", {8, 12, 18}, 8},
  };
  for (const T_Case& c : cases) {
    CLiveIndexPage live(CLiveIndexPage::PageOfCode(CString(platform::Utf8ToWide(c.code))));
    const CString first = Page(c.code, t0);
    live.Parse(first);
    ASSERT_TRUE(live.IsLayoutDone()) << c.code;
    EXPECT_EQ(live.GetWidths(), c.widths) << c.code;
    EXPECT_EQ(live.GetRowCount(), c.rows) << c.code;
    // A first text is never reported as changed, so the loop below starts from a clean flag.
    EXPECT_FALSE(live.IsChanged()) << c.code;
    bool changed = false;
    // Ten texts, from t0 + 3 to t0 + 30. A step that changes nothing is allowed; one changed step
    // is enough for the check after the loop.
    for (int64_t t = t0 + 3; t <= t0 + 30; t += 3) {
      const CString text = Page(c.code, t);
      live.Parse(text);
      if (!live.IsChanged()) continue;
      changed = true;
      const std::vector<T_LiveIndexRange> ranges = live.GetChangedRanges();
      // For 788 the bound is 4 rows x 7 widths = 28 ranges. Footer cells can be among the ranges
      // but are not counted in the bound.
      EXPECT_LT(ranges.size(), (size_t)(c.rows * c.widths.size())) << c.code << ": a few cells, not the page";
      for (const T_LiveIndexRange& r : ranges) {
        // The ranges are offsets into the text parsed last, so they must be cut from this text and
        // not from the first one.
        const CString cell = text.Mid(r.m_iStart, r.m_iLength);
        EXPECT_EQ(cell.Find(L"\r\n"), -1) << c.code << " at " << r.m_iStart << ": a cell stays on its line";
      }
    }
    EXPECT_TRUE(changed) << c.code << ": values move within half a minute";
  }
  // Static pages and a page marketsim does not have.
  EXPECT_EQ(Page("FX01", t0), Page("FX01", t0 + 600));
  EXPECT_EQ(Page("FX01", t0).Find(L"世界经济指标"), 6);
  EXPECT_GE(Page("123456", t0).Find(L"暂无内容"), 0);
}

// The answer body a table encodes to, as the terminal receives it.
CString Body(const marketsim::T_NewsTable& table)
{
  const std::string bytes = table.Encode();
  std::wstring text;
  // Two bytes make one character, low byte first: 0x16 0x4E gives 0x4E16. The bound i + 1 leaves
  // out an odd last byte, and the casts to unsigned char keep bytes from 0x80 up from being
  // sign-extended into the high half.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const wchar_t c = (wchar_t)((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8));
    if (c == 0) break;
    text += c;
  }
  return CString(text);
}

TEST(MarketsimInfoPagesTest, F10AnswersFollowTheGrammarAndTheirTextsScroll)
{
  T_SimMarketSettings settings;
  CSimMarketData data(settings);
  CTempFolder folder("marketsim_f10");
  CMarketSim sim((folder / "sim").string());
  CNewsServer server(sim, data.Market(), settings.News);
  auto ask = [&](int index) {
    marketsim::T_NewsTable in;
    in.Head = {{"InfoIndex", std::to_string(index)}, {"BeginPos", "0"}, {"Count", "100"}, {"Market", "0"}, {"Code", "600000"}};
    std::string body = in.Encode();
    marketsim::T_NewsRequest request;
    request.WireType = 51;
    request.Body = body;
    uint16_t wire = 0;
    marketsim::T_NewsTable answer;
    // The lambda returns a value, so an ASSERT cannot be used here; after a failure the answer is
    // still encoded and the parser's checks below fail on it.
    EXPECT_TRUE(server.AnswerTable(request, wire, answer));
    return Body(answer);
  };
  CF10TextParser parser;
  T_NewsHead head;
  CArray<T_NewsNode, T_NewsNode&> list;
  T_NewsNode content;
  CString error;
  ASSERT_EQ(parser.ParseF10Text(ask(2).GetString(), error, {2, &head, &list, &content}), 1) << error;
  EXPECT_EQ(head.InfoIndex, 2);
  EXPECT_EQ(head.Code, CString(L"600000"));
  ASSERT_EQ(list.GetSize(), 7);
  EXPECT_EQ(list[0].InfoIndex, 101);
  EXPECT_EQ(list[0].Content, CString(L"公司概况"));
  for (int i = 0; i < list.GetSize(); ++i) {
    // The list filled by the index answer is passed in again while the loop still reads it, so
    // parsing a content answer must leave its entries alone.
    ASSERT_EQ(parser.ParseF10Text(ask(list[i].InfoIndex).GetString(), error, {list[i].InfoIndex, &head, &list, &content}), 1)
        << error;
    EXPECT_EQ(head.InfoIndex, list[i].InfoIndex);
    int lines = 0;
    // The search resumes two characters on, past the break just found, so an empty line counts
    // too.
    for (int at = content.Content.Find(L"\r\n"); at >= 0; at = content.Content.Find(L"\r\n", at + 2)) ++lines;
    EXPECT_GE(lines, 100) << list[i].Content.GetString();
    EXPECT_LT(content.Content.GetLength(), 100000);
  }
}

TEST(MarketsimInfoPagesTest, AnnouncementsPointAtTheWebServerAndOneIsANotice)
{
  // sodium_init gives 0 the first time, 1 when the library is already initialised and -1 on
  // failure.
  ASSERT_GE(sodium_init(), 0);
  const std::string text = CAuthConfig::ExpandWebAddress(CAuthConfig::DefaultAnnouncements(), "127.0.0.9:4321");
  // Decoded base64 is shorter than its text (400 characters give at most 300 bytes), so a buffer
  // of the text's size is enough.
  std::string xml(text.size(), '\0');
  size_t length = 0;
  // With no characters to ignore and no end pointer, decoding succeeds only if the whole text is
  // valid base64.
  ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(xml.data()), xml.size(), text.c_str(), text.size(), nullptr,
                              &length, nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  xml.resize(length);
  EXPECT_NE(xml.find("Url=\"http://127.0.0.9:4321/announce/1\""), std::string::npos) << xml;
  EXPECT_EQ(xml.find("{web}"), std::string::npos);
  EXPECT_NE(xml.find("Url=\"\" AdIndex=\"4\" Content=\""), std::string::npos) << "a notice without an address";
  // Text that does not decode comes back unchanged.
  EXPECT_EQ(CAuthConfig::ExpandWebAddress("not base64 !", "x"), "not base64 !");
}

}  // namespace
