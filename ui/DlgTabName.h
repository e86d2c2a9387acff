#pragma once
// CDlgTabName: the small modal dialog in which the user renames a tab of a page's tabbed splitter. The caller
// sets the old name, runs it and reads the name after OK; the dialog does not check the text (an empty name
// is the caller's to judge). It opens with the whole name selected, so typing replaces it.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "platform/core/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CDlgTabName : public CDialogEx
{
public:
  enum
  {
    IDD = 284,
    IDC_TAB_NAME = 1097,
    IDC_TAB_NAME_LABEL = 1542,
  };

  explicit CDlgTabName(CWnd* pParent = nullptr);
  ~CDlgTabName() override;

  void SetName(const CString& StrName) { m_StrName = StrName; }
  CString GetName() const { return m_StrName; }
  CEdit& GetNameEdit() { return m_Edit; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

private:
  CString m_StrName;
  CStatic m_Label;
  CEdit m_Edit;
  CButton m_Ok;
  CButton m_Cancel;
};
