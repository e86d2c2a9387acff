#include "ui/DlgSetText.h"

#include <QLineEdit>
#include <QPushButton>

#include "common/Language.h"
#include "platform/gui/QtBridge.h"

namespace {
CDlgSetText::AnswerHook g_answerHook;  // UI thread only
}  // namespace

void CDlgSetText::SetAnswerHook(AnswerHook hook) { g_answerHook = std::move(hook); }

// 169 x 68 dialog units.
CDlgSetText::CDlgSetText(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(254, 110); }

CDlgSetText::~CDlgSetText()
{
  if (m_hWnd) DestroyWindow();
}

INT_PTR CDlgSetText::DoModal()
{
  if (g_answerHook) return g_answerHook(*this);
  return CDialogEx::DoModal();
}

BOOL CDlgSetText::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(CLanguage::Instance()->GetText(L"UserBlockManager_297_0", L"输入内容"));
  QWidget* parent = GetWidget();
  m_pEdit = new QLineEdit(parent);
  m_pEdit->setGeometry(12, 14, 230, 24);
  m_pEdit->setText(platform::ToQString(m_StrText));
  m_pEditWnd = std::make_unique<CWnd>();
  m_pEditWnd->AttachWidget(m_pEdit, IDC_EDIT_TEXT);
  auto* ok = new QPushButton(platform::ToQString(CLanguage::Instance()->GetText(L"UserBlockManager_297_1", L"确定")),
                             parent);
  ok->setGeometry(87, 62, 80, 28);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, [this] { SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  m_pEdit->setFocus();
  return FALSE;
}

void CDlgSetText::TakeText()
{
  if (m_pEdit) m_StrText = platform::FromQString(m_pEdit->text());
}

void CDlgSetText::OnOK()
{
  TakeText();
  CDialogEx::OnOK();
}

void CDlgSetText::OnCancel()
{
  TakeText();
  CDialogEx::OnCancel();
}
