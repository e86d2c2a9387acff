/*
 * Shows an account's positions, orders, deals and funds in grids on tab pages, plus a page for
 * changing the password. Choosing a tab runs ShowPage, which has RefreshCurrentPage send that
 * page's query through iTradeBid; the replies return through the notify methods, and the commands
 * read the rows that interface holds. Grid events reach OnNotify and lead to commands that close a
 * position, modify or cancel an order, or pass a code to the order form. Those commands need an
 * interface from SetTradeBid first. Sent cancels are kept by sequence number until their reply.
 */
#include "trade/DlgTradeQuery.h"

#include <cstring>

#include "common/Language.h"
#include "controls/DlgStatic.h"
#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlNormal.h"
#include "controls/grid/GridCtrlOptions.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/SystemInfo.h"
#include "trade/DlgTradeBid.h"
#include "trade/DlgTradeBidHosts.h"
#include "trade/TradeHostHooks.h"
#include "trade/TradeStructHelper.h"

namespace {

CString QueryText(const wchar_t* key, const wchar_t* defaultText) { return GetLanguageText(key, defaultText); }

// Overwrites a secret's bytes so no copy of it outlives its use.
void WipeBytes(void* data, size_t size)
{
  // Writes through a volatile pointer count as observable, so the compiler may not drop the loop
  // even though nobody reads the bytes afterwards.
  volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
  while (size--)
    *p++ = 0;
}

void WipeText(CString& text)
{
  // GetLength counts characters, so the size is multiplied by sizeof(wchar_t): 8 characters take
  // 32 bytes where wchar_t has 4. Empty has to come last, because it sets the length to 0 and
  // would leave nothing to wipe.
  if (!text.IsEmpty())
    WipeBytes(text.GetBuffer(), (size_t)text.GetLength() * sizeof(wchar_t));
  text.Empty();
}

// One entry of a menu of a list page.
struct T_QueryMenuItem
{
  UINT id;
  const wchar_t* key;
  const wchar_t* text;
};

// The page number indexes the table, so its menus must stand in page order and the caller must
// keep page below KGridCount. The first entry of a menu becomes its default item. Keys and default
// texts are stored untranslated and looked up when the menu opens, so the table survives a
// language change.
const std::vector<T_QueryMenuItem>& QueryMenuItems(int page)
{
  static const std::vector<T_QueryMenuItem> kMenus[CDlgTradeQuery::KGridCount] = {
      {{CDlgTradeQuery::KCmdClosePosition, L"DlgTradeQuery_1324_0", L"平仓"},
       {CDlgTradeQuery::KCmdOpenPosition, L"DlgTradeQuery_1325_0", L"开仓"},
       {CDlgTradeQuery::KCmdRefresh, L"DlgTradeQuery_1326_0", L"刷新"}},
      {{CDlgTradeQuery::KCmdModify, L"DlgTradeQuery_1333_0", L"改单"},
       {CDlgTradeQuery::KCmdCancel, L"DlgTradeQuery_1334_0", L"撤单"},
       {CDlgTradeQuery::KCmdRefresh, L"DlgTradeQuery_1335_0", L"刷新"}},
      {{CDlgTradeQuery::KCmdOpenPosition, L"DlgTradeQuery_1325_0", L"开仓"},
       {CDlgTradeQuery::KCmdRefresh, L"DlgTradeQuery_1326_0", L"刷新"}},
      {{CDlgTradeQuery::KCmdRefresh, L"DlgTradeQuery_1326_0", L"刷新"}},
      {{CDlgTradeQuery::KCmdRefresh, L"DlgTradeQuery_1326_0", L"刷新"}},
  };
  return kMenus[page];
}

// Row index of a page's stored rows, null outside them.
template <class Row>
const Row* QueryRowAt(std::vector<Row>* rows, int index)
{
  // SelectedRow gives a negative index for no selection or for the header row, and both end here
  // as null. A row pointer leads into the vector itself, so it holds until the stored rows are
  // next replaced.
  if (!rows || index < 0 || index >= (int)rows->size())
    return nullptr;
  return &(*rows)[(size_t)index];
}

}  // namespace

CDlgTradeQuery::CDlgTradeQuery(CWnd* pParent) : CTradeChildDialog(IDD, pParent, KTemplateWidth, KTemplateHeight)
{
  // OnInitDialog takes the column titles and tab names from m_aTabs, so the tables are filled
  // before any window exists.
  LoadColumnTexts();
}

CDlgTradeQuery::~CDlgTradeQuery()
{
  // Unregistering comes first, so that no notification reaches a window being torn down. The
  // window is destroyed next, while the grid and bar objects behind its child windows still exist,
  // and those objects are freed last.
  SetTradeBid(nullptr);
  if (m_hWnd)
    DestroyWindow();
  m_aGrids.clear();
  m_aBars.clear();
}

void CDlgTradeQuery::SetTradeBid(iTradeBid* trade)
{
  // The old registration goes before the pointer is replaced, so this window is registered with
  // one interface at most. Passing the same pointer again renews the registration instead of
  // doubling it. The interface is borrowed and is not deleted here.
  if (m_pTradeBid)
    m_pTradeBid->UnregisterNotify(this);
  m_pTradeBid = trade;
  if (m_pTradeBid)
    m_pTradeBid->RegisterNotify(this);
}

// ---------------------------------------------------------------------------------------------------
// Building

BOOL CDlgTradeQuery::OnInitDialog()
{
  CDialog::OnInitDialog();
  // Takes a position and a size in dialog units and returns pixels. MapDialogRect converts
  // corners, so the size is added first: du(1, 14, 362, 139) converts the corners (1, 14) and
  // (363, 153).
  auto du = [this](int x, int y, int w, int h) {
    CRect r(x, y, x + w, y + h);
    MapDialogRect(&r);
    return r;
  };
  // Made with new and not deleted by this class: a CDlgStatic deletes itself together with its
  // window.
  m_pAccountLabel = new CDlgStatic;
  m_pAccountLabel->Create(L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_CENTERIMAGE, du(6, 0, 356, 11), this, IDC_ACCOUNT);
  m_pAccountLabel->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  m_TabCtrl.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, du(1, 14, 362, 139), this, IDC_TAB);
  CFont* dialogFont = GetFont();

  // Grids are appended as the loop goes, and GetGrid uses the page number as the index. The
  // password page adds no grid and leaves through continue, so it has to come after the grid pages
  // or the numbers would no longer match.
  for (int page = 0; page < KPageCount; ++page)
  {
    if (page == KPagePassword)
    {
      LOGFONT lf{};
      lf.lfHeight = 16;
      lf.lfWeight = 400;
      lf.lfQuality = 2;
      lf.lfPitchAndFamily = 0x12;
      wcsncpy(lf.lfFaceName, L"宋体", LF_FACESIZE - 1);
      m_PageFont.CreateFontIndirect(&lf);
      // The page font has already been created from lf, so the same structure serves for the
      // smaller edit font with just the height changed.
      lf.lfHeight = 12;
      m_EditFont.CreateFontIndirect(&lf);
      m_TabCtrl.InsertItem(KPagePassword, QueryText(L"DlgTradeQuery_121_0", L"修改密码"));
      // The password controls start hidden and without a size. Layout gives them their places and
      // ShowPage shows them when their tab is selected.
      const CRect none(0, 0, 0, 0);
      m_PasswordTypeLabel.Create(L"", WS_CHILD, none, this, IDC_PASSWORD_TYPE_LABEL);
      m_OldPasswordLabel.Create(L"", WS_CHILD, none, this, IDC_OLD_PASSWORD_LABEL);
      m_NewPasswordLabel.Create(L"", WS_CHILD, none, this, IDC_NEW_PASSWORD_LABEL);
      m_ConfirmLabel.Create(L"", WS_CHILD, none, this, IDC_CONFIRM_LABEL);
      m_ChangeButton.Create(L"", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, none, this, IDC_CHANGE_PASSWORD);
      for (CWnd* control : {(CWnd*)&m_PasswordTypeLabel, (CWnd*)&m_OldPasswordLabel, (CWnd*)&m_NewPasswordLabel,
                            (CWnd*)&m_ConfirmLabel, (CWnd*)&m_ChangeButton})
        control->SetFont(&m_PageFont);
      for (CEdit* edit : {&m_OldPassword, &m_NewPassword, &m_ConfirmPassword})
      {
        const UINT id = edit == &m_OldPassword ? IDC_OLD_PASSWORD : edit == &m_NewPassword ? IDC_NEW_PASSWORD : IDC_CONFIRM_PASSWORD;
        edit->Create(WS_CHILD | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, none, this, id);
        edit->SetFont(&m_EditFont);
      }
      m_PasswordType.Create(WS_CHILD | WS_TABSTOP | CBS_DROPDOWNLIST, none, this, IDC_PASSWORD_TYPE);
      m_PasswordType.SetFont(&m_PageFont);
      SetPasswordPageTexts();
      continue;
    }
    // Each grid page adds one grid and two bars, the horizontal one first. GetBar relies on that
    // order: page 2 has its horizontal bar at index 4 and its vertical bar at index 5.
    m_aGrids.push_back(std::make_unique<CGridCtrlNormal>(0, 0, 0, 0));
    m_aBars.push_back(std::make_unique<CXScrollBar>());
    m_aBars.push_back(std::make_unique<CXScrollBar>());
    CGridCtrlNormal* grid = m_aGrids.back().get();
    CXScrollBar* horizontal = GetBar(page, false);
    CXScrollBar* vertical = GetBar(page, true);
    grid->Create(CRect(0, 0, 0, 0), this, IDC_GRID_FIRST + page, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    grid->ShowWindow(SW_HIDE);
    grid->SetSingleRowSelection(TRUE);
    grid->SetListMode(TRUE);
    grid->EnableToolTips(FALSE);
    grid->EnableTitleTips(FALSE);
    if (dialogFont)
      grid->SetFont(dialogFont);
    horizontal->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, this, CRect(0, 0, 0, 0), IDC_BAR_FIRST + 2 * page);
    vertical->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY | XSB_VERT, this, CRect(0, 0, 0, 0), IDC_BAR_FIRST + 2 * page + 1);
    // The bars are children of this dialog, not of the grid, so the grid is set as their owner and
    // linked to them explicitly.
    horizontal->SetOwner(grid);
    vertical->SetOwner(grid);
    grid->SetScrollBarCtrls(horizontal, vertical);
    if (page < KPageAccount)
    {
      SetHeaderRow(page);
      m_TabCtrl.InsertItem(page, m_aTabs[page].m_strName);
      grid->AutoSizeRows();
    }
    else
    {
      grid->SetColumnCount(4);
      const int widths[4] = {120, 150, 120, 150};
      for (int c = 0; c < 4; ++c)
        grid->SetColumnWidth(c, widths[c]);
      m_TabCtrl.InsertItem(KPageAccount, QueryText(L"DlgTradeQuery_120_0", L"账户信息"));
      // AutoSizeRows needs a row with text to measure. This one is there for that alone and is
      // removed again, so the page starts empty.
      grid->SetRowCount(1);
      grid->SetItemText(0, 0, L"测试行高");
      grid->AutoSizeRows();
      grid->SetRowCount(0);
    }
    grid->SetDefCellHeight(KRowHeight);
  }
  m_TabCtrl.SetCurSel(0);
  // The argument false shows the first page without sending its query while the window is still
  // being built.
  ShowPage(false);
  Layout(true);
  return TRUE;
}

// The header row of a list page from its column table.
void CDlgTradeQuery::SetHeaderRow(int page)
{
  CGridCtrlNormal* grid = GetGrid(page);
  const T_QueryTab& tab = m_aTabs[page];
  if (!grid || tab.m_aColumns.empty())
    return;
  // A fixed row needs a row to exist, so the count is raised to at least 1 first. The maximum
  // keeps data rows that are already in the grid.
  grid->SetRowCount(std::max(grid->GetRowCount(), 1));
  grid->SetFixedRowCount(1);
  grid->SetColumnCount((int)tab.m_aColumns.size());
  grid->SetFixedColumnCount(tab.m_iFixedColumns);
  for (int j = 0; j < (int)tab.m_aColumns.size(); ++j)
  {
    const T_QueryColumn& column = tab.m_aColumns[j];
    grid->SetColumnWidth(j, column.m_iWidth);
    CGridCellBase* cell = grid->GetCell(0, j);
    if (!cell)
      continue;
    cell->SetText(column.m_strTitle);
    cell->SetFormat(column.m_uFormat);
    // The column's id is stored with its header cell, which ties the cell to the column and not to
    // its translated title.
    cell->SetData(column.m_iId);
    // The value 0xFF000000 in the table marks a header without a colour of its own, which keeps
    // the grid's text colour.
    if (tab.m_clrHeader != 0xFF000000)
      cell->SetTextClr(tab.m_clrHeader);
  }
}

void CDlgTradeQuery::SetPasswordPageTexts()
{
  m_PasswordTypeLabel.SetWindowText(QueryText(L"DlgTradeQuery_122_0", L"密码类别"));
  m_OldPasswordLabel.SetWindowText(QueryText(L"DlgTradeQuery_123_0", L"原密码"));
  m_NewPasswordLabel.SetWindowText(QueryText(L"DlgTradeQuery_124_0", L"新密码"));
  m_ConfirmLabel.SetWindowText(QueryText(L"DlgTradeQuery_126_0", L"确认密码"));
  m_ChangeButton.SetWindowText(QueryText(L"DlgTradeQuery_121_0", L"修改密码"));
  // The list holds a single entry. Removing it before the insert keeps a repeated language change
  // from adding a second one.
  if (m_PasswordType.GetCount() > 0)
    m_PasswordType.DeleteString(0);
  m_PasswordType.InsertString(0, QueryText(L"DlgTradeQuery_125_0", L"交易密码"));
  m_PasswordType.SetCurSel(0);
}

bool CDlgTradeQuery::ReloadTexts()
{
  // The tables are reloaded first because the header and tab code below reads its texts from them.
  // This also happens without a window, so one created later starts with the new language.
  LoadColumnTexts();
  FillPositions();
  FillEntrusts();
  FillDeals();
  FillFundInfo();
  FillAccountInfo();
  if (!GetSafeHwnd())
    return true;
  for (int page = 0; page < KPageAccount && page < (int)m_aGrids.size(); ++page)
  {
    const T_QueryTab& tab = m_aTabs[page];
    if (tab.m_aColumns.empty())
      continue;
    // Replacing just the text of row 0 leaves the column widths as they are; SetHeaderRow would
    // set them back to the table's values.
    for (int j = 0; j < (int)tab.m_aColumns.size(); ++j)
      m_aGrids[page]->SetItemText(0, j, tab.m_aColumns[j].m_strTitle);
    m_aGrids[page]->Refresh();
  }
  auto setTab = [this](int item, const CString& text) {
    TCITEM tci{};
    tci.mask = TCIF_TEXT;
    // TCITEM takes a writable pointer, so a local copy provides the buffer and stays alive until
    // SetItem returns.
    CString copy = text;
    tci.pszText = copy.GetBuffer();
    m_TabCtrl.SetItem(item, &tci);
  };
  for (int page = 0; page < KPageAccount; ++page)
    setTab(page, m_aTabs[page].m_strName);
  setTab(KPageAccount, m_strAccountPageName);
  SetPasswordPageTexts();
  setTab(KPagePassword, QueryText(L"DlgTradeQuery_121_0", L"修改密码"));
  Invalidate();
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Layout and pages

CGridCtrlNormal* CDlgTradeQuery::GetGrid(int page) const
{
  return page >= 0 && page < (int)m_aGrids.size() ? m_aGrids[page].get() : nullptr;
}

CXScrollBar* CDlgTradeQuery::GetBar(int page, bool vertical) const
{
  const int index = page * 2 + (vertical ? 1 : 0);
  return page >= 0 && index < (int)m_aBars.size() ? m_aBars[index].get() : nullptr;
}

bool CDlgTradeQuery::GridsReady() const
{
  return (int)m_aGrids.size() == KGridCount;
}

void CDlgTradeQuery::Layout(bool invalidate)
{
  if (!GetSafeHwnd() || !m_pAccountLabel || !m_pAccountLabel->GetSafeHwnd())
    return;
  CRect client;
  GetClientRect(&client);
  CRect label;
  m_pAccountLabel->GetWindowRect(&label);
  // GetWindowRect reports screen coordinates while MoveWindow expects the parent's. Left, top and
  // height are kept, and the right edge alone follows the client area.
  ScreenToClient(&label);
  label.right = client.right;
  m_pAccountLabel->MoveWindow(&label);

  CRect tab;
  m_TabCtrl.GetWindowRect(&tab);
  ScreenToClient(&tab);
  tab.right = client.right;
  tab.bottom = client.bottom;
  m_TabCtrl.MoveWindow(&tab);
  // AdjustRect with FALSE turns the tab control's window rectangle into its display area, measured
  // from the control's own corner. The offset moves it into the dialog's coordinates, because the
  // grids are children of the dialog.
  CRect display(0, 0, tab.Width(), tab.Height());
  m_TabCtrl.AdjustRect(FALSE, &display);
  display.OffsetRect(tab.left, tab.top);

  for (int i = 0; i < (int)m_aGrids.size(); ++i)
  {
    CRect grid = display;
    CRect horizontal(0, 0, 0, 0);
    CRect vertical(0, 0, 0, 0);
    // A display area no higher than KBarStrip goes to the grid entirely, and both bars get empty
    // rectangles. Otherwise the horizontal bar takes the full width before the grid is narrowed,
    // so it also runs below the vertical bar.
    if (display.Height() > KBarStrip)
    {
      horizontal = CRect(display.left, display.bottom - KBarStrip, display.right, display.bottom);
      grid.bottom -= KBarStrip;
      // The vertical bar runs along the grid's right edge above the horizontal one.
      if (grid.Width() > KBarStrip)
      {
        vertical = CRect(grid.right - KBarStrip, grid.top, grid.right, grid.bottom);
        grid.right -= KBarStrip;
      }
    }
    m_aGrids[i]->MoveWindow(&grid);
    GetBar(i, false)->MoveBar(horizontal);
    GetBar(i, true)->MoveBar(vertical);
  }

  // The password page. The drop-down list takes its closed height (one row), so it never covers the old
  // password's edit below it.
  const int l = 20;
  const int t = display.top;
  struct Place
  {
    CWnd* control;
    int left, top, right, bottom;
  };
  // These offsets are pixels and do not scale with the dialog font. The edits start at t + 50, t +
  // 82 and t + 114 and are 22 high, which leaves 10 pixels between them; each label is 17 high and
  // starts 2 lower, so it sits about level with its edit.
  const Place places[] = {
      {&m_PasswordTypeLabel, l, t + 20, l + 70, t + 37}, {&m_PasswordType, l + 70, t + 17, l + 200, t + 39},
      {&m_OldPasswordLabel, l, t + 52, l + 70, t + 69},  {&m_NewPasswordLabel, l, t + 84, l + 70, t + 101},
      {&m_ConfirmLabel, l, t + 116, l + 70, t + 133},    {&m_OldPassword, l + 70, t + 50, l + 200, t + 72},
      {&m_NewPassword, l + 70, t + 82, l + 200, t + 104}, {&m_ConfirmPassword, l + 70, t + 114, l + 200, t + 136},
      {&m_ChangeButton, l, t + 148, l + 80, t + 170},
  };
  for (const Place& place : places)
    if (place.control->GetSafeHwnd())
      place.control->MoveWindow(place.left, place.top, place.right - place.left, place.bottom - place.top);
  if (invalidate)
    Invalidate();
}

void CDlgTradeQuery::OnSize(UINT nType, int cx, int cy)
{
  CDialog::OnSize(nType, cx, cy);
  Layout(false);
}

BOOL CDlgTradeQuery::OnEraseBkgnd(CDC* pDC)
{
  if (!pDC)
    return FALSE;
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

int CDlgTradeQuery::GetCurrentPage() const
{
  // Before the tab control exists the answer is -1, which matches no page: ShowPage then hides
  // everything and RefreshCurrentPage sends nothing.
  return m_TabCtrl.GetSafeHwnd() ? m_TabCtrl.GetCurSel() : -1;
}

void CDlgTradeQuery::ShowPage(bool refresh)
{
  const int p = GetCurrentPage();
  for (int i = 0; i < (int)m_aGrids.size(); ++i)
  {
    const int show = i == p ? SW_SHOW : SW_HIDE;
    for (CWnd* w : {(CWnd*)m_aGrids[i].get(), (CWnd*)GetBar(i, false), (CWnd*)GetBar(i, true)})
    {
      w->ShowWindow(show);
      if (i == p)
        w->BringWindowToTop();
    }
    // The query is sent from inside the grid loop, so selecting the password page, which has no
    // grid, sends none.
    if (i == p && refresh)
      RefreshCurrentPage();
  }
  const int showPassword = p == KPagePassword ? SW_SHOW : SW_HIDE;
  for (CWnd* w : {(CWnd*)&m_PasswordTypeLabel, (CWnd*)&m_OldPasswordLabel, (CWnd*)&m_NewPasswordLabel,
                  (CWnd*)&m_ConfirmLabel, (CWnd*)&m_PasswordType, (CWnd*)&m_OldPassword, (CWnd*)&m_NewPassword,
                  (CWnd*)&m_ConfirmPassword, (CWnd*)&m_ChangeButton})
    if (w->GetSafeHwnd())
      w->ShowWindow(showPassword);
}

void CDlgTradeQuery::SelectPage(int page)
{
  if (!m_TabCtrl.GetSafeHwnd() || page < 0 || page >= KPageCount)
    return;
  // SetCurSel sends no TCN_SELCHANGE, so OnNotify is not involved and the page has to be switched
  // and refreshed here.
  m_TabCtrl.SetCurSel(page);
  ShowPage(true);
}

void CDlgTradeQuery::RefreshCurrentPage()
{
  if (!m_pTradeBid || !GridsReady())
    return;
  // The requests below are built on the stack from the current login's fields, so every refresh
  // uses the account that is logged in at that moment. The reply does not come back here but
  // through the notify methods.
  T_OrdrixLoginInfo login;
  m_pTradeBid->GetLoginInfo(&login);
  switch (GetCurrentPage())
  {
  case KPagePositions:
  {
    T_OrdrixQueryPositionsReq req;
    InitQueryPositionsRequest(req);
    CopyField(req.fund_account, login.fund_account);
    CopyField(req.branch_no, login.branch_no);
    CopyField(req.position_str, m_pTradeBid->GetPositionsPositionStr());
    CopyField(req.language_type, m_pTradeBid->GetLanguageType());
    CopyField(req.query_direction, "0");
    CopyField(req.query_mode, "0");
    req.request_num = 0;
    m_pTradeBid->ReqQueryPositions(&req);
    break;
  }
  case KPageEntrusts:
    SendEntrustsQuery();
    break;
  case KPageDeals:
  {
    T_OrdrixQueryDealsReq req;
    InitQueryDealsRequest(req);
    CopyField(req.fund_account, login.fund_account);
    CopyField(req.branch_no, login.branch_no);
    CopyField(req.client_id, login.client_id);
    CopyField(req.position_str, m_pTradeBid->GetDealsPositionStr());
    CopyField(req.language_type, m_pTradeBid->GetLanguageType());
    CopyField(req.query_direction, "0");
    CopyField(req.query_mode, "0");
    req.request_num = 0;
    m_pTradeBid->ReqQueryDeals(&req);
    break;
  }
  case KPageFundInfo:
  {
    T_OrdrixQueryFundInfoReq req;
    InitQueryFundInfoRequest(req);
    CopyField(req.branch_no, login.branch_no);
    CopyField(req.fund_account, login.fund_account);
    CopyField(req.language_type, m_pTradeBid->GetLanguageType());
    m_pTradeBid->ReqQueryFundInfo(&req);
    break;
  }
  case KPageAccount:
  {
    T_OrdrixQueryFundReq req;
    InitQueryFundRequest(req);
    CopyField(req.branch_no, login.branch_no);
    CopyField(req.fund_account, login.fund_account);
    CopyField(req.money_type, "2");
    m_pTradeBid->ReqQueryFund(&req);
    break;
  }
  default:
    // The password page and a missing selection end up here, as neither has anything to query.
    break;
  }
}

// The order query of the 买卖 page (also what an unknown cancel outcome asks for).
void CDlgTradeQuery::SendEntrustsQuery()
{
  // The interface is used without a test, so callers must have one. This is separate from the
  // switch above because a cancel with an unknown outcome needs the order query whichever tab is
  // open.
  T_OrdrixLoginInfo login;
  m_pTradeBid->GetLoginInfo(&login);
  T_OrdrixQueryEntrustsReq req;
  InitQueryEntrustsRequest(req);
  CopyField(req.fund_account, login.fund_account);
  CopyField(req.branch_no, login.branch_no);
  CopyField(req.position_str, m_pTradeBid->GetEntrustsPositionStr());
  CopyField(req.language_type, m_pTradeBid->GetLanguageType());
  CopyField(req.query_direction, "0");
  req.request_num = 0;
  m_pTradeBid->ReqQueryEntrusts(&req);
}

// ---------------------------------------------------------------------------------------------------
// Messages

BOOL CDlgTradeQuery::OnCommand(WPARAM wParam, LPARAM lParam)
{
  // A control's notification carries its window handle in lParam, while a menu command has 0
  // there. The test therefore accepts a click on the button itself and passes everything else to
  // the base class.
  if (lParam != 0 && LOWORD(wParam) == IDC_CHANGE_PASSWORD && HIWORD(wParam) == BN_CLICKED)
  {
    OnChangePassword();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgTradeQuery::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (!header)
    return CDialog::OnNotify(wParam, lParam, pResult);
  const int id = (int)header->idFrom;
  if (id == IDC_TAB && header->code == TCN_SELCHANGE)
  {
    ShowPage(true);
    if (pResult)
      *pResult = 1;
    return TRUE;
  }
  // Grid ids were given out as IDC_GRID_FIRST + page, so the subtraction yields the page. Ids of
  // other controls fall outside the range and go to the base class.
  const int page = id - IDC_GRID_FIRST;
  if (page >= 0 && page < KGridCount)
  {
    if (header->code == NM_RCLICK)
    {
      if (pResult && m_pTradeBid)
        *pResult = 1;
      OnGridRightClick(page);
      return TRUE;
    }
    if (header->code == NM_DBLCLK && page <= KPageFundInfo)
    {
      if (pResult && m_pTradeBid)
        *pResult = 1;
      OnGridDoubleClick(page);
      return TRUE;
    }
    // Selection changes matter up to the deals page, since those pages have rows that carry a
    // stock code.
    if (header->code == LVN_ITEMCHANGED && page <= KPageDeals)
    {
      if (pResult)
        *pResult = 1;
      OnGridSelChanged(page);
      return TRUE;
    }
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void CDlgTradeQuery::OnGridRightClick(int page)
{
  if (!m_pTradeBid || page < 0 || page >= KGridCount)
    return;
  CMenu menu;
  menu.CreatePopupMenu();
  for (const T_QueryMenuItem& item : QueryMenuItems(page))
    menu.AppendMenu(MF_STRING, item.id, QueryText(item.key, item.text));
  if (menu.GetMenuItemCount() <= 0)
    return;
  menu.SetDefaultItem(0, TRUE);
  CPoint point;
  ::GetCursorPos(&point);
  // TrackPopupMenu runs its own message loop, during which the focused window may disappear, so
  // its handle is tested before the focus goes back. TPM_RETURNCMD makes the chosen id the return
  // value; a dismissed menu gives 0 and reaches the default case.
  CWnd* focus = CWnd::GetFocus();
  const UINT command = (UINT)menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, point.x, point.y, this);
  if (focus && focus->GetSafeHwnd())
    focus->SetFocus();
  switch (command)
  {
  case KCmdRefresh: RefreshCurrentPage(); break;
  case KCmdClosePosition: CloseSelectedPosition(); break;
  case KCmdOpenPosition: SendSelectedCodeToOrderEntry(true); break;
  case KCmdModify: ModifySelectedOrder(); break;
  case KCmdCancel: CancelSelectedOrder(); break;
  default: break;
  }
}

void CDlgTradeQuery::OnGridDoubleClick(int page)
{
  if (!m_pTradeBid)
    return;
  if (page == KPagePositions)
    CloseSelectedPosition();
  else if (page == KPageEntrusts)
    ModifySelectedOrder();
}

void CDlgTradeQuery::OnGridSelChanged(int)
{
  if (!m_pTradeBid)
    return;
  CDlgTradeBid* bid = m_pTradeBid->GetBidDialog();
  // A locked form keeps its instrument while the user browses the rows. An unlocked one follows
  // the selection, and false leaves it unlocked so that it follows the next one too.
  if (bid && !bid->IsLocked())
    SendSelectedCodeToOrderEntry(false);
}

void CDlgTradeQuery::OnInitialPasswordWarning()
{
  if (!m_TabCtrl.GetSafeHwnd())
    return;
  m_TabCtrl.SetCurSel(KPagePassword);
  ShowPage(false);
}

void CDlgTradeQuery::OnTradeStateChanged(int newState, int)
{
  if (newState != ETSNone)
    return;
  // Sequence numbers start again at every login: a kept request would match a reply of the next session.
  m_mapPendingCancels.clear();
}

void CDlgTradeQuery::OnRspQueryEntrusts(const T_OrdrixRspStatus*, const T_OrdrixEntrustRow*)
{
  FillEntrusts();
}

void CDlgTradeQuery::OnRspQueryFund(const T_OrdrixRspStatus*, const T_OrdrixFundRow*)
{
  UpdateAccountLabel();
  FillAccountInfo();
}

// ---------------------------------------------------------------------------------------------------
// Commands

int CDlgTradeQuery::SelectedRow(int page) const
{
  CGridCtrlNormal* grid = GetGrid(page);
  if (!grid || !grid->GetSafeHwnd())
    return -1;
  const CCellRange range = grid->GetSelectedCellRange();
  if (!range.IsValid())
    return -1;
  // The fixed header rows are subtracted to get an index into the stored rows: grid row 3 under
  // one header row gives 2, and the header itself gives -1. The topmost row counts if several are
  // selected. Grid and stored rows must therefore keep the same order.
  return range.GetMinRow() - grid->GetFixedRowCount();
}

bool CDlgTradeQuery::GetSelectedStockCode(CString& code, CString& tradingCode)
{
  code.Empty();
  tradingCode.Empty();
  if (!m_pTradeBid)
    return false;
  const int page = GetCurrentPage();
  const int i = SelectedRow(page);
  const char* stockCode = nullptr;
  if (page == KPagePositions)
  {
    if (const T_OrdrixPositionRow* row = QueryRowAt(m_pTradeBid->GetPositionRows(), i))
      stockCode = row->stock_code;
  }
  else if (page == KPageEntrusts)
  {
    if (const T_OrdrixEntrustRow* row = QueryRowAt(m_pTradeBid->GetEntrustRows(), i))
      stockCode = row->stock_code;
  }
  else if (page == KPageDeals)
  {
    if (const T_OrdrixDealRow* row = QueryRowAt(m_pTradeBid->GetDealRows(), i))
      stockCode = row->stock_code;
  }
  if (!stockCode)
    return false;
  // The search for the terminator stops after 32 bytes, so a code that fills that length without
  // one is still converted with a bounded size.
  MultiByteToText(CP_UTF8, stockCode, (int)strnlen(stockCode, 32), code);
  StripMarketSuffix(code, tradingCode);
  return !code.IsEmpty();
}

void CDlgTradeQuery::SendSelectedCodeToOrderEntry(bool lock)
{
  if (!m_pTradeBid || !GridsReady())
    return;
  CDlgTradeBid* bid = m_pTradeBid->GetBidDialog();
  CString code;
  CString tradingCode;
  if (!bid || !GetSelectedStockCode(code, tradingCode))
    return;
  bid->ShowMerchByStockCode(tradingCode);
  if (lock)
    bid->SetLock(true);
}

// The modal order window with its form in the mode of the row. The row is a copy: the stored rows are
// replaced by replies while the window is open.
template <class Row>
static void RunModelWindow(iTradeBid* trade, const Row row, void (CDlgTradeBid::*setMode)(const Row&))
{
  // The interface and the mode are set before DoModal, because the window reads the form's title
  // while it is being created. The setMode argument is SetClosePosition or SetModifyOrder, which
  // lets both commands share this function despite their different row types.
  CDlgTradeBidModel model(nullptr);
  model.GetBidDialog()->SetTradeBid(trade);
  (model.GetBidDialog()->*setMode)(row);
  model.DoModal();
}

void CDlgTradeQuery::CloseSelectedPosition()
{
  if (!m_pTradeBid || !GridsReady())
    return;
  const T_OrdrixPositionRow* found = QueryRowAt(m_pTradeBid->GetPositionRows(), SelectedRow(KPagePositions));
  // A position that fails PositionHasEnableAmount opens no window and shows no message.
  if (found && PositionHasEnableAmount(*found))
    RunModelWindow(m_pTradeBid, *found, &CDlgTradeBid::SetClosePosition);
}

void CDlgTradeQuery::ModifySelectedOrder()
{
  if (!m_pTradeBid || !GridsReady())
    return;
  if (const T_OrdrixEntrustRow* found = QueryRowAt(m_pTradeBid->GetEntrustRows(), SelectedRow(KPageEntrusts)))
    RunModelWindow(m_pTradeBid, *found, &CDlgTradeBid::SetModifyOrder);
}

void CDlgTradeQuery::CancelSelectedOrder()
{
  if (!m_pTradeBid || !GridsReady())
    return;
  const T_OrdrixEntrustRow* found = QueryRowAt(m_pTradeBid->GetEntrustRows(), SelectedRow(KPageEntrusts));
  if (!found)
    return;
  // The row is copied before the question is asked. The box runs a message loop in which a query
  // reply can replace the stored rows, and found would then point to freed memory.
  const T_OrdrixEntrustRow row = *found;
  CString summary;
  FormatEntrustRowText(row, summary);
  const CString question = QueryText(L"DlgTradeQuery_1668_0", L"请求确认:\r\n") + summary;
  if (::MessageBox(m_hWnd, question, QueryText(L"DlgTradeQuery_1670_0", L"确认"), MB_ICONQUESTION | MB_YESNO) != IDYES)
    return;
  T_OrdrixLoginInfo login;
  m_pTradeBid->GetLoginInfo(&login);
  T_OrdrixCancelEntrustReq req;
  InitCancelEntrustRequest(req);
  CopyField(req.branch_no, login.branch_no);
  CopyField(req.fund_account, login.fund_account);
  CopyField(req.exchange_type, m_pTradeBid->GetExchangeType());
  CopyField(req.language_type, m_pTradeBid->GetLanguageType());
  StripMarketSuffixA(row.stock_code, req.stock_code, (int)sizeof(req.stock_code));
  req.entrust_amount = row.entrust_amount;
  req.entrust_price = row.entrust_price;
  CopyField(req.batch_flag, "0");
  // Both number fields take the number of the selected row, so the request names a single order.
  CopyField(req.entrust_no_first, row.entrust_no);
  CopyField(req.entrust_no, row.entrust_no);
  CopyField(req.cancel_type, "0");
  CopyField(req.stock_type, "0");
  CopyField(req.entrust_bs, row.entrust_bs);
  const int sequence = m_pTradeBid->ReqCancelEntrust(&req);
  // A negative sequence reports that the request was not sent. No reply will follow it, so the
  // user is told now and nothing is kept.
  if (sequence < 0)
  {
    AfxMessageBox(QueryText(L"DlgTradeQuery_1687_0", L"删除买卖失败！"), MB_OK);
    return;
  }
  // The whole request is kept under its sequence number, so the reply can describe the order even
  // if its row has gone from the grid by then.
  m_mapPendingCancels[sequence] = req;
}

void CDlgTradeQuery::OnRspCancelEntrust(const T_OrdrixRspStatus* status, const T_OrdrixResultText* result)
{
  if (!status)
    return;
  // A sequence that is not in the map was not kept by this window, or has already been answered or
  // cleared at logout, and such a reply shows no box.
  auto it = m_mapPendingCancels.find(status->sequence);
  if (it == m_mapPendingCancels.end())
    return;
  // One reply, one box: the entry goes before the box's own loop replays the next events.
  const T_OrdrixCancelEntrustReq req = it->second;
  m_mapPendingCancels.erase(it);
  CString summary;
  FormatCancelEntrustText(req, summary);
  CString text = QueryText(L"DlgTradeQuery_569_0", L"删除买卖受理: ");
  const bool unknown = status->status != 0 &&
                       (status->errorNo == kOrdrixErrorTimeout || status->errorNo == kOrdrixErrorDisconnected);
  UINT icon = MB_ICONINFORMATION;
  if (unknown)
  {
    // The libraries answered for a gateway that did not: "失败！" would call refused a cancel the gateway may
    // have taken (a plainly wrong result), so the box says the outcome is unknown and the orders are asked again.
    text += QueryText(L"DlgTradeQuery_570_2", L"结果未知！\r\n");
    icon = MB_ICONWARNING;
  }
  else
  {
    text += status->status == 0 ? QueryText(L"DlgTradeQuery_570_0", L"成功.\r\n") : QueryText(L"DlgTradeQuery_570_1", L"失败！\r\n");
  }
  text += summary;
  // A status other than 0 adds the status text, including for an unknown outcome. On success the
  // returned text is added when the reply has a row: status 0 with rowCount 1 and a result shows
  // it, rowCount 0 shows the summary alone.
  if (status->status != 0)
    text += FieldToText(status->text);
  else if (status->rowCount > 0 && result)
    text += QueryText(L"DlgTradeQuery_585_0", L"\r\n返回信息: ") + FieldToText(result->text);
  // The query goes out before the box, because the box holds this method until the user closes it
  // and the order list would stay outdated that long.
  if (unknown)
    SendEntrustsQuery();
  ::MessageBox(m_hWnd, text, QueryText(L"DlgTradeQuery_599_0", L"提示"), icon);
}

// ---------------------------------------------------------------------------------------------------
// Password page

void CDlgTradeQuery::ShowInputError(const CString& text)
{
  AfxMessageBox(text, MB_OK);
}

void CDlgTradeQuery::OnChangePassword()
{
  // The old password is compared with the one the host keeps for the login. Without the hook, or
  // when it returns false, there is nothing to compare with and the method ends silently.
  const T_TradeHostHooks& hooks = GetTradeHostHooks();
  if (!m_pTradeBid || !hooks.GetLoginPassword)
    return;
  CString loginPassword;
  if (!hooks.GetLoginPassword(loginPassword))
    return;
  CString oldText;
  CString newText;
  CString confirmText;
  m_OldPassword.GetWindowText(oldText);
  m_NewPassword.GetWindowText(newText);
  m_ConfirmPassword.GetWindowText(confirmText);
  // Four strings hold passwords in plain text from here on, and every later way out has to call
  // this. The error paths call it before their message box, since the text would otherwise stay in
  // memory for as long as the box is open.
  const auto wipeAll = [&] {
    for (CString* text : {&loginPassword, &oldText, &newText, &confirmText})
      WipeText(*text);
  };
  if (oldText.IsEmpty() || newText.IsEmpty() || confirmText.IsEmpty())
  {
    wipeAll();
    ShowInputError(QueryText(L"DlgTradeQuery_600_0", L"密码不能为空!"));
    return;
  }
  // A convenience before sending: the gateway's answer decides.
  if (oldText != loginPassword)
  {
    wipeAll();
    ShowInputError(QueryText(L"DlgTradeQuery_601_0", L"原密码不正确!"));
    return;
  }
  if (newText != confirmText)
  {
    wipeAll();
    ShowInputError(QueryText(L"DlgTradeQuery_602_0", L"两次输入的密码不相同!"));
    return;
  }
  T_OrdrixLoginInfo login;
  m_pTradeBid->GetLoginInfo(&login);
  T_OrdrixChangePasswordReq req;
  // Clearing the whole request gives the fields not set below a value of zero and leaves no stack
  // remains behind the copied texts.
  std::memset(&req, 0, sizeof(req));
  CopyField(req.branch_no, login.branch_no);
  CopyField(req.fund_account, login.fund_account);
  TextToField(req.password, oldText);
  TextToField(req.new_password, newText);
  CopyField(req.password_type, "2");
  CopyField(req.language_type, m_pTradeBid->GetLanguageType());
  // The request now has its own copy of both passwords, so the strings are wiped before the call
  // and not after it.
  wipeAll();
  // The edits keep what was typed; the result is the container's to report.
  m_pTradeBid->ReqChangePassword(&req);
  // The request's copies are wiped as soon as the call returns. ReqChangePassword must therefore
  // have taken what it needs from req by then, and may not keep the pointer.
  WipeBytes(req.password, sizeof(req.password));
  WipeBytes(req.new_password, sizeof(req.new_password));
}
