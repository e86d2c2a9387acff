// The keyboard wizard: its matching and list lines over a fixture list, the shortcuts and seat numbers on
// Enter, its placement on the screen, closing and focus rules, and the frame's side (opening it, the code
// box that feeds it, the merchandise it chooses reaching the active view).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <memory>
#include <tuple>

#include "app/KeyBoardDlg.h"
#include "common/CommandIds.h"
#include "controls/KeyRoutingScope.h"
#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "controls/KeyRoutingHook.h"
#include "controls/NoKeySpiritEdit.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/news/IoViewTextNews.h"
#include "ioview/quote/IoViewSingleReportEx.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/IoViewSort20.h"
#include "model/MmiCommExtend.h"
#include "model/Merch.h"
#include "platform/gui/Edit.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/AppTestGui.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"
#include "ui/screening/DlgChooseStockVar.h"

namespace {

CHotKey Key(const wchar_t* key, const wchar_t* name, int type, const wchar_t* initials = L"", int market = 0)
{
  CHotKey hotKey;
  hotKey.m_StrKey = key;
  hotKey.m_StrParam1 = key;
  hotKey.m_StrSummary = name;
  hotKey.m_eHotKeyType = type;
  hotKey.m_StrParam3 = initials;
  hotKey.m_iParam1 = market;
  return hotKey;
}

// A wizard over a list, in a plain parent window (no frame).
struct LooseWizard
{
  explicit LooseWizard(const CHotKeyList& list)
  {
    EnsureGuiApplication();
    parent.Make();
    wizard = new CKeyBoardDlg(&list, &parent, nullptr);
    wizard->SetOneShot(FALSE);
    created = wizard->CreateWizard();
  }
  ~LooseWizard()
  {
    if (wizard && wizard->m_hWnd) wizard->DestroyWindow();  // deletes itself
    parent.DestroyWindow();
  }
  std::vector<CString> Keys() const
  {
    std::vector<CString> keys;
    for (const CHotKey& m : wizard->GetMatches()) keys.push_back(m.m_StrKey);
    return keys;
  }
  hubtest::OwnerWnd parent;
  CKeyBoardDlg* wizard = nullptr;
  BOOL created = FALSE;
};

// A one-shot wizard closes on an empty text; blanks alone only empty its list.
TEST(KeyBoardDlgTest, OneShotWizardClosesOnAnEmptyTextNotOnBlanks)
{
  CHotKeyList list;
  list.AddHotKey(Key(L"600036", L"招商银行", 0, L"ZSYH"));
  LooseWizard w(list);
  ASSERT_TRUE(w.created);
  w.wizard->SetOneShot(TRUE);
  const HWND hwnd = w.wizard->m_hWnd;
  w.wizard->SetInputText(L"600");
  ASSERT_EQ(w.wizard->GetList().GetCount(), 1);
  w.wizard->SetInputText(L"  ");
  iotest::DrainPosted();
  ASSERT_TRUE(::IsWindow(hwnd));
  EXPECT_EQ(w.wizard->GetList().GetCount(), 0);
  w.wizard->m_fnCursorPos = [] { return CPoint(-10000, -10000); };
  w.wizard->SetInputText(L"");
  iotest::DrainPosted();
  EXPECT_FALSE(::IsWindow(hwnd));
  w.wizard = nullptr;  // it deleted itself with its window
}

TEST(KeyBoardDlgTest, MatchingOrdersByPositionThenRestThenTextAndListsTypesZeroToFour)
{
  CHotKeyList list;
  for (const CHotKey& k : {Key(L"600036", L"招商银行", 0, L"ZSYH"), Key(L"000600", L"建投能源", 0, L"JTNY"),
                           Key(L"600000", L"浦发银行", 0, L"PFYH", 1), Key(L"16006", L"某基金", 0, L"MJJ"),
                           Key(L"60000", L"短码", 0, L"DM"), Key(L"600000", L"浦发银行", 0, L"PFYH", 2),
                           Key(L"X600", L"六百板块", 2), Key(L"6001", L"某命令", 1), Key(L"A600", L"某指标", 3),
                           Key(L"B600", L"板块甲", 4), Key(L"S600", L"席位", 5), Key(L"N600", L"无类型", 6),
                           Key(L"ab2", L"甲", 0, L"AB"), Key(L"ABCD", L"乙", 0, L"YI"), Key(L"XAB", L"丙", 0, L"BING"),
                           Key(L"ZZZ", L"爱博", 0, L"AB")})
    list.AddHotKey(k);
  LooseWizard w(list);
  ASSERT_TRUE(w.created);

  const struct
  {
    const wchar_t* input;
    std::vector<CString> keys;
  } cases[] = {
      // Codes with "600" first by position; at one position the shorter rest first, then the text (X600 after
      // A600 and B600); the two
      // 600000 of two markets once; types 5 and 6 not listed.
      {L"600", {L"6001", L"60000", L"600000", L"600036", L"A600", L"B600", L"X600", L"16006", L"000600"}},
      {L" 600 ", {L"6001", L"60000", L"600000", L"600036", L"A600", L"B600", L"X600", L"16006", L"000600"}},
      // Letters: by position, then the text alone (no length rule); initials match in either case.
      {L"ab", {L"ZZZ", L"ab2", L"ABCD", L"XAB"}},
      {L"pfyh", {L"600000"}},
      {L"zsY", {L"600036"}},
      {L"", {}},
      {L"QQ", {}},
  };
  for (const auto& c : cases)
  {
    w.wizard->SetInputText(c.input);
    EXPECT_EQ(w.Keys(), c.keys) << ::testing::PrintToString(CString(c.input));
    EXPECT_EQ(w.wizard->GetList().GetCount(), (int)c.keys.size());
    EXPECT_EQ(w.wizard->GetList().GetCurSel(), c.keys.empty() ? -1 : 0);
  }

  // The lines: the key padded to six, two blanks and the name (a block by id its name alone), coloured by type.
  w.wizard->SetInputText(L"600");
  const struct
  {
    int line;
    const wchar_t* text;
    COLORREF colour;
  } lines[] = {{0, L"6001    某命令", 0x400080},  {2, L"600000  浦发银行", 0xFF0000}, {4, L"A600    某指标", 0x0C4BDE},
               {5, L"板块甲", 0xD2178C}, {6, L"X600    六百板块", 0x0000FF}};
  for (const auto& l : lines)
  {
    CString text;
    w.wizard->GetList().GetText(l.line, text);
    EXPECT_EQ(text, CString(l.text));
    ASSERT_NE(w.wizard->GetList().GetItemRecord(l.line), nullptr);
    EXPECT_EQ(w.wizard->GetList().GetItemRecord(l.line)->clrText, l.colour) << l.line;
    EXPECT_EQ(w.wizard->GetList().GetItemRecord(l.line)->clrBk, (COLORREF)0xC8C8C8);
  }

  // Selection moves stay inside the list.
  w.wizard->MoveSelection(TRUE);
  EXPECT_EQ(w.wizard->GetList().GetCurSel(), 0);
  for (int i = 0; i < 20; ++i) w.wizard->MoveSelection(FALSE);
  EXPECT_EQ(w.wizard->GetList().GetCurSel(), 8);
}

TEST(KeyBoardDlgTest, FiveHundredMatchesGiveTwoHundredAndOneLines)
{
  CHotKeyList list;
  for (int i = 0; i < 500; ++i) list.AddHotKey(Key(CString::Formatted(L"A%03d", i), L"", 0));
  LooseWizard w(list);
  ASSERT_TRUE(w.created);
  w.wizard->SetInputText(L"a");
  EXPECT_EQ(w.wizard->GetList().GetCount(), 201);
  EXPECT_EQ(w.wizard->GetMatches().front().m_StrKey, CString(L"A000"));
  EXPECT_EQ(w.wizard->GetMatches().back().m_StrKey, CString(L"A200"));
}

TEST(KeyBoardDlgTest, PlacementKeepsTheWizardOnTheScreen)
{
  const CRect screen(0, 0, 1920, 1040);
  const CRect client(0, 60, 1920, 1000);  // the frame's client area, screen coordinates
  const CSize size(200, 300);
  const struct
  {
    const char* name;
    CRect placement;
    int frameBottom;
    CRect expected;
  } cases[] = {
      // Empty: the client area's lower right corner above the 22-pixel status bar, 15 pixels taller.
      {"empty", CRect(), 1030, CRect(1718, 660, 1918, 975)},
      {"inside", CRect(100, 100, 252, 280), 1030, CRect(100, 100, 252, 280)},
      // Below the screen: moved up to end at the frame's bottom.
      {"below", CRect(100, 950, 252, 1130), 1030, CRect(100, 850, 252, 1030)},
      // Still below (the frame reaches past the screen): the top comes up by the height, the bottom stays
      // 20 pixels past the screen's edge.
      {"below the frame too", CRect(100, 950, 252, 1130), 1080, CRect(100, 860, 252, 1060)},
      // Past the right edge: inside again, the right edge 2 pixels in.
      {"right", CRect(1850, 100, 2002, 280), 1030, CRect(1768, 100, 1918, 280)},
      {"left", CRect(-40, 100, 112, 280), 1030, CRect(0, 100, 152, 280)},
      // Above the screen: the top goes to its edge, the bottom stays.
      {"above", CRect(100, -30, 252, 150), 1030, CRect(100, 0, 252, 150)},
      {"corner", CRect(-10, -10, 142, 170), 1030, CRect(0, 0, 152, 170)},
  };
  for (const auto& c : cases)
  {
    const CRect got = CKeyBoardDlg::ComputePlacement(c.placement, size, client, 22, c.frameBottom, screen);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// ---- with the main frame ----

class KeyBoardFrameTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    store.Init(nullptr);
    ASSERT_TRUE(owner.Make());
    hub = std::make_unique<CViewData>(&manager, nullptr, nullptr, owner.m_hWnd);
    hubtest::BuildModel(hub->m_MerchManager, {{1, {L"600000", L"600036", L"000001"}}, {2, {L"00700", L"600000"}}});
    for (const auto& [market, code, name] : {std::tuple{1, L"600000", L"浦发银行"}, std::tuple{1, L"600036", L"招商银行"},
                                             std::tuple{2, L"00700", L"腾讯控股"}})
      Merch(market, code)->m_StrName = name;
    Merch(2, L"00700")->m_iInt8 = CMerchInfo::KInfoFlagQuotePage;  // a quote page takes it
    hub->m_HotKeyList.BuildMerchHotKeys(hub->m_MerchManager);
    ASSERT_EQ(hub->GetBrokerTable().LoadBrokerList("<r><l><b c=\"1\" s=\"3,12\"/></l></r>"), 1);
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override { frametest::StopFrame(frame); }

  CKeyBoardDlg* OpenFrameWizard(const CString& text)
  {
    frame->ShowKeyboardWizard(CRect(100, 100, 252, 280), nullptr, nullptr, 0);
    CKeyBoardDlg* wizard = frame->GetKeyBoardDlg();
    if (wizard) wizard->SetInputText(text);
    return wizard;
  }
  CMerch* Merch(int market, const wchar_t* code)
  {
    CMerch* merch = nullptr;
    hub->m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  // A page with a stand-in view of the command, active.
  CIoViewBase* PageWithView(int cmd)
  {
    if (!frame->OpenNewPage(TRUE)) return nullptr;
    return frame->CreateIoView(cmd, TRUE, nullptr);
  }
  // The code box holding "OLD" and no wizard open: the state a typed character starts from.
  CWnd* CodeBoxHoldingOldTextWithoutWizard()
  {
    CWnd* box = frame->GetCodeBox();
    if (!box) return nullptr;
    box->SetWindowText(L"OLD");
    if (CKeyBoardDlg* stale = frame->GetKeyBoardDlg()) stale->RequestClose();
    iotest::DrainPosted();
    return frame->GetKeyBoardDlg() ? nullptr : box;
  }
  static int CmdOf(CIoViewBase* view)
  {
    const T_IoViewObject* record = view ? CIoViewManager::GetIoViewObject(view) : nullptr;
    return record ? record->m_iCmdId : 0;
  }

  hubtest::FakeDataManager manager;
  hubtest::OwnerWnd owner;
  std::unique_ptr<CViewData> hub;
  CFaceScheme store;
  std::unique_ptr<CMainFrame> frame;
};

TEST_F(KeyBoardFrameTest, OwnerFallsBackToTheFrameWithModeSixAndTheLockReleased)
{
  // A null owner: the frame with mode 6, the hub's whole list with the seats.
  frame->ShowKeyboardWizard(CRect(), nullptr, nullptr, 0);
  CKeyBoardDlg* wizard = frame->GetKeyBoardDlg();
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(frame->GetKeyboardWizardOwner(), frame.get());
  EXPECT_EQ(frame->GetKeyboardWizardMode(), 6);
  EXPECT_EQ(wizard->GetSeatKeys(), (std::vector<CString>{L".3", L".12"}));
  wizard->SetInputText(L"600");
  EXPECT_EQ(wizard->GetMatches().size(), 2u);  // 600000 of both markets is one line, 600036
  EXPECT_TRUE(wizard->IsWindowVisible());

  // A window with mode 0: its own list of merchandise, no seats; the old wizard goes.
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, nullptr, L"w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  frame->ShowKeyboardWizard(CRect(100, 100, 252, 280), nullptr, &window, 0);
  CKeyBoardDlg* second = frame->GetKeyBoardDlg();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, wizard);
  EXPECT_EQ(frame->GetKeyboardWizardOwner(), &window);
  EXPECT_EQ(frame->GetKeyboardWizardMode(), 0);
  EXPECT_TRUE(second->GetSeatKeys().empty());
  second->SetInputText(L"007");
  ASSERT_EQ(second->GetMatches().size(), 1u);
  EXPECT_EQ(second->GetMatches()[0].m_StrKey, CString(L"00700"));
  iotest::DrainPosted();

  // The owner locked to a window that is gone: the frame again, and the lock released.
  frame->LockKeyboardWizardOwner(TRUE);
  window.DestroyWindow();
  frame->ShowKeyboardWizard(CRect(), nullptr, nullptr, 3);
  EXPECT_EQ(frame->GetKeyboardWizardOwner(), frame.get());
  EXPECT_EQ(frame->GetKeyboardWizardMode(), 6);
  frame->SetKeyboardWizardOwner(&owner, 0);  // no longer locked
  EXPECT_EQ(frame->GetKeyboardWizardOwner(), &owner);
  frame->SetKeyboardWizardOwner(nullptr, 0);
  iotest::DrainPosted();
}

TEST_F(KeyBoardFrameTest, EnterRunsShortcutsAndSeatsOnlyForTheFramesWizard)
{
  // " 99122 " then Enter: the ranking report 46989, and the one-shot wizard is gone.
  CKeyBoardDlg* wizard = OpenFrameWizard(L" 99122 ");
  ASSERT_NE(wizard, nullptr);
  wizard->OnEnterKey();
  EXPECT_EQ(frame->GetLastCommand(), 46989u);
  EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
  iotest::DrainPosted();

  // ".3" (a seat) with the frame as owner: 0x554 opens the single-merchandise view in the active page.
  const struct
  {
    const char* name;
    const wchar_t* input;
    bool frameOwner;
    bool opens;
  } cases[] = {{"seat 3", L".3", true, true},
               {"seat 12", L".12", true, true},
               {"no seat", L".4", true, false},
               {"seat 3, another owner", L".3", false, false}};
  for (const auto& c : cases)
  {
    CIoViewBase* kline = PageWithView(33351);
    ASSERT_NE(kline, nullptr) << c.name;
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"w", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    frame->ShowKeyboardWizard(CRect(100, 100, 252, 280), nullptr, c.frameOwner ? nullptr : &window, 0);
    ASSERT_NE(frame->GetKeyBoardDlg(), nullptr);
    frame->GetKeyBoardDlg()->SetInputText(c.input);
    frame->GetKeyBoardDlg()->OnEnterKey();
    iotest::DrainPosted();
    EXPECT_EQ(CmdOf(frame->GetActiveIoView()), c.opens ? 33374 : 33351) << c.name;
    if (frame->GetKeyBoardDlg()) frame->GetKeyBoardDlg()->RequestClose();
    frame->SetKeyboardWizardOwner(nullptr, 0);
    iotest::DrainPosted();
  }
}

TEST_F(KeyBoardFrameTest, CloseIsIgnoredWhileTheMouseIsOverAndTheFocusNeverMoves)
{
  ASSERT_NE(PageWithView(33351), nullptr);
  CWnd* box = frame->GetCodeBox();
  ASSERT_NE(box, nullptr);
  box->SetFocus();
  ASSERT_TRUE(ProcessUntil([&] { return CWnd::GetFocus() == box; }, 5000));
  QWidget* active = QApplication::activeWindow();

  box->SetWindowText(L"600");  // the change opens the wizard below the box
  CKeyBoardDlg* wizard = frame->GetKeyBoardDlg();
  ASSERT_NE(wizard, nullptr);
  iotest::DrainPosted();
  EXPECT_TRUE(wizard->IsWindowVisible());
  EXPECT_EQ(CWnd::GetFocus(), box);
  EXPECT_EQ(QApplication::activeWindow(), active);
  EXPECT_FALSE(wizard->GetWidget()->isActiveWindow());
  CRect boxRect, wizardRect;
  box->GetWindowRect(&boxRect);
  wizard->GetWindowRect(&wizardRect);
  EXPECT_EQ(wizardRect.left, boxRect.left);
  EXPECT_EQ(wizardRect.top, boxRect.bottom);
  // More typing goes to the open wizard.
  box->SetWindowText(L"6000");
  EXPECT_EQ(frame->GetKeyBoardDlg(), wizard);
  EXPECT_EQ(wizard->GetInputText(), CString(L"6000"));

  // Up and Down through the frame move the selection; the focus stays.
  wizard->SetInputText(L"600");
  MSG down{box->m_hWnd, WM_KEYDOWN, VK_DOWN, 0};
  EXPECT_TRUE(frame->PreTranslateMessage(&down));
  EXPECT_EQ(wizard->GetList().GetCurSel(), 1);
  EXPECT_EQ(CWnd::GetFocus(), box);

  CPoint cursor = wizardRect.CenterPoint();
  wizard->m_fnCursorPos = [&cursor] { return cursor; };
  wizard->PostMessage(WM_CLOSE, 0, 0);
  iotest::DrainPosted();
  ASSERT_EQ(frame->GetKeyBoardDlg(), wizard);
  EXPECT_TRUE(wizard->IsWindowVisible());

  cursor = CPoint(wizardRect.right + 50, wizardRect.bottom + 50);
  const int closedBefore = owner.Count(UM_KEYBOARD_WIZARD_CLOSED);
  wizard->PostMessage(WM_CLOSE, 0, 0);
  iotest::DrainPosted();
  EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
  EXPECT_EQ(owner.Count(UM_KEYBOARD_WIZARD_CLOSED), closedBefore);  // told its own parent, the frame
}

TEST_F(KeyBoardFrameTest, TypedCharacterGoesToTheCodeBoxAndEnterSwitchesTheActiveView)
{
  CIoViewBase* view = PageWithView(33351);
  ASSERT_NE(view, nullptr);
  view->SetFocus();
  CWnd* box = CodeBoxHoldingOldTextWithoutWizard();
  ASSERT_NE(box, nullptr);

  // Control characters stay with the view; a digit moves to the cleared box and opens the wizard.
  MSG enter{view->m_hWnd, WM_CHAR, VK_RETURN, 0};
  EXPECT_FALSE(frame->PreTranslateMessage(&enter));
  MSG digit{view->m_hWnd, WM_CHAR, L'6', 0};
  EXPECT_TRUE(frame->PreTranslateMessage(&digit));
  CString text;
  box->GetWindowText(text);
  EXPECT_EQ(text, CString(L"6"));
  EXPECT_EQ(CWnd::GetFocus(), box);
  ASSERT_NE(frame->GetKeyBoardDlg(), nullptr);
  box->SetWindowText(L"600036");
  ASSERT_EQ(frame->GetKeyBoardDlg()->GetMatches().size(), 1u);

  MSG returnKey{box->m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_TRUE(frame->PreTranslateMessage(&returnKey));
  iotest::DrainPosted();
  EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
  EXPECT_EQ(view->GetMerch(), Merch(1, L"600036"));

  // Enter in the box without a wizard: the first market's merchandise of that code.
  box->SetFocus();
  box->SetWindowText(L"600000");
  if (CKeyBoardDlg* open = frame->GetKeyBoardDlg()) open->RequestClose();
  iotest::DrainPosted();
  box->SetFocus();
  frame->PreTranslateMessage(&returnKey);
  iotest::DrainPosted();
  EXPECT_EQ(view->GetMerch(), Merch(1, L"600000"));

  // The focus leaving the box closes its wizard.
  box->SetFocus();
  box->SetWindowText(L"600");
  ASSERT_NE(frame->GetKeyBoardDlg(), nullptr);
  frame->GetKeyBoardDlg()->m_fnCursorPos = [] { return CPoint(-1000, -1000); };
  view->SetFocus();
  iotest::DrainPosted();
  EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
}

TEST_F(KeyBoardFrameTest, ADialogOfTheFrameSendsItsTypingToTheCodeBoxOnlyWhileItHoldsARoutingScope)
{
  CWnd* box = CodeBoxHoldingOldTextWithoutWizard();
  ASSERT_NE(box, nullptr);
  // A block dialog's stand-in: a pop-up the frame owns, with an edit.
  CWnd dialog;
  ASSERT_TRUE(dialog.CreateEx(0, nullptr, L"blocks", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), frame.get(), 0));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(4, 4, 150, 24), &dialog, 1001));
  CWnd elsewhere;  // a pop-up of no window of the frame's
  ASSERT_TRUE(elsewhere.CreateEx(0, nullptr, L"other", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
  EXPECT_TRUE(IsDescendantWindow(frame.get(), &edit));
  EXPECT_FALSE(IsDescendantWindow(frame.get(), &elsewhere));

  CTavrinApp app;
  app.m_pMainWnd = frame.get();
  // The user types in the dialog's edit.
  dialog.GetWidget()->activateWindow();
  edit.SetFocus();
  ASSERT_TRUE(ProcessUntil([&] { return CWnd::GetFocus() == &edit; }, 5000));
  MSG typed{edit.m_hWnd, WM_CHAR, '6', 0};
  EXPECT_FALSE(app.PreTranslateMessage(&typed));
  EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
  // The frame's own filter, which a dialog's keys may pass too, leaves them to the dialog without a scope.
  EXPECT_FALSE(frame->PreTranslateMessage(&typed));
  EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
  // Esc in the dialog is the dialog's (it closes it), not the page history's.
  MSG escape{edit.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_FALSE(frame->PreTranslateMessage(&escape));
  {
    CKeyRoutingScope scope;
    MSG stray{elsewhere.m_hWnd, WM_CHAR, '7', 0};
    EXPECT_FALSE(app.PreTranslateMessage(&stray));
    EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
    EXPECT_TRUE(app.PreTranslateMessage(&typed));
    ASSERT_NE(frame->GetKeyBoardDlg(), nullptr);
    EXPECT_EQ(frame->GetKeyBoardDlg()->GetInputText(), CString(L"6"));
  }
  app.m_pMainWnd = nullptr;
  elsewhere.DestroyWindow();
  dialog.DestroyWindow();
}

TEST_F(KeyBoardFrameTest, TypingIntoTheFocusedReportGridOpensTheWizardWithTheText)
{
  // The start page's case: a row of the quote report clicked, then a code typed. Each key goes the way the
  // desktop delivers it, to whichever widget has the focus at that moment.
  auto* report = dynamic_cast<CIoViewReport*>(PageWithView(33357));
  ASSERT_NE(report, nullptr);
  CWnd* box = CodeBoxHoldingOldTextWithoutWizard();
  ASSERT_NE(box, nullptr);
  frame->GetWidget()->activateWindow();
  ASSERT_TRUE(ProcessUntil([&] { return frame->GetWidget()->isActiveWindow(); }, 5000));
  CGridCtrl& grid = report->GetGrid();
  grid.SetFocus();
  ASSERT_EQ(CWnd::GetFocus(), &grid);

  for (const char* typed : {"6", "0", "0"})
  {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << typed;
    QTest::keyClick(focus, typed[0]);
  }
  CKeyBoardDlg* wizard = frame->GetKeyBoardDlg();
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(wizard->GetInputText(), CString(L"600"));
  CString text;
  box->GetWindowText(text);
  EXPECT_EQ(text, CString(L"600"));
  EXPECT_EQ(CWnd::GetFocus(), box);
  EXPECT_FALSE(wizard->GetMatches().empty());
}

TEST_F(KeyBoardFrameTest, ChoiceInAListViewOpensTheSingleMerchandiseViewOfItsContainer)
{
  CIoViewBase* list = PageWithView(33385);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(frame->GetActiveIoView(), list);
  auto* choice = new CHotKey(CHotKeyList::MakeMerchHotKey(L"00700", L"", 2));
  frame->SendMessage(UM_KEYBOARD_WIZARD_CHOICE, reinterpret_cast<WPARAM>(choice), 0);
  iotest::DrainPosted();
  CIoViewBase* single = frame->GetActiveIoView();
  ASSERT_EQ(CmdOf(single), 33374);
  EXPECT_EQ(single->GetIoViewManager(), list->GetIoViewManager());
  EXPECT_EQ(single->GetMerch(), Merch(2, L"00700"));
  EXPECT_FALSE(CIoViewBase::IsWizardLink());

  // A code only of another market than the record's: nothing.
  auto* wrong = new CHotKey(CHotKeyList::MakeMerchHotKey(L"000001", L"", 2));
  frame->SendMessage(UM_KEYBOARD_WIZARD_CHOICE, reinterpret_cast<WPARAM>(wrong), 0);
  EXPECT_EQ(single->GetMerch(), Merch(2, L"00700"));
}

// A quote report keeps its list when a merchandise is chosen: the row of one it shows is selected, and one it
// does not show leaves it as it is; no single-merchandise view takes its place in either case.
TEST_F(KeyBoardFrameTest, ChoiceInAQuoteReportSelectsItsRowAndKeepsTheList)
{
  CReportScheme scheme;
  scheme.AddScheme(L"默认栏目", reporttest::MakeScheme(4, L"默认栏目", {1, 2, 6, 14}, 70));
  auto* report = dynamic_cast<CIoViewReport*>(PageWithView(33357));
  ASSERT_NE(report, nullptr);
  iotest::DrainPosted();
  T_BlockDesc group;
  group.m_eType = EBTUserBlock;
  group.m_StrBlockName = L"自选";
  for (CMerch* merch : {Merch(1, L"600000"), Merch(2, L"00700"), Merch(1, L"000001")}) group.m_aMerchs.Add(merch);
  ASSERT_TRUE(report->SetBlock(group));
  report->SelectMerchRow(Merch(1, L"600000"));
  CIoViewManager* container = report->GetIoViewManager();
  ASSERT_NE(container, nullptr);

  struct Case
  {
    const wchar_t* code;
    int market;
    CMerch* selected;  // the report's selection afterwards
  };
  const Case cases[] = {
      {L"00700", 2, Merch(2, L"00700")},    // shown, and a quote page would take it
      {L"600036", 1, Merch(2, L"00700")},   // not shown: the selection stays
      {L"000001", 1, Merch(1, L"000001")},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(CString(c.code).GetString());
    auto* choice = new CHotKey(CHotKeyList::MakeMerchHotKey(c.code, L"", c.market));
    frame->SendMessage(UM_KEYBOARD_WIZARD_CHOICE, reinterpret_cast<WPARAM>(choice), 0);
    iotest::DrainPosted();
    EXPECT_EQ(frame->GetActiveIoView(), report);
    EXPECT_EQ(container->GetIoViewCount(), 1);
    EXPECT_EQ(report->GetSelectedMerch(), c.selected);
    EXPECT_EQ(report->GetRowMerchs().GetSize(), 3);
  }
}

// 编辑 → 寻找 (Ctrl+F): the chooser opens on the active view's merchandise, and its first choice goes to the view as a
// wizard's choice does; a cancelled chooser changes nothing.
TEST_F(KeyBoardFrameTest, FindShowsTheFirstChosenMerchandiseInTheActiveView)
{
  CIoViewBase* list = PageWithView(33385);
  ASSERT_NE(list, nullptr);
  int asked = 0, answer = 1;
  CDlgChooseStockVar::SetChooseHook([&](CArray<CMerch*, CMerch*>& out, int multi, CMerch* current, CWnd*) {
    ++asked;
    EXPECT_EQ(multi, 0);
    EXPECT_EQ(current, list->GetMerch());
    if (answer) {
      out.Add(Merch(2, L"00700"));
      out.Add(Merch(2, L"600000"));
    }
    return answer;
  });
  answer = 0;
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FIND, 0), 0);
  iotest::DrainPosted();
  EXPECT_EQ(frame->GetActiveIoView(), list);
  // The views' own 寻找 opens the same chooser.
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_FIND, 0), 0);
  EXPECT_EQ(asked, 2) << "the views' 寻找";
  answer = 1;
  frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FIND, 0), 0);
  iotest::DrainPosted();
  CDlgChooseStockVar::SetChooseHook(nullptr);
  EXPECT_EQ(asked, 3);
  CIoViewBase* single = frame->GetActiveIoView();
  ASSERT_EQ(CmdOf(single), 33374);
  EXPECT_EQ(single->GetMerch(), Merch(2, L"00700"));
}

TEST_F(KeyBoardFrameTest, BrokerSeatOpensTheGridQuotePageInItsBrokerView)
{
  ASSERT_NE(PageWithView(33351), nullptr);
  manager.requests.clear();
  // The wizard's ".12" posts the seat to the frame.
  frame->SendMessage(UM_MainFrame_BrokerView, 12, 0);
  iotest::DrainPosted();
  auto* page = dynamic_cast<CIoViewSingleReportEx*>(frame->GetActiveIoView());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetBrokerMode(), 1);
  EXPECT_EQ(page->GetBrokerNumber(), 12);
  EXPECT_EQ(page->GetMerch(), nullptr);
  EXPECT_TRUE(page->GetBrokerGrid(TRUE).IsWindowVisible());
  EXPECT_FALSE(page->GetGrid().IsWindowVisible());
  const CMmiReqBrokerBuySell* request = nullptr;
  for (const auto& r : manager.requests)
    if (r.type == ECTReqBrokerBuySell) request = dynamic_cast<const CMmiReqBrokerBuySell*>(r.req.get());
  ASSERT_NE(request, nullptr);
  ASSERT_EQ(request->m_aMarketIds.GetSize(), 1);
  EXPECT_EQ(request->m_aMarketIds[0], 2002);
  EXPECT_EQ(request->m_aBrokerIds[0], 12);

  // The names command reaches the active grid page and is checked from its flag.
  EXPECT_TRUE(page->IsShowBrokerNumbers());
  frame->SendMessage(WM_COMMAND, KQuoteCmdShowBrokerNames, 0);
  EXPECT_FALSE(page->IsShowBrokerNumbers());
}

TEST_F(KeyBoardFrameTest, TopFiftyCommandsChooseTheBoardOfTheActiveOneOrOfANewOne)
{
  ASSERT_NE(PageWithView(33351), nullptr);
  // No board is active: one is made, showing the board of the command.
  frame->SendMessage(WM_COMMAND, 46993, 0);
  iotest::DrainPosted();
  auto* board = dynamic_cast<CIoViewSort20*>(frame->GetActiveIoView());
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->GetBoardKind(), 4);
  EXPECT_TRUE(board->IsWindowVisible());
  // The active board takes the next one.
  frame->SendMessage(WM_COMMAND, 47002, 0);
  iotest::DrainPosted();
  EXPECT_EQ(frame->GetActiveIoView(), board);
  EXPECT_EQ(board->GetBoardKind(), 13);
  EXPECT_EQ(board->GetRequest().m_iMarketId, 2004);
}

TEST_F(KeyBoardFrameTest, WizardOverAPageRendersBlueMerchandiseAndTheSelectedLine)
{
  CIoViewBase* view = PageWithView(33351);
  ASSERT_NE(view, nullptr);
  view->OnVDataMerchChanged(1, L"600000", Merch(1, L"600000"));
  frame->ShowKeyboardWizard(CRect(), nullptr, nullptr, 0);  // the default place, lower right
  CKeyBoardDlg* wizard = frame->GetKeyBoardDlg();
  ASSERT_NE(wizard, nullptr);
  wizard->SetInputText(L"600");
  iotest::DrainPosted();

  const QImage page = frame->GetWidget()->grab().toImage();
  const QImage pop = wizard->GetWidget()->grab().toImage();
  CRect frameRect, wizardRect;
  frame->GetWindowRect(&frameRect);
  wizard->GetWindowRect(&wizardRect);
  QImage shot = page.convertToFormat(QImage::Format_RGB32);
  {
    QPainter painter(&shot);
    painter.drawImage(QPoint(wizardRect.left - frameRect.left, wizardRect.top - frameRect.top), pop);
  }
  shot.save(TestImagePath("KeyboardWizardPage.png"));
  pop.save(TestImagePath("KeyboardWizard.png"));
  // Inside the frame, at its lower right.
  EXPECT_GT(wizardRect.left, frameRect.CenterPoint().x);
  EXPECT_GT(wizardRect.top, frameRect.CenterPoint().y);
  EXPECT_LE(wizardRect.right, frameRect.right);
  EXPECT_LE(wizardRect.bottom, frameRect.bottom);

  // Line 0 is selected (dark background, light text), line 1 is a merchandise in blue on grey.
  CRect item0, item1;
  wizard->GetList().GetItemRect(0, &item0);
  wizard->GetList().GetItemRect(1, &item1);
  const QImage list = wizard->GetList().GetWidget()->grab().toImage();
  auto count = [&list](const CRect& rc, auto predicate) {
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
      for (int x = rc.left; x < rc.right; ++x)
        if (predicate(list.pixelColor(x, y))) ++n;
    return n;
  };
  const int dark = count(item0, [](QColor c) { return c.red() < 40 && c.green() < 40 && c.blue() < 40; });
  const int blue = count(item1, [](QColor c) { return c.blue() > 150 && c.red() < 90 && c.green() < 90; });
  const int grey = count(item1, [](QColor c) { return c == QColor(0xC8, 0xC8, 0xC8); });
  EXPECT_GT(dark, item0.Width() * item0.Height() / 2);
  EXPECT_GT(blue, 10);
  EXPECT_GT(grey, item1.Width() * item1.Height() / 2);
}

}  // namespace

namespace {

// Types one character where the focus is, the application's routing first, as its message loop runs it.
bool TypeAtFocus(CTavrinApp& app, wchar_t c)
{
  CWnd* focus = CWnd::GetFocus();
  if (!focus) return false;
  MSG typed{focus->m_hWnd, WM_CHAR, (WPARAM)c, 1};
  if (app.PreTranslateMessage(&typed)) return true;
  focus->SendMessage(WM_CHAR, typed.wParam, typed.lParam);
  return false;
}

TEST_F(KeyBoardFrameTest, DigitsStayInAnEditWithoutRoutingAndALetterOpensTheWizardOnceTheFocusMovedOn)
{
  CIoViewBase* view = PageWithView(33351);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(CodeBoxHoldingOldTextWithoutWizard(), nullptr);
  CTavrinApp app;
  app.m_pMainWnd = frame.get();
  IKeyRoutingSwitch* before = GetKeyRoutingSwitch();
  InstallKeyRoutingSwitch();

  // An edit of the frame's view that keeps the wizard away while it has the focus, and a plain one beside it.
  CNoKeySpiritEdit amount;
  ASSERT_TRUE(amount.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(4, 4, 120, 24), view, 1001));
  CEdit next;
  ASSERT_TRUE(next.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(4, 30, 120, 50), view, 1002));
  frame->GetWidget()->activateWindow();
  amount.SetFocus();
  ASSERT_TRUE(ProcessUntil([&] { return CWnd::GetFocus() == &amount; }, 5000));
  EXPECT_FALSE(app.m_bKeyRouting);
  for (wchar_t c : std::wstring(L"600036")) EXPECT_FALSE(TypeAtFocus(app, c));
  CString text;
  amount.GetWindowText(text);
  EXPECT_EQ(text, CString(L"600036"));
  EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);

  // The focus moves on to the next edit and then to the view: routing is back once the edit lost the
  // focus, and a letter typed in the view opens the wizard.
  next.SetFocus();
  ASSERT_TRUE(ProcessUntil([&] { return CWnd::GetFocus() == &next; }, 5000));
  EXPECT_TRUE(app.m_bKeyRouting);
  view->SetFocus();
  ASSERT_TRUE(ProcessUntil([&] { return CWnd::GetFocus() == view; }, 5000));
  EXPECT_TRUE(TypeAtFocus(app, L'z'));
  ASSERT_NE(frame->GetKeyBoardDlg(), nullptr);
  CString typed = frame->GetKeyBoardDlg()->GetInputText();
  EXPECT_EQ(typed.MakeUpper(), CString(L"Z"));
  frame->GetKeyBoardDlg()->RequestClose();
  iotest::DrainPosted();

  SetKeyRoutingSwitch(before);
  app.m_pMainWnd = nullptr;
}

// The news view through the real key path: letters typed while it is active stay in its search edit (the code
// box keeps its text, no wizard), F1 zooms and restores its main view on every press, and once another view is
// active typing goes to the code box again.
TEST_F(KeyBoardFrameTest, NewsViewKeepsItsTypingAndF1ZoomsOnEveryPress)
{
  auto* news = dynamic_cast<CIoViewTextNews*>(PageWithView(33355));
  ASSERT_NE(news, nullptr);
  CWnd* box = CodeBoxHoldingOldTextWithoutWizard();
  ASSERT_NE(box, nullptr);
  frame->GetWidget()->activateWindow();
  ASSERT_TRUE(ProcessUntil([&] { return frame->GetWidget()->isActiveWindow(); }, 5000));
  EXPECT_TRUE(frame->IsNewsInputActive());
  CEdit* edit = news->GetSearchEdit();
  ASSERT_NE(edit, nullptr);
  edit->SetFocus();
  ASSERT_EQ(CWnd::GetFocus(), edit);
  for (char typed : {'a', 'b', '6'}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, typed);
  }
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(text, CString(L"ab6"));
  EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
  box->GetWindowText(text);
  EXPECT_EQ(text, CString(L"OLD"));

  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(news);
  ASSERT_NE(page, nullptr);
  news->GetGrid().SetFocus();
  for (bool zoomed : {true, false, true, false}) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_F1);
    EXPECT_EQ(page->IsViewMaximized() != FALSE, zoomed);
  }

  CIoViewBase* kline = PageWithView(33351);
  ASSERT_NE(kline, nullptr);
  EXPECT_FALSE(frame->IsNewsInputActive());
  kline->SetFocus();
  QTest::keyClick(QApplication::focusWidget(), '6');
  ASSERT_NE(frame->GetKeyBoardDlg(), nullptr);
  EXPECT_EQ(frame->GetKeyBoardDlg()->GetInputText(), CString(L"6"));
}

}  // namespace
