// CMainFrame: the keyboard wizard (opening it, the code box that feeds it, the merchandise it chooses).
#include <QWidget>

#include "app/KeyBoardDlg.h"
#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "common/HotKey.h"
#include "controls/toolbar/TBCustomToolsBar.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/quote/IoViewSingleReportEx.h"
#include "model/Merch.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Keys.h"

void CMainFrame::ShowKeyboardWizard(const RECT& rcPlacement, const CHotKey*, CWnd* pOwner, int iMode)
{
  if (CKeyBoardDlg* old = m_pKeyBoardDlg)
  {
    // The old one goes at once, also under the mouse: the frame keeps one wizard.
    m_pKeyBoardDlg = nullptr;
    old->m_fnGone = nullptr;
    old->RequestClose();
  }
  SetKeyboardWizardOwner(pOwner, iMode);
  if (m_pKeyboardWizardOwner && !::IsWindow(m_pKeyboardWizardOwner->m_hWnd))
  {
    m_pKeyboardWizardOwner = nullptr;
    m_iKeyboardWizardMode = 6;
    m_bWizardOwnerLocked = FALSE;
  }
  CWnd* owner = GetKeyboardWizardOwner();
  CViewData* hub = Hub();
  CKeyBoardDlg* wizard = m_iKeyboardWizardMode == 6
                             ? new CKeyBoardDlg(hub ? &hub->m_HotKeyList : nullptr, owner, hub)
                             : new CKeyBoardDlg(m_iKeyboardWizardMode, owner, hub);
  OpenKeyboardWizard(wizard, rcPlacement);
}

IKeyboardWizard* CMainFrame::GetKeyboardWizard() { return m_pKeyBoardDlg; }

BOOL CMainFrame::OnCodeBoxEnter()
{
  CWnd* box = GetCodeBox();
  CWnd* focus = CWnd::GetFocus();
  if (!box || !box->IsWindowVisible() || !focus || (focus != box && focus->GetParent() != box)) return FALSE;
  CViewData* hub = Hub();
  if (!hub) return FALSE;
  CString code;
  box->GetWindowText(code);
  CMerch* merch = nullptr;
  if (code.IsEmpty() || !hub->m_MerchManager.FindMerchByCode(code, merch) || !merch) return FALSE;
  SetFocus();
  auto* hotKey = new CHotKey;  // the receiver deletes it
  hotKey->m_eHotKeyType = CHotKey::EHKTMerch;
  hotKey->m_StrKey = code;
  hotKey->m_StrSummary = code;
  hotKey->m_StrParam1 = code;
  hotKey->m_iParam1 = merch->m_iMarketId;
  if (!GetKeyboardWizardOwner()->PostMessage(UM_MainFrame_KeyboardWizard, reinterpret_cast<WPARAM>(hotKey), 0))
    delete hotKey;
  return TRUE;
}

BOOL IsDescendantWindow(const CWnd* pAncestor, CWnd* pWnd)
{
  // A window without a parent goes on through its owner, so a dialog the frame owns counts as the frame's.
  for (int depth = 0; pWnd && pAncestor && depth < 256; ++depth)
  {
    if (pWnd == pAncestor) return TRUE;
    CWnd* parent = pWnd->GetParent();
    pWnd = parent ? parent : pWnd->GetOwner();
  }
  return FALSE;
}

BOOL CMainFrame::IsCharRoutable(const MSG* pMsg)
{
  if (!pMsg || pMsg->message != WM_CHAR || (::GetKeyState(VK_CONTROL) & 0x8000)) return FALSE;
  // Only characters that type something: Enter, Esc, Tab and Backspace stay with the window that has them.
  const UINT ch = (UINT)pMsg->wParam;
  if (ch < 0x20 || ch == 0x7F) return FALSE;
  if (GetKeyboardWizard()) return FALSE;
  // An active news list keeps what is typed into its search edit; typed on its list, a character is a code as
  // anywhere else in the frame.
  if (m_bNewsInputActive && platform::IsFocusInTextEntry()) return FALSE;
  CWnd* target = CWnd::FromHandle(pMsg->hwnd);
  if (!IsDescendantWindow(this, target)) return FALSE;
  // A child dialog inside the frame (the trading window's order form, say) keeps its typing, as a dialog
  // keeps the keys of its own controls.
  for (CWnd* w = target; w && w != this; w = w->GetParent())
    if (dynamic_cast<CDialog*>(w)) return FALSE;
  // A window of its own (a dialog the frame owns) gives its typing to the code box only while it holds a
  // key-routing scope: the text typed into the mark-text dialog, say, is that dialog's.
  QWidget* frameTop = GetWidget() ? GetWidget()->window() : nullptr;
  QWidget* targetTop = target && target->GetWidget() ? target->GetWidget()->window() : nullptr;
  if (targetTop != frameTop)
  {
    CTavrinApp* app = AfxGetTavrinApp();
    return app && app->IsKeyRoutingActive();
  }
  // Inside the frame an edit takes what is typed into it: the code boxes themselves, a custom bar's input
  // box, a search box, a field of a view.
  return !platform::IsTextEntryWindow(pMsg->hwnd);
}

BOOL CMainFrame::RouteCharToCodeEdit(MSG* pMsg)
{
  if (!IsCharRoutable(pMsg)) return FALSE;
  CWnd* box = GetCodeBox();
  if (!box || !box->IsWindowVisible()) return FALSE;
  CWnd* focus = CWnd::GetFocus();
  if (focus && (focus == box || focus->GetParent() == box)) return FALSE;
  box->SetFocus();
  if (box->GetWindowTextLength() > 0) box->SetWindowText(L"");
  box->SendMessage(WM_CHAR, pMsg->wParam, pMsg->lParam);
  return TRUE;
}

BOOL CMainFrame::RouteCharToCustomBar(MSG* pMsg)
{
  CWnd* box = GetCodeBox();
  if (!box || box->IsWindowVisible() || !IsCharRoutable(pMsg)) return FALSE;
  for (const auto& [name, bar] : m_mapCustomBars)
    if (bar && bar->GetSafeHwnd() && bar->IsWindowVisible() && bar->GetInputBox())
      return bar->TakeTypedChar(pMsg);
  return FALSE;
}

void CMainFrame::ShowWizardMerch(CMerch* pMerch)
{
  if (!pMerch) return;
  CIoViewBase* view = GetActiveIoView();
  CViewData* hub = Hub();
  if (!view || !hub)
  {
    ChangeViewMerch(pMerch, nullptr);
    return;
  }
  // While the flag is set, the list views that cannot show one merchandise themselves open it in the
  // single-merchandise view of their container (from their own OnVDataMerchChanged); a quote report keeps
  // its list and moves to the merchandise's row.
  CIoViewBase::SetWizardLink(TRUE);
  hub->OnViewMerchChanged(view, pMerch);
  CIoViewBase::SetWizardLink(FALSE);
}

LRESULT CMainFrame::OnBrokerView(WPARAM wParam, LPARAM)
{
  // The grid quote page of the active page shows the broker's lists, without a merchandise of its own.
  CIoViewBase* view = CreateIoView(KIoViewCmdSingleReport, TRUE, nullptr);
  auto* page = dynamic_cast<CIoViewSingleReportEx*>(view);
  if (!page) {
    OnCommandNotAvailable(ID_VIEW_PRICE);
    return 0;
  }
  page->SetBrokerMode(1);
  page->ClearMerchForBrokerView();
  page->EnterBrokerMode((int)wParam);
  return 0;
}
