#pragma once
// CDlgWspName: names a workspace file to create or to save under (resource 175). It lists the user's
// workspaces (hidden "100." ones kept aside, not listed), checks the typed name and may delete listed
// workspace files other than the current one. It never writes a file: the command that opened it writes
// the workspace to the target path, or to the user's folder + name + ".wsp" when the target is empty.
//
// A typed name becomes a file name in the user's workspace folder, so besides the reserved words it may
// hold no "/", "\" or control character and may not begin with ".".
//
// Runs on the UI thread.

#include <vector>

#include "common/WspFileInfo.h"
#include "platform/core/Array.h"
#include "controls/DialogEx.h"
#include "controls/ListBoxEx.h"
#include "platform/core/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/RichEditCtrl.h"
#include "platform/gui/Static.h"

class CDlgWspName : public CDialogEx
{
public:
  enum
  {
    IDD = 175,
    IDC_NAME = 1097,
    IDC_LIST = 1100,
    IDC_DELETE = 1029,
    IDC_NAME_LABEL = 1632,
    IDC_LIST_LABEL = 1631,
  };
  // The longest name accepted, in characters.
  static constexpr int kMaxNameLength = 20;

  explicit CDlgWspName(CWnd* pParent = nullptr);
  ~CDlgWspName() override;

  // What the dialog shows: the application's workspace list in its order, the current workspace's path and
  // the application's name (the message boxes' caption). Set before it opens.
  void SetWorkspaces(const CArray<T_WspFileInfo, T_WspFileInfo&>& list, const CString& StrCurWsp,
                     const CString& StrAppName);
  // The refusal message of a trimmed name, empty when the name may be used (the listed names are checked
  // by OnOK afterwards).
  CString CheckName(const CString& StrName) const;

  CListBoxEx& GetList() { return m_List; }
  CRichEditCtrl& GetNameEdit() { return m_Edit; }
  CButton& GetDeleteButton() { return m_BtnDelete; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Results and settings, as the commands read and set them.
  CString m_StrName;                    // the name typed or chosen
  CString m_StrTargetPath;              // the existing workspace the user agreed to overwrite, or empty
  bool m_bDeleted = false;              // a workspace file was deleted in the dialog
  int m_iMark = 10;                     // the rows' marker
  std::vector<CString> m_aPaths;        // each row's workspace path, parallel to the rows
  std::vector<T_WspFileInfo> m_aHidden; // the hidden workspaces (not listed)

private:
  void OnDelete();
  void OnRowDoubleClick();
  int Ask(const CString& StrText, UINT nType);

  std::vector<T_WspFileInfo> m_aListed;
  CString m_StrCurWsp;
  CString m_StrAppName;
  CStatic m_LabelName;
  CStatic m_LabelList;
  CRichEditCtrl m_Edit;
  CListBoxEx m_List;
  CButton m_Ok;
  CButton m_Cancel;
  CButton m_BtnDelete;
};
