#pragma once
// CFont: a font described by a LOGFONT. lfHeight < 0 is the character (em) height in pixels, lfHeight > 0
// the cell height (ascent + descent) in pixels, 0 a default size. The face name is tried first; faces
// that are not installed (the Chinese system faces among them) fall back to the default family, which
// covers Chinese (see SetDefaultFontFamily). Text is smoothed unless lfQuality is
// NONANTIALIASED_QUALITY.

#include <vector>

#include "platform/core/String.h"
#include "platform/gui/GdiObject.h"

class CDC;

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5

#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

#define FW_THIN 100
#define FW_LIGHT 300
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_HEAVY 900

// Two font descriptions alike in every field, the face name compared up to its end.
bool SameLogFont(const LOGFONT& a, const LOGFONT& b);

class CFont : public CGdiObject
{
public:
  CFont() = default;

  BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                  BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
  // nPointSize in tenths of a point, at 96 pixels per inch.
  BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
  // lfHeight in tenths of a point.
  BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);
  int GetLogFont(LOGFONT* pLogFont) const;
  const LOGFONT& Data() const { return m_data; }

  static CFont* FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }

  BOOL DeleteObject() override;
  int GetObject(int nCount, LPVOID lpObject) const override;
  UINT GetObjectType() const override { return OBJ_FONT; }

protected:
  BOOL CopyFrom(const CGdiObject& other) override;

private:
  LOGFONT m_data;
};

namespace platform {

// The family used for faces that are not installed and for the stock GUI font. Default: a CJK family
// ("WenQuanYi Micro Hei").
void SetDefaultFontFamily(const wchar_t* family);
const wchar_t* DefaultFontFamily();
// The LOGFONT of the default GUI font (the stock DEFAULT_GUI_FONT): the default family, 12 pixels.
LOGFONT DefaultGuiLogFont();
// The font families installed, each once by its face name: Qt lists a family that more than one foundry installs
// once per foundry, as "Name [Foundry]", and a font is made from the name alone. Scalable ones only on request.
std::vector<CString> InstalledFontFamilies(bool scalableOnly = false);
// The family text in a face is drawn with here: the face itself when installed, else what stands in for it.
CString FamilyDrawnFor(const wchar_t* face);

}  // namespace platform
