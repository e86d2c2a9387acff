#include "ui/DlgSetText.h"

#include <QLineEdit>
#include <QPushButton>

#include "platform/gui/QtBridge.h"

namespace {
CDlgSetText::AnswerHook g_answerHook;  // UI thread only
}  // namespace

void CDlgSetText::SetAnswerHook(AnswerHook hook) { g_answerHook = std::move(hook); }

CDlgSetText::CDlgSetText(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(300, 96); }

CDlgSetText::~CDlgSetText()
{
  if (m_hWnd) DestroyWindow();
}

INT_PTR CDlgSetText::DoModal()
{
  if (g_answerHook) {
    const INT_PTR answer = g_answerHook(*this);
    return answer == IDOK && !m_StrText.IsEmpty() ? IDOK : IDCANCEL;
  }
  return CDialogEx::DoModal();
}

BOOL CDlgSetText::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"文字注释");
  QWidget* parent = GetWidget();
  m_pEdit = new QLineEdit(parent);
  m_pEdit->setGeometry(16, 16, 268, 24);
  m_pEdit->setText(platform::ToQString(m_StrText));
  m_pEditWnd = std::make_unique<CWnd>();
  m_pEditWnd->AttachWidget(m_pEdit, 1000);
  auto* ok = new QPushButton(QStringLiteral("确定"), parent);
  ok->setGeometry(60, 56, 80, 28);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"), parent);
  cancel->setGeometry(160, 56, 80, 28);
  QObject::connect(ok, &QPushButton::clicked, [this] { SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
  QObject::connect(cancel, &QPushButton::clicked,
                   [this] { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); });
  m_pEdit->setFocus();
  return FALSE;
}

void CDlgSetText::OnOK()
{
  if (m_pEdit) m_StrText = platform::FromQString(m_pEdit->text());
  if (m_StrText.IsEmpty()) {
    EndDialog(IDCANCEL);
    return;
  }
  CDialogEx::OnOK();
}
