#pragma once
// CDlgAddGroupName "组合名称": asks for the name of a new user group (group mode) or of a new report column set
// (column-set mode, caption and label "栏目名称"). OK refuses a name that exists already and keeps the dialog
// open: in column-set mode a name equal to one of the caller's names ("名称已存在, 请输入其他名称."), in group
// mode a name of the user store ("与已存在组合重名, 请输入其他名称."). The caller stores the name itself.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CBlockManager;

class CDlgAddGroupName : public CDialogEx
{
public:
  enum
  {
    IDD = 666,
    IDC_GROUP_NAME = 1097,
    IDC_GROUP_NAME_LABEL = 1322,
  };
  enum
  {
    ModeGroup = 0,
    ModeColumnSet = 1,
  };

  explicit CDlgAddGroupName(CWnd* pParent = nullptr);
  ~CDlgAddGroupName() override;

  CString GetName() const { return m_StrName; }
  CEdit& GetNameEdit() { return m_Edit; }
  // The store group mode checks against (the process's user store when none is set).
  void SetBlockManager(CBlockManager* store) { m_pStore = store; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  int m_iMode = ModeGroup;
  CArray<CString> m_aExistingNames;  // column-set mode: the names already taken

private:
  CString m_StrName;
  CBlockManager* m_pStore = nullptr;
  CStatic m_Label;
  CEdit m_Edit;
  CButton m_Ok;
  CButton m_Cancel;
};
