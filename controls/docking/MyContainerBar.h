#pragma once
// CMyContainerBar: the docking bar that holds the trading window. It keeps a list of windows (not owned)
// and shows one of them at a time, filling the bar below a 4-pixel sizing band of four grey lines; while
// the bar floats the window fills the whole bar. Windows may be added before the bar's window exists; its
// creation adopts them. The bar never destroys the windows it holds.
//
// Runs on the UI thread.

#include <vector>

#include "controls/docking/MyControlBar.h"

// The trading-window bar of the main frame.
#define ID_TRADE_CONTAINER_BAR 59647
#define TRADE_CONTAINER_BAR_STYLE 0x50008004  // WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_SIZE_DYNAMIC

class CMyContainerBar : public CMyControlBar
{
  DECLARE_DYNAMIC(CMyContainerBar)

public:
  CMyContainerBar() = default;

  // The shown window, or nullptr.
  CWnd* GetCurrentWindow() const;
  void AddWindow(CWnd* pWnd);
  // Takes the window off the list (it is left as it is); the shown one leaves no window shown.
  void RemoveWindow(CWnd* pWnd);
  // Shows the window of the list (nullptr hides them all); its index, or -1.
  int ShowWindowInBar(CWnd* pWnd);
  // Moves the window to the rectangle, or without one to the client area below the sizing band.
  void LayoutChild(CWnd* pWnd, const RECT* pRect);
  const std::vector<CWnd*>& GetWindows() const { return m_windows; }

  // The band's lines, top to bottom.
  static constexpr COLORREF kBandColors[4] = {0xEBEBEB, 0xFFFFFF, 0xEBEBEB, 0x969696};

protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;

  std::vector<CWnd*> m_windows;  // not owned
  int m_nCurrent = -1;
};
