// The 52-week high and low board against a hub over a recording market-data manager: rows made 50 at a time,
// answers matched on block and direction, list switches, the request retries, the strip, the menu and the
// page element.

#include "ioview/boards/IoView52Weeks.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "common/MenuResources.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "model/Merch.h"
#include "model/MmiCommPlugIn.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/GridTextFit.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

// A frame whose main window is the test's host, so the board's menu has an owner.
class CWeeksFrame : public iotest::CFakeFrame
{
public:
  CWnd* GetMainFrameWnd() override { return wnd; }
  CWnd* wnd = nullptr;
};

struct CWeeksFixture
{
  CWeeksFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    frame.wnd = &host;
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> stocks;
    for (int i = 0; i < 120; ++i) stocks.push_back(CString::Formatted(L"%05d", 1 + i));
    hubtest::BuildModel(hub.m_MerchManager, {{2002, stocks}, {2003, {L"10001"}}});
    for (int i = 0; i < 120; ++i) {
      CMerch* m = nullptr;
      hub.m_MerchManager.FindMerch(stocks[i], 2002, m);
      m->m_StrName = CString::Formatted(L"股票%d", i);
      m->m_iSaveDec = 3;
      m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
      m->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
      m->m_pRealtimePrice->m_fPricePrevBalance = 10.0f;  // the reference of a market of type 0
      m->m_pRealtimePrice->m_fPriceNew = 10.5f;
      m->m_pRealtimePrice->m_fVolumeTotal = 1000.0f;
      rows.push_back(m);
    }
    view = std::make_unique<CIoView52Weeks>();
    view->SetViewData(&hub);
  }
  ~CWeeksFixture()
  {
    if (view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
    platform::SetPopupMenuHook(nullptr);
  }
  void Create(const CRect& rc = CRect(0, 0, 600, 400))
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
    reporttest::SetDarkTestFace(*view);
    view->SetIoViewColor(ESCVolumn2, RGB(250, 250, 0));
    view->SetIoViewColor(ESCGridLine, RGB(90, 0, 0));
    view->OnIoViewColorChanged();
    iotest::DrainPosted();
  }
  void Answer(int count, int block = 2002, int newHigh = 1)
  {
    CArray<CMerch*, CMerch*> list;
    for (int i = 0; i < count; ++i) list.Add(rows[i]);
    view->OnVDataBlockHLMerchsUpdate(block, newHigh, list);
  }
  // The 52-week list requests sent so far.
  std::vector<const CMmiReqBlockHLMerchs*> ListRequests() const
  {
    std::vector<const CMmiReqBlockHLMerchs*> out;
    for (const auto& r : manager.requests)
      if (auto* req = dynamic_cast<const CMmiReqBlockHLMerchs*>(r.req.get())) out.push_back(req);
    return out;
  }
  bool ListTimerRuns() const
  {
    for (const auto& t : platform::GetWindowTimers(view->GetSafeHwnd()))
      if (t.id == KTimerId52WeeksList) return true;
    return false;
  }

  CWeeksFrame frame;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CWnd host;
  std::unique_ptr<CIoView52Weeks> view;
  std::vector<CMerch*> rows;
};

TEST(Weeks52, RowsAreMadeFiftyAtATimeAndOnlyMatchingAnswersCount)
{
  CWeeksFixture f;
  f.Create();
  // Nothing is asked before the list timer's first tick.
  EXPECT_TRUE(f.ListRequests().empty());
  EXPECT_TRUE(f.view->IsWaiting());
  // An answer for the other direction changes nothing.
  f.Answer(120, 2002, 0);
  EXPECT_TRUE(f.view->GetListMerchs().empty());
  EXPECT_EQ(f.view->GetGrid().GetRowCount(), 1);
  EXPECT_TRUE(f.view->IsWaiting());
  // The tick asks for stocks, new highs, and the timer ends.
  ASSERT_TRUE(platform::FireWindowTimer(f.view->GetSafeHwnd(), KTimerId52WeeksList));
  ASSERT_EQ(f.ListRequests().size(), 1u);
  EXPECT_EQ(f.ListRequests()[0]->m_iBlockId, 2002);
  EXPECT_EQ(f.ListRequests()[0]->m_iHLKind, 1);
  EXPECT_FALSE(f.ListTimerRuns());

  f.Answer(120);
  EXPECT_FALSE(f.view->IsWaiting());
  EXPECT_FALSE(f.ListTimerRuns());
  EXPECT_EQ(f.view->GetListMerchs().size(), 120u);
  EXPECT_EQ(f.view->GetGrid().GetRowCount(), 51);
  EXPECT_EQ(f.view->GetGrid().GetItemText(1, 0), CString(L"00001"));
  EXPECT_EQ(f.view->GetGrid().GetItemText(1, 1), CString(L"股票0"));
  // Signed texts; the latest price's cell hides its sign.
  EXPECT_EQ(f.view->GetGrid().GetItemText(1, 2), CString(L"+10.500"));
  EXPECT_EQ(f.view->GetGrid().GetItemText(1, 3), CString(L"+0.500"));
  EXPECT_EQ(f.view->GetGrid().GetItemText(1, 4), CString(L"+5.00"));
  // Rows hold their merchandise; the visible rows are attended.
  EXPECT_EQ((CMerch*)f.view->GetGrid().GetItemData(50, 0), f.rows[49]);
  EXPECT_GT(f.view->GetSmartAttendMerchs().GetSize(), 0);
  EXPECT_LT(f.view->GetSmartAttendMerchs().GetSize(), 50);

  // Scrolling to the last made row adds the next page; the end adds the last 20.
  struct Step { int expectedRows; };
  for (const Step& step : {Step{101}, Step{121}, Step{121}}) {
    f.view->GetGrid().EnsureVisible(f.view->GetGrid().GetRowCount() - 1, 0);
    f.view->OnVScrolled();
    EXPECT_EQ(f.view->GetGrid().GetRowCount(), step.expectedRows);
  }
  EXPECT_EQ((CMerch*)f.view->GetGrid().GetItemData(120, 0), f.rows[119]);
}

TEST(Weeks52, SwitchingListsAsksOnceAndRepeatsAnUnansweredRequestOnce)
{
  CWeeksFixture f;
  f.Create();
  f.Answer(30);
  const size_t before = f.ListRequests().size();
  // The list shown again: nothing is sent.
  f.view->SwitchList(47055);
  EXPECT_EQ(f.ListRequests().size(), before);
  // Another list: the grid keeps only its header until the answer, and the request names block and direction.
  f.view->SwitchList(47058);
  EXPECT_EQ(f.view->GetGrid().GetRowCount(), 1);
  ASSERT_EQ(f.ListRequests().size(), before + 1);
  EXPECT_EQ(f.ListRequests().back()->m_iBlockId, 2003);
  EXPECT_EQ(f.ListRequests().back()->m_iHLKind, 0);
  EXPECT_EQ(f.view->GetSelectedList(), 3);
  EXPECT_EQ(f.view->GetGrid().GetColumnWidth(1), 150);
  // Unknown commands are ignored.
  f.view->SwitchList(47061);
  EXPECT_EQ(f.view->GetBlockId(), 2003);

  // No answer within the 3 seconds: the tick asks once more, and the timer ends there.
  const size_t sent = f.ListRequests().size();
  ASSERT_TRUE(f.ListTimerRuns());
  ASSERT_TRUE(platform::FireWindowTimer(f.view->GetSafeHwnd(), KTimerId52WeeksList));
  EXPECT_EQ(f.ListRequests().size(), sent + 1);
  EXPECT_FALSE(f.view->IsWaiting());
  EXPECT_FALSE(f.ListTimerRuns());
  // A list answered in time is not asked again by the tick.
  f.view->SwitchList(47059);
  CArray<CMerch*, CMerch*> none;
  f.view->OnVDataBlockHLMerchsUpdate(2004, 1, none);
  EXPECT_FALSE(f.ListTimerRuns());
  f.view->ForceRequestViewData();
  const size_t forced = f.ListRequests().size();
  f.view->OnVDataBlockHLMerchsUpdate(2004, 1, none);
  EXPECT_FALSE(f.ListTimerRuns());
  EXPECT_EQ(f.ListRequests().size(), forced);
  // Back to stocks: the name column narrows again.
  f.view->SwitchList(47057);
  EXPECT_EQ(f.view->GetGrid().GetColumnWidth(1), 84);
}

TEST(Weeks52, StripHeightsMenuRecordAndPageElement)
{
  CWeeksFixture f;
  f.Create();
  // The tab is the height of "测试" plus 8; the buttons reach two pixels above it.
  int textHeight = 0;
  {
    CClientDC dc(f.view.get());
    CFont* old = dc.SelectObject(f.view->GetIoViewFontObject(0));
    textHeight = dc.GetTextExtent(L"测试").cy;
    dc.SelectObject(old);
  }
  EXPECT_EQ(f.view->GetTabHeight(), textHeight + 8);
  CRect button;
  f.view->GetButton(0).GetRect(&button);
  EXPECT_EQ(button.Height(), textHeight + 10);
  EXPECT_EQ(f.view->GetButton(1).GetText(), CString(L"52周新高认股证"));

  // Menu 745: the view items, then the six lists at position 11, checked at the current list.
  RegisterMenuResource745();
  RegisterMenuResource745();  // a second registration changes nothing
  f.view->SwitchList(47059);
  UINT checkedId = 0;
  int popups = 0;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    ++popups;
    CMenu* lists = const_cast<CMenu&>(menu).GetSubMenu(11);
    EXPECT_NE(lists, nullptr);
    if (!lists) return 0;
    EXPECT_EQ(lists->GetMenuItemCount(), 6);
    for (int i = 0; i < lists->GetMenuItemCount(); ++i)
      if (lists->GetMenuState(i, MF_BYPOSITION) & MF_CHECKED) checkedId = lists->GetMenuItemID(i);
    return 0;
  });
  MSG msg{};
  msg.hwnd = f.view->GetSafeHwnd();
  msg.message = WM_RBUTTONDOWN;
  EXPECT_TRUE(f.view->PreTranslateMessage(&msg));
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(checkedId, 47059u);

  // The record 33397 makes the board.
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(K52WeeksViewCmd);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_pIoViewClass, RUNTIME_CLASS(CIoView52Weeks));
  EXPECT_EQ(CIoViewManager::GetIoViewString(f.view.get()), CString(L"IoView52Weeks"));

  // Page element: block and direction come back; the list index follows them.
  const CString xml = f.view->ToXml();
  EXPECT_NE(xml.Find(L" blockid=\"2004\" newhight=\"1\" "), -1);
  CWeeksFixture g;
  g.Create();
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  EXPECT_TRUE(g.view->FromXml(doc.RootElement()));
  EXPECT_EQ(g.view->GetBlockId(), 2004);
  EXPECT_EQ(g.view->GetNewHigh(), 1);
  EXPECT_EQ(g.view->GetSelectedList(), 4);
  TiXmlDocument def;
  def.Parse(platform::WideToUtf8(g.view->GetDefaultXML().GetString()).c_str());
  EXPECT_NE(def.RootElement(), nullptr);
}

TEST(Weeks52, ALongNameOrVolumeWidensItsColumnRatherThanLosingItsFirstCharacters)
{
  CWeeksFixture f;
  f.Create(CRect(0, 0, 800, 300));
  f.rows[0]->m_StrName = L"同舟钢铁集团控股有限公司";
  f.rows[1]->m_pRealtimePrice->m_fVolumeTotal = 9532202.0f;
  f.Answer(40);
  iotest::DrainPosted();
  for (int row : {1, 2}) ExpectRowTextsFit(f.view->GetGrid(), row);
  f.view->GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("weeks52-long-name.png")));
}

TEST(Weeks52, PictureWithTheSelectedButtonInVolume2)
{
  CWeeksFixture f;
  f.Create(CRect(0, 0, 640, 300));
  f.Answer(40);
  iotest::DrainPosted();
  const QImage image = f.view->GetWidget()->grab().toImage();
  image.save(QString::fromStdString(reporttest::PngPath("weeks52-board.png")));
  CRect button;
  f.view->GetButton(0).GetRect(&button);
  int ink = 0;
  for (int y = std::max<int>(0, button.top); y < button.bottom; ++y)
    for (int x = button.left; x < button.right; ++x)
    {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() > 200 && c.blue() < 60) ++ink;
    }
  EXPECT_GT(ink, 5);
  // The strip's bottom line is drawn in the grid-line colour.
  EXPECT_EQ(image.pixelColor(button.right + 200, f.view->GetTabRect().bottom - 1), QColor(90, 0, 0));
}

}  // namespace
