#pragma once
// CDlgSetText: the modal one-line text entry the chart opens for a text note ("文字注释"). After IDOK m_StrText
// holds the text; an empty text counts as Cancel. Tests answer it through SetAnswerHook instead of showing it.
//
// Runs on the UI thread.

#include <functional>
#include <memory>

#include "controls/DialogEx.h"

class QLineEdit;

class CDlgSetText : public CDialogEx
{
public:
  enum { IDD = 4120 };

  explicit CDlgSetText(CWnd* pParent = nullptr);
  ~CDlgSetText() override;

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;
  void OnOK() override;

  // While set, DoModal asks the hook (which may fill m_StrText) and shows nothing.
  typedef std::function<INT_PTR(CDlgSetText&)> AnswerHook;
  static void SetAnswerHook(AnswerHook hook);

  CString m_StrText;

private:
  std::unique_ptr<CWnd> m_pEditWnd;
  QLineEdit* m_pEdit = nullptr;
};
