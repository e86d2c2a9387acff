#include "ui/DlgAddServerIP.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/TavrinApp.h"
#include "common/Language.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/QtBridge.h"

namespace {

CString Text(const wchar_t* key, const wchar_t* chinese)
{
  CLanguage* language = CLanguage::Instance();
  return language ? language->GetText(key, chinese) : CString(chinese);
}

// Message boxes are captioned with the application's name (the default caption without an application).
const wchar_t* AppCaption()
{
  CTavrinApp* app = AfxGetTavrinApp();
  return app && !app->GetAppName().IsEmpty() ? app->GetAppName().GetString() : nullptr;
}

}  // namespace

CDlgAddServerIP::CDlgAddServerIP(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(300, 176);
}

CDlgAddServerIP::~CDlgAddServerIP()
{
  if (m_hWnd)
    DestroyWindow();
}

QLineEdit* CDlgAddServerIP::AddEdit(const wchar_t* label, UINT id, int y, bool visible)
{
  QWidget* parent = GetWidget();
  auto* caption = new QLabel(platform::ToQString(label), parent);
  caption->setGeometry(20, y, 80, 24);
  caption->setVisible(visible);
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(104, y, 170, 24);
  edit->setVisible(visible);
  auto wnd = std::make_unique<CWnd>();
  wnd->AttachWidget(edit, id);
  m_aControls.push_back(std::move(wnd));
  return edit;
}

BOOL CDlgAddServerIP::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"添加服务器IP");
  m_pEditName = AddEdit(L"名    称:", IDC_NAME, 16, true);
  m_pEditAddress = AddEdit(L"服务器IP:", IDC_ADDRESS, 50, true);
  m_pEditPort = AddEdit(L"端    口:", IDC_PORT, 84, true);
  m_pEditPort->setValidator(new QIntValidator(0, 65535, m_pEditPort));
  m_pEditType = AddEdit(L"类    型:", IDC_TYPE, 84, false);

  QWidget* parent = GetWidget();
  auto* ok = new QPushButton(QStringLiteral("确定"), parent);
  ok->setGeometry(60, 128, 80, 28);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"), parent);
  cancel->setGeometry(160, 128, 80, 28);
  QObject::connect(ok, &QPushButton::clicked, [this] { SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
  QObject::connect(cancel, &QPushButton::clicked,
                   [this] { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });

  if (CLanguage* language = CLanguage::Instance())
    language->TranslateWindow(m_hWnd, IDD);
  if (m_bModifyMode)
    SetWindowText(Text(L"DlgAddServerIP_61_0", L"修改服务IP"));
  UpdateData(FALSE);
  return TRUE;
}

BOOL CDlgAddServerIP::UpdateData(BOOL bSaveAndValidate)
{
  if (!m_pEditName)
    return TRUE;
  if (bSaveAndValidate) {
    m_StrName = platform::FromQString(m_pEditName->text());
    m_StrAddress = platform::FromQString(m_pEditAddress->text()).Trim();
    m_iPort = m_pEditPort->text().toInt();
    m_StrType = platform::FromQString(m_pEditType->text());
  } else {
    m_pEditName->setText(platform::ToQString(m_StrName));
    m_pEditAddress->setText(platform::ToQString(m_StrAddress));
    m_pEditPort->setText(QString::number(m_iPort));
    m_pEditType->setText(platform::ToQString(m_StrType));
  }
  return TRUE;
}

CString CDlgAddServerIP::Validate() const
{
  if (m_StrName.IsEmpty())
    return Text(L"DlgAddServerIP_80_0", L"服务器名称不能为空！");
  if (m_StrAddress.IsEmpty())
    return Text(L"DlgAddServerIP_86_0", L"服务器地址不能为空！");
  if (!m_bModifyMode && m_pHostList) {
    for (const T_HostInfo_Status& entry : *m_pHostList) {
      if (entry.StrAddress.CompareNoCase(m_StrAddress) == 0 && entry.iPort == m_iPort)
        return Text(L"DlgAddServerIP_97_0", L"服务器地址和端口已经存在！");
    }
  }
  return CString();
}

void CDlgAddServerIP::OnOK()
{
  UpdateData(TRUE);
  const CString message = Validate();
  if (!message.IsEmpty()) {
    MessageBox(message, AppCaption(), MB_OK);
    return;
  }
  CDialogEx::OnOK();
}
