#pragma once
// CIoViewAHReport: the A/H comparison board ("AH行情", command 33390, type name "IoViewAHReport"). One row per
// pair of the A/H pair file ("AHcfg.xml", which the server's answer to the request sent at creation replaces):
// the H share's code, name, price, change, change % and volume, the A share's code, price, change, change % and
// volume, the H share's discount against the A share in the A share's currency (the rate is the previous close
// of "CNY" over that of "HKD") in price and per cent, and the H share's quote time.
//
// Cells come from GetCellValue through a cache keyed by line and column, so a price notice repaints only the
// cells whose text or colours changed; a notice of a rate merchandise recomputes the discount columns of every
// visible row. Only the visible rows plus five are priced and attended. A merchandise named by several pairs
// has a row-map entry for each of its rows, and a notice refreshes each visible one.
//
// Runs on the UI thread.

#include <map>
#include <vector>

#include "ioview/report/CellValueCache.h"
#include "ioview/report/IoViewBoardFrame.h"

constexpr int KAHReportViewCmd = 33390;
constexpr UINT KAHReportMenuId = 643;
constexpr int KAHReportMinDataRows = 150;
constexpr int KAHReportColumns = 14;

struct T_AHReportHeader
{
  CString m_StrName;
  int m_iId = 0;
  int m_iWidth = 0;
  int m_iFormat = 0;
};

class CIoViewAHReport : public CIoViewBoardFrame
{
  DECLARE_DYNCREATE(CIoViewAHReport)

public:
  struct T_AHLine
  {
    CMerch* m_pMerchH = nullptr;  // not owned; either may be null, not both
    CMerch* m_pMerchA = nullptr;
  };

  CIoViewAHReport();
  ~CIoViewAHReport() override;

  // ---- rows ----
  void UpdateHeaderTexts();
  void ResetRows();
  void ClearLines();
  void RedrawAll();
  // (Re)reads the pair file (path: the path table's, or the one set for tests).
  void LoadAHConfig();
  void SetAHConfigPathForTest(const std::string& path) { m_strConfigPath = path; }
  // With pairs and no row selected, the first row becomes the selected one (the board's merchandise).
  void SelectFirstLineWhenNone();
  void RequestVisibleData() override;
  void RequestMissingData(bool bAll);
  const std::vector<T_AHLine>& GetLines() const { return m_aLines; }
  // The grid rows of a merchandise, in row order.
  std::vector<int> GetRowsOfMerch(CMerch* pMerch) const;
  CMerch* GetRateCNY() const { return m_pMerchCNY; }
  CMerch* GetRateHKD() const { return m_pMerchHKD; }
  const CLineCellValueCache& GetCellCache() const { return m_CellCache; }
  const CArray<T_AHReportHeader>& GetColumns() const { return m_aColumns; }
  CSize GetFontSampleSize() const { return m_SizeFontSample; }

  // ---- cells ----
  void GetCellValue(int iLine, int iColumnId, T_CellValue& value);
  bool GetExchangeRate(float& fRate) const;
  void OnPriceChanged(CMerch* pMerch);

  // ---- the view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override { return CString(); }
  void ForceRequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnVDataGridHeaderChanged(int) override {}
  void OnVDataPublicFileUpdate(CMerch*, int) override {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override { OnPriceChanged(pMerch); }
  void OnVDataAHConfigUpdate() override { LoadAHConfig(); }
  bool IsAttendData(CMerch* pMerch, int iKinds) override;
  void OnIoViewActive() override;
  void OnIoViewColorChanged() override;
  void OnIoViewFontChanged() override;
  void LocateMerch(CMerch*) override {}
  bool OnLanguageChanged() override;

protected:
  void InitColumns() override;
  void OnGetDisplayInfo(T_GridItem& item) override;
  CMerch* GetRowMerch(int iRow) override;
  void GetRefreshMerchs(CArray<CMerch*, CMerch*>& aMerchs) override { CollectVisibleMerchs(aMerchs); }
  void ShowBoardMenu(CPoint ptScreen) override;

private:
  LRESULT OnDeferredInit(WPARAM, LPARAM);
  // "CNY" and "HKD" when both are known, then the H and A shares of the visible rows plus five.
  void CollectVisibleMerchs(CArray<CMerch*, CMerch*>& aMerchs);
  // Recomputes the cells of a visible row (only the given column ids when pIds is set).
  void RefreshRowCells(int iRow, int iLine, const CCellRange& visible, const std::vector<int>* pIds);

  std::vector<T_AHLine> m_aLines;
  CArray<T_AHReportHeader> m_aColumns;
  CMerch* m_pMerchCNY = nullptr;
  CMerch* m_pMerchHKD = nullptr;
  std::multimap<CMerch*, int> m_mapMerchRows;  // every grid row of each pair's H and A share
  CSize m_SizeFontSample;
  CLineCellValueCache m_CellCache;
  std::string m_strConfigPath;  // empty: the path table's
};
