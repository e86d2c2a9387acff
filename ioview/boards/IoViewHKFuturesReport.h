#pragma once
// CIoViewHKFuturesReport: the Hong Kong futures board ("期货", command 33389, type name "IoViewHKFuturesReport").
// The user types a class code ("HSI") into the code box at the top left; Enter (timer 1009, 50 ms) lists every
// contract of that class in the futures markets (report type 5), in expiry order, on the board frame's
// virtual grid in the columns of report type 5, with the spot merchandise in a one-row grid beside the code
// box and the total volume and open interest of the month contracts at the right.
//
// Every listed contract and the spot are priced and attended (not only the visible rows). Cells come from
// GetCellValue through a per-merchandise value cache, so a price notice repaints only the cells whose text or
// colours changed; the columns 最新, 涨跌, 涨跌幅%, 买价 and 卖价 flash for five ticks of timer 1008 (1 s)
// after their text changed. A keyboard-wizard choice (message 0x500, a heap CHotKey that this view deletes)
// puts the chosen contract's class code into the box; the search runs on the next Enter.
//
// Runs on the UI thread.

#include <map>
#include <vector>

#include "controls/BindKeySpiritEdit.h"
#include "ioview/boards/FuturesBoardRules.h"
#include "ioview/report/CellValueCache.h"
#include "ioview/report/IoViewBoardFrame.h"
#include "ioview/report/ReportScheme.h"
#include "platform/gui/Font.h"

constexpr int KHKFuturesViewCmd = 33389;
constexpr UINT KHKFuturesMenuId = 642;
constexpr UINT KHKFuturesEditId = 0x20305;
constexpr UINT KHKFuturesSpotGridId = 0x20206;
constexpr UINT KHKFuturesSpotBarId = 10206;
constexpr UINT_PTR KTimerIdFuturesFlash = 1008;
constexpr UINT KTimerPeriodFuturesFlash = 1000;
constexpr UINT_PTR KTimerIdFuturesInput = 1009;
constexpr UINT KTimerPeriodFuturesInput = 50;
constexpr int KFuturesMinDataRows = 40;
constexpr int KFuturesFlashTicks = 5;
constexpr int KFuturesSpotColumns = 8;
constexpr int KFuturesVolumeColumn = 5;

// One column of the spot row's header.
struct T_SpotHeadItem
{
  CString m_StrName;
  int m_iIndex = 0;  // the value the column shows (the header cell's data)
  int m_iWidth = 0;  // unscaled pixels
  int m_iFormat = 0;
};

// What a search found.
struct T_FuturesGroup
{
  CString m_StrInput;      // the class code to search (box or "lastInput")
  CString m_StrLastInput;  // the class code of the last search, saved as "lastInput"
  CString m_StrMessage;    // shown in place of the spot text: "没有找到商品" after a search that found nothing
  CMerch* m_pSpot = nullptr;
  std::vector<CMerch*> m_aFutures;  // ascending expiry (not owned)
  float m_fTotalVolume = 0;
  float m_fTotalHold = 0;
};

class CIoViewHKFuturesReport : public CIoViewBoardFrame, public CReportSchemeNotify
{
  DECLARE_DYNCREATE(CIoViewHKFuturesReport)

public:
  CIoViewHKFuturesReport();
  ~CIoViewHKFuturesReport() override;

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  // ---- search ----
  void SearchFutures();
  // Enter in the code box: the text written back, all selected, the volume title, the search.
  void ApplyInputText();
  void ResetSearch();
  void ResetFuturesRows();
  CString GetInputText() const;
  void SetInputText(const CString& StrText);
  const T_FuturesGroup& GetGroup() const { return m_Group; }

  // ---- requests ----
  void RequestVisibleData() override;
  void RequestMissingData(bool bAll);
  void CollectListedMerchs(CArray<CMerch*, CMerch*>& aMerchs) const;
  // The merchandise with the contract's spot code in any market (cached per contract until the next search).
  CMerch* GetSpotOfFuture(CMerch* pFuture);
  bool IsPremiumColumnShown() const;

  // ---- columns ----
  void ReloadColumns();
  void SaveColumnWidths();
  const CArray<T_HeadInfo, const T_HeadInfo&>& GetColumns() const { return m_aHeadInfo; }

  // ---- display ----
  void InitSpotGrid(bool bResize);
  void FillSpotRow(CMerch* pSpot, int iRow);
  void SetVolumeHeaderLabel(int iColumn, bool bHSI);
  static void RefreshHeaderTexts();
  static const T_SpotHeadItem& GetSpotHeadItem(int i);
  void LayoutBoard();
  void GetFontScale(float& sx, float& sy);
  void ApplySpotColumnWidths(float fScale);
  void ApplyListColumnWidths(float fScale);
  void RedrawAll();
  void OnPriceChanged(CMerch* pMerch, const CRealtimePrice* pDetail);
  void GetCellValue(CMerch* pFuture, int iColumnId, T_CellValue& value);
  float GetTotalVolume() const { return SumFuturesVolume(m_Group.m_aFutures); }
  float GetTotalHold() const { return SumFuturesHold(m_Group.m_aFutures); }
  bool UpdateTotalVolume();
  bool UpdateTotalHold();
  // The spot text as painted and whether it starts further left.
  CString GetSpotText(bool& bAppended) const;

  const CCellValueCache& GetValueCache() const { return m_ValueCache; }
  const CFlashCache& GetFlashCache() const { return m_FlashCache; }
  CGridCtrlNormalSys& GetSpotGrid() { return m_GridSpot; }
  CBindKeySpiritEdit& GetInputEdit() { return m_EditInput; }
  const CRect& GetLabelRect() const { return m_RectLabel; }
  const CRect& GetSpotTextRect() const { return m_RectSpotText; }
  const CRect& GetTotalsRect() const { return m_RectTotals; }
  int GetPageRows() const { return m_iPageRows; }
  int GetSearchCount() const { return m_iSearchCount; }

  // ---- the view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override { return CString(); }
  void ForceRequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnVDataGridHeaderChanged(int iReportType) override;
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { OnPriceChanged(pMerch, nullptr); }
  void OnVDataRealtimePriceDetailUpdate(CMerch* pMerch, const CRealtimePrice* pDetail) override;
  void OnVDataConfigReloaded() override { m_mapSpotOfFuture.clear(); }
  bool IsNeedPriceDetail() override { return true; }
  bool IsAttendData(CMerch* pMerch, int iKinds) override;
  void OnIoViewActive() override;
  void OnIoViewColorChanged() override;
  void OnIoViewFontChanged() override;
  void LockRedraw() override;
  void UnLockRedraw() override;
  void LocateMerch(CMerch*) override {}
  bool OnLanguageChanged() override;

  // ---- scheme ----
  void OnSchemeRemoved(const CString&) override {}
  void OnSchemeChanged(int iReportType, const CString& StrName) override;

protected:
  void InitColumns() override {}
  void OnGetDisplayInfo(T_GridItem& item) override;
  void GetRefreshMerchs(CArray<CMerch*, CMerch*>& aMerchs) override { CollectListedMerchs(aMerchs); }
  CMerch* GetRowMerch(int iRow) override;

private:
  LRESULT OnDeferredInit(WPARAM, LPARAM);
  LRESULT OnWizardChoice(WPARAM wParam, LPARAM);
  LRESULT OnWizardClosed(WPARAM, LPARAM) { return 1; }
  void CreateSpotGrid();
  void SetupListGrid();
  void LoadColumnHeads(CArray<T_HeadInfo, const T_HeadInfo&>& aHeads, int& iFixCols);
  void ApplyFontToGrids();
  void UpdateEditFont();
  CSize MeasureFont(int iFont, const CString& StrText);
  CSize MeasureListFontSample();
  void SetSpotHeaderCell(int iColumn);
  // The contract shown in a grid row (through the row order), null past the last contract.
  CMerch* ContractOfRow(int iRow) const;
  static void OnFlashTick(CMerch* pMerch, const T_FlashCell& cell, void* pUser);

  CGridCtrlNormalSys m_GridSpot;
  CXScrollBar m_XSBSpotHorz;
  CBindKeySpiritEdit m_EditInput;
  CFont m_FontEdit;
  CRect m_RectLabel;
  CRect m_RectSpotText;
  CRect m_RectTotals;
  int m_iPageRows = 0;
  T_FuturesGroup m_Group;
  int m_iReportType = KFuturesReportType;
  CArray<T_HeadInfo, const T_HeadInfo&> m_aHeadInfo;
  CFlashCache m_FlashCache;
  CCellValueCache m_ValueCache;
  CSize m_SizeFontSample;
  std::map<CMerch*, CMerch*> m_mapSpotOfFuture;  // contract -> its spot counterpart (or null)
  int m_iSearchCount = 0;                        // searches run, for the tests of the Enter timer
};
