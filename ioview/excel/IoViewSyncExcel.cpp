/*
 * Turns report blocks into worksheet contents and keeps them current, leaving the file work to a
 * worker. A new block first waits in m_aPendingBlocks while StartExcelInit settles the path and
 * asks the worker to open it. The posted answer reaches OnExcelInitResult, which makes the sheet,
 * fills it and moves the block to m_aSyncBlocks. From then on data notices end in WriteMerchRow,
 * which sends a row cell by cell. m_eExcelState ties this together: it stays EESStarting while an
 * answer is outstanding, so further blocks join the queue instead of asking for a second path.
 */
#include "ioview/excel/IoViewSyncExcel.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/CommonUtil.h"
#include "common/Language.h"
#include "common/PathTable.h"
#include "controls/grid/GridCtrl.h"
#include "hub/ViewData.h"
#include "ioview/excel/SyncExcelCells.h"
#include "ioview/excel/SyncExcelThread.h"
#include "model/FinanceData.h"
#include "model/Merch.h"
#include "model/MmiCommPlugIn.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DesktopOpener.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"
#include "platform/gui/WinApp.h"
#include "ui/DlgSyncExcel.h"

namespace {

// Owner of the one view; window destruction does not free it, resetting or moving this pointer
// does.
std::unique_ptr<CIoViewSyncExcel> g_syncExcelView;

// Frees the heap CString that travels in wParam. WindowProc takes over the same pointer on
// delivery, so for one message either this or WindowProc may run, not both.
void DeleteSyncPayload(UINT, WPARAM wParam, LPARAM) { delete reinterpret_cast<CString*>(wParam); }

// The same merchandise may be reached through two objects, so market and code decide when the
// pointers differ. Two nulls compare equal, which is why callers skip null entries before asking.
bool SyncSameMerch(const CMerch* a, const CMerch* b)
{
  return a == b || (a && b && a->m_iMarketId == b->m_iMarketId && a->m_StrCode == b->m_StrCode);
}

// Prefers the id found by the column's name; an answer of 125 or above is not used, and the id
// stored in the head stands in for it.
int SyncColumnId(const T_HeadInfo& head)
{
  const int id = CReportScheme::GetReportHeaderByName(head.m_StrHeadName);
  return id < 125 ? id : head.m_eReportHeader;
}

// Resolves against the current directory and folds "." and ".." parts: "/data/x/../excel" becomes
// "/data/excel". If the system cannot resolve the path, it comes back unchanged.
CString SyncAbsolute(const CString& path)
{
  std::error_code ec;
  const std::filesystem::path p =
      std::filesystem::absolute(std::filesystem::path(platform::WideToUtf8(path.GetString())), ec);
  return ec ? path : CString(platform::Utf8ToWide(p.lexically_normal().string()));
}

}  // namespace

CIoViewSyncExcel::CIoViewSyncExcel()
{
  // These three messages own a string. A new message that carries a heap payload has to be added
  // here, in WindowProc and in the failure branch of StartExcelInit's notifier, or its string
  // leaks on one of the paths.
  for (UINT msg : {KSyncMsgSheetLost, KSyncMsgShowExcel, KSyncMsgWriteFailed})
    platform::SetPostedPayloadDeleter(msg, &DeleteSyncPayload);
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->RegisterNotify(this);
}

CIoViewSyncExcel::~CIoViewSyncExcel()
{
  if (CReportScheme* scheme = CReportScheme::Instance()) scheme->UnregisterNotify(this);
  if (m_hWnd) DestroyWindow();
}

// Window and hub are checked on each call, not just at creation: a call made before the main
// window exists returns a view without a window, and a later call completes it. A hub already
// bound is kept, whatever pHub says.
CIoViewSyncExcel* CIoViewSyncExcel::Instance(CViewData* pHub)
{
  if (!g_syncExcelView) g_syncExcelView = std::make_unique<CIoViewSyncExcel>();
  CIoViewSyncExcel* view = g_syncExcelView.get();
  if (!view->GetSafeHwnd())
    if (CWnd* main = AfxGetMainWnd()) view->CreateUnder(main);
  if (!view->GetViewData() && pHub) view->SetViewData(pHub);
  return view;
}

CIoViewSyncExcel* CIoViewSyncExcel::Peek() { return g_syncExcelView.get(); }

void CIoViewSyncExcel::Shutdown()
{
  // Moving the pointer out first makes Peek answer null while the window is being destroyed. The
  // object itself lives until the end of this function, so it outlasts the stopping of the worker.
  std::unique_ptr<CIoViewSyncExcel> view = std::move(g_syncExcelView);
  if (view) {
    view->SetViewData(nullptr);
    if (view->GetSafeHwnd()) view->DestroyWindow();
  }
  StopSyncWorker();
}

BOOL CIoViewSyncExcel::CreateUnder(CWnd* pParent)
{
  return Create(WS_CHILD | WS_VISIBLE, pParent, CRect(0, 0, 0, 0), (UINT)-1);
}

int CIoViewSyncExcel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  SetTimer(KTimerCheck, KTimerCheckPeriod, nullptr);
  MoveWindow(0, 0, 0, 0);
  return 0;
}

// The window must stay at zero size even when a parent lays out its children. MoveWindow leads
// back here with 0 x 0, and the test ends the recursion at that point.
void CIoViewSyncExcel::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  if (cx != 0 || cy != 0) MoveWindow(0, 0, 0, 0);
}

void CIoViewSyncExcel::OnTimer(UINT_PTR nIDEvent)
{
  // The check reaches the worker through its instance, which starts one when none runs (a worker without a
  // workbook finds nothing to check).
  if (nIDEvent == KTimerCheck)
    if (ISyncExcelWorker* worker = GetSyncWorker()) worker->RequestCheck();
  CIoViewBase::OnTimer(nIDEvent);
}

LRESULT CIoViewSyncExcel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
  // The string messages wrap wParam in a unique_ptr before anything else, so the payload is freed
  // on each way out. A null payload is tolerated: a lost sheet then has an empty name, which
  // OnSheetLost ignores.
  switch (message) {
    case KSyncMsgSheetLost: {
      std::unique_ptr<CString> name(reinterpret_cast<CString*>(wParam));
      OnSheetLost(name ? *name : CString());
      return 1;
    }
    case KSyncMsgExcelGone: OnExcelGone(); return 1;
    case KSyncMsgInitResult: OnExcelInitResult(wParam != 0); return 1;
    case KSyncMsgShowExcel: {
      std::unique_ptr<CString> path(reinterpret_cast<CString*>(wParam));
      if (path) OnShowWorkbook(*path);
      return 1;
    }
    case KSyncMsgWriteFailed: {
      std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
      if (text) OnWriteFailed(*text);
      return 1;
    }
    default: break;
  }
  return CIoViewBase::WindowProc(message, wParam, lParam);
}

// ---- blocks ---------------------------------------------------------------------------------------------

void CIoViewSyncExcel::GetBlockColumns(const T_SyncExcelBlock& block, CArray<T_HeadInfo, const T_HeadInfo&>& aColumns)
{
  // A system set is read from the scheme at each call, so a changed column choice takes effect at
  // the next write. Without a scheme instance the result stays empty, and RebuildBlock and
  // WriteMerchRow then refuse to write.
  aColumns.RemoveAll();
  if (block.m_iSystem) {
    int fix = 0;
    if (CReportScheme* scheme = CReportScheme::Instance()) scheme->GetHeadInfo(block.m_iType, aColumns, fix);
    return;
  }
  aColumns.Copy(block.m_aHeads);
}

// Returns the index of the synchronised block with the same name and puts the merchandise it lacks
// into aNew. When no block has that name the result is the array's size and aNew is empty, so
// callers must test the index before they read aNew.
INT_PTR CIoViewSyncExcel::FindBlockNewMerchs(const T_SyncExcelBlock& block, CArray<CMerch*>& aNew) const
{
  aNew.RemoveAll();
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); i++) {
    const T_SyncExcelBlock& mine = m_aSyncBlocks[i];
    if (mine.m_Block.m_StrName != block.m_Block.m_StrName) continue;
    for (INT_PTR j = 0; j < block.m_Block.m_aMerchs.GetSize(); j++) {
      CMerch* merch = block.m_Block.m_aMerchs[j];
      if (!merch) continue;
      bool held = false;
      for (INT_PTR k = 0; k < mine.m_Block.m_aMerchs.GetSize() && !held; k++)
        held = SyncSameMerch(mine.m_Block.m_aMerchs[k], merch);
      if (!held) aNew.Add(merch);
    }
    return i;
  }
  return m_aSyncBlocks.GetSize();
}

// Takes one of three ways: a synchronised block of that name grows by the missing rows, a pending
// one takes them into its list, and an unknown one is queued until the workbook answers.
void CIoViewSyncExcel::AddSyncBlock(const T_SyncExcelBlock& block)
{
  const CString& name = block.m_Block.m_StrName;
  // A worksheet that is gone takes its block with it.
  if (m_eExcelState == EESReady) {
    // Asked just in the ready state, since HasSheet waits for the worker. Once the stale block is
    // removed, the name is unknown again and goes through the queue, which makes a new sheet for
    // it.
    ISyncExcelWorker* worker = GetSyncWorker();
    if (!worker || !worker->HasSheet(name)) RemoveSyncBlock(name);
  }
  CArray<CMerch*> fresh;
  const INT_PTR found = FindBlockNewMerchs(block, fresh);
  if (found < m_aSyncBlocks.GetSize()) {
    if (fresh.IsEmpty()) return;
    // The rows are written before the block grows, because AppendRows appends aNew to its own
    // copy. With the order reversed the new merchandise would be counted twice and the blank row
    // would land too low.
    AppendRows(m_aSyncBlocks[found], fresh);
    m_aSyncBlocks[found].m_Block.m_aMerchs.Append(fresh);
    AttendMerchs(fresh, true);
    return;
  }
  // May ask the user for a path. A result posted in here is handled after this function has
  // returned, so the block queued below is already in the list when OnExcelInitResult reads it.
  StartExcelInit();
  for (INT_PTR i = 0; i < m_aPendingBlocks.GetSize(); i++) {
    T_SyncExcelBlock& pending = m_aPendingBlocks[i];
    if (pending.m_Block.m_StrName != name) continue;
    for (INT_PTR j = 0; j < block.m_Block.m_aMerchs.GetSize(); j++) {
      CMerch* merch = block.m_Block.m_aMerchs[j];
      if (!merch) continue;
      bool held = false;
      for (INT_PTR k = 0; k < pending.m_Block.m_aMerchs.GetSize() && !held; k++)
        held = SyncSameMerch(pending.m_Block.m_aMerchs[k], merch);
      if (!held) pending.m_Block.m_aMerchs.Add(merch);
    }
    return;
  }
  m_aPendingBlocks.Add(block);
}

// Settles on a path without asking when the default file does not exist yet. Returns false when
// the user cancels, and StrPath is then left untouched.
bool CIoViewSyncExcel::ChooseWorkbookPath(CString& StrPath)
{
  const CString folder = SyncAbsolute(GetUserExcelPath());
  CreateDirectoryPath(folder);
  const CString name = GetLanguageText(L"AdjustViewLayoutDlg_139_0", L"同步到Excel数据") + L".xlsx";
  CString path = folder;
  if (!path.IsEmpty() && path[path.GetLength() - 1] != L'/') path += L'/';
  path += name;
  if (!PathFileExists(path)) {
    StrPath = path;
    return true;
  }
  // The file is there from an earlier run: the user says which file to use (and whether to replace it).
  wchar_t buffer[4096] = {};
  // A file dialog can change the process's current directory, on which OnShowWorkbook relies, so
  // it is saved here and restored afterwards. A result of 4096 or more means the buffer was too
  // small, and nothing is restored then.
  const DWORD n = GetCurrentDirectory(4096, buffer);
  const CString current = n > 0 && n < 4096 ? CString(buffer) : CString();
  CFileDialog dialog(FALSE, L"xlsx", name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     GetLanguageText(L"IoViewSyncExcel_2412_2", L"Excel 工作簿(*.xlsx)|*.xlsx||"), nullptr);
  // This string has to outlive DoModal, as the dialog structure keeps a bare pointer to its
  // characters.
  const CString start = m_StrLastFolder.IsEmpty() ? folder : m_StrLastFolder;
  dialog.m_ofn.lpstrInitialDir = start.GetString();
  const bool ok = dialog.DoModal() == IDOK;
  if (!current.IsEmpty()) SetCurrentDirectory(current);
  if (!ok || dialog.GetPathName().IsEmpty()) return false;
  // A relative answer is made absolute from the current directory.
  StrPath = SyncAbsolute(dialog.GetPathName());
  m_StrLastFolder = dialog.GetFolderPath();
  return true;
}

// Whatever the outcome, one KSyncMsgInitResult is to follow and move the state on from
// EESStarting. The cancelled dialog and the missing worker therefore post a 0 themselves, which
// makes OnExcelInitResult report the queued blocks as failed and return to EESNone.
void CIoViewSyncExcel::StartExcelInit()
{
  if (m_eExcelState == EESStarting) return;
  if (m_eExcelState == EESReady) {
    // The workbook is open: the new block waits for this answer like any other.
    PostMessage(KSyncMsgInitResult, 1, 0);
    m_eExcelState = EESStarting;
    return;
  }
  CString path;
  if (!ChooseWorkbookPath(path)) {
    PostMessage(KSyncMsgInitResult, 0, 0);
    m_eExcelState = EESStarting;
    return;
  }
  ISyncExcelWorker* worker = GetSyncWorker();
  if (!worker) {
    PostMessage(KSyncMsgInitResult, 0, 0);
    m_eExcelState = EESStarting;
    return;
  }
  // The notifier captures the window handle rather than the view, so it touches no member when the
  // worker calls it. If the post fails, nobody else will receive the string, and it is deleted on
  // the spot. It is set before RequestInit so that the answer has a way back.
  const HWND hWnd = m_hWnd;
  worker->SetNotify([hWnd](UINT msg, WPARAM w, LPARAM l) {
    if (!::PostMessage(hWnd, msg, w, l) && (msg == KSyncMsgSheetLost || msg == KSyncMsgShowExcel || msg == KSyncMsgWriteFailed))
      delete reinterpret_cast<CString*>(w);
  });
  m_eExcelState = EESStarting;
  worker->RequestInit(path);
}

// Settles the whole queue with one answer. A block counts as synchronised once its sheet exists
// and RebuildBlock has found columns for it; otherwise its name goes into a single message at the
// end.
void CIoViewSyncExcel::OnExcelInitResult(bool bOk)
{
  m_eExcelState = bOk ? EESReady : EESNone;
  CArray<T_SyncExcelBlock> pending;
  // The queue is copied and emptied before the work starts, so a block added later waits for an
  // answer of its own.
  pending.Copy(m_aPendingBlocks);
  m_aPendingBlocks.RemoveAll();
  CStringArray failed;
  bool added = false;
  ISyncExcelWorker* worker = bOk ? GetSyncWorker() : nullptr;
  for (INT_PTR i = 0; i < pending.GetSize(); i++) {
    const T_SyncExcelBlock& block = pending[i];
    if (worker && worker->AddSheet(block.m_Block.m_StrName) && RebuildBlock(block)) {
      // The block must be in m_aSyncBlocks before AttendMerchs runs: NeedsFinanceData and
      // NeedsIndexData look there to decide which data to request.
      m_aSyncBlocks.Add(block);
      AttendMerchs(block.m_Block.m_aMerchs, true);
      added = true;
    } else {
      failed.Add(block.m_Block.m_StrName);
    }
  }
  if (added && worker) worker->RequestShowExcel();
  if (!failed.IsEmpty()) {
    CString text = GetLanguageText(L"IoViewSyncExcel_1626_0", L"同步板块添加失败:\r\n");
    for (INT_PTR i = 0; i < failed.GetSize(); i++) text += L"    " + failed[i];
    MessageBox(text, GetLanguageText(L"IoViewSyncExcel_1632_0", L"同步失败"), MB_OK | MB_ICONWARNING);
  }
}

void CIoViewSyncExcel::OnShowWorkbook(const CString& StrPath)
{
  // Only the program's own workbook inside its data folder (the current directory) is handed to the desktop.
  // The folder is taken as a path of this system: the layer's GetCurrentDirectory answers in the Windows form,
  // with backslashes, which no file system here resolves.
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec) return;
  platform::OpenLocalFile(StrPath, CString(platform::Utf8ToWide(folder.string())));
}

// The text is the path, a line feed and the reason: "/d/a.xlsx\nno space" gives "/d/a.xlsx" and
// "no space". Without a line feed it is taken whole as the path. The reason is limited to 1024
// characters.
void CIoViewSyncExcel::OnWriteFailed(const CString& StrPathAndReason)
{
  if (m_bWriteFailureShown) return;
  // Set before the box opens, because a modal box keeps dispatching messages and a second failure
  // would otherwise stack another box. OnExcelGone resets it, so the next workbook can report
  // again.
  m_bWriteFailureShown = true;
  const int cut = StrPathAndReason.Find(L'\n');
  const CString path = cut >= 0 ? StrPathAndReason.Left(cut) : StrPathAndReason;
  const CString reason = cut >= 0 ? StrPathAndReason.Mid(cut + 1).Left(1024) : CString();
  CString text;
  text.Format(GetLanguageText(L"IoViewSyncExcel_2493_0", L"初始化Excel文件[%s]失败：%s"), path.GetString(),
              reason.GetString());
  ::MessageBox(nullptr, text, GetLanguageText(L"IoViewSyncExcel_2494_0", L"错误"), MB_OK | MB_ICONWARNING);
}

// Covers the heading, the rows and one blank row below them: three merchandise give 1 + 3 + 1 = 5
// rows. It works from the block's present contents, so it has to run before the block is changed
// or removed.
void CIoViewSyncExcel::ClearBlockArea(const T_SyncExcelBlock& block)
{
  CArray<T_HeadInfo, const T_HeadInfo&> columns;
  GetBlockColumns(block, columns);
  if (ISyncExcelWorker* worker = GetSyncWorker())
    worker->RequestClearArea(block.m_Block.m_StrName, (int)block.m_Block.m_aMerchs.GetSize() + 2, (int)columns.GetSize());
}

// Headings go to sheet row 1, and the merchandise at index i goes to row i + 2. Rows are forced,
// since the area was just cleared and an unchanged price would otherwise leave them blank. Returns
// false without a worker or without columns.
bool CIoViewSyncExcel::RebuildBlock(const T_SyncExcelBlock& block)
{
  ISyncExcelWorker* worker = GetSyncWorker();
  if (!worker) return false;
  ClearBlockArea(block);
  CArray<T_HeadInfo, const T_HeadInfo&> columns;
  GetBlockColumns(block, columns);
  if (columns.IsEmpty()) return false;
  for (INT_PTR c = 0; c < columns.GetSize(); c++)
    worker->SetCell(block.m_Block.m_StrName, 1, (int)c + 1, GetLanguageText(columns[c].m_StrHeadName, columns[c].m_StrHeadName),
                    0, 0, 1);
  for (INT_PTR i = 0; i < block.m_Block.m_aMerchs.GetSize(); i++)
    if (CMerch* merch = block.m_Block.m_aMerchs[i]) WriteMerchRow(block, merch, true);
  return true;
}

// Returns 1 when the row is up to date, whether written now or skipped, and 0 when it could not be
// written: no price, not in this block, no columns or no worker. The row is found by pointer, not
// by market and code.
int CIoViewSyncExcel::WriteMerchRow(const T_SyncExcelBlock& block, CMerch* pMerch, bool bForce)
{
  if (!pMerch || !pMerch->m_pRealtimePrice) return 0;
  INT_PTR index = -1;
  for (INT_PTR i = 0; i < block.m_Block.m_aMerchs.GetSize() && index < 0; i++)
    if (block.m_Block.m_aMerchs[i] == pMerch) index = i;
  if (index < 0) return 0;
  const CRealtimePrice& price = *pMerch->m_pRealtimePrice;
  auto& remembered = m_mapPrices[block.m_Block.m_StrName];
  // Price notices may repeat the same values, so a price equal to the last one written sends
  // nothing. Callers whose change lies outside the price, such as finance figures or signals, must
  // pass bForce.
  if (!bForce) {
    auto it = remembered.find(pMerch);
    if (it != remembered.end() && it->second.IsEqual(price)) return 1;
  }
  CArray<T_HeadInfo, const T_HeadInfo&> columns;
  GetBlockColumns(block, columns);
  if (columns.IsEmpty()) return 0;
  ISyncExcelWorker* worker = GetSyncWorker();
  if (!worker) return 0;

  T_SyncRowInput row;
  row.m_pMerch = pMerch;
  row.m_iMerchKind = GetMerchKind(pMerch);
  row.m_iIndexInBlock = (int)index;
  row.m_Price = price;
  // Copies twelve consecutive figures starting at EFFAllCapital, so the order of that enumeration
  // decides which figure MakeSyncExcelCellText finds at each index.
  if (pMerch->m_pFinanceData)
    for (int i = 0; i < 12; i++) row.m_afFinance[i] = pMerch->m_pFinanceData->m_afFigures[EFFAllCapital + i];
  auto signal = m_mapIndex.find(pMerch);
  if (signal != m_mapIndex.end()) {
    row.m_bHasIndex = true;
    row.m_iShortSignal = signal->second.m_iShortSignal;
    row.m_iMidSignal = signal->second.m_iMidSignal;
  }
  if (m_pViewData) row.m_bHasStrength = m_pViewData->GetRelativeStrength(pMerch, row.m_fStrength) != 0;
  for (INT_PTR c = 0; c < columns.GetSize(); c++) {
    const T_SyncCellText cell = MakeSyncExcelCellText(row, SyncColumnId(columns[c]));
    worker->SetCell(block.m_Block.m_StrName, (int)index + 2, (int)c + 1, cell.m_StrText, cell.m_bColor ? 1 : 0, cell.m_clr, 0);
  }
  // Remembered after the cells were handed over, so a row that returned early is tried again at
  // the next notice.
  remembered[pMerch] = price;
  return 1;
}

void CIoViewSyncExcel::AppendRows(const T_SyncExcelBlock& block, const CArray<CMerch*>& aNew)
{
  // The copy with the new merchandise at its end gives WriteMerchRow the final row numbers while
  // the caller's block is still unchanged. Growing from 3 to 5 writes rows 5 and 6 and blanks row
  // 7.
  T_SyncExcelBlock grown = block;
  grown.m_Block.m_aMerchs.Append(aNew);
  for (INT_PTR i = 0; i < aNew.GetSize(); i++) WriteMerchRow(grown, aNew[i], true);
  CArray<T_HeadInfo, const T_HeadInfo&> columns;
  GetBlockColumns(grown, columns);
  ISyncExcelWorker* worker = GetSyncWorker();
  if (!worker) return;
  const int blankRow = (int)grown.m_Block.m_aMerchs.GetSize() + 2;
  for (INT_PTR c = 0; c < columns.GetSize(); c++)
    worker->SetCell(grown.m_Block.m_StrName, blankRow, (int)c + 1, CString(), 0, 0, 0);
  worker->RequestShowExcel();
}

bool CIoViewSyncExcel::BlockHasColumnIn(const T_SyncExcelBlock& block, int iFirst, int iLast)
{
  CArray<T_HeadInfo, const T_HeadInfo&> columns;
  GetBlockColumns(block, columns);
  for (INT_PTR c = 0; c < columns.GetSize(); c++)
    if (columns[c].m_eReportHeader >= iFirst && columns[c].m_eReportHeader <= iLast) return true;
  return false;
}

// Ids 77 to 89 are the columns that MakeSyncExcelCellText fills from the finance figures.
bool CIoViewSyncExcel::NeedsFinanceData() const
{
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); i++)
    if (BlockHasColumnIn(m_aSyncBlocks[i], 77, 89)) return true;
  return false;
}

// Ids 74 and 75 are the short and mid signal columns.
bool CIoViewSyncExcel::NeedsIndexData() const
{
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); i++)
    if (BlockHasColumnIn(m_aSyncBlocks[i], 74, 75)) return true;
  return false;
}

// Adds the merchandise that is not attended yet and, with bRequest, asks for the data of those
// additions alone. Both the existing list and the additions so far are searched, so merchandise
// shared by two blocks is entered once.
void CIoViewSyncExcel::AttendMerchs(const CArray<CMerch*>& aMerchs, bool bRequest)
{
  // Bit 1 is what RequestAttendData tests before asking for finance files: the value is 9 when
  // some synchronised block has a finance column, else 8.
  const int kinds = 8 | (NeedsFinanceData() ? 1 : 0);
  CSmartAttendMerchArray fresh;
  const CSmartAttendMerchArray& list = GetSmartAttendMerchs();
  for (INT_PTR i = 0; i < aMerchs.GetSize(); i++) {
    CMerch* merch = aMerchs[i];
    if (!merch) continue;
    bool held = false;
    for (INT_PTR k = 0; k < list.GetSize() && !held; k++) held = SyncSameMerch(list[k].m_pMerch, merch);
    for (INT_PTR k = 0; k < fresh.GetSize() && !held; k++) held = SyncSameMerch(fresh[k].m_pMerch, merch);
    if (!held) fresh.Add(CSmartAttendMerch(merch, kinds));
  }
  for (INT_PTR i = 0; i < fresh.GetSize(); i++) AddAttendMerch(fresh[i]);
  if (bRequest && !fresh.IsEmpty()) RequestAttendData(fresh);
}

// The requests for prices and index data name the first merchandise in their head and the others
// in a list: for three, one in the head and two in the list. Finance files are requested one by
// one.
void CIoViewSyncExcel::RequestAttendData(const CSmartAttendMerchArray& aEntries)
{
  CArray<CMerch*> merchs;
  bool finance = false;
  for (INT_PTR i = 0; i < aEntries.GetSize(); i++)
    if (aEntries[i].m_pMerch) {
      merchs.Add(aEntries[i].m_pMerch);
      finance = finance || (aEntries[i].m_iDataServiceTypes & 1);
    }
  if (merchs.IsEmpty()) return;
  const CMerchInfo& first = *merchs[0];

  CMmiReqRealtimePrice prices;
  prices.m_iMarketId = first.m_iMarketId;
  prices.m_StrCode = first.m_StrCode;
  for (INT_PTR i = 1; i < merchs.GetSize(); i++)
    prices.m_aMerchMore.Add(CMerchKey(merchs[i]->m_iMarketId, merchs[i]->m_StrCode));
  DoRequestViewData(prices);

  // The index request is paired with a push request for the same merchandise;
  // OnVDataPluginPushUpdate accepts both kinds of answer.
  if (NeedsIndexData()) {
    CMmiReqMerchIndex index;
    index.m_iMarketId = first.m_iMarketId;
    index.m_StrCode = first.m_StrCode;
    CMmiReqPushPlugInMerchData push;
    push.m_iMarketId = first.m_iMarketId;
    push.m_StrCode = first.m_StrCode;
    push.m_sPushKind = 1;
    for (INT_PTR i = 1; i < merchs.GetSize(); i++) {
      index.m_aMerchMore.Add(CMerchKey(merchs[i]->m_iMarketId, merchs[i]->m_StrCode));
      T_ReqPushMerchData element;
      element.m_iMarketId = merchs[i]->m_iMarketId;
      element.m_StrCode = merchs[i]->m_StrCode;
      element.m_sPushKind = 1;
      push.m_aPushMerchs.Add(element);
    }
    DoRequestViewData(index);
    DoRequestViewData(push);
  }
  if (finance)
    for (INT_PTR i = 0; i < aEntries.GetSize(); i++) {
      if (!aEntries[i].m_pMerch || !(aEntries[i].m_iDataServiceTypes & 1)) continue;
      CMmiReqPublicFile file;
      file.m_iMarketId = aEntries[i].m_pMerch->m_iMarketId;
      file.m_StrCode = aEntries[i].m_pMerch->m_StrCode;
      file.m_eFileType = EPFTFinance;
      DoRequestViewData(file);
    }
}

// Built anew from the remaining blocks rather than reduced, because merchandise of a removed block
// may still stand in another one. It sends no request.
void CIoViewSyncExcel::RebuildAttendList()
{
  ClearAttendMerchs();
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); i++) AttendMerchs(m_aSyncBlocks[i].m_Block.m_aMerchs, false);
}

void CIoViewSyncExcel::RequestViewData()
{
  RebuildAttendList();
  RequestAttendData(GetSmartAttendMerchs());
}

// StrName is read again after RemoveAt, so it must not refer to the name inside the removed
// element. An unknown name changes nothing.
void CIoViewSyncExcel::RemoveSyncBlock(const CString& StrName)
{
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); i++) {
    if (m_aSyncBlocks[i].m_Block.m_StrName != StrName) continue;
    m_aSyncBlocks.RemoveAt(i);
    m_mapPrices.erase(StrName);
    RebuildAttendList();
    return;
  }
}

// Passes a copy of the name, as RemoveSyncBlock still needs it after the element it came from is
// gone.
void CIoViewSyncExcel::RemoveAllSyncBlocks()
{
  while (!m_aSyncBlocks.IsEmpty()) RemoveSyncBlock(CString(m_aSyncBlocks[0].m_Block.m_StrName));
}

void CIoViewSyncExcel::OnSheetLost(const CString& StrName)
{
  if (!StrName.IsEmpty()) RemoveSyncBlock(StrName);
}

// Back to the start: with the state at EESNone, the next block added goes through the choice of a
// workbook again.
void CIoViewSyncExcel::OnExcelGone()
{
  RemoveAllSyncBlocks();
  m_eExcelState = EESNone;
  m_bWriteFailureShown = false;
  StopSyncWorker();
}

// ---- notices ----------------------------------------------------------------------------------------------

void CIoViewSyncExcel::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (pMerch && pMerch == m_pMerchXml) return;
  SetMerchXml(iMarketId, StrMerchCode, pMerch);
}

void CIoViewSyncExcel::OnVDataGridHeaderChanged(int iReportType)
{
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); i++)
    if (m_aSyncBlocks[i].m_Block.m_iHeadType == iReportType) RebuildBlock(m_aSyncBlocks[i]);
}

void CIoViewSyncExcel::OnSchemeChanged(int iReportType, const CString& StrName)
{
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); i++)
    if (m_aSyncBlocks[i].m_iType == iReportType && m_aSyncBlocks[i].m_StrSchemeName == StrName)
      RebuildBlock(m_aSyncBlocks[i]);
}

// Forced, because new finance figures arrive while the price may be unchanged. Blocks without a
// finance column are spared the write.
void CIoViewSyncExcel::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  if (iFileKind != 1) return;
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); i++)
    if (BlockHasColumnIn(m_aSyncBlocks[i], 77, 89)) WriteMerchRow(m_aSyncBlocks[i], pMerch, true);
}

void CIoViewSyncExcel::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); i++) WriteMerchRow(m_aSyncBlocks[i], pMerch, false);
}

// An answer of another type, or null, fails the cast and is ignored. Signals are stored even if no
// block shows them at present, so a column added later can be filled from m_mapIndex.
void CIoViewSyncExcel::OnVDataPluginPushUpdate(const CMmiCommBase* answer)
{
  const auto* index = dynamic_cast<const CMmiRespMerchIndex*>(answer);
  if (!index || (index->m_ePlugInType != EPTRespMerchIndex && index->m_ePlugInType != EPTPushMerchIndex)) return;
  for (INT_PTR r = 0; r < index->m_aMerchIndex.GetSize(); r++) {
    const T_MerchIndexItem& item = index->m_aMerchIndex[r];
    CMerch* merch = FindMerch(item.m_iMarketId, item.m_StrCode);
    if (!merch) continue;
    // Must be updated before the rows are written, since WriteMerchRow takes the signals from this
    // map.
    T_IndexSignals& signals = m_mapIndex[merch];
    signals.m_iMarketId = item.m_iMarketId;
    signals.m_StrCode = item.m_StrCode;
    signals.m_iShortSignal = item.m_iShortTerm;
    signals.m_iMidSignal = item.m_iMidTerm;
    for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); i++)
      if (BlockHasColumnIn(m_aSyncBlocks[i], 74, 75)) WriteMerchRow(m_aSyncBlocks[i], merch, true);
  }
}

// ---- a report's grid -----------------------------------------------------------------------------------

bool CIoViewSyncExcel::IsSyncBlock(const CString& StrName) const
{
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); i++)
    if (m_aSyncBlocks[i].m_Block.m_StrName == StrName) return true;
  return false;
}

// Rows A, B, C, D with a grid showing C, X, A become C, A, B, D: X is not in the block and is
// passed over, while B and D follow in their old order.
void CIoViewSyncExcel::FollowGridRows(const CString& StrName, const CArray<CMerch*>& aShown)
{
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); i++) {
    T_SyncExcelBlock& block = m_aSyncBlocks[i];
    if (block.m_Block.m_StrName != StrName) continue;
    CArray<CMerch*>& rows = block.m_Block.m_aMerchs;
    // The block holds the model's merchandise, as the grid does: the same pointers.
    std::vector<bool> placed((size_t)rows.GetSize(), false);
    CArray<CMerch*> ordered;
    for (INT_PTR s = 0; s < aShown.GetSize(); s++)
      for (INT_PTR k = 0; k < rows.GetSize(); k++)
        if (!placed[(size_t)k] && rows[k] && rows[k] == aShown[s]) {
          placed[(size_t)k] = true;
          ordered.Add(rows[k]);
          break;
        }
    for (INT_PTR k = 0; k < rows.GetSize(); k++)
      if (!placed[(size_t)k]) ordered.Add(rows[k]);
    bool moved = false;
    for (INT_PTR k = 0; k < rows.GetSize() && !moved; k++) moved = ordered[k] != rows[k];
    if (!moved) return;
    rows.Copy(ordered);
    // Cleared and written again: a row whose merchandise has no price yet is left empty, not with the
    // texts of the merchandise that stood there before.
    RebuildBlock(block);
    return;
  }
}

// Uses Peek so that a refilled report does not create the view. Grid rows without item data are
// left out of the order.
void SyncGridToExcel(CGridCtrl* pGrid, const CString& StrSheet)
{
  CIoViewSyncExcel* view = CIoViewSyncExcel::Peek();
  if (!pGrid || !view || !view->IsSyncBlock(StrSheet)) return;
  CArray<CMerch*> shown;
  for (int row = pGrid->GetFixedRowCount(); row < pGrid->GetRowCount(); ++row)
    if (auto* merch = reinterpret_cast<CMerch*>(pGrid->GetItemData(row, 0))) shown.Add(merch);
  view->FollowGridRows(StrSheet, shown);
}

// ---- the dialog -------------------------------------------------------------------------------------------

void CIoViewSyncExcel::ShowSyncDialog()
{
  CDlgSyncExcel dialog(AfxGetMainWnd());
  CArray<T_SyncExcelBlock> chosen;
  if (dialog.EditBlocks(m_aSyncBlocks, chosen) != 1) return;
  if (!CDlgSyncExcel::IsChanged(chosen, m_aSyncBlocks)) return;
  ApplySyncSelection(chosen);
}

// Replaces the selection by removing the blocks and adding the chosen ones again. aChosen must be
// a separate array, as m_aSyncBlocks is emptied before aChosen is read for the last time.
void CIoViewSyncExcel::ApplySyncSelection(const CArray<T_SyncExcelBlock>& aChosen)
{
  m_aPendingBlocks.RemoveAll();
  for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); i++)
    for (INT_PTR j = 0; j < aChosen.GetSize(); j++)
      if (m_aSyncBlocks[i].m_Block.m_StrName == aChosen[j].m_Block.m_StrName) {
        // Cleared while the old block is still known, because its row count sets the area; the new
        // block of that name may be shorter. Sheets of blocks no longer chosen keep their
        // contents.
        ClearBlockArea(m_aSyncBlocks[i]);
        break;
      }
  RemoveAllSyncBlocks();
  for (INT_PTR j = 0; j < aChosen.GetSize(); j++) AddSyncBlock(aChosen[j]);
}
