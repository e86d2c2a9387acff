#pragma once
// CDlgNotePad: the one modeless window of the investment diary (mode 1) and the information mines (mode 0) of
// the active view's merchandise. It follows the active view on the idle update, lists the diary entries (or
// the mine titles) in list box 1048 and shows one entry's whole text in a read-only pane in the list's place.
// Five buttons along the top switch between list and text, write, modify, delete and clear entries; the
// entries live in the program's diary store (SetNotePadDiary), one entry is edited in CDlgNewNote.
//
// Mine times are readings of the exchange clock: they are shown and filtered by their own fields, never
// through the machine's time zone. Diary dates are moments and are shown in local time.
//
// ShowNotePadDialog opens the window (created at the first call, kept until the program ends) or re-targets
// it. UI thread only: window messages, the idle notice and the hub's listener calls.

#include <map>
#include <vector>

#include "common/UiNotifyCenter.h"
#include "controls/DialogEx.h"
#include "features/userdata/UserNoteMap.h"
#include "hub/LandMineStruct.h"
#include "hub/ViewDataListner.h"
#include "model/GmtTime.h"
#include "platform/core/Array.h"
#include "platform/gui/Button.h"
#include "platform/gui/Font.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/RichEditCtrl.h"
#include "platform/gui/Static.h"

class CIoViewBase;
class CMerch;
class CViewData;

class CDlgNotePad : public CDialogEx, public CViewDataListner, public IUiNotifyMsg
{
public:
  enum
  {
    IDD = 508,
    IDC_LIST = 1048,
    IDC_BAND_LINE = 1338,
    IDC_HEADER = 1339,
    IDC_SWITCH = 1129,
    IDC_WRITE = 1130,
    IDC_MODIFY = 1135,
    IDC_DELETE = 1029,
    IDC_CLEAR = 1030,
  };
  // Messages the window posts to itself.
  enum
  {
    UM_REFRESH = 1315,   // rebuild list and caption
    UM_REALIGN = 1316,   // the active view's kind asks for the other mine flavour
    UM_LANDMINE = 1384,  // the hub has new mine data of the window's merchandise
    UM_IGNORED = 1385,
  };
  static constexpr int KMinTrackWidth = 400;
  static constexpr int KMinTrackHeight = 300;

  CDlgNotePad();
  ~CDlgNotePad() override;

  BOOL OnInitDialog() override;
  void OnOK() override {}  // Enter does nothing
  void OnCancel() override { CloseNotePad(); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // mode 1 diary, 0 mines; time: the day (diary) or the moment (mines) to select; view: the view whose kind
  // picks the mine flavour, null: the active view.
  void SetMode(int iMode, const CGmtTime* pTime, CIoViewBase* pView);

  // IUiNotifyMsg
  bool OnLanguageChanged() override;
  // CViewDataListner: the mines of the hub's answers.
  bool IsAttendLandMine() override { return true; }
  void OnLandMineAnswer(int commId, const CMmiNewsBase* answer, CMerch* merch) override;

  // The button handlers (also the context menu's commands).
  void OnSwitch();
  void OnWrite();
  void OnModify();
  void OnDelete();
  void OnClear();

  // State, read by tests.
  int GetMode() const { return m_iMode; }
  bool IsDated() const { return m_iDated != 0; }
  const CGmtTime& GetMineDay() const { return m_MineDay; }
  int GetMarketId() const { return m_iMarketId; }
  const CString& GetCode() const { return m_StrCode; }
  const std::vector<T_UserNoteInfo>& GetNotes() const { return m_aNotes; }
  const CArray<T_LandMineTitle>& GetMineTitles() const { return m_aMineTitles; }
  bool IsTextShown() const;
  bool CanWrite() const { return m_bWriteEnabled != 0; }

  // A diary list line: "2026.12.14 09:30:00 [星期一 晴]  title" (date in local time).
  static CString NoteLineText(const T_UserNoteInfo& note);
  // A mine title line: "time  title (lengthB)", the time by the update time's own fields (dated: its date,
  // real-time: its time of day).
  static CString MineLineText(const T_LandMineTitle& title, bool bDated);

  CListBox m_List;
  CRichEditCtrl m_Text;
  CStatic m_Header;
  CStatic m_BandLine;
  CButton m_Buttons[5];  // in the order of KButtonIds

  static const int KButtonIds[5];

private:
  void CloseNotePad();
  void Layout();
  void FollowActiveView(bool bPost);
  void Refresh();
  void RebuildNoteList();
  void RebuildMineList();
  void BuildMineTitles();
  void SetCaption();
  void UpdateButtons();
  void ShowList();
  void ShowNoteText(T_UserNoteInfo& note, bool bLoad);
  void ShowMineText(const T_LandMineTitle& title);
  void ShowPane();
  T_UserNoteInfo* SelectedNote();
  void ReloadNotes();
  void RequestMineTitles();
  void RequestMineText(const T_LandMineTitle& title);
  void OnMinesChanged();
  void OnRealign();
  void OnContextMenu(CPoint pt);
  bool ActiveViewKindDiffers(CIoViewBase* view) const;
  int ReplaceLine(int index, const CString& text, DWORD_PTR data);

  CViewData* Hub() const;
  CUserNoteMap* Diary() const;

  int m_iMarketId = 0;
  CString m_StrCode;
  CMerch* m_pMerch = nullptr;
  CRect m_BandRect;
  CArray<int> m_aButtonIds;
  int m_iMode = 1;
  std::vector<T_UserNoteInfo> m_aNotes;
  std::multimap<CString, T_LandMineTitle> m_mapMines;  // the copy of the merchandise's mines
  CArray<T_LandMineTitle> m_aMineTitles;               // line i shows element i
  int m_iDated = 1;
  CGmtTime m_MineDay;
  CFont m_TextFont;
  int m_bWriteEnabled = 0;
  bool m_bListening = false;
};

// The diary the window writes into (the program's, installed with the frame); null: none.
void SetNotePadDiary(CUserNoteMap* diary);
// Opens or re-targets the one window: mode 1 the diary, 0 the information mines; pTime and pView as SetMode.
// Returns what showing the window returned.
int ShowNotePadDialog(int iMode, const CGmtTime* pTime, CIoViewBase* pView);
// The one window object (null before the first ShowNotePadDialog).
CDlgNotePad* GetNotePadDialog();
// Destroys the window (the object stays); the frame calls it before its own window goes.
void CloseNotePadDialog();
