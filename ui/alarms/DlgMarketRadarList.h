#pragma once
// CDlgMarketRadarList "市场雷达": the modeless window that lists the market radar's hits, newest on top, and
// runs or closes the radar, opens a hit's merchandise (double click, Enter, 分析), adds the listed
// merchandise to a user block or saves the list as text (保存), and edits the radar's settings (设置).
// One per process: the main frame makes it on the first 46021 and keeps the object for the next opening;
// closing the window destroys it.
//
// Threads: the radar calls OnRadarResults and OnRadarDropped on its calculation thread (OnRadarDropped also
// on the UI thread during a purge) under its listener lock; they touch only the pending hits and the
// dropped map under the window lock and post 1367. The UI thread refreshes from a copy of the pending hits
// (timer 102, 200 ms after 1367, so a burst of hits gives one refresh), purges (timer 100, every minute)
// and removes hits dropped more than 60 seconds ago (timer 101, every 30 seconds; read on the wall clock).
// It never calls into the radar while holding the window lock.
//
// Hit times are shown on the market's scale (UTC + 8), whatever the machine's zone.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

#include "common/UiNotifyCenter.h"
#include "controls/DialogEx.h"
#include "features/alarms/MarketRadarCalc.h"
#include "features/blocks/BlockConfig.h"
#include "model/GmtTime.h"
#include "platform/gui/Button.h"
#include "platform/gui/ListCtrl.h"

struct T_Block;
struct T_BlockDesc;

// What the window needs of the main frame and the dialogs it runs; each may be empty (tests answer them).
struct T_RadarWindowHost
{
  // Makes the merchandise the active view's (CMainFrame::ChangeViewMerch).
  std::function<void(CMerch*)> ShowMerchInActiveView;
  // Shows a block in a quote report (CMainFrame::ShowBlockInReport).
  std::function<void(const T_BlockDesc&)> ShowBlockInReport;
  // Lets the user choose a user block; false on cancel (CDlgAddToBlock::ChooseBlock).
  std::function<bool(T_Block&)> ChooseBlock;
  // Runs the settings dialog on a copy of the radar's settings; true when the user confirmed.
  std::function<bool(T_MarketRadarParameter&, CWnd*)> RunSettingDialog;
};

class CDlgMarketRadarList : public CDialogEx,
                            public CMarketRadarListener,
                            public CBlockConfigListener,
                            public IUiNotifyMsg
{
public:
  enum
  {
    IDD = 530,
    IDC_LIST = 1048,
    IDC_TOGGLE = 1129,
    IDC_SAVE = 1016,
    IDC_ANALYSE = 1017,
    IDC_SETTING = 1018,
    // The two commands of 保存's menu.
    ID_SAVE_TO_BLOCK = 1,
    ID_SAVE_AS_TEXT = 2,
  };
  static constexpr UINT KMsgNewData = 1367;
  static constexpr UINT KMsgQuery = 1368;
  static constexpr UINT_PTR KTimerPurge = 100;
  static constexpr UINT_PTR KTimerDropped = 101;
  static constexpr UINT_PTR KTimerRefresh = 102;
  static constexpr UINT KPurgeMs = 60000;
  static constexpr UINT KDroppedMs = 30000;
  static constexpr UINT KRefreshMs = 200;
  static constexpr int KDroppedHoldSeconds = 60;
  static constexpr int KColumns = 5;

  // radar: null takes the process's radar.
  CDlgMarketRadarList(CWnd* pParent, T_RadarWindowHost host, CMarketRadarCalc* radar = nullptr);
  ~CDlgMarketRadarList() override;

  // The frame's 46021: makes the window when it does not exist and shows it; while the program is not the
  // active application it is shown without activation (the main window restored first when minimised) and
  // the main window asks for attention.
  static void ShowMarketRadarList(CWnd* pMainWnd, const T_RadarWindowHost& host);
  // The process's window object, or null before the first ShowMarketRadarList.
  static CDlgMarketRadarList* GetInstance();
  // Destroys the process's window object (program end and tests).
  static void DeleteInstance();

  // The texts of a displayed row's cells (row 0 the newest hit).
  CString GetCellText(int row, int column) const;
  // The colour a cell's text is drawn in.
  COLORREF GetCellColor(int row, int column) const;
  // The displayed hit of a row (row 0 the newest), or null.
  const T_MarketRadarResult* GetRowResult(int row) const;
  int GetRowCount() const { return (int)m_aDisplayed.GetSize(); }
  int GetRefreshCountForTest() const { return m_iRefreshCount; }

  // The buttons' and the list's actions.
  void OnToggleRadar();
  void OpenRow(int row);
  void OpenSelected();
  void OnSave();
  void OnSettings();
  void UpdateRunState();
  // Writes the displayed rows as text: each cell followed by a tab, rows ended by CR LF, in the system's
  // ANSI code page. False when the file cannot be written.
  bool WriteListText(const CString& path) const;
  // 将结果另存为文本 after the file dialog: a name without extension gets ".txt"; after writing, Yes opens a
  // ".txt" file with the desktop's text program and any other name its folder.
  void SaveListAsText(CString path);
  void AddResultsToBlock();

  // ---- CMarketRadarListener (radar's threads) ----
  void OnRadarResults(const std::map<CMerch*, T_MarketRadarResult>& results, int kind) override;
  void OnRadarDropped(CMerch* merch, int kind) override;
  // ---- CBlockConfigListener ----
  void OnBlockChanged(int blockId, int changeKind) override;
  void OnBlockConfigReload(int) override {}
  // ---- IUiNotifyMsg ----
  bool OnLanguageChanged() override;

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnDestroy() override;
  void OnOK() override;
  void OnCancel() override;

  CListCtrl& GetList() { return m_List; }
  CButton& GetToggleButton() { return m_BtnToggle; }

private:
  void RefreshList();
  void RemoveOldDropped();
  void SetColumnTexts();
  void RelayoutControls();
  void OnGetDispInfo(NMLVDISPINFO* pInfo);
  LRESULT OnCustomDraw(NMLVCUSTOMDRAW* pDraw);
  int GetSelectedRow() const;

  T_RadarWindowHost m_Host;
  CMarketRadarCalc* m_pRadar = nullptr;  // not owned
  std::map<CMerch*, CGmtTime> m_mapDropped;
  CString m_StrBaseCaption;
  CArray<T_MarketRadarResult> m_aDisplayed;  // oldest first
  CArray<T_MarketRadarResult> m_aPending;    // oldest first
  mutable std::mutex m_lock;                 // the pending hits and the dropped map
  std::atomic<bool> m_bNewDataPosted{false};
  std::atomic<HWND> m_hPostTarget{nullptr};  // the window while it exists, for the radar's threads
  bool m_bLayoutKnown = false;
  CRect m_RectClient, m_RectList, m_RectToggle, m_RectSave, m_RectAnalyse, m_RectSetting;
  CListCtrl m_List;
  CButton m_BtnToggle;
  CButton m_BtnSave;
  CButton m_BtnAnalyse;
  CButton m_BtnSetting;
  int m_iRefreshCount = 0;
};
