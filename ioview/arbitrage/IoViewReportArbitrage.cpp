/*
 * Shows the arbitrage models as a grid and keeps their spread values live. ReloadArbitrages copies
 * the model list from CArbitrageManage, adds one row per model and stores in each row a pointer
 * into that copy. Price updates, selection, double click, F5 and the menu commands reach their
 * model through this pointer, so it must not be used after the next reload. What a column shows
 * comes from the item data of header row 0, which CreateControls fills before the first row is
 * written. Edits of the model list come back through the notification registration and lead to a
 * new reload.
 */
#include "ioview/arbitrage/IoViewReportArbitrage.h"

#include <tinyxml.h>

#include <cstdlib>
#include <set>

#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/NumberFormat.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "ui/alarms/DlgArbitrage.h"

IMPLEMENT_DYNCREATE(CIoViewReportArbitrage, CIoViewBase)

namespace {

constexpr UINT kArbLeft = 0x824;
constexpr UINT kArbCentre = 0x825;
constexpr UINT kArbRight = 0x826;
constexpr int kArbPriceKind = 8;  // the attend entries' data kind: real-time price
constexpr UINT kArbHorzBarId = 10214;
constexpr UINT kArbVertBarId = 11243;
// 116 is VK_F5, compared with wParam of WM_KEYDOWN.
constexpr UINT kArbKeyF5 = 116;

// One column before translation: the id stored in the header cell, the key for the language table
// and the text handed to the lookup along with that key.
struct T_ArbColumnText
{
  int iColumnId;
  const wchar_t* pszKey;
  const wchar_t* pszText;
};

// The position in this table is the grid column, and iColumnId equals it in each entry. The id is
// passed on to GetSpreadPrice, so the order here and the kinds known there have to stay in step.
const T_ArbColumnText kArbColumnTexts[KArbitrageReportColumns] = {
    {0, L"IoViewReportArbitrage_43_0", L"套利模型"},  {1, L"IoViewReportArbitrage_44_0", L"对价价差"},
    {2, L"IoViewReportArbitrage_45_0", L"挂价价差"},  {3, L"IoViewReportArbitrage_46_0", L"最新价差"},
    {4, L"IoViewReportArbitrage_47_0", L"价差涨跌"},  {5, L"IoViewReportArbitrage_48_0", L"A 最新价"},
    {6, L"IoViewReportArbitrage_49_0", L"B 最新价"},  {7, L"IoViewReportArbitrage_50_0", L"C 最新价"},
    {8, L"IoViewReportArbitrage_51_0", L"开盘价差"},  {9, L"IoViewReportArbitrage_52_0", L"昨收价差"},
    {10, L"IoViewReportArbitrage_53_0", L"昨结价差"}, {11, L"IoViewReportArbitrage_54_0", L"结算价差"},
};

CString ArbText(const wchar_t* key, const wchar_t* text) { return GetLanguageText(key, text); }

}  // namespace

// An index outside 0 to 11 returns column 0, so both -1 and 12 give the model name column. The
// table is a static that is never changed again: the returned reference stays valid, and the
// headers keep the language that was set at the first call.
const T_ArbitrageColumn& GetArbitrageColumn(int iIndex)
{
  // Built at first use from the language table, as the program's other column tables are.
  static const std::vector<T_ArbitrageColumn> columns = [] {
    std::vector<T_ArbitrageColumn> out;
    for (const T_ArbColumnText& c : kArbColumnTexts) out.push_back({c.iColumnId, ArbText(c.pszKey, c.pszText)});
    return out;
  }();
  return columns[(size_t)(iIndex < 0 || iIndex >= KArbitrageReportColumns ? 0 : iIndex)];
}

// ---- construction ----

CIoViewReportArbitrage::CIoViewReportArbitrage() : m_GridCtrl(0, 0, 0, 0) { m_bNoMerchOnCreate = TRUE; }

// Unregistering comes before any member is destroyed, so that a change of the model list cannot
// call ReloadArbitrages on a view whose grid is gone.
CIoViewReportArbitrage::~CIoViewReportArbitrage()
{
  m_Registration.Remove();
}

// The order matters. RequestViewData returns at once without view data, and rows can only be
// inserted into an existing grid, so both are set up before the first ReloadArbitrages. The
// registration comes before that reload as well, so a later change of the list is not missed.
int CIoViewReportArbitrage::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  (void)lpCreateStruct;
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  InitialIoViewFace(this);
  CreateControls();
  m_Registration.Add(this);
  ReloadArbitrages();
  return 0;
}

// The two loops visit the four default cells: data, header row, fixed column and the corner of
// both.
void CIoViewReportArbitrage::SetGridFonts()
{
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
}

// The windows are created only while the grid has none, but header texts, colours and ids are
// written on every call. A second call therefore renews the header without building a control
// twice.
void CIoViewReportArbitrage::CreateControls()
{
  if (!GetSafeHwnd()) return;
  if (!m_GridCtrl.GetSafeHwnd()) {
    // Bars and grid start with an empty rectangle; OnSize gives the grid and the horizontal bar
    // their place.
    m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), kArbVertBarId);
    m_XSBVert.SetScrollRange(0, 10, TRUE);
    m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), kArbHorzBarId);
    m_XSBHorz.SetScrollRange(0, 10, TRUE);
    m_GridCtrl.Create(CRect(0, 0, 0, 0), this, KArbitrageReportGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_GridCtrl.SetTextColor(CLR_DEFAULT);
    m_GridCtrl.SetFixedTextColor(CLR_DEFAULT);
    m_GridCtrl.SetTextBkColor(CLR_DEFAULT);
    m_GridCtrl.SetGridBkColor(CLR_DEFAULT);
    m_GridCtrl.SetFixedBkColor(CLR_DEFAULT);
    m_GridCtrl.GetDefaultCell(FALSE, FALSE)->SetFormat(kArbRight);
    // Bars and grid refer to each other, so these calls have to follow all three Create calls.
    m_XSBVert.SetOwner(&m_GridCtrl);
    m_XSBHorz.SetOwner(&m_GridCtrl);
    m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
    m_XSBHorz.AddNotifyWnd(GetSafeHwnd());
    m_GridCtrl.SetRowNumbering(FALSE);
    m_GridCtrl.SetCallBack(this);
    m_GridCtrl.EnableGridLines(m_iShowGridLine ? GVL_BOTH : GVL_NONE);
    m_GridCtrl.SetOptionE(1);
    m_GridCtrl.SetOptionF(1);
    m_GridCtrl.SetSingleRowSelection(FALSE);
    m_GridCtrl.SetSelectionStyle(1);
    m_GridCtrl.DeleteAllItems();
    // Row 0 becomes the header and data rows start at 1. Checks such as iRow < 1 or GetRowCount()
    // <= 1 in the other methods rely on this.
    m_GridCtrl.SetFixedRowCount(1);
    m_GridCtrl.SetFixedColumnCount(0);
    m_GridCtrl.SetRowCount(1);
    m_GridCtrl.SetColumnCount(KArbitrageReportColumns);
    m_GridCtrl.EnableSelection(TRUE);
    SetGridFonts();
  }
  // Every row operation reads a column's meaning from its header cell.
  for (int c = 0; c < KArbitrageReportColumns; ++c) {
    const T_ArbitrageColumn& column = GetArbitrageColumn(c);
    if (CGridCellBase* cell = m_GridCtrl.GetCell(0, c)) {
      cell->SetFormat(kArbCentre);
      cell->SetText(column.StrHeader);
      cell->SetTextClr(GetIoViewColor(ESCText));
    }
    m_GridCtrl.SetItemData(0, c, (LPARAM)column.iColumnId);
  }
}

// ---- rows ----

namespace {

// The model instruments, each once.
void ArbitrageReportMerchs(CArray<CMerch*, CMerch*>& out)
{
  CArray<CMerch*, CMerch*> merchs;
  CArbitrageManage::Instance().GetAllMerchs(merchs);
  out.RemoveAll();
  // Null entries are left out, so the callers can read market and code of each element without a
  // check.
  for (int i = 0; i < merchs.GetSize(); ++i)
    if (merchs[i]) out.Add(merchs[i]);
}

}  // namespace

// The array is handed over even when it is empty, as after the last model was deleted.
void CIoViewReportArbitrage::AttendArbitrageMerchs()
{
  CArray<CMerch*, CMerch*> merchs;
  ArbitrageReportMerchs(merchs);
  CSmartAttendMerchArray attends;
  for (int i = 0; i < merchs.GetSize(); ++i) attends.Add(CSmartAttendMerch(merchs[i], kArbPriceKind));
  SetAttendMerchs(attends);
}

// Sends one price request for all model instruments instead of one per model. The return on an
// empty list is needed because merchs[0] is read without a further check.
void CIoViewReportArbitrage::RequestViewData()
{
  if (!m_pViewData) return;
  AttendArbitrageMerchs();
  CArray<CMerch*, CMerch*> merchs;
  ArbitrageReportMerchs(merchs);
  if (merchs.GetSize() == 0) return;
  // The first instrument is the request's own; the others follow in its list.
  CMmiReqRealtimePrice req;
  req.m_iMarketId = merchs[0]->m_iMarketId;
  req.m_StrCode = merchs[0]->m_StrCode;
  for (int i = 1; i < merchs.GetSize(); ++i) req.m_aMerchMore.Add(CMerchKey(merchs[i]->m_iMarketId, merchs[i]->m_StrCode));
  m_pViewData->RequestViewData(&req, -1);
  m_pViewData->RebuildPushRegistrations();
}

// Only column 0, the model name, is fitted to its header and data; the value columns keep their
// width.
void CIoViewReportArbitrage::SizeColumns()
{
  m_GridCtrl.AutoSizeColumn(0, GVS_BOTH, TRUE);
  m_GridCtrl.AutoSizeRows();
}

// Rebuilds all rows in a fixed order: the old rows go first, then the array they point into is
// replaced, then new rows take the addresses of its elements. Adding to m_aArbitrages anywhere
// else could move the elements and leave the rows with dangling pointers.
void CIoViewReportArbitrage::ReloadArbitrages()
{
  // Attended here as well, because RequestViewData returns before this step when there is no view
  // data.
  AttendArbitrageMerchs();
  RequestViewData();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.DeleteNonFixedRows();
  // The rows point into this copy; it is replaced only together with the rows.
  CArbitrageManage::Instance().GetAllArbitrages(m_aArbitrages);
  // Inserting at -1 appends, so model 0 lands in row 1, model 1 in row 2 and so on below the
  // header.
  for (int i = 0; i < m_aArbitrages.GetSize(); ++i) {
    const int row = m_GridCtrl.InsertRow(L"", -1);
    UpdateArbitrageRow(row, &m_aArbitrages[i], TRUE);
  }
  // The first data row is selected only if no selection is left and there is at least one model.
  // With an empty list the row count equals the fixed row count.
  if (!m_GridCtrl.GetSelectedCellRange().IsValid() && m_GridCtrl.GetRowCount() > m_GridCtrl.GetFixedRowCount())
    m_GridCtrl.SelectRow(m_GridCtrl.GetFixedRowCount());
  m_GridCtrl.Refresh();
  SizeColumns();
  m_GridCtrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Rewrites the cells of one data row from its model; the header row and rows past the end are
// ignored. ReloadArbitrages passes TRUE for bStoreModel because its row is new, while a price
// update passes FALSE since the row already holds the pointer.
void CIoViewReportArbitrage::UpdateArbitrageRow(int iRow, T_Arbitrage* pArbitrage, BOOL bStoreModel)
{
  if (!pArbitrage || iRow < 1 || iRow >= m_GridCtrl.GetRowCount()) return;
  const T_Arbitrage& model = *pArbitrage;
  for (int c = 0; c < KArbitrageReportColumns && c < m_GridCtrl.GetColumnCount(); ++c) {
    if (!m_GridCtrl.GetCell(0, c)) continue;
    const int kind = (int)m_GridCtrl.GetItemData(0, c);
    if (kind < 0 || kind > 11) continue;
    if (kind == 0) {
      if (CGridCellBase* cell = m_GridCtrl.GetCell(iRow, c)) {
        cell->SetFormat(kArbLeft);
        cell->SetTextClr(GetIoViewColor(ESCProductName));
        cell->SetText(model.GetName());
      }
      continue;
    }
    // The reference decides the comparison character. Kind 4 is already a change and is compared
    // with 0, the other kinds with kind 9, the spread of the previous closes. With 12.0 for kind
    // 9, a last spread of 12.5 counts as up, and so does a change of 0.5.
    const float reference = kind == 4 ? 0.0f : model.GetSpreadPrice(9);
    SetValueCell(iRow, c, model.GetSpreadPrice(kind), reference, model.m_iSaveDec);
  }
  if (bStoreModel) m_GridCtrl.SetItemData(iRow, 0, (LPARAM)pArbitrage);
}

// Puts the result of the comparison in front of a negative number, whose own minus would otherwise
// be taken for it. With one decimal, "-1.5" becomes "+-1.5" against -2.0, "--1.5" against -1.0 and
// " -1.5" against -1.5. Empty texts, values from 0 up and texts without a leading minus come back
// unchanged.
CString PrefixComparisonSign(const CString& text, float fValue, float fReference, int iDecimals)
{
  if (text.IsEmpty() || fValue >= 0 || text[0] != L'-') return text;
  // A decimals value outside 0 to 5 is compared at 0 decimals.
  const int cmp = CompareAtPrecision(fValue, fReference, iDecimals < 0 || iDecimals > 5 ? 0 : iDecimals);
  return CString(cmp > 0 ? L"+" : (cmp < 0 ? L"-" : L" ")) + text;
}

CString CIoViewReportArbitrage::FormatValue(float fValue, float fReference, int iDecimals)
{
  return PrefixComparisonSign(FloatToSignedString(fValue, fReference, iDecimals, FALSE, TRUE, FALSE, TRUE), fValue,
                              fReference, iDecimals);
}

// Writes one value and turns the cell into a CGridCellSymbol the first time; later updates find
// the type in place and skip the change. The cell is fetched again after SetCellType, because a
// pointer from before the change may no longer be the grid's cell.
void CIoViewReportArbitrage::SetValueCell(int iRow, int iCol, float fValue, float fReference, int iDecimals)
{
  if (iRow <= 0 || iRow >= m_GridCtrl.GetRowCount() || iCol < 0 || iCol >= m_GridCtrl.GetColumnCount()) return;
  if (!dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetCell(iRow, iCol)))
    m_GridCtrl.SetCellType(iRow, iCol, RUNTIME_CLASS(CGridCellSymbol));
  auto* cell = dynamic_cast<CGridCellSymbol*>(m_GridCtrl.GetCell(iRow, iCol));
  if (!cell) return;
  cell->SetFormat(kArbCentre);
  // The comparison character is never drawn; the number's own minus follows it.
  cell->SetSignShowFlags(0);
  cell->SetTextChanged(FormatValue(fValue, fReference, iDecimals), TRUE);
}

// Updates just the rows whose model uses the instrument. The manager returns those models by
// value, and the set finds a row's model by the ordering of T_Arbitrage, not by address. Rows stay
// in place and no new request is sent.
void CIoViewReportArbitrage::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch || !m_GridCtrl.GetSafeHwnd()) return;
  std::set<T_Arbitrage> models;
  CArbitrageManage::Instance().GetArbitrageSetOfMerch(pMerch, models);
  if (models.empty()) return;
  for (int r = m_GridCtrl.GetFixedRowCount(); r < m_GridCtrl.GetRowCount(); ++r) {
    auto* model = (T_Arbitrage*)m_GridCtrl.GetItemData(r, 0);
    if (model && models.count(*model)) UpdateArbitrageRow(r, model, FALSE);
  }
  // Without RDW_UPDATENOW the painting waits for the next paint message, so several prices in
  // quick succession can share one repaint.
  m_GridCtrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// ---- selection ----

T_Arbitrage* CIoViewReportArbitrage::GetSelectedArbitrage()
{
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() <= 1) return nullptr;
  const CCellRange range = m_GridCtrl.GetSelectedCellRange();
  if (!range.IsValid()) return nullptr;
  const int focus = m_GridCtrl.GetFocusCell().row;
  // The focus row wins if it lies inside the selection, otherwise the topmost selected row is
  // taken. With rows 2 to 5 selected, a focus in row 4 gives row 4 and a focus in row 9 gives row
  // 2.
  const int row = focus >= range.GetMinRow() && focus <= range.GetMaxRow() ? focus : range.GetMinRow();
  // A selection that starts in the header gives row 0, which holds no model.
  if (row < 1 || row >= m_GridCtrl.GetRowCount() || !m_GridCtrl.GetCell(row, 0)) return nullptr;
  return (T_Arbitrage*)m_GridCtrl.GetItemData(row, 0);
}

// Compares by value, so the caller may pass a copy of its own. Without a match the current
// selection stays as it is.
int CIoViewReportArbitrage::SelectArbitrage(const T_Arbitrage& arbitrage)
{
  for (int r = m_GridCtrl.GetFixedRowCount(); r < m_GridCtrl.GetRowCount(); ++r) {
    auto* model = (T_Arbitrage*)m_GridCtrl.GetItemData(r, 0);
    if (model && *model == arbitrage) {
      m_GridCtrl.SelectRow(r);
      m_GridCtrl.Invalidate();
      return r;
    }
  }
  return -1;
}

// Leg A's instrument stands for the selected model. Without a selected model, or without an
// instrument on leg A, the base class answers.
CMerch* CIoViewReportArbitrage::GetMerch()
{
  if (T_Arbitrage* model = GetSelectedArbitrage(); model && model->m_ArbA.m_pMerch) return model->m_ArbA.m_pMerch;
  return CIoViewBase::GetMerch();
}

// A double click on the header ends in the first check. TRUE means that the row has a model, also
// when there is no main frame to show it.
BOOL CIoViewReportArbitrage::OpenRow(int iRow)
{
  if (iRow < m_GridCtrl.GetFixedRowCount() || iRow >= m_GridCtrl.GetRowCount()) return FALSE;
  auto* model = (T_Arbitrage*)m_GridCtrl.GetItemData(iRow, 0);
  if (!model) return FALSE;
  const T_Arbitrage copy = *model;  // the frame's work may reload the rows
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->SwitchArbitrageView(&copy, this);
  return TRUE;
}

// ---- menu and commands ----

void CIoViewReportArbitrage::ShowGridLines(BOOL bShow)
{
  // Reduced to 0 or 1, the values ToXml writes out. The setting is kept even while the grid has no
  // window, as CreateControls reads it when it builds the grid.
  m_iShowGridLine = bShow ? 1 : 0;
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.EnableGridLines(m_iShowGridLine ? GVL_BOTH : GVL_NONE);
    m_GridCtrl.Invalidate();
  }
}

// Changes no row itself. The rows follow through the CArbitrageNotify callbacks, each of which
// calls ReloadArbitrages.
void CIoViewReportArbitrage::OnArbitrageCommand(UINT nID)
{
  switch (nID) {
    case KCmdArbitrageAdd: {
      CDlgArbitrage dialog(this);
      dialog.SetArbitrage(TRUE, nullptr);
      dialog.DoModal();
      break;
    }
    case KCmdArbitrageModify: {
      T_Arbitrage* model = GetSelectedArbitrage();
      if (!model) break;
      // A modal dialog runs its own message loop, in which a reload can end the row's pointer; the
      // copy stays valid.
      const T_Arbitrage copy = *model;
      CDlgArbitrage dialog(this);
      dialog.SetArbitrage(FALSE, &copy);
      dialog.DoModal();
      break;
    }
    case KCmdArbitrageDelete: {
      T_Arbitrage* model = GetSelectedArbitrage();
      if (!model) break;
      const T_Arbitrage copy = *model;  // the deletion reloads the rows the pointer lives in
      if (AfxMessageBox(ArbText(L"IoViewReportArbitrage_267_0", L"确认删除?"), MB_YESNO) != IDYES) break;
      CArbitrageManage::Instance().DelArbitrage(copy);
      break;
    }
    case KCmdArbitrageGridLines: ShowGridLines(!m_iShowGridLine); break;
    default: break;
  }
}

// The range runs from 46796 to 46800. An id in it without a case of its own, such as 46799, is
// consumed here and does nothing.
BOOL CIoViewReportArbitrage::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD((DWORD)wParam);
  if (id >= KCmdArbitrageAdd && id <= KCmdArbitrageGridLines) {
    OnArbitrageCommand(id);
    return TRUE;
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

// Builds the menu anew for each click and adapts it to the selection, the grid lines and the split
// lock of the page before showing it.
void CIoViewReportArbitrage::ShowArbitrageMenu(CPoint ptScreen)
{
  // Has to come before LoadMenu, which looks up "544" by name; once the menu is registered the
  // call returns early.
  RegisterMenuResource544();
  CNewMenu menu;
  if (!menu.LoadMenu(L"544")) return;
  menu.LoadToolBar(kMenuIconTable);
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) {
    menu.DestroyMenu();
    return;
  }
  // Modify and delete need a model, so both are greyed without one.
  if (!GetSelectedArbitrage()) {
    popup->EnableMenuItem(KCmdArbitrageModify, MF_BYCOMMAND | MF_GRAYED);
    popup->EnableMenuItem(KCmdArbitrageDelete, MF_BYCOMMAND | MF_GRAYED);
  }
  // The resource text offers to show the lines. While they are visible the item gets the text for
  // hiding them but keeps its id, since the command toggles.
  if (m_iShowGridLine)
    popup->ModifyMenu(KCmdArbitrageGridLines, MF_BYCOMMAND | MF_STRING, KCmdArbitrageGridLines,
                      ArbText(L"IoViewReportArbitrage_306_0", L"隐藏网格线"));
  // 插入内容 offers the view types of the registry, as every view's menu does.
  const CString insertText = ArbText(L"IoViewReportArbitrage_310_0", L"插入内容");
  // A submenu entry has no command id to search for, so it is found by its caption. The search
  // ends at the first match.
  for (int pos = 0; pos < popup->GetMenuItemCount(); ++pos) {
    CString text;
    popup->GetMenuString((UINT)pos, text, MF_BYPOSITION);
    CMenu* insert = text == insertText ? popup->GetSubMenu(pos) : nullptr;
    if (!insert) continue;
    AppendIoViewTypeMenu(dynamic_cast<CNewMenu*>(insert), IsLockSplit());
    break;
  }
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this); page && page->IsLockSplit())
    CMPIChildFrame::RemoveLayoutMenuItems(popup);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  // The main frame window owns the popup and so receives the chosen command. Without that window
  // no menu appears.
  if (owner) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, ptScreen.x, ptScreen.y, owner);
  menu.DestroyMenu();
}

// Loading the menu once as a probe tells whether it is registered already; the probe is destroyed
// again and a second registration is avoided.
void RegisterMenuResource544()
{
  CMenu probe;
  if (LoadMenuResource(L"544", probe)) {
    probe.DestroyMenu();
    return;
  }
  RegisterMenuResource(L"544", [](CMenu& menu) {
    // The outer menu holds a single popup, because ShowArbitrageMenu takes submenu 0.
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 34014, L"返回");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, KCmdArbitrageAdd, L"增加套利");
    popup.AppendMenu(MF_STRING, KCmdArbitrageModify, L"修改套利");
    popup.AppendMenu(MF_STRING, KCmdArbitrageDelete, L"删除套利");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, KCmdArbitrageGridLines, L"显示网格线");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 34006, L"字体放大 CTRL+↑");
    popup.AppendMenu(MF_STRING, 34007, L"字体缩小 CTRL+↓");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    // Stays empty here; ShowArbitrageMenu appends the view types to it.
    CMenu insert;
    insert.CreatePopupMenu();
    popup.AppendMenu(MF_POPUP, (UINT_PTR)insert.m_hMenu, L"插入内容");
    popup.AppendMenu(MF_STRING, 34013, L"关闭内容");
    popup.AppendMenu(MF_STRING, 46803, L"内容切换    F5");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 34005, L"全屏/恢复   F7");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    CMenu split;
    split.CreatePopupMenu();
    split.AppendMenu(MF_STRING, 34008, L"添加上视图");
    split.AppendMenu(MF_STRING, 34009, L"添加下视图");
    split.AppendMenu(MF_STRING, 34010, L"添加左视图");
    split.AppendMenu(MF_STRING, 34011, L"添加右视图");
    split.AppendMenu(MF_STRING, 34012, L"关闭窗口");
    popup.AppendMenu(MF_POPUP, (UINT_PTR)split.m_hMenu, L"分割窗口");
    popup.AppendMenu(MF_SEPARATOR, 0, L"");
    popup.AppendMenu(MF_STRING, 32780, L"风格设置(&O)\tAlt+O");
    popup.AppendMenu(MF_STRING, 32779, L"版面布局");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"套利报价");
  });
}

// ---- notifications and keys ----

BOOL CIoViewReportArbitrage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Window and id both have to match this grid. Only the low 16 bits of the id are compared, so
  // 0x20265 also matches when it arrives as 0x0265.
  if (!header || header->hwndFrom != m_GridCtrl.GetSafeHwnd() || (header->idFrom & 0xFFFF) != (KArbitrageReportGridId & 0xFFFF))
    return CIoViewBase::OnNotify(wParam, lParam, pResult);
  switch ((int)header->code) {
    case GVN_RCLICK: {
      // GetCursorPos gives screen coordinates, which is what TrackPopupMenu expects.
      CPoint pt;
      GetCursorPos(&pt);
      ShowArbitrageMenu(pt);
      return TRUE;
    }
    case GVN_DBLCLICK: {
      const auto* notify = reinterpret_cast<const T_GridNotify*>(lParam);
      OpenRow(notify->iRow);
      return TRUE;
    }
    default: return CIoViewBase::OnNotify(wParam, lParam, pResult);
  }
}

// Catches F5 before the message is dispatched to the focused window, usually the grid.
BOOL CIoViewReportArbitrage::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == kArbKeyF5) {
    // F5 belongs to this view, also without a selected model.
    if (T_Arbitrage* model = GetSelectedArbitrage()) {
      const T_Arbitrage copy = *model;
      if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->SwitchArbitrageView(&copy, this);
    }
    return TRUE;
  }
  return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- activation, face, layout ----

void CIoViewReportArbitrage::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  SetActiveFlag(IsActiveIoView());
  UpdateFrameColor(GetActiveFlag());
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetFocus();
}

void CIoViewReportArbitrage::OnIoViewDeactive()
{
  CIoViewBase::OnIoViewDeactive();
  SetActiveFlag(FALSE);
}

// The default cells get the new font before the reload, because the reload also measures column 0
// again.
void CIoViewReportArbitrage::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (m_GridCtrl.GetSafeHwnd()) SetGridFonts();
  ReloadArbitrages();
}

// ReloadArbitrages deletes only the non-fixed rows, so the header cells keep their old colour
// unless it is set here. The name cells get the new colour during the reload.
void CIoViewReportArbitrage::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  if (m_GridCtrl.GetSafeHwnd())
    for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c)
      if (CGridCellBase* cell = m_GridCtrl.GetCell(0, c)) cell->SetTextClr(GetIoViewColor(ESCText));
  ReloadArbitrages();
}

// Stops painting of the view and its grid; the flag keeps a second call from sending the messages
// again. UnLockRedraw is the counterpart.
void CIoViewReportArbitrage::LockRedraw()
{
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, 0, 0);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SendMessage(WM_SETREDRAW, 0, 0);
}

// Returns at once when nothing is locked, so OnPaint can call it on each paint without a reload
// every time.
void CIoViewReportArbitrage::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  const BOOL visible = GetSafeHwnd() && IsWindowVisible();
  m_bLockRedraw = FALSE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, 1, 0);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SendMessage(WM_SETREDRAW, 1, 0);
  // The reload comes after painting is switched on again, so that its closing redraw reaches the
  // screen.
  ReloadArbitrages();
  if (!visible && GetSafeHwnd()) ShowWindow(SW_HIDE);
}

// A hidden view paints nothing. During a split drag or a delayed request the view is locked
// instead of painted, and the first paint afterwards unlocks it and redraws grid and bars at once.
void CIoViewReportArbitrage::OnPaint(CDC* pDC)
{
  (void)pDC;
  if (!IsWindowVisible()) return;
  if (IsParentInSplitDrag() || IsDelayRequest()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  for (CWnd* wnd : {(CWnd*)&m_GridCtrl, (CWnd*)&m_XSBHorz, (CWnd*)&m_XSBVert})
    if (wnd->GetSafeHwnd()) wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIoViewReportArbitrage::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  if (!m_GridCtrl.GetSafeHwnd() || !m_XSBHorz.GetSafeHwnd() || !m_XSBVert.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  const int h = m_XSBVert.GetThumbSize();
  CRect grid = rc;
  // The bottom strip belongs to the horizontal bar. With a client height of 300 and a bar size of
  // 17 the grid ends at 283; with a height of 10 the maximum leaves the grid with no height
  // instead of a negative one.
  grid.bottom = std::max<int>(rc.top, rc.bottom - h);
  m_GridCtrl.MoveWindow(&grid, TRUE);
  m_XSBHorz.MoveBar(CRect(rc.left, grid.bottom, rc.right, rc.bottom), TRUE);
  m_XSBHorz.ShowWindow(SW_SHOW);
  SizeColumns();
  m_GridCtrl.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- element ----

BOOL CIoViewReportArbitrage::FromXml(TiXmlElement* pElement)
{
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  // A missing attribute leaves the lines as they are. Text that is not a number reads as 0 and
  // hides them.
  if (const char* lines = pElement->Attribute("ShowGridLine")) ShowGridLines(std::atoi(lines) != 0);
  return TRUE;
}

CString CIoViewReportArbitrage::ToXml()
{
  return CString::Formatted(L"<IoView IoViewType=\"%s\" ShowGridLine=\"%d\" >\n</IoView>\n",
                            CIoViewManager::GetIoViewString(this).GetString(), m_iShowGridLine);
}

CString CIoViewReportArbitrage::GetDefaultXML()
{
  // Leaves out ShowGridLine, so FromXml does not touch the setting when it reads this element.
  return CString::Formatted(L"<IoView IoViewType=\"%s\" >\n</IoView>\n", CIoViewManager::GetIoViewString(this).GetString());
}
