#include "ui/DlgSetMerchCycle.h"

#include "common/Language.h"
#include "ioview/report/IoViewReport.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/MessageBox.h"

CDlgSetMerchCycle::CDlgSetMerchCycle(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(356, 145); }

CDlgSetMerchCycle::~CDlgSetMerchCycle()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgSetMerchCycle::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"商品循环设置");
  m_Label.Create(L"循环间隔(&S)", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, CRect(20, 20, 110, 44), this,
                 IDC_CYCLE_LABEL);
  m_Period.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, CRect(114, 20, 200, 44),
                  this, IDC_CYCLE_PERIOD);
  m_Spin.Create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_SETBUDDYINT,
                CRect(200, 20, 218, 44), this, IDC_CYCLE_SPIN);
  m_Spin.SetBuddy(&m_Period);
  m_Range.Create(L"(5...600)秒", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, CRect(226, 20, 336, 44), this,
                 IDC_CYCLE_RANGE);
  m_Enable.Create(L"启动商品循环", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(20, 58, 200, 82), this,
                  IDC_CYCLE_ENABLE);
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(150, 104, 240, 132), this, IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(250, 104, 340, 132), this,
                  IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  m_Spin.SetRange((short)KMinPeriod, (short)KMaxPeriod);
  int period = 8;
  m_iEnabled = CIoViewReport::GetAutoPageSettings(period) ? 1 : 0;
  m_uPeriod = (UINT)period;
  m_Spin.SetPos(period);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgSetMerchCycle::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_CYCLE_PERIOD, m_uPeriod);
  DDX_Check(pDX, IDC_CYCLE_ENABLE, m_iEnabled);
}

void CDlgSetMerchCycle::OnOK()
{
  // An interval that does not read as a number keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  if (m_uPeriod < KMinPeriod || m_uPeriod > KMaxPeriod)
  {
    AfxMessageBox(CLanguage::Instance()->GetText(L"DlgSetMerchCycle_50_0", L"请输入5...600范围内的整数！"), MB_OK);
    return;
  }
  // The report's accessor stores only what changed.
  CIoViewReport::SetAutoPageSettings(m_iEnabled ? 1 : 0, (int)m_uPeriod);
  EndDialog(IDOK);
}
