#pragma once
// CDlgFormularPwd: "指标密码", asks for the password of a protected formula. It compares nothing: the
// editor checks GetPassword (valid after IDOK) against the stored hash. Tests answer it through
// SetAnswerHook.
//
// Runs on the UI thread.

#include <functional>

#include "controls/DialogEx.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CDlgFormularPwd : public CDialogEx
{
public:
  enum { IDD = 473, IDC_PASSWORD = 1209, IDC_LABEL = 1542 };

  explicit CDlgFormularPwd(CWnd* pParent = nullptr);
  ~CDlgFormularPwd() override;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;

  CString GetPassword() const { return m_strPassword; }

  // While set, DoModal asks the hook (which may fill m_strInput) and shows nothing; after IDOK the
  // password is the input.
  typedef std::function<INT_PTR(CDlgFormularPwd&)> AnswerHook;
  static void SetAnswerHook(AnswerHook hook);

  CString m_strPassword;
  CString m_strInput;

private:
  CStatic m_label;
  CEdit m_edit;
  CButton m_btnOK, m_btnCancel;
};
