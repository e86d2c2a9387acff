#pragma once
// What the two big-order views (the top-ten lists and the statistics report) do alike: they attend every
// plug-in answer, cache the order-size records (T_TickEx) the quote server's plug-in service sends per
// merchandise, build the extended-tick and push requests for a list of merchandise, open a merchandise in
// the page's group, and are never saved on their own (their host is).
//
// Push registrations of kind 4 are counted per merchandise across all views in CTickExPushCounter: a view
// holds the merchandise it shows, releases those it no longer shows and all it holds when it goes, and the
// cancellation (1038) leaves only when no view holds a merchandise any more, so two views showing the same
// merchandise never cancel each other's pushes.
//
// UI thread only.

#include <map>
#include <set>
#include <vector>

#include "ioview/IoViewBase.h"
#include "model/MmiCommPlugIn.h"

class CBlockLikeMarket;
class CGridCtrl;
class CGridCtrlNormalSys;

constexpr int KBigOrderSortNone = 135;
constexpr int KBigOrderPushKind = 4;
constexpr UINT UM_BigOrderStart = 1622;
constexpr UINT UM_BigOrderMenu = 1623;
constexpr UINT_PTR KTimerIdBigOrderRefresh = 100005;
constexpr UINT KTimerPeriodBigOrderRefresh = 120000;

// The registrations of extended-tick pushes per merchandise, over all views of the process.
class CTickExPushCounter
{
public:
  static CTickExPushCounter& Instance();
  void Hold(const CMerch* pMerch);
  // True when the last holder let go (the push may be cancelled); false for a merchandise nobody held.
  bool Release(const CMerch* pMerch);
  int GetCount(const CMerch* pMerch) const;

private:
  std::map<const CMerch*, int> m_mapCounts;
};

// The lock of a view that owns child windows: WM_SETREDRAW to itself, then to each visible child (a child
// view's own lock first when locking, after when unlocking); the view's lock flag follows.
void LockChildRedraw(CIoViewBase& view, bool bLock, const std::vector<CWnd*>& aChildren);

class CIoViewBigOrderBase : public CIoViewBase
{
public:
  CIoViewBigOrderBase();
  ~CIoViewBigOrderBase() override;

  struct T_TickExRequests
  {
    CMmiReqTickEx m_ReqTickEx;
    CMmiReqPushPlugInMerchData m_ReqPush;
    int m_iMerchCount = 0;  // merchandise taken (nulls skipped)
  };
  // The first merchandise fills the own fields of both requests; every later one is added to the push list
  // and, unless bSkipCached and a record is cached for it, to the extended-tick key list.
  T_TickExRequests BuildTickExRequests(const std::vector<CMerch*>& aMerchs, bool bSkipCached) const;
  // The extended-tick request first, then the push registration; nothing without a merchandise.
  bool SendTickExRequests(T_TickExRequests& requests);

  // The cached record, or a default one (every figure 0).
  const T_TickEx& GetTickEx(CMerch* pMerch) const;
  bool HasTickEx(CMerch* pMerch) const { return m_mapTickEx.count(pMerch) != 0; }
  size_t GetTickExCount() const { return m_mapTickEx.size(); }
  // Stores the records of merchandise the model holds (and, with a filter, that it holds); the kept ones.
  std::vector<CMerch*> StoreTickEx(const CMmiRespTickEx& answer, const std::set<CMerch*>* pFilter);

  // The view now shows exactly these merchandise: newly shown ones are counted, no longer shown ones
  // released; those that nobody holds any more are cancelled with one 1038.
  void HoldPushes(const std::vector<CMerch*>& aShown);
  void ReleaseAllPushes();
  const std::set<CMerch*>& GetHeldPushes() const { return m_setPushHeld; }

  // The block of an id; the default block's id -1 names the default block also where the configuration
  // keeps it under its own id.
  static CBlockLikeMarket* FindBigOrderBlock(int iBlockId);
  std::vector<CMerch*> KeysToMerchs(const CArray<CMerchKey>& aKeys) const;
  // Menu item, double click, Enter: the views of the page's group switch to the merchandise.
  void OpenMerch(CMerch* pMerch);
  // A list grid of the view in virtual mode: value cells, the face's colours, no changed-cell timer.
  BOOL CreateVirtualGrid(CGridCtrlNormalSys& grid, UINT nId, int iDefaultWidth);
  // The view's font 0 on the grid's four default cells.
  void ApplyGridFont(CGridCtrl& grid);
  // The width of the sample "测试高宽" in font 0 times 1.15, at least 70.
  int SampleColumnWidth(const wchar_t* pszKey);

  // The redraw lock over the view and its visible children (views among them locked in turn); nothing when
  // the flag is already as asked.
  void SetRedrawLocked(bool bLock, const std::vector<CWnd*>& aChildren);

  // The block whose markets the hub re-attends after a reconnection.
  virtual int GetBigOrderBlockId() const = 0;
  virtual void OnMerchSortAnswer(const CMmiRespMerchSort& answer) = 0;
  virtual void OnTickExAnswer(const CMmiRespTickEx& answer) = 0;

  // ---- the view contract, answered alike by both views ----
  BOOL FromXml(TiXmlElement*) override { return TRUE; }
  CString ToXml() override { return CString(); }
  CString GetDefaultXML() override { return CString(); }
  void SetChildFrameTitle() override {}
  BOOL IsEnableRightMenu(MSG*) override { return FALSE; }
  bool IsOwnPageKeys() override { return true; }
  bool IsPluginPushAttended() override { return true; }
  void OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer) override;
  void GetAttendMarketDataArray(CArray<T_AttendMarketData, const T_AttendMarketData&>& aAttends) override;
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  bool OnVDataAddCompareMerch(CMerch*) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch*) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int) override {}
  void OnVDataMarketInfoUpdate(int) override {}
  void OnVDataPublicFileUpdate(CMerch*, int) override {}
  void OnVDataRealtimePriceUpdate(CMerch*) override {}
  void OnVDataRealtimeLevel2Update(CMerch*) override {}
  void OnVDataRealtimeTickUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch*) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch*) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

protected:
  std::map<CMerch*, T_TickEx> m_mapTickEx;

private:
  std::set<CMerch*> m_setPushHeld;
};
