#pragma once
// CBrush: the fill of areas: a solid colour, a hatch pattern over the background, a picture pattern or
// nothing (the null brush).

#include <memory>

#include "platform/gui/GdiObject.h"

class CBitmap;
class QImage;

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

struct LOGBRUSH
{
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  UINT_PTR lbHatch = 0;
};

class CBrush : public CGdiObject
{
public:
  CBrush() = default;
  explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
  CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
  explicit CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }

  BOOL CreateSolidBrush(COLORREF crColor);
  BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
  // Takes a copy of the bitmap's picture; the bitmap may be deleted afterwards.
  BOOL CreatePatternBrush(CBitmap* pBitmap);
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
  BOOL CreateSysColorBrush(int nIndex);
  int GetLogBrush(LOGBRUSH* pLogBrush) const;

  const LOGBRUSH& Data() const { return m_data; }
  const std::shared_ptr<QImage>& Pattern() const { return m_pattern; }

  static CBrush* FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }

  BOOL DeleteObject() override;
  int GetObject(int nCount, LPVOID lpObject) const override;
  UINT GetObjectType() const override { return OBJ_BRUSH; }

protected:
  BOOL CopyFrom(const CGdiObject& other) override;

private:
  LOGBRUSH m_data;
  std::shared_ptr<QImage> m_pattern;
};
