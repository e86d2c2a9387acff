#pragma once
// CDlgWorkSpaceSet: the list of the user's workspaces (resource 174, mode 10). Choosing one closes the
// open pages and opens it; "恢复默认" first puts the shipped file of the same name in place of the user's.
// The caller gives the rows (paths and show names, in list order) and what opening needs of the frame.
//
// Runs on the UI thread.

#include <functional>
#include <vector>

#include "controls/DialogEx.h"
#include "controls/ListBoxEx.h"
#include "platform/core/String.h"
#include "platform/gui/Button.h"

// What the dialog asks of the main frame and the application.
struct T_WorkSpaceSetHooks
{
  // The current workspace's path (its row is selected when the dialog opens).
  std::function<CString()> GetCurrentWorkspace;
  // Saves and closes the open pages (the start page stays).
  std::function<void()> CloseAllPages;
  // Makes the path the current workspace and applies it.
  std::function<void(const CString& StrPath)> OpenWorkspace;
  // The shared folder of the shipped workspace files.
  std::function<CString()> GetSysWorkspaceFolder;
};

class CDlgWorkSpaceSet : public CDialogEx
{
public:
  enum
  {
    IDD = 174,
    IDC_LIST = 1151,
    IDC_RESTORE = 1129,
  };
  static constexpr int kModeWorkspaces = 10;

  explicit CDlgWorkSpaceSet(CWnd* pParent = nullptr);
  ~CDlgWorkSpaceSet() override;

  void SetHooks(T_WorkSpaceSetHooks hooks) { m_Hooks = std::move(hooks); }
  // The application's name: the caption of the message boxes.
  void SetAppName(const CString& StrAppName) { m_StrAppName = StrAppName; }

  CListBoxEx& GetList() { return m_List; }
  CButton& GetRestoreButton() { return m_BtnRestore; }

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  std::vector<CString> m_aPaths;      // one per row
  std::vector<CString> m_aShowNames;  // the rows' texts
  int m_iMode = kModeWorkspaces;

private:
  // The shipped file with the row's file name, empty when there is none.
  CString SysFileOfRow(int row) const;
  void OnSelChange();
  void OnRestore();
  void OpenRow(int row);
  // Opens a workspace file after checking that it is one; the user is told otherwise.
  void OpenWorkspaceFile(const CString& StrPath);

  T_WorkSpaceSetHooks m_Hooks;
  CString m_StrAppName;
  CListBoxEx m_List;
  CButton m_Ok;
  CButton m_Cancel;
  CButton m_BtnRestore;
};
