#include "app/AboutDlg.h"

#include <algorithm>

#include "app/TavrinApp.h"
#include "common/Language.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Keys.h"
#include "platform/gui/SystemInfo.h"
#include "ui/NewsShowView.h"

namespace {

T_AboutTexts ConfiguredTexts()
{
  T_AboutTexts texts;
  if (CTavrinApp* app = AfxGetTavrinApp()) {
    texts.appName = app->GetAppName();
    texts.str1 = app->m_SysConfig.m_StrAboutStr1;
    texts.str2 = app->m_SysConfig.m_StrAboutStr2;
    texts.str3 = app->m_SysConfig.m_StrAboutStr3;
    texts.copyright = app->m_SysConfig.m_StrCopyRight;
    texts.disclaimerTitle = app->m_SysConfig.m_StrDisclaimerTitle;
    texts.disclaimer = app->m_SysConfig.m_StrDisclaimer;
  }
  return texts;
}

}  // namespace

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialogEx(IDD, pParent), m_Texts(ConfiguredTexts())
{
  SetBackgroundColor(RGB(255, 255, 255));
  const CRect all = DluRect(0, 0, 311, 185);
  SetInitialSize(all.Width(), all.Height());
}

CRect CAboutDlg::DluRect(int x, int y, int cx, int cy)
{
  // A 9-point font: 1.5 pixels per horizontal and per vertical dialog unit.
  return CRect(x * 3 / 2, y * 3 / 2, (x + cx) * 3 / 2, (y + cy) * 3 / 2);
}

BOOL CAboutDlg::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  CLanguage::Instance()->TranslateWindow(m_hWnd, (UINT)IDD);

  m_strCaption = GetLanguageText(L"Tavrin_1015_0", L"关于 ") + m_Texts.appName;
  SetTitle(m_strCaption);
  const CString label2 = GetLanguageText(L"About_Str2", L"");
  // The translated texts replace the configured ones, so a second opening shows the same.
  m_Texts.str3 = GetLanguageText(L"About_Str3", m_Texts.str3);
  m_Texts.copyright = GetLanguageText(L"About_StrCopyright", m_Texts.copyright);

  m_strLine1 = m_Texts.str1;
  m_strLine2 = label2 + L"  " + m_Texts.str2;
  m_strLine3 = m_Texts.str3;
  m_strCopyright = m_Texts.copyright;

  m_rcLine1 = DluRect(43, 11, 115, 8);
  m_rcLine2 = DluRect(43, 25, 114, 8);
  m_rcLine3 = DluRect(171, 11, 134, 8);
  m_rcCopyright = DluRect(171, 25, 134, 8);
  m_bLine3Shown = !m_strLine3.IsEmpty();
  if (!m_bLine3Shown) {
    m_rcCopyright = m_rcLine3;
    m_rcCopyright.left = m_rcLine1.left;
  }
  m_rcDisclaimer = DluRect(1, 43, 308, 141);
  m_rcDisclaimer.DeflateRect(2, 2);

  m_Texts.disclaimerTitle = GetLanguageText(L"About_DisclaimerTitle", m_Texts.disclaimerTitle);
  m_Texts.disclaimer = GetLanguageText(L"About_DisclaimerContent", m_Texts.disclaimer);
  m_strDisclaimerTitle = m_Texts.disclaimerTitle;
  m_strDisclaimer = m_Texts.disclaimer;
  // The disclaimer: a news text view inside the sunken frame (it deletes itself with its window).
  if (!m_pDisclaimerView) {
    auto* view = new CNewsShowView;
    CRect inside = DisclaimerFrame();
    inside.DeflateRect(2, 2);
    if (view->Create(this, inside, IDC_DISCLAIMER_FRAME)) {
      m_pDisclaimerView = view;
      view->OnInitialUpdate();
      view->ShowAboutText(m_strDisclaimerTitle, m_strDisclaimer);
    } else {
      delete view;
    }
  }
  Invalidate();
  return TRUE;
}

BOOL CAboutDlg::PreTranslateMessage(MSG* pMsg)
{
  // As a dialog's Escape is its Cancel: the disclaimer, a window of the program's own, takes every key it gets, and
  // with the focus in it the box did not close.
  if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

CRect CAboutDlg::DisclaimerFrame() const
{
  CRect client;
  GetClientRect(&client);
  CRect frame = DluRect(1, 43, 308, 141);
  frame.right = std::min(frame.right, client.right - 1);
  frame.bottom = std::min(frame.bottom, client.bottom - 1);
  return frame;
}

void CAboutDlg::OnDestroy()
{
  if (m_pDisclaimerView && m_pDisclaimerView->m_hWnd) m_pDisclaimerView->DestroyWindow();
  m_pDisclaimerView = nullptr;
  CDialogEx::OnDestroy();
}

void CAboutDlg::OnPaint(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, RGB(255, 255, 255));

  CFont font;
  font.CreatePointFont(90, L"宋体");
  CFont* old = pDC->SelectObject(&font);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(RGB(0, 0, 0));

  // Program icon: the program's mark (a sail on blue) drawn in place of the picture resource.
  const CRect icon = DluRect(14, 11, 20, 20);
  pDC->FillSolidRect(&icon, RGB(30, 90, 170));
  for (int row = 0; row < icon.Height() - 10; ++row) {
    const int half = row / 2;
    const int mid = icon.left + icon.Width() / 2;
    pDC->FillSolidRect(mid - half, icon.top + 5 + row, 2 * half + 1, 1, RGB(230, 60, 40));
  }

  CRect r = m_rcLine1;
  pDC->DrawText(m_strLine1, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  r = m_rcLine2;
  pDC->DrawText(m_strLine2, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  if (m_bLine3Shown) {
    r = m_rcLine3;
    pDC->DrawText(m_strLine3, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  }
  r = m_rcCopyright;
  pDC->DrawText(m_strCopyright, &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);

  // The sunken frame of the disclaimer (the text is the view inside it).
  const CRect frame = DisclaimerFrame();
  // A sunken edge: shadow above and left, highlight below and right.
  pDC->Draw3dRect(&frame, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
  pDC->SelectObject(old);
}
