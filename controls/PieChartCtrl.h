#pragma once
// CPieChartCtrl: a window that draws a pie chart: a title at the top left, a round pie of coloured pieces
// with their percentages, and a legend of coloured boxes at the right edge. The user turns the pie by
// dragging it sideways (one pixel, one degree, clockwise to the right).
//
// Angles are whole degrees clockwise from the top. Each piece spans the whole part of its fraction of
// 360 degrees; the last piece ends one full turn after the start, so the pieces always close the circle.
// A piece wider than 25 degrees shows its percentage at three fifths of the radius.
//
// Dialogs take it over from a placeholder of their template (window class "PIE_CHART_CTRL", registered
// by the constructor) with SubclassDlgItem, fill it with pieces and change its title.
//
// Runs on the UI thread.

#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

#define PIE_CHART_CTRL_CLASSNAME L"PIE_CHART_CTRL"

class CPieChartPiece : public CObject
{
public:
  CPieChartPiece(COLORREF clrPiece, COLORREF clrLabel, float fFraction, const CString& StrLegend);

  COLORREF m_colorBack;
  COLORREF m_colorText;
  CBrush m_brushBack;  // solid brush of m_colorBack
  float m_fPercent;    // share of the whole, 0 to 1
  CString m_strInfo;   // legend text; empty for no legend row
};

class CPieChartCtrl : public CWnd
{
public:
  CPieChartCtrl();
  ~CPieChartCtrl() override;

  BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE);

  BOOL AddPiece(COLORREF clrPiece, COLORREF clrLabel, float fFraction, const CString& StrLegend);
  void Reset();
  void SetTitle(const CString& StrTitle);

  // The geometry of the last layout and drawing, for the owner and its tests.
  const CRect& GetPieRect() const { return m_rectPie; }
  int GetStartAngle() const { return m_iStartAngle; }
  int GetPieceCount() const { return (int)m_pieces.size(); }
  // Start and end angle of each piece (clockwise from the top, end may exceed 360).
  void GetPieceAngles(std::vector<std::pair<int, int>>& angles) const;
  // The point on the circle at an angle (inner: three fifths of the radius).
  CPoint GetCirclePoint(int iAngle, BOOL bInner) const;

  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;

  int m_iStartAngle = 0;
  COLORREF m_colorDisc = RGB(0, 0, 0);
  COLORREF m_colorLine;

private:
  void RecalcLayout();
  // The polygon of the wedge from one angle clockwise to another.
  std::vector<POINT> WedgePoints(int iFrom, int iTo) const;
  void DrawPieces(CDC* pDC);
  // One legend row at top (the square at the right edge, the text right-aligned beside it); the next row's top.
  int DrawLegendRow(CDC* pDC, const CPieChartPiece& piece, const CRect& client, int top);

  std::vector<std::unique_ptr<CPieChartPiece>> m_pieces;
  int m_iTitleHeight = 0;
  CFont m_fontTitle;
  CFont m_fontLegend;
  CString m_strTitle;
  CPoint m_ptLastMouse;
  BOOL m_bDragging = FALSE;
  CRect m_rectPie;
};
