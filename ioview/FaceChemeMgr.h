#pragma once
// CFaceChemeMgr: the five palettes (0 custom "FaceCheme_DefineSel", 1 white, 2 light yellow, 3 dark blue,
// 4 black; position = GroupId) and the current one. A built-in palette is given its default colours once,
// when it is first chosen (1..4 are filled at construction); the custom palette is refilled only by
// ResetCustomPalette. The shipped colours of the built-in palettes come from "ClrSysDefault.xml" in the
// shared configuration folder (FaceChemeGroups > FaceCheme_Group[GroupId 1..4] > FaceChemeItem[GroupId] >
// ColorItem[Index]); a missing file keeps the built-in colours.
//
// XML written by ToXml: <FaceChemeGroups FaceEffectRange="r">\r\n the palettes </FaceChemeGroups>\r\n
//
// One manager per process (Instance), made on first use. Runs on the UI thread.

#include <memory>
#include <vector>

#include "ioview/FaceChemeGroup.h"

class CFaceChemeMgr
{
public:
  enum
  {
    KPaletteCustom = 0,
    KPaletteWhite = 1,
    KPaletteLightYellow = 2,
    KPaletteDarkBlue = 3,
    KPaletteBlack = 4,
    KPaletteCount = 5,
    KPalettesReleased = 5,
  };

  static CFaceChemeMgr* Instance();

  // The five palettes, the white one current, then the defaults file.
  CFaceChemeMgr();
  virtual ~CFaceChemeMgr();
  CFaceChemeMgr(const CFaceChemeMgr&) = delete;
  CFaceChemeMgr& operator=(const CFaceChemeMgr&) = delete;

  int GetGroupCount() const { return (int)m_aGroups.size(); }
  CFaceChemeGroup* GetGroupAt(int position) const;
  CFaceChemeGroup* FindGroup(int groupId) const;
  // Makes palette p current, filling a built-in one that was never filled; 5 releases every palette.
  void SetCurPalette(int p);
  int GetCurPalette() const { return m_iCurPalette; }
  // The current palette (palette 1 made current first when there is none); null without palettes.
  CFaceChemeGroup* GetCurGroup();
  void ResetCustomPalette();
  void OnLanguageChanged();
  // The defaults file; false when it cannot be read (the palettes keep their colours).
  bool LoadDefaultPalettes();
  bool FromXml(const TiXmlElement* root);
  bool ToXml(CString& out) const;
  int GetFaceEffectRange() const { return m_iFaceEffectRange; }
  void SetFaceEffectRange(int range) { m_iFaceEffectRange = range; }
  // Makes palette a copy of the current one and returns it.
  CFaceChemeGroup* CopyCurPaletteTo(CFaceChemeGroup* palette);

private:
  static void FillBuiltIn(CFaceChemeGroup& group, int position);

  std::vector<std::unique_ptr<CFaceChemeGroup>> m_aGroups;
  int m_iCurPalette = KPaletteWhite;
  CFaceChemeGroup* m_pCurGroup = nullptr;  // one of m_aGroups
  int m_iFaceEffectRange = 0;
};
