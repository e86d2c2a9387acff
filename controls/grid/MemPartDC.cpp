#include "controls/grid/MemPartDC.h"

#include <algorithm>

CMemPartDC::CMemPartDC(CDC* pDC, const CRect* pRect) : m_pDC(pDC), m_rect(pRect ? *pRect : CRect())
{
  if (!m_pDC || !CreateCompatibleDC(m_pDC)) return;
  m_bitmap.CreateCompatibleBitmap(m_pDC, std::max(1, (int)m_rect.right), std::max(1, (int)m_rect.bottom));
  m_pOldBitmap = SelectObject(&m_bitmap);
  BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_pDC, m_rect.left, m_rect.top, SRCCOPY);
}

CMemPartDC::~CMemPartDC()
{
  if (!GetSafeHdc()) return;
  m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                SRCCOPY);
  SelectObject(m_pOldBitmap);
  m_bitmap.DeleteObject();
}
