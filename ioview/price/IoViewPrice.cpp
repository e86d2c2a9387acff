// The price panel's window, layout, merchandise switch, requests, element and view-contract handlers.

#include "ioview/price/IoViewPrice.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "controls/BalloonMsg.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"

// Shows one merchandise as a title strip, a quote table and, for a breadth index, a band and a
// second table, and keeps these children sized, filled and subscribed. A new merchandise comes in
// through OnVDataMerchChanged, from FromXml or from outside; it replaces the attend list, rebuilds
// the table, fills it and lays the panel out again. RequestViewData later reads that attend list
// to decide what to ask for. Sizes run one way: font sample, row height, title height, then
// RecalcLayout, whose content and band rectangles are what erasing and mouse handling go by.
IMPLEMENT_DYNCREATE(CIoViewPrice, CIoViewBase)

namespace {

// The view's font is selected only for the measurement; the old one goes back before the device
// context is released, because a context must not end with a borrowed font still selected.
CSize MeasureOnClientDc(CIoViewPrice* pView, int iFont, const CString& StrText)
{
  CClientDC dc(pView);
  CFont* old = dc.SelectObject(pView->GetIoViewFontObject(iFont));
  const CSize size = dc.GetTextExtent(StrText);
  dc.SelectObject(old);
  return size;
}

// One pointer for the whole process, so a replacement measures for every panel, not just one.
CIoViewPrice::FnTextMeasure g_pfnPriceMeasure = nullptr;

CString PriceLangText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

}  // namespace

void CIoViewPrice::SetTextMeasure(FnTextMeasure fn) { g_pfnPriceMeasure = fn; }

// A replaced measure works even without a window. With neither, the result is 0 by 0, which
// RecalcRowHeight takes as "no sample" and not as a height.
CSize CIoViewPrice::MeasureText(int iFont, const CString& StrText)
{
  if (g_pfnPriceMeasure) return g_pfnPriceMeasure(this, iFont, StrText);
  if (!GetSafeHwnd()) return CSize(0, 0);
  return MeasureOnClientDc(this, iFont, StrText);
}

CIoViewPrice::CIoViewPrice() { ResetTickStats(); }

CIoViewPrice::~CIoViewPrice() = default;

// ---- window ----

int CIoViewPrice::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  m_TipWnd.Create(this);
  // The listener stays registered for as long as the window lives; OnDestroy removes it so that
  // the manager does not call a panel that is gone.
  if (CMerchMarkManager* marks = CMerchMarkManager::Instance()) marks->AddListener(this);
  // The merchandise may already be set, since FromXml can run before the window exists; the table
  // is then built and filled here. The stored kind changes only when the build succeeds.
  const int kind = GetMerchKind(m_pMerchXml);
  if (BuildFieldTable(kind)) m_iTableKind = kind;
  OnVDataRealtimePriceUpdate(m_pMerchXml);
  return 0;
}

void CIoViewPrice::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
  Invalidate(TRUE);
}

void CIoViewPrice::OnPaint(CDC* /*pDC*/)
{
  if (!IsWindowVisible()) return;
  // In these two states nothing is drawn, and redraw is switched off for the child windows too, so
  // their own updates do not paint either.
  if (IsHideInCollapsedPane() || IsParentInSplitDrag())
  {
    LockRedraw();
    return;
  }
  // Does nothing unless a lock is set, so it can run on every paint.
  UnLockRedraw();
  // The children repaint right after this paint: painting them at once from inside it is a recursive repaint,
  // which the window system refuses and leaves the table undrawn.
  if (m_GridQuote.GetSafeHwnd()) m_GridQuote.Invalidate(TRUE);
  if (m_TitleStatic.GetSafeHwnd()) m_TitleStatic.Invalidate(TRUE);
}

// Fills only the strips outside the content, so the title and the quote table are not painted over
// by the background.
BOOL CIoViewPrice::OnEraseBkgnd(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  const COLORREF back = GetIoViewColor(ESCBackground);
  // RecalcLayout puts the content's right edge one pixel past the client, so this strip exists
  // only when the client has grown since the last layout: laid out at width 200 the edge is 201,
  // and a client of 200 fills nothing.
  if (client.right > m_rectContent.right)
    pDC->FillSolidRect(CRect(m_rectContent.right, client.top, client.right, client.bottom), back);
  // The content rectangle ends at the quote table, so a visible breadth table below it has to push
  // the fill's upper edge down, or the fill would cover it.
  int lower = m_rectContent.bottom;
  if (m_GridBreadth.GetSafeHwnd() && m_GridBreadth.IsWindowVisible())
  {
    CRect breadth;
    m_GridBreadth.GetWindowRect(&breadth);
    ScreenToClient(&breadth);
    lower = std::max(lower, (int)breadth.bottom);
  }
  if (client.bottom > lower) pDC->FillSolidRect(CRect(client.left, lower, client.right, client.bottom), back);
  DrawBattleLine(pDC);
  return TRUE;
}

void CIoViewPrice::OnLButtonDown(UINT nFlags, CPoint point)
{
  // The band rectangle is empty unless a breadth index is shown, and an empty rectangle contains
  // no point, so no separate test of the merchandise is needed.
  if (m_rectBattleLine.PtInRect(point))
  {
    CloseAllBalloonMsg();
    // The balloon points 15 pixels in from the band's left edge and 8 above its bottom, converted
    // because it is placed in screen coordinates.
    CPoint at(m_rectBattleLine.left + 15, m_rectBattleLine.bottom - 8);
    ClientToScreen(&at);
    ShowBalloonMsg(PriceLangText(L"IoViewPrice_422_0", L"大盘多空阵线"),
                   PriceLangText(L"IoViewPrice_416_0",
                             L"绿色小条: 市场挂卖一的总金额\n绿色长条: 市场五档卖盘总金额\n红色小条: "
                             L"市场挂买一的总金额\n红色长条: 市场五档买盘总金额\n▲▼标志: 比上一笔数据的涨跌"),
                   BALLOON_ICON_INFO, &at);
  }
  else if (m_TipWnd.GetSafeHwnd())
  {
    m_TipWnd.HideTip();
  }
  CIoViewBase::OnLButtonDown(nFlags, point);
}

void CIoViewPrice::OnMouseMove(UINT nFlags, CPoint point)
{
  // Over the title strip's mark of a text mark the tip shows the mark's text.
  CRect markRect = m_TitleStatic.GetSafeHwnd() ? m_TitleStatic.GetMarkRect() : CRect();
  // The mark rectangle is in the title strip's own coordinates and the mouse point in the panel's,
  // so it goes through screen coordinates. A rectangle that is not empty also means that the title
  // window exists.
  if (!markRect.IsRectEmpty())
  {
    m_TitleStatic.ClientToScreen(&markRect);
    ScreenToClient(&markRect);
  }
  T_MarkData mark;
  CMerchMarkManager* marks = CMerchMarkManager::Peek();
  if (m_pMerchXml && markRect.PtInRect(point) && marks && marks->GetMark(m_pMerchXml, mark) &&
      mark.m_iMarkType == T_MarkData::kText)
  {
    CString title;
    title.Format(PriceLangText(L"IoViewPrice_459_0", L"%s(%s)  CTRL+Q修改标记文本").GetString(),
                 CUtilTool::GetMerchName(m_pMerchXml, 0).GetString(), m_pMerchXml->m_StrCode.GetString());
    // The tip info holds bare pointers into mark and title, so both strings have to stay alive
    // until ShowTip returns.
    T_TipInfo info;
    info.pt = point;
    info.pszText = mark.m_StrTip.GetString();
    info.pszTitle = title.GetString();
    info.iMode = 0;
    if (m_TipWnd.GetSafeHwnd()) m_TipWnd.ShowTip(info);
  }
  else if (m_TipWnd.GetSafeHwnd() && m_TipWnd.IsWindowVisible())
  {
    m_TipWnd.HideTip();
  }
  CIoViewBase::OnMouseMove(nFlags, point);
}

void CIoViewPrice::OnDestroy()
{
  // Timer, tip window and listener are taken down before the base class handles the destruction,
  // while the window handle is still valid.
  if (m_bBreadthTimer)
  {
    KillTimer(KTimerIdPriceBreadth);
    m_bBreadthTimer = FALSE;
  }
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.DestroyWindow();
  if (CMerchMarkManager* marks = CMerchMarkManager::Peek()) marks->RemoveListener(this);
  CIoViewBase::OnDestroy();
}

void CIoViewPrice::OnMerchMarkChanged(int iMarketId, const CString& StrCode, const T_MarkData& oldMark)
{
  if (!m_pMerchXml || m_pMerchXml->m_iMarketId != iMarketId || m_pMerchXml->m_StrCode != StrCode) return;
  T_MarkData now;
  CMerchMarkManager* marks = CMerchMarkManager::Peek();
  // False when the mark was removed; the cell mark then stays at its default and clears the strip.
  // A text mark is passed on even if its type is unchanged, because its text may differ.
  const bool has = marks && marks->GetMarkByKey(iMarketId, StrCode, now);
  // The same numbered mark again leaves the strip as it is.
  if (has && now.m_iMarkType == oldMark.m_iMarkType && now.m_iMarkType != T_MarkData::kText) return;
  T_CellMark cellMark;
  if (has) MarkToCellMark(now, cellMark);
  m_TitleStatic.SetMark(cellMark);
  if (m_TitleStatic.GetSafeHwnd()) m_TitleStatic.Invalidate();
}

BOOL CIoViewPrice::PreTranslateMessage(MSG* pMsg)
{
  // The tip only gets to see the message; its result is dropped and the message goes on to the
  // base class.
  if (m_TipWnd.GetSafeHwnd() && m_TipWnd.IsWindowVisible()) m_TipWnd.PreTranslateMessage(pMsg);
  return CIoViewBase::PreTranslateMessage(pMsg);
}

BOOL CIoViewPrice::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == WM_GETMINMAXINFO && lParam)
  {
    OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CIoViewBase::OnWndMsg(message, wParam, lParam, pResult);
}

// Limits apply only under a CTavrinView ancestor whose m_bMinMax is set; otherwise the values the
// system filled in stay.
void CIoViewPrice::OnGetMinMaxInfo(MINMAXINFO* pInfo)
{
  CTavrinView* main = nullptr;
  for (CWnd* parent = GetParent(); parent && !main; parent = parent->GetParent())
    main = dynamic_cast<CTavrinView*>(parent);
  if (!main || !main->m_bMinMax) return;
  CSize preferred;
  GetPreferredSize(preferred, nullptr);
  // An empty preferred size would pin the window to nothing, so the limits are left alone.
  if (preferred.cx <= 0 || preferred.cy <= 0) return;
  // The minimum and maximum height are equal, so the height is fixed while the width may still
  // grow: a preferred 180 by 400 gives any width from 180 up at height 400.
  pInfo->ptMinTrackSize.x = preferred.cx;
  pInfo->ptMinTrackSize.y = preferred.cy;
  pInfo->ptMaxTrackSize.y = preferred.cy;
}

BOOL CIoViewPrice::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == KPriceQuoteGridId && header->code == (UINT)NM_RCLICK)
  {
    ShowPriceMenu();
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

// ---- layout ----

void CIoViewPrice::RecalcLayout()
{
  // Without a window there is no client area to divide; OnSize runs the layout again once there is
  // one.
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int L = client.left, T = client.top, R = client.right, B = client.bottom;
  CSize preferred(0, 0);
  float cw = 0;
  GetPreferredSize(preferred, &cw);
  // The columns never get narrower than the preferred width. With 180 preferred and a client of
  // 150, they are computed for 180 while the tables themselves are moved to the client's 150.
  const int W = std::max((int)preferred.cx, R - L);
  const int H = W / 2;
  // Takes the odd pixel: a width of 201 splits into 100 and 101, so the columns still add up to
  // the full width.
  const int W2 = W - H;
  if (m_GridQuote.GetColumnCount() == 2)
  {
    m_GridQuote.SetColumnWidth(0, H);
    m_GridQuote.SetColumnWidth(1, W - H);
  }
  else if (m_GridQuote.GetColumnCount() == 4)
  {
    // With W 200 and a character width of 6, e and f are both 47 and the columns become 50, 56, 47
    // and 47. The 3 pixels taken from column 0 go to column 1, so the sum stays W.
    const int e = (int)((float)H / 2 - cw / 2);
    const int f = (int)((float)W2 / 2 - cw / 2);
    m_GridQuote.SetColumnWidth(0, W2 - f - 3);
    m_GridQuote.SetColumnWidth(1, H - e + 3);
    m_GridQuote.SetColumnWidth(2, f);
    m_GridQuote.SetColumnWidth(3, e);
  }
  if (m_GridBreadth.GetColumnCount() == 4)
  {
    // Columns 0 and 2 get one character width more than an even split, at the cost of their
    // neighbours: with W 200 and cw 6 the widths are 56, 44, 56 and 44.
    const int e2 = (int)((float)H / 2 + cw);
    const int f2 = (int)((float)W2 / 2 + cw);
    m_GridBreadth.SetColumnWidth(0, e2);
    m_GridBreadth.SetColumnWidth(1, H - e2);
    m_GridBreadth.SetColumnWidth(2, f2);
    m_GridBreadth.SetColumnWidth(3, W2 - f2);
  }
  // The title height is -1 until RecalcRowHeight has run, hence the lower bound of 0.
  const int title = std::max(0, m_iTitleHeight);
  if (m_TitleStatic.GetSafeHwnd())
  {
    m_TitleStatic.MoveWindow(CRect(L, T, L + W, T + title), TRUE);
  }
  if (IsBreadthIndex())
    m_rectBattleLine = CRect(L, T + title, R, T + title + KPriceBattleBandHeight);
  else
    m_rectBattleLine.SetRectEmpty();
  const int top = m_rectBattleLine.IsRectEmpty() ? T + title : m_rectBattleLine.bottom;
  // The quote table is as high as its rows, but never higher than the room left and never
  // negative. With T 0, a title of 25 and the 40-pixel band it starts at 65; rows of 300 in a
  // client of 400 end it at 365 and leave 35 for the breadth table.
  const int quoteHeight = std::max(0, std::min(m_GridQuote.GetVirtualHeight(), B - top));
  const CRect quote(L, top, R, top + quoteHeight);
  // The breadth table takes what is left below the quote table.
  const CRect breadth(L, quote.bottom, R, std::max((int)quote.bottom, B));
  m_rectContent = CRect(L, T, R + 1, quote.bottom);
  if (m_GridQuote.GetSafeHwnd()) m_GridQuote.MoveWindow(quote, TRUE);
  if (m_GridBreadth.GetSafeHwnd()) m_GridBreadth.MoveWindow(breadth, TRUE);
}

void CIoViewPrice::RecalcRowHeight()
{
  const CSize sample = MeasureText(ESFNormal, CString(L"一二三四"));
  const int h = (int)sample.cy;
  // Text height plus a sixth, plus a further sixth of at least 4 pixels: a sample of 18 gives 18 +
  // 3 + 4 = 25, one of 30 gives 30 + 5 + 5 = 40.
  if (h > 0) m_iRowHeight = h + h / 6 + std::max(h / 6, 4);
  // A failed measurement keeps the previous height; the fallback of 25 applies only when there has
  // been none yet.
  if (m_iRowHeight < 1) m_iRowHeight = 25;
  for (int row = 0; row < m_GridQuote.GetRowCount(); ++row) m_GridQuote.SetRowHeight(row, m_iRowHeight);
  m_iTitleHeight = m_iRowHeight;
  for (int row = 0; row < m_GridBreadth.GetRowCount(); ++row) m_GridBreadth.SetRowHeight(row, m_iRowHeight);
  // Must come last, because the layout reads the title height and the total height of the rows set
  // above.
  RecalcLayout();
}

// ---- merchandise switch and requests ----

void CIoViewPrice::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // A code that was not found arrives as null and leaves the current merchandise in place; the
  // same merchandise again costs nothing.
  if (!pMerch || pMerch == m_pMerchXml) return;
  CMerch* old = m_pMerchXml;
  // Read before the switch, because the end of the method compares it with the state after.
  const BOOL oldBreadth = IsBreadthIndex();

  SetMerchXml(iMarketId, StrMerchCode, pMerch);

  CSmartAttendMerchArray attends;
  // The panel's own merchandise has to be the first entry: RequestViewData starts its list of
  // further members at index 1.
  attends.Add(CSmartAttendMerch(pMerch, EDSTPrice | EDSTGeneral));
  // The tick totals of the previous contract are dropped here, before UpdateTickStats below counts
  // for the new one.
  if (IsChinaFutures(pMerch))
  {
    UpdateTradingDayInfo();
    ResetTickStats();
  }
  // Emptied first, so that merchandise without sub-index groups does not keep those of its
  // predecessor.
  m_aBreadthLists.clear();
  const int exchange = GetBreadthExchange(pMerch);
  if ((exchange == 0 || exchange == 1) && BuildBreadthLists(exchange, m_aBreadthLists))
    for (const T_BreadthList& list : m_aBreadthLists)
      for (CMerch* member : list.m_aMerchs)
        if (member) attends.Add(CSmartAttendMerch(member, EDSTPrice));
  SetAttendMerchs(attends);

  // The user's mark beside the title.
  T_CellMark cellMark;
  T_MarkData mark;
  if (CMerchMarkManager* marks = CMerchMarkManager::Peek(); marks && marks->GetMarkByKey(iMarketId, StrMerchCode, mark))
    MarkToCellMark(mark, cellMark);
  m_TitleStatic.SetMark(cellMark);
  if (m_TitleStatic.GetSafeHwnd()) m_TitleStatic.Invalidate();

  CString title;
  title.Format(L"%s(%s)", CUtilTool::GetMerchName(pMerch, 0).GetString(), pMerch->m_StrCode.GetString());
  if (m_TitleStatic.GetSafeHwnd()) m_TitleStatic.SetText(title);

  const int kind = GetMerchKind(pMerch);
  if (BuildFieldTable(kind)) m_iTableKind = kind;

  if (GetSafeHwnd())
  {
    // Goes by the table actually built, not by the kind asked for. Setting the timer again under
    // the same id restarts it instead of adding a second one.
    if (m_iTableKind == 3)
    {
      SetTimer(KTimerIdPriceBreadth, KTimerPeriodPriceBreadth, nullptr);
      m_bBreadthTimer = TRUE;
    }
    else
    {
      KillTimer(KTimerIdPriceBreadth);
      m_bBreadthTimer = FALSE;
    }
  }

  // Fills the new table at once from what the model already holds, without waiting for a reply.
  OnVDataRealtimePriceUpdate(pMerch);
  if (IsChinaFutures(pMerch) && IsShowFutureCnTick())
  {
    UpdateTickStats();
    ShowTickStats(FALSE);
  }

  // Ids left from the previous merchandise would still pass the list test in
  // OnVDataMarketInfoUpdate.
  m_aMarketIds.RemoveAll();
  const int rise = GetRiseFallCount(TRUE);
  const int fall = GetRiseFallCount(FALSE);
  if (rise + fall > 0) ShowRiseFallCount(rise, fall);

  // Runs after the table is rebuilt, since the columns, the row total and the band all depend on
  // the new merchandise.
  RecalcLayout();
  if (GetSafeHwnd())
  {
    CClientDC dc(this);
    OnEraseBkgnd(&dc);  // the background and the band at once
  }
  if (m_TipWnd.GetSafeHwnd()) m_TipWnd.HideTip();

  // The page is laid out again only if the table kind or the breadth state changed: going from one
  // stock to another of the same kind stops here, while the first merchandise always goes on.
  if (old && GetMerchKind(old) == kind && oldBreadth == IsBreadthIndex()) return;
  // Counted even when no page frame is found among the parents.
  ++m_iRelayoutRequests;
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* page = dynamic_cast<CMPIChildFrame*>(parent))
    {
      page->StartRelayoutTimer();
      break;
    }
}

void CIoViewPrice::RequestViewData()
{
  if (!m_pMerchXml || !m_pViewData) return;
  // A hidden panel asks for nothing, but one that has no window yet is let through.
  if (GetSafeHwnd() && !IsWindowVisible()) return;
  CMmiReqRealtimePrice price;
  price.m_iMarketId = m_pMerchXml->m_iMarketId;
  price.m_StrCode = m_pMerchXml->m_StrCode;
  const CSmartAttendMerchArray& attends = GetSmartAttendMerchs();
  // Entry 0 is the panel's own merchandise, already named in the request's main fields.
  for (int i = 1; i < attends.GetSize(); ++i)
    if (CMerch* member = attends[i].m_pMerch) price.m_aMerchMore.Add(CMerchKey(member->m_iMarketId, member->m_StrCode));
  DoRequestViewData(price);

  CMmiReqPublicFile file;
  file.m_iMarketId = m_pMerchXml->m_iMarketId;
  file.m_StrCode = m_pMerchXml->m_StrCode;
  file.m_eFileType = EPFTFinance;
  DoRequestViewData(file);

  const int market = m_pMerchXml->m_iMarketId;
  // The test goes by market alone, so any merchandise of these two markets asks for this data, not
  // just the two indices.
  if (market == 0 || market == 1000)
  {
    CMmiReqGeneralNormal normal;
    normal.m_iMarketId = market == 0 ? 0 : 1000;
    DoRequestViewData(normal);
    CMmiReqAddPushGeneralNormal push;
    push.m_iMarketId = normal.m_iMarketId;
    DoRequestViewData(push);
  }
  if (IsChinaFutures(m_pMerchXml) && IsShowFutureCnTick()) RequestTickStatsData();
}

void CIoViewPrice::ForceRequestViewData()
{
  // The trading day is brought up to date first, because the request that follows may include the
  // tick statistics.
  if (IsChinaFutures(m_pMerchXml)) UpdateTradingDayInfo();
  RequestViewData();
}

void CIoViewPrice::OnVDataMarketInfoUpdate(int iMarketId)
{
  if (!m_pMerchXml || m_pMerchXml->m_iMarketId != iMarketId) return;
  // An update counts only if its market is also in the list of ids, so one for the panel's own
  // market can still be ignored.
  bool listed = false;
  for (int i = 0; i < m_aMarketIds.GetSize(); ++i)
    if (m_aMarketIds[i] == iMarketId) listed = true;
  if (!listed) return;
  ShowRiseFallCount(GetRiseFallCount(TRUE), GetRiseFallCount(FALSE));
}

void CIoViewPrice::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  // Finance data feeds value cells, so its arrival is handled as a price update; without the data
  // there is nothing to fill in.
  if (iFileKind != EPFTFinance || !pMerch || !pMerch->m_pFinanceData) return;
  OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewPrice::OnVDataGeneralNormalUpdate(CMerch* /*pMerch*/)
{
  if (!IsBreadthIndex() || !GetSafeHwnd()) return;
  // The erase flag matters: the battle line is drawn by OnEraseBkgnd, not by OnPaint, so a repaint
  // without erasing would leave the old line.
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewPrice::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  // Measures with the view's fonts, so it has to follow the base class's handling of the change.
  RecalcRowHeight();
  if (m_GridQuote.GetSafeHwnd())
  {
    m_GridQuote.Invalidate(TRUE);
    m_GridQuote.Refresh();
  }
}

// ---- element ----

BOOL CIoViewPrice::FromXml(TiXmlElement* pElement)
{
  // Fonts and colours are taken over even from an element that is then refused as not this view's
  // own. The row height is computed after them because it depends on the font.
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  RecalcRowHeight();
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  // With either attribute absent, the id stays -1 or the code stays empty. An empty code gives a
  // null merchandise, which OnVDataMerchChanged ignores, and the element still counts as read.
  int marketId = -1;
  if (const char* market = pElement->Attribute(GetXmlAttrMarketId())) marketId = std::atoi(market);
  CString code;
  if (const char* text = pElement->Attribute(GetXmlAttrMerchCode())) code = CString(text);
  CMerch* merch = code.IsEmpty() ? nullptr : FindMerch(marketId, code);
  OnVDataMerchChanged(marketId, code, merch);
  return TRUE;
}

CString CIoViewPrice::ToXml() { return ToMerchXml(); }

CString CIoViewPrice::GetDefaultXML()
{
  CString text;
  // An element that names no merchandise: reading it back leaves the panel's current one in place.
  // The type name is escaped because it goes into an attribute value.
  text.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n</%s>\n", L"IoView", L"IoViewType",
              EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), L"MerchCode", L"", L"MakretId", L"-1",
              L"IoView");
  return text;
}

// ---- view contract ----

void CIoViewPrice::SetChildFrameTitle()
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  // The name part stays empty when the registry has no record for the view. Only the nearest page
  // frame above the panel receives the title.
  CString title = record ? record->m_StrLongName : CString();
  if (m_pMerchXml) title += L" " + CUtilTool::GetMerchName(m_pMerchXml, 0);
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* page = dynamic_cast<CMPIChildFrame*>(parent))
    {
      page->SetChildFrameTitle(title, FALSE);
      break;
    }
}

void CIoViewPrice::OnIoViewActive()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  // While a layout is loading, activation is skipped completely: no focus change, no request, no
  // title.
  if (!frame || frame->IsLayoutLoading()) return;
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  RequestLastIgnoredReqData();
  if (m_GridQuote.GetSafeHwnd()) m_GridQuote.SetFocus();
  SetChildFrameTitle();
  if (m_TitleStatic.GetSafeHwnd()) m_TitleStatic.RedrawWindow();
}

void CIoViewPrice::OnIoViewDeactive()
{
  // Tested before the flag is cleared, so that only a panel that really was active is repainted.
  if (m_bActive && GetSafeHwnd()) Invalidate(TRUE);
  m_bActive = FALSE;
  UpdateFrameColor(FALSE);
  if (m_TitleStatic.GetSafeHwnd()) m_TitleStatic.RedrawWindow();
}

// The lock is a flag, not a count: a second call does nothing, and a single UnLockRedraw ends it.
// Each child is told separately, because the redraw state belongs to the individual window.
void CIoViewPrice::LockRedraw()
{
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  CWnd* windows[] = {this, &m_GridQuote, &m_TitleStatic, &m_GridBreadth};
  for (CWnd* wnd : windows)
    if (wnd->GetSafeHwnd()) wnd->SendMessage(WM_SETREDRAW, FALSE, 0);
}

// Only switches redraw back on; it repaints nothing, so whoever calls it has to invalidate, as
// OnPaint does for the tables' and title's content.
void CIoViewPrice::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  m_bLockRedraw = FALSE;
  CWnd* windows[] = {this, &m_GridQuote, &m_TitleStatic, &m_GridBreadth};
  for (CWnd* wnd : windows)
    if (wnd->GetSafeHwnd()) wnd->SendMessage(WM_SETREDRAW, TRUE, 0);
}

// ---- menu 500 ----

void CIoViewPrice::RegisterPriceMenu()
{
  static bool registered = false;  // one registration per process
  if (registered) return;
  registered = true;
  // The builder captures nothing, so it can be kept and run after this method has returned.
  RegisterMenuResource(CString::Formatted(L"%u", KPriceMenuId), [](CMenu& menu) {
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, 34014, L"返回");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, 35141, L"所属板块     CTRL+R");
    popup.AppendMenu(MF_STRING, 46074, L"重仓持股基金     36");
    popup.AppendMenu(MF_STRING, 35146, L"加入到自选股  ALT+Z");
    popup.AppendMenu(MF_STRING, 35148, L"加入自选板块 CTRL+Z");
    popup.AppendMenu(MF_STRING, 35147, L"从板块中删除  ALT+D");
    popup.AppendMenu(MF_SEPARATOR);
    CIoViewBase::AppendMarkSubMenu(popup);
    popup.AppendMenu(MF_SEPARATOR);
    // Holds only a separator here; ShowPriceMenu adds the view types each time, because they
    // depend on the state of the panel.
    CMenu insert;
    insert.CreatePopupMenu();
    insert.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_POPUP, (UINT_PTR)insert.m_hMenu, L"插入内容");
    popup.AppendMenu(MF_STRING, 34013, L"关闭内容");
    popup.AppendMenu(MF_STRING, 34003, L"内容切换   TAB");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, 34004, L"选择商品");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, 34005, L"全屏/恢复   F7");
    popup.AppendMenu(MF_SEPARATOR);
    CMenu split;
    split.CreatePopupMenu();
    split.AppendMenu(MF_STRING, 34008, L"添加上视图");
    split.AppendMenu(MF_STRING, 34009, L"添加下视图");
    split.AppendMenu(MF_STRING, 34010, L"添加左视图");
    split.AppendMenu(MF_STRING, 34011, L"添加右视图");
    popup.AppendMenu(MF_POPUP, (UINT_PTR)split.m_hMenu, L"分割窗口");
    popup.AppendMenu(MF_STRING, 34012, L"关闭窗口");
    popup.AppendMenu(MF_STRING, 46001, L"锁定子窗口大小");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, 32780, L"风格设置(&O)\tAlt+O");
    popup.AppendMenu(MF_STRING, 32779, L"版面布局");
    // Everything hangs under one top item, which is why ShowPriceMenu takes submenu 0.
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"买卖盘");
  });
}

void CIoViewPrice::ShowPriceMenu()
{
  RegisterPriceMenu();
  CNewMenu menu;
  if (!menu.LoadMenu(KPriceMenuId)) return;
  menu.LoadToolBar(kMenuIconTable);
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // The submenu is found by its caption, so this text has to match the one the loaded menu shows;
  // if they differ, no menu appears at all.
  const CString insertText = PriceLangText(L"IoViewPrice_4346_0", L"插入内容");
  CMenu* insert = nullptr;
  for (int pos = 0; pos < popup->GetMenuItemCount() && !insert; ++pos)
  {
    CString text;
    popup->GetMenuString(pos, text, MF_BYPOSITION);
    if (text == insertText) insert = popup->GetSubMenu(pos);
  }
  if (!insert) return;
  auto* types = dynamic_cast<CNewMenu*>(insert);
  if (!types) return;
  AppendIoViewTypeMenu(types, IsLockSplit());
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  // The chosen command goes to the main frame's window, or to the panel itself when there is no
  // frame.
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  CPoint pt;
  ::GetCursorPos(&pt);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, pt.x, pt.y, owner ? owner : this);
  menu.DestroyMenu();
}
