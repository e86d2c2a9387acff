/*
 * Resolves a cell's own values against the default cell of its grid, and runs the cell's flashing
 * and in-place editing. The getters for format, font and margin test the unset marker first and
 * ask the default cell only then, ending in 0 or null without one. Edit opens the window and
 * OnEndEdit forgets it, so m_bEditing and m_pEditWnd have to agree between the two.
 */
#include "controls/grid/GridCell.h"

#include "controls/grid/GridCtrl.h"
#include "controls/grid/InPlaceEdit.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"

IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)

namespace {

// The one font object every ordinary cell with a font of its own hands out (see GetFontObject).
CFont& SharedCellFont()
{
  static CFont font;
  return font;
}

}  // namespace

CGridCell::CGridCell() { CGridCell::Reset(); }

CGridCell::~CGridCell() = default;

void CGridCell::Reset()
{
  CGridCellBase::Reset();
  // Has to follow the base Reset, which sets the state to 0 and would wipe the read-only flag.
  m_nState = GVIS_READONLY;
  m_strText.Empty();
  m_nImage = -1;
  m_lParam = 0;
  m_pGrid = nullptr;
  m_bEditing = FALSE;
  m_pEditWnd = nullptr;
  m_nFormat = 0xFFFFFFFF;
  m_crFgClr = 0xFF000000;
  m_crBkClr = 0xFF000000;
  m_crUpdateClr = 0xFF000000;
  m_nMargin = 0xFFFFFFFF;
  m_plfFont.reset();
}

void CGridCell::SetFlashCount(int nCount)
{
  m_nFlashCount = nCount;
  if (nCount > 0) NoteFlashing();
}

void CGridCell::SetTextChanged(LPCTSTR szText, BOOL bCompare)
{
  const CString text = szText ? szText : L"";
  if (bCompare && text == m_strText) return;
  SetState(GetState() | GVIS_CHANGED);
  // At 5, FlashTextColor still gives the normal colour; the update colour shows from 4 down.
  SetFlashCount(5);
  m_strText = text;
}

void CGridCell::SetFont(const LOGFONT* plf)
{
  if (!plf) {
    m_plfFont.reset();
    return;
  }
  // An existing LOGFONT is overwritten in place, so a pointer handed out by GetFont stays valid
  // until the font is cleared.
  if (!m_plfFont) m_plfFont = std::make_unique<LOGFONT>();
  *m_plfFont = *plf;
}

UINT CGridCell::GetFormat()
{
  if (m_nFormat != 0xFFFFFFFF) return m_nFormat;
  CGridCellBase* def = GetDefaultCell();
  return def ? def->GetFormat() : 0;
}

LOGFONT* CGridCell::GetFont()
{
  if (m_plfFont) return m_plfFont.get();
  CGridCellBase* def = GetDefaultCell();
  return def ? def->GetFont() : nullptr;
}

CFont* CGridCell::GetFontObject()
{
  if (m_plfFont) {
    CFont& font = SharedCellFont();
    // The shared object may still hold another cell's font, which has to go before a new one is
    // created in it.
    font.DeleteObject();
    font.CreateFontIndirect(m_plfFont.get());
    return &font;
  }
  CGridCellBase* def = GetDefaultCell();
  return def ? def->GetFontObject() : nullptr;
}

UINT CGridCell::GetMargin()
{
  if (m_nMargin != 0xFFFFFFFF) return m_nMargin;
  CGridCellBase* def = GetDefaultCell();
  return def ? def->GetMargin() : 0;
}

BOOL CGridCell::Edit(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar)
{
  if (m_bEditing && m_pEditWnd && m_pEditWnd->GetSafeHwnd()) {
    m_pEditWnd->SendMessage(WM_CHAR, nChar, 0);
    return TRUE;
  }
  const UINT format = GetFormat();
  // DT_RIGHT is tested first, so it wins when both bits are set.
  DWORD style = (format & DT_RIGHT) ? ES_RIGHT : (format & DT_CENTER) ? ES_CENTER : ES_LEFT;
  style |= ES_UPPERCASE;
  m_bEditing = TRUE;
  m_pEditWnd = CInPlaceEdit::Open((CWnd*)GetGrid(), rect, style, nID, nRow, nCol, GetText(), nChar);
  if (!m_pEditWnd) {
    m_bEditing = FALSE;  // no window: the cell is not editing (TRUE would report a failure as success)
    return FALSE;
  }
  return TRUE;
}

void CGridCell::EndEdit()
{
  if (m_pEditWnd && m_pEditWnd->GetSafeHwnd()) m_pEditWnd->SendMessage(WM_KILLFOCUS, 0, 0);
}

void CGridCell::OnEndEdit()
{
  m_bEditing = FALSE;
  m_pEditWnd = nullptr;
}
