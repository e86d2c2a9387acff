#include "ui/DlgPhaseSort.h"

#include <cwchar>

#include "common/EtcConfig.h"
#include "common/Language.h"
#include "features/blocks/BlockConfig.h"
#include "platform/gui/MessageBox.h"

namespace {

const wchar_t* const KPhaseSortSection = L"DlgPhaseSortSetting";

CString PsDlgText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// Bar times are the dates at 00:00:00 UTC: the pickers show the date fields of the times as they are.
CTime PickerDate(CGmtTime t) { return CTime(t.GetYear(), t.GetMonth(), t.GetDay(), 12, 0, 0); }

CGmtTime DateOf(const CTime& t, bool endOfDay)
{
  return endOfDay ? CGmtTime(t.GetYear(), t.GetMonth(), t.GetDay(), 23, 59, 59)
                  : CGmtTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0);
}

// A stored whole number; false when the key is missing or the value is not a number.
bool ReadSettingNumber(CEtcConfig* config, const wchar_t* key, long long& out)
{
  CString text;
  if (!config->GetValue(KPhaseSortSection, key, nullptr, text)) return false;
  text.Trim();
  if (text.IsEmpty()) return false;
  wchar_t* end = nullptr;
  const long long value = std::wcstoll(text.GetString(), &end, 10);
  if (!end || *end != L'\0') return false;
  out = value;
  return true;
}

// The block a record names: -1 is the block configuration's default block.
CBlockLikeMarket* FindParamBlock(CBlockConfig* config, int iBlockId)
{
  if (!config) return nullptr;
  if (iBlockId == CBlockConfig::GetDefaultBlockId()) return config->GetDefaultBlock();
  return config->FindBlock(iBlockId);
}

}  // namespace

// ---- the defaults ----

CPhaseSortDefaults& CPhaseSortDefaults::Instance()
{
  static CPhaseSortDefaults defaults;
  return defaults;
}

void CPhaseSortDefaults::LoadSettings(bool bOnce)
{
  if (bOnce && m_bLoaded) return;
  m_bLoaded = true;
  CEtcConfig* config = CEtcConfig::Instance();
  if (!config) return;
  long long value = 0;
  if (ReadSettingNumber(config, L"TimeStart", value) && value >= 0 && value <= m_Param.m_TimeEnd.GetTime())
    m_Param.m_TimeStart = CGmtTime(value);
  ReadSettingNumber(config, L"TimeEnd", value);  // read and not applied: the end is the program's start
  if (ReadSettingNumber(config, L"SortType", value) && value >= 0 && value <= 3) m_Param.m_iSortType = (int)value;
  if (ReadSettingNumber(config, L"PreWeight", value)) m_Param.m_iPreWeight = value != 0 ? 1 : 0;
  if (ReadSettingNumber(config, L"BlockId", value)) m_Param.m_iBlockId = (int)value;
}

void CPhaseSortDefaults::SaveSettings() const
{
  CEtcConfig* config = CEtcConfig::Instance();
  if (!config) return;
  const struct
  {
    const wchar_t* key;
    long long value;
  } values[] = {
      {L"TimeStart", m_Param.m_TimeStart.GetTime()}, {L"TimeEnd", m_Param.m_TimeEnd.GetTime()},
      {L"SortType", m_Param.m_iSortType},           {L"PreWeight", m_Param.m_iPreWeight},
      {L"BlockId", m_Param.m_iBlockId},
  };
  for (const auto& v : values) config->SetValue(KPhaseSortSection, v.key, CString::Formatted(L"%d", (int)v.value));
}

T_PhaseSortParam* GetGlobalPhaseSortParam(T_PhaseSortParam* pOut)
{
  CPhaseSortDefaults& defaults = CPhaseSortDefaults::Instance();
  defaults.LoadSettings(true);
  if (pOut) *pOut = defaults.m_Param;
  return pOut;
}

// ---- the dialog ----

CDlgPhaseSort::CDlgPhaseSort(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetDialogFont(L"宋体", 10);
  CRect rc(0, 0, 231, 151);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgPhaseSort::~CDlgPhaseSort()
{
  if (m_hWnd) DestroyWindow();
}

void CDlgPhaseSort::SetParam(const T_PhaseSortParam* pParam)
{
  if (pParam) {
    m_Param = *pParam;
    m_bDefaultsMode = 0;
    return;
  }
  GetGlobalPhaseSortParam(&m_Param);
  m_bDefaultsMode = 1;
}

BOOL CDlgPhaseSort::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(PsDlgText(L"DlgPhaseSort_1_0", L"阶段排行"));
  auto at = [this](int x, int y, int cx, int cy) {
    CRect rc(x, y, x + cx, y + cy);
    MapDialogRect(&rc);
    return rc;
  };
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD radio = child | WS_TABSTOP | BS_AUTORADIOBUTTON;
  m_LabelStart.Create(PsDlgText(L"DlgPhaseSort_2_0", L"起始日期:"), child | SS_CENTERIMAGE, at(10, 10, 40, 12), this,
                      IDC_LABEL_START);
  m_PickStart.Create(child | WS_TABSTOP | DTS_SHORTDATEFORMAT, at(52, 9, 72, 14), this, IDC_START);
  m_LabelEnd.Create(PsDlgText(L"DlgPhaseSort_3_0", L"终止日期:"), child | SS_CENTERIMAGE, at(10, 28, 40, 12), this,
                    IDC_LABEL_END);
  m_PickEnd.Create(child | WS_TABSTOP | DTS_SHORTDATEFORMAT, at(52, 27, 72, 14), this, IDC_END);
  m_CheckWeight.Create(PsDlgText(L"DlgPhaseSort_4_0", L"精确复权"), child | WS_TABSTOP | BS_AUTOCHECKBOX,
                       at(136, 10, 80, 12), this, IDC_EXACT_WEIGHT);
  m_GroupKind.Create(PsDlgText(L"DlgPhaseSort_5_0", L"排行类型"), child | BS_GROUPBOX, at(7, 46, 104, 64), this,
                     IDC_KIND_GROUP);
  const struct
  {
    UINT id;
    const wchar_t* key;
    const wchar_t* text;
  } kinds[] = {{IDC_KIND_CHANGE, L"DlgPhaseSort_6_0", L"涨跌幅度"},
               {IDC_KIND_TURNOVER, L"DlgPhaseSort_7_0", L"换手率排名"},
               {IDC_KIND_VOLUME, L"DlgPhaseSort_8_0", L"量变幅度"},
               {IDC_KIND_AMPLITUDE, L"DlgPhaseSort_9_0", L"震荡幅度"}};
  for (int i = 0; i < 4; ++i)
    m_RadioKind[i].Create(PsDlgText(kinds[i].key, kinds[i].text), radio | (i == 0 ? WS_GROUP : 0),
                          at(16, 58 + 12 * i, 88, 11), this, kinds[i].id);
  m_GroupRange.Create(PsDlgText(L"DlgPhaseSort_10_0", L"排行范围"), child | BS_GROUPBOX, at(118, 46, 106, 64), this,
                      IDC_RANGE_GROUP);
  m_RadioCategories.Create(PsDlgText(L"DlgPhaseSort_11_0", L"常见分类"), radio | WS_GROUP, at(126, 58, 90, 11), this,
                           IDC_RANGE_CATEGORIES);
  m_RadioSectors.Create(PsDlgText(L"DlgPhaseSort_12_0", L"常见板块"), radio, at(126, 71, 90, 11), this,
                        IDC_RANGE_SECTORS);
  m_ComboBlock.Create(child | WS_TABSTOP | WS_GROUP | CBS_DROPDOWNLIST | WS_VSCROLL, at(126, 87, 92, 120), this,
                      IDC_BLOCK);
  m_Hint.Create(PsDlgText(L"DlgPhaseSort_13_0", L"阶段排行功能在下载的日线数据中进行，请确保数据完整"), child,
                at(7, 114, 217, 16), this, IDC_HINT);
  m_Ok.Create(PsDlgText(L"DlgPhaseSort_14_0", L"确定"), child | WS_TABSTOP | BS_DEFPUSHBUTTON, at(118, 132, 50, 14),
              this, IDOK);
  m_Cancel.Create(PsDlgText(L"DlgPhaseSort_15_0", L"取消"), child | WS_TABSTOP | BS_PUSHBUTTON, at(174, 132, 50, 14),
                  this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  m_PickStart.SetTime(PickerDate(m_Param.m_TimeStart));
  m_PickEnd.SetTime(PickerDate(m_Param.m_TimeEnd));
  if (m_Param.m_iSortType >= 0 && m_Param.m_iSortType <= 3) m_RadioKind[m_Param.m_iSortType].SetCheck(BST_CHECKED);
  m_CheckWeight.SetCheck(m_Param.m_iPreWeight ? BST_CHECKED : BST_UNCHECKED);

  // The range of the parameters' block: the categories for no block, a block of a collection with market-type
  // blocks or of the user's collection; else the sectors.
  bool categories = true;
  if (CBlockLikeMarket* block = FindParamBlock(CBlockConfig::Peek(), m_Param.m_iBlockId)) {
    const CBlockCollection* owner = block->m_pCollection;
    categories = !owner || owner->HasClassificationBlock() || owner->IsUserCollection();
  }
  (categories ? m_RadioCategories : m_RadioSectors).SetCheck(BST_CHECKED);
  FillBlockList(categories);
  return TRUE;
}

void CDlgPhaseSort::FillBlockList(bool bCategories)
{
  m_ComboBlock.ResetContent();
  m_aBlockIds.clear();
  CBlockConfig* config = CBlockConfig::Peek();
  if (!config) return;
  CArray<CBlockLikeMarket*> blocks;
  if (bCategories) {
    CArray<CBlockLikeMarket*> mine;
    config->GetClassificationBlocks(blocks);
    config->GetCollectionBlocks(mine);
    blocks.Append(mine);
  } else {
    config->GetOrdinaryBlocks(blocks);
  }
  const CBlockLikeMarket* wanted = FindParamBlock(config, m_Param.m_iBlockId);
  for (INT_PTR i = 0; i < blocks.GetSize(); i++) {
    const int row = m_ComboBlock.AddString(blocks[i]->m_blockInfo.m_StrBlockName);
    m_ComboBlock.SetItemData(row, (DWORD_PTR)(INT_PTR)blocks[i]->m_blockInfo.m_iBlockId);
    m_aBlockIds.push_back(blocks[i]->m_blockInfo.m_iBlockId);
    if (blocks[i] == wanted) m_ComboBlock.SetCurSel(row);
  }
  if (m_ComboBlock.GetCurSel() < 0 && m_ComboBlock.GetCount() > 0) m_ComboBlock.SetCurSel(0);
}

BOOL CDlgPhaseSort::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  if ((id == IDC_RANGE_CATEGORIES || id == IDC_RANGE_SECTORS) && HIWORD(wParam) == BN_CLICKED) {
    FillBlockList(id == IDC_RANGE_CATEGORIES);
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgPhaseSort::OnOK()
{
  CTime start, end;
  if (m_PickStart.GetTime(start) != GDT_VALID || m_PickEnd.GetTime(end) != GDT_VALID) return;
  const CGmtTime first = DateOf(start, false), last = DateOf(end, true);
  if (first > last) {
    AfxMessageBox(PsDlgText(L"DlgPhaseSort_92_0", L"开始时间必须小于等于结束时间！！"), MB_OK | MB_ICONWARNING);
    m_PickStart.SetFocus();
    return;
  }
  m_Param.m_TimeStart = first;
  m_Param.m_TimeEnd = last;
  for (int i = 0; i < 4; ++i)
    if (m_RadioKind[i].GetCheck() == BST_CHECKED) m_Param.m_iSortType = i;
  m_Param.m_iPreWeight = m_CheckWeight.GetCheck() == BST_CHECKED ? 1 : 0;
  const int row = m_ComboBlock.GetCurSel();
  if (row >= 0) {
    const int id = (int)(INT_PTR)m_ComboBlock.GetItemData(row);
    if (CBlockConfig* config = CBlockConfig::Peek(); config && config->FindBlock(id)) m_Param.m_iBlockId = id;
  }
  if (m_bDefaultsMode) {
    CPhaseSortDefaults& defaults = CPhaseSortDefaults::Instance();
    defaults.m_Param = m_Param;
    defaults.SaveSettings();
  }
  EndDialog(IDOK);
}

int RunPhaseSortDialog(T_PhaseSortParam* pOut, const T_PhaseSortParam* pIn)
{
  CDlgPhaseSort dialog(nullptr);
  dialog.SetParam(pIn);
  if (dialog.DoModal() != IDOK) return 0;
  if (pOut) *pOut = dialog.GetParam();
  return 1;
}
