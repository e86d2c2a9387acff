// The ranking board against a hub over a recording market-data manager and a small block file: requests on
// growth, answer matching, the cells per ranking, the menu, the refresh outside sessions and the page XML.

#include "ioview/report/IoViewReportRank.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QWidget>

#include <QCoreApplication>
#include <QEvent>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/grid/GridCellSymbol.h"
#include "controls/menu/NewMenu.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/EmptyUserBlocks.h"
#include "tests/common/TempFolder.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

// The block configuration is loaded from GBK bytes, while the literals here are UTF-8, so the text
// goes through wide characters on the way.
std::string RankGbk(const char* utf8) { return platform::WideToGbk(platform::Utf8ToWide(utf8)); }

// A board on its own hub, with twelve merchandises in market 0, one in market 2002 and a small
// block configuration. The constructor makes no window; a test calls Create for that and then
// hands rankings to the board with Answer. Requests the hub sends pile up in the manager until a
// test clears them.
struct CRankFixture
{
  CRankFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    // Every lookup gets service 1, whatever its arguments.
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> codes;
    for (int i = 0; i < 12; ++i) codes.push_back(CString::Formatted(L"6000%02d", i));
    hubtest::BuildModel(hub.m_MerchManager, {{0, codes}, {2002, {L"00005"}}});
    for (int i = 0; i < 12; ++i) {
      CMerch* m = Merch(0, codes[i]);
      m->m_StrName = CString::Formatted(L"A股%d", i);
      merchs.push_back(m);
    }
    config = CBlockConfig::Instance();
    config->SetMerchModel(&hub.m_MerchManager);
    std::string members;
    // Only 600000 to 600009 become members of block -1, while the model goes up to 600011. The two
    // left over let a test see that the board drops answers from outside its block.
    for (int i = 0; i < 10; ++i) members += "<m c=\"6000" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\" m=\"0\"/>";
    // Two collections: the market one holds blocks -1 and 5, both with t="1", and the sector one
    // holds block 100 without that attribute. The menu test depends on this difference, and the
    // page test on block 100 being known.
    const std::string xml = "<XMLDATA><b0 name=\"市场\" id=\"1\"><b1 n=\"沪深A股\" id=\"-1\" t=\"1\">" + members +
                            "</b1><b1 n=\"上证A股\" id=\"5\" s=\"1\" t=\"1\"><m c=\"600001\" m=\"0\"/></b1></b0>"
                            "<b0 name=\"行业\" id=\"2\" s=\"1\"><b1 n=\"银行\" id=\"100\"><m c=\"600001\" m=\"0\"/>"
                            "<m c=\"600002\" m=\"0\"/></b1></b0></XMLDATA>";
    // EXPECT and not ASSERT, since ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_EQ(config->LoadFromBytes(RankGbk(xml.c_str())), 1);
    view = std::make_unique<CIoViewReportRank>();
    view->SetViewData(&hub);
  }
  ~CRankFixture()
  {
    // The board's window goes first, then the board, then the host. The block configuration is a
    // process-wide instance and is deleted at the end, so that the next fixture loads a new one.
    if (view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
    CBlockConfig::DeleteInstance();
  }
  CMerch* Merch(int market, const CString& code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  // Creates the window, then gives it the test colours. Draining the posted work at the end runs
  // the board's deferred start, so its first ranking request is already recorded when this
  // returns. A failed ASSERT leaves only this method, not the calling test.
  void Create(const CRect& rc = CRect(0, 0, 300, 200))
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
    reporttest::SetDarkTestFace(*view);
    // Yellow is used so that the picture test can look for this colour near the board's corner.
    view->SetIoViewColor(ESCVolume, RGB(255, 255, 0));
    iotest::DrainPosted();
  }
  // Picks the ranking requests out of everything recorded. The pointers belong to the manager's
  // entries, so they must not be used after its requests are cleared.
  std::vector<const CMmiReqBlockReport*> Requests() const
  {
    std::vector<const CMmiReqBlockReport*> out;
    for (const auto& r : manager.requests)
      if (r.type == ECTReqBlockReport) out.push_back(dynamic_cast<const CMmiReqBlockReport*>(r.req.get()));
    return out;
  }
  // Hands a ranking straight to the board. The defaults repeat what a new board asks for: block
  // -1, field 0, descending, start 0, and a count of -1 is replaced by the count last asked. They
  // do not follow SetRank or SetBlock, so a test that changes either has to pass matching values.
  void Answer(const std::vector<CMerch*>& list, int count = -1, int block = -1, int field = 0, int desc = 1, int start = 0)
  {
    CArray<CMerch*, CMerch*> a;
    for (CMerch* m : list) a.Add(m);
    view->OnVDataBlockSortUpdate(block, field, desc, start, count < 0 ? view->GetRequest().m_iCount : count, a);
  }
  bool GrowTimerRuns() const
  {
    for (const auto& t : platform::GetWindowTimers(view->GetSafeHwnd()))
      if (t.id == KTimerIdRankGrow) return true;
    return false;
  }
  // The sign flags sit in the grid's shared cell and not in the item, so they have to be read
  // right after GetCellItem has prepared that cell. If the shared cell is of another type, the
  // caller's variable keeps its value.
  CString Cell(int row, int col, UINT* signFlags = nullptr)
  {
    T_GridItem item;
    item.row = row;
    item.col = col;
    view->GetCellItem(item);
    if (signFlags)
      if (auto* s = dynamic_cast<CGridCellSymbol*>(view->GetGrid().GetSharedCell())) *signFlags = s->GetSignFlags();
    return item.strText;
  }

  iotest::CFakeFrame frame;
  // Declared before the hub, which takes its address on construction, and therefore destroyed
  // after it.
  hubtest::FakeDataManager manager;
  CViewData hub;
  CWnd host;
  CBlockConfig* config = nullptr;
  std::unique_ptr<CIoViewReportRank> view;
  std::vector<CMerch*> merchs;
};

TEST(ReportRank, TheCatalogueAndItsLanguageReload)
{
  const auto& catalogue = CIoViewReportRank::GetCatalogue();
  ASSERT_EQ(catalogue.size(), 9u);
  EXPECT_EQ(catalogue[0].m_StrName, CString(L"今日涨幅排名"));
  EXPECT_EQ(catalogue[8].m_iSortField, 14);
  EXPECT_EQ(catalogue[7].m_iDesc, 0);
  CIoViewReportRank::ReloadCatalogueNames();
  // Entries are reached by index after the reload too, so it has to keep their order and change no
  // more than the names.
  EXPECT_EQ(CIoViewReportRank::GetCatalogue()[4].m_StrName, CString(L"5分钟跌速排名"));
}

TEST(ReportRank, ARequestFollowsGrowthButNotAShrink)
{
  CRankFixture f;
  f.Create();
  const int rows = f.view->GetVisibleRows();
  ASSERT_GT(rows, 3);
  ASSERT_FALSE(f.Requests().empty());  // the deferred start asked
  EXPECT_EQ(f.Requests().back()->m_iCount, rows);
  EXPECT_EQ(f.Requests().back()->m_iBlockId, -1);
  // Uses up a growth timer that creating the window may have left, so that the checks below start
  // without one.
  platform::FireWindowTimer(f.view->GetSafeHwnd(), KTimerIdRankGrow);
  f.manager.requests.clear();

  f.view->MoveWindow(CRect(0, 0, 300, 100));
  EXPECT_LT(f.view->GetVisibleRows(), rows);
  EXPECT_FALSE(f.GrowTimerRuns());
  f.view->MoveWindow(CRect(0, 0, 300, 260));
  EXPECT_GT(f.view->GetVisibleRows(), rows);
  // Growth only starts the timer. Nothing is asked until it fires, and firing also ends it.
  ASSERT_TRUE(f.GrowTimerRuns());
  EXPECT_TRUE(f.Requests().empty());
  platform::FireWindowTimer(f.view->GetSafeHwnd(), KTimerIdRankGrow);
  ASSERT_EQ(f.Requests().size(), 1u);
  EXPECT_EQ(f.Requests()[0]->m_iCount, f.view->GetVisibleRows());
  EXPECT_FALSE(f.GrowTimerRuns());
}

TEST(ReportRank, AnswersMatchTheRequestAndKeepTheBlocksMembers)
{
  CRankFixture f;
  f.Create();
  const int asked = f.view->GetRequest().m_iCount;
  std::vector<CMerch*> answer;
  // Two entries more than asked, starting at 600003 and wrapping after 600011. The two codes
  // outside the block come at indexes 7 and 8, within what the board reads if it asked for at
  // least 7 rows.
  for (int i = 0; i < asked + 2; ++i) answer.push_back(f.merchs[(i + 3) % 12]);
  struct Case
  {
    const char* what;
    int block, field, desc, start, count;
  };
  // Each case differs from the pending request in one figure and must be dropped whole, leaving
  // the rows empty as they were.
  for (const Case& c : {Case{"another block", 5, 0, 1, 0, asked}, Case{"another field", -1, 2, 1, 0, asked},
                        Case{"another direction", -1, 0, 0, 0, asked}, Case{"another start", -1, 0, 1, 1, asked},
                        Case{"fewer than asked", -1, 0, 1, 0, asked - 1}}) {
    SCOPED_TRACE(c.what);
    f.Answer(answer, c.count, c.block, c.field, c.desc, c.start);
    EXPECT_TRUE(f.view->GetRows().empty());
  }
  // From here only requests caused by the accepted answer are counted.
  f.manager.requests.clear();
  f.Answer(answer, asked);
  // Members only (600010 and 600011 are not in block -1), at most visible rows + 1 entries looked at.
  std::vector<CMerch*> expected;
  for (int i = 0; i <= asked && i < (int)answer.size(); ++i)
    if (f.config->FindBlock(-1)->m_blockInfo.HasMerchPtr(answer[i])) expected.push_back(answer[i]);
  EXPECT_EQ(f.view->GetRows(), expected);
  // The board looks at asked + 1 entries, so fewer rows than that means at least one was dropped
  // as no member.
  EXPECT_LT(f.view->GetRows().size(), (size_t)asked + 1);
  EXPECT_EQ(f.view->GetGrid().GetRowCount(), (int)expected.size());
  // One price request for the rows.
  int prices = 0;
  for (const auto& r : f.manager.requests)
    if (r.type == ECTReqRealtimePrice) {
      ++prices;
      EXPECT_EQ(r.keys.size(), expected.size());
    }
  EXPECT_EQ(prices, 1);
  // The rows are registered for pushes with the server, so that their figures follow the market until the
  // next ranking: the price request alone brings one record each.
  auto registered = [&] {
    // The keys of all registrations are merged into one set, so neither their order nor a split
    // over several requests matters.
    std::set<CMerch*> merchs;
    for (const auto& r : f.manager.requests)
      if (r.type == ECTRegisterPushPrice)
        for (const CMerchKey& k : r.keys) merchs.insert(f.Merch(k.m_iMarketId, k.m_StrCode));
    return merchs;
  };
  EXPECT_EQ(registered(), std::set<CMerch*>(expected.begin(), expected.end()));
  // The next ranking with other rows registers those instead.
  f.manager.requests.clear();
  std::vector<CMerch*> next(f.merchs.begin() + 5, f.merchs.begin() + 10);
  // The count repeats the request and not the list's length: five rows are accepted as an answer
  // to the larger number asked.
  f.Answer(next, asked);
  EXPECT_EQ(registered(), std::set<CMerch*>(next.begin(), next.end()));
}

TEST(ReportRank, TheRankingValueColumnPerSortField)
{
  CRankFixture f;
  f.Create();
  CMerch* m = f.merchs[0];
  m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  // The test keeps changing this record through the reference, and the next Cell call shows the
  // change without a new answer.
  CRealtimePrice& p = *m->m_pRealtimePrice;
  p.m_fPricePrevClose = 10.0f;
  p.m_fPriceNew = 10.5f;
  p.m_fPriceHigh = 10.8f;
  p.m_fPriceLow = 9.9f;
  p.m_fAmount = 1234567.0f;
  p.m_fVolumeRate = 1.5f;
  p.m_fSpeedRiseFall = -0.25f;
  // The row is delivered while the board still has its first ranking, which the default arguments
  // match. It stays in place through the SetRank calls below, so row 0 can be read under every
  // field.
  f.Answer({m});
  struct Case
  {
    int field, desc;
    const wchar_t* text;
    UINT signFlags;
  };
  // Field 0 gives (10.5 - 10) / 10 * 100 = 5.00 and field 15 the amplitude (10.8 - 9.9) / 10 * 100
  // = 9.00. Fields 2 and 16 show the speed and the volume ratio as stored. Field 17 has no order
  // volumes yet and 99 is no known field, so both show a dash, but with different sign flags.
  for (const Case& c : {Case{0, 1, L"+5.00", 4}, Case{2, 1, L"-0.25", 4}, Case{15, 1, L"+9.00", 4},
                        Case{16, 1, L"+1.50", 0}, Case{17, 1, L" -", 4}, Case{99, 1, L" -", 0}}) {
    SCOPED_TRACE(c.field);
    f.view->SetRank(CIoViewReportRank::T_Header{c.field, c.desc, L"x"});
    // 99 is not an expected result, so flags that Cell never wrote would fail the comparison.
    UINT flags = 99;
    EXPECT_EQ(f.Cell(0, 2, &flags), CString(c.text));
    EXPECT_EQ(flags, c.signFlags);
  }
  // Order ratio: levels summed as whole numbers.
  p.m_astBuyPrices[0].m_fVolume = 300.7f;
  // The fractions are cut before the sum: (300 - 100) / 400 * 100 = 50.00, where the raw volumes
  // would give 200.5 / 400.9 and show 50.01.
  p.m_astSellPrices[0].m_fVolume = 100.2f;
  f.view->SetRank(CIoViewReportRank::T_Header{17, 1, L"x"});
  EXPECT_EQ(f.Cell(0, 2), CString(L"+50.00"));
  // More asked than bid: the ratio is negative and keeps its minus on screen (sign flag 4), so that the
  // 委比后 board's figures read below the 委比前 board's.
  p.m_astBuyPrices[0].m_fVolume = 100.0f;
  p.m_astSellPrices[0].m_fVolume = 300.0f;
  UINT ratioFlags = 0;
  EXPECT_EQ(f.Cell(0, 2, &ratioFlags), CString(L"-50.00"));
  EXPECT_EQ(ratioFlags, 4u);
  p.m_astBuyPrices[0].m_fVolume = 300.7f;
  p.m_astSellPrices[0].m_fVolume = 100.2f;
  EXPECT_EQ(f.Cell(0, 1), CString(L"+10.50"));
  EXPECT_EQ(f.Cell(0, 0), CString(L"A股0"));
  // Without a latest price the price shows " -".
  p.m_fPriceNew = 0;
  EXPECT_EQ(f.Cell(0, 1), CString(L" -"));
}

TEST(ReportRank, TheMenuLeavesOutTheShownBlockAndTheCurrentRankingByName)
{
  CRankFixture f;
  f.Create();
  CNewMenu menu;
  std::vector<CBlockLikeMarket*> markets;
  std::vector<int> ranks;
  f.view->BuildRankMenu(menu, markets, ranks);
  ASSERT_EQ(markets.size(), 1u);  // the market collection without block -1; the sector collection has no type 1
  EXPECT_EQ(markets[0]->m_blockInfo.m_iBlockId, 5);
  // The list holds catalogue indexes. Entry 0 is the current ranking and is left out, so eight of
  // nine remain and the first is 1.
  EXPECT_EQ(ranks.size(), 8u);
  EXPECT_EQ(ranks[0], 1);
  menu.DestroyMenu();

  // A ranking whose name equals two entries' names leaves both out.
  f.view->SetRank(CIoViewReportRank::T_Header{15, 1, L"今日振幅排名"});
  CNewMenu again;
  // The vectors still hold the first menu's entries, index 2 among them, so finding no 2 also
  // shows that building a menu empties them first.
  f.view->BuildRankMenu(again, markets, ranks);
  EXPECT_EQ(std::count(ranks.begin(), ranks.end(), 2), 0);
  // Choosing the market sets the block; choosing a ranking sets it.
  f.view->OnRankMenuChoice(10, markets, ranks);
  EXPECT_EQ(f.view->GetBlockId(), 5);
  f.view->OnRankMenuChoice(1000, markets, ranks);
  EXPECT_EQ(f.view->GetRank().m_iSortField, CIoViewReportRank::GetCatalogue()[ranks[0]].m_iSortField);
  again.DestroyMenu();
  // The title names block and ranking.
  EXPECT_EQ(f.view->GetTitleText(), CString(L"上证A股  今日涨幅排名"));
  f.view->SetShowBlockName(0);
  EXPECT_EQ(f.view->GetTitleText(), CString(L"今日涨幅排名"));
}

TEST(ReportRank, TheFiveSecondRefreshIsSilentOutsideSessions)
{
  CRankFixture f;
  f.Create();
  f.hub.SetServerTimeForTest(CGmtTime(2026, 12, 19, 20, 0, 0));  // a Saturday night
  // Creating the board has already sent its first request, which is removed so that only the
  // timer's effect is left.
  f.manager.requests.clear();
  // The timer has to exist and fire; without this check the empty list below would prove nothing.
  ASSERT_TRUE(platform::FireWindowTimer(f.view->GetSafeHwnd(), KTimerIdRankRefresh));
  EXPECT_TRUE(f.Requests().empty());
}

TEST(ReportRank, PageElementRoundTripAndUnknownValuesKept)
{
  CRankFixture f;
  f.Create();
  f.view->SetRank(CIoViewReportRank::GetCatalogue()[7]);
  f.view->SetBlock(100);
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(f.view->ToXml().Str()).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  EXPECT_STREQ(doc.RootElement()->Attribute("BLOCKID"), "100");
  EXPECT_STREQ(doc.RootElement()->Attribute("RANKFIELD"), "17");
  EXPECT_STREQ(doc.RootElement()->Attribute("RANKDESC"), "0");
  EXPECT_STREQ(doc.RootElement()->Attribute("IoViewType"), "IoViewReportRank");

  // The second board has its own hub but loads the same process-wide block configuration again.
  // From here the first one matters only through the XML taken from it.
  CRankFixture g;
  g.Create();
  ASSERT_TRUE(g.view->FromXml(doc.RootElement()));
  EXPECT_EQ(g.view->GetBlockId(), 100);
  // The field 17 and direction 0 in the element have to lead back to catalogue entry 7, name
  // included.
  EXPECT_EQ(g.view->GetRank().m_StrName, CString(L"今日委比后排名"));

  TiXmlDocument unknown;
  // Block 777 is not configured and no catalogue entry has field 40. The element is still
  // accepted, but the board keeps the block and ranking it had.
  unknown.Parse("<IoView IoViewType=\"IoViewReportRank\" BLOCKID=\"777\" RANKFIELD=\"40\" RANKDESC=\"5\"/>");
  ASSERT_TRUE(g.view->FromXml(unknown.RootElement()));
  EXPECT_EQ(g.view->GetBlockId(), 100);
  EXPECT_EQ(g.view->GetRank().m_StrName, CString(L"今日委比后排名"));
  TiXmlDocument other;
  // An element of another view type is refused before its block is taken over, although block 5
  // exists here.
  other.Parse("<IoView IoViewType=\"IoViewReport\" BLOCKID=\"5\"/>");
  EXPECT_FALSE(g.view->FromXml(other.RootElement()));
  EXPECT_EQ(g.view->GetBlockId(), 100);
  // The default element parses.
  TiXmlDocument def;
  def.Parse(platform::WideToUtf8(g.view->GetDefaultXML().Str()).c_str());
  EXPECT_NE(def.RootElement(), nullptr);
}

// Outside a page the board is no page's active view: activating it draws no mark (the mark of a page's
// active board is checked beside the comprehensive-ranking window, which hosts boards outside the pages).
TEST(ReportRank, PictureWithoutAPageHasNoActiveMark)
{
  CRankFixture f;
  f.Create();
  for (int i = 0; i < 10; ++i) {
    f.merchs[i]->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    // The prices run from 10.5 down to 9.6 around the reference of 10, so the picture shows rises
    // as well as falls.
    f.merchs[i]->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
    f.merchs[i]->m_pRealtimePrice->m_fPriceNew = 10.5f - 0.1f * (float)i;
  }
  f.Answer(std::vector<CMerch*>(f.merchs.begin(), f.merchs.begin() + 10));
  // The frame names this board as active before the call, so a missing mark cannot come from the
  // board being inactive.
  f.frame.active = f.view.get();
  f.view->OnIoViewActive();
  f.view->RedrawWindow();
  iotest::DrainPosted();
  const QImage image = f.view->GetWidget()->grab().toImage();
  image.save(QString::fromStdString(reporttest::PngPath("report-rank.png")));
  EXPECT_NE(image.pixelColor(3, 3), QColor(255, 255, 0));
  EXPECT_NE(image.pixelColor(4, 4), QColor(255, 255, 0));
}

}  // namespace

namespace {

// Counts the paint events of one widget.
class CRankPaintCounter : public QObject
{
public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override
  {
    if (e->type() == QEvent::Paint) ++paints;
    // Returning false passes the event on, so the widget still paints while it is watched.
    return false;
  }
};

TEST(ReportRank, NamesTakeTheColourOfTheirUserGroupAndAGroupEditRepaintsTheRows)
{
  CRankFixture f;
  CTempFolder folder{"qlnx_rankgroups"};
  const std::filesystem::path file = folder / "user_blocks.xml";
  // Colour 65535 is 0x00FFFF, which a COLORREF reads as red and green, so the group is yellow,
  // RGB(255, 255, 0).
  std::ofstream(file, std::ios::binary)
      << "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='tavrin' data='workspace'>\n"
         "<block name='默认组合' server='1' color='65535'><merch code='600001' market='0'/></block>\n"
         "<block name='无色组' color='4278190080'><merch code='600002' market='0'/></block>\n"
         "<block name='自选二'/>\n</XMLDATA>\n";
  // A destructor does the emptying, so it also happens when an ASSERT leaves the test early. It is
  // declared after the fixture and the folder and so runs before them, while the model and the
  // file still exist.
  struct CEmptiedAfter
  {
    std::filesystem::path file;
    ~CEmptiedAfter() { EmptyProcessUserBlocks(file); }
  } emptied{file};
  CUserBlockManager* store = CUserBlockManager::Instance();
  store->SetMerchModel(&f.hub.m_MerchManager);
  store->SetFile(CString(platform::Utf8ToWide(file.string()).c_str()));
  ASSERT_EQ(store->Load(), 1);
  f.Create();
  f.Answer({f.merchs[0], f.merchs[1], f.merchs[2]});
  iotest::DrainPosted();

  auto colourOf = [&](int row) {
    T_GridItem item;
    item.row = row;
    item.col = 0;
    f.view->GetCellItem(item);
    return item.crFgClr;
  };
  // The board falls back to its name colour both for no group and for a group without a colour.
  // The report's name column differs in the second case and uses the text colour there.
  const COLORREF face = f.view->GetIoViewColor(ESCProductName);
  struct Case { const char* what; int row; COLORREF colour; };
  const Case cases[] = {
      {"in a group with a colour", 1, RGB(255, 255, 0)},
      {"in a group without a colour (0xFF000000)", 2, face},
      {"in no group", 0, face},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(colourOf(c.row), c.colour);
  }

  // A member added to the coloured group: the board repaints its rows and the name takes the colour.
  CRankPaintCounter counter;
  QWidget* grid = f.view->GetGrid().GetWidget();
  ASSERT_NE(grid, nullptr);
  grid->installEventFilter(&counter);
  // Paints still pending from the first answer are let through and then set back to 0, so that
  // only the group edit can raise the count.
  iotest::DrainPosted();
  counter.paints = 0;
  ASSERT_EQ(store->AddMerchToBlock(f.merchs[0], L"默认组合", 1), 1);
  // The repaint comes through the event queue, so the loop turns it until the first paint, for at
  // most 500 rounds of up to 10 ms, instead of expecting it straight after the edit.
  for (int i = 0; i < 500 && counter.paints == 0; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    iotest::DrainPosted();
  }
  EXPECT_GT(counter.paints, 0);
  EXPECT_EQ(colourOf(0), RGB(255, 255, 0));
  grid->removeEventFilter(&counter);
}

}  // namespace
