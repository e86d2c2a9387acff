#pragma once
// CDlgTimeWait (dialog 184, "请稍候..."): the modal please-wait dialog: a message, an optional progress
// bar and an optional countdown on its Cancel button. A view runs its work behind it and feeds it
// through SetProgress and SetPrompt while it is open; Close ends it with a result.
//
// With a countdown of N seconds the Cancel button reads its text followed by "(N)", counts down once a
// second, and the tick that writes "(0)" (the (N + 1)-th) ends the dialog with IDCANCEL. N of 0 or less
// means no countdown: the dialog then waits until it is closed.
//
// Runs on the UI thread.

#include <memory>

#include "platform/core/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/ProgressCtrl.h"
#include "platform/gui/Static.h"

#define IDD_DLG_TIME_WAIT 184
#define IDC_TIMEWAIT_PROGRESS 1157
#define IDC_TIMEWAIT_MESSAGE 1159

class CDlgTimeWait : public CDialog
{
public:
  explicit CDlgTimeWait(CWnd* pParent = nullptr);
  ~CDlgTimeWait() override;

  // Stores the settings and runs the dialog; returns IDOK, IDCANCEL or the code given to Close.
  INT_PTR Start(BOOL bShowCountdown, int nSeconds, BOOL bShowProgress, LPCTSTR lpszTitle, LPCTSTR lpszMessage);
  // Ends the dialog with the result (when it is open).
  void Close(int nResult);
  // The progress bar's range 0..nUpper and position (nothing before the dialog is open).
  void SetProgress(int nPos, int nUpper);
  void SetPrompt(const CString& text);
  void SetTitle(const CString& text);
  // The caption becomes title + " - [" + text + "]"; the kept title stays.
  void SetCaptionText(const CString& text);

  int GetSecondsLeft() const { return m_nSecondsLeft; }
  CProgressCtrl& GetProgress() { return m_progress; }
  CStatic& GetMessage() { return m_message; }

  BOOL OnInitDialog() override;

protected:
  void OnTimer(UINT_PTR nIDEvent) override;

private:
  void UpdateCountdown();

  int m_nSecondsLeft = 0;
  bool m_bShowCountdown = false;
  bool m_bShowProgress = false;
  CString m_strTitle;
  CString m_strMessage;
  CString m_strCancelText;
  CProgressCtrl m_progress;
  CStatic m_message;
  CButton m_cancel;
};
