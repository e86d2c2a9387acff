#pragma once
// CDlgAlarm "条件预警": the modeless window that lists the alarm centre's hits (instrument and arbitrage)
// and the lines the main-force monitor hands it, with the centre's two switches ("开启预警", "不再提示"),
// the settings dialog ("设置") and "清空". The main frame creates it hidden at start-up, so it collects hits
// from the start, keeps it for its whole life and toggles it with 46024 and the status bar's alarm pane.
// Closing it only hides it.
//
// Every row keeps what it shows: its kind and the instrument or a copy of the model, never a pointer into
// the arbitrage manager's list; a double click opens what the row's kind says, whatever its name reads.
// Hit times are the hub's server time on the market's scale (UTC + 8); monitor lines their trade time on
// the same scale.
//
// Runs on the UI thread; the centre calls it synchronously from the hub's answer pump.

#include <functional>
#include <vector>

#include "common/UiNotifyCenter.h"
#include "controls/DialogEx.h"
#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlSys.h"
#include "features/alarms/AlarmNotify.h"
#include "features/alarms/Arbitrage.h"
#include "model/GmtTime.h"
#include "platform/gui/Button.h"
#include "platform/gui/Font.h"
#include "platform/gui/Static.h"

class CAlarmCenter;
class CMerch;
class CViewData;

// What the window needs of the main frame; each may be empty.
struct T_AlarmWindowHost
{
  // Makes the merchandise the active view's.
  std::function<void(CMerch*)> ShowMerchInActiveView;
  // Shows the model in the arbitrage view the active view's kind calls for.
  std::function<void(const T_Arbitrage&)> SwitchArbitrageView;
  // Runs the settings dialog on the centre (tests answer it).
  std::function<void(CAlarmCenter*)> RunSettingDialog;
  // The main window, shown and raised by PopUp.
  std::function<CWnd*()> GetMainWnd;
};

class CDlgAlarm : public CDialogEx, public CAlarmNotify, public IUiNotifyMsg
{
public:
  enum
  {
    IDD = 320,
    IDC_SETTING = 1093,
    IDC_ALARM_ON = 1227,
    IDC_NO_PROMPT = 1307,
    IDC_CLEAR = 1129,
    IDC_EMPTY = 1158,
    IDC_ALARM_VERT = 10203,
    IDC_ALARM_GRID = 663217,
  };
  static constexpr int KColumns = 5;
  // The hits kept: an alarm fires at every price while its condition holds, so on a live market the list
  // keeps the newest rows and lets the oldest go rather than grow for as long as the program runs.
  static constexpr int KMaxRows = 1000;
  static constexpr int KBottomStrip = 25;
  static constexpr COLORREF KStaticTextColor = 0x0000FF;

  // What a row shows.
  enum E_RowKind
  {
    ERKMerch = 0,
    ERKArbitrage = 1,
    ERKMonitor = 2,
  };
  struct T_AlarmRow
  {
    E_RowKind m_eKind = ERKMerch;
    CMerch* m_pMerch = nullptr;  // merchandise and monitor rows
    T_Arbitrage m_Arbitrage;     // arbitrage rows: a copy of the model
  };

  // hub and centre: null takes those of the application's document.
  CDlgAlarm(CWnd* pParent, T_AlarmWindowHost host, CViewData* pViewData = nullptr, CAlarmCenter* pCenter = nullptr);
  ~CDlgAlarm() override;

  // The check boxes from the centre's switches.
  void SyncSwitches();
  // Brings the main window and this one to the front when the pop-up prompt applies.
  void PopUp();
  void GetAlarmTimeText(CString& out) const;
  // A line of the main-force monitor; time, price and value may be null.
  void AddMonitorRow(CMerch* pMerch, const CGmtTime* pTime, const float* pPrice, const float* pValue, const CString& text);

  // ---- CAlarmNotify ----
  void OnAlarmChanged(void* object, int type) override;
  void OnMerchAlarm(CMerch* merch, const CString& text) override;
  void OnArbitrageAlarm(const T_Arbitrage* arbitrage, const CString& text) override;
  bool OnLanguageChanged() override;

  // The double click on a grid row (header and rows beyond the last do nothing).
  void OnRowDblClick(int iRow);
  void OnSetting();
  void OnClear();

  CGridCtrlSys& GetGrid() { return m_Grid; }
  CButton& GetAlarmOnCheck() { return m_CheckAlarmOn; }
  CButton& GetNoPromptCheck() { return m_CheckNoPrompt; }
  CButton& GetSettingButton() { return m_BtnSetting; }
  CButton& GetClearButton() { return m_BtnClear; }
  const std::vector<T_AlarmRow>& GetRows() const { return m_aRows; }

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override {}
  void OnCancel() override;
  void OnClose() override;
  void OnSize(UINT nType, int cx, int cy) override;
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;

private:
  void BuildGrid();
  void SetHeaderTexts();
  // The grid over the client area less the buttons' strip; bAutoSize fits the columns and rows to every row.
  void LayoutGrid(bool bAutoSize);
  // Appends a row with every cell centred; its index, or -1 without a working grid.
  int AppendRow(const T_AlarmRow& row);
  // Redraws at once; iNewRow names a row just added, whose figures may widen their columns.
  void RedrawNow(int iNewRow = 0);
  void WidenFigureColumns(int iRow);
  // signFlags: which signs stay shown (GridCellSymbol.h); a price's sign only colours it.
  void MakeSignCell(int iRow, int iCol, UINT signFlags = 0);
  void DeleteRowsWhere(const std::function<bool(const T_AlarmRow&)>& match);

  T_AlarmWindowHost m_Host;
  CViewData* m_pViewData = nullptr;     // not owned
  CAlarmCenter* m_pAlarmCenter = nullptr;  // not owned
  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert;
  CFont m_GridFont;  // system font 1
  CBrush m_FaceBrush;  // the check boxes' and statics' background
  CButton m_BtnSetting;
  CButton m_CheckAlarmOn;
  CButton m_CheckNoPrompt;
  CButton m_BtnClear;
  CStatic m_StaticEmpty;
  int m_iAlarmOn = 0;
  int m_iNoPrompt = 0;
  std::vector<T_AlarmRow> m_aRows;  // grid rows 1.. in order
};
