/*
 * Keeps one modeless window that shows a second main-force view with the settings of the view it
 * was opened from. ShowMainTimeSaleFloat makes the window once and afterwards only brings it
 * forward. OnInitDialog picks the data hub, creates the view and then loads the source's settings
 * into it. Closing destroys the window, and PostNcDestroy then clears the shared instance pointer
 * and deletes the object.
 */
#include "features/mainforce/DlgMainTimeSale.h"

#include <tinyxml.h>

#include <string>

#include "common/Language.h"
#include "common/XmlText.h"
#include "ioview/IoViewMainFrame.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Messages.h"

CDlgMainTimeSale* CDlgMainTimeSale::s_pInstance = nullptr;

CDlgMainTimeSale::CDlgMainTimeSale(CWnd* pParent, CIoViewMainTimeSale* pSource)
    : CDialog(IDD, pParent), m_pSource(pSource), m_hSource(pSource ? pSource->GetSafeHwnd() : nullptr)
{
  SetInitialSize(360, 420);
}

CDlgMainTimeSale::~CDlgMainTimeSale()
{
  if (s_pInstance == this) s_pInstance = nullptr;
}

BOOL CDlgMainTimeSale::OnInitDialog()
{
  CDialog::OnInitDialog();
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  SetWindowText(CLanguage::Instance()->GetText(L"DlgMainTimeSale_Title", L"主力监控"));
  // The source's window still being this very view: the pointer is safe to read.
  const bool sourceAlive = m_pSource && m_hSource && ::IsWindow(m_hSource) && CWnd::FromHandle(m_hSource) == m_pSource;
  CViewData* hub = sourceAlive ? m_pSource->GetViewData() : nullptr;
  m_View.SetViewData(hub ? hub : CIoViewBase::GetDocumentViewData());
  m_View.SetCaptionFlag(0);
  CRect client;
  GetClientRect(&client);
  // Create is given the client area in screen coordinates; the MoveWindow at the end uses the
  // client ones.
  CRect screen = client;
  ClientToScreen(&screen);
  if (!m_View.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, screen, IDC_MAIN_TIME_SALE)) return FALSE;
  if (sourceAlive)
  {
    // Settings travel as XML text, so the two views share no state afterwards.
    const std::string utf8 = platform::WideToUtf8(m_pSource->ToXml().GetString());
    TiXmlDocument doc;
    ParseXmlText(doc, utf8, TIXML_ENCODING_UTF8);
    if (TiXmlElement* element = doc.RootElement()) m_View.FromXml(element);
  }
  m_View.MoveWindow(client);
  return TRUE;
}

void CDlgMainTimeSale::OnSize(UINT nType, int cx, int cy)
{
  CDialog::OnSize(nType, cx, cy);
  // A size message can arrive before OnInitDialog has created the view.
  if (m_View.GetSafeHwnd()) m_View.MoveWindow(CRect(0, 0, cx, cy));
}

bool CDlgMainTimeSale::OnLanguageChanged()
{
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  SetWindowText(CLanguage::Instance()->GetText(L"DlgMainTimeSale_Title", L"主力监控"));
  if (m_View.GetSafeHwnd()) m_View.OnLanguageChanged();
  return true;
}

void CDlgMainTimeSale::OnCancel()
{
  if (m_hWnd) DestroyWindow();
}

void CDlgMainTimeSale::OnClose()
{
  if (m_hWnd) DestroyWindow();
}

void CDlgMainTimeSale::PostNcDestroy()
{
  if (s_pInstance == this) s_pInstance = nullptr;
  CDialog::PostNcDestroy();
  delete this;
}

int ShowMainTimeSaleFloat(CIoViewMainTimeSale* pSource)
{
  if (!CDlgMainTimeSale::s_pInstance)
  {
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    CWnd* parent = frame ? frame->GetMainFrameWnd() : nullptr;
    auto* dialog = new CDlgMainTimeSale(parent, pSource);
    if (!dialog->Create(CDlgMainTimeSale::IDD, parent))
    {
      delete dialog;
      return 2;
    }
    CDlgMainTimeSale::s_pInstance = dialog;
  }
  // An open window is reused as it is: pSource of a later call is not read.
  CDlgMainTimeSale* dialog = CDlgMainTimeSale::s_pInstance;
  if (!dialog->IsWindowVisible()) dialog->CenterWindow(dialog->GetParent());
  dialog->ShowWindow(SW_SHOWNORMAL);
  dialog->BringWindowToTop();
  dialog->SetFocus();
  return 1;
}
