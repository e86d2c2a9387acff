#include "chart/Region.h"

#include <algorithm>
#include <vector>

#include "chart/ChartRegion.h"
#include "chart/ChartViewHost.h"
#include "chart/MemDCEx.h"
#include "chart/RegionViewParam.h"
#include "common/NumberFormat.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/Wnd.h"

namespace {

// Half the width of the strip around a draggable edge: the strip runs from edge - 2 to edge + 2 (exclusive).
constexpr int kEdgeStrip = 2;

const wchar_t* SideName(int side)
{
  switch (side) {
    case CRegion::KSideLeft: return L"Left";
    case CRegion::KSideRight: return L"Right";
    case CRegion::KSideTop: return L"Top";
    case CRegion::KSideBottom: return L"Bottom";
    default: return L"Unknown";
  }
}

// The west-east sizing arrow over a vertical splitter strip, the north-south one over a horizontal strip.
void ShowSizingCursor(bool westEast) { ::SetCursor(::LoadCursor(nullptr, westEast ? IDC_SIZEWE : IDC_SIZENS)); }

bool IsHorizontalSide(int side) { return side == CRegion::KSideLeft || side == CRegion::KSideRight; }

bool IsViewShowing(CWnd* pView)
{
  return pView && ::IsWindow(pView->GetSafeHwnd()) && pView->IsWindowVisible() && !pView->IsIconic();
}

}  // namespace

CRegion::CRegion(CRegionViewParam* pViewParam, CString strName, DWORD dwFlags)
    : m_StrName(std::move(strName)), m_dwFlags(dwFlags), m_pViewParam(pViewParam), m_pRoot(this)
{
}

CRegion::~CRegion() = default;

// Tree building -------------------------------------------------------------------------------------------------

void CRegion::SetRootOfSubtree(CRegion* pRoot)
{
  CArray<CRegion*, CRegion*> all;
  GetAllRegions(this, all);
  for (INT_PTR i = 0; i < all.GetSize(); i++) all[i]->m_pRoot = pRoot;
}

void CRegion::GetAllRegions(CRegion* pFrom, CArray<CRegion*, CRegion*>& arr)
{
  if (!pFrom) return;
  arr.Add(pFrom);
  if (m_pViewParam && pFrom->m_iLayer > m_pViewParam->m_iMaxLayer) m_pViewParam->m_iMaxLayer = pFrom->m_iLayer;
  GetAllRegions(pFrom->m_pFirstChild, arr);
  GetAllRegions(pFrom->m_pSecondChild, arr);
}

BOOL CRegion::AddRegion(CRegion* pNew, int nSide, int cx, int cy)
{
  if (!pNew) return FALSE;
  if (!m_pParent) OnAddToTree();

  CString name;
  name.Format(L"[%s-%s]", m_StrName, pNew->m_StrName);
  auto* node = new CRegion(m_pViewParam, name, 0);
  node->m_dwFlags |= KSplitNode | (m_dwFlags & (KFixedWidth | KFixedHeight));
  node->m_sizeFixed = CSize(cx, cy);
  node->m_pParent = m_pParent;
  node->m_iSide = m_iSide;
  node->m_rect = m_rect;
  node->m_iLayer = m_iLayer;
  node->m_pFirstChild = this;
  node->m_pSecondChild = pNew;
  node->OnAddToTree();

  m_iLayer++;
  pNew->m_iLayer = m_iLayer;

  CRegion* root = nullptr;
  if (m_pParent) {
    if (m_pParent->m_pFirstChild == this)
      m_pParent->m_pFirstChild = node;
    else
      m_pParent->m_pSecondChild = node;
    root = m_pRoot;
  } else {
    root = node;
  }

  const int minSize = GetMinSize();
  if (IsHorizontalSide(nSide)) {
    pNew->m_iSide = nSide;
    m_iSide = nSide == KSideLeft ? KSideRight : KSideLeft;
    const int width = node->m_rect.Width();
    if (cx <= minSize || width <= minSize) {
      node->m_fRatio = 1.0f;
    } else {
      if (cx > width / 2) cx = width / 2;
      node->m_fRatio = (float)(width - cx) / (float)width;
    }
  } else if (nSide == KSideTop || nSide == KSideBottom) {
    pNew->m_iSide = nSide;
    m_iSide = nSide == KSideTop ? KSideBottom : KSideTop;
    const int height = node->m_rect.Height();
    if (cy <= minSize || height <= minSize) {
      node->m_fRatio = 1.0f;
    } else {
      if (cy > height / 2) cy = height / 2;
      node->m_fRatio = (float)(height - cy) / (float)height;
    }
  }

  m_pParent = node;
  pNew->m_pParent = node;
  pNew->m_sizeFixed = CSize(cx, cy);
  root->SetRootOfSubtree(root);
  LayoutChildren(node);
  pNew->OnAddToTree();
  return TRUE;
}

BOOL CRegion::RemoveRegion()
{
  if (!m_pParent) {
    OnRemoveFromTree();
    return TRUE;
  }
  CRegion* parent = m_pParent;
  CRegion* sibling = parent->m_pFirstChild == this ? parent->m_pSecondChild : parent->m_pFirstChild;
  CRegion* grand = parent->m_pParent;
  if (grand) {
    if (grand->m_pFirstChild == parent)
      grand->m_pFirstChild = sibling;
    else
      grand->m_pSecondChild = sibling;
  }
  if (sibling) {
    sibling->m_pParent = grand;
    sibling->m_rect = parent->m_rect;
    sibling->m_iLayer--;
    sibling->m_iSide = parent->m_iSide;
  }
  const bool parentWasRoot = parent->m_pRoot == parent;
  parent->OnRemoveFromTree();
  delete parent;
  m_pParent = nullptr;
  // The removed region (and what hangs below it) forms a tree of its own: left pointing at the old root it would
  // forward to a root that was deleted with its parent (a crash).
  SetRootOfSubtree(this);
  OnRemoveFromTree();
  if (parentWasRoot && sibling) sibling->SetRootOfSubtree(sibling);
  return TRUE;
}

void CRegion::DestroyRegionTree(CRegion* pAny)
{
  if (!pAny) return;
  CRegion* root = pAny->m_pRoot ? pAny->m_pRoot : pAny;
  CArray<CRegion*, CRegion*> all;
  root->GetAllRegions(root, all);
  for (INT_PTR i = 0; i < all.GetSize(); i++) {
    all[i]->OnRemoveFromTree();
    delete all[i];
  }
}

void CRegion::LayoutChildren(CRegion* pNode)
{
  if (!pNode || !pNode->m_pFirstChild) return;
  CRegion* a = pNode->m_pFirstChild;
  CRegion* b = pNode->m_pSecondChild;
  const int minSize = GetMinSize();
  a->m_dwFlags &= ~KTooSmall;
  if (b) b->m_dwFlags &= ~KTooSmall;
  const CRect& n = pNode->m_rect;

  // Along the split axis: the region r takes w pixels on its own side of the node and the other one the rest.
  const bool horizontal = IsHorizontalSide(a->m_iSide);
  const int lo = horizontal ? n.left : n.top;
  const int hi = horizontal ? n.right : n.bottom;
  const int nearSide = horizontal ? KSideLeft : KSideTop;
  const DWORD fixedFlag = horizontal ? KFixedWidth : KFixedHeight;
  auto span = [&](int from, int to) {
    return horizontal ? CRect(from, n.top, to, n.bottom) : CRect(n.left, from, n.right, to);
  };
  auto place = [&](CRegion* r, CRegion* other, int w) {
    const int edge = r->m_iSide == nearSide ? lo + w : hi - w;
    r->m_rect = r->m_iSide == nearSide ? span(lo, edge) : span(edge, hi);
    if (other) other->m_rect = r->m_iSide == nearSide ? span(edge, hi) : span(lo, edge);
  };
  // A fixed size not smaller than the node leaves the minimum size to the other region.
  auto fixedWidth = [&](CRegion* r) {
    const int w = horizontal ? r->m_sizeFixed.cx : r->m_sizeFixed.cy;
    return w >= hi - lo ? hi - lo - minSize : w;
  };
  if (a->m_dwFlags & fixedFlag) {
    place(a, b, fixedWidth(a));
  } else if (b && (b->m_dwFlags & fixedFlag)) {
    place(b, a, fixedWidth(b));
  } else {
    int w = RoundHalfUp((float)(hi - lo) * pNode->m_fRatio);
    if (w <= minSize) w = minSize;
    place(a, b, w);
  }
  for (CRegion* child : {a, b}) {
    if (child && (child->m_rect.Width() <= minSize || child->m_rect.Height() <= minSize))
      child->m_dwFlags |= KTooSmall;
  }
  LayoutChildren(a);
  LayoutChildren(b);
}

void CRegion::UpdateSplitRatios()
{
  CRegion* root = m_pRoot ? m_pRoot : this;
  CArray<CRegion*, CRegion*> all;
  GetAllRegions(root, all);
  const int maxLayer = m_pViewParam ? m_pViewParam->m_iMaxLayer : 0;
  for (int layer = maxLayer; layer >= 1; layer--) {
    for (INT_PTR i = 0; i < all.GetSize(); i++) {
      CRegion* p = all[i];
      if (p->m_iLayer != layer || !p->m_pParent) continue;
      CRegion* q = p->m_pParent;
      CRegion* a = q->m_pFirstChild;
      CRegion* b = q->m_pSecondChild;
      if (!a || !b) continue;
      q->m_rect = a->m_rect;
      if (q->IsSplitNode()) {
        if (a->m_dwFlags & KFixedHeight) q->m_sizeFixed.cy = a->m_sizeFixed.cy;
        if (a->m_dwFlags & KFixedWidth) q->m_sizeFixed.cx = a->m_sizeFixed.cx;
      }
      int extentA = 0;
      int extentQ = 0;
      switch (a->m_iSide) {
        case KSideLeft:
          if (b->m_rect.right > q->m_rect.right) q->m_rect.right = b->m_rect.right;
          break;
        case KSideRight:
          if (b->m_rect.left < q->m_rect.left) q->m_rect.left = b->m_rect.left;
          break;
        case KSideTop:
          if (b->m_rect.bottom > q->m_rect.bottom) q->m_rect.bottom = b->m_rect.bottom;
          break;
        case KSideBottom:
          if (b->m_rect.top < q->m_rect.top) q->m_rect.top = b->m_rect.top;
          break;
        default:
          break;
      }
      if (IsHorizontalSide(a->m_iSide)) {
        extentA = a->m_rect.Width();
        extentQ = q->m_rect.Width();
      } else {
        extentA = a->m_rect.Height();
        extentQ = q->m_rect.Height();
      }
      // A node that has no room keeps the share it had: there is nothing to measure a new one from.
      if (extentQ > 0) q->m_fRatio = (float)extentA / (float)extentQ;
    }
  }
}

void CRegion::RecalcLayout()
{
  CRegion* root = m_pRoot ? m_pRoot : this;
  // The ratios come from the current rectangles, the room from the root's own rectangle: after a removal the
  // root (or the sibling that became it) holds more than its children had, and they share all of it.
  const CRect room = root->m_rect;
  UpdateSplitRatios();
  root->m_rect = room;
  LayoutChildren(root);
}

void CRegion::OnViewSize()
{
  if (!m_pRoot || !m_pViewParam) return;
  CRect view;
  if (!m_pViewParam->GetViewRect(&view)) return;
  if (view.Width() < 1 || view.Height() < 1) return;
  m_pViewParam->CreateMemDC();
  m_pRoot->m_rect = view;
  m_pRoot->LayoutChildren(m_pRoot);
}

void CRegion::SetLevel(int nLevel)
{
  m_iLevel = nLevel;
  if (m_pViewParam && nLevel > m_pViewParam->m_iTopLevel) m_pViewParam->m_iTopLevel = nLevel;
}

void CRegion::EnableBottomEdgeDrag(BOOL bEnable)
{
  if (bEnable)
    m_dwFlags |= KBottomEdgeDrag;
  else
    m_dwFlags &= ~KBottomEdgeDrag;
}

// Drawing -------------------------------------------------------------------------------------------------------

void CRegion::SetDrawFlag(DWORD dwFlags)
{
  if (!m_pRoot) return;
  m_pRoot->m_dwFlags = (m_pRoot->m_dwFlags & ~KDrawFlagMask) | (dwFlags & KDrawFlagMask);
}

void CRegion::AddDrawFlag(DWORD dwFlags)
{
  if (!m_pRoot) return;
  m_pRoot->m_dwFlags |= dwFlags & KDrawFlagMask;
}

void CRegion::ClearDrawFlag()
{
  if (!m_pRoot) return;
  m_pRoot->m_dwFlags &= ~KDrawFlagMask;
}

DWORD CRegion::GetDrawFlag() const { return m_pRoot ? m_pRoot->m_dwFlags & KDrawFlagMask : 0; }

bool CRegion::IsWalkOf(const CRegion* pFrom, const CArray<CRegion*, CRegion*>& arr, INT_PTR& at)
{
  if (!pFrom) return true;
  if (at >= arr.GetSize() || arr[at] != pFrom) return false;
  at++;
  return IsWalkOf(pFrom->m_pFirstChild, arr, at) && IsWalkOf(pFrom->m_pSecondChild, arr, at);
}

template <class Op>
void CRegion::DispatchAll(Op op)
{
  CArray<CRegion*, CRegion*> all;
  all.SetSize(0, 32);
  GetAllRegions(m_pRoot, all);
  const int topLevel = m_pViewParam ? m_pViewParam->m_iTopLevel : 0;
  for (int level = topLevel; level >= 0; level--) {
    for (INT_PTR i = 0; i < all.GetSize(); i++) {
      if (all[i]->m_iLevel != level) continue;
      op(all[i]);
      // A handler may rebuild the tree under the walk (a command of a region's menu adds or removes a sub-chart):
      // the walk ends there, since going on would call regions already deleted (a crash).
      INT_PTR at = 0;
      if (!IsWalkOf(m_pRoot, all, at) || at != all.GetSize()) return;
    }
  }
}

void CRegion::Paint()
{
  if (!m_pViewParam || !IsViewShowing(m_pViewParam->GetViewWnd())) return;
  if (!m_pRoot) return;
  if (m_pRoot != this) {
    m_pRoot->Paint();
    return;
  }
  // While it paints, the screen buffer is taken as it stands (what a repaint left behind in it is the paint's own
  // business).
  struct CPainting
  {
    CRegionViewParam* vp;
    BOOL was;
    ~CPainting() { vp->m_bPainting = was; }
  } painting{m_pViewParam, m_pViewParam->m_bPainting};
  m_pViewParam->m_bPainting = TRUE;
  m_pViewParam->m_nPaintSerial++;
  CMemDCEx* chart = m_pViewParam->GetChartBufferDC();
  CMemDCEx* pick = m_pViewParam->GetPickBufferDC();
  CMemDCEx* screen = m_pViewParam->GetScreenBufferDC();
  if (!chart || !pick || !screen) return;

  const DWORD flags = GetDrawFlag();
  if ((flags & KDrawLive) && !(flags & KDrawAll)) {
    // The axes as a full paint computes them first: whether they moved is what the regions judge by.
    DispatchAll([&](CRegion* r) { r->PrepareDraw(chart, pick); });
    if (PaintLive(chart, pick, screen)) {
      ClearDrawFlag();
      return;
    }
    SetDrawFlag(KDrawFrame | KDrawCurves | (flags & KDrawNoCache));
  }
  if (GetDrawFlag() & KDrawPrepare) DispatchAll([&](CRegion* r) { r->PrepareDraw(chart, pick); });
  DispatchAll([&](CRegion* r) {
    CRgn clip;
    clip.CreateRectRgn(r->m_rect.left, r->m_rect.top, r->m_rect.right + 1, r->m_rect.bottom + 1);
    chart->SelectClipRgn(&clip);
    pick->SelectClipRgn(&clip);
    r->Draw(chart, pick);
    chart->SelectClipRgn(nullptr);
    pick->SelectClipRgn(nullptr);
  });
  // Every region drew its whole rectangle into the pick buffer.
  if (GetDrawFlag() & (KDrawFrame | KDrawCurves)) pick->ForgetUndrawn();
  FlushChartBuffer(TRUE);
  DispatchAll([&](CRegion* r) { r->DrawOverlay(screen); });
  FlushScreenBuffer();
  ClearDrawFlag();
}

namespace {

// Joins rectangles of which one holds the other, or which continue each other along a whole side, until none do:
// the strips of regions stacked above each other become one.
void JoinRects(CArray<CRect, CRect&>& rects)
{
  for (bool joined = true; joined;) {
    joined = false;
    for (INT_PTR i = 0; i < rects.GetSize() && !joined; i++)
      for (INT_PTR j = 0; j < rects.GetSize() && !joined; j++) {
        if (i == j) continue;
        CRect& a = rects[i];
        const CRect& b = rects[j];
        const bool holds = b.left >= a.left && b.right <= a.right && b.top >= a.top && b.bottom <= a.bottom;
        const bool column = a.left == b.left && a.right == b.right && b.top <= a.bottom && b.bottom >= a.top;
        const bool row = a.top == b.top && a.bottom == b.bottom && b.left <= a.right && b.right >= a.left;
        if (!holds && !column && !row) continue;
        a.UnionRect(&a, &b);
        rects.RemoveAt(j);
        joined = true;
      }
  }
}

CRect Reach(const CRect& rc) { return CRect(rc.left, rc.top, rc.right + 1, rc.bottom + 1); }

}  // namespace

BOOL CRegion::PaintLive(CMemDCEx* pChart, CMemDCEx* pPick, CMemDCEx* pScreen)
{
  // The leaves in the order of a full paint, gathered once: the walk below neither adds nor removes regions.
  std::vector<CRegion*> order;
  DispatchAll([&](CRegion* r) {
    if (!r->IsSplitNode()) order.push_back(r);
  });
  CArray<CRect, CRect&> dirty;
  for (CRegion* r : order)
    if (!r->GetLiveDirtyRects(dirty)) return FALSE;
  CArray<CRect, CRect&> parts;
  const CRect view = pScreen->GetRect();
  for (INT_PTR i = 0; i < dirty.GetSize(); i++) {
    CRect part;
    if (part.IntersectRect(&dirty[i], &view)) parts.Add(part);
  }
  JoinRects(parts);
  // With nothing to draw anew, the overlays are still drawn, clipped to nothing: the cross tells the view the node
  // under it after every push, as a paint that draws something does (the view's value strip follows it).
  const bool overlaid = std::any_of(order.begin(), order.end(), [](CRegion* r) { return r->HasOverlay(); });
  if (parts.IsEmpty() && !overlaid) return TRUE;

  // The chart's picture now; the pick buffer's parts when a hit test reads it.
  SetDrawFlag(KDrawFrame | KDrawCurves | KDrawLive);
  DrawParts(order, parts, pChart, nullptr);
  pPick->AddUndrawn(parts);

  const bool loading = [&] {
    IChartViewHost* host = dynamic_cast<IChartViewHost*>(m_pViewParam->GetViewWnd());
    return host && host->IsPageLoading();
  }();
  CClientDC* client = m_pViewParam->GetClientDC();
  if (client && !loading && !overlaid) {
    // No overlay to put over them: the parts go from the chart buffer straight to the window, and into the screen
    // buffer when it is next asked for.
    for (INT_PTR i = 0; i < parts.GetSize(); i++) {
      pChart->Flush(parts[i], client);
      client->ShowDrawn(&parts[i]);
    }
    pScreen->AddUndrawn(parts);
    return TRUE;
  }
  // The screen buffer up to date where earlier repaints left it behind and these parts do not cover.
  CArray<CRect, CRect&> behind;
  pScreen->TakeUndrawn(behind);
  for (INT_PTR i = 0; i < behind.GetSize(); i++) {
    const CRect& old = behind[i];
    const bool covered = [&] {
      for (INT_PTR k = 0; k < parts.GetSize(); k++)
        if (old.left >= parts[k].left && old.right <= parts[k].right && old.top >= parts[k].top &&
            old.bottom <= parts[k].bottom)
          return true;
      return false;
    }();
    if (!covered) pChart->Flush(old);
  }

  // The parts into the screen buffer, and the cross and the other overlays once over all of them (elsewhere the
  // screen buffer still has them, and an overlay drawn by inverting shows once).
  CRgn all;
  all.CreateRectRgn(0, 0, 0, 0);
  for (INT_PTR i = 0; i < parts.GetSize(); i++) {
    pChart->Flush(parts[i]);
    CRgn one;
    one.CreateRectRgn(parts[i].left, parts[i].top, parts[i].right, parts[i].bottom);
    all.CombineRgn(&all, &one, RGN_OR);
  }
  pScreen->SelectClipRgn(&all);
  for (CRegion* r : order) r->DrawOverlay(pScreen);
  pScreen->SelectClipRgn(nullptr);
  if (loading) return TRUE;
  for (INT_PTR i = 0; i < parts.GetSize(); i++) {
    pScreen->Flush(parts[i]);
    if (client) client->ShowDrawn(&parts[i]);
  }
  return TRUE;
}

void CRegion::DrawParts(const std::vector<CRegion*>& order, const CArray<CRect, CRect&>& parts, CMemDCEx* pChart,
                        CMemDCEx* pPick)
{
  // Each region is drawn as the full paint draws it, in the paint's order and within the same reach (one pixel
  // beyond its right and bottom edges), clipped to where that reach meets the parts: a pixel of a part ends as the
  // full paint leaves it. A region drawn later fills its whole rectangle first, so what of a part lies within it
  // is left to that region alone.
  for (size_t k = 0; k < order.size(); k++) {
    CRegion* r = order[k];
    const CRect reach = Reach(r->m_rect);
    CArray<CRect, CRect&> areas;
    CRgn clip;
    clip.CreateRectRgn(0, 0, 0, 0);
    for (INT_PTR i = 0; i < parts.GetSize(); i++) {
      CRect area;
      if (!area.IntersectRect(&reach, &parts[i])) continue;
      const bool covered = std::any_of(order.begin() + (ptrdiff_t)k + 1, order.end(), [&](const CRegion* later) {
        const CRect& fill = later->m_rect;
        return area.left >= fill.left && area.right <= fill.right && area.top >= fill.top && area.bottom <= fill.bottom;
      });
      if (covered) continue;
      areas.Add(area);
    }
    if (areas.IsEmpty()) continue;
    if (areas.GetSize() == 1) {
      clip.SetRectRgn(areas[0].left, areas[0].top, areas[0].right, areas[0].bottom);
    } else {
      for (INT_PTR i = 0; i < areas.GetSize(); i++) {
        CRgn one;
        one.CreateRectRgn(areas[i].left, areas[i].top, areas[i].right, areas[i].bottom);
        clip.CombineRgn(&clip, &one, RGN_OR);
      }
    }
    for (CMemDCEx* dc : {pChart, pPick}) {
      if (!dc) continue;
      dc->SelectClipRgn(&clip);
      dc->SetDrawLimit(&areas);
    }
    r->Draw(pChart, pPick);
    for (CMemDCEx* dc : {pChart, pPick}) {
      if (!dc) continue;
      dc->SetDrawLimit(nullptr);
      dc->SelectClipRgn(nullptr);
    }
  }
}

void CRegion::DrawUndrawnPicks()
{
  if (!m_pRoot || !m_pViewParam) return;
  if (m_pRoot != this) {
    m_pRoot->DrawUndrawnPicks();
    return;
  }
  CMemDCEx* chart = m_pViewParam->GetChartBufferDC();
  CMemDCEx* pick = m_pViewParam->GetPickBufferDC();
  if (!chart || !pick || !pick->HasUndrawn()) return;
  CArray<CRect, CRect&> parts;
  pick->TakeUndrawn(parts);
  std::vector<CRegion*> order;
  DispatchAll([&](CRegion* r) {
    if (!r->IsSplitNode()) order.push_back(r);
  });
  // The chart's picture goes to a surface of its own, which starts as the chart buffer's DC stands (the text
  // measured into the pick colours is measured with the same font).
  const CRect view = chart->GetRect();
  CMemDCEx scratch(chart, &view, FALSE);
  if (CFont* font = chart->GetCurrentFont()) scratch.SelectObject(font);
  scratch.SetTextColor(chart->GetTextColor());
  scratch.SetBkColor(chart->GetBkColor());
  scratch.SetBkMode(chart->GetBkMode());
  scratch.SetTextAlign(chart->GetTextAlign());
  // What the view asked to be painted next is put back afterwards.
  const DWORD pending = GetDrawFlag();
  SetDrawFlag(KDrawFrame | KDrawCurves | KDrawLive | KDrawPickOnly);
  DrawParts(order, parts, &scratch, pick);
  SetDrawFlag(pending);
}

BOOL CRegion::GetLiveDirtyRects(CArray<CRect, CRect&>&) { return m_rcDrawn == m_rect && m_aDrawNotifies.IsEmpty(); }

void CRegion::Draw(CDC* pChartDC, CDC* pPickDC)
{
  if (IsSplitNode() || !pChartDC) return;
  const DWORD drawFlags = GetDrawFlag();
  if (!(drawFlags & (KDrawCurves | KDrawFrame))) return;
  if (!(drawFlags & KDrawPickOnly)) m_rcDrawn = m_rect;
  pChartDC->FillSolidRect(&m_rect, m_clrBackground);
  if (!(m_dwFlags & KNoBorder)) {
    // A common edge is drawn once, by the region below or to the right; the view's own borders get no line. A
    // repaint of parts passes over an edge none of whose pixels lie in them (the pen still ends where the line
    // would leave it).
    const CMemDCEx* limited = dynamic_cast<const CMemDCEx*>(pChartDC);
    const auto shows = [&](int left, int top, int right, int bottom) {
      return !limited || limited->MayTouch(CRect(left, top, right, bottom));
    };
    const bool topEdge = m_rect.top > 5 && shows(m_rect.left, m_rect.top, m_rect.right, m_rect.top);
    const bool leftEdge = m_rect.left > 5 && shows(m_rect.left, m_rect.top, m_rect.left, m_rect.bottom);
    if (topEdge || leftEdge) {
      CPen pen(PS_SOLID, 1, m_clrBorder);
      CPen* oldPen = pChartDC->SelectObject(&pen);
      const int oldMode = pChartDC->SetBkMode(TRANSPARENT);
      if (topEdge) {
        pChartDC->MoveTo(m_rect.left, m_rect.top);
        pChartDC->LineTo(m_rect.right + 1, m_rect.top);
      }
      if (leftEdge) {
        pChartDC->MoveTo(m_rect.left, m_rect.bottom);
        pChartDC->LineTo(m_rect.left, m_rect.top - 1);
      } else if (m_rect.left > 5) {
        pChartDC->MoveTo(m_rect.left, m_rect.top - 1);
      }
      pChartDC->SetBkMode(oldMode);
      pChartDC->SelectObject(oldPen);
    } else if (m_rect.left > 5) {
      pChartDC->MoveTo(m_rect.left, m_rect.top - 1);
    } else if (m_rect.top > 5) {
      pChartDC->MoveTo(m_rect.right + 1, m_rect.top);
    }
  }
  if (pPickDC) pPickDC->FillSolidRect(&m_rect, 0);
}

void CRegion::FlushChartBuffer(BOOL bWhole)
{
  m_bFlushWhole = bWhole;
  CMemDCEx* chart = m_pViewParam ? m_pViewParam->GetChartBufferDC() : nullptr;
  if (!chart) return;
  if (bWhole) {
    chart->Flush();
    if (CMemDCEx* screen = dynamic_cast<CMemDCEx*>(chart->GetTarget())) screen->ForgetUndrawn();
  } else {
    chart->Flush(m_rect);
  }
}

void CRegion::FlushScreenBuffer()
{
  CMemDCEx* screen = m_pViewParam ? m_pViewParam->GetScreenBufferDC() : nullptr;
  if (!screen) return;
  CWnd* view = m_pViewParam->GetViewWnd();
  if (IChartViewHost* host = dynamic_cast<IChartViewHost*>(view); host && host->IsPageLoading()) return;
  const CRect rect = m_bFlushWhole ? screen->GetRect() : m_rect;
  screen->Flush(rect);
  // The client DC stays alive between CreateMemDC and ReleaseMemDC: show what reached it now.
  if (CClientDC* client = m_pViewParam->GetClientDC()) client->ShowDrawn(&rect);
}

BOOL CRegion::AddDrawNotify(CRegionDrawNotify* pNotify, DWORD dwPhases)
{
  for (INT_PTR i = 0; i < m_aDrawNotifies.GetSize(); i++) {
    if (m_aDrawNotifies[i].pNotify == pNotify) {
      m_aDrawNotifies[i].dwPhases |= dwPhases;
      return TRUE;
    }
  }
  CRegionDrawElement element{pNotify, dwPhases};
  m_aDrawNotifies.Add(element);
  return TRUE;
}

BOOL CRegion::RemoveDrawNotify(CRegionDrawNotify* pNotify, DWORD dwPhases)
{
  for (INT_PTR i = 0; i < m_aDrawNotifies.GetSize(); i++) {
    if (m_aDrawNotifies[i].pNotify != pNotify) continue;
    if (!(m_aDrawNotifies[i].dwPhases & dwPhases)) return FALSE;
    m_aDrawNotifies.RemoveAt(i);
    return TRUE;
  }
  return FALSE;
}

int CRegion::FireDrawNotify(CDC* pDC, CDC* pPickDC, DWORD dwPhase)
{
  // A callback may register or remove notifies: walk a copy (on the stack for the few a region has).
  constexpr INT_PTR kFew = 8;
  const INT_PTR count = m_aDrawNotifies.GetSize();
  CRegionDrawElement few[kFew];
  std::vector<CRegionDrawElement> many;
  CRegionDrawElement* elements = few;
  if (count > kFew) {
    many.resize((size_t)count);
    elements = many.data();
  }
  for (INT_PTR i = 0; i < count; i++) elements[i] = m_aDrawNotifies[i];
  for (INT_PTR i = 0; i < count; i++) {
    if (elements[i].pNotify && (elements[i].dwPhases & dwPhase))
      elements[i].pNotify->OnRegionDraw(pDC, pPickDC, this, dwPhase);
  }
  return (int)count;
}

// Events --------------------------------------------------------------------------------------------------------

BOOL CRegion::IsViewCrossActive() const
{
  CWnd* view = m_pViewParam ? m_pViewParam->GetViewWnd() : nullptr;
  IChartViewHost* host = dynamic_cast<IChartViewHost*>(view);
  CChartRegion* main = host ? host->GetMainRegion() : nullptr;
  return main && main->IsActiveCross();
}

void CRegion::AddPickEdge(int nKind)
{
  auto& edges = m_pViewParam->m_aPickEdges;
  if (edges.GetSize() == 0 || edges[0].iKind == nKind) {
    T_PickEdge edge{this, nKind};
    edges.Add(edge);
  }
}

BOOL CRegion::HitTestEdges(int x, int y, BOOL bPress)
{
  CRegion* root = m_pRoot ? m_pRoot : this;
  CRect view = root->m_rect;
  if (m_pViewParam) m_pViewParam->GetViewRect(&view);
  CArray<CRegion*, CRegion*> all;
  GetAllRegions(root, all);
  const CPoint pt(x, y);
  BOOL hit = FALSE;
  for (INT_PTR i = 0; i < all.GetSize(); i++) {
    CRegion* r = all[i];
    if (r->IsSplitNode()) continue;
    int kind = 0;
    if (r->m_dwFlags & KRightEdgeDrag) {
      if (CRect(r->m_rect.right - kEdgeStrip, view.top, r->m_rect.right + kEdgeStrip, view.bottom).PtInRect(pt)) kind = 1;
    } else if (r->m_dwFlags & KBottomEdgeDrag) {
      if (CRect(view.left, r->m_rect.bottom - kEdgeStrip, view.right, r->m_rect.bottom + kEdgeStrip).PtInRect(pt))
        kind = 3;
    }
    if (!kind) continue;
    hit = TRUE;
    ShowSizingCursor(kind == 1);
    if (bPress)
      r->AddPickEdge(kind);
    else
      m_pViewParam->m_dwTreeState |= CRegionViewParam::KStateOverEdge;
  }
  return bPress ? m_pViewParam->m_aPickEdges.GetSize() > 0 : hit;
}

BOOL CRegion::LButtonDown(UINT nFlags, int x, int y)
{
  if (!m_pRoot || !m_pViewParam) return FALSE;
  if (m_pRoot != this) return m_pRoot->LButtonDown(nFlags, x, y);
  CRegionViewParam* vp = m_pViewParam;
  vp->m_aPickEdges.RemoveAll();
  vp->m_aForceRegions.RemoveAll();
  vp->m_bMoveValid = TRUE;
  CWnd* view = vp->GetViewWnd();
  if (HitTestEdges(x, y, TRUE)) {
    vp->m_dwTreeState |= CRegionViewParam::KStateEdgePressed;
    if (view) view->SetCapture();
    return TRUE;
  }
  vp->m_dwTreeState |= CRegionViewParam::KStatePressed;
  if (view) view->SetCapture();
  DispatchAll([&](CRegion* r) { r->OnLButtonDown(x, y, 0); });
  DispatchAll([&](CRegion* r) { r->OnLButtonDown(x, y, 1); });
  return TRUE;
}

void CRegion::FindNeighbours(CRegion* pEdge, int nKind, CArray<CRegion*, CRegion*>& neighbours)
{
  CArray<CRegion*, CRegion*> all;
  GetAllRegions(m_pRoot, all);
  for (INT_PTR i = 0; i < all.GetSize(); i++) {
    CRegion* r = all[i];
    if (r->IsSplitNode()) continue;
    const bool touches = nKind == 1 ? r->m_rect.left == pEdge->m_rect.right : r->m_rect.top == pEdge->m_rect.bottom;
    if (touches) neighbours.Add(r);
  }
}

void CRegion::TrackSplitter(int x, int y, int* pX, int* pY, BOOL bApply)
{
  CRegionViewParam* vp = m_pViewParam;
  vp->m_bMoveValid = TRUE;
  *pX = x;
  *pY = y;
  const int minSize = GetMinSize();
  CArray<CRegion*, CRegion*> neighbours;
  int lastKind = 0;
  for (INT_PTR e = 0; e < vp->m_aPickEdges.GetSize(); e++) {
    CRegion* edge = vp->m_aPickEdges[e].pRegion;
    const int kind = vp->m_aPickEdges[e].iKind;
    lastKind = kind;
    FindNeighbours(edge, kind, neighbours);
    if (kind == 1) {
      if (x < edge->m_rect.right && x - edge->m_rect.left <= minSize) {
        *pX = edge->m_rect.left + minSize;
        vp->m_bMoveValid = FALSE;
      } else if (x > edge->m_rect.right) {
        for (INT_PTR n = 0; n < neighbours.GetSize(); n++) {
          if (neighbours[n]->m_rect.right - x <= minSize) {
            *pX = neighbours[n]->m_rect.right - minSize;
            vp->m_bMoveValid = FALSE;
            break;
          }
        }
      }
    } else if (kind == 3) {
      if (y < edge->m_rect.bottom && y - edge->m_rect.top <= minSize) {
        *pY = edge->m_rect.top + minSize;
        vp->m_bMoveValid = FALSE;
      } else if (y > edge->m_rect.bottom) {
        for (INT_PTR n = 0; n < neighbours.GetSize(); n++) {
          if (neighbours[n]->m_rect.bottom - y <= minSize) {
            *pY = neighbours[n]->m_rect.bottom - minSize;
            vp->m_bMoveValid = FALSE;
            break;
          }
        }
      }
    }
  }
  if (!bApply) return;
  for (INT_PTR n = 0; n < neighbours.GetSize(); n++) {
    T_ForceRegion force{neighbours[n], lastKind == 1 ? 0 : 2, lastKind == 1 ? x : y};
    vp->m_aForceRegions.Add(force);
  }
  for (INT_PTR e = 0; e < vp->m_aPickEdges.GetSize(); e++) {
    const int kind = vp->m_aPickEdges[e].iKind;
    T_ForceRegion force{vp->m_aPickEdges[e].pRegion, kind == 1 ? 1 : 3, kind == 1 ? x : y};
    vp->m_aForceRegions.Add(force);
  }
}

void CRegion::ApplyForceRegions()
{
  for (INT_PTR i = 0; i < m_pViewParam->m_aForceRegions.GetSize(); i++) {
    const T_ForceRegion& force = m_pViewParam->m_aForceRegions[i];
    CRect& rect = force.pRegion->m_rect;
    switch (force.iEdge) {
      case 0: rect.left = force.iValue; break;
      case 1: rect.right = force.iValue; break;
      case 2: rect.top = force.iValue; break;
      case 3: rect.bottom = force.iValue; break;
      default: break;
    }
  }
}

void CRegion::DrawSplitterPreview(int nx, int ny)
{
  CMemDCEx* screen = m_pViewParam->GetScreenBufferDC();
  if (!screen) return;
  const int oldMode = screen->SetBkMode(TRANSPARENT);
  CPen pen(PS_DOT, 1, m_pRoot->m_clrBorder);
  CPen* oldPen = screen->SelectObject(&pen);
  for (INT_PTR e = 0; e < m_pViewParam->m_aPickEdges.GetSize(); e++) {
    const CRect& r = m_pViewParam->m_aPickEdges[e].pRegion->m_rect;
    if (m_pViewParam->m_aPickEdges[e].iKind == 1)
      screen->DrawLine(nx, r.top, nx, r.bottom);
    else
      screen->DrawLine(r.left, ny, r.right, ny);
  }
  screen->SelectObject(oldPen);
  screen->SetBkMode(oldMode);
}

BOOL CRegion::MouseMove(UINT nFlags, int x, int y)
{
  if (!m_pRoot || !m_pViewParam) return FALSE;
  if (m_pRoot != this) return m_pRoot->MouseMove(nFlags, x, y);
  CRegionViewParam* vp = m_pViewParam;
  vp->m_ptMouse = CPoint(x, y);
  if (vp->m_ptMouse == vp->m_ptLastMouse) return FALSE;
  vp->m_ptLastMouse = vp->m_ptMouse;
  CWnd* view = vp->GetViewWnd();
  if (!view || !::IsWindow(view->GetSafeHwnd())) return TRUE;
  const BOOL crossActive = IsViewCrossActive();
  HitTestEdges(x, y, FALSE);

  if (vp->m_dwTreeState & CRegionViewParam::KStateEdgePressed) {
    vp->m_dwTreeState |= CRegionViewParam::KStateEdgeMoving;
    FlushChartBuffer(TRUE);
    if (vp->m_aPickEdges.GetSize() > 0) {
      int nx = x;
      int ny = y;
      TrackSplitter(x, y, &nx, &ny, FALSE);
      DrawSplitterPreview(nx, ny);
    }
    FlushScreenBuffer();
    return TRUE;
  }
  if (vp->m_dwTreeState & CRegionViewParam::KStateOverEdge) {
    vp->m_dwTreeState &= ~CRegionViewParam::KStateOverEdge;
    // No region sees a move over a splitter strip, unless the cross cursor follows the mouse.
    if (!crossActive) return TRUE;
  }

  FlushChartBuffer(TRUE);
  if (vp->m_dwTreeState & CRegionViewParam::KStatePressed) {
    vp->m_dwTreeState |= CRegionViewParam::KStateDragging;
    DispatchAll([&](CRegion* r) { r->OnDragMove(x, y); });
  } else {
    view->KillTimer(CRegionViewParam::KHoverTimerId);
    DispatchAll([&](CRegion* r) {
      if ((r->m_dwFlags & KHovered) && !vp->m_rcHover.PtInRect(vp->m_ptMouse)) {
        r->m_dwFlags &= ~KHovered;
        r->OnMouseLeave(x, y);
      }
      r->OnMouseMove(x, y);
    });
    vp->m_bHoverReported = FALSE;
    view->SetTimer(CRegionViewParam::KHoverTimerId, CRegionViewParam::KHoverTimerMs);
  }
  // No pause here: the layer already merges mouse moves that arrive faster than they are handled.
  FlushScreenBuffer();
  return TRUE;
}

BOOL CRegion::Timer(UINT nIDEvent)
{
  if (!m_pRoot || !m_pViewParam) return FALSE;
  if (m_pRoot != this) return m_pRoot->Timer(nIDEvent);
  if (nIDEvent != CRegionViewParam::KHoverTimerId) return FALSE;
  CRegionViewParam* vp = m_pViewParam;
  CWnd* view = vp->GetViewWnd();
  // One report per rest: the next mouse move starts the timer again.
  if (view && view->GetSafeHwnd()) view->KillTimer(CRegionViewParam::KHoverTimerId);
  if ((m_dwFlags & KHovered) || vp->m_bHoverReported) return TRUE;
  CPoint cursor;
  ::GetCursorPos(&cursor);
  if (view) view->ScreenToClient(&cursor);
  if (!CRect(cursor.x - 1, cursor.y - 1, cursor.x + 1, cursor.y + 1).PtInRect(vp->m_ptMouse)) return TRUE;
  const CPoint at = vp->m_ptMouse;
  DispatchAll([&](CRegion* r) {
    if (r->IsSplitNode()) return;
    r->m_dwFlags |= KHovered;
    vp->m_rcHover = CRect(at.x - 1, at.y - 1, at.x + 1, at.y + 1);
    r->OnMouseHover(at.x, at.y);
  });
  vp->m_bHoverReported = TRUE;
  return TRUE;
}

BOOL CRegion::LButtonUp(UINT nFlags, int x, int y)
{
  if (!m_pRoot || !m_pViewParam) return FALSE;
  if (m_pRoot != this) return m_pRoot->LButtonUp(nFlags, x, y);
  CRegionViewParam* vp = m_pViewParam;
  CWnd* view = vp->GetViewWnd();
  if (vp->m_dwTreeState & CRegionViewParam::KStateEdgePressed) {
    vp->m_dwTreeState &= ~CRegionViewParam::KStateEdgePressed;
    ::ReleaseCapture();
    if (vp->m_dwTreeState & CRegionViewParam::KStateEdgeMoving) {
      vp->m_dwTreeState &= ~CRegionViewParam::KStateEdgeMoving;
      if (vp->m_bMoveValid) {
        int nx = x;
        int ny = y;
        TrackSplitter(x, y, &nx, &ny, TRUE);
        if (vp->m_bMoveValid) {
          ApplyForceRegions();
          UpdateSplitRatios();
          LayoutChildren(m_pRoot);
        }
      }
      SetDrawFlag(KDrawAll);
      if (view && view->GetSafeHwnd()) view->Invalidate(TRUE);
      vp->m_aPickEdges.RemoveAll();
      vp->m_aForceRegions.RemoveAll();
    }
  } else if (vp->m_dwTreeState & CRegionViewParam::KStatePressed) {
    vp->m_dwTreeState &= ~CRegionViewParam::KStatePressed;
    ::ReleaseCapture();
    if (vp->m_dwTreeState & CRegionViewParam::KStateDragging) {
      vp->m_dwTreeState &= ~CRegionViewParam::KStateDragging;
      DispatchAll([&](CRegion* r) { r->OnDragEnd(x, y); });
    }
  }
  DispatchAll([&](CRegion* r) { r->OnLButtonUp(x, y); });
  return TRUE;
}

BOOL CRegion::LButtonDblClk(UINT nFlags, int x, int y)
{
  if (!m_pRoot || !m_pViewParam) return FALSE;
  if (m_pRoot != this) return m_pRoot->LButtonDblClk(nFlags, x, y);
  DispatchAll([&](CRegion* r) { r->OnLButtonDblClk(x, y); });
  return TRUE;
}

BOOL CRegion::RButtonDown(UINT nFlags, int x, int y)
{
  if (!m_pRoot || !m_pViewParam) return FALSE;
  if (m_pRoot != this) return m_pRoot->RButtonDown(nFlags, x, y);
  if (m_pViewParam->m_dwTreeState & (CRegionViewParam::KStatePressed | CRegionViewParam::KStateDragging)) return TRUE;
  DispatchAll([&](CRegion* r) { r->OnRButtonDown(x, y); });
  return TRUE;
}

BOOL CRegion::KeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  if (!m_pRoot || !m_pViewParam) return FALSE;
  if (m_pRoot != this) return m_pRoot->KeyDown(nChar, nRepCnt, nFlags);
  BOOL taken = FALSE;
  DispatchAll([&](CRegion* r) {
    if (r->OnKeyDown(nChar, nRepCnt, nFlags)) taken = TRUE;
  });
  return taken;
}

void CRegion::BroadcastMessage(int nCode, int nParam)
{
  if (!m_pRoot || !m_pViewParam) return;
  if (m_pRoot != this) {
    m_pRoot->BroadcastMessage(nCode, nParam);
    return;
  }
  DispatchAll([&](CRegion* r) { r->OnRegionMessage(nCode, nParam); });
}

// Description ---------------------------------------------------------------------------------------------------

CString CRegion::Describe() const
{
  CString parent = m_pParent ? m_pParent->m_StrName : CString(L"Root");
  CString line;
  line.Format(L"%s Flag:%d Layer:%d Level:%d Rect:[%d %d %d %d] Dir:%s Parent:%s\r\n", m_StrName, (int)m_dwFlags,
              m_iLayer, m_iLevel, (int)m_rect.left, (int)m_rect.top, (int)m_rect.right, (int)m_rect.bottom,
              SideName(m_iSide), parent);
  return line;
}

CString CRegion::DumpTree()
{
  if (!m_pRoot) return CString();
  CArray<CRegion*, CRegion*> all;
  GetAllRegions(m_pRoot, all);
  CString text;
  for (INT_PTR i = 0; i < all.GetSize(); i++) text += all[i]->Describe();
  return text;
}
