// The keyboard wizard against marketsim after a login in this process: a code typed while the fundamentals panel has
// the focus goes to the main bar's code box, opens the wizard below it over the live hot-key list, and Enter
// switches the active view to that merchandise, whose prices then arrive; with a list view active the chosen
// merchandise opens in a single-merchandise view of the same container.
#include <gtest/gtest.h>

#include "app/KeyBoardDlg.h"
#include "app/MainFrame.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "ioview/info/IoViewFinanceData.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "platform/gui/Edit.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/common/PrintCString.h"

namespace {

int CmdOf(CIoViewBase* view)
{
  const T_IoViewObject* record = view ? CIoViewManager::GetIoViewObject(view) : nullptr;
  return record ? record->m_iCmdId : 0;
}

// Types the text where the focus is: the frame's routing first, as the application's message loop runs it.
void TypeCode(CMainFrame& frame, const CString& code)
{
  for (int i = 0; i < code.GetLength(); ++i)
  {
    CWnd* focus = CWnd::GetFocus();
    MSG msg{focus ? focus->m_hWnd : frame.m_hWnd, WM_CHAR, (WPARAM)code[i], 1};
    if (!frame.PreTranslateMessage(&msg) && focus) focus->SendMessage(WM_CHAR, msg.wParam, msg.lParam);
  }
}

void PressEnter(CMainFrame& frame)
{
  CWnd* focus = CWnd::GetFocus();
  MSG msg{focus ? focus->m_hWnd : frame.m_hWnd, WM_KEYDOWN, VK_RETURN, 0};
  frame.PreTranslateMessage(&msg);
}

TEST(KeyBoardWizardLiveTest, TypedCodeOpensTheWizardByTheCodeBoxAndEnterSwitchesTheActiveView)
{
  EnsureGuiApplication();
  CLiveLoginSession session("keyboard_wizard_live", 17);
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  ASSERT_TRUE(ProcessUntil([&] { return hub->m_HotKeyList.GetCount() > 100; }, 30000));

  // A Hong Kong company for the fundamentals panel (which takes only merchandise of a fundamentals layout), and
  // a Hong Kong stock for the grid quote page (which takes only merchandise flagged for the quote pages).
  std::vector<CMerch*> merchs;
  CMarket* mainBoard = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMarket(2002, mainBoard));
  for (const auto& merch : mainBoard->m_aMerchs)
    if (merchs.empty() && merch->GetFinanceKind() == 1 && merch->m_StrCode != L"00005") merchs.push_back(merch.get());
  ASSERT_EQ(merchs.size(), 1u);
  CMerch* hongKong = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"00005", 2002, hongKong));
  merchs.push_back(hongKong);
  ASSERT_EQ(merchs.size(), 2u);

  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_TRUE(frame.LoadFrame());
  hub->SetOwnerWindow(frame.GetSafeHwnd());
  frame.SendMessage(UM_MainFrame_StartUp, 0, 0);
  frame.MoveWindow(0, 0, 1000, 700);
  frame.ShowWindow(SW_SHOW);

  ASSERT_NE(frame.OpenNewPage(TRUE), nullptr);
  auto* kline = dynamic_cast<CIoViewFinanceData*>(frame.CreateIoView(33384, TRUE, nullptr));  // 基础数据
  ASSERT_NE(kline, nullptr);
  kline->SetFocus();
  ASSERT_TRUE(ProcessUntil([&] { return CWnd::GetFocus() == kline; }, 5000));

  CWnd* box = frame.GetCodeBox();
  ASSERT_NE(box, nullptr);
  TypeCode(frame, merchs[0]->m_StrCode);
  CKeyBoardDlg* wizard = frame.GetKeyBoardDlg();
  ASSERT_NE(wizard, nullptr);
  EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(box));
  CRect boxRect, wizardRect;
  box->GetWindowRect(&boxRect);
  wizard->GetWindowRect(&wizardRect);
  EXPECT_EQ(wizardRect.left, boxRect.left);
  EXPECT_EQ(wizardRect.top, boxRect.bottom);
  ASSERT_FALSE(wizard->GetMatches().empty());
  EXPECT_EQ(wizard->GetMatches().front().m_StrKey, merchs[0]->m_StrCode);

  PressEnter(frame);
  ASSERT_TRUE(ProcessUntil([&] { return kline->GetMerch() == merchs[0]; }, 10000));
  EXPECT_EQ(frame.GetKeyBoardDlg(), nullptr);
  // The view attends the merchandise now: its price arrives in the price cell.
  hub->RebuildPushRegistrations();
  ASSERT_TRUE(ProcessUntil([&] { return !kline->GetGrid().GetItemText(1, 1).IsEmpty(); }, 30000));

  // A list view: the merchandise opens in the single-merchandise view of its container.
  ASSERT_NE(frame.OpenNewPage(TRUE), nullptr);
  CIoViewBase* list = frame.CreateIoView(33385, TRUE, nullptr);
  ASSERT_NE(list, nullptr);
  list->SetFocus();
  ASSERT_TRUE(ProcessUntil([&] { return CWnd::GetFocus() == list; }, 5000));
  TypeCode(frame, merchs[1]->m_StrCode);
  ASSERT_NE(frame.GetKeyBoardDlg(), nullptr);
  PressEnter(frame);
  ASSERT_TRUE(ProcessUntil([&] { return CmdOf(frame.GetActiveIoView()) == 33374; }, 10000));
  CIoViewBase* single = frame.GetActiveIoView();
  EXPECT_EQ(single->GetIoViewManager(), list->GetIoViewManager());
  EXPECT_EQ(single->GetMerch(), merchs[1]);

  frame.DestroyWindow();
}

}  // namespace
