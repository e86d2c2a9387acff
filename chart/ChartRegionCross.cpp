// CChartRegion: the cross cursor, two lines over the finished chart picture in the screen buffer with a value
// box on the horizontal line; it follows the mouse or the keyboard and reports its node to the view.
#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartRegionViewParam.h"
#include "chart/ChartViewHost.h"
#include "chart/MemDCEx.h"
#include "chart/NodeSequence.h"
#include "common/NumberFormat.h"
#include "model/Merch.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/Wnd.h"

// Draws the cross cursor and tells the view which node it stands on. DrawCross starts from a point
// and looks up the node, while DrawCrossAtNode starts from a node index and derives the point;
// both draw through DrawCrossLine. m_ptCross and m_iCrossIndex keep the position between calls, so
// a redraw can repeat the cross without new input. Curve methods count pixels from the corner of
// m_rect, so m_rect.left or m_rect.top is subtracted on the way in and added on the way out. A
// node report needs the keyboard focus in the view.
BOOL CChartRegion::ViewHasFocus() const
{
  CWnd* view = m_pViewParam ? m_pViewParam->GetViewWnd() : nullptr;
  return view && CWnd::GetFocus() == view;
}

void CChartRegion::DrawCrossLine(CDC* pDC, int nPos, BOOL bHorizontal)
{
  if (!pDC) return;
  // The pen lives on the stack, so both paths put oldPen back before returning; a pen must not be
  // destroyed while a DC still has it selected.
  CPen pen(PS_SOLID, 1, m_clrCross);
  CPen* oldPen = pDC->SelectObject(&pen);
  IChartViewHost* host = ChartViewHostOf(GetView());
  if (!bHorizontal) {
    int top = m_rect.top + m_iTopMargin;
    // The first sub-chart of a trend view ignores a margin below 6: with m_rect.top 100, a margin
    // of 4 starts the line at 100, while a margin of 6 starts it at 106.
    if (host && host->GetChartKind() == IChartViewHost::KChartTrend && host->GetSubChartCount() > 0 &&
        host->GetSubChartRegion(0) == this && m_iTopMargin < 6)
      top = m_rect.top;
    pDC->MoveTo(nPos, top);
    pDC->LineTo(nPos, m_rect.bottom);
    pDC->SelectObject(oldPen);
    return;
  }
  pDC->MoveTo(m_rect.left, nPos);
  pDC->LineTo(m_rect.right, nPos);
  pDC->SelectObject(oldPen);
  CChartCurve* main = GetMainCurve();
  CNodeSequence* nodes = main ? main->GetNodes() : nullptr;
  float value = 0.0f;
  // The line is already drawn, so a missing curve or a y without a value costs only the box.
  if (!nodes || !main->YToValue(nPos - m_rect.top, value)) return;
  int decimals = 2;
  if (nodes->GetUserData() && host && host->GetCurrentMerch()) decimals = host->GetCurrentMerch()->m_iSaveDec;
  const CString text = main->m_StrLabel.Find(L"VOL") >= 0 ? FloatToShortString(value, decimals, TRUE, FALSE)
                                                          : FloatToString(value, decimals, FALSE, FALSE, FALSE);
  // Measured in the font DrawCrossBox draws with, otherwise the box would not fit its text.
  CFont* oldFont = m_pLabelFont ? pDC->SelectObject(m_pLabelFont.get()) : nullptr;
  const CSize size = pDC->GetTextExtent(text);
  if (oldFont) pDC->SelectObject(oldFont);
  // With m_rect.right 500, nPos 200 and a text of 40 by 12, the box runs from 455 to 499 and from
  // 200 to 214, hanging below the line.
  const int right = m_rect.right - 1;
  DrawCrossBox(pDC, CRect(right - size.cx - 4, nPos, right, nPos + size.cy + 2), text, CLR_INVALID);
}

void CChartRegion::DrawCrossBox(CDC* pDC, const CRect& box, const CString& text, COLORREF clrFill)
{
  if (clrFill != CLR_INVALID) pDC->FillSolidRect(&box, clrFill);
  CPen frame(PS_SOLID, 1, 0x0000FF);
  CPen* oldPen = pDC->SelectObject(&frame);
  // The right and bottom of box are exclusive, hence the - 1. LineTo leaves out its end pixel, but
  // the next segment starts there, so the corners close.
  pDC->MoveTo(box.left, box.top);
  pDC->LineTo(box.right - 1, box.top);
  pDC->LineTo(box.right - 1, box.bottom - 1);
  pDC->LineTo(box.left, box.bottom - 1);
  pDC->LineTo(box.left, box.top);
  pDC->SelectObject(oldPen);
  CFont* oldFont = m_pLabelFont ? pDC->SelectObject(m_pLabelFont.get()) : nullptr;
  const COLORREF oldText = pDC->SetTextColor(m_clrCross);
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  CRect rc = box;
  pDC->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldText);
  if (oldFont) pDC->SelectObject(oldFont);
}

// An n past the end falls back to the last node, a negative one is dropped. bFocusOnly skips the
// host's suppression, not the focus test.
void CChartRegion::ReportCrossNode(int n, int y, BOOL bFocusOnly)
{
  CChartCurve* main = GetMainCurve();
  CNodeSequence* nodes = main ? main->GetNodes() : nullptr;
  if (!nodes || nodes->GetSize() == 0 || !m_pChartViewParam) return;
  float atCursor = 0.0f;
  if (!main->YToValue(y - m_rect.top, atCursor)) atCursor = 0.0f;
  if (n > nodes->GetSize() - 1) n = nodes->GetSize() - 1;
  if (n < 0) return;
  float previous = 0.0f;
  if (!main->GetNodeClose(n - 1, previous)) previous = 0.0f;
  const CNodeData node = nodes->m_aNodes[n];
  if (!ViewHasFocus()) return;
  IChartViewHost* host = ChartViewHostOf(GetView());
  if (!bFocusOnly && host && host->IsCrossReportSuppressed()) return;
  m_pChartViewParam->OnCrossNode(this, m_iCrossIndex, node, previous, atCursor, 1);
}

// Mode 1 draws both lines unchecked and reports nothing. Mode 0 also requires the point to be
// inside the view. Mode 2 is the keyboard cross, which takes its y from the close of the node.
void CChartRegion::DrawCross(CDC* pDC, int x, int y, int nMode)
{
  if (!pDC) return;
  CChartCurve* main = GetMainCurve();
  if (nMode == 1) {
    DrawCrossLine(pDC, x, FALSE);
    DrawCrossLine(pDC, y, TRUE);
    int index = -1;
    if (main && main->XToNodeIndex(x - m_rect.left, index)) m_iCrossIndex = index;
    return;
  }
  if (m_bCrossSuppressed) return;
  CRect viewRect;
  if (nMode == 0 && m_pViewParam && m_pViewParam->GetViewRect(&viewRect)) {
    viewRect.DeflateRect(1, 1);
    if (!viewRect.PtInRect(CPoint(x, y))) return;
  }
  const CRect plot = GetPlotRect();
  // A y outside the plot drops only the horizontal line; the vertical one is still drawn.
  const bool yInPlot = y >= plot.top && y <= plot.bottom;
  if (!main) {
    DrawCrossLine(pDC, x, FALSE);
    if (yInPlot) DrawCrossLine(pDC, y, TRUE);
    return;
  }
  // A negative x asks for the node remembered in m_iCrossIndex.
  if (x < 0) {
    int nodeX = 0;
    if (main->NodeIndexToX(m_iCrossIndex, nodeX)) x = nodeX + m_rect.left;
  }
  DrawCrossLine(pDC, x, FALSE);
  CNodeSequence* nodes = main->GetNodes();
  const int count = nodes ? nodes->GetSize() : 0;
  int n = -1;
  if (main->XToNodeIndex(x - m_rect.left, n) && n >= 0 && n < count) {
    if (nMode == 2) {
      if (yInPlot) DrawCrossLine(pDC, y, TRUE);
      float close = 0.0f;
      int closeY = 0;
      if (main->GetNodeClose(n, close) && main->ValueToY(close, closeY, TRUE)) {
        y = closeY + m_rect.top;
        // Where the mouse pointer would be: the screen-buffer flushes draw the cross there again.
        m_ptCross = CPoint(x, y);
        if ((main->m_iFlag & CChartCurve::KCrossSnap) && y <= plot.bottom) {
          DrawCrossLine(pDC, y, TRUE);
          // The pointer follows the keyboard cross where the desktop lets the program move it.
          CPoint screen(x, y);
          if (CWnd* view = m_pViewParam->GetViewWnd()) view->ClientToScreen(&screen);
          // OnMouseMove returns at once while this flag is set, so a move handled during the call
          // cannot shift the cross.
          m_dwFlags |= KMovingPointer;
          ::SetCursorPos(screen.x, screen.y);
          m_dwFlags &= ~KMovingPointer;
        }
      }
    } else if (yInPlot) {
      DrawCrossLine(pDC, y, TRUE);
    }
    ReportCrossNode(n, y, FALSE);
    return;
  }
  // No node under x.
  if (yInPlot) DrawCrossLine(pDC, y, TRUE);
  // Beside the nodes, the mouse cross reports the remembered node with the value at y; the
  // keyboard cross reports nothing.
  if (nMode == 2 || m_iCrossIndex < 0 || m_iCrossIndex >= count) return;
  ReportCrossNode(m_iCrossIndex, y, TRUE);
}

void CChartRegion::DrawCrossAtNode(CDC* pDC, int nIndex, int nMode)
{
  CChartCurve* main = GetMainCurve();
  if (!pDC || !main) return;
  int x = 0;
  int y = 0;
  float close = 0.0f;
  // All three conversions must succeed before anything is drawn, so a failure leaves no half
  // cross.
  if (!main->NodeIndexToX(nIndex, x) || !main->GetNodeClose(nIndex, close) || !main->ValueToY(close, y, TRUE)) return;
  x += m_rect.left;
  y += m_rect.top;
  if (nMode == 1) {
    DrawCrossLine(pDC, x, FALSE);
    DrawCrossLine(pDC, y, TRUE);
    return;
  }
  if (m_bCrossSuppressed) return;
  CRect viewRect;
  if (nMode == 0 && m_pViewParam && m_pViewParam->GetViewRect(&viewRect)) {
    viewRect.DeflateRect(1, 1);
    if (!viewRect.PtInRect(CPoint(x, y))) return;
  }
  DrawCrossLine(pDC, x, FALSE);
  DrawCrossLine(pDC, y, TRUE);
  if (nMode == 2) m_ptCross = CPoint(x, y);
  if (nMode == 2 && (main->m_iFlag & CChartCurve::KCrossSnap)) {
    CPoint screen(x, y);
    if (CWnd* view = m_pViewParam->GetViewWnd()) view->ClientToScreen(&screen);
    m_dwFlags |= KMovingPointer;
    ::SetCursorPos(screen.x, screen.y);
    m_dwFlags &= ~KMovingPointer;
  }
  CNodeSequence* nodes = main->GetNodes();
  if (!nodes || nIndex < 0 || nIndex >= nodes->GetSize() || !m_pChartViewParam || !ViewHasFocus()) return;
  IChartViewHost* host = ChartViewHostOf(GetView());
  if (host && host->IsCrossReportSuppressed()) return;
  float previous = 0.0f;
  if (!main->GetNodeClose(nIndex - 1, previous)) previous = 0.0f;
  m_pChartViewParam->OnCrossNode(this, nIndex, nodes->m_aNodes[nIndex], previous, close, 1);
}

// Skips empty nodes in one direction: with 3 and 4 empty, a start at 3 gives 5 forward and 2
// backward. Running off either end keeps the old index and still returns TRUE; FALSE means there
// is no node sequence.
BOOL CChartRegion::MoveCrossToValidNode(int nIndex, BOOL bBackward)
{
  CChartCurve* main = GetMainCurve();
  CNodeSequence* nodes = main ? main->GetNodes() : nullptr;
  if (!nodes) return FALSE;
  const int count = nodes->GetSize();
  int i = nIndex;
  while (i >= 0 && i < count && (nodes->m_aNodes[i].m_iFlag & CNodeData::KEmpty)) i += bBackward ? -1 : 1;
  if (i >= 0 && i < count) m_iCrossIndex = i;
  return TRUE;
}

void CChartRegion::ShowValuesAtPoint(int x, int y, BOOL bKeepIndex)
{
  m_ptCross = CPoint(x, y);
  UpdateCrossTitles(x, y, FALSE);
  if (!m_bActiveCross || !m_pViewParam) return;
  CChartCurve* main = GetMainCurve();
  int index = 0;
  if (!bKeepIndex && main && main->XToNodeIndex(x - m_rect.left, index)) m_iCrossIndex = index;
  // The order matters: chart picture, cross on top, then the screen. Drawing earlier would let the
  // picture cover the cross.
  FlushChartBuffer(FALSE);
  DrawCross(m_pViewParam->GetScreenBufferDC(), x, y, 0);
  FlushScreenBuffer();
}

void CChartRegion::DrawCrossOverlay(CDC* pDC) { DrawCross(pDC, m_ptCross.x, m_ptCross.y, 0); }

// Only clears the flag and sends the closing report, even if the cross was already off. Nothing is
// redrawn, so the caller has to remove the lines from the screen.
void CChartRegion::SwitchCrossOff()
{
  m_bActiveCross = FALSE;
  if (m_pChartViewParam) m_pChartViewParam->OnCrossNode(this, 0, CNodeData(), 0.0f, 0.0f, 0);
}
