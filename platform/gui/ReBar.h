#pragma once
// CReBar: a container of bands across the top of a frame, each band holding one child window (a tool bar).
// Bands are numbered from 0 in insertion order; a band with RBBS_BREAK starts a new row. The visible bands of
// a row share its width (each gets its child's preferred width when set, the last one the rest); a row is as
// high as the largest minimum child height of its visible bands; rows without a visible band take no room.
// The container sets its own height to the sum of its rows, so the frame's layout follows it.
//
// UI thread.

#include <vector>

#include "platform/gui/Wnd.h"

// Band styles.
#define RBBS_BREAK 0x00000001u
#define RBBS_CHILDEDGE 0x00000004u
#define RBBS_HIDDEN 0x00000008u
#define RBBS_NOGRIPPER 0x00000100u
// Control style.
#define RBS_VARHEIGHT 0x00000200u
// Standard id of a frame's re-bar.
#define AFX_IDW_REBAR 0xE804

class CReBar : public CWnd
{
public:
  CReBar() = default;
  ~CReBar() override = default;

  BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_VARHEIGHT, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
              UINT nID = AFX_IDW_REBAR);

  // Inserts a band at index (-1 or past the end: appended) holding child (re-parented to the bar). Returns
  // the band's index, or -1 without a child window.
  int InsertBand(int index, CWnd* child, UINT style, int minChildHeight, int preferredWidth = 0);
  BOOL DeleteBand(int index);
  int GetBandCount() const { return (int)m_bands.size(); }
  // FALSE for an index out of range.
  BOOL GetBandStyle(int index, UINT& style) const;
  BOOL ShowBand(int index, BOOL show);
  BOOL IsBandVisible(int index) const;
  BOOL SetBandMinHeight(int index, int minChildHeight);
  BOOL SetBandPreferredWidth(int index, int width);
  CWnd* GetBandChild(int index) const;
  // Places the bands' children and sets the bar's height; returns that height.
  int LayoutBands();

protected:
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
  struct Band
  {
    CWnd* child = nullptr;
    UINT style = 0;
    int minHeight = 24;
    int preferredWidth = 0;
  };
  std::vector<Band> m_bands;
  bool m_inLayout = false;
};
