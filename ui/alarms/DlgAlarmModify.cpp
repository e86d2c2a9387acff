/*
 * Edits one alarm record through a dialog built in code: two prices, two percentages and a cloud
 * switch. Values go from m_Condition into plain members, through DoDataExchange to the controls,
 * and back the same way on OK. The record is written only once CheckValues has accepted the input,
 * so a cancel or a refusal leaves it as it was. SetCondition, when used, must come before the
 * window is created, because OnInitDialog reads the record and the modify flag.
 */
#include "ui/alarms/DlgAlarmModify.h"

#include "common/Language.h"
#include "common/UtilTool.h"
#include "model/Merch.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/MessageBox.h"

namespace {

struct T_ConditionRow
{
  int m_iEdit;
  const wchar_t* m_pLabel;
  const wchar_t* m_pNote;
};
// Row order matters: one index picks the label, edit and note, and rows 2 and 3 are the ones given
// a percent sign.
const T_ConditionRow kConditionRows[4] = {
    {CDlgAlarmModify::IDC_UP, L"上破价:", L"备注:股价上穿上破价时预警"},
    {CDlgAlarmModify::IDC_DOWN, L"下破价:", L"备注:股价下穿下破价时预警"},
    {CDlgAlarmModify::IDC_CHANGE, L"涨 幅:", L"备注:涨幅达到设定值时预警"},
    {CDlgAlarmModify::IDC_FALL, L"跌 幅:", L"备注:跌幅达到设定值时预警"},
};

}  // namespace

CDlgAlarmModify::CDlgAlarmModify(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetDialogFont(L"宋体", 9);
  SetInitialSize(500, 300);
}

CDlgAlarmModify::~CDlgAlarmModify()
{
  if (m_hWnd) DestroyWindow();
}

void CDlgAlarmModify::SetCondition(const T_AlarmCondition& condition)
{
  m_Condition = condition;
  m_bModify = 1;
}

BOOL CDlgAlarmModify::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  CString title = GetLanguageText(L"dlgalarmmodify_0_0", L"预警条件");
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_Group.Create(L"条件设置:", child | BS_GROUPBOX, CRect(6, 4, 494, 232), this, IDC_GROUP);
  for (int i = 0; i < 4; ++i) {
    const int top = 32 + i * 36;
    m_Label[i].Create(kConditionRows[i].m_pLabel, child | SS_RIGHT | SS_CENTERIMAGE, CRect(16, top, 76, top + 24), this, 0xFFFF);
    m_Edit[i].Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(82, top, 182, top + 24), this,
                     kConditionRows[i].m_iEdit);
    if (i >= 2) m_Percent[i - 2].Create(L"%", child | SS_LEFT | SS_CENTERIMAGE, CRect(186, top, 200, top + 24), this, 0xFFFF);
    m_Note[i].Create(kConditionRows[i].m_pNote, child | SS_LEFT | SS_CENTERIMAGE, CRect(210, top, 490, top + 24), this, 0xFFFF);
  }
  m_CheckCloud.Create(L"云预警 额外添加到服务器判断，并将结果发送到您的注册手机上", child | WS_TABSTOP | BS_AUTOCHECKBOX,
                      CRect(16, 178, 490, 200), this, IDC_CLOUD);
  m_CloudNote.Create(L"备注: 云预警最大20条，仅触发一次。如果未触发,15天后云预警过期", child | SS_LEFT,
                     CRect(16, 204, 490, 226), this, IDC_CLOUD_NOTE);
  m_Ok.Create(L"确定", child | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(310, 260, 390, 286), this, IDOK);
  m_Cancel.Create(L"取消", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(400, 260, 480, 286), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  m_fUp = m_Condition.m_fUp;
  m_fDown = m_Condition.m_fDown;
  m_iCloud = m_Condition.m_iOnline;
  m_fChange = m_Condition.m_fChange;
  m_fEtf = m_Condition.m_fEtf;
  // The cloud option of an existing alarm cannot change.
  if (m_bModify) m_CheckCloud.EnableWindow(FALSE);
  // The merchandise's name takes precedence over m_StrTitleName; with neither, the title has no
  // suffix. It is set after TranslateWindow, so the translation cannot replace it.
  if (m_pMerch)
    title += L" - " + CUtilTool::GetMerchName(m_pMerch, 0);
  else if (!m_StrTitleName.IsEmpty())
    title += L" - " + m_StrTitleName;
  SetWindowText(title);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgAlarmModify::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_UP, m_fUp);
  DDX_Text(pDX, IDC_DOWN, m_fDown);
  DDX_Text(pDX, IDC_CHANGE, m_fChange);
  // m_fEtf carries the fall percentage, the row labelled 跌 幅.
  DDX_Text(pDX, IDC_FALL, m_fEtf);
  DDX_Check(pDX, IDC_CLOUD, m_iCloud);
}

CString CDlgAlarmModify::CheckValues() const
{
  // A record without any condition yet (a new alarm) takes what is entered; a changed one either clears
  // both prices or gives an upper price above the lower one.
  const T_AlarmCondition& c = m_Condition;
  // m_fTrend has no edit here but still counts, so a record holding only a trend value is not
  // treated as new.
  const bool empty = c.m_fUp == 0 && c.m_fDown == 0 && c.m_fTrend == 0 && c.m_fChange == 0 && c.m_fEtf == 0;
  // The comparison is strict: on a record that already had a condition, 12 over 10 passes and 10
  // over 10 is refused. An empty result means accepted.
  if (empty || (m_fUp == 0 && m_fDown == 0) || m_fUp > m_fDown) return CString();
  return GetLanguageText(L"dlgalarmmodify_103_0", L"上破价必须大于下破价");
}

void CDlgAlarmModify::OnOK()
{
  if (!UpdateData(TRUE)) return;
  const CString refusal = CheckValues();
  if (!refusal.IsEmpty()) {
    AfxMessageBox(refusal, MB_OK | MB_ICONWARNING);
    return;
  }
  // Copying must follow CheckValues, which judges the record as it was before this edit; fields
  // without a control, such as m_fTrend, keep their values.
  m_Condition.m_fUp = m_fUp;
  m_Condition.m_fDown = m_fDown;
  m_Condition.m_iOnline = m_iCloud;
  m_Condition.m_fChange = m_fChange;
  m_Condition.m_fEtf = m_fEtf;
  CDialogEx::OnOK();
}
