// The keys and menus every view shares, driven through the platform's key pipeline.
#include <gtest/gtest.h>

#include <QTest>

#include "common/MenuResources.h"
#include "controls/menu/NewMenu.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "tests/ioview/IoViewStandIn.h"
#include "platform/core/Clock.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/Menu.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

// A window that counts the messages posted to it (the frame's window).
class CPostSink : public CWnd
{
public:
  CPostSink() { CreateEx(0, nullptr, L"sink", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
  {
    if (message >= WM_USER || message == WM_COMMAND) received.push_back(message == WM_COMMAND ? (UINT)wParam : message);
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
  }
  std::vector<UINT> received;
};

class CKeysFrame : public iotest::CFakeFrame
{
public:
  CWnd* GetMainFrameWnd() override { return &sink; }
  CPostSink sink;
};

// A stand-in quote report whose list order is given by the test.
class CListStandIn : public CIoViewStandIn
{
public:
  CListStandIn() : CIoViewStandIn(4) {}
  CMerch* GetNextMerch(CMerch*, BOOL bPrev) override { return bPrev ? nullptr : next; }
  CMerch* next = nullptr;
};

// A stand-in that counts the keys routed past the view's own rules.
class CKeyView : public CIoViewStandIn
{
public:
  CKeyView() : CIoViewStandIn(0) {}
  BOOL OnTestKeyDown(UINT nChar, UINT, UINT) override
  {
    routed.push_back(nChar);
    return FALSE;
  }
  std::vector<UINT> routed;
};

class IoViewKeysTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    platform::SetTickSource([this] { return tick; });
    store.Init(nullptr);
    T_ViewDataHooks hooks = hub.hub.GetHooks();
    hooks.OnMerchChangeBeing = [](IHubView*, CMerch* merch) { CIoViewBase::PushMerchHistory(merch); };
    hub.hub.SetHooks(hooks);
    CIoViewBase::ClearMerchHistory();
    view.SetViewData(&hub.hub);
    ASSERT_TRUE(iotest::CreateIn(host, view));
    view.SetIoViewManager(&container);
    container.AddIoView(&view);
  }
  void TearDown() override
  {
    CIoViewBase::SetIoViewActive(nullptr);
    CIoViewBase::ClearMerchHistory();
    platform::SetTickSource(nullptr);
  }
  void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyPress(view.GetWidget(), Qt::Key(key), mods); }
  void Release(int key) { QTest::keyRelease(view.GetWidget(), Qt::Key(key)); }
  int PriceRequests() const { return (int)hub.manager.OfType(ECTReqRealtimePrice).size(); }

  uint64_t tick = 1000000;
  CKeysFrame frame;
  iotest::CTestHub hub;
  CFaceScheme store;
  CWnd host;
  CIoViewManager container;
  CKeyView view;
};

TEST_F(IoViewKeysTest, PageDownStepsOncePer100msAndRequestsOnRelease)
{
  view.OnVDataMerchChanged(0, L"600000", hub.Merch(0, L"600000"));
  const int before = PriceRequests();
  Press(Qt::Key_PageDown);
  EXPECT_EQ(view.GetMerch(), hub.Merch(0, L"600001"));
  tick += 50;
  Press(Qt::Key_PageDown);  // too soon: dropped, neither stepped nor routed
  EXPECT_EQ(view.GetMerch(), hub.Merch(0, L"600001"));
  EXPECT_TRUE(view.routed.empty());
  // Showing the merchandise requests nothing extra beyond the stand-in's own display request.
  const int shown = PriceRequests();
  Release(Qt::Key_PageDown);
  EXPECT_EQ(PriceRequests(), shown + 1);  // the change ends once: one request round
  EXPECT_GT(shown, before);
  tick += 150;
  Press(Qt::Key_PageDown);
  EXPECT_EQ(view.GetMerch(), hub.Merch(0, L"600002"));
}

TEST_F(IoViewKeysTest, ActiveListViewStepsTheFocusedChart)
{
  CListStandIn report;
  report.SetViewData(&hub.hub);
  report.next = hub.Merch(1, L"000001");
  CIoViewBase::SetIoViewActive(&report);
  view.OnVDataMerchChanged(0, L"600000", hub.Merch(0, L"600000"));
  Press(Qt::Key_PageDown);
  EXPECT_EQ(view.GetMerch(), hub.Merch(1, L"000001"));  // the report's order, not the market's
}

TEST_F(IoViewKeysTest, BackspaceWalksTheHistory)
{
  CMerch* a = hub.Merch(0, L"600000");
  CMerch* b = hub.Merch(0, L"600001");
  CMerch* c = hub.Merch(0, L"600002");
  for (CMerch* m : {a, b, c}) CIoViewBase::PushMerchHistory(m);
  view.OnVDataMerchChanged(0, L"600002", c);
  Press(Qt::Key_Backspace);
  EXPECT_EQ(view.GetMerch(), b);
  const CArray<CMerch*, CMerch*>& history = CIoViewBase::GetMerchHistory();
  ASSERT_EQ(history.GetSize(), 2);
  EXPECT_EQ(history[0], a);
  EXPECT_EQ(history[1], b);
  EXPECT_TRUE(CIoViewBase::IsBackspace());
  Release(Qt::Key_Backspace);
  EXPECT_FALSE(CIoViewBase::IsBackspace());

  // Fewer than two entries: an ordinary key.
  CIoViewBase::ClearMerchHistory();
  CIoViewBase::PushMerchHistory(a);
  Press(Qt::Key_Backspace);
  EXPECT_EQ(view.GetMerch(), b);
  ASSERT_EQ(view.routed.size(), 1u);
  EXPECT_EQ(view.routed[0], (UINT)VK_BACK);
}

TEST_F(IoViewKeysTest, ShortcutsWithoutMerchandiseAndZoomLimits)
{
  // Ctrl+Shift+Z without a merchandise goes on as an ordinary key.
  Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(std::count(view.routed.begin(), view.routed.end(), (UINT)'Z'), 1);

  // Ctrl+Up at the largest size changes nothing and posts nothing.
  LOGFONT huge = *view.GetIoViewFont(ESFBig);
  huge.lfHeight = -500;
  view.SetIoViewFont(ESFBig, huge);
  ASSERT_FALSE(view.CanZoomInFont());
  const LONG normal = view.GetIoViewFont(ESFNormal)->lfHeight;
  Press(Qt::Key_Up, Qt::ControlModifier);
  iotest::DrainPosted();
  EXPECT_TRUE(frame.sink.received.empty());
  EXPECT_EQ(view.GetIoViewFont(ESFNormal)->lfHeight, normal);
  EXPECT_EQ(std::count(view.routed.begin(), view.routed.end(), (UINT)VK_UP), 0);  // consumed

  // Ctrl+Down zooms out and asks the frame to spread the fonts.
  Press(Qt::Key_Down, Qt::ControlModifier);
  iotest::DrainPosted();
  EXPECT_NE(view.GetIoViewFont(ESFNormal)->lfHeight, normal);
  ASSERT_EQ(frame.sink.received.size(), 1u);
  EXPECT_EQ(frame.sink.received[0], 0x504u);
}

TEST_F(IoViewKeysTest, ViewCommandsGoOnToTheFrame)
{
  for (UINT id : {33350u, 33468u, 32923u, 33020u, 34000u, 34018u}) view.SendMessage(WM_COMMAND, id, 0);
  view.SendMessage(WM_COMMAND, 35146, 0);  // the view's own: not forwarded
  iotest::DrainPosted();
  EXPECT_EQ(frame.sink.received, (std::vector<UINT>{33350u, 33468u, 32923u, 33020u, 34000u, 34018u}));
}

std::vector<std::pair<UINT, CString>> Items(CMenu& menu)
{
  std::vector<std::pair<UINT, CString>> items;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i)
  {
    CString text;
    menu.GetMenuString(i, text, MF_BYPOSITION);
    items.emplace_back(menu.GetMenuItemID(i), text);
  }
  return items;
}

TEST_F(IoViewKeysTest, DefaultMenuAndStandardEntries)
{
  CIoViewBase::RegisterDefaultMenu();
  CNewMenu menu;
  ASSERT_TRUE(menu.LoadMenu(417));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  const std::vector<std::pair<UINT, CString>> expected = {
      {(UINT)-1, L"切割"}, {34013, L"删除"}, {0, L""}, {46969, L"复制(&C)\tCtrl+C"}, {46988, L"贴上(&P)\tCtrl+V"},
      {0, L""}, {34005, L"放大 F7"}, {0, L""}, {32780, L"风格设置(&O)\tAlt+O"}};
  EXPECT_EQ(Items(*popup), expected);
  CMenu* split = popup->GetSubMenu(0);
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->GetMenuItemCount(), 4);
  EXPECT_EQ(split->GetMenuItemID(0), 34008u);

  auto ids = [](CMenu& m) {
    std::vector<UINT> out;
    for (int i = 0; i < m.GetMenuItemCount(); ++i) out.push_back(m.GetMenuItemID(i));
    return out;
  };
  auto has = [](const std::vector<UINT>& v, UINT id) { return std::find(v.begin(), v.end(), id) != v.end(); };
  {
    CNewMenu one;
    one.CreatePopupMenu();
    view.AppendIoViewMenu(&one);
    const std::vector<UINT> got = ids(one);
    EXPECT_FALSE(has(got, 34003));  // one view: no "内容切换 TAB"
    EXPECT_FALSE(has(got, 35148));  // no merchandise: no block entries
    EXPECT_TRUE(has(got, 34013));
    EXPECT_TRUE(has(got, 32779));
  }
  CKeyView second;
  container.AddIoView(&second);
  view.OnVDataMerchChanged(0, L"600000", hub.Merch(0, L"600000"));
  CNewMenu two;
  two.CreatePopupMenu();
  view.AppendIoViewMenu(&two);
  const std::vector<UINT> got = ids(two);
  EXPECT_TRUE(has(got, 34003));
  EXPECT_TRUE(has(got, 35141));
  EXPECT_TRUE(has(got, 35148));
  // 插入内容: the listed types whose command lies below 33358, in table order (the time-sharing chart, found by
  // its command only, is not offered).
  CMenu* insert = nullptr;
  for (int i = 0; i < two.GetMenuItemCount() && !insert; ++i)
  {
    CString text;
    two.GetMenuString((UINT)i, text, MF_BYPOSITION);
    if (text == L"插入内容") insert = two.GetSubMenu(i);
  }
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(ids(*insert), (std::vector<UINT>{33351, 33352, 33354, 33355, 33357}));
  container.DetachIoView(&second);

  // Block and mark entries are enabled while the view has a merchandise; no mark, no check.
  CCmdUI ui(35148, TRUE, FALSE, CString());
  view.OnUpdateMerchCmdUI(&ui);
  EXPECT_TRUE(ui.m_bEnabled);
  CCmdUI mark(46014, TRUE, FALSE, CString());
  view.OnUpdateMerchCmdUI(&mark);
  EXPECT_TRUE(mark.m_bEnabled);
  EXPECT_EQ(mark.m_nCheck, 0);
}

}  // namespace
