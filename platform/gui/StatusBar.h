#pragma once
// CStatusBar: the frame's status bar as a control bar along the bottom edge. It keeps its indicator ids
// and a minimum height (SetMinHeight or the message SB_SETMINHEIGHT); the frame lays it out with that
// height (CalcFixedLayout). A derived bar may paint its panes itself (overriding OnPaint).
//
// Panes: SetIndicators makes one pane per id (style 0, width 0, no text); SetPaneInfo gives a pane its id,
// style (SBPS_NORMAL or SBPS_STRETCH) and width, SetPaneText its text. From the left, each pane takes its
// width plus a 4-pixel gap; what the client width leaves over (never less than 0) is shared equally by the
// stretching panes, the rest of a division going to the first. The base paints the background colour
// (SetBkColor; the button face until set), and each pane as a sunken frame with its text on one line, left
// aligned, 2 pixels in.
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
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_STRETCH 0x08000000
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

  int GetCount() const { return (int)m_panes.size(); }
  UINT GetItemID(int nIndex) const;
  int CommandToIndex(UINT nIDFind) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  // The pane's text; bUpdate repaints it. FALSE for a bad index.
  BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
  CString GetPaneText(int nIndex) const;
  // The pane's rectangle in client coordinates (empty for a bad index).
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  // The background colour; returns the one before.
  COLORREF SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const;
  // The bar is never lower than this (pixels).
  void SetMinHeight(int cy);
  int GetMinHeight() const { return m_nMinHeight; }

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override { return TRUE; }

private:
  struct T_Pane
  {
    UINT nID = 0;
    UINT nStyle = SBPS_NORMAL;
    int cxWidth = 0;
    CString text;
  };
  static constexpr int KPaneGap = 4;

  std::vector<UINT> m_indicators;
  std::vector<T_Pane> m_panes;
  int m_nMinHeight = 20;
  COLORREF m_crBack = CLR_INVALID;  // CLR_INVALID: the button face
};
