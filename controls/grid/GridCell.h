#pragma once
// CGridCell: the ordinary cell of a grid. It keeps its own text, data, image, format, colours, font and
// margin, and falls back to its grid's default cell (CGridDefaultCell) for every value it leaves unset
// (0xFF000000 colours, 0xFFFFFFFF format and margin, no font). A new or reset cell is read-only.
//
// Runs on the UI thread, with its grid.

#include <memory>

#include "controls/grid/GridCellBase.h"

class CGridCell : public CGridCellBase
{
  DECLARE_DYNCREATE(CGridCell)

public:
  CGridCell();
  ~CGridCell() override;

  void SetText(LPCTSTR szText) override { m_strText = szText ? szText : L""; }
  void SetFlashCount(int nCount) override;
  void SetTextChanged(LPCTSTR szText, BOOL bCompare) override;
  void SetImage(int nImage) override { m_nImage = nImage; }
  void SetData(LPARAM lParam) override { m_lParam = lParam; }
  void SetFormat(UINT nFormat) override { m_nFormat = nFormat; }
  void SetTextClr(COLORREF clr) override { m_crFgClr = clr; }
  void SetBackClr(COLORREF clr) override { m_crBkClr = clr; }
  void SetUpdateClr(COLORREF clr) override { m_crUpdateClr = clr; }
  void SetFont(const LOGFONT* plf) override;
  void SetMargin(UINT nMargin) override { m_nMargin = nMargin; }
  void SetGrid(CGridCtrl* pGrid) override { m_pGrid = pGrid; }
  void SetCoords(int nRow, int nCol) override {}

  LPCTSTR GetText() override { return m_strText.GetString(); }
  int GetFlashCount() override { return m_nFlashCount; }
  int GetImage() override { return m_nImage; }
  LPARAM GetData() override { return m_lParam; }
  UINT GetFormat() override;
  COLORREF GetTextClr() override { return m_crFgClr; }
  COLORREF GetBackClr() override { return m_crBkClr; }
  COLORREF GetUpdateClr() override { return m_crUpdateClr; }
  LOGFONT* GetFont() override;
  // With an own font: one font object shared by every ordinary cell, rebuilt from this cell's font on each
  // call (select it at once; the next call of any cell changes it).
  CFont* GetFontObject() override;
  CGridCtrl* GetGrid() override { return m_pGrid; }
  CWnd* GetEditWnd() override { return m_pEditWnd; }
  UINT GetMargin() override;
  BOOL IsDefaultFont() override { return m_plfFont == nullptr; }
  BOOL IsEditing() override { return m_bEditing; }

  void Reset() override;
  // Opens the in-place edit (CInPlaceEdit) over rect, or hands the character to the open one. FALSE, and
  // the cell not editing, when the edit window cannot be made.
  BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;

protected:
  CString m_strText;
  LPARAM m_lParam = 0;
  int m_nImage = -1;
  UINT m_nFormat = 0xFFFFFFFF;
  COLORREF m_crFgClr = 0xFF000000;
  COLORREF m_crBkClr = 0xFF000000;
  COLORREF m_crUpdateClr = 0xFF000000;
  std::unique_ptr<LOGFONT> m_plfFont;
  UINT m_nMargin = 0xFFFFFFFF;
  BOOL m_bEditing = FALSE;
  CGridCtrl* m_pGrid = nullptr;  // not owned
  CWnd* m_pEditWnd = nullptr;    // the open in-place edit, which deletes itself
};
