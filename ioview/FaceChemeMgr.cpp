/*
 * Builds the five palettes in position order, fills the built-in ones and then lays the colours of
 * the defaults file over them. m_aGroups owns the palettes and m_pCurGroup points into it, so
 * SetCurPalette changes the two together. Users reach the current palette through GetCurGroup,
 * which makes white current if none is. Releasing the palettes is final: afterwards the lookups
 * return null, and FromXml and ToXml return false.
 */
#include "ioview/FaceChemeMgr.h"

#include <tinyxml.h>

#include "common/PathTable.h"
#include "common/XmlEnvelope.h"

namespace {

struct T_PaletteName
{
  const wchar_t* KeyName;
  UINT TextId;
};
// Indexed by palette position, so the row order must follow the KPalette values. The text ids are
// among those RegisterFaceChemeTexts registers, which is why the constructor calls it first.
const T_PaletteName kPalettes[CFaceChemeMgr::KPaletteCount] = {
    {L"FaceCheme_DefineSel", 51528}, {L"FaceCheme_White", 51524},  {L"FaceCheme_LightYellow", 51525},
    {L"FaceCheme_DarkBlue", 51526},  {L"FaceCheme_Black", 51527},
};

}  // namespace

CFaceChemeMgr* CFaceChemeMgr::Instance()
{
  static CFaceChemeMgr manager;
  return &manager;
}

CFaceChemeMgr::CFaceChemeMgr()
{
  RegisterFaceChemeTexts();
  for (int p = 0; p < KPaletteCount; ++p)
  {
    auto group = std::make_unique<CFaceChemeGroup>();
    group->SetInfo(LoadFaceChemeText(kPalettes[p].TextId), p, kPalettes[p].KeyName);
    if (p != KPaletteCustom) FillBuiltIn(*group, p);
    m_aGroups.push_back(std::move(group));
  }
  m_pCurGroup = m_aGroups[KPaletteWhite].get();
  // Runs last because the file's colours replace those FillBuiltIn has just set.
  LoadDefaultPalettes();
}

CFaceChemeMgr::~CFaceChemeMgr() { SetCurPalette(KPalettesReleased); }

void CFaceChemeMgr::FillBuiltIn(CFaceChemeGroup& group, int position)
{
  switch (position)
  {
    case KPaletteWhite: group.InitWhiteCheme(); break;
    case KPaletteLightYellow: group.InitLightYellowCheme(); break;
    case KPaletteDarkBlue: group.InitDarkBlueCheme(); break;
    case KPaletteBlack: group.InitBlackCheme(); break;
    default: break;
  }
}

CFaceChemeGroup* CFaceChemeMgr::GetGroupAt(int position) const
{
  return position >= 0 && position < GetGroupCount() ? m_aGroups[(size_t)position].get() : nullptr;
}

CFaceChemeGroup* CFaceChemeMgr::FindGroup(int groupId) const
{
  for (const auto& group : m_aGroups)
    if (group->GetGroupId() == groupId) return group.get();
  return nullptr;
}

void CFaceChemeMgr::SetCurPalette(int p)
{
  if (p == m_iCurPalette) return;
  m_iCurPalette = p;
  if (p == KPalettesReleased)
  {
    m_iFaceEffectRange = 0;
    // Cleared before the groups are destroyed, so that no pointer into m_aGroups outlives them.
    m_pCurGroup = nullptr;
    m_aGroups.clear();
    return;
  }
  if (p < 0 || p > KPaletteBlack) return;
  for (const auto& group : m_aGroups)
    if (group->GetGroupId() == p)
    {
      if (p != KPaletteCustom && !group->IsFilled()) FillBuiltIn(*group, p);
      m_pCurGroup = group.get();
    }
}

CFaceChemeGroup* CFaceChemeMgr::GetCurGroup()
{
  if (!m_pCurGroup && !m_aGroups.empty())
  {
    // SetCurPalette returns at once when the number is already current, so the stored number is
    // moved off 1 first; otherwise m_pCurGroup would stay null.
    m_iCurPalette = -1;
    SetCurPalette(KPaletteWhite);
  }
  return m_pCurGroup;
}

void CFaceChemeMgr::ResetCustomPalette()
{
  CFaceChemeGroup* custom = FindGroup(KPaletteCustom);
  if (!custom) return;
  if (!m_pCurGroup)
  {
    custom->InitWhiteCheme();
    return;
  }
  // While the custom palette itself is current nothing is refilled, and the user's colours stay.
  if (m_iCurPalette >= KPaletteWhite && m_iCurPalette <= KPaletteBlack) FillBuiltIn(*custom, m_iCurPalette);
}

void CFaceChemeMgr::OnLanguageChanged()
{
  for (const auto& group : m_aGroups)
  {
    group->OnLanguageChanged();
    const int p = group->GetGroupId();
    // SetInfo takes name, id and key together, so id and key are passed back unchanged and only
    // the name is new.
    if (p >= 0 && p < KPaletteCount) group->SetInfo(LoadFaceChemeText(kPalettes[p].TextId), p, group->GetKeyName());
  }
}

bool CFaceChemeMgr::LoadDefaultPalettes()
{
  TiXmlDocument doc;
  const CString path(GetClrSysDefaultXmlPath());
  if (!LoadXmlFileW(doc, path.GetString(), TIXML_ENCODING_UTF8)) return false;
  const TiXmlElement* root = doc.RootElement();
  if (!root) return false;
  FromXml(root);
  return true;
}

bool CFaceChemeMgr::FromXml(const TiXmlElement* root)
{
  if (!root || m_aGroups.empty()) return false;
  const TiXmlElement* groups = root->FirstChildElement("FaceChemeGroups");
  if (!groups) return false;
  for (const TiXmlElement* child = groups->FirstChildElement("FaceCheme_Group"); child;
       child = child->NextSiblingElement("FaceCheme_Group"))
  {
    int position = -1;
    // A group without a usable GroupId is skipped, as are 0 and 5: with five palettes the accepted
    // positions are 1 to 4.
    if (!GetXmlIntAttribute(child, "GroupId", position)) continue;
    // The custom palette (0) follows the user's colours, never the shipped ones.
    if (position >= 1 && position < GetGroupCount()) m_aGroups[(size_t)position]->FromXml(child);
  }
  return true;
}

bool CFaceChemeMgr::ToXml(CString& out) const
{
  if (m_aGroups.empty()) return false;
  out.AppendFormat(L"<FaceChemeGroups FaceEffectRange=\"%d\">\r\n", m_iFaceEffectRange);
  for (const auto& group : m_aGroups) group->ToXml(out);
  out += L"</FaceChemeGroups>\r\n";
  return true;
}

CFaceChemeGroup* CFaceChemeMgr::CopyCurPaletteTo(CFaceChemeGroup* palette)
{
  CFaceChemeGroup* current = GetCurGroup();
  if (palette && current) *palette = *current;
  return palette;
}
