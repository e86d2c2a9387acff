#pragma once
// CIoViewLevel2: the level-2 broker queues of a Hong Kong stock or warrant: the buy queue under "买盘" and the
// sell queue under "卖盘", each a 10 x 4 grid filled down the first column, then the next, one broker (seat
// "%04d" and its name) or one spread marker ("-Ns" on the buy side, "+Ns" on the sell side, as the quote
// pages write them) per cell, at most 40 a side. Any other kind of merchandise shows the single cell
// "暂无Level2 数据".
//
// On the level-2 notice of its merchandise the view reads the merchandise's broker-queue record (the one the
// quote pages show) into its two queues and shows them; cells past a shorter queue are emptied, so brokers
// that left the queue do not stay shown.
//
// Placement: each half of the view (buy left, sell right) holds its caption and its side label in a line of
// the normal font's height plus 6 at the top and its grid below; the no-data grid fills the view. The scroll
// bars stay hidden.
//
// The view has no registry record; pages hold it by the type name "IoViewLevel2". UI thread only.

#include "controls/StaticSD.h"
#include "controls/XScrollBar.h"
#include "controls/grid/GridCtrlSys.h"
#include "ioview/IoViewBase.h"
#include "platform/core/Array.h"

// One entry of a queue: a broker (kind 0) or a text entry (any other kind).
class CLevel2Detail
{
public:
  int m_iKind = 0;
  CString m_StrBrokerCode;
  CString m_StrBrokerName;
  CString m_StrText;
};

class CIoViewLevel2 : public CIoViewBase
{
  DECLARE_DYNCREATE(CIoViewLevel2)

public:
  CIoViewLevel2();
  ~CIoViewLevel2() override;

  static constexpr UINT KGridId = 20205;
  static constexpr int KRows = 10;
  static constexpr int KCols = 4;
  static constexpr int KMaxEntries = 40;

  BOOL CreateTables(int iKind);
  void ShowQueues();
  void SetShowMode(int iMode) { m_iShowMode = iMode; }
  int GetShowMode() const { return m_iShowMode; }
  int GetTableKind() const { return m_iTableKind; }
  CArray<CLevel2Detail>& GetBuyQueue() { return m_aBuyQueue; }
  CArray<CLevel2Detail>& GetSellQueue() { return m_aSellQueue; }
  CGridCtrlSys& GetBuyGrid() { return m_GridBuy; }
  CGridCtrlSys& GetSellGrid() { return m_GridSell; }
  CGridCtrlSys& GetNoDataGrid() { return m_GridNoData; }
  CStaticSD& GetBuyCaption() { return m_CtrlBuyTitle; }
  CStaticSD& GetSellCaption() { return m_CtrlSellTitle; }
  // Reads the merchandise's broker queues into the two queues (nothing without a record).
  void ReadQueues();
  void RecalcLayout();

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  BOOL OnTestKeyDown(UINT, UINT, UINT) override { return FALSE; }

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void OnIoViewDeactive() override {}
  void ForceRequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch*) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch*) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int) override {}
  void OnVDataMarketInfoUpdate(int) override {}
  void OnVDataPublicFileUpdate(CMerch*, int) override {}
  void OnVDataRealtimePriceUpdate(CMerch*) override {}
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override;
  void OnVDataRealtimeTickUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch*) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch*) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

private:
  LRESULT OnTabBarCommand(WPARAM, LPARAM) { return 0; }
  // A book grid: made when missing, emptied, shown and set to 10 x 4. FALSE when it cannot be.
  BOOL PrepareBookGrid(CGridCtrlSys& grid);
  BOOL MakeGrid(CGridCtrlSys& grid);
  void AttachScrollBars(CGridCtrlSys& grid);
  void MakeLabel(CStaticSD& label, UINT nID);
  void ShowSide(CGridCtrlSys& grid, const CArray<CLevel2Detail>& queue, bool bBuy);
  void EmptyBookCells();
  // Empties the cells of entries iFirst and on (column by column) back to plain cells.
  void EmptyCellsFrom(CGridCtrlSys& grid, int iFirst);

  CXScrollBar m_XSBVert;
  CXScrollBar m_XSBHorz;
  CGridCtrlSys m_GridNoData;
  CGridCtrlSys m_GridBuy;
  CGridCtrlSys m_GridSell;
  CStaticSD m_CtrlNoData;
  CStaticSD m_CtrlBuyTitle;
  CStaticSD m_CtrlBuySide;
  CStaticSD m_CtrlSellTitle;
  CStaticSD m_CtrlSellSide;
  int m_iShowMode = 0;
  int m_iTableKind = 4;
  CArray<CLevel2Detail> m_aBuyQueue;
  CArray<CLevel2Detail> m_aSellQueue;
  int m_bTracking = 0;
};
