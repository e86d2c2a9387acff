#pragma once
// CIoViewStandIn (tests): a view without behaviour of its own, for the tests of the view framework, the
// registry, the faces and the frame that want a view and nothing else. One run-time class record per registry
// record with the view's own class name ("CIoViewKLine", "CIoViewReport", …) makes a stand-in bound to that
// record (StandInRecordScope.h points records at them for a test); the stand-in's GetRuntimeClass returns it.
//
// A stand-in is a full view: it keeps its merchandise, attends and requests its real-time price, redraws
// when the price moves and writes and reads its element under the record's type name. It draws, with its
// face colours and fonts, the record's display name, the merchandise's name and code, the last price and
// the change in the rise or fall colour.
//
// UI thread.

#include "ioview/IoViewBase.h"

struct T_IoViewObject;

// One class record per registry record, in registry order.
constexpr int KIoViewStandInCount = 22;
CRuntimeClass* GetIoViewStandInClass(int index);

class CIoViewStandIn : public CIoViewBase
{
public:
  explicit CIoViewStandIn(int iRecordIndex);

  CRuntimeClass* GetRuntimeClass() const override;
  const T_IoViewObject* GetRecord() const;

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnPaint(CDC* pDC) override;
  // Where the last price and the change are drawn (client coordinates).
  CRect GetPriceRect() const;

  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override {}

  void ForceRequestViewData() override { RequestViewData(); }
  void RequestViewData() override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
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
  void OnVDataReportSortUpdate(int iMarketId, int iSortType, int iDesc, int iStart, int iKeyCount,
                               const CArray<CMerch*, CMerch*>& aMerchs) override {}
  void OnVDataConfigReloaded() override {}

  // Price notices that reached the view (tests and tracing).
  int GetPriceNoticeCount() const { return m_iPriceNotices; }

private:
  int m_iRecordIndex;
  int m_iPriceNotices = 0;
};
