/*
 * Supplies the page dialogs with their list rows and fills the placeholder in their texts.
 */
#include "ui/PageDialogRows.h"

#include "ioview/CfmManager.h"
#include "ui/PageDialogLayouts.h"

void AddPageRows(const CCfmManager& manager, const std::function<void(const CString&, int)>& addRow)
{
  CCfmInfoMap own, system;
  manager.GetUserOwnCfms(own);
  manager.GetSystemCfms(system);
  for (const CCfmInfoMap* map : {&own, &system})
    for (const auto& [name, info] : *map)
      if (!info.m_bSecret) addRow(info.m_strName, info.m_bSystemPage ? KPageRowSystem : KPageRowOwn);
}

CString FormatPageText(const CString& StrFormat, const CString& StrValue)
{
  CString text = StrFormat;
  const int at = text.Find(L"%s");
  // Only the first "%s" is replaced: "Delete %s?" with "a%s" gives "Delete a%s?".
  if (at >= 0) text = text.Left(at) + StrValue + text.Mid(at + 2);
  return text;
}
