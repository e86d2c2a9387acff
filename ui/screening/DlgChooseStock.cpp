#include "ui/screening/DlgChooseStock.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "common/Language.h"
#include "common/PathTable.h"
#include "common/UtilTool.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "model/BlockDesc.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/core/Time.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/Keys.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"
#include "ui/DlgAddToBlock.h"
#include "ui/DlgDownLoad.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "ui/screening/ScreeningDialogSteps.h"
#include "ui/screening/SelStockFile.h"

namespace {

struct T_ChooseStockIntervalName
{
  const wchar_t* key;
  const wchar_t* name;
};
constexpr T_ChooseStockIntervalName kChooseStockIntervalNames[CDlgChooseStock::KIntervalCount] = {
    {L"dlgchoosestock_47_0", L"1分钟"}, {L"dlgchoosestock_48_0", L"日线"},  {L"dlgchoosestock_49_0", L"5分钟"},
    {L"dlgchoosestock_50_0", L"15分钟"}, {L"dlgchoosestock_51_0", L"30分钟"}, {L"dlgchoosestock_52_0", L"60分钟"},
    {L"dlgchoosestock_55_0", L"周线"},  {L"dlgchoosestock_56_0", L"月线"},  {L"dlgchoosestock_57_0", L"季线"},
    {L"dlgchoosestock_58_0", L"年线"},
};

const UINT kChooseStockParamEdits[4] = {CDlgChooseStock::IDC_PARAM_EDIT_1, CDlgChooseStock::IDC_PARAM_EDIT_2,
                             CDlgChooseStock::IDC_PARAM_EDIT_3, CDlgChooseStock::IDC_PARAM_EDIT_4};

// A typed number read in the C locale; 0 for a text that does not start with one.
float ParseTypedParamValue(const CString& text)
{
  std::string narrow;
  for (wchar_t ch : text.Str()) narrow += ch < 128 ? (char)ch : ' ';
  const size_t first = narrow.find_first_not_of(' ');
  if (first == std::string::npos) return 0.0f;
  float value = 0.0f;
  std::from_chars(narrow.data() + first, narrow.data() + narrow.size(), value);
  return value;
}

CGmtTime ChooseStockDateOf(const T_SelStockDate& d)
{
  if (d.m_iYear < 1971 || d.m_iMonth < 1 || d.m_iMonth > 12 || d.m_iDay < 1 || d.m_iDay > 31) return CGmtTime(0);
  return CGmtTime(d.m_iYear, d.m_iMonth, d.m_iDay, 0, 0, 0);
}

T_SelStockDate ChooseStockFieldsOf(CGmtTime t)
{
  T_SelStockDate d;
  if (t.GetTime() <= 0) return d;
  d.m_iYear = t.GetYear();
  d.m_iMonth = t.GetMonth();
  d.m_iDay = t.GetDay();
  return d;
}

void SetChooseStockPickerDate(CDateTimeCtrl& picker, CGmtTime t)
{
  SYSTEMTIME st{};
  st.wYear = (WORD)t.GetYear();
  st.wMonth = (WORD)t.GetMonth();
  st.wDay = (WORD)t.GetDay();
  picker.SetTime(&st);
}

CGmtTime ChooseStockPickerDate(const CDateTimeCtrl& picker)
{
  SYSTEMTIME st{};
  if (picker.GetTime(&st) != GDT_VALID) return CGmtTime(0);
  return ChooseStockDateOf({st.wYear, st.wMonth, st.wDay});
}

}  // namespace

const int CDlgChooseStock::KIntervalKinds[KIntervalCount] = {0, 1, 2, 4, 5, 6, 9, 10, 11, 12};

CDlgChooseStock::CDlgChooseStock(CWnd* pParent, CFormularLib* lib, CBlockManager* store)
    : CDialogEx(IDD, pParent), m_pLib(lib), m_pStore(store)
{
  if (!m_pLib) m_pLib = CFormularLib::Instance();
  m_pConfig = CBlockConfig::Instance();
  CRect size(0, 0, 364, 268);
  MapDialogRect(&size);
  SetInitialSize(size.Width(), size.Height());
}

CDlgChooseStock::~CDlgChooseStock()
{
  // The run ends before the dialog's members go.
  m_pCentre.reset();
}

CBlockManager* CDlgChooseStock::Store() const { return m_pStore ? m_pStore : CUserBlockManager::Instance(); }

CRect CDlgChooseStock::DialogRect(int x, int y, int cx, int cy) const
{
  CRect rc(x, y, x + cx, y + cy);
  MapDialogRect(&rc);
  return rc;
}

void CDlgChooseStock::Warn(const CString& StrText) { ::MessageBox(m_hWnd, StrText, nullptr, MB_OK | MB_ICONWARNING); }

int CDlgChooseStock::Ask(const CString& StrText)
{
  return ::MessageBox(m_hWnd, StrText, nullptr, MB_YESNO | MB_ICONQUESTION);
}

std::shared_ptr<CFormularContent> CDlgChooseStock::Current(const std::shared_ptr<CFormularContent>& def) const
{
  if (!def || !m_pLib) return def;
  auto now = m_pLib->FindFormular(def->m_strName);
  return now ? now : def;
}

BOOL CDlgChooseStock::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(GetLanguageText(L"dlgchoosestock_caption", L"条件选股"));
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD tab = child | WS_TABSTOP;
  m_LabelFormula.Create(GetLanguageText(L"dlgchoosestock_formula", L"条件选股公式:"), child, DialogRect(7, 7, 80, 10), this);
  m_ComboFormula.Create(tab | CBS_DROPDOWNLIST | WS_VSCROLL, DialogRect(7, 18, 128, 150), this, IDC_FORMULA);
  m_BtnUsage.Create(GetLanguageText(L"dlgchoosestock_usage", L"用法注释"), tab, DialogRect(139, 17, 43, 14), this, IDC_USAGE);
  m_GroupParams.Create(GetLanguageText(L"dlgchoosestock_params", L"计算参数"), child | BS_GROUPBOX, DialogRect(7, 35, 175, 88), this,
                       0xFFFF);
  const wchar_t* pages[4] = {L"参数 1-4", L"参数 5-8", L"参数 9-12", L"参数13-16"};
  // The longer texts of the last two pages get the wider places.
  const int pageLeft[4] = {10, 49, 88, 131}, pageWidth[4] = {39, 39, 43, 49};
  for (int i = 0; i < 4; ++i) {
    m_RadioPage[i].Create(pages[i], tab | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                          DialogRect(pageLeft[i], 46, pageWidth[i], 10), this, IDC_PAGE_1 + i);
    m_LabelParam[i].Create(CString::Formatted(L"P%d", i + 1), child, DialogRect(12, 62 + i * 14, 60, 10), this,
                           IDC_PARAM_NAME_1 + i);
    m_EditParam[i].Create(tab | WS_BORDER, DialogRect(75, 60 + i * 14, 45, 12), this, kChooseStockParamEdits[i]);
    m_LabelRange[i].Create(CString::Formatted(L"R%d", i + 1), child, DialogRect(124, 62 + i * 14, 56, 10), this,
                           IDC_PARAM_RANGE_1 + i);
  }
  m_LabelInterval.Create(GetLanguageText(L"dlgchoosestock_interval", L"选股周期"), child, DialogRect(7, 130, 40, 10), this);
  m_ComboInterval.Create(tab | CBS_DROPDOWNLIST | WS_VSCROLL, DialogRect(50, 128, 80, 150), this, IDC_INTERVAL);
  m_BtnAdd.Create(GetLanguageText(L"dlgchoosestock_add", L"加入条件"), tab, DialogRect(7, 146, 55, 14), this, IDC_ADD);
  m_BtnDelete.Create(GetLanguageText(L"dlgchoosestock_delete", L"删除条件"), tab, DialogRect(66, 146, 55, 14), this, IDC_DELETE);
  m_RadioAnd.Create(GetLanguageText(L"dlgchoosestock_and", L"条件相与"), tab | BS_AUTORADIOBUTTON | WS_GROUP,
                    DialogRect(7, 164, 55, 10), this, IDC_AND);
  m_RadioOr.Create(GetLanguageText(L"dlgchoosestock_or", L"条件相或"), tab | BS_AUTORADIOBUTTON, DialogRect(66, 164, 55, 10), this,
                   IDC_OR);
  m_GroupConditions.Create(GetLanguageText(L"dlgchoosestock_conditions", L"选股条件"), child | BS_GROUPBOX,
                           DialogRect(7, 178, 175, 60), this, 0xFFFF);
  m_ListConditions.Create(tab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, DialogRect(12, 189, 165, 44), this,
                          IDC_CONDITIONS);
  m_GroupMerchs.Create(GetLanguageText(L"dlgchoosestock_merchs", L"选股商品"), child | BS_GROUPBOX, DialogRect(188, 7, 169, 130),
                       this, 0xFFFF);
  m_ListMerchs.Create(tab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, DialogRect(193, 18, 159, 96), this, IDC_MERCHS);
  m_BtnChooseMerchs.Create(GetLanguageText(L"dlgchoosestock_choose", L"选择商品"), tab, DialogRect(193, 117, 55, 14), this,
                           IDC_CHOOSE_MERCHS);
  m_BtnClearMerchs.Create(GetLanguageText(L"dlgchoosestock_clear", L"清空选择"), tab, DialogRect(252, 117, 55, 14), this,
                          IDC_CLEAR_MERCHS);
  m_CheckHistory.Create(GetLanguageText(L"dlgchoosestock_history", L"历史阶段选股"), tab | BS_AUTOCHECKBOX,
                        DialogRect(188, 142, 90, 10), this, IDC_HISTORY);
  m_LabelFrom.Create(L"从", child, DialogRect(188, 158, 10, 10), this);
  m_PickerBegin.Create(tab | WS_DISABLED, DialogRect(200, 156, 64, 13), this, IDC_BEGIN);
  m_LabelTo.Create(L"到", child, DialogRect(270, 158, 10, 10), this);
  m_PickerEnd.Create(tab | WS_DISABLED, DialogRect(282, 156, 70, 13), this, IDC_END);
  m_LabelMerchCount.Create(GetLanguageText(L"dlgchoosestock_count", L"股票数:"), child, DialogRect(188, 176, 30, 10), this);
  m_EditMerchCount.Create(child | WS_BORDER | ES_READONLY, DialogRect(220, 174, 40, 13), this, IDC_MERCH_COUNT);
  m_LabelSelected.Create(GetLanguageText(L"dlgchoosestock_selected", L"选中数:"), child, DialogRect(266, 176, 30, 10), this);
  m_EditSelectedCount.Create(child | WS_BORDER | ES_READONLY, DialogRect(298, 174, 40, 13), this,
                             IDC_SELECTED_COUNT);
  m_Note.Create(GetLanguageText(L"dlgchoosestock_note", L"选股在本地保存了脱机数据的商品中进行"), child,
                DialogRect(188, 194, 169, 10), this);
  m_BtnBlock.Create(GetLanguageText(L"dlgchoosestock_block", L"选股入板块"), tab, DialogRect(188, 210, 80, 14), this, IDC_BLOCK);
  m_BtnRun.Create(GetLanguageText(L"dlgchoosestock_406_0", L"执行选股"), tab, DialogRect(277, 210, 80, 14), this, IDC_RUN);
  m_Progress.Create(child, DialogRect(7, 246, 350, 14), this, IDC_PROGRESS);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  AddMessageHandler(CSelectStockCenter::KMsgSelectStock, &CDlgChooseStock::OnSelectStockMsg);

  m_pCentre = std::make_unique<CSelectStockCenter>(m_hWnd);
  m_pCentre->SetViewData(m_pHub);
  m_pCentre->SetWorkerCount(m_iWorkers);
  LoadState();
  if (m_aMerchs.empty() && m_pConfig)
    if (const CBlockLikeMarket* block = m_pConfig->GetDefaultBlock())
      for (INT_PTR i = 0; i < block->m_blockInfo.m_aSubMerchs.GetSize(); ++i)
        if (CMerch* merch = block->m_blockInfo.m_aSubMerchs[i]) m_aMerchs.insert(merch);

  if (m_pLib) m_pLib->GetFormulars(CFormularContent::KindCondition, true, m_aBoxFormulas);
  for (size_t i = 0; i < m_aBoxFormulas.size(); ++i) {
    const int item = m_ComboFormula.AddString(CString::Formatted(L"%s - %s", m_aBoxFormulas[i]->m_strName.GetString(),
                                                                 m_aBoxFormulas[i]->m_strDesc.GetString()));
    m_ComboFormula.SetItemData(item, (DWORD_PTR)i);
  }
  if (m_ComboFormula.GetCount() > 0)
    m_ComboFormula.SetCurSel(m_iSavedFormula > 0 && m_iSavedFormula < m_ComboFormula.GetCount() ? m_iSavedFormula : 0);
  for (const T_ChooseStockIntervalName& n : kChooseStockIntervalNames) m_ComboInterval.AddString(GetLanguageText(n.key, n.name));
  m_ComboInterval.SetCurSel(m_iSavedInterval >= 1 && m_iSavedInterval <= 9 ? m_iSavedInterval : 1);
  FillMerchList();
  if (m_TimeBegin > m_TimeEnd || m_TimeBegin.GetTime() == 0 || m_TimeEnd.GetTime() == 0) {
    // Today on the market's clock, the scale of the bars.
    CViewData* hub = m_pHub ? m_pHub : CIoViewBase::GetDocumentViewData();
    m_TimeEnd = MarketTimeOr(hub ? hub->GetServerTime() : CGmtTime());
    TruncateToDay(m_TimeEnd);
    m_TimeBegin = m_TimeEnd - CGmtTimeSpan(7 * 86400);
  }
  ResetProgress();
  m_RadioAnd.SetCheck(m_bAnd ? BST_CHECKED : BST_UNCHECKED);
  m_RadioOr.SetCheck(m_bAnd ? BST_UNCHECKED : BST_CHECKED);
  m_CheckHistory.SetCheck(m_bHistory ? BST_CHECKED : BST_UNCHECKED);
  m_PickerBegin.EnableWindow(m_bHistory);
  m_PickerEnd.EnableWindow(m_bHistory);
  OnFormulaChanged();
  for (const auto& def : m_aBoxFormulas)
    if (m_aConditions.count(def)) {
      const int item = m_ListConditions.AddString(def->m_strName);
      m_ListConditions.SetItemData(item, (DWORD_PTR)def.get());
    }
  UpdateData(FALSE);
  CenterWindow();
  return TRUE;
}

void CDlgChooseStock::DoDataExchange(CDataExchange* pDX)
{
  const bool save = pDX->m_bSaveAndValidate;
  for (int i = 0; i < 4; ++i) {
    DDX_Text(pDX, IDC_PARAM_NAME_1 + i, m_StrParamName[i]);
    DDX_Text(pDX, IDC_PARAM_RANGE_1 + i, m_StrParamRange[i]);
    DDX_Text(pDX, (int)kChooseStockParamEdits[i], m_fParam[i]);
  }
  DDX_Text(pDX, IDC_MERCH_COUNT, m_iMerchCount);
  DDX_Text(pDX, IDC_SELECTED_COUNT, m_iSelectedCount);
  if (save) {
    m_bHistory = m_CheckHistory.GetCheck() == BST_CHECKED ? 1 : 0;
    m_bAnd = m_RadioOr.GetCheck() == BST_CHECKED ? 0 : 1;
    m_TimeBegin = ChooseStockPickerDate(m_PickerBegin);
    m_TimeEnd = ChooseStockPickerDate(m_PickerEnd);
  } else {
    SetChooseStockPickerDate(m_PickerBegin, m_TimeBegin);
    SetChooseStockPickerDate(m_PickerEnd, m_TimeEnd);
  }
}

void CDlgChooseStock::ResetProgress() { ResetScreeningProgress(m_Progress); }

void CDlgChooseStock::FillMerchList()
{
  m_ListMerchs.ResetContent();
  for (CMerch* merch : m_aMerchs) m_ListMerchs.AddString(CUtilTool::GetMerchName(merch, 0));
  m_iMerchCount = (int)m_aMerchs.size();
}

void CDlgChooseStock::OnFormulaChanged()
{
  const int item = m_ComboFormula.GetCurSel();
  m_pCurrent.reset();
  if (item >= 0 && (size_t)m_ComboFormula.GetItemData(item) < m_aBoxFormulas.size())
    m_pCurrent = Current(m_aBoxFormulas[(size_t)m_ComboFormula.GetItemData(item)]);
  if (!m_pCurrent) return;
  for (int i = 0; i < 4; ++i) m_RadioPage[i].SetCheck(i == 0 ? BST_CHECKED : BST_UNCHECKED);
  ShowParamPage(0);
}

void CDlgChooseStock::ShowParamPage(int iPage)
{
  if (!m_pCurrent || iPage < 0 || iPage > 3) return;
  m_bWritingControls = true;
  for (int i = 0; i < 4; ++i) {
    m_StrParamName[i].Empty();
    m_StrParamRange[i].Empty();
    m_fParam[i] = 0.0f;
    m_EditParam[i].EnableWindow(FALSE);
  }
  const int count = std::min(m_pCurrent->m_iParamCount, (int)CFormularContent::kMaxParams);
  for (int i = 0; i < 4 && count > 0; ++i) {
    const int q = iPage * 4 + i;
    if (q >= count) break;
    m_StrParamName[i] = m_pCurrent->m_strParamName[q];
    m_fParam[i] = m_pCurrent->m_fParamDefault[q];
    m_StrParamRange[i] = CString::Formatted(L"%.2f-%.2f", (double)m_pCurrent->m_fParamMin[q],
                                            (double)m_pCurrent->m_fParamMax[q]);
    m_EditParam[i].EnableWindow(TRUE);
  }
  if (count > 0) m_iParamPage = iPage;
  UpdateData(FALSE);
  m_bWritingControls = false;
}

void CDlgChooseStock::OnParamChanged(int iSlot)
{
  if (m_bWritingControls || iSlot < 0 || iSlot > 3 || !m_pCurrent) return;
  CString typed;
  m_EditParam[iSlot].GetWindowText(typed);
  const int q = m_iParamPage * 4 + iSlot;
  if (q >= m_pCurrent->m_iParamCount || q >= CFormularContent::kMaxParams) return;
  float value = 0.0f;
  if (!typed.IsEmpty()) value = ParseTypedParamValue(typed);
  float kept = value;
  if (kept > m_pCurrent->m_fParamMax[q]) kept = m_pCurrent->m_fParamMax[q];
  if (kept < m_pCurrent->m_fParamMin[q]) kept = m_pCurrent->m_fParamMin[q];
  // Into the library through its change path: a new definition takes the old one's place under the
  // exclusive lock, so a run keeps the copies it took.
  CFormularContent edited(*m_pCurrent);
  edited.m_fParamDefault[q] = kept;
  if (m_pLib && m_pLib->SaveFormular(edited.m_strName, &edited)) {
    const auto now = m_pLib->FindFormular(edited.m_strName);
    if (now) {
      for (auto& def : m_aBoxFormulas)
        if (def->m_strName.CompareNoCase(now->m_strName) == 0) def = now;
      if (m_aConditions.erase(now)) m_aConditions.insert(now);
      m_pCurrent = now;
    }
  } else {
    m_pCurrent->m_fParamDefault[q] = kept;  // a formula the library does not file: the dialog's copy
  }
  m_fParam[iSlot] = kept;
  if (kept != value || typed.IsEmpty()) {
    m_bWritingControls = true;
    m_EditParam[iSlot].SetWindowText(CString::Formatted(L"%g", (double)kept));
    m_bWritingControls = false;
  }
}

void CDlgChooseStock::OnAddCondition()
{
  UpdateData(TRUE);
  const int item = m_ComboFormula.GetCurSel();
  if (item < 0 || (size_t)m_ComboFormula.GetItemData(item) >= m_aBoxFormulas.size()) return;
  const auto def = Current(m_aBoxFormulas[(size_t)m_ComboFormula.GetItemData(item)]);
  if (!def || !m_aConditions.insert(def).second) return;
  const int row = m_ListConditions.AddString(def->m_strName);
  m_ListConditions.SetItemData(row, (DWORD_PTR)def.get());
}

void CDlgChooseStock::OnDeleteCondition()
{
  const int row = m_ListConditions.GetCurSel();
  if (row < 0) return;
  CString name;
  m_ListConditions.GetText(row, name);
  m_ListConditions.DeleteString((UINT)row);
  for (auto it = m_aConditions.begin(); it != m_aConditions.end(); ++it)
    if ((*it)->m_strName.CompareNoCase(name) == 0) {
      m_aConditions.erase(it);
      break;
    }
}

void CDlgChooseStock::OnChooseMerchs()
{
  CArray<CMerch*, CMerch*> chosen;
  if (CDlgChooseStockVar::ChooseMerchs(chosen, 1, nullptr, this))
    for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
      if (chosen[i]) m_aMerchs.insert(chosen[i]);
  FillMerchList();
  UpdateData(FALSE);
}

void CDlgChooseStock::OnClearMerchs()
{
  if (Ask(GetLanguageText(L"dlgchoosestock_571_0", L"确认清空所有商品?")) != IDYES) return;
  m_aMerchs.clear();
  FillMerchList();
  UpdateData(FALSE);
}

void CDlgChooseStock::OnChooseBlock()
{
  T_Block block;
  if (CDlgAddToBlock::ChooseBlock(block)) m_TargetBlock = block;
}

void CDlgChooseStock::OnHistoryToggled()
{
  m_bHistory = m_CheckHistory.GetCheck() == BST_CHECKED ? 1 : 0;
  if (m_bHistory)
    ::MessageBox(m_hWnd,
                 GetLanguageText(L"dlgchoosestock_681_0",
                      L"历史阶段选股的含义:\n如果在设置的时间范围满足条件(不只是当天满足), 则选出这个商品"),
                 nullptr, MB_OK | MB_ICONINFORMATION);
  m_PickerBegin.EnableWindow(m_bHistory);
  m_PickerEnd.EnableWindow(m_bHistory);
}

CString CDlgChooseStock::CheckInput()
{
  if (m_aConditions.empty()) return GetLanguageText(L"dlgchoosestock_834_0", L"请设置选股条件.");
  if (m_aMerchs.empty()) return GetLanguageText(L"dlgchoosestock_841_0", L"请设置选股商品.");
  if (m_bHistory && m_TimeBegin > m_TimeEnd) return GetLanguageText(L"dlgchoosestock_850_0", L"请设置正确的时间.");
  if (IsMissingTargetBlock(*Store(), m_TargetBlock.m_StrName))
    return GetLanguageText(L"dlgchoosestock_859_0", L"请设置选股入板块!");
  return CString();
}

void CDlgChooseStock::OnRun()
{
  UpdateData(TRUE);
  if (m_bRunning) {
    ConfirmStop();
    return;
  }
  const CString why = CheckInput();
  if (!why.IsEmpty()) {
    Warn(why);
    return;
  }
  const int index = m_ComboInterval.GetCurSel();
  if (index < 0 || index >= KIntervalCount) return;
  int builtFrom = 0, multiple = 0;
  ::E_KLineTypeBase base = ::EKTBDay;
  if (!GetTimeIntervalInfo(0, 0, KIntervalKinds[index], builtFrom, base, multiple)) return;
  // The download brings day and 5-minute files; hour and month runs read what those cover.
  if (base == ::EKTBHour) base = ::EKTBMinute5;
  if (base == ::EKTBMonth) base = ::EKTBDay;
  CViewData* hub = m_pHub ? m_pHub : CIoViewBase::GetDocumentViewData();
  // Complete means complete for what is about to be screened: each instrument's own bars, not those of one
  // reference instrument of another market that a download of the screened ones never brings.
  const std::vector<CMerch*> scope(m_aMerchs.begin(), m_aMerchs.end());
  const bool current = hub && hub->IsOfflineKLineCurrent((int)base, scope) == 1;
  if (!current && Ask(GetLanguageText(L"dlgchoosestock_635_0", L"本地脱机数据不完整, 是否下载?")) == IDYES) {
    CDlgDownLoad download(1, this);
    if (hub) download.SetHub(hub);
    download.SetMerchs(scope);
    download.DoModal();
  }
  StartSelect();
}

void CDlgChooseStock::StartSelect()
{
  UpdateData(TRUE);
  const CString why = CheckInput();
  if (!why.IsEmpty()) {
    Warn(why);
    return;
  }
  const int index = m_ComboInterval.GetCurSel();
  if (index < 0 || index >= KIntervalCount || !m_pCentre) return;
  T_FormulaCdtParam param;
  param.m_aMerchs = m_aMerchs;
  for (const auto& def : m_aConditions) param.m_aFormulars.insert(Current(def));
  // A normal run does not read the range; dates in reverse order there must not keep the run from starting.
  param.m_TimeBegin = m_bHistory ? m_TimeBegin : std::min(m_TimeBegin, m_TimeEnd);
  param.m_TimeEnd = m_bHistory ? m_TimeEnd : std::max(m_TimeBegin, m_TimeEnd);
  param.m_bAnd = m_bAnd;
  param.m_bHistory = m_bHistory;
  param.m_iInterval = KIntervalKinds[index];
  if (!param.IsValid()) return;
  m_pCentre->SetFormulaCondition(param);
  m_Progress.SetRange(0, (int)m_aMerchs.size());
  m_Progress.SetPos(0);
  if (!m_pCentre->Start()) return;
  m_bRunning = 1;
  m_BtnRun.SetWindowText(GetLanguageText(L"dlgchoosestock_346_0", L"停止选股"));
}

int CDlgChooseStock::ConfirmStop()
{
  if (!m_bRunning) return 1;
  // The run waits while the question is up: a whole-market run ends within a second, so a 是 given after
  // it would stop nothing while the dialog answers it as a stop (a failure reported as success).
  if (m_pCentre) m_pCentre->Hold();
  if (Ask(GetLanguageText(L"dlgchoosestock_377_0", L"是否停止选股?")) != IDYES) {
    if (m_pCentre) m_pCentre->Release();
    return 0;
  }
  // The stopped run still posts its end: the hits so far go to the target block.
  if (m_pCentre) m_pCentre->Stop();
  return 1;
}

LRESULT CDlgChooseStock::OnSelectStockMsg(WPARAM wParam, LPARAM lParam)
{
  // The posted string is this handler's, whatever the message says.
  const std::unique_ptr<CString> posted(reinterpret_cast<CString*>(wParam));
  if (ShowScreeningProgress(m_Progress, posted ? *posted : CString(), lParam) && m_bRunning) OnSelectFinished();
  return 0;
}

void CDlgChooseStock::OnSelectFinished()
{
  if (!m_pCentre) return;
  m_bRunning = 0;
  CMerchSet results;
  m_pCentre->GetResults(results);
  m_BtnRun.SetWindowText(GetLanguageText(L"dlgchoosestock_406_0", L"执行选股"));
  m_iSelectedCount = (int)results.size();
  m_bWritingControls = true;
  UpdateData(FALSE);
  m_bWritingControls = false;
  PutHitsIntoBlock(*Store(), m_TargetBlock.m_StrName, results, false);
}

BOOL CDlgChooseStock::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == EN_CHANGE) {
    for (int i = 0; i < 4; ++i)
      if (id == kChooseStockParamEdits[i]) {
        OnParamChanged(i);
        return TRUE;
      }
  }
  if (id == IDC_FORMULA && code == CBN_SELCHANGE) {
    OnFormulaChanged();
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialogEx::OnCommand(wParam, lParam);
  if (id >= IDC_PAGE_1 && id < IDC_PAGE_1 + 4) {
    ShowParamPage((int)(id - IDC_PAGE_1));
    return TRUE;
  }
  switch (id) {
    case IDC_USAGE:
      if (m_pCurrent) {
        if (m_pCurrent->m_strHelp.IsEmpty())
          Warn(GetLanguageText(L"dlgchoosestock_457_0", L"此指标无用法注释"));
        else
          ::MessageBox(m_hWnd, m_pCurrent->m_strHelp, nullptr, MB_OK | MB_ICONINFORMATION);
      }
      return TRUE;
    case IDC_ADD: OnAddCondition(); return TRUE;
    case IDC_DELETE: OnDeleteCondition(); return TRUE;
    case IDC_AND: m_bAnd = 1; return TRUE;
    case IDC_OR: m_bAnd = 0; return TRUE;
    case IDC_CHOOSE_MERCHS: OnChooseMerchs(); return TRUE;
    case IDC_CLEAR_MERCHS: OnClearMerchs(); return TRUE;
    case IDC_BLOCK: OnChooseBlock(); return TRUE;
    case IDC_HISTORY: OnHistoryToggled(); return TRUE;
    case IDC_RUN: OnRun(); return TRUE;
    default: break;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgChooseStock::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    if (ConfirmStop()) PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgChooseStock::OnCancel()
{
  // The close box during a run: the run only stops; its end, which reaches no window any more, leaves the
  // target block as it was.
  if (m_bRunning && m_pCentre) m_pCentre->Stop();
  m_bRunning = 0;
  CDialogEx::OnCancel();
}

void CDlgChooseStock::LoadState()
{
  T_SelStockState state;
  LoadSelStockFile(m_bStateFileSet ? m_StrStateFile : GetSelStockFilePath(), state);
  m_iSavedFormula = state.m_iFormulaIndex;
  m_iSavedInterval = state.m_iIntervalIndex;
  m_bAnd = state.m_bAnd ? 1 : 0;
  m_bHistory = state.m_bHistory ? 1 : 0;
  m_TargetBlock = T_Block();
  m_TargetBlock.m_StrName = state.m_StrBlockName;
  m_TimeBegin = ChooseStockDateOf(state.m_Begin);
  m_TimeEnd = ChooseStockDateOf(state.m_End);
  m_aConditions.clear();
  for (const CString& name : state.m_aFormulaNames)
    if (const auto def = m_pLib ? m_pLib->FindFormular(name) : nullptr) m_aConditions.insert(def);
  CViewData* hub = m_pHub ? m_pHub : CIoViewBase::GetDocumentViewData();
  for (const auto& m : state.m_aMerchs) {
    CMerch* merch = nullptr;
    if (hub && hub->m_MerchManager.FindMerch(m.m_StrCode, m.m_iMarketId, merch) && merch) m_aMerchs.insert(merch);
  }
}

void CDlgChooseStock::SaveState()
{
  const CString path = m_bStateFileSet ? m_StrStateFile : GetSelStockFilePath();
  if (path.IsEmpty()) return;
  UpdateData(TRUE);
  T_SelStockState state;
  state.m_iFormulaIndex = m_ComboFormula.GetCurSel();
  state.m_iIntervalIndex = m_ComboInterval.GetCurSel();
  state.m_bAnd = m_bAnd;
  state.m_bHistory = m_bHistory;
  state.m_StrBlockName = m_TargetBlock.m_StrName;
  state.m_Begin = ChooseStockFieldsOf(m_TimeBegin);
  state.m_End = ChooseStockFieldsOf(m_TimeEnd);
  for (int i = 0; i < m_ListConditions.GetCount(); ++i) {
    CString name;
    m_ListConditions.GetText(i, name);
    state.m_aFormulaNames.push_back(name);
  }
  for (CMerch* merch : m_aMerchs) state.m_aMerchs.push_back({merch->m_StrCode, merch->m_iMarketId});
  SaveSelStockFile(path, state);
}

void CDlgChooseStock::OnDestroy()
{
  SaveState();
  CDialogEx::OnDestroy();
}
