#pragma once
// CDlgResponsibility: the disclaimer (dialog 450, "免责声明"): a heading, the clauses and the closing line
// "此声明永久有效。" in a read-only multi-line edit, every mention of the product name replaced by the
// application's name. The clauses are the system configuration's disclaimer text (the one the About box
// shows), translatable under this dialog's key; without them the box holds the heading and the closing
// line. "确定" and Esc close it.
//
// UI thread.

#include "controls/DialogEx.h"
#include "platform/core/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"

class CDlgResponsibility : public CDialogEx
{
public:
  enum
  {
    IDD = 450,
    IDC_TEXT = 1209,
  };

  // appName: the configured application name; clauses: the configured disclaimer text.
  CDlgResponsibility(const CString& appName, const CString& clauses, CWnd* pParent = nullptr);
  ~CDlgResponsibility() override;

  // The whole text as the dialog shows it (lines joined by CR LF).
  static CString BuildText(const CString& appName, const CString& clauses);

  BOOL OnInitDialog() override;

  const CString& GetText() const { return m_StrText; }
  CEdit& GetEdit() { return m_Edit; }

private:
  CString m_StrAppName;
  CString m_StrClauses;
  CString m_StrText;
  CEdit m_Edit;
  CButton m_Ok;
};
