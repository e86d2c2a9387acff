// The painted quote page: the surface it paints itself (header strip, information lines, bottom lines, link
// cells and their page buttons), the broker queues, the broker view and the mouse, menu and keys.
#include <algorithm>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/analysis/ChouMaSetting.h"
#include "ioview/quote/IoViewSingleReport.h"
#include "model/BrokerInfo.h"
#include "model/FinanceData.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "model/RealtimeLevel2.h"
#include "model/RealtimePrice.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"

namespace {

// DrawText flags of the panel, all single-line.
constexpr UINT kSspL = 0x24, kSspC = 0x25, kSspR = 0x26, kSspBL = 0x28, kSspBC = 0x29, kSspBR = 0x2A;
// The cell formats add DT_NOPREFIX (0x800) to the plain ones, so an ampersand in a cell's text is
// drawn as it stands instead of underlining the next character.
constexpr UINT kSspCellLeft = 0x824, kSspCellCentre = 0x825;

CString SspText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// A code of a broker-list entry as the list shows it ("12345-3" for a count of 3) back to the plain code.
CString SspPlainListCode(const CString& StrText)
{
  // Only a dash with something on both sides can start a count: a leading dash, a trailing dash or
  // none at all returns the text unchanged.
  const int dash = StrText.ReverseFind(L'-');
  if (dash <= 0 || dash + 1 >= StrText.GetLength()) return StrText;
  // One character after the dash that is not a digit means the tail is no count, and the whole
  // text is taken as the code.
  for (int i = dash + 1; i < StrText.GetLength(); ++i)
    if (StrText[i] < L'0' || StrText[i] > L'9') return StrText;
  return StrText.Left(dash);
}

// A text of the language table with one "%s": the translation when its conversions are the default's.
CString SspFormatOne(const wchar_t* key, const wchar_t* format, const CString& StrValue)
{
  // Format reads its argument by the conversions in the string, so a translation with different
  // ones would misread StrValue; the built-in format takes its place then.
  const CString translated = SspText(key, format);
  CString text;
  text.Format(SameFormatConversions(translated, format) ? translated : CString(format), StrValue.GetString());
  return text;
}

// Keeps a one-pixel pen selected into a device context for the length of a scope. The destructor
// body puts the old pen back before the member m_pen is destroyed, so the pen is never deleted
// while selected. The context is borrowed and must outlive the object.
class CSspPen
{
public:
  // The width stays at 1 because GDI draws dotted and dashed styles only for pens one pixel wide;
  // a thicker pen would come out solid.
  CSspPen(CDC* dc, int style, COLORREF clr) : m_dc(dc), m_pen(style, 1, clr) { m_old = dc->SelectObject(&m_pen); }
  ~CSspPen() { m_dc->SelectObject(m_old); }
  void Line(int x1, int y1, int x2, int y2)
  {
    m_dc->MoveTo(x1, y1);
    // LineTo leaves out the end point itself, so the pixel at x2, y2 is not painted.
    m_dc->LineTo(x2, y2);
  }

private:
  CDC* m_dc;
  CPen m_pen;
  CPen* m_old = nullptr;
};

}  // namespace

// ---- the broker queues ----

int CIoViewSingleReport::AdjustQueueGrids()
{
  // Shapes both queue grids to the space they have. It returns 1 only when the grids were rebuilt,
  // which leaves their cells empty until UpdateBrokerQueue fills them, and 0 when nothing was
  // reshaped. In the broker view the queue grids stay hidden, so nothing is done.
  if (m_iBrokerMode || !m_GridBuyQueue.GetSafeHwnd() || !m_GridSellQueue.GetSafeHwnd()) return 0;
  if (m_RectBuyQueue.IsRectEmpty()) {
    m_GridBuyQueue.ShowWindow(SW_HIDE);
    m_GridSellQueue.ShowWindow(SW_HIDE);
    return 0;
  }
  m_GridBuyQueue.ShowWindow(SW_SHOW);
  m_GridSellQueue.ShowWindow(SW_SHOW);
  // The sample is the widest usual cell text, five digits or five Chinese characters, so switching
  // between numbers and names can change the number of columns.
  const CSize sample = TextExtent(0, m_bShowBrokerNumbers ? CString(L"12345") : CString(L"一二三四五"));
  // Three pixels are added to the text height for each row. With a sample of 35 by 13 in a
  // rectangle of 150 by 200 this gives 200 / 16 = 12 rows, and below 150 / 35 = 4 columns, after
  // which the rows are cut to 10.
  int rows = sample.cy + 3 > 0 ? m_RectBuyQueue.Height() / (sample.cy + 3) : 0;
  const int c = sample.cx > 0 ? m_RectBuyQueue.Width() / sample.cx : 0;
  // Only 1, 2 or 4 columns are used; room for three still gives two.
  const int cols = c >= 4 ? 4 : c >= 2 ? 2 : 1;
  if (cols == 4) rows = std::min(rows, 10);
  rows = std::max(rows, 0);
  // When the shape is unchanged the cells keep their contents and are only stretched to the new
  // size.
  if (m_GridBuyQueue.GetRowCount() == rows && m_GridBuyQueue.GetColumnCount() == cols &&
      m_GridSellQueue.GetRowCount() == rows && m_GridSellQueue.GetColumnCount() == cols) {
    m_GridBuyQueue.ExpandToFit();
    m_GridSellQueue.ExpandToFit();
    return 0;
  }
  // Both grids take the shape worked out from the buy rectangle alone, so the two sides line up
  // row by row.
  for (CGridCtrlSys* g : {&m_GridBuyQueue, &m_GridSellQueue}) {
    g->DeleteAllItems();
    g->SetRowCount(rows);
    g->SetColumnCount(cols);
    g->ExpandToFit();
  }
  return 1;
}

void CIoViewSingleReport::UpdateBrokerQueue(int iBuySide)
{
  CGridCtrlSys& grid = iBuySide ? m_GridBuyQueue : m_GridSellQueue;
  if (m_iBrokerMode || !m_GridBuyQueue.GetSafeHwnd() || !m_GridSellQueue.GetSafeHwnd()) return;
  // A hidden or zero-sized grid is skipped, so AdjustQueueGrids has to show and shape it first.
  if (!grid.IsWindowVisible() || grid.GetRowCount() <= 0 || grid.GetColumnCount() <= 0) return;
  // Without a queue record the cells keep what they showed before.
  if (!m_pMerchXml || !m_pMerchXml->m_pBrokerQueue) return;
  const CBrokerNodeArray& queue =
      iBuySide ? m_pMerchXml->m_pBrokerQueue->m_aBrokerQueue1 : m_pMerchXml->m_pBrokerQueue->m_aBrokerQueue2;
  const COLORREF clr = GetIoViewColor(iBuySide ? ESCBuyBrokerage : ESCSellBrokerage);
  const COLORREF bk = GetIoViewColor(ESCBackground);
  const int n = (int)queue.GetSize(), cols = grid.GetColumnCount(), gridRows = grid.GetRowCount();
  int r = gridRows;
  // With four columns the entries are spread over as few rows as will hold them: 10 entries give
  // (10 + 3) / 4 = 3 rows, so entries 0 to 2 fill the first column and entry 9 stands alone at the
  // top of the fourth. With one or two columns each column is filled to the bottom before the next
  // one starts.
  if (cols > 3) r = std::min((n + 3) / 4, gridRows);
  // Column by column over the first r rows; every cell without an entry is emptied and answers no broker.
  for (int col = 0; col < cols; ++col)
    for (int row = 0; row < gridRows; ++row) {
      CGridCellBase* cell = grid.GetCell(row, col);
      if (!cell) continue;
      // Rows below the used ones get the index n, which fails the p < n test and so empties the
      // cell. Entries beyond the last cell are not shown.
      const int p = row < r ? col * r + row : n;
      CString text, tip;
      // -1 means that no broker stands here; OnQueueGridDblClick ignores such a cell. The broker's
      // number replaces it only when BrokerQueueTexts accepts the entry.
      cell->SetData(-1);
      if (p < n) {
        const T_BrokerNode& node = queue[p];
        if (quotepage::BrokerQueueTexts(m_pViewData, node, iBuySide != 0, m_bShowBrokerNumbers != 0, text, tip)) {
          cell->SetData(node.m_iValue);
          cell->SetState(cell->GetState() | 0x800);
        }
      }
      cell->SetTextClr(clr);
      cell->SetBackClr(bk);
      cell->SetText(text);
      cell->SetTipText(tip);
      cell->SetFormat(kSspCellCentre);
    }
  grid.Invalidate();
}

void CIoViewSingleReport::ToggleBrokerNames()
{
  m_bShowBrokerNumbers = !m_bShowBrokerNumbers;
  // The grids are reshaped before they are filled, because numbers and names need different widths
  // and a reshape empties the cells.
  AdjustQueueGrids();
  UpdateBrokerQueue(1);
  UpdateBrokerQueue(0);
}

// ---- the broker view ----

void CIoViewSingleReport::SendBrokerRequest()
{
  // Asks for what the current broker buys and sells in the market of the page's merchandise.
  // EnterBrokerMode sends it once and OnTimer repeats it, so m_iBrokerNumber must be set before
  // the call.
  if (!m_pMerchXml) return;
  CMmiReqBrokerBuySell request;
  request.m_aBrokerIds.Add(m_iBrokerNumber);
  request.m_aMarketIds.Add(m_pMerchXml->m_iMarketId);
  DoRequestViewData(request);
}

void CIoViewSingleReport::EnterBrokerMode(int iBrokerNumber)
{
  // A second call while the view is open is ignored, so another broker can be shown only after
  // LeaveBrokerMode.
  if (m_iBrokerMode || !m_pMerchXml) return;
  // The mode is set before anything else, because AdjustQueueGrids, UpdateBrokerQueue and
  // PlaceLinkMerchRects test it to leave the hidden quote page alone, and OnEraseBkgnd to choose
  // what to paint.
  m_iBrokerMode = 1;
  for (CGridCtrlSys* g : {&m_GridQuote, &m_GridBuyQueue, &m_GridSellQueue})
    if (g->GetSafeHwnd()) g->ShowWindow(SW_HIDE);
  m_iBrokerNumber = iBrokerNumber;
  SendBrokerRequest();
  for (CGridCtrlSys* g : {&m_GridBrokerBuy, &m_GridBrokerSell})
    if (g->GetSafeHwnd()) g->ShowWindow(SW_SHOW);
  // The lists are filled at once from the record the view data holds now, without waiting for an
  // answer to the request just sent.
  UpdateBrokerList(1);
  UpdateBrokerList(0);
  RecalcLayout(3);
  RepaintNow(nullptr);
  // The timer repeats the request for as long as the broker view stays open; LeaveBrokerMode and
  // OnDestroy stop it.
  if (GetSafeHwnd()) SetTimer(KTimerIdSingleReportBrokerList, KTimerPeriodSingleReportBrokerList);
}

void CIoViewSingleReport::LeaveBrokerMode(int iMarketId, const CString& StrCode, BOOL bNotify)
{
  // Outside the broker view nothing happens, and no merchandise change is announced either,
  // whatever bNotify says.
  if (!m_iBrokerMode) return;
  // The mode must be cleared before the layout below, since AdjustQueueGrids and
  // PlaceLinkMerchRects return at once while it is set.
  m_iBrokerMode = 0;
  if (GetSafeHwnd()) KillTimer(KTimerIdSingleReportBrokerList);
  CMerch* target = m_pViewData ? FindMerch(iMarketId, StrCode) : nullptr;
  // A code that is not found falls back to the merchandise the page already has, so leaving does
  // not depend on the lookup.
  if (!target) target = m_pMerchXml;
  for (CGridCtrlSys* g : {&m_GridBrokerBuy, &m_GridBrokerSell})
    if (g->GetSafeHwnd()) g->ShowWindow(SW_HIDE);
  m_iBrokerNumber = -1;
  RecalcLayout(3);
  if (m_GridQuote.GetSafeHwnd()) m_GridQuote.ShowWindow(SW_SHOW);
  // The queue grids are not shown here directly: AdjustQueueGrids shows them, or keeps them hidden
  // when their rectangle is empty.
  AdjustQueueGrids();
  RepaintNow(nullptr);
  // The change is announced last, when the quote page is already back and the mode is off, so
  // whatever it triggers finds the normal page.
  if (m_pViewData && bNotify && target) m_pViewData->OnViewMerchChanged(this, target);
}

void CIoViewSingleReport::UpdateBrokerList(int iBuySide)
{
  CGridCtrlSys& grid = iBuySide ? m_GridBrokerBuy : m_GridBrokerSell;
  const int rows = grid.GetRowCount(), cols = grid.GetColumnCount();
  if (rows <= 0 || cols <= 0 || !m_pMerchXml || !m_pMerchXml->m_pBrokerQueue) return;
  // The record starts empty and is filled only for a valid broker number; with none, the loop
  // below clears every cell.
  T_BrokerInfo broker;
  if (m_pViewData && m_iBrokerNumber >= 0) m_pViewData->GetBrokerRecord(m_iBrokerNumber, broker);
  const CArray<T_BrokerBSItem>& items = iBuySide ? broker.m_aBuyItems : broker.m_aSellItems;
  const COLORREF clr = GetIoViewColor(iBuySide ? ESCBuyBrokerage : ESCSellBrokerage);
  const COLORREF bk = GetIoViewColor(ESCBackground);
  // The list runs down the columns: with 20 rows, entry 23 lands in row 23 % 20 = 3 of column 23 /
  // 20 = 1. Cells past the last entry are cleared.
  for (int p = 0; p < rows * cols; ++p) {
    CGridCellBase* cell = grid.GetCell(p % rows, p / rows);
    if (!cell) continue;
    CString text, tip;
    cell->SetData(-1);
    if (p < (int)items.GetSize()) {
      const T_BrokerBSItem& e = items[p];
      // A count above 1 is appended to the code, as in "700-3"; SspPlainListCode takes it off
      // again when the entry is double-clicked.
      text = e.m_iCount > 1 ? CString::Formatted(L"%s-%d", e.m_StrCode.GetString(), e.m_iCount) : e.m_StrCode;
      // A separator entry is shown as a mark rather than a code: "2" becomes "-2s" on the buy side
      // and "+2s" on the sell side. Its cell data stays -1, so a double click on it does nothing.
      if (e.m_iSeparator) {
        text = CString(iBuySide ? L"-" : L"+") + text + L"s";
      } else {
        // Here the cell data holds the market id, not a broker number as in the queue grids;
        // together with the code in the cell's text it identifies the merchandise for
        // LeaveBrokerMode.
        cell->SetData(e.m_iMarketId);
        if (CMerch* m = m_pViewData ? FindMerch(e.m_iMarketId, e.m_StrCode) : nullptr)
          tip = CString::Formatted(L"[%s] %s", e.m_StrCode.GetString(), CUtilTool::GetMerchName(m, 0).GetString());
      }
    }
    cell->SetTextClr(clr);
    cell->SetBackClr(bk);
    cell->SetText(text);
    cell->SetTipText(tip);
    cell->SetFormat(kSspCellLeft);
  }
  // The cells can be filled before the grid has a window, but refreshing and checking the row
  // heights need one.
  if (!grid.GetSafeHwnd()) return;
  grid.Refresh();
  // One row lower than 10 pixels is enough to ask for a new layout; the loop stops there because
  // that layout covers the whole view.
  for (int r = 0; r < rows; ++r)
    if (grid.GetRowHeight(r) < 10) {
      RecalcLayout(0);
      break;
    }
}

CString CIoViewSingleReport::GetBrokerTitle() const
{
  // A single space stands in for the title while there is no merchandise or view data.
  if (!m_pMerchXml || !m_pViewData) return L" ";
  T_BrokerInfo broker;
  m_pViewData->GetBrokerRecord(m_iBrokerNumber, broker);
  // The number is padded to four digits, so broker 88 is shown as "0088".
  return CString::Formatted(L"[%04d - %s]", m_iBrokerNumber, CUtilTool::GetBrokerName(broker).GetString());
}

void CIoViewSingleReport::DrawBrokerTitle(CDC* pDC)
{
  if (m_RectBrokerTitle.IsRectEmpty()) return;
  CRect client;
  GetClientRect(&client);
  CDC memory;
  // Everything is drawn into a bitmap of the client's size and copied over in one step, so the
  // background fill is never seen on its own and does not flicker.
  if (!memory.CreateCompatibleDC(pDC)) return;
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  // The state is saved after the bitmap is selected, so RestoreDC drops the font and colours but
  // leaves the bitmap in place for the BitBlt.
  const int saved = memory.SaveDC();
  memory.FillSolidRect(&client, GetIoViewColor(ESCBackground));
  memory.SelectObject(GetIoViewFontObject(0));
  memory.SetTextColor(GetIoViewColor(ESCPriceField));
  memory.SetBkMode(TRANSPARENT);
  {
    // The inner block ends the pen's life here, while the context still has it selected, and
    // before RestoreDC.
    CSspPen dots(&memory, PS_DOT, GetIoViewColor(ESCSeparator));
    dots.Line(m_RectBrokerTitle.left, m_RectBrokerTitle.bottom, m_RectBrokerTitle.right, m_RectBrokerTitle.bottom);
    dots.Line(m_RectBrokerBuy.right, m_RectBrokerBuy.top, m_RectBrokerBuy.right, m_RectBrokerBuy.bottom);
  }
  const int h = m_iHeaderLineHeight;
  // The first line of the title area holds the broker's number and name; what remains below it is
  // halved for the captions of the two lists.
  CRect first(m_RectBrokerTitle.left, m_RectBrokerTitle.top, m_RectBrokerTitle.right, m_RectBrokerTitle.top + h);
  memory.DrawText(GetBrokerTitle(), &first, kSspC);
  const int mid = m_RectBrokerTitle.left + m_RectBrokerTitle.Width() / 2;
  CRect buy(m_RectBrokerTitle.left, first.bottom, mid, m_RectBrokerTitle.bottom);
  CRect sell(mid, first.bottom, m_RectBrokerTitle.right, m_RectBrokerTitle.bottom);
  memory.DrawText(SspText(L"IoViewSingleReport_1858_1", L"买入"), &buy, kSspC);
  memory.DrawText(SspText(L"IoViewSingleReport_1866_1", L"卖出"), &sell, kSspC);
  memory.RestoreDC(saved);
  pDC->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // The bitmap is declared after the context and so destroyed before it; it has to be deselected
  // first, as GDI does not delete a bitmap that is still selected.
  memory.SelectObject(oldBitmap);
}

// ---- painting ----

void CIoViewSingleReport::RepaintNow(const CRect* pRect)
{
  // Repaints a rectangle, or the whole client area for a null pointer. An empty rectangle means
  // there is nothing to show and is skipped.
  if (!GetSafeHwnd()) return;
  if (pRect && pRect->IsRectEmpty()) return;
  // RDW_UPDATENOW has the erase and paint done before the call returns, so callers must have their
  // new state and rectangles in place first.
  RedrawWindow(pRect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

BOOL CIoViewSingleReport::OnEraseBkgnd(CDC* pDC)
{
  // The view's own surface is painted here, not in OnPaint, which only passes the repaint on to
  // the grids.
  if (m_iBrokerMode)
    DrawBrokerTitle(pDC);
  else
    DrawInfoPanel(pDC);
  // TRUE reports the background as erased, which keeps the default erase from painting over what
  // was just drawn.
  return TRUE;
}

void CIoViewSingleReport::OnPaint(CDC* pDC)
{
  (void)pDC;
  if (!IsWindowVisible()) return;
  // While a splitter is dragged or the pane is collapsed, redrawing is locked and the grids are
  // left alone; the next ordinary paint unlocks it below.
  if (IsParentInSplitDrag() || IsHideInCollapsedPane()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (m_iBrokerMode) {
    for (CGridCtrlSys* g : {&m_GridBrokerBuy, &m_GridBrokerSell})
      if (g->GetSafeHwnd()) g->Invalidate();
  } else {
    for (CGridCtrlSys* g : {&m_GridQuote, &m_GridBuyQueue, &m_GridSellQueue})
      if (g->GetSafeHwnd()) g->Invalidate();
  }
}

void CIoViewSingleReport::DrawInfoPanel(CDC* pDC)
{
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  CDC memory;
  if (!memory.CreateCompatibleDC(pDC)) return;
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, client.Width(), client.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  const int saved = memory.SaveDC();
  memory.SelectObject(GetIoViewFontObject(0));
  memory.SetBkMode(TRANSPARENT);
  memory.FillSolidRect(&client, GetIoViewColor(ESCBackground));
  // The lines are drawn before the texts, so a text that reaches a separator stays on top of it.
  DrawSeparators(&memory);
  T_PanelTexts texts;
  // The texts are collected first and drawn afterwards. The collecting needs the context too,
  // because some cells are sized by the measured width of their text.
  BuildPanelTexts(&memory, texts);
  // -1 matches no font index, so the first text selects its font; after that a font is selected
  // only where it changes.
  int font = -1;
  for (const T_PanelText& t : texts.m_aTexts) {
    if (t.m_iFont != font) memory.SelectObject(GetIoViewFontObject(font = t.m_iFont));
    memory.SetTextColor(t.m_Colour);
    CRect rc = t.m_Rect;
    memory.DrawText(t.m_StrText, &rc, t.m_nFormat);
  }
  CBrush frame(GetIoViewColor(ESCSeparator));
  // An empty rectangle stands for a page button that is not offered, so it gets no frame.
  for (const CRect* button : {&m_RectPrevButton, &m_RectNextButton})
    if (!button->IsRectEmpty()) memory.FrameRect(button, &frame);
  memory.RestoreDC(saved);
  pDC->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  memory.SelectObject(oldBitmap);
}

void CIoViewSingleReport::DrawSeparators(CDC* dc)
{
  CSspPen dots(dc, PS_DOT, GetIoViewColor(ESCSeparator));
  dots.Line(m_RectHeader.left - 3, m_RectHeader.bottom - 1, m_RectHeader.right + 3, m_RectHeader.bottom - 1);
  dots.Line(m_RectBuyQueue.right, m_RectBuyQueue.top, m_RectBuyQueue.right, m_RectBuyQueue.bottom);
  // Without an information area the lines around the quote grid are left out as well, not just
  // those of the captions.
  if (m_RectInfo.IsRectEmpty()) return;
  // Around and between the queue captions (the third information line), beside and under the quote grid.
  const int line = m_RectInfo.Height() / 3, top = m_RectInfo.top + 2 * line, bottom = m_RectInfo.top + 3 * line;
  const int mid = m_RectInfo.left + m_RectInfo.Width() / 2;
  dots.Line(m_RectInfo.left, top, m_RectInfo.right, top);
  dots.Line(m_RectInfo.left, bottom - 1, m_RectInfo.right, bottom - 1);
  dots.Line(mid, top, mid, bottom);
  dots.Line(m_RectQuote.right + 1, m_RectQuote.top, m_RectQuote.right + 1, m_RectQuote.bottom);
  CRect client;
  GetClientRect(&client);
  // This line spans the whole client width, not only the quote grid's.
  dots.Line(client.left, m_RectQuote.bottom + 1, client.right, m_RectQuote.bottom + 1);
}

void CIoViewSingleReport::BuildPanelTexts(CDC* pDC, T_PanelTexts& texts)
{
  // Font 0 is selected for measuring because the texts whose widths are taken are also drawn with
  // it; the context gets its former font back at the end.
  CFont* old = pDC->SelectObject(GetIoViewFontObject(0));
  texts.m_iFont = 0;
  AddHeaderTexts(pDC, texts);
  AddInfoTexts(pDC, texts);
  AddBottomTexts(pDC, texts);
  if (old) pDC->SelectObject(old);
}

void CIoViewSingleReport::AddHeaderTexts(CDC* dc, T_PanelTexts& out)
{
  const CRect& h = m_RectHeader;
  if (h.IsRectEmpty()) return;
  out.m_Colour = GetIoViewColor(ESCStock_Name);
  CMerch* merch = m_pMerchXml;
  const int w = h.Width() / 5, line = h.Height() / 2;
  CString date, code, name, lot, name2, currency;
  CGmtTime now;
  // The date is the server's, not the local clock's, and stays empty until a server time is known.
  if (GetViewDataServerTime(now))
    date = CString::Formatted(L"%02d/%02d/%04d", now.GetDay(), now.GetMonth(), now.GetYear());
  if (merch) {
    code = quotepage::CodeWithoutLeadingZeros(merch->m_StrCode);
    name = merch->m_StrName.IsEmpty() ? merch->m_StrCode : merch->m_StrName;
    lot = CString::Formatted(L"%d", merch->GetLotSize());
    // The second line repeats the name in the interface language; for English it stays empty.
    if (!CLanguage::Instance()->IsEnglish()) {
      name2 = CUtilTool::GetMerchName(merch, 0);
      name2.Trim();
    }
    if (merch->m_pFinanceData) currency = merch->m_pFinanceData->m_StrText1;
  }
  // A name wider than its fifth grows to both sides and pushes the columns after it right.
  const int nameWidth = dc->GetTextExtent(name).cx;
  // The extra width is split over both sides with 4 pixels to spare. With fifths of 100 and a name
  // of 140, grow is (140 - 100 + 4) / 2 = 22, so the name's cell runs from 178 to 322, 144 wide,
  // and the columns after it start 22 further right.
  const int grow = nameWidth > w ? (nameWidth - w + 4) / 2 : 0;
  const LONG x[6] = {h.left, h.left + w, h.left + 2 * w - grow, h.left + 3 * w + grow, h.left + 4 * w + grow,
                     h.left + 5 * w + grow};
  const CString lines[2][5] = {
      {date, code, name, SspText(L"IoViewSingleReport_978_1", L"买卖单位"), lot},
      {L"I EP", L"I EV", name2, SspText(L"IoViewSingleReport_1046_1", L"货币"), currency}};
  const UINT formats[5] = {kSspL, kSspL, kSspC, kSspR, kSspR};
  for (int l = 0; l < 2; ++l)
    for (int c = 0; c < 5; ++c) {
      // The code's cell always ends at two fifths, even when the name has grown to the left over
      // it; otherwise a wide name would cut the code short.
      CRect cell(c == 1 ? x[1] : x[c], h.top + l * line, c == 1 ? h.left + 2 * w : x[c + 1], h.top + (l + 1) * line);
      out.Add(lines[l][c], &cell, formats[c]);
    }
}

void CIoViewSingleReport::FitQueueCaptions(CDC* pDC, int iHalfWidth, CString& StrBuy, CString& StrSell) const
{
  StrBuy = SspText(L"IoViewSingleReport_1194_1", L"买入经纪编号");
  StrSell = SspText(L"IoViewSingleReport_1230_1", L"卖出经纪编号");
  // The captions are shortened to four, two and then one character until the buy caption fits its
  // half. Only the buy caption is measured and the sell caption is cut with it, so the pair always
  // reads alike. The one-character form is used without a further check.
  for (int keep : {4, 2, 1}) {
    if (pDC->GetTextExtent(StrBuy).cx <= iHalfWidth || StrBuy.GetLength() <= keep) break;
    StrBuy = StrBuy.Left(keep);
    StrSell = StrSell.Left(keep);
  }
}

void CIoViewSingleReport::AddInfoTexts(CDC* dc, T_PanelTexts& out)
{
  const CRect& r = m_RectInfo;
  if (r.IsRectEmpty()) return;
  CMerch* merch = m_pMerchXml;
  const CFinanceData* finance = merch ? merch->m_pFinanceData.get() : nullptr;
  // Figures take the merchandise's own number of decimals.
  const int d = merch ? merch->m_iSaveDec : 0;
  const int line = r.Height() / 3, half = r.Width() / 2;
  const CRect left1(r.left, r.top, r.left + half, r.top + line), right1(r.left + half, r.top, r.right, r.top + line);
  const CRect left2(r.left, r.top + line, r.left + half, r.top + 2 * line);
  const CRect right2(r.left + half, r.top + line, r.right, r.top + 2 * line);
  // Without a finance record every figure is an empty text, so the labels stand alone instead of
  // showing zeros.
  auto value = [&](float v) { return finance ? FloatToString(v, d, FALSE, TRUE, FALSE) : CString(); };
  auto fig = [&](int key) { return finance ? finance->m_afFigures[key] : 0.0f; };
  out.m_Colour = (GetIoViewColor(ESCStockMvPE));
  auto put = [&](const CRect& rc, const CString& text) {
    CRect cell = rc;
    out.Add(text, &cell, kSspL);
  };
  if (IsStockPage()) {
    // The market value in millions, as the label says: the record's value in units under "百万元" would be a
    // plainly wrong figure.
    const CString worth = finance ? value(fig(EFFMarketValue) / 1000000.0f) : CString();
    // This figure takes the full width of the first line. A market value of 2,500,000,000 is shown
    // as 2500 with the merchandise's decimals.
    put(CRect(r.left, r.top, r.right, r.top + line),
        finance ? SspFormatOne(L"IoViewSingleReport_1091_0", L"  市盈值（百万元）: %s", worth)
                : SspText(L"IoViewSingleReport_1087_0", L"  市盈值（百万元）:"));
    put(left2, SspText(L"IoViewSingleReport_1098_0", L"  市盈率（倍）: ") + value(fig(EFFPriceEarnings)));
    put(right2, SspText(L"IoViewSingleReport_1113_0", L"周息（厘）: ") + value(fig(EFFYield)));
  } else {
    put(left1, SspText(L"IoViewSingleReport_1130_0", L"  换股比率：") + value(fig(EFFConversionRatio)));
    put(right1, SspText(L"IoViewSingleReport_1146_0", L"溢            价：") + value(fig(EFFPremium)));
    // The strike price comes from the merchandise, but it passes through value() and so is also
    // blank without a finance record.
    put(left2, SspText(L"IoViewSingleReport_1161_0", L"  换  股  价：") + value(merch ? merch->GetStrikePrice() : 0));
    put(right2, SspText(L"IoViewSingleReport_1177_0", L"杠杆（倍）：") + value(fig(EFFLeverage)));
  }
  CRect buy(r.left, r.top + 2 * line, r.left + half, r.top + 3 * line);
  CRect sell(r.left + half, r.top + 2 * line, r.right, r.top + 3 * line);
  CString buyText, sellText;
  // The captions are fitted to half the width, as each is centred over its own side of the queues.
  FitQueueCaptions(dc, half, buyText, sellText);
  out.m_Colour = (GetIoViewColor(ESCBuyBrokerage));
  out.Add(buyText, &buy, kSspC);
  out.m_Colour = (GetIoViewColor(ESCSellBrokerage));
  out.Add(sellText, &sell, kSspC);
}

CString CIoViewSingleReport::LinkLabelText() const
{
  return IsStockPage() ? SspText(L"IoViewSingleReport_1438_1", L"认股证页:")
                       : SspText(L"IoViewSingleReport_1635_0", L"认   股  证  页:");
}

CRect CIoViewSingleReport::LinkLabelCell(CString* pText) const
{
  // The text is handed out even when the returned cell is empty, so a caller can rely on it in
  // either case.
  if (pText) *pText = LinkLabelText();
  const CRect& b = m_RectBottom;
  if (b.IsRectEmpty()) return CRect();
  // The bottom area is split into six lines and the label takes the fourth. AddBottomTexts uses
  // the three above it, PlaceLinkMerchRects puts the page buttons on the line below, and the links
  // fill the space to the right.
  const int h = b.Height() / 6;
  const int w = IsStockPage() ? b.Width() / 6 : b.Width() / 4;
  return CRect(b.left, b.top + 3 * h, b.left + w, b.top + 4 * h);
}

void CIoViewSingleReport::AddBottomTexts(CDC* dc, T_PanelTexts& out)
{
  const CRect& b = m_RectBottom;
  if (b.Height() <= 0) return;
  CMerch* merch = m_pMerchXml;
  const CFinanceData* finance = merch ? merch->m_pFinanceData.get() : nullptr;
  const int d = merch ? merch->m_iSaveDec : 0;
  const int h = b.Height() / 6;
  auto value = [&](float v) { return finance ? FloatToString(v, d, FALSE, TRUE, FALSE) : CString(); };
  auto fig = [&](int key) { return finance ? finance->m_afFigures[key] : 0.0f; };
  auto put = [&](int left, int line, int right, const CString& text, UINT format) {
    CRect cell(left, b.top + line * h, right, b.top + (line + 1) * h);
    out.Add(text, &cell, format);
  };
  out.m_Colour = (GetIoViewColor(ESCOtherFilds));
  if (IsStockPage()) {
    const int w = b.Width() / 6;
    auto col = [&](int c) { return b.left + c * w; };
    // The summary may use the whole width of the first line; the figures below it stand in six
    // equal columns.
    put(b.left, 0, b.right, merch ? merch->m_StrSummary : CString(), kSspBL);
    put(col(0), 1, col(1), SspText(L"IoViewSingleReport_1289_1", L"52周高价:"), kSspL);
    put(col(1), 1, col(2), value(fig(EFFHigh52Week)), kSspL);
    put(col(2), 1, col(3), SspText(L"IoViewSingleReport_1316_1", L"十天均线:"), kSspR);
    put(col(3), 1, col(4), value(fig(EFFMa10)), kSspC);
    put(col(4), 1, col(5), SspText(L"IoViewSingleReport_1343_1", L"十天强弱指数:"), kSspR);
    put(col(5), 1, col(6), value(fig(EFFStrength10)), kSspR);
    put(col(0), 2, col(1), SspText(L"IoViewSingleReport_1370_1", L"52周低价:"), kSspL);
    put(col(1), 2, col(2), value(fig(EFFLow52Week)), kSspL);
    put(col(2), 2, col(3), SspText(L"IoViewSingleReport_1392_1", L"五十天均线:"), kSspR);
    put(col(3), 2, col(4), value(fig(EFFMa50)), kSspC);
    put(col(4), 2, col(5), SspText(L"IoViewSingleReport_1415_1", L"十天摆动指数:"), kSspR);
    put(col(5), 2, col(6), value(fig(EFFOscillator10)), kSspR);
  } else {
    // This page uses two column grids: sixths for the first line and quarters for the two below
    // it.
    const int w6 = b.Width() / 6, w4 = b.Width() / 4;
    auto col6 = [&](int c) { return b.left + c * w6; };
    put(col6(0), 0, col6(1), SspText(L"IoViewSingleReport_1455_0", L"到期日:"), kSspBL);
    put(col6(1), 0, col6(2), merch ? CString::Formatted(L"%d", merch->GetMaturityDate()) : CString(), kSspBC);
    // The issued amount runs long: its cell takes the empty one after it too, as a figure cut at both edges of
    // one cell would read as another number (a plainly wrong figure).
    put(col6(2), 0, col6(4), SspText(L"IoViewSingleReport_1475_0", L"已发行金额:") + value(fig(EFFIssuedAmount)), kSspBC);
    put(col6(4), 0, col6(5), SspText(L"IoViewSingleReport_1501_0", L"市值（千元）:"), kSspBC);
    put(col6(5), 0, col6(6), finance ? FloatToShortString(fig(EFFMarketValue), d, TRUE, FALSE) : CString(), kSspBR);
    put(b.left, 1, b.left + w4, SspText(L"IoViewSingleReport_1524_0", L"52周 高/低 价:"), kSspL);
    put(b.left + w4, 1, b.left + 2 * w4,
        finance ? CString::Formatted(L"%.2f / %.2f  ", (double)fig(EFFHigh52Week), (double)fig(EFFLow52Week)) : CString(),
        kSspR);
    put(b.left, 2, b.left + w4, SspText(L"IoViewSingleReport_1578_0", L"正     股      价:"), kSspL);
    CString underlying;
    // The underlying's price and its change from the previous close use the underlying's own
    // decimals, as in 3.20（0.10）. The cell stays empty while there is no underlying or it has no
    // price yet.
    if (m_pUnderlying && m_pUnderlying->m_pRealtimePrice) {
      const CRealtimePrice& p = *m_pUnderlying->m_pRealtimePrice;
      const int ud = m_pUnderlying->m_iSaveDec;
      underlying = CString::Formatted(L"%s（%s）  ", FloatToString(p.m_fPriceNew, ud, FALSE, TRUE, FALSE).GetString(),
                                      FloatToString(p.m_fPriceNew - p.m_fPricePrevClose, ud, FALSE, TRUE, FALSE).GetString());
    }
    put(b.left + w4, 2, b.left + 2 * w4, underlying, kSspR);
    // The right labels grow to their text when a quarter is narrower; their figures run to the right edge.
    auto labelled = [&](int line, const CString& label, const CString& figures) {
      // With quarters of 100 and a label of 130, the figures start 130 after the middle rather
      // than 100, so the label is not drawn over.
      const int width = std::max(w4, (int)dc->GetTextExtent(label).cx);
      put(b.left + 2 * w4, line, b.left + 2 * w4 + width, label, kSspL);
      put(b.left + 2 * w4 + width, line, b.right, figures, kSspR);
    };
    labelled(1, SspText(L"IoViewSingleReport_1544_0", L"十天 / 五十天 平均线:"),
             finance ? CString::Formatted(L"%s / %s", value(fig(EFFMa10)).GetString(), value(fig(EFFMa50)).GetString())
                     : CString());
    const CFinanceData* under = m_pUnderlying ? m_pUnderlying->m_pFinanceData.get() : nullptr;
    // Each of the two strength figures has its own dash when its finance record is missing, so the
    // one that is known can still be read.
    const CString strengthUnder =
        under ? FloatToString(under->m_afFigures[EFFStrength10], m_pUnderlying->m_iSaveDec, FALSE, TRUE, FALSE)
              : CString(L"-");
    const CString strengthOwn = finance ? value(fig(EFFStrength10)) : CString(L"-");
    labelled(2, SspText(L"IoViewSingleReport_1603_0", L"十天强弱指数（正股 / 认股证）:"),
             CString::Formatted(L"%s / %s", strengthUnder.GetString(), strengthOwn.GetString()));
  }
  CString label;
  CRect cell = LinkLabelCell(&label);
  out.Add(label, &cell, kSspL);
  for (const CRect* button : {&m_RectPrevButton, &m_RectNextButton}) {
    if (button->IsRectEmpty()) continue;
    // The same two language keys size the buttons in PlaceLinkMerchRects; a text changed in one
    // place only would no longer fit its frame.
    out.Add(button == &m_RectPrevButton ? SspText(L"IoViewSingleReport_1666_0", L"前页")
                                        : SspText(L"IoViewSingleReport_1708_0", L"后页"),
            button, kSspC);
  }
  // The linked codes are drawn with font 1, and the index is set back to 0 after them.
  out.m_iFont = 1;
  for (int i = 0; i < m_aLinkRects.GetSize(); ++i) {
    const T_LinkMerchRect& link = m_aLinkRects[i];
    if (link.m_pMerch) out.Add(link.m_pMerch->m_StrCode, &link.m_Rect, kSspL);
  }
  out.m_iFont = 0;
}

// ---- link cells ----

void CIoViewSingleReport::PlaceLinkArea()
{
  // The area right of the line-4 label, to the client's right and bottom edges; a new area starts again at the
  // first page.
  CRect area;
  CString label;
  const CRect labelCell = LinkLabelCell(&label);
  if (!labelCell.IsRectEmpty()) {
    CRect client;
    GetClientRect(&client);
    // The links begin where the label's text ends, not at the end of its cell, so a short label
    // leaves more room for them.
    area = CRect(labelCell.left + TextExtent(0, label).cx, labelCell.top, client.right, client.bottom);
  }
  SetLinkArea(area);
}

void CIoViewSingleReport::SetLinkArea(const CRect& rcArea)
{
  // An unchanged area keeps the page the user has turned to. With no cells placed yet it goes on,
  // so a list that arrived after the area was set still gets its cells.
  if (rcArea == m_RectLinkArea && m_aLinkRects.GetSize() > 0) return;
  m_RectLinkArea = rcArea;
  PlaceLinkMerchRects(0);
}

void CIoViewSingleReport::PlaceLinkMerchRects(int iWhich)
{
  // In the broker view the cells and buttons are left as they are.
  if (m_iBrokerMode) return;
  // Cells and buttons are cleared before the checks below, so an early return leaves nothing from
  // the former list to be clicked.
  m_aLinkRects.RemoveAll();
  m_RectPrevButton.SetRectEmpty();
  m_RectNextButton.SetRectEmpty();
  const int count = (int)m_aLinkMerchs.GetSize();
  if (!m_pMerchXml || m_RectLinkArea.IsRectEmpty() || count == 0) return;
  const int cx = TextExtent(0, L"123456").cx;
  const int columns = cx > 0 ? m_RectLinkArea.Width() / cx : 0;
  if (columns <= 0) return;
  // A page is three rows of as many six-digit columns as fit: an area 200 wide with samples of 42
  // gives 4 columns, 12 links and cells 50 wide.
  m_iLinkPageSize = columns * 3;
  const int cellWidth = m_RectLinkArea.Width() / columns, cellHeight = m_iBottomLineHeight;
  // The last index is always one past the page's last cell: counting it inclusively after a turn would offer
  // "后页" onto an empty page whenever the list fills its pages exactly (a plainly wrong result).
  if (iWhich == 0) {
    m_iFirstLink = 0;
    m_iLastLink = std::min(count, m_iLinkPageSize);
  }
  // A range kept from before may no longer fit a shorter list or a changed page size, so both ends
  // are brought back into it. With 30 links and pages of 12, a start of 24 gives an end of 30.
  m_iFirstLink = std::clamp(m_iFirstLink, 0, count);
  m_iLastLink = std::clamp(m_iLastLink, m_iFirstLink, std::min(count, m_iFirstLink + m_iLinkPageSize));
  for (int j = 0; j < m_iLastLink - m_iFirstLink; ++j) {
    T_LinkMerchRect link;
    // A null entry still takes its slot, with an empty rectangle, so the links after it keep their
    // places.
    link.m_pMerch = m_aLinkMerchs[m_iFirstLink + j];
    // Links run along the rows, unlike the broker lists, which run down the columns.
    const int row = j / columns, col = j % columns;
    if (link.m_pMerch)
      link.m_Rect = CRect(m_RectLinkArea.left + col * cellWidth, m_RectLinkArea.top + row * cellHeight,
                          m_RectLinkArea.left + (col + 1) * cellWidth, m_RectLinkArea.top + (row + 1) * cellHeight);
    m_aLinkRects.Add(link);
  }
  // The page buttons under the label: "前页" while an earlier page exists, "后页" (beside it) while a later one does.
  CString label;
  const CRect labelCell = LinkLabelCell(&label);
  const int textHeight = TextExtent(0, L"前页").cy;
  auto button = [&](int left, const CString& text) {
    // The button's text is centred in the line below the label: with lines of 17 and a text of 13
    // it starts 17 + 2 pixels under the label's top.
    const int top = labelCell.top + m_RectBottom.Height() / 6 + (m_RectBottom.Height() / 6 - textHeight) / 2;
    CRect rc(left, top, left + TextExtent(0, text).cx, top + textHeight);
    // The margin of 2 is room for the frame, and it is why the texts start 2 pixels in: the first
    // frame then begins exactly at the label's left edge.
    rc.InflateRect(2, 2);
    return rc;
  };
  if (m_iFirstLink > 0) m_RectPrevButton = button(labelCell.left + 2, SspText(L"IoViewSingleReport_1666_0", L"前页"));
  if (m_iLastLink < count) {
    // When there is no earlier page, the second button moves into the first one's place; otherwise
    // its frame directly adjoins that of the first.
    const int left = m_RectPrevButton.IsRectEmpty() ? labelCell.left + 2 : m_RectPrevButton.right + 2;
    m_RectNextButton = button(left, SspText(L"IoViewSingleReport_1708_0", L"后页"));
  }
}

void CIoViewSingleReport::TurnLinkPage(BOOL bPrevious)
{
  const int count = (int)m_aLinkMerchs.GetSize();
  if (m_iLinkPageSize <= 0) return;
  if (bPrevious) {
    if (m_iFirstLink <= 0) return;
    // The earlier page ends where the current one begins. With 30 links and pages of 12, turning
    // back from 24 to 30 gives 12 to 24.
    m_iLastLink = m_iFirstLink;
    m_iFirstLink = std::max(0, m_iFirstLink - m_iLinkPageSize);
  } else {
    if (m_iLastLink >= count) return;
    m_iFirstLink = m_iLastLink;
    m_iLastLink = std::min(count, m_iFirstLink + m_iLinkPageSize);
  }
  // The 1 keeps the range just set; 0 would return to the first page.
  PlaceLinkMerchRects(1);
  RepaintNow(&m_RectBottom);
}

CMerch* CIoViewSingleReport::LinkMerchFromPoint(CPoint pt) const
{
  // A rectangle does not include its right and bottom edges, so a point on a shared border belongs
  // to one link only. Empty rectangles contain no point.
  for (int i = 0; i < m_aLinkRects.GetSize(); ++i)
    if (m_aLinkRects[i].m_pMerch && m_aLinkRects[i].m_Rect.PtInRect(pt)) return m_aLinkRects[i].m_pMerch;
  return nullptr;
}

// ---- input ----

void CIoViewSingleReport::OnQueueGridDblClick(BOOL bBuy, int iRow, int iCol)
{
  CGridCellBase* cell = GetQueueGrid(bBuy).GetCell(iRow, iCol);
  if (!cell || cell->GetData() == -1) return;
  // UpdateBrokerQueue stored the broker's number as the cell's data.
  EnterBrokerMode((int)cell->GetData());
}

void CIoViewSingleReport::OnBrokerGridDblClick(BOOL bBuy, int iRow, int iCol)
{
  CGridCellBase* cell = GetBrokerGrid(bBuy).GetCell(iRow, iCol);
  // Empty cells and separator entries carry -1 and leave the broker view open.
  if (!cell || cell->GetData() == -1) return;
  // The entry's code, without the count the list shows after it.
  LeaveBrokerMode((int)cell->GetData(), SspPlainListCode(cell->GetText()), TRUE);
}

void CIoViewSingleReport::OnLeftButtonDown(CPoint pt)
{
  if (CWnd* mainView = GetParentTavrinView())
    if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->SetActiveMainView(mainView);
  // A button that is not offered has an empty rectangle, which contains no point, so no separate
  // check is needed.
  if (m_RectPrevButton.PtInRect(pt))
    TurnLinkPage(TRUE);
  else if (m_RectNextButton.PtInRect(pt))
    TurnLinkPage(FALSE);
}

BOOL CIoViewSingleReport::OnLeftDoubleClick(CPoint pt)
{
  CMerch* merch = LinkMerchFromPoint(pt);
  if (!merch || !m_pViewData) return FALSE;
  m_pViewData->OnViewMerchChanged(this, merch);
  return TRUE;
}

BOOL CIoViewSingleReport::IsHandAt(CPoint pt) const
{
  if (m_RectPrevButton.PtInRect(pt) || m_RectNextButton.PtInRect(pt)) return TRUE;
  return m_RectLinkArea.PtInRect(pt) && LinkMerchFromPoint(pt) != nullptr;
}

BOOL CIoViewSingleReport::OnEscapeKey()
{
  // Outside the broker view the result is FALSE, which lets PreTranslateMessage pass Escape on for
  // other uses.
  if (!m_iBrokerMode || !m_pMerchXml) return FALSE;
  LeaveBrokerMode(m_pMerchXml->m_iMarketId, m_pMerchXml->m_StrCode, TRUE);
  return TRUE;
}

void CIoViewSingleReport::ShowQuoteMenu(CPoint ptScreen)
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  TrackQuoteMenu(frame ? frame->GetMainFrameWnd() : nullptr, ptScreen, [&](CMenu& popup) {
    CheckBrokerNamesItem(popup, m_bShowBrokerNumbers);
  });
}

BOOL CIoViewSingleReport::PreTranslateMessage(MSG* pMsg)
{
  // The point of a mouse message in this view's client coordinates (it may come from one of the grids).
  auto clientPoint = [&] {
    // The casts to short keep the sign: coordinates can be negative, for example while the mouse
    // is captured and lies left of the window.
    CPoint pt((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
    if (CWnd* from = CWnd::FromHandle(pMsg->hwnd); from && from != this) {
      from->ClientToScreen(&pt);
      ScreenToClient(&pt);
    }
    return pt;
  };
  switch (pMsg->message) {
    case WM_LBUTTONDOWN:
      OnLeftButtonDown(clientPoint());
      // FALSE lets the click go on to the window it was meant for, so a grid still gets it.
      return FALSE;
    case WM_RBUTTONDOWN: {
      CPoint pt = clientPoint();
      // The menu is placed by screen coordinates, so the point is converted back.
      ClientToScreen(&pt);
      ShowQuoteMenu(pt);
      return TRUE;
    }
    case WM_MOUSEMOVE:
      // The cursor is set only while the mouse is over this view's own surface; over the grids
      // they keep theirs.
      if (pMsg->hwnd == m_hWnd) ::SetCursor(::LoadCursor(nullptr, IsHandAt(clientPoint()) ? IDC_HAND : IDC_ARROW));
      return FALSE;
    case WM_LBUTTONDBLCLK: {
      // The grids tell their owner of no double clicks: they are taken here.
      const CPoint pt((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
      for (BOOL buy : {TRUE, FALSE}) {
        for (CGridCtrlSys* grid : {&GetQueueGrid(buy), &GetBrokerGrid(buy)}) {
          // The point is used unconverted, because it is already in the coordinates of the grid
          // that got the message.
          if (pMsg->hwnd != grid->GetSafeHwnd()) continue;
          const CCellID cell = grid->GetCellFromPt(pt);
          // A double click beside the cells is not consumed and goes on to the grid.
          if (cell.row < 0 || cell.col < 0) return FALSE;
          if (grid == &GetQueueGrid(buy))
            OnQueueGridDblClick(buy, cell.row, cell.col);
          else
            OnBrokerGridDblClick(buy, cell.row, cell.col);
          return TRUE;
        }
      }
      // A double click on the view's own surface opens the link under it, and is consumed only
      // when there is one.
      return pMsg->hwnd == m_hWnd && OnLeftDoubleClick(clientPoint());
    }
    case WM_KEYDOWN: return pMsg->wParam == VK_ESCAPE && OnEscapeKey();
    default: return FALSE;
  }
}

void CIoViewSingleReport::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdSingleReportBrokerList) {
    if (m_iBrokerMode)
      SendBrokerRequest();
    else
      KillTimer(KTimerIdSingleReportBrokerList);
    return;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewSingleReport::OnDestroy()
{
  KillTimer(KTimerIdSingleReportBrokerList);
  CIoViewBase::OnDestroy();
}
