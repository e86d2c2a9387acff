/*
 * Shows a modal dialog of cycle checkboxes and turns the checks back into flag bits. The kBoxes
 * table drives it: OnInitDialog creates a button from each row and sets its check from m_dwFlags,
 * DoDataExchange moves checks between buttons and m_nChecks, and OnOK builds m_dwFlags again.
 * m_aBoxes and m_nChecks share the table's index, so a row has the same position in all three.
 */
#include "ui/formula/DlgSelectZQ.h"

#include "common/Language.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/MessageBox.h"
#include "ui/formula/FormulaDlgLayout.h"

using formuladlg::DlgRect;

namespace {
CDlgSelectZQ::AnswerHook g_selectAnswerHook;  // UI thread only
}  // namespace

// In the order OnOK adds the bits.
const CDlgSelectZQ::T_Box CDlgSelectZQ::kBoxes[kBoxCount] = {
    {1004, L"1分钟", 0x1, 21, 20, true},       {1010, L"5分钟", 0x4, 21, 38, true},
    {1005, L"15分钟", 0x8, 21, 56, true},      {1006, L"30分钟", 0x10, 21, 74, true},
    {1008, L"60分钟", 0x20, 21, 92, true},     {1012, L"日", 0x2, 97, 20, true},
    {1011, L"周", 0x100, 97, 38, true},        {1013, L"月", 0x200, 97, 56, true},
    {1015, L"季度", 0x400, 97, 74, true},      {1019, L"年", 0x1000, 97, 92, true},
    {1001, L"分时走势", 0x10000, 143, 169, false}, {1002, L"分笔成交(闪电图)", 0x20000, 3, 167, false},
    {1020, L"多日", 0x80, 97, 110, true},      {1009, L"多分钟", 0x40, 21, 110, true},
};

// An empty hook brings the real dialog back, because DoModal tests the hook before calling it.
void CDlgSelectZQ::SetAnswerHook(AnswerHook hook) { g_selectAnswerHook = std::move(hook); }

CDlgSelectZQ::CDlgSelectZQ(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  const CSize size = formuladlg::DlgSize(*this, 157, 188);
  SetInitialSize(size.cx, size.cy);
}

CDlgSelectZQ::~CDlgSelectZQ()
{
  // The window goes while the button members still exist; they are destroyed before the base class
  // destructor runs.
  if (m_hWnd) DestroyWindow();
}

INT_PTR CDlgSelectZQ::DoModal()
{
  // DoModal creates no window on this path, so the hook works on m_dwFlags directly and its return
  // value stands for the button pressed.
  if (g_selectAnswerHook) return g_selectAnswerHook(*this);
  return CDialogEx::DoModal();
}

BOOL CDlgSelectZQ::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"可用周期");
  m_group.Create(L"K线", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, DlgRect(*this, 11, 2, 130, 153), this, IDC_GROUP);
  for (int i = 0; i < kBoxCount; ++i) {
    const T_Box& box = kBoxes[i];
    const int width = box.visible ? 40 : 80;
    m_aBoxes[i].Create(box.text, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX | (box.visible ? WS_VISIBLE : 0),
                       DlgRect(*this, box.x, box.y, width, 10), this, box.id);
  }
  m_btnAll.Create(L"全选中", WS_CHILD | WS_VISIBLE | WS_TABSTOP, DlgRect(*this, 21, 131, 36, 14), this, IDC_SELECT_ALL);
  m_btnNone.Create(L"全取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, DlgRect(*this, 97, 131, 36, 14), this, IDC_SELECT_NONE);
  m_btnOK.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, DlgRect(*this, 15, 166, 50, 14), this, IDOK);
  m_btnCancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP, DlgRect(*this, 89, 166, 50, 14), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // A check is 1 when its bit is set: flags 0x6 check 日 (0x2) and 5分钟 (0x4).
  for (int i = 0; i < kBoxCount; ++i) m_nChecks[i] = (m_dwFlags & kBoxes[i].bit) ? 1 : 0;
  UpdateData(FALSE);
  return TRUE;
}

void CDlgSelectZQ::DoDataExchange(CDataExchange* pDX)
{
  for (int i = 0; i < kBoxCount; ++i) DDX_Check(pDX, (int)kBoxes[i].id, m_nChecks[i]);
}

void CDlgSelectZQ::SetVisibleBoxes(int value)
{
  // Reading first keeps the hidden boxes as their buttons hold them, since the write below covers
  // all boxes.
  UpdateData(TRUE);
  for (int i = 0; i < kBoxCount; ++i)
    if (kBoxes[i].visible) m_nChecks[i] = value;
  UpdateData(FALSE);
}

BOOL CDlgSelectZQ::OnCommand(WPARAM wParam, LPARAM lParam)
{
  switch (LOWORD(wParam)) {
    case IDC_SELECT_ALL: SetVisibleBoxes(1); return TRUE;
    case IDC_SELECT_NONE: SetVisibleBoxes(0); return TRUE;
    default: return CDialogEx::OnCommand(wParam, lParam);
  }
}

void CDlgSelectZQ::OnOK()
{
  UpdateData(TRUE);
  // Starting from zero drops bits that have no row in kBoxes.
  m_dwFlags = 0;
  int count = 0;
  for (int i = 0; i < kBoxCount; ++i)
    if (m_nChecks[i]) {
      m_dwFlags |= kBoxes[i].bit;
      ++count;
    }
  if (count == 0) {
    formuladlg::Message(m_hWnd, formuladlg::Text(L"DlgSelectZQ_218_0", L"您必须至少选择一个周期."), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  EndDialog(IDOK);
}
