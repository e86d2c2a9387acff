/*
 * Shows a warning icon, a fixed message and two buttons, and reports the user's choice only
 * through the dialog result: OnCommand leads the buttons to OnRelogin and OnQuit, which end the
 * dialog with IDOK or IDCANCEL.
 */
#include "ui/DlgKick.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include "platform/gui/QtBridge.h"
#include "platform/gui/SystemInfo.h"

CDlgKick::CDlgKick(CWnd* pParent) : CDialog(IDD, pParent) { SetInitialSize(400, 150); }

CDlgKick::~CDlgKick()
{
  // Destroys the window while the control members and the bitmap still exist.
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgKick::OnInitDialog()
{
  CDialog::OnInitDialog();
  SetWindowText(L"提示");
  // The icon on the dialog's face colour (a bitmap has no transparency).
  QImage warning(32, 32, QImage::Format_RGB32);
  warning.fill(platform::ToQColor(GetSysColor(COLOR_3DFACE)));
  QPainter painter(&warning);
  painter.drawPixmap(0, 0, QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  // The painter must finish before the image it draws on is turned into a bitmap.
  painter.end();
  m_warning.CreateFromImage(warning);
  m_icon.Create(nullptr, WS_CHILD | WS_VISIBLE | SS_BITMAP | SS_CENTERIMAGE, CRect(20, 24, 56, 60), this, IDC_ICON);
  // The control gets only the handle; m_warning is a member so that the picture outlives this
  // method.
  m_icon.SetBitmap(static_cast<HBITMAP>(m_warning.GetSafeHandle()));
  m_text.Create(L"您的帐号已在别处登录, 请重新登录, 检查帐号是否泄漏!", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                CRect(68, 18, 384, 74), this, IDC_TEXT);
  m_relogin.Create(L"重新登录", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(92, 100, 192, 130), this,
                   IDC_RELOGIN);
  m_quit.Create(L"退出", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(208, 100, 308, 130), this, IDC_QUIT);
  return TRUE;
}

BOOL CDlgKick::OnCommand(WPARAM wParam, LPARAM lParam)
{
  // The notification code is not looked at: a command with either button's id ends the dialog.
  switch (LOWORD(wParam)) {
    case IDC_RELOGIN: OnRelogin(); return TRUE;
    case IDC_QUIT: OnQuit(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

// Enter without a default button would end with IDOK; only the "重新登录" button does that.
void CDlgKick::OnOK() {}

void CDlgKick::OnRelogin() { EndDialog(IDOK); }

void CDlgKick::OnQuit() { EndDialog(IDCANCEL); }
