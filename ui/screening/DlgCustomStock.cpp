/*
 * Lets the user build a list of field conditions and a set of merchandise, then screens the set
 * through a CSelectStockCenter and files the hits in a target block. The edited state lives in
 * m_aConditions, m_aMerchs and m_TargetBlock, and the list boxes only mirror it. StartSelect
 * checks that state, hands it to the centre and raises m_bRunning. Progress comes back as window
 * messages to OnSelectStockMsg, and the one that reports the end leads to OnSelectFinished.
 * OnInitDialog has to run first, because it makes both the controls and the centre.
 */
#include "ui/screening/DlgCustomStock.h"

#include "common/Language.h"
#include "common/UtilTool.h"
#include "controls/ProgramPictures.h"
#include "features/screening/SelectStockStruct.h"
#include "ioview/formula/library/FormularLib.h"
#include "model/Merch.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Keys.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"
#include "ui/DlgAddToBlock.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "ui/screening/DlgCustomCondition.h"
#include "ui/screening/ScreeningDialogSteps.h"

namespace {

// The merchandise picture of the block-tree strip.
constexpr int kCustomFieldImage = 4;

}  // namespace

CDlgCustomStock::CDlgCustomStock(CWnd* pParent, CBlockManager* store, CFormularLib* lib)
    : CDialogEx(IDD, pParent), m_pStore(store), m_pLib(lib)
{
  // The numbers are dialog units, as in OnInitDialog, and MapDialogRect turns them into pixels in
  // place.
  CRect size(0, 0, 376, 279);
  MapDialogRect(&size);
  SetInitialSize(size.Width(), size.Height());
}

// Members die in reverse order of declaration, which would take the controls before the centre.
// The explicit reset ends the centre while the rest of the dialog still exists.
CDlgCustomStock::~CDlgCustomStock() { m_pCentre.reset(); }

// A store given to the constructor wins over the process's user blocks, so both the target check
// and the filing of hits go to the same place.
CBlockManager* CDlgCustomStock::Store() const { return m_pStore ? m_pStore : CUserBlockManager::Instance(); }

int CDlgCustomStock::Ask(const CString& StrText) { return ::MessageBox(m_hWnd, StrText, nullptr, MB_YESNO | MB_ICONQUESTION); }

void CDlgCustomStock::Warn(const CString& StrText) { ::MessageBox(m_hWnd, StrText, nullptr, MB_OK | MB_ICONWARNING); }

BOOL CDlgCustomStock::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  TranslateSelectStockUnits();
  SetWindowText(GetLanguageText(L"dlgcustomstock_caption", L"定制选股"));
  // Takes a position and a size in dialog units, not two corners, and returns pixels. The layout
  // therefore follows the dialog font.
  const auto rect = [this](int x, int y, int cx, int cy) {
    CRect rc(x, y, x + cx, y + cy);
    MapDialogRect(&rc);
    return rc;
  };
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD tab = child | WS_TABSTOP;
  m_ListFields.Create(tab | WS_BORDER | LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS, rect(7, 7, 150, 150), this,
                      IDC_FIELDS);
  const wchar_t* groups[3] = {L"基本资料", L"行情字段", L"其他条件"};
  const UINT groupIds[3] = {IDC_GROUP_FINANCE, IDC_GROUP_QUOTE, IDC_GROUP_OTHER};
  // WS_GROUP on the first button opens the radio group that the other two join. That first button
  // is also created without WS_VISIBLE, so it starts hidden.
  for (int i = 0; i < 3; ++i)
    m_RadioGroup[i].Create(groups[i], (i == 0 ? WS_CHILD | WS_TABSTOP | WS_GROUP : tab) | BS_AUTORADIOBUTTON,
                           rect(7 + i * 50, 162, 48, 10), this, groupIds[i]);
  m_BtnAdd.Create(GetLanguageText(L"dlgcustomstock_add", L"加入条件"), tab, rect(165, 30, 50, 14), this, IDC_ADD);
  m_BtnModify.Create(GetLanguageText(L"dlgcustomstock_modify", L"修改条件"), tab, rect(165, 50, 50, 14), this, IDC_MODIFY);
  m_BtnDelete.Create(GetLanguageText(L"dlgcustomstock_delete", L"删除条件"), tab, rect(165, 70, 50, 14), this, IDC_DELETE);
  m_LabelConditions.Create(GetLanguageText(L"dlgcustomstock_conditions", L"组合选股条件"), child, rect(222, 7, 100, 10), this);
  // There is no LBS_SORT here, and that matters: a row number is used directly as an index into
  // m_aConditions, so rows must stay in the order they were added.
  m_ListConditions.Create(tab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, rect(222, 18, 147, 90), this, IDC_CONDITIONS);
  m_GroupRange.Create(GetLanguageText(L"dlgcustomstock_range", L"选股范围"), child | BS_GROUPBOX, rect(7, 178, 215, 80), this,
                      0xFFFF);
  m_ListMerchs.Create(tab | WS_BORDER | WS_VSCROLL, rect(12, 189, 140, 64), this, IDC_MERCHS);
  m_BtnChooseMerchs.Create(GetLanguageText(L"dlgcustomstock_choose", L"选择商品"), tab, rect(158, 192, 58, 14), this,
                           IDC_CHOOSE_MERCHS);
  m_BtnClearMerchs.Create(GetLanguageText(L"dlgcustomstock_clear", L"清空商品"), tab, rect(158, 212, 58, 14), this,
                          IDC_CLEAR_MERCHS);
  m_RadioAnd.Create(GetLanguageText(L"dlgcustomstock_and", L"全部条件相与"), tab | BS_AUTORADIOBUTTON | WS_GROUP,
                    rect(222, 114, 70, 10), this, IDC_AND);
  m_RadioOr.Create(GetLanguageText(L"dlgcustomstock_or", L"全部条件相或"), tab | BS_AUTORADIOBUTTON, rect(296, 114, 70, 10), this,
                   IDC_OR);
  m_Note.Create(GetLanguageText(L"dlgcustomstock_note", L"选股在本地保存了脱机数据的商品中进行"), child, rect(228, 180, 141, 20),
                this);
  m_LabelMerchCount.Create(GetLanguageText(L"dlgcustomstock_count", L"商品数:"), child, rect(228, 204, 30, 10), this);
  m_EditMerchCount.Create(child | WS_BORDER | ES_READONLY, rect(260, 202, 30, 13), this, IDC_MERCH_COUNT);
  m_LabelSelected.Create(GetLanguageText(L"dlgcustomstock_selected", L"选中数:"), child, rect(296, 204, 30, 10), this);
  m_EditSelectedCount.Create(child | WS_BORDER | ES_READONLY, rect(328, 202, 40, 13), this, IDC_SELECTED_COUNT);
  m_BtnBlock.Create(GetLanguageText(L"dlgcustomstock_block", L"选股入板块"), tab, rect(228, 222, 68, 14), this, IDC_BLOCK);
  m_BtnRun.Create(GetLanguageText(L"dlgcustomstock_564_0", L"执行选股"), tab, rect(301, 222, 68, 14), this, IDC_RUN);
  m_Progress.Create(child, rect(228, 242, 141, 14), this, IDC_PROGRESS);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // Registered before the centre exists, so no message of a run can arrive without a handler.
  AddMessageHandler(CSelectStockCenter::KMsgSelectStock, &CDlgCustomStock::OnSelectStockMsg);

  m_Images.Create(IDB_BLOCK_TREE_STRIP, 16, 1, RGB(255, 255, 255));
  m_ListFields.SetImageList(&m_Images, LVSIL_SMALL);
  // From the list view to small icons.
  m_ListFields.ModifyStyle(LVS_LIST, LVS_SMALLICON);
  // The two setters also bring the radio buttons and the field list into line with the member
  // defaults, so they can only run once those controls are created.
  SetFieldGroup(m_iFieldGroup);
  SetJoin(m_iJoin);
  FillMerchList();
  // The centre needs the window handle, so it can't be made in the constructor. The view data and
  // the library are handed over only here: SetViewData has to be called before the dialog opens,
  // as a later call changes m_pHub but doesn't reach the centre.
  m_pCentre = std::make_unique<CSelectStockCenter>(m_hWnd);
  m_pCentre->SetViewData(m_pHub);
  m_pCentre->SetFormularLib(m_pLib);
  ResetScreeningProgress(m_Progress);
  CenterWindow();
  return TRUE;
}

// A group outside 0 to 2 is ignored and the current one stays. Otherwise the radio buttons are set
// by hand, since a call from code, unlike a click, doesn't check them.
void CDlgCustomStock::SetFieldGroup(int iGroup)
{
  if (iGroup < 0 || iGroup > 2) return;
  m_iFieldGroup = iGroup;
  for (int i = 0; i < 3; ++i) m_RadioGroup[i].SetCheck(i == iGroup ? BST_CHECKED : BST_UNCHECKED);
  FillFieldList();
}

void CDlgCustomStock::SetJoin(int iJoin)
{
  // Any non-zero value means OR, so m_iJoin holds just 0 or 1.
  m_iJoin = iJoin ? 1 : 0;
  m_RadioAnd.SetCheck(m_iJoin == 0 ? BST_CHECKED : BST_UNCHECKED);
  m_RadioOr.SetCheck(m_iJoin == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgCustomStock::FillFieldList()
{
  m_ListFields.DeleteAllItems();
  for (const T_SelectStockField& field : GetSelectStockFields(m_iFieldGroup)) {
    const int row = m_ListFields.InsertItem(m_ListFields.GetItemCount(), GetSelectStockFieldName(field.m_iId, true),
                                            kCustomFieldImage);
    // The field id travels with the row, and OnAddCondition reads it back from there instead of
    // working it out from the row number or the text.
    m_ListFields.SetItemData(row, (DWORD_PTR)field.m_iId);
  }
}

// Rebuilds the list and the count from m_aMerchs, so it has to follow each change of the set.
// Nothing reads the rows back.
void CDlgCustomStock::FillMerchList()
{
  m_ListMerchs.ResetContent();
  for (CMerch* merch : m_aMerchs) m_ListMerchs.AddString(CUtilTool::GetMerchName(merch, 0));
  m_iMerchCount = (int)m_aMerchs.size();
  m_EditMerchCount.SetWindowText(CString::Formatted(L"%d", m_iMerchCount));
}

void CDlgCustomStock::OnAddCondition()
{
  POSITION pos = m_ListFields.GetFirstSelectedItemPosition();
  if (!pos) {
    Warn(GetLanguageText(L"dlgcustomstock_309_0", L"请选择条件"));
    return;
  }
  const int row = m_ListFields.GetNextSelectedItem(pos);
  T_CustomCdtCell cell;
  cell.m_iId = (int)m_ListFields.GetItemData(row);
  // Fields of the third group are not looked up, so their conditions are edited without a unit,
  // the same as a field that isn't found.
  const T_SelectStockField* field = m_iFieldGroup == ESSFGOther ? nullptr : FindSelectStockField(cell.m_iId);
  CDlgCustomCondition dialog(this);
  dialog.SetCondition(1, cell, m_ListFields.GetItemText(row, 0), field ? field->m_StrUnit : CString());
  if (dialog.DoModal() != IDOK) return;
  dialog.GetCondition(cell);
  // The vector and the list box grow together. With two conditions present, the new one becomes
  // element 2 and its row carries 3 - 1 = 2.
  m_aConditions.push_back(cell);
  const int item = m_ListConditions.AddString(cell.GetDescription());
  m_ListConditions.SetItemData(item, (DWORD_PTR)(m_aConditions.size() - 1));
}

void CDlgCustomStock::OnModifyCondition()
{
  const int row = m_ListConditions.GetCurSel();
  // No selection gives a negative row. The count test makes sure that rows and conditions still
  // match one to one before the row is used as an index.
  if (row < 0 || m_ListConditions.GetCount() != (int)m_aConditions.size()) return;
  T_CustomCdtCell& cell = m_aConditions[(size_t)row];
  CDlgCustomCondition dialog(this);
  dialog.SetCondition(0, cell, cell.GetFieldName(), cell.GetUnit());
  if (dialog.DoModal() == IDOK) {
    T_CustomCdtCell edited;
    dialog.GetCondition(edited);
    // Only the comparison and the value are taken from the dialog; the condition keeps its own
    // field id.
    cell.m_iCmp = edited.m_iCmp;
    cell.m_fValue = edited.m_fValue;
  }
  // Runs after a cancel too, which just writes the same texts again and keeps the selection.
  RebuildConditionList();
}

void CDlgCustomStock::OnDeleteCondition()
{
  const int row = m_ListConditions.GetCurSel();
  if (row < 0 || m_ListConditions.GetCount() != (int)m_aConditions.size()) return;
  if (Ask(GetLanguageText(L"dlgcustomstock_406_0", L"确认删除?")) != IDYES) return;
  m_aConditions.erase(m_aConditions.begin() + row);
  RebuildConditionList();
}

// Writes all rows anew so that texts and stored indexes fit m_aConditions again after an edit or a
// removal. The selection is read first because ResetContent drops it.
void CDlgCustomStock::RebuildConditionList()
{
  const int selected = m_ListConditions.GetCurSel();
  m_ListConditions.ResetContent();
  if (m_aConditions.empty()) return;
  for (size_t i = 0; i < m_aConditions.size(); ++i) {
    const int item = m_ListConditions.AddString(m_aConditions[i].GetDescription());
    m_ListConditions.SetItemData(item, (DWORD_PTR)i);
  }
  // The same row number stays selected if it still exists. Of three rows, deleting row 1 selects
  // the one that followed it, while deleting row 2 leaves only rows 0 and 1, so the selection goes
  // to row 0.
  m_ListConditions.SetCurSel(selected >= 0 && selected < m_ListConditions.GetCount() ? selected : 0);
}

void CDlgCustomStock::OnChooseMerchs()
{
  CArray<CMerch*, CMerch*> chosen;
  if (CDlgChooseStockVar::ChooseMerchs(chosen, 1, nullptr, this))
    for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
      if (chosen[i]) m_aMerchs.insert(chosen[i]);
  FillMerchList();
}

void CDlgCustomStock::OnClearMerchs()
{
  if (Ask(GetLanguageText(L"dlgcustomstock_444_0", L"确认清空所有商品?")) != IDYES) return;
  m_aMerchs.clear();
  FillMerchList();
}

void CDlgCustomStock::OnChooseBlock()
{
  T_Block block;
  // A cancelled choice keeps the earlier target block.
  if (CDlgAddToBlock::ChooseBlock(block)) m_TargetBlock = block;
}

// Returns the text of the first check that fails, or an empty string when the run may start.
// StartSelect relies on that empty string.
CString CDlgCustomStock::CheckInput()
{
  if (m_aConditions.empty()) return GetLanguageText(L"dlgcustomstock_266_0", L"请设置选股条件.");
  if (m_aMerchs.empty()) return GetLanguageText(L"dlgcustomstock_273_0", L"请设置选股商品.");
  if (IsMissingTargetBlock(*Store(), m_TargetBlock.m_StrName)) return GetLanguageText(L"dlgcustomstock_282_0", L"请设置选股入板块!");
  return CString();
}

void CDlgCustomStock::StartSelect()
{
  // The radio button has the last word on the join, whatever m_iJoin held before.
  m_iJoin = m_RadioOr.GetCheck() == BST_CHECKED ? 1 : 0;
  const CString why = CheckInput();
  if (!why.IsEmpty()) {
    Warn(why);
    return;
  }
  if (!m_pCentre) return;
  T_CustomCdtParam param;
  param.m_aMerchs = m_aMerchs;
  param.m_aConditions = m_aConditions;
  param.m_bAnd = m_iJoin == 0 ? 1 : 0;
  m_pCentre->SetCustomCondition(param);
  // The full length of the bar is the number of merchandise to screen, for example 0 to 300 for
  // 300 of them.
  m_Progress.SetRange(0, (int)m_aMerchs.size());
  m_Progress.SetPos(0);
  // A refused start leaves the flag and the button caption as they were, so the next click tries
  // again.
  if (!m_pCentre->Start()) return;
  // Setting the flag after Start is early enough: the workers post their messages, and this thread
  // can't handle one before the function returns.
  m_bRunning = 1;
  m_BtnRun.SetWindowText(GetLanguageText(L"dlgcustomstock_507_0", L"停止选股"));
}

void CDlgCustomStock::OnRunButton()
{
  if (!m_bRunning) {
    StartSelect();
    return;
  }
  // The answer isn't needed here. Neither the flag nor the caption changes on a confirmed stop;
  // both are reset in OnSelectFinished.
  ConfirmStop();
}

bool CDlgCustomStock::ConfirmStop()
{
  if (!m_bRunning) return true;
  // The run waits while the question is up: a whole-market run ends within a second, so a 是 given after
  // it would stop nothing while the dialog answers it as a stop (a failure reported as success).
  if (m_pCentre) m_pCentre->Hold();
  if (Ask(GetLanguageText(L"dlgcustomstock_535_0", L"是否停止选股?")) != IDYES) {
    if (m_pCentre) m_pCentre->Release();
    return false;
  }
  // A held run is ended by Stop directly, without a Release in between. Each path after Hold
  // therefore makes exactly one of the two calls.
  if (m_pCentre) m_pCentre->Stop();
  return true;
}

LRESULT CDlgCustomStock::OnSelectStockMsg(WPARAM wParam, LPARAM lParam)
{
  // The posted string is this handler's, whatever the message says.
  const std::unique_ptr<CString> posted(reinterpret_cast<CString*>(wParam));
  // The bar is updated first and whether or not a run is on. The flag then keeps an end message
  // that comes after OnCancel from filing results.
  if (ShowScreeningProgress(m_Progress, posted ? *posted : CString(), lParam) && m_bRunning) OnSelectFinished();
  return 0;
}

void CDlgCustomStock::OnSelectFinished()
{
  if (!m_pCentre) return;
  m_bRunning = 0;
  CMerchSet results;
  m_pCentre->GetResults(results);
  m_BtnRun.SetWindowText(GetLanguageText(L"dlgcustomstock_564_0", L"执行选股"));
  m_iSelectedCount = (int)results.size();
  m_EditSelectedCount.SetWindowText(CString::Formatted(L"%d", m_iSelectedCount));
  PutHitsIntoBlock(*Store(), m_TargetBlock.m_StrName, results, true);
}

BOOL CDlgCustomStock::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // Has to come before the BN_CLICKED filter, which passes all other notifications on to the base
  // class.
  if (id == IDC_CONDITIONS && code == LBN_DBLCLK) {
    OnModifyCondition();
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialogEx::OnCommand(wParam, lParam);
  switch (id) {
    case IDC_GROUP_FINANCE: SetFieldGroup(ESSFGFinance); return TRUE;
    case IDC_GROUP_QUOTE: SetFieldGroup(ESSFGQuote); return TRUE;
    case IDC_GROUP_OTHER: SetFieldGroup(ESSFGOther); return TRUE;
    case IDC_ADD: OnAddCondition(); return TRUE;
    case IDC_MODIFY: OnModifyCondition(); return TRUE;
    case IDC_DELETE: OnDeleteCondition(); return TRUE;
    case IDC_CHOOSE_MERCHS: OnChooseMerchs(); return TRUE;
    case IDC_CLEAR_MERCHS: OnClearMerchs(); return TRUE;
    case IDC_BLOCK: OnChooseBlock(); return TRUE;
    // The automatic radio buttons have already changed their own marks by now, so only the member
    // needs to follow.
    case IDC_AND: m_iJoin = 0; return TRUE;
    case IDC_OR: m_iJoin = 1; return TRUE;
    case IDC_RUN: OnRunButton(); return TRUE;
    default: break;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgCustomStock::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->idFrom == IDC_FIELDS && hdr->code == NM_DBLCLK) {
    // Works on the selected row like the add button; with no row selected the user gets the same
    // warning.
    OnAddCondition();
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgCustomStock::PreTranslateMessage(MSG* pMsg)
{
  // Enter and Escape both ask to close, whichever control has the focus, so Enter doesn't press a
  // focused button. The key is swallowed even if the user lets the run go on, or the base class
  // would still act on it.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    if (ConfirmStop()) PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgCustomStock::OnCancel()
{
  // Closed during a run (the close box): the run only stops; its end, which reaches no window any more, leaves
  // the target block as it was.
  if (m_bRunning && m_pCentre) m_pCentre->Stop();
  // With the flag down, an end message that is still handled before the window goes can't get past
  // the test in OnSelectStockMsg.
  m_bRunning = 0;
  CDialogEx::OnCancel();
}
