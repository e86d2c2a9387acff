// The multi-merchandise view: nine cells in a 3 x 3 grid, the cell type switch, the active cell's moves and
// paging nine merchandise at a time through the model's order.

#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "common/HotKey.h"
#include "controls/toolbar/TBWndSpecial.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"
#include "ioview/IoViewDuoGuTongLie.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewTrend.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"

#include <tinyxml.h>
#include "platform/gui/Keys.h"
#include "tests/chartview/ChartViewTestSupport.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/kline/KLineTestSupport.h"

namespace {

// The special tools' names are loaded as the frame loads them at its creation, before any test runs: the tool
// bars copy the table once, on first use.
class CDuoGuFeatureTable : public ::testing::Environment
{
public:
  void SetUp() override { CMainFrame::LoadSpecialTools(); }
};
const ::testing::Environment* const kDuoGuFeatureTable = ::testing::AddGlobalTestEnvironment(new CDuoGuFeatureTable);

struct CDuoGuFixture
{
  CDuoGuFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    std::vector<CString> codes;
    for (int i = 0; i < 30; i++) codes.push_back(CString::Formatted(L"6000%02d", i));
    hubtest::BuildModel(hub.m_MerchManager, {{1, codes}});
    hub.SetServerTimeForTest(CGmtTime(2026, 3, 2, 2, 0, 0));
    view.SetViewData(&hub);
    CRect rc(0, 0, 900, 600);
    host.Host().ClientToScreen(&rc);
    EXPECT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, &host.Host(), rc, 10301));
  }
  ~CDuoGuFixture()
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
  }
  CMerch* Merch(int i)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(CString::Formatted(L"6000%02d", i), 1, merch);
    return merch;
  }
  // The model index each current cell shows (-1 for none).
  std::vector<int> Shown()
  {
    CArray<CIoViewBase*, CIoViewBase*> cells;
    view.GetCurrentChildren(cells);
    std::vector<int> out;
    for (int i = 0; i < cells.GetSize(); i++) {
      CMerch* merch = cells[i]->GetMerch();
      int index = -1;
      for (int k = 0; k < 30 && merch; k++)
        if (Merch(k) == merch) index = k;
      out.push_back(index);
    }
    return out;
  }
  static std::vector<int> Run(int first)
  {
    std::vector<int> out;
    for (int i = 0; i < 9; i++) out.push_back(first + i);
    return out;
  }
  void PressF5()
  {
    MSG msg{};
    msg.hwnd = view.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F5;
    EXPECT_TRUE(view.PreTranslateMessage(&msg));
  }

  charttest::CShippedFormulas formulas;
  hubtest::FakeDataManager manager;
  CViewData hub;
  charttest::CChartHost host;
  CIoViewDuoGuTongLie view;
};

// The frame as the multi-merchandise view sees it: a window that takes the wizard choices passed on (and frees
// them), the active views and the merchandise handed to it.
class CDuoGuFrameSink : public CWnd
{
public:
  CDuoGuFrameSink()
  {
    AddMessageHandler(UM_KEYBOARD_WIZARD_CHOICE, [this](WPARAM w, LPARAM) {
      std::unique_ptr<CHotKey> key(reinterpret_cast<CHotKey*>(w));
      received.push_back(key ? key->m_eHotKeyType : -1);
      return (LRESULT)0;
    });
  }
  std::vector<int> received;
};

struct CDuoGuFrame : public IIoViewMainFrame
{
  explicit CDuoGuFrame(CWnd& host) : before(GetIoViewMainFrame())
  {
    SetIoViewMainFrame(this);
    CRect rc(0, 0, 10, 10);
    host.ClientToScreen(&rc);
    sink.Create(&host, rc, 10399, WS_CHILD);
  }
  ~CDuoGuFrame() override
  {
    SetIoViewMainFrame(before);
    if (sink.GetSafeHwnd()) sink.DestroyWindow();
  }
  int NextViewId() override { return ++lastId; }
  CWnd* GetMainFrameWnd() override { return &sink; }
  CIoViewBase* GetActiveIoView() override { return active; }
  BOOL ChangeActiveViewMerch(int iMarketId, const CString& StrCode, int iViewCmd) override
  {
    handed.push_back({iMarketId, StrCode, iViewCmd});
    return TRUE;
  }
  void RegisterActiveMultiView(CIoViewBase* pView, BOOL bOn) override
  {
    if (bOn)
      multi = pView;
    else if (multi == pView)
      multi = nullptr;
  }
  struct T_Handed
  {
    int market;
    CString code;
    int cmd;
  };
  IIoViewMainFrame* before;
  int lastId = 700;
  CDuoGuFrameSink sink;
  CIoViewBase* active = nullptr;
  CIoViewBase* multi = nullptr;
  std::vector<T_Handed> handed;
};

CHotKey* DuoGuKey(int type, const wchar_t* param, int market = 1)
{
  auto* key = new CHotKey;
  key->m_eHotKeyType = type;
  key->m_StrParam1 = param;
  key->m_iParam1 = market;
  return key;
}

// A K-line view beside the grid, bound to the same hub.
struct CDuoGuSourceKLine
{
  CDuoGuSourceKLine(CDuoGuFixture& f, CMerch* merch)
  {
    view.SetViewData(&f.hub);
    CRect rc(0, 0, 600, 400);
    f.host.Host().ClientToScreen(&rc);
    EXPECT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, &f.host.Host(), rc, 10302));
    view.OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
  }
  ~CDuoGuSourceKLine()
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
  }
  CIoViewKLine view;
};

// A list view whose order is a plain list of merchandise (no ring): the global active list view while it lives.
class CDuoGuOrder : public iotest::CTestView
{
public:
  CDuoGuOrder(CDuoGuFixture& f, int count)
  {
    for (int i = 0; i < count; i++) order.push_back(f.Merch(i));
    CRect rc(0, 0, 50, 50);
    f.host.Host().ClientToScreen(&rc);
    EXPECT_TRUE(Create(WS_CHILD, &f.host.Host(), rc, 10303));
    SetIoViewActive(this);
  }
  ~CDuoGuOrder() override
  {
    SetIoViewActive(nullptr);
    if (GetSafeHwnd()) DestroyWindow();
  }
  CMerch* GetNextMerch(CMerch* pMerch, BOOL bPrev) override
  {
    const auto it = std::find(order.begin(), order.end(), pMerch);
    if (it == order.end()) return nullptr;
    if (bPrev) return it == order.begin() ? nullptr : *(it - 1);
    return it + 1 == order.end() ? nullptr : *(it + 1);
  }
  std::vector<CMerch*> order;
};

bool DuoGuShows(const CIoViewKLine* view, const wchar_t* name)
{
  CStringArray names;
  view->GetShownIndexNames(names);
  for (int i = 0; i < names.GetSize(); i++)
    if (names[i] == name) return true;
  return false;
}

}  // namespace

TEST(DuoGuTongLieTest, CellsFillTheClientInThreeRowsAndColumns)
{
  struct Case
  {
    CRect client;
    int cell;
    CRect expected;
  };
  const Case cases[] = {
      {CRect(0, 0, 900, 600), 0, CRect(0, 0, 299, 199)},
      {CRect(0, 0, 900, 600), 4, CRect(300, 200, 599, 399)},
      {CRect(0, 0, 900, 600), 8, CRect(600, 400, 899, 600)},
      // Rests of the division go to the last row and column.
      {CRect(0, 0, 302, 101), 2, CRect(200, 0, 301, 32)},
      {CRect(0, 0, 302, 101), 6, CRect(0, 66, 99, 101)},
  };
  for (const Case& c : cases) {
    CRect cells[CIoViewDuoGuTongLie::KCellCount];
    CIoViewDuoGuTongLie::LayoutCells(c.client, cells);
    EXPECT_EQ(cells[c.cell], c.expected) << c.client.Width() << "x" << c.client.Height() << " cell " << c.cell;
  }
}

TEST(DuoGuTongLieTest, NewViewShowsNineTimeSharingCellsLaidOut)
{
  CDuoGuFixture f;
  EXPECT_EQ(f.view.GetChildType(), CIoViewDuoGuTongLie::KChildTrend);
  CArray<CIoViewBase*, CIoViewBase*> cells;
  f.view.GetCurrentChildren(cells);
  ASSERT_EQ(cells.GetSize(), 9);
  CRect rc;
  for (int i = 0; i < 9; i++) {
    EXPECT_TRUE(dynamic_cast<CIoViewTrend*>(cells[i]) != nullptr);
    EXPECT_TRUE(cells[i]->IsWindowVisible());
    EXPECT_FALSE(f.view.GetKLineCell(i)->IsWindowVisible());
    EXPECT_EQ(cells[i]->GetDlgCtrlID(), 1024 + i);
    EXPECT_EQ(f.view.GetKLineCell(i)->GetDlgCtrlID(), 768 + i);
  }
  cells[4]->GetWindowRect(&rc);
  f.view.ScreenToClient(&rc);
  EXPECT_EQ(rc, CRect(300, 200, 599, 399));
}

TEST(DuoGuTongLieTest, FillsNineConsecutiveMerchsAndActivatesACellAlreadyShowingOne)
{
  CDuoGuFixture f;
  f.view.ShowMerchList(f.Merch(3));
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(3));
  EXPECT_EQ(f.view.GetActiveChild(), 0);
  EXPECT_EQ(f.view.GetFirstMerch(), f.Merch(3));
  // A merchandise a cell already shows only moves the active cell there.
  f.view.ShowMerchList(f.Merch(7));
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(3));
  EXPECT_EQ(f.view.GetActiveChild(), 4);
  // The view answers with the active cell's merchandise.
  EXPECT_EQ(f.view.GetMerch(), f.Merch(7));
  EXPECT_EQ(f.view.GetActiveSubIoView(), f.view.GetTrendCell(4));
  // The model's order goes on from its start after its end.
  f.view.ShowMerchList(f.Merch(26));
  EXPECT_EQ(f.Shown(), (std::vector<int>{26, 27, 28, 29, 0, 1, 2, 3, 4}));
}

TEST(DuoGuTongLieTest, F5TwiceGivesBackTheSameCellsWithTheirMerchs)
{
  CDuoGuFixture f;
  f.view.ShowMerchList(f.Merch(10));
  f.PressF5();
  EXPECT_EQ(f.view.GetChildType(), CIoViewDuoGuTongLie::KChildKLine);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(10));
  for (int i = 0; i < 9; i++) {
    EXPECT_TRUE(f.view.GetKLineCell(i)->IsWindowVisible());
    EXPECT_FALSE(f.view.GetTrendCell(i)->IsWindowVisible());
  }
  f.PressF5();
  EXPECT_EQ(f.view.GetChildType(), CIoViewDuoGuTongLie::KChildTrend);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(10));
  // Any other command than the K-line's counts as time-sharing cells.
  f.view.SetChildType(12345, FALSE);
  EXPECT_EQ(f.view.GetChildType(), CIoViewDuoGuTongLie::KChildTrend);
}

TEST(DuoGuTongLieTest, LeftAndRightWrapAcrossRowsAndTheGrid)
{
  CDuoGuFixture f;
  struct Case
  {
    int from;
    UINT key;
    int to;
  };
  const Case cases[] = {
      {0, VK_LEFT, 8}, {8, VK_RIGHT, 0}, {3, VK_LEFT, 2}, {2, VK_RIGHT, 3},
      {4, VK_LEFT, 3}, {4, VK_RIGHT, 5}, {6, VK_LEFT, 5}, {5, VK_RIGHT, 6},
  };
  for (const Case& c : cases) {
    f.view.SetActiveChild(c.from);
    f.view.OnKeyDown(c.key, 1, 0);
    EXPECT_EQ(f.view.GetActiveChild(), c.to) << "from " << c.from << " key " << c.key;
  }
  // Cells outside the grid are ignored.
  f.view.SetActiveChild(9);
  f.view.SetActiveChild(-1);
  EXPECT_EQ(f.view.GetActiveChild(), 6);
}

TEST(DuoGuTongLieTest, PagesNineAtATimeThroughTheOrder)
{
  CDuoGuFixture f;
  f.view.ShowMerchList(f.Merch(9));
  f.view.OnKeyDown(VK_NEXT, 1, 0);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(18));
  // One wheel notch forward: the nine before the first cell.
  f.view.OnMouseWheel(0, 120, CPoint(0, 0));
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(9));
  f.view.OnKeyDown(VK_PRIOR, 1, 0);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(0));
  // The model's order is a ring: before the start comes its last page, after the end its first.
  f.view.PageMerchs(1);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(21));
  f.view.PageMerchs(-1);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(0));
  // Two notches forward go two pages; no notch does nothing.
  f.view.OnMouseWheel(0, 240, CPoint(0, 0));
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(12));
  f.view.OnMouseWheel(0, 60, CPoint(0, 0));
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(12));
  // Over a cell's chart the wheel still pages: the small chart leaves it to the view around it.
  CArray<CIoViewBase*, CIoViewBase*> cells;
  f.view.GetCurrentChildren(cells);
  ASSERT_GT(cells.GetSize(), 0);
  klinetest::Wheel(cells[0]->GetWidget(), QPoint(20, 20), 120);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(3));
}

TEST(DuoGuTongLieTest, FollowsTheActiveListsOrderAndWrapsWhereItEndsInsideAPage)
{
  CDuoGuFixture f;
  CDuoGuOrder list(f, 20);
  f.view.ShowMerchList(f.Merch(0));
  f.view.OnKeyDown(VK_NEXT, 1, 0);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(9));
  // Nine further would pass the end (and nine back the start): nothing changes.
  f.view.OnKeyDown(VK_NEXT, 1, 0);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(9));
  // The list ends inside the page: the rest goes on from its start.
  f.view.ShowMerchList(f.Merch(19));
  EXPECT_EQ(f.Shown(), (std::vector<int>{19, 0, 1, 2, 3, 4, 5, 6, 7}));
  f.view.OnKeyDown(VK_PRIOR, 1, 0);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(10));
  f.view.OnKeyDown(VK_PRIOR, 1, 0);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(1));
  f.view.OnKeyDown(VK_PRIOR, 1, 0);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(1));
  // A list shorter than a page repeats from its start.
  CDuoGuFixture g;
  CDuoGuOrder shortList(g, 4);
  g.view.ShowMerchList(g.Merch(2));
  EXPECT_EQ(g.Shown(), (std::vector<int>{2, 3, 0, 1, 2, 3, 0, 1, 2}));
}

TEST(DuoGuTongLieTest, GridLinesLieInTheGapsBetweenTheCells)
{
  CDuoGuFixture f;
  for (int i = 0; i < 9; i++) klinetest::PutCache(f.Merch(i), EKTBDay, klinetest::DayBars(120, 5.0f + i));
  f.view.SetIoViewColor(ESCChartAxisLine, RGB(200, 0, 0));
  f.view.ShowMerchList(f.Merch(0));
  f.view.SetChildType(CIoViewDuoGuTongLie::KChildKLine, TRUE);
  for (int i = 0; i < 9; i++) {
    f.view.GetKLineCell(i)->SetRedrawFlags(CIoViewChart::KRedrawAll);
    f.view.GetKLineCell(i)->DrawChart();
  }
  charttest::Drain();
  const QImage picture = f.view.GetWidget()->grab().toImage();
  charttest::SavePng(picture, "duogutonglie_kline.png");
  // The grid lines lie in the one-pixel gaps between the cells.
  EXPECT_EQ(picture.pixelColor(299, 100).red(), 200);
  EXPECT_EQ(picture.pixelColor(450, 199).red(), 200);
}

TEST(DuoGuTongLieTest, WizardChoicesAreTakenOrPassedOnToTheFrame)
{
  struct T_Case
  {
    const char* what;
    bool klineCells;
    int type;
    const wchar_t* param;
    LRESULT result;
    bool passedOn;
  };
  const T_Case cases[] = {
      {"merchandise", false, CHotKey::EHKTMerch, L"600020", 1, false},
      {"unknown merchandise", false, CHotKey::EHKTMerch, L"999999", 0, false},
      {"block", false, CHotKey::EHKTBlock, L"自选股", 0, true},
      {"shortcut", true, CHotKey::EHKTShortCut, L"61", 0, true},
      {"indicator on time-sharing cells", false, CHotKey::EHKTIndex, L"KDJ", 0, true},
      {"indicator on K-line cells", true, CHotKey::EHKTIndex, L"KDJ", 1, false},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.what);
    CDuoGuFixture f;
    CDuoGuFrame frame(f.host.Host());
    f.view.ShowMerchList(f.Merch(0));
    if (c.klineCells) f.view.SetChildType(CIoViewDuoGuTongLie::KChildKLine, TRUE);
    f.view.SetActiveChild(4);
    const std::vector<int> before = f.Shown();
    const LRESULT result =
        f.view.SendMessage(UM_KEYBOARD_WIZARD_CHOICE, reinterpret_cast<WPARAM>(DuoGuKey(c.type, c.param)), 0);
    charttest::Drain();
    EXPECT_EQ(result, c.result);
    // A record passed on reaches the frame whole (which frees it); one taken here never does.
    EXPECT_EQ(frame.sink.received, c.passedOn ? std::vector<int>{c.type} : std::vector<int>{});
    EXPECT_EQ(frame.multi, c.passedOn ? nullptr : &f.view);
    std::vector<int> expected = before;
    if (c.type == CHotKey::EHKTMerch && c.result == 1) expected[4] = 20;
    EXPECT_EQ(f.Shown(), expected);
    if (c.type == CHotKey::EHKTIndex && c.klineCells) {
      for (int i = 0; i < 9; i++) EXPECT_TRUE(DuoGuShows(f.view.GetKLineCell(i), L"KDJ")) << i;
    }
  }
  // No record: nothing.
  CDuoGuFixture f;
  EXPECT_EQ(f.view.SendMessage(UM_KEYBOARD_WIZARD_CHOICE, 0, 0), 0);
}

TEST(DuoGuTongLieTest, TakesOverAKLineViewsMerchPeriodAndIndicators)
{
  CDuoGuFixture f;
  for (int i = 0; i < 12; i++) klinetest::PutCache(f.Merch(i), EKTBDay, klinetest::DayBars(200, 5.0f + i));
  CDuoGuSourceKLine source(f, f.Merch(3));
  source.view.SetIntervalAll(ENTIWeek);
  ASSERT_EQ(source.view.ShowIndexByName(L"MACD", false, false), 1);
  f.view.SyncFromView(&source.view);
  EXPECT_EQ(f.view.GetChildType(), CIoViewDuoGuTongLie::KChildKLine);
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(3));
  for (int i = 0; i < 9; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.view.GetKLineCell(i)->GetMainInterval(), ENTIWeek);
    EXPECT_TRUE(DuoGuShows(f.view.GetKLineCell(i), L"MACD"));
    EXPECT_TRUE(f.view.GetKLineCell(i)->IsWindowVisible());
    EXPECT_FALSE(f.view.GetTrendCell(i)->IsWindowVisible());
  }
  // From another grid the cells take the other kind; from nothing, time-sharing cells and no change.
  CDuoGuFixture other;
  other.view.SyncFromView(&f.view);
  EXPECT_EQ(other.view.GetChildType(), CIoViewDuoGuTongLie::KChildTrend);
  other.view.SyncFromView(nullptr);
  EXPECT_EQ(other.view.GetChildType(), CIoViewDuoGuTongLie::KChildTrend);
}

TEST(DuoGuTongLieTest, OpeningTheActiveCellHandsItsMerchAndSettingsToTheFrame)
{
  CDuoGuFixture f;
  CDuoGuFrame frame(f.host.Host());
  for (int i = 0; i < 12; i++) klinetest::PutCache(f.Merch(i), EKTBDay, klinetest::DayBars(200, 5.0f + i));
  f.view.ShowMerchList(f.Merch(0));
  // Time-sharing cells: the merchandise goes to the time-sharing chart.
  f.view.SetActiveChild(2);
  f.view.OpenActiveChild();
  ASSERT_EQ(frame.handed.size(), 1u);
  EXPECT_EQ(frame.handed[0].code, CString(L"600002"));
  EXPECT_EQ(frame.handed[0].market, 1);
  EXPECT_EQ(frame.handed[0].cmd, CIoViewDuoGuTongLie::KChildTrend);

  // K-line cells at the week with KDJ: the active K-line view takes both.
  f.view.SetChildType(CIoViewDuoGuTongLie::KChildKLine, TRUE);
  CIoViewKLine* cell = f.view.GetKLineCell(2);
  cell->SetIntervalAll(ENTIWeek);
  ASSERT_EQ(cell->ShowIndexByName(L"KDJ", false, false), 1);
  CDuoGuSourceKLine target(f, f.Merch(7));
  frame.active = &target.view;
  // Enter in the grid is the same as the call.
  MSG msg{};
  msg.hwnd = f.view.GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_RETURN;
  EXPECT_TRUE(f.view.PreTranslateMessage(&msg));
  ASSERT_EQ(frame.handed.size(), 2u);
  EXPECT_EQ(frame.handed[1].cmd, CIoViewDuoGuTongLie::KChildKLine);
  EXPECT_EQ(target.view.GetMainInterval(), ENTIWeek);
  EXPECT_TRUE(DuoGuShows(&target.view, L"KDJ"));

  // A double click on another cell makes it active and opens it.
  msg.hwnd = f.view.GetKLineCell(6)->GetSafeHwnd();
  msg.message = WM_LBUTTONDBLCLK;
  EXPECT_TRUE(f.view.PreTranslateMessage(&msg));
  EXPECT_EQ(f.view.GetActiveChild(), 6);
  ASSERT_EQ(frame.handed.size(), 3u);
  EXPECT_EQ(frame.handed[2].code, CString(L"600006"));
}

TEST(DuoGuTongLieTest, KeysReachTheGridWhileACellHasTheFocus)
{
  CDuoGuFixture f;
  f.view.ShowMerchList(f.Merch(0));
  MSG msg{};
  msg.hwnd = f.view.GetTrendCell(0)->GetSafeHwnd();
  msg.message = WM_KEYDOWN;
  msg.wParam = VK_NEXT;
  EXPECT_TRUE(f.view.PreTranslateMessage(&msg));
  EXPECT_EQ(f.Shown(), CDuoGuFixture::Run(9));
  msg.wParam = VK_LEFT;
  EXPECT_TRUE(f.view.PreTranslateMessage(&msg));
  EXPECT_EQ(f.view.GetActiveChild(), 8);
  // A click in a cell activates it and goes on to the cell.
  msg.hwnd = f.view.GetTrendCell(3)->GetSafeHwnd();
  msg.message = WM_LBUTTONDOWN;
  msg.wParam = 0;
  EXPECT_FALSE(f.view.PreTranslateMessage(&msg));
  EXPECT_EQ(f.view.GetActiveChild(), 3);
}

TEST(DuoGuTongLieTest, PageElementWritesTheCodeEscapedAndReadsBackOnlyAsThisView)
{
  CDuoGuFixture f;
  CMerch* odd = f.Merch(5);
  odd->m_StrCode = L"60<\"05";
  f.view.ShowMerchList(odd);
  f.view.OnVDataMerchChanged(odd->m_iMarketId, odd->m_StrCode, odd);
  const CString xml = f.view.ToXml();
  EXPECT_NE(xml.Find(L"MerchCode=\"60&lt;&quot;05\""), -1) << platform::WideToUtf8(xml.GetString());
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  EXPECT_STREQ(doc.RootElement()->Attribute("MerchCode"), "60<\"05");
  EXPECT_TRUE(f.view.FromXml(doc.RootElement()));
  doc.RootElement()->SetAttribute("IoViewType", "IoViewKLine");
  EXPECT_FALSE(f.view.FromXml(doc.RootElement()));
}

// Colours that tell the candles and the axis labels apart.
void PaintDuoGuFace(CDuoGuFixture& f)
{
  for (int key = 0; key < ESCCount; key++) f.view.SetIoViewColor(key, RGB(90, 90, 110));
  f.view.SetIoViewColor(ESCBackground, RGB(0, 0, 0));
  f.view.SetIoViewColor(ESCText, RGB(192, 192, 192));
  f.view.SetIoViewColor(ESCChartAxisLine, RGB(160, 0, 0));
  f.view.SetIoViewColor(ESCKLineRise, RGB(255, 60, 60));
  f.view.SetIoViewColor(ESCKLineFall, RGB(60, 255, 60));
  f.view.CopyFaceToChildren();
}

// Every K-line cell drawn afresh (twice: the first drawing fits the price axes to their labels), then the view's
// picture.
QImage DrawDuoGuCells(CDuoGuFixture& f)
{
  for (int pass = 0; pass < 2; pass++) {
    for (int i = 0; i < 9; i++) {
      f.view.GetKLineCell(i)->SetRedrawFlags(CIoViewChart::KRedrawAll);
      f.view.GetKLineCell(i)->DrawChart();
    }
    charttest::Drain();
  }
  return f.view.GetWidget()->grab().toImage();
}

TEST(DuoGuTongLieTest, RendersNineKLineCharts)
{
  CDuoGuFixture f;
  PaintDuoGuFace(f);
  for (int i = 0; i < 9; i++) klinetest::PutCache(f.Merch(i), EKTBDay, klinetest::DayBars(120, 5.0f + i));
  f.view.ShowMerchList(f.Merch(0));
  f.view.SetChildType(CIoViewDuoGuTongLie::KChildKLine, TRUE);
  charttest::Drain();
  f.view.OnTimer(CIoViewDuoGuTongLie::KTimerSubRegion);
  const QImage klines = DrawDuoGuCells(f);
  charttest::SavePng(klines, "duogutonglie_kline_cells.png");
  // Every cell holds candles in the rise or fall colour.
  CRect cells[9];
  CRect rc;
  f.view.GetClientRect(&rc);
  CIoViewDuoGuTongLie::LayoutCells(rc, cells);
  for (int i = 0; i < 9; i++) {
    int coloured = 0;
    for (int y = cells[i].top; y < cells[i].bottom; y++)
      for (int x = cells[i].left; x < cells[i].right; x++) {
        const QColor c = klines.pixelColor(x, y);
        if ((c.red() == 255 && c.green() == 60) || (c.red() == 60 && c.green() == 255)) coloured++;
      }
    EXPECT_GT(coloured, 50) << i;
  }
  // The price labels right of each cell's main chart stand apart: no band of inked rows there is taller than one
  // line of text (labels drawn over each other make taller bands).
  for (int i = 0; i < 9; i++) {
    CIoViewKLine* cell = f.view.GetKLineCell(i);
    const CRect plot = cell->GetMainRegion()->GetPlotRect();
    CRect client;
    cell->GetClientRect(&client);
    const int line = 16;
    int band = 0, tallest = 0;
    for (int y = plot.top - 6; y <= plot.bottom + 6; y++) {
      bool inked = false;
      for (int x = cell->GetMainRegion()->GetRect().right + 2; x < client.right - 2 && !inked; x++) {
        const QColor c = klines.pixelColor(cells[i].left + x, cells[i].top + y);
        inked = c.red() > 100 && c.green() < 60 && c.blue() < 60;
      }
      band = inked ? band + 1 : 0;
      tallest = std::max(tallest, band);
    }
    EXPECT_GT(tallest, 0) << i;
    EXPECT_LE(tallest, line) << i;
  }
  // The room the value strip leaves beside and below itself, above the plot, shows the chart's background: no
  // white band where the strip lay before it was fitted.
  for (int i = 0; i < 9; i++) {
    CIoViewKLine* cell = f.view.GetKLineCell(i);
    CRect strip;
    cell->GetNodeInfoGrid().GetWindowRect(&strip);
    cell->ScreenToClient(&strip);
    CRect client;
    cell->GetClientRect(&client);
    const int plotTop = cell->GetMainRegion()->GetPlotRect().top;
    int white = 0;
    for (int y = strip.top; y < plotTop; y++)
      for (int x = client.left + 1; x < client.right - 1; x++)
        if (!strip.PtInRect(CPoint(x, y)) && klines.pixel(cells[i].left + x, cells[i].top + y) == qRgb(255, 255, 255))
          white++;
    EXPECT_EQ(white, 0) << i;
  }
}

TEST(DuoGuTongLieTest, KLineCellsGetTheSubChartOfTheFeatureTableOnce)
{
  CDuoGuFixture f;
  ASSERT_EQ(GetFeatureString(35111), CString(L"个股操盘"));
  for (int i = 0; i < 9; i++) klinetest::PutCache(f.Merch(i), EKTBDay, klinetest::DayBars(120, 5.0f + i));
  f.view.ShowMerchList(f.Merch(0));
  f.view.SetChildType(CIoViewDuoGuTongLie::KChildKLine, TRUE);
  charttest::Drain();
  auto subCounts = [&] {
    std::vector<INT_PTR> out;
    for (int i = 0; i < 9; i++) out.push_back(f.view.GetKLineCell(i)->GetSubRegions().GetSize());
    return out;
  };
  // The small charts start with their bars and MA alone; timer 1116 (which may have fired while the events were
  // drained) gives each one sub-chart with the indicator of the feature table, once.
  f.view.OnTimer(CIoViewDuoGuTongLie::KTimerSubRegion);
  const std::vector<INT_PTR> after = subCounts();
  EXPECT_EQ(after, std::vector<INT_PTR>(9, 1));
  for (int i = 0; i < 9; i++) {
    CIoViewKLine* cell = f.view.GetKLineCell(i);
    CStringArray names;
    cell->GetRegionIndexNames(cell->GetSubRegions()[0].m_pSubRegionMain, names);
    EXPECT_TRUE(names.GetSize() == 1 && names[0] == L"个股操盘") << i;
    EXPECT_TRUE(DuoGuShows(cell, L"MA")) << i;
    EXPECT_FALSE(DuoGuShows(cell, L"RSI")) << i;
    EXPECT_FALSE(DuoGuShows(cell, L"VOL")) << i;
  }
  f.view.OnTimer(CIoViewDuoGuTongLie::KTimerSubRegion);
  EXPECT_EQ(subCounts(), after);
}

// Cells about 90 pixels high get their sub-chart too (an interactive add would refuse one under 50 pixels):
// timer 1116 adds it as a restored one, a third of the main region high, and they show no value strip over the bars.
TEST(DuoGuTongLieTest, SmallKLineCellsGetTheirSubChart)
{
  CDuoGuFixture f;
  PaintDuoGuFace(f);
  f.view.MoveWindow(0, 0, 900, 272);
  for (int i = 0; i < 9; i++) klinetest::PutCache(f.Merch(i), EKTBDay, klinetest::DayBars(120, 5.0f + i));
  f.view.ShowMerchList(f.Merch(0));
  f.view.SetChildType(CIoViewDuoGuTongLie::KChildKLine, TRUE);
  charttest::Drain();
  f.view.OnTimer(CIoViewDuoGuTongLie::KTimerSubRegion);
  const QImage picture = DrawDuoGuCells(f);
  charttest::SavePng(picture, "duogutonglie_small_kline_cells.png");
  for (int i = 0; i < 9; i++) {
    CIoViewKLine* cell = f.view.GetKLineCell(i);
    ASSERT_EQ(cell->GetSubRegions().GetSize(), 1) << i;
    // A third of the main region as it was before the add: the main region keeps at least twice the sub-chart.
    const int sub = cell->GetSubRegions()[0].m_pSubRegionMain->GetRect().Height();
    EXPECT_GE(sub, 3) << i;
    EXPECT_LE(sub, 120) << i;
    EXPECT_LE(2 * sub, cell->GetMainRegion()->GetRect().Height() + 2) << i;
    EXPECT_FALSE(cell->GetNodeInfoGrid().IsWindowVisible()) << i;
  }
}
