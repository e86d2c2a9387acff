#include "ioview/DialogSDSetting.h"

#include "chart/NodeSequence.h"
#include "chart/SelfDrawData.h"
#include "common/Language.h"
#include "ioview/IoViewShare.h"
#include "ioview/MerchNodeUserData.h"
#include "platform/gui/DataExchange.h"

namespace {

const wchar_t* const kTimeLabels[3] = {L"起点时间", L"终点时间", L"附加时间"};
const wchar_t* const kValueLabels[3] = {L"起点值", L"终点值", L"附加值"};
const int kTimeIds[3] = {CDialogSDSetting::IDC_START_TIME, CDialogSDSetting::IDC_END_TIME,
                         CDialogSDSetting::IDC_EXTRA_TIME};
const int kValueIds[3] = {CDialogSDSetting::IDC_START_VALUE, CDialogSDSetting::IDC_END_VALUE,
                          CDialogSDSetting::IDC_EXTRA_VALUE};

}  // namespace

CDialogSDSetting::CDialogSDSetting(T_SelfDrawData* pLine, T_MerchNodeUserData* pMain, double fMin, double fMax,
                                   CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pLine(pLine), m_pMain(pMain), m_fMin(fMin), m_fMax(fMax)
{
  SetInitialSize(420, 190);
}

CDialogSDSetting::~CDialogSDSetting()
{
  if (m_hWnd) DestroyWindow();
}

int CDialogSDSetting::PointsUsedBy(int nTool)
{
  switch (nTool) {
    case SDT_FibonacciLines:
    case SDT_UpMark:
    case SDT_DownMark:
    case SDT_TextNote:
      return 1;
    case SDT_Segment:
    case SDT_Line:
    case SDT_Arc:
    case SDT_GoldenSection:
    case SDT_PercentLines:
    case SDT_BandLines:
    case SDT_Rectangle:
    case SDT_RectRegression:
    case SDT_ExtendedRegression:
    case SDT_LinearRegression:
    case SDT_PeriodLines:
    case SDT_SpeedResistance:
    case SDT_GannFan:
      return 2;
    default:
      return 3;
  }
}

void CDialogSDSetting::FillTimes(int nPoint, int64_t iId)
{
  CComboBox& combo = m_aTime[nPoint];
  combo.ResetContent();
  m_aSel[nPoint] = 0;
  CNodeSequence* nodes = m_pMain ? m_pMain->m_pKLinesShow : nullptr;
  if (!nodes) return;
  const int kind = m_pMain->m_eTimeIntervalFull;
  for (int i = 0; i < nodes->GetSize(); i++) {
    CNodeData node;
    if (!nodes->GetAt(i, node)) continue;
    combo.AddString(Time2AxisString(CGmtTime(node.m_iID), kind, true, false));
    if (node.m_iID == iId) m_aSel[nPoint] = i;
  }
}

BOOL CDialogSDSetting::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"自画线调整");
  for (int i = 0; i < 3; i++) {
    const int top = 16 + i * 34;
    m_aTimeLabel[i].Create(kTimeLabels[i], WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE,
                           CRect(12, top, 72, top + 24), this, (UINT)-1);
    m_aTime[i].Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                      CRect(74, top, 230, top + 200), this, kTimeIds[i]);
    m_aValueLabel[i].Create(kValueLabels[i], WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE,
                            CRect(242, top, 290, top + 24), this, (UINT)-1);
    m_aValue[i].Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                       CRect(292, top, 406, top + 24), this, kValueIds[i]);
  }
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(110, 124, 190, 150), this, IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(230, 124, 310, 150), this,
                  IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  const int used = m_pLine ? PointsUsedBy(m_pLine->m_eTool) : 1;
  m_bEndUsed = used >= 2;
  m_bExtraUsed = used >= 3;
  if (m_pLine) {
    FillTimes(0, m_pLine->m_iId1);
    m_aValues[0] = m_pLine->m_fVal1;
    if (m_bEndUsed) {
      FillTimes(1, m_pLine->m_iId2);
      m_aValues[1] = m_pLine->m_fVal2;
    }
    if (m_bExtraUsed) {
      FillTimes(2, m_pLine->m_iIdE);
      m_aValues[2] = m_pLine->m_fValE;
    }
  }
  const BOOL enabled[3] = {TRUE, m_bEndUsed, m_bExtraUsed};
  for (int i = 0; i < 3; i++) {
    m_aTime[i].EnableWindow(enabled[i]);
    m_aValue[i].EnableWindow(enabled[i]);
  }
  UpdateData(FALSE);
  return TRUE;
}

void CDialogSDSetting::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  const BOOL used[3] = {TRUE, m_bEndUsed, m_bExtraUsed};
  for (int i = 0; i < 3; i++) {
    // An unused point's controls stay empty.
    if (!used[i]) continue;
    DDX_CBIndex(pDX, kTimeIds[i], m_aSel[i]);
    DDX_Text(pDX, kValueIds[i], m_aValues[i]);
  }
}

BOOL CDialogSDSetting::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == CBN_SELCHANGE)
    for (int i = 0; i < 3; i++)
      if ((int)id == kTimeIds[i]) {
        m_aSel[i] = m_aTime[i].GetCurSel();
        return TRUE;
      }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDialogSDSetting::OnOK()
{
  if (!UpdateData(TRUE)) return;
  if (!m_pLine) {
    CDialogEx::OnOK();
    return;
  }
  for (double& value : m_aValues) {
    if (value < m_fMin) value = m_fMin;
    if (value > m_fMax) value = m_fMax;
  }
  CNodeSequence* nodes = m_pMain ? m_pMain->m_pKLinesShow : nullptr;
  auto nodeId = [&](int nSel, int64_t& iId) {
    CNodeData node;
    if (nodes && nSel >= 0 && nSel < nodes->GetSize() && nodes->GetAt(nSel, node)) iId = node.m_iID;
  };
  m_pLine->m_fVal1 = (float)m_aValues[0];
  nodeId(m_aSel[0], m_pLine->m_iId1);
  if (m_bEndUsed) {
    m_pLine->m_fVal2 = (float)m_aValues[1];
    nodeId(m_aSel[1], m_pLine->m_iId2);
  }
  if (m_bExtraUsed) {
    m_pLine->m_fValE = (float)m_aValues[2];
    nodeId(m_aSel[2], m_pLine->m_iIdE);
  }
  CDialogEx::OnOK();
}
