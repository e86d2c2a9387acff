#include "ioview/tradeflow/IoViewTimeSaleRank.h"

#include <algorithm>
#include <cmath>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/ColorGradient.h"
#include "controls/grid/GridCellNormalSys.h"
#include "controls/menu/NewMenu.h"
#include "features/blocks/BlockConfig.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewMainFrame.h"
#include "model/Merch.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/SystemInfo.h"

IMPLEMENT_DYNCREATE(CIoViewTimeSaleRank, CIoViewBase)

namespace {

constexpr UINT kRankCellFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT;

struct T_RankListRow
{
  const wchar_t* titleKey;
  const wchar_t* title;
  const wchar_t* valueKey;
  const wchar_t* value;
  int sortKind;
};

const T_RankListRow kRankLists[KTimeSaleRankLists] = {
    {L"IoViewTimeSaleRank_902_0", L"超大单换手率10强", L"IoViewTimeSaleRank_911_0", L"超大单换手率(%)", 125},
    {L"IoViewTimeSaleRank_903_0", L"大单换手率10强", L"IoViewTimeSaleRank_912_0", L"大单换手率(%)", 126},
    {L"IoViewTimeSaleRank_904_0", L"超大单买入金额10强", L"IoViewTimeSaleRank_913_0", L"超大单买入金额(万元)", 111},
    {L"IoViewTimeSaleRank_905_0", L"大单买入金额10强", L"IoViewTimeSaleRank_914_0", L"大单买入金额(万元)", 113},
    {L"IoViewTimeSaleRank_906_0", L"成交笔数10强", L"IoViewTimeSaleRank_915_0", L"成交笔数(笔)", 128},
    {L"IoViewTimeSaleRank_907_0", L"每笔金额10强", L"IoViewTimeSaleRank_916_0", L"每笔金额(万元)", 129},
    {L"IoViewTimeSaleRank_908_0", L"每笔股数10强", L"IoViewTimeSaleRank_917_0", L"每笔股数(股)", 130},
    {L"IoViewTimeSaleRank_909_0", L"买入比例10强", L"IoViewTimeSaleRank_918_0", L"买入比例(%)", 131},
};

CString RankNumber(float value, int decimals)
{
  const CString text = FloatToString(value, decimals, FALSE, TRUE, FALSE);
  return text == L"-" ? CString(L" -") : text;
}

}  // namespace

CIoViewTimeSaleRank::T_ListInfo CIoViewTimeSaleRank::GetListInfo(int iIndex)
{
  T_ListInfo info;
  if (iIndex < 0 || iIndex >= KTimeSaleRankLists) return info;
  const T_RankListRow& row = kRankLists[iIndex];
  info.m_StrTitle = GetLanguageText(row.titleKey, row.title);
  info.m_StrValueTitle = GetLanguageText(row.valueKey, row.value);
  info.m_iSortKind = row.sortKind;
  return info;
}

CString CIoViewTimeSaleRank::FormatListValue(int iIndex, const T_TickEx& tick)
{
  switch (iIndex) {
    case 0: return RankNumber(tick.GetValue(T_TickEx::kSuperTurnoverRate) * 100, 2);
    case 1: return RankNumber(tick.GetValue(T_TickEx::kLargeTurnoverRate) * 100, 2);
    case 2: return RankNumber(tick.GetValue(T_TickEx::kSuperBuyAmount) / 10000, 2);
    case 3: return RankNumber(tick.GetValue(T_TickEx::kLargeBuyAmount) / 10000, 2);
    case 4: return CString::Formatted(L"%d", tick.GetTradeCount());
    case 5: return RankNumber(tick.GetValue(T_TickEx::kAmountPerTrade) / 10000, 2);
    case 6: return RankNumber(tick.GetValue(T_TickEx::kSharesPerTrade), 0);
    case 7: return RankNumber(tick.GetValue(T_TickEx::kBuyRatio) * 100, 2);
    default: return CString(L" -");
  }
}

// ---- one list ----

CIoViewTimeSaleRank::T_Tab::T_Tab(CIoViewTimeSaleRank* pOwner, int iIndex)
  : m_iIndex(iIndex), m_Grid(0, 0, 0, 0), m_pOwner(pOwner)
{
}

BOOL CIoViewTimeSaleRank::T_Tab::CreateGrid(UINT nId)
{
  if (!m_pOwner->CreateVirtualGrid(m_Grid, nId, 80)) return FALSE;
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) m_Grid.GetDefaultCell(fixedRow, fixedCol)->SetFormat(kRankCellFormat);
  m_XSBVert.Create(WS_CHILD | XSB_VERT, &m_Grid, CRect(0, 0, 0, 0), 10203);
  m_XSBHorz.Create(WS_CHILD, &m_Grid, CRect(0, 0, 0, 0), 10204);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.SetScrollRange(0, 10, TRUE);
  m_XSBVert.SetOwner(&m_Grid);
  m_XSBHorz.SetOwner(&m_Grid);
  m_Grid.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
  m_Grid.SetRowNumbering(FALSE);
  m_Grid.SetCallBack(this);
  m_Grid.EnableGridLines(0);
  m_Grid.SetSingleRowSelection(TRUE);
  m_Grid.SetListMode(TRUE);
  m_Grid.SetOptionE(1);
  m_Grid.SetOptionD(0);
  m_pOwner->ApplyGridFont(m_Grid);
  m_Grid.SetDefCellWidth(50);
  return TRUE;
}

void CIoViewTimeSaleRank::T_Tab::RequestSort()
{
  m_ReqSort.m_iMarketId = -1;
  m_ReqSort.m_bDescSort = 1;
  m_ReqSort.m_iStart = 0;
  m_ReqSort.m_iCount = KTimeSaleRankCount;
  m_ReqSort.m_eSortType = GetListInfo(m_iIndex).m_iSortKind;
  m_pOwner->DoRequestViewData(m_ReqSort);
}

void CIoViewTimeSaleRank::T_Tab::OnSortResult(std::vector<CMerch*> aMerchs)
{
  if (m_ReqSort.m_iCount > 0 && (int)aMerchs.size() > m_ReqSort.m_iCount) aMerchs.resize((size_t)m_ReqSort.m_iCount);
  SetMerchs(aMerchs);
  RequestTickEx();
}

void CIoViewTimeSaleRank::T_Tab::SetMerchs(const std::vector<CMerch*>& aMerchs)
{
  m_aMerchs = aMerchs;
  if (!m_Grid.GetSafeHwnd()) return;
  m_Grid.SetRowCount(m_Grid.GetFixedRowCount() + (int)m_aMerchs.size());
  m_Grid.AutoSizeRows();
  CRect client;
  m_Grid.GetClientRect(&client);
  if (!m_aMerchs.empty() && m_Grid.GetVirtualHeight() < client.Height()) m_Grid.ExpandRowsToFit();
  if (!m_aMerchs.empty() && !m_Grid.GetSelectedCellRange().IsValid()) {
    const int row = m_Grid.GetFixedRowCount();
    m_Grid.SetFocusCell(row, m_Grid.GetFixedColumnCount());
    m_Grid.SetSelectedRange(CCellRange(row, 0, row, m_Grid.GetColumnCount() - 1), FALSE, TRUE);
  }
  m_Grid.Refresh();
}

void CIoViewTimeSaleRank::T_Tab::RequestTickEx()
{
  T_TickExRequests requests = m_pOwner->BuildTickExRequests(m_aMerchs, false);
  m_pOwner->SendTickExRequests(requests);
}

int CIoViewTimeSaleRank::T_Tab::RowOf(CMerch* pMerch) const
{
  const auto it = std::find(m_aMerchs.begin(), m_aMerchs.end(), pMerch);
  return it == m_aMerchs.end() ? -1 : 1 + (int)(it - m_aMerchs.begin());
}

void CIoViewTimeSaleRank::T_Tab::GetDispInfo(T_GridItem& item)
{
  item.lParam = 0;
  if (item.row == 0) {
    if (item.col == 0) item.strText = GetLanguageText(L"IoViewTimeSaleRank_1198_0", L"代码");
    else if (item.col == 1) item.strText = GetLanguageText(L"IoViewTimeSaleRank_1199_0", L"名称");
    else item.strText = GetListInfo(m_iIndex).m_StrValueTitle;
    item.crFgClr = m_pOwner->GetIoViewColor(ESCVolume);
    if (item.col == 2) item.nFormat = (kRankCellFormat & ~DT_LEFT) | DT_RIGHT;
    return;
  }
  if (item.row < 1 || item.row > (int)m_aMerchs.size()) return;
  CMerch* merch = m_aMerchs[(size_t)item.row - 1];
  if (!merch) return;
  switch (item.col) {
    case 0:
      item.lParam = (LPARAM)merch;
      item.strText = merch->m_StrCode;
      break;
    case 1: {
      item.strText = CUtilTool::GetMerchName(merch, 0);
      COLORREF block = CLR_DEFAULT;
      if (CUserBlockManager::GetMerchBlockColor(merch, block) && block != CLR_DEFAULT) item.crFgClr = block;
      m_pOwner->FillNameMark(merch, item.mark);
      break;
    }
    case 2:
      item.crFgClr = m_pOwner->GetIoViewColor(ESCRise);
      item.nFormat = (kRankCellFormat & ~DT_LEFT) | DT_RIGHT;
      item.strText = FormatListValue(m_iIndex, m_pOwner->GetTickEx(merch));
      break;
    default: break;
  }
}

void CIoViewTimeSaleRank::T_Tab::Layout(const CRect& rc)
{
  m_rcList = rc;
  m_rcTitle = CRect(rc.left, rc.top, rc.right, std::min<int>(rc.bottom, rc.top + KTimeSaleRankTitleHeight));
  CRect grid(rc.left, m_rcTitle.bottom, rc.right, rc.bottom);
  if (m_Grid.GetGridLines() == 0) {
    grid.right = std::max<int>(grid.left, grid.right - 1);
    grid.bottom = std::max<int>(grid.top, grid.bottom - 1);
  }
  if (!m_Grid.GetSafeHwnd()) return;
  CRect before;
  m_Grid.GetClientRect(&before);
  m_Grid.MoveWindow(&grid, TRUE);
  const int w = m_pOwner->SampleColumnWidth(L"IoViewTimeSaleRank_974_0");
  if (m_Grid.GetColumnCount() >= 3) {
    m_Grid.SetColumnWidth(0, w);
    m_Grid.SetColumnWidth(1, w);
    m_Grid.SetColumnWidth(2, std::max<int>(w, rc.Width() - 2 * w));
  }
  if (before.Height() != grid.Height()) {
    m_Grid.AutoSizeRows();
    if (!m_aMerchs.empty() && m_Grid.GetVirtualHeight() < grid.Height()) m_Grid.ExpandRowsToFit();
  }
}

void CIoViewTimeSaleRank::T_Tab::DrawTitle(CDC* pDC)
{
  if (m_rcTitle.IsRectEmpty()) return;
  COLORREF text = 0, line = 0;
  if (m_pOwner->IsChildOfIoView()) {
    const COLORREF base = m_pOwner->GetIoViewColor(ESCBackground);
    CFaceScheme* faces = CFaceScheme::Instance();
    COLORREF start = RGB(44, 0, 0);
    if (!faces || base != faces->GetSysColor(ESCBackground)) {
      CColorGradient gradient;
      gradient.SetIncrements(base, 42, 42, 42, TRUE);
      start = gradient.GetColor(1);
    }
    // Start at both edges, the base colour in the middle.
    const int width = m_rcTitle.Width();
    const int half = std::max(1, width / 2);
    for (int x = 0; x < width; ++x) {
      const int d = x < half ? x : std::max(0, width - 1 - x);
      const float t = std::min(1.0f, (float)d / (float)half);
      const COLORREF c = RGB((int)(GetRValue(start) + (GetRValue(base) - (int)GetRValue(start)) * t),
                             (int)(GetGValue(start) + (GetGValue(base) - (int)GetGValue(start)) * t),
                             (int)(GetBValue(start) + (GetBValue(base) - (int)GetBValue(start)) * t));
      pDC->FillSolidRect(CRect(m_rcTitle.left + x, m_rcTitle.top, m_rcTitle.left + x + 1, m_rcTitle.bottom), c);
    }
    text = m_pOwner->GetIoViewColor(ESCVolume);
    line = m_pOwner->GetIoViewColor(ESCGridLine);
  } else {
    pDC->FillSolidRect(m_rcTitle, ::GetSysColor(COLOR_BTNFACE));
    text = ::GetSysColor(COLOR_WINDOWTEXT);
    line = RGB(0xC0, 0xC0, 0xC0);
  }
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(text);
  CRect box = m_rcTitle;
  pDC->DrawText(GetListInfo(m_iIndex).m_StrTitle, -1, &box,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_NOPREFIX);
  CRect client;
  if (m_Grid.GetSafeHwnd()) m_Grid.GetClientRect(&client);
  if (m_rcTitle.Width() == client.Width() + 1) {
    pDC->FillSolidRect(CRect(m_rcTitle.left, m_rcTitle.bottom - 1, m_rcTitle.right, m_rcTitle.bottom), line);
    pDC->FillSolidRect(CRect(m_rcList.right - 1, m_rcTitle.bottom, m_rcList.right, m_rcList.bottom), line);
    pDC->FillSolidRect(CRect(m_rcList.left, m_rcList.bottom - 1, m_rcList.right, m_rcList.bottom), line);
  }
}

// ---- the view ----

CIoViewTimeSaleRank::CIoViewTimeSaleRank()
{
  m_iBlockId = CBlockConfig::GetDefaultBlockId();
  AddMessageHandler(UM_BigOrderStart, [this](WPARAM, LPARAM) {
    OpenBlock(m_iBlockId);
    return (LRESULT)0;
  });
  AddMessageHandler(WM_HSCROLL, [this](WPARAM, LPARAM) {
    RecalcLayout();
    if (GetSafeHwnd()) {
      Invalidate();
      UpdateWindow();
    }
    return (LRESULT)0;
  });
}

CIoViewTimeSaleRank::~CIoViewTimeSaleRank() = default;

int CIoViewTimeSaleRank::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (!m_pViewData) SetViewData(GetDocumentViewData());
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  m_aTabs.clear();
  for (int i = 0; i < KTimeSaleRankLists; ++i) {
    auto tab = std::make_unique<T_Tab>(this, i);
    tab->CreateGrid(KTimeSaleRankGridFirst + (UINT)i);
    m_aTabs.push_back(std::move(tab));
  }
  for (auto& tab : m_aTabs) {
    CGridCtrlNormalSys& grid = tab->m_Grid;
    if (!grid.GetSafeHwnd()) continue;
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.ClearNonFixedRows();
    grid.SetColumnCount(3);
    grid.AutoSizeColumns();
    grid.Refresh();
  }
  m_pFocusGrid = m_aTabs.empty() ? nullptr : &m_aTabs.front()->m_Grid;
  PostMessage(UM_BigOrderStart, 0, 0);
  SetTimer(KTimerIdBigOrderRefresh, KTimerPeriodBigOrderRefresh);
  return 0;
}

void CIoViewTimeSaleRank::OpenBlock(int iBlockId)
{
  if (!FindBigOrderBlock(iBlockId)) return;
  m_iBlockId = iBlockId;
  if (GetSafeHwnd()) Invalidate();
  RequestSortAll();
}

void CIoViewTimeSaleRank::RequestSortAll()
{
  for (auto& tab : m_aTabs) tab->RequestSort();
}

void CIoViewTimeSaleRank::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdBigOrderRefresh) RequestSortAll();
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewTimeSaleRank::OnMerchSortAnswer(const CMmiRespMerchSort& answer)
{
  bool converted = false;
  std::vector<CMerch*> merchs;
  for (auto& tab : m_aTabs) {
    const CMmiReqMerchSort& req = tab->m_ReqSort;
    if (answer.m_iMarketId != -1 || answer.m_eSortType != req.m_eSortType || answer.m_iStart != req.m_iStart ||
        (answer.m_bDescSort != 0) != (req.m_bDescSort != 0) || answer.m_aMerchs.GetSize() != req.m_iCount)
      continue;
    if (!converted) {
      merchs = KeysToMerchs(answer.m_aMerchs);
      converted = true;
    }
    tab->OnSortResult(merchs);
  }
}

void CIoViewTimeSaleRank::OnTickExAnswer(const CMmiRespTickEx& answer)
{
  for (CMerch* merch : StoreTickEx(answer, nullptr))
    for (auto& tab : m_aTabs) {
      const int row = tab->RowOf(merch);
      if (row > 0 && tab->m_Grid.GetSafeHwnd()) tab->m_Grid.RedrawRow(tab->m_Grid.GetFixedRowCount() + row - 1);
    }
}

int CIoViewTimeSaleRank::GetContentWidth() const
{
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  return std::max<int>(client.Width(), KTimeSaleRankMinWidth);
}

void CIoViewTimeSaleRank::RecalcLayout()
{
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int contentWidth = GetContentWidth();
  CRect content(client.left - (m_pHBar ? m_pHBar->GetScrollPos() : 0), client.top, 0, client.bottom);
  content.right = content.left + contentWidth;
  if (content.right < client.right) content.OffsetRect(client.right - content.right, 0);
  const int lists = (int)m_aTabs.size();
  const int rows = std::max(1, (lists + 3) / 4);
  const float colWidth = (float)contentWidth / 4.0f;
  const float rowHeight = (float)content.Height() / (float)rows;
  for (int i = 0; i < lists; ++i) {
    const int row = i / 4, col = i % 4;
    CRect rc(content.left + (int)(colWidth * (float)col), content.top + (int)(rowHeight * (float)row),
             content.left + (int)(colWidth * (float)(col + 1)), content.top + (int)(rowHeight * (float)(row + 1)));
    if (col == 3) rc.right = content.right;
    if (row == rows - 1) rc.bottom = content.bottom;
    m_aTabs[(size_t)i]->Layout(rc);
  }
  UpdateHScrollBar();
  if (m_pHBar && m_pHBar->GetSafeHwnd()) m_pHBar->SetScrollRange(0, std::max<int>(0, contentWidth - client.Width()), TRUE);
}

void CIoViewTimeSaleRank::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

CXScrollBar* CIoViewTimeSaleRank::SetHScrollBar(CXScrollBar* pBar)
{
  CXScrollBar* previous = m_pHBar;
  if (!pBar || !pBar->GetSafeHwnd()) {
    m_pHBar = nullptr;
    return previous;
  }
  if (pBar == m_pHBar) return previous;
  m_pHBar = pBar;
  m_pHBar->SetOwner(this);
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  const int pos = m_pHBar->GetScrollPos();
  m_pHBar->SetScrollRange(0, std::max<int>(0, GetContentWidth() - client.Width()), TRUE);
  m_pHBar->SetScrollPos(pos, TRUE);
  UpdateHScrollBar();
  return previous;
}

BOOL CIoViewTimeSaleRank::UpdateHScrollBar()
{
  CRect client;
  if (GetSafeHwnd()) GetClientRect(&client);
  const BOOL needed = GetSafeHwnd() && IsWindowVisible() && client.Width() < GetContentWidth();
  if (!m_pHBar || !m_pHBar->GetSafeHwnd()) return needed;
  if (needed) {
    m_pHBar->ShowWindow(SW_SHOW);
  } else {
    m_pHBar->ShowWindow(SW_HIDE);
    m_pHBar->SetScrollRange(0, std::max<int>(0, GetContentWidth() - client.Width()), FALSE);
    m_pHBar->SetScrollPos(0, FALSE);
  }
  return needed;
}

void CIoViewTimeSaleRank::OnPaint(CDC* pDC)
{
  if (!IsWindowVisible()) return;
  if (IsParentInSplitDrag() || IsHideInCollapsedPane()) {
    CIoViewBase::LockRedraw();
    return;
  }
  CIoViewBase::UnLockRedraw();
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(client, GetIoViewColor(ESCBackground));
  CFont* old = pDC->SelectObject(GetIoViewFontObject(1));
  for (auto& tab : m_aTabs) tab->DrawTitle(pDC);
  pDC->SelectObject(old);
}

CIoViewTimeSaleRank::T_Tab* CIoViewTimeSaleRank::ListOfGrid(HWND hGrid)
{
  for (auto& tab : m_aTabs)
    if (hGrid && tab->m_Grid.GetSafeHwnd() == hGrid) return tab.get();
  return nullptr;
}

BOOL CIoViewTimeSaleRank::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  T_Tab* tab = header ? ListOfGrid(header->hwndFrom) : nullptr;
  if (!tab) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  switch ((int)header->code) {
    case GVN_GETDISPINFO: tab->GetDispInfo(reinterpret_cast<T_GridItemNotify*>(lParam)->item); return TRUE;
    case GVN_DBLCLICK: {
      const auto* notify = reinterpret_cast<const T_GridNotify*>(lParam);
      if (notify->iRow >= 1 && notify->iRow <= (int)tab->m_aMerchs.size())
        OpenMerch(tab->m_aMerchs[(size_t)notify->iRow - 1]);
      return TRUE;
    }
    case GVN_RCLICK:
      // The list clicked leads: the menu would otherwise offer the merchandise selected in another list.
      m_pFocusGrid = &tab->m_Grid;
      ShowMerchMenu(CPoint(-1, -1));
      return TRUE;
    default: return TRUE;
  }
}

BOOL CIoViewTimeSaleRank::PreTranslateMessage(MSG* pMsg)
{
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_pFocusGrid &&
      pMsg->hwnd == m_pFocusGrid->GetSafeHwnd()) {
    const CCellRange range = m_pFocusGrid->GetSelectedCellRange();
    if (range.IsValid() && range.GetMinRow() >= m_pFocusGrid->GetFixedRowCount()) {
      OpenMerch(reinterpret_cast<CMerch*>(m_pFocusGrid->GetItemData(range.GetMinRow(), 0)));
      return TRUE;
    }
  }
  if (pMsg->message == WM_LBUTTONUP)
    for (auto& tab : m_aTabs)
      if (tab->m_Grid.GetSafeHwnd() && ::GetFocus() == tab->m_Grid.GetSafeHwnd()) m_pFocusGrid = &tab->m_Grid;
  return CControlBase::PreTranslateMessage(pMsg);
}

CMerch* CIoViewTimeSaleRank::GetMerch()
{
  if (m_pFocusGrid && m_pFocusGrid->GetSafeHwnd()) {
    const CCellRange range = m_pFocusGrid->GetSelectedCellRange();
    if (range.IsValid() && range.GetMinRow() >= m_pFocusGrid->GetFixedRowCount())
      if (auto* merch = reinterpret_cast<CMerch*>(m_pFocusGrid->GetItemData(range.GetMinRow(), 0))) return merch;
  }
  return CIoViewBase::GetMerch();
}

void CIoViewTimeSaleRank::OnContextMenu(CWnd*, CPoint point)
{
  CPoint at = point;
  if (at.x < 0 || at.y < 0) {
    at = CPoint(0, 0);
    ClientToScreen(&at);
  }
  CPoint local = at;
  ScreenToClient(&local);
  for (auto& tab : m_aTabs)
    if (tab->m_rcList.PtInRect(local)) {
      ShowMerchMenu(at);
      return;
    }
}

void CIoViewTimeSaleRank::ShowMerchMenu(CPoint point)
{
  CPoint at = point;
  if (at.x < 0 || at.y < 0) GetCursorPos(&at);
  CNewMenu menu;
  menu.CreatePopupMenu();
  CMerch* merch = GetMerch();
  if (merch) {
    const CString text = CString::Formatted(GetLanguageText(L"IoViewTimeSaleRank_828_0", L"打开商品[%s]").GetString(),
                                            CUtilTool::GetMerchName(merch, 0).GetString());
    menu.AppendMenu(MF_STRING, 1, text);
    menu.SetDefaultItem(1);
  }
  AppendIoViewMenu(&menu);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  const int command =
      (int)menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, owner ? owner : this);
  if (command == 1) OpenMerch(merch);
  else if (command > 0 && owner) owner->SendMessage(WM_COMMAND, (WPARAM)command, 0);
}

void CIoViewTimeSaleRank::OnIoViewActive()
{
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  if (m_pFocusGrid && m_pFocusGrid->GetSafeHwnd()) m_pFocusGrid->SetFocus();
}

void CIoViewTimeSaleRank::OnIoViewDeactive()
{
  UpdateFrameColor(FALSE);
  m_bActive = FALSE;
}

void CIoViewTimeSaleRank::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  for (auto& tab : m_aTabs) ApplyGridFont(tab->m_Grid);
  RecalcLayout();
  if (GetSafeHwnd()) Invalidate();
}
