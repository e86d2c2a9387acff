#pragma once
// CIoViewTitleBar: the view title bar of a view container. A thin band over the container's current view
// that names the view at its left and shows the view's own title buttons (CIoViewChart::GetTitleButton)
// at its right; a press posts message 1339 with the button's id to the view, and the button's tip shows
// when the pointer rests on it. The container shows the band only while its current view has buttons.
//
// Runs on the UI thread.

#include "controls/XTipWnd.h"
#include "platform/core/Geometry.h"
#include "platform/gui/Font.h"
#include "platform/gui/Wnd.h"

class CIoViewBase;
class CIoViewChart;

class CIoViewTitleBar : public CWnd
{
public:
  CIoViewTitleBar() = default;
  ~CIoViewTitleBar() override;

  using CWnd::Create;
  BOOL Create(CWnd* pParent, UINT nID);

  // The chart view whose buttons the bar shows, or null (a view without buttons counts as none).
  void SetView(CIoViewBase* pView);
  CIoViewChart* GetView() const { return m_pView; }
  // Whether a view shows a title bar: a chart view with at least one button.
  static bool HasButtons(CIoViewBase* pView);
  // The band's height.
  static int GetBarHeight() { return 16; }
  // The timer that shows the tip of the button under the resting pointer.
  static constexpr UINT_PTR KTipTimer = 1;

  int GetButtonCount() const;
  // Button i's rectangle in the bar's client coordinates (empty outside the buttons).
  CRect GetButtonRect(int index) const;
  // The button under a point, -1 for none.
  int ButtonAt(CPoint point) const;
  CXTipWnd& GetTip() { return m_tip; }

  BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  void OnTimer(UINT_PTR nIDEvent) override;

private:
  void SetHot(int index);
  void HideTip();

  CIoViewChart* m_pView = nullptr;  // not owned
  CXTipWnd m_tip;
  CFont m_font;
  LOGFONT m_lfFont{};
  int m_iHot = -1;
  CPoint m_ptLastMouse{-1, -1};
};
