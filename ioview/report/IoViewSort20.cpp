/*
 * Shows one Hong Kong ranking board as a title strip above a grid, the boards coming from a fixed
 * table indexed by kind. SetBoardKind turns a kind into the ranking request and the column list;
 * the answer in OnVDataReportSortUpdate fills m_aRows, which then feeds the attend list, the price
 * request and the grid cells. Later price and finance updates rewrite just the row of their
 * merchandise, and a timer does the grid refresh. Column widths and their user-sized flags are
 * shared by layout, resizing and the saved XML element. While redraw is locked the cells are not
 * filled, so unlocking fills them all again.
 */
#include "ioview/report/IoViewSort20.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "controls/grid/GridCellSymbol.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/report/ReportColumnValues.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "model/MmiCommSession.h"
#include "model/RealtimePrice.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"

IMPLEMENT_DYNCREATE(CIoViewSort20, CIoViewBase)

namespace {

constexpr UINT kSort20Centre = 0x825, kSort20Right = 0x826;
constexpr int kSort20BarSize = 18;
// These are the row number, time, code and name columns, which stay in place when the grid scrolls
// sideways; the ranked column follows directly after them.
constexpr int kSort20FixedColumns = 4;
// Prices, and the finance files whose premium and leverage the warrant columns show.
constexpr int kSort20AttendKinds = 8 | 1;

using RH = CReportScheme;

// A row's index is the board kind. It is saved as "sortype" in the XML element and added to
// KCmdSort20BoardFirst for the menu command, so new boards belong at the end; reordering would
// change what saved pages show. The fields are title key, title text, market id, sort field,
// descending flag, warrant columns and ranked column.
const T_Sort20Board kSort20Boards[KSort20BoardCount] = {
    {L"IoViewSort20_583_0", L"香港五十大升幅股票报表", 2002, 0, 1, false, RH::ERHRange},
    {L"IoViewSort20_587_0", L"香港五十大跌幅股票报表", 2002, 0, 0, false, RH::ERHRange},
    {L"IoViewSort20_591_0", L"香港五十大升幅认股证报表", 2003, 0, 1, true, RH::ERHRange},
    {L"IoViewSort20_595_0", L"香港五十大跌幅认股证报表", 2003, 0, 0, true, RH::ERHRange},
    {L"IoViewSort20_599_0", L"香港五十支最低溢价认股证报表", 2003, 71, 0, true, RH::ERHPremium},
    {L"IoViewSort20_603_0", L"香港五十支最高杠杆比率认股证报表", 2003, 70, 1, true, RH::ERHLeverRate},
    {L"IoViewSort20_607_0", L"香港五十大成交量股票报表", 2002, 9, 1, false, RH::ERHVolumeTotal},
    {L"IoViewSort20_611_0", L"香港五十大成交量认股证报表", 2003, 9, 1, false, RH::ERHVolumeTotal},
    {L"IoViewSort20_612_0", L"香港五十大成交額股票報表", 2002, 14, 1, false, RH::ERHAmount},
    {L"IoViewSort20_613_0", L"香港五十大成交額認股證報表", 2003, 14, 1, false, RH::ERHAmount},
    {L"IoViewSort20_614_0", L"香港五十大升幅牛熊證報表", 2004, 0, 1, false, RH::ERHRange},
    {L"IoViewSort20_615_0", L"香港五十大跌幅牛熊證報表", 2004, 0, 0, false, RH::ERHRange},
    {L"IoViewSort20_616_0", L"香港五十大成交量牛熊證報表", 2004, 9, 1, false, RH::ERHVolumeTotal},
    {L"IoViewSort20_617_0", L"香港五十大成交額牛熊證報表", 2004, 14, 1, false, RH::ERHAmount},
};

// The first four entries have to remain the fixed columns, since GetBoardColumns inserts at index
// 4 and SetHeaderCells centres columns 0 to 3.
const int kSort20StockSet[] = {RH::ERHRowNo,     RH::ERHTime,      RH::ERHCode,      RH::ERHName,
                               RH::ERHPriceNew,  RH::ERHBuyPrice,  RH::ERHSellPrice, RH::ERHPriceOpen,
                               RH::ERHPriceHigh, RH::ERHPriceLow,  RH::ERHPrevClose, RH::ERHRiseFall,
                               RH::ERHVolumeTotal, RH::ERHAmount,  RH::ERHRange,     RH::ERHVolumeCur};

CString Sort20Text(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// Comma-separated decimals, empty parts skipped.
std::vector<long> ParseSort20List(const char* text)
{
  std::vector<long> out;
  if (!text) return out;
  const char* p = text;
  while (*p) {
    // "80,,120," gives 80 and 120: the trailing comma that ToXml writes adds no entry, and an
    // empty part holds no place, so the values after it move up by one.
    const char* end = p;
    while (*end && *end != ',') ++end;
    if (end > p) out.push_back(std::strtol(std::string(p, end).c_str(), nullptr, 10));
    p = *end ? end + 1 : end;
  }
  return out;
}

}  // namespace

// ---- the board table ----

T_Sort20Board CIoViewSort20::GetBoard(int iKind)
{
  if (iKind >= 0 && iKind < KSort20BoardCount) return kSort20Boards[iKind];
  // A kind outside the table gets a row with no title and the column id ERHCount, which has no
  // header text and matches no case in FillRow.
  return T_Sort20Board{nullptr, nullptr, 2002, 0, 1, false, RH::ERHCount};
}

std::vector<int> CIoViewSort20::GetBoardColumns(int iKind)
{
  const T_Sort20Board board = GetBoard(iKind);
  std::vector<int> set(std::begin(kSort20StockSet), std::end(kSort20StockSet));
  if (board.bWarrantColumns) {
    set.push_back(RH::ERHPremium);
    set.push_back(RH::ERHLeverRate);
  }
  // The ranked column is taken out of its usual place and put at index 4, so it appears once. For
  // kind 6 the total volume moves from index 12 to 4 and the count stays 16; for kind 4 the
  // premium joins as one of 18 columns and leads them after the fixed four. The index is valid
  // because the set starts with 16 entries.
  set.erase(std::remove(set.begin(), set.end(), board.iRankedColumn), set.end());
  set.insert(set.begin() + 4, board.iRankedColumn);
  return set;
}

CString CIoViewSort20::GetBoardTitle(int iKind)
{
  const T_Sort20Board board = GetBoard(iKind);
  return board.pszTitleKey ? Sort20Text(board.pszTitleKey, board.pszTitle) : CString();
}

// ---- construction ----

CIoViewSort20::CIoViewSort20() : m_GridCtrl(0, 0, 0, 0) { m_bNoMerchOnCreate = TRUE; }

CIoViewSort20::~CIoViewSort20() = default;

int CIoViewSort20::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  // View data assigned before creation is kept; otherwise the document's is taken, ahead of the
  // base class's creation.
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  // KSort20BoardCount means that no board is chosen; a kind that was set before the window existed
  // is kept.
  if (m_iBoardKind == KSort20BoardCount) SetBoardKind(0);
  SetTimer(KTimerIdSort20Request, KTimerPeriodSort20Request);
  SetTimer(KTimerIdSort20Refresh, KTimerPeriodSort20Refresh);
  return 0;
}

void CIoViewSort20::SetBarColours()
{
  const COLORREF bk = GetIoViewColor(ESCBackground);
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.SetBkColor(bk);
  if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.SetBkColor(bk);
}

void CIoViewSort20::SetBoardKind(int iKind)
{
  // Choosing the current kind again does nothing, so no second request goes out. FromXml resets
  // the kind first to get past this test.
  if (iKind == m_iBoardKind) return;
  m_iBoardKind = iKind;
  const T_Sort20Board board = GetBoard(iKind);
  // The same request object is sent by RequestReportData and compared with incoming answers, so it
  // has to describe the new board before anything is asked for.
  m_Request.m_iMarketId = board.iMarketId;
  m_Request.m_eSortType = (E_ReportSort)board.iSortField;
  m_Request.m_bDescSort = board.iDescending;
  m_Request.m_iStart = 0;
  m_Request.m_iCount = KSort20Rows;
  m_aColumns = GetBoardColumns(iKind);
  // Every column has a width flag, whatever the board.
  m_aWidthFlags.assign(m_aColumns.size(), 0);
  // The old rows go before the grid is rebuilt, otherwise the previous board's merchandise would
  // appear under the new columns until the answer comes.
  m_aRows.clear();
  // A zero time leaves the right side of the title blank until an answer for this board arrives.
  m_DataTime = CGmtTime();
  BuildGrid();
  RequestReportData();
  if (GetSafeHwnd()) Invalidate();
}

// Gives one flag per column: flags beyond the last column are cut off and missing ones become 0,
// which means sized automatically.
void CIoViewSort20::SetWidthFlagCount() { m_aWidthFlags.resize(m_aColumns.size(), 0); }

void CIoViewSort20::BuildGrid()
{
  if (!GetSafeHwnd()) return;
  // The scroll bars and the grid are created once. Later calls for another board skip this block
  // and just rebuild the rows and columns.
  if (!m_GridCtrl.GetSafeHwnd()) {
    m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), 10203);
    m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), 10204);
    m_XSBVert.SetScrollRange(0, 10, TRUE);
    m_XSBHorz.SetScrollRange(0, 10, TRUE);
    m_GridCtrl.Create(CRect(0, 0, 0, 0), this, 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_GridCtrl.SetTextColor(CLR_DEFAULT);
    m_GridCtrl.SetFixedTextColor(CLR_DEFAULT);
    m_GridCtrl.SetTextBkColor(CLR_DEFAULT);
    m_GridCtrl.SetGridBkColor(CLR_DEFAULT);
    m_GridCtrl.SetFixedBkColor(CLR_DEFAULT);
    m_GridCtrl.SetChangedCellTimer(1);
    // The grid keeps a separate default cell for each combination of fixed row and fixed column,
    // so all four need the format and the font.
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) {
        m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFormat(kSort20Right);
        m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
      }
    m_GridCtrl.SetRowNumbering(FALSE);
    m_GridCtrl.EnableSelection(TRUE);
    m_GridCtrl.EnableGridLines(0);
    // The bars are children of this view but belong to the grid, so that scrolling reaches the
    // grid.
    m_XSBVert.SetOwner(&m_GridCtrl);
    m_XSBHorz.SetOwner(&m_GridCtrl);
    m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
    SetBarColours();
  }
  m_GridCtrl.DeleteAllItems();
  // With no board chosen the grid stays empty after the clearing above.
  if (m_iBoardKind == KSort20BoardCount) return;
  // Row 0 is the header, so grid row r shows m_aRows[r - 1].
  m_GridCtrl.SetRowCount(KSort20Rows + 1);
  m_GridCtrl.SetColumnCount((int)m_aColumns.size());
  m_GridCtrl.SetFixedRowCount(1);
  m_GridCtrl.SetFixedColumnCount(std::min(kSort20FixedColumns, (int)m_aColumns.size()));
  m_GridCtrl.SetRowNumbering(FALSE);
  m_GridCtrl.EnableGridLines(m_bShowGridLines ? 1 : 0);
  m_GridCtrl.SetOptionE(1);
  m_GridCtrl.SetSingleRowSelection(FALSE);
  m_GridCtrl.SetSelectionStyle(1);
  // The header texts have to be in place before OnIoViewFontChanged, because it ends in
  // RecalcLayout, which sizes the columns by their contents.
  SetHeaderCells();
  OnIoViewFontChanged();
}

void CIoViewSort20::SetHeaderCells()
{
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() < 1) return;
  for (int c = 0; c < (int)m_aColumns.size() && c < m_GridCtrl.GetColumnCount(); ++c) {
    CGridCellBase* cell = m_GridCtrl.GetCell(0, c);
    if (!cell) continue;
    cell->SetFormat(c <= 3 ? kSort20Centre : kSort20Right);
    // The placeholder column id ERHCount has no header name and gets an empty caption. For the
    // others the caption serves both as the key of the translation and as its fallback text.
    const CString caption = m_aColumns[c] < RH::ERHCount ? RH::GetHeaderName(m_aColumns[c]) : CString();
    cell->SetText(caption.IsEmpty() ? caption : CLanguage::Instance()->GetText(caption, caption));
    cell->SetTextClr(GetIoViewColor(ESCText));
  }
}

void CIoViewSort20::SetShowGridLines(int iShow)
{
  m_bShowGridLines = iShow ? TRUE : FALSE;
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.EnableGridLines(m_bShowGridLines ? 1 : 0);
    m_GridCtrl.Invalidate();
  }
}

// ---- layout and drawing ----

void CIoViewSort20::RecalcLayout(BOOL bSize)
{
  if (!GetSafeHwnd()) return;
  CRect c;
  GetClientRect(&c);
  m_rcTitle = CRect(c.left, c.top, c.right, c.top + std::max(0, m_iTitleHeight));
  // The lower strip is kept for the horizontal bar. The maximum stops the rectangle from turning
  // upside down in a low window: with a title of 26 and a height of 40, 40 - 18 = 22 lies above
  // the title's bottom, so the grid gets height 0 at 26.
  m_rcGrid = CRect(c.left, m_rcTitle.bottom, c.right, std::max<int>(m_rcTitle.bottom, c.bottom - kSort20BarSize));
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.MoveWindow(&m_rcGrid);
  m_XSBHorz.MoveBar(CRect(c.left, c.bottom - kSort20BarSize, c.right, c.bottom));
  m_XSBHorz.ShowWindow(SW_SHOW);
  if (m_GridCtrl.GetRowCount() == 0) return;
  m_GridCtrl.AutoSizeRows();
  for (int col = 0; col < m_GridCtrl.GetColumnCount(); ++col) {
    // A flag of 1 marks a width chosen by the user. Such a column is not sized to its contents;
    // its stored width is applied when bSize is TRUE, as on loading from XML, and otherwise it
    // stays as it is.
    const bool userSized = col < (int)m_aWidthFlags.size() && m_aWidthFlags[col] == 1;
    if (!userSized)
      m_GridCtrl.AutoSizeColumn(col, GVS_BOTH, FALSE);
    else if (bSize && col < (int)m_aWidths.size())
      m_GridCtrl.SetColumnWidth(col, std::clamp<long>(m_aWidths[col], 0, KSort20MaxColumnWidth));
  }
  m_GridCtrl.Invalidate();
}

void CIoViewSort20::OnSize(UINT nType, int cx, int cy)
{
  (void)nType;
  (void)cx;
  (void)cy;
  RecalcLayout(FALSE);
}

CString CIoViewSort20::GetTitleTimeText(CDC* pDC, int iWidth) const
{
  if (m_DataTime.GetTime() == 0) return CString();
  // The server's clock is shown as it stands: its fields are the exchange's time.
  CString time = CString::Formatted(Sort20Text(L"IoViewSort20_488_0", L"时间: %02d:%02d"), m_DataTime.GetHour(),
                                    m_DataTime.GetMinute()) + L"  ";
  // The time text is built into the date text, so the longer form shows both. The shorter time
  // alone is used when that does not fit, and nothing when neither does. The trailing blanks keep
  // the text off the right edge.
  CString date = CString::Formatted(Sort20Text(L"IoViewSort20_492_0", L"日期: %04d/%02d/%02d %s"),
                                    m_DataTime.GetYear(), m_DataTime.GetMonth(), m_DataTime.GetDay(),
                                    time.GetString()) + L"  ";
  if (pDC->GetTextExtent(date).cx <= iWidth) return date;
  if (pDC->GetTextExtent(time).cx <= iWidth) return time;
  return CString();
}

BOOL CIoViewSort20::OnEraseBkgnd(CDC* pDC)
{
  // Just the title strip is painted here. Returning TRUE tells the window that erasing is done, so
  // no default background is drawn over the rest.
  if (m_rcTitle.IsRectEmpty()) return TRUE;
  const CRect rc(0, 0, m_rcTitle.Width(), m_rcTitle.Height());
  CDC memory;
  // The strip is put together in a memory bitmap and copied in one step, which avoids flicker.
  if (!memory.CreateCompatibleDC(pDC)) return TRUE;
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height());
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  memory.FillSolidRect(&rc, GetIoViewColor(ESCBackground));
  CFont* oldFont = memory.SelectObject(GetIoViewFontObject(0));
  memory.SetBkMode(TRANSPARENT);
  memory.SetTextColor(GetIoViewColor(ESCVolumn2));
  memory.FillSolidRect(CRect(0, rc.bottom - 1, rc.right, rc.bottom), GetIoViewColor(ESCGridLine));
  const CString title = L" " + GetBoardTitle(m_iBoardKind);
  const int titleWidth = memory.GetTextExtent(title).cx;
  // The title takes the width it needs first, and the time and date have to fit into what is left.
  CRect rcText(0, 0, titleWidth + 2, rc.bottom - 1);
  memory.DrawText(title, -1, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  CRect rcRest(rcText.right, 0, rc.right, rc.bottom - 1);
  const CString right = GetTitleTimeText(&memory, rcRest.Width());
  if (!right.IsEmpty()) memory.DrawText(right, -1, &rcRest, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  pDC->BitBlt(m_rcTitle.left, m_rcTitle.top, rc.Width(), rc.Height(), &memory, 0, 0, SRCCOPY);
  // The old font and bitmap go back in before the local bitmap and device context are destroyed,
  // since GDI cannot delete a bitmap that is still selected.
  memory.SelectObject(oldFont);
  memory.SelectObject(oldBitmap);
  return TRUE;
}

void CIoViewSort20::OnPaint(CDC* pDC)
{
  (void)pDC;
  // Nothing is drawn here: the title comes from OnEraseBkgnd and the cells from the grid. Painting
  // serves as the moment to lock redraw while requests are delayed or a splitter is dragged, and
  // to unlock it afterwards.
  if (!IsWindowVisible()) return;
  if (IsDelayRequest() || IsParentInSplitDrag()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
}

void CIoViewSort20::LockRedraw()
{
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  // Has to be read before WM_SETREDRAW is sent, because switching redraw off also makes the window
  // count as not visible.
  m_bHiddenBeforeLock = GetSafeHwnd() && !IsWindowVisible();
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, 0, 0);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SendMessage(WM_SETREDRAW, 0, 0);
}

void CIoViewSort20::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  // Cleared before UpdateGrid is called below. UpdateGrid calls UnLockRedraw itself, and with the
  // flag still set the two would call each other without end.
  m_bLockRedraw = FALSE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, 1, 0);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SendMessage(WM_SETREDRAW, 1, 0);
  // Updates that came in during the lock were not written to the cells, so all rows are filled
  // again from the current data.
  UpdateGrid(nullptr);
  // Switching redraw on makes a window visible again, so one that was hidden before the lock has
  // to be hidden once more.
  if (m_bHiddenBeforeLock && GetSafeHwnd()) ShowWindow(SW_HIDE);
}

// ---- requests and answers ----

void CIoViewSort20::RequestReportData()
{
  if (m_iBoardKind == KSort20BoardCount || !m_pViewData) return;
  // The ranking is asked for first. The loop below works on the merchandise attended so far, which
  // is that of the last accepted answer, so rows new to the board get their finance request at a
  // later call.
  DoRequestViewData(m_Request);
  // The finance files of the rows (premium and leverage); the hub sends only those it holds no current copy of.
  for (int i = 0; i < GetSmartAttendMerchs().GetSize(); ++i) {
    CMerch* merch = GetSmartAttendMerchs()[i].m_pMerch;
    if (!merch) continue;
    CMmiReqPublicFile file;
    file.m_iMarketId = merch->m_iMarketId;
    file.m_StrCode = merch->m_StrCode;
    file.m_eFileType = EPFTFinance;
    file.m_uiCrc32 = 0;
    DoRequestViewData(file);
  }
}

void CIoViewSort20::RequestPrices()
{
  if (!m_pViewData) return;
  CMmiReqRealtimePrice req;
  bool first = true;
  for (int i = 0; i < GetSmartAttendMerchs().GetSize(); ++i) {
    CMerch* merch = GetSmartAttendMerchs()[i].m_pMerch;
    if (!merch) continue;
    // The first merchandise goes into the request's own fields and the others into m_aMerchMore,
    // so three rows make one request with two extra keys. With no merchandise nothing is sent.
    if (first) {
      req.m_iMarketId = merch->m_iMarketId;
      req.m_StrCode = merch->m_StrCode;
      first = false;
    } else {
      req.m_aMerchMore.Add(CMerchKey(merch->m_iMarketId, merch->m_StrCode));
    }
  }
  if (!first) DoRequestViewData(req);
  // Runs even when no price was requested, so that the registrations follow the attend list when
  // it has become empty.
  m_pViewData->RebuildPushRegistrations();
}

void CIoViewSort20::ForceRequestViewData() { RequestReportData(); }

void CIoViewSort20::OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                                            const CArray<CMerch*, CMerch*>& aMerchs)
{
  (void)iStart;
  (void)iKeyCount;
  // An answer is taken only if market, sort field and direction match the present request; a late
  // one for a board the user has left is dropped. Both directions are reduced to true or false
  // before they are compared.
  if (iMarketId != m_Request.m_iMarketId || iSortType != (int)m_Request.m_eSortType ||
      (iDesc != 0) != (m_Request.m_bDescSort != 0))
    return;
  // Null entries keep their place and show as blank rows, so the rank numbers of those after them
  // stay right. They are left out of the attend list.
  m_aRows.assign(aMerchs.GetData(), aMerchs.GetData() + aMerchs.GetSize());
  CSmartAttendMerchArray attends;
  for (CMerch* merch : m_aRows)
    if (merch) attends.Add(CSmartAttendMerch(merch, kSort20AttendKinds));
  // Has to come before RequestPrices, which reads its merchandise from the attend list.
  SetAttendMerchs(attends);
  if (m_pViewData) {
    m_DataTime = m_pViewData->GetServerTime();
    if (GetSafeHwnd() && !m_rcTitle.IsRectEmpty()) RedrawWindow(&m_rcTitle, nullptr, RDW_INVALIDATE | RDW_ERASE);
  }
  RequestPrices();
  // The cells are filled before the layout, which sizes the columns by their texts.
  UpdateGrid(nullptr);
  RecalcLayout(FALSE);
}

void CIoViewSort20::OnVDataRealtimePriceUpdate(CMerch* pMerch) { UpdateGrid(pMerch); }

void CIoViewSort20::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  (void)iFileKind;
  UpdateGrid(pMerch);
}

void CIoViewSort20::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  (void)iMarketId;
  (void)StrMerchCode;
  // Merchandise without the quote page flag, or none at all, is not passed on.
  if (pMerch && (pMerch->GetInfoFlags() & CMerchInfo::KInfoFlagQuotePage)) LinkSingleReportMerch(pMerch);
}

// ---- cells ----

void CIoViewSort20::UpdateGrid(CMerch* pMerch)
{
  // Updates for merchandise that is not on the board end here, before they can touch the redraw
  // lock. Null means all rows.
  if (pMerch && std::find(m_aRows.begin(), m_aRows.end(), pMerch) == m_aRows.end()) return;
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() < 1) return;
  if (IsDelayRequest() || IsParentInSplitDrag()) {
    LockRedraw();
    return;
  }
  // If redraw was locked, this already refills all rows through a nested call; otherwise it
  // returns at once.
  UnLockRedraw();
  // The cells change now, but the grid's refresh is left to the refresh timer, so a burst of
  // prices costs one refresh.
  m_bRefreshPending = TRUE;
  for (int r = 1; r <= KSort20Rows && r < m_GridCtrl.GetRowCount(); ++r) {
    // Rows past the end of the answer get a null merchandise, which clears them: with 30 rows in
    // the answer, grid rows from 31 on become blank.
    CMerch* merch = r - 1 < (int)m_aRows.size() ? m_aRows[r - 1] : nullptr;
    if (pMerch && merch != pMerch) continue;
    FillRow(r, merch);
    if (merch) WidenColumnsToRow(r);
  }
  // The automatic widths are recorded once, when the first rows arrive. Widths read from XML are
  // already present then and are not overwritten.
  if (!pMerch && m_aWidths.empty() && !m_aRows.empty()) {
    for (int col = 0; col < m_GridCtrl.GetColumnCount(); ++col) {
      m_GridCtrl.AutoSizeColumn(col, GVS_BOTH, FALSE);
      m_aWidths.push_back(m_GridCtrl.GetColumnWidth(col));
    }
  }
}

// Prices reach the rows after the ranking's layout sized the columns: a column the user did not size grows to a
// longer text, since a figure cut at its first digits reads as another figure.
void CIoViewSort20::WidenColumnsToRow(int iRow)
{
  // The callback tells the grid which columns may grow; those with flag 1 keep the user's width.
  const bool grew = m_GridCtrl.GrowColumnsToRow(iRow, 0, [this](int col) {
    return !(col < (int)m_aWidthFlags.size() && m_aWidthFlags[col] == 1);
  });
  if (!grew) return;
  // Keeps the recorded widths in step with the grid, again leaving out the columns the user sized.
  for (int col = 0; col < (int)m_aWidths.size() && col < m_GridCtrl.GetColumnCount(); ++col)
    if (m_aWidthFlags.size() <= (size_t)col || m_aWidthFlags[col] != 1) m_aWidths[col] = m_GridCtrl.GetColumnWidth(col);
}

void CIoViewSort20::FillRow(int iRow, CMerch* pMerch)
{
  const COLORREF bk = GetIoViewColor(ESCBackground);
  const CRealtimePrice* price = pMerch ? pMerch->m_pRealtimePrice.get() : nullptr;
  const int d = pMerch ? pMerch->m_iSaveDec : 0;
  float reference = 0;
  if (price) {
    // For a market of kind 0 the figures are compared with the previous balance price, for the
    // others with the previous close. Buy, sell, open, high, low and latest price all use this
    // reference.
    const bool futures = pMerch->m_pMarket && pMerch->m_pMarket->m_iMarketKind == 0;
    reference = futures ? price->m_fPricePrevBalance : price->m_fPricePrevClose;
  }
  auto signedText = [&](float v, float ref) { return FloatToSignedString(v, ref, d, FALSE, TRUE, FALSE, FALSE); };
  for (int c = 0; c < (int)m_aColumns.size() && c < m_GridCtrl.GetColumnCount(); ++c) {
    const int id = m_aColumns[c];
    const bool symbol = id == RH::ERHPriceNew || id == RH::ERHBuyPrice || id == RH::ERHSellPrice ||
                        id == RH::ERHPriceOpen || id == RH::ERHPriceHigh || id == RH::ERHPriceLow ||
                        id == RH::ERHPrevClose || id == RH::ERHRange || id == RH::ERHRiseFall ||
                        id == RH::ERHPremium || id == RH::ERHLeverRate;
    CGridCellBase* cell = m_GridCtrl.GetCell(iRow, c);
    const bool isSymbol = dynamic_cast<CGridCellSymbol*>(cell) != nullptr;
    // A cell's class depends on its column, and a change of board can put another column at the
    // same index. SetCellType replaces the cell object, so the pointer has to be fetched again
    // afterwards.
    if (symbol != isSymbol) {
      m_GridCtrl.SetCellType(iRow, c, symbol ? RUNTIME_CLASS(CGridCellSymbol) : RUNTIME_CLASS(CGridCellSys));
      cell = m_GridCtrl.GetCell(iRow, c);
    }
    if (!cell) continue;
    cell->SetFormat(kSort20Right);
    cell->SetBackClr(bk);
    auto* sym = dynamic_cast<CGridCellSymbol*>(cell);
    int colour = ESCText;
    bool ownColour = true;
    UINT signFlags = 0;
    CString text;
    bool flash = false;
    // Row number, code and name need no price and appear as soon as the ranking is known. The
    // other cases may read price without a test because this condition holds them back until there
    // is one.
    const bool keyColumn = id == RH::ERHRowNo || id == RH::ERHCode || id == RH::ERHName;
    if (pMerch && (price || keyColumn)) {
      const CFinanceData* finance = pMerch->m_pFinanceData.get();
      switch (id) {
        case RH::ERHRowNo: text.Format(L"%d", iRow); break;
        case RH::ERHTime: {
          colour = ESCTime;
          text = MarketMinuteText(price->m_TimeCurrent.m_Time);
          break;
        }
        case RH::ERHCode: text = pMerch->m_StrCode; colour = ESCProductCode; break;
        case RH::ERHName: text = CUtilTool::GetMerchName(pMerch, 0).Trim(); colour = ESCProductName; break;
        case RH::ERHVolumeTotal: text = FloatToShortString(price->m_fVolumeTotal, 0, TRUE, FALSE); colour = ESCTotal; break;
        case RH::ERHAmount: text = FloatToShortString(price->m_fAmount, 0, TRUE, FALSE); colour = ESCBank; break;
        case RH::ERHVolumeCur: text = FloatToShortString(price->m_fVolumeCur, 0, TRUE, FALSE); colour = ESCTotal; break;
        case RH::ERHPriceNew: text = signedText(price->m_fPriceNew, reference); colour = ESCLatestPrice; flash = true; break;
        case RH::ERHBuyPrice: text = signedText(price->GetBuyPrice1(), reference); ownColour = false; break;
        case RH::ERHSellPrice: text = signedText(price->GetSellPrice1(), reference); ownColour = false; break;
        case RH::ERHPriceOpen: text = signedText(price->m_fPriceOpen, reference); colour = ESCStockOpening; break;
        case RH::ERHPriceHigh: text = signedText(price->m_fPriceHigh, reference); colour = ESCHighest; break;
        case RH::ERHPriceLow: text = signedText(price->m_fPriceLow, reference); colour = ESCLowest; break;
        // Shows the reference itself, so for a market of kind 0 this column holds the previous
        // balance price. Compared with itself it counts as neither up nor down.
        case RH::ERHPrevClose: text = signedText(reference, reference); colour = ESCYesterdayClose; break;
        case RH::ERHRange:
        case RH::ERHRiseFall: {
          T_CellValue value;
          GetReportCellValue(pMerch, id, T_ReportValueContext{}, value);
          // The shared report value marks a missing figure with a leading blank, which is removed
          // for this grid.
          text = value.strText == L" -" ? CString(L"-") : value.strText;
          ownColour = false;
          signFlags = 4;
          break;
        }
        case RH::ERHPremium:
        case RH::ERHLeverRate:
          ownColour = false;
          signFlags = 4;
          // Without finance data the cell stays empty. The figure is passed as its own reference
          // because premium and leverage have no earlier value to compare with.
          if (finance) {
            const float v = finance->m_afFigures[id == RH::ERHPremium ? EFFPremium : EFFLeverage];
            text = FloatToSignedString(v, v, d, FALSE, TRUE, FALSE, FALSE);
          }
          break;
        default: break;
      }
    } else if (pMerch && id == RH::ERHRowNo) {
      text.Format(L"%d", iRow);
    }
    if (sym) {
      sym->SetSignFlags(signFlags);
      // Columns with a colour of their own keep it. For the rest the symbol cell may colour the
      // text by its sign.
      sym->SetFixedTextClr(ownColour ? TRUE : FALSE);
    }
    cell->SetTextClr(GetIoViewColor(colour));
    // The latest price goes through SetTextChanged so that the grid can mark a change; the other
    // columns are set without that.
    if (flash)
      cell->SetTextChanged(text, TRUE);
    else
      cell->SetText(text);
  }
}

// ---- timers, notices, input ----

void CIoViewSort20::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdSort20Request) {
    // Refreshes the prices of the rows on show now; when the ranking asked for next is answered,
    // the prices of its rows are requested again.
    RequestPrices();
    RequestReportData();
    return;
  }
  if (nIDEvent == KTimerIdSort20Refresh) {
    // Without a change since the last tick there is nothing to refresh. The flag is cleared after
    // the refresh and set again by UpdateGrid.
    if (m_bRefreshPending && m_GridCtrl.GetSafeHwnd()) {
      m_GridCtrl.Refresh();
      m_bRefreshPending = FALSE;
    }
    return;
  }
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewSort20::OnRowDblClick(int iRow)
{
  // Ignores the header (row 0) and the blank rows: with three rows in the answer, rows 1 to 3
  // count.
  if (!m_pViewData || iRow < 1 || iRow > (int)m_aRows.size()) return;
  CMerch* merch = m_aRows[iRow - 1];
  if (!merch) return;
  m_pViewData->OnViewMerchChanged(this, merch);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* mainView = GetParentTavrinView();
  if (frame && mainView) {
    frame->ActivatePage(mainView);
    if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->SetActiveMainView(mainView);
  }
}

void CIoViewSort20::OnColumnResized(int iCol)
{
  if (iCol < 0) return;
  // The flag list grows to reach the column, with 0 for the ones between. From here on the
  // automatic sizing in RecalcLayout and WidenColumnsToRow leaves this column alone.
  if (iCol >= (int)m_aWidthFlags.size()) m_aWidthFlags.resize(iCol + 1, 0);
  m_aWidthFlags[iCol] = 1;
  if (iCol >= (int)m_aWidths.size()) m_aWidths.resize(iCol + 1, 0);
  if (m_GridCtrl.GetSafeHwnd() && iCol < m_GridCtrl.GetColumnCount()) m_aWidths[iCol] = m_GridCtrl.GetColumnWidth(iCol);
}

BOOL CIoViewSort20::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Notices from windows other than the grid go to the base class.
  if (!header || header->hwndFrom != m_GridCtrl.GetSafeHwnd()) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  const auto* notify = reinterpret_cast<const T_GridNotify*>(lParam);
  if ((int)header->code == GVN_COLUMNWIDTHCHANGED) OnColumnResized(notify->iColumn);
  else if ((int)header->code == GVN_DBLCLICK) OnRowDblClick(notify->iRow);
  return TRUE;
}

BOOL CIoViewSort20::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_RBUTTONDOWN) {
    CPoint pt;
    GetCursorPos(&pt);
    ShowBoardMenu(pt);
    // TRUE ends the message here, so a right click on the grid or the bars does not reach them and
    // opens just this menu.
    return TRUE;
  }
  // The grid tells its owner of double clicks only in list mode: they are taken here.
  if (pMsg->message == WM_LBUTTONDBLCLK && pMsg->hwnd == m_GridCtrl.GetSafeHwnd()) {
    // The position is relative to the grid, whose handle was tested above. The casts to short keep
    // coordinates left of or above it negative.
    const CPoint pt((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
    const CCellID cell = m_GridCtrl.GetCellFromPt(pt);
    OnRowDblClick(cell.row);
    // FALSE lets the grid handle the double click as well.
    return FALSE;
  }
  return FALSE;
}

void CIoViewSort20::ShowBoardMenu(CPoint ptScreen)
{
  // The menu is built in code, so it has to be registered before LoadMenu can find it.
  RegisterMenuResource638();
  CNewMenu menu;
  if (!menu.LoadMenu(L"638")) return;
  menu.LoadToolBar(kMenuIconTable);
  CMenu* popup = menu.GetSubMenu(0);
  if (popup && m_iBoardKind >= 0 && m_iBoardKind < KSort20BoardCount)
    popup->CheckMenuItem(KCmdSort20BoardFirst + m_iBoardKind, MF_BYCOMMAND | MF_CHECKED);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  // The owner is the main frame, so the chosen command goes there and not to this view. Without a
  // frame no menu opens.
  if (popup && owner) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, ptScreen.x, ptScreen.y, owner);
  menu.DestroyMenu();
}

void AppendBoardViewMenuItems(CMenu& popup)
{
  CMenu split;
  split.CreatePopupMenu();
  split.AppendMenu(MF_STRING, 34008, L"水平(上)");
  split.AppendMenu(MF_STRING, 34009, L"水平(下)");
  split.AppendMenu(MF_STRING, 34010, L"垂直(左)");
  split.AppendMenu(MF_STRING, 34011, L"垂直(右)");
  popup.AppendMenu(MF_POPUP, (UINT_PTR)split.m_hMenu, L"切割");
  popup.AppendMenu(MF_STRING, 34013, L"删除");
  popup.AppendMenu(MF_SEPARATOR, 0, L"");
  popup.AppendMenu(MF_STRING, 46969, L"复制(&C)\tCtrl+C");
  popup.AppendMenu(MF_STRING, 46988, L"贴上(&P)\tCtrl+V");
  popup.AppendMenu(MF_SEPARATOR, 0, L"");
  popup.AppendMenu(MF_STRING, 34005, L"放大 F7");
  popup.AppendMenu(MF_SEPARATOR, 0, L"");
  popup.AppendMenu(MF_STRING, 34015, L"寻找   CTRL+F");
  popup.AppendMenu(MF_STRING, 32780, L"选项");
  popup.AppendMenu(MF_SEPARATOR, 0, L"");
}

void RegisterMenuResource638()
{
  CMenu probe;
  // A menu already known under this name is kept, which makes repeated calls harmless. The probe
  // copy is destroyed again.
  if (LoadMenuResource(L"638", probe)) {
    probe.DestroyMenu();
    return;
  }
  RegisterMenuResource(L"638", [](CMenu& menu) {
    menu.CreateMenu();
    CMenu popup;
    popup.CreatePopupMenu();
    AppendBoardViewMenuItems(popup);
    CMenu boards;
    boards.CreatePopupMenu();
    // The order has to match kSort20Boards, because entry i gets the command KCmdSort20BoardFirst
    // + i and the same number is used to check the current board.
    static const wchar_t* const kItems[KSort20BoardCount] = {
        L"香港廿大升幅股票报表            4641", L"香港廿大跌幅股票报表            4642",
        L"香港廿大升幅认股证报表          4643", L"香港廿大跌幅认股证报表          4644",
        L"香港廿大最低溢价认股证报表      4645", L"香港廿大最高杠杆比率认股证报表  4646",
        L"香港廿大成交量股票报表          4647", L"香港廿大成交量认股证报表        4648",
        L"香港五十大成交额股票报表        4649", L"香港五十大成交额认股证报表      4670",
        L"香港五十大升幅牛熊证报表        4671", L"香港五十大跌幅牛熊证报表        4672",
        L"香港五十大成交量牛熊证报表      4673", L"香港五十大成交额牛熊证报表      4674"};
    for (int i = 0; i < KSort20BoardCount; ++i) {
      boards.AppendMenu(MF_STRING, KCmdSort20BoardFirst + i, kItems[i]);
      // A separator follows the eighth entry, board kind 7.
      if (i == 7) boards.AppendMenu(MF_SEPARATOR, 0, L"");
    }
    popup.AppendMenu(MF_POPUP, (UINT_PTR)boards.m_hMenu, L"排行表");
    menu.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, L"排行榜");
  });
}

// ---- face and language ----

void CIoViewSort20::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  // The bars hold their own copy of the background colour, so it is set again each time the view
  // becomes active.
  SetBarColours();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewSort20::OnIoViewDeactive()
{
  CIoViewBase::OnIoViewDeactive();
  if (GetSafeHwnd()) Invalidate();
}

void CIoViewSort20::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (!GetSafeHwnd()) return;
  if (m_GridCtrl.GetSafeHwnd())
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetIoViewFontObject(0));
    // Text height plus 10 for margins: a font 16 high gives a strip of 26. It is measured before
    // RecalcLayout, which divides the window by it.
    m_iTitleHeight = dc.GetTextExtent(L"测试").cy + 10;
    dc.SelectObject(old);
  }
  RecalcLayout(FALSE);
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.Refresh();
}

void CIoViewSort20::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  // Header and row cells store their colours, so both are written again; a redraw alone would show
  // the old ones.
  SetHeaderCells();
  UpdateGrid(nullptr);
  SetBarColours();
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

bool CIoViewSort20::OnLanguageChanged()
{
  // Captions and merchandise names are stored in the cells as translated text and have to be set
  // again. The title is looked up at each drawing, so the redraw below is enough for it.
  SetHeaderCells();
  UpdateGrid(nullptr);
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  return true;
}

// ---- element ----

BOOL CIoViewSort20::FromXml(TiXmlElement* pElement)
{
  // A foreign element is refused before anything in the view has changed.
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  if (const char* show = pElement->Attribute("showline")) m_bShowGridLines = std::atoi(show) ? TRUE : FALSE;
  if (pElement->Attribute("widths")) {
    m_aWidths = ParseSort20List(pElement->Attribute("widths"));
    // Widths from the file are forced into the range from 0 to the maximum, so a damaged value
    // cannot produce an unusable column.
    for (long& w : m_aWidths) w = std::clamp<long>(w, 0, KSort20MaxColumnWidth);
  }
  // Makes SetBoardKind run in full even for the kind already shown. An element without "sortype"
  // leaves the view with no board.
  m_iBoardKind = KSort20BoardCount;
  if (const char* kind = pElement->Attribute("sortype")) SetBoardKind(std::atoi(kind));
  // Read after SetBoardKind, which sets all flags to 0 and determines how many columns there are.
  if (pElement->Attribute("flags")) {
    m_aWidthFlags = ParseSort20List(pElement->Attribute("flags"));
    SetWidthFlagCount();
    // Anything other than 1 becomes 0, so the column is sized automatically.
    for (long& f : m_aWidthFlags) f = f == 1 ? 1 : 0;
  }
  SetBarColours();
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.EnableGridLines(m_bShowGridLines ? 1 : 0);
  // TRUE applies the widths just read to the columns whose flag is 1.
  RecalcLayout(TRUE);
  return TRUE;
}

CString CIoViewSort20::ToXml()
{
  CString widths, flags;
  // The widths are taken from the grid as displayed, automatic ones included, in the form
  // "80,64,". Before the grid exists the list is empty.
  if (m_GridCtrl.GetSafeHwnd())
    for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c) widths += CString::Formatted(L"%d,", m_GridCtrl.GetColumnWidth(c));
  // The flags are written beside the widths, since a saved width is applied on loading only where
  // the flag is 1.
  for (long f : m_aWidthFlags) flags += CString::Formatted(L"%d,", (int)f);
  CString out = BeginXmlElement();
  out += CString::Formatted(L" sortype=\"%d\" showline=\"%d\" widths=\"%s\" flags=\"%s\" ", m_iBoardKind,
                            m_bShowGridLines ? 1 : 0, EscapeXmlText(widths).GetString(),
                            EscapeXmlText(flags).GetString());
  out += SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n";
  return out;
}

CString CIoViewSort20::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }
