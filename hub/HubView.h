#pragma once
// IHubView: a business view as the data hub sees it, the operations the hub calls on a registered view.
// The view base of the view framework (ioview/IoViewBase.h) implements it; hub/ knows nothing above it.
// Every notice does nothing by default. UI thread only.
//
// Dispatch rules the hub keeps: views are told in the order they registered; a per-merchandise notice
// goes to the views whose IsAttendData holds for that merchandise and one kind bit (price 8, level-2 16,
// ticks 32, K-lines 2, time-and-sales 4, public file 1; the index-data notices use 8), the information-
// mine notice to those whose IsAttendNews holds, every other notice to every view; a merchandise change
// is OnVDataMerchChanged at once and ForceRequestViewData when it ends, each for the whole view group
// when the group id is above 0.

#include "hub/LandMineStruct.h"
#include "hub/SmartAttendMerch.h"
#include "model/MerchKey.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CMerch;
class CMmiCommBase;
class CRealtimePrice;
class CViewData;

class IHubView
{
public:
  virtual ~IHubView() = default;

  // What the view shows and wants.
  virtual CMerch* GetMerch() { return nullptr; }
  virtual int GetGroupId() { return -1; }
  virtual bool IsOwnPageKeys() { return false; }
  // Data-kind bits the view can show, -1 for all.
  virtual int GetSupportedDataKinds() { return -1; }
  // The view's attend list (the push registrations are built from it).
  virtual const CSmartAttendMerchArray& GetSmartAttendMerchs() const = 0;
  // One (market id, kind bits) pair per attend entry that has a merchandise, in list order, duplicates
  // kept; the array is cleared first.
  virtual void GetAttendMarketDataArray(CArray<T_AttendMarketData, const T_AttendMarketData&>& out);
  // Asked for every view on every per-merchandise notice: must be cheap.
  virtual bool IsAttendData(CMerch* merch, int kinds) = 0;
  virtual bool IsAttendNews(CMerch* merch) { return false; }
  virtual bool IsNeedPriceDetail() { return false; }
  virtual bool IsPluginPushAttended() { return false; }
  // The views of the view's tab container, the view itself among them; empty without a container.
  virtual void GetIoViewManagerViews(CArray<IHubView*, IHubView*>& out) { out.RemoveAll(); }
  virtual bool IsReportView() { return false; }

  // Requests and merchandise changes.
  virtual void ForceRequestViewData() {}
  virtual void OnVDataMerchChanged(int marketId, const CString& code, CMerch* merch) {}
  virtual void SetChildFrameTitle() {}
  virtual bool OnVDataAddCompareMerch(CMerch* merch) { return false; }
  virtual void OnVDataRemoveCompareMerch(CMerch* merch) {}
  virtual void OnVDataClearCompareMerchs() {}
  virtual void OnVDataGridHeaderChanged(int kind) {}
  virtual void OnVDataFormulaChanged(int kind, const CString& name) {}

  // Data notices (the hub's private messages).
  virtual void OnVDataMarketInfoUpdate(int marketId) {}
  virtual void OnVDataReportUpdate() {}
  virtual void OnVDataMerchKLineUpdate(CMerch* merch) {}
  virtual void OnVDataMerchTimeSalesUpdate(CMerch* merch) {}
  virtual void OnVDataPublicFileUpdate(CMerch* merch, int kind) {}
  virtual void OnVDataPublicFileDataUpdate() {}
  virtual void OnVDataRealtimePriceUpdate(CMerch* merch) {}
  virtual void OnVDataRealtimePriceDetailUpdate(CMerch* merch, const CRealtimePrice* detail) {}
  virtual void OnVDataRealtimeLevel2Update(CMerch* merch) {}
  virtual void OnVDataRealtimeTickUpdate(CMerch* merch) {}
  virtual void OnVDataReportSortUpdate(int marketId, int sortType, int desc, int start, int keyCount,
                                       const CArray<CMerch*, CMerch*>& merchs) {}
  virtual void OnVDataBlockSortUpdate(int blockId, int sortType, int desc, int start, int keyCount,
                                      const CArray<CMerch*, CMerch*>& merchs) {}
  virtual void OnVDataGeneralNormalUpdate(CMerch* merch) {}
  virtual void OnVDataGeneralFinanceUpdate(CMerch* merch) {}
  virtual void OnVDataMerchTrendIndexUpdate(CMerch* merch) {}
  virtual void OnVDataMerchAuctionUpdate(CMerch* merch) {}
  virtual void OnVDataMinuteBSUpdate(CMerch* merch) {}
  virtual void OnVDataOddLotUpdate(CMerch* merch) {}
  virtual void OnVDataLinkMerchsUpdate(CMerch* merch) {}
  virtual void OnVDataMerchNewsTitleUpdate(CMerch* merch) {}
  virtual void OnVDataMerchTextUpdate(CMerch* merch) {}
  virtual void OnVDataAHConfigUpdate() {}
  virtual void OnVDataSpreadTableUpdate(int marketId) {}
  virtual void OnVDataBrokerUpdate(CMerch* merch) {}
  virtual void OnVDataMarketSnapshotUpdate(int key) {}
  virtual void OnVDataPluginMerchUpdate(CMerch* merch) {}
  virtual void OnVDataBlockOverViewUpdate(int blockId) {}
  // The 52-week list of a block: the answer's new-high flag (1 new highs, 0 new lows) and its merchandise.
  virtual void OnVDataBlockHLMerchsUpdate(int blockId, int newHigh, const CArray<CMerch*, CMerch*>& merchs) {}
  virtual void OnVDataPluginPushUpdate(const CMmiCommBase* answer) {}
  // News notices.
  virtual void OnVDataNewsServerNotify() {}
  virtual void OnVDataF10ListUpdate() {}
  virtual void OnVDataF10ContentUpdate() {}
  virtual void OnVDataLandMineUpdate(CMerch* merch) {}
  virtual void OnVDataCodeIndexUpdate(const CString& key) {}
  virtual void OnVDataNewsListUpdate(const CArray<T_NewsInfo, T_NewsInfo&>& list) {}
  virtual void OnVDataNewsContentUpdate(const T_NewsInfo& content) {}
  virtual void OnVDataNewsPushUpdate(const T_NewsInfo& item) {}
};
