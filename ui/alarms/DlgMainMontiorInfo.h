#pragma once
// CDlgMainMontiorInfo: the main-force monitor (dialog 744) that fills the main-force monitoring host
// CIoViewMainMonitoring. The user picks a market or block, a direction, whether the volume or the amount is
// compared, greater or less, and a value; "执行监控" asks the quote server for the latest main-force trades of
// every monitored merchandise (1008), registers for pushed trades (1018, kind 2) once the list is built, keeps
// the matching trades in a small ordered store and lists them, newest on top: time, code, name, price,
// change, change percentage, volume or amount, direction. A pushed match can beep.
//
// The store holds at most 99 trades: at 100 the oldest goes. A pushed trade takes its place among the rows by
// time (newest on top) and the grid is cut back to 100 rows (header included) from the bottom, the oldest.
// The settings go into the host's page element escaped, each value followed by a blank.
//
// Runs on the UI thread.

#include <memory>
#include <set>
#include <vector>

#include "controls/FaceInterface.h"
#include "controls/FloatEdit.h"
#include "controls/XScrollBar.h"
#include "controls/custom/CheckBtn.h"
#include "controls/custom/ResizingDialog.h"
#include "controls/grid/GridCtrlSys.h"
#include "ioview/boards/MainMonitorDialog.h"
#include "model/MmiCommPlugIn.h"
#include "platform/core/Array.h"
#include "platform/gui/Brush.h"
#include "platform/gui/Button.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/Edit.h"
#include "platform/gui/Static.h"

class CMerch;

// One item of a drop-down list: its value and its text.
struct T_MainMonitorChoice
{
  int iValue = 0;
  CString StrText;
};

// A stored trade: the merchandise (never null in the store) and the trade as answered or pushed.
struct T_MainMonitorEntry
{
  CMerch* pMerch = nullptr;
  T_MainMonitorItem Trade;
};

// Time, then volume, then price ascending, then the codes ignoring case.
struct T_MainMonitorEntryLess
{
  bool operator()(const T_MainMonitorEntry& a, const T_MainMonitorEntry& b) const;
};

class CDlgMainMontiorInfo : public CResizingDialog, public IMainMonitorDialog, public IControlFace
{
public:
  enum
  {
    IDD = 744,
    IDC_MM_MARKET_LABEL = 1785,
    IDC_MM_MARKET_NAME = 1813,
    IDC_MM_CHOOSE = 1804,
    IDC_MM_RANGE_LABEL = 1787,
    IDC_MM_RANGE = 1807,
    IDC_MM_ITEM_LABEL = 1797,
    IDC_MM_ITEM = 1808,
    IDC_MM_COND_LABEL = 1790,
    IDC_MM_COND = 1809,
    IDC_MM_VALUE_LABEL = 1793,
    IDC_MM_VALUE = 1228,
    IDC_MM_SOUND = 1810,
    IDC_MM_TIP = 1811,
    IDC_MM_START = 1819,
    IDC_MM_PLACE = 1814,
    IDC_MM_GRID = 8216,
    IDC_MM_VBAR = 10203,
    IDC_MM_HBAR = 10204,
  };
  static constexpr UINT_PTR KRegisterTimerId = 100005;
  static constexpr UINT KRegisterPeriod = 120000;
  static constexpr int KStoreLimit = 100;  // the store keeps one less
  static constexpr int KMaxGridRows = 100;  // header included
  static constexpr int KRequestCount = 20;

  CDlgMainMontiorInfo();
  ~CDlgMainMontiorInfo() override;

  // ---- what the host calls ----
  void SetOwnerView(IMainMonitorHost* pHost) override { m_pHost = pHost; }
  bool Create(int iTemplateId, CWnd* pParent) override;
  CWnd* GetWnd() override { return this; }
  CString ToXml() override;
  void FromXml(const TiXmlElement* pElement) override;
  void RequestViewData() override { RequestMainMonitor(); }
  void ForceRequestViewData() override {}
  void OnPluginData(const CMmiCommBase* pAnswer) override { OnMonitorData(pAnswer); }
  void OnFontChanged() override { OnFaceFontChanged(); }
  void OnColorChanged() override { OnFaceColorChanged(); }
  bool OnUiNotify() override
  {
    OnLanguageChanged();
    return true;
  }
  void RequestRealtimePrices(int iMarketId, const CString& StrCode) override { RequestMerchPrices(iMarketId, StrCode); }
  void OnRealtimePriceUpdate(CMerch*) override {}

  // ---- the monitor ----
  void RequestMainMonitor();
  void RequestMerchPrices(int iMarketId, const CString& StrCode);
  void OnMonitorData(const CMmiCommBase* pAnswer);
  void RegisterMonitorPush(int iId, const CString& StrText);
  void StartStopMonitor();
  bool MatchCondition(const T_MainMonitorItem& trade) const;
  bool AddTrade(CMerch* pMerch, const T_MainMonitorItem& trade, bool bShow);
  void InsertResultRow(const T_MainMonitorEntry& entry);
  void RebuildRows();
  void TrimRows(bool bTrimGrid);
  // Whether the trade is in the store or in a listed row.
  bool IsKnownTrade(const T_MainMonitorEntry& entry) const;
  // Tip alert: a line for the pushed trade in the program's alarm window, which comes up when hidden.
  void TellAlarmWindow(CMerch* pMerch, const T_MainMonitorItem& trade);
  void FillRow(int iRow, const T_MainMonitorEntry& entry, bool bFlash);
  void RefreshRows();
  void OnFaceFontChanged();
  void OnFaceColorChanged();
  void OnLanguageChanged();
  void ChoosePlate();

  // ---- the host's face, for the grid's sign-coloured cells ----
  COLORREF GetFaceColor(int iSysColorKey) const override;
  LOGFONT GetFaceFont(int iSysFontIndex) const override;

  // ---- window ----
  BOOL OnEraseBkgnd(CDC* pDC) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override;
  void OnCancel() override;

  // ---- state, for the host and the tests ----
  const std::set<T_MainMonitorEntry, T_MainMonitorEntryLess>& GetStore() const { return m_Store; }
  const CArray<CMerch*>& GetMonitored() const { return m_aMerchs; }
  bool IsMonitoring() const { return m_bMonitoring != 0; }
  bool IsReady() const { return m_bReady != 0; }
  CGridCtrlSys& GetGrid() { return m_Grid; }
  CXScrollBar& GetVertBar() { return m_XSBVert; }
  CXScrollBar& GetHorzBar() { return m_XSBHorz; }
  // The plate: kind 1 a market, 0 a block.
  void SetPlate(int iKind, int iId, const CString& StrName);
  int GetPlateId() const { return m_iPlateId; }
  int GetPlateKind() const { return m_iPlateKind; }
  const CString& GetPlateName() const { return m_StrPlateName; }
  int GetRangeIndex() const { return m_iRangeIndex; }
  int GetValueIndex() const { return m_iValueIndex; }
  int GetCondIndex() const { return m_iCondIndex; }
  float GetValue() const { return m_fValue; }
  bool GetSound() const { return m_bSound != 0; }
  bool GetTip() const { return m_bTip != 0; }
  const CArray<T_MainMonitorChoice>& GetRangeChoices() const { return m_aRange; }
  const CArray<T_MainMonitorChoice>& GetItemChoices() const { return m_aItem; }
  const CArray<T_MainMonitorChoice>& GetCondChoices() const { return m_aCond; }
  // Moves the controls' values into the members, and back.
  void ReadControls();
  void WriteControls();

private:
  void InitCombos();
  // Each row keeps a copy of its trade as the data of its first cell.
  void FreeRowCopies();
  // The row's copy of an entry, kept by the dialog, as the row's item data; and the copy of a row let go.
  LPARAM KeepRowCopy(const T_MainMonitorEntry& entry);
  void DropRowCopy(LPARAM data);
  void CreateGrid();
  void SetupColumns(bool bSetupColumns);
  void LayoutGrid();
  void UpdateMonitorControls();
  bool IsMonitored(const CMerch* pMerch) const;
  void FillFromPlate();
  void ShowHint(const wchar_t* key, const wchar_t* text);
  CRect DialogRect(int x, int y, int cx, int cy) const;
  CIoViewBase* View() const;
  COLORREF HostColor(int iKey) const;
  void BrushFromHost();

  IMainMonitorHost* m_pHost = nullptr;
  int m_bModeless = 0;
  int m_iPlateKind = 1;
  int m_iPlateId = -1;
  CString m_StrPlateName;
  CArray<CMerch*> m_aMerchs;
  CArray<T_MainMonitorChoice> m_aRange;
  CArray<T_MainMonitorChoice> m_aItem;
  CArray<T_MainMonitorChoice> m_aCond;
  int m_iRangeIndex = 2;
  int m_iValueIndex = 0;
  int m_iCondIndex = 0;
  float m_fValue = 0;
  CString m_StrValue = L"0";
  int m_bSound = 0;
  int m_bTip = 0;
  BYTE m_bMonitoring = 0;
  BYTE m_bReady = 0;
  std::set<T_MainMonitorEntry, T_MainMonitorEntryLess> m_Store;
  // The copies that the result rows show (each row's item data points at one): a row's copy goes with the
  // row, all of them with the dialog; the store drops its oldest entries while rows still show them.
  std::vector<std::unique_ptr<T_MainMonitorEntry>> m_aRowEntries;

  CStatic m_aLabels[5];
  CStatic m_Separator;
  CStatic m_Place;
  CEdit m_EditName;
  CButton m_BtnChoose;
  CComboBox m_ComboRange;
  CComboBox m_ComboItem;
  CComboBox m_ComboCond;
  CFloatEdit m_EditValue;
  CCheckBtn m_CheckSound;
  CCheckBtn m_CheckTip;
  CButton m_BtnStart;
  CButton m_BtnOk;
  CButton m_BtnCancel;
  CGridCtrlSys m_Grid;
  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CBrush m_BkBrush;
};
