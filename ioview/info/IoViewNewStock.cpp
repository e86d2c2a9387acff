/*
 * Shows a page made of a caption band above an information grid. OnCreate builds the grid, OnSize
 * divides the client area between band and grid, and OnEraseBkgnd paints the band through a memory
 * bitmap. OnPaint draws nothing itself but locks or unlocks redrawing according to the state of
 * the surrounding pane. A right click opens the page menu instead of reaching the grid.
 */
#include "ioview/info/IoViewNewStock.h"

#include <algorithm>

#include "common/Language.h"
#include "ioview/boards/PageMenu565.h"
#include "ioview/info/InfoGrid.h"
#include "platform/gui/DC.h"

IMPLEMENT_DYNCREATE(CIoViewNewStock, CIoViewBase)

CIoViewNewStock::CIoViewNewStock() : m_GridCtrl(0, 0, 0, 0) { m_bNoMerchOnCreate = TRUE; }

CIoViewNewStock::~CIoViewNewStock() = default;

CString CIoViewNewStock::GetCaption()
{
  return CLanguage::Instance()->GetText(L"IoViewNewStock_167_0", L"99117\t新股上市页");
}

int CIoViewNewStock::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  (void)lpCreateStruct;
  InitialIoViewFace(this);
  if (!m_GridCtrl.GetSafeHwnd()) {
    CreateInfoGrid(m_GridCtrl, *this, 1, 0x826, FALSE);
    m_GridCtrl.AutoSize();
    m_GridCtrl.ExpandToFit();
  }
  return 0;
}

void CIoViewNewStock::OnSize(UINT nType, int cx, int cy)
{
  (void)nType;
  (void)cx;
  (void)cy;
  CRect c;
  GetClientRect(&c);
  m_rcBand = CRect(c.left, c.top, c.right, c.top + KNewStockBandHeight);
  // In a client area shorter than the band, the grid gets height zero instead of a negative one.
  m_rcGrid = CRect(c.left, m_rcBand.bottom, c.right, std::max<int>(m_rcBand.bottom, c.bottom));
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.MoveWindow(&m_rcGrid, TRUE);
}

void CIoViewNewStock::OnPaint(CDC* pDC)
{
  (void)pDC;
  if (!IsWindowVisible()) return;
  if (IsHideInCollapsedPane() || IsParentInSplitDrag())
    LockRedraw();
  else
    UnLockRedraw();
}

BOOL CIoViewNewStock::OnEraseBkgnd(CDC* pDC)
{
  if (m_rcBand.IsRectEmpty()) return TRUE;
  const CRect rc(0, 0, m_rcBand.Width(), m_rcBand.Height());
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return TRUE;
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  CFont* oldFont = memory.SelectObject(GetIoViewFontObject(1));
  memory.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  memory.SetTextColor(GetIoViewColor(ESCText));
  memory.SetBkMode(TRANSPARENT);
  memory.FillSolidRect(CRect(0, rc.bottom - 1, rc.right, rc.bottom), GetIoViewColor(ESCGridLine));
  CRect text = rc;
  // The default caption holds a tab character, which DrawText expands only with DT_EXPANDTABS. The
  // caption is looked up on each erase, so the Invalidate in OnLanguageChanged is enough to show
  // it in the new language.
  memory.DrawText(GetCaption(), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
  pDC->BitBlt(m_rcBand.left, m_rcBand.top, rc.Width(), rc.Height(), &memory, 0, 0, SRCCOPY);
  // Font and bitmap go back before the local bitmap is destroyed.
  memory.SelectObject(oldFont);
  memory.SelectObject(oldBitmap);
  return TRUE;
}

BOOL CIoViewNewStock::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message != WM_RBUTTONDOWN) return FALSE;
  TrackPageMenu565();
  return TRUE;
}

bool CIoViewNewStock::OnLanguageChanged()
{
  if (GetSafeHwnd()) Invalidate();
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.Refresh();
    m_GridCtrl.Invalidate();
  }
  return true;
}
