// CIoViewFenJiaBiao: the virtual grid, the title strip, the menu and the view element.
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "controls/grid/GridCellNormalSys.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/analysis/ChouMaSetting.h"
#include "ioview/quote/QuotePageShared.h"
#include "ioview/tradeflow/IoViewFenJiaBiao.h"
#include "ioview/tradeflow/TradeFlowShared.h"
#include "model/Merch.h"
#include "platform/gui/Bitmap.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/SystemInfo.h"

namespace {

// Shows the levels in a virtual grid and handles the view's window messages. RecalcLayout divides
// the client area between the title strip and the grid, and LayoutGrid sets rows and columns from
// the width, the height and the number of levels. For a cell's contents the grid sends a notice,
// OnNotify passes it to OnGridGetDispInfo, and LevelOfCell finds the level from the cell and the
// scroll position. Clicks and the menu command both end in OnToggleRatio, which changes only how
// the same values are drawn. A font change clears the cached group width and lays everything out
// again.
constexpr UINT kLevelFmtLeft = 36, kLevelFmtRight = 38, kLevelFmtDefault = 2086;
// The volume column's colour.
constexpr COLORREF kLevelVolumeColour = RGB(191, 191, 0);
// The default format of the title strip's first text.
constexpr const wchar_t* kLevelTitleFormat = L"    [%s] %s  量价图";
// Gap between the parts of the title strip.
constexpr int kLevelTitleGap = 16;

}  // namespace

// ---- creation and layout ----

int CIoViewFenJiaBiao::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CreateTradeFlowView(lpCreateStruct) == -1) return -1;
  tradeflow::CreateScrollBars(this, m_XSBVert, m_XSBHorz);
  m_Grid.Create(CRect(0, 0, 0, 0), this, KIdFenJiaBiaoGrid, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  m_Grid.SetTextColor(CLR_DEFAULT);
  m_Grid.SetFixedTextColor(CLR_DEFAULT);
  m_Grid.SetTextBkColor(CLR_DEFAULT);
  m_Grid.SetGridBkColor(CLR_DEFAULT);
  m_Grid.SetFixedBkColor(CLR_DEFAULT);
  m_Grid.SetDefCellWidth(60);
  m_Grid.SetChangedCellTimer(0);
  // In virtual mode the grid asks for a cell's contents by GVN_GETDISPINFO, so no text is stored
  // and a change of the levels needs only a new row count and a refresh.
  m_Grid.SetVirtualMode(TRUE);
  m_Grid.SetDefaultCellType(RUNTIME_CLASS(CGridCellNormalSys));
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) {
      m_Grid.GetDefaultCell(fixedRow, fixedCol)->SetFormat(kLevelFmtDefault);
      m_Grid.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
    }
  m_Grid.SetRowNumbering(FALSE);
  m_XSBVert.SetOwner(&m_Grid);
  m_Grid.SetScrollBarCtrls(nullptr, &m_XSBVert);
  m_Grid.EnableSelection(FALSE);
  m_Grid.EnableGridLines(0);
  m_Grid.SetColumnResize(FALSE);
  m_Grid.SetOptionE(1);
  return 0;
}

bool CIoViewFenJiaBiao::GetGroupWidth(int& width)
{
  // Zero means not measured yet; the result is kept until a font change sets it back to 0. A
  // sample text 56 pixels wide gives 4 * (56 + 4) = 240.
  if (m_iGroupWidth < 1) m_iGroupWidth = 4 * (MeasureText(L"测试宽XX").cx + 4);
  if (m_iGroupWidth < 2) return false;
  width = m_iGroupWidth;
  return true;
}

// Answers from the grid's present columns, so it tells the state of the last layout; RecalcLayout
// therefore asks both before and after LayoutGrid.
bool CIoViewFenJiaBiao::IsMultiGroup() const { return m_Grid.GetColumnCount() / 4 > 1; }

CSize CIoViewFenJiaBiao::MeasureText(const CString& StrText) { return tradeflow::MeasureText(this, 0, StrText); }

int CIoViewFenJiaBiao::GroupsForWidth()
{
  int g = 100;
  if (!GetGroupWidth(g)) g = 100;
  CRect client;
  GetClientRect(&client);
  // A client 800 wide with groups of 240 gets 3; a window without width still gets 1, so callers
  // can divide by it.
  return std::max(1, (int)client.Width() / std::max(1, g));
}

void CIoViewFenJiaBiao::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewFenJiaBiao::RecalcLayout()
{
  if (!GetSafeHwnd() || !m_Grid.GetSafeHwnd()) return;
  const bool wasMulti = IsMultiGroup();
  const int groups = GroupsForWidth();
  CRect client;
  GetClientRect(&client);
  CRect grid = client;
  if (groups < 2) {
    // An empty rectangle is how the other methods know there is no strip: they test its height.
    m_rcTitle.SetRectEmpty();
  } else {
    m_rcTitle = client;
    // lfHeight is negative when it gives the character height, hence the absolute value: -16 makes
    // a strip 22 high.
    m_rcTitle.bottom = m_rcTitle.top + std::abs((int)GetIoViewFont(0)->lfHeight) + 6;
    grid.top = m_rcTitle.bottom;
    InvalidateRect(&m_rcTitle);
  }
  grid.left += m_ptInsetLeftTop.x;
  grid.right -= m_ptInsetRightBottom.x;
  m_Grid.MoveWindow(&grid);
  LayoutGrid();
  // Between one group and several, the same row stands for other levels, so the old scroll
  // position means nothing and the view starts at the top.
  if (IsMultiGroup() != wasMulti) m_Grid.ScrollCellToTopLeft(m_Grid.GetFixedRowCount(), m_Grid.GetFixedColumnCount());
}

int CIoViewFenJiaBiao::LayoutGrid()
{
  if (!m_Grid.GetSafeHwnd()) return 1;
  const CCellID focus = m_Grid.GetFocusCell();
  int g = 100;
  if (!GetGroupWidth(g)) g = 100;
  const int groups = GroupsForWidth();
  const int rowHeight = MeasureText(L"1234567890.%").cy + 6;
  m_Grid.SetDefCellHeight(rowHeight);
  m_Grid.SetColumnCount(4 * groups);
  m_Grid.SetRowCount(0);
  const int n = (int)m_aLevels.GetSize();
  int rows = n + 1;
  if (groups >= 2) {
    // Two rows are set for a moment so that row 1 exists and its real height can be read.
    m_Grid.SetRowCount(2);
    m_Grid.SetFixedRowCount(1);
    CRect client;
    m_Grid.GetClientRect(&client);
    const int probe = std::max(1, m_Grid.GetRowHeight(1));
    // One row is taken off for the header. A client 440 high with rows of 20 shows 21 data rows,
    // so 3 groups hold 63 levels: 40 levels get 21 rows with some cells empty, and 100 levels get
    // 34 rows, the rounded-up third, and scroll.
    const int visible = client.Height() / probe - 1;
    const int perGroup = (n + groups - 1) / groups;
    int data;
    if (visible > 0 && n >= visible * groups)
      data = perGroup;
    else if (visible > 0)
      data = visible;
    else
      data = std::max(perGroup, 50);
    rows = data + 1;
  }
  m_Grid.SetRowCount(rows);
  m_Grid.SetFixedRowCount(1);
  m_Grid.ExpandColumnsToFit(TRUE);
  // Columns that came out too narrow get a quarter of the group width, the bar column 16 less: 60,
  // 60, 44 and 60 for 240.
  if (m_Grid.GetColumnWidth(0) < g / 4) {
    for (int i = 0; i < 4 * groups; ++i) m_Grid.SetColumnWidth(i, g / 4 - (i % 4 == 2 ? 16 : 0));
    if (groups == 1) m_Grid.SetColumnWidth(3, MeasureText(L"100.00").cx + 18);
  }
  RestoreFocus(focus);
  return groups;
}

// ---- cells ----

int CIoViewFenJiaBiao::LevelOfCell(int iRow, int iCol)
{
  const int fixed = m_Grid.GetFixedRowCount();
  if (iRow < fixed || iCol < 0) return -1;
  const CCellRange visible = m_Grid.GetVisibleCellRange();
  const int top = visible.GetMinRow(), shown = visible.GetMaxRow() - top + 1;
  if (top < fixed || shown < 1 || iRow < top || iRow > visible.GetMaxRow()) return -1;
  const int groups = std::max(1, m_Grid.GetColumnCount() / 4);
  // The visible rows are filled group by group, so each row scrolled moves the page on by one
  // level per group. With 3 groups, one fixed row and 21 rows shown from row 1, row 5 in column 6
  // is level 0 + 21 + 4 = 25; with row 3 on top it is 6 + 21 + 2 = 29.
  const int level = (top - fixed) * groups + (iCol / 4) * shown + (iRow - top);
  return level >= 0 && level < (int)m_aLevels.GetSize() ? level : -1;
}

void CIoViewFenJiaBiao::OnGridGetDispInfo(T_GridItem& item)
{
  const int columns = m_Grid.GetColumnCount();
  if (columns < 4 || (columns > 4 && m_Grid.GetFixedRowCount() != 1)) return;
  auto* shared = dynamic_cast<CGridCellNormalSys*>(m_Grid.GetSharedCell());
  if (!shared) return;
  // For kind 3 the amount replaces the volume in the header, the number and both bars, which have
  // to switch together.
  const bool index = GetMerchKind(m_pMerchXml) == 3;
  // The shared cell serves one cell after another, so the flags and draw mode left by the cell
  // before must be reset.
  shared->SetBorderFlags(0);
  shared->SetDrawMode(CGridCellNormalSys::DRAW_TEXT);
  item.lParam = 0;
  const int part = item.col % 4;
  const bool lastColumn = item.col == columns - 1;
  const UINT defaultFormat = m_Grid.GetDefaultCell(item.row < m_Grid.GetFixedRowCount(), FALSE)->GetFormat();
  if (item.row == 0) {
    shared->SetBorderFlags(columns / 4 > 1 ? GCB_TOP | GCB_BOTTOM : GCB_BOTTOM);
    item.crFgClr = GetIoViewColor(ESCText);
    switch (part) {
      case 0:
        item.nFormat = kLevelFmtLeft;
        // With one group there is no title strip, so the name stands in the header instead.
        item.strText = columns == 4 && m_pMerchXml ? CUtilTool::GetMerchName(m_pMerchXml, 0)
                                                   : tradeflow::Text(L"IoViewFenJiaBiao_1069_0", L"价格");
        break;
      case 1:
        item.nFormat = defaultFormat;
        item.strText = index ? tradeflow::Text(L"IoViewFenJiaBiao_1085_0", L"成交额")
                             : tradeflow::Text(L"IoViewFenJiaBiao_1081_0", L"成交量");
        break;
      case 2:
        item.nFormat = m_bRatio ? kLevelFmtRight : kLevelFmtLeft;
        item.strText = tradeflow::Text(L"IoViewFenJiaBiao_1095_0", L"比例");
        break;
      default:
        item.nFormat = defaultFormat;
        item.strText = tradeflow::Text(L"IoViewFenJiaBiao_1105_0", L"买卖气");
        if (!lastColumn) shared->SetBorderFlags(GCB_RIGHT, FALSE);
        break;
    }
    return;
  }
  // The right line of a group is drawn for empty cells too.
  if (part == 3 && !lastColumn) shared->SetBorderFlags(GCB_RIGHT, FALSE);
  const int at = LevelOfCell(item.row, item.col);
  if (at < 0) return;
  const T_TickStatistic& level = m_aLevels[at];
  wchar_t number[64];
  switch (part) {
    case 0:
      item.nFormat = kLevelFmtLeft;
      item.crFgClr = GetIoViewColor(level.m_iColorKey);
      item.strText = FloatToString(level.m_fPrice, m_iSaveDec, FALSE, FALSE, FALSE);
      break;
    case 1:
      item.nFormat = defaultFormat;
      item.crFgClr = kLevelVolumeColour;
      item.strText = FloatToShortString(index ? level.m_fAmount : level.m_fVolume, 0, FALSE, TRUE);
      break;
    case 2: {
      double value = 0;
      if (index && m_fMaxAmount > 0.0001f)
        value = level.m_fAmount / m_fMaxAmount;
      else if (m_fMaxVolume > 0.0001f)
        value = level.m_fVolume / m_fMaxVolume;
      value = std::max(0.0, value);
      // The share goes to the cell as text, and the draw mode decides whether it appears as a bar
      // or a percentage. A level of 1250 against a largest of 5000 gives 0.250000.
      std::swprintf(number, 64, L"%f", value);
      item.strText = number;
      item.nFormat = m_bRatio ? kLevelFmtRight : kLevelFmtLeft;
      item.crFgClr = GetIoViewColor(level.m_iColorKey == 10 ? ESCSellVolume : ESCBuyVolume);
      shared->SetDrawMode(m_bRatio ? CGridCellNormalSys::DRAW_PERCENT : CGridCellNormalSys::DRAW_BAR);
      break;
    }
    default: {
      const float total = index ? level.m_fAmount : level.m_fVolume;
      // The share is taken of the whole volume, so trades without a direction count against the
      // buys: 600 bought and 300 sold of 1000 gives 0.6. An empty level gives 0 instead of a
      // division by zero.
      const double value = total != 0 ? (index ? level.m_fBuyAmount : level.m_fBuyVolume) / total : 0.0;
      std::swprintf(number, 64, L"%f", value);
      item.strText = number;
      item.nFormat = defaultFormat;
      shared->SetBarColors(GetIoViewColor(ESCBuyVolume), GetIoViewColor(ESCSellVolume));
      shared->SetDrawMode(m_bRatio ? CGridCellNormalSys::DRAW_RATIO : CGridCellNormalSys::DRAW_TWO_COLOUR_BAR);
      break;
    }
  }
}

void CIoViewFenJiaBiao::OnGridClick(int iRow, int iCol)
{
  if (iRow < 0 || iCol < 0) return;
  // Column 6 leads to column 4, its group's price column; an empty price there means no level
  // under the click.
  CGridCellBase* price = m_Grid.GetCell(iRow, iCol / 4 * 4);
  if (price && price->GetText() && price->GetText()[0] != 0) OnToggleRatio();
}

void CIoViewFenJiaBiao::OnToggleRatio()
{
  m_bRatio = !m_bRatio;
  if (m_Grid.GetSafeHwnd()) m_Grid.Refresh();
}

BOOL CIoViewFenJiaBiao::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // The window is compared and not the id, which arrives cut to 16 bits.
  if (!header || header->hwndFrom != m_Grid.GetSafeHwnd()) return CIoViewBase::OnNotify(wParam, lParam, pResult);
  switch ((int)header->code) {
    case GVN_GETDISPINFO: OnGridGetDispInfo(reinterpret_cast<T_GridItemNotify*>(lParam)->item); break;
    case GVN_CLICK: {
      const auto* notify = reinterpret_cast<const T_GridNotify*>(lParam);
      OnGridClick(notify->iRow, notify->iColumn);
      break;
    }
    default: break;
  }
  return TRUE;
}

BOOL CIoViewFenJiaBiao::OnCommand(WPARAM wParam, LPARAM lParam)
{
  if (LOWORD(wParam) == KCmdToggleRatio) {
    OnToggleRatio();
    return TRUE;
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

// ---- painting ----

void CIoViewFenJiaBiao::OnPaint(CDC* pDC)
{
  if (!BeginTradeFlowPaint(pDC)) return;
  if (m_rcTitle.Height() > 0) DrawTitle(pDC);
}

CString CIoViewFenJiaBiao::MakeTitleText(const CString& StrTranslated, const CString& StrCode, const CString& StrName)
{
  // The format is the language table's: it is used only with the conversions of the default, and formatted by
  // the layer's type-checked Format.
  CString title;
  title.Format(SameFormatConversions(StrTranslated, kLevelTitleFormat) ? StrTranslated : CString(kLevelTitleFormat), StrCode,
               StrName);
  return title;
}

void CIoViewFenJiaBiao::DrawTitle(CDC* pDC)
{
  const int w = m_rcTitle.Width(), h = m_rcTitle.Height();
  if (w <= 0 || h <= 0) return;
  CDC mem;
  if (!mem.CreateCompatibleDC(pDC)) return;
  CBitmap bitmap;
  if (!bitmap.CreateCompatibleBitmap(pDC, w, h)) return;
  // The bitmap is declared after mem and destroyed before it, so the old one must be selected back
  // at the end: GDI does not delete a bitmap that is still selected.
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  mem.FillSolidRect(CRect(0, 0, w, h), GetIoViewColor(ESCBackground));
  if (m_pMerchXml) {
    CFont* oldFont = mem.SelectObject(GetIoViewFontObject(0));
    mem.SetBkMode(TRANSPARENT);
    const CString title = MakeTitleText(tradeflow::Text(L"IoViewFenJiaBiao_154_0", kLevelTitleFormat), m_pMerchXml->m_StrCode,
                                        CUtilTool::GetMerchName(m_pMerchXml, 0));
    struct T_Part
    {
      CString text;
      int colour;
    };
    const T_Part parts[] = {
        {title, ESCText},
        {tradeflow::Text(L"IoViewFenJiaBiao_1107_0", L"▇买"), ESCBuyVolume},
        {tradeflow::Text(L"IoViewFenJiaBiao_1108_0", L"▇卖"), ESCSellVolume},
        {tradeflow::Text(L"IoViewFenJiaBiao_163_0", L"Up/PageUp:上翻 Down/PageDown:下翻"), ESCText},
    };
    int x = 0;
    for (const T_Part& part : parts) {
      if (x >= w) break;
      mem.SetTextColor(GetIoViewColor(part.colour));
      CRect rc(x, 0, w, h);
      mem.DrawText(part.text, &rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      x += mem.GetTextExtent(part.text).cx + kLevelTitleGap;
    }
    mem.SelectObject(oldFont);
  }
  pDC->BitBlt(m_rcTitle.left, m_rcTitle.top, w, h, &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldBitmap);
}

// ---- keys and menu ----

void CIoViewFenJiaBiao::EditMenu565(CMenu& popup, BOOL bRatio)
{
  popup.RemoveMenu(KQuoteCmdShowBrokerNames, MF_BYCOMMAND);
  // A separator has the id 0; the one right after 34005 is removed.
  for (int i = 0; i + 1 < popup.GetMenuItemCount(); ++i)
    if (popup.GetMenuItemID(i) == 34005 && popup.GetMenuItemID(i + 1) == 0) {
      popup.RemoveMenu(i + 1, MF_BYPOSITION);
      break;
    }
  for (int i = 0; i < popup.GetMenuItemCount(); ++i)
    if (popup.GetMenuItemID(i) == 34015) {
      popup.InsertMenu(i, MF_BYPOSITION | MF_SEPARATOR, 0, L"");
      popup.InsertMenu(i + 1, MF_BYPOSITION | MF_STRING | (bRatio ? MF_CHECKED : MF_UNCHECKED), KCmdToggleRatio,
                       tradeflow::Text(L"IoViewFenJiaBiao_1106_0", L"比例显示"));
      popup.InsertMenu(i + 2, MF_BYPOSITION | MF_SEPARATOR, 0, L"");
      // The inserted items push 34015 on by three places; without leaving the loop it would be
      // found and extended again without end.
      break;
    }
  const int count = popup.GetMenuItemCount();
  if (count > 0 && popup.GetMenuItemID(count - 1) == 0) popup.RemoveMenu(count - 1, MF_BYPOSITION);
}

void CIoViewFenJiaBiao::ShowDistributionMenu(CPoint ptScreen)
{
  RegisterMenuResource565();
  CNewMenu menu;
  if (!menu.LoadMenu(L"565")) return;
  menu.LoadToolBar(kMenuIconTable);
  CMenu* popup = menu.GetSubMenu(0);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
  if (popup) {
    EditMenu565(*popup, m_bRatio);
    // TPM_RETURNCMD returns the choice instead of sending it, so it is sent on by hand: the toggle
    // to this view, the rest to the main frame if there is one. Posting lets the menu be destroyed
    // first; 0 means nothing was chosen.
    const UINT chosen = (UINT)popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                                                    ptScreen.x, ptScreen.y, owner ? owner : this);
    if (chosen == KCmdToggleRatio)
      PostMessage(WM_COMMAND, MAKEWPARAM(KCmdToggleRatio, 0), 0);
    else if (chosen != 0 && owner)
      owner->PostMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  }
  menu.DestroyMenu();
}

BOOL CIoViewFenJiaBiao::PreTranslateMessage(MSG* pMsg)
{
  // Messages for the grid pass here too, as for a parent window, so a right click on a cell opens
  // this menu; returning TRUE keeps the click from the grid.
  if (pMsg->message == WM_RBUTTONDOWN) {
    CPoint pt;
    GetCursorPos(&pt);
    ShowDistributionMenu(pt);
    return TRUE;
  }
  if (pMsg->message == WM_LBUTTONDBLCLK && tradeflow::ToggleMaximizeOwnMainView(this)) return TRUE;
  // PageUp and PageDown scroll the levels by pages; they do not switch the merchandise here.
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT))
    return CControlBase::PreTranslateMessage(pMsg);
  return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- activation, title, faces ----

void CIoViewFenJiaBiao::OnIoViewActive()
{
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  RequestLastIgnoredReqData();
  if (m_rcTitle.Height() > 0) InvalidateRect(&m_rcTitle);
  if (m_Grid.GetSafeHwnd()) m_Grid.SetFocus();
  SetChildFrameTitle();
}

void CIoViewFenJiaBiao::OnIoViewDeactive()
{
  m_bActive = FALSE;
  if (m_rcTitle.Height() > 0) InvalidateRect(&m_rcTitle);
}

void CIoViewFenJiaBiao::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (!m_Grid.GetSafeHwnd()) return;
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) m_Grid.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(0));
  // Must be cleared before the layout, which would otherwise take the group width of the old font.
  m_iGroupWidth = 0;
  RecalcLayout();
  m_Grid.Refresh();
}

bool CIoViewFenJiaBiao::OnLanguageChanged()
{
  if (m_Grid.GetSafeHwnd()) {
    // Texts are looked up each time they are drawn, so a redraw is enough, and the group width,
    // measured from a fixed text, stays valid.
    m_Grid.Refresh();
    m_Grid.Invalidate();
  }
  if (GetSafeHwnd()) Invalidate();
  return true;
}
