/*
 * Keeps a list of merchandise in step with the mark store and turns button presses into changes of
 * marks or user groups. OnCommand is the entry point: the type boxes add or remove rows according
 * to the store, while the group and change buttons first collect the ticked rows and then act on
 * that collected set. Each row is tied to its merchandise by the pointer in its item data, which
 * is how a changed or cleared mark finds its row again. OnInitDialog adds no rows, so the list
 * stays empty until a type box is ticked.
 */
#include "ui/DlgMarkManager.h"

#include "common/Language.h"
#include "common/UtilTool.h"
#include "features/userdata/MerchMarkManager.h"
#include "features/userdata/UserBlockManager.h"
#include "model/Merch.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"
#include "ui/DlgAddToBlock.h"
#include "ui/DlgMarkText.h"

namespace {

CString MarkManagerText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

// The index is the mark type handed to OnTypeBox, with the text mark at 0. The control ids have
// gaps (type 3 is 1116, type 4 is 1438), so OnCommand searches this table instead of subtracting a
// base id. The order must match the captions in OnInitDialog.
const int kMarkTypeBoxIds[7] = {CDlgMarkManager::IDC_TYPE_TEXT, CDlgMarkManager::IDC_TYPE_1,
                                CDlgMarkManager::IDC_TYPE_2,    CDlgMarkManager::IDC_TYPE_3,
                                CDlgMarkManager::IDC_TYPE_4,    CDlgMarkManager::IDC_TYPE_5,
                                CDlgMarkManager::IDC_TYPE_6};

}  // namespace

CDlgMarkManager::CDlgMarkManager(CWnd* pParent, CMerchMarkManager* store, CBlockManager* blocks)
  : CDialogEx(IDD, pParent), m_pStore(store), m_pBlocks(blocks)
{
  // The font comes before the mapping because dialog units scale with the dialog's font; the
  // controls are mapped with the same font later, so the window size fits them.
  SetDialogFont(L"宋体", 10);
  CRect rc(0, 0, 300, 206);
  MapDialogRect(&rc);
  SetInitialSize(rc.Width(), rc.Height());
}

CDlgMarkManager::~CDlgMarkManager()
{
  // Destroyed here, while the control members still exist and virtual calls still reach this
  // class; in the base destructor both would be gone.
  if (m_hWnd) DestroyWindow();
}

// A store or group manager passed to the constructor wins. Otherwise the process's own is looked
// up at each call and not kept, and callers test the result for null.
CMerchMarkManager* CDlgMarkManager::Store() const { return m_pStore ? m_pStore : CMerchMarkManager::Instance(); }
CBlockManager* CDlgMarkManager::Blocks() const { return m_pBlocks ? m_pBlocks : CUserBlockManager::Instance(); }

// Takes a position and a size in dialog units and returns pixels. The mapping works on edges, so
// (241, 103, 52, 14) first becomes left 241, top 103, right 293, bottom 117.
CRect CDlgMarkManager::DialogRect(int x, int y, int cx, int cy) const
{
  CRect rc(x, y, x + cx, y + cy);
  MapDialogRect(&rc);
  return rc;
}

CString CDlgMarkManager::MarkText(int iType)
{
  if (iType == T_MarkData::kText) return MarkManagerText(L"DlgMarkManager_133_0", L"文字");
  // A numbered type's text is the tip of a fresh T_MarkData of that type, not the tip stored with
  // the merchandise.
  if (iType >= 1 && iType <= 6) return T_MarkData(iType).m_StrTip;
  return CString();
}

BOOL CDlgMarkManager::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(MarkManagerText(L"DlgMarkManager_1_0", L"标记管理"));
  m_List.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                DialogRect(7, 7, 226, 192), this, IDC_MARK_LIST);
  // The check boxes are the rows' ticks that the commands work on; the highlighted selection plays
  // no part in them.
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
  m_List.InsertColumn(0, MarkManagerText(L"DlgMarkManager_70_0", L"商品代码"), LVCFMT_LEFT, 80);
  m_List.InsertColumn(1, MarkManagerText(L"DlgMarkManager_71_0", L"商品名称"), LVCFMT_LEFT, 80);
  m_List.InsertColumn(2, MarkManagerText(L"DlgMarkManager_72_0", L"标记"), LVCFMT_LEFT, 60);
  static const wchar_t* const kBoxTexts[7] = {L"标记文字", L"标记①", L"标记②", L"标记③", L"标记④", L"标记⑤", L"标记⑥"};
  // The boxes are 11 units high and 13 apart, so the last one (i = 6) spans 85 to 96 and ends
  // above the button at 103.
  for (int i = 0; i < 7; ++i)
    m_TypeBoxes[i].Create(kBoxTexts[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                          DialogRect(241, 7 + i * 13, 52, 11), this, kMarkTypeBoxIds[i]);
  m_BtnAddToBlock.Create(MarkManagerText(L"DlgMarkManager_80_0", L"加入到板块"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                         DialogRect(241, 103, 52, 14), this, IDC_ADD_TO_BLOCK);
  m_BtnChange.Create(MarkManagerText(L"DlgMarkManager_81_0", L"更改标记▼"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                     DialogRect(241, 122, 52, 14), this, IDC_CHANGE_MARK);
  m_BtnCheckAll.Create(MarkManagerText(L"DlgMarkManager_82_0", L"全选中"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                       DialogRect(241, 141, 52, 14), this, IDC_CHECK_ALL);
  m_BtnCheckNone.Create(MarkManagerText(L"DlgMarkManager_83_0", L"全不选"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                        DialogRect(241, 160, 52, 14), this, IDC_CHECK_NONE);
  m_BtnClose.Create(MarkManagerText(L"DlgMarkManager_84_0", L"关闭"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                    DialogRect(241, 185, 52, 14), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  return TRUE;
}

int CDlgMarkManager::FindRow(const CMerch* pMerch) const
{
  for (int i = 0; i < m_List.GetItemCount(); ++i)
    if ((const CMerch*)m_List.GetItemData(i) == pMerch) return i;
  return -1;
}

// Adds or refreshes one merchandise's row. With pMark the given mark is shown and the store is not
// asked; with null the mark is read back, so the row shows what the store really holds. When the
// store has no mark for it, the list stays as it is.
void CDlgMarkManager::PutMerch(CMerch* pMerch, const T_MarkData* pMark)
{
  if (!pMerch) return;
  T_MarkData mark;
  if (pMark) {
    mark = *pMark;
  } else {
    CMerchMarkManager* store = Store();
    if (!store || !store->GetMark(pMerch, mark)) return;
  }
  // Looking for the row first keeps one row per merchandise. An existing row is rewritten in place
  // and keeps its tick; a new one goes to the end.
  int row = FindRow(pMerch);
  if (row < 0) {
    row = m_List.InsertItem(m_List.GetItemCount(), pMerch->m_StrCode);
    m_List.SetItemData(row, (DWORD_PTR)pMerch);
  } else {
    m_List.SetItemText(row, 0, pMerch->m_StrCode);
  }
  m_List.SetItemText(row, 1, CUtilTool::GetMerchName(pMerch, 0));
  m_List.SetItemText(row, 2, MarkText(mark.m_iMarkType));
}

void CDlgMarkManager::RemoveMerch(const CMerch* pMerch)
{
  const int row = FindRow(pMerch);
  if (row >= 0) m_List.DeleteItem(row);
}

void CDlgMarkManager::GetCheckedMerchs(CArray<CMerch*>& aMerchs) const
{
  aMerchs.RemoveAll();
  for (int i = 0; i < m_List.GetItemCount(); ++i)
    if (m_List.GetCheck(i)) aMerchs.Add((CMerch*)m_List.GetItemData(i));
}

void CDlgMarkManager::OnTypeBox(int iType)
{
  CMerchMarkManager* store = Store();
  if (iType < 0 || iType > 6 || !store) return;
  // The box is an auto check box, so it has already toggled when the command arrives and this
  // reads the new state.
  const bool ticked = m_TypeBoxes[iType].GetCheck() != 0;
  // Both directions go by the mark the store holds now: a row changed from type 1 to type 3 stays
  // when box 1 is unticked and goes when box 3 is. The loop changes only the list, never the map
  // it walks.
  for (const auto& [merch, mark] : store->GetMerchMarkMap()) {
    if (mark.m_iMarkType != iType) continue;
    if (ticked)
      PutMerch(merch, &mark);
    else
      RemoveMerch(merch);
  }
}

void CDlgMarkManager::OnCheckAll(BOOL bCheck)
{
  for (int i = 0; i < m_List.GetItemCount(); ++i) m_List.SetCheck(i, bCheck);
}

void CDlgMarkManager::Warn(const CString& StrText, CWnd* pFocus)
{
  // An empty text shows no box and leaves the focus alone; a null pFocus only skips the focus
  // change.
  if (StrText.IsEmpty()) return;
  ::MessageBox(m_hWnd, StrText, nullptr, MB_OK | MB_ICONWARNING);
  if (pFocus && pFocus->GetSafeHwnd()) pFocus->SetFocus();
}

void CDlgMarkManager::OnAddToBlock()
{
  CArray<CMerch*> merchs;
  GetCheckedMerchs(merchs);
  if (merchs.GetSize() == 0) {
    Warn(MarkManagerText(L"DlgMarkManager_228_0", L"请勾选要加入板块的商品！"), nullptr);
    return;
  }
  CString name;
  if (m_ChooseBlock) {
    // A chooser that returns 0 means the user gave up, so no group is touched or saved.
    if (!m_ChooseBlock(name)) return;
  } else {
    T_Block chosen;
    if (!CDlgAddToBlock::ChooseBlock(chosen)) return;
    name = chosen.m_StrName;
  }
  CBlockManager* blocks = Blocks();
  if (!blocks) return;
  // One save and one notice for all of them; members already there are left out.
  for (INT_PTR i = 0; i < merchs.GetSize(); ++i)
    if (!blocks->IsMerchInBlock(merchs[i], name)) blocks->AddMerchToBlock(merchs[i], name, 0);
  blocks->SaveFile();
  blocks->NotifyObservers(1);
}

void CDlgMarkManager::OnChangeMark()
{
  CArray<CMerch*> merchs;
  GetCheckedMerchs(merchs);
  if (merchs.GetSize() == 0) {
    Warn(MarkManagerText(L"DlgMarkManager_251_0", L"请勾选需要改变标记的商品！"), nullptr);
    return;
  }
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 46012, MarkManagerText(L"DlgMarkManager_261_0", L"取消标记"));
  menu.AppendMenu(MF_SEPARATOR, 0, L"");
  menu.AppendMenu(MF_STRING, 46013, MarkManagerText(L"DlgMarkManager_263_0", L"标记文字"));
  static const wchar_t* const kKeys[6] = {L"DlgMarkManager_264_0", L"DlgMarkManager_265_0", L"DlgMarkManager_266_0",
                                          L"DlgMarkManager_267_0", L"DlgMarkManager_268_0", L"DlgMarkManager_269_0"};
  static const wchar_t* const kTexts[6] = {L"标记①", L"标记②", L"标记③", L"标记④", L"标记⑤", L"标记⑥"};
  // The ids run on from the text mark's 46013, so i = 2 gives 46016 with the third digit.
  // ApplyMarkCommand relies on this order.
  for (int i = 0; i < 6; ++i) menu.AppendMenu(MF_STRING, 46014 + i, MarkManagerText(kKeys[i], kTexts[i]));
  CRect button;
  m_BtnChange.GetWindowRect(&button);
  // The items act on the ticked rows, not on the active view: no update pass of the frame may check or gray them
  // by the view's merchandise.
  CWnd* owner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
  // TPM_RETURNCMD hands the chosen id back here instead of sending a WM_COMMAND to the owner
  // window; 0 means the menu was dismissed. The button's rectangle is in screen coordinates, as
  // the menu expects.
  const UINT chosen = (UINT)menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                                                button.left, button.bottom + 1, owner);
  if (chosen) ApplyMarkCommand(chosen);
}

void CDlgMarkManager::ApplyMarkCommand(UINT nCommand)
{
  CMerchMarkManager* store = Store();
  if (!store) return;
  // The ticked merchandise is collected before any change, so deleting rows in the loops below
  // cannot shift the ones still to come.
  CArray<CMerch*> merchs;
  GetCheckedMerchs(merchs);
  if (nCommand == 46012) {
    for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
      store->RemoveMark(merchs[i]);
      RemoveMerch(merchs[i]);
    }
  } else if (nCommand == 46013) {
    // One dialog serves every ticked merchandise in turn.
    CDlgMarkText dialog(this, m_pStore);
    for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
      dialog.SetMerch(merchs[i]);
      // Cancelling skips this merchandise and goes on to the next. The result must not be read
      // then, because the shared dialog still holds the one from an earlier round. After IDOK, 0
      // means no text mark was stored and the row goes.
      if (dialog.DoModal() != IDOK) continue;
      if (dialog.GetResult())
        PutMerch(merchs[i], nullptr);
      else
        RemoveMerch(merchs[i]);
    }
  } else if (nCommand >= 46014 && nCommand <= 46019) {
    for (INT_PTR i = 0; i < merchs.GetSize(); ++i) {
      // The type is the distance from 46013: 46014 gives 1 and 46019 gives 6.
      store->SetMark(merchs[i], (int)(nCommand - 46013));
      PutMerch(merchs[i], nullptr);
    }
  }
}

BOOL CDlgMarkManager::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD((DWORD)wParam);
  // The type boxes are matched through the table first; ids that neither it nor the switch knows,
  // such as IDCANCEL from the close button, go to the base class.
  for (int i = 0; i < 7; ++i)
    if ((int)id == kMarkTypeBoxIds[i]) {
      OnTypeBox(i);
      return TRUE;
    }
  switch (id) {
    case IDC_ADD_TO_BLOCK: OnAddToBlock(); return TRUE;
    case IDC_CHANGE_MARK: OnChangeMark(); return TRUE;
    case IDC_CHECK_ALL: OnCheckAll(TRUE); return TRUE;
    case IDC_CHECK_NONE: OnCheckAll(FALSE); return TRUE;
    default: return CDialogEx::OnCommand(wParam, lParam);
  }
}
