#include "ui/DlgPhaseSort.h"

#include <algorithm>

#include "common/Language.h"
#include "features/blocks/BlockConfig.h"
#include "platform/gui/MessageBox.h"

namespace {

CString PsDlgText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// Bar times are the dates at 00:00:00 UTC: the pickers' local dates map onto them field by field.
CTime PickerDate(CGmtTime t) { return CTime(t.GetYear(), t.GetMonth(), t.GetDay(), 12, 0, 0); }

CGmtTime DateOf(const CTime& t, bool endOfDay)
{
  return endOfDay ? CGmtTime(t.GetYear(), t.GetMonth(), t.GetDay(), 23, 59, 59)
                  : CGmtTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0);
}

}  // namespace

CDlgPhaseSort::CDlgPhaseSort(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(360, 250); }

CDlgPhaseSort::~CDlgPhaseSort()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgPhaseSort::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(PsDlgText(L"DlgPhaseSort_1_0", L"阶段排行"));
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD label = child | SS_RIGHT | SS_CENTERIMAGE;
  m_LabelBlock.Create(PsDlgText(L"DlgPhaseSort_2_0", L"板块"), label, CRect(12, 14, 82, 38), this, 0xFFFF);
  m_ComboBlock.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(90, 14, 340, 238), this, IDC_BLOCK);
  m_LabelStart.Create(PsDlgText(L"DlgPhaseSort_3_0", L"开始日期"), label, CRect(12, 48, 82, 72), this, 0xFFFF);
  m_PickStart.Create(child | WS_TABSTOP | DTS_SHORTDATEFORMAT, CRect(90, 48, 220, 72), this, IDC_START);
  m_LabelEnd.Create(PsDlgText(L"DlgPhaseSort_4_0", L"结束日期"), label, CRect(12, 82, 82, 106), this, 0xFFFF);
  m_PickEnd.Create(child | WS_TABSTOP | DTS_SHORTDATEFORMAT, CRect(90, 82, 220, 106), this, IDC_END);
  m_LabelKind.Create(PsDlgText(L"DlgPhaseSort_5_0", L"排行方式"), label, CRect(12, 116, 82, 140), this, 0xFFFF);
  m_ComboKind.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(90, 116, 220, 240), this, IDC_KIND);
  m_CheckWeight.Create(PsDlgText(L"DlgPhaseSort_6_0", L"前复权"), child | WS_TABSTOP | BS_AUTOCHECKBOX,
                       CRect(240, 116, 340, 140), this, IDC_WEIGHT);
  m_Hint.Create(PsDlgText(L"DlgPhaseSort_7_0", L"阶段排行按本地日线计算, 请先用“盘后数据下载”下载日线数据。"),
                child, CRect(12, 150, 340, 186), this, IDC_HINT);
  m_Ok.Create(PsDlgText(L"DlgPhaseSort_8_0", L"确定"), child | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(90, 200, 170, 226),
              this, IDOK);
  m_Cancel.Create(PsDlgText(L"DlgPhaseSort_9_0", L"取消"), child | WS_TABSTOP | BS_PUSHBUTTON,
                  CRect(190, 200, 270, 226), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  // The class blocks, then the user's blocks.
  m_aBlockIds.clear();
  if (CBlockConfig* config = CBlockConfig::Peek()) {
    CArray<CBlockLikeMarket*> blocks, mine;
    config->GetClassificationBlocks(blocks);
    config->GetCollectionBlocks(mine);
    blocks.Append(mine);
    const int wanted = m_Param.m_iBlockId == CBlockConfig::GetDefaultBlockId() && config->GetDefaultBlock()
                           ? config->GetDefaultBlock()->m_blockInfo.m_iBlockId
                           : m_Param.m_iBlockId;
    for (INT_PTR i = 0; i < blocks.GetSize(); i++) {
      const int row = m_ComboBlock.AddString(blocks[i]->m_blockInfo.m_StrBlockName);
      m_aBlockIds.push_back(blocks[i]->m_blockInfo.m_iBlockId);
      if (blocks[i]->m_blockInfo.m_iBlockId == wanted) m_ComboBlock.SetCurSel(row);
    }
    if (m_ComboBlock.GetCurSel() < 0 && m_ComboBlock.GetCount() > 0) m_ComboBlock.SetCurSel(0);
  }
  for (const wchar_t* kind : {L"涨跌幅度", L"换手率排行", L"量变幅度", L"震荡幅度"}) m_ComboKind.AddString(kind);
  m_ComboKind.SetCurSel(m_Param.m_iSortType >= 0 && m_Param.m_iSortType <= 3 ? m_Param.m_iSortType : 0);
  m_PickStart.SetTime(PickerDate(m_Param.m_TimeStart));
  m_PickEnd.SetTime(PickerDate(m_Param.m_TimeEnd));
  m_CheckWeight.SetCheck(m_Param.m_iPreWeight ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CDlgPhaseSort::OnOK()
{
  CTime start, end;
  if (m_PickStart.GetTime(start) != GDT_VALID || m_PickEnd.GetTime(end) != GDT_VALID) return;
  const CGmtTime first = DateOf(start, false), last = DateOf(end, true);
  if (first > last) {
    AfxMessageBox(PsDlgText(L"DlgPhaseSort_10_0", L"开始时间必须小于等于结束时间！！"), MB_OK | MB_ICONWARNING);
    m_PickStart.SetFocus();
    return;
  }
  const int row = m_ComboBlock.GetCurSel();
  if (row >= 0 && row < (int)m_aBlockIds.size()) m_Param.m_iBlockId = m_aBlockIds[row];
  m_Param.m_TimeStart = first;
  m_Param.m_TimeEnd = last;
  m_Param.m_iSortType = std::max(0, m_ComboKind.GetCurSel());
  m_Param.m_iPreWeight = m_CheckWeight.GetCheck() == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}

int RunPhaseSortDialog(T_PhaseSortParam& out, const T_PhaseSortParam& in)
{
  CDlgPhaseSort dialog;
  dialog.m_Param = in;
  if (dialog.DoModal() != IDOK) return 0;
  out = dialog.m_Param;
  return 1;
}
