/*
 * Provides the editor for one arbitrage model and the dialog that picks a model from the manager's
 * list. The editor works on its own copy: the buttons of a leg change that leg's instrument and
 * formula at once, while the types and the decimals enter the model on OK. OnOK() validates the
 * whole model and only then hands it to the arbitrage manager, so Cancel changes nothing there.
 * Texts travel between members and controls through DoDataExchange(), and m_bSettingDecimals is
 * raised around each write so that the decimals handler reacts to typing alone.
 */
#include "ui/alarms/DlgArbitrage.h"

#include <cwchar>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "features/alarms/ArbitrageManage.h"
#include "model/Merch.h"
#include "platform/gui/DataExchange.h"
#include "platform/gui/MessageBox.h"
#include "ui/alarms/DlgArbiFormular.h"
#include "ui/screening/DlgChooseStockVar.h"

namespace {

struct T_LegTexts
{
  const wchar_t* m_pKey;
  const wchar_t* m_pLabel;
};
// The leg labels before an instrument is chosen.
const T_LegTexts kLegTexts[3] = {
    {L"dlgarbitrage_30_0", L"A多"}, {L"dlgarbitrage_31_0", L"B空"}, {L"dlgarbitrage_32_0", L"C多"}};

CString LanguageText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// Selects the item holding data; no change when none does.
void SelectByData(CComboBox& combo, int data)
{
  // Matching goes by item data and not by position, so the order in which OnInitDialog() adds the
  // items may differ from the model's values.
  for (int i = 0; i < combo.GetCount(); ++i)
    if ((int)combo.GetItemData(i) == data) {
      combo.SetCurSel(i);
      return;
    }
}

}  // namespace

// ---------------------------------------------------------------- CDlgArbitrage

CDlgArbitrage::CDlgArbitrage(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(470, 280);
  // Every leg starts with its placeholder; ShowLeg() replaces it only when the leg has an
  // instrument.
  for (int leg = 0; leg < 3; ++leg) m_StrLabel[leg] = LanguageText(kLegTexts[leg].m_pKey, kLegTexts[leg].m_pLabel);
}

CDlgArbitrage::~CDlgArbitrage()
{
  // The window has to go while the control members still exist, since they are destroyed after
  // this body.
  if (m_hWnd) DestroyWindow();
}

// To be called before DoModal(), because OnInitDialog() reads m_bAdding and m_Arbitrage when it
// fills the controls.
void CDlgArbitrage::SetArbitrage(BOOL adding, const T_Arbitrage* arbitrage)
{
  m_bAdding = adding;
  if (adding || !arbitrage) return;
  m_Arbitrage = *arbitrage;
  // This second copy stays as given, so OnOK() can pass ModifyArbitrage() both the model before
  // the edit and the one after it.
  m_Previous = *arbitrage;
}

// Gives a reference into m_Arbitrage, so writing through it edits the working copy. Any index
// other than 0 and 1 means leg C.
T_ArbitrageLeg& CDlgArbitrage::Leg(int leg)
{
  return leg == 0 ? m_Arbitrage.m_ArbA : leg == 1 ? m_Arbitrage.m_ArbB : m_Arbitrage.m_ArbC;
}

BOOL CDlgArbitrage::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"套利分析模型");
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD list = child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  m_TypeLabel.Create(L"套利模型:", child | SS_LEFT | SS_CENTERIMAGE, CRect(12, 12, 90, 36), this, 0xFFFF);
  m_ComboType.Create(list, CRect(94, 12, 230, 160), this, IDC_TYPE);
  for (int leg = 0; leg < 3; ++leg) {
    // Each leg takes a row 36 below the one before: leg 2 starts at 48 + 72 = 120 and ends at 146,
    // clear of the spread model at 160.
    const int top = 48 + leg * 36;
    m_Label[leg].Create(m_StrLabel[leg], child | SS_LEFT | SS_CENTERIMAGE, CRect(12, top, 110, top + 26), this,
                        IDC_LABEL_A + leg);
    m_BtnChoose[leg].Create(L"选择商品", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(114, top, 194, top + 26), this,
                            IDC_CHOOSE_A + leg);
    m_EditFormula[leg].Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY,
                              CRect(200, top, 370, top + 26), this, IDC_FORMULA_A + leg);
    m_BtnConvert[leg].Create(L"价格换算", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(376, top, 456, top + 26), this,
                             IDC_CONVERT_A + leg);
  }
  m_PriceTypeLabel.Create(L"价差模型:", child | SS_LEFT | SS_CENTERIMAGE, CRect(12, 160, 90, 184), this, 0xFFFF);
  m_ComboPriceType.Create(list, CRect(94, 160, 230, 260), this, IDC_PRICE_TYPE);
  m_DecimalsLabel.Create(L"期望精度(保留的小数点位数):", child | SS_LEFT | SS_CENTERIMAGE, CRect(12, 196, 230, 220),
                         this, 0xFFFF);
  m_EditDecimals.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER, CRect(234, 196, 290, 220), this,
                        IDC_DECIMALS);
  m_Ok.Create(L"确定", child | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(286, 240, 366, 266), this, IDOK);
  m_Cancel.Create(L"取消", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(376, 240, 456, 266), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  m_ComboType.SetItemData(m_ComboType.AddString(LanguageText(L"dlgarbitrage_104_0", L"两腿套利")),
                          T_Arbitrage::EABTwoLeg);
  m_ComboType.SetItemData(m_ComboType.AddString(LanguageText(L"dlgarbitrage_110_0", L"蝶式套利")),
                          T_Arbitrage::EABButterfly);
  // The list does not sort: "多/空" (a ratio) comes first, so a new model is a ratio.
  m_ComboPriceType.SetItemData(m_ComboPriceType.AddString(LanguageText(L"dlgarbitrage_116_0", L"多/空")),
                               T_Arbitrage::EAPRatio);
  m_ComboPriceType.SetItemData(m_ComboPriceType.AddString(LanguageText(L"dlgarbitrage_122_0", L"多-空")),
                               T_Arbitrage::EAPDiff);
  m_ComboType.SetCurSel(0);
  m_ComboPriceType.SetCurSel(0);

  // The first type in the list is the two-leg one, so a new model opens without the controls of
  // leg C.
  bool butterfly = false;
  if (!m_bAdding) {
    SelectByData(m_ComboType, m_Arbitrage.m_eArbitrage);
    SelectByData(m_ComboPriceType, m_Arbitrage.m_ePrice);
    butterfly = m_Arbitrage.IsButterfly();
    for (int leg = 0; leg < (butterfly ? 3 : 2); ++leg) ShowLeg(leg);
    m_iDecimals = m_Arbitrage.m_iSaveDec;
  }
  ShowLegC(butterfly);
  // Writing the decimals edit raises EN_CHANGE, and OnDecimalsChanged() would then judge a number
  // the user has not typed.
  m_bSettingDecimals = true;
  UpdateData(FALSE);
  m_bSettingDecimals = false;
  return TRUE;
}

// Updates the strings only; the controls follow with the next UpdateData(FALSE).
void CDlgArbitrage::ShowLeg(int leg)
{
  const T_ArbitrageLeg& data = Leg(leg);
  if (data.m_pMerch) m_StrLabel[leg] = CUtilTool::GetMerchName(data.m_pMerch, 0);
  m_StrFormula[leg] = data.m_pFormula ? data.m_pFormula->GetFormula() : CString();
}

// Hides the controls but keeps the data of leg C, so switching the type to and fro loses nothing.
// OnOK() drops the data if the model ends up with two legs.
void CDlgArbitrage::ShowLegC(bool show)
{
  const int command = show ? SW_SHOW : SW_HIDE;
  m_Label[2].ShowWindow(command);
  m_BtnChoose[2].ShowWindow(command);
  m_EditFormula[2].ShowWindow(command);
  m_BtnConvert[2].ShowWindow(command);
}

void CDlgArbitrage::DoDataExchange(CDataExchange* pDX)
{
  CDialogEx::DoDataExchange(pDX);
  for (int leg = 0; leg < 3; ++leg) {
    DDX_Text(pDX, IDC_LABEL_A + leg, m_StrLabel[leg]);
    DDX_Text(pDX, IDC_FORMULA_A + leg, m_StrFormula[leg]);
  }
  DDX_Text(pDX, IDC_DECIMALS, m_iDecimals);
}

BOOL CDlgArbitrage::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // The three ids are consecutive, so the distance from the first is the leg: 1464 - 1462 = 2, leg
  // C.
  if (code == BN_CLICKED && id >= IDC_CHOOSE_A && id <= IDC_CHOOSE_C) {
    OnChooseMerch((int)(id - IDC_CHOOSE_A));
    return TRUE;
  }
  if (code == BN_CLICKED && id >= IDC_CONVERT_A && id <= IDC_CONVERT_C) {
    OnConvertPrice((int)(id - IDC_CONVERT_A));
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == IDC_TYPE) {
    OnTypeChanged();
    return TRUE;
  }
  if (code == EN_CHANGE && id == IDC_DECIMALS) {
    OnDecimalsChanged();
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgArbitrage::OnTypeChanged()
{
  const int sel = m_ComboType.GetCurSel();
  ShowLegC(sel >= 0 && (int)m_ComboType.GetItemData(sel) == T_Arbitrage::EABButterfly);
}

// Runs at each change of the text and turns anything outside 1 to 4 into 2 at once. Typing 7
// leaves a 2, selected so that the next digit replaces it; clearing the field does the same, as
// wcstol() gives 0 for empty text. The flag keeps the correction from calling this handler again.
void CDlgArbitrage::OnDecimalsChanged()
{
  if (m_bSettingDecimals) return;
  CString text;
  m_EditDecimals.GetWindowText(text);
  const long value = std::wcstol(text.GetString(), nullptr, 10);
  if (value >= 1 && value <= 4) return;
  m_iDecimals = 2;
  m_bSettingDecimals = true;
  m_EditDecimals.SetWindowText(L"2");
  m_EditDecimals.SetSel(0, -1);
  m_bSettingDecimals = false;
}

void CDlgArbitrage::OnChooseMerch(int leg)
{
  T_ArbitrageLeg& data = Leg(leg);
  CArray<CMerch*, CMerch*> chosen;
  // Exactly one instrument is accepted; a cancelled choice or any other count leaves the leg as it
  // was.
  if (!CDlgChooseStockVar::ChooseMerchs(chosen, 0, nullptr, this) || chosen.GetSize() != 1 || !chosen[0])
    return;
  // Fetches the decimals typed so far, or UpdateData(FALSE) below would put the older number back.
  UpdateData(TRUE);
  if (chosen[0] != data.m_pMerch) {
    // A formula names the leg's instrument: it cannot carry over to another one.
    data.m_pFormula.reset();
    data.m_aOtherMerch.clear();
    m_StrFormula[leg].Empty();
  }
  data.m_pMerch = chosen[0];
  m_StrLabel[leg] = CUtilTool::GetMerchName(data.m_pMerch, 0);
  m_bSettingDecimals = true;
  UpdateData(FALSE);
  m_bSettingDecimals = false;
}

void CDlgArbitrage::OnConvertPrice(int leg)
{
  T_ArbitrageLeg& data = Leg(leg);
  if (!data.m_pMerch) {
    AfxMessageBox(LanguageText(L"dlgarbitrage_315_0", L"请先选择商品!"), MB_OK | MB_ICONWARNING);
    return;
  }
  UpdateData(TRUE);
  // The array works both ways: it takes the stored instruments into the dialog and is then
  // overwritten with those the confirmed expression names.
  CArray<CMerch*, CMerch*> others;
  for (CMerch* other : data.m_aOtherMerch) others.Add(other);
  CDlgArbiFormular dialog(this);
  dialog.SetLegFormula(data.m_pMerch, data.m_pFormula.get(), others);
  if (dialog.DoModal() != IDOK) return;
  // Confirming an empty expression removes the conversion. The formula pointer is then null, which
  // ShowLeg() shows as an empty text.
  if (dialog.GetExpression().IsEmpty()) {
    data.m_pFormula.reset();
    data.m_aOtherMerch.clear();
    m_StrFormula[leg].Empty();
  } else {
    // An existing formula object is overwritten in place; only a leg without one gets a new
    // object.
    if (!data.m_pFormula) data.m_pFormula = std::make_unique<CArbitrageFormula>();
    dialog.CopyFormulaTo(*data.m_pFormula);
    dialog.GetOtherMerchs(others);
    data.m_aOtherMerch.assign(others.GetData(), others.GetData() + others.GetSize());
    m_StrFormula[leg] = dialog.GetExpression();
  }
  m_bSettingDecimals = true;
  UpdateData(FALSE);
  m_bSettingDecimals = false;
}

bool CDlgArbitrage::Refuse(const wchar_t* key, const wchar_t* text)
{
  AfxMessageBox(LanguageText(key, text), MB_OK | MB_ICONWARNING);
  return false;
}

// Each refusal returns before the manager is touched, and the dialog stays open. Fields stored up
// to that point change only the working copy and are set again on the next try.
void CDlgArbitrage::OnOK()
{
  if (!UpdateData(TRUE)) return;
  const int type = m_ComboType.GetCurSel();
  if (type < 0) {
    Refuse(L"dlgarbitrage_367_0", L"请选择套利模型");
    return;
  }
  m_Arbitrage.m_eArbitrage = (int)m_ComboType.GetItemData(type);
  const int price = m_ComboPriceType.GetCurSel();
  if (price < 0) {
    Refuse(L"dlgarbitrage_378_0", L"请选择价差模型");
    return;
  }
  m_Arbitrage.m_ePrice = (int)m_ComboPriceType.GetItemData(price);
  T_ArbitrageLeg& a = m_Arbitrage.m_ArbA;
  T_ArbitrageLeg& b = m_Arbitrage.m_ArbB;
  T_ArbitrageLeg& c = m_Arbitrage.m_ArbC;
  if (!a.m_pMerch) {
    Refuse(L"dlgarbitrage_388_0", L"请选择商品(A多)");
    return;
  }
  if (!b.m_pMerch) {
    Refuse(L"dlgarbitrage_395_0", L"请选择商品(B空)");
    return;
  }
  // Leg C is emptied before the comparison below, so an instrument left over from a butterfly is
  // neither saved nor taken for a duplicate.
  if (!m_Arbitrage.IsButterfly()) {
    c.m_pMerch = nullptr;
    c.m_pFormula.reset();
    c.m_aOtherMerch.clear();
  } else if (!c.m_pMerch) {
    Refuse(L"dlgarbitrage_404_0", L"请选择商品(C多)");
    return;
  }
  // C takes part only when it is set: A = X, B = Y, C = X is refused, while a two-leg model
  // compares just A with B.
  if (a.m_pMerch == b.m_pMerch || (c.m_pMerch && (a.m_pMerch == c.m_pMerch || b.m_pMerch == c.m_pMerch))) {
    Refuse(L"dlgarbitrage_416_0", L"不能选择重复商品!");
    return;
  }
  // The edit handler corrects typed numbers only. Decimals that came with an edited model were
  // written under the flag, so they are checked here for the first time.
  if (m_iDecimals < 1 || m_iDecimals > 4) {
    Refuse(L"dlgarbitrage_422_0", L"保留位数应该在 1 到 4 之间!");
    return;
  }
  m_Arbitrage.m_iSaveDec = m_iDecimals;
  if (m_bAdding)
    CArbitrageManage::Instance().AddArbitrage(m_Arbitrage);
  else
    CArbitrageManage::Instance().ModifyArbitrage(m_Previous, m_Arbitrage);
  EndDialog(IDOK);
}

// ---------------------------------------------------------------- CDlgArbitrageSel

CDlgArbitrageSel::CDlgArbitrageSel(CWnd* pParent) : CDialogEx(IDD, pParent) { SetInitialSize(300, 320); }

CDlgArbitrageSel::~CDlgArbitrageSel()
{
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgArbitrageSel::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"套利商品选择");
  const DWORD child = WS_CHILD | WS_VISIBLE;
  m_List.Create(child | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                CRect(12, 12, 288, 266), this, IDC_LIST);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_Ok.Create(L"确定", child | WS_TABSTOP | BS_DEFPUSHBUTTON, CRect(118, 280, 198, 306), this, IDOK);
  m_Cancel.Create(L"取消", child | WS_TABSTOP | BS_PUSHBUTTON, CRect(208, 280, 288, 306), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  CRect client;
  m_List.GetClientRect(&client);
  m_List.InsertColumn(0, LanguageText(L"dlgarbitragesel_60_0", L"套利商品"), LVCFMT_LEFT, client.Width());
  // Taken by reference because the rows keep the addresses of its elements; those of a local copy
  // would dangle once this method returns.
  CArray<T_Arbitrage>& models = CArbitrageManage::Instance().GetArbitrageList();
  for (int i = 0; i < models.GetSize(); ++i) {
    const int row = m_List.InsertItem(i, models[i].GetName());
    m_List.SetItemData(row, (DWORD_PTR)&models[i]);
  }
  return TRUE;
}

BOOL CDlgArbitrageSel::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  // A double click counts as OK. OnOK() checks the selection itself, so a click that leaves no row
  // selected ends in the message.
  if (header && header->idFrom == IDC_LIST && header->code == NM_DBLCLK) {
    OnOK();
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgArbitrageSel::OnOK()
{
  const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    AfxMessageBox(LanguageText(L"dlgarbitragesel_88_0", L"请选择一个套利商品!"), MB_OK | MB_ICONWARNING);
    return;
  }
  // Assigned nowhere else, so the pointer stays null when the dialog is cancelled.
  m_pSelArbitrage = reinterpret_cast<T_Arbitrage*>(m_List.GetItemData(row));
  EndDialog(IDOK);
}
