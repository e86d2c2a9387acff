#include "platform/gui/Brush.h"

#include <QImage>

#include <cstring>

#include "platform/gui/Bitmap.h"
#include "platform/gui/SystemInfo.h"

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
  m_data = LOGBRUSH();
  m_data.lbStyle = BS_SOLID;
  m_data.lbColor = crColor;
  m_pattern.reset();
  MarkCreated();
  return TRUE;
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
  if (nIndex < HS_HORIZONTAL || nIndex > HS_DIAGCROSS) return FALSE;
  m_data.lbStyle = BS_HATCHED;
  m_data.lbColor = crColor;
  m_data.lbHatch = (UINT_PTR)nIndex;
  m_pattern.reset();
  MarkCreated();
  return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
  if (!pBitmap || !pBitmap->GetImage()) return FALSE;
  m_data = LOGBRUSH();
  m_data.lbStyle = BS_PATTERN;
  m_pattern = std::make_shared<QImage>(pBitmap->GetImage()->copy());
  MarkCreated();
  return TRUE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
  if (!lpLogBrush) return FALSE;
  switch (lpLogBrush->lbStyle) {
    case BS_SOLID:
      return CreateSolidBrush(lpLogBrush->lbColor);
    case BS_HATCHED:
      return CreateHatchBrush((int)lpLogBrush->lbHatch, lpLogBrush->lbColor);
    case BS_NULL:
      m_data = *lpLogBrush;
      m_pattern.reset();
      MarkCreated();
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CBrush::CreateSysColorBrush(int nIndex) { return CreateSolidBrush(GetSysColor(nIndex)); }

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const
{
  if (!m_hObject || !pLogBrush) return 0;
  *pLogBrush = m_data;
  return 1;
}

BOOL CBrush::DeleteObject()
{
  m_data = LOGBRUSH();
  m_pattern.reset();
  return CGdiObject::DeleteObject();
}

int CBrush::GetObject(int nCount, LPVOID lpObject) const
{
  if (!m_hObject || !lpObject || nCount < (int)sizeof(LOGBRUSH)) return 0;
  std::memcpy(lpObject, &m_data, sizeof(LOGBRUSH));
  return (int)sizeof(LOGBRUSH);
}

BOOL CBrush::CopyFrom(const CGdiObject& other)
{
  const CBrush* brush = dynamic_cast<const CBrush*>(&other);
  if (!brush) return FALSE;
  m_data = brush->m_data;
  m_pattern = brush->m_pattern;
  MarkCreated();
  return TRUE;
}
