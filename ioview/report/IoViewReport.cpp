#include "ioview/report/IoViewReport.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "common/EtcConfig.h"
#include "common/Language.h"
#include "common/XmlEnvelope.h"
#include "common/XmlText.h"
#include "controls/KeyRoutingHook.h"
#include "controls/grid/GridCellSymbol.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/excel/IoViewSyncExcel.h"
#include "ioview/report/ReportCellFill.h"
#include "ioview/report/ReportColumnValues.h"
#include "model/Market.h"
#include "model/MerchKLineNode.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommSession.h"
#include "model/RealtimePrice.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/Keys.h"
#include "platform/gui/MessageBox.h"

IMPLEMENT_DYNCREATE(CIoViewReport, CIoViewBoardFrame)

namespace {

IReportUserBlocks* g_pUserBlocks = nullptr;

// The paging settings, read once per run.
struct T_AutoPageSettings
{
  bool bLoaded = false;
  int iEnabled = 0;
  int iPeriod = 8;
};
T_AutoPageSettings g_autoPage;

T_BoardOptions ReportBoardOptions()
{
  T_BoardOptions options;
  options.iFixedRows = 1;
  options.iFixedCols = 1;
  options.bGridLines = FALSE;
  options.uMenuId = 0;
  // The grid's right button posts 1623; the report builds its own menu then (ShowBoardMenu).
  options.bMenuOnMessage = TRUE;
  options.bRefreshOnTimer = FALSE;
  return options;
}

// Column id -> server sort field.
struct T_SortField
{
  int id;
  int field;
};
constexpr T_SortField kSortFields[] = {
    {3, 11}, {4, 24}, {5, 10}, {6, 3},  {7, 4},   {8, 12},  {9, 13},  {10, 6},  {11, 9},  {12, 14},
    {13, 25}, {14, 1}, {15, 0}, {16, 15}, {17, 16}, {18, 31}, {24, 17}, {25, 2}, {26, 30}, {27, 29},
    {28, 7}, {29, 8}, {70, 27}, {76, 28}, {90, 21},
};

// An attribute of a page element as text; false when it is missing or not UTF-8 (a damaged page), so that
// no name with replaced characters is taken for a group's.
bool ReadUtf8Attribute(const TiXmlElement* pElement, const char* pszName, CString& StrValue)
{
  const char* value = pElement->Attribute(pszName);
  if (!value) return false;
  const std::string bytes(value);
  if (ValidUtf8(bytes) != bytes) return false;
  StrValue = CString(platform::Utf8ToWide(bytes));
  return true;
}

// Whether the store has the saved group, by its name or by the default group's name in the other script
// ("默认组合" / "默認組合": a page saved under one language is opened under the other). StrName becomes the
// name the store answered to, so the report's edits reach that group.
bool FindSavedUserGroup(IReportUserBlocks& blocks, CString& StrName)
{
  CArray<CMerch*> members;
  if (blocks.GetBlockMerchs(StrName, members)) return true;
  const CString other = StrName == L"默认组合"   ? CString(L"默認組合")
                        : StrName == L"默認組合" ? CString(L"默认组合")
                                                 : CString();
  if (other.IsEmpty() || !blocks.GetBlockMerchs(other, members)) return false;
  StrName = other;
  return true;
}

bool IsFinanceColumn(int id) { return (id >= 77 && id <= 89) || (id >= 111 && id <= 118) || id == 27; }

bool IsFuturesLikeType(int type) { return IsFuturesLikeReportType(type); }

bool TestBit(const int* set, int bit) { return (((uint32_t)set[bit / 32]) >> (bit % 32)) & 1u; }

bool AnyBit(const int* set, std::initializer_list<int> bits)
{
  for (int b : bits)
    if (TestBit(set, b)) return true;
  return false;
}

bool AnyBitIn(const int* set, int first, int last)
{
  for (int b = first; b <= last; ++b)
    if (TestBit(set, b)) return true;
  return false;
}

}  // namespace

CIoViewReport::CIoViewReport() : CIoViewBoardFrame(ReportBoardOptions())
{
  AddMessageHandler(UM_Report_DeferredSetup, &CIoViewReport::OnDeferredSetup);
  m_reqBlockReport.m_iBlockId = -1;
  m_reqBlockReport.m_eSortType = ERSRisePercent;
  m_reqBlockReport.m_bDescSort = 1;
  m_reqMerchSort.m_iMarketId = -1;
  m_reqMerchSort.m_eSortType = GetSortKindOfHeader(-1);
  m_reqMerchSort.m_bDescSort = 1;
  m_HeadInfo.m_iShow = 1;
  m_HeadInfo.m_iType = 14;
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->RegisterNotify(this);
  RegisterBlockHandlers();
}

CIoViewReport::~CIoViewReport()
{
  UnregisterBlockHandlers();
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->UnregisterNotify(this);
}

void CIoViewReport::SetUserBlocks(IReportUserBlocks* pBlocks) { g_pUserBlocks = pBlocks; }
IReportUserBlocks* CIoViewReport::GetUserBlocks() { return g_pUserBlocks; }

// ---------------------------------------------------------------- tables

bool CIoViewReport::GetServerSortField(int iColumnId, int& iField)
{
  iField = -1;
  if (iColumnId >= 77 && iColumnId <= 89) {
    iField = iColumnId - 45;
    return true;
  }
  for (const T_SortField& f : kSortFields)
    if (f.id == iColumnId) {
      iField = f.field;
      return true;
    }
  return false;
}

bool CIoViewReport::GetHeaderOfServerSortField(int iField, int& iColumnId)
{
  for (int id = 0; id < CReportScheme::ERHCount; ++id) {
    int field = -1;
    if (GetServerSortField(id, field) && field == iField) {
      iColumnId = id;
      return true;
    }
  }
  iColumnId = 0;
  return false;
}

bool CIoViewReport::IsColumnChanged(int iColumnId, bool bFuturesLike, const int* s)
{
  if (!s) return true;
  const int id = iColumnId;
  switch (id) {
    case 34:
    case 124:
    case 18:
    case 121: return true;
    case 3: return TestBit(s, 7);
    case 4: return bFuturesLike && TestBit(s, 8);
    case 5: return TestBit(s, 2);
    case 6: return TestBit(s, 1);
    case 7: return AnyBit(s, {5, 6});
    case 8: return TestBit(s, 3);
    case 9: return TestBit(s, 4);
    case 10: return TestBit(s, 9);
    case 11: return TestBit(s, 10);
    case 12: return TestBit(s, 11);
    case 13: return TestBit(s, 14);
    case 14:
    case 15: return AnyBit(s, {1, 8, 7});
    case 16: return AnyBit(s, {3, 4, 8, 7});
    case 17: return TestBit(s, 15);
    case 24: return AnyBitIn(s, 48, 52) || AnyBitIn(s, 84, 88);
    case 25: return TestBit(s, 26);
    case 26: return TestBit(s, 24);
    case 27: return TestBit(s, 23);
    case 28: return AnyBit(s, {34, 36});
    case 29: return AnyBit(s, {35, 72});
    case 30: return TestBit(s, 48);
    case 31: return TestBit(s, 84);
    case 32: return AnyBit(s, {14, 12});
    case 33: return true;
    case 35:
    case 90: return AnyBit(s, {16, 17});
    case 66:
    case 67: return AnyBit(s, {14, 12, 10});
    case 68:
    case 69: return AnyBit(s, {13, 9});
    case 70: return TestBit(s, 13);
    case 71: return TestBit(s, 16);
    case 72: return TestBit(s, 17);
    case 76: return TestBit(s, 25);
    case 89: return AnyBit(s, {1, 7});
    case 119: return TestBit(s, 33);
    case 120: return TestBit(s, 32);
    case 122: return TestBit(s, 1);
    default: break;
  }
  if (id >= 37 && id <= 41) return TestBit(s, id - 19) || TestBit(s, 1);
  if (id >= 91 && id <= 95) return TestBit(s, 167 - id);
  if (id >= 96 && id <= 100) return TestBit(s, 184 - id);
  if (id >= 101 && id <= 105) return TestBit(s, 141 - id);
  if (id >= 106 && id <= 110) return TestBit(s, 158 - id);
  return false;
}

bool CIoViewReport::IsMainlandExchangeMerch(CMerch* pMerch)
{
  return pMerch && IsMainlandExchangeMarket(pMerch->m_iMarketId);
}

// ---------------------------------------------------------------- window

int CIoViewReport::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBoardFrame::OnCreate(lpCreateStruct) == -1) return -1;
  m_GuiTabWnd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, KReportTabWndId);
  m_GuiTabWnd.SetCallback(this);
  SetReportColours();
  m_GridCtrl.SetSingleRowSelection(TRUE);
  SetTimer(KTimerIdReportLatestPrice, KTimerPeriodReportLatestPrice);
  if (CMerchMarkManager* marks = CMerchMarkManager::Instance()) marks->AddListener(this);
  if (m_arrTabs.empty()) LoadTabClass();
  PostMessage(UM_Report_DeferredSetup, 0, 0);
  return 0;
}

LRESULT CIoViewReport::OnDeferredSetup(WPARAM, LPARAM)
{
  if (m_BlockDesc.m_eType == EBTLogicBlock) return 0;
  bool rebuild = false;
  if (m_BlockDesc.m_eType == EBTNone) {
    T_BlockDesc desc;
    desc.m_eType = EBTUserBlock;
    desc.m_StrBlockName = GetLanguageText(L"IoViewReport_DefaultGroup", L"默认组合");
    if (g_pUserBlocks) g_pUserBlocks->GetDefaultBlock(desc.m_StrBlockName, desc.m_aMerchs);
    m_BlockDesc = desc;
    rebuild = true;
  }
  if (m_HeadInfo.m_aHeadInfos.GetSize() == 0) rebuild = LoadDefaultScheme() || rebuild;
  if (rebuild) RebuildTabs();
  UpdateCells(TRUE, nullptr, FALSE, nullptr);
  int period = 8;
  if (GetAutoPageSettings(period))
    StartAutoPage(false);
  else
    StopAutoPage();
  return 0;
}

bool CIoViewReport::LoadDefaultScheme()
{
  const CString name = L"默认栏目";
  T_HeadInfoGroup group;
  CReportScheme* scheme = CReportScheme::Instance();
  if (scheme && scheme->HasScheme(name)) {
    scheme->GetScheme(name, group);
  } else {
    group.m_StrName = name;
    group.m_iType = 4;
    CReportScheme::GetDefaultHeadInfo(4, group.m_aHeadInfos, group.m_iFixCol);
  }
  if (group.m_aHeadInfos.GetSize() == 0) return false;
  m_HeadInfo = group;
  return true;
}

void CIoViewReport::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBoardFrame::OnSize(nType, cx, cy);
  LayoutTitleStrip();
  LayoutTabWnd();
  StartRequestTimer();
  UpdateRowsPerPage();
}

void CIoViewReport::LayoutTitleStrip()
{
  m_RectTitle.SetRectEmpty();
  if (!GetSafeHwnd() || !m_GridCtrl.GetSafeHwnd()) return;
  if (m_BlockDesc.m_eType != EBTLogicBlock) return;
  // A configured block shows its name in a strip as high as font 0 plus 6 above the grid.
  CRect client;
  GetClientRect(&client);
  const LOGFONT* font = GetIoViewFont(ESFNormal);
  const int height = (font ? std::abs((int)font->lfHeight) : 12) + 6;
  m_RectTitle = CRect(client.left, client.top, client.right, std::min((int)client.bottom, (int)client.top + height));
  for (CWnd* child : {(CWnd*)&m_GridCtrl, (CWnd*)&m_XSBVert}) {
    CRect rc;
    child->GetWindowRect(&rc);
    ScreenToClient(&rc);
    if (rc.top < m_RectTitle.bottom) {
      rc.top = std::min((int)m_RectTitle.bottom, (int)rc.bottom);
      child->MoveWindow(rc, TRUE);
    }
  }
}

void CIoViewReport::LayoutTabWnd()
{
  if (!GetSafeHwnd() || !m_GuiTabWnd.GetSafeHwnd()) return;
  // The block's one tab is never shown: the strip lies flat at the bottom, hidden.
  CRect client;
  GetClientRect(&client);
  m_GuiTabWnd.SetStyle(KReportTabStyle);
  m_GuiTabWnd.MoveWindow(CRect(client.left, client.bottom, client.right, client.bottom), FALSE);
  m_GuiTabWnd.ShowWindow(SW_HIDE);
}

CString CIoViewReport::GetTitleStripText() const
{
  if (m_RectTitle.IsRectEmpty()) return CString();
  return CString::Formatted(GetLanguageText(L"IoViewReport_1745_0", L"%s 板块").GetString(),
                            m_BlockDesc.m_StrBlockName.GetString());
}

void CIoViewReport::OnPaint(CDC* pDC)
{
  CIoViewBoardFrame::OnPaint(pDC);
  if (!pDC || m_RectTitle.IsRectEmpty() || !IsWindowVisible()) return;
  pDC->FillSolidRect(m_RectTitle, GetIoViewColor(ESCBackground));
  CPen line(PS_SOLID, 1, GetIoViewColor(ESCGridLine));
  CPen* oldPen = pDC->SelectObject(&line);
  pDC->MoveTo(m_RectTitle.left, m_RectTitle.bottom - 2);
  pDC->LineTo(m_RectTitle.right, m_RectTitle.bottom - 2);
  pDC->SelectObject(oldPen);
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  pDC->SetTextColor(GetIoViewColor(ESCText));
  pDC->SetBkMode(TRANSPARENT);
  CRect text = m_RectTitle;
  text.OffsetRect(12, 0);
  const CString title = GetTitleStripText();
  pDC->DrawText(title, &text, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  pDC->SelectObject(oldFont);
}

// ---------------------------------------------------------------- block

bool CIoViewReport::ValidateBlockDesc(T_BlockDesc& desc)
{
  switch (desc.m_eType) {
    case EBTMarket: {
      if (desc.m_iId == -1 && !desc.m_pMarket && desc.m_StrBlockName.IsEmpty()) return false;
      CMarket* market = nullptr;
      if (desc.m_iId != -1 && m_pViewData && m_pViewData->m_MerchManager.FindMarket(desc.m_iId, market)) {
        desc.m_pMarket = market;
        desc.m_StrBlockName = market->m_StrName;
      } else if (desc.m_pMarket) {
        desc.m_iId = desc.m_pMarket->m_iMarketId;
        desc.m_StrBlockName = desc.m_pMarket->m_StrName;
      } else if (!desc.m_StrBlockName.IsEmpty() && m_pViewData &&
                 m_pViewData->m_MerchManager.FindMarketByName(desc.m_StrBlockName, market)) {
        desc.m_pMarket = market;
        desc.m_iId = market->m_iMarketId;
      } else {
        return false;
      }
      // A market without a list of its own shows its merchandise in model order.
      if (desc.m_aMerchs.GetSize() == 0 && desc.m_pMarket)
        for (const auto& merch : desc.m_pMarket->m_aMerchs) desc.m_aMerchs.Add(merch.get());
      return true;
    }
    case EBTUserBlock:
      if (desc.m_StrBlockName.IsEmpty()) return false;
      // A group named without its members (the screening dialogs after they replaced them) shows what the
      // store holds for it, not an empty list.
      if (desc.m_aMerchs.GetSize() == 0)
        if (IReportUserBlocks* blocks = GetUserBlocks()) blocks->GetBlockMerchs(desc.m_StrBlockName, desc.m_aMerchs);
      return true;
    case EBTSysBlock: return !desc.m_StrBlockName.IsEmpty();
    default: return true;
  }
}

bool CIoViewReport::SetBlock(const T_BlockDesc& descIn)
{
  T_BlockDesc desc = descIn;
  if (!ValidateBlockDesc(desc)) return false;
  if (desc.IsSameBlock(m_BlockDesc)) return false;
  m_BlockDesc = desc;
  // A new block keeps its list order until a header click asks for a sort. A configured block is sorted
  // by the field and direction of the last header click on one (the change percent, descending, in a new
  // view): the user's choice of order carries over from block to block.
  m_iSortColumn = -1;
  if (m_HeadInfo.m_aHeadInfos.GetSize() == 0) LoadDefaultScheme();
  RebuildTabs();
  // Every block shown anew is in server order: a configured block asks for it at once, the others keep their
  // list order until a header click names a column.
  m_bServerSort = 1;
  if (m_BlockDesc.m_eType == EBTLogicBlock) StartServerSort();
  RequestServerSort(true);
  return true;
}

bool CIoViewReport::SetBlockSorted(const T_BlockDesc& desc, int iSortField, BOOL bDesc)
{
  if (!SetBlock(desc)) return false;
  if (iSortField < 0) return true;
  int col = -1;
  for (int i = 0; i < m_aColumns.GetSize() && col < 0; ++i)
    if (m_aColumns[i].iField == iSortField) col = i;
  m_iSortColumn = col;
  m_reqBlockReport.m_eSortType = (E_ReportSort)iSortField;
  m_reqBlockReport.m_bDescSort = bDesc ? 1 : 0;
  StartServerSort();
  RequestServerSort(true);
  return true;
}

void CIoViewReport::SetHeadInfo(const T_HeadInfoGroup& group)
{
  m_HeadInfo = group;
  RebuildReport();
}

void CIoViewReport::RebuildTabs()
{
  if (m_GuiTabWnd.GetSafeHwnd()) {
    m_GuiTabWnd.DeleteAllTabs();
    const CString& name = m_BlockDesc.m_StrBlockName;
    m_GuiTabWnd.AddTab(name, name, name);
    m_bTabSwitching = TRUE;
    m_GuiTabWnd.SetCurtab(0);
    m_bTabSwitching = FALSE;
  }
  RebuildReport();
}

void CIoViewReport::InitColumns()
{
  m_GridCtrl.SetFixedRowCount(1);
  m_GridCtrl.SetFixedColumnCount(std::max(0, std::min(m_HeadInfo.m_iFixCol, (int)m_aColumns.GetSize())));
  m_GridCtrl.SetColumnCount(m_aColumns.GetSize());
  for (int i = 0; i < m_aColumns.GetSize(); ++i) m_GridCtrl.SetColumnWidth(i, m_aColumns[i].iWidth);
}

void CIoViewReport::RebuildReport()
{
  m_bServerSort = 0;
  KillTimer(KTimerIdReportServerSort);
  m_aColumns.RemoveAll();
  m_BlockDesc.m_iChosenColumn = -1;
  bool hasBlockField = false;
  for (int i = 0; i < m_HeadInfo.m_aHeadInfos.GetSize(); ++i) {
    const T_HeadInfo& head = m_HeadInfo.m_aHeadInfos[i];
    T_Column column;
    column.iId = head.m_eReportHeader;
    column.iWidth = head.m_iHeadWidth;
    column.StrHead = GetLanguageText(head.m_StrHeadName, head.m_StrHeadName);
    GetServerSortField(column.iId, column.iField);
    if (m_BlockDesc.m_iServerSortField != -1 && column.iField == m_BlockDesc.m_iServerSortField) hasBlockField = true;
    m_aColumns.Add(column);
  }
  int chosen = -1;
  if (m_BlockDesc.m_iServerSortField != -1 && !hasBlockField &&
      GetHeaderOfServerSortField(m_BlockDesc.m_iServerSortField, chosen)) {
    m_BlockDesc.m_iChosenColumn = chosen;
    T_Column column;
    column.iId = chosen;
    column.iField = m_BlockDesc.m_iServerSortField;
    column.iWidth = CReportScheme::GetDefaultColumnWidth(chosen);
    column.StrHead = CReportScheme::GetHeaderName(chosen);
    m_aColumns.Add(column);
  }
  // A screening result's rows are the server's answer: every rebuild asks for it again (a derived report
  // sends its screening request here).
  if (m_BlockDesc.m_eType == EBTSelectStock) RequestViewData();
  m_CellCache.Clear();
  m_mapFlash.clear();
  if (!m_GridCtrl.GetSafeHwnd()) {
    FillRows();
    return;
  }
  // The selection and the focus stay where they were when the new grid still has their row and cell (a column
  // change, a language change); only what fell outside goes back to the first data row.
  const CCellRange keptRange = m_GridCtrl.GetSelectedCellRange();
  const CCellID keptFocus = m_GridCtrl.GetFocusCell();
  m_GridCtrl.SetSortColumn(-1);
  m_GridCtrl.SetCompareFunction(GridVirtualCompare([this](int a, int b) { return CompareRows(a, b) != FALSE; }));
  InitColumns();
  m_GridCtrl.EnableGridLines(m_bShowGridLine ? 1 : 0);
  FillRows();
  m_GridCtrl.SetEditable(TRUE);
  ApplyEditableColumns();
  if (RequestServerSort(true) == 0) StartRequestTimer();
  m_GridCtrl.AutoSizeRows();
  // Every row is filled afresh, which also hands the grid to the Excel synchronisation; a view that a page
  // file is still making is filled when it is done.
  if (!IsCreatedFromXml() || IsCreateFinished()) UpdateCells(TRUE, nullptr, FALSE, nullptr);
  // A report that fills for the first time fits its columns as a font change does, but only wider: the
  // scheme's widths are the least, and the prices that come later may need more (a right-aligned number wider
  // than its column loses its leading digits: a wrong figure).
  FitUndraggedColumns(true);
  m_bFitOnFirstPrices = m_aRows.GetSize() > 0;
  if (m_GridCtrl.GetRowCount() > 1) {
    const int rows = m_GridCtrl.GetRowCount();
    const int firstRow = m_GridCtrl.GetFixedRowCount();
    const int selRow = keptRange.IsValid() && keptRange.GetMinRow() >= firstRow && keptRange.GetMinRow() < rows
                           ? keptRange.GetMinRow()
                           : firstRow;
    if (m_GridCtrl.IsValid(keptFocus))
      m_GridCtrl.SetFocusCell(keptFocus.row, keptFocus.col);
    else
      m_GridCtrl.SetFocusCell(firstRow, std::min(m_GridCtrl.GetFixedColumnCount(), m_GridCtrl.GetColumnCount() - 1));
    m_GridCtrl.SetSelectedRange(selRow, 0, selRow, m_GridCtrl.GetColumnCount() - 1, FALSE, TRUE);
  }
  m_GridCtrl.Refresh();
  StartRequestTimer();
  // The title strip comes and goes with a configured block.
  const bool strip = !m_RectTitle.IsRectEmpty();
  if (strip || m_BlockDesc.m_eType == EBTLogicBlock) {
    if (strip) LayoutBoard();
    LayoutTitleStrip();
    Invalidate();
  }
}

void CIoViewReport::FillRows()
{
  m_aRows.RemoveAll();
  for (int i = 0; i < m_BlockDesc.m_aMerchs.GetSize(); ++i)
    if (m_BlockDesc.m_aMerchs[i]) m_aRows.Add(m_BlockDesc.m_aMerchs[i]);
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const int rows = 1 + (int)m_aRows.GetSize() + (m_BlockDesc.m_eType != EBTLogicBlock ? 1 : 0);
  m_GridCtrl.SetRowCount(rows);
  m_GridCtrl.ResetVirtualOrder();
}

void CIoViewReport::SetRowsFromReply(const CArray<CMerch*, CMerch*>& aMerchs)
{
  // The later answers of a server sort move the stocks under a selection made since: it goes with its stock,
  // or the report's commands would act on another stock than the one picked (a plainly wrong result).
  const bool first = m_bSortClicked;
  const T_KeptSelection kept = first ? T_KeptSelection() : KeepSelection();
  const int k = std::min((int)aMerchs.GetSize(), (int)m_aRows.GetSize());
  for (int i = 0; i < k; ++i) m_aRows[i] = aMerchs[i];
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.ResetVirtualOrder();
  if (first)
    ClearSelectionForSort(false);
  else
    RestoreSelection(kept);
}

CIoViewReport::T_KeptSelection CIoViewReport::KeepSelection()
{
  T_KeptSelection kept;
  if (!m_GridCtrl.GetSafeHwnd()) return kept;
  const CCellRange selected = m_GridCtrl.GetSelectedCellRange();
  if (selected.IsValid() && selected.GetMaxRow() >= m_GridCtrl.GetFixedRowCount())
    kept.pMerch = GetRowMerch(selected.GetMaxRow());
  const CCellID focus = m_GridCtrl.GetFocusCell();
  kept.iFocusCol = focus.col;
  return kept;
}

void CIoViewReport::ClearSelectionForSort(bool bAwaitAnswer)
{
  // As after the grid's own sort: the rows take other places, so the keys go on from the top of the new order
  // (PageDown shows the second page), not from the row a stock moved to out of sight.
  m_bSortClicked = bAwaitAnswer;
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetFocusCell(-1, -1);
  m_GridCtrl.ResetSelectedRange();
}

void CIoViewReport::RestoreSelection(const T_KeptSelection& kept)
{
  if (!kept.pMerch || !m_GridCtrl.GetSafeHwnd()) return;
  for (int row = m_GridCtrl.GetFixedRowCount(); row < m_GridCtrl.GetRowCount(); ++row)
    if (GetRowMerch(row) == kept.pMerch) {
      const int col = kept.iFocusCol >= 0 && kept.iFocusCol < m_GridCtrl.GetColumnCount()
                          ? kept.iFocusCol
                          : std::min(m_GridCtrl.GetFixedColumnCount(), m_GridCtrl.GetColumnCount() - 1);
      m_GridCtrl.SetFocusCell(row, col);
      m_GridCtrl.SetSelectedRange(row, 0, row, m_GridCtrl.GetColumnCount() - 1, FALSE, TRUE);
      return;
    }
}

bool CIoViewReport::IsSortedLocally() const
{
  const int col = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetSortColumn() : -1;
  return !m_bServerSort && m_GridCtrl.GetAutoResort() && col >= 0 && col < m_aColumns.GetSize();
}

void CIoViewReport::SortRowsOnValues(int iCol, BOOL bAscending)
{
  if (iCol < 0 || iCol >= m_aColumns.GetSize() || m_aRows.GetSize() < 2) return;
  m_aSortValues.resize(m_aRows.GetSize());
  for (int i = 0; i < m_aRows.GetSize(); ++i) {
    m_aSortValues[i] = T_CellValue();
    GetCellValue(m_aRows[i], m_aColumns[iCol].iId, i + 1, m_aSortValues[i]);
  }
  m_GridCtrl.SortItems(nullptr, iCol, bAscending, 0, m_GridCtrl.GetFixedRowCount(), -1);
  m_aSortValues.clear();
}

void CIoViewReport::ResortRows()
{
  m_bResortPending = false;
  if (GetSafeHwnd()) KillTimer(KTimerIdReportResort);
  if (!IsSortedLocally()) return;
  const T_KeptSelection kept = KeepSelection();
  SortRowsOnValues(m_GridCtrl.GetSortColumn(), m_GridCtrl.GetSortAscending());
  RestoreSelection(kept);
  m_GridCtrl.Refresh();
  // Other rows may have come into sight: the visible rows are asked for again.
  StartRequestTimer();
}

void CIoViewReport::NoteValueChanged()
{
  if (!IsSortedLocally() || !GetSafeHwnd() || m_bResortPending) return;
  m_bResortPending = true;
  SetTimer(KTimerIdReportResort, KTimerPeriodReportResort);
}

void CIoViewReport::ReplaceRows(const CArray<CMerch*, CMerch*>& aMerchs)
{
  m_BlockDesc.m_aMerchs.RemoveAll();
  for (int i = 0; i < aMerchs.GetSize(); ++i) m_BlockDesc.m_aMerchs.Add(aMerchs[i]);
  if (!m_GridCtrl.GetSafeHwnd()) {
    FillRows();
    return;
  }
  const CCellRange selected = m_GridCtrl.GetSelectedCellRange();
  const CCellID focus = m_GridCtrl.GetFocusCell();
  const int sortColumn = m_GridCtrl.GetSortColumn();
  const BOOL ascending = m_GridCtrl.GetSortAscending();
  m_CellCache.Clear();
  m_mapFlash.clear();
  FillRows();
  // The same local sort over the new rows, on the values they have now.
  if (sortColumn >= 0) SortRowsOnValues(sortColumn, ascending);
  const int lastRow = m_GridCtrl.GetRowCount() - 1;
  if (selected.IsValid() && selected.GetMinRow() <= lastRow && selected.GetMinRow() >= 1) {
    const int maxRow = std::min(selected.GetMaxRow(), lastRow);
    m_GridCtrl.SetSelectedRange(selected.GetMinRow(), selected.GetMinCol(), maxRow, selected.GetMaxCol(), FALSE, TRUE);
    if (focus.row >= 1 && focus.row <= lastRow) m_GridCtrl.SetFocusCell(focus.row, focus.col);
  }
  UpdateCells(TRUE, nullptr, FALSE, nullptr);
  // New rows (a screening result, an edited group) fit the columns to their texts as a new block does, and
  // again once their prices come.
  FitUndraggedColumns(true);
  m_bFitOnFirstPrices = m_aRows.GetSize() > 0;
  m_GridCtrl.Refresh();
  StartRequestTimer();
}

int CIoViewReport::GetColumnId(int iCol) const
{
  return iCol >= 0 && iCol < m_aColumns.GetSize() ? m_aColumns[iCol].iId : CReportScheme::ERHCount;
}

int CIoViewReport::GetColumnSortField(int iCol) const
{
  return iCol >= 0 && iCol < m_aColumns.GetSize() ? m_aColumns[iCol].iField : -1;
}

CMerch* CIoViewReport::GetRowMerch(int iRow)
{
  if (iRow < 1) return nullptr;
  int stored = iRow;
  if (m_GridCtrl.GetSafeHwnd() && !m_GridCtrl.GetOrderedRow(iRow, &stored)) return nullptr;
  return stored >= 1 && stored <= m_aRows.GetSize() ? m_aRows[stored - 1] : nullptr;
}

// ---------------------------------------------------------------- requests

void CIoViewReport::StartRequestTimer()
{
  if (!GetSafeHwnd()) return;
  KillTimer(KTimerIdReportRequest);
  SetTimer(KTimerIdReportRequest, KTimerPeriodReportShort);
}

void CIoViewReport::StartSortTimer()
{
  if (!GetSafeHwnd()) return;
  KillTimer(KTimerIdReportSort);
  SetTimer(KTimerIdReportSort, KTimerPeriodReportShort);
}

void CIoViewReport::StartServerSort()
{
  m_bServerSort = 1;
  if (!GetSafeHwnd()) return;
  KillTimer(KTimerIdReportServerSort);
  SetTimer(KTimerIdReportServerSort, KTimerPeriodReportServerSort);
}

void CIoViewReport::StopServerSort()
{
  m_bServerSort = 0;
  m_bSortClicked = false;
  if (GetSafeHwnd()) KillTimer(KTimerIdReportServerSort);
}

void CIoViewReport::GetVisibleMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
  aMerchs.RemoveAll();
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() <= 1) return;
  int first = 1, last = m_GridCtrl.GetRowCount() - 1;
  const CCellRange range = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
  if (range.IsValid()) {
    first = std::max(first, range.GetMinRow());
    last = std::min(last, range.GetMaxRow());
  }
  for (int row = first; row <= last; ++row)
    if (CMerch* merch = GetRowMerch(row)) aMerchs.Add(merch);
}

void CIoViewReport::UpdateAttendMerchs()
{
  ClearAttendMerchs();
  if (!GetSafeHwnd() || !IsWindowVisible()) return;
  int kinds = 8 | 2;
  for (int i = 0; i < m_aColumns.GetSize(); ++i)
    if (IsFinanceColumn(m_aColumns[i].iId)) kinds |= 1;
  CArray<CMerch*, CMerch*> merchs;
  GetVisibleMerchs(merchs);
  for (int i = 0; i < merchs.GetSize(); ++i) AddAttendMerch(CSmartAttendMerch(merchs[i], kinds, 0));
}

void CIoViewReport::RequestRealtimeData()
{
  UpdateAttendMerchs();
  const CSmartAttendMerchArray& attends = GetSmartAttendMerchs();
  if (attends.GetSize() == 0) return;
  CMmiReqRealtimePrice prices;
  for (int i = 0; i < attends.GetSize(); ++i) {
    CMerch* merch = attends[i].m_pMerch;
    if (i == 0) {
      prices.m_iMarketId = merch->m_iMarketId;
      prices.m_StrCode = merch->m_StrCode;
    } else {
      prices.m_aMerchMore.Add(CMerchKey(merch->m_iMarketId, merch->m_StrCode));
    }
  }
  DoRequestViewData(prices);
  RequestPrevDayBars();
  if (m_pViewData) m_pViewData->RebuildPushRegistrations();
  for (int i = 0; i < attends.GetSize(); ++i) {
    if (!(attends[i].m_iDataServiceTypes & 1)) continue;
    CMmiReqPublicFile finance;
    finance.m_iMarketId = attends[i].m_pMerch->m_iMarketId;
    finance.m_StrCode = attends[i].m_pMerch->m_StrCode;
    finance.m_eFileType = EPFTFinance;
    if (!DoRequestViewData(finance)) break;
  }
}

int CIoViewReport::GetSortKindOfHeader(int iColumnId, bool* pFound)
{
  const int kind = iColumnId == CReportScheme::ERHShortLineSelect  ? 132
                   : iColumnId == CReportScheme::ERHMidLineSelect ? 133
                                                                   : 135;
  if (pFound) *pFound = kind != 135;
  return kind;
}

int CIoViewReport::RequestPlugInSort(bool bSend)
{
  if (!m_bServerSort) return 0;
  // The ranking of all merchandise (scope -1, as the constructor left it): the rows of whatever block is shown
  // are picked from it in its order.
  m_reqMerchSort.m_iStart = 0;
  m_reqMerchSort.m_iCount = -1;
  if (bSend) DoRequestViewData(m_reqMerchSort);
  return 1;
}

bool CIoViewReport::IsPluginPushAttended()
{
  bool found = false;
  if (m_bServerSort && m_iSortColumn >= 0 && m_iSortColumn < m_aColumns.GetSize())
    GetSortKindOfHeader(m_aColumns[m_iSortColumn].iId, &found);
  return found;
}

void CIoViewReport::OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer)
{
  const auto* ranking = dynamic_cast<const CMmiRespMerchSort*>(pAnswer);
  if (!ranking || ranking->m_ePlugInType != EPTRespMerchSort || !IsPluginPushAttended()) return;
  if (ranking->m_eSortType != m_reqMerchSort.m_eSortType || ranking->m_iStart != 0 ||
      (ranking->m_bDescSort != 0) != (m_reqMerchSort.m_bDescSort != 0))
    return;
  CArray<CMerch*, CMerch*> merchs;
  for (int i = 0; i < ranking->m_aMerchs.GetSize(); ++i)
    if (CMerch* merch = FindMerch(ranking->m_aMerchs[i].m_iMarketId, ranking->m_aMerchs[i].m_StrCode)) merchs.Add(merch);
  ApplySortReply(merchs, (int)merchs.GetSize());
}

int CIoViewReport::RequestServerSort(bool bSend)
{
  bool plugIn = false;
  if (m_iSortColumn >= 0 && m_iSortColumn < m_aColumns.GetSize())
    GetSortKindOfHeader(m_aColumns[m_iSortColumn].iId, &plugIn);
  if (plugIn) return RequestPlugInSort(bSend);
  if (!m_bServerSort) return 0;
  // 1 only when an answer will bring the rows in their new order (and ask for their prices): for any other
  // block the caller asks for the visible rows' prices itself, or a report set up anew after a reconnection
  // would wait for prices nobody asked for.
  // A market is never asked for a sorted list: its rows keep the market's own order.
  if (m_BlockDesc.m_eType != EBTLogicBlock) return 0;
  m_reqBlockReport.m_iStart = 0;
  m_reqBlockReport.m_iCount = (int)m_BlockDesc.m_aMerchs.GetSize();
  m_reqBlockReport.m_iBlockId = m_BlockDesc.m_iId;
  if (bSend) DoRequestViewData(m_reqBlockReport);
  return 1;
}

void CIoViewReport::ForceRequestViewData()
{
  if (RequestServerSort(true) == 0) StartRequestTimer();
  // A forced request is a new round of the report (a page opened or loaded, a reconnect, a merchandise
  // handed to its group): it starts again from the first columns, and a page turn keeps nothing older.
  SetHScrollPos(0);
  if (m_GridCtrl.GetSafeHwnd() && m_GridCtrl.GetScrollPos32(SB_HORZ) != 0) {
    m_GridCtrl.SetScrollPos32(SB_HORZ, 0);
    m_GridCtrl.Invalidate();
  }
}

// ---------------------------------------------------------------- sort replies

void CIoViewReport::ApplySortReply(const CArray<CMerch*, CMerch*>& aMerchs, int iCount)
{
  // Reply order first (only the block's own merchandise), then the rest in list order.
  std::map<CMerch*, bool> inBlock;
  for (int i = 0; i < m_BlockDesc.m_aMerchs.GetSize(); ++i) inBlock[m_BlockDesc.m_aMerchs[i]] = false;
  CArray<CMerch*, CMerch*> list;
  const int last = std::min((int)aMerchs.GetSize() - 1, iCount);
  for (int i = 0; i <= last; ++i) {
    auto it = inBlock.find(aMerchs[i]);
    if (it == inBlock.end() || it->second) continue;
    it->second = true;
    list.Add(aMerchs[i]);
  }
  for (int i = 0; i < m_BlockDesc.m_aMerchs.GetSize(); ++i) {
    auto it = inBlock.find(m_BlockDesc.m_aMerchs[i]);
    if (it != inBlock.end() && !it->second) {
      it->second = true;
      list.Add(m_BlockDesc.m_aMerchs[i]);
    }
  }
  SetRowsFromReply(list);
  ++m_iSortReplies;
  UpdateCells(TRUE, nullptr, FALSE, nullptr);
  RequestRealtimeData();
  StartServerSort();
}

void CIoViewReport::OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&)
{
  // The report sends no market sort, and a market's sorted list (another view's) changes nothing here.
}

void CIoViewReport::OnVDataBlockSortUpdate(int iBlockId, int iSortType, int iDesc, int iStart, int,
                                           const CArray<CMerch*, CMerch*>& aMerchs)
{
  if (m_BlockDesc.m_eType != EBTLogicBlock || !m_bServerSort) return;
  // A block the configuration no longer has (reloaded since the request went) keeps its rows.
  CBlockConfig* config = CBlockConfig::Peek();
  if (!config || !config->FindBlock(m_BlockDesc.m_iId)) return;
  if (iBlockId != m_reqBlockReport.m_iBlockId || iSortType != (int)m_reqBlockReport.m_eSortType ||
      (iDesc != 0) != (m_reqBlockReport.m_bDescSort != 0) || iStart != m_reqBlockReport.m_iStart)
    return;
  ApplySortReply(aMerchs, m_reqBlockReport.m_iCount);
}

// ---------------------------------------------------------------- header click

void CIoViewReport::OnFixedRowClick(CCellID& cell)
{
  if (!m_GridCtrl.IsValid(cell) || m_GridCtrl.GetRowCount() < 2 || cell.col >= m_aColumns.GetSize()) return;
  const int id = m_aColumns[cell.col].iId;
  const int field = m_aColumns[cell.col].iField;
  const bool nameOrCode = id == CReportScheme::ERHName || id == CReportScheme::ERHCode;
  auto setOrToggle = [&](int& desc) {
    if (cell.col == m_iSortColumn) {
      desc = desc ? 0 : 1;
    } else {
      m_iSortColumn = cell.col;
      desc = 1;
    }
  };
  const E_BlockType type = m_BlockDesc.m_eType;
  // The grid re-sorts its rows by itself (as their values change) only in a group, or after the local sort
  // below switches it on again: rows in server order stay in the order the server gave.
  m_GridCtrl.SetRowNumbering(type == EBTUserBlock ? TRUE : FALSE);
  bool plugIn = false;
  const int plugInKind = GetSortKindOfHeader(id, &plugIn);
  if (plugIn) {
    // 短线 and 中线 are the plug-in service's signals: it ranks them.
    setOrToggle(m_reqMerchSort.m_bDescSort);
    m_reqMerchSort.m_eSortType = plugInKind;
    m_GridCtrl.SetSortColumn(-1);
    ClearSelectionForSort(true);
    StartServerSort();
    RequestServerSort(true);
    m_GridCtrl.Refresh();
    return;
  }
  if (field != -1 && type == EBTMarket) {
    // A market's server-sortable column only switches the report's server-sort state: nothing is asked for and
    // the rows keep the market's order.
    m_iSortColumn = cell.col;
    m_bServerSort = 1;
    RequestServerSort(true);
    return;
  }
  if (field != -1 && type == EBTLogicBlock) {
    if (nameOrCode) {
      StopServerSort();
      m_iSortColumn = -1;
      RebuildReport();
      return;
    }
    setOrToggle(m_reqBlockReport.m_bDescSort);
    m_reqBlockReport.m_eSortType = (E_ReportSort)field;
    ClearSelectionForSort(true);
    StartServerSort();
    RequestServerSort(true);
    m_GridCtrl.Refresh();
    return;
  }
  if (type == EBTUserBlock && nameOrCode) {
    // The group's own order back is no sort: the selection stays on its stock.
    const T_KeptSelection kept = KeepSelection();
    // A click on the name or code of a group brings its own order back (the widths stay as they are).
    StopServerSort();
    m_iSortColumn = -1;
    m_GridCtrl.SetSortColumn(-1);
    m_GridCtrl.ResetVirtualOrder();
    RestoreSelection(kept);
    m_GridCtrl.Refresh();
    RequestRealtimeData();
    return;
  }
  // Local sort in the grid (the input row of a group stays last).
  StopServerSort();
  m_GridCtrl.SetCompareFunction(GridVirtualCompare([this](int a, int b) { return CompareRows(a, b) != FALSE; }));
  m_GridCtrl.SetRowNumbering(TRUE);
  m_aSortValues.resize(m_aRows.GetSize());
  for (int i = 0; i < m_aRows.GetSize(); ++i) {
    m_aSortValues[i] = T_CellValue();
    GetCellValue(m_aRows[i], id, i + 1, m_aSortValues[i]);
  }
  m_GridCtrl.CGridCtrl::OnFixedRowClick(cell, CPoint(0, 0));
  m_aSortValues.clear();
  ClearSelectionForSort(false);
  m_GridCtrl.Refresh();
  RequestRealtimeData();
}

BOOL CIoViewReport::CompareRows(int iRowA, int iRowB)
{
  // The grid's "less" of two stored rows; it applies the direction itself.
  const int count = m_aRows.GetSize();
  const bool emptyA = iRowA > count, emptyB = iRowB > count;
  if (emptyA || emptyB) {
    // The empty input row stays last whatever the direction.
    const bool ascending = m_GridCtrl.GetSortAscending() != FALSE;
    return ascending ? (emptyB && !emptyA) : (emptyA && !emptyB);
  }
  if (iRowA < 1 || iRowB < 1) return iRowA < iRowB;
  const int col = m_GridCtrl.GetSortColumn();
  if (col < 0 || col >= m_aColumns.GetSize()) return FALSE;
  // The values of the sort column, taken once per sort (see OnFixedRowClick).
  if ((int)m_aSortValues.size() == count) return CompareReportCells(m_aSortValues[iRowA - 1], m_aSortValues[iRowB - 1], FALSE);
  T_CellValue a, b;
  GetCellValue(m_aRows[iRowA - 1], m_aColumns[col].iId, iRowA, a);
  GetCellValue(m_aRows[iRowB - 1], m_aColumns[col].iId, iRowB, b);
  return CompareReportCells(a, b, FALSE);
}

// ---------------------------------------------------------------- cells

void CIoViewReport::MakeFillContext(CMerch* pMerch, int iColumnId, int iRow, T_ReportFillContext& context,
                                    T_ReportNameMark& mark)
{
  context.pFace = this;
  context.iRow = iRow;
  if (!pMerch) return;
  switch (iColumnId) {
    case CReportScheme::ERHYesterdayVolume: context.fPrevDayVolume = GetPrevDayVolume(pMerch); break;
    case CReportScheme::ERHPowerDegree:
      if (m_pViewData) context.bStrength = m_pViewData->GetRelativeStrength(pMerch, context.fStrength) != 0;
      break;
    case CReportScheme::ERHPriceNew: {
      CGmtTime now;
      context.bTradeDayOver = GetViewDataServerTime(now) && IsTradeDayClosedAt(pMerch, now);
      break;
    }
    case CReportScheme::ERHName:
      if (IReportMarkSource* marks = GetReportMarkSource(); marks && marks->GetMark(pMerch, mark)) {
        // A source that leaves the cell mark empty gets the view's mark colours.
        if (mark.cellMark.iKind == 0) MarkToCellMark(T_MarkData(mark.iType, mark.StrTip), mark.cellMark);
        context.pMark = &mark;
      }
      break;
    case 122:
      if (m_pViewData && !pMerch->m_StrText12.IsEmpty())
        m_pViewData->m_MerchManager.FindMerchByCode(pMerch->m_StrText12, context.pRelated);
      break;
    default: break;
  }
}

void CIoViewReport::GetCellValue(CMerch* pMerch, int iColumnId, int iRow, T_CellValue& item)
{
  T_ReportFillContext context;
  T_ReportNameMark mark;
  MakeFillContext(pMerch, iColumnId, iRow, context, mark);
  FillQuoteReportCell(pMerch, iColumnId, context, item);
}

void CIoViewReport::OnGetDisplayInfo(T_GridItem& item)
{
  if (item.col < 0 || item.col >= m_aColumns.GetSize()) return;
  auto* shared = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetSharedCell());
  if (shared) shared->SetMark(L"", CGridCellSys::kNoColour);
  const T_Column& column = m_aColumns[item.col];
  if (item.row == 0) {
    item.nFormat = kReportFormatRight;
    item.crFgClr = GetIoViewColor(ESCText);
    item.lParam = column.iField;
    item.strText = column.StrHead;
    return;
  }
  if (item.row > m_aRows.GetSize()) {
    if (item.col == 0) item.strText = L" ";
    return;
  }
  CMerch* merch = m_aRows[item.row - 1];
  item.lParam = (LPARAM)merch;
  const int id = column.iId;
  T_CellValue value;
  if (id == CReportScheme::ERHRowNo) {
    int position = item.row;
    m_GridCtrl.FindRowInOrder(item.row, &position);
    GetCellValue(merch, id, position, value);
  } else if (const T_CellValue* cached = m_CellCache.Find(merch, id)) {
    value = *cached;
  } else {
    GetCellValue(merch, id, item.row, value);
    m_CellCache.Update(merch, id, value);
  }
  item.strText = value.strText;
  item.nFormat = value.nFormat;
  item.crBkClr = value.crBkClr;
  item.crFgClr = value.crFgClr;
  item.mark = value.mark;
  item.nState |= value.nState;
  item.strTipText = value.strTip;
  if (shared) {
    shared->SetMark(value.strSideMark, value.crSideMark);
    if (auto* symbol = dynamic_cast<CGridCellSymbol*>(shared)) symbol->SetSignFlags(value.nSignFlags);
  }
  // A changed value flashes as the grid's cells do: its own colours at count 5, then four half-second steps in
  // reverse (the view's background colour on the update colour, readable whatever the rise or fall colour). The
  // selected row keeps its own colours.
  if (!m_mapFlash.empty() && !m_GridCtrl.IsCellSelected(item.row, item.col)) {
    auto it = m_mapFlash.find({merch, id});
    if (it != m_mapFlash.end() && it->second >= 1 && it->second <= KReportFlashCount - 1) {
      item.crBkClr = GetIoViewColor(ESCRealtimeUpdates);
      item.crFgClr = GetIoViewColor(ESCBackground);
    }
  }
}

int CIoViewReport::FindVisibleRow(CMerch* pMerch)
{
  if (!pMerch || !m_GridCtrl.GetSafeHwnd()) return -1;
  const CCellRange range = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
  for (int row = range.GetMinRow(); range.IsValid() && row <= range.GetMaxRow(); ++row)
    if (GetRowMerch(row) == pMerch) return row;
  return -1;
}

void CIoViewReport::UpdateCells(BOOL bAll, CMerch* pMerch, BOOL bFlash, const int* pChangeSet)
{
  // A collapsed pane or a split drag in progress touches no cell: the grid stays locked, and the first fill
  // after it unlocks and refills every row before going on.
  if (IsHideInCollapsedPane()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (IsParentInSplitDrag()) {
    LockRedraw();
    return;
  }
  if (!m_GridCtrl.GetSafeHwnd() || m_aColumns.GetSize() == 0) return;
  if (bAll) {
    // Cells are filled as the grid paints them: forget every stored cell (column 123 keeps what it showed).
    m_CellCache.Clear();
    StoreSampleTextExtent();
    m_GridCtrl.Refresh();
    SetTimer(KTimerIdReportExcelSync, KTimerPeriodReportExcelSync);
    return;
  }
  if (!pMerch) return;
  const int row = FindVisibleRow(pMerch);
  if (row < 0) {
    // Off screen: forget the row's cells, they are computed again when it shows.
    for (int col = 0; col < m_aColumns.GetSize(); ++col) m_CellCache.Erase(pMerch, m_aColumns[col].iId);
    StoreSampleTextExtent();
    return;
  }
  const bool futuresLike = IsFuturesLikeType(GetMerchKind(pMerch));
  const CCellRange visible = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
  for (int col = 0; col < m_aColumns.GetSize(); ++col) {
    const int id = m_aColumns[col].iId;
    if (id == CReportScheme::ERHRowNo || id == 123) continue;
    if (pChangeSet && !IsColumnChanged(id, futuresLike, pChangeSet)) continue;
    if (col >= m_GridCtrl.GetFixedColumnCount() && (col < visible.GetMinCol() || col > visible.GetMaxCol())) {
      m_CellCache.Erase(pMerch, id);
      continue;
    }
    T_CellValue value;
    GetCellValue(pMerch, id, row, value);
    const T_CellValue* old = m_CellCache.Find(pMerch, id);
    const bool textChanged = old && old->strText != value.strText;
    // The prices (columns 3 to 9) flash when their text changed. (The cache entry is overwritten by the update
    // below.)
    const bool flash = bFlash && textChanged && id >= 3 && id <= 9;
    if (m_CellCache.Update(pMerch, id, value) || textChanged) {
      if (flash) m_mapFlash[{pMerch, id}] = KReportFlashCount;
      m_GridCtrl.QueueRedrawCell(row, col);
    }
  }
  StoreSampleTextExtent();
  if (!m_mapFlash.empty()) SetTimer(KTimerIdReportFlash, KTimerPeriodReportFlash);
}

void CIoViewReport::StoreSampleTextExtent()
{
  // Every fill ends with the extent of font 0's sample; the fill runs for each pushed price, so the sample is
  // measured again only when the font differs from the one it was last measured in.
  const LOGFONT* font = GetIoViewFont(0);
  if (!font) {
    m_sizeSampleText = CSize(0, 0);
    m_bSampleTextMeasured = false;
    return;
  }
  if (m_bSampleTextMeasured && SameLogFont(*font, m_SampleTextFont)) return;
  m_sizeSampleText = m_GridCtrl.GetFontSampleExtent(font, FALSE);
  m_SampleTextFont = *font;
  m_bSampleTextMeasured = true;
}

bool CIoViewReport::IsCellFlashing(CMerch* pMerch, int iColumnId) const { return m_mapFlash.count({pMerch, iColumnId}) > 0; }

int CIoViewReport::GetFlashCount(CMerch* pMerch, int iColumnId) const
{
  auto it = m_mapFlash.find({pMerch, iColumnId});
  return it == m_mapFlash.end() ? 0 : it->second;
}

void CIoViewReport::ExpireFlashes(bool bAll)
{
  for (auto it = m_mapFlash.begin(); it != m_mapFlash.end();) {
    const int count = bAll ? 0 : it->second - 1;
    const int row = FindVisibleRow(it->first.first);
    if (row >= 0)
      for (int col = 0; col < m_aColumns.GetSize(); ++col)
        if (m_aColumns[col].iId == it->first.second) m_GridCtrl.QueueRedrawCell(row, col);
    if (count <= 0) {
      it = m_mapFlash.erase(it);
    } else {
      it->second = count;
      ++it;
    }
  }
  if (m_mapFlash.empty() && GetSafeHwnd()) KillTimer(KTimerIdReportFlash);
}

void CIoViewReport::RefreshLatestPriceColumn()
{
  // The column where the latest price was last filled, when it still shows the latest price.
  m_iLatestPriceCol = -1;
  for (int col = 0; col < m_aColumns.GetSize() && m_iLatestPriceCol < 0; ++col)
    if (m_aColumns[col].iId == CReportScheme::ERHPriceNew) m_iLatestPriceCol = col;
  if (m_iLatestPriceCol < 0 || !m_GridCtrl.GetSafeHwnd()) return;
  const CCellRange range = m_GridCtrl.GetVisibleCellRange(nullptr, FALSE, TRUE);
  for (int row = range.GetMinRow(); range.IsValid() && row <= range.GetMaxRow(); ++row) {
    CMerch* merch = GetRowMerch(row);
    if (!merch) continue;
    // The text and value again without flashing; the side mark becomes "S" once the trading day is over and
    // stays as it was otherwise.
    T_CellValue value;
    GetCellValue(merch, CReportScheme::ERHPriceNew, row, value);
    if (const T_CellValue* old = m_CellCache.Find(merch, CReportScheme::ERHPriceNew); old && value.strSideMark != L"S") {
      value.strSideMark = old->strSideMark;
      value.iSideClrKey = old->iSideClrKey;
      value.crSideMark = old->crSideMark;
    }
    m_CellCache.Update(merch, CReportScheme::ERHPriceNew, value);
    m_GridCtrl.QueueRedrawCell(row, m_iLatestPriceCol);
  }
}

void CIoViewReport::ResetBoardCells()
{
  m_CellCache.Clear();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

// ---------------------------------------------------------------- notices

void CIoViewReport::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  UpdateCells(FALSE, pMerch, TRUE, nullptr);
  NoteValueChanged();
  if (m_bFitOnFirstPrices && m_GridCtrl.GetSafeHwnd()) {
    // The first answer brings the prices of many rows one by one: they are fitted together, once.
    m_bFitOnFirstPrices = false;
    SetTimer(KTimerIdReportFitColumns, KTimerPeriodReportFitColumns);
  }
}

void CIoViewReport::OnVDataRealtimePriceDetailUpdate(CMerch* pMerch, const CRealtimePrice* pDetail)
{
  if (!pMerch || !pDetail) return;
  UpdateCells(FALSE, pMerch, TRUE, pDetail->m_aiExtra);
  NoteValueChanged();
}

void CIoViewReport::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  if (iFileKind != 1) return;
  UpdateCells(FALSE, pMerch, FALSE, nullptr);
  NoteValueChanged();
}

void CIoViewReport::OnVDataMerchKLineUpdate(CMerch* pMerch)
{
  if (!pMerch) return;
  int index = -1;
  CMerchKLineNode* node = nullptr;
  if (!pMerch->FindMerchKLineNode(EKTBDay, index, node) || !node || node->m_aKLines.GetSize() == 0) return;
  // Today's day bar starts at 00:00 of the server's date: both are on the market's clock.
  CGmtTime dayStart;
  if (m_pViewData) {
    dayStart = m_pViewData->GetServerTime();
    TruncateToDay(dayStart);
  }
  int at = node->m_aKLines.GetSize();
  for (int i = 0; i < node->m_aKLines.GetSize(); ++i)
    if (node->m_aKLines[i].m_TimeCurrent.GetTime() >= dayStart.GetTime()) {
      at = i;
      break;
    }
  if (at < 1) return;
  m_mapPrevDayVolume[pMerch->m_StrCode] = node->m_aKLines[at - 1].m_fVolume;
  UpdateCells(FALSE, pMerch, TRUE, nullptr);
  NoteValueChanged();
}

float CIoViewReport::GetPrevDayVolume(CMerch* pMerch) const
{
  if (!pMerch) return 0;
  auto it = m_mapPrevDayVolume.find(pMerch->m_StrCode);
  return it == m_mapPrevDayVolume.end() ? 0 : it->second;
}

void CIoViewReport::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (!pMerch) return;
  SelectMerchRow(pMerch);
  if (pMerch != m_pMerchXml) SetMerchXml(iMarketId, StrMerchCode, pMerch);
}

void CIoViewReport::OnSchemeChanged(int iReportType, const CString& StrName)
{
  if (iReportType != m_HeadInfo.m_iType || StrName != m_HeadInfo.m_StrName) return;
  CReportScheme* scheme = CReportScheme::Instance();
  if (!scheme || !scheme->HasScheme(StrName)) return;
  T_HeadInfoGroup group;
  scheme->GetScheme(StrName, group);
  m_HeadInfo = group;
  RebuildReport();
}

bool CIoViewReport::OnLanguageChanged()
{
  RebuildReport();
  return true;
}

void CIoViewReport::OnTimer(UINT_PTR nIDEvent)
{
  switch (nIDEvent) {
    case KTimerIdReportServerSort:
      KillTimer(KTimerIdReportSort);
      RequestServerSort(true);
      return;
    case KTimerIdReportRequest:
      KillTimer(KTimerIdReportRequest);
      RequestRealtimeData();
      return;
    case KTimerIdReportSort:
      KillTimer(KTimerIdReportSort);
      RequestServerSort(true);
      return;
    case KTimerIdReportExcelSync:
      KillTimer(KTimerIdReportExcelSync);
      SyncGridToExcel(&m_GridCtrl, m_BlockDesc.m_StrBlockName);
      return;
    case KTimerIdReportLatestPrice: RefreshLatestPriceColumn(); return;
    case KTimerIdReportFlash: ExpireFlashes(false); return;
    case KTimerIdReportResort: ResortRows(); return;
    case KTimerIdReportFitColumns:
      KillTimer(KTimerIdReportFitColumns);
      FitUndraggedColumns(true);
      m_GridCtrl.ResetScrollBars();
      m_GridCtrl.Refresh();
      return;
    case KTimerIdReportAutoPage: {
      if (--m_iAutoPageCountdown < 1) {
        m_iAutoPageCountdown = m_iAutoPagePeriod;
        ScrollPage(-1);
      }
      int period = 8;
      if (!GetAutoPageSettings(period))
        StopAutoPage();
      else if (period != m_iAutoPagePeriod)
        StartAutoPage(false);
      return;
    }
    default: break;
  }
  CIoViewBoardFrame::OnTimer(nIDEvent);
}

// ---------------------------------------------------------------- navigation

// ---------------------------------------------------------------- XML

CString CIoViewReport::MakeBlockXml(const T_BlockDesc& desc)
{
  CString text;
  text.Format(L"<%s %s=\"%s\">\n", L"block", L"blockname", EscapeXmlText(desc.m_StrBlockName).GetString());
  for (int i = 0; i < desc.m_aMerchs.GetSize(); ++i) {
    CMerch* merch = desc.m_aMerchs[i];
    if (!merch) continue;
    text.AppendFormat(L"<%s %s=\"%d\" %s=\"%s\" />\n", L"merch", L"market", merch->m_iMarketId, L"code",
                      EscapeXmlText(merch->m_StrCode).GetString());
  }
  text += L"</block>\n";
  return text;
}

CString CIoViewReport::ToXml()
{
  // Widths come from the grid; an appended sort column is not part of the set.
  T_HeadInfoGroup group = m_HeadInfo;
  if (m_GridCtrl.GetSafeHwnd())
    for (int i = 0; i < group.m_aHeadInfos.GetSize() && i < m_GridCtrl.GetColumnCount(); ++i) {
      const int width = m_GridCtrl.GetColumnWidth(i);
      if (width > 0) group.m_aHeadInfos[i].m_iHeadWidth = width;
    }
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%d\" %s=\"%d\" %s=\"%s\" %s=\"%d\" ", L"IoView", L"IoViewType",
              EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), L"SHOWGRIDLINE", m_bShowGridLine,
              L"ISESCREPORT", 0, L"ESCBLOCK", L"", L"tabClassId", m_iTabClassId);
  text += SaveColorsToXml();
  text += SaveFontsToXml();
  text += L">\n";
  text += GetExtraXml();
  if (group.m_aHeadInfos.GetSize() > 0) text += group.ToXml();
  // The block goes out for a group alone: it always reads back as a group, so a market or system block would
  // come back as a group that bears its name, other stocks than the ones saved (a wrong result).
  if (m_BlockDesc.m_eType == EBTUserBlock) text += MakeBlockXml(m_BlockDesc);
  text += L"</IoView>\n";
  return text;
}

BOOL CIoViewReport::ReadExtraXml(TiXmlElement*) { return TRUE; }

CString CIoViewReport::GetExtraXml() { return CString(); }

CString CIoViewReport::GetDefaultXML()
{
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n", L"IoView", L"IoViewType",
              EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), L"MerchCode", L"", L"MakretId", L"-1");
  text += L"</IoView>\n";
  return text;
}

BOOL CIoViewReport::FromXml(TiXmlElement* pElement)
{
  if (!pElement || std::strcmp(pElement->Value(), GetXmlElmValue()) != 0) return FALSE;
  const char* type = pElement->Attribute(GetXmlAttrIoViewType());
  const CString own = CIoViewManager::GetIoViewString(this);
  if (!type || own.IsEmpty() || CString(type) != own) return FALSE;

  T_HeadInfoGroup group;
  const TiXmlElement* head = pElement->FirstChildElement("HeadInfo");
  if (head && group.FromXml(head) && group.m_aHeadInfos.GetSize() > 0)
    m_HeadInfo = group;
  else
    LoadDefaultScheme();
  if (const char* grid = pElement->Attribute("SHOWGRIDLINE")) m_bShowGridLine = std::atoi(grid) != 0 ? 1 : 0;
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  ReadExtraXml(pElement);
  if (const char* tab = pElement->Attribute("tabClassId")) {
    const int classId = std::atoi(tab);
    if (classId != m_iTabClassId || m_arrTabs.empty()) {
      m_iTabClassId = classId;
      LoadTabClass();
    }
  }

  if (const TiXmlElement* block = pElement->FirstChildElement("block")) {
    T_BlockDesc desc;
    if (ReadUtf8Attribute(block, "blockname", desc.m_StrBlockName)) {
      desc.m_eType = EBTUserBlock;
      for (const TiXmlElement* m = block->FirstChildElement("merch"); m; m = m->NextSiblingElement("merch")) {
        int market = 0;
        CString code;
        if (m->QueryIntAttribute("market", &market) != TIXML_SUCCESS || !ReadUtf8Attribute(m, "code", code)) continue;
        if (CMerch* merch = FindMerch(market, code)) desc.m_aMerchs.Add(merch);
      }
      // A group the store no longer has loads as no block (until the store exists the saved list stands).
      if (g_pUserBlocks && !FindSavedUserGroup(*g_pUserBlocks, desc.m_StrBlockName)) desc = T_BlockDesc();
      m_BlockDesc = desc;
    }
  }
  RebuildTabs();
  SetReportColours();
  return TRUE;
}

// ---------------------------------------------------------------- keys, commands and paging

BOOL CIoViewReport::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_KEYDOWN) {
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    IKeyboardWizard* wizard = frame ? frame->GetKeyboardWizard() : nullptr;
    switch (pMsg->wParam) {
      case VK_DELETE: {
        // Only a user group loses the row; elsewhere the key still stops here.
        const IKeyRoutingSwitch* routing = GetKeyRoutingSwitch();
        if (m_BlockDesc.m_eType == EBTUserBlock && (!routing || routing->IsKeyRoutingOn())) DeleteSelectedRow();
        return TRUE;
      }
      case VK_UP:
      case VK_DOWN:
        if (wizard) {
          wizard->MoveSelection(pMsg->wParam == VK_UP ? TRUE : FALSE);
          return TRUE;
        }
        if (GetKeyState(VK_SHIFT) & 0x8000) {
          MoveSelectedRow(pMsg->wParam == VK_UP);
          return TRUE;
        }
        break;
      case VK_ESCAPE: CloseKeyboardWizard(); break;
      case VK_RETURN:
        if (CWnd* wnd = wizard ? wizard->GetWizardWnd() : nullptr; wnd && wnd->GetSafeHwnd()) {
          wnd->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
          return TRUE;
        }
        break;
      case KReportKeyMinus:
        PostMessage(WM_COMMAND, KReportCmdToggleAutoPage, 0);
        return TRUE;
      case VK_PRIOR: return FALSE;  // the grid pages itself
      case VK_NEXT:
        if (pMsg->hwnd != m_GridCtrl.GetSafeHwnd()) return FALSE;
        PageDownRows(*pMsg);
        return TRUE;
      default: break;
    }
  }
  return CIoViewBoardFrame::PreTranslateMessage(pMsg);
}

bool CIoViewReport::SelectEdgeRow(bool bLast)
{
  if (!m_GridCtrl.GetSafeHwnd()) return false;
  const CCellID focus = m_GridCtrl.GetFocusCell();
  if (m_GridCtrl.IsValid(focus))
    if (CGridCellBase* cell = m_GridCtrl.GetCell(focus.row, focus.col); cell && cell->IsEditing()) return false;
  // The instrument rows: the input row of a group is not one.
  const int first = m_GridCtrl.GetFixedRowCount();
  const int last = first + (int)m_aRows.GetSize() - 1;
  if (last < first) return true;
  const int row = bLast ? last : first;
  const int col = focus.col >= m_GridCtrl.GetFixedColumnCount() && focus.col < m_GridCtrl.GetColumnCount()
                      ? focus.col
                      : std::min(m_GridCtrl.GetFixedColumnCount(), m_GridCtrl.GetColumnCount() - 1);
  m_GridCtrl.SetFocusCell(row, col);
  m_GridCtrl.SetSelectedRange(row, 0, row, m_GridCtrl.GetColumnCount() - 1, FALSE, TRUE);
  m_GridCtrl.EnsureCellVisible(row, col);
  m_GridCtrl.Refresh();
  StartRequestTimer();
  return true;
}

void CIoViewReport::PageDownRows(const MSG& msg)
{
  const int before = m_GridCtrl.GetScrollPos32(SB_VERT);
  m_GridCtrl.SendMessage(WM_KEYDOWN, msg.wParam, msg.lParam);
  const int first = m_GridCtrl.GetFixedRowCount();
  const int last = first + (int)m_aRows.GetSize() - 1;
  if (last < first) return;
  bool scrolledBack = false;
  // The grid may scroll past its last page, down to its last row alone on top and nothing under it: the key
  // stops at the last page shown whole (a position the user scrolled past it with the bar stays).
  const int now = m_GridCtrl.GetScrollPos32(SB_VERT);
  const int lastPage = m_GridCtrl.LastPageTop();
  if (now > before && now > lastPage) {
    m_GridCtrl.SetScrollPos32(SB_VERT, std::max(before, lastPage));
    scrolledBack = true;
  }
  if (m_GridCtrl.GetFocusCell().row > last) {
    SelectEdgeRow(true);  // brings the row into sight and asks for the rows shown
  } else if (scrolledBack) {
    m_GridCtrl.Invalidate();
    StartRequestTimer();
  }
}

BOOL CIoViewReport::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD((DWORD)wParam);
  if (id == KReportCmdToggleAutoPage) {
    if (IsAutoPaging())
      StopAutoPage();
    else
      StartAutoPage(true);
    return TRUE;
  }
  if (id == KReportCmdFollowAutoPage) {
    int period = 8;
    const bool enabled = GetAutoPageSettings(period) != 0;
    if (enabled && !IsAutoPaging())
      StartAutoPage(false);
    else if (!enabled && IsAutoPaging())
      StopAutoPage();
    return TRUE;
  }
  if (OnBlockCommand(id)) return TRUE;
  return CIoViewBoardFrame::OnCommand(wParam, lParam);
}

int CIoViewReport::GetAutoPageSettings(int& iPeriod)
{
  if (!g_autoPage.bLoaded) {
    g_autoPage.bLoaded = true;
    if (CEtcConfig* config = CEtcConfig::Instance()) {
      CString value;
      if (config->GetValue(L"IoViewReport", L"autoCyclePage", L"0", value)) g_autoPage.iEnabled = (int)std::wcstol(value.GetString(), nullptr, 10);
      if (config->GetValue(L"IoViewReport", L"autoPagePeriod", L"8", value)) g_autoPage.iPeriod = (int)std::wcstol(value.GetString(), nullptr, 10);
    }
    if (g_autoPage.iPeriod < 1) g_autoPage.iPeriod = 8;
  }
  iPeriod = g_autoPage.iPeriod;
  return g_autoPage.iEnabled;
}

void CIoViewReport::SetAutoPageSettings(int iEnabled, int iPeriod)
{
  int period = 8;
  const int enabled = GetAutoPageSettings(period);
  CEtcConfig* config = CEtcConfig::Instance();
  CString text;
  if (enabled != iEnabled) {
    g_autoPage.iEnabled = iEnabled;
    text.Format(L"%d", iEnabled);
    if (config) config->SetValue(L"IoViewReport", L"autoCyclePage", text);
  }
  if (iPeriod >= 1 && period != iPeriod) {
    g_autoPage.iPeriod = iPeriod;
    text.Format(L"%d", iPeriod);
    if (config) config->SetValue(L"IoViewReport", L"autoPagePeriod", text);
  }
}

void CIoViewReport::ResetAutoPageSettings() { g_autoPage = T_AutoPageSettings(); }

void CIoViewReport::StartAutoPage(bool bAsk)
{
  if (m_BlockDesc.m_eType == EBTLogicBlock) return;
  int period = 8;
  if (bAsk) {
    const CString text = GetLanguageText(L"IoViewReport_8950_0", L"是否启用自动翻页？");
    const CString caption = GetLanguageText(L"IoViewReport_8950_1", L"提示");
    if (MessageBox(text, caption, MB_YESNO | MB_ICONQUESTION) != IDYES) {
      StopAutoPage();
      return;
    }
    // A confirmed start turns the shared setting on: the next tick reads it, and paging the user has just
    // switched on would stop a second later (a command that fails while it seemed to work).
    GetAutoPageSettings(period);
    SetAutoPageSettings(1, period);
  }
  GetAutoPageSettings(period);
  m_iAutoPagePeriod = period;
  m_iAutoPageCountdown = period;
  if (GetSafeHwnd()) {
    KillTimer(KTimerIdReportAutoPage);
    SetTimer(KTimerIdReportAutoPage, KTimerPeriodReportAutoPage);
  }
}

void CIoViewReport::StopAutoPage()
{
  m_iAutoPagePeriod = INT_MAX;
  m_iAutoPageCountdown = 0;
  if (GetSafeHwnd()) KillTimer(KTimerIdReportAutoPage);
}

void CIoViewReport::ScrollPage(short iDelta)
{
  if (iDelta >= 0 || !m_GridCtrl.GetSafeHwnd()) return;
  const int n = m_aRows.GetSize();
  if (n == 0) return;
  // A page is the rows shown whole; in a report narrower than its columns, scrolled right, no column shows whole
  // and the range has no columns, but its rows still make the page.
  const CCellRange range = m_GridCtrl.GetVisibleCellRange(nullptr, TRUE, FALSE);
  if (range.GetMinRow() < 0 || range.GetMinCol() < 0) return;
  const int s = std::max(0, range.GetMinRow() - 1);
  const int v = std::max(1, range.GetMaxRow() - range.GetMinRow() + 1);
  const int p = v;
  const int e = s + v - 1;
  const int col = std::max(m_GridCtrl.GetFixedColumnCount(), range.GetMinCol());
  const CCellID focus = m_GridCtrl.GetFocusCell();
  const int horizontal = m_GridCtrl.GetScrollPos32(SB_HORZ);
  int first = m_iPageFirstRow, last = m_iPageLastRow;
  if (e < n - 1) {
    first = e + 1;
    last = std::min(e + p, n - 1);
    m_GridCtrl.ScrollCellToTopLeft(first + 1, col);
  } else if (s > 0) {
    first = 0;
    last = std::min(p - 1, n - 1);
    m_GridCtrl.ScrollCellToTopLeft(1, col);
  } else {
    m_GridCtrl.EnsureCellVisible(m_GridCtrl.GetRowCount() - 1, col);
    return;
  }
  if (first == m_iPageFirstRow && last == m_iPageLastRow) return;
  SetPageRange(first, last);
  SetHScrollPos(horizontal);
  // Turning a page moves down the rows only: the columns the user scrolled to stay in view.
  if (m_GridCtrl.GetScrollPos32(SB_HORZ) != horizontal) {
    m_GridCtrl.SetScrollPos32(SB_HORZ, horizontal);
    m_GridCtrl.Invalidate();
  }
  // Connected, the sort timer's request brings the new page's rows; refilling now would show the previous
  // order under the new page for a moment.
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  const bool refill = !m_bServerSort || !frame || !(frame->GetConnectSwitches() & 1);
  if (m_bServerSort) StartSortTimer();
  if (refill) {
    UpdateCells(TRUE, nullptr, FALSE, nullptr);
    StartRequestTimer();
  }
  const CCellRange selected = m_GridCtrl.GetSelectedCellRange();
  if (selected.IsValid() && !m_GridCtrl.GetCell(selected.GetMinRow(), std::max(0, selected.GetMinCol()))) {
    m_GridCtrl.SetFocusCell(focus);
    m_GridCtrl.SetSelectedRange(1, 0, 1, m_GridCtrl.GetColumnCount() - 1, FALSE, TRUE);
  }
}
