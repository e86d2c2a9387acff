// The news title list offscreen with a hub whose news link records the requests; answers are handed to the
// view as the hub hands them: pages, the 30-second rule, pushes and their flashing, search, the layout rule
// of the search band and the push removal of the last view.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QTest>

#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/SysFace.h"
#include "ioview/news/IoViewTextNews.h"
#include "libs/feedhub/NewsManager.h"
#include "libs/feedhub/NewsRequestPacker.h"
#include "libs/porthub/DataStream.h"
#include "model/MmiNews.h"
#include "platform/core/Clock.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/TestHooks.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tools/marketsim/NewsWire.h"

namespace {

// A news link that keeps what it is asked.
class CRecordingNews : public CNewsManager
{
public:
  CRecordingNews() : CNewsManager(nullptr) {}
  struct T_Request
  {
    int type;
    int beginPos;
    int count;
    int infoIndex;
  };
  unsigned long RequestNews(CMmiNewsBase* msg, long) override
  {
    T_Request r{msg->m_eNewsType, -1, -1, -1};
    if (auto* titles = dynamic_cast<CMmiNewsReqTitleList*>(msg)) {
      r.beginPos = titles->m_iBeginPos;
      r.count = titles->m_iCount;
    }
    if (auto* content = dynamic_cast<CMmiNewsReqNewsContent*>(msg)) r.infoIndex = content->m_iInfoIndex;
    requests.push_back(r);
    // The bytes the link would send for it.
    CDataStream out;
    out.Construct();
    if (PackNewsRequest((long)requests.size(), msg, 0, out))
      packets.emplace_back(reinterpret_cast<const char*>(out.Ptr()), (size_t)out.GetValidDataLength());
    else
      packets.emplace_back();
    return 1;
  }
  int Count(int type) const
  {
    int n = 0;
    for (const T_Request& r : requests) n += r.type == type;
    return n;
  }
  std::vector<T_Request> requests;
  std::vector<std::string> packets;  // one per request, empty when it would not be sent
};

CArray<T_NewsInfo, T_NewsInfo&> Titles(int first, int count, const wchar_t* word = L"新闻")
{
  CArray<T_NewsInfo, T_NewsInfo&> list;
  for (int i = 0; i < count; ++i) {
    T_NewsInfo info;
    info.m_iIndexID = first + i;
    info.m_StrContent = CString::Formatted(L"%s %d", word, first + i);
    info.m_StrTimeUpdate = L"2010-05-06 09:30:00";
    list.Add(info);
  }
  return list;
}

T_NewsInfo Push(int id, const wchar_t* title, const wchar_t* time = L"2010-05-06 10:00:00")
{
  T_NewsInfo info;
  info.m_iIndexID = id;
  info.m_StrContent = title;
  info.m_StrTimeUpdate = time;
  return info;
}

class IoViewTextNewsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    clock.InstallAsTickSource();
    clock.Set(1000000);
  }
  void TearDown() override
  {
    views.clear();
    host.DestroyWindow();
    platform::ManualClock::RestoreRealTicks();
  }
  CIoViewTextNews& MakeView(const CRect& rect = CRect(0, 0, 600, 400))
  {
    views.push_back(std::make_unique<CIoViewTextNews>());
    CIoViewTextNews& view = *views.back();
    view.SetViewData(&hub);
    EXPECT_TRUE(iotest::CreateIn(host, view, rect));
    return view;
  }
  COLORREF TextColourOf(CIoViewTextNews& view, int row) { return view.GetGrid().GetCell(row, 1)->GetTextClr(); }

  platform::ManualClock clock;
  CRecordingNews news;
  hubtest::FakeDataManager data;
  CViewData hub{nullptr, &news, &data, nullptr, nullptr, nullptr};
  CWnd host;
  std::vector<std::unique_ptr<CIoViewTextNews>> views;
};

TEST_F(IoViewTextNewsTest, AFirstListFillsItsRowsAndTheNextPageAsksFromThere)
{
  CIoViewTextNews& view = MakeView();
  view.RequestViewData();
  ASSERT_EQ(news.requests.size(), 2u);
  EXPECT_EQ(news.requests[0].type, ENTReqTitleList);
  EXPECT_EQ(news.requests[0].beginPos, 0);
  EXPECT_EQ(news.requests[0].count, 100);
  EXPECT_EQ(news.requests[1].type, ENTReqAddPush);

  view.OnVDataNewsListUpdate(Titles(1, 100));
  EXPECT_EQ(view.GetGrid().GetRowCount(), 100);
  EXPECT_EQ(view.GetLoadedRowCount(), 100);
  EXPECT_EQ(view.GetGrid().GetCell(0, 0)->GetText(), CString(L"05/06 09:30")) << "the exchange's time as it stands";
  EXPECT_EQ(view.GetGrid().GetCell(0, 1)->GetText(), CString(L"新闻 1"));

  view.CheckLoadNextPage(0, true);
  EXPECT_EQ(news.requests.back().beginPos, 100);
  EXPECT_TRUE(view.IsPagePending());
  EXPECT_EQ(view.GetLoadedRowCount(), 0);
  const size_t asked = news.requests.size();
  view.CheckLoadNextPage(0, true);
  EXPECT_EQ(news.requests.size(), asked) << "one page request at a time";

  // An empty answer changes nothing, the pending page included; so does the first page answered once more
  // (asked twice, or by another view). The page then appends only what is not shown yet: a title pushed
  // meanwhile moved the server's pages down by one.
  view.OnVDataNewsListUpdate(Titles(0, 0));
  EXPECT_TRUE(view.IsPagePending());
  view.OnVDataNewsListUpdate(Titles(1, 100));
  EXPECT_TRUE(view.IsPagePending());
  EXPECT_EQ(view.GetGrid().GetRowCount(), 100);
  view.OnVDataNewsListUpdate(Titles(100, 51));
  EXPECT_FALSE(view.IsPagePending());
  EXPECT_EQ(view.GetGrid().GetRowCount(), 150);
  EXPECT_EQ(view.GetGrid().GetCell(99, 1)->GetText(), CString(L"新闻 100"));
  EXPECT_EQ(view.GetGrid().GetCell(100, 1)->GetText(), CString(L"新闻 101"));
  EXPECT_EQ(view.GetLoadedRowCount(), 150);
}

TEST_F(IoViewTextNewsTest, AFullListWithin30SecondsIsIgnoredAndLaterReplacesAll)
{
  CIoViewTextNews& view = MakeView();
  view.OnVDataNewsListUpdate(Titles(1, 100));
  struct Step
  {
    const char* what;
    uint64_t advanceMs;
    int first;
    int count;
    const wchar_t* firstTitle;
  };
  const Step steps[] = {
      {"10 s later", 10000, 500, 20, L"新闻 1"},
      {"31 s after the first", 21000, 500, 20, L"新闻 500"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    clock.Advance(s.advanceMs);
    view.OnVDataNewsListUpdate(Titles(s.first, s.count));
    EXPECT_EQ(view.GetGrid().GetCell(0, 1)->GetText(), CString(s.firstTitle));
  }
  EXPECT_EQ(view.GetHeldNews().size(), 20u);
  EXPECT_EQ(view.GetGrid().GetRowCount(), 20);
}

TEST_F(IoViewTextNewsTest, ThePageThresholdIsTwiceTheWidthNotTheHeight)
{
  // A narrow, tall view: twice its width, not its height, is the room below the position that asks.
  CIoViewTextNews& view = MakeView(CRect(0, 0, 400, 900));
  view.OnVDataNewsListUpdate(Titles(1, 100));
  int rows = 0;
  for (int r = 0; r < view.GetGrid().GetRowCount(); ++r) rows += view.GetGrid().GetRowHeight(r);
  CRect client;
  view.GetClientRect(&client);
  const int w = client.Width();
  ASSERT_LT(2 * w, rows);
  struct Case
  {
    int below;  // rows' height below the position
    bool asks;
  };
  for (const Case& c : {Case{2 * w, false}, Case{2 * w - 1, true}}) {
    SCOPED_TRACE(c.below);
    if (!view.IsPagePending() && view.GetLoadedRowCount() == 0) view.OnVDataNewsListUpdate(Titles(1, 100));
    const size_t before = news.requests.size();
    view.CheckLoadNextPage(rows - c.below, false);
    EXPECT_EQ(news.requests.size() > before, c.asks);
  }
}

TEST_F(IoViewTextNewsTest, ASuspendedListIsNotFilledAndTheBaseKeysDoNotApply)
{
  CFaceScheme store;  // the font zoom's heights
  store.Init(nullptr);
  CIoViewTextNews& view = MakeView();
  view.SetHideInCollapsedPane(TRUE);
  view.OnVDataNewsListUpdate(Titles(1, 10));
  EXPECT_EQ(view.GetGrid().GetRowCount(), 0);
  const size_t before = news.requests.size();
  view.SetHideInCollapsedPane(FALSE);  // shown again: it asks anew
  EXPECT_GT(news.requests.size(), before);
  clock.Advance(31000);
  view.OnVDataNewsListUpdate(Titles(1, 10));
  EXPECT_EQ(view.GetGrid().GetRowCount(), 10);
  // Ctrl+Down, the base's font zoom, is not the list's key.
  const LONG height = view.GetIoViewFont(ESFNormal)->lfHeight;
  QTest::keyPress(view.GetWidget(), Qt::Key_Down, Qt::ControlModifier);
  iotest::DrainPosted();
  EXPECT_EQ(view.GetIoViewFont(ESFNormal)->lfHeight, height);
}

TEST_F(IoViewTextNewsTest, PushesGoOnTopAndFlashByTheirOwnCountdown)
{
  CIoViewTextNews& view = MakeView();
  view.SetIoViewColor(ESCText, RGB(200, 200, 200));
  view.SetIoViewColor(ESCRealtimeUpdates, RGB(255, 255, 0));
  view.OnVDataNewsListUpdate(Titles(1, 5));

  view.OnVDataNewsPushUpdate(Push(900, L"快讯一"));
  ASSERT_EQ(view.GetGrid().GetRowCount(), 6);
  EXPECT_EQ(view.GetGrid().GetCell(0, 1)->GetText(), CString(L"快讯一"));
  view.OnFlashTick();  // 900: 6
  EXPECT_EQ(TextColourOf(view, 0), RGB(255, 255, 0));

  // Dropped pushes: no id, no time; the first keeps flashing.
  for (const T_NewsInfo& bad : {Push(0, L"无编号"), Push(901, L"无时间", L"")}) view.OnVDataNewsPushUpdate(bad);
  EXPECT_EQ(view.GetHeldNews().size(), 6u);
  EXPECT_EQ(view.GetGrid().GetRowCount(), 6);

  view.OnVDataNewsPushUpdate(Push(902, L"快讯二"));
  EXPECT_EQ(view.FindNewsRow(900), 1);
  EXPECT_EQ(view.FindNewsRow(902), 0);
  view.OnFlashTick();  // 900: 5, 902: 6
  EXPECT_EQ(TextColourOf(view, 1), RGB(200, 200, 200));
  EXPECT_EQ(TextColourOf(view, 0), RGB(255, 255, 0));

  // A search refill moves the rows: each record still finds its own.
  view.GetSearchEdit()->SetWindowText(L"快讯");
  view.OnSearch();
  ASSERT_EQ(view.GetGrid().GetRowCount(), 2);
  view.OnFlashTick();  // 900: 4, 902: 5
  EXPECT_EQ(TextColourOf(view, view.FindNewsRow(900)), RGB(255, 255, 0));
  EXPECT_EQ(TextColourOf(view, view.FindNewsRow(902)), RGB(200, 200, 200));
  // 900 finishes first but stays while a newer record still flashes; the records go newest first.
  for (int i = 0; i < 5; ++i) platform::FireWindowTimer(view.m_hWnd, CIoViewTextNews::KTimerFlash);
  ASSERT_EQ(view.GetFlashRecords().size(), 2u);
  EXPECT_EQ(view.GetFlashRecords()[0].iCountdown, 0);
  EXPECT_EQ(TextColourOf(view, view.FindNewsRow(900)), RGB(200, 200, 200));
  platform::FireWindowTimer(view.m_hWnd, CIoViewTextNews::KTimerFlash);
  ASSERT_EQ(view.GetFlashRecords().size(), 1u);
  EXPECT_EQ(view.GetFlashRecords()[0].iNewsId, 900);
  platform::FireWindowTimer(view.m_hWnd, CIoViewTextNews::KTimerFlash);
  EXPECT_TRUE(view.GetFlashRecords().empty());
  EXPECT_EQ(TextColourOf(view, 0), RGB(200, 200, 200));
  EXPECT_EQ(TextColourOf(view, 1), RGB(200, 200, 200));
}

TEST_F(IoViewTextNewsTest, TheHighlightIsTheComplementWhenItEqualsTheText)
{
  CIoViewTextNews& view = MakeView();
  view.SetIoViewColor(ESCText, RGB(0, 128, 255));
  view.SetIoViewColor(ESCRealtimeUpdates, RGB(0, 128, 255));
  struct Case
  {
    int countdown;
    COLORREF colour;
  };
  for (const Case& c : {Case{6, 0xFFFFFF - RGB(0, 128, 255)}, Case{5, RGB(0, 128, 255)}, Case{2, 0xFFFFFF - RGB(0, 128, 255)}})
    EXPECT_EQ(view.GetFlashTextColor(RGB(0, 128, 255), c.countdown), c.colour) << c.countdown;
}

// The pushed row as drawn: its title's pixels take the highlight at countdowns 6, 4 and 2 and the text colour
// between them, while the row below keeps the text colour throughout.
TEST_F(IoViewTextNewsTest, AFlashingRowIsDrawnInTheHighlightAtItsCountdowns)
{
  CIoViewTextNews& view = MakeView(CRect(0, 0, 600, 260));
  const COLORREF text = RGB(200, 200, 200), highlight = RGB(255, 255, 0);
  view.SetIoViewColor(ESCBackground, RGB(0, 0, 0));
  view.SetIoViewColor(ESCText, text);
  view.SetIoViewColor(ESCRealtimeUpdates, highlight);
  view.OnIoViewColorChanged();
  view.OnVDataNewsListUpdate(Titles(1, 5));
  view.OnVDataNewsPushUpdate(Push(900, L"快讯：新到标题"));
  ASSERT_EQ(view.FindNewsRow(900), 0);
  CGridCtrlSys& grid = view.GetGrid();
  CRect pushed, below;
  ASSERT_TRUE(grid.GetCellRect(0, 1, &pushed));
  ASSERT_TRUE(grid.GetCellRect(1, 1, &below));
  // Pixels of a cell near a colour (the glyphs' cores; their edges blend into the background).
  auto countNear = [](const QImage& image, const CRect& r, COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const QColor p = image.pixelColor(x, y);
        if (std::abs(p.red() - GetRValue(c)) + std::abs(p.green() - GetGValue(c)) + std::abs(p.blue() - GetBValue(c)) < 30)
          ++n;
      }
    return n;
  };
  struct Case
  {
    int countdown;
    bool lit;
  };
  const Case cases[] = {{6, true}, {5, false}, {4, true}, {3, false}, {2, true}, {1, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.countdown);
    view.OnFlashTick();
    if (c.countdown > 0) {
      ASSERT_EQ(view.GetFlashRecords().size(), 1u);
      EXPECT_EQ(view.GetFlashRecords()[0].iCountdown, c.countdown);
    }
    iotest::DrainPosted();
    const QImage image = grid.GetWidget()->grab().toImage();
    if (c.countdown == 6) image.save(QString::fromStdString(iotest::PngPath("news_flashing_row.png")));
    EXPECT_EQ(countNear(image, pushed, highlight) > 0, c.lit);
    EXPECT_EQ(countNear(image, pushed, text) > 0, !c.lit);
    EXPECT_EQ(countNear(image, below, highlight), 0);
    EXPECT_GT(countNear(image, below, text), 0);
  }
  view.OnFlashTick();
  EXPECT_TRUE(view.GetFlashRecords().empty());
}

TEST_F(IoViewTextNewsTest, OneRowDoesNotFlash)
{
  CIoViewTextNews& view = MakeView();
  view.OnVDataNewsPushUpdate(Push(5, L"唯一"));
  ASSERT_EQ(view.GetGrid().GetRowCount(), 1);
  view.OnFlashTick();
  ASSERT_EQ(view.GetFlashRecords().size(), 1u);
  EXPECT_EQ(view.GetFlashRecords()[0].iCountdown, (int)CIoViewTextNews::KFlashTicks);
}

TEST_F(IoViewTextNewsTest, SearchNoMatchBackAndEmptySearch)
{
  CIoViewTextNews& view = MakeView();
  CArray<T_NewsInfo, T_NewsInfo&> list = Titles(1, 3, L"新闻");
  CArray<T_NewsInfo, T_NewsInfo&> more = Titles(10, 2, L"公告");
  for (int i = 0; i < more.GetSize(); ++i) list.Add(more[i]);
  view.OnVDataNewsListUpdate(list);
  struct Step
  {
    const char* what;
    const wchar_t* text;  // null: "返回"
    int rows;
    bool search;
  };
  const Step steps[] = {
      {"a word", L"公告", 2, true},
      {"no match", L"停牌", 0, true},
      {"back", nullptr, 5, false},
      {"back again outside search", nullptr, 5, false},
      {"a word", L"新闻", 3, true},
      {"empty search", L"", 5, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.text) {
      view.GetSearchEdit()->SetWindowText(s.text);
      view.SendMessage(WM_COMMAND, MAKEWPARAM(CIoViewTextNews::KSearchButtonId, BN_CLICKED), 0);
    } else {
      view.SendMessage(WM_COMMAND, MAKEWPARAM(CIoViewTextNews::KBackButtonId, BN_CLICKED), 0);
    }
    EXPECT_EQ(view.GetGrid().GetRowCount(), s.rows);
    EXPECT_EQ(view.IsSearchActive(), s.search);
  }
  // In search mode a list answer is ignored and nothing is requested.
  view.GetSearchEdit()->SetWindowText(L"公告");
  view.OnSearch();
  const size_t before = news.requests.size();
  view.RequestViewData();
  EXPECT_EQ(news.requests.size(), before);
}

TEST_F(IoViewTextNewsTest, TheSearchBandLayoutRule)
{
  struct Case
  {
    int extra;  // client width less 3w + 390
    int gap;
    int button;
  };
  const int w = 12;
  for (const Case& c : {Case{-10, 0, 50}, Case{0, 0, 50}, Case{1, 0, 48}, Case{4, 1, 48}, Case{41, 10, 48},
                        Case{80, 20, 48}, Case{500, 20, 48}}) {
    int gap = -1, button = -1;
    CIoViewTextNews::SearchBandLayout(3 * w + 390 + c.extra, w, gap, button);
    EXPECT_EQ(gap, c.gap) << c.extra;
    EXPECT_EQ(button, c.button) << c.extra;
  }
}

TEST_F(IoViewTextNewsTest, OnlyTheLastViewRemovesThePushes)
{
  const int before = CIoViewTextNews::GetViewCount();
  CIoViewTextNews& first = MakeView();
  CIoViewTextNews& second = MakeView();
  EXPECT_EQ(CIoViewTextNews::GetViewCount(), before + 2);
  first.DestroyWindow();
  EXPECT_EQ(news.Count(ENTReqDelPush), 0);
  second.DestroyWindow();
  EXPECT_EQ(CIoViewTextNews::GetViewCount(), before);
  if (before == 0)
  {
    EXPECT_EQ(news.Count(ENTReqDelPush), 1);
  }
}

TEST_F(IoViewTextNewsTest, ADoubleClickAsksForTheArticleOfItsRow)
{
  CIoViewTextNews& view = MakeView();
  view.OnVDataNewsListUpdate(Titles(40, 3));
  view.OnVDataNewsPushUpdate(Push(77, L"快讯"));
  struct Case
  {
    int row;
    int asked;  // the InfoIndex asked, 0 for nothing
  };
  for (const Case& c : {Case{0, 77}, Case{2, 41}, Case{-1, 0}, Case{4, 0}}) {
    const size_t before = news.requests.size();
    view.OnGridDblClick(c.row);
    if (c.asked == 0) {
      EXPECT_EQ(news.requests.size(), before) << c.row;
    } else {
      ASSERT_EQ(news.requests.size(), before + 1) << c.row;
      EXPECT_EQ(news.requests.back().type, ENTReqNewsContent);
      EXPECT_EQ(news.requests.back().infoIndex, c.asked);
    }
  }
}

// The article answer opens the pop-up from the view's own message, not inside the hub's notice: a view
// destroyed before it is handled opens nothing and nothing faults.
TEST_F(IoViewTextNewsTest, AViewDestroyedDuringTheArticleDispatchOpensNothing)
{
  int opened = 0;
  CDialog::SetModalTestHook([&](CDialog& dialog) {
    ++opened;
    return (INT_PTR)IDOK;
  });
  {
    CIoViewTextNews& view = MakeView();
    view.OnVDataNewsListUpdate(Titles(40, 3));
    view.OnIoViewActive();
    view.OnGridDblClick(1);
    view.OnVDataNewsContentUpdate(Push(41, L"正文", L"2010-05-06 09:30:00"));
    EXPECT_EQ(opened, 0) << "not inside the notice";
    iotest::DrainPosted();
    EXPECT_EQ(opened, 1);
    // Another id, or an inactive view: nothing.
    view.OnVDataNewsContentUpdate(Push(42, L"正文"));
    view.OnIoViewDeactive();
    view.OnVDataNewsContentUpdate(Push(41, L"正文"));
    iotest::DrainPosted();
    EXPECT_EQ(opened, 1);
    view.OnIoViewActive();
    view.OnVDataNewsContentUpdate(Push(41, L"正文"));
    views.clear();  // the view goes before its message is handled
  }
  iotest::DrainPosted();
  EXPECT_EQ(opened, 1);
  CDialog::SetModalTestHook(nullptr);
}

// What the view asks leaves in the news packet's layout, read back by the simulator's own decoder: the title
// pages on wire 51 with InfoIndex 2, their BeginPos and a Count of 100; the article on wire 51 with its news id,
// BeginPos 0 and Count 10000; the push registration, its renewal and its removal on wires 100, 102 and 101 with
// one InfoIndex column holding 2.
TEST_F(IoViewTextNewsTest, ItsRequestsLeaveInTheNewsPacketLayout)
{
  {
    CIoViewTextNews& view = MakeView();
    view.RequestViewData();
    view.OnVDataNewsListUpdate(Titles(500, 100));
    view.CheckLoadNextPage(0, true);
    view.OnIoViewActive();
    view.OnGridDblClick(3);
    platform::FireWindowTimer(view.m_hWnd, CIoViewTextNews::KTimerPushRenew);
    views.clear();
  }
  struct Expected
  {
    uint16_t wire;
    std::vector<std::pair<std::string, std::string>> head;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
  };
  const std::vector<std::pair<std::string, std::string>> noHead;
  const Expected expected[] = {
      {51, {{"InfoIndex", "2"}, {"BeginPos", "0"}, {"Count", "100"}}, {}, {}},
      {100, noHead, {"InfoIndex"}, {{"2"}}},
      {51, {{"InfoIndex", "2"}, {"BeginPos", "100"}, {"Count", "100"}}, {}, {}},
      {51, {{"InfoIndex", "503"}, {"BeginPos", "0"}, {"Count", "10000"}}, {}, {}},
      {102, noHead, {"InfoIndex"}, {{"2"}}},
      {101, noHead, {"InfoIndex"}, {{"2"}}},
  };
  ASSERT_EQ(news.packets.size(), std::size(expected));
  for (size_t i = 0; i < news.packets.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string& packet = news.packets[i];
    ASSERT_EQ(marketsim::NewsRequestLength(packet), (long)packet.size());
    marketsim::T_NewsRequest request;
    ASSERT_TRUE(marketsim::ParseNewsRequest(packet, request));
    EXPECT_EQ(request.WireType, expected[i].wire);
    EXPECT_EQ(request.Serial, (uint32_t)(i + 1));
    marketsim::T_NewsTable table;
    ASSERT_TRUE(table.Decode(request.Body));
    EXPECT_EQ(table.Head, expected[i].head);
    EXPECT_EQ(table.Columns, expected[i].columns);
    EXPECT_EQ(table.Rows, expected[i].rows);
  }
}

}  // namespace

// A page opened before the news link was up asked nobody: a news server connecting asks for the first page again.
TEST(IoViewTextNewsReconnectTest, ANewsServerConnectingAsksForTheFirstPageAgain)
{
  CRecordingNews news;
  hubtest::FakeDataManager data;
  CViewData hub{nullptr, &news, &data, nullptr, nullptr, nullptr};
  CWnd host;
  {
    CIoViewTextNews view;
    view.SetViewData(&hub);
    ASSERT_TRUE(iotest::CreateIn(host, view, CRect(0, 0, 600, 400)));
    news.requests.clear();
    hub.OnHubMessage(UM_ViewData_NewsConnected, 1, 0);
    ASSERT_EQ(news.requests.size(), 2u);
    EXPECT_EQ(news.requests[0].type, ENTReqTitleList);
    EXPECT_EQ(news.requests[0].beginPos, 0);
    EXPECT_EQ(news.requests[1].type, ENTReqAddPush);
    view.SetViewData(nullptr);
  }
  host.DestroyWindow();
}

// A list put into a page by a view command asks for its first page when it becomes active, once it has none.
TEST(IoViewTextNewsReconnectTest, AnEmptyListBecomingActiveAsksForItsFirstPage)
{
  CRecordingNews news;
  hubtest::FakeDataManager data;
  CViewData hub{nullptr, &news, &data, nullptr, nullptr, nullptr};
  CWnd host;
  {
    CIoViewTextNews view;
    view.SetViewData(&hub);
    ASSERT_TRUE(iotest::CreateIn(host, view, CRect(0, 0, 600, 400)));
    news.requests.clear();
    view.OnIoViewActive();
    ASSERT_EQ(news.requests.size(), 2u);
    EXPECT_EQ(news.requests[0].type, ENTReqTitleList);
    view.OnVDataNewsListUpdate(Titles(1, 10));
    view.OnIoViewDeactive();
    view.OnIoViewActive();
    EXPECT_EQ(news.requests.size(), 2u) << "a list that has titles does not ask again";
    view.SetViewData(nullptr);
  }
  host.DestroyWindow();
}
