#pragma once
// CPen: a line style, width and colour. Width 0 or 1 draws one-pixel lines; styled lines (dash, dot)
// are only drawn styled at those widths, wider pens draw solid with round ends, as GDI does.

#include "platform/gui/GdiObject.h"

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000

struct LOGPEN
{
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth;
  COLORREF lopnColor = 0;
};

struct LOGBRUSH;

class CPen : public CGdiObject
{
public:
  CPen() = default;
  CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }

  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
  // The extended form: a geometric or cosmetic pen whose colour comes from a solid brush description.
  BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
                 const DWORD* lpStyle = nullptr);
  BOOL CreatePenIndirect(const LOGPEN* lpLogPen);
  int GetLogPen(LOGPEN* pLogPen) const;
  const LOGPEN& Data() const { return m_data; }

  static CPen* FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }

  BOOL DeleteObject() override;
  int GetObject(int nCount, LPVOID lpObject) const override;
  UINT GetObjectType() const override { return OBJ_PEN; }

protected:
  BOOL CopyFrom(const CGdiObject& other) override;

private:
  LOGPEN m_data;
};
