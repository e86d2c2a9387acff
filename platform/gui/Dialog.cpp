#include "platform/gui/Dialog.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

#include "platform/gui/QtBridge.h"

#include "platform/gui/DataExchange.h"
#include "platform/gui/DialogHost.h"
#include "platform/gui/SystemInfo.h"


CDialog::CDialog() { SetBackgroundColor(GetSysColor(COLOR_3DFACE)); }

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd), m_nIDTemplate(nIDTemplate)
{
  SetBackgroundColor(GetSysColor(COLOR_3DFACE));
}

CDialog::~CDialog()
{
  // Destroyed here, while the object is still a dialog.
  if (m_hWnd) DestroyWindow();
}

QWidget* CDialog::CreateHostWidget(QWidget* parent, DWORD dwStyle, DWORD dwExStyle)
{
  auto* dialog = new platform::DialogHost(this, parent);
  dialog->setAttribute(Qt::WA_OpaquePaintEvent);
  dialog->setMouseTracking(true);
  return dialog;
}

BOOL CDialog::CreateDialogWindow()
{
  if (m_hWnd) return TRUE;
  m_ended = false;
  m_nModalResult = -1;
  CWnd* parent = m_pParentWnd ? m_pParentWnd : CWnd::GetActiveWindow();
  const CRect rect(0, 0, m_initialSize.cx, m_initialSize.cy);
  if (!CreateEx(0, nullptr, nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU, rect, parent, 0)) return FALSE;
  const HWND self = m_hWnd;
  const QPoint before = GetWidget()->pos();
  ::SendMessage(self, WM_INITDIALOG, 0, 0);
  if (!IsWindow(self)) return FALSE;
  // Centred over the owner unless OnInitDialog placed it.
  if (GetWidget()->pos() == before) CenterWindow();
  return TRUE;
}

namespace {

CDialog::ModalTestHook& TestHook()
{
  static CDialog::ModalTestHook hook;  // UI thread only
  return hook;
}

}  // namespace

void CDialog::SetModalTestHook(ModalTestHook hook) { TestHook() = std::move(hook); }

INT_PTR CDialog::DoModal()
{
  if (TestHook()) {
    const ModalTestHook hook = TestHook();  // the hook may replace itself
    if (!CreateDialogWindow()) return -1;
    const INT_PTR answer = hook(*this);
    if (m_hWnd) DestroyWindow();
    return answer;
  }
  if (!CreateDialogWindow()) return -1;
  m_modal = true;
  auto* dialog = static_cast<QDialog*>(GetWidget());
  if (!m_ended) {
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->exec();
  }
  m_modal = false;
  const INT_PTR result = m_nModalResult;
  if (m_hWnd) DestroyWindow();
  return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
  if (nIDTemplate) m_nIDTemplate = nIDTemplate;
  if (pParentWnd) m_pParentWnd = pParentWnd;
  return CreateDialogWindow();
}

void CDialog::EndDialog(int nResult)
{
  m_nModalResult = nResult;
  m_ended = true;
  if (!GetWidget()) return;
  auto* dialog = static_cast<QDialog*>(GetWidget());
  if (m_modal)
    dialog->done(nResult);
  else
    dialog->hide();
}

BOOL CDialog::OnInitDialog() { return TRUE; }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
  CDataExchange dx(this, bSaveAndValidate);
  DoDataExchange(&dx);
  return dx.Failed() ? FALSE : TRUE;
}

void CDialog::OnOK()
{
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
  }
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_CLOSE:
      // A dialog closes through its Cancel command.
      SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
      return 0;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CDialog::SetDialogFont(const wchar_t* face, int points)
{
  m_strDialogFontFace = face;
  m_nDialogFontPoints = points;
}

CSize CDialog::GetDialogBaseUnits() const
{
  QFont font(platform::ToQString(m_strDialogFontFace));
  font.setPointSize(m_nDialogFontPoints);
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return CSize((width / 26 + 1) / 2, metrics.height());
}

void CDialog::MapDialogRect(LPRECT lpRect) const
{
  if (!lpRect) return;
  const CSize base = GetDialogBaseUnits();
  lpRect->left = lpRect->left * base.cx / 4;
  lpRect->right = lpRect->right * base.cx / 4;
  lpRect->top = lpRect->top * base.cy / 8;
  lpRect->bottom = lpRect->bottom * base.cy / 8;
}
