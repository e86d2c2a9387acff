#include "ioview/news/IoViewTextNews.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "common/Language.h"
#include "common/MenuResources.h"
#include "common/UtilTool.h"
#include "controls/menu/MenuIconTable.h"
#include "controls/menu/NewMenu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/SysFace.h"
#include "model/Merch.h"
#include "model/MmiNews.h"
#include "platform/core/Clock.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "ui/DlgNews.h"

void RegisterMenuResource565();

IMPLEMENT_DYNCREATE(CIoViewTextNews, CIoViewBase)

namespace {

constexpr UINT kNewsTimeFormat = 0x825;   // DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX
constexpr UINT kNewsTitleFormat = 0x824;  // DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX
constexpr UINT kNewsDefaultFormat = 0x826;
constexpr int kNewsTextFont = 3;

// What every news view of the process shares.
struct T_TextNewsShared
{
  int viewCount = 0;
  // The key press handled last (CurrentInputEventSerial) and the answer given to it.
  unsigned long lastKeySerial = 0;
  BOOL lastKeyAnswer = FALSE;
};

T_TextNewsShared& TextNewsShared()
{
  static T_TextNewsShared shared;
  return shared;
}

bool NewsTitleHas(const T_NewsInfo& info, const CString& word) { return info.m_StrContent.Find(word) >= 0; }

}  // namespace

CIoViewTextNews::CIoViewTextNews()
{
  ++TextNewsShared().viewCount;
  m_bCounted = true;
  AddMessageHandler(KMsgShowArticle, &CIoViewTextNews::OnShowArticle);
  AddMessageHandler(WM_VSCROLL, [this](WPARAM w, LPARAM) -> LRESULT {
    CheckLoadNextPage((short)HIWORD((DWORD)w), false);
    return Default();
  });
}

CIoViewTextNews::~CIoViewTextNews()
{
  if (m_hWnd) DestroyWindow();
  if (m_bCounted) --TextNewsShared().viewCount;  // a view whose window never existed
  m_bCounted = false;
  ClearNews();
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->SetNewsInputActive(FALSE);
}

int CIoViewTextNews::GetViewCount() { return TextNewsShared().viewCount; }

// ---- creation and layout ----

int CIoViewTextNews::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  CreateGrid();
  if (!m_GridCtrl.GetSafeHwnd()) return -1;
  m_XSBVert.Create(WS_CHILD | WS_VISIBLE | XSB_VERT, this, CRect(0, 0, 0, 0), KBarId);
  m_XSBHorz.Create(WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), KBarId);
  m_XSBVert.SetScrollRange(0, 10, TRUE);
  m_XSBHorz.SetScrollRange(0, 10, TRUE);
  m_XSBVert.SetOwner(&m_GridCtrl);
  m_XSBHorz.SetOwner(&m_GridCtrl);
  m_GridCtrl.SetScrollBarCtrls(&m_XSBHorz, &m_XSBVert);
  m_XSBVert.AddNotifyWnd(m_hWnd);
  m_XSBHorz.AddNotifyWnd(m_hWnd);
  SetBarColours();
  SetupGridColumns();
  if (m_nFlashTimer == 0) m_nFlashTimer = SetTimer(KTimerFlash, KTimerFlashMs);
  if (m_nPushTimer == 0) m_nPushTimer = SetTimer(KTimerPushRenew, KTimerPushRenewMs);

  m_pEdit = std::make_unique<CEdit>();
  m_pSearch = std::make_unique<CButton>();
  m_pBack = std::make_unique<CButton>();
  m_pEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 1, 1), this, KEditId);
  m_pSearch->Create(GetLanguageText(L"IoViewTextNews_248_0", L"搜索"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this,
                    KSearchButtonId);
  m_pBack->Create(GetLanguageText(L"IoViewTextNews_250_0", L"返回"), WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this,
                  KBackButtonId);
  if (const LOGFONT* lf = GetIoViewFont(0)) {
    m_Font.DeleteObject();
    m_Font.CreateFontIndirect(lf);
    m_pEdit->SetFont(&m_Font);
    m_pSearch->SetFont(&m_Font);
    m_pBack->SetFont(&m_Font);
  }
  return 0;
}

void CIoViewTextNews::CreateGrid()
{
  if (m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.Create(CRect(0, 0, 0, 0), this, KGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetTextColor(CLR_DEFAULT);
  m_GridCtrl.SetFixedTextColor(CLR_DEFAULT);
  m_GridCtrl.SetTextBkColor(CLR_DEFAULT);
  m_GridCtrl.SetFixedBkColor(CLR_DEFAULT);
  m_GridCtrl.SetGridBkColor(CLR_DEFAULT);
  m_GridCtrl.SetChangedCellTimer(1);
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) {
      m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFormat(kNewsDefaultFormat);
      m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(kNewsTextFont));
    }
  m_GridCtrl.SetRowNumbering(FALSE);
  m_GridCtrl.EnableSelection(TRUE);
  m_GridCtrl.EnableGridLines(0);
  m_GridCtrl.SetSingleRowSelection(FALSE);
  m_GridCtrl.SetSelectionStyle(1);
  m_GridCtrl.AutoSize();
  m_GridCtrl.ExpandToFit();
  m_GridCtrl.SetOptionG(1);
}

void CIoViewTextNews::SetupGridColumns()
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.SetRowNumbering(FALSE);
  m_GridCtrl.SetColumnCount(2);
  m_GridCtrl.SetColumnWidth(0, 80);
  m_GridCtrl.SetColumnWidth(1, 500);
}

void CIoViewTextNews::SetBarColours()
{
  const COLORREF bk = GetIoViewColor(ESCBackground);
  if (m_XSBVert.GetSafeHwnd()) m_XSBVert.SetBkColor(bk);
  if (m_XSBHorz.GetSafeHwnd()) m_XSBHorz.SetBkColor(bk);
}

void CIoViewTextNews::LayoutGrid()
{
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty() || !m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.MoveWindow(CRect(client.left, client.top, client.right, std::max<int>(client.top, client.bottom - KBarHeight)));
  m_XSBHorz.MoveBar(CRect(client.left, client.bottom - KBarHeight, client.right, client.bottom));
  m_GridCtrl.Refresh();
  Invalidate();
  m_XSBHorz.PostMessage(WM_PAINT, 0, 0);
}

void CIoViewTextNews::MeasureLabelChar()
{
  CClientDC dc(this);
  CFont* old = dc.SelectObject(GetIoViewFontObject(0));
  m_iCharWidth = dc.GetTextExtent(CString(L"测")).cx;
  dc.SelectObject(old);
}

void CIoViewTextNews::SearchBandLayout(int cx, int charWidth, int& gap, int& buttonWidth)
{
  const int b = 3 * charWidth + 390;
  if (cx > b) {
    gap = std::min(20, (cx - b) / 4);
    buttonWidth = 48;
  } else {
    gap = 0;
    buttonWidth = 50;
  }
}

void CIoViewTextNews::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  LayoutGrid();
  CRect client;
  GetClientRect(&client);
  m_rcSearchBand = client;
  m_rcSearchBand.bottom = client.top + KSearchBandHeight;
  MeasureLabelChar();
  int buttonWidth = 50;
  SearchBandLayout(cx, m_iCharWidth, m_iGap, buttonWidth);
  const int w = m_iCharWidth, g = m_iGap;
  if (m_pEdit && m_pEdit->GetSafeHwnd()) {
    m_pEdit->MoveWindow(3 * w + 2 * g, 3, 300, 23);
    m_pSearch->MoveWindow(3 * w + 3 * g + 300, 3, buttonWidth, 25);
    m_pBack->MoveWindow(3 * w + 4 * g + 350, 3, buttonWidth, 25);
    m_pEdit->ShowWindow(SW_SHOW);
    m_pSearch->ShowWindow(SW_SHOW);
    m_pBack->ShowWindow(SW_SHOW);
  }
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.MoveWindow(CRect(client.left, client.top + KSearchBandHeight, client.right,
                                std::max<int>(client.top + KSearchBandHeight, client.bottom - KBarHeight)));
    m_XSBHorz.MoveBar(CRect(client.left, client.bottom - KBarHeight, client.right, client.bottom));
    m_XSBHorz.ShowWindow(SW_SHOW);
    m_GridCtrl.Refresh();
  }
}

void CIoViewTextNews::OnPaint(CDC* pDC)
{
  if (!IsWindowVisible() || !pDC) return;
  if (IsHideInCollapsedPane() || IsParentInSplitDrag()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  pDC->FillSolidRect(&m_rcSearchBand, GetIoViewColor(ESCBackground));
  const int mode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF colour = pDC->SetTextColor(GetIoViewColor(ESCVolumn2));
  CFont* old = m_Font.GetSafeHandle() ? pDC->SelectObject(&m_Font) : nullptr;
  pDC->TextOut(m_iGap, 4, GetLanguageText(L"IoViewTextNews_194_0", L"关键字"));
  if (old) pDC->SelectObject(old);
  pDC->SetTextColor(colour);
  pDC->SetBkMode(mode);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CIoViewTextNews::LockRedraw()
{
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, 0, 0);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SendMessage(WM_SETREDRAW, 0, 0);
}

void CIoViewTextNews::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  m_bLockRedraw = FALSE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, 1, 0);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.SendMessage(WM_SETREDRAW, 1, 0);
}

void CIoViewTextNews::OnDestroy()
{
  if (m_bCounted) --TextNewsShared().viewCount;
  m_bCounted = false;
  if (m_nPushTimer) KillTimer(KTimerPushRenew);
  if (m_nFlashTimer) KillTimer(KTimerFlash);
  m_nPushTimer = m_nFlashTimer = 0;
  if (m_pViewData && TextNewsShared().viewCount == 0) {
    CMmmiNewsReqDelPush remove;
    m_pViewData->RequestNews(&remove, -1);
  }
  CIoViewBase::OnDestroy();
}

// ---- requests ----

void CIoViewTextNews::RequestViewData()
{
  if (m_bSearch || !m_pViewData) return;
  CMmiNewsReqTitleList titles;
  titles.m_iBeginPos = 0;
  titles.m_iCount = KPageCount;
  m_pViewData->RequestNews(&titles, -1);
  RequestNewsPush(false);
}

void CIoViewTextNews::RequestNewsPage(int begin)
{
  if (!m_pViewData) return;
  CMmiNewsReqTitleList titles;
  titles.m_iBeginPos = begin;
  titles.m_iCount = KPageCount;
  m_pViewData->RequestNews(&titles, -1);
}

void CIoViewTextNews::RequestNewsPush(bool renew)
{
  if (!m_pViewData) return;
  if (renew) {
    CMmmiNewsReqUpdatePush update;
    m_pViewData->RequestNews(&update, -1);
  } else {
    CMmmiNewsReqAddPush add;
    m_pViewData->RequestNews(&add, -1);
  }
}

int CIoViewTextNews::GetRowsHeight() const
{
  int height = 0;
  for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r) height += m_GridCtrl.GetRowHeight(r);
  return height;
}

void CIoViewTextNews::CheckLoadNextPage(int position, bool forced)
{
  if (m_iLoadedRows < 1) return;
  if (!forced) {
    // The rows below the scroll position against twice the view's width (a wide list asks early).
    CRect client;
    GetClientRect(&client);
    if (GetRowsHeight() - position >= 2 * client.Width()) return;
  }
  m_bPagePending = true;
  RequestNewsPage(m_iLoadedRows);
  m_iLoadedRows = 0;
}

// ---- answers ----

void CIoViewTextNews::ClearNews()
{
  m_aSearch.clear();
  m_aNews.clear();
  m_aFlash.clear();
}

std::vector<T_NewsInfo*> CIoViewTextNews::HeldList() const
{
  std::vector<T_NewsInfo*> list;
  list.reserve(m_aNews.size());
  for (const auto& info : m_aNews) list.push_back(info.get());
  return list;
}

void CIoViewTextNews::OnVDataNewsListUpdate(const CArray<T_NewsInfo, T_NewsInfo&>& aNews)
{
  if (m_bSearch || aNews.GetSize() == 0) return;
  // Every list answer reaches every news view, and a first page asked twice (the list becoming active, a news
  // server connecting) answers twice: while a page is pending, an answer of titles that are all shown already
  // is not that page. It is taken as a full list, and the page stays pending. A page appends only the titles
  // not shown yet (a title pushed meanwhile moves the server's pages down by one).
  if (m_bPagePending) {
    std::vector<const T_NewsInfo*> fresh;
    for (int i = 0; i < aNews.GetSize(); ++i)
      if (!HoldsNews(aNews[i].m_iIndexID)) fresh.push_back(&aNews[i]);
    if (!fresh.empty()) {
      m_bPagePending = false;
      for (const T_NewsInfo* info : fresh) m_aNews.push_back(std::make_unique<T_NewsInfo>(*info));
      FillNewsGrid(HeldList());
      return;
    }
  }
  const DWORD now = GetTickCount();
  if (m_bHasFullList && (DWORD)(now - m_dwLastFullList) < (DWORD)KFullListGapMs && !m_aNews.empty()) return;
  m_dwLastFullList = now;
  m_bHasFullList = true;
  ClearNews();
  for (int i = 0; i < aNews.GetSize(); ++i) m_aNews.push_back(std::make_unique<T_NewsInfo>(aNews[i]));
  FillNewsGrid(HeldList());
}

bool CIoViewTextNews::HoldsNews(int iNewsId) const
{
  for (const auto& held : m_aNews)
    if (held->m_iIndexID == iNewsId) return true;
  return false;
}

void CIoViewTextNews::FillNewsGrid(const std::vector<T_NewsInfo*>& list)
{
  if (IsHideInCollapsedPane() || IsParentInSplitDrag()) {
    LockRedraw();
    return;
  }
  UnLockRedraw();
  if (list.empty() || !m_GridCtrl.GetSafeHwnd()) return;
  m_GridCtrl.DeleteNonFixedRows();
  SetupGridColumns();
  m_GridCtrl.SetRowCount((int)list.size());
  for (int r = 0; r < (int)list.size(); ++r) FillNewsRow(list[(size_t)r], r);
  m_iLoadedRows = m_GridCtrl.GetRowCount();
  m_szSample = m_GridCtrl.GetFontSampleExtent(GetIoViewFont(kNewsTextFont), FALSE);
  m_GridCtrl.AutoSizeRows();
  m_GridCtrl.Refresh();
}

void CIoViewTextNews::FillNewsRow(const T_NewsInfo* info, int row)
{
  if (!info || !m_GridCtrl.GetSafeHwnd()) return;
  if (CGridCellBase* cell = m_GridCtrl.GetCell(row, 0)) {
    cell->SetFormat(kNewsTimeFormat);
    cell->SetBackClr(GetIoViewColor(ESCBackground));
    cell->SetFont(GetIoViewFont(kNewsTextFont));
    cell->SetTextClr(GetIoViewColor(ESCText));
    // The server's clock as it stands: the fields of the text are the exchange's time.
    cell->SetText(CUtilTool::NewsListTimeText(info->m_StrTimeUpdate));
  }
  if (CGridCellBase* cell = m_GridCtrl.GetCell(row, 1)) {
    cell->SetFormat(kNewsTitleFormat);
    cell->SetBackClr(GetIoViewColor(ESCBackground));
    cell->SetFont(GetIoViewFont(kNewsTextFont));
    cell->SetTextClr(GetIoViewColor(ESCText));
    cell->SetText(info->m_StrContent);
    m_GridCtrl.SetItemData(row, 1, reinterpret_cast<LPARAM>(info));
  }
}

void CIoViewTextNews::OnVDataNewsPushUpdate(const T_NewsInfo& News)
{
  struct T_Busy
  {
    bool& flag;
    ~T_Busy() { flag = false; }
  } busy{m_bPushBusy};
  m_bPushBusy = true;
  if (News.m_iIndexID <= 0 || News.m_StrTimeUpdate.IsEmpty()) return;
  m_aNews.insert(m_aNews.begin(), std::make_unique<T_NewsInfo>(News));
  T_NewsInfo* info = m_aNews.front().get();
  if (m_bSearch) {
    if (!NewsTitleHas(*info, m_StrSearch)) return;
    m_aSearch.insert(m_aSearch.begin(), info);
  }
  if (!m_GridCtrl.GetSafeHwnd()) return;
  if (m_GridCtrl.GetColumnCount() < 2) SetupGridColumns();
  // At the top; into an empty grid (a push before any list) as its first row.
  if (m_GridCtrl.InsertRow(L"", m_GridCtrl.GetRowCount() > 0 ? 0 : -1) < 0) return;
  m_aFlash.push_back(T_NewsInfoSAUpdate{info->m_iIndexID, KFlashTicks});
  FillNewsRow(info, 0);
  m_GridCtrl.AutoSizeRows();
  m_GridCtrl.Refresh();
  m_GridCtrl.Invalidate();
}

void CIoViewTextNews::OnGridDblClick(int row)
{
  if (!m_pViewData || !m_GridCtrl.GetSafeHwnd()) return;
  if (row < m_GridCtrl.GetFixedRowCount() || row >= m_GridCtrl.GetRowCount() || m_GridCtrl.GetColumnCount() < 2) return;
  const auto* info = reinterpret_cast<const T_NewsInfo*>(m_GridCtrl.GetItemData(row, 1));
  if (!info || info->m_iIndexID <= 0 || info->m_StrTimeUpdate.IsEmpty()) return;
  m_Article = *info;
  CMmiNewsReqNewsContent content;
  content.m_iInfoIndex = info->m_iIndexID;
  m_pViewData->RequestNews(&content, -1);
}

void CIoViewTextNews::OnVDataNewsContentUpdate(const T_NewsInfo& News)
{
  if (!m_bActive || m_Article.m_iIndexID <= 0 || News.m_iIndexID != m_Article.m_iIndexID || !GetSafeHwnd()) return;
  // Shown from the view's own message, not inside the hub's notice to every view.
  const bool posted = m_PendingArticle.has_value();
  m_PendingArticle = News;
  if (!posted && !PostMessage(KMsgShowArticle, 0, 0)) m_PendingArticle.reset();
}

LRESULT CIoViewTextNews::OnShowArticle(WPARAM, LPARAM)
{
  if (!m_PendingArticle) return 0;
  const T_NewsInfo answer = *m_PendingArticle;
  m_PendingArticle.reset();
  CDlgNews dlg(nullptr);
  dlg.SetNewsTitle(m_Article.m_StrContent);
  dlg.SetNewsContent(answer.m_StrContent);
  dlg.SetNewsTime(CUtilTool::NewsArticleTimeText(answer.m_StrTimeUpdate));
  dlg.DoModal();
  return 0;
}

// ---- flashing ----

int CIoViewTextNews::FindNewsRow(int iNewsId) const
{
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetColumnCount() < 2) return -1;
  for (int r = m_GridCtrl.GetFixedRowCount(); r < m_GridCtrl.GetRowCount(); ++r) {
    const auto* info = reinterpret_cast<const T_NewsInfo*>(m_GridCtrl.GetItemData(r, 1));
    if (info && info->m_iIndexID == iNewsId) return r;
  }
  return -1;
}

COLORREF CIoViewTextNews::GetFlashTextColor(COLORREF normal, int countdown) const
{
  if (countdown % 2 != 0) return normal;
  const COLORREF flash = GetIoViewColor(ESCRealtimeUpdates);
  return flash == normal ? (COLORREF)(0xFFFFFF - flash) : flash;
}

void CIoViewTextNews::PaintFlashRow(int row, int countdown)
{
  if (row < 0 || row >= m_GridCtrl.GetRowCount()) return;
  const COLORREF text = GetIoViewColor(ESCText);
  const COLORREF colour = countdown == 0 ? text : GetFlashTextColor(text, countdown);
  for (int c = 0; c < std::min(2, m_GridCtrl.GetColumnCount()); ++c)
    if (CGridCellBase* cell = m_GridCtrl.GetCell(row, c)) {
      cell->SetBackClr(GetIoViewColor(ESCBackground));
      cell->SetTextClr(colour);
    }
  m_GridCtrl.RedrawRow(row);
  m_GridCtrl.Refresh();
}

void CIoViewTextNews::OnFlashTick()
{
  if (!m_GridCtrl.GetSafeHwnd() || m_GridCtrl.GetRowCount() <= 1 || m_GridCtrl.GetColumnCount() < 1) return;
  if (m_iLoadedRows > 0 && m_GridCtrl.IsCellVisible(m_GridCtrl.GetRowCount() - 1, 0)) CheckLoadNextPage(0, true);
  if (m_bPushBusy) return;
  // Each record finds its row now (a refill may have moved it). A finished record goes once it is the newest
  // left; until then its row is kept plain.
  for (auto it = m_aFlash.begin(); it != m_aFlash.end();) {
    const int row = FindNewsRow(it->iNewsId);
    if (it->iCountdown > 0) {
      --it->iCountdown;
      PaintFlashRow(row, it->iCountdown);
      ++it;
    } else {
      PaintFlashRow(row, 0);
      if (std::next(it) == m_aFlash.end()) it = m_aFlash.erase(it);
      else ++it;
    }
  }
}

void CIoViewTextNews::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerFlash) OnFlashTick();
  else if (nIDEvent == KTimerPushRenew) RequestNewsPush(true);
  CIoViewBase::OnTimer(nIDEvent);
}

// ---- search, commands, notices, keys ----

void CIoViewTextNews::OnSearch()
{
  if (!m_pEdit) return;
  CString text;
  m_pEdit->GetWindowText(text);
  m_StrSearch = text;
  if (text.IsEmpty()) {
    FillNewsGrid(HeldList());
    m_bSearch = false;
    return;
  }
  m_aSearch.clear();
  for (const auto& info : m_aNews)
    if (NewsTitleHas(*info, text)) m_aSearch.push_back(info.get());
  if (m_aSearch.empty()) {
    if (m_GridCtrl.GetSafeHwnd()) {
      m_GridCtrl.DeleteNonFixedRows();
      m_GridCtrl.Refresh();
    }
  } else {
    FillNewsGrid(m_aSearch);
  }
  m_bSearch = true;
}

void CIoViewTextNews::OnSearchBack()
{
  if (!m_bSearch) return;
  FillNewsGrid(HeldList());
  m_bSearch = false;
}

BOOL CIoViewTextNews::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD((DWORD)wParam);
  if (HIWORD((DWORD)wParam) == BN_CLICKED || lParam == 0) {
    if (id == KSearchButtonId) {
      OnSearch();
      return TRUE;
    }
    if (id == KBackButtonId) {
      OnSearchBack();
      return TRUE;
    }
  }
  return CIoViewBase::OnCommand(wParam, lParam);
}

BOOL CIoViewTextNews::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->hwndFrom == m_GridCtrl.GetSafeHwnd() && (int)header->code == GVN_DBLCLICK) {
    OnGridDblClick(reinterpret_cast<const T_GridNotify*>(lParam)->iRow);
    return TRUE;
  }
  return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

BOOL CIoViewTextNews::PreTranslateMessage(MSG* pMsg)
{
  if (!pMsg) return FALSE;
  if (pMsg->message == WM_RBUTTONDOWN) {
    RegisterMenuResource565();
    CNewMenu menu;
    if (menu.LoadMenu(L"565")) {
      menu.LoadToolBar(kMenuIconTable);
      if (CMenu* popup = menu.GetSubMenu(0)) {
        popup->RemoveMenu(34015, MF_BYCOMMAND);
        popup->RemoveMenu(46963, MF_BYCOMMAND);
        popup->RemoveMenu(6, MF_BYPOSITION);
        IIoViewMainFrame* frame = GetIoViewMainFrame();
        CWnd* owner = frame ? frame->GetMainFrameWnd() : nullptr;
        CPoint pt;
        GetCursorPos(&pt);
        if (owner) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, pt.x, pt.y, owner);
      }
      menu.DestroyMenu();
    }
    return TRUE;
  }
  // The grid tells its owner of double clicks only in list mode: they are taken here.
  if (pMsg->message == WM_LBUTTONDBLCLK && pMsg->hwnd == m_GridCtrl.GetSafeHwnd()) {
    const CPoint pt((short)LOWORD(pMsg->lParam), (short)HIWORD(pMsg->lParam));
    OnGridDblClick(m_GridCtrl.GetCellFromPt(pt).row);
    return FALSE;
  }
  // The base's keys (merchandise stepping, font zoom) do not apply to the list; its keys come through its
  // container (OnTestKeyDown).
  return FALSE;
}

BOOL CIoViewTextNews::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  // One answer per key press, however many routes offer it.
  T_TextNewsShared& shared = TextNewsShared();
  const unsigned long serial = platform::CurrentInputEventSerial();
  if (serial != 0 && serial == shared.lastKeySerial) return shared.lastKeyAnswer;
  BOOL answer = FALSE;
  if (nChar == VK_F1 && IsWindowVisible()) {
    // The frame climbs from the view to its page's main view.
    IIoViewMainFrame* frame = GetIoViewMainFrame();
    answer = frame && frame->ToggleMaximizeView(this) ? TRUE : FALSE;
  } else if (nChar == VK_HOME || nChar == VK_END) {
    answer = TRUE;
  }
  shared.lastKeySerial = serial;
  shared.lastKeyAnswer = answer;
  return answer;
}

// ---- activation, face, language ----

void CIoViewTextNews::SetChildFrameTitle()
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  CString title = record ? record->m_StrLongName : CString();
  if (m_pMerchXml) title += L" " + CUtilTool::GetMerchName(m_pMerchXml, 0);
  for (CWnd* parent = GetParent(); parent; parent = parent->GetParent())
    if (auto* page = dynamic_cast<CMPIChildFrame*>(parent)) {
      page->SetChildFrameTitle(title, FALSE);
      break;
    }
}

void CIoViewTextNews::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  m_bActive = TRUE;
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
  SetChildFrameTitle();
  SetBarColours();
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->SetNewsInputActive(TRUE);
  // A list put into a page by a view command was never asked for (only a page read from its file asks):
  // an empty list asks for its first page when it becomes active.
  if (m_aNews.empty() && !m_bSearch && !m_bPagePending) RequestViewData();
}

void CIoViewTextNews::OnIoViewDeactive()
{
  CIoViewBase::OnIoViewDeactive();
  m_bActive = FALSE;
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
  if (IIoViewMainFrame* frame = GetIoViewMainFrame()) frame->SetNewsInputActive(FALSE);
}

void CIoViewTextNews::ApplyCellFace(bool fonts)
{
  if (!m_GridCtrl.GetSafeHwnd()) return;
  if (fonts)
    for (BOOL fixedRow : {FALSE, TRUE})
      for (BOOL fixedCol : {FALSE, TRUE}) m_GridCtrl.GetDefaultCell(fixedRow, fixedCol)->SetFont(GetIoViewFont(kNewsTextFont));
  for (int r = 0; r < m_GridCtrl.GetRowCount(); ++r)
    for (int c = 0; c < std::min(2, m_GridCtrl.GetColumnCount()); ++c) {
      CGridCellBase* cell = m_GridCtrl.GetCell(r, c);
      if (!cell) continue;
      if (fonts) {
        cell->SetFont(GetIoViewFont(kNewsTextFont));
      } else {
        cell->SetFormat(c == 0 ? kNewsTimeFormat : kNewsTitleFormat);
        cell->SetBackClr(GetIoViewColor(ESCBackground));
        cell->SetTextClr(GetIoViewColor(ESCText));
      }
    }
}

void CIoViewTextNews::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  if (!m_GridCtrl.GetSafeHwnd()) return;
  ApplyCellFace(true);
  m_GridCtrl.AutoSizeRows();
  const CSize sample = m_GridCtrl.GetFontSampleExtent(GetIoViewFont(kNewsTextFont), FALSE);
  const float scale = m_szSample.cx > 0 ? (float)sample.cx / (float)m_szSample.cx : 1.0f;
  if (sample.cx != m_szSample.cx) {
    m_GridCtrl.AutoSizeColumnsScaled(scale);
    m_szSample = sample;
  }
  m_GridCtrl.Refresh();
  m_GridCtrl.Invalidate();
}

void CIoViewTextNews::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  ApplyCellFace(false);
  SetBarColours();
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.Refresh();
    m_GridCtrl.Invalidate();
  }
}

bool CIoViewTextNews::OnLanguageChanged()
{
  ApplyCellFace(false);
  if (m_GridCtrl.GetSafeHwnd()) {
    m_GridCtrl.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
    m_GridCtrl.Refresh();
    m_GridCtrl.Invalidate();
  }
  return true;
}

// ---- page files ----

BOOL CIoViewTextNews::FromXml(TiXmlElement* pElement)
{
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  SetColorsFromXml(pElement);
  SetFontsFromXml(pElement);
  if (m_GridCtrl.GetSafeHwnd()) m_GridCtrl.AutoSizeRows();
  return TRUE;
}

CString CIoViewTextNews::ToXml()
{
  return L"<IoView IoViewType=\"IoViewTextNews\" " + SaveColorsToXml() + SaveFontsToXml() + L">\n</IoView>\n";
}

CString CIoViewTextNews::GetDefaultXML() { return L"<IoView IoViewType=\"IoViewTextNews\"  >\n</IoView>\n"; }
