#pragma once
// CDlgSetText: the modal dialog "输入内容" (297) in which the user types the text of a text note on a chart.
// OK and Esc both copy the edit's text into m_StrText; the caller uses it only after IDOK. Tests answer it
// through SetAnswerHook instead of showing it.
//
// Runs on the UI thread.

#include <functional>
#include <memory>

#include "controls/DialogEx.h"

class QLineEdit;

class CDlgSetText : public CDialogEx
{
public:
  enum { IDD = 297, IDC_EDIT_TEXT = 1209 };

  explicit CDlgSetText(CWnd* pParent = nullptr);
  ~CDlgSetText() override;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // While set, DoModal asks the hook (which may fill m_StrText) and shows nothing.
  typedef std::function<INT_PTR(CDlgSetText&)> AnswerHook;
  static void SetAnswerHook(AnswerHook hook);

  CString m_StrText;

private:
  void TakeText();

  std::unique_ptr<CWnd> m_pEditWnd;
  QLineEdit* m_pEdit = nullptr;
};
