#pragma once
// CIoViewTradeFlow: what the time-and-sales list, the price/volume distribution and the broker in/out view share
// of the view contract: their element in page files (type, market id, escaped code, colours and fonts, no attribute
// of their own), the page title (the registry's display name and the merchandise name), no default view menu (each
// has its own), the forced request being the ordinary one, and the data notices none of them takes.
//
// Runs on the UI thread.

#include "ioview/IoViewBase.h"

class CIoViewTradeFlow : public CIoViewBase
{
  DECLARE_DYNAMIC(CIoViewTradeFlow)

public:
  // The common reading of the element, then the merchandise it names (none when it is not in the model), then
  // OnElementRead; FALSE for a missing or foreign element or another view type.
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  BOOL IsEnableRightMenu(MSG* pMsg) override { return FALSE; }
  // While a split is dragged: WM_SETREDRAW off to the view and its grid (RedrawGrid), on again after it (the grid
  // then repainted).
  void LockRedraw() override;
  void UnLockRedraw() override;
  void ForceRequestViewData() override { RequestViewData(); }

  bool OnVDataAddCompareMerch(CMerch* pMerch) override { return false; }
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
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override {}
  void OnVDataConfigReloaded() override {}

protected:
  // The grid whose redraw goes with the view's.
  virtual CWnd* RedrawGrid() = 0;
  // After an element was read and its merchandise shown.
  virtual void OnElementRead() {}
  // The start of WM_CREATE: the document's hub when none is bound, the base view's creation, the face. -1 when the
  // base refuses.
  int CreateTradeFlowView(LPCREATESTRUCT lpCreateStruct);
  // The start of WM_PAINT: false (nothing more to draw) while hidden or while a split is dragged (the redraw then
  // locked); else the redraw unlocked and the left and right margin strips filled with the background.
  bool BeginTradeFlowPaint(CDC* pDC);
};
