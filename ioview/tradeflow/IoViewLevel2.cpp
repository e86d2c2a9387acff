/*
 * Shows a merchandise's broker queues in two side-by-side grids, or a one-cell notice for kinds
 * other than 4 and 7. CreateTables makes or reuses the child windows and stores the kind, which
 * RecalcLayout and the update handler then go by. A level-2 notice flows through ReadQueues, which
 * turns the merchandise's record into m_aBuyQueue and m_aSellQueue, and then through ShowQueues,
 * which writes them to the cells. A change of merchandise has to be stored before that path runs,
 * because notices for another merchandise are dropped.
 */
#include "ioview/tradeflow/IoViewLevel2.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "controls/grid/GridCellLevel2.h"
#include "hub/ViewData.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/RealtimeLevel2.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/TrackMouseEvent.h"

IMPLEMENT_DYNCREATE(CIoViewLevel2, CIoViewBase)

namespace {

constexpr UINT kLevel2Right = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kLevel2Centre = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kLevel2BuyCaptionId = 1041;
constexpr UINT kLevel2LabelId = 0xFFFF;

bool IsBookKind(int kind) { return kind == 4 || kind == 7; }

CString Level2Text(const wchar_t* key, const wchar_t* def) { return CLanguage::Instance()->GetText(key, def); }

}  // namespace

CIoViewLevel2::CIoViewLevel2()
{
  AddMessageHandler(UM_IoViewManager_TabBarCommand, &CIoViewLevel2::OnTabBarCommand);
}

CIoViewLevel2::~CIoViewLevel2() = default;

int CIoViewLevel2::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // The base window has to exist before the children, which take this view as their parent.
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  m_XSBVert.Create(WS_CHILD | XSB_VERT, this, CRect(0, 0, 0, 0), 10203);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.Create(WS_CHILD, this, CRect(0, 0, 0, 0), 10204);
  m_XSBHorz.SetScrollRange(0, 0, TRUE);
  // Without a merchandise the view starts as an empty book, kind 4. The tables come before the
  // update below, which fills their cells; with a null merchandise that update returns at once.
  CreateTables(m_pMerchXml ? GetMerchKind(m_pMerchXml) : 4);
  OnVDataRealtimeLevel2Update(m_pMerchXml);
  return 0;
}

// ---- the tables --------------------------------------------------------------------------------------------

BOOL CIoViewLevel2::MakeGrid(CGridCtrlSys& grid)
{
  // An existing grid is kept, so CreateTables can run again on each change of kind without making
  // a second window. The default cell is styled once, at creation.
  if (grid.GetSafeHwnd()) return TRUE;
  if (!grid.Create(CRect(0, 0, 0, 0), this, KGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return FALSE;
  grid.SetListMode(FALSE);
  CGridCellBase* cell = grid.GetDefaultCell(FALSE, FALSE);
  cell->SetBackClr(RGB(0, 0, 0));
  cell->SetTextClr(RGB(0xA0, 0xA0, 0xA0));
  cell->SetFormat(kLevel2Right);
  return TRUE;
}

void CIoViewLevel2::MakeLabel(CStaticSD& label, UINT nID)
{
  // Made without WS_VISIBLE, so a label stays hidden until CreateTables shows it.
  if (!label.GetSafeHwnd()) label.Create(L"", WS_CHILD, CRect(0, 0, 0, 0), this, nID);
}

// One pair of scroll bars serves all three grids, so the grid attached last becomes their owner.
void CIoViewLevel2::AttachScrollBars(CGridCtrlSys& grid)
{
  m_XSBVert.SetOwner(&grid);
  m_XSBHorz.SetOwner(&grid);
  grid.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
}

BOOL CIoViewLevel2::PrepareBookGrid(CGridCtrlSys& grid)
{
  if (!MakeGrid(grid)) return FALSE;
  // Old contents go before the size is set, so a book brought back after the no-data table starts
  // empty.
  grid.DeleteAllItems();
  grid.ShowWindow(SW_SHOW);
  return grid.SetColumnCount(KCols) && grid.SetRowCount(KRows);
}

// Switches between the book and the no-data table by hiding one set of windows and showing the
// other; nothing is destroyed. A failure returns before m_iTableKind is stored, so the previous
// kind stays on record.
BOOL CIoViewLevel2::CreateTables(int iKind)
{
  if (IsBookKind(iKind))
  {
    if (m_GridNoData.GetSafeHwnd())
    {
      m_GridNoData.DeleteAllItems();
      m_GridNoData.ShowWindow(SW_HIDE);
    }
    if (m_CtrlNoData.GetSafeHwnd()) m_CtrlNoData.ShowWindow(SW_HIDE);
    if (!PrepareBookGrid(m_GridBuy)) return FALSE;
    MakeLabel(m_CtrlBuyTitle, kLevel2BuyCaptionId);
    MakeLabel(m_CtrlBuySide, kLevel2LabelId);
    m_GridBuy.EnableSelection(FALSE);
    // On the first run the sell grid does not exist yet; it is made further down and gets the same
    // setting there.
    if (m_GridSell.GetSafeHwnd()) m_GridSell.EnableSelection(FALSE);
    m_CtrlBuyTitle.SetText(Level2Text(L"IoViewLevel2_1194_0", L"买盘"));
    m_CtrlBuySide.SetText(L"");
    m_CtrlBuyTitle.ShowWindow(SW_SHOW);
    m_CtrlBuySide.ShowWindow(SW_SHOW);
    AttachScrollBars(m_GridBuy);
    if (!PrepareBookGrid(m_GridSell)) return FALSE;
    m_GridSell.EnableSelection(FALSE);
    MakeLabel(m_CtrlSellTitle, kLevel2LabelId);
    MakeLabel(m_CtrlSellSide, kLevel2LabelId);
    m_CtrlSellTitle.SetText(Level2Text(L"IoViewLevel2_1249_0", L"卖盘"));
    m_CtrlSellSide.SetText(L"");
    m_CtrlSellTitle.ShowWindow(SW_SHOW);
    m_CtrlSellSide.ShowWindow(SW_SHOW);
    AttachScrollBars(m_GridSell);
    m_GridBuy.ExpandToFit(TRUE);
    m_GridSell.ExpandToFit(TRUE);
    ShowWindow(SW_HIDE);
    ShowWindow(SW_SHOW);
  }
  else
  {
    for (CGridCtrlSys* grid : {&m_GridBuy, &m_GridSell})
      if (grid->GetSafeHwnd())
      {
        grid->DeleteAllItems();
        grid->ShowWindow(SW_HIDE);
      }
    for (CStaticSD* label : {&m_CtrlBuyTitle, &m_CtrlBuySide, &m_CtrlSellTitle, &m_CtrlSellSide})
      if (label->GetSafeHwnd()) label->ShowWindow(SW_HIDE);
    if (!MakeGrid(m_GridNoData)) return FALSE;
    m_GridNoData.DeleteAllItems();
    m_GridNoData.ShowWindow(SW_SHOW);
    if (!m_GridNoData.SetColumnCount(1) || !m_GridNoData.SetRowCount(1)) return FALSE;
    MakeLabel(m_CtrlNoData, kLevel2LabelId);
    m_CtrlNoData.ShowWindow(SW_SHOW);
    m_GridNoData.EnableSelection(FALSE);
    AttachScrollBars(m_GridNoData);
    if (CGridCellBase* cell = m_GridNoData.GetCell(0, 0)) cell->SetFormat(kLevel2Centre);
    m_GridNoData.SetItemText(0, 0, Level2Text(L"IoViewLevel2_1364_0", L"暂无Level2 数据"));
    m_GridNoData.ExpandToFit(TRUE);
  }
  // Stored before the layout, since RecalcLayout picks its branch by m_iTableKind.
  m_iTableKind = iKind;
  RecalcLayout();
  return TRUE;
}

// Places whichever table m_iTableKind names, testing each window first because a size message can
// arrive before the children are made. With a client area 400 wide and a line of 20, the buy
// caption takes x 0 to 100, its side label 100 to 200, and the buy grid 0 to 200 from y 20 down;
// the sell half repeats this from 200.
void CIoViewLevel2::RecalcLayout()
{
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  if (!IsBookKind(m_iTableKind))
  {
    if (m_GridNoData.GetSafeHwnd())
    {
      m_GridNoData.MoveWindow(client);
      m_GridNoData.ExpandToFit(TRUE);
    }
    return;
  }
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(ESFNormal));
  const int line = dc.GetTextExtent(L"买盘").cy + 6;
  // The former font goes back in before the device context is released, so the view's font is not
  // left selected in it.
  dc.SelectObject(old);
  // An odd width gives its spare pixel to the sell half: 401 splits into 200 and 201.
  const LONG middle = client.left + client.Width() / 2;
  const struct
  {
    CStaticSD* caption;
    CStaticSD* side;
    CGridCtrlSys* grid;
    LONG left, right;
  } halves[] = {{&m_CtrlBuyTitle, &m_CtrlBuySide, &m_GridBuy, client.left, middle},
                {&m_CtrlSellTitle, &m_CtrlSellSide, &m_GridSell, middle, client.right}};
  for (const auto& h : halves)
  {
    const LONG half = (h.right - h.left) / 2;
    if (h.caption->GetSafeHwnd()) h.caption->MoveWindow(CRect(h.left, client.top, h.left + half, client.top + line));
    if (h.side->GetSafeHwnd()) h.side->MoveWindow(CRect(h.left + half, client.top, h.right, client.top + line));
    if (h.grid->GetSafeHwnd())
    {
      h.grid->MoveWindow(CRect(h.left, client.top + line, h.right, client.bottom));
      h.grid->ExpandToFit(TRUE);
    }
  }
}

void CIoViewLevel2::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

// The child windows draw the content. Validating the client area ends the paint request, which
// Windows would otherwise keep repeating.
void CIoViewLevel2::OnPaint(CDC* pDC) { ValidateRect(nullptr); }

// ---- the queues --------------------------------------------------------------------------------------------

void CIoViewLevel2::ReadQueues()
{
  // Both queues are cleared before the record is looked for, so a merchandise without one leaves
  // them empty instead of keeping the previous brokers.
  m_aBuyQueue.RemoveAll();
  m_aSellQueue.RemoveAll();
  if (!m_pMerchXml || !m_pMerchXml->m_pBrokerQueue) return;
  const CRealtimeLevel2& record = *m_pMerchXml->m_pBrokerQueue;
  for (int side = 0; side < 2; ++side)
  {
    const CBrokerNodeArray& nodes = side == 0 ? record.m_aBrokerQueue1 : record.m_aBrokerQueue2;
    CArray<CLevel2Detail>& queue = side == 0 ? m_aBuyQueue : m_aSellQueue;
    // Markers count toward the 40 entries as brokers do, which matches the 10 x 4 cells of a grid.
    for (INT_PTR i = 0; i < nodes.GetSize() && queue.GetSize() < KMaxEntries; ++i)
    {
      const T_BrokerNode& node = nodes[i];
      CLevel2Detail entry;
      if (node.IsLevelMarker())
      {
        entry.m_iKind = 1;
        // A marker of value 2 reads "-2s" on the buy side and "+2s" on the sell side.
        entry.m_StrText = CString::Formatted(L"%s%01ds", side == 0 ? L"-" : L"+", node.m_iValue);
      }
      else
      {
        // Codes are padded to four digits, so 123 shows as "0123". The name stays empty when there
        // is no view data or the broker is not found.
        entry.m_StrBrokerCode = CString::Formatted(L"%04d", node.m_iValue);
        T_BrokerInfo broker;
        if (m_pViewData && m_pViewData->GetBrokerRecord(node.m_iValue, broker))
          entry.m_StrBrokerName = CUtilTool::GetBrokerName(broker);
      }
      queue.Add(entry);
    }
  }
}

void CIoViewLevel2::ShowSide(CGridCtrlSys& grid, const CArray<CLevel2Detail>& queue, bool bBuy)
{
  // An empty queue is left to OnVDataRealtimeLevel2Update, which empties the cells itself before
  // calling ShowQueues.
  if (queue.IsEmpty() || !grid.GetSafeHwnd()) return;
  const CString tipTitle = L"Level2详情";
  INT_PTR i = 0;
  for (int col = 0; col < grid.GetColumnCount(); ++col)
    for (int row = 0; row < grid.GetRowCount(); ++row, ++i)
    {
      // This leaves the inner loop alone, but i no longer moves, so the remaining columns stop at
      // their first row too. Entry 13 of a 10-row grid lands in column 1, row 3.
      if (i >= queue.GetSize()) break;
      // The type is set on each pass because EmptyCellsFrom turns unused cells back into
      // CGridCellSys, which has no code and name to fill.
      grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellLevel2));
      auto* cell = dynamic_cast<CGridCellLevel2*>(grid.GetCell(row, col));
      if (!cell) continue;
      const CLevel2Detail& entry = queue[i];
      if (entry.m_iKind == 0)
      {
        cell->SetCodeName(entry.m_StrBrokerCode, entry.m_StrBrokerName, m_iShowMode);
        cell->SetLevel2Tip2(tipTitle);
      }
      else
      {
        // Markers carry no broker, so they get plain text, in the rise colour on the buy side and
        // the fall colour on the sell side.
        cell->SetTextClrIndex(bBuy ? ESCKLineRise : ESCKLineFall);
        cell->SetText(entry.m_StrText);
      }
    }
  // Past the queue's end: a broker that left the queue must not stay shown (a plainly wrong result).
  EmptyCellsFrom(grid, (int)queue.GetSize());
  grid.Refresh();
}

void CIoViewLevel2::ShowQueues()
{
  ShowSide(m_GridBuy, m_aBuyQueue, true);
  ShowSide(m_GridSell, m_aSellQueue, false);
}

void CIoViewLevel2::EmptyCellsFrom(CGridCtrlSys& grid, int iFirst)
{
  // Entries run down the first column, then the next.
  const int rows = grid.GetRowCount();
  // The row test also guards the division and remainder below against a grid without rows. With 10
  // x 4 cells and iFirst 13, clearing starts at row 3 of column 1 and ends with entry 39; an
  // iFirst of 40 clears nothing.
  for (int i = std::max(0, iFirst); rows > 0 && i < rows * grid.GetColumnCount(); ++i)
  {
    grid.SetCellType(i % rows, i / rows, RUNTIME_CLASS(CGridCellSys));
    grid.SetItemText(i % rows, i / rows, L"");
  }
}

void CIoViewLevel2::EmptyBookCells()
{
  if (!m_GridBuy.GetSafeHwnd() || !m_GridSell.GetSafeHwnd()) return;
  // Both grids are cleared or neither is: a missing grid or a difference in shape leaves them as
  // they are.
  if (m_GridBuy.GetRowCount() != m_GridSell.GetRowCount() || m_GridBuy.GetColumnCount() != m_GridSell.GetColumnCount())
    return;
  EmptyCellsFrom(m_GridBuy, 0);
  EmptyCellsFrom(m_GridSell, 0);
}

void CIoViewLevel2::OnVDataRealtimeLevel2Update(CMerch* pMerch)
{
  // A notice for a merchandise the view has left is dropped here, as is one that arrives while the
  // no-data table is up.
  if (!pMerch || pMerch != m_pMerchXml || !IsBookKind(m_iTableKind)) return;
  ReadQueues();
  // A side that emptied out shows no brokers either (those left would be a plainly wrong result).
  if (m_aBuyQueue.IsEmpty() && m_GridBuy.GetSafeHwnd()) EmptyCellsFrom(m_GridBuy, 0);
  // ShowSide returns early on an empty queue, so its own clearing of leftover cells would not be
  // reached.
  if (m_aSellQueue.IsEmpty() && m_GridSell.GetSafeHwnd()) EmptyCellsFrom(m_GridSell, 0);
  ShowQueues();
}

// ---- the view contract -------------------------------------------------------------------------------------

void CIoViewLevel2::ForceRequestViewData()
{
  if (!m_pMerchXml) return;
  CMmiReqRealtimeLevel2 req;
  req.m_iMarketId = m_pMerchXml->m_iMarketId;
  req.m_StrCode = m_pMerchXml->m_StrCode;
  DoRequestViewData(req);
}

void CIoViewLevel2::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // A null merchandise keeps the present one, and a repeat of the same one costs no new
  // subscription or redraw.
  if (!pMerch || pMerch == m_pMerchXml) return;
  CSmartAttendMerchArray attend;
  attend.Add(CSmartAttendMerch(pMerch, EDSTLevel2));
  SetAttendMerchs(attend);
  // This has to come before the update at the end, which compares its argument with m_pMerchXml.
  SetMerchXml(pMerch->m_iMarketId, pMerch->m_StrCode, pMerch);
  EmptyBookCells();
  m_aBuyQueue.RemoveAll();
  m_aSellQueue.RemoveAll();
  const int kind = GetMerchKind(pMerch);
  // Before the window exists the tables are left alone; OnCreate builds them later from the stored
  // merchandise.
  if (kind != m_iTableKind && GetSafeHwnd()) CreateTables(kind);
  // Shows a record the merchandise already holds, without waiting for the next notice.
  OnVDataRealtimeLevel2Update(pMerch);
}

void CIoViewLevel2::SetChildFrameTitle()
{
  CString title;
  if (const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this)) title = record->m_StrLongName;
  if (m_pMerchXml) title += L"  " + CUtilTool::GetMerchName(m_pMerchXml, 0);
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->SetChildFrameTitle(title, FALSE);
}

void CIoViewLevel2::OnIoViewActive()
{
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
}

void CIoViewLevel2::OnMouseMove(UINT nFlags, CPoint point)
{
  // Windows drops a leave request once it has been delivered, so it is made again after each
  // leave. m_bTracking keeps the call's result, so a refused request is tried again on the next
  // move.
  if (!m_bTracking)
  {
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = GetSafeHwnd();
    track.dwHoverTime = 1;
    m_bTracking = ::TrackMouseEvent(&track) ? 1 : 0;
  }
  CIoViewBase::OnMouseMove(nFlags, point);
}

void CIoViewLevel2::OnMouseLeave()
{
  // Clearing the flag lets the next mouse move ask for a new leave notice.
  m_bTracking = 0;
  if (m_GridBuy.GetSafeHwnd() && m_GridSell.GetSafeHwnd())
  {
    m_GridBuy.GetTipWnd().HideTip();
    m_GridSell.GetTipWnd().HideTip();
  }
}

// ---- XML ---------------------------------------------------------------------------------------------------

BOOL CIoViewLevel2::FromXml(TiXmlElement* pElement)
{
  if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElmValue()) != 0) return FALSE;
  // An element without a type is taken; one of another type is not.
  const char* type = pElement->Attribute(GetXmlAttrIoViewType());
  if (type && CString(type) != CIoViewManager::GetIoViewString(this)) return FALSE;
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  int market = -1;
  pElement->Attribute(GetXmlAttrMarketId(), &market);
  const char* code = pElement->Attribute(GetXmlAttrMerchCode());
  const CString StrCode = code ? CString(code) : CString();
  // An element without a code passes null, which OnVDataMerchChanged ignores, so fonts and colours
  // are taken while the merchandise stays.
  OnVDataMerchChanged(market, StrCode, StrCode.IsEmpty() ? nullptr : FindMerch(market, StrCode));
  return TRUE;
}

CString CIoViewLevel2::ToXml() { return ToMerchXml(); }

CString CIoViewLevel2::GetDefaultXML() { return CString(); }
