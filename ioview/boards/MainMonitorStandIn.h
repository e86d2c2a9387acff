#pragma once
// CDlgMainMonitorStandIn: the main-force monitor dialog until the full one exists. It keeps the nine settings
// of a page's monitor (read and written back unchanged), monitors the first 50 merchandise of the market its
// "MM_MarketId" names (market 1 when there is none), asks for their main-force records with one request (and
// registers their pushes) when the host asks it to request or forces a request, and lists the records of the
// answers and pushes it is given, newest first, at most 200 rows: time, name, price, volume, 买 or 卖.
//
// Runs on the UI thread.

#include <vector>

#include "controls/grid/GridCtrlSys.h"
#include "ioview/boards/MainMonitorDialog.h"
#include "platform/gui/Wnd.h"

constexpr int KMainMonitorWatchCount = 50;
constexpr int KMainMonitorMaxRows = 200;

struct T_MainMonitorSettings
{
  int iMarketId = 1;
  bool bHasMarketId = false;
  CString StrMarketName;
  int iRangeIndex = 0;
  int iValueIndex = 0;
  int iCondictIndex = 0;
  float fValue = 0;
  int iSound = 0;
  int iTipwind = 0;
  int iLeft = 0;
};

struct T_MainMonitorRow
{
  int iTime = 0;
  CMerch* pMerch = nullptr;  // not owned
  float fPrice = 0;
  float fVolume = 0;
  bool bBuy = false;
};

class CDlgMainMonitorStandIn : public CWnd, public IMainMonitorDialog
{
public:
  CDlgMainMonitorStandIn();
  ~CDlgMainMonitorStandIn() override;

  void SetOwnerView(IMainMonitorHost* pHost) override { m_pHost = pHost; }
  bool Create(int iTemplateId, CWnd* pParent) override;
  CWnd* GetWnd() override { return this; }
  CString ToXml() override;
  void FromXml(const TiXmlElement* pElement) override;
  void RequestViewData() override;
  // The stand-in has no timers of its own: a forced request (a page shown, a reconnect) asks again.
  void ForceRequestViewData() override { RequestViewData(); }
  void OnPluginData(const CMmiCommBase* pAnswer) override;
  void OnFontChanged() override;
  void OnColorChanged() override;
  bool OnUiNotify() override;
  void RequestRealtimePrices(int iMarketId, const CString& StrCode) override;
  void OnRealtimePriceUpdate(CMerch*) override {}

  void OnSize(UINT nType, int cx, int cy) override;

  const T_MainMonitorSettings& GetSettings() const { return m_Settings; }
  const std::vector<T_MainMonitorRow>& GetRows() const { return m_aRows; }
  const std::vector<CMerch*>& GetWatched() const { return m_aWatched; }
  int GetColorAppliedCount() const { return m_iColorApplied; }
  CGridCtrlSys& GetGrid() { return m_Grid; }

private:
  void CollectWatched();
  void ApplyFace();
  void SetCaptions();
  void FillGrid();

  IMainMonitorHost* m_pHost = nullptr;
  T_MainMonitorSettings m_Settings;
  std::vector<CMerch*> m_aWatched;
  std::vector<T_MainMonitorRow> m_aRows;  // newest first
  CGridCtrlSys m_Grid;
  int m_iColorApplied = 0;
};
