#pragma once
// CGridCellSys: the report cell. Report grids (CGridCtrlSys) make their cells of this class, and the
// program's special cells (sign, check, level-2, composite and value cells) derive from it.
//
// What it adds to the grid's ordinary cell:
// - Colours and fonts by face index: a cell without an own colour or font takes the face of the window
//   that owns its grid (IControlFace of the grid's parent), or the face-scheme store's outside a view.
//   Text index 1, background 0, update colour 35 (RealtimeUpdates), font 0 until set otherwise.
// - A changed value shows the normal colour while its flash count is 5, the update colour from 4 to 1.
// - Selection in one of three grid styles: 0 fill with GridSelected, 1 a one-pixel line two pixels above
//   the cell's bottom, 2 a white row marker in column 0.
// - Eight border-line bits (dotted and solid, per edge), a red sort arrow in the sorted header, mark
//   arrows ("1" up, "-1" down) or a short mark text in front of the value, and the "●" rule.
// - A cell partly outside the client area is drawn as background (with its border lines), or clipped
//   when the grid asks for it.
//
// Runs on the UI thread, with its grid.

#include <memory>

#include "controls/grid/GridCellBase.h"
#include "controls/grid/GridTypes.h"
#include "controls/SysFace.h"

class IControlFace;

// The maker of in-place edits (by default the grid's `CInPlaceEdit`): an edit window over rect with the
// cell's text, taking the first character; null when none can be made.
typedef CWnd* (*GRIDEDITFACTORY)(CGridCtrl* pGrid, const CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nCol,
                                 const CString& strInitText, UINT nFirstChar);

// Border-line bits of SetBorderFlags.
#define GCB_DOT_LEFT 0x01
#define GCB_LEFT 0x02
#define GCB_DOT_RIGHT 0x04
#define GCB_RIGHT 0x08
#define GCB_DOT_TOP 0x10
#define GCB_TOP 0x20
#define GCB_DOT_BOTTOM 0x40
#define GCB_BOTTOM 0x80

class CGridCellSys : public CGridCellBase
{
  DECLARE_DYNCREATE(CGridCellSys)

public:
  static constexpr COLORREF kNoColour = 0xFF000000;

  CGridCellSys();
  ~CGridCellSys() override;

  void SetText(LPCTSTR szText) override { m_strText = szText ? szText : L""; }
  void SetFlashCount(int nCount) override;
  void SetTextChanged(LPCTSTR szText, BOOL bCompare) override;
  // The name other views use for SetTextChanged.
  void SetTextFlash(LPCTSTR szText, BOOL bCompare) { SetTextChanged(szText, bCompare); }
  void SetImage(int nImage) override { m_nImage = nImage; }
  void SetData(LPARAM lParam) override { m_lParam = lParam; }
  void SetFormat(UINT nFormat) override { m_nFormat = nFormat; }
  void SetTextClr(COLORREF clr) override { m_crFgClr = clr; }
  void SetBackClr(COLORREF clr) override { m_crBkClr = clr; }
  void SetUpdateClr(COLORREF clr) override { m_crUpdateClr = clr; }
  void SetFont(const LOGFONT* plf) override;
  void SetMargin(UINT nMargin) override { m_nMargin = (int)nMargin; }
  void SetGrid(CGridCtrl* pGrid) override { m_pGrid = pGrid; }
  void SetCoords(int nRow, int nCol) override {}

  LPCTSTR GetText() override { return m_strText.GetString(); }
  int GetFlashCount() override { return m_nFlashCount; }
  LPCTSTR GetTipText() override { return m_strTipText.GetString(); }
  LPCTSTR GetTipText2() override { return m_strTipText2.GetString(); }
  int GetImage() override { return m_nImage; }
  LPARAM GetData() override { return m_lParam; }
  UINT GetFormat() override { return m_nFormat; }
  COLORREF GetTextClr() override { return m_crFgClr; }
  COLORREF GetBackClr() override { return m_crBkClr; }
  COLORREF GetUpdateClr() override { return m_crUpdateClr; }
  // The own font, else the face font of the font index (a copy kept in the cell).
  LOGFONT* GetFont() override;
  // Without an own font the face's font object; with one, a single object shared by every report cell,
  // rebuilt on each call (select it at once).
  CFont* GetFontObject() override;
  // The face's font object of a font index (the owning view's, else the store's), whatever font the cell has.
  CFont* FaceFontObject(int nIndex);
  CGridCtrl* GetGrid() override { return m_pGrid; }
  CWnd* GetEditWnd() override { return m_pEditWnd; }
  UINT GetMargin() override { return 2; }
  BOOL IsDefaultFont() override { return m_plfFont == nullptr; }
  BOOL IsEditing() override { return m_bEditing; }

  // Resets the base and every field, except the border colour and flags and the mark text and colour.
  void Reset() override;
  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  BOOL GetTextRect(LPRECT pRect) override;
  CSize GetTextExtent(LPCTSTR szText, CDC* pDC = nullptr) override;
  // Switches the application's key routing off while the in-place edit is open; FALSE (routing left
  // on) when no edit window can be made.
  BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;

  // ---- face indexes, borders, mark ----
  void SetTextClrIndex(int nIndex) { m_nTextClrIndex = nIndex; }
  void SetBackClrIndex(int nIndex) { m_nBackClrIndex = nIndex; }
  void SetUpdateClrIndex(int nIndex) { m_nUpdateClrIndex = nIndex; }
  void SetFontIndex(int nIndex) { m_nFontIndex = nIndex; }
  int GetTextClrIndex() const { return m_nTextClrIndex; }
  int GetBackClrIndex() const { return m_nBackClrIndex; }
  int GetFontIndex() const { return m_nFontIndex; }
  UINT GetBorderFlags() const { return m_nBorderFlags; }
  void SetBorderFlags(UINT nFlags, BOOL bReplace = TRUE) { m_nBorderFlags = bReplace ? nFlags : (m_nBorderFlags | nFlags); }
  // -1: face colour 2 (ChartAxisLine).
  void SetBorderColor(COLORREF clr) { m_crBorder = clr; }
  COLORREF GetBorderColor() const { return m_crBorder; }
  // "1" an up arrow, "-1" a down arrow, any other text drawn in the colour; empty clears.
  void SetMark(const CString& strText, COLORREF clr);
  const CString& GetMarkText() const { return m_strMark; }

  // A cell sticking out of the client area sideways, drawn whole under the grid's clipping.
  BOOL DrawClipped(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE);
  // Every even pixel of a horizontal or vertical line, the end point left out.
  static void DrawDottedLine(CDC* pDC, int x1, int y1, int x2, int y2, COLORREF clr);

  // ---- the face of a grid (its parent's, else the store's) ----
  static IControlFace* FaceOf(CGridCtrl* pGrid);
  // True when the grid's parent offers a face (the grid sits in a view).
  static bool InView(CGridCtrl* pGrid);
  static COLORREF FaceColor(CGridCtrl* pGrid, int nKey);
  // Installs the maker of in-place edits (null removes it); returns the one installed before.
  static GRIDEDITFACTORY SetEditFactory(GRIDEDITFACTORY pfnFactory);
  COLORREF FaceColor(int nKey) { return FaceColor(m_pGrid, nKey); }

protected:
  // The three drawing paths share one routine.
  enum class E_DrawPath
  {
    Report,   // Draw
    Clipped,  // DrawClipped
    Value     // the value cell's DrawBody
  };
  BOOL DrawReport(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd, E_DrawPath path);
  // The text part of the value cell (draw modes), called by the Value path after the text rectangle is
  // made; rcCell is the deflated cell rectangle, bPartial a partly visible cell.
  virtual void DrawValueContent(CDC* pDC, const CRect& rcCell, CRect rcText, COLORREF crText, bool bPartial) {}
  // Right edge lines one pixel further right for fixed cells on the Value path.
  void DrawBorderLines(CDC* pDC, const CRect& rc, bool bFixedShift, int nRow, COLORREF crFace2);
  void DrawBorderOnEdges(CDC* pDC, const CRect& rc);
  void DrawSortArrow(CDC* pDC, const CRect& rc, bool bValueStyle, CRect* pTextRect);
  void DrawMarkArrow(CDC* pDC, const CRect& rc, bool bUp);
  // The side mark at the left edge of a value drawn in rcDraw: an arrow for "1" and "-1", else its text in its
  // own colour. A cell too narrow for the mark beside its value shows the value alone.
  void DrawSideMark(CDC* pDC, const CRect& rcCell, const CRect& rcDraw, COLORREF crText);
  void DrawCellMark(CDC* pDC, const CRect& rcText, const CRect& rcDraw);
  // The fill of a cell that is partly visible: the view's background, else the own background, else
  // the grid's background.
  COLORREF PartialFillColour();
  COLORREF TextColour();
  COLORREF BackColour();
  COLORREF UpdateColour();

  CString m_strText;
  LPARAM m_lParam = 0;
  int m_nImage = -1;
  UINT m_nFormat = 0x824;
  COLORREF m_crFgClr = kNoColour;
  COLORREF m_crBkClr = kNoColour;
  COLORREF m_crUpdateClr = kNoColour;
  std::unique_ptr<LOGFONT> m_plfFont;
  int m_nMargin = 1;  // stored only; drawing uses GetMargin (2)
  BOOL m_bEditing = FALSE;
  CGridCtrl* m_pGrid = nullptr;  // not owned
  CWnd* m_pEditWnd = nullptr;    // the open in-place edit, which deletes itself
  COLORREF m_crBorder = (COLORREF)-1;
  UINT m_nBorderFlags = 0;
  int m_nTextClrIndex = 1;
  int m_nBackClrIndex = 0;
  int m_nUpdateClrIndex = 35;
  int m_nFontIndex = 0;
  CString m_strMark;
  COLORREF m_crMark = (COLORREF)-1;
  // The face font GetFont answered last.
  LOGFONT m_lfFace{};
};
