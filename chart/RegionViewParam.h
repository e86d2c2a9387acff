#pragma once
#include <cstdint>
// CRegionViewParam: what all regions of one chart view's region tree share: the view window, the three drawing
// buffers, the mouse state and the splitter-drag bookkeeping. Every chart view derives from it (through
// CChartRegionViewParam) and passes itself to each region it creates.
//
// The view parameter owns the client DC and the three buffers between CreateMemDC and ReleaseMemDC; the view
// calls ReleaseMemDC before it goes. Runs on the UI thread of the view window.

#include <memory>

#include "platform/core/Array.h"
#include "platform/core/Geometry.h"
#include "platform/core/WinTypes.h"

class CClientDC;
class CMemDCEx;
class CRegion;
class CWnd;

// A splitter edge taken by a left press: kind 1 the region's right edge, kind 3 its bottom edge.
struct T_PickEdge
{
  CRegion* pRegion = nullptr;
  int iKind = 0;
};

// An edge to set when a splitter drag ends: edge 0 left, 1 right, 2 top, 3 bottom.
struct T_ForceRegion
{
  CRegion* pRegion = nullptr;
  int iEdge = 0;
  int iValue = 0;
};

class CRegionViewParam
{
public:
  // Mouse state bits of the tree.
  enum : DWORD
  {
    KStatePressed = 0x100000,         // left button down inside the regions; mouse captured
    KStateDragging = 0x200000,        // moved while pressed
    KStateEdgePressed = 0x400000,     // left button down on a splitter edge; mouse captured
    KStateEdgeMoving = 0x800000,      // moved while the edge is pressed
    KStateOverEdge = 0x2000000,       // the last move was over a splitter strip
  };
  // The view window's timer that reports a resting mouse.
  static constexpr UINT_PTR KHoverTimerId = 100001;
  static constexpr UINT KHoverTimerMs = 600;

  explicit CRegionViewParam(CWnd* pView);
  virtual ~CRegionViewParam();
  CRegionViewParam(const CRegionViewParam&) = delete;
  CRegionViewParam& operator=(const CRegionViewParam&) = delete;

  // The view window's client rectangle; false without a window or rectangle.
  virtual BOOL GetViewRect(CRect* pRect);

  void SetViewWnd(CWnd* pView) { m_pViewWnd = pView; }
  CWnd* GetViewWnd() const { return m_pViewWnd; }

  // Makes the client DC, the screen buffer over it, the chart buffer over the screen buffer and the pick buffer,
  // all of the view rectangle's size (releasing the old ones first).
  void CreateMemDC();
  // Kills the hover timer and deletes the buffers and the client DC.
  void ReleaseMemDC();
  // The rectangle that flushes of the screen and chart buffers leave untouched (bSet false: nothing).
  void SetFlushExcludeRect(BOOL bSet, const CRect* pRect);

  CMemDCEx* GetChartBufferDC() const { return m_pChartBuffer.get(); }
  // The screen buffer, first brought up to date from the chart buffer where a repaint copied that one straight to
  // the window (see CRegion::Paint); during a paint, as it stands.
  CMemDCEx* GetScreenBufferDC() const;
  CMemDCEx* GetPickBufferDC() const { return m_pPickBuffer.get(); }
  CClientDC* GetClientDC() const { return m_pClientDC.get(); }
  const CRect& GetBufferRect() const { return m_rcView; }

  // Splitter drag state.
  CArray<T_PickEdge, T_PickEdge&> m_aPickEdges;
  CArray<T_ForceRegion, T_ForceRegion&> m_aForceRegions;
  BOOL m_bMoveValid = TRUE;
  // Highest level of any region, highest layer met while collecting the tree.
  int m_iTopLevel = 0;
  int m_iMaxLayer = 0;
  // Mouse state.
  CPoint m_ptMouse{-1, -1};
  CPoint m_ptLastMouse{-2, -2};
  CRect m_rcHover{-1, -1, 1, 1};  // 2 x 2 pixels around the point of the last hover report
  BOOL m_bHoverReported = FALSE;  // the resting mouse has been reported; the next move clears it
  DWORD m_dwTreeState = 0;
  // Set while the tree paints.
  BOOL m_bPainting = FALSE;
  // Counts the tree's paints: what a region learnt of its state in one paint holds within that paint only.
  uint64_t m_nPaintSerial = 0;

private:
  std::unique_ptr<CClientDC> m_pClientDC;
  std::unique_ptr<CMemDCEx> m_pPickBuffer;
  std::unique_ptr<CMemDCEx> m_pChartBuffer;
  std::unique_ptr<CMemDCEx> m_pScreenBuffer;
  CWnd* m_pViewWnd;
  CRect m_rcView{0, 0, 0, 0};
  // Kept so that buffers made after a resize leave the same area untouched.
  CRect m_rcFlushExclude{0, 0, 0, 0};
};
