#pragma once
// CFontPreviewCombo: the owner-drawn font choice of the face settings: every installed font family, each
// previewed by its name and a sample text in that font, TrueType fonts marked with a small glyph and
// OpenType fonts (an outline font file with a digital-signature table) with another. The owner creates it
// as a sorted drop-down list with the owner-draw-variable and has-strings styles and fills it once (Fill).
//
// Families come from the font database; each family's file and format from fontconfig. Bitmap fonts
// (".pcf", ".bdf", ".fon" files) are never marked OpenType. Item data: the font type (1 raster, 4
// TrueType), plus 0x10 for OpenType. Fonts are made once per family and kept.
//
// Preview styles: 0 the name in its own font, 1 the name in the combo's font, 2 the name then the sample,
// 3 the sample then the name, 4 the sample only. The open list is as wide as the widest name and sample
// measured so far need.
//
// Runs on the UI thread.

#include <map>
#include <memory>

#include "platform/gui/ComboBox.h"
#include "platform/gui/Font.h"
#include "platform/gui/ImageList.h"

#define FONT_TYPE_RASTER 0x0001
#define FONT_TYPE_TRUETYPE 0x0004
#define FONT_TYPE_OPENTYPE 0x0010

class CFontPreviewCombo : public CComboBox
{
public:
  enum PreviewStyle
  {
    NAME_ONLY = 0,
    NAME_GUI_FONT = 1,
    NAME_THEN_SAMPLE = 2,
    SAMPLE_THEN_NAME = 3,
    SAMPLE_ONLY = 4,
  };

  CFontPreviewCombo();
  ~CFontPreviewCombo() override;

  // Makes the glyph lists and adds every installed family, then selects the first.
  void Fill();
  // Selects the entry of a face name; a face this machine lacks selects the family that text in that face is
  // drawn with here, so the list shows what the user sees. Returns the index chosen, or CB_ERR.
  int SelectFace(const CString& StrFace);
  // Adds one family with its font file (empty when fontconfig knows none) and its file format.
  int AddFont(const CString& StrFace, const CString& StrFile, const CString& StrFormat);

  // The item data a font file gives: 4 for an outline font, 1 for a bitmap font, plus 0x10 for an
  // outline file with a digital-signature table.
  static DWORD FontTypeOfFile(const CString& StrFile, const CString& StrFormat);
  // The open list's width for the widest name and sample measured so far.
  int GetDropDownWidth() const;

  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  CString m_strSample = L"abcdeABCDE";
  COLORREF m_clrSample = RGB(60, 0, 0);
  int m_iPreviewStyle = NAME_THEN_SAMPLE;
  int m_iFontHeight = 16;
  int m_iMaxNameWidth = 0;
  int m_iMaxSampleWidth = 0;

private:
  // The font of a family at the font height, made on first use (null when it cannot be made).
  CFont* ItemFont(const CString& StrFace);

  CImageList m_imgTrueType;
  CImageList m_imgOpenType;
  CFont m_fontGui;
  std::map<CString, std::unique_ptr<CFont>> m_fonts;
};
