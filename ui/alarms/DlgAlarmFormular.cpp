/*
 * Builds a formula picker whose controls are created in code, then moves parameter values between
 * a formula's arrays and four edits at a time. Opening the dialog fills the combo from the
 * library; a selection sets m_pFormular and shows its first group, and from then on m_iGroup and
 * the slot together say which parameter an edit stands for. Typed values reach the formula through
 * OnParamChange, when an edit loses the focus or on OK. SetFormular has to run before the window
 * is created, because OnInitDialog is where the preset is applied.
 */
#include "ui/alarms/DlgAlarmFormular.h"

#include <set>

#include "common/Language.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/FormularLib.h"
#include "platform/gui/DataExchange.h"

// The four ids are not consecutive, so a slot finds its edit through this table, while the name
// and range statics are addressed as base id plus slot.
const int CDlgAlarmFormular::KValueEdits[KSlots] = {1223, 1254, 1259, 1260};

CDlgAlarmFormular::CDlgAlarmFormular(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetDialogFont(L"宋体", 9);
  SetInitialSize(342, 264);
}

CDlgAlarmFormular::~CDlgAlarmFormular()
{
  if (m_hWnd) DestroyWindow();
}

// A null formula clears the preset, which leaves the combo enabled and the first listed formula
// selected.
void CDlgAlarmFormular::SetFormular(const std::shared_ptr<CFormularContent>& formula)
{
  m_pFormular = formula;
  m_bPreset = formula != nullptr;
}

BOOL CDlgAlarmFormular::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(GetLanguageText(L"dlgalarmformular_0_0", L"预警公式"));
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_Label.Create(L"选股公式", child | SS_LEFT | SS_CENTERIMAGE, CRect(10, 10, 80, 34), this, 1509);
  m_Combo.Create(child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(84, 10, 332, 200), this, IDC_FORMULA);
  m_GroupBox.Create(L"计算参数", child | BS_GROUPBOX, CRect(6, 42, 336, 206), this, 1650);
  const wchar_t* groups[KSlots] = {L"参数 1-4", L"参数 5-8", L"参数 9-12", L"参数13-16"};
  for (int i = 0; i < KSlots; ++i) {
    m_Radio[i].Create(groups[i], child | WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                      CRect(10 + i * 80, 66, 88 + i * 80, 88), this, IDC_GROUP_1 + i);
    const int top = 96 + i * 28;
    m_StaticName[i].Create(CString::Formatted(L"P%d", i + 1), child | SS_RIGHT | SS_CENTERIMAGE,
                           CRect(10, top, 100, top + 22), this, IDC_NAME_1 + i);
    m_EditValue[i].Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(106, top, 186, top + 22), this, KValueEdits[i]);
    m_StaticRange[i].Create(CString::Formatted(L"R%d", i + 1), child | SS_LEFT | SS_CENTERIMAGE,
                            CRect(192, top, 332, top + 22), this, IDC_RANGE_1 + i);
  }
  m_Note.Create(L"注意:条件预警公式使用脱机数据计算, 请保证脱机数据完整", child | SS_LEFT, CRect(10, 208, 332, 226), this, IDC_NOTE);
  m_Ok.Create(L"确定", child | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(162, 232, 242, 258), this, IDOK);
  m_Cancel.Create(L"取消", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(252, 232, 332, 258), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  if (m_bPreset) m_Combo.EnableWindow(FALSE);

  // The condition-screening formulas, each name once; the preset formula's entry carries that object.
  m_bFilling = true;
  std::vector<std::shared_ptr<CFormularContent>> formulas;
  if (CFormularLib* lib = CFormularLib::Existing()) lib->GetFormulars(CFormularContent::KindCondition, true, formulas);
  std::set<CString> names;
  int presetIndex = -1;
  for (const auto& formula : formulas) {
    // insert reports false for a name already seen, so the first formula of a name wins and later
    // ones stay out of the combo.
    if (!formula || !names.insert(formula->m_strName).second) continue;
    const bool preset = m_pFormular && formula->m_strName == m_pFormular->m_strName;
    const int index = m_Combo.AddString(CString::Formatted(L"%s - %s", formula->m_strName.GetString(), formula->m_strDesc.GetString()));
    if (index < 0) continue;
    // The combo is created without CBS_SORT, so AddString appends and earlier indices stay valid
    // as entries of m_aListed.
    if ((int)m_aListed.size() <= index) m_aListed.resize((size_t)index + 1);
    m_aListed[(size_t)index] = preset ? m_pFormular : formula;
    m_Combo.SetItemData(index, (DWORD_PTR)index);
    if (preset) presetIndex = index;
  }
  m_bFilling = false;
  if (m_Combo.GetCount() > 0) m_Combo.SetCurSel(presetIndex >= 0 ? presetIndex : 0);
  // Setting the selection in code sends no CBN_SELCHANGE, so the handler is called by hand;
  // m_bFilling must be false by now or it would return at once.
  OnSelChange();
  m_Combo.SetFocus();
  return TRUE;
}

void CDlgAlarmFormular::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  for (int i = 0; i < KSlots; ++i) {
    DDX_Text(pDX, IDC_NAME_1 + i, m_StrName[i]);
    DDX_Text(pDX, KValueEdits[i], m_fValue[i]);
    DDX_Text(pDX, IDC_RANGE_1 + i, m_StrRange[i]);
  }
}

BOOL CDlgAlarmFormular::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == CBN_SELCHANGE && id == IDC_FORMULA) {
    OnSelChange();
    return TRUE;
  }
  // Radio ids run from 1362 to 1365, so a click on 1364 asks for group 2, parameters 9 to 12.
  if (code == BN_CLICKED && id >= IDC_GROUP_1 && id < IDC_GROUP_1 + KSlots) {
    ShowParamGroup((int)(id - IDC_GROUP_1));
    return TRUE;
  }
  // A value counts once it is entered, when its edit loses the focus: clamped at each keystroke, a value
  // could not be typed digit by digit (25 in a range of 10 to 50 would become 10, then 50).
  if (code == EN_KILLFOCUS)
    for (int slot = 0; slot < KSlots; ++slot)
      if ((int)id == KValueEdits[slot]) {
        OnParamChange(slot);
        return TRUE;
      }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgAlarmFormular::OnSelChange()
{
  if (m_bFilling) return;
  const int sel = m_Combo.GetCurSel();
  if (sel < 0) return;
  const size_t index = (size_t)m_Combo.GetItemData(sel);
  if (index >= m_aListed.size() || !m_aListed[index]) return;
  m_pFormular = m_aListed[index];
  ShowParamGroup(0);
  for (int i = 0; i < KSlots; ++i) m_Radio[i].SetCheck(i == 0 ? 1 : 0);
}

void CDlgAlarmFormular::ShowParamGroup(int group)
{
  if (group < 0 || group >= KSlots || !m_pFormular) return;
  // All four slots are blanked and disabled first, because the loop below stops after the last
  // parameter. With 6 parameters and group 1, slots 0 and 1 take indices 4 and 5, slot 2 gives 6
  // and breaks, so the last two edits stay disabled and show 0.
  for (int i = 0; i < KSlots; ++i) {
    m_StrName[i].Empty();
    m_StrRange[i].Empty();
    m_fValue[i] = 0;
    m_EditValue[i].EnableWindow(FALSE);
  }
  const CFormularContent& f = *m_pFormular;
  if (f.m_iParamCount > 0)
    for (int slot = 0; slot < KSlots; ++slot) {
      const int i = 4 * group + slot;
      if (i >= f.m_iParamCount || i >= CFormularContent::kMaxParams) break;
      m_StrName[slot] = f.m_strParamName[i];
      m_fValue[slot] = f.m_fParamDefault[i];
      m_StrRange[slot] = CString::Formatted(L"%.2f-%.2f", f.m_fParamMin[i], f.m_fParamMax[i]);
      m_EditValue[slot].EnableWindow(TRUE);
    }
  m_iGroup = group;
  UpdateData(FALSE);
}

// Reads every edit but clamps and files only the given slot. The other slots' typed values survive
// in m_fValue and are written back unchanged at the end, so OnOK can handle the slots one after
// another.
void CDlgAlarmFormular::OnParamChange(int slot)
{
  if (slot < 0 || slot >= KSlots || !m_pFormular || m_iGroup < 0 || m_iGroup >= KSlots) return;
  const int i = 4 * m_iGroup + slot;
  if (i >= m_pFormular->m_iParamCount || i >= CFormularContent::kMaxParams) return;
  if (!UpdateData(TRUE)) return;
  float value = m_fValue[slot];
  if (value > m_pFormular->m_fParamMax[i]) value = m_pFormular->m_fParamMax[i];
  // The negated test also catches a NaN, which fails both comparisons and so ends at the minimum.
  // In a range of 10 to 50, 70 becomes 50 and 3 becomes 10.
  if (!(value >= m_pFormular->m_fParamMin[i])) value = m_pFormular->m_fParamMin[i];
  m_fValue[slot] = value;
  // An unchanged value skips the library, so merely tabbing through the edits saves nothing.
  if (value != m_pFormular->m_fParamDefault[i]) {
    // The library's own change path (under its lock) files the new value; the dialog then holds the
    // definition the library holds now, so every user of the formula sees the same value.
    CFormularContent changed(*m_pFormular);
    changed.m_fParamDefault[i] = value;
    CFormularLib* lib = CFormularLib::Existing();
    std::shared_ptr<CFormularContent> stored;
    if (lib && lib->SaveFormular(m_pFormular->m_strName, &changed)) stored = lib->FindFormular(m_pFormular->m_strName);
    if (stored) {
      // The list entry is swapped while m_pFormular still holds the old pointer it is compared
      // with; without the swap, selecting this formula again would bring back the replaced
      // definition.
      for (auto& listed : m_aListed)
        if (listed == m_pFormular) listed = stored;
      m_pFormular = stored;
    } else {
      // With no library, or when saving or finding fails, the value goes straight into the object
      // the dialog holds, and other holders of that pointer see it too.
      m_pFormular->m_fParamDefault[i] = value;
    }
  }
  UpdateData(FALSE);
}

void CDlgAlarmFormular::OnOK()
{
  // A disabled edit has no parameter behind it and is skipped.
  for (int slot = 0; slot < KSlots; ++slot)
    if (m_EditValue[slot].GetSafeHwnd() && m_EditValue[slot].IsWindowEnabled()) OnParamChange(slot);
  CDialogEx::OnOK();
}
