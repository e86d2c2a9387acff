/*
 * Lays out and paints a pie from a list of pieces and turns it while the mouse drags. RecalcLayout
 * fits the circle into m_rectPie, and the drawing and the point calculations take centre and
 * radius from that rectangle. GetPieceAngles derives the angles from the shares and m_iStartAngle
 * at each paint, so a drag only has to change the start angle and invalidate the pie.
 */
#include "controls/PieChartCtrl.h"

#include <algorithm>
#include <cmath>

#include "common/Language.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/GdiObject.h"
#include "platform/gui/Pen.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/WndClass.h"

namespace {

// Pieces wider than this many degrees show their percentage.
constexpr int kLabelMinDegrees = 25;

#ifndef OUT_CHARACTER_PRECIS
#define OUT_CHARACTER_PRECIS 2
#endif
#ifndef CLIP_CHARACTER_PRECIS
#define CLIP_CHARACTER_PRECIS 1
#endif

void RegisterPieChartClass()
{
  WNDCLASS wc;
  wc.style = 0;
  wc.hCursor = LoadCursor(nullptr, IDC_CROSS);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
  wc.lpszClassName = PIE_CHART_CTRL_CLASSNAME;
  AfxRegisterClass(&wc);  // a second registration is ignored
}

void MakeFont(CFont& font, int height, const CString& face)
{
  font.CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                  CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.GetString());
}

}  // namespace

CPieChartPiece::CPieChartPiece(COLORREF clrPiece, COLORREF clrLabel, float fFraction, const CString& StrLegend)
    : m_colorBack(clrPiece), m_colorText(clrLabel), m_brushBack(clrPiece), m_fPercent(fFraction), m_strInfo(StrLegend)
{
}

CPieChartCtrl::CPieChartCtrl() : m_colorLine(GetSysColor(COLOR_BTNFACE))
{
  // A dialog template can create its placeholder only when this class is known, so the chart
  // object must be constructed before the dialog's window is.
  RegisterPieChartClass();
  MakeFont(m_fontTitle, 15, L"Arial");
  MakeFont(m_fontLegend, 12, CLanguage::Instance()->GetText(L"PieChartCtrl_51_0", L"宋体"));
}

CPieChartCtrl::~CPieChartCtrl()
{
  Reset();
  if (m_hWnd) DestroyWindow();
}

BOOL CPieChartCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
  return CWnd::Create(PIE_CHART_CTRL_CLASSNAME, L"", dwStyle, rect, pParentWnd, nID);
}

// The order of the calls matters: it sets the order of wedges and legend rows, and the last piece
// added takes the degrees left over. The layout does not depend on the pieces, so a repaint is
// enough.
BOOL CPieChartCtrl::AddPiece(COLORREF clrPiece, COLORREF clrLabel, float fFraction, const CString& StrLegend)
{
  m_pieces.push_back(std::make_unique<CPieChartPiece>(clrPiece, clrLabel, fFraction, StrLegend));
  if (m_hWnd) InvalidateRect(nullptr, FALSE);
  return TRUE;
}

// Asks for no repaint itself; a following AddPiece or SetTitle does.
void CPieChartCtrl::Reset() { m_pieces.clear(); }

void CPieChartCtrl::SetTitle(const CString& StrTitle)
{
  m_strTitle = StrTitle;
  RecalcLayout();
  if (m_hWnd) InvalidateRect(nullptr, FALSE);
}

void CPieChartCtrl::RecalcLayout()
{
  if (!m_hWnd) return;
  CRect r;
  GetClientRect(&r);
  if (!m_strTitle.IsEmpty()) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_fontTitle);
    m_iTitleHeight = dc.GetTextExtent(m_strTitle).cy;
    dc.SelectObject(old);
    // Keeps two title heights free above the pie. A client area of 100 x 230 with a title 15 high
    // leaves 100 x 200 from y 30 down; the pie is then 100 wide and sits at the bottom, from y 130
    // to 230.
    r.top += 2 * m_iTitleHeight;
  }
  // A window lower than the title's space gives an empty pie instead of a negative size.
  const int side = std::max(0, (int)std::min<long>(r.Width(), r.Height()));
  const int left = r.left + (r.Width() - side) / 2;
  const int top = r.top + r.Height() - side;
  m_rectPie.SetRect(left, top, left + side, top + side);
}

// Accepts angles outside 0 to 359, which dragging produces, and wraps them first. Sine gives x and
// minus cosine gives y because y grows downwards: 0 is the top, 90 the right.
CPoint CPieChartCtrl::GetCirclePoint(int iAngle, BOOL bInner) const
{
  while (iAngle < 0) iAngle += 360;
  while (iAngle > 359) iAngle -= 360;
  double radius = m_rectPie.Height() / 2.0;
  if (bInner) radius = radius * 3.0 / 5.0;
  const double cx = (m_rectPie.left + m_rectPie.right) / 2.0;
  const double cy = (m_rectPie.top + m_rectPie.bottom) / 2.0;
  const double a = iAngle * 3.1415926535 / 180.0;
  return CPoint((int)(cx + std::sin(a) * radius), (int)(cy - std::cos(a) * radius));
}

void CPieChartCtrl::GetPieceAngles(std::vector<std::pair<int, int>>& angles) const
{
  angles.clear();
  int angle = m_iStartAngle;
  for (size_t i = 0; i < m_pieces.size(); ++i) {
    const int from = angle;
    // Cutting to whole degrees loses a little on each piece, and the last one makes up for it:
    // three shares of 0.333 from 0 give 0-119, 119-238 and 238-360.
    angle += (int)(m_pieces[i]->m_fPercent * 360);
    if (i + 1 == m_pieces.size()) angle = m_iStartAngle + 360;
    angles.emplace_back(from, angle);
  }
}

std::vector<POINT> CPieChartCtrl::WedgePoints(int iFrom, int iTo) const
{
  // The centre, then the arc clockwise from iFrom to iTo in half degrees.
  std::vector<POINT> points;
  points.push_back(m_rectPie.CenterPoint());
  const double radius = m_rectPie.Height() / 2.0;
  const double cx = (m_rectPie.left + m_rectPie.right) / 2.0, cy = (m_rectPie.top + m_rectPie.bottom) / 2.0;
  // Both ends are included: a wedge of 90 degrees has 181 arc points and the centre. The angles
  // need no wrapping here, but iTo must not be less than iFrom.
  for (int half = 2 * iFrom; half <= 2 * iTo; ++half) {
    const double a = half * 3.1415926535 / 360.0;
    points.push_back(CPoint((int)std::lround(cx + std::sin(a) * radius), (int)std::lround(cy - std::cos(a) * radius)));
  }
  return points;
}

// Reports the background as done, because OnPaint fills the whole client area; erasing first would
// only add flicker.
BOOL CPieChartCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CPieChartCtrl::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CPieChartCtrl::OnPaint(CDC* pDC)
{
  // Catches a chart whose window has had neither a size message nor a title change since it was
  // attached.
  if (m_rectPie.IsRectEmpty()) RecalcLayout();
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  DrawPieces(pDC);
  if (!m_strTitle.IsEmpty()) {
    CFont* old = pDC->SelectObject(&m_fontTitle);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    pDC->TextOut(1, 1, m_strTitle);
    pDC->SelectObject(old);
  }
}

// Piece by piece: its wedge, its two radii, its legend row and its percentage, so a later wedge covers what
// an earlier legend text drew over the pie; the outline comes last.
void CPieChartCtrl::DrawPieces(CDC* pDC)
{
  const CPoint centre = m_rectPie.CenterPoint();
  CRect client;
  GetClientRect(&client);
  CPen linePen(PS_SOLID, 1, m_colorLine);
  CGdiObject* oldPen = pDC->SelectStockObject(NULL_PEN);
  CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
  if (!m_pieces.empty()) {
    // Lies under the wedges, so a spot that none of them covers shows m_colorDisc.
    CBrush disc(m_colorDisc);
    pDC->SelectObject(&disc);
    pDC->Ellipse(&m_rectPie);
    // The disc brush has to be out of the device context before it is destroyed at the end of this
    // block.
    pDC->SelectStockObject(NULL_BRUSH);
  }
  std::vector<std::pair<int, int>> angles;
  GetPieceAngles(angles);
  CFont* oldFont = pDC->SelectObject(&m_fontLegend);
  pDC->SetBkMode(TRANSPARENT);
  int legendTop = client.top;
  for (size_t i = 0; i < m_pieces.size(); ++i) {
    const CPieChartPiece& piece = *m_pieces[i];
    const int span = (int)(piece.m_fPercent * 360);
    const CPoint p0 = GetCirclePoint(angles[i].first, FALSE);
    const CPoint p1 = GetCirclePoint(angles[i].second, FALSE);
    // Among several pieces, one whose two ends fall on the same pixel is not filled. A single
    // piece also ends where it starts, but spans the full turn, so it is drawn as an ellipse.
    if (p0 != p1 || m_pieces.size() == 1) {
      pDC->SelectStockObject(NULL_PEN);
      pDC->SelectObject(const_cast<CBrush*>(&piece.m_brushBack));
      if (m_pieces.size() == 1) {
        pDC->Ellipse(&m_rectPie);
      } else {
        const std::vector<POINT> wedge = WedgePoints(angles[i].first, angles[i].second);
        pDC->Polygon(wedge.data(), (int)wedge.size());
      }
      pDC->SelectStockObject(NULL_BRUSH);
    }
    pDC->SelectObject(&linePen);
    pDC->MoveTo(p0);
    pDC->LineTo(centre);
    pDC->LineTo(p1);
    if (!piece.m_strInfo.IsEmpty()) legendTop = DrawLegendRow(pDC, piece, client, legendTop);
    // A share of 0.07 spans 25 degrees and gets no label; 0.08 spans 28 and does.
    if (span > kLabelMinDegrees) {
      CString label;
      label.Format(L"%.0f%%", piece.m_fPercent * 100.0);
      // Measured back from the piece's end by half its own span: an end of 119 and a span of 119
      // put the label at 60.
      const CPoint at = GetCirclePoint(angles[i].second - span / 2, TRUE);
      const CSize size = pDC->GetTextExtent(label);
      pDC->SetTextColor(piece.m_colorText);
      pDC->TextOut(at.x - size.cx / 2, at.y - size.cy / 2, label);
    }
  }
  pDC->SelectObject(oldFont);
  pDC->SelectObject(&linePen);
  // With a filled brush the closing outline would paint over the pieces.
  pDC->SelectStockObject(NULL_BRUSH);
  pDC->Ellipse(&m_rectPie);
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

// Needs the legend font and the transparent background mode that DrawPieces has set. With a right
// edge of 200 and a text 12 high, the box covers 188 to 200 and the text ends at 185.
int CPieChartCtrl::DrawLegendRow(CDC* pDC, const CPieChartPiece& piece, const CRect& client, int top)
{
  const int h = pDC->GetTextExtent(piece.m_strInfo).cy;
  CRect box(client.right - h, top, client.right, top + h);
  pDC->FillSolidRect(&box, piece.m_colorBack);
  pDC->DrawEdge(&box, EDGE_SUNKEN, BF_RECT);
  CRect text(client.left, top, box.left - 3, top + h);
  // Set for each row, since a percentage label drawn before may have left its own colour.
  pDC->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  pDC->DrawText(piece.m_strInfo, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  return top + h;
}

void CPieChartCtrl::OnLButtonDown(UINT, CPoint point)
{
  // Keeps the moves and the button release coming when the mouse leaves the window during a drag.
  SetCapture();
  m_bDragging = TRUE;
  m_ptLastMouse = point;
}

void CPieChartCtrl::OnMouseMove(UINT, CPoint point)
{
  if (!m_bDragging) return;
  // Adds only the step since the last move, so m_ptLastMouse has to be updated each time. The sum
  // is not wrapped and can go below 0 or above 360.
  m_iStartAngle += point.x - m_ptLastMouse.x;
  InvalidateRect(&m_rectPie, FALSE);
  m_ptLastMouse = point;
}

void CPieChartCtrl::OnLButtonUp(UINT, CPoint)
{
  // A release without a press in this window must not give up a capture that the chart has not
  // taken.
  if (!m_bDragging) return;
  ReleaseCapture();
  m_bDragging = FALSE;
}

BOOL CPieChartCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
  // A placeholder taken over keeps the class's cross.
  if (pWnd == this && nHitTest == HTCLIENT) {
    ::SetCursor(LoadCursor(nullptr, IDC_CROSS));
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}
