#pragma once
// CTBWndColorSetting: the program-wide store of tool bar colours, one instance g_TBWndColorSetting. It
// keeps per colour set key the defaults the bars and buttons register and the user's colours, which the
// file "TBWndColor.xml" in the shared configuration folder keeps across runs (only user maps are
// written). The marker "TBWnd配色" in the working directory switches the user colour configuration on.
//
// Colour set key: bits 28-31 the bar's colour set id, bits 24-27 the level, bits 0-23 the group or button
// id (see CTBWndBase::MakeColorSetKey).
//
// UI thread only.

#include <map>

#include "controls/toolbar/TBWndButton.h"

class CTBWndColorSetting
{
public:
  CTBWndColorSetting();

  // The first registration of a key or an item wins.
  void RegisterDefault(int nKey, const CTBColorMap& map);
  void SetUser(int nKey, const CTBColorMap& map);
  // The user map, else (with bUseDefault) the default; FALSE and the map unchanged when neither exists.
  BOOL Get(int nKey, CTBColorMap& map, BOOL bUseDefault) const;
  void RemoveUser(int nKey);
  // Drops every user map of the colour set.
  void ClearUserSet(int nSetId);
  BOOL IsUserConfigEnabled() const { return m_bEnableUserConfig; }
  // The user ends the colour editing; the next Load enables it again while the marker exists.
  void SetUserConfigEnabled(BOOL bEnable) { m_bEnableUserConfig = bEnable; }

  // Reads the user maps of one colour set from the file; TRUE when at least one item was stored. The
  // enable flag is the marker's presence afterwards, whatever the file says.
  BOOL Load(int nSetId);
  BOOL Save();

  // The file's path: the shared configuration folder (made when missing) and the file name, or the file
  // name alone when the folder cannot be made.
  CString GetFilePath() const;

  // Tests: the user and default tables.
  const std::map<int, CTBColorMap>& UserMaps() const { return m_mapUser; }
  void ResetForTest();

private:
  CString m_strFileName;
  BOOL m_bEnableUserConfig = FALSE;
  std::map<int, CTBColorMap> m_mapUser;
  std::map<int, CTBColorMap> m_mapDefault;
};

extern CTBWndColorSetting g_TBWndColorSetting;
