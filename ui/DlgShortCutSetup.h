#pragma once
// CDlgShortCutSetup: "快捷键与屏幕对应关系设置", the modal dialog that binds the function keys F2..F6 and F9..F11
// to pages. Every key has a drop-down list of the pages offered (the user's own pages, then the system pages,
// both as far as they allow a shortcut key), shown in reverse order with "不选择屏幕" last. OK stores each
// key in the shortcut store (page name, "1", key code; or an empty name and "0" for "不选择屏幕") and saves
// the store; Cancel stores nothing.
//
// Runs on the UI thread.

#include <vector>

#include "controls/DialogEx.h"
#include "ioview/CfmManager.h"
#include "platform/core/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Static.h"

class CDlgShortCutSetup : public CDialogEx
{
public:
  enum
  {
    IDD = 680,
  };
  static constexpr int KKeyCount = 8;
  // One key of the dialog: its label, its list's id and its virtual-key code.
  struct T_KeyRow
  {
    const wchar_t* m_pszLabel;
    UINT m_nListId;
    int m_iKeyCode;
  };
  static const T_KeyRow& GetKeyRow(int index);
  // The text of the entry that binds no page.
  static CString GetNoneText();

  explicit CDlgShortCutSetup(CWnd* pParent = nullptr);
  ~CDlgShortCutSetup() override;

  BOOL OnInitDialog() override;
  void OnOK() override;

  CComboBox& GetList(int index) { return m_aLists[index]; }
  // The position of "不选择屏幕" in every list (-1 before the lists are filled).
  int GetNoneIndex() const { return m_iNoneIndex; }

private:
  void FillLists();
  void SelectStoredPages();

  CStatic m_aLabels[KKeyCount];
  CComboBox m_aLists[KKeyCount];
  CButton m_Ok;
  CButton m_Cancel;
  std::vector<T_CfmFileInfo> m_aCfms;  // the pages offered, in list order
  int m_iNoneIndex = -1;
};
