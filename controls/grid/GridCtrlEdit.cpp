// The grid's in-place editing: starting an edit, storing or refusing its result, the editable columns, and
// the drag image of the focus cell.
#include <algorithm>

#include "controls/grid/GridCtrl.h"
#include "controls/grid/GridCtrlCB.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Keys.h"

namespace {

CString DefaultRowNumberHeader() { return L"序"; }

// One hook serves all grids. It starts with the default and the setter replaces null by it, so it
// can be called without a check.
CGridCtrl::RowNumberHeaderHook g_rowNumberHeaderHook = &DefaultRowNumberHeader;

}  // namespace

void CGridCtrl::SetRowNumberHeaderHook(RowNumberHeaderHook hook)
{
  g_rowNumberHeaderHook = hook ? hook : &DefaultRowNumberHeader;
}

CString CGridCtrl::GetRowNumberHeaderName() { return g_rowNumberHeaderHook(); }

// Turns a point into one relative to the cell's corner: with the cell at (100, 40), a click at
// (112, 45) gives (12, 5). A cell without an origin gives (0, 0).
CPoint CGridCtrl::GetPointClicked(int nRow, int nCol, const CPoint& point)
{
  CPoint origin;
  if (!GetCellOrigin(nRow, nCol, &origin)) return CPoint(0, 0);
  return CPoint(point.x - origin.x, point.y - origin.y);
}

void CGridCtrl::OnEditCell(int nRow, int nCol, CPoint point, UINT nChar)
{
  m_TitleTip.Hide();
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.HideTip();
  if (!IsValid(nRow, nCol) || !IsCellEditable(nRow, nCol)) return;
  // Scrolling comes before the rectangle is read, since it changes where the cell lies.
  EnsureVisible(nRow, nCol);
  CRect rect;
  if (!IsCellVisible(nRow, nCol) || !GetCellRect(nRow, nCol, &rect)) return;
  if (SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT) < 0) return;

  CGridCellBase* cell = GetCell(nRow, nCol);
  if (!cell) return;
  // With this flag on, a column missing from the list is not edited, so an empty list blocks all
  // columns.
  if (m_bEditableColumnsOnly &&
      std::find(m_arEditableColumns.begin(), m_arEditableColumns.end(), (long)nCol) == m_arEditableColumns.end())
    return;
  // The id passed here is the one by which OnNotify recognises the edit's messages.
  cell->Edit(nRow, nCol, rect, point, kInPlaceEditId, nChar);
  // Backspace keeps the edit's own caret at the end, so that it takes only the last character, as the in-place
  // edit's own start with Backspace sets it (with the text selected the Backspace would wipe all of it).
  if (nChar == VK_BACK) return;
  if (CWnd* edit = cell->GetEditWnd(); edit && edit->GetSafeHwnd()) edit->SendMessage(EM_SETSEL, 0, (LPARAM)-1);
}

void CGridCtrl::OnEndEditCell(int nRow, int nCol, CString str)
{
  const CString old = GetItemText(nRow, nCol);
  // A callback answer of 0 refuses the text; setting it back to the old one makes the comparison
  // below skip the store.
  if (m_pCallBack && m_pCallBack->OnEndEdit(nRow, nCol, old, str) == 0) str = old;
  if (str != old) {
    // Stored first, then checked and put back on refusal, in the same order as
    // ValidateAndModifyCellContents.
    SetItemText(nRow, nCol, str);
    if (ValidateEdit(nRow, nCol, str) && SendMessageToParent(nRow, nCol, GVN_ENDLABELEDIT) >= 0) {
      SetModified(TRUE, nRow, nCol);
      RedrawCell(nRow, nCol);
    } else {
      SetItemText(nRow, nCol, old);
    }
  }
  // The cell learns of the end in every case, also after an unchanged or refused text.
  if (CGridCellBase* cell = GetCell(nRow, nCol)) cell->OnEndEdit();
}

BOOL CGridCtrl::ValidateEdit(int nRow, int nCol, LPCTSTR str)
{
  CGridCellBase* cell = GetCell(nRow, nCol);
  // A position without a cell object has nothing to object with, so the text passes.
  return cell ? cell->ValidateEdit(str) : TRUE;
}

void CGridCtrl::EndEditing()
{
  if (!IsValid(m_idFocusCell)) return;
  if (CGridCellBase* cell = GetCell(m_idFocusCell.row, m_idFocusCell.col)) cell->EndEdit();
}

// Draws the focus cell into a one-image list that the caller must delete; nullptr when any step
// fails.
CImageList* CGridCtrl::CreateDragImage(CPoint* pHotSpot)
{
  if (!GetSafeHwnd()) return nullptr;
  CRect rect;
  if (!GetCellRect(m_idFocusCell, &rect)) return nullptr;
  // The bitmap has its own origin, so the rectangle moves to (0, 0); the hot spot of an 80 by 20
  // cell is then (80, 20).
  rect.OffsetRect(-rect.left, -rect.top);
  if (pHotSpot) *pHotSpot = CPoint(rect.right, rect.bottom);

  auto list = std::make_unique<CImageList>();
  if (!list->Create(rect.Width(), rect.Height(), ILC_MASK, 1, 1)) return nullptr;
  CClientDC dc(this);
  CDC memory;
  CBitmap bitmap;
  // The bitmap is made for the window's DC, since a fresh memory DC holds a monochrome bitmap and
  // would yield one without colours.
  if (!memory.CreateCompatibleDC(&dc) || !bitmap.CreateCompatibleBitmap(&dc, rect.Width(), rect.Height()))
    return nullptr;
  CBitmap* old = memory.SelectObject(&bitmap);
  if (CGridCellBase* cell = GetCell(m_idFocusCell.row, m_idFocusCell.col))
    cell->Draw(&memory, m_idFocusCell.row, m_idFocusCell.col, rect, FALSE);
  // The bitmap must leave the DC before the image list can use it.
  memory.SelectObject(old);
  // Pixels in the default background colour become the transparent part of the image.
  list->Add(&bitmap, m_cellDefault.GetBackClr());
  return list.release();
}
