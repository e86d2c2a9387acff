// The main frame's last start-up step: the authentication service's message to the user.

#include "app/MainFrame.h"

#include "libs/passgate/ServiceDispose.h"
#include "ui/DlgLoginNotify.h"

BOOL CMainFrame::ShowAuthMessage()
{
  if (!m_Env.HasDocument || !m_Env.HasDocument()) return FALSE;
  auth::iServiceDispose* directory = m_Env.GetAuthDirectory ? m_Env.GetAuthDirectory() : nullptr;
  if (!directory) return FALSE;
  const wchar_t* text = nullptr;
  const wchar_t* title = nullptr;
  directory->GetMessage(&text, &title);
  const CString strText(text ? text : L"");
  const CString strTitle(title ? title : L"");
  if (strText.IsEmpty() && strTitle.IsEmpty()) return FALSE;
  // Not forced: a notice the user asked not to see again today stays hidden.
  if (m_Env.ShowLoginNotice)
    m_Env.ShowLoginNotice(strTitle, strText, 0);
  else
    ShowLoginNotify(strTitle, strText, 0);
  return TRUE;
}
