/*
 * Keeps a time-ordered list of large trades and shows those of the chosen tab in a grid, newest at
 * the bottom. Requests go out from the start message, timers, tab changes and block notices;
 * answers return through OnVDataPluginPushUpdate, which feeds InsertTrade. A requested batch
 * rebuilds the grid with FillGrid, while pushed trades add single rows and are then trimmed. Each
 * row stores the address of its list record as item data, so a row must be removed or refilled
 * before its record is freed. Tab positions are fixed meanings shared by the request, filter and
 * language code.
 */
#include "ioview/tradeflow/IoViewMainTimeSale.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "model/GmtTime.h"
#include "model/Merch.h"
#include "model/MmiCommPlugIn.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Messages.h"

IMPLEMENT_DYNCREATE(CIoViewMainTimeSale, CIoViewBase)

namespace {

constexpr UINT kMainTimeSaleLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr int kUserCollectionId = -200;

// Can give null while no block configuration is there, so callers test the result.
CBlockConfig* MainTimeSaleConfig() { return CBlockConfig::Peek(); }

// Whether a block's kind is a market list that a view attends by market.
bool IsMarketListType(int type) { return type == 0 || type == 1 || type == 10000 || type == 10001; }

}  // namespace

CIoViewMainTimeSale::CIoViewMainTimeSale()
{
  AddMessageHandler(UM_MainTimeSaleStart, &CIoViewMainTimeSale::OnStartMessage);
}

// The listener base leaves the block configuration; the trades go with the list.
CIoViewMainTimeSale::~CIoViewMainTimeSale() = default;

// ---- creation and layout -----------------------------------------------------------------------------------

int CIoViewMainTimeSale::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // The view data is set before the base creation step, so that step already finds it in place.
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);

  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), 10203);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), 10204);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.SetScrollRange(0, 10, TRUE);

  m_GridCtrl.Create(CRect(0, 0, 0, 0), this, KGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_GridCtrl.SetTextColor(CLR_DEFAULT);
  m_GridCtrl.SetFixedTextColor(CLR_DEFAULT);
  m_GridCtrl.SetTextBkColor(CLR_DEFAULT);
  m_GridCtrl.SetGridBkColor(CLR_DEFAULT);
  m_GridCtrl.SetFixedBkColor(CLR_DEFAULT);
  m_GridCtrl.SetDefCellWidth(50);
  m_GridCtrl.SetChangedCellTimer(0);
  m_GridCtrl.GetDefaultCell(FALSE, FALSE)->SetTextClr(CLR_DEFAULT);
  m_GridCtrl.GetDefaultCell(FALSE, FALSE)->SetBackClr(CLR_DEFAULT);
  // The four combinations cover plain cells, fixed rows, fixed columns and their corner, so all
  // share one alignment and font.
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE})
    {
      m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFormat(kMainTimeSaleLeft);
      m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(ESFNormal));
    }
  m_XSBVert.SetOwner(&m_GridCtrl);
  m_XSBHorz.SetOwner(&m_GridCtrl);
  m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
  m_GridCtrl.EnableGridLines(0);
  m_GridCtrl.SetSingleRowSelection(TRUE);
  m_GridCtrl.SetListMode(TRUE);
  m_GridCtrl.SetColumnCount(4);
  m_XSBVert.SetBkColor(GetIoViewColor(ESCBackground));
  m_XSBHorz.SetBkColor(GetIoViewColor(ESCBackground));

  CWnd* parent = GetParent();
  // Decided before BuildTabs, which leaves out the float tab when the parent is a popup window.
  m_bFloating = parent && (parent->GetStyle() & WS_POPUP) ? TRUE : FALSE;
  BuildTabs();
  m_iCurTab = 0;
  // Needs the tabs from BuildTabs, and comes before the start message is handled, because the
  // first requests send these block ids.
  UpdateTabBlockIds();
  // Posted, not called, so the first requests go out from the message loop after creation has
  // finished.
  PostMessage(UM_MainTimeSaleStart, 0, 0);
  SetTimer(KTimerIdPush, KTimerPeriodPush, nullptr);
  SetTimer(KTimerIdMarketRequest, KTimerPeriodMarketRequest, nullptr);
  if (CBlockConfig* config = CBlockConfig::Instance()) config->AddListener(this);
  return 0;
}

// Makes the tabs in the order other methods rely on: 0 all trades, 1 the 300 block, 2 the user's
// own blocks, 3 the merchandise of the open views, and 4 the float command when docked. Inserting
// a tab in between would shift the meaning of m_iCurTab and of a saved CurTab.
void CIoViewMainTimeSale::BuildTabs()
{
  CLanguage* language = CLanguage::Instance();
  m_aTabs.RemoveAll();
  const int user = CBlockConfig::GetUserBlockId();
  // One record is reused for all tabs, so a field keeps its value until it is set again: the first
  // three share the user block id, and the float tab inherits the flag of the one before it.
  T_TabBtn tab;
  tab.m_StrText = language->GetText(L"IoViewMainTimeSale_341_0", L"所有");
  tab.m_iBlockId = user;
  m_aTabs.Add(tab);
  tab.m_StrText = L"300";
  m_aTabs.Add(tab);
  tab.m_StrText = language->GetText(L"IoViewMainTimeSale_349_0", L"自选");
  m_aTabs.Add(tab);
  tab.m_StrText = language->GetText(L"IoViewMainTimeSale_353_0", L"当前");
  tab.m_iBlockId = -4;
  tab.m_iFlag = 1;
  m_aTabs.Add(tab);
  if (!m_bFloating)
  {
    tab.m_StrText = language->GetText(L"IoViewMainTimeSale_360_0", L"浮出");
    tab.m_iBlockId = KFloatBlockId;
    m_aTabs.Add(tab);
  }
}

void CIoViewMainTimeSale::UpdateTabBlockIds()
{
  if (m_aTabs.GetSize() < 3) return;
  // Tab 0 stands for the whole market and needs no configuration, so it is set before the
  // configuration is looked up.
  m_aTabs[0].m_iBlockId = -1;
  CBlockConfig* config = MainTimeSaleConfig();
  if (!config) return;
  CArray<CBlockLikeMarket*> blocks;
  config->FindBlocksByName(L"沪深300", blocks);
  // When the block or the collection is not found, the tab keeps the id it had.
  if (!blocks.IsEmpty() && blocks[0]) m_aTabs[1].m_iBlockId = blocks[0]->m_blockInfo.m_iBlockId;
  if (config->FindCollection(kUserCollectionId)) m_aTabs[2].m_iBlockId = kUserCollectionId;
}

void CIoViewMainTimeSale::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// Stacks the tab bar over the grid. The bar is the sample text's height plus 8, and each tab is
// its width plus 10: a 24 x 14 sample gives a bar 22 high with tabs 34 wide. Tabs share one width
// whatever their caption.
void CIoViewMainTimeSale::RecalcLayout()
{
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  const CSize sample = dc.GetTextExtent(CLanguage::Instance()->GetText(L"IoViewMainTimeSale_764_0", L"行高"));
  dc.SelectObject(old);
  m_rectTabBar = client;
  // The bar stops at the client's bottom, so a very low view does not give the grid a top below
  // its own bottom edge.
  m_rectTabBar.bottom = std::min(client.bottom, client.top + sample.cy + 8);
  int left = m_rectTabBar.left;
  for (INT_PTR i = 0; i < m_aTabs.GetSize(); ++i)
  {
    m_aTabs[i].m_rect = CRect(left, m_rectTabBar.top, left + sample.cx + 10, m_rectTabBar.bottom);
    left = m_aTabs[i].m_rect.right;
  }
  if (m_GridCtrl.GetSafeHwnd())
  {
    m_GridCtrl.MoveWindow(CRect(client.left, m_rectTabBar.bottom, client.right, client.bottom));
    SetColumnWidths();
    if (m_GridCtrl.GetRowCount() > 0) ScrollLastRowIntoView();
    m_GridCtrl.Refresh();
  }
  Invalidate(FALSE);
}

// Gives the first three columns the larger of their minimum and the widest text seen, and the rest
// to the last column. In a grid 300 wide with no wider text they take 40, 55 and 55, leaving 150;
// a name 70 wide cuts that to 135. With nothing left over, the last column keeps its former width.
void CIoViewMainTimeSale::SetColumnWidths()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  CRect client;
  m_GridCtrl.GetClientRect(&client);
  static const int kWidths[3] = {40, 55, 55};
  int used = 0;
  for (int c = 0; c < 3; ++c) {
    const int width = std::max(kWidths[c], m_aiTextWidths[c]);
    m_GridCtrl.SetColumnWidth(c, width);
    used += width;
  }
  const int rest = client.Width() - used;
  if (rest > 0) m_GridCtrl.SetColumnWidth(3, rest);
}

void CIoViewMainTimeSale::ScrollLastRowIntoView()
{
  const int last = m_GridCtrl.GetRowCount() - 1;
  // With no data rows there is nothing to scroll to.
  if (last < m_GridCtrl.GetFixedRowCount()) return;
  // From the top: a grid scrolled while it was lower (the floating window fills before it is sized) would
  // otherwise keep the newest row alone at its top once taller.
  m_GridCtrl.EnsureVisible(0, 0);
  // The last column is brought in first and column 0 after it, so the view ends at the left edge
  // on the newest row.
  m_GridCtrl.EnsureVisible(last, m_GridCtrl.GetColumnCount() - 1);
  m_GridCtrl.EnsureVisible(last, 0);
}

// ---- timers and messages -----------------------------------------------------------------------------------

LRESULT CIoViewMainTimeSale::OnStartMessage(WPARAM, LPARAM)
{
  // Runs once creation is over. The tab request does nothing for tabs 0 and 1, which the market
  // request already covers.
  RequestMarketTrades();
  RequestTabTrades();
  return 0;
}

void CIoViewMainTimeSale::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdMarketRequest)
  {
    // The market request repeats until 100 trades are held; from then on its timer is stopped.
    if ((int)m_lstTrades.size() >= 100)
      KillTimer(KTimerIdMarketRequest);
    else
      RequestMarketTrades();
  }
  else if (nIDEvent == KTimerIdPush)
  {
    RequestPush();
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewMainTimeSale::OnDestroy()
{
  // The frame must not keep this view as keyboard wizard owner once its window is gone. Another
  // owner is left in place.
  if (IIoViewMainFrame* frame = GetIoViewMainFrame())
    if (frame->GetKeyboardWizardOwner() == this) frame->SetKeyboardWizardOwner(nullptr, KKeyboardWizardModeView);
  CIoViewBase::OnDestroy();
}

// ---- requests ----------------------------------------------------------------------------------------------

void CIoViewMainTimeSale::RequestMarketTrades()
{
  // Tabs 0 and 1 are asked for whichever tab is chosen, so their trades are in the list before the
  // user switches. The loop also holds when the tabs are not built yet.
  for (int tab = 0; tab < 2 && tab < m_aTabs.GetSize(); ++tab)
  {
    // An empty code names a block by its id: -1 the whole market.
    CMmiReqMainMonitor req;
    req.m_iCount = 170;
    req.m_iMarketId = m_aTabs[tab].m_iBlockId;
    DoRequestViewData(req);
  }
  RequestPush();
}

// Collects the merchandise for tab 2 or 3 without repeats, in the order found, keeping members of
// the default block. Any other tab gives an empty list, as does a missing configuration or default
// block.
void CIoViewMainTimeSale::GetTabMerchs(int iTab, std::vector<CMerch*>& aOut) const
{
  aOut.clear();
  CBlockConfig* config = MainTimeSaleConfig();
  CBlockLikeMarket* shares = config ? config->GetDefaultBlock() : nullptr;
  if (!shares) return;
  std::unordered_set<CMerch*> seen;
  auto add = [&](CMerch* merch) {
    // The set drops a second sighting, for example a share listed in two user blocks, so it takes
    // one place in the request.
    if (merch && shares->m_blockInfo.HasMerchPtr(merch) && seen.insert(merch).second) aOut.push_back(merch);
  };
  if (iTab == 2)
  {
    if (CBlockCollection* user = config->FindCollection(kUserCollectionId))
      for (CBlockLikeMarket* block : user->m_aBlocks)
        for (INT_PTR i = 0; block && i < block->m_blockInfo.m_aSubMerchs.GetSize(); ++i)
          add(block->m_blockInfo.m_aSubMerchs[i]);
  }
  else if (iTab == 3 && m_pViewData)
  {
    const auto& views = m_pViewData->GetIoViews();
    // Views of this class are passed over, because their GetMerch follows the focused trade and
    // would feed the list back into its own filter.
    for (INT_PTR i = 0; i < views.GetSize(); ++i)
      if (!dynamic_cast<CIoViewMainTimeSale*>(views[i])) add(views[i]->GetMerch());
  }
}

void CIoViewMainTimeSale::RequestTabTrades()
{
  if (m_iCurTab != 2 && m_iCurTab != 3) return;
  CBlockConfig* config = MainTimeSaleConfig();
  if (!config || !config->GetDefaultBlock()) return;
  std::vector<CMerch*> merchs;
  GetTabMerchs(m_iCurTab, merchs);
  if (merchs.empty()) return;
  // The limit includes the merchandise in the request's head: tab 2 sends at most one plus 100
  // others with 10 trades each, tab 3 one plus 50 with 20 each.
  const size_t limit = m_iCurTab == 2 ? 101 : 51;
  const int count = m_iCurTab == 2 ? 10 : 20;
  CMmiReqMainMonitor req;
  // The first merchandise goes in the request itself and the others in its array, which is why the
  // loop starts at 1. The list is known not to be empty here.
  req.m_iCount = count;
  req.m_iMarketId = merchs[0]->m_iMarketId;
  req.m_StrCode = merchs[0]->m_StrCode;
  for (size_t i = 1; i < merchs.size() && i < limit; ++i)
  {
    T_ReqMainMonitor more;
    more.m_iCount = count;
    more.m_iMarketId = merchs[i]->m_iMarketId;
    more.m_StrCode = merchs[i]->m_StrCode;
    req.m_aMonitorMerchs.Add(more);
  }
  DoRequestViewData(req);
}

void CIoViewMainTimeSale::RequestPush()
{
  // The request is the same for each of the four list tabs; the tab decides later which trades are
  // shown.
  if (m_iCurTab < 0 || m_iCurTab > 3) return;
  CMmiReqPushPlugInMerchData req;
  req.m_iMarketId = -1;
  req.m_sPushKind = 2;
  DoRequestViewData(req);
}

void CIoViewMainTimeSale::ForceRequestViewData()
{
  if ((int)m_lstTrades.size() < 100)
    RequestMarketTrades();  // the push registration follows it
  RequestTabTrades();
  RequestPush();
}

// ---- answers and the list ----------------------------------------------------------------------------------

void CIoViewMainTimeSale::OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer)
{
  // The kinds are checked before the casts: the first test allows the plug-in cast, and the type
  // test after it allows the cast to CMmiRespMainMonitor.
  if (!pAnswer || pAnswer->m_eCommType != ECTRespPlugIn || !m_pViewData) return;
  const int type = static_cast<const CMmiCommBasePlugIn*>(pAnswer)->m_ePlugInType;
  if (type != EPTRespMainMonitor && type != EPTPushMainMonitor) return;
  const auto* answer = static_cast<const CMmiRespMainMonitor*>(pAnswer);
  if (type == EPTRespMainMonitor)
  {
    int inserted = 0;
    for (const T_MainMonitorMerch& entry : answer->m_aMonitorData)
    {
      CMerch* merch = FindMerch(entry.m_iMarketId, entry.m_StrCode);
      if (!merch) continue;
      // Rows are not added one by one here, since a batch may hold many older trades; FillGrid
      // rebuilds the grid once for all of them.
      for (const T_MainMonitorItem& item : entry.m_aItems) inserted += InsertTrade(merch, item, FALSE);
    }
    // A batch of trades already held changes nothing, so the grid and the user's selection are
    // left alone.
    if (inserted > 0)
    {
      FillGrid();
      RequestPush();
    }
    return;
  }
  // The focused trade by value: the cut below may free the record the row pointed to.
  const CCellID focus = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetFocusCell() : CCellID();
  const T_MainTimeSale* focused = m_GridCtrl.GetSafeHwnd() && m_GridCtrl.IsValid(focus) ? GetRowTrade(focus.row) : nullptr;
  const bool remembered = focused != nullptr;
  // A copy, not the pointer, is kept so that the trade can be looked up again after trimming.
  const T_MainTimeSale kept = focused ? *focused : T_MainTimeSale();
  for (const T_MainMonitorMerch& entry : answer->m_aMonitorData)
  {
    CMerch* merch = FindMerch(entry.m_iMarketId, entry.m_StrCode);
    if (!merch) continue;
    for (const T_MainMonitorItem& item : entry.m_aItems) m_iPushedTrades += InsertTrade(merch, item, TRUE);
  }
  // Runs after all entries are in, so the list and the grid may exceed their limits for a moment
  // during the loop.
  TrimTrades(TRUE);
  if (!m_GridCtrl.GetSafeHwnd()) return;
  if (remembered)
  {
    // If the trade was cut, FindTrade gives null and FindTradeRow turns that into -1, so focus is
    // not moved to an unrelated row.
    const int row = FindTradeRow(FindTrade(kept));
    if (row >= 0)
    {
      m_GridCtrl.SetFocusCell(row, focus.col);
      m_GridCtrl.SetSelectedRange(row, 0, row, m_GridCtrl.GetColumnCount() - 1, TRUE);
    }
  }
  ScrollLastRowIntoView();
}

// Puts a trade in its place by time and returns 1, or 0 when it is already held or too old for a
// full list. For held times 100, 200, 200, 300 a new 200 goes just before 300, after its equals.
// Rows point at these records, so the list must not move them when others are inserted.
int CIoViewMainTimeSale::InsertTrade(CMerch* pMerch, const T_MainMonitorItem& item, BOOL bWithRow)
{
  T_MainTimeSale trade;
  trade.m_pMerch = pMerch;
  trade.m_iTime = item.m_iTime;
  trade.m_fPrice = item.m_fPrice;
  trade.m_fVolume = item.m_fVolume;
  trade.m_iDirection = item.m_bBuy;
  // The place before the first later trade, walked from the newest end, where pushed trades land (the same
  // place a walk from the oldest finds); the trades of the same time are checked for this very trade.
  auto at = m_lstTrades.end();
  while (at != m_lstTrades.begin() && std::prev(at)->m_iTime > trade.m_iTime) --at;
  for (auto same = at; same != m_lstTrades.begin();)
  {
    --same;
    // Trades of one time stand together, so the first different time ends the search for a
    // duplicate.
    if (same->m_iTime != trade.m_iTime) break;
    if (*same == trade) return 0;
  }
  // Older than every trade of a full list: it would be cut at once.
  if (at == m_lstTrades.begin() && (int)m_lstTrades.size() >= KMaxTrades) return 0;
  auto placed = m_lstTrades.insert(at, trade);
  // The address is taken from the stored element, not from the local trade, because the row keeps
  // it.
  if (bWithRow) AddTradeRow(&*placed);
  return 1;
}

// Cuts the oldest trades down to KMaxTrades and, when asked, the top rows down to KMaxRows. A row
// cut by the second limit leaves its trade in the list, so a later FillGrid for another tab can
// still show it.
void CIoViewMainTimeSale::TrimTrades(BOOL bGridLimit)
{
  bool deleted = false;
  while ((int)m_lstTrades.size() > KMaxTrades)
  {
    const T_MainTimeSale* oldest = &m_lstTrades.front();
    const int row = FindTradeRow(oldest);
    if (row >= 0)
    {
      // The row goes before the record, so no row is left pointing at freed memory.
      m_GridCtrl.DeleteRow(row);
      deleted = true;
    }
    m_lstTrades.pop_front();
  }
  if (!bGridLimit || !m_GridCtrl.GetSafeHwnd()) return;
  while (m_GridCtrl.GetRowCount() - m_GridCtrl.GetFixedRowCount() > KMaxRows)
  {
    // The first data row holds the oldest trade shown.
    m_GridCtrl.DeleteRow(m_GridCtrl.GetFixedRowCount());
    deleted = true;
  }
  if (deleted) m_GridCtrl.Refresh();
}

// Searched from the newest end. The result is a pointer into the list and lasts as long as that
// record stays there.
const CIoViewMainTimeSale::T_MainTimeSale* CIoViewMainTimeSale::FindTrade(const T_MainTimeSale& value) const
{
  for (auto it = m_lstTrades.rbegin(); it != m_lstTrades.rend(); ++it)
    if (*it == value) return &*it;
  return nullptr;
}

// Gives the trade behind a row, or null for a fixed row, a row out of range or a record no longer
// held. The stored address is compared with the list's own records before anyone reads through it.
const CIoViewMainTimeSale::T_MainTimeSale* CIoViewMainTimeSale::GetRowTrade(int iRow) const
{
  if (!m_GridCtrl.GetSafeHwnd() || iRow < m_GridCtrl.GetFixedRowCount() || iRow >= m_GridCtrl.GetRowCount())
    return nullptr;
  const auto* trade = reinterpret_cast<const T_MainTimeSale*>(m_GridCtrl.GetItemData(iRow, 0));
  if (!trade) return nullptr;
  // Only a record the list still holds.
  for (const T_MainTimeSale& held : m_lstTrades)
    if (&held == trade) return trade;
  return nullptr;
}

// Matches by address, not by value, so it finds the row made for this very record; -1 means the
// trade has no row, for example because the tab hides it.
int CIoViewMainTimeSale::FindTradeRow(const T_MainTimeSale* pTrade) const
{
  if (!pTrade || !m_GridCtrl.GetSafeHwnd()) return -1;
  for (int row = m_GridCtrl.GetFixedRowCount(); row < m_GridCtrl.GetRowCount(); ++row)
    if (reinterpret_cast<const T_MainTimeSale*>(m_GridCtrl.GetItemData(row, 0)) == pTrade) return row;
  return -1;
}

// Decides whether a trade belongs to the chosen tab; FillGrid and AddTradeRow both ask it, so a
// rebuild and a single added row follow the same rule. Tab 0 takes any merchandise, and the others
// refuse when their block, collection or view data is missing.
BOOL CIoViewMainTimeSale::IsTradeInTab(CMerch* pMerch) const
{
  if (!pMerch || m_iCurTab < 0 || m_iCurTab > 3 || m_iCurTab >= m_aTabs.GetSize()) return FALSE;
  if (m_iCurTab == 0) return TRUE;
  CBlockConfig* config = MainTimeSaleConfig();
  if (m_iCurTab == 1)
  {
    CBlockLikeMarket* block = config ? config->FindBlock(m_aTabs[1].m_iBlockId) : nullptr;
    return block && block->m_blockInfo.HasMerchPtr(pMerch) ? TRUE : FALSE;
  }
  if (m_iCurTab == 2)
  {
    CBlockCollection* user = config ? config->FindCollection(kUserCollectionId) : nullptr;
    if (!user) return FALSE;
    for (CBlockLikeMarket* block : user->m_aBlocks)
      if (block && block->m_blockInfo.HasMerchPtr(pMerch)) return TRUE;
    return FALSE;
  }
  if (!m_pViewData) return FALSE;
  const auto& views = m_pViewData->GetIoViews();
  // Passes over views of this class, the same rule GetTabMerchs uses to choose what to request.
  for (INT_PTR i = 0; i < views.GetSize(); ++i)
    if (!dynamic_cast<CIoViewMainTimeSale*>(views[i]) && views[i]->GetMerch() == pMerch) return TRUE;
  return FALSE;
}

// Writes one row's texts, colour and record address. A price of 12.5 with a volume of 12300 reads
// "12.50/123", the volume being shown in hundreds.
void CIoViewMainTimeSale::SetTradeRow(int iRow, const T_MainTimeSale* pTrade)
{
  if (!pTrade || !m_GridCtrl.IsValid(iRow, 0)) return;
  COLORREF colour = GetIoViewColor(pTrade->IsBuy() ? ESCRise : ESCFall);
  COLORREF blockColour = 0;
  // A colour the user gave the merchandise's block replaces the rise or fall colour.
  if (CUserBlockManager::GetMerchBlockColor(pTrade->m_pMerch, blockColour)) colour = blockColour;
  const LOGFONT* font = GetIoViewFont(ESFNormal);
  const CGmtTime time((int64_t)pTrade->m_iTime);
  CLanguage* language = CLanguage::Instance();
  const CString texts[4] = {
      CString::Formatted(L"%02d:%02d", time.GetHour(), time.GetMinute()),
      CUtilTool::GetMerchName(pTrade->m_pMerch, 0),
      pTrade->IsBuy() ? language->GetText(L"IoViewMainTimeSale_1295_1", L"主力买入")
                      : language->GetText(L"IoViewMainTimeSale_1295_0", L"主力卖出"),
      CString::Formatted(L"%0.2f/%0.0f", pTrade->m_fPrice, pTrade->m_fVolume / 100.0f),
  };
  for (int c = 0; c < 4; ++c)
  {
    m_GridCtrl.SetItemFont(iRow, c, font);
    m_GridCtrl.SetItemFgColour(iRow, c, colour);
    m_GridCtrl.SetItemText(iRow, c, texts[c]);
  }
  // This address is what GetRowTrade, FindTradeRow and AddTradeRow read back, so a row without it
  // cannot be matched to its trade.
  m_GridCtrl.SetItemData(iRow, 0, reinterpret_cast<LPARAM>(pTrade));
  // A text wider than its column widens it (the price and volume give up the room).
  if (!m_GridCtrl.GetSafeHwnd()) return;
  CClientDC dc(&m_GridCtrl);
  bool grew = false;
  for (int c = 0; c < 3; ++c)
    if (CGridCellBase* cell = m_GridCtrl.GetCell(iRow, c)) {
      const int need = (int)cell->GetCellExtent(&dc).cx;
      // Widths only grow here, so columns do not jump back when a wide row is cut.
      if (need > m_aiTextWidths[c]) {
        m_aiTextWidths[c] = need;
        grew = grew || need > m_GridCtrl.GetColumnWidth(c);
      }
    }
  // The columns are laid out again only if a text exceeds the current width, not for each row
  // written.
  if (grew) SetColumnWidths();
}

// Rebuilds the rows from the list for the chosen tab. Focus and selection come back by cell
// position, not by trade, so after a change in the rows they may rest on another trade.
void CIoViewMainTimeSale::FillGrid()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  const CCellID focus = m_GridCtrl.GetFocusCell();
  const CCellRange selection = m_GridCtrl.GetSelectedCellRange();
  // Rows are removed before the list is trimmed below, so none of them can point at a record being
  // freed.
  m_GridCtrl.DeleteNonFixedRows();
  while ((int)m_lstTrades.size() > KMaxTrades) m_lstTrades.pop_front();
  m_GridCtrl.BeginUpdate();
  int rows = 0;
  // Walking from the newest end makes the row limit keep the latest matching trades; those of
  // other tabs do not count toward it.
  for (auto it = m_lstTrades.rbegin(); it != m_lstTrades.rend() && rows < KMaxRows; ++it)
  {
    if (!IsTradeInTab(it->m_pMerch)) continue;
    // The newest first, each older one above it.
    const int row = rows == 0 ? m_GridCtrl.InsertRowFast(L"") : m_GridCtrl.InsertRowFast(L"", m_GridCtrl.GetFixedRowCount());
    if (row < 0) break;
    SetTradeRow(row, &*it);
    ++rows;
  }
  m_GridCtrl.EndUpdate();
  if (m_GridCtrl.IsValid(focus)) m_GridCtrl.SetFocusCell(focus);
  if (m_GridCtrl.IsValid(selection)) m_GridCtrl.SetSelectedRange(selection);
  ScrollLastRowIntoView();
  SetColumnWidths();
  m_GridCtrl.Refresh();
}

// Adds one row in time order and returns its index, or -1 when there is no grid or the tab hides
// the trade. The new row goes before the first later one, hence after rows of equal time, the same
// order InsertTrade keeps in the list.
int CIoViewMainTimeSale::AddTradeRow(const T_MainTimeSale* pTrade)
{
  if (!pTrade || !m_GridCtrl.GetSafeHwnd() || !IsTradeInTab(pTrade->m_pMerch)) return -1;
  int row = m_GridCtrl.GetFixedRowCount();
  const int count = m_GridCtrl.GetRowCount();
  while (row < count)
  {
    const auto* shown = reinterpret_cast<const T_MainTimeSale*>(m_GridCtrl.GetItemData(row, 0));
    if (shown && shown->m_iTime > pTrade->m_iTime) break;
    ++row;
  }
  // Reaching the end of the rows means no later trade is shown, and -1 asks the grid to append.
  row = m_GridCtrl.InsertRow(L"", row < count ? row : -1);
  if (row < 0) return -1;
  SetTradeRow(row, pTrade);
  ScrollLastRowIntoView();
  return row;
}

void CIoViewMainTimeSale::RefreshRows()
{
  // Rewrites the rows in place, picking up new colours and names without changing which trades are
  // shown. A row whose record is no longer held is skipped.
  for (int row = m_GridCtrl.GetFixedRowCount(); m_GridCtrl.GetSafeHwnd() && row < m_GridCtrl.GetRowCount(); ++row)
    if (const T_MainTimeSale* trade = GetRowTrade(row)) SetTradeRow(row, trade);
}

void CIoViewMainTimeSale::SelectTab(int iIndex)
{
  // The float tab is a command, not a list, so it cannot become the current tab. A refused index
  // keeps the present tab, which is still requested and filled again.
  if (iIndex >= 0 && iIndex < m_aTabs.GetSize() && m_aTabs[iIndex].m_iBlockId != KFloatBlockId) m_iCurTab = iIndex;
  RequestTabTrades();
  FillGrid();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// ---- block notices -----------------------------------------------------------------------------------------

void CIoViewMainTimeSale::OnBlockChanged(int iBlockId, int iKind)
{
  // A block change can alter both the tab's merchandise and the block colours, so trades are asked
  // for again and the shown rows are recoloured.
  RequestTabTrades();
  RefreshRows();
}

// Blocks found by name may have other ids after a reload, so the tabs look them up again.
void CIoViewMainTimeSale::OnBlockConfigReload(int iStage) { UpdateTabBlockIds(); }

// ---- the view contract -------------------------------------------------------------------------------------

CMerch* CIoViewMainTimeSale::GetMerch()
{
  if (m_GridCtrl.GetSafeHwnd())
  {
    const CCellID focus = m_GridCtrl.GetFocusCell();
    if (m_GridCtrl.IsValid(focus))
      if (const T_MainTimeSale* trade = GetRowTrade(focus.row)) return trade->m_pMerch;
  }
  return m_pMerchXml;
}

void CIoViewMainTimeSale::GetAttendMarketDataArray(CArray<T_AttendMarketData, const T_AttendMarketData&>& aAttends)
{
  aAttends.RemoveAll();
  CBlockConfig* config = MainTimeSaleConfig();
  CBlockLikeMarket* shares = config ? config->GetDefaultBlock() : nullptr;
  if (!shares || !IsMarketListType(shares->GetType())) return;
  // One entry per market found in the default block; the count itself is not needed.
  for (const auto& [market, count] : shares->m_blockInfo.m_mapMarketCounts)
  {
    T_AttendMarketData entry;
    entry.m_iMarketId = (int)market;
    entry.m_iDataTypes = EDSTGeneral;
    aAttends.Add(entry);
  }
}

void CIoViewMainTimeSale::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // The list is the market's, whatever merchandise the group shows.
  if (pMerch == m_pMerchXml) return;
  // Without a merchandise object the given market and code are stored as they came. The trade list
  // and the rows are not touched.
  SetMerchXml(pMerch ? pMerch->m_iMarketId : iMarketId, pMerch ? pMerch->m_StrCode : StrMerchCode, pMerch);
}

void CIoViewMainTimeSale::SetChildFrameTitle()
{
  CString title;
  // The title comes from the registry record if there is one, else from the table of unregistered
  // views; with neither it stays empty.
  if (const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this))
    title = record->m_StrLongName;
  else if (const T_UnregisteredIoView* row = CIoViewManager::GetUnregisteredIoView(this))
    title = row->m_pszLongName;
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->SetChildFrameTitle(title, FALSE);
}

void CIoViewMainTimeSale::OnIoViewActive()
{
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SetFocus();
  if (GetSafeHwnd()) InvalidateRect(&m_rectTabBar, FALSE);
}

void CIoViewMainTimeSale::OnIoViewDeactive()
{
  m_bActive = FALSE;
  UpdateFrameColor(FALSE);
  if (m_GridCtrl.GetSafeHwnd())
  {
    // With row -1 focused GetRowTrade gives null, so GetMerch falls back to the group's
    // merchandise while the view is inactive.
    m_GridCtrl.SetFocusCell(-1, -1);
    m_GridCtrl.ResetSelectedRange();
  }
  if (GetSafeHwnd()) InvalidateRect(&m_rectTabBar, FALSE);
}

void CIoViewMainTimeSale::LockRedraw()
{
  // The lock is a flag, not a counter: a second lock does nothing, and one unlock releases both.
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, FALSE, 0);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewMainTimeSale::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  m_bLockRedraw = FALSE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, TRUE, 0);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SendMessage(WM_SETREDRAW, TRUE, 0);
  // Changes made while drawing was off were not painted, so the view is marked for a full repaint.
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CIoViewMainTimeSale::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  // The tab bar's height and the tab widths are measured with the font, so a new font needs a new
  // layout.
  RecalcLayout();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CIoViewMainTimeSale::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  // Colours are stored in each cell, so the rows have to be written again before the grid is
  // repainted.
  RefreshRows();
  if (GetSafeHwnd()) Invalidate(FALSE);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

bool CIoViewMainTimeSale::OnLanguageChanged()
{
  CLanguage* language = CLanguage::Instance();
  // The keys match those in BuildTabs. Tab 1 is missing because its caption "300" is the same in
  // each language, and the bounds test passes over the float tab where it was not made.
  static const struct
  {
    int tab;
    const wchar_t* key;
    const wchar_t* text;
  } kTexts[] = {{0, L"IoViewMainTimeSale_341_0", L"所有"},
                {2, L"IoViewMainTimeSale_349_0", L"自选"},
                {3, L"IoViewMainTimeSale_353_0", L"当前"},
                {4, L"IoViewMainTimeSale_360_0", L"浮出"}};
  for (const auto& t : kTexts)
    if (t.tab < m_aTabs.GetSize()) m_aTabs[t.tab].m_StrText = language->GetText(t.key, t.text);
  if (GetSafeHwnd()) Invalidate(FALSE);
  return true;
}

// ---- XML ---------------------------------------------------------------------------------------------------

BOOL CIoViewMainTimeSale::FromXml(TiXmlElement* pElement)
{
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  // The index goes through SelectTab, so a saved value out of range leaves the current tab as it
  // is; text that is not a number reads as 0, the tab of all trades.
  if (const char* tab = pElement->Attribute("CurTab")) SelectTab(std::atoi(tab));
  return TRUE;
}

// Writes the type, the chosen tab, the colours and the fonts. CurTab has to keep the name FromXml
// reads, and the trades themselves are not saved.
CString CIoViewMainTimeSale::ToXml()
{
  CString text;
  text.Format(L"<%s %s=\"%s\" %s=\"%d\" ", L"IoView", L"IoViewType",
              EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), L"CurTab", m_iCurTab);
  text += SaveColorsToXml();
  text += SaveFontsToXml();
  text += L">\n</IoView>\n";
  return text;
}

CString CIoViewMainTimeSale::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }
