/*
 * Fills a combo box with the installed font families and paints each row itself. Filling looks up
 * a file for each family and stores the font type as item data; painting reads that type back to
 * pick a glyph. Measuring a row records the widest name and sample so far, which painting uses to
 * line up the second column and which set the list's width when it opens. Both measuring and
 * painting take their preview fonts from one cache keyed by face name.
 */
#include "controls/FontPreviewCombo.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>

#include <algorithm>

#include "controls/FontFileProbe.h"
#include "controls/ProgramPictures.h"
#include "platform/core/String.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DC.h"
#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"

namespace {

constexpr int kGlyphWidth = 15;
constexpr COLORREF kGlyphMask = RGB(0, 255, 0);
constexpr int kGlyphSpace = 15;  // the text starts this far right of the glyph column
constexpr int kPartGap = 10;

// The first file fontconfig lists for a family, with its format ("TrueType", "CFF", "PCF", ...).
void FindFontFile(const QString& family, CString* file, CString* format)
{
  FcPattern* pattern = FcPatternCreate();
  const QByteArray name = family.toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FONTFORMAT, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
  if (fonts && fonts->nfont > 0) {
    FcChar8* value = nullptr;
    // The string belongs to the font set, so it is converted and copied out before
    // FcFontSetDestroy. A property that is missing leaves the caller's string untouched.
    if (FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &value) == FcResultMatch)
      *file = platform::FromQString(QString::fromUtf8(reinterpret_cast<const char*>(value)));
    if (FcPatternGetString(fonts->fonts[0], FC_FONTFORMAT, 0, &value) == FcResultMatch)
      *format = platform::FromQString(QString::fromUtf8(reinterpret_cast<const char*>(value)));
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
}

bool IsBitmapFontFile(const CString& file)
{
  CString lower = file;
  lower.MakeLower();
  // The name is lowered first, so "A.PCF" matches; ".pcf.gz" needs its own entry because only the
  // end is compared.
  for (const wchar_t* ext : {L".pcf", L".pcf.gz", L".bdf", L".bdf.gz", L".fon"}) {
    const int n = (int)std::wcslen(ext);
    if (lower.GetLength() >= n && lower.Right(n) == ext) return true;
  }
  return false;
}

}  // namespace

CFontPreviewCombo::CFontPreviewCombo()
{
  const LOGFONT lf = platform::DefaultGuiLogFont();
  m_fontGui.CreateFontIndirect(&lf);
}

CFontPreviewCombo::~CFontPreviewCombo()
{
  // Done here, while this class's members and overrides still exist.
  if (m_hWnd) DestroyWindow();
}

DWORD CFontPreviewCombo::FontTypeOfFile(const CString& StrFile, const CString& StrFormat)
{
  if (StrFile.IsEmpty()) return 0;
  const bool bitmap = IsBitmapFontFile(StrFile) || StrFormat == L"PCF" || StrFormat == L"BDF";
  if (bitmap) return FONT_TYPE_RASTER;
  DWORD type = StrFormat == L"TrueType" || StrFormat == L"CFF" ? FONT_TYPE_TRUETYPE : 0;
  // Added to the outline bit, not in place of it: a TrueType file with the table gives 4 + 16 =
  // 20.
  if (HasDigitalSignatureTable(StrFile.GetString())) type |= FONT_TYPE_OPENTYPE;
  return type;
}

int CFontPreviewCombo::AddFont(const CString& StrFace, const CString& StrFile, const CString& StrFormat)
{
  const int index = AddString(StrFace);
  // A sorted list decides the position itself, so the data goes to the index AddString returned; a
  // negative one means nothing was added.
  if (index >= 0) SetItemData(index, FontTypeOfFile(StrFile, StrFormat));
  return index;
}

void CFontPreviewCombo::Fill()
{
  m_imgTrueType.DeleteImageList();
  m_imgOpenType.DeleteImageList();
  m_imgTrueType.Create(IDB_FONT_TRUETYPE, kGlyphWidth, 1, kGlyphMask);
  m_imgOpenType.Create(IDB_FONT_OPENTYPE, kGlyphWidth, 1, kGlyphMask);
  for (const CString& family : platform::InstalledFontFamilies()) {
    CString file, format;
    FindFontFile(platform::ToQString(family), &file, &format);
    AddFont(family, file, format);
  }
  SetCurSel(0);
}

int CFontPreviewCombo::SelectFace(const CString& StrFace)
{
  const int exact = FindStringExact(-1, StrFace);
  if (exact != CB_ERR) return SetCurSel(exact);
  const int substitute = FindStringExact(-1, platform::FamilyDrawnFor(StrFace.GetString()));
  return substitute == CB_ERR ? CB_ERR : SetCurSel(substitute);
}

CFont* CFontPreviewCombo::ItemFont(const CString& StrFace)
{
  auto it = m_fonts.find(StrFace);
  if (it == m_fonts.end()) {
    auto font = std::make_unique<CFont>();
    if (!font->CreateFont(m_iFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, StrFace.GetString()))
      font.reset();
    // A font that could not be made is stored as null, so it is not tried again. The key is the
    // face alone: a height changed later does not reach fonts already in the map.
    it = m_fonts.emplace(StrFace, std::move(font)).first;
  }
  return it->second.get();
}

void CFontPreviewCombo::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
  CString face;
  GetLBText((int)lpMeasureItemStruct->itemID, face);
  CFont* font = ItemFont(face);
  if (!font) return;
  lpMeasureItemStruct->itemHeight = (UINT)m_iFontHeight;
  if (m_iPreviewStyle != NAME_THEN_SAMPLE && m_iPreviewStyle != SAMPLE_THEN_NAME) {
    m_iMaxNameWidth = m_iMaxSampleWidth = 0;
    return;
  }
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_fontGui);
  // Names are measured in the default GUI font, samples in the row's own; both maxima only grow
  // here, and old goes back before the DC ends.
  m_iMaxNameWidth = std::max(m_iMaxNameWidth, (int)dc.GetTextExtent(face).cx);
  dc.SelectObject(font);
  m_iMaxSampleWidth = std::max(m_iMaxSampleWidth, (int)dc.GetTextExtent(m_strSample).cx);
  dc.SelectObject(old);
}

void CFontPreviewCombo::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect rc(lpDrawItemStruct->rcItem);
  const UINT state = lpDrawItemStruct->itemState;
  if (state & ODS_FOCUS) pDC->DrawFocusRect(&rc);
  const int item = (int)lpDrawItemStruct->itemID;
  // An empty selection comes as item -1, which has no text to fetch.
  if (item < 0) return;

  COLORREF text = pDC->GetTextColor(), sample = m_clrSample;
  if (state & ODS_SELECTED) {
    pDC->FillSolidRect(&rc, GetSysColor(COLOR_HIGHLIGHT));
    text = sample = GetSysColor(COLOR_HIGHLIGHTTEXT);
  } else {
    pDC->FillSolidRect(&rc, pDC->GetBkColor());
  }
  pDC->SetBkMode(TRANSPARENT);

  const DWORD type = (DWORD)lpDrawItemStruct->itemData;
  // OpenType is tested first because such an item may carry the TrueType bit too (20 has both).
  // Raster and unknown types get no glyph.
  CImageList* glyph = (type & FONT_TYPE_OPENTYPE) ? &m_imgOpenType : (type & FONT_TYPE_TRUETYPE) ? &m_imgTrueType : nullptr;
  if (glyph && glyph->GetImageCount() > 0) glyph->Draw(pDC, 0, CPoint(rc.left + 5, rc.top + 1), ILD_TRANSPARENT);
  // Moved even without a glyph, so that the texts of all rows start in the same column.
  rc.left += kGlyphSpace;

  CString face;
  GetLBText(item, face);
  CFont* font = m_iPreviewStyle == NAME_GUI_FONT ? nullptr : ItemFont(face);
  if (m_iPreviewStyle != NAME_GUI_FONT && !font) return;

  const bool edit = (state & ODS_COMBOBOXEDIT) != 0;
  // The names are drawn in the combo's own font, the one the DC comes with; only the measuring of the
  // widest name uses the default GUI font.
  CFont* old = pDC->GetCurrentFont();
  CFont* comboFont = old && old->GetSafeHandle() ? old : &m_fontGui;
  // One part of the item: a text in a font and colour at x, centred vertically.
  auto part = [&](const CString& str, CFont* partFont, COLORREF color, int x) -> int {
    pDC->SelectObject(partFont);
    const CSize size = pDC->GetTextExtent(str);
    pDC->SetTextColor(color);
    pDC->TextOut(x, rc.top + (rc.Height() - size.cy) / 2, str);
    return size.cx;
  };
  switch (m_iPreviewStyle) {
    case NAME_ONLY: part(face, font, text, rc.left + kPartGap); break;
    case NAME_GUI_FONT: part(face, comboFont, text, rc.left + kPartGap); break;
    case NAME_THEN_SAMPLE: {
      const int name = part(face, comboFont, text, rc.left + kPartGap);
      // The closed box places the sample by its own name, the open list by the widest one. With a
      // name of 40 and a widest of 100, that is 60 or 120 right of rc.left.
      part(m_strSample, font, sample, rc.left + (edit ? name : m_iMaxNameWidth) + 2 * kPartGap);
      break;
    }
    case SAMPLE_THEN_NAME: {
      const int width = part(m_strSample, font, sample, rc.left + kPartGap);
      part(face, comboFont, text, rc.left + (edit ? width : m_iMaxSampleWidth) + 2 * kPartGap);
      break;
    }
    default: part(m_strSample, font, sample, rc.left + kPartGap); break;
  }
  pDC->SelectObject(old);
}

int CFontPreviewCombo::GetDropDownWidth() const
{
  const int v = GetSystemMetrics(SM_CXVSCROLL);
  switch (m_iPreviewStyle) {
    case NAME_ONLY:
    case NAME_GUI_FONT: return 2 * v + 15 + m_iMaxNameWidth;
    case NAME_THEN_SAMPLE:
    // 35 is the glyph column of 15 plus two gaps of 10. With a name of 100 and a sample of 80, the
    // sample starts at 15 + 100 + 20 = 135 and ends at 215, which is 100 + 80 + 35.
    case SAMPLE_THEN_NAME: return 2 * v + m_iMaxNameWidth + m_iMaxSampleWidth + 35;
    default: return 2 * v + 15 + m_iMaxSampleWidth;
  }
}

BOOL CFontPreviewCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  // Set at each opening, so widths measured since the last one count.
  if (message == WM_COMMAND && HIWORD((DWORD)wParam) == CBN_DROPDOWN) SetDroppedWidth((UINT)GetDropDownWidth());
  return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}
