// The big-order views: the request lists, the ranking answers of the top-ten lists and of the statistics
// report, the sort cycle, the merge of a ranking into the block, the rows asked after a scroll, the layout of
// the lists, the pushes that stay registered, the users' marks on the names, and the ranking board that hosts
// both views.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "features/blocks/BlockConfig.h"
#include "features/userdata/MerchMarkManager.h"
#include "ioview/boards/IoViewDaDanPaiHang.h"
#include "ioview/tradeflow/IoViewTimeSaleRank.h"
#include "ioview/tradeflow/IoViewTimeSaleStatistic.h"
#include "model/MmiCommPlugIn.h"
#include "platform/core/CodePage.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/TempFolder.h"
#include "tests/common/TestImages.h"
#include "tests/tradeflow/TradeFlowTestSupport.h"


namespace {

// A hub whose market 0 holds the shares "S00" .. "S29" (the default block, 沪深A股) and whose market 1000 holds
// "T00" .. "T04" (a second block of the same collection).
struct CBigOrderHub
{
  // The hub works on a fake data manager that records the requests, so the tests can read what a
  // view sent and hand in the answers themselves.
  CBigOrderHub() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    // The strings must be complete before their pointers are taken: a vector that still grows
    // moves its strings, and the pointers in pa and pb would dangle.
    std::vector<std::wstring> a, b;
    for (int i = 0; i < 30; ++i) a.push_back(Code(L"S", i));
    for (int i = 0; i < 5; ++i) b.push_back(Code(L"T", i));
    std::vector<const wchar_t*> pa, pb;
    for (auto& s : a) pa.push_back(s.c_str());
    for (auto& s : b) pb.push_back(s.c_str());
    hubtest::BuildModel(hub.m_MerchManager, {{0, std::vector<CString>(pa.begin(), pa.end())},
                                             {1000, std::vector<CString>(pb.begin(), pb.end())}});
    for (int i = 0; i < 30; ++i) Merch(i)->m_StrName = CString(Code(L"股", i).c_str());
  }
  // The block configuration is one shared instance that was given this hub's merchandise model. It
  // is deleted before the hub goes, so the next test does not meet a pointer to a dead model.
  ~CBigOrderHub() { CBlockConfig::DeleteInstance(); }

  // Pads the number to two digits: prefix S and 5 give S05, the same form LoadBlocks writes into
  // its XML.
  static std::wstring Code(const wchar_t* prefix, int i)
  {
    wchar_t text[8];
    swprintf(text, 8, L"%ls%02d", prefix, i);
    return text;
  }
  // Null when the code is not in the market. Any market other than 0 is looked up with the T
  // codes.
  CMerch* Merch(int i, int market = 0)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(CString(Code(market == 0 ? L"S" : L"T", i).c_str()), market, merch);
    return merch;
  }
  // The default block of the first n shares, the second block of the five of market 1000.
  void LoadBlocks(int n)
  {
    // The configuration is shared, so loading here also replaces the blocks another fixture loaded
    // before. The blocks get the ids 7000 and 7002, which the tests use to open them and to check
    // the menu.
    CBlockConfig* config = CBlockConfig::Instance();
    config->SetMerchModel(&hub.m_MerchManager);
    std::string a, b;
    for (int i = 0; i < n; ++i) a += "<m c=\"S" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\" m=\"0\"/>";
    for (int i = 0; i < 5; ++i) b += "<m c=\"T0" + std::to_string(i) + "\" m=\"1000\"/>";
    const std::string xml = "<XMLDATA><b0 name=\"常见分类\" id=\"1\"><b1 n=\"沪深A股\" id=\"7000\" t=\"1\">" + a +
                            "</b1><b1 n=\"深证A股\" id=\"7002\" s=\"1\" t=\"1\">" + b + "</b1></b0></XMLDATA>";
    // The loader is given GBK bytes, so the UTF-8 literal is converted first; the Chinese block
    // names would be garbled otherwise.
    ASSERT_EQ(config->LoadFromBytes(platform::WideToGbk(platform::Utf8ToWide(xml))), 1);
  }

  // Finds the recorded requests of one C++ type and one plug-in type, in the order they were sent.
  // The pointers lead into the manager's list and die with ClearSent, so a test has to finish with
  // them first.
  template <class Req>
  std::vector<const Req*> SentPlugIns(int subType) const
  {
    std::vector<const Req*> out;
    for (const auto& r : manager.requests)
      if (const auto* p = dynamic_cast<const Req*>(r.req.get()); p && p->m_ePlugInType == subType) out.push_back(p);
    return out;
  }
  // The same search for requests told apart by their C++ type alone, such as price and block
  // report requests.
  template <class Req>
  std::vector<const Req*> Sent() const
  {
    std::vector<const Req*> out;
    for (const auto& r : manager.requests)
      if (const auto* p = dynamic_cast<const Req*>(r.req.get())) out.push_back(p);
    return out;
  }
  void ClearSent() { manager.requests.clear(); }

  // Declared before the hub, which holds a pointer to it: members are built in this order and
  // destroyed in reverse.
  hubtest::FakeDataManager manager;
  CViewData hub;
};

// A ranking answer carries keys of market and code, not merchandise pointers, so the receiving
// view has to find the merchandise itself. Market -1 is the one the views ask with.
CMmiRespMerchSort SortAnswer(int market, int kind, int desc, int start, const std::vector<CMerch*>& merchs)
{
  CMmiRespMerchSort answer;
  answer.m_iMarketId = market;
  answer.m_eSortType = kind;
  answer.m_bDescSort = desc;
  answer.m_iStart = start;
  for (CMerch* m : merchs) answer.m_aMerchs.Add(CMerchKey(m->m_iMarketId, m->m_StrCode));
  return answer;
}

// A value of 30000 gives a net volume of 20000 and a turnover rate of 0.03.
CMmiRespTickEx TickAnswer(const std::vector<std::pair<CMerch*, float>>& rows)
{
  CMmiRespTickEx answer;
  for (const auto& [merch, value] : rows) {
    T_TickEx t;
    t.m_iMarketId = merch->m_iMarketId;
    t.m_StrCode = merch->m_StrCode;
    // The extra-large buy volume is the value; the sell volume 10000 (net value - 10000).
    t.SetValue(T_TickEx::kSuperBuyVolume, value);
    t.SetValue(T_TickEx::kSuperSellVolume, 10000);
    t.SetValue(T_TickEx::kSuperTurnoverRate, value / 1e6f);
    answer.m_aTickEx.Add(t);
  }
  return answer;
}

// Calls the view's push handler directly, so the answer has been handled when Deliver returns and
// no message loop is needed for it.
template <class View, class Answer>
void Deliver(View& view, const Answer& answer)
{
  view.OnVDataPluginPushUpdate(&answer);
}

// Holds a hub, a host window and the view under test. The hub comes first so that it is destroyed
// last, as the view keeps a pointer to it. The constructor loads the blocks, and Create must
// follow before anything that needs a window.
template <class View>
struct CBigOrderFixture
{
  explicit CBigOrderFixture(int blockSize = 30) { f.LoadBlocks(blockSize); }
  // The view goes before its host. The handles are checked because a test may have destroyed the
  // windows itself or have failed before Create.
  ~CBigOrderFixture()
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create(const CRect& rc)
  {
    view.SetViewData(&f.hub);
    ASSERT_TRUE(iotest::CreateIn(host, view, rc));
    flowtest::SetFlowFace(view);
    // The view starts its work through a posted message. Once this has run, its first requests
    // have been sent and can be read from the manager.
    iotest::DrainPosted();
  }
  CBigOrderHub f;
  CWnd host;
  View view;
};

}  // namespace

// ---- shared requests, pushes and marks ----

TEST(BigOrderRequests, FirstMerchandiseFillsTheOwnFieldsAndCachedOnesLeaveTheKeyList)
{
  CBigOrderHub f;
  f.LoadBlocks(4);
  CIoViewTimeSaleStatistic view;
  view.SetViewData(&f.hub);
  // The null entry is skipped. The first real merchandise goes into the request's own fields, so
  // the lists for further ones stay empty.
  auto one = view.BuildTickExRequests({nullptr, f.Merch(0)}, true);
  EXPECT_EQ(one.m_iMerchCount, 1);
  EXPECT_EQ(one.m_ReqTickEx.m_StrCode, CString(L"S00"));
  EXPECT_EQ(one.m_ReqPush.m_StrCode, CString(L"S00"));
  EXPECT_EQ(one.m_ReqPush.m_sPushKind, 4);
  EXPECT_EQ(one.m_ReqTickEx.m_aMerchMore.GetSize(), 0);
  EXPECT_EQ(one.m_ReqPush.m_aPushMerchs.GetSize(), 0);

  // Records enter the cache only for the shown block.
  Deliver(view, TickAnswer({{f.Merch(2), 1}}));
  EXPECT_FALSE(view.HasTickEx(f.Merch(2)));
  ASSERT_TRUE(view.OpenBlock(7000));
  Deliver(view, TickAnswer({{f.Merch(2), 1}}));
  // S00 fills the own fields, S01 is listed, and S02 is left out because its record is cached. The
  // push list still has both S01 and S02: a cached record needs its push to stay current.
  auto three = view.BuildTickExRequests({f.Merch(0), f.Merch(1), f.Merch(2)}, true);
  ASSERT_EQ(three.m_ReqTickEx.m_aMerchMore.GetSize(), 1);
  EXPECT_EQ(three.m_ReqTickEx.m_aMerchMore[0].m_StrCode, CString(L"S01"));
  EXPECT_EQ(three.m_ReqPush.m_aPushMerchs.GetSize(), 2);
  // With false the cache is not consulted, so S02 is asked again.
  auto always = view.BuildTickExRequests({f.Merch(0), f.Merch(1), f.Merch(2)}, false);
  EXPECT_EQ(always.m_ReqTickEx.m_aMerchMore.GetSize(), 2);

  // Without any real merchandise there is nothing to send, and the sender has to say so.
  auto none = view.BuildTickExRequests({nullptr}, false);
  f.ClearSent();
  EXPECT_FALSE(view.SendTickExRequests(none));
  EXPECT_TRUE(f.manager.requests.empty());
}

TEST(BigOrderRequests, PushesStayRegisteredWhenRowsScrollAwayAndWhenTheViewGoes)
{
  // The view and its host are destroyed by hand further down while the hub lives on, so a cancel
  // sent during their destruction would be recorded.
  auto x = std::make_unique<CBigOrderFixture<CIoViewTimeSaleStatistic>>();
  x->Create(CRect(0, 0, 900, 200));
  CBigOrderHub& f = x->f;
  CCellID code(0, 0);
  // A click on the code column ends the ranking, which puts S00, S01 and S02 in the first rows.
  // Grid row 0 is the header, so data starts at row 1.
  x->view.OnFixedRowClick(code);
  x->view.GetGrid().SetSortColumn(-1);
  x->view.GetGrid().ResetRowOrder();
  Deliver(x->view, TickAnswer({{f.Merch(0), 1}, {f.Merch(1), 1}, {f.Merch(2), 1}}));
  f.ClearSent();
  // The rows scroll far down and back: nothing is cancelled, and the cached records (kept current by their
  // pushes) are not asked again except the first row's, which fills the request's own fields.
  x->view.GetGrid().ScrollCellToTopLeft(20, 2);
  x->view.RequestVisibleData();
  x->view.GetGrid().ScrollCellToTopLeft(1, 2);
  x->view.RequestVisibleData();
  const auto ticks = f.SentPlugIns<CMmiReqTickEx>(EPTReqTickEx);
  // One request for each of the two calls. The second starts at S00 again, which is asked although
  // cached, while the cached S01 must not appear in its list.
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[1]->m_StrCode, CString(L"S00"));
  for (int i = 0; i < ticks[1]->m_aMerchMore.GetSize(); ++i)
    EXPECT_NE(ticks[1]->m_aMerchMore[i].m_StrCode, CString(L"S01")) << i;
  const auto pushes = f.SentPlugIns<CMmiReqPushPlugInMerchData>(EPTReqPushPlugInMerchData);
  ASSERT_EQ(pushes.size(), 2u);
  // S01 is in the push list although its record was not asked again.
  EXPECT_EQ(pushes[1]->m_aPushMerchs[0].m_StrCode, CString(L"S01"));
  x->view.DestroyWindow();
  x->host.DestroyWindow();
  // This view has a hub but no window; destroying it must not cancel pushes either.
  auto rank = std::make_unique<CIoViewTimeSaleRank>();
  rank->SetViewData(&f.hub);
  rank.reset();
  EXPECT_TRUE(f.SentPlugIns<CMmiReqRemovePushPlugInMerchData>(EPTReqRemovePushPlugInMerchData).empty());
}

TEST(BigOrderRequests, TheNameCellsCarryTheUsersMark)
{
  CTempFolder markFolder("qlnx_bigordermarks");
  CMerchMarkManager* marks = CMerchMarkManager::Instance();
  // The marks manager is shared, so it is pointed at a file in a temporary folder for the length
  // of the test.
  marks->LoadFile(CString((markFolder.Path() / "marks.xml").wstring().c_str()));
  {
    // Both fixtures load into the one block configuration. The statistics view is created, and so
    // has its rows, before the second fixture loads the blocks for its own hub.
    CBigOrderFixture<CIoViewTimeSaleStatistic> stat;
    stat.Create(CRect(0, 0, 900, 330));
    CBigOrderFixture<CIoViewTimeSaleRank> rank;
    rank.Create(CRect(0, 0, 1200, 600));
    std::vector<CMerch*> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(rank.f.Merch(i));
    // The top-ten lists are empty until a ranking arrives; kind 125 fills list 0.
    Deliver(rank.view, SortAnswer(-1, 125, 1, 0, ten));
    marks->SetMerchModel(&stat.f.hub.m_MerchManager);
    CCellID code(0, 0);
    stat.view.OnFixedRowClick(code);
    // Runs the same checks on both views: cell fetches the name cell of a grid row, marked and
    // plain are the merchandise expected in rows 2 and 1.
    struct Case
    {
      const char* name;
      std::function<T_GridItem(int row)> cell;
      CIoViewBase* view;
      CMerch* marked;
      CMerch* plain;
    };
    const Case cases[] = {
        {"statistics",
         [&](int row) {
           T_GridItem item;
           item.row = row;
           item.col = 1;
           stat.view.GetDispInfo(item);
           return item;
         },
         &stat.view, stat.f.Merch(1), stat.f.Merch(0)},
        {"top ten",
         [&](int row) {
           T_GridItem item;
           item.row = row;
           item.col = 1;
           rank.view.GetList(0)->GetDispInfo(item);
           return item;
         },
         &rank.view, rank.f.Merch(1), rank.f.Merch(0)},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // The two views have separate hubs, so the marks manager is switched to the model the case's
      // merchandise belongs to before a mark is set.
      marks->SetMerchModel(&(c.view == &stat.view ? stat.f : rank.f).hub.m_MerchManager);
      ASSERT_EQ(marks->SetMark(c.marked, 3), 1);
      // Row 2 is the second merchandise because row 0 is the header. Mark 3 shows as a circled 3,
      // and its colour is found by counting 3 back from ESCGuideLine16.
      const T_GridItem marked = c.cell(2);
      EXPECT_EQ(marked.mark.iKind, 1);
      EXPECT_EQ(marked.mark.strText, CString(L"③"));
      EXPECT_EQ(marked.mark.clr, c.view->GetIoViewColor(ESCGuideLine16 - 3));
      EXPECT_TRUE(c.cell(1).mark.strText.IsEmpty());
      marks->RemoveMark(c.marked);
    }
    // The manager outlives this scope, so it must let go of the model before the fixtures and
    // their hubs are destroyed.
    marks->SetMerchModel(nullptr);
  }
  marks->LoadFile(CString());
}

TEST(BigOrderRequests, AttendMarketsFollowTheBlockType)
{
  CBigOrderHub f;
  f.LoadBlocks(4);
  CIoViewTimeSaleStatistic view;
  view.SetViewData(&f.hub);
  CArray<T_AttendMarketData, const T_AttendMarketData&> attends;
  view.GetAttendMarketDataArray(attends);
  // Four shares of one market give one entry, not four.
  ASSERT_EQ(attends.GetSize(), 1);
  EXPECT_EQ(attends[0].m_iMarketId, 0);
  EXPECT_EQ(attends[0].m_iDataTypes, 1);
}

TEST(BigOrderRequests, BothViewsRememberTheGroupsMerchandiseAndForgetItOnNone)
{
  CBigOrderHub f;
  f.LoadBlocks(4);
  CIoViewTimeSaleStatistic statistic;
  CIoViewTimeSaleRank rank;
  // The casts give the braced list a single element type, the common base of both views.
  for (CIoViewBigOrderBase* view : {(CIoViewBigOrderBase*)&statistic, (CIoViewBigOrderBase*)&rank}) {
    view->SetViewData(&f.hub);
    f.ClearSent();
    view->OnVDataMerchChanged(0, L"S01", f.Merch(1));
    EXPECT_EQ(view->GetMerch(), f.Merch(1));
    EXPECT_EQ(view->GetMerchXml().m_StrCode, CString(L"S01"));
    // No merchandise: the view holds none any more, as the group does.
    view->OnVDataMerchChanged(0, CString(), nullptr);
    // The pointer and the saved key are cleared together; a key left behind would still name S01.
    // Neither notification sends a request.
    EXPECT_EQ(view->GetMerch(), nullptr);
    EXPECT_TRUE(view->GetMerchXml().m_StrCode.IsEmpty());
    EXPECT_TRUE(f.manager.requests.empty());
  }
}

// ---- the top-ten lists ----

TEST(TimeSaleRank, DeferredStartAsksEightRankingsAndAnAnswerFillsOnlyItsList)
{
  CBigOrderFixture<CIoViewTimeSaleRank> x;
  x.Create(CRect(0, 0, 1200, 600));
  auto sorts = x.f.SentPlugIns<CMmiReqMerchSort>(EPTReqMerchSort);
  ASSERT_EQ(sorts.size(), 8u);
  // The position in this table is the list's index, so an answer of kind 125 belongs to list 0 and
  // one of 126 to list 1.
  const int kinds[8] = {125, 126, 111, 113, 128, 129, 130, 131};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(sorts[(size_t)i]->m_iMarketId, -1);
    EXPECT_EQ(sorts[(size_t)i]->m_iCount, 10);
    EXPECT_EQ(sorts[(size_t)i]->m_bDescSort, 1);
    EXPECT_EQ(sorts[(size_t)i]->m_eSortType, kinds[i]);
  }
  std::vector<CMerch*> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(x.f.Merch(i));
  struct Case
  {
    const char* name;
    int market, kind, count;
    bool fills;
  };
  // The refused answers come first, while list 0 is still empty, so a wrongly accepted one would
  // show. The last case meets all conditions: market -1, a known kind and ten keys.
  const Case cases[] = {{"another market", 0, 125, 10, false},
                        {"nine keys", -1, 125, 9, false},
                        {"unknown kind", -1, 132, 10, false},
                        {"matching", -1, 125, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    x.f.ClearSent();
    const std::vector<CMerch*> list(ten.begin(), ten.begin() + c.count);
    Deliver(x.view, SortAnswer(c.market, c.kind, 1, 0, list));
    EXPECT_EQ(x.view.GetList(0)->m_aMerchs.size(), c.fills ? 10u : 0u);
    EXPECT_EQ(x.view.GetList(1)->m_aMerchs.size(), 0u);
    const auto ticks = x.f.SentPlugIns<CMmiReqTickEx>(EPTReqTickEx);
    ASSERT_EQ(ticks.size(), c.fills ? 1u : 0u);
    if (c.fills) {
      // One request covers the whole list: S00 in its own fields and the other nine as further
      // merchandise.
      EXPECT_EQ(ticks[0]->m_StrCode, CString(L"S00"));
      EXPECT_EQ(ticks[0]->m_aMerchMore.GetSize(), 9);
      EXPECT_EQ(x.f.SentPlugIns<CMmiReqPushPlugInMerchData>(EPTReqPushPlugInMerchData).size(), 1u);
    }
  }
}

TEST(TimeSaleRank, ValueTextsShowZeroAsDashExceptTheTradeCount)
{
  T_TickEx zero;
  EXPECT_EQ(CIoViewTimeSaleRank::FormatListValue(0, zero), CString(L" -"));
  EXPECT_EQ(CIoViewTimeSaleRank::FormatListValue(4, zero), CString(L"0"));
  T_TickEx t;
  t.SetValue(T_TickEx::kSuperTurnoverRate, 0.0123f);
  t.SetValue(T_TickEx::kSuperBuyAmount, 1234567.0f);
  t.SetValue(T_TickEx::kBuyRatio, 0.5f);
  // Rates and ratios are shown in percent, so 0.0123 becomes 1.23 and 0.5 becomes 50.00. Amounts
  // are shown in ten thousands: 1234567 becomes 123.46.
  EXPECT_EQ(CIoViewTimeSaleRank::FormatListValue(0, t), CString(L"1.23"));
  EXPECT_EQ(CIoViewTimeSaleRank::FormatListValue(2, t), CString(L"123.46"));
  EXPECT_EQ(CIoViewTimeSaleRank::FormatListValue(7, t), CString(L"50.00"));
  // Index 8 lies behind the eight lists. It still gives a sort kind, but no title.
  EXPECT_EQ(CIoViewTimeSaleRank::GetListInfo(8).m_iSortKind, 135);
  EXPECT_TRUE(CIoViewTimeSaleRank::GetListInfo(8).m_StrTitle.IsEmpty());
}

TEST(TimeSaleRank, ListsAreAQuarterOfAtLeastAThousandPixelsWithTheHostsBar)
{
  struct Case
  {
    int width;
    int listWidth;
    bool barShown;
    int barMax;
  };
  // At 800 pixels the lists share the minimum of 1000, so each is 250 wide and 200 pixels are left
  // to scroll. At 1200 a quarter is 300 and everything fits, so the bar is hidden and its range is
  // 0.
  const Case cases[] = {{800, 250, true, 200}, {1200, 300, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    CBigOrderFixture<CIoViewTimeSaleRank> x;
    x.Create(CRect(0, 0, c.width, 500));
    CXScrollBar bar;
    // The bar belongs to the host and is merely lent to the view, which sets its range and
    // visibility while laying out the lists.
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, &x.host, CRect(0, 0, 0, 0), 768));
    bar.MoveBar(CRect(0, 500, c.width, 518));
    x.view.SetHScrollBar(&bar);
    x.view.RecalcLayout();
    EXPECT_EQ(x.view.GetList(0)->m_rcList.Width(), c.listWidth);
    EXPECT_EQ(bar.IsWindowVisible() != FALSE, c.barShown);
    int low = -1, high = -1;
    bar.GetScrollRange(&low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, c.barMax);
    if (c.barShown) {
      bar.SetScrollPos(200);
      x.view.RecalcLayout();
      // Four lists stand side by side, so list 7 ends its row at 4 * 250 = 1000; scrolled by 200
      // its right edge meets the view's edge at 800.
      EXPECT_EQ(x.view.GetList(7)->m_rcList.right, c.width);
      EXPECT_EQ(x.view.GetList(0)->m_rcList.left, -200);
    } else {
      EXPECT_EQ(bar.GetScrollPos(), 0);
    }
    // The bar is declared after the fixture and is destroyed first, so the view must drop its
    // pointer before the scope ends.
    x.view.SetHScrollBar(nullptr);
  }
}

// ---- the statistics report ----

TEST(TimeSaleStatistic, OpeningTheDefaultBlockRanksByNetExtraLargeBuying)
{
  CBigOrderFixture<CIoViewTimeSaleStatistic> x;
  x.Create(CRect(0, 0, 900, 330));
  auto sorts = x.f.SentPlugIns<CMmiReqMerchSort>(EPTReqMerchSort);
  // Creating the view opens the default block and asks for one ranking, from position 0 and with
  // count -1 instead of a number of rows.
  ASSERT_EQ(sorts.size(), 1u);
  EXPECT_EQ(sorts[0]->m_eSortType, 134);
  EXPECT_EQ(sorts[0]->m_bDescSort, 1);
  EXPECT_EQ(sorts[0]->m_iMarketId, -1);
  EXPECT_EQ(sorts[0]->m_iStart, 0);
  EXPECT_EQ(sorts[0]->m_iCount, -1);
  EXPECT_EQ(x.view.GetState().m_iSortColumn, 3);
  // An answer for another market changes nothing; the matching one orders the rows and asks the visible ones.
  x.f.ClearSent();
  Deliver(x.view, SortAnswer(0, 134, 1, 0, {x.f.Merch(5)}));
  EXPECT_EQ(x.view.GetState().m_aShownMerchs.front(), x.f.Merch(0));
  EXPECT_TRUE(x.f.Sent<CMmiReqRealtimePrice>().empty());
  Deliver(x.view, SortAnswer(-1, 134, 1, 0, {x.f.Merch(5), x.f.Merch(2)}));
  // The ranked S05 and S02 come first, then the rest of the block in its own order, starting with
  // S00. The price request therefore begins with S05, the new top row.
  EXPECT_EQ(x.view.GetState().m_aShownMerchs[0], x.f.Merch(5));
  EXPECT_EQ(x.view.GetState().m_aShownMerchs[1], x.f.Merch(2));
  EXPECT_EQ(x.view.GetState().m_aShownMerchs[2], x.f.Merch(0));
  const auto prices = x.f.Sent<CMmiReqRealtimePrice>();
  ASSERT_EQ(prices.size(), 1u);
  EXPECT_EQ(prices[0]->m_StrCode, CString(L"S05"));
}

TEST(TimeSaleStatistic, HeaderClicksCycleTheDirectionAndCodeRestoresTheBlockOrder)
{
  CBigOrderFixture<CIoViewTimeSaleStatistic> x;
  x.Create(CRect(0, 0, 900, 330));
  // Opening left column 3 sorted largest first (state 2).
  struct Step
  {
    int col;
    int state;
    int desc;
    int kind;
  };
  // Column 3 is already in state 2, so the first click turns it to state 1, smallest first, and
  // the second turns it back. A click on another column starts at state 2 again whatever the last
  // state was, as columns 4 and 15 show.
  const Step steps[] = {{3, 1, 0, 134}, {3, 2, 1, 134}, {4, 2, 1, 101}, {4, 1, 0, 101}, {15, 2, 1, 126}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.col);
    x.f.ClearSent();
    CCellID cell(0, s.col);
    x.view.OnFixedRowClick(cell);
    EXPECT_EQ(x.view.GetState().m_iSortState, s.state);
    const auto sorts = x.f.SentPlugIns<CMmiReqMerchSort>(EPTReqMerchSort);
    ASSERT_EQ(sorts.size(), 1u);
    EXPECT_EQ(sorts[0]->m_bDescSort, s.desc);
    EXPECT_EQ(sorts[0]->m_eSortType, s.kind);
  }
  // The answer has to match the last step, kind 126 and largest first, to be applied.
  Deliver(x.view, SortAnswer(-1, 126, 1, 0, {x.f.Merch(9)}));
  ASSERT_EQ(x.view.GetState().m_aShownMerchs[0], x.f.Merch(9));
  x.f.ClearSent();
  CCellID code(0, 0);
  x.view.OnFixedRowClick(code);
  // State 0 is unsorted. The block order is known locally, so no ranking is requested.
  EXPECT_EQ(x.view.GetState().m_iSortState, 0);
  EXPECT_EQ(x.view.GetState().m_aShownMerchs[0], x.f.Merch(0));
  EXPECT_TRUE(x.f.SentPlugIns<CMmiReqMerchSort>(EPTReqMerchSort).empty());
  // The price column ranks through the block report of the default block by the latest price.
  CCellID price(0, 2);
  x.view.OnFixedRowClick(price);
  const auto reports = x.f.Sent<CMmiReqBlockReport>();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]->m_iBlockId, 7000);
  EXPECT_EQ((int)reports[0]->m_eSortType, 3);
  // The count is the size of the default block, 30 shares.
  EXPECT_EQ(reports[0]->m_iCount, 30);
  EXPECT_EQ(reports[0]->m_bDescSort, 1);
}

TEST(TimeSaleStatistic, ARankingKeepsTheRestOfTheBlockInBlockOrder)
{
  // The merge compares pointers without reading through them, so the addresses of five ints can
  // stand for merchandise. They must not be dereferenced.
  int a = 0, b = 0, c = 0, d = 0, e = 0;
  CMerch* A = reinterpret_cast<CMerch*>(&a);
  CMerch* B = reinterpret_cast<CMerch*>(&b);
  CMerch* C = reinterpret_cast<CMerch*>(&c);
  CMerch* D = reinterpret_cast<CMerch*>(&d);
  CMerch* E = reinterpret_cast<CMerch*>(&e);
  struct Case
  {
    const char* name;
    std::vector<CMerch*> ranked;
    std::vector<CMerch*> shown;
  };
  // In the second case D and B keep their ranked order, E is dropped because it is not in the
  // block, and A and C follow in block order. In the third case the repeated C takes one place.
  const Case cases[] = {
      {"two of four", {A, C}, {A, C, B, D}},
      {"reversed with an outsider", {D, E, B}, {D, B, A, C}},
      {"a repeated key", {C, C, A}, {C, A, B, D}},
      {"nothing ranked", {}, {A, B, C, D}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(CIoViewTimeSaleStatistic::MergeRanking({A, B, C, D}, k.ranked), k.shown);
  }
}

TEST(TimeSaleStatistic, VisibleRowsPlusFiveAreAskedAndTheRowCountFollowsTheFont)
{
  for (int blockSize : {22, 30}) {
    SCOPED_TRACE(blockSize);
    CBigOrderFixture<CIoViewTimeSaleStatistic> x(blockSize);
    x.Create(CRect(0, 0, 900, 330));
    // The range is read before the request, because the expected rows are computed from it.
    CCellRange visible = x.view.GetGrid().GetVisibleNonFixedCellRange();
    ASSERT_TRUE(visible.IsValid());
    x.f.ClearSent();
    x.view.RequestVisibleData();
    const auto prices = x.f.Sent<CMmiReqRealtimePrice>();
    ASSERT_EQ(prices.size(), 1u);
    // With rows 1 to 15 visible and 30 in the block, rows 1 to 20 are expected. The minimum stops
    // the five extra rows at the end of the block: with rows 1 to 19 visible and 22 in the block,
    // that is 22 rows.
    const int expected = std::min(visible.GetMaxRow() + 5, blockSize) - visible.GetMinRow() + 1;
    // The first merchandise sits in the request's own fields, hence the 1 added to the list.
    EXPECT_EQ(1 + prices[0]->m_aMerchMore.GetSize(), expected);
    const auto pushes = x.f.SentPlugIns<CMmiReqPushPlugInMerchData>(EPTReqPushPlugInMerchData);
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(1 + pushes[0]->m_aPushMerchs.GetSize(), expected);
    // Rows per screen: the client height over the height of the sample text, plus one.
    CClientDC dc(&x.view);
    CFont* old = dc.SelectObject(x.view.GetIoViewFontObject(0));
    const int h = (int)dc.GetTextExtent(CString(L"行高度测试")).cy;
    // The old font goes back into the device context before the context is released.
    dc.SelectObject(old);
    // The division cuts off, and the one added covers the partly visible row: a height of 20 gives
    // 330 / 20 + 1 = 17.
    EXPECT_EQ(x.view.GetVisibleRowCount(), 330 / h + 1);
  }
}

TEST(TimeSaleStatistic, ASettledScrollAsksOnceAfterTheLastMove)
{
  CBigOrderFixture<CIoViewTimeSaleStatistic> x;
  x.Create(CRect(0, 0, 900, 200));
  x.f.ClearSent();
  // Three moves in a row, each of which must merely put off the request until the timer runs.
  for (int i = 0; i < 3; ++i) x.view.GetVertBar().SetScrollPos(i + 1);
  iotest::DrainPosted();
  EXPECT_TRUE(x.f.Sent<CMmiReqRealtimePrice>().empty());
  // Fires the timer by hand, so the test neither waits nor depends on the clock.
  ASSERT_TRUE(platform::FireWindowTimer(x.view.GetSafeHwnd(), KTimerIdStatisticScroll));
  EXPECT_EQ(x.f.Sent<CMmiReqRealtimePrice>().size(), 1u);
  // The same first row again still asks: a settled scroll always re-requests.
  x.f.ClearSent();
  // 3 is where the loop above left the bar.
  x.view.GetVertBar().SetScrollPos(3);
  iotest::DrainPosted();
  ASSERT_TRUE(platform::FireWindowTimer(x.view.GetSafeHwnd(), KTimerIdStatisticScroll));
  EXPECT_EQ(x.f.Sent<CMmiReqRealtimePrice>().size(), 1u);
}

TEST(TimeSaleStatistic, NextMerchandiseWrapsOnlyWhileUnsortedAndTheMenuOffersTheOtherBlocks)
{
  CBigOrderFixture<CIoViewTimeSaleStatistic> x(4);
  x.Create(CRect(0, 0, 900, 330));
  // Opened sorted: no wrap at the end.
  EXPECT_NE(x.view.GetNextMerch(x.f.Merch(3), FALSE), x.f.Merch(0));
  CCellID code(0, 0);
  x.view.OnFixedRowClick(code);
  // The view's state and the grid's sort column are separate, so the grid's is cleared as well
  // before wrapping is checked.
  x.view.GetGrid().SetSortColumn(-1);
  // With four shares S03 is the last, so the next one wraps to S00. TRUE walks backwards and wraps
  // from S00 to S03.
  EXPECT_EQ(x.view.GetNextMerch(x.f.Merch(3), FALSE), x.f.Merch(0));
  EXPECT_EQ(x.view.GetNextMerch(x.f.Merch(0), TRUE), x.f.Merch(3));
  EXPECT_EQ(x.view.GetNextMerch(x.f.Merch(1), FALSE), x.f.Merch(2));
  // The block that is open is left out of the menu, so opening 7002 brings 7000 back into it.
  EXPECT_EQ(x.view.GetMenuBlocks(), std::vector<int>({7002}));
  ASSERT_TRUE(x.view.OpenBlock(7002));
  EXPECT_EQ(x.view.GetMenuBlocks(), std::vector<int>({7000}));
}

TEST(TimeSaleStatistic, RowsShowTheFiguresWithRiseAndFallColours)
{
  CBigOrderFixture<CIoViewTimeSaleStatistic> x(6);
  x.Create(CRect(0, 0, 1100, 260));
  CCellID code(0, 0);
  // Ends the ranking so that rows 1, 2 and 3 are S00, S01 and S02.
  x.view.OnFixedRowClick(code);
  x.view.GetGrid().SetSortColumn(-1);
  x.view.GetGrid().ResetRowOrder();
  // S00 net bought 2 (in ten thousands), S01 net sold 0.5, S02 none.
  Deliver(x.view, TickAnswer({{x.f.Merch(0), 30000}, {x.f.Merch(1), 5000}, {x.f.Merch(2), 10000}}));
  T_GridItem item;
  item.row = 1;
  item.col = 3;
  x.view.GetDispInfo(item);
  // 30000 - 10000 = 20000, shown in ten thousands as 2.00. For S01, 5000 - 10000 gives -0.50, and
  // equal volumes give the dash.
  EXPECT_EQ(item.strText, CString(L"2.00"));
  EXPECT_EQ(item.crFgClr, flowtest::kRise);
  // A fresh item, so that text or colour from the previous cell cannot satisfy the checks.
  item = T_GridItem();
  item.row = 2;
  item.col = 3;
  x.view.GetDispInfo(item);
  EXPECT_EQ(item.strText, CString(L"-0.50"));
  EXPECT_EQ(item.crFgClr, flowtest::kFall);
  item = T_GridItem();
  item.row = 3;
  item.col = 3;
  x.view.GetDispInfo(item);
  EXPECT_EQ(item.strText, CString(L" -"));
  // A record outside the block does not enter the cache.
  Deliver(x.view, TickAnswer({{x.f.Merch(20), 1}}));
  // The block has six shares, S00 to S05, so S20 lies outside it.
  EXPECT_FALSE(x.view.HasTickEx(x.f.Merch(20)));

  iotest::DrainPosted();
  const QImage image = x.view.GetWidget()->grab().toImage();
  image.save(TestImagePath("bigorder-statistic.png"));
  bool fall = false;
  // Looks for one pixel close to the fall colour and stops there. The tolerance of 40 allows for
  // glyph edges that blend with the background.
  for (int y = 0; y < image.height() && !fall; ++y)
    for (int px = 0; px < image.width() && !fall; ++px) fall = flowtest::NearColour(image.pixelColor(px, y), flowtest::kFall, 40);
  EXPECT_TRUE(fall);
  EXPECT_EQ(CIoViewTimeSaleStatistic::BuildHeaders().size(), 35u);
}

// ---- the ranking board ----

TEST(DaDanPaiHang, TheSavedTabChoosesTheInnerViewAndBadValuesShowTheStatistics)
{
  CBigOrderFixture<CIoViewDaDanPaiHang> x;
  x.Create(CRect(0, 0, 800, 500));
  struct Case
  {
    const char* select;
    bool rank;
  };
  // The case before "5" shows the top-ten view, so falling back to the statistics is a real change
  // and not just the state the board was already in.
  const Case cases[] = {{"1", true}, {"5", false}, {"-1", false}, {"1", true}, {"0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.select);
    TiXmlElement element("IoView");
    element.SetAttribute("IoViewType", "IoViewDaDanPaiHang");
    element.SetAttribute("select", c.select);
    ASSERT_TRUE(x.view.FromXml(&element));
    EXPECT_EQ(x.view.GetShowingSubIoView() == &x.view.GetRankView(), c.rank);
    EXPECT_EQ(x.view.GetRankView().IsWindowVisible() != FALSE, c.rank);
    EXPECT_EQ(x.view.GetStatisticView().IsWindowVisible() != FALSE, !c.rank);
    // The bar of the hidden view must be hidden with it. The other bar is not checked, since it
    // may be hidden for lack of anything to scroll.
    if (c.rank) EXPECT_FALSE(x.view.GetStatisticBar().IsWindowVisible());
    else EXPECT_FALSE(x.view.GetRankBar().IsWindowVisible());
  }
  TiXmlElement other("IoView");
  other.SetAttribute("IoViewType", "IoViewReport");
  // An element of another view type is refused. The tab stays at 0 from the last case, which the
  // written element confirms.
  EXPECT_FALSE(x.view.FromXml(&other));
  // The element written names the board and its tab.
  const CString xml = x.view.ToXml();
  EXPECT_GE(xml.Find(L"IoViewType=\"IoViewDaDanPaiHang\""), 0);
  EXPECT_GE(xml.Find(L"select=\"0\""), 0);

  // The top-ten tab at 800 pixels with its bar beside the tabs.
  x.view.SelectSubViewTab(1);
  std::vector<CMerch*> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(x.f.Merch(i));
  Deliver(x.view.GetRankView(), SortAnswer(-1, 125, 1, 0, ten));
  std::vector<std::pair<CMerch*, float>> rows;
  for (int i = 0; i < 10; ++i) rows.push_back({x.f.Merch(i), 20000.0f * (float)(10 - i)});
  Deliver(x.view.GetRankView(), TickAnswer(rows));
  // The lists need 1000 pixels and the board has 800, so the bar has to be visible.
  EXPECT_TRUE(x.view.GetRankBar().IsWindowVisible());
  iotest::DrainPosted();
  x.view.GetWidget()->grab().toImage().save(TestImagePath("bigorder-rank-800.png"));
}

TEST(TimeSaleStatistic, TheMenuOpensWhereTheClickWasLeftOfAndAboveTheScreen)
{
  CBigOrderFixture<CIoViewTimeSaleStatistic> x(4);
  x.Create(CRect(0, 0, 900, 330));
  int seenX = 0, seenY = 0;
  // The hook takes the place of the popup menu: it notes the position and returns the chosen
  // command. It refers to local variables, so it has to be removed before the test ends.
  platform::SetPopupMenuHook([&](const CMenu&, int px, int py) {
    seenX = px;
    seenY = py;
    return (UINT)3;  // the first other block
  });
  // The coordinates are negative, as on a monitor left of or above the main one. The handler must
  // read both parameters as signed, or -300 would arrive as a huge positive number.
  x.view.PostMessage(UM_BigOrderMenu, (WPARAM)(INT_PTR)-300, (LPARAM)-50);
  iotest::DrainPosted();
  platform::SetPopupMenuHook(nullptr);
  EXPECT_EQ(seenX, -300);
  EXPECT_EQ(seenY, -50);
  // Command 3 stands for the first entry of the other blocks, which is 7002 while 7000 is open.
  EXPECT_EQ(x.view.GetState().m_iBlockId, 7002);
}
