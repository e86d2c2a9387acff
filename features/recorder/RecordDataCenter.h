#pragma once
// CRecordDataCenter: the data recorder. When the data folder holds "sqlconfig.xml" the main frame makes one and
// starts it; it then copies the K-lines of the configured instruments and periods (with three moving averages),
// their latest quote and every new tick into the configured database.
//
// Its life: Start reads the configuration, finds the instruments in the hub (duplicates dropped, unknown codes
// skipped), builds the K-line requests, starts the writer (which opens the connection off the UI thread) and
// attends the instruments in the hub (the feature attend list, so memory trimming keeps their caches, and the
// extra attend list with the price and tick bits, so their pushes come). Once the writer reports the open
// connection the loading begins: the price and tick requests, then one K-line request in flight at a time;
// the next leaves when the writer has written the answer, or when CheckRequestTimeout finds it 120 s old. A
// refused request is logged and skipped. After the last answer is written the initial load is done: from
// then on every tick batch hands the latest 1-minute bars over, and a 60-s timer records the latest bar of
// every instrument and period. Stop undoes all of it.
//
// Threads: everything here runs on the UI thread; the writer reports by messages posted to the recorder's
// hidden window.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/recorder/RecordConfig.h"
#include "features/recorder/RecordLog.h"
#include "features/recorder/RecordWriter.h"
#include "hub/ViewDataListner.h"
#include "model/MerchKey.h"
#include "model/MmiCommQuote.h"
#include "model/MsTime.h"
#include "platform/gui/Messages.h"

class CAbsDataManager;
class CMerch;
class CViewData;
class CRecordDataWnd;

// The widest request of one base type, before it is made per instrument.
struct T_RecordTemplate
{
  E_KLineTypeBase m_eBase = EKTBCount;
  CGmtTime m_TimeRequest;  // -1 the last 10000 bars; 0 the last bars the MAs need; else from that time
  int m_iMultiple = 1;
};

struct T_RecordRequests
{
  std::vector<T_RecordTemplate> m_aTemplates;     // in base-type order
  std::map<int, int> m_mapNeeded;                 // base type -> bars the writers need of it
  // Per instrument, in the order of the instrument list: its K-line requests still to send.
  std::vector<std::pair<CMerchKey, std::deque<CMmiReqMerchKLine>>> m_aQueues;
};

// Makes the requests of the periods (their kinds, base types and multiples set on the way) for the instruments
// at the server time; maParams are the three MA bar counts. False when no period gives a request.
bool BuildRecordRequests(std::vector<T_RecordPeriod>& periods, const int maParams[3],
                         const std::vector<CMerchKey>& merchs, CGmtTime serverTime, T_RecordRequests& out,
                         CRecordLog* log = nullptr);

class CRecordDataCenter : public CViewDataListner
{
public:
  static constexpr uint64_t kRequestTimeoutMs = 120000;
  // The longest wait for the first price answer (it brings the server's time) before the K-lines are asked.
  static constexpr uint64_t kPriceWaitMs = 5000;
  static constexpr UINT kTimedRecordMs = 60000;
  // The main window's timer that drives CheckRequestTimeout.
  static constexpr UINT_PTR kRequestTimerId = 1000;
  // The recorder's own window's timer of the timed record.
  static constexpr UINT_PTR kTimedRecordTimerId = 1;

  // mainWnd carries timer 1000 while the recorder runs; configPath is "sqlconfig.xml" of the working folder.
  CRecordDataCenter(CViewData* hub, HWND mainWnd, const char* configPath = "sqlconfig.xml");
  ~CRecordDataCenter() override;
  CRecordDataCenter(const CRecordDataCenter&) = delete;
  CRecordDataCenter& operator=(const CRecordDataCenter&) = delete;

  bool Start();
  bool Stop();
  bool IsRunning() const { return m_bRunning; }

  // The application's name: the caption of the warning boxes.
  void SetAppName(const CString& name) { m_StrAppName = name; }
  // The manager the K-line requests go to; null: the hub's.
  void SetDataManager(CAbsDataManager* manager) { m_pManager = manager; }
  // Seconds the writer waits for the server at a connection.
  void SetLoginTimeout(int seconds) { m_iLoginTimeout = seconds; }
  // Where the user is told that recording paused on a lost connection (resumed false) and that it goes on
  // (the main frame's status bar); without one the log alone says so.
  void SetConnectionNoticeHandler(std::function<void(const CString& text, bool resumed)> handler)
  {
    m_NoticeHandler = std::move(handler);
  }

  // The main frame's timer 1000.
  void CheckRequestTimeout();
  // Sends the next request when the previous one is done with (see above).
  void RequestNext();
  // The 60-s record: the cached bars of every instrument, queued as one job.
  void RecordLatestBars();

  void OnRealtimePriceUpdate(const CRealtimePrice* price, int serial, int commId) override;
  void OnMerchKLineAnswer(int serial, int commId, const CMmiRespMerchKLine* answer) override;
  void OnRealtimeTickPush(const CMmiPushTick* answer, int commId) override;

  // What the tests look at.
  HWND GetWindow() const;
  const CRecordLog& GetLog() const { return m_Log; }
  CRecordWriter& GetWriter() { return m_Writer; }
  const std::vector<CMerch*>& GetMerchs() const { return m_aMerchs; }
  const T_RecordRequests& GetRequests() const { return m_Requests; }
  bool IsConnectionOpen() const { return m_bOpened; }
  bool IsInitialLoaded() const { return m_bInitialLoaded; }
  bool IsLoadingEnded() const { return m_bLoadingEnded; }
  bool IsRequestOutstanding() const { return m_bSent; }
  bool IsWaitingForPrice() const { return m_bWaitingPrice; }
  long GetOutstandingSerial() const { return m_lOutstanding; }
  int GetWarningsNotShown() const { return m_iWarningsNotShown; }
  // The status-line texts of a lost connection and of the recording going on after it.
  static const wchar_t* const kPausedText;
  static const wchar_t* const kResumedText;

private:
  friend class CRecordDataWnd;

  bool ReadConfig();
  void AttendMerchs(bool attend);
  void Register(bool on);
  CAbsDataManager* Manager() const;
  bool TakeNextRequest(CMmiReqMerchKLine& out);
  void EndLoading();
  void EndPriceWait();
  void SetInitialLoaded();
  bool IsRecorded(const CMerch* merch) const;
  CMerch* FindRecorded(int marketId, const CString& code) const;
  void HandOverMinuteBars(CMerch* merch);

  // Writer messages.
  void OnOpened(bool opened, const CString& error);
  void OnKLinesWritten(long serial, bool loading, bool incomplete);
  void ShowWarning(const CString& text);
  // The connection went (resumed false) or the first rows after it were written: told once each through the
  // notice handler and in the log.
  void OnConnectionChanged(bool resumed, const CString& error);

  CViewData* m_pHub;
  HWND m_hMainWnd;
  std::string m_StrConfigPath;
  CAbsDataManager* m_pManager = nullptr;
  CString m_StrAppName;
  int m_iLoginTimeout = CDataBase::kDefaultLoginTimeout;
  std::function<void(const CString& text, bool resumed)> m_NoticeHandler;

  CRecordLog m_Log;
  CRecordWriter m_Writer{m_Log};
  std::unique_ptr<CRecordDataWnd> m_pWnd;

  T_RecordConfig m_Config;
  std::vector<CMerch*> m_aMerchs;
  T_RecordRequests m_Requests;
  size_t m_iQueueCursor = 0;

  bool m_bRegistered = false;
  bool m_bRunning = false;
  bool m_bAttended = false;
  bool m_bOpened = false;
  bool m_bFirstRequest = true;
  bool m_bWaitingPrice = false;
  uint64_t m_uPriceSentTime = 0;
  bool m_bReady = false;
  bool m_bSent = false;
  long m_lOutstanding = -100;
  uint64_t m_uSendTime = 0;
  bool m_bLoadingEnded = false;
  int m_iAnswersInWriter = 0;
  int m_iIncompleteAnswers = 0;  // answers of the loading some of whose rows the server refused
  bool m_bInitialLoaded = false;
  // The newest tick of each instrument queued since the start: a tick not newer is one of this run's again.
  std::map<const CMerch*, CMsTime> m_mapNewestTick;
  bool m_bBoxOpen = false;
  int m_iWarningsNotShown = 0;
};
