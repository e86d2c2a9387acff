#include "controls/BindKeySpiritEdit.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>

#include "common/HotKey.h"
#include "controls/KeyboardWizardHost.h"
#include "platform/gui/Keys.h"

IMPLEMENT_DYNCREATE(CBindKeySpiritEdit, CNoKeySpiritEdit)

namespace {

// A choice message that no window received frees its record. The skinned radio buttons post the same
// message without a record (wParam 0).
void DeleteUndeliveredChoice(UINT, WPARAM wParam, LPARAM)
{
  if (wParam) delete reinterpret_cast<CHotKey*>(wParam);
}

const bool g_choiceDeleterSet = (platform::SetPostedPayloadDeleter(UM_KEYBOARD_WIZARD_CHOICE, DeleteUndeliveredChoice), true);

}  // namespace

// When the focus leaves for another top-level window, the window losing it does not know yet where it
// goes: the application's next focus change tells.
struct CBindKeySpiritEdit::FocusWatch
{
  QMetaObject::Connection connection;
  bool pending = false;
};

CBindKeySpiritEdit::CBindKeySpiritEdit() : m_pFocusWatch(std::make_unique<FocusWatch>())
{
  AddMessageHandler(UM_SELECT_ALL, &CBindKeySpiritEdit::OnSelectAll);
  AddMessageHandler(UM_KEYBOARD_WIZARD_CHOICE, &CBindKeySpiritEdit::OnWizardChoice);
  AddMessageHandler(UM_KEYBOARD_WIZARD_CLOSED, &CBindKeySpiritEdit::OnWizardClosed);
}

CBindKeySpiritEdit::~CBindKeySpiritEdit()
{
  QObject::disconnect(m_pFocusWatch->connection);
  if (m_hWnd) DestroyWindow();
}

IKeyboardWizard* CBindKeySpiritEdit::OpenWizard() const
{
  IKeyboardWizardHost* frame = GetKeyboardWizardHost();
  return frame ? frame->GetKeyboardWizard() : nullptr;
}

void CBindKeySpiritEdit::ShowKeyboardWizard(BOOL bPassText)
{
  IKeyboardWizardHost* frame = GetKeyboardWizardHost();
  if (frame && !frame->GetKeyboardWizard()) {
    CRect rc;
    GetWindowRect(&rc);
    CRect placement(rc.left, rc.bottom, std::max(rc.right, rc.left + KEYBOARD_WIZARD_MIN_WIDTH),
                    rc.bottom + KEYBOARD_WIZARD_HEIGHT);
    frame->ShowKeyboardWizard(placement, nullptr, this, 0);
    if (IKeyboardWizard* wizard = frame->GetKeyboardWizard()) {
      wizard->SetClosing(FALSE);
      wizard->SetEditBound(TRUE);
    }
  }
  if (bPassText) PassTextToWizard();
}

void CBindKeySpiritEdit::PassTextToWizard()
{
  IKeyboardWizard* wizard = OpenWizard();
  if (!wizard) return;
  CString text;
  GetWindowText(text);
  wizard->SetInputText(text);
}

BOOL CBindKeySpiritEdit::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_KEYDOWN) {
    if (IKeyboardWizard* wizard = OpenWizard()) {
      if (pMsg->wParam == VK_RETURN) {
        if (CWnd* wnd = wizard->GetWizardWnd()) wnd->PostMessage(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
      } else if (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN) {
        wizard->MoveSelection(pMsg->wParam == VK_UP ? TRUE : FALSE);
      }
    }
  }
  return CNoKeySpiritEdit::PreTranslateMessage(pMsg);
}

void CBindKeySpiritEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  // The character is not in the edit yet: the text follows with EN_CHANGE.
  ShowKeyboardWizard(FALSE);
  CNoKeySpiritEdit::OnChar(nChar, nRepCnt, nFlags);
}

void CBindKeySpiritEdit::OnSetFocus(CWnd* pOldWnd)
{
  m_pFocusWatch->pending = false;
  CNoKeySpiritEdit::OnSetFocus(pOldWnd);
  PostMessage(UM_SELECT_ALL);
}

LRESULT CBindKeySpiritEdit::OnSelectAll(WPARAM, LPARAM)
{
  SetSel(0, -1, FALSE);
  return 1;
}

void CBindKeySpiritEdit::OnKillFocus(CWnd* pNewWnd)
{
  if (pNewWnd) {
    OnFocusLost(pNewWnd);
    return;
  }
  // Wait for the window that takes the focus (a click into the wizard activates its window first).
  m_pFocusWatch->pending = true;
  if (m_pFocusWatch->connection) return;
  const HWND self = m_hWnd;
  m_pFocusWatch->connection = QObject::connect(qApp, &QApplication::focusChanged, qApp, [this, self](QWidget*, QWidget* now) {
    if (!now || !IsWindow(self) || !m_pFocusWatch->pending) return;
    m_pFocusWatch->pending = false;
    CWnd* gaining = CWnd::FromWidget(now, true);
    if (gaining != this) OnFocusLost(gaining);
  });
}

void CBindKeySpiritEdit::OnFocusLost(CWnd* pNewWnd)
{
  IKeyboardWizardHost* frame = GetKeyboardWizardHost();
  IKeyboardWizard* wizard = frame ? frame->GetKeyboardWizard() : nullptr;
  CWnd* wizardWnd = wizard ? wizard->GetWizardWnd() : nullptr;
  // Into the wizard: it stays bound to this edit, and the routing stays off.
  if (wizardWnd && pNewWnd && (pNewWnd == wizardWnd || wizardWnd->IsChild(pNewWnd))) return;
  if (frame) frame->SetKeyboardWizardOwner(nullptr, 6);
  if (wizard) {
    wizard->SetClosing(TRUE);
    if (wizardWnd) wizardWnd->PostMessage(WM_CLOSE);
  }
  CNoKeySpiritEdit::OnKillFocus(pNewWnd);
}

BOOL CBindKeySpiritEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_COMMAND && HIWORD((DWORD)wParam) == EN_CHANGE && CWnd::GetFocus() == this) PassTextToWizard();
  // The parent hears of the change too.
  return CNoKeySpiritEdit::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CBindKeySpiritEdit::OnWizardChoice(WPARAM wParam, LPARAM lParam)
{
  if (CWnd* parent = GetParent()) return parent->SendMessage(UM_KEYBOARD_WIZARD_CHOICE, wParam, lParam);
  // Nobody to pass it on to: this is the final receiver.
  delete reinterpret_cast<CHotKey*>(wParam);
  return 0;
}

LRESULT CBindKeySpiritEdit::OnWizardClosed(WPARAM wParam, LPARAM lParam)
{
  if (CWnd::GetFocus() != this) ReleaseKeySpirit();
  CWnd* parent = GetParent();
  return parent ? parent->SendMessage(UM_KEYBOARD_WIZARD_CLOSED, wParam, lParam) : 0;
}
