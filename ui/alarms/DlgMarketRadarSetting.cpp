/*
 * Runs the modal settings dialog of the radar, which edits a copy of the settings on two tabbed
 * pages. Run passes the caller's settings to the dialog, which gives each page its own full copy
 * before the windows exist; the pages build their controls in code and fill them from that copy.
 * On OK the dialog reads both pages, merges the two copies into one, and Run hands the result
 * back. The first page shows fractions as percentages and amounts in units of 万元, so its copy
 * changes units while it is on display. The second page's instrument list is shared by the whole
 * process and sits outside the copies, so edits act on it at once.
 */
#include "ui/alarms/DlgMarketRadarSetting.h"

#include <algorithm>
#include <cwchar>

#include "common/CommonUtil.h"
#include "common/Language.h"
#include "common/UtilTool.h"
#include "controls/ProgramPictures.h"
#include "features/alarms/MarketRadarCalc.h"
#include "model/Merch.h"
#include "platform/gui/Button.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/Edit.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Static.h"
#include "ui/screening/DlgChooseStockVar.h"

namespace {

// A check box of the options page and the condition bit it stands for; the edits it enables.
struct T_RadarCheckBit
{
  int m_iId;
  const wchar_t* m_pText;
  int m_iBit;
  // 0 marks an unused place, which UpdateEnabling skips.
  int m_aEdits[2];
};
// The order matters to CDlgMarketRadarOption::OnInitDialog: entries 0 to 7 are laid out as plain
// boxes and 8 to 11 as boxes with one threshold edit. The last entry is placed by hand there,
// hence its empty text. A new condition therefore needs the loops' bounds checked as well as a
// free bit.
const T_RadarCheckBit kRadarCheckBits[] = {
    {1114, L"创今日新高", 1, {0, 0}},         {1115, L"创今日新低", 2, {0, 0}},
    {1116, L"大买挂单", 4, {0, 0}},           {1117, L"大卖挂单", 8, {0, 0}},
    {1118, L"低开长阳", 16, {0, 0}},          {1119, L"高开长阴", 32, {0, 0}},
    {1124, L"大量成交", 1024, {0, 0}},        {1127, L"涨跌停预警", 2048, {0, 0}},
    {1120, L"涨幅突破临界比例:", 64, {1209, 0}}, {1121, L"跌幅突破临界比例:", 128, {1210, 0}},
    {1122, L"异常单笔涨跌比例:", 256, {1211, 0}}, {1123, L"巨额成交门限值:", 512, {1212, 0}},
    {1128, L"", 4096, {1435, 1436}},
};
// The position in this array is the value stored in m_iVoiceType, so the order must not change.
const int kRadarVoiceRadios[] = {1260, 1261, 1262};
// UpdateEnabling turns these on only while the IDC_VOICE_FILE radio is checked.
const int kRadarSoundControls[] = {1129, 1130, 1437};

// Null when the page has no such control or it is not a CButton; callers test for that.
CButton* RadarButton(CWnd* page, int id) { return dynamic_cast<CButton*>(page->GetDlgItem(id)); }

// A missing button counts as unchecked, so a save in ExchangeControls clears the condition bit of
// a box that was not created.
bool RadarChecked(CWnd* page, int id)
{
  CButton* button = RadarButton(page, id);
  return button && button->GetCheck() == BST_CHECKED;
}

void RadarEnable(CWnd* page, int id, bool enable)
{
  if (CWnd* wnd = page->GetDlgItem(id)) wnd->EnableWindow(enable ? TRUE : FALSE);
}

// Makes a control of a page and keeps it with the page.
template <class T, class... Args>
T* RadarControl(std::vector<std::unique_ptr<CWnd>>& owned, Args&&... args)
{
  // The vector takes ownership, so the returned pointer stays good only as long as the page keeps
  // its entry. Growth of the vector moves the unique_ptr, not the control itself.
  auto control = std::make_unique<T>();
  T* raw = control.get();
  raw->Create(std::forward<Args>(args)...);
  owned.push_back(std::move(control));
  return raw;
}

const DWORD kRadarChild = WS_CHILD | WS_VISIBLE;

void RadarStatic(std::vector<std::unique_ptr<CWnd>>& owned, CWnd* page, const wchar_t* text, const CRect& r)
{
  // 0xFFFF is the usual id of controls that are not looked up later; captions and group boxes
  // share it.
  RadarControl<CStatic>(owned, text, kRadarChild | SS_LEFT, r, page, 0xFFFF);
}

void RadarGroup(std::vector<std::unique_ptr<CWnd>>& owned, CWnd* page, const wchar_t* text, const CRect& r)
{
  RadarControl<CButton>(owned, text, kRadarChild | BS_GROUPBOX, r, page, 0xFFFF);
}

void RadarEdit(std::vector<std::unique_ptr<CWnd>>& owned, CWnd* page, int id, const CRect& r, DWORD extra = 0)
{
  RadarControl<CEdit>(owned, kRadarChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | extra, r, page, (UINT)id);
}

}  // namespace

// ---------------------------------------------------------------- 雷达选项

CDlgMarketRadarOption::CDlgMarketRadarOption() : CPropertyPage(IDD) {}

// The values arrive in stored units, so the flag is reset with them; the next exchange then scales
// them once for display. Setting m_Param without the flag would show unscaled numbers or scale
// them twice.
void CDlgMarketRadarOption::SetParameter(const T_MarketRadarParameter& param)
{
  m_Param = param;
  m_bDisplayUnits = false;
}

BOOL CDlgMarketRadarOption::OnInitDialog()
{
  CPropertyPage::OnInitDialog();
  auto& owned = m_aControls;
  RadarGroup(owned, this, L"雷达开关", CRect(6, 2, 394, 140));
  // The eight plain conditions in two columns, then the four with a threshold and the run of large trades.
  for (int i = 0; i < 8; ++i) {
    // Four boxes to a row: entry 5 gives x = 16 + 1 * 94 = 110 and y = 18 + 1 * 22 = 40.
    const int x = 16 + (i % 4) * 94, y = 18 + (i / 4) * 22;
    RadarControl<CButton>(owned, kRadarCheckBits[i].m_pText, kRadarChild | WS_TABSTOP | BS_AUTOCHECKBOX,
                          CRect(x, y, x + 92, y + 20), this, (UINT)kRadarCheckBits[i].m_iId);
  }
  const wchar_t* units[] = {L"%", L"%", L"%", L"万元"};
  for (int i = 0; i < 4; ++i) {
    const T_RadarCheckBit& bit = kRadarCheckBits[8 + i];
    // Two to a row: the last of the four (i = 3) lands at x = 16 + 188 = 204, y = 64 + 24 = 88,
    // with its edit and unit to the right of the box.
    const int x = 16 + (i % 2) * 188, y = 64 + (i / 2) * 24;
    RadarControl<CButton>(owned, bit.m_pText, kRadarChild | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(x, y, x + 124, y + 20),
                          this, (UINT)bit.m_iId);
    RadarEdit(owned, this, bit.m_aEdits[0], CRect(x + 124, y, x + 160, y + 20));
    RadarStatic(owned, this, units[i], CRect(x + 162, y + 3, x + 186, y + 20));
  }
  RadarControl<CButton>(owned, L"", kRadarChild | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(16, 112, 34, 132), this, 1128);
  RadarEdit(owned, this, IDC_RUN_MINUTES, CRect(36, 112, 66, 132), ES_NUMBER);
  RadarStatic(owned, this, L"分钟大量成交>", CRect(70, 115, 160, 132));
  RadarEdit(owned, this, IDC_RUN_COUNT, CRect(160, 112, 190, 132), ES_NUMBER);
  RadarStatic(owned, this, L"次", CRect(194, 115, 214, 132));

  RadarGroup(owned, this, L"参数设置", CRect(6, 144, 394, 182));
  RadarStatic(owned, this, L"量比流通盘>", CRect(16, 161, 96, 178));
  // Not digits only: its value is a fraction (0.1 by default), which a digits-only edit could not take.
  RadarEdit(owned, this, IDC_BIG_VOL, CRect(96, 158, 146, 178));
  RadarStatic(owned, this, L"% 为大量", CRect(150, 161, 220, 178));

  RadarGroup(owned, this, L"其它设置", CRect(6, 186, 394, 256));
  const wchar_t* voices[] = {L"无声音", L"系统声音", L"指定声音文件"};
  // One entry more than there are radios: each button ends 4 before the next one's left edge, so
  // the last value serves only as the right border of the third (186 to 292).
  const int voiceLeft[] = {16, 96, 186, 296};
  for (int i = 0; i < 3; ++i)
    RadarControl<CButton>(owned, voices[i], kRadarChild | WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                          CRect(voiceLeft[i], 202, voiceLeft[i + 1] - 4, 222), this, (UINT)kRadarVoiceRadios[i]);
  RadarEdit(owned, this, IDC_VOICE_PATH, CRect(16, 226, 256, 246));
  RadarControl<CButton>(owned, L"...", kRadarChild | WS_TABSTOP | BS_PUSHBUTTON, CRect(260, 226, 290, 246), this,
                        (UINT)IDC_SOUND_BROWSE);
  RadarControl<CButton>(owned, L"测试", kRadarChild | WS_TABSTOP | BS_PUSHBUTTON, CRect(294, 226, 344, 246), this,
                        (UINT)IDC_SOUND_TEST);
  // WS_GROUP ends the group opened by the first voice radio, so the radios exclude only each
  // other.
  RadarControl<CButton>(owned, L"弹出列表框", kRadarChild | WS_TABSTOP | BS_AUTOCHECKBOX | WS_GROUP,
                        CRect(300, 202, 390, 222), this, (UINT)IDC_SHOW_LIST);
  RadarStatic(owned, this, L"提示: 由于网络延时，部分商品与条件可能不能即时监控", CRect(6, 262, 292, 292));
  RadarControl<CButton>(owned, L"系统缺省设置", kRadarChild | WS_TABSTOP | BS_PUSHBUTTON, CRect(300, 262, 394, 286),
                        this, (UINT)IDC_DEFAULTS);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // Comes last because it looks the controls up by id: all boxes, radios and edits must exist
  // before the values are put into them and the enabling is worked out.
  ExchangeControls(FALSE);
  return TRUE;
}

// Moves the values between m_Param and the edits and keeps track of the units m_Param is in. A
// stored 0.05 is shown as 5; if the user types 7, a successful read stores 7 / 100 = 0.07. An
// amount of 2000000 is shown as 200 and multiplied by 10000 on the way back.
void CDlgMarketRadarOption::DoDataExchange(CDataExchange* pDX)
{
  // Scales only when m_Param is still in stored units, so showing the page twice in a row leaves 5
  // as 5 instead of making it 500.
  if (!m_bDisplayUnits) {
    m_Param.m_fRiseOverValue *= 100;
    m_Param.m_fFallBelowValue *= 100;
    m_Param.m_fSingleTradeRiseFallValue *= 100;
    m_Param.m_fWhatIsBigVol *= 100;
    m_Param.m_fHugeAmountValue /= 10000;
    if (m_Param.m_bShowDlgListAlarm) m_Param.m_bShowDlgListAlarm = 1;
    m_bDisplayUnits = true;
  }
  DDX_Text(pDX, IDC_RISE_OVER, m_Param.m_fRiseOverValue);
  DDX_Text(pDX, IDC_FALL_BELOW, m_Param.m_fFallBelowValue);
  DDX_Text(pDX, IDC_SINGLE_STEP, m_Param.m_fSingleTradeRiseFallValue);
  DDX_Text(pDX, IDC_HUGE_AMOUNT, m_Param.m_fHugeAmountValue);
  DDX_Text(pDX, IDC_BIG_VOL, m_Param.m_fWhatIsBigVol);
  DDX_Text(pDX, IDC_RUN_MINUTES, m_Param.m_iBigVolTimeRange);
  DDX_Text(pDX, IDC_RUN_COUNT, m_Param.m_iBigVolOverCount);
  DDX_Text(pDX, IDC_VOICE_PATH, m_Param.m_StrVoiceFilePath);
  // Read into a local, so m_Param takes the new state only when the whole read succeeds.
  int show = m_Param.m_bShowDlgListAlarm ? 1 : 0;
  DDX_Check(pDX, IDC_SHOW_LIST, show);
  // After a failed read the values stay in display units and the flag stays true. The next
  // exchange then skips the scaling, so a corrected entry is converted back exactly once.
  if (pDX->m_bSaveAndValidate && !pDX->Failed()) {
    m_Param.m_bShowDlgListAlarm = show;
    m_Param.m_fRiseOverValue /= 100;
    m_Param.m_fFallBelowValue /= 100;
    m_Param.m_fSingleTradeRiseFallValue /= 100;
    m_Param.m_fWhatIsBigVol /= 100;
    m_Param.m_fHugeAmountValue *= 10000;
    m_bDisplayUnits = false;
  }
}

// Adds to DoDataExchange what it does not cover: the condition bits and the voice radios. The
// result is that of UpdateData, and FALSE without a window; OnOK keeps the dialog open on FALSE.
BOOL CDlgMarketRadarOption::ExchangeControls(BOOL save)
{
  if (!GetSafeHwnd()) return FALSE;
  const BOOL read = UpdateData(save);
  if (save) {
    // Runs even when an edit was refused, so the bits follow the boxes while the caller still gets
    // FALSE. Only bits in the table are touched; other bits of m_iConditions pass through
    // unchanged.
    for (const T_RadarCheckBit& bit : kRadarCheckBits) {
      if (RadarChecked(this, bit.m_iId))
        m_Param.m_iConditions |= bit.m_iBit;
      else
        m_Param.m_iConditions &= ~bit.m_iBit;
    }
    // With no radio checked the former voice type stays.
    for (int i = 0; i < 3; ++i)
      if (RadarChecked(this, kRadarVoiceRadios[i])) m_Param.m_iVoiceType = i;
  } else {
    for (const T_RadarCheckBit& bit : kRadarCheckBits)
      if (CButton* button = RadarButton(this, bit.m_iId))
        button->SetCheck((m_Param.m_iConditions & bit.m_iBit) ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < 3; ++i)
      if (CButton* button = RadarButton(this, kRadarVoiceRadios[i]))
        button->SetCheck(m_Param.m_iVoiceType == i ? BST_CHECKED : BST_UNCHECKED);
  }
  // Needed in both directions: loading has just set the boxes, and a save usually follows a click
  // on one of them.
  UpdateEnabling();
  return read;
}

void CDlgMarketRadarOption::UpdateEnabling()
{
  // Disabling an edit does not clear it: its text stays and is still read on the next save, so a
  // threshold survives its condition being switched off.
  for (const T_RadarCheckBit& bit : kRadarCheckBits)
    for (int edit : bit.m_aEdits)
      if (edit) RadarEnable(this, edit, RadarChecked(this, bit.m_iId));
  const bool file = RadarChecked(this, IDC_VOICE_FILE);
  for (int id : kRadarSoundControls) RadarEnable(this, id, file);
}

void CDlgMarketRadarOption::OnTestSound()
{
  if (m_Param.m_StrVoiceFilePath.IsEmpty()) {
    AfxMessageBox(GetLanguageText(L"DlgMarketRadarSetting_304_0", L"请选择声音文件！"), MB_OK | MB_ICONWARNING);
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(IDC_VOICE_PATH))) {
      edit->SetFocus();
      edit->SetSel(0, -1);
    }
    return;
  }
  PlaySoundFile(m_Param.m_StrVoiceFilePath);
}

void CDlgMarketRadarOption::OnBrowseSound()
{
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                     GetLanguageText(L"DlgMarketRadarSetting_292_0", L"声音文件 (*.wav)|*.wav|所有文件 (*.*)|*.*||"), this);
  if (dialog.DoModal() != IDOK) return;
  m_Param.m_StrVoiceFilePath = dialog.GetPathName();
  // The edit has to follow m_Param, since the next save reads the path from the edit and would
  // bring the old text back.
  if (CWnd* edit = GetDlgItem(IDC_VOICE_PATH)) edit->SetWindowText(m_Param.m_StrVoiceFilePath);
}

// Puts back the conditions, thresholds and the pop-up choice; the voice type and sound path keep
// the values m_Param has. All five scaled values are replaced by defaults in stored units, which
// is why SetParameter may reset the unit flag even if m_Param was in display units. A newly scaled
// field must be added here too, or it would be scaled twice.
void CDlgMarketRadarOption::OnDefaults()
{
  const T_MarketRadarParameter defaults;
  T_MarketRadarParameter param = m_Param;
  param.m_iConditions = defaults.m_iConditions;
  param.m_fWhatIsBigVol = defaults.m_fWhatIsBigVol;
  param.m_fRiseOverValue = defaults.m_fRiseOverValue;
  param.m_fFallBelowValue = defaults.m_fFallBelowValue;
  param.m_fSingleTradeRiseFallValue = defaults.m_fSingleTradeRiseFallValue;
  param.m_fHugeAmountValue = defaults.m_fHugeAmountValue;
  param.m_iBigVolTimeRange = defaults.m_iBigVolTimeRange;
  param.m_iBigVolOverCount = defaults.m_iBigVolOverCount;
  param.m_bShowDlgListAlarm = defaults.m_bShowDlgListAlarm;
  SetParameter(param);
  ExchangeControls(FALSE);
}

BOOL CDlgMarketRadarOption::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const int id = LOWORD(wParam);
  switch (id) {
    case IDC_SOUND_BROWSE: OnBrowseSound(); return TRUE;
    case IDC_SOUND_TEST: OnTestSound(); return TRUE;
    case IDC_DEFAULTS: OnDefaults(); return TRUE;
    default: break;
  }
  const bool isCheck = std::any_of(std::begin(kRadarCheckBits), std::end(kRadarCheckBits),
                                   [id](const T_RadarCheckBit& bit) { return bit.m_iId == id; });
  const bool isRadio = std::find(std::begin(kRadarVoiceRadios), std::end(kRadarVoiceRadios), id) != std::end(kRadarVoiceRadios);
  // A click on a condition or voice radio reads the whole page at once, mainly so that the
  // dependent edits and sound controls are enabled or disabled straight away.
  if ((isCheck || isRadio) && HIWORD(wParam) == BN_CLICKED) {
    ExchangeControls(TRUE);
    return TRUE;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------- 其它选项

CArray<CMerch*, CMerch*>& CDlgMarketRadarEtc::CustomList()
{
  static CArray<CMerch*, CMerch*> list;  // UI thread only
  return list;
}

// Fills the shared list from the saved range the first time, and again whenever it is found empty;
// a filled list is left alone so that it is not overwritten by the file.
CDlgMarketRadarEtc::CDlgMarketRadarEtc() : CPropertyPage(IDD)
{
  CArray<CMerch*, CMerch*>& list = CustomList();
  if (list.GetSize() > 0) return;
  CArray<CMerch*, CMerch*> loaded;
  LoadMerchRange(loaded, CMarketRadarCalc::Instance()->GetHub());
  // The last of repeated entries stays, in its place.
  std::set<CMerch*> seen;
  // Collected from the end and then added in reverse: a loaded A, B, A gives kept = A, B and the
  // list B, A. Null entries are dropped.
  std::vector<CMerch*> kept;
  for (int i = (int)loaded.GetSize() - 1; i >= 0; --i)
    if (loaded[i] && seen.insert(loaded[i]).second) kept.push_back(loaded[i]);
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) list.Add(*it);
}

BOOL CDlgMarketRadarEtc::OnInitDialog()
{
  CPropertyPage::OnInitDialog();
  auto& owned = m_aControls;
  RadarGroup(owned, this, L"监控范围", CRect(6, 4, 234, 292));
  const wchar_t* ranges[] = {L"所有Ａ股", L"我的自选", L"自设商品"};
  const int ids[] = {IDC_RANGE_ALL, IDC_RANGE_MINE, IDC_RANGE_CUSTOM};
  for (int i = 0; i < 3; ++i)
    RadarControl<CButton>(owned, ranges[i], kRadarChild | WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                          CRect(16 + i * 72, 22, 86 + i * 72, 42), this, (UINT)ids[i]);
  // With LVS_OWNERDATA the control stores no rows, only their count; OnNotify supplies the texts
  // from CustomList as they are drawn. WS_GROUP closes the group of the range radios above.
  m_List.Create(kRadarChild | WS_TABSTOP | WS_BORDER | WS_GROUP | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER |
                    LVS_SHOWSELALWAYS,
                CRect(16, 48, 164, 284), this, IDC_LIST);
  m_Images.Create(IDB_BLOCK_TREE_STRIP, 16, 1, RGB(255, 255, 255));
  m_List.SetImageList(&m_Images, LVSIL_SMALL);
  m_List.InsertColumn(0, L"", LVCFMT_LEFT, 126);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  const wchar_t* buttons[] = {L"添加", L"删除", L"清空"};
  // The ids are counted up from IDC_ADD, so those of add, delete and clear must stay consecutive
  // in this order.
  for (int i = 0; i < 3; ++i)
    RadarControl<CButton>(owned, buttons[i], kRadarChild | WS_TABSTOP | BS_PUSHBUTTON,
                          CRect(170, 48 + i * 30, 226, 72 + i * 30), this, (UINT)(IDC_ADD + i));
  RadarStatic(owned, this,
              L"市场雷达条件匹配顺序:\n1.连续大量\n2.涨停预警\n3.价幅突破(价幅跌破)\n4.巨额成交\n5.大量成交\n"
              L"6.单笔异常涨跌\n7.低开长阳(高开长阴)\n8.大买挂盘(大卖挂盘)\n9.创今日新高(创今日新低)",
              CRect(244, 10, 394, 200));
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  UpdateData(FALSE);
  RefreshList();
  return TRUE;
}

// The radio's position is the stored m_iMerchRange. This exchange works on the radios by hand and
// refuses nothing.
void CDlgMarketRadarEtc::DoDataExchange(CDataExchange* pDX)
{
  const int ids[] = {IDC_RANGE_ALL, IDC_RANGE_MINE, IDC_RANGE_CUSTOM};
  if (pDX->m_bSaveAndValidate) {
    for (int i = 0; i < 3; ++i)
      if (RadarChecked(this, ids[i])) m_Param.m_iMerchRange = i;
    // The list is copied only for the custom range; for the others m_aMerchs stays as it was
    // given. Instruments added after the radio was clicked are still included, because the
    // dialog's OnOK reads the page again.
    if (m_Param.m_iMerchRange == T_MarketRadarParameter::KRangeCustom) m_Param.m_aMerchs.Copy(CustomList());
  } else {
    for (int i = 0; i < 3; ++i)
      if (CButton* button = RadarButton(this, ids[i])) button->SetCheck(m_Param.m_iMerchRange == i ? BST_CHECKED : BST_UNCHECKED);
  }
  UpdateEnabling();
}

void CDlgMarketRadarEtc::UpdateEnabling()
{
  const bool custom = RadarChecked(this, IDC_RANGE_CUSTOM);
  for (int id : {(int)IDC_LIST, (int)IDC_ADD, (int)IDC_DELETE, (int)IDC_CLEAR}) RadarEnable(this, id, custom);
}

void CDlgMarketRadarEtc::RefreshList()
{
  if (!m_List.GetSafeHwnd()) return;
  m_List.SetItemCount((int)CustomList().GetSize());
  // The rows may differ while the count is the same, so the list is redrawn in any case.
  m_List.Invalidate();
}

void CDlgMarketRadarEtc::OnAdd()
{
  CArray<CMerch*, CMerch*> chosen;
  if (CDlgChooseStockVar::ChooseMerchs(chosen, TRUE, nullptr, this) <= 0) return;
  CArray<CMerch*, CMerch*>& list = CustomList();
  bool added = false;
  for (int i = 0; i < chosen.GetSize(); ++i) {
    CMerch* merch = chosen[i];
    // Null counts as known and is skipped. As each accepted instrument joins the list at once, a
    // repeat within the chosen ones is caught too.
    bool known = !merch;
    for (int j = 0; j < list.GetSize() && !known; ++j) known = list[j] == merch;
    if (known) continue;
    list.Add(merch);
    added = true;
  }
  if (!added) return;
  // Set only when something was really added; Run uses it to decide whether the list has to be
  // written for a range other than custom.
  m_bListEdited = true;
  RefreshList();
}

void CDlgMarketRadarEtc::OnDelete()
{
  std::set<int> rows;
  for (POSITION pos = m_List.GetFirstSelectedItemPosition(); pos;) rows.insert(m_List.GetNextSelectedItem(pos));
  if (rows.empty()) return;
  CArray<CMerch*, CMerch*>& list = CustomList();
  // From the highest row down, so the remaining indexes stay right. With rows 1 and 3 selected,
  // removing 1 first would move old row 4 into place 3 and delete that one instead.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (*it >= 0 && *it < list.GetSize()) list.RemoveAt(*it);
  // The control keeps the selection by row number, so without this the instruments that move up
  // into the deleted places would appear selected.
  for (int i = 0; i < m_List.GetItemCount(); ++i) m_List.SetItemState(i, 0, LVIS_SELECTED);
  m_bListEdited = true;
  RefreshList();
}

void CDlgMarketRadarEtc::OnClear()
{
  // Emptied for good at once: the file goes now, whether the dialog then ends with OK or Cancel.
  CustomList().RemoveAll();
  CMarketRadarCalc::Instance();
  SaveMerchRange(CustomList());
  RefreshList();
}

BOOL CDlgMarketRadarEtc::OnCommand(WPARAM wParam, LPARAM lParam)
{
  switch (LOWORD(wParam)) {
    case IDC_ADD: OnAdd(); return TRUE;
    case IDC_DELETE: OnDelete(); return TRUE;
    case IDC_CLEAR: OnClear(); return TRUE;
    case IDC_RANGE_ALL:
    case IDC_RANGE_MINE:
    case IDC_RANGE_CUSTOM:
      if (HIWORD(wParam) == BN_CLICKED) {
        // Stores the new range and, through DoDataExchange, enables the list and its buttons only
        // for the custom range.
        UpdateData(TRUE);
        return TRUE;
      }
      break;
    default: break;
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

BOOL CDlgMarketRadarEtc::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->idFrom == IDC_LIST && hdr->code == LVN_GETDISPINFO) {
    LVITEM& item = reinterpret_cast<NMLVDISPINFO*>(lParam)->item;
    CArray<CMerch*, CMerch*>& list = CustomList();
    // A request for a row past the end is answered without touching the item, since the list may
    // have shrunk since the control last heard its count.
    if (item.iItem < 0 || item.iItem >= list.GetSize()) return TRUE;
    if (item.mask & LVIF_PARAM) item.lParam = reinterpret_cast<LPARAM>(list[item.iItem]);
    if (item.mask & LVIF_IMAGE) item.iImage = 4;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
      const CString text = CUtilTool::GetMerchName(list[item.iItem], 0);
      // wcsncpy writes no terminator when the name fills the space, so the last place is set to 0
      // by hand: a buffer of 5 takes 4 characters of a longer name.
      std::wcsncpy(item.pszText, text.GetString(), (size_t)item.cchTextMax - 1);
      item.pszText[item.cchTextMax - 1] = 0;
    }
    return TRUE;
  }
  return CPropertyPage::OnNotify(wParam, lParam, pResult);
}

// ---------------------------------------------------------------- 市场雷达设置

CDlgMarketRadarSetting::CDlgMarketRadarSetting(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetDialogFont(L"宋体", 9);
  SetInitialSize(412, 360);
}

// Must run before DoModal, because the pages fill their controls from these copies when they are
// initialised.
void CDlgMarketRadarSetting::SetParameter(const T_MarketRadarParameter& param)
{
  m_Param = param;
  m_PageOption.SetParameter(param);
  m_PageEtc.SetParameter(param);
}

// The caller's param is written only after OK; on any other ending it stays as it was and the
// result is false.
bool CDlgMarketRadarSetting::Run(T_MarketRadarParameter& param, CWnd* pParent)
{
  CDlgMarketRadarSetting dialog(pParent);
  dialog.SetParameter(param);
  if (dialog.DoModal() != IDOK) return false;
  param = dialog.GetParameter();
  // Scope 2 writes the list with the settings; an edit of the list for another scope is written here, or the
  // instruments added would be gone at the next start (lost data).
  if (dialog.GetEtcPage().IsListEdited() && param.m_iMerchRange != T_MarketRadarParameter::KRangeCustom)
    SaveMerchRange(CDlgMarketRadarEtc::CustomList());
  return true;
}

BOOL CDlgMarketRadarSetting::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(GetLanguageText(L"DlgMarketRadarSetting_0_0", L"市场雷达设置"));
  m_Tabs.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(4, 4, 408, 324), this, IDC_TABS);
  m_pBtnOk = std::make_unique<CButton>();
  m_pBtnOk->Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(262, 330, 332, 354), this, IDOK);
  m_pBtnCancel = std::make_unique<CButton>();
  m_pBtnCancel->Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(338, 330, 408, 354), this,
                       IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // The pages must have their windows before the tab control takes them in. Each translates its
  // own texts in its OnInitDialog, under its own dialog id.
  m_PageOption.CreatePage(this, CRect(0, 0, 400, 296));
  m_PageEtc.CreatePage(this, CRect(0, 0, 400, 296));
  m_Tabs.InsertPage(0, GetLanguageText(L"DlgMarketRadarSetting_628_0", L"雷达选项"), &m_PageOption);
  m_Tabs.InsertPage(1, GetLanguageText(L"DlgMarketRadarSetting_629_0", L"其它选项"), &m_PageEtc);
  m_Tabs.SetCurSel(0);
  m_Tabs.MovePages(CRect(-1, 0, -3, -3));
  m_Tabs.ShowSelectedPage();
  return TRUE;
}

void CDlgMarketRadarSetting::OnOK()
{
  // A refused entry on either page ends the method here and leaves the dialog open. The successful
  // read also brings the option page's values back to stored units, so it must come before
  // GetParameter below.
  if (!m_PageOption.ExchangeControls(TRUE)) return;
  if (!m_PageEtc.UpdateData(TRUE)) return;
  const CArray<CMerch*, CMerch*> merchs = m_PageEtc.GetParameter().m_aMerchs;
  const int range = m_PageEtc.GetParameter().m_iMerchRange;
  // Each page changed only its own part of a full copy, so the option page's copy is the base and
  // just the range and its instruments are taken from the other page. Taking either copy whole
  // would lose the edits made on the other.
  m_Param = m_PageOption.GetParameter();
  m_Param.m_iMerchRange = range;
  m_Param.m_aMerchs.Copy(merchs);
  EndDialog(IDOK);
}
