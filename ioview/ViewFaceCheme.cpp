/*
 * Turns a scheme's colour and font lists into XML text and puts stored colours back into a list
 * that is already filled. Writing runs from ToXml through WriteElement to each item's own ToXml;
 * reading runs from FromXml through the number helpers to the item at the given index. The editing
 * methods work on the same two lists and address items by position, by key, or by index and names
 * together.
 */
#include "ioview/ViewFaceCheme.h"

#include <tinyxml.h>

#include <cstdint>

#include "common/XmlEnvelope.h"

namespace {

CString Escaped(const CString& text) { return EscapeXmlText(text); }

// Identity is the index plus both names, ignoring case. Colour is left out so that SetColor can
// find an item whose colour is about to change.
bool SameItem(const T_SysColorObject& a, const T_SysColorObject& b)
{
  return a.Index == b.Index && a.KeyName.CompareNoCase(b.KeyName) == 0 && a.Name.CompareNoCase(b.Name) == 0;
}

}  // namespace

int ParseXmlDecimal(const char* text, bool* isNumber)
{
  if (isNumber) *isNumber = false;
  if (!text) return 0;
  while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  uint64_t value = 0;
  bool digits = false;
  for (; *text >= '0' && *text <= '9'; ++text)
  {
    digits = true;
    value = value * 10 + (uint64_t)(*text - '0');
    // 40 bits times 10 still fits 64 bits, and the low 32 bits of each step depend only on the low
    // 32 bits before it. "4294967295" therefore ends as 0xFFFFFFFF and is returned as -1.
    value &= 0xFFFFFFFFFFull;  // keeps the low bits that matter; no overflow of the accumulator
  }
  if (isNumber) *isNumber = digits;
  const uint32_t low = (uint32_t)value;
  // Negated as unsigned, where wrap-around is defined: "-2147483648" gives 0x80000000, which is
  // its own negation, while negating it as an int would overflow.
  return (int)(negative ? (uint32_t)(0u - low) : low);
}

bool GetXmlIntAttribute(const TiXmlElement* element, const char* name, int& value)
{
  const char* text = element ? element->Attribute(name) : nullptr;
  if (!text) return false;
  bool isNumber = false;
  const int parsed = ParseXmlDecimal(text, &isNumber);
  if (!isNumber) return false;
  // Written only on success, so a caller's preset value survives a missing or unreadable
  // attribute.
  value = parsed;
  return true;
}

// ---- items ----

bool T_SysColorObject::ToXml(CString& out) const
{
  out.AppendFormat(L"<%s Name=\"%s\" GroupId=\"%d\" Index=\"%d\" KeyName=\"%s\">%d</%s>\r\n", L"ColorItem",
                   Escaped(Name), GroupId, Index, Escaped(KeyName), Color, L"ColorItem");
  return true;
}

bool T_SysColorObject::FromXml(const TiXmlElement* element)
{
  if (!element) return false;
  if (const char* text = element->GetText()) Color = ParseXmlDecimal(text);
  return true;
}

bool T_SysFontObject::ToXml(CString& out) const
{
  out.AppendFormat(L"<%s FontName=\"%s\" FontSize=\"%d\" Weight=\"%d\" Italic=\"%d\" Underline=\"%d\" "
                   L"CharSet=\"%d\" FontOutPrecision=\"%d\" GroupId=\"%d\" Index=\"%d\" KeyName=\"%s\"/>\n",
                   L"Font_Item", Escaped(FontName), FontSize, Weight, (int)Italic, (int)Underline, CharSet,
                   FontOutPrecision, GroupId, Index, Escaped(KeyName));
  return true;
}

// ---- scheme ----

CViewFaceCheme::CViewFaceCheme(const CViewFaceCheme& other)
    : m_StrName(other.m_StrName), m_iGroupId(other.m_iGroupId), m_StrKeyName(other.m_StrKeyName),
      m_aColors(other.m_aColors), m_aFonts(other.m_aFonts)
{
}

CViewFaceCheme& CViewFaceCheme::operator=(const CViewFaceCheme& other)
{
  if (this == &other) return *this;
  // Empties this object first, which is why self-assignment has to return above: it would
  // otherwise wipe the source before the copy.
  Reset();
  m_StrName = other.m_StrName;
  m_iGroupId = other.m_iGroupId;
  m_StrKeyName = other.m_StrKeyName;
  m_aColors = other.m_aColors;
  m_aFonts = other.m_aFonts;
  return *this;
}

void CViewFaceCheme::WriteElement(CString& out, const wchar_t* elementName) const
{
  out.AppendFormat(L"<%s Name=\"%s\" GroupId=\"%d\" KeyName=\"%s\" ", elementName, Escaped(m_StrName), m_iGroupId,
                   Escaped(m_StrKeyName));
  if (m_aColors.empty() && m_aFonts.empty())
  {
    out += L"/>\r\n";
    return;
  }
  out += L">\r\n";
  for (const T_SysColorObject& c : m_aColors) c.ToXml(out);
  for (const T_SysFontObject& f : m_aFonts) f.ToXml(out);
  out.AppendFormat(L"</%s>\r\n", elementName);
}

bool CViewFaceCheme::ToXml(CString& out) const
{
  WriteElement(out, L"FaceChemeItem");
  return true;
}

bool CViewFaceCheme::FromXml(const TiXmlElement* element)
{
  if (!element) return false;
  // Adds no items: Index is used as a position in m_aColors, so the kind's rows must be in place
  // beforehand, and each row's Index must equal its position for written colours to return to the
  // same row.
  for (const TiXmlElement* child = element->FirstChildElement("ColorItem"); child;
       child = child->NextSiblingElement("ColorItem"))
  {
    // An index that is missing or not a number names no item: read as 0, a damaged line would overwrite the
    // background.
    int index = -1;
    if (!GetXmlIntAttribute(child, "Index", index)) continue;
    if (index >= 0 && index < GetColorCount()) m_aColors[(size_t)index].FromXml(child);
  }
  return true;
}

bool CViewFaceCheme::SetItemColor(int color, const CString& key)
{
  // Both answers for an unknown key, the item count and -1, fail the range check that follows.
  const int index = GetItemIndex(key, true);
  if (index < 0 || index >= GetColorCount()) return false;
  m_aColors[(size_t)index].Color = color;
  return true;
}

void CViewFaceCheme::SetInfo(const CString& name, int groupId, const CString& keyName)
{
  m_StrName = name;
  m_iGroupId = groupId;
  m_StrKeyName = keyName;
}

void CViewFaceCheme::Reset()
{
  m_StrName.Empty();
  m_StrKeyName.Empty();
  m_iGroupId = 7;
  Clear();
}

void CViewFaceCheme::Clear()
{
  m_aColors.clear();
  m_aFonts.clear();
}

bool CViewFaceCheme::AddColorItem(const CString& name, int index, int color, const CString& keyName)
{
  // The item takes the scheme's kind as it is now, so SetInfo belongs before the rows are added; a
  // later SetInfo leaves their GroupId alone.
  return AddColor(T_SysColorObject(name, index, color, keyName, m_iGroupId));
}

bool CViewFaceCheme::HasColor(const T_SysColorObject& item) const
{
  // Colour counts here, unlike in SetColor: AddColor refuses an exact repeat but appends the same
  // item in another colour as a second entry.
  for (const T_SysColorObject& c : m_aColors)
    if (c.Color == item.Color && SameItem(c, item)) return true;
  return false;
}

bool CViewFaceCheme::AddColor(const T_SysColorObject& item)
{
  if (HasColor(item)) return false;
  m_aColors.push_back(item);
  return true;
}

bool CViewFaceCheme::SetColor(const T_SysColorObject& item)
{
  // Changes the first match only and never adds an item.
  for (T_SysColorObject& c : m_aColors)
    if (SameItem(c, item))
    {
      c.Color = item.Color;
      return true;
    }
  return false;
}

T_SysColorObject CViewFaceCheme::GetColor(int i) const
{
  // The default item carries the colour 0x12345678, by which a caller can tell a bad position.
  if (i < 0 || i >= GetColorCount()) return T_SysColorObject();
  return m_aColors[(size_t)i];
}

T_SysFontObject CViewFaceCheme::GetFont(int i) const
{
  if (i < 0 || i >= GetFontCount()) return T_SysFontObject();
  return m_aFonts[(size_t)i];
}

void CViewFaceCheme::SetColorName(const CString& name, int i)
{
  if (i >= 0 && i < GetColorCount()) m_aColors[(size_t)i].Name = name;
}

bool CViewFaceCheme::SetFontNameSize(const CString& name, int size, int i)
{
  if (i < 0 || i >= GetFontCount()) return false;
  m_aFonts[(size_t)i].FontName = name;
  m_aFonts[(size_t)i].FontSize = size;
  return true;
}
