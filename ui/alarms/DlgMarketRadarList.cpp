/*
 * Shows the hits of a market radar in a virtual list, newest on top, and lets the user start or
 * stop the radar, change its settings, open a hit and save the hits. The radar's callbacks put
 * hits into a pending list under a lock and post one message; the window then arms a short timer,
 * and the refresh copies the pending list into a displayed one. Cell texts, colours and exports
 * read the displayed copy without a lock, so it belongs to the UI thread. Hits the radar drops are
 * marked with the time and taken out later by a second timer. Creating the window registers the
 * listeners and destroying it removes them, while the dialog object stays and can create its
 * window again.
 */
#include "ui/alarms/DlgMarketRadarList.h"

#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <memory>

#include "common/Language.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "features/userdata/UserBlockManager.h"
#include "ioview/FaceScheme.h"
#include "model/BlockDesc.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/AppAttention.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DesktopOpener.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Messages.h"
#include "platform/gui/MessageBox.h"

namespace {

// The key and the built-in text go to GetLanguageText together, when the columns are made and
// again after a language change.
struct T_RadarColumn
{
  const wchar_t* m_pKey;
  const wchar_t* m_pText;
  int m_iWidth;
};
// The position in this table is the column number that GetCellText and GetCellColor switch on, so
// a reordered or added column has to be changed there as well.
const T_RadarColumn kRadarColumns[CDlgMarketRadarList::KColumns] = {{L"DlgMarketRadarList_90_0", L"商品名称", 80},
                                                                    {L"DlgMarketRadarList_91_0", L"时间", 50},
                                                                    {L"DlgMarketRadarList_92_0", L"价格", 70},
                                                                    {L"DlgMarketRadarList_93_0", L"最后成交量", 80},
                                                                    {L"DlgMarketRadarList_94_0", L"条件", 85}};

// Face colours, with the program's defaults while no face scheme exists.
COLORREF RadarFaceColor(int index)
{
  if (CFaceScheme* face = CFaceScheme::Instance()) return face->GetSysColor(index);
  switch (index) {
    case ESCBackground: return RGB(0, 0, 0);
    case ESCRise: return RGB(255, 60, 60);
    case ESCFall: return RGB(0, 230, 0);
    // The text colour takes this grey too, as it has no case of its own.
    default: return RGB(192, 192, 192);
  }
}

// Hour and minute of a hit on the radar's clock, the server's time: the exchanges' clock read as UTC, as every
// trade on the wire is stamped, so the hit reads as the trades' own times do, whatever the machine's zone.
CString RadarClockText(const CGmtTime& hitTime)
{
  return CString::Formatted(L"%02d:%02d", hitTime.GetHour(), hitTime.GetMinute());
}

// Returns null when there is no block manager or no merchandise. GetCellText uses the result as a
// yes or no for its suffix.
T_Block* RadarUserBlockOf(const CMerch* merch)
{
  CUserBlockManager* blocks = CUserBlockManager::Instance();
  return blocks && merch ? blocks->FindBlockOfMerch(merch) : nullptr;
}

// Closing the window leaves the object here; DeleteInstance frees it.
std::unique_ptr<CDlgMarketRadarList> g_pRadarWindow;  // UI thread only

}  // namespace

// Without a radar argument the shared instance is taken. That may be null as well, which is why
// the methods test m_pRadar before use. The window itself is made later, by Create.
CDlgMarketRadarList::CDlgMarketRadarList(CWnd* pParent, T_RadarWindowHost host, CMarketRadarCalc* radar)
    : CDialogEx(IDD, pParent), m_Host(std::move(host)), m_pRadar(radar ? radar : CMarketRadarCalc::Instance())
{
  SetDialogFont(L"宋体", 9);
  SetInitialSize(400, 320);
}

// The window is destroyed here, while the object is still of this class, so that its own OnDestroy
// runs; from the base destructor that override would no longer be reached. The radar is then asked
// to remove this listener twice, so RemoveListener must accept one that is already gone.
CDlgMarketRadarList::~CDlgMarketRadarList()
{
  if (m_pRadar) m_pRadar->RemoveListener(this);
  if (m_hWnd) DestroyWindow();
}

CDlgMarketRadarList* CDlgMarketRadarList::GetInstance() { return g_pRadarWindow.get(); }

void CDlgMarketRadarList::DeleteInstance() { g_pRadarWindow.reset(); }

// The host is stored when the object is first made; later calls bring up the existing dialog with
// the host it already has. If Create fails, the object stays and the next call tries again.
void CDlgMarketRadarList::ShowMarketRadarList(CWnd* pMainWnd, const T_RadarWindowHost& host)
{
  if (!g_pRadarWindow) g_pRadarWindow = std::make_unique<CDlgMarketRadarList>(pMainWnd, host);
  CDlgMarketRadarList* dialog = g_pRadarWindow.get();
  // Both states are read before anything is created or restored, because the steps below can
  // change them.
  const bool active = platform::IsApplicationActive();
  const bool minimised = pMainWnd && pMainWnd->GetSafeHwnd() && pMainWnd->IsIconic();
  const bool created = !dialog->GetSafeHwnd();
  if (created && !dialog->Create(IDD, pMainWnd)) return;
  // Owned by the main window, the radar window stays above it. In the background it comes up without taking
  // the activation, unless the main window was minimised: that one is restored and the radar window activated.
  const bool quiet = !active && !minimised;
  if (minimised && !active) pMainWnd->ShowWindow(SW_RESTORE);
  platform::SetShowWithoutActivating(dialog, quiet);
  // With the program active this is SW_SHOW. In the background a hidden window gets SW_SHOWNA, or
  // SW_SHOW if the main window was minimised, and a window already visible is left as it is, with
  // just the alert below.
  if (!dialog->IsWindowVisible() || active) dialog->ShowWindow(quiet ? SW_SHOWNA : SW_SHOW);
  if (!active) platform::AlertWindow(pMainWnd);
}

BOOL CDlgMarketRadarList::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(GetLanguageText(L"DlgMarketRadarList_0_0", L"市场雷达"));
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  CRect client;
  GetClientRect(&client);
  const int buttonTop = client.bottom - 30;
  // With LVS_OWNERDATA the list stores no texts: it is told a row count and asks for each cell
  // through LVN_GETDISPINFO.
  m_List.Create(child | WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL,
                CRect(6, 6, client.right - 6, buttonTop - 6), this, IDC_LIST);
  m_BtnToggle.Create(L"运行雷达", child | BS_PUSHBUTTON, CRect(6, buttonTop, 86, buttonTop + 24), this, IDC_TOGGLE);
  m_BtnSave.Create(L"保存", child | BS_PUSHBUTTON, CRect(client.right - 198, buttonTop, client.right - 138, buttonTop + 24),
                   this, IDC_SAVE);
  m_BtnAnalyse.Create(L"分析", child | BS_PUSHBUTTON,
                      CRect(client.right - 132, buttonTop, client.right - 72, buttonTop + 24), this, IDC_ANALYSE);
  m_BtnSetting.Create(L"设置", child | BS_PUSHBUTTON, CRect(client.right - 66, buttonTop, client.right - 6, buttonTop + 24),
                      this, IDC_SETTING);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // Taken after the translation and before UpdateRunState adds the running or closed suffix.
  // UpdateRunState builds each title from this base, so suffixes do not pile up; a window created
  // again keeps the base it has.
  if (m_StrBaseCaption.IsEmpty()) GetWindowText(m_StrBaseCaption);

  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  // Without this style the selected row is not highlighted while the list lacks the focus.
  m_List.ModifyStyle(LVS_SHOWSELALWAYS, 0);
  for (int col = 0; col < KColumns; ++col)
    m_List.InsertColumn(col, GetLanguageText(kRadarColumns[col].m_pKey, kRadarColumns[col].m_pText), LVCFMT_LEFT,
                        kRadarColumns[col].m_iWidth);
  m_List.SetBkColor(RadarFaceColor(ESCBackground));
  m_List.SetTextBkColor(RadarFaceColor(ESCBackground));
  m_List.SetTextColor(RadarFaceColor(ESCText));

  // Set before the radar gets this listener, so that the first hit reported already finds a window
  // to post to.
  m_hPostTarget.store(m_hWnd);
  {
    CArray<T_MarketRadarResult> current;
    // The radar is asked before m_lock is taken. Its callbacks take m_lock themselves, so calling
    // into it with the lock held could deadlock if it holds a lock of its own while calling back.
    if (m_pRadar) m_pRadar->GetResults(current, this);
    std::lock_guard<std::mutex> lock(m_lock);
    // Replaces whatever an earlier window of this object left pending.
    m_aPending.Copy(current);
  }
  RefreshList();
  SetTimer(KTimerPurge, KPurgeMs, nullptr);
  SetTimer(KTimerDropped, KDroppedMs, nullptr);
  UpdateRunState();
  if (CBlockConfig* config = CBlockConfig::Peek()) config->AddListener(this);
  if (m_pRadar) m_pRadar->AddListener(this);
  // The first call with all controls present records their places as the base for later resizing.
  RelayoutControls();
  if (CWnd* parent = GetParent()) CenterWindow(parent);
  return TRUE;
}

// The button names what a press will do, the title tells the present state: a running radar shows
// "关闭雷达" on the button and "正在运行" in the title.
void CDlgMarketRadarList::UpdateRunState()
{
  if (!GetSafeHwnd()) return;
  const bool running = m_pRadar && m_pRadar->IsRunning();
  m_BtnToggle.SetWindowText(running ? GetLanguageText(L"DlgMarketRadarList_570_0", L"关闭雷达")
                                    : GetLanguageText(L"DlgMarketRadarList_576_0", L"运行雷达"));
  SetWindowText(m_StrBaseCaption + (running ? GetLanguageText(L"DlgMarketRadarList_572_0", L" - [正在运行]")
                                            : GetLanguageText(L"DlgMarketRadarList_578_0", L" - [已关闭]")));
}

void CDlgMarketRadarList::OnToggleRadar()
{
  if (!m_pRadar) return;
  if (m_pRadar->IsRunning())
    m_pRadar->StopThreads();
  else
    m_pRadar->Start();
  UpdateRunState();
  m_pRadar->SaveStartFlag();
}

// Merges new hits into the pending list, which keeps one entry per merchandise, the latest at the
// end. It can run off the UI thread, so it touches no control and reaches the window through a
// posted message.
void CDlgMarketRadarList::OnRadarResults(const std::map<CMerch*, T_MarketRadarResult>& results, int)
{
  CArray<T_MarketRadarResult> ordered;
  // The map runs by merchandise pointer, which says nothing about time, hence the sort that
  // follows.
  for (const auto& entry : results) ordered.Add(entry.second);
  // By hit time, equal times in the order found (the radar's own order).
  std::stable_sort(ordered.GetData(), ordered.GetData() + ordered.GetSize(),
                   [](const T_MarketRadarResult& a, const T_MarketRadarResult& b) {
                     return a.m_TimeHit.GetTime() < b.m_TimeHit.GetTime();
                   });
  bool changed = false;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    for (int i = 0; i < ordered.GetSize(); ++i) {
      const T_MarketRadarResult& hit = ordered[i];
      int found = -1;
      for (int j = 0; j < m_aPending.GetSize() && found < 0; ++j)
        if (m_aPending[j].m_pMerch == hit.m_pMerch) found = j;
      // A new hit cancels an earlier drop mark, even when the entry itself stays unchanged;
      // otherwise RemoveOldDropped would take out a live hit.
      m_mapDropped.erase(hit.m_pMerch);
      // The same condition and direction again is no news: the entry keeps its place, time and
      // price, and no refresh is asked for.
      if (found >= 0 && m_aPending[found].m_iCondition == hit.m_iCondition &&
          m_aPending[found].m_iDirection == hit.m_iDirection)
        continue;
      // Removing and appending moves the merchandise to the end, which is the top row. With A, B,
      // C pending, a new condition for A gives B, C, A, shown as A, C, B.
      if (found >= 0) m_aPending.RemoveAt(found);
      m_aPending.Add(hit);
      changed = true;
    }
  }
  // One 1367 waits at most: the refresh reads whatever is pending by then.
  if (changed && !m_bNewDataPosted.exchange(true)) {
    // If there is no window or the post fails, the flag is taken back; left set, it would keep
    // later hits from posting. The hits stay pending for the next refresh.
    HWND target = m_hPostTarget.load();
    if (!target || !::PostMessage(target, KMsgNewData, 0, 0)) m_bNewDataPosted.store(false);
  }
}

// The entry stays visible for now; RemoveOldDropped takes it out once the mark is old enough. A
// repeated drop overwrites the time and so restarts the wait.
void CDlgMarketRadarList::OnRadarDropped(CMerch* merch, int)
{
  std::lock_guard<std::mutex> lock(m_lock);
  m_mapDropped[merch] = CGmtTime::GetCurrentTime();
}

// Block colour and suffix are worked out while a cell is drawn, so a repaint is enough and the
// hits need no refresh.
void CDlgMarketRadarList::OnBlockChanged(int, int)
{
  if (m_List.GetSafeHwnd()) m_List.Invalidate();
}

bool CDlgMarketRadarList::OnLanguageChanged()
{
  if (!GetSafeHwnd()) return true;
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  SetColumnTexts();
  // Comes after TranslateWindow, which may have rewritten the button and the title, to put the
  // running state back.
  UpdateRunState();
  return true;
}

void CDlgMarketRadarList::SetColumnTexts()
{
  if (!m_List.GetSafeHwnd()) return;
  for (int col = 0; col < KColumns; ++col)
    CUtilTool::Instance()->SetListColumnText(&m_List, col,
                                             GetLanguageText(kRadarColumns[col].m_pKey, kRadarColumns[col].m_pText));
}

LRESULT CDlgMarketRadarList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  if (message == KMsgNewData) {
    // Cleared before the refresh, so a hit that comes in from now on can post again. Setting the
    // same timer again restarts it, so a burst of hits ends in one refresh.
    m_bNewDataPosted.store(false);
    SetTimer(KTimerRefresh, KRefreshMs, nullptr);
    return 0;
  }
  if (message == KMsgQuery) return 1;
  return CDialogEx::WindowProc(message, wParam, lParam);
}

void CDlgMarketRadarList::OnTimer(UINT_PTR nIDEvent)
{
  switch (nIDEvent) {
    // Works as a one-shot timer, since RefreshList kills it.
    case KTimerRefresh: RefreshList(); return;
    case KTimerPurge:
      if (m_pRadar) m_pRadar->PurgeStale(nullptr);
      return;
    case KTimerDropped: RemoveOldDropped(); return;
    default: CDialogEx::OnTimer(nIDEvent); return;
  }
}

void CDlgMarketRadarList::RemoveOldDropped()
{
  bool removed = false;
  {
    const int64_t now = CGmtTime::GetCurrentTime().GetTime();
    std::lock_guard<std::mutex> lock(m_lock);
    for (const auto& entry : m_mapDropped) {
      // A mark exactly KDroppedHoldSeconds old still holds; the entry goes once it is older.
      if (now - entry.second.GetTime() <= KDroppedHoldSeconds) continue;
      for (int j = 0; j < m_aPending.GetSize(); ++j)
        if (m_aPending[j].m_pMerch == entry.first) {
          m_aPending.RemoveAt(j);
          removed = true;
          // One entry per merchandise, so the search can stop, and must not go on with j after the
          // removal has shifted the list.
          break;
        }
    }
  }
  // Called after the lock is released: RefreshList takes m_lock itself, and a std::mutex cannot be
  // locked twice by one thread.
  if (removed) RefreshList();
}

// Turns the pending hits into the displayed ones. Rows change here and nowhere else, so row
// numbers hold between two refreshes.
void CDlgMarketRadarList::RefreshList()
{
  if (GetSafeHwnd()) KillTimer(KTimerRefresh);
  {
    // The lock covers just the copy, so the radar's callbacks do not wait for the list to redraw.
    std::lock_guard<std::mutex> lock(m_lock);
    m_aDisplayed.Copy(m_aPending);
  }
  ++m_iRefreshCount;
  if (!m_List.GetSafeHwnd()) return;
  m_List.SetItemCount((int)m_aDisplayed.GetSize());
  // The count may be unchanged while the hits behind the rows are new, so the rows are repainted
  // in any case.
  m_List.Invalidate();
  if (m_aDisplayed.GetSize() > 0) {
    // Selects the newest hit when nothing is selected. An existing selection belongs to the row
    // number, not to the hit, so another hit may stand under it after a refresh.
    if (m_List.GetSelectedCount() == 0) m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_List.EnsureVisible(0, FALSE);
  }
}

// Maps a row to the stored order, which has the newest hit last: of 5 hits, row 0 is index 4 and
// row 4 is index 0. A row out of range, including the -1 of no selection, gives null. The pointer
// is good until the next RefreshList.
const T_MarketRadarResult* CDlgMarketRadarList::GetRowResult(int row) const
{
  const int count = (int)m_aDisplayed.GetSize();
  if (row < 0 || row >= count) return nullptr;
  return &m_aDisplayed[count - 1 - row];
}

CString CDlgMarketRadarList::GetCellText(int row, int column) const
{
  const T_MarketRadarResult* hit = GetRowResult(row);
  if (!hit || !hit->m_pMerch) return CString();
  const CMerch* merch = hit->m_pMerch;
  switch (column) {
    case 0: return CUtilTool::GetMerchName(merch, 0);
    case 1: return RadarClockText(hit->m_TimeHit);
    case 2: return FloatToString(hit->m_Tick.m_fPrice, merch->m_iSaveDec, FALSE, FALSE, FALSE);
    case 3: return FloatToString(hit->m_Tick.m_fVolume, 0, FALSE, TRUE, FALSE);
    case 4:
    {
      CString text = GetRadarConditionText(*hit);
      // Marks merchandise that is in one of the user's own blocks.
      if (RadarUserBlockOf(merch)) text += GetLanguageText(L"DlgMarketRadarList_249_0", L"-自");
      return text;
    }
    default: return CString();
  }
}

COLORREF CDlgMarketRadarList::GetCellColor(int row, int column) const
{
  const T_MarketRadarResult* hit = GetRowResult(row);
  if (!hit || !hit->m_pMerch) return RadarFaceColor(ESCText);
  switch (column) {
    case 0:
    {
      COLORREF color = 0;
      if (CUserBlockManager::GetMerchBlockColor(hit->m_pMerch, color)) return color;
      return RadarFaceColor(ESCText);
    }
    case 2:
    {
      const CRealtimePrice* price = hit->m_pMerch->m_pRealtimePrice.get();
      if (!price) return RadarFaceColor(ESCText);
      const CMarket* market = hit->m_pMerch->m_pMarket;
      // The price is compared with the previous balance in markets of kind 0 and with the previous
      // close elsewhere, also when the market is unknown. A hit at 105 with balance 100 and close
      // 110 shows as a rise in the first case and as a fall in the second.
      const float refer = market && market->m_iMarketKind == 0 ? price->m_fPricePrevBalance : price->m_fPricePrevClose;
      if (hit->m_Tick.m_fPrice > refer) return RadarFaceColor(ESCRise);
      if (hit->m_Tick.m_fPrice < refer) return RadarFaceColor(ESCFall);
      return RadarFaceColor(ESCText);
    }
    case 4:
      if (hit->m_iDirection > 0) return RadarFaceColor(ESCRise);
      if (hit->m_iDirection < 0) return RadarFaceColor(ESCFall);
      return RadarFaceColor(ESCText);
    default: return RadarFaceColor(ESCText);
  }
}

void CDlgMarketRadarList::OnGetDispInfo(NMLVDISPINFO* pInfo)
{
  if (!pInfo) return;
  LVITEM& item = pInfo->item;
  if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
  const CString text = GetCellText(item.iItem, item.iSubItem);
  // wcsncpy writes no terminator when the text fills the space, so the last place is kept for the
  // zero below. With cchTextMax 4, "ABCDE" becomes "ABC".
  std::wcsncpy(item.pszText, text.GetString(), (size_t)item.cchTextMax - 1);
  item.pszText[item.cchTextMax - 1] = 0;
}

// The list sends the finer drawing stages on request: the answer to the first asks for a notice
// per row, the answer to that one for a notice per cell, where the colours are set. Dropping
// either answer loses the cell colours.
LRESULT CDlgMarketRadarList::OnCustomDraw(NMLVCUSTOMDRAW* pDraw)
{
  if (!pDraw) return CDRF_DODEFAULT;
  switch (pDraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
      pDraw->clrText = GetCellColor((int)pDraw->nmcd.dwItemSpec, pDraw->iSubItem);
      pDraw->clrTextBk = RadarFaceColor(ESCBackground);
      return CDRF_DODEFAULT;
    default: return CDRF_DODEFAULT;
  }
}

int CDlgMarketRadarList::GetSelectedRow() const
{
  if (!m_List.GetSafeHwnd()) return -1;
  // Gives -1 when no row is selected, which OpenRow takes as nothing to open.
  return m_List.GetNextItem(-1, LVNI_SELECTED);
}

void CDlgMarketRadarList::OpenRow(int row)
{
  const T_MarketRadarResult* hit = GetRowResult(row);
  // The host's callback may be unset; then opening a row does nothing.
  if (hit && hit->m_pMerch && m_Host.ShowMerchInActiveView) m_Host.ShowMerchInActiveView(hit->m_pMerch);
}

void CDlgMarketRadarList::OpenSelected() { OpenRow(GetSelectedRow()); }

void CDlgMarketRadarList::OnSave()
{
  if (GetRowCount() == 0) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, ID_SAVE_TO_BLOCK, GetLanguageText(L"DlgMarketRadarList_749_0", L"将结果添加到板块"));
  menu.AppendMenu(MF_STRING, ID_SAVE_AS_TEXT, GetLanguageText(L"DlgMarketRadarList_750_0", L"将结果另存为文本"));
  CRect button;
  m_BtnSave.GetWindowRect(&button);
  // TPM_RETURNCMD makes the menu return the chosen id instead of sending a command. A dismissed
  // menu returns 0, which matches neither branch below.
  const UINT command = (UINT)menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                                                 button.left, button.bottom, this);
  if (command == ID_SAVE_TO_BLOCK)
    AddResultsToBlock();
  else if (command == ID_SAVE_AS_TEXT) {
    // OFN_NOCHANGEDIR keeps the dialog from changing the program's current folder.
    CFileDialog dialog(FALSE, L"txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                       GetLanguageText(L"DlgMarketRadarList_785_0", L"文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*||"), this);
    if (dialog.DoModal() != IDOK) return;
    SaveListAsText(dialog.GetPathName());
  }
}

void CDlgMarketRadarList::AddResultsToBlock()
{
  CUserBlockManager* blocks = CUserBlockManager::Instance();
  if (!blocks || !m_Host.ChooseBlock) return;
  T_Block block;
  if (!m_Host.ChooseBlock(block)) return;
  // Adds the displayed hits in stored order, oldest first. The list is read after the choice, so a
  // refresh during the chooser counts.
  for (int i = 0; i < m_aDisplayed.GetSize(); ++i)
    if (m_aDisplayed[i].m_pMerch) blocks->AddMerchToBlock(m_aDisplayed[i].m_pMerch, block.m_StrName, 0);
  // Saved and announced once, after the whole loop, and before the host is asked to show the
  // block.
  blocks->SaveFile();
  blocks->NotifyObservers(1);
  if (m_Host.ShowBlockInReport) {
    T_BlockDesc desc;
    desc.m_eType = EBTUserBlock;
    desc.m_StrBlockName = block.m_StrName;
    m_Host.ShowBlockInReport(desc);
  }
}

// Writes the rows as displayed, newest first, in GBK. Each cell is followed by a tab, the last one
// too, and each row ends in CR LF. The text is built in full before the file is opened; binary
// mode keeps the line ends as written.
bool CDlgMarketRadarList::WriteListText(const CString& path) const
{
  std::string bytes;
  for (int row = 0; row < GetRowCount(); ++row) {
    for (int col = 0; col < KColumns; ++col) {
      bytes += platform::WideToGbk(GetCellText(row, col).GetString());
      bytes += '\t';
    }
    bytes += "\r\n";
  }
  std::FILE* file = std::fopen(platform::WideToUtf8(path.GetString()).c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // because buffered data may fail to reach the disk at that point.
  return std::fclose(file) == 0 && written;
}

void CDlgMarketRadarList::SaveListAsText(CString path)
{
  if (path.IsEmpty()) return;
  namespace fs = std::filesystem;
  fs::path name(platform::WideToUtf8(path.GetString()));
  // "hits" becomes "hits.txt", while "hits.csv" stays. Both variables change together: path is
  // what gets written and opened, name supplies the extension tested below.
  if (!name.has_extension()) {
    path += L".txt";
    name += ".txt";
  }
  if (!WriteListText(path)) {
    AfxMessageBox(CString::Formatted(L"%ls\n%ls", GetLanguageText(L"DlgMarketRadarList_809_0", L"无法写入文件:").GetString(),
                                     path.GetString()),
                  MB_OK | MB_ICONERROR);
    return;
  }
  if (::MessageBox(m_hWnd, GetLanguageText(L"DlgMarketRadarList_808_0", L"导出成功，是否打开此文件？"),
                   GetLanguageText(L"DlgMarketRadarList_808_1", L"提示"), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  std::string extension = name.extension().string();
  // Lower case makes ".TXT" count as text too. The cast matters because tolower is undefined for
  // negative char values.
  for (char& c : extension) c = (char)std::tolower((unsigned char)c);
  if (extension == ".txt")
    platform::OpenTextFile(path);
  else
    platform::OpenFileFolder(path);
}

void CDlgMarketRadarList::OnSettings()
{
  if (!m_pRadar || !m_Host.RunSettingDialog) return;
  // The dialog edits a copy, so cancelling leaves the radar's parameters as they were.
  T_MarketRadarParameter param;
  m_pRadar->GetParameter(param);
  if (!m_Host.RunSettingDialog(param, this)) return;
  m_pRadar->SetParameter(param);
  UpdateRunState();
}

BOOL CDlgMarketRadarList::OnCommand(WPARAM wParam, LPARAM lParam)
{
  switch (LOWORD(wParam)) {
    case IDC_TOGGLE: OnToggleRadar(); return TRUE;
    case IDC_SAVE: OnSave(); return TRUE;
    case IDC_ANALYSE: OpenSelected(); return TRUE;
    case IDC_SETTING: OnSettings(); return TRUE;
    default: return CDialogEx::OnCommand(wParam, lParam);
  }
}

BOOL CDlgMarketRadarList::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr && hdr->idFrom == IDC_LIST) {
    switch (hdr->code) {
      case LVN_GETDISPINFO: OnGetDispInfo(reinterpret_cast<NMLVDISPINFO*>(lParam)); return TRUE;
      case NM_CUSTOMDRAW:
        if (pResult) *pResult = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        return TRUE;
      // A double click beside the rows brings iItem -1, for which OpenRow does nothing.
      case NM_DBLCLK: OpenRow(reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem); return TRUE;
      case NM_RETURN: OpenSelected(); return TRUE;
      default: break;
    }
  }
  return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgMarketRadarList::OnSize(UINT nType, int cx, int cy)
{
  CDialogEx::OnSize(nType, cx, cy);
  RelayoutControls();
}

void CDlgMarketRadarList::RelayoutControls()
{
  // Size messages can arrive while OnInitDialog is still creating controls. The settings button is
  // made last, so once it exists the others do too.
  if (!m_List.GetSafeHwnd() || !m_BtnSetting.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  auto childRect = [this](CWnd& wnd) {
    CRect r;
    wnd.GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  if (!m_bLayoutKnown) {
    m_RectClient = client;
    m_RectList = childRect(m_List);
    m_RectToggle = childRect(m_BtnToggle);
    m_RectSave = childRect(m_BtnSave);
    m_RectAnalyse = childRect(m_BtnAnalyse);
    m_RectSetting = childRect(m_BtnSetting);
    m_bLayoutKnown = true;
    return;
  }
  // Places are worked out from the recorded base, not from the current positions, so repeated
  // resizing adds up no error. If the client grows by 100 by 60, the list gains that width and
  // height, the toggle button moves down 60, and the other three buttons move 100 right and 60
  // down.
  const int dx = client.Width() - m_RectClient.Width();
  const int dy = client.Height() - m_RectClient.Height();
  CRect list = m_RectList;
  // Stops a very small window from turning the list's rectangle inside out; the base is untouched,
  // so the list regains its size when the window grows.
  list.right = std::max(list.left, list.right + dx);
  list.bottom = std::max(list.top, list.bottom + dy);
  m_List.MoveWindow(&list);
  CRect toggle = m_RectToggle;
  toggle.OffsetRect(0, dy);
  m_BtnToggle.MoveWindow(&toggle);
  for (auto [button, rect] : {std::pair<CButton*, CRect>{&m_BtnSave, m_RectSave}, {&m_BtnAnalyse, m_RectAnalyse},
                              {&m_BtnSetting, m_RectSetting}}) {
    // rect is a copy held by the loop, so the recorded base rectangles stay as they are.
    rect.OffsetRect(dx, dy);
    button->MoveWindow(&rect);
  }
}

// Enter opens the selected hit and leaves the window up.
void CDlgMarketRadarList::OnOK() { OpenSelected(); }

// The dialog is modeless, so closing means destroying the window; ending it as a modal dialog
// would not do that.
void CDlgMarketRadarList::OnCancel() { DestroyWindow(); }

void CDlgMarketRadarList::OnDestroy()
{
  // Cleared first, so that results still coming in are no longer posted to a window that is going
  // away.
  m_hPostTarget.store(nullptr);
  if (m_pRadar) m_pRadar->RemoveListener(this);
  if (CBlockConfig* config = CBlockConfig::Peek()) config->RemoveListener(this);
  // A window created later records its own base layout.
  m_bLayoutKnown = false;
  CDialogEx::OnDestroy();
}
