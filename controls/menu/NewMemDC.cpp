/*
 * Lets the caller draw in target coordinates by moving the window origin of a bitmap that covers
 * just the rectangle.
 */
#include "controls/menu/NewMemDC.h"

CNewMemDC::CNewMemDC(const RECT* pRect, HDC hTarget) : m_Rect(*pRect), m_hTarget(hTarget)
{
  CDC* target = CDC::FromHandle(hTarget);
  CreateCompatibleDC(target);
  m_Bitmap.CreateCompatibleBitmap(target, m_Rect.Width(), m_Rect.Height());
  m_pOldBitmap = SelectObject(&m_Bitmap);
  SetWindowOrg(m_Rect.left, m_Rect.top);
}

CNewMemDC::~CNewMemDC()
{
  if (!m_Cancelled)
    CDC::FromHandle(m_hTarget)->BitBlt(m_Rect.left, m_Rect.top, m_Rect.Width(), m_Rect.Height(), this, m_Rect.left,
                                       m_Rect.top, SRCCOPY);
  // m_Bitmap, destroyed after this body, must not be selected any more.
  SelectObject(m_pOldBitmap);
  DeleteDC();
}
