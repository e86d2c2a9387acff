/*
 * Runs a modal waiting dialog whose texts and countdown are kept in fields. Start fills the fields
 * and enters DoModal; OnInitDialog then builds the controls from them and starts the timer.
 * Setters called before the window exists only store their value or do nothing. The dialog ends
 * through Cancel, Close or the timer.
 */
#include "controls/DlgTimeWait.h"

#include "common/Language.h"
#include "platform/gui/CommCtrl.h"

namespace {

const UINT_PTR kCountdownTimer = 1;

// Dialog 184: 162 x 62 dialog units at the dialog font's base units (6 x 13 pixels per 4 x 8).
const int kTimeWaitWidth = 162 * 6 / 4;
// Integer division drops the fraction: the width is 243 and the height 100 (806 / 8 = 100.75).
const int kTimeWaitHeight = 62 * 13 / 8;

}  // namespace

CDlgTimeWait::CDlgTimeWait(CWnd* pParent) : CDialog(IDD_DLG_TIME_WAIT, pParent) { SetInitialSize(kTimeWaitWidth, kTimeWaitHeight); }

CDlgTimeWait::~CDlgTimeWait()
{
  if (m_hWnd) DestroyWindow();
}

INT_PTR CDlgTimeWait::Start(BOOL bShowCountdown, int nSeconds, BOOL bShowProgress, LPCTSTR lpszTitle,
                            LPCTSTR lpszMessage)
{
  m_bShowCountdown = bShowCountdown != FALSE;
  m_nSecondsLeft = nSeconds;
  m_bShowProgress = bShowProgress != FALSE;
  m_strTitle = lpszTitle ? lpszTitle : L"";
  m_strMessage = lpszMessage ? lpszMessage : L"";
  // Emptied so that each run reads the text of its own, newly created Cancel button.
  m_strCancelText.Empty();
  return DoModal();
}

void CDlgTimeWait::Close(int nResult)
{
  if (m_hWnd) EndDialog(nResult);
}

void CDlgTimeWait::SetProgress(int nPos, int nUpper)
{
  if (!m_progress.GetSafeHwnd()) return;
  // The range goes first, so that the position is not limited by the old one.
  m_progress.SendMessage(PBM_SETRANGE32, 0, nUpper);
  m_progress.SendMessage(PBM_SETPOS, (WPARAM)nPos, 0);
}

void CDlgTimeWait::SetPrompt(const CString& text)
{
  m_strMessage = text;
  if (m_message.GetSafeHwnd()) m_message.SetWindowText(text);
}

void CDlgTimeWait::SetTitle(const CString& text)
{
  m_strTitle = text;
  if (m_hWnd) SetWindowText(text);
}

void CDlgTimeWait::SetCaptionText(const CString& text)
{
  if (m_hWnd) SetWindowText(m_strTitle + L" - [" + text + L"]");
}

BOOL CDlgTimeWait::OnInitDialog()
{
  CDialog::OnInitDialog();
  // The dialog's controls: the message across the top, the bar under it, Cancel at the bottom.
  m_message.Create(L"", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(8, 8, kTimeWaitWidth - 8, 34), this, IDC_TIMEWAIT_MESSAGE);
  m_progress.Create(WS_CHILD | WS_VISIBLE, CRect(8, 40, kTimeWaitWidth - 8, 54), this, IDC_TIMEWAIT_PROGRESS);
  m_cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(kTimeWaitWidth / 2 - 50, kTimeWaitHeight - 32, kTimeWaitWidth / 2 + 50, kTimeWaitHeight - 8),
                  this, IDCANCEL);
  SetWindowText(L"请稍候...");
  // Runs before the texts given to Start are set, so those have the last word, and before
  // UpdateCountdown, which reads the Cancel text.
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD_DLG_TIME_WAIT);

  if (!m_bShowProgress) m_progress.ShowWindow(SW_HIDE);  // the dialog keeps its size
  m_message.SetWindowText(m_strMessage);
  SetWindowText(m_strTitle);
  // The timer depends on the seconds alone: with the countdown hidden, the dialog still closes
  // itself when they run out.
  if (m_nSecondsLeft > 0)
    SetTimer(kCountdownTimer, 1000);
  else
    m_bShowCountdown = false;
  if (m_bShowCountdown) UpdateCountdown();
  return TRUE;
}

void CDlgTimeWait::UpdateCountdown()
{
  if (!m_bShowCountdown) return;
  CWnd* cancel = GetDlgItem(IDCANCEL);
  if (!cancel) return;
  // Read once, before a number is appended; otherwise the numbers would pile up, as in "取消(3)(2)".
  if (m_strCancelText.IsEmpty()) cancel->GetWindowText(m_strCancelText);
  CString text;
  text.Format(L"%s(%d)", m_strCancelText.GetString(), m_nSecondsLeft);
  cancel->SetWindowText(text);
}

void CDlgTimeWait::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == kCountdownTimer) {
    // The number is written before it is lowered. With 3 seconds, OnInitDialog writes 3, the ticks
    // write 3, 2, 1 and 0, and the fourth leaves -1 and ends the dialog.
    UpdateCountdown();
    --m_nSecondsLeft;
    if (m_nSecondsLeft < 0) {
      KillTimer(kCountdownTimer);
      EndDialog(IDCANCEL);
      return;
    }
  }
  CDialog::OnTimer(nIDEvent);
}
