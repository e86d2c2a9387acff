#pragma once
// Fakes the tool-bar tests share: a frame that records the views asked for, chart views of registry
// records that answer the chart operations, and helpers that click buttons and read their states.
#include <initializer_list>
#include <vector>

#include "controls/toolbar/ChartBarView.h"
#include "controls/toolbar/CustomToolScheme.h"
#include "controls/toolbar/TBWnd2.h"
#include "controls/toolbar/TBWndButton.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewManager.h"
#include "tests/ioview/IoViewStandIn.h"
#include "model/Market.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace toolbartest {

// A hub whose model holds HSI of market 2005, for the views the bars look at.
struct HsiModel
{
  HsiModel()
  {
    hubtest::BuildModel(hub.m_MerchManager, {{2005, {L"HSI"}}});
    hub.m_MerchManager.FindMerch(L"HSI", 2005, merch);
  }
  hubtest::FakeDataManager manager;
  CViewData hub{&manager, nullptr, nullptr, nullptr};
  CMerch* merch = nullptr;
};

// A custom tool bar of the named tools.
inline T_CustomToolBar MakeToolBar(const wchar_t* name, std::vector<const wchar_t*> tools, int show = 1)
{
  T_CustomToolBar bar;
  bar.m_StrName = name;
  bar.m_iShow = show;
  for (const wchar_t* t : tools) bar.m_aButtons.push_back({t, CCustomToolScheme::GetToolIndex(t)});
  return bar;
}

// The frame's view operations: records the view commands asked for; no active view.
class FakeViewFrame : public IIoViewMainFrame
{
public:
  int NextViewId() override { return 1; }
  CIoViewBase* CreateIoView(int iCmdId, BOOL bActivate, CIoViewManager*) override
  {
    commands.push_back(iCmdId);
    return nullptr;
  }
  std::vector<int> commands;
};

// A stand-in view of a registry record that answers the chart operations.
class FakeChartView : public CIoViewStandIn, public IChartBarView
{
public:
  FakeChartView(int command, CMerch* merch) : CIoViewStandIn(RecordIndex(command)), record(RecordIndex(command))
  {
    m_pMerchXml = merch;
  }
  // The class of the view type's record, whether a stand-in or the view built for it.
  CRuntimeClass* GetRuntimeClass() const override { return CIoViewManager::GetIoViewObjectByIndex(record)->m_pIoViewClass; }
  static int RecordIndex(int command)
  {
    for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i)
      if (CIoViewManager::GetIoViewObjectByIndex(i)->m_iCmdId == command) return i;
    return -1;
  }
  int GetPeriodIndex() const override { return period; }
  void ShowContinuousContract(int p) override { calls.push_back(100 + p); }
  BOOL IsGridLines() const override { return grid; }
  void SetGridLines(BOOL on) override { grid = on; }
  BOOL IsActiveCross() const override { return cross; }
  void SetActiveCross(BOOL on) override { cross = on; }
  void ZoomIn() override { calls.push_back(1); }
  void ZoomOut() override { calls.push_back(2); }
  void MoveLeft() override { calls.push_back(3); }
  void MoveRight() override { calls.push_back(4); }

  int record = -1;
  int period = 1;
  BOOL grid = TRUE;
  BOOL cross = FALSE;
  std::vector<int> calls;
};

class ActiveViewFrame : public FakeViewFrame
{
public:
  CIoViewBase* GetActiveIoView() override { return active; }
  CIoViewBase* active = nullptr;
};

inline std::vector<UINT> EnabledOf(CTBWnd2* bar, std::initializer_list<UINT> ids)
{
  std::vector<UINT> out;
  for (UINT id : ids)
    if (bar->FindButtonById(id) && bar->FindButtonById(id)->IsEnabled()) out.push_back(id);
  return out;
}

inline std::vector<UINT> CheckedOf(CTBWnd2* bar, std::initializer_list<UINT> ids)
{
  std::vector<UINT> out;
  for (UINT id : ids)
    if (bar->FindButtonById(id) && bar->FindButtonById(id)->GetCheck()) out.push_back(id);
  return out;
}

inline int Click(CTBWnd2* bar, int id)
{
  T_TBWndNotify notify{};
  notify.hdr.hwndFrom = bar->GetSafeHwnd();
  notify.hdr.code = (UINT)NM_CLICK;
  notify.wButtonID = (WORD)id;
  notify.pButton = bar->FindButtonById(id);
  return (int)bar->OnButtonClick(&notify.hdr);
}


}  // namespace toolbartest
