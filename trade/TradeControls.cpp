/*
 * Implements three order-entry widgets. The dialog creates its controls in code during
 * initialisation and then hands its window to the translator. The edit caches its content at each
 * change notice; that cache, the stand-by text and the focus decide between normal edit painting
 * and the grey text. The button reads its title and colours from public members and its lower line
 * from the window text at each draw.
 */
#include "trade/TradeControls.h"

#include "common/Language.h"
#include "controls/grid/MemSwapDC.h"
#include "platform/gui/Brush.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Static.h"

#include <QWidget>

// ---------------------------------------------------------------------------------------------------
// CDlgTradeLimit

CDlgTradeLimit::CDlgTradeLimit(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  // The rectangles in OnInitDialog are laid out for this size: the button row runs from 54 to 206,
  // which leaves 54 on either side of a width of 260.
  SetInitialSize(260, 96);
}

CDlgTradeLimit::~CDlgTradeLimit() = default;

BOOL CDlgTradeLimit::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetDialogFont(L"宋体", 11);
  SetWindowText(L"提示");
  SetTitle(L"提示");
  m_Text.Create(L"您输入的价格偏离正常值过大，是否提交?", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(14, 16, 250, 36), this,
               IDC_STATIC_TEXT);
  m_Submit.Create(L"提交", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(54, 54, 124, 80), this, IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(136, 54, 206, 80), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, (UINT)IDD);
  return TRUE;
}

HBRUSH CDlgTradeLimit::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
  HBRUSH brush = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
  if (nCtlColor == CTLCOLOR_STATIC && pDC)
    pDC->SetTextColor(RGB(0, 0, 0));
  return brush;
}

// ---------------------------------------------------------------------------------------------------
// CReplaceableEdit

CReplaceableEdit::~CReplaceableEdit() = default;

void CReplaceableEdit::SetReplaceText(const CString& text)
{
  if (text == m_strReplaceText)
    return;
  m_strReplaceText = text;
  if (GetSafeHwnd() && IsShowingReplaceText())
    Invalidate();
}

// Reads the cached m_strContent, not the window. Before the window exists the focus plays no part
// and only the two texts decide.
bool CReplaceableEdit::IsShowingReplaceText() const
{
  return m_strContent.IsEmpty() && !m_strReplaceText.IsEmpty() && (!GetSafeHwnd() || CWnd::GetFocus() != this);
}

BOOL CReplaceableEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
  {
    GetWindowText(m_strContent);
    return FALSE;  // the parent still hears of the change
  }
  return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}

HBRUSH CReplaceableEdit::CtlColor(CDC* pDC, UINT)
{
  pDC->SetBkColor(GetSysColor(COLOR_WINDOW));
  pDC->SetTextColor(GetSysColor(IsShowingReplaceText() ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  if (!m_brWindow.GetSafeHandle())
    m_brWindow.CreateSolidBrush(GetSysColor(COLOR_WINDOW));
  return (HBRUSH)m_brWindow.GetSafeHandle();
}

// Tests the two texts directly, because IsShowingReplaceText is false once this box holds the
// focus and the grey text would then not be repainted away.
void CReplaceableEdit::OnSetFocus(CWnd* pOldWnd)
{
  if (m_strContent.IsEmpty() && !m_strReplaceText.IsEmpty())
    Invalidate();
  CEdit::OnSetFocus(pOldWnd);
}

void CReplaceableEdit::OnKillFocus(CWnd* pNewWnd)
{
  if (m_strContent.IsEmpty() && !m_strReplaceText.IsEmpty())
    Invalidate();
  CEdit::OnKillFocus(pNewWnd);
}

void CReplaceableEdit::OnPaint(CDC* pDC)
{
  if (!IsShowingReplaceText() || !pDC)
  {
    CEdit::OnPaint(pDC);
    return;
  }
  CFont* font = GetFont();
  CFont gui;
  if (!font || !font->GetSafeHandle())
  {
    // gui is declared outside this block so that the fallback font outlives its selection; the old
    // font goes back into the DC before gui is destroyed.
    const LOGFONT logFont = platform::DefaultGuiLogFont();
    gui.CreateFontIndirect(&logFont);
    font = &gui;
  }
  CFont* old = pDC->SelectObject(font);
  CWnd* parent = GetParent();
  // A box is disabled also while its dialog is.
  const bool enabled = IsWindowEnabled() && (!GetWidget() || GetWidget()->isEnabled());
  // A disabled or read-only box asks with the static message, as a Windows edit control does, so
  // the parent can choose the matching background.
  const UINT ask = (!enabled || (GetStyle() & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(parent->SendMessage(ask, reinterpret_cast<WPARAM>(pDC),
                                                                        reinterpret_cast<LPARAM>(m_hWnd)))
                        : nullptr;
  CRect client;
  GetClientRect(&client);
  if (brush)
    pDC->FillRect(&client, CBrush::FromHandle(brush));
  else
    pDC->FillSolidRect(&client, GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  pDC->SetBkMode(TRANSPARENT);
  // Set after the parent was asked for its brush, since answering that message may change the DC's
  // text colour, as CtlColor does.
  pDC->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  pDC->DrawText(m_strReplaceText, &client, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  pDC->SelectObject(old);
}

// ---------------------------------------------------------------------------------------------------
// CTradeBuySellButton

CTradeBuySellButton::~CTradeBuySellButton() = default;

// The button type sits in the low four bits and is a number, not a set of flags, so it is cleared
// first: BS_GROUPBOX (7) merely ORed with BS_OWNERDRAW (11) would give 15.
BOOL CTradeBuySellButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
  // Always owner-drawn, whatever button type was asked for.
  return CButton::Create(lpszCaption, (dwStyle & ~0x0FUL) | BS_OWNERDRAW, rect, pParentWnd, nID);
}

// Measures in whichever font the DC holds, so DrawItem selects the button's font before calling
// it.
int CTradeBuySellButton::GetLineHeight(CDC* pDC) const
{
  return pDC->GetTextExtent(CString(L"测试字高HH")).cy;
}

void CTradeBuySellButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  CDC* screen = CDC::FromHandle(lpDrawItemStruct->hDC);
  if (!screen)
    return;
  const CRect item(lpDrawItemStruct->rcItem);
  const bool pressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
  const bool disabled = (lpDrawItemStruct->itemState & ODS_DISABLED) != 0 || !IsWindowEnabled() ||
                        (GetWidget() && !GetWidget()->isEnabled());
  // RGB() leaves the top byte 0, so the KSystemColor marker cannot be mistaken for black. The
  // disabled grey is applied afterwards and overrides a custom text colour.
  COLORREF text = m_clrText == KSystemColor ? GetSysColor(COLOR_BTNTEXT) : m_clrText;
  const COLORREF face = m_clrFace == KSystemColor ? GetSysColor(COLOR_BTNFACE) : m_clrFace;
  if (disabled)
    text = GetSysColor(COLOR_GRAYTEXT);

  CMemSwapDC mem;
  mem.Create(screen, &item, &item);
  CDC* dc = mem.Exists() ? static_cast<CDC*>(&mem) : screen;
  CFont* old = dc->SelectObject(GetFont());
  CRect r = item;
  dc->FillSolidRect(&r, face);
  dc->DrawEdge(&r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  r.DeflateRect(2, 2);
  const int lineHeight = GetLineHeight(dc);
  int textTop = r.top + 2;
  dc->SetBkMode(TRANSPARENT);
  if (!m_strTitle.IsEmpty())
  {
    dc->SetTextColor(text);
    CRect title(r.left, r.top, r.right, r.top + 1 + lineHeight);
    dc->DrawText(m_strTitle, &title, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    // With r.top at 2 and a line height of 14, the title box ends at 17, the rule covers rows 19
    // and 20, and the caption starts at 23; without a title it starts at 4.
    const int ruleTop = r.top + 1 + lineHeight + 2;
    dc->Draw3dRect(r.left + 2, ruleTop, r.Width() - 4, 2, 0xAAAAAA, 0xFAFAFA);
    textTop = ruleTop + 2 + 2;
  }
  CString caption;
  GetWindowText(caption);
  dc->SetTextColor(text);
  CRect lower(r.left, textTop, r.right, r.bottom);
  dc->DrawText(caption, &lower, DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  dc->SelectObject(old);
  if (dc != screen)
    mem.CopyTo(screen, &item);
}
