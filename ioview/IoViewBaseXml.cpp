// CIoViewBase: the view element shared by every view (names, colour and font attribute texts, the common
// reading). Colours and fonts are written only where they differ from the store's system values, so a page
// follows a later change of the standard style in everything the user did not set.

#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <cwchar>

#include <tinyxml.h>

#include "common/XmlEnvelope.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Font.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"

namespace {

// The leading decimal number of an attribute, 0 when there is none (the files' reading of numbers).
long LeadingNumber(const char* text) { return text ? std::strtol(text, nullptr, 10) : 0; }

// Heights of a font group read without its height attribute: Normal, Small, Big, Text.
constexpr long kDefaultHeights[ESFCount] = {12, 10, 18, 10};

}  // namespace

// Works in two passes: the first gathers the differing colours in m_aSysColorSave, the second
// turns that list into attributes. The list is a member, so it is emptied first; otherwise a
// second save would repeat the entries of the first.
CString CIoViewBase::SaveColorsToXml()
{
  m_aSysColorSave.RemoveAll();
  // Without a store there is nothing to differ from: only the palette id is written.
  CFaceScheme* store = CFaceScheme::Instance();
  for (int i = 0; store && i < ESCCount; ++i)
  {
    if (store->GetSysColor(i) == m_aIoViewColor[i]) continue;
    T_SysColorSave save;
    save.m_StrKeyName = CFaceScheme::GetSysColorKey(i).KeyName;
    save.m_Color = m_aIoViewColor[i];
    m_aSysColorSave.Add(save);
  }
  CString text;
  for (int i = 0; i < m_aSysColorSave.GetSize(); ++i)
  {
    CString one;
    // The colour is written as the decimal value of the COLORREF, the form SetColorsFromXml reads
    // back: RGB(255, 0, 0) becomes 255 and RGB(0, 1, 0) becomes 256.
    one.Format(L" %s=\"%i\" ", m_aSysColorSave[i].m_StrKeyName, (int)m_aSysColorSave[i].m_Color);
    text += one;
  }
  CString face;
  face.Format(L" %s=\"%d\" ", L"UseFaceCheme", m_iUseFaceCheme);
  return text + face;
}

CString CIoViewBase::SaveFontsToXml()
{
  m_aSysFontSave.RemoveAll();
  CFaceScheme* store = CFaceScheme::Instance();
  for (int i = 0; store && i < ESFCount; ++i)
  {
    if (SameLogFont(*store->GetSysFont(i), m_aIoViewFont[i])) continue;
    T_SysFontSave save;
    // The list skips unchanged fonts, so a position in it no longer tells the font group; the
    // index is stored to find the right attribute names later.
    save.m_iIndex = i;
    save.m_Font = m_aIoViewFont[i];
    m_aSysFontSave.Add(save);
  }
  CString text;
  for (int i = 0; i < m_aSysFontSave.GetSize(); ++i)
  {
    const T_SysFontSave& save = m_aSysFontSave[i];
    CString name, height, weight, charset, precision;
    CFaceScheme::GetFontKeyNames(save.m_iIndex, name, height, weight, charset, precision);
    CString one;
    // A changed font is written whole, with all five attributes, because SetFontsFromXml builds a
    // new font from them and not a patch of the current one. The face name is free text and needs
    // escaping; the rest are numbers.
    one.Format(L" %s=\"%s\" %s=\"%i\" %s=\"%i\" %s=\"%i\" %s=\"%i\"", name,
               EscapeXmlText(CString(save.m_Font.lfFaceName)), height, (int)save.m_Font.lfHeight, weight,
               (int)save.m_Font.lfWeight, charset, (int)save.m_Font.lfCharSet, precision,
               (int)save.m_Font.lfOutPrecision);
    text += one;
  }
  return text;
}

// Overlays the element on the current colours: one whose attribute is missing keeps its value. An
// attribute that is present but has no leading number sets 0, which is black.
void CIoViewBase::SetColorsFromXml(TiXmlElement* pElement)
{
  if (!pElement) return;
  for (int i = 0; i < ESCCount; ++i)
  {
    const std::string key = platform::WideToUtf8(CFaceScheme::GetSysColorKey(i).KeyName.GetString());
    if (const char* value = pElement->Attribute(key.c_str()))
      m_aIoViewColor[i] = (COLORREF)(int)LeadingNumber(value);
  }
  if (const char* value = pElement->Attribute("UseFaceCheme")) m_iUseFaceCheme = (int)LeadingNumber(value);
}

void CIoViewBase::SetFontsFromXml(TiXmlElement* pElement)
{
  if (!pElement) return;
  for (int i = 0; i < ESFCount; ++i)
  {
    CString name, height, weight, charset, precision;
    CFaceScheme::GetFontKeyNames(i, name, height, weight, charset, precision);
    const char* face = pElement->Attribute(platform::WideToUtf8(name.GetString()).c_str());
    // The face name decides whether a group is read at all; without it the current font stays,
    // even if the height or weight is given.
    if (!face) continue;
    // The fallback covers a missing attribute; one that is present without a number gives 0
    // instead.
    auto number = [&](const CString& key, long fallback) {
      const char* value = pElement->Attribute(platform::WideToUtf8(key.GetString()).c_str());
      return value ? LeadingNumber(value) : fallback;
    };
    LOGFONT lf{};  // every field zero
    const CString faceName(face);
    // One place is left for the terminator, which the zeroed structure already supplies; a longer
    // face name is cut.
    const int length = std::min(faceName.GetLength(), LF_FACESIZE - 1);
    std::wmemcpy(lf.lfFaceName, faceName.GetString(), length);
    lf.lfHeight = number(height, kDefaultHeights[i]);
    lf.lfWeight = number(weight, FW_NORMAL);
    lf.lfCharSet = (BYTE)number(charset, 0);
    lf.lfOutPrecision = (BYTE)number(precision, 0);
    m_aIoViewFont[i] = lf;
  }
}

// The empty code makes ReadCommonXml accept the element without looking up a merchandise.
CString CIoViewBase::MakeDefaultXml(const CString& StrXmlName)
{
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n</%s>\n", L"IoView", L"IoViewType", EscapeXmlText(StrXmlName),
              L"MerchCode", L"", L"MakretId", L"-1", L"IoView");
  return text;
}

CString CIoViewBase::BeginXmlElement() const
{
  CString text;
  // The start tag is left open, so the caller can add its own attributes and must close it.
  // Without a code the market id is written as -1, whatever m_iMarketId holds.
  text.Format(L"<%s %s=\"%s\" %s=\"%d\" %s=\"%s\"", L"IoView", L"IoViewType",
              EscapeXmlText(CIoViewManager::GetIoViewString(this)), L"MakretId",
              m_MerchXml.m_StrCode.IsEmpty() ? -1 : m_MerchXml.m_iMarketId, L"MerchCode",
              EscapeXmlText(m_MerchXml.m_StrCode));
  return text;
}

CString CIoViewBase::ToMerchXml()
{
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%d\" ", L"IoView", L"IoViewType",
              EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), L"MerchCode",
              EscapeXmlText(m_MerchXml.m_StrCode).GetString(), L"MakretId", m_MerchXml.m_iMarketId);
  // The colour and font texts bring their own leading spaces, so they can be joined directly
  // inside the start tag.
  text += SaveColorsToXml();
  text += SaveFontsToXml();
  text += L">\n</IoView>\n";
  return text;
}

BOOL CIoViewBase::IsOwnIoViewElement(const TiXmlElement* pElement) const
{
  if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElmValue()) != 0) return FALSE;
  const char* type = pElement->Attribute(GetXmlAttrIoViewType());
  return type && CString(type) == CIoViewManager::GetIoViewString(this);
}

// The outputs are reset before the element is checked, so a FALSE return leaves -1, an empty code
// and null. TRUE says only that the element belongs to this view; pMerch can still be null. Fonts
// and colours are applied before that check, whatever the element's type.
BOOL CIoViewBase::ReadCommonXml(TiXmlElement* pElement, int& iMarketId, CString& StrCode, CMerch*& pMerch)
{
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  iMarketId = -1;
  StrCode.Empty();
  pMerch = nullptr;
  // A view without a type string would match an element whose type attribute is empty, so that
  // case is refused separately.
  if (!IsOwnIoViewElement(pElement) || CIoViewManager::GetIoViewString(this).IsEmpty()) return FALSE;
  if (const char* market = pElement->Attribute(GetXmlAttrMarketId())) iMarketId = (int)LeadingNumber(market);
  if (const char* code = pElement->Attribute(GetXmlAttrMerchCode())) StrCode = CString(code);
  if (!StrCode.IsEmpty()) pMerch = FindMerch(iMarketId, StrCode);
  return TRUE;
}
