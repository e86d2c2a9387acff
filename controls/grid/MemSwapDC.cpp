#include "controls/grid/MemSwapDC.h"

#include <algorithm>

CMemSwapDC::~CMemSwapDC() { Release(); }

void CMemSwapDC::Release()
{
  if (!GetSafeHdc()) return;
  SelectObject(m_pOldBitmap);
  m_pOldBitmap = nullptr;
  m_bitmap.DeleteObject();
  DeleteDC();
}

void CMemSwapDC::Create(CDC* pDC, const CRect* pRect, const CRect* pSize)
{
  Release();
  if (!pDC || !pRect || !pSize) return;
  m_rect = *pRect;
  if (!CreateCompatibleDC(pDC)) return;
  m_bitmap.CreateCompatibleBitmap(pDC, std::max(1, (int)pSize->Width()), std::max(1, (int)pSize->Height()));
  m_pOldBitmap = SelectObject(&m_bitmap);
  BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), pDC, m_rect.left, m_rect.top, SRCCOPY);
}

BOOL CMemSwapDC::CopyTo(CDC* pDC, const CRect* pRect)
{
  if (!pDC || !GetSafeHdc()) return FALSE;
  const CRect rc = pRect ? *pRect : m_rect;
  return pDC->BitBlt(rc.left, rc.top, rc.Width(), rc.Height(), this, rc.left, rc.top, SRCCOPY);
}
