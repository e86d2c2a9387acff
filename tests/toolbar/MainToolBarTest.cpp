// The main tool bar of band 0: layout, the code box and its history, the wizard's place, page buttons and
// the page menu, the buttons' commands against a recorder, the state rules, the refresh inside a click that
// opened a page, the trading program and the background as drawn.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <map>
#include <vector>

#include "common/EtcConfig.h"
#include "controls/toolbar/DlgTBWndColor.h"
#include "controls/toolbar/TBWnd.h"
#include "controls/toolbar/TBWndColorSetting.h"
#include "ioview/CfmManager.h"
#include "ioview/IoViewMainFrame.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/Menu.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/toolbar/ToolBarFakes.h"

namespace {

using namespace toolbartest;

void Drain()
{
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// The notify window: reflects the buttons' notifications to the bar (as the main frame does) and records
// the commands it gets, sent (run at once) or posted (after the queue drains).
class RecorderFrame : public CFrameWnd
{
public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
  {
    commands.push_back(LOWORD(wParam));
    return CFrameWnd::OnCommand(wParam, lParam);
  }
  std::vector<UINT> commands;
};

// The page manager and frame the bar asks.
class FakeHost : public ITBWndHost
{
public:
  std::vector<T_CfmFileInfo> GetSystemPages() override { return system; }
  std::vector<T_CfmFileInfo> GetUserOnlyPages() override { return user; }
  BOOL GetPageInfo(const CString& name, T_CfmFileInfo& info) override
  {
    for (const auto* list : {&system, &user})
      for (const T_CfmFileInfo& page : *list)
        if (page.m_strName.CompareNoCase(name) == 0) {
          info = page;
          return TRUE;
        }
    return FALSE;
  }
  CString GetActivePageName() override { return activePage; }
  BOOL OpenCfm(const CString& name) override
  {
    calls.push_back(L"open " + name);
    return TRUE;
  }
  int ClosePage(const CString& name) override
  {
    calls.push_back(L"close " + name);
    return 1;
  }
  BOOL ShowIoViewPage(int type) override
  {
    calls.push_back(CString::Formatted(L"view %d", type));
    return TRUE;
  }
  void ActivateNextPage() override { calls.push_back(L"next page"); }
  IToolBarView* GetActiveIoView() override { return view; }
  BOOL GetActivePageFlags(BOOL& zoomed, BOOL& locked) override
  {
    zoomed = pageZoomed;
    locked = pageLocked;
    return hasPage;
  }
  BOOL IsLockMode() override { return lockMode; }
  void SetLockMode(BOOL lock) override { lockMode = lock; }
  void ToggleLockMode() override
  {
    calls.push_back(L"toggle lock");
    lockMode = !lockMode;
  }
  void ToggleMaximizeView(IToolBarView* v) override { calls.push_back(v ? L"zoom view" : L"zoom none"); }
  void GetConnectionFlags(BOOL& q, BOOL& n) override
  {
    q = quote;
    n = news;
  }
  CString GetAppName() override { return L"终端"; }

  std::vector<T_CfmFileInfo> system, user;
  CString activePage;
  CIoViewBase* view = nullptr;
  BOOL hasPage = FALSE, pageZoomed = FALSE, pageLocked = FALSE, lockMode = FALSE, quote = FALSE, news = FALSE;
  std::vector<CString> calls;
};

T_CfmFileInfo Page(const wchar_t* name, long system, bool secret = false)
{
  T_CfmFileInfo info;
  info.m_strName = name;
  info.m_strPath = CString(L"/pages/") + name + L".cfm";
  info.m_iSystem = system;
  info.m_bSecret = secret;
  return info;
}

// The frame's wizard operations: records where the wizard is asked for and what it is told.
class WizardFrame : public FakeViewFrame, public IKeyboardWizard
{
public:
  void ShowKeyboardWizard(const RECT& rc, const CHotKey*, CWnd*, int) override
  {
    placements.push_back(CRect(rc));
    open = true;
  }
  IKeyboardWizard* GetKeyboardWizard() override { return open ? this : nullptr; }
  CWnd* GetWizardWnd() override { return nullptr; }
  void SetInputText(const CString& text) override { texts.push_back(text); }
  void MoveSelection(BOOL) override {}
  void SetClosing(BOOL) override {}
  void SetEditBound(BOOL) override {}
  std::vector<CRect> placements;
  std::vector<CString> texts;
  bool open = false;
};

class MainToolBarTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_TBWndColorSetting.ResetForTest();
    CEtcConfig::Instance()->Load(L"etcConfig.xml", L"etcDefault.xml");
    // The page kinds as the application registers them at start.
    CTBWnd::SetPageKindSource(&CCfmManager::GetDefaultCfmIndex);
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1400, 80), nullptr, 0));
  }
  void TearDown() override
  {
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    SetIoViewMainFrame(nullptr);
    CTBWnd::SetPageKindSource(nullptr);
    g_TBWndColorSetting.ResetForTest();
  }
  CTBWnd* MakeBar(int width, int height = 30)
  {
    auto* bar = new CTBWnd(&frame, 1344);
    bar->SetHost(&host);
    bar->m_fnShowError = [this](const CString& text, const CString&) { errors.push_back(text); };
    EXPECT_TRUE(bar->CreateEx(0, nullptr, L"tb", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &frame, 4660));
    return bar;
  }
  static void Resize(CTBWnd* bar, int width, int height = 30)
  {
    bar->MoveWindow(0, 0, width, height, FALSE);
    bar->RecalcLayout(FALSE);
  }
  static T_TBWndNotify Notify(CTBWnd* bar, CTBWndButton* button, DWORD_PTR data = 0)
  {
    T_TBWndNotify notify{};
    notify.hdr.hwndFrom = bar->GetSafeHwnd();
    notify.hdr.code = (UINT)NM_CLICK;
    notify.wButtonID = button ? button->GetID() : 0;
    notify.pButton = button;
    notify.dwData = data;
    return notify;
  }
  static std::vector<CString> Captions(CTBWnd* bar)
  {
    CTBButtonArray pages;
    bar->GetPageButtons(pages);
    std::vector<CString> out;
    for (INT_PTR i = 0; i < pages.GetSize(); ++i) out.push_back(pages[i]->GetCaption());
    return out;
  }

  TempWorkDir dir;
  RecorderFrame frame;
  FakeHost host;
  std::vector<CString> errors;
};

TEST_F(MainToolBarTest, FeatureButtonsKeepPriorityAndPageButtonsFillFromTheRight)
{
  host.system = {Page(L"甲", 1), Page(L"乙", 2)};
  CTBWnd* bar = MakeBar(1200);
  ASSERT_EQ(bar->GetFeatureButtons().GetSize(), 19);
  // The feature run ends at 4 + 18 * 29 + 157 = 683; its last button needs the row 674 wide (4 shifted).
  struct Case
  {
    int width;
    int features;    // feature buttons placed
    int pages;       // page buttons placed
    bool pageMenu;
  };
  const Case cases[] = {
      {20, 0, 0, false},  {100, 3, 0, false},  {673, 18, 0, false}, {674, 19, 0, false},
      {758, 19, 0, false}, {759, 19, 1, false}, {849, 19, 2, false}, {958, 19, 2, false},
      {959, 19, 2, true},
  };
  for (const Case& c : cases) {
    Resize(bar, c.width);
    int features = 0;
    for (INT_PTR i = 0; i < bar->GetFeatureButtons().GetSize(); ++i)
      if (!bar->GetFeatureButtons()[i]->GetRect().IsRectEmpty()) ++features;
    CTBButtonArray pages;
    bar->GetPageButtons(pages);
    int placed = 0;
    for (INT_PTR i = 0; i < pages.GetSize(); ++i)
      if (!pages[i]->GetRect().IsRectEmpty()) ++placed;
    EXPECT_EQ(features, c.features) << c.width;
    EXPECT_EQ(placed, c.pages) << c.width;
    EXPECT_EQ(!bar->GetPageMenuButton()->GetRect().IsRectEmpty(), c.pageMenu) << c.width;
    if (placed > 0) {
      // The largest system value is the first page button and the rightmost, 4 pixels past the right edge.
      EXPECT_EQ(pages[0]->GetCaption(), CString(L"乙"));
      EXPECT_EQ(pages[0]->GetRect(), CRect(c.width + 4 - 80, 4, c.width + 4, 26)) << c.width;
    }
  }
  // Rows: a 30-pixel bar centres its 24-pixel row (3 to 27) and the buttons take 1 pixel less each side.
  Resize(bar, 1200);
  EXPECT_EQ(bar->FindFeatureButton(269)->GetRect(), CRect(4, 4, 28, 26));
  EXPECT_EQ(bar->FindFeatureButton(279)->GetRect(), CRect(294, 4, 318, 26));
  EXPECT_EQ(bar->GetCodeBoxSlot()->GetRect(), CRect(324, 7, 474, 23));
  EXPECT_EQ(bar->FindFeatureButton(280)->GetRect(), CRect(480, 4, 504, 26));
  EXPECT_EQ(bar->GetCodeBoxRect(), CRect(323, 6, 475, 24));
}

TEST_F(MainToolBarTest, CodeBoxStaysWhereTheLastLayoutThatReachedItPutIt)
{
  CTBWnd* bar = MakeBar(1000);
  CComboBox* box = bar->GetCodeBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetDlgCtrlID() & 0xFFFF, (int)(CTBWnd::kCodeBoxId & 0xFFFF));
  EXPECT_TRUE(box->GetStyle() & CBS_UPPERCASE);
  CRect placed;
  box->GetWindowRect(&placed);
  bar->ScreenToClient(&placed);
  EXPECT_EQ(placed.left, 323);
  EXPECT_EQ(placed.Width(), 152);
  // Too narrow to reach the slot: the box and its remembered place stay.
  Resize(bar, 200);
  EXPECT_TRUE(bar->GetCodeBoxSlot()->GetRect().IsRectEmpty());
  EXPECT_EQ(bar->GetCodeBoxRect(), CRect(323, 6, 475, 24));
  CRect after;
  box->GetWindowRect(&after);
  bar->ScreenToClient(&after);
  EXPECT_EQ(after.TopLeft(), placed.TopLeft());
  // A higher bar moves the row, and the box with it.
  Resize(bar, 1000, 40);
  EXPECT_EQ(bar->GetCodeBoxRect(), CRect(323, 11, 475, 29));
}

TEST_F(MainToolBarTest, CodeHistoryKeepsTwentyNewestFirstAndEveryMessageCarryingEnterAdds)
{
  CTBWnd* bar = MakeBar(1000);
  CComboBox* box = bar->GetCodeBox();
  ASSERT_NE(box, nullptr);
  auto enter = [&](const wchar_t* code) {
    bar->SetCodeText(code);
    MSG msg{box->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
    bar->PreTranslateMessage(&msg);
  };
  for (int i = 0; i < 21; ++i) enter(CString::Formatted(L"%06d", i));
  ASSERT_EQ(box->GetCount(), 20);
  CString first, last;
  box->GetLBText(0, first);
  box->GetLBText(19, last);
  EXPECT_EQ(first, CString(L"000020"));
  EXPECT_EQ(last, CString(L"000001"));  // the oldest went
  // A known code is only selected.
  enter(L"000005");
  EXPECT_EQ(box->GetCount(), 20);
  EXPECT_EQ(box->GetCurSel(), 15);
  // An empty box adds nothing and clears the selection.
  enter(L"");
  EXPECT_EQ(box->GetCount(), 20);
  EXPECT_EQ(box->GetCurSel(), -1);

  // Any message whose wParam is the Enter key's code 13 enters the text, and so does a double click; other
  // keys do not.
  struct Case
  {
    UINT message;
    WPARAM wParam;
    bool adds;
  };
  const Case cases[] = {
      {WM_CHAR, 13, true},           {WM_KEYUP, VK_RETURN, true}, {WM_COMMAND, 13, true},
      {WM_LBUTTONDBLCLK, 0, true},   {WM_KEYDOWN, 'A', false},    {WM_CHAR, 'A', false},
      {WM_MOUSEMOVE, MK_LBUTTON, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    const CString code = CString::Formatted(L"NEW%d", n++);
    bar->SetCodeText(code);
    MSG msg{box->m_hWnd, c.message, c.wParam, 0};
    bar->PreTranslateMessage(&msg);
    EXPECT_EQ(box->FindStringExact(-1, code) == 0, c.adds) << c.message << " " << c.wParam;
  }
}

TEST_F(MainToolBarTest, TypingOpensTheWizardUnderTheBoxAndTheFrameSettingACodeDoesNot)
{
  WizardFrame wizard;
  SetIoViewMainFrame(&wizard);
  CTBWnd* bar = MakeBar(1000);
  CComboBox* box = bar->GetCodeBox();
  ASSERT_NE(box, nullptr);
  bar->SetCodeText(L"600000");
  EXPECT_TRUE(wizard.placements.empty());

  auto* edit = box->GetWidget()->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, QStringLiteral("6a"));
  ASSERT_EQ(wizard.placements.size(), 1u);
  CRect rc;
  box->GetWindowRect(&rc);
  EXPECT_EQ(wizard.placements[0], CRect(rc.left, rc.bottom, rc.right, rc.bottom + 180));
  EXPECT_EQ(wizard.placements[0].Width(), 152);
  ASSERT_FALSE(wizard.texts.empty());
  // Typed in upper case; later typing goes to the open wizard.
  EXPECT_EQ(wizard.texts.back().Right(2), CString(L"6A"));
  EXPECT_EQ(wizard.placements.size(), 1u);

  // With the wizard closed, an emptied box opens none.
  wizard.open = false;
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(wizard.placements.size(), 1u);
}

TEST_F(MainToolBarTest, PageButtonsGoBySystemValueUpToSixtyFour)
{
  // Names in the manager's order; values with ties and zeros.
  for (int i = 0; i < 70; ++i) host.system.push_back(Page(CString::Formatted(L"p%02d", i), i % 7 == 0 ? 0 : 1 + i % 5));
  CTBWnd* bar = MakeBar(1000);
  CTBButtonArray pages;
  bar->GetPageButtons(pages);
  ASSERT_EQ(pages.GetSize(), 60);  // 10 of the 70 have value 0
  long previous = 1000;
  std::map<CString, long> values;
  for (const T_CfmFileInfo& p : host.system) values[p.m_strName] = p.m_iSystem;
  for (INT_PTR i = 0; i < pages.GetSize(); ++i) {
    EXPECT_EQ(pages[i]->GetID(), 128 + i);
    EXPECT_EQ(pages[i]->GetStyle(), ETBT_Check);
    const long value = values[pages[i]->GetCaption()];
    EXPECT_GT(value, 0);
    EXPECT_LE(value, previous);
    if (value == previous) {
      EXPECT_GT(pages[i]->GetCaption(), pages[i - 1]->GetCaption());  // ties by name
    }
    previous = value;
  }
  // More than 64 marked pages: the 64 largest.
  host.system.clear();
  for (int i = 0; i < 80; ++i) host.system.push_back(Page(CString::Formatted(L"q%02d", i), i + 1));
  bar->RebuildPageButtons(TRUE);
  const std::vector<CString> captions = Captions(bar);
  ASSERT_EQ(captions.size(), 64u);
  EXPECT_EQ(captions.front(), CString(L"q79"));
  EXPECT_EQ(captions.back(), CString(L"q16"));
}

TEST_F(MainToolBarTest, PageMenuListsUnsecretPagesWithASeparatorOnlyBetweenTwoKinds)
{
  struct Case
  {
    const char* name;
    std::vector<T_CfmFileInfo> system, user;
    std::vector<CString> items;  // "-" for the separator; no menu: empty
  };
  const Case cases[] = {
      {"both", {Page(L"A", 0), Page(L"B", 3, true)}, {Page(L"U", 0)}, {L"A", L"-", L"U"}},
      {"system only", {Page(L"A", 1), Page(L"C", 0)}, {Page(L"S", 0, true)}, {L"A", L"C"}},
      {"user only", {Page(L"B", 0, true)}, {Page(L"U", 0), Page(L"V", 0)}, {L"U", L"V"}},
      {"none", {Page(L"B", 2, true)}, {}, {}},
  };
  CTBWnd* bar = MakeBar(1000);
  for (const Case& c : cases) {
    host.system = c.system;
    host.user = c.user;
    host.activePage = L"a";
    std::vector<CString> items;
    bool shown = false;
    CString checked;
    bar->m_fnTrackPageMenu = [&](CMenu& menu, CPoint) -> UINT {
      shown = true;
      for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const UINT id = menu.GetMenuItemID(i);
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        items.push_back(id == 0 ? CString(L"-") : text);
        if (id != 0 && (menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED)) checked = text;
      }
      return menu.GetMenuItemID(menu.GetMenuItemCount() - 1);  // the last page
    };
    host.calls.clear();
    T_TBWndNotify arrow = Notify(bar, bar->GetPageMenuButton(), 1);
    const BOOL opened = bar->ShowPageMenu(&arrow);
    EXPECT_EQ(shown, !c.items.empty()) << c.name;
    EXPECT_EQ(items, c.items) << c.name;
    if (!c.items.empty()) {
      EXPECT_TRUE(opened) << c.name;
      ASSERT_EQ(host.calls.size(), 1u) << c.name;
      EXPECT_EQ(host.calls[0], L"open " + c.items.back()) << c.name;
      // The active page is marked whatever the case of its name.
      EXPECT_EQ(checked, c.items.front() == L"A" ? CString(L"A") : CString()) << c.name;
    }
    // The caption part (data 0) opens nothing.
    T_TBWndNotify caption = Notify(bar, bar->GetPageMenuButton(), 0);
    shown = false;
    EXPECT_FALSE(bar->ShowPageMenu(&caption));
    EXPECT_FALSE(shown);
  }
}

TEST_F(MainToolBarTest, PagesOpenCloseAndSpecialPagesNeverReportAMissingFile)
{
  host.system = {Page(L"自选股", 5)};
  CTBWnd* bar = MakeBar(1000);
  struct Case
  {
    const wchar_t* name;
    BOOL result;
    const wchar_t* call;  // null: none
    int errors;
  };
  const Case cases[] = {
      {L"自选股", TRUE, L"open 自选股", 0},     {L"K线分析", TRUE, L"view 33351", 0},
      {L"报价列表", TRUE, L"view 33357", 0},   {L"分时走势", TRUE, L"view 33350", 0},
      {L"汇澜资讯", TRUE, L"view 33355", 0},   {L"没有的页面", FALSE, nullptr, 1},
  };
  for (const Case& c : cases) {
    host.calls.clear();
    errors.clear();
    EXPECT_EQ(bar->OpenPage(c.name), c.result) << c.name;
    EXPECT_EQ(host.calls.empty() ? CString() : host.calls[0], CString(c.call ? c.call : L"")) << c.name;
    EXPECT_EQ((int)errors.size(), c.errors) << c.name;
  }
  EXPECT_EQ(CTBWnd::GetSpecialPageButtonId(L"阶段排行"), 0);  // a built-in name of another kind
  // Leaving: an ordinary page closes, a special one activates the next page window.
  host.calls.clear();
  EXPECT_TRUE(bar->LeavePage(L"自选股"));
  EXPECT_TRUE(bar->LeavePage(L"K线分析"));
  EXPECT_EQ(host.calls, (std::vector<CString>{L"close 自选股", L"next page"}));
  // The kinds come from the page manager as registered; without it a built-in name is an ordinary page.
  EXPECT_EQ(CTBWnd::GetSpecialPageButtonId(L"k线分析"), 289);
  CTBWnd::SetPageKindSource(nullptr);
  EXPECT_EQ(CTBWnd::GetSpecialPageButtonId(L"K线分析"), 0);
  host.calls.clear();
  errors.clear();
  EXPECT_FALSE(bar->OpenPage(L"K线分析"));
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(MainToolBarTest, ButtonCommandsArePostedOrRunAtOnce)
{
  FakeChartView view(33351, nullptr);
  host.view = &view;
  CTBWnd* bar = MakeBar(1200);
  struct Case
  {
    int id;
    std::vector<UINT> called;  // sent: handled before DoButtonCommand returns
    std::vector<UINT> posted;  // arrive once the queue drains
    const wchar_t* hostCall;
  };
  const Case cases[] = {
      {269, {}, {46959}, nullptr},        {270, {46965}, {}, nullptr},    {271, {46966}, {}, nullptr},
      {272, {}, {}, nullptr},              {273, {32881}, {}, nullptr},    {274, {32780}, {}, nullptr},
      {275, {33568}, {}, nullptr},         {276, {33569}, {}, nullptr},    {277, {34012}, {}, nullptr},
      {278, {}, {}, L"zoom view"},         {279, {}, {}, L"toggle lock"}, {280, {}, {46985}, nullptr},
      {281, {}, {46986}, nullptr},         {282, {}, {34015}, nullptr},    {283, {}, {34006}, nullptr},
      {284, {}, {34007}, nullptr},         {285, {34016}, {}, nullptr},    {286, {}, {47029}, nullptr},
  };
  for (const Case& c : cases) {
    Drain();
    frame.commands.clear();
    host.calls.clear();
    CTBWndButton* button = bar->FindFeatureButton(c.id);
    ASSERT_NE(button, nullptr) << c.id;
    T_TBWndNotify notify = Notify(bar, button);
    EXPECT_FALSE(bar->DoButtonCommand(&notify)) << c.id;
    EXPECT_EQ(frame.commands, c.called) << c.id;
    Drain();
    std::vector<UINT> all = c.called;
    all.insert(all.end(), c.posted.begin(), c.posted.end());
    EXPECT_EQ(frame.commands, all) << c.id;
    EXPECT_EQ(host.calls, c.hostCall ? std::vector<CString>{c.hostCall} : std::vector<CString>{}) << c.id;
  }
  // "粗体" flips the bar's own bold state before its command.
  bar->SetBold(FALSE);
  T_TBWndNotify bold = Notify(bar, bar->FindFeatureButton(285));
  bar->DoButtonCommand(&bold);
  EXPECT_TRUE(bar->GetBold());
  // Page buttons: a page not active opens, the checked one is left.
  host.system = {Page(L"P", 1)};
  bar->RebuildPageButtons(TRUE);
  CTBButtonArray pages;
  bar->GetPageButtons(pages);
  host.calls.clear();
  T_TBWndNotify page = Notify(bar, pages[0]);
  EXPECT_TRUE(bar->DoButtonCommand(&page));
  pages[0]->SetCheck(TRUE);
  EXPECT_TRUE(bar->DoButtonCommand(&page));
  EXPECT_EQ(host.calls, (std::vector<CString>{L"open P", L"close P"}));
}

TEST_F(MainToolBarTest, StatesFollowTheFrameAndThePages)
{
  HsiModel model;
  host.system = {Page(L"A", 2), Page(L"B", 1)};
  CTBWnd* bar = MakeBar(1200);
  CTBButtonArray pages;
  bar->GetPageButtons(pages);
  ASSERT_EQ(pages.GetSize(), 2);
  auto state = [&](int id) {
    CTBWndButton* b = bar->FindFeatureButton(id);
    return std::make_pair(b->IsEnabled() != FALSE, b->GetCheck() != FALSE);
  };
  struct Case
  {
    const char* name;
    BOOL quote, news, hasPage, zoomed, pageLocked, lockMode;
    const wchar_t* activePage;
    bool connect, disconnect, zoomChecked, lockChecked, aChecked;
    const wchar_t* menuCaption;
  };
  const Case cases[] = {
      {"nothing", FALSE, FALSE, FALSE, FALSE, FALSE, FALSE, L"", true, false, false, false, false, L"终端"},
      {"quote only", TRUE, FALSE, FALSE, FALSE, FALSE, TRUE, L"", true, false, false, true, false, L"终端"},
      {"both, page", TRUE, TRUE, TRUE, TRUE, TRUE, FALSE, L"a", false, true, true, true, true, L"A"},
      {"page unlocked", TRUE, TRUE, TRUE, FALSE, FALSE, TRUE, L"B", false, true, false, false, false, L"B"},
  };
  for (const Case& c : cases) {
    host.quote = c.quote;
    host.news = c.news;
    host.hasPage = c.hasPage;
    host.pageZoomed = c.zoomed;
    host.pageLocked = c.pageLocked;
    host.lockMode = c.lockMode;
    host.activePage = c.activePage;
    bar->OnUpdateCmdUI(&frame, FALSE);
    EXPECT_EQ(state(270).first, c.connect) << c.name;
    EXPECT_EQ(state(271).first, c.disconnect) << c.name;
    EXPECT_EQ(state(278).second, c.zoomChecked) << c.name;
    EXPECT_EQ(state(279).second, c.lockChecked) << c.name;
    EXPECT_EQ(pages[0]->GetCheck() != FALSE, c.aChecked) << c.name;
    EXPECT_EQ(bar->GetPageMenuButton()->GetCaption(), CString(c.menuCaption)) << c.name;
  }
  // Without a view the tab buttons are disabled and the bold state is off.
  host.view = nullptr;
  bar->SetBold(TRUE);
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_FALSE(state(280).first);
  EXPECT_FALSE(state(281).first);
  EXPECT_FALSE(state(285).second);
  EXPECT_FALSE(bar->GetBold());
  // A view without a container leaves the tab buttons as they are.
  FakeChartView view(33351, model.merch);
  host.view = &view;
  bar->FindFeatureButton(280)->EnableButton(TRUE);
  bar->OnUpdateCmdUI(&frame, FALSE);
  EXPECT_TRUE(state(280).first);
}

TEST_F(MainToolBarTest, AClickThatOpensAPageRefreshesTheStatesAtOnce)
{
  host.system = {Page(L"A", 1)};
  CTBWnd* bar = MakeBar(1000);
  CTBButtonArray pages;
  bar->GetPageButtons(pages);
  ASSERT_EQ(pages.GetSize(), 1);
  bar->OnUpdateCmdUI(&frame, FALSE);
  ASSERT_EQ(bar->GetPageMenuButton()->GetCaption(), CString(L"终端"));
  bar->UpdateWindow();
  // The page opens and the frame reports it active: inside the click the bar shows it (the page menu button
  // names it) and the button applies the answer.
  host.activePage = L"A";
  const QPoint centre(pages[0]->GetRect().CenterPoint().x, pages[0]->GetRect().CenterPoint().y);
  QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_EQ(host.calls, (std::vector<CString>{L"open A"}));
  EXPECT_EQ(bar->GetPageMenuButton()->GetCaption(), CString(L"A")) << "refreshed before any message loop ran";
  EXPECT_TRUE(pages[0]->GetCheck());
  // A feature button answers 0: nothing flips and nothing is refreshed.
  host.activePage = L"";
  CTBWndButton* zoom = bar->FindFeatureButton(278);
  QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(zoom->GetRect().CenterPoint().x, zoom->GetRect().CenterPoint().y));
  EXPECT_FALSE(zoom->GetCheck());
  Drain();
  EXPECT_EQ(bar->GetPageMenuButton()->GetCaption(), CString(L"A"));
}

TEST_F(MainToolBarTest, TipsFollowTheLanguageOnlyForTheirKeys)
{
  CTBWnd* bar = MakeBar(1000);
  for (int id = 269; id <= 286; ++id) bar->FindFeatureButton(id)->SetTip(L"x");
  bar->OnLanguageChanged();
  for (int id = 269; id <= 286; ++id)
    EXPECT_EQ(bar->FindFeatureButton(id)->GetTip() != CString(L"x"), id <= 284) << id;
  EXPECT_EQ(bar->FindFeatureButton(282)->GetTip(), CString(L"寻找"));
}

TEST_F(MainToolBarTest, TradeProgramIsTheStoredFileWhileItExists)
{
  const std::string cwd = std::filesystem::current_path().string();
  std::ofstream(cwd + "/trade.sh") << "#!/bin/sh\n";
  std::ofstream(cwd + "/notes.txt") << "x";
  std::filesystem::create_directory(cwd + "/folder");
  const CString script = platform::Utf8ToWide(cwd + "/trade.sh").c_str();
  const CString notes = platform::Utf8ToWide(cwd + "/notes.txt").c_str();
  CTBWnd* bar = MakeBar(1000);
  // What is stored counts while a file of that path exists (a folder is no file).
  struct Case
  {
    CString stored;
    BOOL found;
  };
  const Case cases[] = {
      {script, TRUE},
      {notes, TRUE},
      {platform::Utf8ToWide(cwd + "/folder").c_str(), FALSE},
      {platform::Utf8ToWide(cwd + "/missing").c_str(), FALSE},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(CTBWnd::SetTradeProgram(c.stored));
    CString path;
    EXPECT_EQ(bar->GetTradeProgram(path, FALSE, FALSE), c.found) << platform::WideToUtf8(c.stored.GetString());
    if (c.found) {
      EXPECT_EQ(path, c.stored);
    }
  }

  // Forced (the frame's 交易程序设置): the dialog is asked even with a program stored, and the choice is stored.
  ASSERT_TRUE(CTBWnd::SetTradeProgram(script));
  int asked = 0;
  CString answer = notes;
  BOOL confirm = TRUE;
  bar->m_fnChooseFile = [&](CString& path) {
    ++asked;
    path = answer;
    return confirm;
  };
  CString path;
  EXPECT_TRUE(bar->GetTradeProgram(path, TRUE, TRUE));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(path, notes);
  CString stored;
  ASSERT_TRUE(CEtcConfig::Instance()->GetValue(L"TBWnd", L"trade", nullptr, stored));
  EXPECT_EQ(stored, notes);
  // A stored path that is gone counts as not set; without leave to choose, nothing is asked.
  std::filesystem::remove(cwd + "/notes.txt");
  EXPECT_FALSE(bar->GetTradeProgram(path, FALSE, FALSE));
  EXPECT_EQ(asked, 1);
  // Allowed to choose, the dialog comes; cancelled, nothing is stored.
  confirm = FALSE;
  EXPECT_FALSE(bar->GetTradeProgram(path, TRUE, FALSE));
  EXPECT_EQ(asked, 2);
  ASSERT_TRUE(CEtcConfig::Instance()->GetValue(L"TBWnd", L"trade", nullptr, stored));
  EXPECT_EQ(stored, notes);
}

TEST_F(MainToolBarTest, RendersItsGradientButtonsAndCodeBox)
{
  host.system = {Page(L"自选股", 2), Page(L"综合排名", 1)};
  host.activePage = L"自选股";
  CTBWnd* bar = MakeBar(1200, 30);
  bar->OnUpdateCmdUI(&frame, FALSE);
  bar->SetCodeText(L"600000");
  bar->Invalidate(TRUE);
  bar->UpdateWindow();
  const QImage image = bar->GetWidget()->grab().toImage();
  ASSERT_TRUE(image.save(TestImagePath("main_toolbar.png")));
  // The white top row and the centre colour in the middle row, seen in a gap between buttons.
  const int gap = 30;  // between the first two feature buttons
  EXPECT_EQ(image.pixelColor(gap, 0).rgb() & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixelColor(gap, 15).rgb() & 0xFFFFFF, 0xC8C8C8u);
  // The feature pictures are drawn: the first button is not the bare background.
  bool drawn = false;
  for (int y = 6; y < 24 && !drawn; ++y)
    for (int x = 8; x < 24 && !drawn; ++x) drawn = (image.pixelColor(x, y).rgb() & 0xFFFFFF) != (image.pixelColor(gap, y).rgb() & 0xFFFFFF);
  EXPECT_TRUE(drawn);
}

TEST_F(MainToolBarTest, RightClickRecoloursAButtonOnlyWithTheMarker)
{
  platform::SetColorDialogHook([](CHOOSECOLOR& cc) {
    cc.rgbResult = RGB(0, 0, 160);
    return (INT_PTR)IDOK;
  });
  for (bool marker : {false, true}) {
    if (marker) std::filesystem::create_directory("TBWnd配色");
    g_TBWndColorSetting.ResetForTest();
    CTBWnd* bar = MakeBar(1000);  // the constructor reads the settings, the marker with them
    CTBWndButton* find = bar->FindFeatureButton(282);
    int dialogs = 0;
    // Waits for the colour dialog to be the modal window, picks the first colour, then OK.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dlg = dynamic_cast<CDlgTBWndColor*>(CWnd::FromWidget(QApplication::activeModalWidget(), true));
      if (!dlg) return;
      ++dialogs;
      dlg->GetItemList().SetCurSel(0);
      dlg->OnSwatchClicked();
      dlg->EndDialog(IDOK);
    });
    poll.start(5);
    const CRect rc = find->GetRect();
    QTest::mouseClick(bar->GetWidget(), Qt::RightButton, {}, QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
    poll.stop();
    EXPECT_EQ(dialogs, marker ? 1 : 0) << "marker " << marker;
    EXPECT_EQ(g_TBWndColorSetting.UserMaps().count(bar->MakeColorSetKey(ETBCL_Button, 282)), marker ? 1u : 0u);
    bar->DestroyWindow();
  }
  platform::SetColorDialogHook(nullptr);
}

}  // namespace
