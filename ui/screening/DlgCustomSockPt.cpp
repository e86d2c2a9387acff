/*
 * Lets the user compose screening conditions and runs them through an engine the dialog owns. The
 * conditions live in m_aConditions, and the list control mirrors that vector row by row, so code
 * that changes one has to change the other. Selections in the controls become a cell in
 * BuildCondition, and OnRowClick takes a cell back into the controls. OnRun hands copies of the
 * conditions and the scope to the engine, whose notices return as posted messages that move the
 * progress display and end the run. UpdateControls derives the state of the buttons from the
 * conditions, the selections, the mode and the running flag, so it follows a change to these.
 */
#include "ui/screening/DlgCustomSockPt.h"

#include "hub/ViewData.h"

#include <algorithm>
#include <filesystem>

#include "common/Language.h"
#include "common/StringResources.h"
#include "features/screening/CustomScheme.h"
#include "features/userdata/UserBlockManager.h"
#include "ioview/IoViewMainFrame.h"
#include "model/BlockDesc.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Keys.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"
#include "ui/DlgAddToBlock.h"
#include "ui/DlgSelectPlate.h"

namespace {

// One operator as the language key and the text passed with it to GetLanguageText.
struct T_OperatorText
{
  const wchar_t* key;
  const wchar_t* text;
};
// The position in this table is the comparison code kept in m_iCompare, so reordering the entries
// would change the meaning of conditions already built. The two crossings stand last so that the
// list without them is simply the first five. OnRowClick also relies on the texts ending in a
// bracket or in 穿.
constexpr T_OperatorText kOperators[7] = {
    {L"DlgCustomSockPt_156_0", L">(大于)"},   {L"DlgCustomSockPt_161_0", L">=(大于等于)"},
    {L"DlgCustomSockPt_166_0", L"==(等于)"},  {L"DlgCustomSockPt_171_0", L"<(小于)"},
    {L"DlgCustomSockPt_176_0", L"<=(小于等于)"}, {L"DlgCustomSockPt_181_0", L"上穿"},
    {L"DlgCustomSockPt_186_0", L"下穿"},
};
// Length of the leading part of kOperators that needs no previous value.
constexpr int kOperatorsWithoutCrossing = 5;

// The dialog's numbered texts; registered here when the program has not registered them.
CString ResourceText(UINT id)
{
  static const struct
  {
    UINT id;
    const wchar_t* text;
  } kTexts[] = {
      {47031, L"请选择逻辑关系！"},
      {47032, L"正在进行选股操作，您确认要取消？"},
      {47033, L"正在进行选股操作，请先停止选股才能执行这命令！"},
      {47034, L"该文件已经存在，是否覆盖保存？"},
      {47035, L"该条件已经存在，请添加其他条件！"},
  };
  CString text;
  if (LoadStringResource(id, text)) return text;
  for (const auto& t : kTexts)
    if (t.id == id) {
      // Once registered, the text is found by LoadStringResource on the next request, and this
      // table is not searched again.
      RegisterStringResource(id, t.text);
      return t.text;
    }
  return text;
}

}  // namespace

CDlgCustomSockPt::CDlgCustomSockPt(CWnd* pParent, CBlockManager* store, CViewData* hub)
    : CDialogEx(IDD, pParent), m_pStore(store)
{
  // The engine reports to this object from here on, before there is a window; the notice methods
  // therefore test m_hWnd.
  m_Engine.SetNotify(this);
  m_Engine.SetViewData(hub);
  CArray<T_Block> blocks;
  Store()->GetAllBlocks(blocks);
  // The first user block is the default target until the user or SetTargetBlock names another;
  // with no blocks the name stays empty.
  if (blocks.GetSize() > 0) m_TargetBlock.m_StrName = CBlockManager::GetDisplayName(blocks[0].m_StrName);
  CRect size(0, 0, 362, 250);
  MapDialogRect(&size);
  SetInitialSize(size.Width(), size.Height());
}

CDlgCustomSockPt::~CDlgCustomSockPt()
{
  // The notices are cut off before the engine is stopped, so that stopping cannot call back into a
  // dialog that is being destroyed.
  m_Engine.SetNotify(nullptr);
  m_Engine.Stop(0);
}

CBlockManager* CDlgCustomSockPt::Store() const { return m_pStore ? m_pStore : CUserBlockManager::Instance(); }

// An id without a case of its own gives the close button, so the result is a valid reference for
// any id.
CButton& CDlgCustomSockPt::GetButton(UINT id)
{
  switch (id) {
    case IDC_ADD: return m_BtnAdd;
    case IDC_DELETE: return m_BtnDelete;
    case IDC_MODIFY: return m_BtnModify;
    case IDC_SAVE: return m_BtnSave;
    case IDC_LOAD: return m_BtnLoad;
    case IDC_CHOOSE_SCOPE: return m_BtnScope;
    case IDC_CHOOSE_TARGET: return m_BtnTarget;
    case IDC_RUN: return m_BtnRun;
    default: return m_BtnClose;
  }
}

BOOL CDlgCustomSockPt::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(GetLanguageText(L"DlgCustomSockPt_caption", L"条件选股"));
  // Fields and operators are loaded before the trees and the operator box are filled, because
  // FillTree and FillOperators read them.
  m_aFields = GetBssFieldTable();
  m_aOperators.clear();
  for (int i = 0; i < 7; ++i) {
    // Operators reuse the field item type; only the id and the name are set.
    T_BssItem op;
    op.m_iId = i;
    op.m_StrName = GetLanguageText(kOperators[i].key, kOperators[i].text);
    m_aOperators.push_back(op);
  }
  const auto rect = [this](int x, int y, int cx, int cy) {
    CRect rc(x, y, x + cx, y + cy);
    MapDialogRect(&rc);
    return rc;
  };
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const DWORD tab = child | WS_TABSTOP;
  m_TreeLeft.Create(tab | WS_VSCROLL, rect(7, 8, 92, 150), this, IDC_LEFT_FIELD);
  m_ComboCompare.Create(tab | CBS_DROPDOWNLIST | WS_VSCROLL, rect(104, 8, 70, 120), this, IDC_COMPARE);
  m_RadioValue.Create(L"值", tab | BS_AUTORADIOBUTTON | WS_GROUP, rect(180, 6, 32, 10), this, IDC_MODE_VALUE);
  m_RadioItem.Create(L"项目", tab | BS_AUTORADIOBUTTON, rect(180, 19, 32, 10), this, IDC_MODE_ITEM);
  m_EditValue.Create(tab | WS_BORDER | ES_AUTOHSCROLL, rect(216, 8, 64, 13), this, IDC_VALUE);
  m_LabelUnit.Create(L"单位", child, rect(284, 10, 30, 10), this, IDC_UNIT);
  m_LabelLink.Create(L"逻辑关系", child, rect(7, 29, 40, 10), this, IDC_LINK_LABEL);
  m_ComboLink.Create(tab | CBS_DROPDOWNLIST, rect(50, 27, 64, 60), this, IDC_LINK);
  m_TreeRight.Create(tab | WS_VSCROLL, rect(216, 26, 92, 150), this, IDC_RIGHT_FIELD);
  // Occupies the same place as the right field tree. UpdateControls shows one of the two: this
  // disabled box in value mode, the tree in item mode.
  m_ComboPlaceholder.Create(child | CBS_DROPDOWNLIST, rect(216, 26, 92, 60), this, IDC_RIGHT_PLACEHOLDER);
  m_List.Create(tab | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, rect(7, 46, 298, 108), this,
                IDC_CONDITIONS);
  m_BtnAdd.Create(L"增加", tab, rect(311, 46, 44, 14), this, IDC_ADD);
  m_BtnDelete.Create(L"删除", tab, rect(311, 64, 44, 14), this, IDC_DELETE);
  m_BtnModify.Create(L"修改", tab, rect(311, 82, 44, 14), this, IDC_MODIFY);
  m_BtnSave.Create(L"保存", tab, rect(311, 110, 44, 14), this, IDC_SAVE);
  m_BtnLoad.Create(L"载入", tab, rect(311, 128, 44, 14), this, IDC_LOAD);
  m_LabelScope.Create(L"选股集合", child, rect(7, 163, 36, 10), this);
  m_EditScope.Create(child | WS_BORDER | ES_READONLY, rect(46, 161, 200, 13), this, IDC_SCOPE);
  m_BtnScope.Create(L"选择范围", tab, rect(252, 160, 52, 14), this, IDC_CHOOSE_SCOPE);
  m_LabelTarget.Create(L"选入板块", child, rect(7, 181, 36, 10), this);
  m_EditTarget.Create(child | WS_BORDER | ES_READONLY, rect(46, 179, 200, 13), this, IDC_TARGET);
  m_BtnTarget.Create(L"选择板块", tab, rect(252, 178, 52, 14), this, IDC_CHOOSE_TARGET);
  m_Progress.Create(child | WS_BORDER, rect(7, 199, 348, 10), this, IDC_PROGRESS);
  m_LabelProgress.Create(L"进度提示", child, rect(7, 213, 110, 10), this, IDC_PROGRESS_TEXT);
  m_LabelTotal.Create(L"总数:", child, rect(124, 213, 22, 10), this);
  m_EditTotal.Create(child | WS_BORDER | ES_READONLY, rect(148, 211, 40, 13), this, IDC_TOTAL);
  m_LabelSelected.Create(L"选中:", child, rect(196, 213, 22, 10), this);
  m_EditSelected.Create(child | WS_BORDER | ES_READONLY, rect(220, 211, 40, 13), this, IDC_SELECTED);
  m_BtnRun.Create(GetLanguageText(L"dlgcustomstock_564_0", L"执行选股"), tab, rect(236, 230, 58, 14), this, IDC_RUN);
  m_BtnClose.Create(GetLanguageText(L"DlgCustomSockPt_140_0", L"退出选股"), tab, rect(298, 230, 58, 14), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  // The engine's notices arrive through these handlers. They are registered here, after the
  // controls they write to have been created.
  AddMessageHandler(KMsgFinished, &CDlgCustomSockPt::OnFinishedMsg);
  AddMessageHandler(KMsgStarted, &CDlgCustomSockPt::OnStartedMsg);
  AddMessageHandler(KMsgText, &CDlgCustomSockPt::OnTextMsg);
  AddMessageHandler(KMsgProgress, &CDlgCustomSockPt::OnProgressMsg);

  FillTree(m_TreeLeft);
  FillTree(m_TreeRight);
  // Both trees start on field 28. Should the table lack it, FieldOf gives null, the unit label
  // keeps its text and all seven operators are offered.
  m_TreeLeft.SelectItemData(28);
  m_TreeRight.SelectItemData(28);
  const T_BssItem* latest = FieldOf(28);
  if (latest) m_LabelUnit.SetWindowText(latest->m_StrUnit);
  // The operators of the field shown: 最新 has no previous value, so no crossing.
  FillOperators(!latest || latest->m_iCross);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_List.InsertColumn(0, GetLanguageText(L"DlgCustomSockPt_138_0", L"条件"), LVCFMT_LEFT, 350);
  m_List.InsertColumn(1, GetLanguageText(L"DlgCustomSockPt_139_0", L"逻辑"), LVCFMT_LEFT, 100);
  m_ComboPlaceholder.EnableWindow(FALSE);
  for (const wchar_t* link : {L"与(AND)", L"或(OR)"}) m_ComboLink.AddString(GetLanguageText(link, link));
  m_ComboLink.SetCurSel(0);
  m_EditValue.SetOption1(1);
  m_EditValue.SetOption2(3);
  m_EditValue.LimitText(18);
  m_EditValue.SetWindowText(L"0");
  // Scope and target may have been set before the window existed; their names reach the edits
  // here.
  m_EditTarget.SetWindowText(m_TargetBlock.m_StrName);
  m_EditScope.SetWindowText(m_StrScopeName);
  m_Progress.SetRange32(0, 100);
  // No operator is selected yet, so the UpdateControls that follows leaves the add button disabled
  // until the user picks one.
  SetMode(0);
  UpdateControls();
  CenterWindow();
  return TRUE;
}

void CDlgCustomSockPt::FillTree(CTreeComboBox& tree)
{
  const CString groups[3] = {GetLanguageText(L"DlgCustomSockPt_426_0", L"行情数据"),
                             GetLanguageText(L"DlgCustomSockPt_427_0", L"指标数据"),
                             GetLanguageText(L"DlgCustomSockPt_428_0", L"财务数据")};
  tree.RemoveAll();
  for (const CString& g : groups) tree.AddGroup(g);
  for (const T_BssItem& field : m_aFields) {
    // A source that is neither quote nor indicator lands in the third group, the financial one.
    const int group = field.m_iSource == EBSQuote ? 0 : field.m_iSource == EBSIndicator ? 1 : 2;
    tree.AddItem(group, field.m_StrName, (DWORD_PTR)field.m_iId);
  }
}

// Refilling drops the current selection, so a caller that wants an operator selected has to choose
// it afterwards.
void CDlgCustomSockPt::FillOperators(bool withCrossing)
{
  m_ComboCompare.ResetContent();
  const int count = withCrossing ? 7 : kOperatorsWithoutCrossing;
  for (int i = 0; i < count && i < (int)m_aOperators.size(); ++i) {
    const int row = m_ComboCompare.AddString(m_aOperators[(size_t)i].m_StrName);
    // The row carries the operator's code as item data, and readers take the code from there
    // instead of from the row number.
    m_ComboCompare.SetItemData(row, (DWORD_PTR)i);
  }
}

const T_BssItem* CDlgCustomSockPt::FieldOf(int id) const
{
  for (const T_BssItem& field : m_aFields)
    if (field.m_iId == id) return &field;
  return nullptr;
}

// Null when nothing is selected or the id is not in the table. The pointer refers into m_aFields
// and is valid only as long as that vector is unchanged.
const T_BssItem* CDlgCustomSockPt::ChosenField(const CTreeComboBox& tree) const
{
  DWORD_PTR data = 0;
  return tree.GetSelectedItemData(data) ? FieldOf((int)data) : nullptr;
}

// Sets the mode and the two radio buttons only. Enabling and showing the value edit or the right
// tree is left to UpdateControls, which reads m_iMode and so has to run after this.
void CDlgCustomSockPt::SetMode(int mode)
{
  m_iMode = mode ? 1 : 0;
  m_RadioValue.SetCheck(m_iMode == 0 ? BST_CHECKED : BST_UNCHECKED);
  m_RadioItem.SetCheck(m_iMode == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgCustomSockPt::UpdateControls()
{
  // Public and also reached through RebuildList, so it may be called while there is no window.
  if (!m_hWnd) return;
  const bool item = m_iMode == 1;
  m_EditValue.EnableWindow(!item);
  m_LabelUnit.EnableWindow(!item);
  m_TreeRight.EnableWindow(item);
  m_TreeRight.ShowWindow(item ? SW_SHOW : SW_HIDE);
  m_ComboPlaceholder.ShowWindow(item ? SW_HIDE : SW_SHOW);
  const bool haveRows = !m_aConditions.empty();
  // The link matters only once there is a row to join to; the first condition needs none.
  m_ComboLink.EnableWindow(haveRows);
  m_LabelLink.EnableWindow(haveRows);
  // Adding needs a left field and an operator, and in item mode a right field too.
  const bool canAdd = ChosenField(m_TreeLeft) && m_ComboCompare.GetCurSel() >= 0 && (!item || ChosenField(m_TreeRight));
  m_BtnAdd.EnableWindow(canAdd);
  // Checks the index against the conditions as well, so a selection beyond the end of the list
  // counts as none.
  const bool rowChosen = m_iSelectedRow >= 0 && m_iSelectedRow < (int)m_aConditions.size();
  m_BtnDelete.EnableWindow(rowChosen);
  m_BtnModify.EnableWindow(rowChosen);
  m_BtnSave.EnableWindow(haveRows);
  m_BtnRun.EnableWindow(haveRows);
  m_BtnClose.EnableWindow(!m_bRunning);
}

void CDlgCustomSockPt::OnLeftFieldChanged()
{
  const T_BssItem* field = ChosenField(m_TreeLeft);
  m_LabelUnit.SetWindowText(field ? field->m_StrUnit : CString());
  // Without a field all operators are offered; with one, the crossings appear only when its
  // m_iCross is set.
  FillOperators(!field || field->m_iCross);
  // The operator has to be picked again after a change of field, which keeps the add button
  // disabled meanwhile. OnRowClick therefore restores the operator after calling
  // OnLeftFieldChanged.
  m_ComboCompare.SetCurSel(-1);
  UpdateControls();
}

// Gives an empty text for a link outside the combo box's rows, such as the -1 of no selection.
CString CDlgCustomSockPt::LinkText(int link) const
{
  CString text;
  if (link >= 0 && link < m_ComboLink.GetCount()) m_ComboLink.GetLBText(link, text);
  return text;
}

int CDlgCustomSockPt::ChosenLink() const { return m_ComboLink.GetCurSel(); }

int CDlgCustomSockPt::SelectedRow() const { return m_iSelectedRow; }

// In item mode a missing right field is noticed only after the cell has been reset, so a caller
// must not use the cell when this returns false.
bool CDlgCustomSockPt::BuildCondition(T_BSSCell& cell, CString& StrText)
{
  const T_BssItem* left = ChosenField(m_TreeLeft);
  const int op = m_ComboCompare.GetCurSel();
  if (!left || op < 0) return false;
  const int compare = (int)m_ComboCompare.GetItemData(op);
  cell = T_BSSCell();
  cell.m_iLeftId = left->m_iId;
  cell.m_iCompare = compare;
  cell.m_iLink = 0;
  const CString opText = m_aOperators[(size_t)compare].m_StrName;
  if (m_iMode == 1) {
    const T_BssItem* right = ChosenField(m_TreeRight);
    if (!right) return false;
    cell.m_iRightId = right->m_iId;
    StrText = left->m_StrName + opText + right->m_StrName;
  } else {
    CString typed;
    m_EditValue.GetWindowText(typed);
    // A right id of -1 marks a comparison with a number; OnRowClick and RowText tell the two kinds
    // of condition apart by it.
    cell.m_iRightId = -1;
    cell.m_fValue = (float)m_EditValue.GetFloatValue();
    // The row shows the number as typed, not as converted: 12.50 stays 12.50 here, while RowText
    // writes the same value as 12.500 after a load.
    StrText = left->m_StrName + opText + typed;
  }
  return true;
}

bool CDlgCustomSockPt::Exists(const T_BSSCell& cell) const
{
  return std::find(m_aConditions.begin(), m_aConditions.end(), cell) != m_aConditions.end();
}

void CDlgCustomSockPt::OnAdd()
{
  // Tests the selections again because the method can be called directly, without the button that
  // UpdateControls disables.
  if (!ChosenField(m_TreeLeft) || m_ComboCompare.GetCurSel() < 0) return;
  const bool haveRows = !m_aConditions.empty();
  // A link is demanded only when there are rows below for the new condition to join.
  if (haveRows && ChosenLink() < 0) {
    ::MessageBox(m_hWnd, ResourceText(47031), nullptr, MB_OK | MB_ICONWARNING);
    return;
  }
  T_BSSCell cell;
  CString text;
  if (!BuildCondition(cell, text)) return;
  if (Exists(cell)) {
    ::MessageBox(m_hWnd, ResourceText(47035), nullptr, MB_OK | MB_ICONWARNING);
    return;
  }
  if (haveRows) cell.m_iLink = ChosenLink();
  // Vector and list control both insert at the top. Adding A and then B with 或(OR) gives B with
  // its link in row 0 and A without one in row 1.
  m_aConditions.insert(m_aConditions.begin(), cell);
  m_List.InsertItem(0, text);
  if (haveRows) m_List.SetItemText(0, 1, LinkText(cell.m_iLink));
  // The selected condition has moved down by one row, so the index follows it.
  if (m_iSelectedRow >= 0) ++m_iSelectedRow;
  // The rows below the new one have shifted; renumbering keeps the item data equal to the row
  // index.
  for (int i = 0; i < m_List.GetItemCount(); ++i) m_List.SetItemData(i, (DWORD_PTR)i);
  UpdateControls();
}

void CDlgCustomSockPt::OnModify()
{
  // The row is replaced in place, so the order of the conditions and the selected row stay as they
  // are.
  const int row = SelectedRow();
  if (row < 0 || row >= (int)m_aConditions.size()) return;
  T_BSSCell cell;
  CString text;
  if (!BuildCondition(cell, text)) return;
  // Compared with every condition, the row's own included (the new one has link 0 until it is taken).
  if (Exists(cell)) {
    ::MessageBox(m_hWnd, ResourceText(47035), nullptr, MB_OK | MB_ICONWARNING);
    return;
  }
  const bool last = row == (int)m_aConditions.size() - 1;
  // The bottom row joins nothing and keeps link 0. For the others, no selection in the link box
  // (-1) is taken as 0, the first link.
  if (!last) cell.m_iLink = std::max(0, ChosenLink());
  m_aConditions[(size_t)row] = cell;
  m_List.SetItemText(row, 0, text);
  m_List.SetItemText(row, 1, last ? CString() : LinkText(cell.m_iLink));
  UpdateControls();
}

void CDlgCustomSockPt::OnDelete()
{
  const int row = SelectedRow();
  if (row < 0 || row >= (int)m_aConditions.size()) return;
  m_aConditions.erase(m_aConditions.begin() + row);
  m_List.DeleteItem(row);
  // When the bottom row was deleted, the one above it is now the bottom and shows no link. With
  // three rows and row 2 deleted, two remain, row equals the new size, and the link text of row 1
  // is cleared.
  if (row == (int)m_aConditions.size() && !m_aConditions.empty()) m_List.SetItemText(row - 1, 1, L"");
  // No row is selected after a deletion, which disables the delete and modify buttons.
  m_iSelectedRow = -1;
  for (int i = 0; i < m_List.GetItemCount(); ++i) m_List.SetItemData(i, (DWORD_PTR)i);
  UpdateControls();
}

// Loads a condition back into the controls for OnModify to work on. A click outside the rows gives
// -1 and leaves the selection and controls alone.
void CDlgCustomSockPt::OnRowClick(int row)
{
  if (row < 0 || row >= (int)m_aConditions.size()) return;
  m_iSelectedRow = row;
  m_List.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  const T_BSSCell& cell = m_aConditions[(size_t)row];
  m_TreeLeft.SelectItemData((DWORD_PTR)cell.m_iLeftId);
  // Has to come before the operator is chosen, since it refills the operator box for this field
  // and clears its selection.
  OnLeftFieldChanged();
  for (int i = 0; i < m_ComboCompare.GetCount(); ++i)
    if ((int)m_ComboCompare.GetItemData(i) == cell.m_iCompare) m_ComboCompare.SetCurSel(i);
  m_ComboLink.SetCurSel(cell.m_iLink);
  if (cell.m_iRightId == -1) {
    const CString text = m_List.GetItemText(row, 0);
    // The number is cut out of the row text, so it returns as it is displayed. In 最新>=(大于等于)12.5
    // the text after the bracket is 12.5; the crossings have no bracket, so 穿 marks the end of the
    // operator there.
    int at = text.Find(L')');
    if (at < 0) at = text.Find(L"穿");
    if (at >= 0) m_EditValue.SetWindowText(text.Mid(at + 1));
    SetMode(0);
  } else {
    SetMode(1);
    m_TreeRight.SelectItemData((DWORD_PTR)cell.m_iRightId);
  }
  UpdateControls();
}

// Makes the row text from the cell alone, for conditions that come from a scheme file. An unknown
// field or operator code adds nothing to the text.
CString CDlgCustomSockPt::RowText(const T_BSSCell& cell) const
{
  const T_BssItem* left = FieldOf(cell.m_iLeftId);
  CString text = left ? left->m_StrName : CString();
  if (cell.m_iCompare >= 0 && cell.m_iCompare < (int)m_aOperators.size())
    text += m_aOperators[(size_t)cell.m_iCompare].m_StrName;
  if (cell.m_iRightId != -1) {
    const T_BssItem* right = FieldOf(cell.m_iRightId);
    text += right ? right->m_StrName : CString();
  } else
    text += CString::Formatted(L"%.3f", (double)cell.m_fValue);
  return text;
}

void CDlgCustomSockPt::RebuildList()
{
  m_List.DeleteAllItems();
  for (int i = 0; i < (int)m_aConditions.size(); ++i) {
    m_List.InsertItem(i, RowText(m_aConditions[(size_t)i]));
    // The bottom row has nothing below it to join, so its link column stays empty.
    if (i + 1 < (int)m_aConditions.size()) m_List.SetItemText(i, 1, LinkText(m_aConditions[(size_t)i].m_iLink));
    m_List.SetItemData(i, (DWORD_PTR)i);
  }
  UpdateControls();
}

// Copies the array of pointers, not the merchandise itself. It works without a window too, as
// OnInitDialog shows the name later.
void CDlgCustomSockPt::SetScope(const CArray<CMerch*, CMerch*>& merchs, const CString& StrName)
{
  m_aScope.Copy(merchs);
  m_StrScopeName = StrName;
  if (m_hWnd) m_EditScope.SetWindowText(StrName);
}

void CDlgCustomSockPt::SetTargetBlock(const CString& StrName)
{
  // Starts from a fresh block, so nothing but the name carries over from the previous target.
  m_TargetBlock = T_Block();
  m_TargetBlock.m_StrName = StrName;
  if (m_hWnd) m_EditTarget.SetWindowText(StrName);
}

void CDlgCustomSockPt::OnChooseScope()
{
  // The markets and their merchandise of the hub the run screens.
  CViewData* hub = m_Engine.GetViewData();
  CDlgSelectPlate dialog(this, nullptr, hub ? &hub->m_MerchManager : nullptr);
  // The picker opens on the previous choice. Kind, id and name are taken back only after IDOK, so
  // cancelling keeps the old scope.
  dialog.m_iMarketFlag = m_iScopeKind;
  dialog.m_iId = m_iScopeId;
  dialog.m_StrName = m_StrScopeName;
  if (dialog.DoModal() != IDOK) return;
  m_iScopeKind = dialog.m_iMarketFlag;
  m_iScopeId = dialog.m_iId;
  CArray<CMerch*, CMerch*> merchs;
  for (int i = 0; i < dialog.m_aMerchs.GetSize(); ++i) merchs.Add(dialog.m_aMerchs[i]);
  SetScope(merchs, dialog.m_StrName);
}

void CDlgCustomSockPt::OnChooseTarget()
{
  T_Block block;
  // Cancelling the choice keeps the present target.
  if (!CDlgAddToBlock::ChooseBlock(block)) return;
  m_TargetBlock = block;
  m_EditTarget.SetWindowText(block.m_StrName);
}

bool CDlgCustomSockPt::SaveScheme(const CString& StrPath) { return WriteCustomScheme(StrPath, m_aConditions); }

// Changes the conditions but not the list control. A caller with a window has to follow with
// RebuildList, as OnLoad does, or the rows no longer match the conditions.
bool CDlgCustomSockPt::LoadScheme(const CString& StrPath)
{
  // Loading replaces the list whatever the file holds: one that cannot be read or parsed leaves none.
  m_aConditions.clear();
  m_iSelectedRow = -1;
  return ReadCustomScheme(StrPath, m_aConditions);
}

void CDlgCustomSockPt::OnSave()
{
  CFileDialog dialog(FALSE, L"cus", GetLanguageText(L"DlgCustomSockPt_765_0", L"定制选股方案.cus"),
                     OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                     GetLanguageText(L"DlgCustomSockPt_765_1", L"定制选股方案(*.cus)|*.cus||"), this);
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  if (path.IsEmpty()) return;
  std::error_code ec;
  // The form with an error code does not throw; if the check itself fails it returns false, and
  // the file is written without the question.
  if (std::filesystem::exists(platform::WideToUtf8(path.GetString()), ec) &&
      ::MessageBox(m_hWnd, ResourceText(47034), nullptr, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  SaveScheme(path);
}

void CDlgCustomSockPt::OnLoad()
{
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
                     GetLanguageText(L"DlgCustomSockPt_797_0", L"定制选股方案(*.cus)|*.cus|所有类型文件(*.*)|*.*||"), this);
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  if (path.IsEmpty()) return;
  LoadScheme(path);
  RebuildList();
}

void CDlgCustomSockPt::SetRunText(bool running)
{
  m_BtnRun.SetWindowText(running ? GetLanguageText(L"dlgcustomstock_507_0", L"停止选股")
                                 : GetLanguageText(L"dlgcustomstock_564_0", L"执行选股"));
}

// One button starts and stops: during a run it asks for confirmation and stops the engine,
// otherwise it begins a new run.
void CDlgCustomSockPt::OnRun()
{
  if (m_bRunning) {
    if (::MessageBox(m_hWnd, ResourceText(47032), nullptr, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return;
    m_Engine.Stop(1);
    m_bRunning = false;
    SetRunText(false);
    UpdateControls();
    return;
  }
  // The engine is stopped before it receives new parameters.
  m_Engine.Stop(0);
  if (m_aConditions.empty()) {
    ::MessageBox(m_hWnd, GetLanguageText(L"DlgCustomSockPt_1162_0", L"没有选股条件，请添加选股条件！"), nullptr, MB_OK);
    return;
  }
  if (m_aScope.GetSize() == 0) {
    ::MessageBox(m_hWnd, GetLanguageText(L"DlgCustomSockPt_1169_0", L"没有选择选股范围，请添加选股的范围！"), nullptr,
                 MB_OK);
    return;
  }
  T_BssParam param;
  // Walks the list from the bottom to the top: rows B, A become A, B for the engine, so that each
  // condition follows the ones it is linked to.
  for (auto it = m_aConditions.rbegin(); it != m_aConditions.rend(); ++it) param.m_aConditions.Add(*it);
  // The run works from its own copies of conditions and scope, so edits to the list during a run
  // do not reach these parameters.
  param.m_aMerchs.Copy(m_aScope);
  m_Engine.SetParam(param);
  SetRunText(true);
  m_Progress.SetRange32(0, 100);
  m_Progress.SetPos(0);
  // Set here instead of waiting for KMsgStarted, so that the UpdateControls below disables the
  // close button at once.
  m_bRunning = true;
  m_Engine.Start();
  UpdateControls();
}

// Posting lets the engine's call return first; the results are fetched and the report opened
// later, from the message loop.
void CDlgCustomSockPt::OnSelectStockFinished()
{
  if (m_hWnd) PostMessage(KMsgFinished);
}

void CDlgCustomSockPt::OnSelectStockStarted()
{
  if (m_hWnd) PostMessage(KMsgStarted);
}

void CDlgCustomSockPt::OnSelectStockMessage(CString text)
{
  // The dialog keeps the copy until the message is handled, so that it is freed also when the window goes
  // with the message still queued or the post fails.
  if (!m_hWnd) return;
  // Stored before posting, so the pointer in the message has an owner from the start. Growth of
  // the vector moves the unique_ptrs but not the strings they own, so the address stays valid. If
  // the post fails, the last element is the one just added and is dropped.
  m_aPendingTexts.push_back(std::make_unique<CString>(text));
  if (!PostMessage(KMsgText, reinterpret_cast<WPARAM>(m_aPendingTexts.back().get()))) m_aPendingTexts.pop_back();
}

void CDlgCustomSockPt::OnSelectStockProgress(int processed, int total, int selected)
{
  // Two counts share wParam, 16 bits each, so each can carry at most 65535; the total has lParam
  // to itself. With 3 selected and 500 processed, wParam is 3 * 65536 + 500 = 197108, which
  // OnProgressMsg splits again.
  if (m_hWnd) PostMessage(KMsgProgress, (WPARAM)(((selected & 0xFFFF) << 16) | (processed & 0xFFFF)), (LPARAM)total);
}

LRESULT CDlgCustomSockPt::OnStartedMsg(WPARAM, LPARAM)
{
  m_bRunning = true;
  UpdateControls();
  return 0;
}

LRESULT CDlgCustomSockPt::OnProgressMsg(WPARAM wParam, LPARAM lParam)
{
  const int processed = (int)(wParam & 0xFFFF);
  const int selected = (int)((wParam >> 16) & 0xFFFF);
  const int total = (int)lParam;
  // An empty total shows 0 instead of dividing by zero. The division rounds down: 250 of 800 gives
  // 31.
  const int percent = total > 0 ? processed * 100 / total : 0;
  m_Progress.SetPos(percent);
  m_LabelProgress.SetWindowText(CString::Formatted(GetLanguageText(L"DlgCustomSockPt_1243_0", L"选股进度完成%d%%"), percent));
  m_EditTotal.SetWindowText(CString::Formatted(L"%d", total));
  m_EditSelected.SetWindowText(CString::Formatted(L"%d", selected));
  return 0;
}

LRESULT CDlgCustomSockPt::OnTextMsg(WPARAM wParam, LPARAM)
{
  const auto* text = reinterpret_cast<const CString*>(wParam);
  // The pointer is only the key for finding the kept copy. Erasing frees the string, so it must
  // not be read after this.
  m_aPendingTexts.erase(std::remove_if(m_aPendingTexts.begin(), m_aPendingTexts.end(),
                                       [text](const std::unique_ptr<CString>& p) { return p.get() == text; }),
                        m_aPendingTexts.end());
  m_bRunning = false;
  // A time-out ends the run: the button offers a new one.
  SetRunText(false);
  UpdateControls();
  return 0;
}

LRESULT CDlgCustomSockPt::OnFinishedMsg(WPARAM, LPARAM)
{
  CArray<CMerch*, CMerch*> results;
  m_Engine.GetResults(results);
  m_LabelProgress.SetWindowText(CString::Formatted(GetLanguageText(L"DlgCustomSockPt_1243_0", L"选股进度完成%d%%"), 100));
  m_Progress.SetPos(100);
  m_EditSelected.SetWindowText(CString::Formatted(L"%d", (int)results.GetSize()));
  // Without hits the target block keeps its members and no report opens.
  if (results.GetSize() > 0) {
    CArray<CMerch*> members;
    for (int i = 0; i < results.GetSize(); ++i) members.Add(results[i]);
    Store()->ReplaceBlockMerchs(members, m_TargetBlock.m_StrName, 0);
    // The block is already updated at this point; without a main frame only the report is left
    // out.
    if (IIoViewMainFrame* frame = GetIoViewMainFrame()) {
      T_BlockDesc desc;
      desc.m_eType = EBTUserBlock;
      desc.m_iId = -1;
      desc.m_StrBlockName = m_TargetBlock.m_StrName;
      desc.m_aMerchs.Copy(members);
      frame->ShowBlockInReport(desc);
    }
  }
  // The run counts as over only after the results have been stored and shown, and the close button
  // is enabled again then.
  m_bRunning = false;
  SetRunText(false);
  UpdateControls();
  return 0;
}

BOOL CDlgCustomSockPt::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_LEFT_FIELD && code == CBN_SELCHANGE) {
    // Goes beyond UpdateControls because the unit and the available operators depend on the left
    // field.
    OnLeftFieldChanged();
    return TRUE;
  }
  if ((id == IDC_RIGHT_FIELD || id == IDC_COMPARE) && code == CBN_SELCHANGE) {
    UpdateControls();
    return TRUE;
  }
  // Notifications other than clicks belong to the base class. The close button also ends up there,
  // as IDCANCEL has no case below.
  if (code != BN_CLICKED) return CDialogEx::OnCommand(wParam, lParam);
  switch (id) {
    case IDC_MODE_VALUE: SetMode(0); UpdateControls(); return TRUE;
    case IDC_MODE_ITEM: SetMode(1); UpdateControls(); return TRUE;
    case IDC_ADD: OnAdd(); return TRUE;
    case IDC_MODIFY: OnModify(); return TRUE;
    case IDC_DELETE: OnDelete(); return TRUE;
    case IDC_SAVE: OnSave(); return TRUE;
    case IDC_LOAD: OnLoad(); return TRUE;
    case IDC_CHOOSE_SCOPE: OnChooseScope(); return TRUE;
    case IDC_CHOOSE_TARGET: OnChooseTarget(); return TRUE;
    case IDC_RUN: OnRun(); return TRUE;
    default: break;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgCustomSockPt::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->idFrom == IDC_CONDITIONS && (hdr->code == NM_CLICK || hdr->code == NM_DBLCLK)) {
    // The list allows a single selection, so the first selected row is the only one; -1 means
    // none.
    const int row = m_List.GetNextItem(-1, LVNI_SELECTED);
    if (hdr->code == NM_CLICK)
      OnRowClick(row);
    else {
      // A double click only records the row and leaves the controls as they are. Outside the rows
      // it records -1, which clears the selection, whereas a single click there changes nothing.
      m_iSelectedRow = row;
      UpdateControls();
    }
    return TRUE;
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgCustomSockPt::PreTranslateMessage(MSG* pMsg)
{
  // Catches both keys before the focused control sees them, so Enter in the value edit closes the
  // dialog and does not add a condition.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
    PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgCustomSockPt::OnCancel()
{
  // A run has to be stopped with the run button first; until then the window stays open.
  if (m_bRunning) {
    ::MessageBox(m_hWnd, ResourceText(47033), nullptr, MB_OK | MB_ICONWARNING);
    return;
  }
  m_Engine.Stop(0);
  CDialogEx::OnCancel();
}
