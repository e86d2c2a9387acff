#pragma once
// CGridCellBase: the contract between a grid (CGridCtrl) and each of its cells. The grid stores and reads
// a cell's text, colours, font, state and merge information through these operations and asks the cell to
// draw, measure, print and edit itself. The base also keeps what every kind of cell shares: the state
// bits (GVIS_* in GridTypes.h), the changed-value flash count, a float sort value (FLT_MAX: none), the
// mark, two tip texts with their offset and font, and the merge bookkeeping.
//
// Flashing: SetTextChanged sets GVIS_CHANGED and a flash count of 5; the grid's 500 ms timer counts it
// down. A cell drawn while the count is 5 shows its normal text colour, at 1 to 4 its update colour, at 0
// normal again; the bit itself stays set. Cells tell their grid when their count becomes positive
// (NoteFlashing), so the timer walks only the flashing cells, never the whole table.
//
// Runs on the UI thread, with its grid.

#include <memory>

#include "controls/grid/GridTypes.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

class CDC;
class CFont;
class CWnd;
class CGridCtrl;

class CGridCellBase : public CObject
{
  DECLARE_DYNAMIC(CGridCellBase)

public:
  CGridCellBase();
  ~CGridCellBase() override;
  CGridCellBase(const CGridCellBase&) = delete;
  CGridCellBase& operator=(const CGridCellBase& cell);

  // ---- setters ----
  virtual void SetText(LPCTSTR szText) = 0;
  virtual void SetFlashCount(int nCount) = 0;
  // With bCompare and the same text nothing happens; otherwise GVIS_CHANGED, flash count 5, the text.
  virtual void SetTextChanged(LPCTSTR szText, BOOL bCompare) = 0;
  virtual void SetImage(int nImage) = 0;
  virtual void SetData(LPARAM lParam) = 0;
  virtual void SetState(DWORD nState) { m_nState = nState; }
  virtual void SetFormat(UINT nFormat) = 0;
  virtual void SetTextClr(COLORREF clr) = 0;
  virtual void SetBackClr(COLORREF clr) = 0;
  virtual void SetUpdateClr(COLORREF clr) = 0;
  virtual void SetFont(const LOGFONT* plf) = 0;
  virtual void SetMargin(UINT nMargin) = 0;
  virtual void SetGrid(CGridCtrl* pGrid) = 0;
  virtual void SetCoords(int nRow, int nCol) = 0;
  virtual void SetCellMark(const T_CellMark& mark) { m_CellMark = mark; }
  virtual void SetTipText(LPCTSTR szText) { m_strTipText = szText ? szText : L""; }
  virtual void SetTipText2(LPCTSTR szText) { m_strTipText2 = szText ? szText : L""; }
  virtual void SetTipOffset(int x, int y) { m_ptTipOffset = CPoint(x, y); }
  virtual CPoint GetTipOffset() { return m_ptTipOffset; }
  virtual void SetTipFont(const LOGFONT* plf);
  virtual LOGFONT* GetTipFont() { return m_pTipFont.get(); }

  // ---- getters ----
  virtual LPCTSTR GetText() = 0;
  virtual int GetFlashCount() = 0;
  virtual LPCTSTR GetTipText() { return GetText(); }
  virtual LPCTSTR GetTipText2() { return GetText(); }
  virtual int GetImage() = 0;
  virtual LPARAM GetData() = 0;
  virtual DWORD GetState() { return m_nState; }
  virtual UINT GetFormat() = 0;
  virtual COLORREF GetTextClr() = 0;
  virtual COLORREF GetBackClr() = 0;
  virtual COLORREF GetUpdateClr() = 0;
  virtual LOGFONT* GetFont() = 0;
  virtual CFont* GetFontObject() = 0;
  virtual CGridCtrl* GetGrid() = 0;
  virtual CWnd* GetEditWnd() = 0;
  virtual UINT GetMargin() = 0;
  virtual T_CellMark* GetCellMark() { return &m_CellMark; }
  // The mark font: "Tahoma", two thirds of the cell font's height but at least 12 pixels.
  virtual BOOL CreateMarkFont(CFont* pFont);
  virtual CGridCellBase* GetDefaultCell();
  virtual BOOL IsDefaultFont() = 0;
  virtual BOOL IsEditing() = 0;
  virtual BOOL IsFocused() { return (GetState() & GVIS_FOCUSED) != 0; }
  virtual BOOL IsFixed() { return (GetState() & GVIS_FIXED) != 0; }
  virtual BOOL IsFixedCol() { return (GetState() & GVIS_FIXEDCOL) != 0; }
  virtual BOOL IsFixedRow() { return (GetState() & GVIS_FIXEDROW) != 0; }
  virtual BOOL IsSelected() { return (GetState() & GVIS_SELECTED) != 0; }
  virtual BOOL IsReadOnly() { return (GetState() & GVIS_READONLY) != 0; }
  virtual BOOL IsModified() { return (GetState() & GVIS_MODIFIED) != 0; }
  virtual BOOL IsDropHighlighted() { return (GetState() & GVIS_DROPHILITED) != 0; }

  // ---- operations ----
  virtual void CopyFrom(const CGridCellBase& cell);
  virtual void Reset();
  virtual BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE);
  virtual BOOL GetTextRect(LPRECT pRect);
  virtual BOOL GetTipTextRect(LPRECT pRect) { return GetTextRect(pRect); }
  virtual CSize GetTextExtent(LPCTSTR szText, CDC* pDC = nullptr);
  virtual CSize GetCellExtent(CDC* pDC);
  virtual CSize GetMarkExtent(CDC* pDC);
  // Opens the in-place edit; the base cell cannot be edited.
  virtual BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) { return FALSE; }
  virtual BOOL ValidateEdit(LPCTSTR str) { return TRUE; }
  virtual void EndEdit() {}
  virtual BOOL PrintCell(CDC* pDC, int nRow, int nCol, CRect rect);
  virtual void OnEndEdit() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseOver() {}
  virtual void OnMouseLeave() {}
  virtual void OnClick(CPoint ptCellRelative) {}
  virtual void OnClickDown(CPoint ptCellRelative) {}
  virtual void OnRClick(CPoint ptCellRelative) {}
  virtual void OnDblClick(CPoint ptCellRelative) {}
  virtual BOOL OnSetCursor();
  virtual BOOL IsShow() { return !m_bMerged; }
  virtual CCellRange GetMergeRange() { return m_MergeRange; }
  virtual BOOL IsMergeCovered() { return m_bCovered; }
  virtual CCellID GetMergeOwner() { return m_MergeOwner; }
  virtual void SetMergeOwner(int nRow, int nCol)
  {
    m_MergeOwner = CCellID(nRow, nCol);
    m_bCovered = nRow != -1;
  }

  // ---- not virtual ----
  void SetShow(BOOL bShow) { m_bMerged = !bShow; }
  void SetMergeRange(const CCellRange& range) { m_MergeRange = range; }
  BOOL IsMergeOrigin() const
  {
    return (m_MergeRange.GetMaxRow() - m_MergeRange.GetMinRow() + 1) *
               (m_MergeRange.GetMaxCol() - m_MergeRange.GetMinCol() + 1) >
           1;
  }
  void ClearMerge();
  void SetNumValue(float f) { m_fNumValue = f; }
  float GetNumValue() const { return m_fNumValue; }
  // True while the cell shows a changed value (GVIS_CHANGED and a flash count above 0).
  BOOL IsFlashing() { return (GetState() & GVIS_CHANGED) && GetFlashCount() > 0; }

protected:
  // Where the sort triangle of a sorted header goes: its left edge; the text rectangle gives up the room
  // it takes, and *pExtraFormat may add to the text's format. Ordinary cells put it at the left and
  // take the room from the right (centred for vertical fonts).
  virtual int PlaceSortArrow(CRect* pRect, int nWidth, bool bVertical, UINT* pExtraFormat);
  // Whether Draw leaves a cell covered by another cell's merge to that cell (the ordinary cells); a cell
  // that is asked to draw anyway answers FALSE.
  virtual BOOL SkipsMergeCovered() const { return TRUE; }
  // Tells the cell's grid that the cell flashes now (its flash timer then visits it).
  void NoteFlashing();
  // The text colour of a flashing cell (normal while the count is 5 or more, the update colour from 4 to
  // 1); a cell without an update colour of its own keeps its normal colour.
  COLORREF FlashTextColor(COLORREF crNormal);
  // Draws the two-pen edge of a fixed cell and shrinks the rectangle by one on each side.
  static void DrawFixedEdge(CDC* pDC, CRect& rect);

  DWORD m_nState = 0;
  int m_nFlashCount = 0;
  // The stored tip texts: the base class answers the cell text; cells with tips of their own answer these.
  CString m_strTipText;
  CString m_strTipText2;

private:
  friend class CGridCtrl;

  float m_fNumValue = FLT_MAX;
  T_CellMark m_CellMark;
  CPoint m_ptTipOffset{-1, -1};
  std::unique_ptr<LOGFONT> m_pTipFont;
  CCellRange m_MergeRange;
  BOOL m_bCovered = FALSE;
  CCellID m_MergeOwner;
  BOOL m_bMerged = FALSE;
  // The grid whose flash list holds this cell (set by the grid, cleared when it lets the cell go).
  CGridCtrl* m_pFlashGrid = nullptr;
};
