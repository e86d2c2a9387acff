/*
 * Keeps a pen as a plain LOGPEN description that drawing code reads; no native pen is made here.
 * The creation and copy routes all end in the three-argument CreatePen, which stores the values
 * and marks the object created.
 */
#include "platform/gui/Pen.h"

#include <cstring>

#include "platform/gui/Brush.h"

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
  m_data.lopnStyle = (UINT)nPenStyle;
  // A negative width is stored as 0, the thinnest line: -3 becomes 0.
  m_data.lopnWidth.x = nWidth < 0 ? 0 : nWidth;
  m_data.lopnWidth.y = 0;
  m_data.lopnColor = crColor;
  MarkCreated();
  return TRUE;
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
  const COLORREF color = pLogBrush ? pLogBrush->lbColor : 0;
  UINT style = (UINT)nPenStyle;
  // A null brush makes an invisible pen. Only the low four style bits change, so PS_GEOMETRIC |
  // PS_DASH (0x00010001) becomes 0x00010005.
  if (pLogBrush && pLogBrush->lbStyle == BS_NULL) style = (style & ~PS_STYLE_MASK) | PS_NULL;
  return CreatePen((int)style, nWidth, color);
}

BOOL CPen::CreatePenIndirect(const LOGPEN* lpLogPen)
{
  if (!lpLogPen) return FALSE;
  return CreatePen((int)lpLogPen->lopnStyle, lpLogPen->lopnWidth.x, lpLogPen->lopnColor);
}

int CPen::GetLogPen(LOGPEN* pLogPen) const
{
  if (!m_hObject || !pLogPen) return 0;
  *pLogPen = m_data;
  return 1;
}

BOOL CPen::DeleteObject()
{
  m_data = LOGPEN();
  return CGdiObject::DeleteObject();
}

int CPen::GetObject(int nCount, LPVOID lpObject) const
{
  // A buffer that is too small gets nothing rather than part of the record; in a larger one only
  // the first sizeof(LOGPEN) bytes are written.
  if (!m_hObject || !lpObject || nCount < (int)sizeof(LOGPEN)) return 0;
  std::memcpy(lpObject, &m_data, sizeof(LOGPEN));
  return (int)sizeof(LOGPEN);
}

BOOL CPen::CopyFrom(const CGdiObject& other)
{
  const CPen* pen = dynamic_cast<const CPen*>(&other);
  if (!pen) return FALSE;
  return CreatePenIndirect(&pen->m_data);
}
