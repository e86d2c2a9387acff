#pragma once
// CDlgHistoryTrend (dialog 476): one past trading day of a merchandise, its time-sharing chart on the left and
// its trades on the right, a 2-pixel strip between them that the mouse drags. PageUp and PageDown step over
// the merchandise's cached day bars; the day changes at key-down and both views ask for their data at key-up,
// so a held key steps without requests. A double click on the list hides the chart or shows it again.
//
// Modal, one per ShowHistoryTrendDialog call; it owns its two views.
//
// Runs on the UI thread.

#include <memory>

#include "controls/DialogEx.h"
#include "model/GmtTime.h"

class CIoViewBase;
class CIoViewTimeSale;
class CIoViewTrend;
class CMerch;

// The 2-pixel line that follows the pointer while the strip is dragged: a child above the views, in the strip's
// face colour 2, so it shows on light and dark faces alike.
class CHistoryDragLine : public CWnd
{
public:
  static COLORREF LineColour();
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnPaint(CDC* pDC) override;
};

class CDlgHistoryTrend : public CDialogEx
{
public:
  enum
  {
    IDD = 476,
    IDC_HISTORY_CHART = 261,
    IDC_HISTORY_LIST = 262,
    IDC_HISTORY_DRAG_LINE = 263,
  };
  static constexpr int KStripWidth = 2;
  static constexpr int KDefaultListWidth = 200;

  explicit CDlgHistoryTrend(CWnd* pParent);
  ~CDlgHistoryTrend() override;

  void SetMerchAndDay(CMerch* pMerch, CGmtTime day)
  {
    m_pMerch = pMerch;
    m_Day = day;
  }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  void PostNcDestroy() override;

  CIoViewTrend* GetChart() const { return m_pChart.get(); }
  CIoViewTimeSale* GetList() const { return m_pList.get(); }
  CGmtTime GetDay() const { return m_Day; }
  int GetListWidth() const { return m_SizeList.cx; }
  const CRect& GetSplitterRect() const { return m_RectSplitter; }
  // The x of the line that follows the pointer during a drag; -1 when none is drawn.
  int GetDragLineX() const { return m_bDragging ? m_ptDrag.x : -1; }
  CHistoryDragLine& GetDragLine() { return m_DragLine; }

private:
  void Layout();
  // PageUp (-1) or PageDown (+1): the day of the neighbouring cached day bar; false when there is none.
  bool StepDay(int iStep);
  void ChangeDay(CGmtTime day);
  CRect WidenedSplitter() const;
  CPoint ClientPoint(const MSG* pMsg) const;
  // The line over the views at the pointer's x, or hidden (x < 0).
  void PlaceDragLine(int x);

  std::unique_ptr<CIoViewTrend> m_pChart;
  std::unique_ptr<CIoViewTimeSale> m_pList;
  CHistoryDragLine m_DragLine;
  BOOL m_bPendingRequest = FALSE;
  CPoint m_ptDrag{0, 0};
  CRect m_RectSplitter;
  CMerch* m_pMerch = nullptr;  // not owned
  CGmtTime m_Day;
  CSize m_SizeList{0, 0};
  bool m_bDragging = false;
};

// Runs the dialog for the view's merchandise on a day: 2 (cancel) without a view, without a merchandise or
// for a year up to 1900, else the dialog's result.
int ShowHistoryTrendDialog(CIoViewBase* pView, const CGmtTime& day);
