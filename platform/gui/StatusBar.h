#pragma once
// CStatusBar: the frame's status bar as a control bar along the bottom edge. It keeps its indicator ids
// and a minimum height (SetMinHeight or the message SB_SETMINHEIGHT); the frame lays it out with that
// height (CalcFixedLayout). A derived bar paints its panes itself; the base paints nothing beyond the
// face colour.
//
// UI thread.

#include <vector>

#include "platform/gui/ControlBar.h"

#define AFX_IDW_STATUS_BAR 0xE801
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_SEPARATOR 0
#define SB_SETMINHEIGHT 0x0408
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | 0x0200L)

class CStatusBar : public CControlBar
{
  DECLARE_DYNAMIC(CStatusBar)

public:
  CStatusBar() = default;
  ~CStatusBar() override = default;

  // A child of the frame along its bottom edge; WS_VISIBLE in dwStyle shows it.
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                      UINT nID = AFX_IDW_STATUS_BAR);
  // The indicator ids of the panes (ID_SEPARATOR for a stretching pane); FALSE without ids.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  const std::vector<UINT>& GetIndicators() const { return m_indicators; }
  // The bar is never lower than this (pixels).
  void SetMinHeight(int cy);
  int GetMinHeight() const { return m_nMinHeight; }

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  std::vector<UINT> m_indicators;
  int m_nMinHeight = 20;
};
