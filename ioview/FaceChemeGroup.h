#pragma once
// CFaceChemeGroup: a palette, one scheme of each of the seven kinds (list position = kind), itself a
// CViewFaceCheme whose own item lists stay empty. Item operations go to the scheme that a key's prefix
// names ("ETC_", "EKC_", "EQC_", "EFC_", "ESC_", "EVC_", "EDC_", searched in this order at any position).
//
// XML: <FaceCheme_Group Name="…" GroupId="p" KeyName="…">\r\n  the schemes' FaceChemeItem elements
//      </FaceCheme_Group>\r\n    (or "/>\r\n" without schemes and font items)
//
// Runs on the UI thread.

#include <memory>
#include <vector>

#include "ioview/FaceChemes.h"

// Kind 0..6 of the first prefix found in key (see above); 7 for none or an empty key.
int GetFaceChemeKindOfKey(const CString& key);
// Position of a colour item among the items of all seven kinds taken in kind order.
int GetFaceChemeItemOrdinal(const T_SysColorObject& item);

class CFaceChemeGroup : public CViewFaceCheme
{
public:
  // Seven schemes with the white colours, not filled.
  CFaceChemeGroup();
  CFaceChemeGroup(const CFaceChemeGroup& other);
  CFaceChemeGroup& operator=(const CFaceChemeGroup& other);
  ~CFaceChemeGroup() override;

  bool ToXml(CString& out) const override;
  bool FromXml(const TiXmlElement* element) override;
  void InitWhiteCheme() override;
  void InitLightYellowCheme() override;
  void InitDarkBlueCheme() override;
  void InitBlackCheme() override;
  CViewFaceCheme* Clone() const override { return new CFaceChemeGroup(); }
  // Index within the scheme of the key's kind; -1 when there is none.
  int GetItemIndex(const CString& key, bool plainKey) const override;
  // Every scheme that has an item with that plain key takes the colour; true.
  bool SetItemColor(int color, const CString& key) override;
  void OnLanguageChanged() override;

  CViewFaceCheme* GetSchemeAt(int position) const;
  CViewFaceCheme* FindScheme(int kind) const;
  CViewFaceCheme* GetTextScheme() const { return FindScheme(EFCKText); }
  CViewFaceCheme* GetKLineScheme() const { return FindScheme(EFCKKLine); }
  CViewFaceCheme* GetCommodityQuotationsScheme() const { return FindScheme(EFCKCommodityQuotations); }
  CViewFaceCheme* GetFlashScheme() const { return FindScheme(EFCKFlash); }
  CViewFaceCheme* GetTimeScpriceScheme() const { return FindScheme(EFCKTimeScprice); }
  CViewFaceCheme* GetVolumePmScheme() const { return FindScheme(EFCKVolumePm); }
  bool HasAllSchemes() const { return m_aSchemes.size() == EFCKCount; }
  int GetSchemeCount() const { return (int)m_aSchemes.size(); }
  bool IsFilled() const { return m_bFilled; }
  bool SetColor(const T_SysColorObject& item);
  // The item of a prefixed (or plain) key: a copy; a default item when the key names no kind, and a
  // default item of that kind with Index = the scheme's item count when the scheme has no such item.
  T_SysColorObject GetColorByKey(const CString& key, bool plainKey) const;

  // Deletes the schemes, clears the own items, not filled.
  void ReleaseSchemes();

private:
  template <class Op>
  void ForEachScheme(Op op);
  void AfterPaletteOperation();

  std::vector<std::unique_ptr<CViewFaceCheme>> m_aSchemes;
  bool m_bFilled = false;
};
