// Rectangle buttons and their host window: the colour table, clicks and their answers, the capture of a
// pressed button, hover and leave, overlapping and disabled buttons, tool tips, and the two looks drawn.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "controls/custom/RectButtonWndSimpleImpl.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/TrackMouseEvent.h"
#include "tests/common/PrintCString.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

using controlstest::Move;
using controlstest::Press;
using controlstest::Release;

// The window the buttons notify: it records each notification and answers with a settable value.
class Target : public CWnd
{
public:
  // The window is destroyed here, while the object is still a complete Target and its overrides
  // are in force.
  ~Target() override
  {
    if (m_hWnd) DestroyWindow();
  }
  // Reads lParam as a button record, so whatever notifies this window has to send a
  // T_RectButtonNotify. Returning TRUE marks the notification as handled, and the value put in
  // pResult is the answer the button acts on.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
  {
    auto* nm = reinterpret_cast<T_RectButtonNotify*>(lParam);
    received.push_back(*nm);
    // State and check are read during the call because the button may change them as soon as it
    // has the answer. The stored copy of the record holds just the pointer, which would show the
    // later values.
    stateAtNotify.push_back(nm->pButton->GetState());
    checkAtNotify.push_back(nm->pButton->GetCheck());
    *pResult = answer;
    return TRUE;
  }
  // The default of 1 accepts the click; a check or radio button stays as it is on 0.
  LRESULT answer = 1;
  std::vector<T_RectButtonNotify> received;
  // Entry i here and in checkAtNotify belongs to entry i of received.
  std::vector<int> stateAtNotify;
  std::vector<BOOL> checkAtNotify;
};

// A host listing buttons made by the test, each placed at a given rectangle.
class Host : public CRectButtonWndSimpleImpl
{
public:
  // The window goes first, while the buttons still exist; the members, and with them the buttons,
  // are destroyed after this body.
  ~Host() override
  {
    if (m_hWnd) DestroyWindow();
  }
  // The order of the array is the order of precedence: where buttons overlap, the earlier one gets
  // the mouse and is painted on top. The array is emptied first, so asking again does not list a
  // button twice. It receives plain pointers, and the host stays the owner.
  void GetButtons(CRectButtonArray& arr) override
  {
    arr.RemoveAll();
    for (auto& b : buttons) arr.Add(b.get());
  }
  void RecalcLayout(BOOL bRedraw) override
  {
    ++layouts;
    lastRedrawFlag = bRedraw;
    // The loop stops at the shorter list, since a test may clear the buttons and leave their
    // rectangles behind.
    for (size_t i = 0; i < buttons.size() && i < rects.size(); ++i) buttons[i]->SetRect(rects[i], bRedraw);
  }
  void OnPaint(CDC* pDC) override
  {
    CRect client;
    GetClientRect(&client);
    // The background is filled before the base class paints the buttons; the other way round it
    // would cover them.
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    CRectButtonWndSimpleImpl::OnPaint(pDC);
  }
  // Takes ownership of the button and stores its rectangle at the same index, which Centre and
  // RecalcLayout rely on.
  CWndRectButton* Add(CWndRectButton* b, const CRect& rc)
  {
    buttons.emplace_back(b);
    rects.push_back(rc);
    b->SetRect(rc, FALSE);
    return b;
  }
  // The centre comes from the rectangle asked for, not from the one the button kept. The index
  // must be that of a button already added.
  CPoint Centre(int i) const { return rects[(size_t)i].CenterPoint(); }
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) override
  {
    if (onUpdate) onUpdate(pTarget);
  }

  std::function<void(CFrameWnd*)> onUpdate;

  std::vector<std::unique_ptr<CWndRectButton>> buttons;
  std::vector<CRect> rects;
  int layouts = 0;
  // -1 is neither TRUE nor FALSE, so a test can tell that no layout has run yet.
  BOOL lastRedrawFlag = -1;
};

class RectButtonTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(target.CreateEx(0, nullptr, L"target", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 120), nullptr, 0));
    // The host fills the target window as its child, and 4711 is the control id expected as idFrom
    // in the notifications.
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 120), &target, 4711));
  }
  CWndRectButton* AddPush(WORD id, const CRect& rc, const wchar_t* text = L"A", const wchar_t* tip = L"")
  {
    return host.Add(new CWndRectButton(&host, &target, id, CString(text), CString(tip)), rc);
  }

  // Declared before the host and so destroyed after it: the child window and its buttons are gone
  // before the window they notify.
  Target target;
  Host host;
};

// Colours ----------------------------------------------------------------------------------------

TEST_F(RectButtonTest, ColourTableDefaultsNamesAndFallbacks)
{
  CWndRectButton plain(&host, &target, 1, L"a", L"");
  CWndRectMenuButton menu(&host, &target, 2, L"m", L"", FALSE);
  // A menu button has four entries more than a plain one, for the colours of its arrow.
  EXPECT_EQ(plain.GetColors().size(), 16u);
  EXPECT_EQ(menu.GetColors().size(), 20u);
  EXPECT_EQ(plain.GetColors()[CWndRectButton::MakeColorKey(ERBC_Background, ERBS_Focus, 1)].strDesc,
            CString(L"背景中间(Focus)"));
  EXPECT_EQ(menu.GetColors()[CWndRectButton::MakeColorKey(ERBC_Text, ERBS_Disable, 1)].strDesc,
            CString(L"文字右侧(Disable)"));

  struct Case
  {
    int part, state, index;
    COLORREF expected;
  };
  // A missing key is looked up in the Normal state with the same index, then in Normal with index
  // 0. The state is given up before the index: (Border, Focus, 1) gives the normal 110 grey,
  // although (Border, Focus, 0) has a colour of its own.
  const std::vector<Case> cases = {
      {ERBC_Background, ERBS_PressSelected, 0, RGB(140, 140, 140)},
      {ERBC_Border, ERBS_Focus, 0, RGB(205, 104, 65)},
      {ERBC_Text, ERBS_PressSelected, 0, RGB(255, 0, 0)},
      {ERBC_Text, ERBS_Disable, 0, ::GetSysColor(COLOR_GRAYTEXT)},
      // no arrow colour on a plain button: (text, Normal, 1), then (text, Normal, 0), black
      {ERBC_Text, ERBS_Disable, 1, RGB(0, 0, 0)},
      // no border index 1: the border's normal colour
      {ERBC_Border, ERBS_Focus, 1, RGB(110, 110, 110)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plain.GetColor(c.part, c.state, c.index), c.expected) << c.part << "/" << c.state << "/" << c.index;

  // A part with no entry at all falls back to black, made as an entry of its own.
  EXPECT_EQ(plain.GetColor(7, ERBS_Focus, 3), RGB(0, 0, 0));
  EXPECT_EQ(plain.GetColors().size(), 17u);

  plain.SetColor(ERBC_Border, ERBS_Disable, 2, RGB(1, 2, 3), CString());
  // The key holds the part from bit 16 up, the state from bit 8 and the index in the low byte:
  // border 1, state 3 and index 2 make 0x10302. An entry set without a description is named after
  // this key in hexadecimal.
  EXPECT_EQ(plain.GetColors()[0x10302].strDesc, CString(L"颜色10302"));
  EXPECT_EQ(plain.GetColors()[0x10302].pOwner, &plain);
  // One call sets the colour for a part and index across the states. The description is made up
  // for each entry, with the name of its state added.
  plain.ApplyStateColorKeys(ERBC_Background, 2, RGB(9, 9, 9), CString());
  EXPECT_EQ(plain.GetColors()[CWndRectButton::MakeColorKey(ERBC_Background, ERBS_PressSelected, 2)].strDesc,
            CString(L"颜色2(Press/Selected)"));

  // Copying takes only the keys this button has.
  CRectButtonColorMap other = menu.GetColors();
  other[CWndRectButton::MakeColorKey(ERBC_Text, ERBS_Normal, 0)].clrColor = RGB(0, 0, 255);
  CWndRectButton copy(&host, &target, 3, L"c", L"");
  copy.CopyColors(other, FALSE);
  // Twenty entries were offered and sixteen taken, while the changed text colour did come across.
  EXPECT_EQ(copy.GetColors().size(), 16u) << "the arrow entries are not taken";
  EXPECT_EQ(copy.GetColor(ERBC_Text, ERBS_Normal, 0), RGB(0, 0, 255));
}

TEST_F(RectButtonTest, OversizedRectanglesAreEmptiedAndNotDrawn)
{
  // The limits are 2000 wide and 200 high, both still allowed. One pixel more empties the whole
  // rectangle instead of cutting it down.
  CWndRectButton* b = AddPush(1, CRect(0, 0, 2001, 20));
  EXPECT_TRUE(b->GetRect().IsRectEmpty());
  EXPECT_FALSE(IsPaintableButtonRect(CRect(0, 0, 100, 201)));
  EXPECT_TRUE(IsPaintableButtonRect(CRect(0, 0, 2000, 200)));
}

// Clicks -----------------------------------------------------------------------------------------

TEST_F(RectButtonTest, PushClickCarriesTheRecordAndComesAfterTheReleasedLook)
{
  AddPush(77, CRect(10, 10, 60, 30));
  CWndRectButton* first = AddPush(78, CRect(70, 10, 120, 30));
  // By default the button goes back to its released look before it notifies. This switch turns the
  // order round, which the recorded state of the second click shows.
  first->SetClickFirst(TRUE);
  Press(&host, host.Centre(0));
  Release(&host, host.Centre(0));
  ASSERT_EQ(target.received.size(), 1u);
  const T_RectButtonNotify& nm = target.received[0];
  EXPECT_EQ(nm.hdr.hwndFrom, host.GetSafeHwnd());
  // The header names the host window and its control id; which button was clicked is told by
  // wButtonID.
  EXPECT_EQ(nm.hdr.idFrom, 4711u);
  // The notification codes are negative while the header's field is unsigned, hence the cast
  // before comparing.
  EXPECT_EQ((int)nm.hdr.code, NM_CLICK);
  EXPECT_EQ(nm.wButtonID, 77);
  EXPECT_EQ(nm.pButton, host.buttons[0].get());
  EXPECT_EQ(nm.iParam, 0);
  EXPECT_EQ(target.stateAtNotify[0], ERBS_Normal) << "released look while the command runs";

  Press(&host, host.Centre(1));
  Release(&host, host.Centre(1));
  ASSERT_EQ(target.received.size(), 2u);
  EXPECT_EQ(target.stateAtNotify[1], ERBS_PressSelected) << "click first: sent before the redraw";

  QTest::mouseClick(host.GetWidget(), Qt::RightButton, {}, QPoint(host.Centre(0).x, host.Centre(0).y));
  ASSERT_EQ(target.received.size(), 3u);
  EXPECT_EQ((int)target.received[2].hdr.code, NM_RCLICK);
}

TEST_F(RectButtonTest, CheckAndRadioChangeOnlyOnANonZeroAnswer)
{
  // The group is a local and is gone before the fixture's host. The radio buttons take themselves
  // out of it when deleted, so they must be deleted inside this test.
  CMapPtrToWord group;
  CWndRectButton* check = AddPush(1, CRect(0, 0, 40, 20));
  check->SetKind(ERBK_Check);
  CWndRectButton* r1 = AddPush(2, CRect(50, 0, 90, 20));
  CWndRectButton* r2 = AddPush(3, CRect(100, 0, 140, 20));
  r1->SetKind(ERBK_Radio, &group);
  r2->SetKind(ERBK_Radio, &group);

  struct Case
  {
    int button;
    LRESULT answer;
    BOOL checkAfter, r1After, r2After;
    size_t notifications;
  };
  // The rows build on each other: each click starts from the checks the row before left, and the
  // notification count runs on from the start.
  const std::vector<Case> cases = {
      {0, 0, FALSE, FALSE, FALSE, 1},  // refused: the check stays off
      {0, 1, TRUE, FALSE, FALSE, 2},   // accepted: on
      {0, 1, FALSE, FALSE, FALSE, 3},  // and off again
      {1, 0, FALSE, FALSE, FALSE, 4},  // a refused radio stays off
      {1, 1, FALSE, TRUE, FALSE, 5},
      {1, 1, FALSE, TRUE, FALSE, 5},   // a checked radio button ignores clicks: nothing is sent
      {2, 1, FALSE, FALSE, TRUE, 6},   // checking one unchecks the other
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    target.answer = c.answer;
    Press(&host, host.Centre(c.button));
    Release(&host, host.Centre(c.button));
    EXPECT_EQ(check->GetCheck(), c.checkAfter) << "case " << i;
    EXPECT_EQ(r1->GetCheck(), c.r1After) << "case " << i;
    EXPECT_EQ(r2->GetCheck(), c.r2After) << "case " << i;
    EXPECT_EQ(target.received.size(), c.notifications) << "case " << i;
  }
  // Entry 1 is the first accepted click: the check was still off during the notification and went
  // on only after the answer came back.
  EXPECT_FALSE(target.checkAtNotify[1]) << "a check button toggles after the answer";
  // Deletes the buttons while the group still exists.
  host.buttons.clear();
  EXPECT_TRUE(group.IsEmpty()) << "deleted buttons leave their group";
}

TEST_F(RectButtonTest, PressDragOffReleaseGivesNoClickAndFreesTheGrab)
{
  CWndRectButton* a = AddPush(1, CRect(10, 10, 60, 30));
  CWndRectButton* b = AddPush(2, CRect(70, 10, 120, 30));
  Press(&host, host.Centre(0));
  // The press is held in two places, as the host's captured button and as the window's mouse
  // capture. Both have to be given up at the end.
  EXPECT_EQ(host.GetCapturedButton(), a);
  EXPECT_EQ(CWnd::GetCapture(), &host);
  Move(&host, host.Centre(1));
  EXPECT_EQ(a->GetState(), ERBS_PressSelected) << "a captured button stays pressed off its rectangle";
  EXPECT_EQ(b->GetState(), ERBS_Normal) << "no hover while another button holds the grab";
  // The release happens over the second button, but the grab belongs to the first. Neither of them
  // is clicked.
  Release(&host, host.Centre(1));
  EXPECT_TRUE(target.received.empty());
  EXPECT_EQ(a->GetState(), ERBS_Normal);
  EXPECT_EQ(host.GetCapturedButton(), nullptr);
  EXPECT_NE(CWnd::GetCapture(), &host);

  // Losing the grab while pressed: back to normal, no click.
  Press(&host, host.Centre(0));
  ASSERT_EQ(CWnd::GetCapture(), &host);
  ::ReleaseCapture();
  EXPECT_EQ(a->GetState(), ERBS_Normal);
  EXPECT_EQ(host.GetCapturedButton(), nullptr);
  EXPECT_TRUE(target.received.empty());
}

TEST_F(RectButtonTest, HoverMovesBetweenButtonsAndEndsWhenTheMouseLeaves)
{
  CWndRectButton* a = AddPush(1, CRect(10, 10, 60, 30));
  CWndRectButton* b = AddPush(2, CRect(70, 10, 120, 30));
  Move(&host, host.Centre(0));
  EXPECT_EQ(a->GetState(), ERBS_Focus);
  EXPECT_EQ(host.GetHoverButton(), a);
  Move(&host, host.Centre(1));
  EXPECT_EQ(a->GetState(), ERBS_Normal);
  EXPECT_EQ(b->GetState(), ERBS_Focus);
  // The hover count runs; its tick changes nothing of the buttons.
  EXPECT_TRUE(platform::FireWindowTimer(host.GetSafeHwnd(), platform::HOVER_TIMER_ID));
  EXPECT_EQ(b->GetState(), ERBS_Focus);
  // Sent by hand, as no real pointer leaves the window here. Without this message the last button
  // would stay lit, since no further move would reach the host.
  host.SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(b->GetState(), ERBS_Normal);
  EXPECT_EQ(host.GetHoverButton(), nullptr);
}

TEST_F(RectButtonTest, OverlappingAndDisabledButtons)
{
  // Button 0 lies over button 1 in their common part.
  CWndRectButton* front = AddPush(1, CRect(10, 10, 80, 40), L"");
  CWndRectButton* back = AddPush(2, CRect(50, 10, 120, 40), L"");
  back->SetColor(ERBC_Border, ERBS_Normal, 0, RGB(0, 200, 0), CString());
  front->SetColor(ERBC_Border, ERBS_Normal, 0, RGB(200, 0, 0), CString());
  const CPoint common(65, 25);
  Press(&host, common);
  Release(&host, common);
  ASSERT_EQ(target.received.size(), 1u);
  EXPECT_EQ(target.received[0].wButtonID, 1) << "the earlier button receives the mouse";

  const QImage img = host.GetWidget()->grab().toImage();
  // Column 79 is the last one of the front button, whose right edge 80 is exclusive, and it lies
  // inside the back button. The front button's red border shows there only if it was painted after
  // the back one.
  EXPECT_EQ(img.pixelColor(79, 25).rgb() & 0xFFFFFF, 0xC80000u) << "the earlier button is painted on top";

  // Disabling takes the button out of hit testing, so the same point now reaches the button
  // beneath it.
  front->EnableButton(FALSE);
  EXPECT_FALSE(front->IsEnabled());
  Press(&host, common);
  Release(&host, common);
  ASSERT_EQ(target.received.size(), 2u);
  EXPECT_EQ(target.received[1].wButtonID, 2) << "a disabled button is skipped";
  front->EnableButton(TRUE);
  EXPECT_EQ(front->GetState(), ERBS_Normal);

  CWndRectButton* separator = AddPush(3, CRect(130, 10, 132, 40));
  separator->SetKind(ERBK_Separator);
  // A separator stays disabled even when it is expressly enabled, so it can never be clicked.
  separator->EnableButton(TRUE);
  EXPECT_FALSE(separator->IsEnabled());
  EXPECT_EQ(separator->GetPreferredSize(nullptr).cx, 2);
}

TEST_F(RectButtonTest, ToolTipsComeFromTheButtonUnderThePointCutTo79Characters)
{
  const CString longTip(L'x', 100);
  AddPush(1, CRect(10, 10, 60, 30), L"a", L"");
  AddPush(2, CRect(70, 10, 120, 30), L"b", longTip.GetString());
  TOOLINFO ti = {};
  EXPECT_EQ(host.OnToolHitTest(host.Centre(0), &ti), -1) << "no tip, no tool";
  // The hit test returns the button's position in the host's list, here 1, and not its id 2. The
  // same number comes back as idFrom when the text is asked for.
  ASSERT_EQ(host.OnToolHitTest(host.Centre(1), &ti), 1);
  EXPECT_EQ(ti.hwnd, host.GetSafeHwnd());
  EXPECT_EQ(CRect(ti.rect), host.rects[1]);

  NMTTDISPINFO info = {};
  info.hdr.code = TTN_NEEDTEXTW;
  info.hdr.idFrom = 1;
  host.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  // szText holds 80 characters including the terminator, so 79 of the 100 are left.
  EXPECT_EQ(CString(info.szText), CString(L'x', 79));
  // The record still holds the long tip from the call before, so the empty text shows that an
  // unknown index clears it.
  info.hdr.idFrom = 9;  // no button there
  host.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(CString(info.szText), CString());
}

TEST_F(RectButtonTest, ResizingLaysOutWithoutRedraw)
{
  // The count restarts so that layouts from creating the window are not taken for the resize.
  host.layouts = 0;
  host.MoveWindow(0, 0, 300, 60);
  EXPECT_GE(host.layouts, 1);
  EXPECT_EQ(host.lastRedrawFlag, FALSE);
}

TEST(RectButtonHostTest, TheIdleUpdateReachesTheHostInAFrame)
{
  CFrameWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 100), nullptr, 0));
  Host host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 40), &frame, 4712));
  CWndRectButton* button = host.Add(new CWndRectButton(&host, &frame, 1, L"a", L""), CRect(0, 0, 40, 20));
  // The update changes a button, as a derived window would do to reflect its current state. The
  // target passed in has to be the frame that holds the host.
  host.onUpdate = [&](CFrameWnd* target) {
    EXPECT_EQ(target, &frame);
    button->EnableButton(FALSE);
  };
  platform::RunIdlePass();
  EXPECT_EQ(button->GetState(), ERBS_Disable) << "the derived window refreshed its buttons";
  // The child is destroyed before the frame that is its parent.
  host.DestroyWindow();
  frame.DestroyWindow();
}

TEST_F(RectButtonTest, MenuButtonArrowPartSendsParameterOne)
{
  auto* menu = static_cast<CWndRectMenuButton*>(
      host.Add(new CWndRectMenuButton(&host, &target, 9, L"菜单", L"", FALSE), CRect(10, 10, 110, 30)));
  // The arrow part is 22 wide and sits at the right end: 110 - 22 = 88.
  EXPECT_EQ(menu->GetArrowRect(), CRect(88, 10, 110, 30));
  // The arrow notifies on the press itself, before any release. iParam 1 tells it apart from an
  // ordinary click, which carries 0.
  Press(&host, CPoint(100, 20));
  ASSERT_EQ(target.received.size(), 1u);
  EXPECT_EQ(target.received[0].iParam, 1);
  EXPECT_TRUE(menu->IsArrowClicked());
  EXPECT_EQ(target.stateAtNotify[0], ERBS_PressSelected) << "shown pressed while the drop-down runs";
  Release(&host, CPoint(100, 20));
  EXPECT_EQ(menu->GetState(), ERBS_Normal);
  // Without the split flag the caption part is no button.
  Press(&host, CPoint(30, 20));
  Release(&host, CPoint(30, 20));
  EXPECT_EQ(target.received.size(), 1u);

  // Narrower than the arrow: all of it is arrow part.
  auto* narrow = static_cast<CWndRectMenuButton*>(
      host.Add(new CWndRectMenuButton(&host, &target, 10, L"", L"", TRUE), CRect(200, 10, 215, 30)));
  // The button is 15 wide and the arrow would need 22, so the arrow part stops at the button's
  // left edge instead of reaching past it.
  EXPECT_EQ(narrow->GetArrowRect(), CRect(200, 10, 215, 30));
}

// Drawing ----------------------------------------------------------------------------------------

TEST_F(RectButtonTest, BarOfBothLooksRendersItsColours)
{
  host.MoveWindow(0, 0, 400, 60);
  AddPush(1, CRect(4, 4, 64, 28), L"买入");
  CWndRectButton* pressed = AddPush(2, CRect(68, 4, 128, 28), L"卖出");
  pressed->SetKind(ERBK_Check);
  pressed->SetCheck(TRUE);
  CWndRectButton* sep = AddPush(3, CRect(132, 4, 136, 28), L"");
  sep->SetKind(ERBK_Separator);
  host.Add(new CWndRectMenuButton(&host, &target, 4, L"更多", L"", TRUE), CRect(140, 4, 220, 28));
  CWndRectButton* glyphMax = host.Add(new CWndRectButton(&host, &target, 101, L'1', L"最大化"), CRect(230, 4, 252, 26));
  CWndRectButton* glyphMin = host.Add(new CWndRectButton(&host, &target, 102, L'0', L"最小化"), CRect(230, 30, 252, 52));
  // Both background colours get the same value, which leaves a flat face. Dark pixels found on it
  // later must come from the glyph.
  for (CWndRectButton* g : {glyphMax, glyphMin}) {
    g->SetDrawStyle(1);
    g->ApplyStateColorKeys(ERBC_Background, 0, ::GetSysColor(COLOR_BTNFACE), CString());
    g->ApplyStateColorKeys(ERBC_Background, 1, ::GetSysColor(COLOR_BTNFACE), CString());
  }
  CWndRectButton* edged = AddPush(5, CRect(260, 4, 320, 28), L"撤单");
  edged->SetDrawStyle(1);
  // The pointer goes to the edged button last, since a single button can hover at a time and the
  // others have to be grabbed in their normal look.
  Move(&host, edged->GetRect().CenterPoint());
  ASSERT_EQ(edged->GetState(), ERBS_Focus);

  const QImage img = host.GetWidget()->grab().toImage();
  ASSERT_FALSE(img.isNull());
  img.save(controlstest::RenderPath("rect-buttons.png"));
  img.scaled(img.size() * 3).save(controlstest::RenderPath("rect-buttons-x3.png"));
  auto rgb = [&](int x, int y) { return img.pixelColor(x, y).rgb() & 0xFFFFFF; };
  // The numbers are the grey levels of the colour table: 0x6E is 110, the normal border. The
  // button's rows start at y = 4, so y = 5 is the first one inside the frame, and y = 12 is 8 rows
  // down, a third of the height of 24.
  EXPECT_EQ(rgb(30, 4), 0x6E6E6Eu) << "rounded frame in the border colour";
  EXPECT_EQ(rgb(20, 5), 0xBEBEBEu) << "the first row takes the middle colour";
  EXPECT_EQ(rgb(20, 12), 0xFAFAFAu) << "the edge colour a third of the way down";
  // The same row 12 shows the edge colour on an unchecked button, so the middle colour here tells
  // the checked look apart.
  EXPECT_EQ(rgb(72, 12), 0xBEBEBEu) << "checked: pressed look, all middle colour";
  // The separator covers x = 132 to 135, split into two columns on each side. The left half is 190
  // + 50 = 240, which is 0xF0, and the right half 250 - 100 = 150, which is 0x96.
  EXPECT_EQ(rgb(133, 16), 0xF0F0F0u) << "separator's left half: middle lightened by 50";
  EXPECT_EQ(rgb(135, 16), 0x969696u) << "separator's right half: edge darkened by 100";
  EXPECT_NE(rgb(260, 4), rgb(261, 16)) << "the raised edge of the hovered edged button";
  // The maximize glyph: dark ink inside the button-face button.
  bool ink = false;
  // The area searched keeps 4 pixels away from each side of the button, 230 + 4 to 252 - 4 across
  // and 4 + 4 to 26 - 4 down, so a dark frame cannot be taken for the glyph.
  for (int x = 234; x < 248; ++x)
    for (int y = 8; y < 22; ++y) ink = ink || img.pixelColor(x, y).value() < 60;
  EXPECT_TRUE(ink) << "the glyph is drawn";
}

}  // namespace
