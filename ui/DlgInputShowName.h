#pragma once
// CDlgInputShowName: "显示字串", a one-line text input with a prompt. The caller gives an initial text, a
// prompt and a caption (each used when not empty); OK with an empty text says so and keeps the dialog open,
// any other text (blanks included, untrimmed) ends it. InputShowName runs it modally.
//
// Runs on the UI thread.

#include "controls/DialogEx.h"
#include "platform/core/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CDlgInputShowName : public CDialogEx
{
public:
  enum
  {
    IDD = 504,
    IDC_SHOW_NAME = 1209,
    IDC_SHOW_NAME_PROMPT = 1331,
  };

  explicit CDlgInputShowName(CWnd* pParent = nullptr);
  ~CDlgInputShowName() override;

  void SetInput(const CString& StrText, const CString& StrPrompt, const CString& StrCaption);
  const CString& GetText() const { return m_StrText; }
  const CString& GetPrompt() const { return m_StrPrompt; }
  CEdit& GetEdit() { return m_Edit; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

private:
  CString m_StrText;    // the edit's text
  CString m_StrPrompt;  // the label's text
  CString m_StrInitText;
  CString m_StrInitPrompt;
  CString m_StrCaption;
  CStatic m_Prompt;
  CEdit m_Edit;
  CButton m_Ok;
  CButton m_Cancel;
};

// Asks for a text: after OK StrText holds what was typed; the dialog's result (IDOK or IDCANCEL).
INT_PTR InputShowName(CString& StrText, const CString& StrPrompt, const CString& StrCaption);
