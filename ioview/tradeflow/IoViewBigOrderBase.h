#pragma once
// What the two big-order views (the top-ten lists and the statistics report) do alike: they attend every
// plug-in answer, cache the order-size records (T_TickEx) the quote server's plug-in service sends per
// merchandise, build the extended-tick and push requests for a list of merchandise, open a merchandise in
// the page's group, and are never saved on their own (their host is).
//
// Push registrations of kind 4 are never cancelled: a merchandise that scrolled out of view keeps its pushes,
// and so its cached record stays current for the moment it is shown again without being asked anew.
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
  // The user's mark on the merchandise for a name cell; false (the mark left alone) without one.
  bool FillNameMark(CMerch* pMerch, T_CellMark& mark) const;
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
};
