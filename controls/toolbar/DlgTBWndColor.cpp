/*
 * Runs a modal colour editor over a private copy of a colour map, which reaches the caller only
 * when the dialog ends with IDOK. The combo box selection decides which map entry is read or
 * written, and the swatch mirrors that entry through a brush. A swatch click opens the picker,
 * whose result goes to the map first and then to the brush.
 */
#include "controls/toolbar/DlgTBWndColor.h"

#include "common/Language.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DC.h"
#include "platform/gui/MessageBox.h"

CDlgTBWndColor::CDlgTBWndColor(CWnd* pParent) : CDialog(IDD, pParent) { SetInitialSize(280, 152); }

CDlgTBWndColor::~CDlgTBWndColor() = default;

int CDlgTBWndColor::EditColors(const CTBColorMap& src, CTBColorMap* pDst, LPCTSTR lpszTitle)
{
  // Copied before the window exists, because OnInitDialog fills the combo box from this map during
  // DoModal.
  m_mapItems = src;
  if (m_mapItems.empty()) return IDCANCEL;
  if (lpszTitle) m_strTitle = lpszTitle;
  const int result = (int)DoModal();
  if (result == IDOK && pDst) *pDst = m_mapItems;
  return result;
}

BOOL CDlgTBWndColor::OnInitDialog()
{
  CDialog::OnInitDialog();
  CString caption = L"TBWnd颜色设置";
  if (!m_strTitle.IsEmpty()) caption += L" - " + m_strTitle;
  SetWindowText(caption);

  m_comboItems.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(32, 24, 172, 200), this,
                      IDC_ITEMS);
  // SS_NOTIFY makes the static control send STN_CLICKED, which OnCommand needs to open the picker.
  m_staticSwatch.Create(L"颜色", WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE | SS_NOTIFY,
                        CRect(188, 26, 248, 44), this, IDC_SWATCH);
  m_buttonOk.Create(L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(64, 116, 139, 138), this, IDOK);
  m_buttonCancel.Create(L"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(152, 116, 227, 138), this,
                        IDCANCEL);

  for (const auto& [key, item] : m_mapItems) {
    const int index = m_comboItems.AddString(item.strDesc);
    if (index < 0) continue;
    // The map key travels as item data, so later lookups do not depend on the row's position.
    m_comboItems.SetItemData(index, (DWORD_PTR)(INT_PTR)key);
    // CLR_INVALID means no colour is shown yet, so the first row added becomes the selection and
    // later rows leave it alone.
    if (m_clrSwatch == CLR_INVALID) {
      SetSwatchColor(item.clrColor);
      m_comboItems.SetCurSel(index);
    }
  }
  m_staticSwatch.Invalidate();
  return TRUE;
}

void CDlgTBWndColor::SetSwatchColor(COLORREF clr)
{
  // The brush object holds one handle, so the old one is released before a new one is created.
  m_brushSwatch.DeleteObject();
  m_brushSwatch.CreateSolidBrush(clr);
  m_clrSwatch = clr;
  if (m_staticSwatch.GetSafeHwnd()) m_staticSwatch.Invalidate();
}

BOOL CDlgTBWndColor::GetSelectedColor(COLORREF& clr) const
{
  if (!m_comboItems.GetSafeHwnd()) return FALSE;
  const int sel = m_comboItems.GetCurSel();
  if (sel < 0) return FALSE;
  auto it = m_mapItems.find((int)(INT_PTR)m_comboItems.GetItemData(sel));
  if (it == m_mapItems.end()) return FALSE;
  clr = it->second.clrColor;
  return TRUE;
}

COLORREF CDlgTBWndColor::SetSelectedColor(COLORREF clr)
{
  if (!m_comboItems.GetSafeHwnd()) return (COLORREF)-1;
  const int sel = m_comboItems.GetCurSel();
  if (sel < 0) return (COLORREF)-1;
  auto it = m_mapItems.find((int)(INT_PTR)m_comboItems.GetItemData(sel));
  if (it == m_mapItems.end()) return (COLORREF)-1;
  const COLORREF old = it->second.clrColor;
  it->second.clrColor = clr;
  // Picking the same colour again keeps the brush and skips the repaint.
  if (old != clr) SetSwatchColor(clr);
  return old;
}

void CDlgTBWndColor::OnSwatchClicked()
{
  COLORREF clr = 0;
  if (!GetSelectedColor(clr)) {
    MessageBox(GetLanguageText(L"DlgTBWndColor_123_0", L"无法获取当前颜色"), L"", MB_OK);
    return;
  }
  CColorDialog dlg(clr, 0x102, this);
  if (dlg.DoModal() == IDOK) SetSelectedColor(dlg.GetColor());
}

BOOL CDlgTBWndColor::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_ITEMS && code == CBN_SELCHANGE) {
    COLORREF clr = 0;
    if (GetSelectedColor(clr)) SetSwatchColor(clr);
    return TRUE;
  }
  if (id == IDC_SWATCH && code == STN_CLICKED) {
    OnSwatchClicked();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

HBRUSH CDlgTBWndColor::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
  // The brush stays owned by the dialog and must outlive the painting. Transparent mode lets it
  // show behind the label's text.
  if (pWnd == &m_staticSwatch && m_brushSwatch.GetSafeHandle()) {
    pDC->SetBkMode(TRANSPARENT);
    return (HBRUSH)m_brushSwatch.GetSafeHandle();
  }
  return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
