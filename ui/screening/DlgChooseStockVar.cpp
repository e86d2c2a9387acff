/*
 * Runs a modal choice of merchandise and hands back pointers to the chosen entries. Control enters
 * through ChooseMerchs, which sets the caller's merchandise and the selection mode before the
 * dialog opens, because OnInitDialog builds the tabs and list styles from them. From then on data
 * flows one way: the selected tab fills the block list, the selected block fills m_aShown, and the
 * virtual merchandise list draws and selects by index into m_aShown. A choice made in the keyboard
 * wizard bypasses these lists and ends the dialog directly. The frame keeps a pointer to the
 * wizard's owner, which has to be cleared before this window goes away.
 */
#include "ui/screening/DlgChooseStockVar.h"

#include <algorithm>
#include <cwchar>
#include <memory>

#include "common/HotKey.h"
#include "common/Language.h"
#include "common/UtilTool.h"
#include "controls/ProgramPictures.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/KeyboardWizardOverEdit.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "platform/gui/CommCtrl.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Messages.h"
#include "platform/gui/WinApp.h"

namespace {

// The chooser's pictures in the block-tree strip: a block, a merchandise.
constexpr int kChooserBlockImage = 2;
// Both values index the strip loaded into m_Images, which the two lists share as their small image
// list.
constexpr int kChooserMerchImage = 4;

// The one hook shared by SetChooseHook and ChooseMerchs. As a function-local static it is
// constructed on first use, so a call during static initialisation finds it ready.
CDlgChooseStockVar::ChooseHook& ChooserHookSlot()
{
  static CDlgChooseStockVar::ChooseHook hook;
  return hook;
}

}  // namespace

void CDlgChooseStockVar::SetChooseHook(ChooseHook hook) { ChooserHookSlot() = std::move(hook); }

// Cancelling and an empty result both come back as null, so a caller cannot tell them apart.
CMerch* CDlgChooseStockVar::ChooseOneMerch(CWnd* parent)
{
  CArray<CMerch*, CMerch*> chosen;
  return ChooseMerchs(chosen, 0, nullptr, parent) && chosen.GetSize() > 0 ? chosen[0] : nullptr;
}

int CDlgChooseStockVar::ChooseMerchs(CArray<CMerch*, CMerch*>& out, int multiSelect, CMerch* current, CWnd* parent)
{
  // Cleared before anything else, so every path that returns 0 leaves the caller with an empty
  // array rather than an earlier choice.
  out.RemoveAll();
  if (!parent) parent = AfxGetMainWnd();
  if (ChooserHookSlot()) {
    if (ChooserHookSlot()(out, multiSelect, current, parent)) return 1;
    // A hook may have filled the array before it reported failure.
    out.RemoveAll();
    return 0;
  }
  CDlgChooseStockVar dialog(parent);
  // Both setters have to run before DoModal: OnInitDialog reads the containing blocks for the last
  // tab and the mode for the list style.
  dialog.SetCurrentMerch(current);
  dialog.SetMultiSelect(multiSelect);
  if (dialog.DoModal() != IDOK) return 0;
  // Copies the pointers out while the dialog still exists; the merchandise itself is not copied.
  out.Copy(dialog.GetResult());
  return 1;
}

CDlgChooseStockVar::CDlgChooseStockVar(CWnd* pParent, const CMerchManager* model, CBlockConfig* config)
    : CDialogEx(IDD, pParent), m_pModel(model), m_pConfig(config)
{
  // Without a document the model stays null. The market tab is then empty and OnWizardChoice
  // ignores its record, while the block tabs still work.
  if (!m_pModel)
    if (CViewData* hub = CIoViewBase::GetDocumentViewData()) m_pModel = &hub->m_MerchManager;
  if (!m_pConfig) m_pConfig = CBlockConfig::Instance();
  CRect size(0, 0, 322, 321);
  MapDialogRect(&size);
  SetInitialSize(size.Width(), size.Height());
}

CDlgChooseStockVar::~CDlgChooseStockVar() = default;

CRect CDlgChooseStockVar::DialogRect(int x, int y, int cx, int cy) const
{
  CRect rc(x, y, x + cx, y + cy);
  MapDialogRect(&rc);
  return rc;
}

void CDlgChooseStockVar::SetCurrentMerch(CMerch* pMerch)
{
  m_pCurrent = pMerch;
  // Cleared before the null test, so passing null also removes the blocks of an earlier
  // merchandise, and with them the reason for the last tab.
  m_aContainingBlocks.RemoveAll();
  if (!pMerch || !m_pConfig) return;
  CArray<long> ids;
  m_pConfig->GetAllBlockIds(ids);
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    const CBlockLikeMarket* block = m_pConfig->FindBlock((int)ids[i]);
    if (!block || !block->IsValid() || (block->GetType() != 0 && block->GetType() != 10000)) continue;
    // Ids are kept instead of block pointers; FillBlockList looks each one up again and skips
    // those that are no longer found.
    if (block->FindMerch(pMerch->m_iMarketId, pMerch->m_StrCode)) m_aContainingBlocks.Add(ids[i]);
  }
}

BOOL CDlgChooseStockVar::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(GetLanguageText(L"DlgChooseStockVar_caption", L"选择品种"));
  m_Tabs.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, DialogRect(7, 7, 308, 14), this, IDC_TABS);
  m_BlockList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                     DialogRect(7, 24, 100, 250), this, IDC_BLOCKS);
  // LVS_OWNERDATA makes the list ask for its texts through LVN_GETDISPINFO, so m_aShown is the
  // only place where the rows exist.
  DWORD merchStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS;
  if (!m_bMultiSelect) merchStyle |= LVS_SINGLESEL;
  m_MerchList.Create(merchStyle, DialogRect(112, 24, 203, 250), this, IDC_MERCHS);
  m_LabelCode.Create(GetLanguageText(L"DlgChooseStockVar_code", L"请输入代码"), WS_CHILD | WS_VISIBLE, DialogRect(7, 282, 45, 10),
                     this, IDC_CODE_LABEL);
  m_EditCode.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, DialogRect(52, 280, 100, 13), this, IDC_CODE);
  m_Hint.Create(L"", WS_CHILD | WS_VISIBLE, DialogRect(7, 302, 160, 10), this, IDC_HINT);
  m_BtnSelectAll.Create(GetLanguageText(L"DlgChooseStockVar_all", L"全选"), WS_CHILD | WS_TABSTOP, DialogRect(170, 279, 44, 15),
                        this, IDC_SELECT_ALL);
  m_BtnOk.Create(GetLanguageText(L"DlgChooseStockVar_ok", L"确定"), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                 DialogRect(220, 279, 44, 15), this, IDOK);
  m_BtnCancel.Create(GetLanguageText(L"DlgChooseStockVar_cancel", L"取消"), WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                     DialogRect(270, 279, 44, 15), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // The wizard delivers its choice as message 0x500; without this handler the record would not
  // reach OnWizardChoice, which frees it.
  AddMessageHandler(0x500, &CDlgChooseStockVar::OnWizardChoice);

  m_Images.Create(IDB_BLOCK_TREE_STRIP, 16, 1, RGB(255, 255, 255));
  m_BlockList.SetImageList(&m_Images, LVSIL_SMALL);
  m_MerchList.SetImageList(&m_Images, LVSIL_SMALL);
  m_BlockList.SetExtendedStyle(m_BlockList.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  m_BlockList.InsertColumn(0, GetLanguageText(L"DlgChooseStockVar_67_0", L"板块名称"), LVCFMT_LEFT, 80);
  m_BlockList.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
  CRect client;
  m_MerchList.GetClientRect(&client);
  m_MerchList.InsertColumn(0, GetLanguageText(L"DlgChooseStockVar_81_0", L"代码"), LVCFMT_LEFT, 100);
  // The name column takes what the two columns of 100 leave, but at least 60: a client width of
  // 450 gives 250, a width of 230 would give 30 and becomes 60.
  m_MerchList.InsertColumn(1, GetLanguageText(L"DlgChooseStockVar_82_0", L"商品名称"), LVCFMT_LEFT, std::max(60, (int)client.Width() - 200));
  m_MerchList.InsertColumn(2, GetLanguageText(L"DlgChooseStockVar_83_0", L"交易代码"), LVCFMT_LEFT, 100);
  m_MerchList.SetExtendedStyle(m_MerchList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  if (m_bMultiSelect) {
    m_BtnSelectAll.ShowWindow(SW_SHOWNOACTIVATE);
    m_Hint.SetWindowText(GetLanguageText(L"DlgChooseStockVar_80_0", L"可多选，使用键盘精灵仅快速选择一个商品"));
  } else {
    m_BtnSelectAll.ShowWindow(SW_HIDE);
    m_Hint.SetWindowText(GetLanguageText(L"DlgChooseStockVar_74_0", L"仅单选，可使用键盘精灵快速选择"));
  }

  // This tab and the containing-blocks tab both carry the parameter 0, so FillBlockList recognises
  // them by position and reads the parameter only for the collection tabs.
  m_Tabs.InsertItem(0, GetLanguageText(L"DlgChooseStockVar_86_0", L"全部市场"), 0);
  if (m_pConfig) {
    CArray<long> ids;
    m_pConfig->GetCollectionIds(ids);
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
      CString name;
      if (!m_pConfig->FindCollection((int)ids[i]) || !m_pConfig->GetCollectionName((int)ids[i], name)) continue;
      bool translated = false;
      const CString shown = CBlockConfig::GetCollectionDisplayName(name, translated);
      const int tab = m_Tabs.GetItemCount();
      m_Tabs.InsertItem(tab, shown, (LPARAM)ids[i]);
      // Remembers the tab whose collection name was translated; FillBlockList shows display names
      // for its blocks.
      if (translated) m_iCustomTab = tab;
    }
  }
  m_Tabs.SetCurSel(0);
  if (m_aContainingBlocks.GetSize() > 0 && m_pCurrent) {
    CString title;
    GetWindowText(title);
    title += CString::Formatted(L" - [%s %s]", CUtilTool::GetMerchName(m_pCurrent, 0).GetString(),
                                m_pCurrent->m_StrCode.GetString());
    SetTitle(title);
    const int tab = m_Tabs.GetItemCount();
    // Has to be inserted after all collection tabs, because FillBlockList takes the last index for
    // this one whenever containing blocks exist.
    m_Tabs.InsertItem(tab, GetLanguageText(L"AdjustViewLayoutDlg_139_0", L"所属板块"), 0);
    m_Tabs.SetCurSel(tab);
  }
  // Selecting a tab from code sends no TCN_SELCHANGE, so the first fill is called by hand.
  FillBlockList();
  CenterWindow();
  // The code box takes what is typed at once: a code typed as the dialog comes up opens the keyboard wizard.
  m_EditCode.SetFocus();
  // FALSE tells the dialog manager to leave the focus where it was just set.
  return FALSE;
}

// Each row's item data is either a CMarket pointer or a block id, and m_bMarketMode records which.
// The two have to change together, since ShowBlockMerchs casts the value according to the mode.
void CDlgChooseStockVar::FillBlockList()
{
  const int tab = m_Tabs.GetCurSel();
  m_BlockList.DeleteAllItems();
  const auto add = [this](const CString& name, DWORD_PTR data) {
    const int row = m_BlockList.InsertItem(m_BlockList.GetItemCount(), name, kChooserBlockImage);
    m_BlockList.SetItemData(row, data);
  };
  // With two collections and containing blocks there are four tabs: 0 lists the markets, 1 and 2
  // the collections, 3 the containing blocks. Without containing blocks the last tab is an
  // ordinary collection, hence the size test in the second branch.
  if (tab == 0) {
    m_bMarketMode = 1;
    if (m_pModel)
      for (const auto& breed : m_pModel->m_aBreeds)
        for (const auto& market : breed->m_aMarkets) add(market->m_StrName, (DWORD_PTR)market.get());
  } else if (m_aContainingBlocks.GetSize() > 0 && tab == m_Tabs.GetItemCount() - 1) {
    m_bMarketMode = 0;
    for (INT_PTR i = 0; i < m_aContainingBlocks.GetSize(); ++i)
      if (const CBlockLikeMarket* block = m_pConfig ? m_pConfig->FindBlock((int)m_aContainingBlocks[i]) : nullptr)
        add(block->m_blockInfo.m_StrBlockName, (DWORD_PTR)m_aContainingBlocks[i]);
  } else if (tab > 0 && m_pConfig) {
    TCITEM item;
    item.mask = TCIF_PARAM;
    m_Tabs.GetItem(tab, &item);
    if (CBlockCollection* collection = m_pConfig->FindCollection((int)item.lParam)) {
      m_bMarketMode = 0;
      for (const CBlockLikeMarket* block : collection->m_aBlocks) {
        if (!block) continue;
        const CString& name = block->m_blockInfo.m_StrBlockName;
        add(tab == m_iCustomTab ? CBlockManager::GetDisplayName(name) : name, (DWORD_PTR)block->m_blockInfo.m_iBlockId);
      }
    }
  }
  m_BlockList.SetColumnWidth(0, LVSCW_AUTOSIZE_USEHEADER);
}

// Runs after a tab change and on every LVN_ITEMCHANGED of the block list, including the one for a
// row losing its selection. With nothing selected it empties the merchandise list.
void CDlgChooseStockVar::ShowBlockMerchs()
{
  POSITION pos = m_BlockList.GetFirstSelectedItemPosition();
  if (!pos) {
    if (!m_aShown.empty()) {
      m_aShown.clear();
      m_MerchList.SetItemCount(0);
    }
    return;
  }
  const int row = m_BlockList.GetNextSelectedItem(pos);
  // Collected in a local vector first, so the early returns below leave the shown rows as they
  // were.
  std::vector<CMerch*> shown;
  if (m_bMarketMode) {
    const auto* market = reinterpret_cast<const CMarket*>(m_BlockList.GetItemData(row));
    if (!market) return;
    for (const auto& merch : market->m_aMerchs) shown.push_back(merch.get());
  } else {
    const CBlockLikeMarket* block = m_pConfig ? m_pConfig->FindBlock((int)m_BlockList.GetItemData(row)) : nullptr;
    if (!block) return;
    for (INT_PTR i = 0; i < block->m_blockInfo.m_aSubMerchs.GetSize(); ++i)
      shown.push_back(block->m_blockInfo.m_aSubMerchs[i]);
  }
  // The vector is replaced before the count is set, so that text requests caused by the new count
  // already find the new rows.
  m_aShown = std::move(shown);
  m_MerchList.SetItemCount((int)m_aShown.size());
  m_MerchList.Invalidate();
}

// Rebuilds the result from the selected indices. Rows outside m_aShown and null entries are left
// out, so the result can be smaller than the selection.
void CDlgChooseStockVar::CollectSelection()
{
  m_aResult.RemoveAll();
  POSITION pos = m_MerchList.GetFirstSelectedItemPosition();
  while (pos) {
    const int row = m_MerchList.GetNextSelectedItem(pos);
    if (row >= 0 && row < (int)m_aShown.size() && m_aShown[(size_t)row]) m_aResult.Add(m_aShown[(size_t)row]);
  }
}

// Meant for multiple selection; in single mode the list has LVS_SINGLESEL and OnInitDialog hides
// the button.
void CDlgChooseStockVar::SelectAll()
{
  for (int i = 0; i < (int)m_aShown.size(); ++i) m_MerchList.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

void CDlgChooseStockVar::EndWithSelection()
{
  CollectSelection();
  // An empty choice keeps the dialog open, so OK or a double-click without a usable row does
  // nothing.
  if (m_aResult.GetSize() > 0) EndDialog(IDOK);
}

void CDlgChooseStockVar::OnOK()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  // An open wizard gets the Enter first, so a typed code takes precedence over the rows selected
  // in the list.
  if (IKeyboardWizard* wizard = frame ? frame->GetKeyboardWizard() : nullptr) wizard->OnEnterKey();
  // The wizard's Enter may have chosen already (its 0x500 ends the dialog when handled).
  if (HasEnded()) return;
  EndWithSelection();
}

BOOL CDlgChooseStockVar::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == IDC_SELECT_ALL && code == BN_CLICKED) {
    SelectAll();
    return TRUE;
  }
  if (id == IDC_CODE && code == EN_CHANGE) {
    if (!m_bWritingCode) OnCodeChanged();
    return TRUE;
  }
  // Leaving the code box closes the wizard. The close is posted, so it is handled after the focus
  // change instead of inside it.
  if (id == IDC_CODE && code == EN_KILLFOCUS) {
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    if (IKeyboardWizard* wizard = frame ? frame->GetKeyboardWizard() : nullptr)
      if (CWnd* wnd = wizard->GetWizardWnd()) wnd->PostMessage(WM_CLOSE);
    return TRUE;
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

BOOL CDlgChooseStockVar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (!hdr) return CDialogEx::OnNotify(wParam, lParam, pResult);
  if (hdr->idFrom == IDC_TABS && hdr->code == TCN_SELCHANGE) {
    FillBlockList();
    // The refilled block list has no selected row yet, so this call clears the merchandise of the
    // previous tab.
    ShowBlockMerchs();
    return TRUE;
  }
  if (hdr->idFrom == IDC_BLOCKS && hdr->code == LVN_ITEMCHANGED) {
    ShowBlockMerchs();
    return TRUE;
  }
  if (hdr->idFrom == IDC_MERCHS) {
    switch (hdr->code) {
      case LVN_GETDISPINFO: OnGetDispInfo(reinterpret_cast<NMLVDISPINFO*>(lParam)); return TRUE;
      case NM_DBLCLK: EndWithSelection(); return TRUE;
      case NM_CUSTOMDRAW:
        // The drawing answer has to travel through pResult; the TRUE returned below only says that
        // the notification was handled.
        if (pResult) *pResult = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        return TRUE;
      default: break;
    }
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgChooseStockVar::OnGetDispInfo(NMLVDISPINFO* pInfo)
{
  if (!pInfo) return;
  LVITEM& item = pInfo->item;
  // The index comes from the control, so it is checked against the current rows before it is used.
  if (item.iItem < 0 || item.iItem >= (int)m_aShown.size()) return;
  const CMerch* merch = m_aShown[(size_t)item.iItem];
  if (!merch) return;
  if (item.mask & LVIF_IMAGE) item.iImage = kChooserMerchImage;
  if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
    CString text;
    switch (item.iSubItem) {
      case 0: text = merch->m_StrCode; break;
      case 1: text = CUtilTool::GetMerchName(merch, 1); break;
      case 2: text = merch->GetSecondCode(); break;
      default: break;
    }
    // wcsncpy writes no terminator when the text fills the space, so one place is kept for it:
    // with cchTextMax 260 at most 259 characters are copied and index 259 is set to zero.
    std::wcsncpy(item.pszText, text.GetString(), (size_t)item.cchTextMax - 1);
    item.pszText[item.cchTextMax - 1] = 0;
  }
}

LRESULT CDlgChooseStockVar::OnCustomDraw(NMLVCUSTOMDRAW* pDraw)
{
  if (!pDraw) return CDRF_DODEFAULT;
  // Item stages are sent only if the prepaint stage asks for them; without this answer the row
  // colours below would never be set.
  if (pDraw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  // Rows count from zero, so the top row gets the even colour and row 3, with remainder 1, the odd
  // one.
  if (pDraw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
    pDraw->clrTextBk = (pDraw->nmcd.dwItemSpec % 2) ? KOddRowColor : KEvenRowColor;
  return CDRF_DODEFAULT;
}

void CDlgChooseStockVar::OnCodeChanged()
{
  ShowKeyboardWizardOverEdit(this, m_EditCode);
}

// Ends the dialog with the merchandise named by the wizard's record, replacing whatever is
// selected in the list. The record is owned from the first statement, so it is freed on every
// return, also when its type is wrong, the merchandise is not found or the dialog has already
// ended.
LRESULT CDlgChooseStockVar::OnWizardChoice(WPARAM wParam, LPARAM)
{
  // The dialog is the record's last receiver.
  const std::unique_ptr<CHotKey> key(reinterpret_cast<CHotKey*>(wParam));
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  // Ownership is given up before the record is examined, so a rejected choice releases the wizard
  // too, and only if this dialog still holds it.
  if (frame && frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, 6);
  if (!key || key->m_eHotKeyType != CHotKey::EHKTMerch || !m_pModel || HasEnded()) return 0;
  CMerch* merch = nullptr;
  if (!m_pModel->FindMerch(key->m_StrParam1, key->m_iParam1, merch) || !merch) return 0;
  m_aResult.RemoveAll();
  m_aResult.Add(merch);
  EndDialog(IDOK);
  return 0;
}

// While a wizard exists it sees the navigation keys before the focused control does. Up and Down
// move its selection and stop here, Enter is passed on to the base class afterwards, and Escape
// closes only the wizard, leaving the dialog open for a second Escape.
BOOL CDlgChooseStockVar::PreTranslateMessage(MSG* pMsg)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  IKeyboardWizard* wizard = frame ? frame->GetKeyboardWizard() : nullptr;
  if (wizard && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)) {
    switch (pMsg->wParam) {
      case VK_UP:
      case VK_DOWN: wizard->MoveSelection(pMsg->wParam == VK_UP ? TRUE : FALSE); return TRUE;
      case VK_RETURN: wizard->OnEnterKey(); break;
      case VK_ESCAPE:
        if (CWnd* wnd = wizard->GetWizardWnd()) wnd->PostMessage(WM_CLOSE);
        return TRUE;
      default: break;
    }
  }
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgChooseStockVar::OnDestroy()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  // Covers the ways of closing that do not pass through OnWizardChoice, so the frame is not left
  // with a pointer to a destroyed dialog. An owner set by another window in the meantime is not
  // touched.
  if (frame && frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, 6);
  CDialogEx::OnDestroy();
}
