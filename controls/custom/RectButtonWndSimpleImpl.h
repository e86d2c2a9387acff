#pragma once
// CRectButtonWndSimpleImpl: a window hosting rectangle buttons (CWndRectButton). It holds the mouse capture
// for one button at a time, routes the mouse to the captured button or else to the first enabled button
// under the pointer, follows the button the mouse hovers over (hover and leave tracking, 300 ms), paints
// the buttons from the last to the first (so earlier buttons lie on top), serves their tool tips (cut to
// 79 characters) and forwards the idle command update. It does not own or know its buttons: the derived
// window lists them in hit-test order (GetButtons) and places them (RecalcLayout, called on every resize).
//
// UI thread only.

#include "controls/custom/WndRectButton.h"
#include "platform/core/Array.h"
#include "platform/gui/Wnd.h"

class CFrameWnd;

using CRectButtonArray = CArray<CWndRectButton*, CWndRectButton*>;

class CRectButtonWndSimpleImpl : public CWnd, public CRectButtonWndInterface
{
public:
  CRectButtonWndSimpleImpl() = default;
  ~CRectButtonWndSimpleImpl() override = default;

  virtual void GetButtons(CRectButtonArray& arr) = 0;
  // A derived window refreshes its buttons here (EnableButton, SetCheck...).
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {}
  virtual void DrawButtons(CDC* pDC);
  virtual void RecalcLayout(BOOL bRedraw) = 0;

  // CRectButtonWndInterface
  CWnd* GetHostWnd() override { return this; }
  void OnButtonCreated(CWndRectButton* pButton) override {}
  BOOL SetCapturedButton(CWndRectButton* pButton) override;
  CWndRectButton* GetCapturedButton() override { return m_pCapturedButton; }
  BOOL ReleaseCapturedButton(CWndRectButton* pButton) override;

  CWndRectButton* GetHoverButton() const { return m_pHoverButton; }
  BOOL PreTranslateMessage(MSG* pMsg) override { return CWnd::PreTranslateMessage(pMsg); }
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnRButtonUp(UINT nFlags, CPoint point) override;
  void OnCaptureChanged(CWnd* pWnd) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The first enabled button containing the point, in GetButtons' order.
  CWndRectButton* HitEnabledButton(CPoint point);
  void RouteLButtonUp(UINT nFlags, CPoint point);
  // The button a left-button message goes to: the captured one, else the first enabled one under the point.
  CWndRectButton* CapturedOrHit(CPoint point);
  // Drops the hover and captured buttons that GetButtons no longer lists (a deleted button).
  void ForgetUnlistedButtons();

  CWndRectButton* m_pCapturedButton = nullptr;
  CWndRectButton* m_pHoverButton = nullptr;
};
