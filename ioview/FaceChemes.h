#pragma once
// The seven kinds of view face scheme. Each kind fixes its GroupId (0..6), key, display name, item table
// (key, text id, colour in the white, light yellow, dark blue and black palettes) and the four-character
// prefix of its item keys ("EDC_", "ETC_", "EKC_", "EQC_", "EFC_", "ESC_", "EVC_").
//
// Item lookup (GetItemIndex): an item matches when the key equals its key (prefixed unless plainKey)
// ignoring case, or begins with it (case respected); items whose key begins another item's key are tried
// after it ("Volume2" before "Volume", "ChangeVolume" before "Change", "GuideLine10".."16" before
// "GuideLine1"), so the longest key wins. No match gives the kind's item count.
//
// Runs on the UI thread.

#include "ioview/ViewFaceCheme.h"
#include "platform/core/WinTypes.h"

enum E_FaceChemeKind : int
{
  EFCKConventional = 0,
  EFCKText = 1,
  EFCKKLine = 2,
  EFCKCommodityQuotations = 3,
  EFCKFlash = 4,
  EFCKTimeScprice = 5,
  EFCKVolumePm = 6,
  EFCKCount = 7,
  EFCKNone = 7,
};

// One row of a kind's item table.
struct T_FaceChemeRow
{
  const wchar_t* Key;
  UINT TextId;
  const wchar_t* DefaultText;  // the text of TextId in the program's own strings
  int GuideLine;               // 1..16: the display name is TextId's text followed by this number
  int Colors[4];               // white, light yellow, dark blue, black
};

// A kind's table and names.
struct T_FaceChemeKindInfo
{
  int Kind;
  const wchar_t* KeyName;
  const wchar_t* Prefix;
  UINT NameTextId;
  const wchar_t* DefaultName;
  const T_FaceChemeRow* Rows;
  int RowCount;
};

// The table of a kind 0..6; null otherwise.
const T_FaceChemeKindInfo* GetFaceChemeKindInfo(int kind);
// Item count of a kind (14, 13, 29, 29, 13, 2, 9), 0 outside 0..6.
int GetFaceChemeKindItemCount(int kind);
// Registers the default texts of every scheme, palette and effect-range text id with the program's
// strings (once per process).
void RegisterFaceChemeTexts();
// The display name of a text id, through the language table.
CString LoadFaceChemeText(UINT id);

// The behaviour every kind shares, driven by its table.
template <class Derived, int Kind>
class CFaceChemeOfKind : public CViewFaceCheme
{
public:
  CFaceChemeOfKind() { InitInfo(); }

  void InitWhiteCheme() override { Fill(0); }
  void InitLightYellowCheme() override { Fill(1); }
  void InitDarkBlueCheme() override { Fill(2); }
  void InitBlackCheme() override { Fill(3); }
  CViewFaceCheme* Clone() const override { return new Derived(); }
  int GetItemIndex(const CString& key, bool plainKey) const override;
  void OnLanguageChanged() override;

private:
  void InitInfo();
  void Fill(int palette);
};

class CConventionalFaceCheme : public CFaceChemeOfKind<CConventionalFaceCheme, EFCKConventional>
{
};
class CTextFaceCheme : public CFaceChemeOfKind<CTextFaceCheme, EFCKText>
{
};
class CKLineFaceCheme : public CFaceChemeOfKind<CKLineFaceCheme, EFCKKLine>
{
};
class CCommodityQuotationsFaceCheme
    : public CFaceChemeOfKind<CCommodityQuotationsFaceCheme, EFCKCommodityQuotations>
{
};
class CFlashFaceCheme : public CFaceChemeOfKind<CFlashFaceCheme, EFCKFlash>
{
};
class CTimeScpriceFaceCheme : public CFaceChemeOfKind<CTimeScpriceFaceCheme, EFCKTimeScprice>
{
};
class CVolumePmFaceCheme : public CFaceChemeOfKind<CVolumePmFaceCheme, EFCKVolumePm>
{
};

// A new scheme of a kind 0..6 (white colours, caller owns it); null otherwise.
CViewFaceCheme* CreateFaceCheme(int kind);

// ---- shared implementation ----
namespace face_cheme_detail {
CString RowName(const T_FaceChemeRow& row);
int LookupItem(const T_FaceChemeKindInfo& info, const CString& key, bool plainKey);
}  // namespace face_cheme_detail

template <class Derived, int Kind>
void CFaceChemeOfKind<Derived, Kind>::InitInfo()
{
  RegisterFaceChemeTexts();
  const T_FaceChemeKindInfo* info = GetFaceChemeKindInfo(Kind);
  SetInfo(LoadFaceChemeText(info->NameTextId), Kind, info->KeyName);
}

template <class Derived, int Kind>
void CFaceChemeOfKind<Derived, Kind>::Fill(int palette)
{
  Clear();
  const T_FaceChemeKindInfo* info = GetFaceChemeKindInfo(Kind);
  for (int i = 0; i < info->RowCount; ++i)
    AddColorItem(face_cheme_detail::RowName(info->Rows[i]), i, info->Rows[i].Colors[palette], info->Rows[i].Key);
}

template <class Derived, int Kind>
int CFaceChemeOfKind<Derived, Kind>::GetItemIndex(const CString& key, bool plainKey) const
{
  return face_cheme_detail::LookupItem(*GetFaceChemeKindInfo(Kind), key, plainKey);
}

template <class Derived, int Kind>
void CFaceChemeOfKind<Derived, Kind>::OnLanguageChanged()
{
  const T_FaceChemeKindInfo* info = GetFaceChemeKindInfo(Kind);
  m_StrName = LoadFaceChemeText(info->NameTextId);
  for (int i = 0; i < info->RowCount && i < GetColorCount(); ++i)
    SetColorName(face_cheme_detail::RowName(info->Rows[i]), i);
}
