// The tool bar framework: mouse routing of the bar base, button clicks and their answers through the
// notify window's reflection, the one-row layout and background of the view tool bar base, the colour
// settings file, the menu buttons and the colour dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/MainFrameMenu.h"
#include "controls/menu/NewMenu.h"
#include "controls/toolbar/DlgTBWndColor.h"
#include "controls/toolbar/TBMenuButton.h"
#include "controls/toolbar/TBWnd2.h"
#include "controls/toolbar/TBWndColorSetting.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/GdiPlus.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/WinApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

using controlstest::Move;
using controlstest::Press;
using controlstest::Release;
using guitest::ProcessUntil;

// One row of the list given to MakeBar; TestBar::InitButtons turns each row into a CTBWndButton
// and keeps the order, so a row's place in the list is the index for At and Centre.
struct ButtonSpec
{
  WORD id;
  int style;  // E_TBButtonStyle
  const wchar_t* caption;
};

// A view tool bar with buttons from a list; it answers clicks with a settable value and counts its
// command updates.
class TestBar : public CTBWnd2
{
public:
  // The list is taken by value and moved into m_specs, so a braced temporary is fine. Tests call
  // At(i) straight after MakeBar, which means InitButtons must have run by the time CreateEx
  // returns.
  TestBar(CWnd* notify, std::vector<ButtonSpec> specs) : CTBWnd2(notify, 0x541), m_specs(std::move(specs)) {}

  void InitButtons() override
  {
    for (const ButtonSpec& s : m_specs) {
      auto* b = new CTBWndButton(this, m_pNotifyWnd, s.id, CString(s.caption), CString(s.caption));
      // Radio buttons share the bar's one group object, which is what lets a click on one uncheck
      // the others; other styles get null.
      b->SetStyle(s.style, s.style == ETBT_Radio ? &m_radioGroup : nullptr);
      m_arrButtons.Add(b);
    }
  }
  LRESULT OnButtonClick(NMHDR* header) override
  {
    // The header is the leading part of T_TBWndNotify, so the pointer is cast back to reach the
    // button data. pButton is dereferenced below, so a notification without a button must not be
    // sent here.
    auto* nm = reinterpret_cast<T_TBWndNotify*>(header);
    clicks.push_back(nm->wButtonID);
    data.push_back(nm->dwData);
    // the check state the button had when the answer was given
    checkedAtClick.push_back(nm->pButton->GetCheck());
    // The return value decides what follows the click: non-zero refreshes the bar and lets the
    // button apply its new state, 0 leaves both alone.
    return answer;
  }
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override
  {
    ++updates;
    updateTarget = target;
    updateFlag = disableIfNoHandler;
    // Lets a test look at the buttons in the middle of a click. An unset std::function throws when
    // called, hence the check.
    if (onUpdate) onUpdate();
  }
  void OnColorMenu() override { ++colorMenus; }
  // Colour groups from the buttons' group ids.
  void GetGroupIds(CArray<int, int>& arr) override
  {
    // The caller's array may hold ids already, so it is emptied before the groups are added.
    arr.RemoveAll();
    for (int id : groupIds) arr.Add(id);
  }
  CString GetGroupName(int nGroupId) override
  {
    CString name;
    // Group 1 becomes "组1", the text the group edit test expects at the end of the dialog's
    // caption.
    name.Format(L"组%d", nGroupId);
    return name;
  }
  int GetButtonGroup(CTBWndButton* b) override { return b->GetGroupId(); }

  // Adds a button made elsewhere (menu buttons).
  void Adopt(CTBWndButton* b) { m_arrButtons.Add(b); }
  // Removes and deletes a button as a bar must: told first.
  void Remove(int index)
  {
    CTBWndButton* b = m_arrButtons[index];
    // The array entry goes before the object, so the button list holds no freed pointer; what can
    // still be stale is the hover or capture pointer the bar remembers.
    m_arrButtons.RemoveAt(index);
    delete b;  // deliberately without OnButtonDestroyed: the base must cope with a stale pointer
  }
  CTBWndButton* At(int i) { return m_arrButtons[i]; }
  CPoint Centre(int i) { return m_arrButtons[i]->GetRect().CenterPoint(); }

  LRESULT answer = 1;
  std::vector<WORD> clicks;
  std::vector<DWORD_PTR> data;
  std::vector<BOOL> checkedAtClick;
  int updates = 0;
  CFrameWnd* updateTarget = nullptr;
  // BOOL is an int, so -1 tells "no update yet" apart from an update that came with FALSE.
  BOOL updateFlag = -1;
  int colorMenus = 0;
  std::vector<int> groupIds;
  // Runs inside OnUpdateCmdUI, after the counters and the target are recorded.
  std::function<void()> onUpdate;

private:
  std::vector<ButtonSpec> m_specs;
};

// Gives each test an empty colour table and a visible frame of 420 by 80, which is both the parent
// and the notify window of the bars.
class ToolBarTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Must come before the first bar: buttons take stored colours while they are constructed, so
    // entries left by another test would change the expected defaults.
    g_TBWndColorSetting.ResetForTest();
    // A fatal failure here skips the test body but not TearDown, which is why TearDown asks for a
    // window handle before destroying the frame.
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 80), nullptr, 0));
  }
  void TearDown() override
  {
    // Destroying the frame destroys its child windows too, so a test may leave its bars standing
    // at the end.
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    g_TBWndColorSetting.ResetForTest();
  }

  // A bar as the main frame makes it: new, a child of the frame, deleted by itself with its window.
  TestBar* MakeBar(std::vector<ButtonSpec> specs, CRect rc = CRect(0, 0, 300, 30))
  {
    // The pointer returned is valid until the bar's window is destroyed; after
    // bar->DestroyWindow() it must not be used again.
    auto* bar = new TestBar(&frame, std::move(specs));
    bar->CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, rc, &frame, 4660);
    return bar;
  }

  // Declared ahead of the frame, so it is constructed first and destroyed last. Tests use relative
  // paths such as config/TBWndColor.xml.
  TempWorkDir dir;
  CFrameWnd frame;
};

// In the default bar of 300 by 30 the three cells start at x 4, 33 and 62, each 24 wide, with y
// from 3 to 27. The centres are therefore x 16, 45 and 74 at y 15, and everything right of 86 is
// empty bar.
const std::vector<ButtonSpec> kThree = {{101, ETBT_Push, L"A"}, {102, ETBT_Check, L"B"}, {103, ETBT_Push, L"C"}};

// Layout -----------------------------------------------------------------------------------------

TEST_F(ToolBarTest, OneRowOfCellsCentredAndHiddenRatherThanSqueezed)
{
  struct Case
  {
    int width, height;
    // One rectangle per button, four in each case, since the check loop runs to a fixed 4.
    std::vector<CRect> expected;  // empty rectangles for hidden buttons
  };
  const CRect none(0, 0, 0, 0);
  // A cell is 24 wide and followed by a gap of 5, so 4 + 24 + 5 = 33 and 33 + 29 = 62; the
  // separator takes 1, so the next cell starts at 62 + 1 + 5 = 68. Vertically (30 - 24) / 2 = 3,
  // while a bar of 20 is lower than a cell and starts at 0 instead of a negative y. In the
  // 81-pixel case 85 - 62 = 23 is left, one short of a cell.
  const std::vector<Case> cases = {
      // 30 high: cells from y 3 to 27, x 4, 33, then a 1-pixel separator at 62, then 68
      {300, 30, {CRect(4, 3, 28, 27), CRect(33, 3, 57, 27), CRect(62, 3, 63, 27), CRect(68, 3, 92, 27)}},
      // 20 high: 24-pixel cells from the top
      {300, 20, {CRect(4, 0, 28, 24), CRect(33, 0, 57, 24), CRect(62, 0, 63, 24), CRect(68, 0, 92, 24)}},
      // the row ends at 85: from the cursor at 62 the separator would fit, but less than 24 remain
      {81, 30, {CRect(4, 3, 28, 27), CRect(33, 3, 57, 27), none, none}},
      // narrower than one cell: nothing shows
      {23, 30, {none, none, none, none}},
  };
  for (const Case& c : cases) {
    // The second button's caption is wider than its cell: the cell stays 24 pixels (the caption is cut).
    TestBar* bar =
        MakeBar({{1, ETBT_Push, L"a"}, {2, ETBT_Push, L"往右移动"}, {3, ETBT_Separator, L""}, {4, ETBT_Push, L"c"}},
                CRect(0, 0, c.width, c.height));
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(bar->At(i)->GetRect(), c.expected[i]) << "width " << c.width << " height " << c.height << " button " << i;
    // Each case builds its own bar with the same child id and position, so the last one has to go
    // before the next is made.
    bar->DestroyWindow();
  }
}

TEST_F(ToolBarTest, BackgroundRunsWhiteToGreyAndBack)
{
  // No buttons, so the pixels sampled at x 100 show the background alone.
  TestBar* bar = MakeBar({});
  QImage img = bar->GetWidget()->grab().toImage();
  ASSERT_FALSE(img.isNull());
  // The mask drops the alpha byte and leaves 0xRRGGBB.
  EXPECT_EQ(img.pixelColor(100, 0).rgb() & 0xFFFFFF, 0xFFFFFFu);
  // Row 15 is the middle of the 30 rows; 0xC8 is 200 on each channel.
  EXPECT_EQ(img.pixelColor(100, 15).rgb() & 0xFFFFFF, 0xC8C8C8u);
  EXPECT_GT(img.pixelColor(100, 29).red(), img.pixelColor(100, 20).red()) << "lighter again towards the bottom";
}

// Mouse routing ----------------------------------------------------------------------------------

TEST_F(ToolBarTest, HoverMovesFromButtonToButtonAndLeavesOnDisabledOnes)
{
  TestBar* bar = MakeBar(kThree);
  // Disabled before the mouse moves, so the last move goes from an enabled button straight onto a
  // disabled one.
  bar->At(2)->EnableButton(FALSE);
  Move(bar, bar->Centre(0));
  EXPECT_EQ(bar->GetHoverButton(), bar->At(0));
  EXPECT_EQ(bar->At(0)->GetState(), ETBS_Focus);
  Move(bar, bar->Centre(1));
  EXPECT_EQ(bar->At(0)->GetState(), ETBS_Normal) << "the old hover button got (-1, -1)";
  EXPECT_EQ(bar->GetHoverButton(), bar->At(1));
  // The disabled button does not become the hover button, yet the previous one must still lose its
  // highlight; otherwise B would stay lit while the mouse is elsewhere.
  Move(bar, bar->Centre(2));
  EXPECT_EQ(bar->GetHoverButton(), nullptr);
  EXPECT_EQ(bar->At(1)->GetState(), ETBS_Normal);
  EXPECT_EQ(bar->At(2)->GetState(), ETBS_Disable);
}

TEST_F(ToolBarTest, DraggingOffAPressedButtonKeepsTheGrabAndGivesNoClick)
{
  TestBar* bar = MakeBar(kThree);
  Press(bar, bar->Centre(0));
  // Two things are held during a press: the bar remembers the button, and the window holds the
  // mouse grab so that moves outside it still arrive. Both must be given up on release.
  EXPECT_EQ(bar->GetCaptureButton(), bar->At(0));
  EXPECT_EQ(CWnd::GetCapture(), bar);
  Move(bar, bar->Centre(2));
  EXPECT_EQ(bar->At(0)->GetState(), ETBS_Press) << "moves go to the captured button";
  EXPECT_EQ(bar->At(2)->GetState(), ETBS_Normal) << "no hover while a button holds the capture";
  // The release is over C but belongs to A, which was pressed; since the point is outside A,
  // neither button reports a click.
  Release(bar, bar->Centre(2));
  EXPECT_TRUE(bar->clicks.empty());
  EXPECT_EQ(bar->GetCaptureButton(), nullptr);
  EXPECT_NE(CWnd::GetCapture(), bar);
  EXPECT_EQ(bar->At(0)->GetState(), ETBS_Normal);

  // out and back in before the release: exactly one click
  Press(bar, bar->Centre(0));
  // Leaving the button does not cancel the press: what counts is where the mouse is released.
  Move(bar, bar->Centre(2));
  Move(bar, bar->Centre(0));
  Release(bar, bar->Centre(0));
  EXPECT_EQ(bar->clicks, std::vector<WORD>{101});
}

TEST_F(ToolBarTest, ARemovedHoveredOrCapturedButtonIsNeverAddressed)
{
  TestBar* bar = MakeBar(kThree);
  Move(bar, bar->Centre(1));
  // Fatal on purpose: without a hovered button the removal below would prove nothing about the
  // stale pointer.
  ASSERT_EQ(bar->GetHoverButton(), bar->At(1));
  // The bar's hover pointer now refers to a deleted object, so the next mouse move has to check it
  // against the button list before using it. C moves down to index 1.
  bar->Remove(1);
  Move(bar, CPoint(290, 15));  // over nothing: the stale hover button would get (-1, -1)
  EXPECT_EQ(bar->GetHoverButton(), nullptr);

  Press(bar, bar->Centre(0));
  ASSERT_EQ(CWnd::GetCapture(), bar);
  bar->Remove(0);
  // No mouse event runs between the removal and this call, so the bar must have noticed the
  // missing button by the time it returns. Keep this check ahead of the one for the grab, which is
  // expected to go together with the pointer.
  EXPECT_EQ(bar->GetCaptureButton(), nullptr);
  EXPECT_NE(CWnd::GetCapture(), bar) << "the grab is released with the stale pointer";
  // A release with no captured button left must not turn into a click.
  Release(bar, CPoint(5, 5));
  EXPECT_TRUE(bar->clicks.empty());
}

TEST_F(ToolBarTest, RightClickOnAGapOpensTheColourMenuOnlyWithTheMarker)
{
  // False has to come first: the marker directory stays in place once it is created, so the
  // reverse order would leave no run without it.
  for (bool marker : {false, true}) {
    if (marker) std::filesystem::create_directory("TBWnd配色");
    TestBar* bar = MakeBar(kThree);  // the constructor reads the settings, the marker with them
    QTest::mouseClick(bar->GetWidget(), Qt::RightButton, {}, QPoint(31, 15));  // the gap between two cells
    // A right click on a button must not open the menu, so the marker run counts 1 from the gap
    // and not 2.
    QTest::mouseClick(bar->GetWidget(), Qt::RightButton, {}, QPoint(bar->Centre(0).x, bar->Centre(0).y));
    EXPECT_EQ(bar->colorMenus, marker ? 1 : 0) << "marker " << marker;
    bar->DestroyWindow();
  }
}

TEST_F(ToolBarTest, ToolTipsComeFromTheButtonUnderTheMouseCutAt79)
{
  TestBar* bar = MakeBar(kThree);
  bar->At(1)->SetTip(CString(L'x', 100));
  bar->At(2)->SetTip(L"");
  TOOLINFO ti;
  // A hit on the second button gives 1, the same value that goes into idFrom of the requests
  // below; -1 means no tip.
  EXPECT_EQ(bar->OnToolHitTest(bar->Centre(1), &ti), 1);
  // The hit test hands over no text, just the promise to supply it: the tip control asks later
  // with TTN_NEEDTEXT, which the messages below imitate.
  EXPECT_EQ(ti.lpszText, LPSTR_TEXTCALLBACK);
  EXPECT_EQ(CRect(ti.rect), bar->At(1)->GetRect());
  EXPECT_EQ(bar->OnToolHitTest(bar->Centre(2), &ti), -1) << "an empty tip shows nothing";

  NMTTDISPINFO info;
  info.hdr.hwndFrom = bar->GetSafeHwnd();
  info.hdr.idFrom = 1;
  info.hdr.code = TTN_NEEDTEXTW;
  bar->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&info));
  // szText has room for 80 characters including the terminator, so 79 of the 100 are kept.
  EXPECT_EQ(std::wstring(info.szText), std::wstring(79, L'x'));

  // the narrow form: at most 79 bytes in the 80-byte buffer, a double-byte character never cut in half
  bar->At(1)->SetTip(CString(L'x', 78) + L"中文");
  // The tip is now 78 single bytes and two double-byte characters. The first of those would end at
  // byte 80, past the limit of 79, so the text stops at 78 and not at half a character.
  NMTTDISPINFOA narrow;
  // Filled without a zero byte, so a missing terminator would show up as trailing y characters in
  // the comparison.
  std::fill(std::begin(narrow.szText), std::end(narrow.szText), 'y');
  narrow.hdr.hwndFrom = bar->GetSafeHwnd();
  narrow.hdr.idFrom = 1;
  narrow.hdr.code = TTN_NEEDTEXTA;
  bar->SendMessage(WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&narrow));
  EXPECT_EQ(std::string(narrow.szText), std::string(78, 'x'));
}

TEST_F(ToolBarTest, IdleUpdateReachesTheBarWithItsFrameAndTheFlag)
{
  TestBar* bar = MakeBar(kThree);
  // The flag travels in wParam and must arrive unchanged in disableIfNoHandler.
  for (BOOL flag : {TRUE, FALSE}) {
    EXPECT_EQ(bar->SendMessage(WM_IDLEUPDATECMDUI, (WPARAM)flag, 0), 0);
    EXPECT_EQ(bar->updateTarget, &frame);
    EXPECT_EQ(bar->updateFlag, flag);
  }
  EXPECT_EQ(bar->updates, 2);

  // a bar whose parent is a plain window still finds the frame above it
  CWnd holder;
  ASSERT_TRUE(holder.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 40, 400, 80), &frame, 7));
  // The notify window is still the frame, but the parent is the holder, so the update target has
  // to be found by walking up the parents.
  auto* inner = new TestBar(&frame, {});
  ASSERT_TRUE(inner->CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), &holder, 4661));
  inner->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_EQ(inner->updateTarget, &frame);
  // Takes the inner bar down with it while the holder object is still in scope.
  holder.DestroyWindow();
}

// Clicks and their answers -----------------------------------------------------------------------

TEST_F(ToolBarTest, ACheckButtonFlipsOnlyOnANonZeroAnswerAndTheRefreshRunsAtOnce)
{
  TestBar* bar = MakeBar(kThree);
  CTBWndButton* check = bar->At(1);
  bar->answer = 0;
  Press(bar, bar->Centre(1));
  Release(bar, bar->Centre(1));
  EXPECT_EQ(bar->clicks.size(), 1u);
  EXPECT_FALSE(check->GetCheck());
  // Lets queued work run first, so a refresh that was merely posted would be counted as well.
  guitest::Drain();
  EXPECT_EQ(bar->updates, 0) << "an answer of 0 refreshes nothing";

  // A non-zero answer refreshes the buttons inside the click, with the parent frame and FALSE; the button
  // applies the answer after that, flipping from the state it had when it was clicked.
  bar->answer = 1;
  // Starts at -1, which is non-zero: if the update never ran, the EXPECT_FALSE below would fail
  // instead of passing by accident.
  BOOL checkedInUpdate = -1;
  bar->onUpdate = [&] { checkedInUpdate = check->GetCheck(); };
  Press(bar, bar->Centre(1));
  Release(bar, bar->Centre(1));
  // Checked before any Drain, so the count can come from the click itself and nothing else.
  EXPECT_EQ(bar->updates, 1) << "no message loop ran: the refresh is not queued";
  EXPECT_EQ(bar->updateTarget, &frame);
  EXPECT_EQ(bar->updateFlag, FALSE);
  EXPECT_FALSE(checkedInUpdate) << "the refresh runs before the button's own toggle";
  EXPECT_TRUE(check->GetCheck());
  guitest::Drain();
  // Still one after the queue is emptied: the refresh is not posted a second time.
  EXPECT_EQ(bar->updates, 1);
}

TEST_F(ToolBarTest, RadioGroupChecksOneAndAClickOnTheCheckedOneSendsNothing)
{
  TestBar* bar = MakeBar({{1, ETBT_Radio, L"a"}, {2, ETBT_Radio, L"b"}, {3, ETBT_Radio, L"c"}});
  // Press and release at the same centre, with no move in between.
  auto click = [&](int i) {
    Press(bar, bar->Centre(i));
    Release(bar, bar->Centre(i));
  };
  click(0);
  click(2);
  EXPECT_FALSE(bar->At(0)->GetCheck());
  EXPECT_TRUE(bar->At(2)->GetCheck());
  // The button is already checked, so the bar is not even asked; the list below stays at ids 1 and
  // 3.
  click(2);
  EXPECT_EQ(bar->clicks, (std::vector<WORD>{1, 3}));
  // This time the click on b does reach the bar, but the refusal must leave the mark on c.
  bar->answer = 0;
  click(1);
  EXPECT_TRUE(bar->At(2)->GetCheck()) << "a zero answer changes nothing";
}

// Button colours and sizes -----------------------------------------------------------------------

TEST_F(ToolBarTest, ButtonColoursFallBackToTheNormalStateThenToIndexZero)
{
  TestBar* bar = MakeBar({});
  // A local button that is not added to the bar's list, so it takes no part in layout or painting
  // and is destroyed at the end of the test.
  CTBWndButton b(bar, &frame, 7, L"x", L"");
  // Removes the built-in colours, so the lookups below can find the three entries set here and
  // nothing else.
  b.GetColorMapPtr()->clear();
  b.SetColor(ETBCR_Text, ETBS_Normal, 0, RGB(1, 2, 3), L"");
  b.SetColor(ETBCR_Text, ETBS_Normal, 1, RGB(4, 5, 6), L"");
  b.SetColor(ETBCR_Text, ETBS_Press, 1, RGB(7, 8, 9), L"");
  struct Case
  {
    int state, index;
    COLORREF expected;
  };
  // The second case has no Focus entry and takes Normal at the same index 1. The last has neither
  // Disable nor Normal at index 5 and ends at Normal, index 0.
  for (const Case& c : {Case{ETBS_Press, 1, RGB(7, 8, 9)}, Case{ETBS_Focus, 1, RGB(4, 5, 6)},
                        Case{ETBS_Focus, 0, RGB(1, 2, 3)}, Case{ETBS_Disable, 5, RGB(1, 2, 3)}})
    EXPECT_EQ(b.GetColor(ETBCR_Text, c.state, c.index), c.expected) << c.state << "/" << c.index;
  EXPECT_EQ(b.GetColor(ETBCR_Border, ETBS_Normal, 0), 0u) << "no colour: black";

  // Built without clearing its map, so it shows the defaults a new button starts with.
  CTBWndButton fresh(bar, &frame, 8, L"", L"");
  EXPECT_EQ(fresh.GetColor(ETBCR_Border, ETBS_Focus, 0), RGB(205, 104, 65));
  EXPECT_EQ(fresh.GetColor(ETBCR_Background, ETBS_Press, 0), RGB(140, 140, 140));
  EXPECT_EQ(fresh.GetColor(ETBCR_Text, ETBS_Press, 0), RGB(255, 0, 0));
  EXPECT_EQ(fresh.GetSize(nullptr).cx, 4) << "empty caption";
  fresh.SetStyle(ETBT_Separator);
  EXPECT_EQ(fresh.GetSize(nullptr).cx, 2) << "separator";
}

TEST_F(ToolBarTest, TheFiveConstructorsAndWhichOfThemTakeStoredColours)
{
  TestBar* bar = MakeBar({});
  // A colour key is made of the part, the state and the index; here the text in the normal state
  // at index 0.
  const int textKey = CTBWndButton::MakeColorKey(ETBCR_Text, 0, 0);
  CTBColorMap user;
  user[textKey] = T_TBColorItem{nullptr, L"文字(Normal)", RGB(0, 128, 0)};
  // Has to be stored before the buttons are made, because they read it during construction.
  bar->SetUserColors(ETBCL_AllButtons, 0, &user);
  QImage dot(8, 8, QImage::Format_ARGB32);
  dot.fill(Qt::blue);
  CBitmap bmp;
  bmp.CreateFromImage(dot);
  Gdiplus::Image picture(bmp);  // in the normal slot only: the test keeps it

  struct Case
  {
    const char* name;
    // A function and not a finished button, so each one is built inside the loop and deleted at
    // the end of its round.
    std::function<CTBWndButton*()> make;
    WORD id;
    const wchar_t* caption;
    bool image, glyph;
  };
  const std::vector<Case> cases = {
      {"owner only", [&] { return new CTBWndButton(bar); }, 0, L"", false, false},
      {"caption", [&] { return new CTBWndButton(bar, &frame, 72, L"字", L"t"); }, 72, L"字", false, false},
      {"images", [&] { return new CTBWndButton(bar, &frame, 73, &picture, nullptr, nullptr, nullptr, L"t"); }, 73, L"",
       true, false},
      {"caption and images",
       [&] { return new CTBWndButton(bar, &frame, 74, L"图", &picture, nullptr, nullptr, nullptr, L"t"); }, 74, L"图",
       true, false},
      {"glyph", [&] { return new CTBWndButton(bar, &frame, 75, L'r', L"t"); }, 75, L"r", false, true},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CTBWndButton> b(c.make());
    Gdiplus::Image* normal = nullptr;
    b->GetImages(&normal, nullptr, nullptr, nullptr);
    EXPECT_EQ(b->GetID(), c.id) << c.name;
    EXPECT_EQ(b->GetCaption(), CString(c.caption)) << c.name;
    EXPECT_EQ(normal != nullptr, c.image) << c.name;
    EXPECT_EQ(b->IsGlyph() != FALSE, c.glyph) << c.name;
    EXPECT_EQ(b->GetGroupId(), -1) << c.name;
    EXPECT_EQ(b->GetStyle(), (int)ETBT_Push) << c.name;
    // every form but the glyph one registers its defaults and takes the stored colours
    CTBColorMap defaults;
    // With TRUE the call returns the defaults a button registered under its id, not the user's
    // colours. Each case has its own id, so an entry cannot come from another form.
    EXPECT_EQ(bar->GetStoredColors(ETBCL_Button, c.id, &defaults, TRUE) != FALSE, !c.glyph) << c.name;
    // The dark green stored for all buttons reaches every form but the glyph, which keeps black.
    EXPECT_EQ(b->GetColor(ETBCR_Text, 0, 0), c.glyph ? RGB(0, 0, 0) : RGB(0, 128, 0)) << c.name;
  }
}

TEST_F(ToolBarTest, BarColourFallsBackToIndexZeroOnlyForOtherIndices)
{
  TestBar* bar = MakeBar({});
  // Sets index 0 of part 3; the lookup of index 2 below has no entry of its own and falls back to
  // this one.
  bar->SetBarColor(3, 0, RGB(9, 9, 9), L"", FALSE);
  COLORREF clr = 123;
  EXPECT_TRUE(bar->GetBarColor(3, 2, clr));
  EXPECT_EQ(clr, RGB(9, 9, 9));
  clr = 123;
  // Index 0 has nothing further to fall back to: the call fails and leaves the caller's variable
  // as it was, here the marker value 123.
  EXPECT_FALSE(bar->GetBarColor(4, 0, clr));
  EXPECT_EQ(clr, 123u);
  // Part 0, index 1 was not set by the test, so the bar must bring this entry itself. at() throws
  // if it is missing.
  EXPECT_EQ(bar->GetBarColorMap().at(CTBWndBase::MakeBarColorKey(0, 1)).strDesc, CString(L"背景中心"));
}

TEST_F(ToolBarTest, StoredUserColoursReachNewButtonsButNotGlyphButtons)
{
  TestBar* bar = MakeBar({});
  CTBColorMap user;
  user[CTBWndButton::MakeColorKey(ETBCR_Text, 0, 0)] = T_TBColorItem{nullptr, L"文字(Normal)", RGB(0, 128, 0)};
  // Stored for one button id, unlike the all-buttons entry of the constructor test.
  bar->SetUserColors(ETBCL_Button, 55, &user);
  CTBWndButton plain(bar, &frame, 55, L"p", L"");
  // Same id as the plain button, so the difference in colour comes from the constructor used and
  // not from the stored map.
  CTBWndButton glyph(bar, &frame, 55, L'r', L"");
  EXPECT_EQ(plain.GetColor(ETBCR_Text, 0, 0), RGB(0, 128, 0));
  EXPECT_EQ(glyph.GetColor(ETBCR_Text, 0, 0), RGB(0, 0, 0)) << "the glyph button keeps its built-in colours";
}

// Colour settings file ---------------------------------------------------------------------------

std::string ReadAll(const std::filesystem::path& p)
{
  // Binary mode, so line ends are not translated and two files can be compared byte for byte.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(ToolBarTest, ColourFileRoundTripsByteForByteAndKeepsSetsApart)
{
  CTBWndColorSetting& s = g_TBWndColorSetting;
  // A map's key packs three numbers: the set from bit 28, the level from bit 24 and the id below.
  // Set 1, level 3, id 101 gives 268435456 + 50331648 + 101 = 318767205, the number searched for
  // in the file.
  const int set1 = (1 << 28) | (3 << 24) | 101;
  const int set2 = (2 << 28) | (1 << 24);
  // Keys and colours are written in decimal: 0x20000 is 131072 and 0x20101 is 131329. A COLORREF
  // keeps red in the low byte, so RGB(1, 2, 3) is 1 + 2 * 256 + 3 * 65536 = 197121.
  s.SetUser(set1, {{0x20000, {nullptr, L"文字(Normal)", RGB(1, 2, 3)}}, {0x20101, {nullptr, L"文字右侧", 0x7F7F7F}}});
  s.SetUser(set2, {{0x10000, {nullptr, L"边框", RGB(200, 0, 0)}}});
  ASSERT_TRUE(s.Save());
  const std::filesystem::path file = "config/TBWndColor.xml";
  const std::string first = ReadAll(file);
  // EnableUserConfig is 0 because this test does not create the marker directory.
  EXPECT_NE(first.find("<XMLDATA version=\"1.0\" app=\"tavrin\" data=\"TBWndColorSetting\" EnableUserConfig=\"0\">"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>"), std::string::npos);
  // one ItemParent per user map in key order, its items in key order with key, desc and colour in decimal
  const size_t parent1 = first.find("<ItemParent key=\"318767205\">");
  const size_t parent2 = first.find("<ItemParent key=\"553648128\">");
  EXPECT_NE(parent1, std::string::npos) << first;
  EXPECT_LT(parent1, parent2);
  const size_t item1 = first.find("<Item key=\"131072\" desc=\"文字(Normal)\" color=\"197121\" />");
  const size_t item2 = first.find("<Item key=\"131329\" desc=\"文字右侧\" color=\"8355711\" />");
  EXPECT_NE(item1, std::string::npos) << first;
  EXPECT_LT(item1, item2);
  EXPECT_LT(item2, parent2);

  // set 2's maps stay in memory while set 1 is read again; set 1 reads only its own
  s.SetUser(set2, {{0x10000, {nullptr, L"边框", RGB(0, 0, 200)}}});
  // Memory now differs from the file in both sets: set 1 is gone and set 2 is blue where the file
  // has red.
  s.RemoveUser(set1);
  // Brings set 1 back from the file; set 2 must still be blue afterwards, which shows that its
  // unsaved change was not overwritten.
  EXPECT_TRUE(s.Load(1));
  ASSERT_EQ(s.UserMaps().count(set1), 1u);
  EXPECT_EQ(s.UserMaps().at(set1).at(0x20101).strDesc, CString(L"文字右侧"));
  EXPECT_EQ(s.UserMaps().at(set2).at(0x10000).clrColor, RGB(0, 0, 200));
  // Reading set 2 itself does replace the change, so blue turns back into the saved red.
  EXPECT_TRUE(s.Load(2));
  EXPECT_EQ(s.UserMaps().at(set2).at(0x10000).clrColor, RGB(200, 0, 0));
  ASSERT_TRUE(s.Save());
  // After both loads memory equals the file again, so saving must reproduce it exactly, order and
  // formatting included.
  EXPECT_EQ(ReadAll(file), first);
}

TEST_F(ToolBarTest, ColourFileSkipsBadItemsAndTheMarkerDecidesTheSwitch)
{
  std::filesystem::create_directories("config");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before Load reads it.
  std::ofstream("config/TBWndColor.xml") << "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
                                            "<XMLDATA EnableUserConfig=\"1\">\n"
                                            "  <ItemParent key=\"318767205\">\n"
                                            "    <Item key=\"1\" desc=\"no colour\" />\n"
                                            "    <Item desc=\"no key\" color=\"5\" />\n"
                                            "    <Item key=\"2\" desc=\"good\" color=\"255\" />\n"
                                            "  </ItemParent>\n"
                                            "  <ItemParent key=\"x\"><Item key=\"3\" color=\"1\" /></ItemParent>\n"
                                            "</XMLDATA>\n";
  CTBWndColorSetting& s = g_TBWndColorSetting;
  EXPECT_TRUE(s.Load(1));
  // A reference into the settings, used before the second Load below and not after it.
  const CTBColorMap& map = s.UserMaps().at(318767205);
  EXPECT_EQ(map.size(), 1u) << "an Item without a colour is not stored as black";
  EXPECT_EQ(map.at(2).clrColor, 255u);
  EXPECT_FALSE(s.IsUserConfigEnabled()) << "the file's flag is overridden by the missing marker";
  std::filesystem::create_directory("TBWnd配色");
  // The marker is looked at while loading, so creating the directory has no effect until the
  // settings are read again.
  s.Load(1);
  EXPECT_TRUE(s.IsUserConfigEnabled());
}

TEST_F(ToolBarTest, TwoButtonsOfOneIdShareTheirLevelThreeEntry)
{
  TestBar* one = MakeBar({});
  CTBWndButton first(one, &frame, 300, L"a", L"");
  first.SetColor(ETBCR_Text, 0, 0, RGB(9, 9, 9), L"");  // changed after registration: not a default
  CTBColorMap defaults;
  ASSERT_TRUE(one->GetStoredColors(ETBCL_Button, 300, &defaults, TRUE));
  EXPECT_EQ(defaults.at(CTBWndButton::MakeColorKey(ETBCR_Text, 0, 0)).clrColor, 0u) << "the first defaults win";
  first.SetColor(ETBCR_Text, 0, 0, RGB(0, 0, 255), L"");
  // Stores the colours under id 300 and not for this object, so a button of the same id in another
  // bar finds them too.
  one->SaveButtonColors(&first);
  // Placed below the first bar, inside the frame's 80 rows; both bars are made the same way and so
  // share the stored colours.
  TestBar* two = MakeBar({}, CRect(0, 40, 300, 70));
  CTBWndButton second(two, &frame, 300, L"b", L"");
  EXPECT_EQ(second.GetColor(ETBCR_Text, 0, 0), RGB(0, 0, 255));
}

// Menu and page buttons --------------------------------------------------------------------------

TEST_F(ToolBarTest, MenuButtonArrowReportsOnPressAndKeepsASavedArrowColour)
{
  TestBar* bar = MakeBar({});
  {
    // Lives in its own block: it measures the size and supplies a complete colour map to edit, and
    // is gone before the real button is built.
    CTBMenuButton measured(bar, &frame, 400, L"", L"", TRUE);
    // 4 is the width of an empty caption, as for a plain button; the arrow part adds 22 + 1.
    EXPECT_EQ(measured.GetSize(nullptr).cx, 4 + 22 + 1);
    CTBColorMap map = measured.GetColorMap();
    // Index 1 of the text colour belongs to the arrow, index 0 to the caption.
    map[CTBWndButton::MakeColorKey(ETBCR_Text, 0, 1)].clrColor = RGB(0, 0, 255);
    bar->SetUserColors(ETBCL_Button, 400, &map);
  }
  auto* menu = new CTBMenuButton(bar, &frame, 400, L"页", L"", FALSE);
  EXPECT_EQ(menu->GetColor(ETBCR_Text, 0, 1), RGB(0, 0, 255)) << "the saved arrow colour survives construction";
  // Added after the bar was laid out, so it has no cell until RecalcLayout runs; its centre would
  // be meaningless before that.
  bar->Adopt(menu);
  bar->RecalcLayout(TRUE);  // a 24-pixel cell: narrower than the arrow part plus, so all of it is the arrow
  Press(bar, menu->GetRect().CenterPoint());
  EXPECT_EQ(bar->clicks, std::vector<WORD>{400}) << "the arrow reports on the press";
  // The extra value 1 tells the bar that the arrow was hit.
  EXPECT_EQ(bar->data, std::vector<DWORD_PTR>{1});
  Release(bar, menu->GetRect().CenterPoint());
  EXPECT_EQ(bar->clicks.size(), 1u);
  EXPECT_EQ(CWnd::GetCapture(), nullptr);

  // unsplit and wide: a press on the caption part does nothing, the arrow part reports
  menu->SetRect(CRect(150, 3, 250, 27), FALSE);
  // The button now spans x 150 to 250 and its arrow part is the last 22 pixels or so; 160 lies
  // well inside the caption and 245 inside the arrow.
  Press(bar, CPoint(160, 15));
  Release(bar, CPoint(160, 15));
  EXPECT_EQ(bar->clicks.size(), 1u);
  Press(bar, CPoint(245, 15));
  EXPECT_EQ(bar->clicks.size(), 2u);
  EXPECT_TRUE(menu->IsArrowClicked());
  Release(bar, CPoint(245, 15));
}

TEST_F(ToolBarTest, PageButtonsHandTheirTargetAndTheWorkspaceButtonItsTip)
{
  TestBar* bar = MakeBar({});
  T_TBWndWSP wsp{L"./workspace/看盘.cfm", L"看盘", 1, 2};
  auto* page = new CTBWspButton(bar, &frame, 500, wsp);
  bar->Adopt(page);
  bar->RecalcLayout(FALSE);
  Press(bar, page->GetRect().CenterPoint());
  Release(bar, page->GetRect().CenterPoint());
  // Fatal, because the next line reads data[0].
  ASSERT_EQ(bar->data.size(), 1u);
  // The path travels as a pointer cast to an integer, so it can be read just as long as its owner
  // exists; wsp and the page button are both still alive here.
  EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(bar->data[0])), L"./workspace/看盘.cfm");

  CTBWspMenuButton wspMenu(bar, 501, TRUE);
  wspMenu.SetWorkspace(wsp);
  EXPECT_EQ(wspMenu.GetTip(), CString(L"当前工作区: 看盘"));
  // No notify window is passed to this constructor: the button reports to its own bar.
  EXPECT_EQ(wspMenu.GetNotifyWnd(), bar);
}

TEST_F(ToolBarTest, ViewButtonTableAndKLineButtonStates)
{
  // 33351 is the K-line chart's view command; a view command without a button of its own gives -1.
  // The first pair is spelled out in full so that the list's type can be deduced.
  for (auto [command, button] : {std::pair<UINT, int>{33374, 257}, {33351, 261}, {33355, 265}, {33350, -1}})
    EXPECT_EQ(CTBWnd2::GetViewButtonId(command), button) << command;
  TestBar* bar = MakeBar({{32790, ETBT_Check, L"a"}, {270, ETBT_Check, L"b"}, {500, ETBT_Check, L"c"}});
  // The first list holds the ids to enable, the second the ids to check. The two are independent:
  // 270 is in the second alone, so it ends up checked and disabled.
  bar->UpdateKLineButtons({32790}, {270});
  EXPECT_TRUE(bar->At(0)->IsEnabled());
  EXPECT_FALSE(bar->At(0)->GetCheck());
  EXPECT_FALSE(bar->At(1)->IsEnabled());
  EXPECT_TRUE(bar->At(1)->GetCheck()) << "checked, though disabled";
  EXPECT_TRUE(bar->At(2)->IsEnabled()) << "ids outside the two ranges are left alone";
}

TEST_F(ToolBarTest, ContextMenuListsTheCustomBarsBelowTheFixedItems)
{
  RegisterMainFrameMenu();
  CTBWnd2::SetCustomBarListProvider([] { return CTBWnd2::CustomBarList{{L"自定义一", 55601}, {L"自定义二", 55602}}; });
  TestBar* bar = MakeBar({});
  CNewMenu menu;
  bar->BuildContextMenu(menu);
  // The provider is shared by all bars, so it is removed as soon as the menu is built; a failing
  // ASSERT below would otherwise leave it set for later tests.
  CTBWnd2::SetCustomBarListProvider(nullptr);
  // The items may sit directly in the menu or inside a single popup; both shapes are accepted.
  CMenu* popup = menu.GetMenuItemCount() == 1 ? menu.GetSubMenu(0) : static_cast<CMenu*>(&menu);
  ASSERT_NE(popup, nullptr);
  std::vector<UINT> ids;
  for (int i = 0; i < popup->GetMenuItemCount(); ++i) ids.push_back(popup->GetMenuItemID(i));
  // Five entries come before the two custom bars, which must stay at the end in the provider's
  // order.
  ASSERT_EQ(ids.size(), 7u);
  EXPECT_EQ(ids[0], 46971u);
  EXPECT_EQ(ids[ids.size() - 2], 55601u);
  EXPECT_EQ(ids.back(), 55602u);
}

// Colour dialog ----------------------------------------------------------------------------------

TEST_F(ToolBarTest, ColourDialogEditsItsCopyInKeyOrderAndOnlyOkHandsItBack)
{
  // Nothing answers a dialog here, so a window shown for an empty map would block the test for
  // good.
  CDlgTBWndColor empty(&frame);
  CTBColorMap nothing;
  EXPECT_EQ(empty.EditColors(nothing, &nothing, nullptr), IDCANCEL) << "an empty map shows no window";

  // Written with the larger key first, so the list order checked below has to come from the keys.
  const CTBColorMap items = {{0x20000, {nullptr, L"文字", RGB(1, 1, 1)}}, {0x00001, {nullptr, L"背景", RGB(2, 2, 2)}}};
  // The same edit is ended once with OK and once with Cancel; what reaches the output map is the
  // difference.
  for (int button : {IDOK, IDCANCEL}) {
    CDlgTBWndColor dlg(&frame);
    CTBColorMap out = items;
    std::vector<CString> listed;
    CString caption;
    // Takes the place of the colour picker: it chooses a green and confirms without opening a
    // window.
    platform::SetColorDialogHook([](CHOOSECOLOR& cc) {
      cc.rgbResult = RGB(0, 200, 0);
      return (INT_PTR)IDOK;
    });
    // Queued before EditColors blocks, this runs inside the dialog's own message loop. The
    // captured locals outlive it, because EditColors does not return until the dialog ends.
    QTimer::singleShot(0, [&] {
      for (int i = 0; i < dlg.GetItemList().GetCount(); ++i) {
        CString text;
        dlg.GetItemList().GetLBText(i, text);
        listed.push_back(text);
      }
      dlg.GetWindowText(caption);
      dlg.OnSwatchClicked();  // the first item, preselected
      if (button == IDOK) dlg.GetWidget()->grab().toImage().save(TestImagePath("tbwnd_color_dialog.png"));
      dlg.EndDialog(button);
    });
    const int result = dlg.EditColors(items, &out, L"所有按钮");
    // The hook applies to the whole process, so it is cleared before the checks.
    platform::SetColorDialogHook(nullptr);
    EXPECT_EQ(result, button);
    EXPECT_EQ(listed, (std::vector<CString>{L"背景", L"文字"}));
    EXPECT_EQ(caption, CString(L"TBWnd颜色设置 - 所有按钮"));
    // The first item listed is 0x00001, so it alone changes, and just on OK; Cancel must leave the
    // output as it was passed in.
    EXPECT_EQ(out.at(0x00001).clrColor, button == IDOK ? RGB(0, 200, 0) : RGB(2, 2, 2));
    EXPECT_EQ(out.at(0x20000).clrColor, RGB(1, 1, 1));
  }
}

// Answers every colour dialog a bar opens while it lives: the item of `key` gets `colour` through the
// colour picker, the caption is noted, and the dialog ends with `result`.
class ColourDialogAnswer
{
public:
  // Create it before the call that opens the dialog: that call blocks, and the timer works from
  // within its message loop. Keep it in a block of its own so the hook is gone afterwards.
  ColourDialogAnswer(COLORREF colour, int key, int result)
  {
    platform::SetColorDialogHook([colour](CHOOSECOLOR& cc) {
      cc.rgbResult = colour;
      return (INT_PTR)IDOK;
    });
    // Waits for a dialog to be the modal window; one that was answered is left to close.
    QObject::connect(&m_poll, &QTimer::timeout, [this, key, result] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* dlg = dynamic_cast<CDlgTBWndColor*>(CWnd::FromWidget(modal, true));
      // The timer fires again while an answered dialog is still closing, so that one is skipped. A
      // QPointer turns null when its widget is deleted, so a later dialog at the same address is
      // still answered.
      if (!dlg || (m_answered && m_answered == modal)) return;
      m_answered = modal;
      dlg->GetWindowText(caption);
      // The list shows descriptions, but each entry carries its colour key as item data, which
      // identifies it whatever its position.
      for (int i = 0; i < dlg->GetItemList().GetCount(); ++i)
        if ((int)dlg->GetItemList().GetItemData(i) == key) {
          // The swatch edits the current item, so the selection has to come first.
          dlg->GetItemList().SetCurSel(i);
          dlg->OnSwatchClicked();
        }
      dlg->EndDialog(result);
    });
    // Repeats every 5 ms instead of firing once, so one object can answer several dialogs in turn,
    // as the Cancel case of the group test needs.
    m_poll.start(5);
  }
  ~ColourDialogAnswer() { platform::SetColorDialogHook(nullptr); }

  // The title of the dialog answered last.
  CString caption;

private:
  QTimer m_poll;
  QPointer<QWidget> m_answered;
};

TEST_F(ToolBarTest, EditingAllButtonsStoresLevelOneAndDropsTheButtonsOwnEntries)
{
  TestBar* bar = MakeBar(kThree);
  const int textKey = CTBWndButton::MakeColorKey(ETBCR_Text, 0, 0);
  // Gives button 101 an entry of its own first, so its removal can be seen after the edit.
  bar->SaveButtonColors(bar->At(0));
  const int levelThree = bar->MakeColorSetKey(ETBCL_Button, 101);
  ASSERT_EQ(g_TBWndColorSetting.UserMaps().count(levelThree), 1u);
  {
    ColourDialogAnswer answer(RGB(0, 0, 160), textKey, IDOK);
    // Blocks until the answer object has ended the dialog.
    bar->EditAllButtonsColor();
    EXPECT_EQ(answer.caption, CString(L"TBWnd颜色设置 - 所有按钮"));
  }
  // If the button's own entry stayed, it would go on hiding the new common colour for that button.
  EXPECT_EQ(g_TBWndColorSetting.UserMaps().count(levelThree), 0u);
  ASSERT_EQ(g_TBWndColorSetting.UserMaps().count(bar->MakeColorSetKey(ETBCL_AllButtons, 0)), 1u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bar->At(i)->GetColor(ETBCR_Text, 0, 0), RGB(0, 0, 160)) << i;
  // a button built later takes the level 1 colours
  CTBWndButton later(bar, &frame, 999, L"z", L"");
  // Read from the button's own map and not through GetColor, so a fallback cannot hide a missing
  // entry.
  EXPECT_EQ(later.GetColorMapPtr()->at(textKey).clrColor, RGB(0, 0, 160));

  // the bar saves after the OK; a new run starts with empty tables and reads the file back
  ASSERT_TRUE(g_TBWndColorSetting.Save());
  // The old bar goes before the tables are emptied; the new one then has nothing but the file to
  // take colours from.
  bar->DestroyWindow();
  g_TBWndColorSetting.ResetForTest();
  TestBar* again = MakeBar(kThree);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(again->At(i)->GetColor(ETBCR_Text, 0, 0), RGB(0, 0, 160)) << "after a restart " << i;
}

TEST_F(ToolBarTest, GroupAndSingleButtonEditsAndTheOrderStoredColoursAreTakenIn)
{
  TestBar* bar = MakeBar(kThree);
  bar->groupIds = {1, 2};
  const int textKey = CTBWndButton::MakeColorKey(ETBCR_Text, 0, 0);
  bar->At(0)->SetGroupId(1);
  bar->At(1)->SetGroupId(1);
  bar->At(2)->SetGroupId(2);
  // An own entry for button 101, which the group edit below has to drop.
  bar->SaveButtonColors(bar->At(0));
  const auto userCount = [] { return g_TBWndColorSetting.UserMaps().size(); };

  // a group: stored at level 2, taken by its buttons, whose own entries go
  {
    ColourDialogAnswer answer(RGB(0, 160, 0), textKey, IDOK);
    // With an empty title the dialog takes its name from GetGroupName.
    bar->EditGroupColor(1, L"");
    EXPECT_EQ(answer.caption, CString(L"TBWnd颜色设置 - 组1")) << "the group's name as the title";
  }
  EXPECT_EQ(g_TBWndColorSetting.UserMaps().count(bar->MakeColorSetKey(ETBCL_Group, 1)), 1u);
  EXPECT_EQ(g_TBWndColorSetting.UserMaps().count(bar->MakeColorSetKey(ETBCL_Button, 101)), 0u);
  EXPECT_EQ(bar->At(0)->GetColor(ETBCR_Text, 0, 0), RGB(0, 160, 0));
  EXPECT_EQ(bar->At(1)->GetColor(ETBCR_Text, 0, 0), RGB(0, 160, 0));
  // C is in group 2 and keeps its black text.
  EXPECT_EQ(bar->At(2)->GetColor(ETBCR_Text, 0, 0), RGB(0, 0, 0));

  // one button: its caption as the title; applied, nothing stored; a Cancel changes nothing
  const size_t before = userCount();
  {
    ColourDialogAnswer answer(RGB(160, 0, 0), textKey, IDOK);
    // Applies the colour to the button itself; TRUE means the dialog ended with OK, and the count
    // checked further down shows that no map was stored.
    EXPECT_TRUE(bar->EditButtonColor(bar->At(2)));
    EXPECT_EQ(answer.caption, CString(L"TBWnd颜色设置 - C"));
  }
  EXPECT_EQ(bar->At(2)->GetColor(ETBCR_Text, 0, 0), RGB(160, 0, 0));
  {
    // One answer object cancels both dialogs opened in this block, the button's and the group's.
    ColourDialogAnswer answer(RGB(1, 1, 1), textKey, IDCANCEL);
    EXPECT_FALSE(bar->EditButtonColor(bar->At(2)));
    bar->EditGroupColor(2, L"");
  }
  EXPECT_EQ(bar->At(2)->GetColor(ETBCR_Text, 0, 0), RGB(160, 0, 0));
  EXPECT_EQ(userCount(), before);

  // a new button of group 1 takes the group's colours, and its own saved colours win over them
  CTBWndButton late(bar, &frame, 104, L"d", L"");
  // A new button starts in group -1, so the group has to be set before OnButtonCreated looks for
  // its colours.
  late.SetGroupId(1);
  bar->OnButtonCreated(&late);
  EXPECT_EQ(late.GetColor(ETBCR_Text, 0, 0), RGB(0, 160, 0));
  late.SetColor(ETBCR_Text, 0, 0, RGB(0, 0, 99), L"");
  bar->SaveButtonColors(&late);
  // Overwrites the colour in memory after saving, so the value read below must have come from
  // storage. Blue 99 and not green 160 shows that the button's entry beats the group's.
  late.SetColor(ETBCR_Text, 0, 0, RGB(5, 5, 5), L"");
  bar->OnButtonCreated(&late);
  EXPECT_EQ(late.GetColor(ETBCR_Text, 0, 0), RGB(0, 0, 99));
}

TEST_F(ToolBarTest, TheUsersBarColoursReplaceTheBackgroundInTheNextRun)
{
  // The same key layout as in the colour file test: set 1, the bar level and id 0.
  const int barKey = (1 << 28) | (ETBCL_Bar << 24);
  g_TBWndColorSetting.SetUser(barKey, {{CTBWndBase::MakeBarColorKey(0, 0), {nullptr, L"背景边缘", RGB(0, 0, 255)}},
                                       {CTBWndBase::MakeBarColorKey(0, 1), {nullptr, L"背景中心", RGB(0, 0, 128)}}});
  ASSERT_TRUE(g_TBWndColorSetting.Save());
  // Empties the tables after saving, so the new bar can get these colours from the file alone.
  g_TBWndColorSetting.ResetForTest();
  TestBar* bar = MakeBar({});
  const QImage img = bar->GetWidget()->grab().toImage();
  // The image has red in the high byte and COLORREF has it in the low byte, so RGB(0, 0, 255)
  // reads as 0x0000FF here.
  EXPECT_EQ(img.pixel(100, 0) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(img.pixel(100, 15) & 0xFFFFFF, 0x000080u);
}

// Looks ------------------------------------------------------------------------------------------

TEST_F(ToolBarTest, ADisabledPictureWithoutItsOwnImageIsGreyOnlyInTheRaisedLook)
{
  TestBar* bar = MakeBar({});
  QImage red(16, 16, QImage::Format_ARGB32);
  red.fill(QColor(255, 0, 0));
  CBitmap bmp;
  bmp.CreateFromImage(red);
  auto* picture = new Gdiplus::Image(bmp);  // one image in the three slots: the button deletes it
  // The fourth slot, the one for the disabled state, stays empty, so the button has to draw the
  // normal picture when it is disabled.
  auto* button = new CTBWndButton(bar, &frame, 600, picture, picture, picture, nullptr, L"");
  bar->Adopt(button);
  bar->RecalcLayout(FALSE);
  button->EnableButton(FALSE);
  const CPoint centre = button->GetRect().CenterPoint();
  struct Case
  {
    // 0 is the flat look, 1 the raised one. For pure red the grey is 0.299 * 255 + 0.37 * 255,
    // about 170.6, cut to 170.
    int drawStyle;
    QRgb expected;
  };
  // grey: 0.299 of red plus 0.37 on every channel
  for (const Case& c : {Case{0, qRgb(255, 0, 0)}, Case{1, qRgb(170, 170, 170)}}) {
    button->SetDrawStyle(c.drawStyle);
    bar->Invalidate(TRUE);
    const QImage img = bar->GetWidget()->grab().toImage();
    ASSERT_TRUE(img.save(TestImagePath(c.drawStyle ? "toolbar_disabled_raised.png" : "toolbar_disabled_flat.png")));
    // The picture is 16 pixels in a cell of 24, so the cell's centre lies on the picture in both
    // looks.
    EXPECT_EQ(img.pixel(centre.x, centre.y) & 0xFFFFFF, c.expected & 0xFFFFFF) << "draw style " << c.drawStyle;
  }
}

TEST_F(ToolBarTest, RenderedBarShowsFlatRaisedCheckedAndMenuButtons)
{
  TestBar* bar = MakeBar({{1, ETBT_Push, L"平"}, {2, ETBT_Push, L"凸"}, {3, ETBT_Check, L"选"}, {4, ETBT_Separator, L""},
                          {5, ETBT_Push, L"停"}},
                         CRect(0, 0, 400, 30));
  bar->At(1)->SetDrawStyle(1);
  bar->At(2)->SetCheck(TRUE);
  auto* menu = new CTBMenuButton(bar, &frame, 9, L"页面", L"", TRUE);
  bar->Adopt(menu);
  bar->RecalcLayout(FALSE);
  // Set after RecalcLayout, which would put the button back into a 24-pixel cell. The last button
  // of the list ends at x 121, so 180 to 260 is free.
  menu->SetRect(CRect(180, 3, 260, 27), FALSE);
  // Has to come before the grab, since the border tested below is drawn for the hovered state
  // alone.
  Move(bar, bar->Centre(0));  // hover look on the first caption button
  QImage img = bar->GetWidget()->grab().toImage();
  ASSERT_TRUE(img.save(TestImagePath("toolbar.png")));
  const CRect hovered = bar->At(0)->GetRect();
  // the hover border in the middle of the top edge
  EXPECT_EQ(img.pixelColor(hovered.CenterPoint().x, hovered.top).rgb() & 0xFFFFFF, 0xCD6841u) << "COLORREF 0x4168CD";
  // the gap between two cells shows the background
  EXPECT_EQ(img.pixelColor(30, 15).rgb() & 0xFFFFFF, 0xC8C8C8u);
}

}  // namespace
