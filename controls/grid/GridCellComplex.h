#pragma once
// Report cells that draw more than one text, for the single-merchandise quote pages and the spread table:
// - CGridCellComplex: a row of clickable items (CComplexItem, each a text with a value of its own);
//   HitTestItem tells which item a point falls on and puts its value in the cell's data.
// - CGridCellSelBuy: an upper and a lower text in a large bold font (buy and sell captions).
// - CGridCellIndex: two groups of three texts (name, value, change) in a slightly smaller font.
// - CGridCellIndexScale: two values as percentages of their sum with a two-colour bar between them.
// All four draw the report cell's background over their whole merged size first, then their texts.
//
// Runs on the UI thread, with its grid.

#include <memory>
#include <vector>

#include "controls/grid/GridCellSys.h"

class CComplexItem
{
public:
  CComplexItem() = default;
  CComplexItem(const CComplexItem&) = default;
  CComplexItem& operator=(const CComplexItem&) = default;
  virtual ~CComplexItem() = default;

  CString GetText() const { return m_strText; }
  void SetText(CString strText) { m_strText = strText; }
  INT_PTR GetItemData() const { return m_data; }
  void SetItemData(INT_PTR data) { m_data = data; }
  // Where the item was last drawn, relative to the cell's top-left corner.
  CRect GetRect() const { return m_rect; }
  void SetRect(int left, int top, int right, int bottom) { m_rect = CRect(left, top, right, bottom); }

private:
  CString m_strText;
  INT_PTR m_data = 0;
  CRect m_rect;
};

// The drawing steps the four cells share.
class CGridCellMulti : public CGridCellSys
{
  DECLARE_DYNAMIC(CGridCellMulti)

public:
  // The extent of a text in the cell's font, no margins; the grid's DC without one; (0, 0) without both.
  CSize GetItemTextExtent(LPCTSTR szText, CDC* pDC = nullptr);

protected:
  // The prologue: covered merged cells stop (*pResult TRUE), failures stop (*pResult FALSE); otherwise
  // the rectangle grows to the merged size, the report cell draws the background and TRUE is returned
  // with the DC state saved in *pSaved. bBlankText: the report cell draws no text of its own.
  bool BeginDraw(CDC* pDC, int nRow, int nCol, CRect* pRect, BOOL bErase, bool bBlankText, BOOL* pResult, int* pSaved);
  // The text colour of the texts: the own one, else the grid default cell's.
  COLORREF ItemTextColour();
  // Two texts in two rectangles, in the item colour and the cell's font scaled by dScale (with a weight
  // when given). FALSE when the font cannot be made.
  BOOL DrawTwoTexts(CDC* pDC, double dScale, int nWeight, const CString& strA, CRect rcA, const CString& strB,
                    CRect rcB, UINT nFormat);
};

class CGridCellComplex : public CGridCellMulti
{
  DECLARE_DYNCREATE(CGridCellComplex)

public:
  CGridCellComplex();
  ~CGridCellComplex() override;

  BOOL AddComplexItem(CComplexItem item);
  BOOL ClearComplexItemList();
  void SetColumnCount(int nCount) { m_nColumnCount = nCount; }
  int GetItemCount() const { return (int)m_Items.size(); }
  const CComplexItem* GetItem(int nIndex) const { return m_Items[nIndex].get(); }
  // The point is relative to the cell; the first item under it puts its value in the cell's data.
  BOOL HitTestItem(int x, int y);

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;

private:
  std::vector<std::unique_ptr<CComplexItem>> m_Items;
  int m_nColumnCount = 0;
};

class CGridCellSelBuy : public CGridCellMulti
{
  DECLARE_DYNCREATE(CGridCellSelBuy)

public:
  void SetUpperText(CString strText) { m_strUpper = strText; }
  void SetLowerText(CString strText) { m_strLower = strText; }
  const CString& GetLowerText() const { return m_strLower; }
  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;

private:
  CString m_strLower;
  CString m_strUpper;
};

class CGridCellIndex : public CGridCellMulti
{
  DECLARE_DYNCREATE(CGridCellIndex)

public:
  void SetText1(CString s) { m_strTexts[0] = s; }
  void SetText2(CString s) { m_strTexts[1] = s; }
  void SetText3(CString s) { m_strTexts[2] = s; }
  void SetText4(CString s) { m_strTexts[3] = s; }
  void SetText5(CString s) { m_strTexts[4] = s; }
  void SetText6(CString s) { m_strTexts[5] = s; }
  // Text i (0 to 5: name, value and change of the first index, then of the second).
  CString GetIndexText(int i) const { return i >= 0 && i < 6 ? m_strTexts[i] : CString(); }
  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;

private:
  CString m_strTexts[6];
};

class CGridCellIndexScale : public CGridCellMulti
{
  DECLARE_DYNCREATE(CGridCellIndexScale)

public:
  void SetValueA(float f) { m_fValueA = f; }
  void SetValueB(float f) { m_fValueB = f; }
  void SetColorA(COLORREF clr) { m_crA = clr; }
  void SetColorB(COLORREF clr) { m_crB = clr; }
  // The two texts the cell shows ("75.00%", "25.00%") and the share of A (0 when the sum is not above 0).
  void GetScaleTexts(CString* pLeft, CString* pRight, float* pRatio) const;
  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;

private:
  float m_fValueA = 0;
  float m_fValueB = 0;
  COLORREF m_crA = RGB(255, 0, 0);
  COLORREF m_crB = RGB(0, 255, 0);
};
