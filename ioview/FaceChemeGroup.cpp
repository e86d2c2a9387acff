#include "ioview/FaceChemeGroup.h"

#include <tinyxml.h>

#include "common/XmlEnvelope.h"

int GetFaceChemeKindOfKey(const CString& key)
{
  if (key.IsEmpty()) return EFCKNone;
  static const struct
  {
    const wchar_t* prefix;
    int kind;
  } kOrder[] = {{L"ETC_", EFCKText},   {L"EKC_", EFCKKLine},       {L"EQC_", EFCKCommodityQuotations},
                {L"EFC_", EFCKFlash},  {L"ESC_", EFCKTimeScprice}, {L"EVC_", EFCKVolumePm},
                {L"EDC_", EFCKConventional}};
  for (const auto& entry : kOrder)
    if (key.Find(entry.prefix) >= 0) return entry.kind;
  return EFCKNone;
}

int GetFaceChemeItemOrdinal(const T_SysColorObject& item)
{
  int ordinal = item.Index;
  for (int kind = 0; kind < item.GroupId && kind < EFCKCount; ++kind) ordinal += GetFaceChemeKindItemCount(kind);
  return ordinal;
}

CFaceChemeGroup::CFaceChemeGroup()
{
  for (int kind = 0; kind < EFCKCount; ++kind) m_aSchemes.emplace_back(CreateFaceCheme(kind));
}

CFaceChemeGroup::CFaceChemeGroup(const CFaceChemeGroup& other) : CViewFaceCheme() { *this = other; }

CFaceChemeGroup& CFaceChemeGroup::operator=(const CFaceChemeGroup& other)
{
  if (this == &other) return *this;
  ReleaseSchemes();
  SetInfo(other.m_StrName, other.m_iGroupId, other.m_StrKeyName);
  m_bFilled = other.m_bFilled;
  for (const auto& scheme : other.m_aSchemes)
  {
    std::unique_ptr<CViewFaceCheme> copy(scheme->Clone());
    if (!copy) continue;
    *copy = *scheme;
    m_aSchemes.push_back(std::move(copy));
  }
  return *this;
}

CFaceChemeGroup::~CFaceChemeGroup() { ReleaseSchemes(); }

void CFaceChemeGroup::ReleaseSchemes()
{
  m_bFilled = false;
  m_aSchemes.clear();
  Clear();
}

bool CFaceChemeGroup::ToXml(CString& out) const
{
  const wchar_t* name = L"FaceCheme_Group";
  out.AppendFormat(L"<%s Name=\"%s\" GroupId=\"%d\" KeyName=\"%s\"", name, EscapeXmlText(m_StrName), m_iGroupId,
                   EscapeXmlText(m_StrKeyName));
  if (m_aSchemes.empty() && m_aFonts.empty())
  {
    out += L"/>\r\n";
    return true;
  }
  out += L">\r\n";
  for (const auto& scheme : m_aSchemes) scheme->ToXml(out);
  if (!m_aFonts.empty())
  {
    out += L"<Font_Grop>\r\n";
    for (const T_SysFontObject& f : m_aFonts) f.ToXml(out);
    out += L"</Font_Grop>\r\n";
  }
  out.AppendFormat(L"</%s>\r\n", name);
  return true;
}

bool CFaceChemeGroup::FromXml(const TiXmlElement* element)
{
  if (!element) return false;
  for (const TiXmlElement* child = element->FirstChildElement("FaceChemeItem"); child;
       child = child->NextSiblingElement("FaceChemeItem"))
  {
    int kind = -1;
    if (!GetXmlIntAttribute(child, "GroupId", kind)) continue;
    if (kind >= 0 && kind < GetSchemeCount()) m_aSchemes[(size_t)kind]->FromXml(child);
  }
  return true;
}

template <class Op>
void CFaceChemeGroup::ForEachScheme(Op op)
{
  for (auto& scheme : m_aSchemes) op(*scheme);
}

void CFaceChemeGroup::AfterPaletteOperation()
{
  if (HasAllSchemes()) m_bFilled = true;
}

void CFaceChemeGroup::InitWhiteCheme()
{
  ForEachScheme([](CViewFaceCheme& s) { s.InitWhiteCheme(); });
  AfterPaletteOperation();
}

void CFaceChemeGroup::InitLightYellowCheme()
{
  ForEachScheme([](CViewFaceCheme& s) { s.InitLightYellowCheme(); });
  AfterPaletteOperation();
}

void CFaceChemeGroup::InitDarkBlueCheme()
{
  ForEachScheme([](CViewFaceCheme& s) { s.InitDarkBlueCheme(); });
  AfterPaletteOperation();
}

void CFaceChemeGroup::InitBlackCheme()
{
  ForEachScheme([](CViewFaceCheme& s) { s.InitBlackCheme(); });
  AfterPaletteOperation();
}

int CFaceChemeGroup::GetItemIndex(const CString& key, bool plainKey) const
{
  const CViewFaceCheme* scheme = FindScheme(GetFaceChemeKindOfKey(key));
  if (!scheme) return -1;
  const int index = scheme->GetItemIndex(key, plainKey);
  return index >= 0 && index < scheme->GetColorCount() ? index : -1;
}

bool CFaceChemeGroup::SetItemColor(int color, const CString& key)
{
  ForEachScheme([&](CViewFaceCheme& s) { s.SetItemColor(color, key); });
  return true;
}

void CFaceChemeGroup::OnLanguageChanged()
{
  ForEachScheme([](CViewFaceCheme& s) { s.OnLanguageChanged(); });
}

CViewFaceCheme* CFaceChemeGroup::GetSchemeAt(int position) const
{
  return position >= 0 && position < GetSchemeCount() ? m_aSchemes[(size_t)position].get() : nullptr;
}

CViewFaceCheme* CFaceChemeGroup::FindScheme(int kind) const
{
  for (const auto& scheme : m_aSchemes)
    if (scheme->GetGroupId() == kind) return scheme.get();
  return nullptr;
}

bool CFaceChemeGroup::SetColor(const T_SysColorObject& item)
{
  CViewFaceCheme* scheme = FindScheme(item.GroupId);
  return scheme && scheme->SetColor(item);
}

T_SysColorObject CFaceChemeGroup::GetColorByKey(const CString& key, bool plainKey) const
{
  const int kind = GetFaceChemeKindOfKey(key);
  if (kind < 0 || kind >= EFCKCount) return T_SysColorObject();
  const CViewFaceCheme* scheme = FindScheme(kind);
  if (!scheme) return T_SysColorObject();
  const int index = scheme->GetItemIndex(key, plainKey);
  if (index >= 0 && index < scheme->GetColorCount()) return scheme->GetColor(index);
  T_SysColorObject missing;
  missing.GroupId = kind;
  missing.Index = scheme->GetColorCount();
  return missing;
}
