#pragma once
// CDlgDownLoad: "盘后数据下载" (dialog 520). After the close the user downloads, for a list of merchandise,
// today's quotes ("下载当日行情数据") and then the K-lines of one period between two dates into the offline
// store, with a progress bar that names each merchandise as it is done. It owns one COffLineData and is its
// listener; the listener calls post message 0x53A to the dialog, whose handler updates the controls.
//
// A download that reports nothing for 60 seconds (counted from the start of each phase and from every
// report) is stopped with a warning. Opened by the frame's 46002 with close-when-done 0; the screener opens
// it with close-when-done 1 and the merchandise to screen, and it closes itself when the download is done.
//
// UI thread; the driver's notices arrive through posted messages.

#include <vector>

#include "controls/DialogEx.h"
#include "controls/TextProgressCtrl.h"
#include "platform/core/String.h"
#include "platform/gui/Button.h"
#include "platform/gui/DateTimeCtrl.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Static.h"
#include "ui/OffLineData.h"

class CMerch;
class CViewData;

// Message of the download's progress: WPARAM a heap CString* the handler frees, LPARAM the event.
#define UM_OffLineDownLoadProgress 0x53A

class CDlgDownLoad : public CDialogEx, public COffLineDataNotify
{
public:
  enum
  {
    IDD = 520,
    IDC_ALL_MERCHS = 1342,
    IDC_TODAY_QUOTES = 1343,
    IDC_PERIOD_DAY = 1344,
    IDC_PERIOD_5MIN = 1345,
    IDC_PERIOD_1MIN = 1346,
    IDC_PERIOD_F10 = 1347,
    IDC_BEGIN_DATE = 1348,
    IDC_PROGRESS = 1349,
    IDC_END_DATE = 1350,
    IDC_PERIOD_MONTH = 1351,
    IDC_ADD = 1104,
    IDC_REMOVE = 1130,
    IDC_ALL_LIST = 1150,
    IDC_CHOSEN_LIST = 1151,
    IDC_NO_DATA_HINT = 1159,
    IDC_START = 1312,
    IDC_OVERWRITE_NOTE = 1509,
  };
  enum
  {
    KWatchTimer = 1,
    KWatchPeriodMs = 1000,
    KStallMs = 60000,
  };
  // Events of 0x53A.
  enum
  {
    KEventError = -1,
    KEventMerchDone = 0,
    KEventPricesDone = 1,
    KEventDone = 2,
  };

  CDlgDownLoad(int iCloseWhenDone = 0, CWnd* pParent = nullptr);
  ~CDlgDownLoad() override;

  // The merchandise to download, before the dialog opens.
  void SetMerchs(const std::vector<CMerch*>& merchs);
  // Another hub than the document's (before the dialog opens); the driver is made again for it.
  void SetHub(CViewData* pHub);
  COffLineData* GetDriver() const { return m_pDriver; }

  // COffLineDataNotify: each only posts 0x53A.
  void OnRequestsSent(int iType) override;
  void OnMerchDone(CMerch* pMerch, int iType) override;
  void OnDownLoadDone(int iType) override;
  void OnDownLoadError(CString& StrError) override;

  // State and controls, for tests.
  BOOL IsDownloading() const { return m_bDownloading; }
  BOOL IsPricePhasePending() const { return m_bPricePhasePending; }
  const std::vector<CMerch*>& GetChosenMerchs() const { return m_aChosenMerchs; }
  CTextProgressCtrl& GetProgress() { return m_Progress; }
  CListCtrl& GetChosenList() { return m_ChosenList; }
  CDateTimeCtrl& GetBeginDate() { return m_BeginDate; }
  CDateTimeCtrl& GetEndDate() { return m_EndDate; }
  CButton& GetStartButton() { return m_Start; }
  CButton& GetPeriodButton(int iPeriod);
  CButton& GetTodayQuotesCheck() { return m_TodayQuotes; }
  CStatic& GetNoDataHint() { return m_NoDataHint; }
  // The progress text shown over the bar.
  CString GetProgressText() const;

  void OnAdd();
  void OnRemove();
  void OnStartOrCancel();
  void OnPeriod(UINT nId);

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR nIDEvent) override;

  // Frees a 0x53A text whose window was gone.
  static void DeleteDroppedProgress(UINT msg, WPARAM wParam, LPARAM lParam);

protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
  void OnProgress(CString* text, int event);
  void PostProgress(const CString& text, int event);
  void SetupList(CListCtrl& list);
  void FillList(CListCtrl& list, const std::vector<CMerch*>& merchs);
  void ShowBeginDateFor(int iPeriod);
  void ReadChosenMerchs();
  bool CheckBeforeStart();
  T_OffLineReqParam ReadParam(int iType) const;
  int ReadPeriod() const;
  void StopDownLoad();
  void ResetState();
  void ResetProgress();
  void EnableControls(BOOL bEnable);
  void StartWatch();
  void Warn(const CString& text);
  static CString Text(int line, int index, const wchar_t* defaultText);

  int m_iCloseWhenDone;
  BOOL m_bDownloading = FALSE;
  BOOL m_bPricePhasePending = TRUE;
  std::vector<CMerch*> m_aAllMerchs;
  std::vector<CMerch*> m_aChosenMerchs;
  CViewData* m_pHub = nullptr;
  COffLineData* m_pDriver = nullptr;
  DWORD m_dwLastProgressTick = 0;
  bool m_bWatching = false;  // the stall watch runs (from the last merchandise reported)
  BOOL m_bDownloadAll = FALSE;
  BOOL m_bTodayQuotes = TRUE;

  CTextProgressCtrl m_Progress;
  CListCtrl m_ChosenList;
  CDateTimeCtrl m_EndDate;
  CDateTimeCtrl m_BeginDate;
  CListCtrl m_AllList;
  CButton m_Periods[5];  // day, month, 5 minutes, 1 minute, F10
  CButton m_TodayQuotes;
  CButton m_AllMerchs;
  CButton m_Add;
  CButton m_Remove;
  CButton m_Start;
  CButton m_Exit;
  CStatic m_NoDataHint;
  CStatic m_OverwriteNote;
  CStatic m_RangeDash;
};

// CDlgOffLineDataTypeChoose: "脱机数据下载" (dialog 444), the screener's question how to treat the offline data
// before a run: 0 full download, 1 incremental download, 2 none. UI thread.
class CDlgOffLineDataTypeChoose : public CDialogEx
{
public:
  enum
  {
    IDD = 444,
    IDC_FULL = 1260,
    IDC_INCREMENTAL = 1261,
    IDC_NONE = 1262,
    IDC_PROMPT = 1509,
  };
  explicit CDlgOffLineDataTypeChoose(CWnd* pParent = nullptr);

  int GetDownLoadType() const { return m_iChoice; }
  CButton& GetChoiceButton(int iChoice) { return m_Choices[iChoice]; }

  BOOL OnInitDialog() override;
  void OnOK() override;

private:
  int m_iChoice = 0;
  CStatic m_Prompt;
  CButton m_Choices[3];
  CButton m_Ok;
  CButton m_Cancel;
};
