/*
 * Runs the download of after-hours data for chosen merchandise, and a small dialog that asks how
 * offline data is to be fetched. OnStartOrCancel reads the controls and starts the driver, first
 * for today's prices if they are wanted and then for the K-lines. The driver's notices are turned
 * into posted messages, and OnProgress moves the bar, starts the second phase or ends the run. A
 * timer stops a download that has gone quiet. Stopping, finishing and failing all pass through
 * ResetState, which makes the dialog ready for another start.
 */
#include "ui/DlgDownLoad.h"

#include "common/Language.h"
#include "common/UtilTool.h"
#include "hub/ViewData.h"
#include "model/MarketTime.h"
#include "ui/screening/DlgChooseStockVar.h"
#include "ioview/IoViewBase.h"
#include "model/Merch.h"
#include "platform/core/Clock.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"

namespace {

const int kDownLoadWidth = 440;
const int kDownLoadHeight = 360;

// The period of each radio button (day, month, 5 minutes, 1 minute).
const int kDownLoadPeriodOf[4] = {1, 4, 2, 0};
// The first four entries run parallel to kDownLoadPeriodOf, and all five to m_Periods. F10 has a
// button but no period number, so loops over periods stop at four.
const UINT kDownLoadPeriodIds[5] = {CDlgDownLoad::IDC_PERIOD_DAY, CDlgDownLoad::IDC_PERIOD_MONTH,
                                    CDlgDownLoad::IDC_PERIOD_5MIN, CDlgDownLoad::IDC_PERIOD_1MIN,
                                    CDlgDownLoad::IDC_PERIOD_F10};

// A picker's value on the scale of the bar times: its date and time of day read as GMT.
CGmtTime PickerToGmt(const CDateTimeCtrl& picker)
{
  SYSTEMTIME st{};
  // A picker without a valid date counts as time 0.
  if (picker.GetTime(&st) != GDT_VALID) return CGmtTime(0);
  return CGmtTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

void GmtToPicker(CDateTimeCtrl& picker, const CGmtTime& time)
{
  SYSTEMTIME st{};
  platform::MillisecondsToSystemTime(time.GetTime() * 1000, false, &st);
  picker.SetTime(&st);
}

int64_t DownLoadDayStart(const CGmtTime& time)
{
  const int64_t t = time.GetTime();
  // Rounds down to midnight for negative times as well, where plain division would round towards
  // zero: 90000 gives 86400, and -1 gives -86400 rather than 0.
  return (t >= 0 ? t / 86400 : (t - 86399) / 86400) * 86400;
}

}  // namespace

// ---- CDlgDownLoad ----

CDlgDownLoad::CDlgDownLoad(int iCloseWhenDone, CWnd* pParent) : CDialogEx(IDD, pParent), m_iCloseWhenDone(iCloseWhenDone)
{
  SetInitialSize(kDownLoadWidth, kDownLoadHeight);
  // The text of a progress message is a heap CString that its receiver must delete. This registers
  // the function that frees it for messages that are dropped instead of delivered.
  platform::SetPostedPayloadDeleter(UM_OffLineDownLoadProgress, &CDlgDownLoad::DeleteDroppedProgress);
  m_pHub = CIoViewBase::GetDocumentViewData();
  m_pDriver = new COffLineData(m_pHub);
  m_pDriver->SetNotify(this);
}

CDlgDownLoad::~CDlgDownLoad()
{
  // The driver has this dialog as its notice target, so it is reset and deleted first, while the
  // window and the members still exist.
  if (m_pDriver) {
    m_pDriver->Reset();
    delete m_pDriver;
    m_pDriver = nullptr;
  }
  if (m_hWnd) DestroyWindow();
}

void CDlgDownLoad::DeleteDroppedProgress(UINT, WPARAM wParam, LPARAM)
{
  delete reinterpret_cast<CString*>(wParam);
}

CString CDlgDownLoad::Text(int line, int index, const wchar_t* defaultText)
{
  return CLanguage::Instance()->GetText(CString::Formatted(L"dlgdownload_%d_%d", line, index), defaultText);
}

void CDlgDownLoad::SetMerchs(const std::vector<CMerch*>& merchs) { m_aChosenMerchs = merchs; }

void CDlgDownLoad::SetHub(CViewData* pHub)
{
  m_pHub = pHub;
  if (m_pDriver) {
    m_pDriver->Reset();
    delete m_pDriver;
  }
  // The driver is bound to its hub when it is built, so a new hub needs a new driver, and the
  // notice target has to be set again.
  m_pDriver = new COffLineData(m_pHub);
  m_pDriver->SetNotify(this);
}

CButton& CDlgDownLoad::GetPeriodButton(int iPeriod)
{
  for (int i = 0; i < 4; ++i)
    if (kDownLoadPeriodOf[i] == iPeriod) return m_Periods[i];
  // Any number outside the four periods gives the F10 button.
  return m_Periods[4];
}

CString CDlgDownLoad::GetProgressText() const
{
  CString text;
  if (m_Progress.m_hWnd) m_Progress.GetWindowText(text);
  return text;
}

BOOL CDlgDownLoad::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(Text(40, 0, L"盘后数据下载"));
  const DWORD radio = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_FLAT;
  const wchar_t* periodTexts[5] = {L"日线", L"月线", L"5分钟", L"1分钟", L"F10"};
  for (int i = 0; i < 5; ++i) {
    // WS_GROUP on the first button, and again on the check box that follows, makes the five
    // buttons one radio group.
    const DWORD style = (i == 0 ? WS_GROUP : 0) | radio | (i == 4 ? 0 : 0);
    // Buttons are 66 pixels wide at steps of 72, which leaves gaps of 6: the second one spans 82
    // to 148.
    m_Periods[i].Create(periodTexts[i], style, CRect(10 + i * 72, 10, 76 + i * 72, 36), this, kDownLoadPeriodIds[i]);
  }
  m_Periods[4].ShowWindow(SW_HIDE);
  m_TodayQuotes.Create(L"下载当日行情数据", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX,
                       CRect(10, 46, 220, 66), this, IDC_TODAY_QUOTES);
  const DWORD picker = WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_LONGDATEFORMAT | DTS_RIGHTALIGN;
  m_BeginDate.Create(picker, CRect(10, 74, 190, 98), this, IDC_BEGIN_DATE);
  m_RangeDash.Create(L"-", WS_CHILD | WS_VISIBLE | SS_CENTER, CRect(190, 78, 210, 96), this, (UINT)-1);
  m_EndDate.Create(picker, CRect(210, 74, 390, 98), this, IDC_END_DATE);
  m_NoDataHint.Create(Text(60, 0, L"本地无数据时, 起始时间设置尽量小, 下载所有服务器数据"), WS_CHILD | SS_LEFT,
                      CRect(10, 104, 430, 122), this, IDC_NO_DATA_HINT);
  m_AllMerchs.Create(L"下载所有商品", WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(10, 126, 150, 144), this,
                     IDC_ALL_MERCHS);
  const DWORD list = WS_CHILD | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
  m_AllList.Create(list, CRect(10, 128, 360, 270), this, IDC_ALL_LIST);
  m_ChosenList.Create(list | WS_VISIBLE, CRect(10, 128, 360, 270), this, IDC_CHOSEN_LIST);
  m_Add.Create(L"+", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(370, 128, 430, 154), this, IDC_ADD);
  m_Remove.Create(L"-", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(370, 162, 430, 188), this,
                  IDC_REMOVE);
  m_OverwriteNote.Create(L"下载的数据将覆盖原有数据.\n对于个股资料,不推荐下载,请联机查看.", WS_CHILD | SS_LEFT,
                         CRect(10, 128, 360, 170), this, IDC_OVERWRITE_NOTE);
  m_Progress.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 280, 430, 304), this, IDC_PROGRESS);
  m_Start.Create(L"开始下载", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(250, 318, 336, 346), this,
                 IDC_START);
  m_Exit.Create(L"退出", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(344, 318, 430, 346), this,
                IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);

  m_Periods[0].SetCheck(BST_CHECKED);
  m_TodayQuotes.SetCheck(m_bTodayQuotes ? BST_CHECKED : BST_UNCHECKED);
  m_AllMerchs.SetCheck(m_bDownloadAll ? BST_CHECKED : BST_UNCHECKED);
  m_aAllMerchs.clear();
  SetupList(m_AllList);
  SetupList(m_ChosenList);
  FillList(m_AllList, m_aAllMerchs);
  FillList(m_ChosenList, m_aChosenMerchs);
  // The download ends today: the machine's clock read on the market's scale, the bar times' (a machine behind
  // the exchange's zone would otherwise leave today's bars out of the range for hours).
  GmtToPicker(m_EndDate, MachineMarketTime());
  // Period 1 is the day line, matching the button checked above.
  ShowBeginDateFor(1);
  m_AllList.ShowWindow(m_bDownloadAll ? SW_SHOW : SW_HIDE);
  m_ChosenList.ShowWindow(m_bDownloadAll ? SW_HIDE : SW_SHOW);
  m_Add.EnableWindow(!m_bDownloadAll);
  m_Remove.EnableWindow(!m_bDownloadAll);
  ResetProgress();
  CenterWindow();
  return TRUE;
}

void CDlgDownLoad::SetupList(CListCtrl& list)
{
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  list.InsertColumn(0, Text(120, 0, L"商品代码"), LVCFMT_CENTER, 66);
  list.InsertColumn(1, Text(121, 0, L"商品名称"), LVCFMT_CENTER, 66);
}

void CDlgDownLoad::FillList(CListCtrl& list, const std::vector<CMerch*>& merchs)
{
  list.DeleteAllItems();
  for (CMerch* merch : merchs) {
    if (!merch) continue;
    const int row = list.InsertItem(list.GetItemCount(), merch->m_StrCode);
    list.SetItemText(row, 1, CUtilTool::GetMerchName(merch, 0));
    // The row keeps the merchandise pointer as its data; OnAdd and ReadChosenMerchs rebuild their
    // lists from it.
    list.SetItemData(row, (DWORD_PTR)merch);
  }
  if (list.GetItemCount() > 0) {
    list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(0, FALSE);
  }
}

void CDlgDownLoad::ShowBeginDateFor(int iPeriod)
{
  // The range starts at the last bar already held for the period. A time of 0 means there is none,
  // and the hint about choosing an early start is then shown.
  const CGmtTime last = m_pDriver ? m_pDriver->GetLastOffLineKLineTime(iPeriod) : CGmtTime(0);
  GmtToPicker(m_BeginDate, last);
  m_NoDataHint.ShowWindow(last.GetTime() == 0 ? SW_SHOW : SW_HIDE);
}

void CDlgDownLoad::OnPeriod(UINT nId)
{
  int period = -1;
  for (int i = 0; i < 4; ++i)
    if (kDownLoadPeriodIds[i] == nId) period = kDownLoadPeriodOf[i];
  // The loop above covers the four bar periods, so the fifth button leaves period at -1. The 5
  // minute button, index 2, gives period 2.
  if (period < 0) {
    // F10: no dates, no quotes.
    m_BeginDate.ShowWindow(SW_HIDE);
    m_EndDate.ShowWindow(SW_HIDE);
    m_RangeDash.ShowWindow(SW_HIDE);
    m_TodayQuotes.ShowWindow(SW_HIDE);
    return;
  }
  m_BeginDate.ShowWindow(SW_SHOW);
  m_EndDate.ShowWindow(SW_SHOW);
  m_RangeDash.ShowWindow(SW_SHOW);
  m_TodayQuotes.ShowWindow(SW_SHOW);
  ShowBeginDateFor(period);
}

void CDlgDownLoad::OnAdd()
{
  CArray<CMerch*, CMerch*> chosen;
  if (CDlgChooseStockVar::ChooseMerchs(chosen, 1, nullptr, this)) {
    std::vector<CMerch*> merchs;
    // The present rows are collected before FillList, which empties the control; the newly chosen
    // ones go behind them.
    for (int i = 0; i < m_ChosenList.GetItemCount(); ++i)
      merchs.push_back(reinterpret_cast<CMerch*>(m_ChosenList.GetItemData(i)));
    for (int i = 0; i < chosen.GetSize(); ++i) merchs.push_back(chosen[i]);
    FillList(m_ChosenList, merchs);
  }
  if (m_ChosenList.GetItemCount() > 0) {
    m_ChosenList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_ChosenList.EnsureVisible(0, FALSE);
  }
  m_ChosenList.SetFocus();
}

void CDlgDownLoad::OnRemove()
{
  POSITION pos = m_ChosenList.GetFirstSelectedItemPosition();
  if (!pos) return;
  int lastDeleted = -1;
  while (pos) {
    lastDeleted = m_ChosenList.GetNextSelectedItem(pos);
    m_ChosenList.DeleteItem(lastDeleted);
    // Deleting a row shifts those below it, so the search starts afresh each time. With rows 1 and
    // 3 of five selected, row 1 goes first and the old row 3 is then deleted as row 2.
    pos = m_ChosenList.GetFirstSelectedItemPosition();
  }
  const int count = m_ChosenList.GetItemCount();
  if (count == 0) return;
  // The selection moves to the row that took the last deleted one's place, or to the new last row
  // if the end was removed: after deleting row 2 of three, row 1 is selected.
  const int row = lastDeleted < count ? lastDeleted : count - 1;
  m_ChosenList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_ChosenList.EnsureVisible(row, FALSE);
  m_ChosenList.SetFocus();
}

void CDlgDownLoad::ReadChosenMerchs()
{
  m_bDownloadAll = m_AllMerchs.GetCheck() == BST_CHECKED;
  if (m_bDownloadAll) {
    // ReadParam and the bar's range use m_aChosenMerchs, so the choice for all merchandise is
    // copied there too.
    m_aChosenMerchs = m_aAllMerchs;
    return;
  }
  m_aChosenMerchs.clear();
  for (int i = 0; i < m_ChosenList.GetItemCount(); ++i)
    if (CMerch* merch = reinterpret_cast<CMerch*>(m_ChosenList.GetItemData(i))) m_aChosenMerchs.push_back(merch);
}

int CDlgDownLoad::ReadPeriod() const
{
  // First checked in the order day, 1 minute, 5 minutes, month.
  const int order[4] = {0, 3, 2, 1};
  for (int i : order)
    if (m_Periods[i].GetCheck() == BST_CHECKED) return kDownLoadPeriodOf[i];
  // With none of the four bar periods checked, as when F10 is, the day line is used.
  return 1;
}

T_OffLineReqParam CDlgDownLoad::ReadParam(int iType) const
{
  T_OffLineReqParam param;
  param.m_iDataType = iType;
  param.m_aMerchs = m_aChosenMerchs;
  // Dates and period are filled in for K-lines alone; a price request keeps the defaults of the
  // structure.
  if (iType == COffLineData::KTypeKLine) {
    param.m_TimeBegin = PickerToGmt(m_BeginDate);
    param.m_TimeEnd = PickerToGmt(m_EndDate);
    param.m_iPeriod = ReadPeriod();
  }
  return param;
}

void CDlgDownLoad::Warn(const CString& text) { ::MessageBox(m_hWnd, text, nullptr, MB_OK | MB_ICONWARNING); }

bool CDlgDownLoad::CheckBeforeStart()
{
  if (m_aChosenMerchs.empty()) {
    Warn(Text(300, 0, L"请选择需要下载的商品"));
    return false;
  }
  // Whole days are compared, so the time of day in the pickers does not matter and a range of a
  // single day is accepted.
  if (DownLoadDayStart(PickerToGmt(m_EndDate)) < DownLoadDayStart(PickerToGmt(m_BeginDate))) {
    Warn(Text(306, 0, L"请设置正确的时间段"));
    return false;
  }
  return true;
}

void CDlgDownLoad::StartWatch()
{
  // The watch counts from the last merchandise reported: before the first report of a download there is no
  // time-out (a first answer over a long range may take its time), and the last price report starts the
  // 60 s that the first K-line report must beat.
  KillTimer(KWatchTimer);
  SetTimer(KWatchTimer, KWatchPeriodMs);
}

void CDlgDownLoad::OnStartOrCancel()
{
  if (m_bDownloading) {
    // Any answer other than No stops the download.
    if (::MessageBox(m_hWnd, Text(340, 0, L"是否取消下载?"), nullptr, MB_YESNO | MB_ICONQUESTION) != IDNO)
      StopDownLoad();
    return;
  }
  // The lists are read first because the check below tests m_aChosenMerchs, which ResetState
  // emptied after the previous run.
  ReadChosenMerchs();
  if (!CheckBeforeStart()) return;
  m_Start.SetWindowText(Text(320, 0, L"取消下载"));
  // The bar counts merchandise: OnProgress steps it once per report, so 50 chosen items make a
  // range of 0 to 50.
  m_Progress.SetRange(0, (int)m_aChosenMerchs.size());
  ResetProgress();
  m_bDownloading = TRUE;
  m_bTodayQuotes = m_TodayQuotes.GetCheck() == BST_CHECKED;
  m_bPricePhasePending = m_bTodayQuotes;
  // The controls stay disabled during the run because ReadParam reads the dates and the period
  // again when the K-line phase starts; a change in between would alter that request.
  EnableControls(FALSE);
  m_pDriver->StartDownLoad(ReadParam(m_bPricePhasePending ? COffLineData::KTypePrice : COffLineData::KTypeKLine));
  StartWatch();
}

void CDlgDownLoad::StopDownLoad()
{
  // The flag falls before the threads are stopped, so progress messages still in the queue are
  // ignored by OnProgress.
  m_bDownloading = FALSE;
  if (m_pDriver) m_pDriver->StopThreads();
  m_Start.SetWindowText(Text(320, 1, L"开始下载"));
  ResetState();
}

void CDlgDownLoad::ResetState()
{
  m_bDownloading = FALSE;
  m_bPricePhasePending = TRUE;
  m_dwLastProgressTick = 0;
  m_bWatching = false;
  // The rows in the list control are kept; the next start reads the merchandise from there again.
  m_aChosenMerchs.clear();
  if (m_pDriver)
    m_pDriver->Reset();
  else
    m_pDriver = new COffLineData(m_pHub);
  // The notice target is set again after the reset, and a newly built driver needs it as well.
  m_pDriver->SetNotify(this);
  KillTimer(KWatchTimer);
  ResetProgress();
  m_Start.SetWindowText(Text(320, 1, L"开始下载"));
  EnableControls(TRUE);
}

void CDlgDownLoad::ResetProgress()
{
  if (!m_Progress.m_hWnd) return;
  // Green over the empty part only: over the fill the text keeps the bar's window colour, which reads on the
  // highlight blue where green does not.
  m_Progress.SetTextColor(RGB(0, 255, 0));
  m_Progress.SetPos(0);
  m_Progress.SetWindowText(L"");
  RedrawWindow();
}

void CDlgDownLoad::EnableControls(BOOL bEnable)
{
  m_bDownloadAll = m_AllMerchs.GetCheck() == BST_CHECKED;
  m_bTodayQuotes = m_TodayQuotes.GetCheck() == BST_CHECKED;
  for (int i = 0; i < 4; ++i) m_Periods[i].EnableWindow(bEnable);
  m_AllMerchs.EnableWindow(bEnable);
  m_TodayQuotes.EnableWindow(bEnable);
  m_BeginDate.EnableWindow(bEnable);
  m_EndDate.EnableWindow(bEnable);
  m_AllList.EnableWindow(bEnable);
  m_ChosenList.EnableWindow(bEnable);
  // Adding and removing stay off while everything is to be downloaded, even when the other
  // controls come back.
  m_Add.EnableWindow(bEnable && !m_bDownloadAll);
  m_Remove.EnableWindow(bEnable && !m_bDownloadAll);
}

// ---- notices of the driver ----

void CDlgDownLoad::PostProgress(const CString& text, int event)
{
  // Posting leaves the window's controls to OnProgress, whatever thread the driver reports from.
  // The heap copy passes to the receiver if the post succeeds; with no window, or when it fails,
  // it is deleted here.
  auto* heap = new CString(text);
  if (!m_hWnd || !PostMessage(UM_OffLineDownLoadProgress, (WPARAM)heap, (LPARAM)event)) delete heap;
}

void CDlgDownLoad::OnRequestsSent(int) {}

void CDlgDownLoad::OnMerchDone(CMerch* pMerch, int iType)
{
  if (!pMerch) return;
  const CString lead = iType == COffLineData::KTypePrice ? Text(500, 0, L"下载行情数据: ") : Text(502, 0, L"下载K 线数据: ");
  PostProgress(lead + CUtilTool::GetMerchName(pMerch, 0), KEventMerchDone);
}

void CDlgDownLoad::OnDownLoadDone(int)
{
  // The phase flag tells which download has ended: after the prices the K-lines still follow,
  // after the K-lines the run is over.
  if (m_bPricePhasePending)
    PostProgress(Text(510, 0, L"行情数据下载成功"), KEventPricesDone);
  else
    PostProgress(Text(512, 0, L"下载完成"), KEventDone);
}

void CDlgDownLoad::OnDownLoadError(CString& StrError) { PostProgress(StrError, KEventError); }

BOOL CDlgDownLoad::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
  if (message == UM_OffLineDownLoadProgress) {
    OnProgress(reinterpret_cast<CString*>(wParam), (int)lParam);
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialogEx::OnWndMsg(message, wParam, lParam, pResult);
}

void CDlgDownLoad::OnProgress(CString* posted, int event)
{
  // Ownership is taken before any test, so the text is freed on the early return too. That return
  // drops reports that arrive after the run was stopped.
  std::unique_ptr<CString> text(posted);
  if (!text || !m_bDownloading) return;
  switch (event) {
    case KEventMerchDone:
      m_Progress.StepIt();
      m_Progress.SetWindowText(CString::Formatted(L"%s [%s]", text->GetString(), m_Progress.GetText().GetString()));
      m_dwLastProgressTick = (DWORD)platform::TickMilliseconds();
      // The first report arms the time-out, and later ones push it back.
      m_bWatching = true;
      break;
    case KEventPricesDone:
      m_Progress.SetRange(0, (int)m_aChosenMerchs.size());
      // ResetProgress clears the bar's text, so the phase's message is written after it.
      ResetProgress();
      m_Progress.SetWindowText(*text);
      m_pDriver->StartDownLoad(ReadParam(COffLineData::KTypeKLine));
      StartWatch();
      RedrawWindow();
      m_bPricePhasePending = FALSE;
      break;
    case KEventDone:
      // ResetState clears m_bDownloading, so a close that reaches OnCancel asks no question. It
      // also empties the bar, which is why the final text is set afterwards.
      ResetState();
      m_Progress.SetWindowText(*text);
      if (m_iCloseWhenDone)
        PostMessage(WM_CLOSE);
      else
        EnableControls(TRUE);
      break;
    case KEventError:
      ResetState();
      m_Progress.SetWindowText(*text);
      EnableControls(TRUE);
      break;
    default: break;
  }
}

void CDlgDownLoad::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent != KWatchTimer) {
    CDialogEx::OnTimer(nIDEvent);
    return;
  }
  if (!m_bDownloading || !m_bWatching) return;
  const DWORD now = (DWORD)platform::TickMilliseconds();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000100 is
  // 512 ms.
  if ((DWORD)(now - m_dwLastProgressTick) < (DWORD)KStallMs) return;
  // The run is stopped before the warning, since a message box still lets timer messages through
  // and a live watch could open a second one.
  StopDownLoad();
  Warn(Text(700, 0, L"网络状况不好, 下载超时, 请检查网络"));
}

BOOL CDlgDownLoad::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    switch (id) {
      case IDC_ADD: OnAdd(); return TRUE;
      case IDC_REMOVE: OnRemove(); return TRUE;
      case IDC_START: OnStartOrCancel(); return TRUE;
      case IDC_PERIOD_DAY:
      case IDC_PERIOD_MONTH:
      case IDC_PERIOD_5MIN:
      case IDC_PERIOD_1MIN:
      case IDC_PERIOD_F10: OnPeriod(id); return TRUE;
      default: break;
    }
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgDownLoad::OnCancel()
{
  if (m_bDownloading) {
    if (::MessageBox(m_hWnd, Text(800, 0, L"正在下载, 是否退出?"), nullptr, MB_YESNO | MB_ICONQUESTION) == IDNO) return;
    // The driver's threads are stopped before the dialog closes; answering No above keeps both the
    // dialog and the download.
    StopDownLoad();
  }
  CDialogEx::OnCancel();
}

// ---- CDlgOffLineDataTypeChoose ----

CDlgOffLineDataTypeChoose::CDlgOffLineDataTypeChoose(CWnd* pParent) : CDialogEx(IDD, pParent)
{
  SetInitialSize(420, 230);
}

BOOL CDlgOffLineDataTypeChoose::OnInitDialog()
{
  CDialogEx::OnInitDialog();
  SetWindowText(L"脱机数据下载");
  m_Prompt.Create(L"选择数据下载方式", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(16, 12, 400, 30), this, IDC_PROMPT);
  const wchar_t* texts[3] = {L"全部下载(下载全部最新数据,耗时较长,最准确)",
                             L"增量下载(下载本地没有数据,与已有数据拼接,耗时较短,较准确)",
                             L"不下载(使用本地脱机数据,不耗时,准确性较低)"};
  for (int i = 0; i < 3; ++i)
    m_Choices[i].Create(texts[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                        CRect(24, 40 + i * 34, 410, 64 + i * 34), this, IDC_FULL + i);
  m_Ok.Create(L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, CRect(220, 184, 300, 212), this,
              IDOK);
  m_Cancel.Create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(314, 184, 394, 212), this, IDCANCEL);
  CLanguage::Instance()->TranslateWindow(m_hWnd, IDD);
  // A preset outside 0 to 2 falls back to the full download, so one button is checked from the
  // start.
  const int shown = m_iChoice >= 0 && m_iChoice < 3 ? m_iChoice : 0;
  m_Choices[shown].SetCheck(BST_CHECKED);
  CenterWindow();
  return TRUE;
}

void CDlgOffLineDataTypeChoose::OnOK()
{
  // The result is the index of the checked button, or -1 if none is checked. It is set before the
  // base OnOK ends the dialog, so the caller can read it afterwards.
  m_iChoice = -1;
  for (int i = 0; i < 3; ++i)
    if (m_Choices[i].GetCheck() == BST_CHECKED) m_iChoice = i;
  CDialogEx::OnOK();
}
