/*
 * Runs one download phase at a time as a chain of events on the UI thread, with a second thread
 * for the file writes. StartDownLoad arms a timer; the timer sends the first batch, and each
 * completed batch of answers sends the next until the list is empty. Price answers are reported
 * straight away, while K-line answers pass through m_WriterQueue to RunWriter, which posts back to
 * the hidden window. m_Outstanding ties answers to requests, and m_uGeneration ties posted
 * messages to their phase. Stopping raises the generation and joins the writer, so late messages
 * find nothing to act on.
 */
#include "ui/OffLineData.h"

#include <algorithm>

#include "hub/ViewData.h"
#include "ioview/report/ReportCellFill.h"
#include "libs/quotehub/AbsDataManager.h"
#include "libs/storehub/AbsOfflineDataManager.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Wnd.h"

namespace {

// Posted by the writer to the driver's window: WPARAM the generation, LPARAM the merchandise (or null).
const UINT kOffLineMerchWritten = WM_APP + 0x3A1;
// Posted by the writer when it passed a phase's end marker: WPARAM the generation.
const UINT kOffLineWritesEnded = WM_APP + 0x3A2;

}  // namespace

const wchar_t* const COffLineData::kReferenceCode = L"00001";
const wchar_t* const COffLineData::kRequestFailedText = L"下载请求发送失败";

// The driver's hidden window: its start timer and the writer's posts arrive here, on the UI thread.
class COffLineDataWnd : public CWnd
{
public:
  explicit COffLineDataWnd(COffLineData* owner) : m_pOwner(owner) {}
  BOOL Make() { return CreateEx(0, nullptr, L"offline-data", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0); }

  void OnTimer(UINT_PTR nIDEvent) override
  {
    if (nIDEvent == COffLineData::KStartTimer) {
      // Makes the timer fire once; it is killed before the handler, which may run the whole first
      // batch.
      KillTimer(nIDEvent);
      m_pOwner->OnStartTimer();
      return;
    }
    CWnd::OnTimer(nIDEvent);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
  {
    if (message == kOffLineMerchWritten) {
      // The pointer comes back as the UI thread put it into the item; the writer does not look
      // into it.
      m_pOwner->OnMerchWritten((unsigned)wParam, reinterpret_cast<CMerch*>(lParam));
      return 0;
    }
    if (message == kOffLineWritesEnded) {
      m_pOwner->OnWritesEnded((unsigned)wParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

private:
  COffLineData* m_pOwner;
};

COffLineData::COffLineData(CViewData* pHub) : m_pHub(pHub), m_pWnd(std::make_unique<COffLineDataWnd>(this))
{
  // No answers are wanted until OnStartTimer sets the type of the phase.
  m_iAttendType = KTypeNone;
  m_pWnd->Make();
}

COffLineData::~COffLineData()
{
  // Joins the writer while the window it posts to still exists.
  Reset();
  if (m_pWnd && m_pWnd->m_hWnd) m_pWnd->DestroyWindow();
}

HWND COffLineData::GetTimerWnd() const { return m_pWnd ? m_pWnd->m_hWnd : nullptr; }

void COffLineData::SetNotify(COffLineDataNotify* pNotify)
{
  if (pNotify) m_pNotify = pNotify;
}

CAbsDataManager* COffLineData::Manager() const
{
  // A manager set explicitly wins over the hub's. The result can be null; OnStartTimer tests for
  // that before the first batch, and the two batch senders rely on it.
  if (m_pDataManager) return m_pDataManager;
  return m_pHub ? m_pHub->GetDataManager() : nullptr;
}

void COffLineData::StartDownLoad(const T_OffLineReqParam& param)
{
  // Ends the old phase before its parameters are overwritten. The generation grows twice on a
  // restart: from 4, StopThreads makes it 5 and the new phase runs as 6.
  StopThreads();
  m_Param = param;
  // Null entries are removed here because the batch senders dereference each pointer without a
  // test.
  m_Param.m_aMerchs.erase(std::remove(m_Param.m_aMerchs.begin(), m_Param.m_aMerchs.end(), nullptr),
                          m_Param.m_aMerchs.end());
  m_Outstanding.clear();
  m_bStopped = FALSE;
  ++m_uGeneration;
  // Price phases write nothing to the store, so they run without a writer.
  if (m_Param.m_iDataType == KTypeKLine) StartWriter();
  if (m_pWnd && m_pWnd->m_hWnd) m_pWnd->SetTimer(KStartTimer, KStartDelayMs);
}

void COffLineData::StopThreads()
{
  m_bStopped = TRUE;
  // Posts already waiting in the window's queue cannot be recalled; the new number makes them
  // stale.
  ++m_uGeneration;
  if (m_pWnd && m_pWnd->m_hWnd) m_pWnd->KillTimer(KStartTimer);
  StopWriter();
}

void COffLineData::Reset()
{
  // Comes first, so that the writer has ended before the fields below are cleared. The listener is
  // dropped without a final call.
  StopThreads();
  if (m_pHub && m_bRegistered) m_pHub->RemoveViewDataListner(this);
  m_bRegistered = false;
  m_pNotify = nullptr;
  m_Outstanding.clear();
  m_Param = T_OffLineReqParam();
}

CGmtTime COffLineData::GetLastOffLineKLineTime(int iPeriod) const
{
  CAbsOfflineDataManager* store = m_pHub ? m_pHub->GetOfflineDataManager() : nullptr;
  // The range test comes before the cast to the store's enum. A missing store, a period out of
  // range and a failed snapshot all give time 0.
  if (!store || iPeriod < 0 || iPeriod >= (int)CAbsOfflineDataManager::EKTBCount) return CGmtTime(0);
  CGmtTime first, last;
  long count = 0;
  if (!store->GetOfflineKLinesSnapshot(kReferenceMarketId, kReferenceCode,
                                       (CAbsOfflineDataManager::E_KLineTypeBase)iPeriod,
                                       CAbsOfflineDataManager::EOKTOfflineData, first, last, count))
    return CGmtTime(0);
  return last;
}

// ---- sending ----

void COffLineData::OnStartTimer()
{
  // KillTimer does not remove a WM_TIMER that is already queued, so this can run after a stop.
  if (m_bStopped) return;
  if (m_Param.m_iDataType != KTypePrice && m_Param.m_iDataType != KTypeKLine) {
    // Nothing is downloaded for F10 or an unknown type: the phase ends quietly.
    StopThreads();
    return;
  }
  if (!m_pHub || !Manager()) {
    StopThreads();
    return;
  }
  m_iAttendType = m_Param.m_iDataType;
  // Registered before the first request leaves, so that its answer finds a listener.
  m_pHub->AddViewDataListner(this);
  m_bRegistered = true;
  if (m_Param.m_aMerchs.empty()) {
    // Nothing to ask for: the phase is done at once.
    if (m_Param.m_iDataType == KTypeKLine)
      FinishPhaseAfterWrites();
    else {
      StopThreads();
      if (m_pNotify) m_pNotify->OnDownLoadDone(KTypePrice);
    }
    return;
  }
  SendNextBatch();
}

bool COffLineData::SendNextBatch()
{
  const bool prices = m_Param.m_iDataType == KTypePrice;
  const size_t size = prices ? KPriceBatch : KKLineBatch;
  std::vector<CMerch*>& list = m_Param.m_aMerchs;
  // A list exactly as long as the batch size is also the last batch: 120 price entries go out as
  // 50, 50 and 20, and 100 as 50 and 50 with no empty batch after them.
  const bool last = list.size() <= size;
  const size_t taken = last ? list.size() : size;
  std::vector<CMerch*> batch(list.begin(), list.begin() + (std::ptrdiff_t)taken);
  // The batch leaves the list before it is sent, so m_aMerchs holds what has yet to be asked for
  // and an empty list means that the last batch is out.
  list.erase(list.begin(), list.begin() + (std::ptrdiff_t)taken);
  m_Outstanding.clear();
  const bool sent = prices ? SendPriceBatch(batch, last) : SendKLineBatch(batch, last);
  if (!sent) {
    FailPhase();
    return false;
  }
  return true;
}

bool COffLineData::SendPriceBatch(std::vector<CMerch*>& batch, bool last)
{
  CAbsDataManager* manager = Manager();
  CMmiReqRealtimePrice request;
  for (size_t i = 0; i < batch.size(); ++i) {
    CMerch* merch = batch[i];
    // The first merchandise goes into the request's own fields and the others into m_aMerchMore;
    // the batch must therefore not be empty.
    if (i == 0) {
      request.m_iMarketId = merch->m_iMarketId;
      request.m_StrCode = merch->m_StrCode;
    } else
      request.m_aMerchMore.Add(CMerchKey(merch->m_iMarketId, merch->m_StrCode));
    if (!IsFuturesLikeReportType(GetReportTypeOfMerch(merch))) {
      // The finance file comes with the quote; whether it went out does not hold the download up.
      CMmiReqPublicFile file;
      file.m_iMarketId = merch->m_iMarketId;
      file.m_StrCode = merch->m_StrCode;
      file.m_eFileType = EPFTFinance;
      // The serials of the file requests are not kept, so the phase does not wait for them. A
      // batch of 50 can make 51 calls: 50 files and one price request.
      CArray<CMmiReqNode*> ignored;
      manager->RequestData(&file, ignored, CAbsDataManager::ERMRoute, -1);
    }
  }
  CArray<CMmiReqNode*> nodes;
  const int result = manager->RequestData(&request, nodes, CAbsDataManager::ERMRoute, -1);
  // One node is expected for the whole batch; its serial alone stands for all the merchandise in
  // it.
  if (result < 0 || nodes.GetSize() != 1 || !nodes[0]) return false;
  m_Outstanding.insert((int)nodes[0]->m_lSerial);
  if (last && m_pNotify) m_pNotify->OnRequestsSent(KTypePrice);
  return true;
}

bool COffLineData::SendKLineBatch(std::vector<CMerch*>& batch, bool last)
{
  CAbsDataManager* manager = Manager();
  // Unlike prices, each merchandise gets its own request, so a full batch leaves three serials
  // outstanding.
  for (CMerch* merch : batch) {
    CMmiReqMerchKLine request;
    request.m_iMarketId = merch->m_iMarketId;
    request.m_StrCode = merch->m_StrCode;
    request.m_eKLineTypeBase = (E_KLineTypeBase)m_Param.m_iPeriod;
    request.m_eReqType = ERTTimeRange;
    request.m_TimeStart = m_Param.m_TimeBegin;
    request.m_TimeEnd = m_Param.m_TimeEnd;
    CArray<CMmiReqNode*> nodes;
    const int result = manager->RequestData(&request, nodes, CAbsDataManager::ERMRoute, -1);
    // Earlier requests of this batch may be out already; FailPhase clears their serials, and their
    // answers are then ignored.
    if (result < 0 || nodes.GetSize() != 1 || !nodes[0]) return false;
    m_Outstanding.insert((int)nodes[0]->m_lSerial);
  }
  if (last && m_pNotify) m_pNotify->OnRequestsSent(KTypeKLine);
  return true;
}

// A request the market-data manager refused ends the phase with an error: without it the answers of the
// requests sent before would end the last batch as done, with merchandise never asked for (a failure reported as
// success).
void COffLineData::FailPhase()
{
  // Stops before telling the listener, so that it finds the phase ended.
  StopThreads();
  m_Outstanding.clear();
  if (m_pNotify) {
    // A local copy, because the listener takes a reference it may change.
    CString text(kRequestFailedText);
    m_pNotify->OnDownLoadError(text);
  }
}

// ---- answers (UI thread, from the hub) ----

void COffLineData::OnRealtimePriceAnswer(int serial, int, const CArray<CMerch*, CMerch*>& merchs)
{
  if (m_bStopped || m_Param.m_iDataType != KTypePrice) return;
  auto it = m_Outstanding.find(serial);
  if (it == m_Outstanding.end()) return;
  // Once erased, a second answer with the same serial is ignored.
  m_Outstanding.erase(it);
  if (m_pNotify)
    for (int i = 0; i < merchs.GetSize(); ++i)
      if (merchs[i]) m_pNotify->OnMerchDone(merchs[i], KTypePrice);
  if (m_bStopped) return;  // the listener may have stopped the download
  // A price batch has a single request, so this answer completes it and the next batch can go.
  if (!m_Param.m_aMerchs.empty()) {
    SendNextBatch();
    return;
  }
  // The phase is closed before the call below, so a listener that starts the next phase from
  // OnDownLoadDone does not have it stopped on return.
  StopThreads();
  if (m_pNotify) m_pNotify->OnDownLoadDone(KTypePrice);
}

void COffLineData::OnMerchKLineAnswer(int serial, int, const CMmiRespMerchKLine* answer)
{
  if (m_bStopped || m_Param.m_iDataType != KTypeKLine || !answer) return;
  auto it = m_Outstanding.find(serial);
  if (it == m_Outstanding.end()) return;
  m_Outstanding.erase(it);
  // The item takes its own copy of the K-lines, since the writer uses them after this call has
  // returned.
  auto item = std::make_unique<T_WriteItem>();
  item->m_uGeneration = m_uGeneration;
  const CMerchKLineNode& node = answer->m_MerchKLineNode;
  item->m_Data.m_iSerial = serial;
  item->m_Data.m_iMarketId = node.m_iMarketId;
  item->m_Data.m_StrCode = node.m_StrCode;
  item->m_Data.m_iPeriod = (int)node.m_eKLineTypeBase;
  item->m_Data.m_aKLines.SetSize(0, node.m_aKLines.GetSize());
  for (INT_PTR i = 0; i < node.m_aKLines.GetSize(); ++i) item->m_Data.m_aKLines.Add(node.m_aKLines[i]);
  // Looked up here because the model is used on the UI thread. An item with a null merchandise is
  // still written, but OnMerchWritten reports nothing for it.
  if (m_pHub) m_pHub->m_MerchManager.FindMerch(node.m_StrCode, node.m_iMarketId, item->m_pMerch);
  {
    std::lock_guard<std::mutex> lock(m_WriterLock);
    m_WriterQueue.push_back(std::move(item));
  }
  m_WriterWake.notify_one();
  // A batch is complete once every one of its requests has been answered; only then does the next one go.
  if (!m_Outstanding.empty()) return;
  if (!m_Param.m_aMerchs.empty())
    SendNextBatch();
  else
    FinishPhaseAfterWrites();
}

void COffLineData::FinishPhaseAfterWrites()
{
  // The end marker takes its place in the same queue as the data. With answers A, B and C waiting,
  // the writer handles all three before it reaches the marker, so the end cannot overtake a write.
  auto end = std::make_unique<T_WriteItem>();
  end->m_bEnd = true;
  end->m_uGeneration = m_uGeneration;
  {
    std::lock_guard<std::mutex> lock(m_WriterLock);
    m_WriterQueue.push_back(std::move(end));
  }
  m_WriterWake.notify_one();
}

void COffLineData::OnMerchWritten(unsigned generation, CMerch* merch)
{
  // For example, a post from generation 6 that arrives when the phase is 8 is dropped.
  if (generation != m_uGeneration || m_bStopped) return;
  if (merch && m_pNotify) m_pNotify->OnMerchDone(merch, KTypeKLine);
}

void COffLineData::OnWritesEnded(unsigned generation)
{
  if (generation != m_uGeneration || m_bStopped) return;
  // This also ends the writer, which keeps waiting for items after it has passed the marker.
  StopThreads();
  if (m_pNotify) m_pNotify->OnDownLoadDone(KTypeKLine);
}

// ---- the writer ----

void COffLineData::StartWriter()
{
  // The old thread must be gone before the stop flag is cleared, or it could miss the flag and go
  // on beside the new one.
  StopWriter();
  {
    std::lock_guard<std::mutex> lock(m_WriterLock);
    m_bWriterStop = false;
    m_WriterQueue.clear();
  }
  // Set before Start, so that the new thread reads it without a lock.
  m_hWriterTarget = GetTimerWnd();
  m_Writer.Start([this] { return RunWriter(); });
}

void COffLineData::StopWriter()
{
  {
    // The flag changes under the lock, so the writer cannot test it, find it false and then sleep
    // through the wake-up.
    std::lock_guard<std::mutex> lock(m_WriterLock);
    m_bWriterStop = true;
    m_WriterQueue.clear();
  }
  m_WriterWake.notify_all();
  // Waits for a write in progress, so the caller can be held up for as long as one file rewrite
  // takes. Price phases come here too, with no thread started.
  m_Writer.Join();
}

unsigned COffLineData::RunWriter()
{
  CAbsOfflineDataManager* store = m_pHub ? m_pHub->GetOfflineDataManager() : nullptr;
  const HWND target = m_hWriterTarget;
  for (;;) {
    std::unique_ptr<T_WriteItem> item;
    {
      std::unique_lock<std::mutex> lock(m_WriterLock);
      // The condition is tested before sleeping and after each wake, which covers an item queued
      // before the wait began and a wake without cause.
      m_WriterWake.wait(lock, [this] { return m_bWriterStop || !m_WriterQueue.empty(); });
      // Stop is tested before the queue, so it wins over items still waiting.
      if (m_bWriterStop) return 0;
      // The item is moved out and the lock released before the slow write, so the UI thread can go
      // on queueing answers.
      item = std::move(m_WriterQueue.front());
      m_WriterQueue.pop_front();
    }
    if (item->m_bEnd) {
      ::PostMessage(target, kOffLineWritesEnded, (WPARAM)item->m_uGeneration, 0);
      continue;
    }
    // Results are posted, not sent: during a stop the UI thread sits in Join, and a sent message
    // would leave both threads waiting for each other. The post carries the item's own generation,
    // so the writer need not read m_uGeneration, which belongs to the UI thread.
    const T_OffLineRespKLineData& data = item->m_Data;
    if (store && data.m_iPeriod >= 0 && data.m_iPeriod < (int)CAbsOfflineDataManager::EKTBCount)
      store->WriteOfflineKLines(data.m_iMarketId, data.m_StrCode, (CAbsOfflineDataManager::E_KLineTypeBase)data.m_iPeriod,
                                CAbsOfflineDataManager::EOKTOfflineData, data.m_aKLines);
    ::PostMessage(target, kOffLineMerchWritten, (WPARAM)item->m_uGeneration, (LPARAM)item->m_pMerch);
  }
}
