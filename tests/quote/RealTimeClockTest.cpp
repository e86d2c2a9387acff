// The clock view: its texts in several machine zones, the font height, the menu and its commands, F1, the
// element and the picture.
#include "ioview/IoViewRealTimeClock.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <ctime>
#include <string>

#include "common/XmlEnvelope.h"
#include "ioview/IoViewManager.h"
#include "ioview/TavrinView.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/TestImages.h"
#include "tests/common/TimeZoneScope.h"
#include "tests/common/WallClockScope.h"
#include "tests/quote/QuoteTestSupport.h"

namespace {

using quotetest::At;

// One instant is formatted under five machine zones, and the expected texts stay the same in each
// pass. The last argument picks the format: 1 gives date and time, 0 the time alone.
TEST(RealTimeClock, LocalTimeIsTheMarketsClockInEveryMachineZone)
{
  // 04:30 on the market's clock (UTC+8) is 20:30 UTC of the day before, on a machine in any zone.
  const CGmtTime server = At(4, 30);
  for (const char* name : {"Asia/Shanghai", "UTC", "Asia/Kolkata", "Europe/Berlin", "America/New_York"}) {
    CTimeZoneScope zone(name);
    EXPECT_EQ(CIoViewRealTimeClock::FormatServerTime(server, CIoViewRealTimeClock::EModeLocal, 1),
              CString(L"2026-03-10 04:30:00"))
        << name;
    // Standard mode is eight hours behind local mode: 04:30 minus eight hours is 20:30, so the
    // date steps back from 10 to 9 March. Only the dated format can show that step.
    EXPECT_EQ(CIoViewRealTimeClock::FormatServerTime(server, CIoViewRealTimeClock::EModeStandard, 1),
              CString(L"2026-03-09 20:30:00"))
        << name;
    EXPECT_EQ(CIoViewRealTimeClock::FormatServerTime(server, CIoViewRealTimeClock::EModeLocal, 0),
              CString(L"04:30:00"))
        << name;
    EXPECT_EQ(CIoViewRealTimeClock::FormatServerTime(server, CIoViewRealTimeClock::EModeStandard, 0),
              CString(L"20:30:00"))
        << name;
  }
}

TEST(RealTimeClock, WithoutServerTimeTheMachinesClockIsReadOnTheMarketsScale)
{
  // 2026-07-01 04:00 UTC is 12:00 on the market's clock; a summer zone of the machine changes nothing.
  CTimeZoneScope zone("Europe/Berlin");
  // The wall clock is pinned, so the expected texts don't depend on when the test runs.
  CWallClockScope wall(CGmtTime(2026, 7, 1, 4, 0, 0).GetTime());
  // A default CGmtTime means no server time is known. 04:00 UTC plus eight hours gives 12:00; a
  // result of 06:00 would mean Berlin's summer offset had leaked in.
  EXPECT_EQ(CIoViewRealTimeClock::FormatServerTime(CGmtTime(), CIoViewRealTimeClock::EModeLocal, 0),
            CString(L"12:00:00"));
  EXPECT_EQ(CIoViewRealTimeClock::FormatServerTime(CGmtTime(), CIoViewRealTimeClock::EModeStandard, 0),
            CString(L"04:00:00"));
}

TEST(RealTimeClock, FontHeights)
{
  const CString time = L"12:34:56", dateTime = L"2026-03-10 12:34:56";
  EXPECT_EQ(CIoViewRealTimeClock::ClockFontHeight(CString(), 400, 300), 0);
  // The width sets the height here: 160 pixels over 8 characters is 20 each, and 20 * 4 / 3 is 26
  // in integer arithmetic.
  EXPECT_EQ(CIoViewRealTimeClock::ClockFontHeight(time, 160, 300), 160 / 8 * 4 / 3);
  EXPECT_LT(CIoViewRealTimeClock::ClockFontHeight(dateTime, 160, 300), CIoViewRealTimeClock::ClockFontHeight(time, 160, 300));
  // By width alone this would be 400 / 8 * 4 / 3 = 66, so the window's height of 40 is the limit.
  EXPECT_EQ(CIoViewRealTimeClock::ClockFontHeight(time, 400, 40), 40);
  // Both width (666) and height (3000) would allow more; 150 is the ceiling.
  EXPECT_EQ(CIoViewRealTimeClock::ClockFontHeight(time, 4000, 3000), 150);
}

struct CClockFixture
{
  CClockFixture() { view.SetViewData(&q.hub); }
  ~CClockFixture()
  {
    // The hook's lambda captures locals of the test by reference, and they are gone before this
    // fixture, declared ahead of them, is torn down. It is cleared first so that nothing can call
    // it during the teardown.
    platform::SetPopupMenuHook(nullptr);
    // The child window goes before its parent. The handle is tested because a test may not have
    // called Create.
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create(const CRect& rc = CRect(0, 0, 400, 160))
  {
    // A failed ASSERT in this helper returns from Create only; the calling test carries on.
    ASSERT_TRUE(iotest::CreateIn(host, view, rc));
    quotetest::SetQuoteTestFace(view);
    iotest::DrainPosted();
  }

  // Members are destroyed in reverse order, so the view goes first and the hub it points to
  // outlives it. Keep the view last.
  iotest::CFakeFrame frame;
  quotetest::CQuoteHub q;
  CWnd host;
  CIoViewRealTimeClock view;
};

TEST(RealTimeClock, TimerMenuAndCommands)
{
  // On a machine that runs on UTC the view still shows the market's 14:30.
  CTimeZoneScope zone("UTC");
  CClockFixture f;
  f.Create();
  const auto timers = platform::GetWindowTimers(f.view.GetSafeHwnd());
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_EQ(timers[0].id, KTimerIdRealTimeClock);
  EXPECT_EQ(timers[0].elapse, 1000u);
  EXPECT_EQ(f.view.GetClockText(), CString(L"14:30:00"));
  f.q.hub.SetServerTimeForTest(At(14, 30) + CGmtTimeSpan(5));
  // The timer is fired by hand, so the test doesn't wait for a real second to pass.
  ASSERT_TRUE(platform::FireWindowTimer(f.view.GetSafeHwnd(), KTimerIdRealTimeClock));
  EXPECT_EQ(f.view.GetClockText(), CString(L"14:30:05"));

  // The menu: the two modes and the format sub-menu at position 2, checked from the view's state; a chosen
  // clock command comes back to the view.
  std::vector<std::wstring> items;
  // Each flag starts as the opposite of what the first menu must show, so a hook that never ran
  // can't pass.
  bool standardChecked = true, localChecked = false, timeChecked = false;
  // The hook returns this as the chosen item. It is captured by reference, so assigning it later
  // changes the next menu's choice without a new hook.
  UINT answer = KClockCmdStandard;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    items.clear();
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      CString text;
      menu.GetMenuString(i, text, MF_BYPOSITION);
      items.push_back(text.Str());
    }
    standardChecked = (menu.GetMenuState(KClockCmdStandard, MF_BYCOMMAND) & MF_CHECKED) != 0;
    localChecked = (menu.GetMenuState(KClockCmdLocal, MF_BYCOMMAND) & MF_CHECKED) != 0;
    if (CMenu* format = menu.GetSubMenu(2)) timeChecked = (format->GetMenuState(KClockCmdTime, MF_BYCOMMAND) & MF_CHECKED) != 0;
    return answer;
  });
  f.view.ShowClockMenu(CPoint(10, 10));
  ASSERT_GE(items.size(), 3u);
  EXPECT_EQ(items[0], L"标准时间");
  EXPECT_EQ(items[1], L"本地时间");
  EXPECT_EQ(items[2], L"时间格式");
  // The hook read these marks while the menu was open, before its answer took effect, so they show
  // the mode before the choice.
  EXPECT_FALSE(standardChecked);
  EXPECT_TRUE(localChecked);
  EXPECT_TRUE(timeChecked);
  // The chosen command takes effect through the message queue, so the mode is checked after
  // draining it.
  iotest::DrainPosted();
  EXPECT_EQ(f.view.GetTimeMode(), CIoViewRealTimeClock::EModeStandard);
  EXPECT_EQ(f.view.GetClockText(), CString(L"06:30:05"));
  answer = KClockCmdDateTime;
  f.view.ShowClockMenu(CPoint(10, 10));
  EXPECT_TRUE(standardChecked);
  iotest::DrainPosted();
  // Only the format changed; standard time stays, 14:30:05 less eight hours.
  EXPECT_EQ(f.view.GetClockText(), CString(L"2026-03-10 06:30:05"));
  // "本地时间" twice leaves local time shown.
  answer = KClockCmdLocal;
  f.view.ShowClockMenu(CPoint(10, 10));
  iotest::DrainPosted();
  f.view.ShowClockMenu(CPoint(10, 10));
  iotest::DrainPosted();
  EXPECT_EQ(f.view.GetTimeMode(), CIoViewRealTimeClock::EModeLocal);
  EXPECT_EQ(f.view.GetClockText(), CString(L"2026-03-10 14:30:05"));
}

TEST(RealTimeClock, OneF1PressZoomsOnce)
{
  struct CZoomFrame : iotest::CFakeFrame
  {
    // Records the window passed in, so the test can count the zooms and see which view was meant.
    BOOL ToggleMaximizeView(CWnd* pView) override
    {
      zoomed.push_back(pView);
      return TRUE;
    }
    std::vector<CWnd*> zoomed;
  } frame;
  quotetest::CQuoteHub q;
  CWnd host;
  // Without a main page view there is nothing to zoom, and the key is not taken.
  CIoViewRealTimeClock alone;
  alone.SetViewData(&q.hub);
  ASSERT_TRUE(iotest::CreateIn(host, alone, CRect(0, 0, 300, 200)));
  EXPECT_FALSE(alone.OnTestKeyDown(VK_F1, 1, 0));
  EXPECT_TRUE(frame.zoomed.empty());
  alone.DestroyWindow();
  CIoViewBase::SetDocumentViewData(&q.hub);  // a main view's container needs the document's hub
  auto* page = new CTavrinView;              // the main view deletes itself with its window
  const BOOL created = page->CreateIn(&host, 100);
  // The document's hub is static state. It is reset before the ASSERT below, so a failed creation
  // doesn't leave it pointing at this test's local hub.
  CIoViewBase::SetDocumentViewData(nullptr);
  ASSERT_TRUE(created);
  page->MoveWindow(CRect(0, 0, 400, 300));
  CIoViewRealTimeClock view;
  view.SetViewData(&q.hub);
  ASSERT_TRUE(iotest::CreateIn(*page, view, CRect(0, 0, 300, 200)));
  iotest::DrainPosted();
  EXPECT_TRUE(view.OnTestKeyDown(VK_F1, 1, 0));
  ASSERT_EQ(frame.zoomed.size(), 1u);  // every press acts: one press, one zoom
  EXPECT_EQ(frame.zoomed[0], page);
  EXPECT_TRUE(view.OnTestKeyDown(VK_F1, 1, 0));
  EXPECT_EQ(frame.zoomed.size(), 2u);
  // Home and End are taken without zooming, while a letter is left untaken; the count stays at 2.
  EXPECT_TRUE(view.OnTestKeyDown(VK_HOME, 1, 0));
  EXPECT_TRUE(view.OnTestKeyDown(VK_END, 1, 0));
  EXPECT_FALSE(view.OnTestKeyDown('A', 1, 0));
  EXPECT_EQ(frame.zoomed.size(), 2u);
  view.DestroyWindow();
  // This also takes down the page, which deletes itself, so the test neither deletes it nor uses
  // it afterwards.
  host.DestroyWindow();
}

TEST(RealTimeClock, ElementsAndDefault)
{
  CClockFixture f;
  f.Create();
  // A quote and an ampersand would break the XML if ToXml wrote them unescaped; the parsed
  // attribute must give them back unchanged.
  f.q.hsi->m_StrCode = L"A\"&B";
  f.view.OnVDataMerchChanged(2005, f.q.hsi->m_StrCode, f.q.hsi);
  const CString xml = f.view.ToXml();
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str());
  ASSERT_FALSE(doc.Error()) << platform::WideToUtf8(xml.GetString());
  TiXmlElement* element = doc.RootElement();
  EXPECT_STREQ(element->Attribute("IoViewType"), "IoViewRealTimeClock");
  EXPECT_STREQ(element->Attribute("MerchCode"), "A\"&B");
  EXPECT_TRUE(f.view.FromXml(element));
  // Only the type differs from the element accepted just above, so the refusal can rest on nothing
  // else.
  element->SetAttribute("IoViewType", "IoViewSimpleReport");
  EXPECT_FALSE(f.view.FromXml(element));

  TiXmlDocument def;
  def.Parse(platform::WideToUtf8(f.view.GetDefaultXML().GetString()).c_str());
  ASSERT_FALSE(def.Error());
  EXPECT_STREQ(def.RootElement()->Attribute("MakretId"), "-1");
  EXPECT_STREQ(def.RootElement()->Attribute("IoViewType"), "IoViewRealTimeClock");

  // The registry makes this view for its command.
  T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(33391);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->m_pIoViewClass, RUNTIME_CLASS(CIoViewRealTimeClock));
}

TEST(RealTimeClock, PictureCentredInTheTextColour)
{
  CTimeZoneScope zone("Asia/Shanghai");
  CClockFixture f;
  f.Create(CRect(0, 0, 420, 180));
  f.view.Invalidate();
  iotest::DrainPosted();
  const QImage image = f.view.GetWidget()->grab().toImage();
  // Saved ahead of the checks, so the picture can be looked at when one of them fails.
  image.save(TestImagePath("realtime-clock.png"));
  ASSERT_FALSE(image.isNull());
  const QColor background(0, 0, 0);
  for (QPoint corner : {QPoint(1, 1), QPoint(image.width() - 2, 1), QPoint(1, image.height() - 2),
                        QPoint(image.width() - 2, image.height() - 2)})
    EXPECT_EQ(image.pixelColor(corner), background) << corner.x() << "," << corner.y();
  const CRect box = f.view.GetTextRect();
  // An empty rectangle would leave the pixel loop nothing to count.
  ASSERT_FALSE(box.IsRectEmpty());
  // The middle of the 420 by 180 view is (210, 90); three pixels are allowed either way.
  EXPECT_NEAR(box.CenterPoint().x, 210, 3);
  EXPECT_NEAR(box.CenterPoint().y, 90, 3);
  int textPixels = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      if (image.pixelColor(x, y) == QColor(230, 230, 230)) ++textPixels;
  // Only exact matches count, so smoothed glyph edges are left out and the threshold is a low
  // floor.
  EXPECT_GT(textPixels, 50);
}

}  // namespace
