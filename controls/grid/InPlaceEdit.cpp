#include "controls/grid/InPlaceEdit.h"

#include "controls/grid/GridCtrl.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Font.h"
#include "platform/gui/Keys.h"

namespace {

const LRESULT kWantAllKeys = 0x0004;  // DLGC_WANTALLKEYS

bool IsNavigationKey(UINT nChar)
{
  return nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_LEFT || nChar == VK_UP || nChar == VK_RIGHT ||
         nChar == VK_DOWN;
}

}  // namespace

CInPlaceEdit* CInPlaceEdit::Open(CWnd* pParent, CRect rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                                 const CString& sInitText, UINT nFirstChar)
{
  auto* edit = new CInPlaceEdit(pParent, rect, dwStyle, nID, nRow, nColumn, sInitText, nFirstChar);
  if (edit->GetSafeHwnd()) return edit;
  delete edit;
  return nullptr;
}

CInPlaceEdit::CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           CString sInitText, UINT nFirstChar)
    : m_nRow(nRow), m_nColumn(nColumn), m_sInitText(sInitText), m_bExitOnArrows(nFirstChar != VK_LBUTTON),
      m_Rect(rect)
{
  if (!pParent || !Create(dwStyle | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, pParent, nID)) return;

  SendMessage(WM_SETFONT, (WPARAM)pParent->SendMessage(WM_GETFONT, 0, 0), TRUE);
  SetWindowText(sInitText);
  SetFocus();

  switch (nFirstChar) {
    case VK_LBUTTON:
    case VK_RETURN:
      SetSel((int)m_sInitText.GetLength(), -1);
      return;
    case VK_BACK:
      SetSel((int)m_sInitText.GetLength(), -1);
      break;
    case VK_TAB:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      SetSel(0, -1);
      return;
    default:
      SetSel(0, -1);
      break;
  }
  PostMessage(nFirstChar < 128 ? WM_CHAR : WM_IME_CHAR, nFirstChar, 0);
}

CInPlaceEdit::~CInPlaceEdit() = default;

LRESULT CInPlaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_GETDLGCODE:
      return kWantAllKeys;
    case kAfterCharMessage:
      AfterChar();
      return 0;
    default:
      return CEdit::WindowProc(message, wParam, lParam);
  }
}

BOOL CInPlaceEdit::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg && pMsg->message == WM_SYSCHAR) return TRUE;
  return CEdit::PreTranslateMessage(pMsg);
}

void CInPlaceEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  if (IsNavigationKey(nChar) && (m_bExitOnArrows || GetKeyState(VK_CONTROL) < 0)) {
    FinishWithKey(nChar);
    return;
  }
  CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CInPlaceEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  if (nChar == VK_TAB || nChar == VK_RETURN) {
    FinishWithKey(nChar);
    return;
  }
  if (nChar == VK_ESCAPE) {
    SetWindowText(m_sInitText);
    FinishWithKey(nChar);
    return;
  }
  CEdit::OnChar(nChar, nRepCnt, nFlags);
  // A typed key reaches the control after this handler: widen and notify once it is in.
  PostMessage(kAfterCharMessage, 0, 0);
}

void CInPlaceEdit::FinishWithKey(UINT nChar)
{
  m_nLastChar = nChar;
  const HWND self = m_hWnd;
  CWnd* parent = GetParent();
  if (parent) parent->SetFocus();
  // Where the focus could not move (a window not active), the edit ends as the focus change would end it.
  if (::IsWindow(self) && !m_bEnded && EndsOnKillFocus()) EndEdit();
}

void CInPlaceEdit::AfterChar()
{
  if (m_bEnded) return;
  CString text;
  GetWindowText(text);
  CClientDC dc(this);
  CFont* font = GetFont();
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  const CSize size = dc.GetTextExtent(text + L"  ");
  if (old) dc.SelectObject(old);
  if (size.cx > m_Rect.Width()) {
    CRect parentClient;
    GetParent()->GetClientRect(&parentClient);
    m_Rect.right = std::min<LONG>(m_Rect.left + size.cx, parentClient.right);
    MoveWindow(&m_Rect, TRUE);
  }
  NotifyOwner(GVN_EDITCHANGE);
}

void CInPlaceEdit::NotifyOwner(int nCode)
{
  if (!GetSafeHwnd()) return;
  CWnd* owner = GetOwner();
  if (!owner) owner = GetParent();
  if (!owner || !owner->GetSafeHwnd()) return;
  T_GridItemNotify notify;
  notify.hdr.hwndFrom = m_hWnd;
  notify.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
  notify.hdr.code = (UINT)nCode;
  notify.item.mask = 5;  // text and data
  notify.item.row = m_nRow;
  notify.item.col = m_nColumn;
  notify.item.lParam = (LPARAM)m_nLastChar;
  GetWindowText(notify.item.strText);
  owner->SendMessage(WM_NOTIFY, (WPARAM)notify.hdr.idFrom, (LPARAM)&notify);
}

BOOL CInPlaceEdit::EndsOnKillFocus() const
{
  CWnd* owner = GetOwner();
  if (!owner) owner = GetParent();
  auto* grid = dynamic_cast<CGridCtrl*>(owner);
  return !grid || grid->GetEndEditOnKillFocus();
}

void CInPlaceEdit::OnKillFocus(CWnd* pNewWnd)
{
  if (!EndsOnKillFocus()) return;
  CEdit::OnKillFocus(pNewWnd);
  EndEdit();
}

bool CInPlaceEdit::s_bEnding = false;

void CInPlaceEdit::EndEdit()
{
  // One guard for every in-place edit of the program: an edit asked to end while another one ends stays open.
  if (s_bEnding || m_bEnded) return;
  s_bEnding = true;
  const HWND self = m_hWnd;
  NotifyOwner(GVN_ENDLABELEDIT);
  if (self && !::IsWindow(self)) {
    s_bEnding = false;  // the owner destroyed the edit (and this object) meanwhile
    return;
  }
  m_bEnded = true;
  // Closing destroys the window, and with it this object.
  if (GetSafeHwnd()) SendMessage(WM_CLOSE, 0, 0);
  s_bEnding = false;
}

void CInPlaceEdit::PostNcDestroy()
{
  CEdit::PostNcDestroy();
  delete this;
}
