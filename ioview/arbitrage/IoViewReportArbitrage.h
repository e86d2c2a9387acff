#pragma once
// CIoViewReportArbitrage: the arbitrage report ("套利报价", type name "IoViewReportArbitrage", view command
// 33372). One row per arbitrage model with eleven live spread values; the prices of every model instrument
// are attended, a price refreshes the rows of the models using that instrument, and every change of the
// model list rebuilds the rows. Menu 544 adds, edits and deletes models; a double click or F5 opens the
// row's model in the arbitrage charts through the main frame.
//
// Value cells keep a leading comparison character against their reference ("+", " " or "-") which picks
// the colour and is never drawn; a negative value's own minus follows it and stays visible.
//
// Runs on the UI thread.

#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlCB.h"
#include "controls/grid/GridCtrlSys.h"
#include "features/alarms/ArbitrageManage.h"
#include "ioview/IoViewBase.h"

constexpr int KArbitrageReportCmd = 33372;
constexpr int KArbitrageReportColumns = 12;
constexpr UINT KArbitrageReportGridId = 0x20265;
constexpr UINT KCmdArbitrageAdd = 46796;
constexpr UINT KCmdArbitrageModify = 46797;
constexpr UINT KCmdArbitrageDelete = 46798;
constexpr UINT KCmdArbitrageGridLines = 46800;

struct T_ArbitrageColumn
{
  int iColumnId;  // the spread kind of GetSpreadPrice; 0 is the model's name
  CString StrHeader;
};

// The twelve columns in their order, headers in the interface language.
const T_ArbitrageColumn& GetArbitrageColumn(int iIndex);

// Menu 544 "套利报价" (registered once per process).
void RegisterMenuResource544();

class CIoViewReportArbitrage : public CIoViewBase, public CArbitrageNotify, public CGridCtrlCB
{
  DECLARE_DYNCREATE(CIoViewReportArbitrage)

public:
  CIoViewReportArbitrage();
  ~CIoViewReportArbitrage() override;

  // The model of the last selected data row, null without one; valid until the next reload.
  T_Arbitrage* GetSelectedArbitrage();
  // Selects the first row showing the model; its row, or -1.
  int SelectArbitrage(const T_Arbitrage& arbitrage);

  void ReloadArbitrages();
  void UpdateArbitrageRow(int iRow, T_Arbitrage* pArbitrage, BOOL bStoreModel);
  void SetValueCell(int iRow, int iCol, float fValue, float fReference, int iDecimals);
  // The texts a value cell gets: comparison character first, then the number (empty when invalid).
  static CString FormatValue(float fValue, float fReference, int iDecimals);
  void OnArbitrageCommand(UINT nID);
  // The right-button menu at a screen point.
  void ShowArbitrageMenu(CPoint ptScreen);
  // Opens the model of a row in the arbitrage charts; FALSE when the row holds none.
  BOOL OpenRow(int iRow);

  BOOL IsGridLinesShown() const { return m_iShowGridLine != 0; }
  void ShowGridLines(BOOL bShow);
  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  const CArray<T_Arbitrage>& GetRowModels() const { return m_aArbitrages; }

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { return FALSE; }

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override {}
  void OnIoViewActive() override;
  void OnIoViewDeactive() override;
  CMerch* GetMerch() override;
  bool IsOwnPageKeys() override { return true; }
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  void LockRedraw() override;
  void UnLockRedraw() override;
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;

  void ForceRequestViewData() override {}
  void RequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override {}
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

  // CArbitrageNotify: every change of the model list rebuilds the rows.
  void OnArbitrageAdd(const T_Arbitrage*) override { ReloadArbitrages(); }
  void OnArbitrageDel(const T_Arbitrage*) override { ReloadArbitrages(); }
  void OnArbitrageModify(const T_Arbitrage*, const T_Arbitrage*) override { ReloadArbitrages(); }

  // CGridCtrlCB
  void OnFixedRowClick(CCellID& cell) override {}
  void OnFixedColumnClick(CCellID& cell) override {}
  void OnHScrolled() override {}
  void OnVScrolled() override {}
  void OnGridMove(int x, int y) override {}
  int OnEndEdit(int row, int col, CString oldText, CString newText) override { return 0; }

private:
  void CreateControls();
  void AttendArbitrageMerchs();
  void SetGridFonts();
  void SizeColumns();

  CGridCtrlSys m_GridCtrl;
  CXScrollBar m_XSBHorz;
  CXScrollBar m_XSBVert;
  CArray<T_Arbitrage> m_aArbitrages;
  int m_iShowGridLine = 0;
  BOOL m_bLockRedraw = FALSE;
  CArbitrageNotifyRegistration m_Registration;
};
