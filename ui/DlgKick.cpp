#include "ui/DlgKick.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <memory>
#include <vector>

#include "ui/AttachControl.h"

CDlgKick::CDlgKick(CWnd* pParent) : CDialog(IDD, pParent) { SetInitialSize(400, 150); }

CDlgKick::~CDlgKick()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgKick::OnInitDialog()
{
  CDialog::OnInitDialog();
  SetWindowText(L"提示");
  QWidget* parent = GetWidget();
  auto* icon = AttachControl(m_aControls, new QLabel(parent), IDC_ICON, QRect(20, 24, 36, 36));
  icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  auto* text = AttachControl(m_aControls, new QLabel(QStringLiteral("您的帐号已在别处登录, 请重新登录, 检查帐号是否泄漏!"),
                                                     parent),
                             IDC_TEXT, QRect(68, 18, 316, 56));
  text->setWordWrap(true);
  auto* relogin =
      AttachControl(m_aControls, new QPushButton(QStringLiteral("重新登录"), parent), IDC_RELOGIN, QRect(92, 100, 100, 30));
  auto* quit = AttachControl(m_aControls, new QPushButton(QStringLiteral("退出"), parent), IDC_QUIT, QRect(208, 100, 100, 30));
  relogin->setDefault(true);
  QObject::connect(relogin, &QPushButton::clicked,
                   [this] { SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RELOGIN, BN_CLICKED), 0); });
  QObject::connect(quit, &QPushButton::clicked, [this] { SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QUIT, BN_CLICKED), 0); });
  return TRUE;
}

BOOL CDlgKick::OnCommand(WPARAM wParam, LPARAM lParam)
{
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
