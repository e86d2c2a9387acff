#pragma once
// CIoViewMainMonitoring: the main-force monitoring host ("主力监控", command 33361, type name
// "IoViewMainMonitoring"). It puts the main-force monitor dialog into a page: the dialog fills the view, the
// view hands the framework's notices on to it, lets it send its requests through SendMonitorRequest, and keeps
// the dialog's settings inside the view's page element. The view owns the dialog. Settings read from a page
// before the dialog exists are kept and given to it when it is created, so a loaded page keeps its monitor.
//
// Runs on the UI thread.

#include <memory>

#include "features/blocks/BlockConfig.h"
#include "ioview/IoViewBase.h"
#include "ioview/boards/MainMonitorDialog.h"

constexpr int KMainMonitoringViewCmd = 33361;

class TiXmlElement;

class CIoViewMainMonitoring : public CIoViewBase, public CBlockConfigListener, public IMainMonitorHost
{
  DECLARE_DYNCREATE(CIoViewMainMonitoring)

public:
  CIoViewMainMonitoring();
  ~CIoViewMainMonitoring() override;
  // CBlockConfigListener: the monitor follows its block through its dialog.
  void OnBlockChanged(int, int) override {}
  void OnBlockConfigReload(int) override {}

  // ---- window ----
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint(CDC* pDC) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  // ---- the dialog's host ----
  int SendMonitorRequest(CMmiCommBase& req) override;
  void ClearAttendMerchs() override { CIoViewBase::ClearAttendMerchs(); }
  void RefreshMonitorPrices() override;
  CViewData* GetMonitorViewData() override { return m_pViewData; }
  CIoViewBase* GetMonitorView() override { return this; }
  IMainMonitorDialog* GetDialog() const { return m_pDlgMonitor.get(); }
  bool IsDialogUp() const;

  // ---- the view contract ----
  BOOL FromXml(TiXmlElement* pElement) override;
  CString ToXml() override;
  CString GetDefaultXML() override;
  void SetChildFrameTitle() override;
  void OnIoViewActive() override;
  void LockRedraw() override;
  void UnLockRedraw() override;
  void ForceRequestViewData() override;
  void RequestViewData() override;
  // The deferred start, and after a reconnect: the dialog asks for its records.
  void OnVDataForceUpdate() override { RequestViewData(); }
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
  void OnIoViewFontChanged() override;
  void OnIoViewColorChanged() override;
  void OnVDataRealtimePriceUpdate(CMerch* pMerch) override;
  bool IsPluginPushAttended() override { return true; }
  void OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer) override;
  bool OnVDataAddCompareMerch(CMerch*) override { return true; }
  void OnVDataRemoveCompareMerch(CMerch*) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int) override {}
  void OnVDataMarketInfoUpdate(int) override {}
  void OnVDataPublicFileUpdate(CMerch*, int) override {}
  void OnVDataRealtimeLevel2Update(CMerch*) override {}
  void OnVDataRealtimeTickUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch*) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch*) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}
  bool OnLanguageChanged() override;

  // The right-button menu: 565 without "寻找", "显示经纪名称" and the separator before the latter.
  void ShowMonitorMenu();

private:
  // The view's element with the dialog's settings (and the code and market given).
  CString ElementText(const CString& StrCode, int iMarketId);

  std::unique_ptr<IMainMonitorDialog> m_pDlgMonitor;
  // The page element read before the dialog was up; handed to it at creation.
  std::unique_ptr<TiXmlElement> m_pPendingSettings;
  int m_bMonitorColorsApplied = 0;
};
