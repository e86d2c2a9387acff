/*
 * Lets the user edit the alarm centre's instrument, arbitrage and formula alarms and its prompt
 * type, working on the centre itself instead of a draft. A click on an edit button goes through
 * OnCommand to a handler, which takes the page from the radios, opens a chooser or condition
 * dialog where one is needed, calls the centre, refills the list from it and saves. The handlers
 * find the record behind a row through m_aMerchRows, m_aArbitrageRows and m_aFormulaRows, so these
 * must be refilled together with the lists. SetAlarmCenter has to come before the dialog opens;
 * without a centre the lists stay empty.
 */
#include "ui/alarms/DlgAlarmSetting.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ioview/IoViewBase.h"
#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/PathTable.h"
#include "common/UtilTool.h"
#include "features/alarms/AlarmCenter.h"
#include "features/alarms/ArbitrageManage.h"
#include "hub/ViewData.h"
#include "ioview/formula/library/FormularContent.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/core/ReplaceFile.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "ui/alarms/DlgAlarmFormular.h"
#include "ui/alarms/DlgAlarmModify.h"
#include "ui/alarms/DlgArbitrage.h"
#include "ui/screening/DlgChooseStockVar.h"

namespace {

// A column's place in its array becomes its index in the list, so the numbers the fill methods
// pass to SetItemText depend on the order of the entries below.
struct T_SettingColumn
{
  const wchar_t* m_pKey;
  const wchar_t* m_pText;
  int m_iWidth;
};
const T_SettingColumn kMerchColumns[] = {
    {L"dlgalarmsetting_97_0", L"品种代码", 80},  {L"dlgalarmsetting_98_0", L"品种名称", 80},
    {L"dlgalarmsetting_99_0", L"昨收价", 60},    {L"dlgalarmsetting_100_0", L"上破价", 70},
    {L"dlgalarmsetting_101_0", L"下破价", 70},   {L"dlgalarmsetting_102_0", L"日涨幅", 60},
    {L"dlgalarmsetting_103_0", L"日跌幅", 60},   {L"dlgalarmsetting_104_0", L"云标志", 60},
};
const T_SettingColumn kFormulaColumns[] = {
    {L"dlgalarmsetting_108_0", L"预警公式", 200},
    {L"dlgalarmsetting_109_0", L"公式参数", 300},
};
// The prompt radios in index order, and the prompt type of each index.
const int kPromptRadioIds[CDlgAlarmSetting::KPromptRadios] = {
    CDlgAlarmSetting::IDC_PROMPT_NONE, CDlgAlarmSetting::IDC_PROMPT_BEEP, CDlgAlarmSetting::IDC_PROMPT_POPUP,
    CDlgAlarmSetting::IDC_PROMPT_STATUS, CDlgAlarmSetting::IDC_PROMPT_CUSTOM};
const wchar_t* const kPromptRadioTexts[CDlgAlarmSetting::KPromptRadios] = {L"无声音", L"系统声音", L"弹出对话框", L"状态栏提醒",
                                                                          L"自定义声音"};
// Runs parallel to the two arrays above: index 4 is IDC_PROMPT_CUSTOM, 自定义声音 and
// KPromptCustomSound. A change of order has to be made in all three.
const int kPromptTypes[CDlgAlarmSetting::KPromptRadios] = {CAlarmCenter::KPromptNone, CAlarmCenter::KPromptBeep,
                                                           CAlarmCenter::KPromptPopUp, CAlarmCenter::KPromptStatusBar,
                                                           CAlarmCenter::KPromptCustomSound};

CString SettingNumber(float value, int decimals, bool percent) { return FloatToString(value, decimals, FALSE, TRUE, percent ? TRUE : FALSE); }

void InsertColumns(CListCtrl& list, const T_SettingColumn* columns, int count)
{
  // The present extended styles are read and kept; setting the one flag alone would drop the
  // others.
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  for (int i = 0; i < count; ++i)
    list.InsertColumn(i, GetLanguageText(columns[i].m_pKey, columns[i].m_pText), LVCFMT_CENTER, columns[i].m_iWidth);
}

// Copies the chosen sound over the user's one; a failed read or write leaves the old file.
void CopyCustomSound(const CString& from)
{
  const std::filesystem::path source(platform::WideToUtf8(from.GetString()));
  const std::filesystem::path target(platform::WideToUtf8(GetCustomAlarmSoundPath().GetString()));
  std::ifstream in(source, std::ios::binary);
  if (!in) return;
  // The whole source is held in memory before the target is touched, so choosing the present
  // custom sound itself as the source works too.
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return;
  // With an error_code a folder that cannot be made does not throw; the write that follows then
  // has no place to go.
  std::error_code error;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  platform::ReplaceFileContents(target, bytes.str());
}

}  // namespace

// An index outside 0 to 4 gives KPromptNone, so the table is not read past its ends.
int CDlgAlarmSetting::PromptTypeOfIndex(int index)
{
  return index >= 0 && index < KPromptRadios ? kPromptTypes[index] : CAlarmCenter::KPromptNone;
}

// The search starts at 1 because index 0 is also the answer for a type that is not in the table.
// KPromptCustomSound, for example, is found at index 4.
int CDlgAlarmSetting::IndexOfPromptType(int type)
{
  for (int i = 1; i < KPromptRadios; ++i)
    if (kPromptTypes[i] == type) return i;
  return 0;
}

CDlgAlarmSetting::CDlgAlarmSetting(CWnd* pParent, CViewData* pViewData) : CDialogEx(IDD, pParent), m_pViewData(pViewData)
{
  SetDialogFont(L"宋体", 9);
  SetInitialSize(700, 300);
  // The document may have no hub either, so the pointer can still be null after this and is tested
  // again before registering here and unregistering in the destructor.
  if (!m_pViewData)
    m_pViewData = CIoViewBase::GetDocumentViewData();
  // Set before the registration, so that the listener is complete when the hub first gets hold of
  // it.
  m_iAttendType = CAlarmCenter::KAttendPrices;
  if (m_pViewData) m_pViewData->AddViewDataListner(this);
}

CDlgAlarmSetting::~CDlgAlarmSetting()
{
  // Unregistering comes first, so that no price update reaches a dialog being torn down. The hub
  // must therefore outlive the dialog. A window still open is destroyed here, while the control
  // members still exist.
  if (m_pViewData) m_pViewData->RemoveViewDataListner(this);
  if (m_hWnd) DestroyWindow();
}

// A null is ignored and the centre set earlier stays.
void CDlgAlarmSetting::SetAlarmCenter(CAlarmCenter* center)
{
  if (center) m_pAlarmCenter = center;
}

// An id other than the first three gives the 清空列表 button, not an error.
CButton& CDlgAlarmSetting::GetButton(int id)
{
  switch (id) {
    case IDC_ADD: return m_BtnAdd;
    case IDC_DELETE: return m_BtnDelete;
    case IDC_MODIFY: return m_BtnModify;
    default: return m_BtnClear;
  }
}

// The order matters: the controls are created, then translated, and only then filled, because the
// lists need their columns before any row text is set.
BOOL CDlgAlarmSetting::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(GetLanguageText(L"dlgalarmsetting_0_0", L"条件预警设置"));
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const wchar_t* pages[3] = {L"预警品种", L"公式设置", L"提示设置"};
  // WS_GROUP on the first radio of each set splits the eight radios into two groups; without it a
  // click on a prompt radio would also uncheck the page radio. The ids are counted up from
  // IDC_PAGE_MERCH, so the three page ids must stay consecutive.
  for (int i = 0; i < 3; ++i)
    m_RadioPage[i].Create(pages[i], child | WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                          CRect(10 + i * 100, 8, 104 + i * 100, 30), this, IDC_PAGE_MERCH + i);
  for (int i = 0; i < KPromptRadios; ++i)
    m_RadioPrompt[i].Create(kPromptRadioTexts[i], child | WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                            CRect(30, 50 + i * 32, 230, 74 + i * 32), this, kPromptRadioIds[i]);
  const DWORD list = child | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  // Both lists take the same rectangle, since ShowPage shows at most one of them.
  m_ListMerch.Create(list, CRect(10, 38, 580, 290), this, IDC_MERCH_LIST);
  m_ListFormula.Create(list, CRect(10, 38, 580, 290), this, IDC_FORMULA_LIST);
  const struct
  {
    CButton* m_pButton;
    const wchar_t* m_pText;
    int m_iId;
  } buttons[] = {{&m_BtnAdd, L"添加项目", IDC_ADD}, {&m_BtnDelete, L"删除项目", IDC_DELETE},
                 {&m_BtnModify, L"修改项目", IDC_MODIFY}, {&m_BtnClear, L"清空列表", IDC_CLEAR}};
  for (int i = 0; i < 4; ++i)
    buttons[i].m_pButton->Create(buttons[i].m_pText, child | WS_TABSTOP | BS_PUSHBUTTON,
                                 CRect(594, 38 + i * 36, 690, 64 + i * 36), this, buttons[i].m_iId);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  InsertColumns(m_ListMerch, kMerchColumns, (int)std::size(kMerchColumns));
  InsertColumns(m_ListFormula, kFormulaColumns, (int)std::size(kFormulaColumns));
  // Without a centre the member's default index 3 stays. This has to precede UpdateData(FALSE),
  // which checks the radio of m_iPrompt.
  if (m_pAlarmCenter) m_iPrompt = IndexOfPromptType(m_pAlarmCenter->GetPromptType());
  ShowPage(0);
  RefreshLists(-1);
  UpdateData(FALSE);
  return TRUE;
}

// When no radio of a group is checked, its index keeps the old value. Radios without a window are
// skipped, so an exchange that runs before OnInitDialog has created them changes nothing.
void CDlgAlarmSetting::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  // The radios are read and set by hand: the prompt group's ids are not in index order.
  if (pDX->m_bSaveAndValidate) {
    for (int i = 0; i < 3; ++i)
      if (m_RadioPage[i].GetSafeHwnd() && m_RadioPage[i].GetCheck()) m_iPage = i;
    for (int i = 0; i < KPromptRadios; ++i)
      if (m_RadioPrompt[i].GetSafeHwnd() && m_RadioPrompt[i].GetCheck()) m_iPrompt = i;
    return;
  }
  for (int i = 0; i < 3; ++i)
    if (m_RadioPage[i].GetSafeHwnd()) m_RadioPage[i].SetCheck(i == m_iPage ? 1 : 0);
  for (int i = 0; i < KPromptRadios; ++i)
    if (m_RadioPrompt[i].GetSafeHwnd()) m_RadioPrompt[i].SetCheck(i == m_iPrompt ? 1 : 0);
}

// Changes visibility only: m_iPage and the radios are left to the caller. A page outside 0 to 2
// leaves the display as it is.
void CDlgAlarmSetting::ShowPage(int page)
{
  if (page < 0 || page > 2) return;
  // The four edit buttons serve both lists and disappear on the prompt page. That is why OnAdd,
  // OnDelete and OnModify can treat a page other than 0 as the formula page.
  const int lists = page == 2 ? SW_HIDE : SW_SHOW;
  m_ListMerch.ShowWindow(page == 0 ? SW_SHOW : SW_HIDE);
  m_ListFormula.ShowWindow(page == 1 ? SW_SHOW : SW_HIDE);
  for (CButton* button : {&m_BtnAdd, &m_BtnDelete, &m_BtnModify, &m_BtnClear}) button->ShowWindow(lists);
  for (CButton& radio : m_RadioPrompt) radio.ShowWindow(page == 2 ? SW_SHOW : SW_HIDE);
}

BOOL CDlgAlarmSetting::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id >= IDC_PAGE_MERCH && id <= IDC_PAGE_PROMPT) {
      // Auto radio buttons have already moved their check mark when the click arrives, so only the
      // index and the visible controls follow here.
      m_iPage = id - IDC_PAGE_MERCH;
      ShowPage(m_iPage);
      return TRUE;
    }
    // The prompt ids have gaps, from 1266 to 1446 for instance, so the index comes from a search
    // in the table and not from a subtraction.
    for (int i = 0; i < KPromptRadios; ++i)
      if (id == kPromptRadioIds[i]) {
        OnPromptRadio(i);
        return TRUE;
      }
    switch (id) {
      case IDC_ADD: OnAdd(); return TRUE;
      case IDC_DELETE: OnDelete(); return TRUE;
      case IDC_MODIFY: OnModify(); return TRUE;
      case IDC_CLEAR: OnClear(); return TRUE;
      default: break;
    }
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgAlarmSetting::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->code == NM_DBLCLK && (header->idFrom == IDC_MERCH_LIST || header->idFrom == IDC_FORMULA_LIST)) {
    // OnModify works on the selected row, not on the one named in the notification. A double click
    // that leaves nothing selected therefore brings up its warning box.
    OnModify();
    *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

// ---------------------------------------------------------------- lists

void CDlgAlarmSetting::FillMerchList()
{
  if (!m_pAlarmCenter) return;
  m_ListMerch.DeleteAllItems();
  m_aMerchRows.clear();
  m_aArbitrageRows.clear();
  // The map is ordered by the instruments' addresses, so the rows follow neither code nor name and
  // their order can differ from one run to the next.
  std::map<CMerch*, T_AlarmCondition> alarms;
  m_pAlarmCenter->GetMerchAlarms(alarms);
  for (const auto& [merch, alarm] : alarms) {
    // Skipped before the list or the vector gets an entry: item n of the list has to stay element
    // n of m_aMerchRows.
    if (!merch) continue;
    const int item = m_ListMerch.InsertItem(m_ListMerch.GetItemCount(), merch->m_StrCode);
    m_ListMerch.SetItemData(item, (DWORD_PTR)merch);
    const int dec = merch->m_iSaveDec;
    m_ListMerch.SetItemText(item, 1, CUtilTool::GetMerchName(merch, 0));
    // The "-" is also a marker: OnRealtimePriceUpdate looks for exactly this text to find the rows
    // whose previous close is still to be filled in.
    m_ListMerch.SetItemText(item, 2, merch->m_pRealtimePrice ? SettingNumber(merch->m_pRealtimePrice->m_fPricePrevClose, dec, false)
                                                             : CString(L"-"));
    m_ListMerch.SetItemText(item, 3, SettingNumber(alarm.m_fUp, dec, false));
    m_ListMerch.SetItemText(item, 4, SettingNumber(alarm.m_fDown, dec, false));
    m_ListMerch.SetItemText(item, 5, SettingNumber(alarm.m_fChange, dec, true));
    m_ListMerch.SetItemText(item, 6, SettingNumber(alarm.m_fEtf, dec, true));
    m_ListMerch.SetItemText(item, 7, alarm.m_iOnline ? GetLanguageText(L"dlgalarmsetting_212_0", L"云")
                                                     : GetLanguageText(L"dlgalarmsetting_212_1", L"本地"));
    m_aMerchRows.push_back(merch);
  }
  // The arbitrage alarms after every instrument row, in the manager's order.
  CArray<T_Arbitrage>& models = CArbitrageManage::Instance().GetArbitrageList();
  for (INT_PTR i = 0; i < models.GetSize(); ++i) {
    T_AlarmCondition alarm;
    // Models without an alarm get no row, so the arbitrage rows are numbered by m_aArbitrageRows
    // and not by the index in the manager's list.
    if (!m_pAlarmCenter->GetArbitrageAlarm(&models[i], alarm)) continue;
    const T_Arbitrage& model = models[i];
    const int item = m_ListMerch.InsertItem(m_ListMerch.GetItemCount(), L"");
    m_ListMerch.SetItemData(item, (DWORD_PTR)(m_aArbitrageRows.size() + 1));
    m_ListMerch.SetItemText(item, 1, model.GetName());
    m_ListMerch.SetItemText(item, 2, L"-");
    m_ListMerch.SetItemText(item, 3, SettingNumber(alarm.m_fUp, model.m_iSaveDec, false));
    m_ListMerch.SetItemText(item, 4, SettingNumber(alarm.m_fDown, model.m_iSaveDec, false));
    // "开" and "关" have keys of their own: under 云's key the language table would show "云" for both.
    m_ListMerch.SetItemText(item, 5, alarm.m_fTrend == 1 ? GetLanguageText(L"dlgalarmsetting_212_2", L"开")
                                                         : GetLanguageText(L"dlgalarmsetting_212_3", L"关"));
    m_ListMerch.SetItemText(item, 7, SettingNumber(alarm.m_fEtf, model.m_iSaveDec, true));
    // Pushed after the item was made, in step with the list: with 3 instruments and 2 arbitrage
    // alarms, item 4 is m_aArbitrageRows[1].
    m_aArbitrageRows.push_back(model);
  }
  m_ListMerch.Invalidate();
  m_ListMerch.SetFocus();
}

void CDlgAlarmSetting::FillFormularList()
{
  if (!m_pAlarmCenter) return;
  m_ListFormula.DeleteAllItems();
  m_pAlarmCenter->GetAlarmFormulars(m_aFormulaRows);
  // A null entry gets no row, so item and vector index can drift apart. The item data keeps the
  // link as index + 1: of the entries A, null, C the second row carries 3, and SelectedFormula
  // turns that back into m_aFormulaRows[2].
  for (size_t i = 0; i < m_aFormulaRows.size(); ++i) {
    const CFormularContent* formula = m_aFormulaRows[i].get();
    if (!formula) continue;
    const int item = m_ListFormula.InsertItem(m_ListFormula.GetItemCount(), formula->m_strName);
    m_ListFormula.SetItemData(item, (DWORD_PTR)(i + 1));
    CString params;
    // The second bound keeps the loop inside the parameter array whatever count the formula
    // states. Values of 5 and 10.5 give "5.00, 10.50".
    for (int p = 0; p < formula->m_iParamCount && p < CFormularContent::kMaxParams; ++p) {
      if (p > 0) params += L", ";
      params += CString::Formatted(L"%.2f", formula->m_fParamDefault[p]);
    }
    m_ListFormula.SetItemText(item, 1, params);
  }
  m_ListFormula.Invalidate();
  m_ListFormula.SetFocus();
}

void CDlgAlarmSetting::RefreshLists(int page)
{
  if (page != 1) FillMerchList();
  if (page != 0) FillFormularList();
}

void CDlgAlarmSetting::OnRealtimePriceUpdate(const CRealtimePrice* price, int, int)
{
  if (!price || !m_pAlarmCenter || !m_ListMerch.GetSafeHwnd()) return;
  // Only instrument rows are visited; they come first, so the item number indexes m_aMerchRows
  // directly. The price is matched by market and code, as the same code may occur in several
  // markets.
  for (int item = 0; item < (int)m_aMerchRows.size() && item < m_ListMerch.GetItemCount(); ++item) {
    CMerch* merch = m_aMerchRows[(size_t)item];
    if (!merch || merch->m_iMarketId != price->m_iMarketId || merch->m_StrCode.CompareNoCase(price->m_StrCode) != 0) continue;
    // A row already filled is left alone, so later price updates do not rewrite its cell.
    if (m_ListMerch.GetItemText(item, 2) != L"-") continue;
    m_ListMerch.SetItemText(item, 2, SettingNumber(price->m_fPricePrevClose, merch->m_iSaveDec, false));
  }
}

// ---------------------------------------------------------------- edits

void CDlgAlarmSetting::Save()
{
  if (m_pAlarmCenter) m_pAlarmCenter->SaveAlarms();
}

int CDlgAlarmSetting::SelectedItem(CListCtrl& list, const wchar_t* key, const wchar_t* text)
{
  // The lists are created with LVS_SINGLESEL, so the first selected item is the only one.
  const int item = list.GetNextItem(-1, LVNI_SELECTED);
  if (item < 0) AfxMessageBox(GetLanguageText(key, text), MB_OK | MB_ICONWARNING);
  return item;
}

std::shared_ptr<CFormularContent> CDlgAlarmSetting::SelectedFormula(int& item)
{
  item = SelectedItem(m_ListFormula, L"dlgalarmsetting_591_0", L"请选择公式");
  if (item < 0) return nullptr;
  const size_t row = (size_t)m_ListFormula.GetItemData(item);
  // Item data outside 1 to the vector's size yields null, which the callers treat like a missing
  // selection.
  return row >= 1 && row <= m_aFormulaRows.size() ? m_aFormulaRows[row - 1] : nullptr;
}

// Restores a selection after a refill has removed it. After the last of 5 rows, item 4, is
// deleted, 4 rows remain and item becomes 3; deleting a row further up selects the one that moved
// into its place. The item must not be negative, which the callers ensure by returning first.
void CDlgAlarmSetting::SelectItem(CListCtrl& list, int item)
{
  const int count = list.GetItemCount();
  if (count <= 0) return;
  if (item >= count) item = count - 1;
  list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.EnsureVisible(item, FALSE);
  list.SetFocus();
}

int CDlgAlarmSetting::ChooseAddKind()
{
  // A new arbitrage alarm takes its model from the model chooser 套利商品选择, which serves this dialog for that.
  // Without a model there is nothing but instruments to choose.
  if (CArbitrageManage::Instance().GetArbitrageList().GetSize() == 0) return KAddMerch;
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, KAddMerch, CString(L"商品"));
  menu.AppendMenu(MF_STRING, KAddArbitrage, GetLanguageText(L"dlgarbitragesel_60_0", L"套利商品"));
  CRect button;
  m_BtnAdd.GetWindowRect(&button);
  // TPM_RETURNCMD makes the call return the chosen command instead of posting it, and 0 when the
  // menu is dismissed. OnAdd then matches neither kind and adds nothing.
  return (int)menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, button.left, button.bottom, this);
}

void CDlgAlarmSetting::AddMerchAlarm()
{
  CArray<CMerch*, CMerch*> chosen;
  // Only the first chosen instrument gets an alarm. The centre is not tested here or in
  // AddArbitrageAlarm, because OnAdd has done so.
  if (!CDlgChooseStockVar::ChooseMerchs(chosen, 0, nullptr, this) || chosen.GetSize() == 0 || !chosen[0]) return;
  // SetCondition is not called, which leaves the dialog in its state for a new alarm, with the
  // cloud option available.
  CDlgAlarmModify dlg(this);
  dlg.SetMerch(chosen[0]);
  if (dlg.DoModal() != IDOK) return;
  T_AlarmCondition alarm;
  dlg.GetCondition(alarm);
  m_pAlarmCenter->AddMerchAlarm(chosen[0], alarm);
}

void CDlgAlarmSetting::AddArbitrageAlarm()
{
  CDlgArbitrageSel sel(this);
  if (sel.DoModal() != IDOK || !sel.GetSelArbitrage()) return;
  // A copy: the manager rewrites its list when the alarm reaches the model.
  const T_Arbitrage model = *sel.GetSelArbitrage();
  T_AlarmCondition alarm;
  // The result is not needed: if the model already has an alarm, the dialog opens with its values,
  // and otherwise the record is passed on all the same.
  m_pAlarmCenter->GetArbitrageAlarm(&model, alarm);
  CDlgAlarmModify dlg(this);
  // Preset, so that the server's cloud option stays off: the server knows no models.
  dlg.SetCondition(alarm);
  dlg.SetTitleName(model.GetName());
  if (dlg.DoModal() != IDOK) return;
  dlg.GetCondition(alarm);
  m_pAlarmCenter->AddArbitrageAlarm(&model, alarm);
}

void CDlgAlarmSetting::OnAdd()
{
  // Brings m_iPage in line with the checked radio before the branch below depends on it.
  UpdateData(TRUE);
  if (!m_pAlarmCenter) return;
  if (m_iPage == 0) {
    const int kind = ChooseAddKind();
    if (kind == KAddMerch)
      AddMerchAlarm();
    else if (kind == KAddArbitrage)
      AddArbitrageAlarm();
  } else {
    CDlgAlarmFormular dlg(this);
    if (dlg.DoModal() == IDOK && dlg.GetFormular()) m_pAlarmCenter->AddAlarmFormular(dlg.GetFormular());
  }
  // Runs after a cancelled dialog too; list and file are then just written again from the
  // unchanged centre.
  RefreshLists(m_iPage == 0 ? 0 : 1);
  Save();
}

void CDlgAlarmSetting::OnDelete()
{
  UpdateData(TRUE);
  if (!m_pAlarmCenter) return;
  if (m_iPage == 0) {
    const int item = SelectedItem(m_ListMerch, L"dlgalarmsetting_539_0", L"请选择商品");
    if (item < 0) return;
    if (item < (int)m_aMerchRows.size()) {
      m_pAlarmCenter->RemoveMerchAlarm(m_aMerchRows[(size_t)item]);
    } else {
      // Items past the instrument rows count from the first arbitrage row: with 3 instruments,
      // item 3 is row 0.
      const size_t row = (size_t)item - m_aMerchRows.size();
      if (row >= m_aArbitrageRows.size()) return;
      m_pAlarmCenter->RemoveArbitrageAlarm(&m_aArbitrageRows[row]);
    }
    // Refilling empties both row vectors, so it has to wait until the centre has used the pointer
    // into them.
    FillMerchList();
    SelectItem(m_ListMerch, item);
  } else {
    int item = -1;
    // This shared pointer keeps the formula alive through the removal and the refill, which
    // replaces the contents of m_aFormulaRows.
    const std::shared_ptr<CFormularContent> formula = SelectedFormula(item);
    if (!formula) return;
    m_pAlarmCenter->RemoveAlarmFormular(formula.get());
    FillFormularList();
    SelectItem(m_ListFormula, item);
  }
  UpdateData(FALSE);
  Save();
}

void CDlgAlarmSetting::OnModify()
{
  UpdateData(TRUE);
  if (!m_pAlarmCenter) return;
  if (m_iPage == 0) {
    const int item = SelectedItem(m_ListMerch, L"dlgalarmsetting_539_0", L"请选择商品");
    if (item < 0) return;
    T_AlarmCondition alarm;
    CDlgAlarmModify dlg(this);
    if (item < (int)m_aMerchRows.size()) {
      CMerch* merch = m_aMerchRows[(size_t)item];
      // The centre is asked for the current record instead of parsing the row's rounded texts. If
      // the alarm is gone by now, nothing is opened.
      if (!m_pAlarmCenter->GetMerchAlarm(merch, alarm)) return;
      dlg.SetCondition(alarm);
      dlg.SetMerch(merch);
      if (dlg.DoModal() == IDOK) dlg.GetCondition(alarm);
      // Cancelled too: the record goes back unchanged and the change is still announced.
      m_pAlarmCenter->ModifyMerchAlarm(merch, alarm);
    } else {
      const size_t row = (size_t)item - m_aMerchRows.size();
      if (row >= m_aArbitrageRows.size()) return;
      // A local copy keeps its address valid for the whole modal dialog and the call after it,
      // whatever happens to the row vector meanwhile.
      const T_Arbitrage model = m_aArbitrageRows[row];
      if (!m_pAlarmCenter->GetArbitrageAlarm(&model, alarm)) return;
      dlg.SetCondition(alarm);
      dlg.SetTitleName(model.GetName());
      if (dlg.DoModal() == IDOK) dlg.GetCondition(alarm);
      m_pAlarmCenter->ModifyArbitrageAlarm(&model, alarm);
    }
    FillMerchList();
    SelectItem(m_ListMerch, item);
  } else {
    int item = -1;
    const std::shared_ptr<CFormularContent> before = SelectedFormula(item);
    if (!before) return;
    CDlgAlarmFormular dlg(this);
    // The dialog starts with the very object the list holds, so comparing pointers afterwards
    // tells whether it was replaced by another definition.
    dlg.SetFormular(before);
    const INT_PTR answer = dlg.DoModal();
    // A changed parameter stays when cancelled: the centre then evaluates the library's new definition too.
    if (dlg.GetFormular() && (answer == IDOK || dlg.GetFormular() != before)) m_pAlarmCenter->ModifyAlarmFormular(dlg.GetFormular());
    FillFormularList();
    SelectItem(m_ListFormula, item);
  }
  UpdateData(FALSE);
  Save();
}

void CDlgAlarmSetting::OnClear()
{
  // The question comes before anything is read or changed; an answer other than yes leaves centre,
  // list and file alone.
  if (AfxMessageBox(GetLanguageText(L"dlgalarmsetting_765_0", L"清除所有项目?"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  UpdateData(TRUE);
  if (!m_pAlarmCenter) return;
  if (m_iPage == 0) {
    m_pAlarmCenter->ClearMerchAlarms();
    // The list is filled from the centre again and not just emptied, so it shows what the centre
    // still holds.
    FillMerchList();
  } else if (m_iPage == 1) {
    m_pAlarmCenter->ClearAlarmFormulars();
    FillFormularList();
  }
  Save();
}

void CDlgAlarmSetting::OnPromptRadio(int index)
{
  if (index < 0 || index >= KPromptRadios) return;
  m_iPrompt = index;
  if (!m_pAlarmCenter) return;
  if (PromptTypeOfIndex(index) == CAlarmCenter::KPromptCustomSound) {
    // OFN_NOCHANGEDIR keeps browsing from moving the process's working directory, on which
    // relative paths depend. The filter text holds pairs of label and pattern separated by "|",
    // and a translation has to keep that form.
    CFileDialog open(TRUE, nullptr, nullptr, OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     GetLanguageText(L"dlgalarmsetting_853_0", L"声音文件 (*.wav)|*.wav|所有文件 (*.*)|*.*||"), this);
    if (open.DoModal() == IDOK && !open.GetPathName().IsEmpty()) CopyCustomSound(open.GetPathName());
  }
  // Stored whether or not a sound file was chosen.
  m_pAlarmCenter->SetPromptType(PromptTypeOfIndex(index));
}
