#pragma once
// CRegion: one node of a chart view's region tree, a leaf that draws something (a CChartRegion) or a split node
// that the tree makes itself when a region is split and that holds its two children side by side or one above
// the other. The tree lays its regions out from the view's client rectangle, lets the user drag the edges
// between them, paints them through the view parameter's buffers and hands them the view's mouse, key and timer
// events, from the top level down to level 0 and in tree order within a level.
//
// Every operation that concerns the whole tree is carried out by the root; any region forwards such a call to
// the root. The view owns the leaf regions; the tree owns its split nodes (RemoveRegion deletes the one that held
// the removed region, DestroyRegionTree deletes every region). Runs on the UI thread of the view window.

#include <vector>

#include "platform/core/Array.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CDC;
class CMemDCEx;
class CRegion;
class CRegionViewParam;

// A view's draw callback for a region; called for the phases it was registered for with the chart buffer and the
// pick buffer. What it draws belongs to the view.
class CRegionDrawNotify
{
public:
  virtual ~CRegionDrawNotify() = default;
  virtual void OnRegionDraw(CDC* pDC, CDC* pPickDC, CRegion* pRegion, DWORD dwPhase) = 0;
};

struct CRegionDrawElement
{
  CRegionDrawNotify* pNotify = nullptr;
  DWORD dwPhases = 0;
};

class CRegion
{
public:
  // Sides of a region within its parent.
  enum
  {
    KSideLeft = 0,
    KSideRight = 1,
    KSideTop = 2,
    KSideBottom = 3,
  };
  // Region flags.
  enum : DWORD
  {
    KNoBorder = 0x8,
    KFixedWidth = 0x10000,
    KFixedHeight = 0x20000,
    KRightEdgeDrag = 0x40000,
    KBottomEdgeDrag = 0x80000,
    KHovered = 0x1000000,
    KSplitNode = 0x4000000,
    KTooSmall = 0x8000000,
  };
  // Draw flags, kept in the root's flag word only.
  enum : DWORD
  {
    KDrawPrepare = 0x10000000,   // every region's PrepareDraw runs before drawing (axes and scales)
    KDrawFrame = 0x20000000,     // background and borders (in chart regions also draw phases 1 and 2)
    KDrawCurves = 0x40000000,    // the curve layer
    KDrawNoCache = 0x4000,       // curves rebuild their drawing records
    KDrawCarried = 0x80000000,   // carried with the others; no drawing step reads it
    // Only the data changed since the last paint (a pushed price): the regions redraw, over the buffered picture,
    // the parts that differ, when all of them can tell which those are; else, and with any of KDrawAll, the whole.
    KDrawLive = 0x00400000,
    // The pick buffer's parts a repaint of KDrawLive left undrawn, drawn when a hit test reads it: the regions draw
    // as the paint did, the chart's picture into a scratch surface, and keep no record of this drawing (what the
    // next repaint compares with stays that of the last paint).
    KDrawPickOnly = 0x00800000,
    KDrawFlagMask = KDrawPrepare | KDrawFrame | KDrawCurves | KDrawNoCache | KDrawCarried | KDrawLive | KDrawPickOnly,
    KDrawAll = KDrawPrepare | KDrawFrame | KDrawCurves,
  };

  CRegion(CRegionViewParam* pViewParam, CString strName, DWORD dwFlags);
  // Does not unlink the region from its tree.
  virtual ~CRegion();
  CRegion(const CRegion&) = delete;
  CRegion& operator=(const CRegion&) = delete;

  // Events, dispatched by the tree to every region of a level; a region tests the point itself. Coordinates are
  // view client coordinates.
  virtual void OnLButtonDown(int x, int y, int nPass) {}  // twice per press: pass 0, then pass 1
  virtual void OnLButtonUp(int x, int y) {}
  virtual void OnRButtonDown(int x, int y) {}
  virtual void OnLButtonDblClk(int x, int y) {}
  virtual void OnMouseMove(int x, int y) {}
  virtual void OnMouseHover(int x, int y) {}
  virtual void OnMouseLeave(int x, int y) {}  // the reported hover has ended
  virtual void OnDragMove(int x, int y) {}    // a move with the left button held
  virtual void OnDragEnd(int x, int y) {}     // released after a drag
  virtual BOOL OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) { return FALSE; }
  virtual void OnAddToTree() {}
  virtual void OnRemoveFromTree() {}
  virtual void PrepareDraw(CDC* pChartDC, CDC* pPickDC) {}
  // Background and borders; see the .cpp.
  virtual void Draw(CDC* pChartDC, CDC* pPickDC);
  virtual void DrawOverlay(CDC* pScreenDC) {}
  // Whether DrawOverlay may draw anything now (a repaint of KDrawLive copies the chart buffer straight to the window
  // when no region's overlay may).
  virtual BOOL HasOverlay() { return FALSE; }
  // For a paint of KDrawLive, after every PrepareDraw: adds the client rectangles where the region's picture may
  // differ from the one its last paint left (none when nothing it shows changed); false when it cannot tell (it
  // moved, or what it is drawn against did), and the paint is a full one. A plain region draws its background
  // only, unless the view draws in it too.
  virtual BOOL GetLiveDirtyRects(CArray<CRect, CRect&>& out);
  virtual void OnRegionMessage(int nCode, int nParam) {}
  virtual int GetMinSize() { return 0; }

  // Tree building ----------------------------------------------------------------------------------------------
  // Splits this region and puts pNew on side nSide with the requested width (sides left and right) or height.
  BOOL AddRegion(CRegion* pNew, int nSide, int cx, int cy);
  // Takes this region out of the tree (not deleted); its sibling takes the place of their parent, which is.
  BOOL RemoveRegion();
  static void DestroyRegionTree(CRegion* pAny);
  // Fits the tree to the view's new size, keeping the split ratios and the fixed sizes.
  void OnViewSize();
  // Recomputes every rectangle after regions were added, removed or resized, keeping the current proportions.
  void RecalcLayout();
  void LayoutChildren(CRegion* pNode);
  void UpdateSplitRatios();
  void GetAllRegions(CRegion* pFrom, CArray<CRegion*, CRegion*>& arr);
  void SetLevel(int nLevel);
  void EnableBottomEdgeDrag(BOOL bEnable);
  BOOL IsTooSmall() const { return (m_dwFlags & KTooSmall) != 0; }

  // Drawing ----------------------------------------------------------------------------------------------------
  void SetDrawFlag(DWORD dwFlags);
  void AddDrawFlag(DWORD dwFlags);
  void ClearDrawFlag();
  DWORD GetDrawFlag() const;
  // Paints the whole tree (the view calls it from its paint handler).
  void Paint();
  // Draws what the repaints of pushed prices left undrawn in the pick buffer (called on any region; carried out by
  // the root), so that it reads as after a paint of everything. A hit test calls it before it reads the buffer.
  void DrawUndrawnPicks();
  // Copies the chart buffer into the screen buffer: the whole view or this region's rectangle.
  void FlushChartBuffer(BOOL bWhole);
  // Copies the screen buffer to the window, as much as the last FlushChartBuffer of this region did.
  void FlushScreenBuffer();
  BOOL AddDrawNotify(CRegionDrawNotify* pNotify, DWORD dwPhases);
  BOOL RemoveDrawNotify(CRegionDrawNotify* pNotify, DWORD dwPhases);
  int FireDrawNotify(CDC* pDC, CDC* pPickDC, DWORD dwPhase);

  // Events of the view window (called on any region; carried out by the root) ----------------------------------
  BOOL LButtonDown(UINT nFlags, int x, int y);
  BOOL LButtonUp(UINT nFlags, int x, int y);
  BOOL LButtonDblClk(UINT nFlags, int x, int y);
  BOOL RButtonDown(UINT nFlags, int x, int y);
  BOOL RButtonUp(UINT nFlags, int x, int y) { return FALSE; }
  BOOL RButtonDblClk(UINT nFlags, int x, int y) { return FALSE; }
  // 0 for a move to the same point as the previous one. A view reports the mouse leaving it as (0, -1, -1).
  BOOL MouseMove(UINT nFlags, int x, int y);
  BOOL KeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  // Handles the hover timer; 0 for any other id.
  BOOL Timer(UINT nIDEvent);
  void BroadcastMessage(int nCode, int nParam);

  // Accessors --------------------------------------------------------------------------------------------------
  CRegionViewParam* GetViewParam() const { return m_pViewParam; }
  CRegion* GetRoot() const { return m_pRoot; }
  CRegion* GetParent() const { return m_pParent; }
  CRegion* GetFirstChild() const { return m_pFirstChild; }
  CRegion* GetSecondChild() const { return m_pSecondChild; }
  const CRect& GetRect() const { return m_rect; }
  void SetRect(const CRect& rect) { m_rect = rect; }
  const CString& GetName() const { return m_StrName; }
  void SetName(const CString& StrName) { m_StrName = StrName; }
  DWORD GetFlags() const { return m_dwFlags; }
  void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
  void AddFlags(DWORD dwFlags) { m_dwFlags |= dwFlags; }
  void RemoveFlags(DWORD dwFlags) { m_dwFlags &= ~dwFlags; }
  BOOL IsSplitNode() const { return (m_dwFlags & KSplitNode) != 0; }
  int GetLayer() const { return m_iLayer; }
  int GetLevel() const { return m_iLevel; }
  int GetSide() const { return m_iSide; }
  float GetRatio() const { return m_fRatio; }
  const CSize& GetFixedSize() const { return m_sizeFixed; }
  void SetFixedSize(const CSize& size) { m_sizeFixed = size; }
  COLORREF GetBkColor() const { return m_clrBackground; }
  void SetBkColor(COLORREF clr) { m_clrBackground = clr; }
  COLORREF GetBorderColor() const { return m_clrBorder; }
  void SetBorderColor(COLORREF clr) { m_clrBorder = clr; }

  void RegionToClientX(int& x) const { x += m_rect.left; }
  void RegionToClientY(int& y) const { y += m_rect.top; }
  void ClientToRegionX(int& x) const { x -= m_rect.left; }
  void ClientToRegionY(int& y) const { y -= m_rect.top; }

  // One line describing the region, and the lines of the whole tree in tree order.
  CString Describe() const;
  CString DumpTree();

protected:
  CRect m_rect{0, 0, 0, 0};
  CString m_StrName;
  CSize m_sizeFixed{0, 0};
  DWORD m_dwFlags;
  int m_iLayer = 0;
  int m_iLevel = 0;
  COLORREF m_clrBackground = 0;
  COLORREF m_clrBorder = 0x000000FF;
  BOOL m_bFlushWhole = FALSE;
  // The rectangle the region had at its last paint.
  CRect m_rcDrawn{0, 0, 0, 0};
  float m_fRatio = 1.0f;
  int m_iSide = KSideLeft;
  CRegionViewParam* m_pViewParam;
  CRegion* m_pParent = nullptr;
  CRegion* m_pFirstChild = nullptr;
  CRegion* m_pSecondChild = nullptr;
  CRegion* m_pRoot;
  CArray<CRegionDrawElement, CRegionDrawElement&> m_aDrawNotifies;

private:
  // Calls op on every region of the tree, from the top level down to 0, in tree order within a level.
  template <class Op>
  void DispatchAll(Op op);
  // Whether arr, from at on, lists the regions of the tree under pFrom in the order GetAllRegions gives them (at
  // then points past them).
  static bool IsWalkOf(const CRegion* pFrom, const CArray<CRegion*, CRegion*>& arr, INT_PTR& at);
  void SetRootOfSubtree(CRegion* pRoot);
  BOOL HitTestEdges(int x, int y, BOOL bPress);
  void AddPickEdge(int nKind);
  void TrackSplitter(int x, int y, int* pX, int* pY, BOOL bApply);
  void ApplyForceRegions();
  void FindNeighbours(CRegion* pEdge, int nKind, CArray<CRegion*, CRegion*>& neighbours);
  void DrawSplitterPreview(int nx, int ny);
  BOOL IsViewCrossActive() const;
  // The paint of KDrawLive, after PrepareDraw: false, with nothing drawn, when a region cannot tell what changed.
  BOOL PaintLive(CMemDCEx* pChart, CMemDCEx* pPick, CMemDCEx* pScreen);
  // Draws the leaves (in the order of a full paint) within the parts, each as the full paint draws it; pPick null:
  // the chart's picture only.
  void DrawParts(const std::vector<CRegion*>& order, const CArray<CRect, CRect&>& parts, CMemDCEx* pChart,
                 CMemDCEx* pPick);
};
