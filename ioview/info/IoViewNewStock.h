#pragma once
// CIoViewNewStock: the frame of the new-listings page: a 20-pixel caption band ("99117	新股上市页") over an
// empty report grid. It requests nothing and holds no rows; the live new listings are the merchandise list on
// block 7800. It has no registry record and nothing in the program opens it; it is made by its run-time class.
//
// Runs on the UI thread.

#include "controls/grid/GridCtrlSys.h"
#include "ioview/IoViewBase.h"

constexpr int KNewStockBandHeight = 20;

class CIoViewNewStock : public CIoViewBase
{
  DECLARE_DYNCREATE(CIoViewNewStock)

public:
  CIoViewNewStock();
  ~CIoViewNewStock() override;

  CGridCtrlSys& GetGrid() { return m_GridCtrl; }
  CRect GetBandRect() const { return m_rcBand; }
  // The band's caption in the UI language.
  static CString GetCaption();

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override {}
  void OnDestroy() override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override { return FALSE; }
  bool OnLanguageChanged() override;

  BOOL FromXml(TiXmlElement* pElement) override { return TRUE; }
  CString ToXml() override { return CString(L"\x01"); }
  CString GetDefaultXML() override { return CString(L"\x01"); }
  void SetChildFrameTitle() override {}
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }

  void ForceRequestViewData() override {}
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override {}
  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return true; }
  void OnVDataRemoveCompareMerch(CMerch* pMerch) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int iReportType) override {}
  void OnVDataMarketInfoUpdate(int iMarketId) override {}
  void OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind) override {}
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override {}
  void OnVDataRealtimeLevel2Update(CMerch* pMerch) override {}
  void OnVDataRealtimeTickUpdate(CMerch* pMerch) override {}
  void OnVDataMerchKLineUpdate(CMerch* pMerch) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch* pMerch) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

private:
  CGridCtrlSys m_GridCtrl;
  CRect m_rcBand;
  CRect m_rcGrid;
};
