#pragma once
// What the view framework's tests share: a concrete view that records what reaches it, a frame that hands
// out ids and remembers the keyboard wizard's owner, and a hub over a recording market-data manager with a
// small model (market 0: 600000, 600001, 600002; market 1: 000001).

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewMainFrame.h"
#include "tests/common/PrintCString.h"
#include "tests/hub/ViewDataTestSupport.h"

namespace iotest {

// A view implementing every pure operation; it logs the operations that matter to the tests.
class CTestView : public CIoViewBase
{
public:
  BOOL FromXml(TiXmlElement*) override { return TRUE; }
  CString ToXml() override { return CString(); }
  CString GetDefaultXML() override { return CString(); }
  void SetChildFrameTitle() override {}
  void ForceRequestViewData() override { log.push_back("force-request"); }
  void OnVDataForceUpdate() override { log.push_back("force-update"); }
  void OnVDataMerchChanged(int, const CString&, CMerch* merch) override
  {
    log.push_back("merch-changed");
    SetMerchXml(merch ? merch->m_iMarketId : 0, merch ? merch->m_StrCode : CString(), merch);
  }
  bool OnVDataAddCompareMerch(CMerch*) override { return false; }
  void OnVDataRemoveCompareMerch(CMerch*) override {}
  void OnVDataClearCompareMerchs() override {}
  void OnVDataGridHeaderChanged(int) override {}
  void OnVDataMarketInfoUpdate(int) override {}
  void OnVDataPublicFileUpdate(CMerch*, int) override {}
  void OnVDataRealtimePriceUpdate(CMerch*) override { log.push_back("price"); }
  void OnVDataRealtimeLevel2Update(CMerch*) override {}
  void OnVDataRealtimeTickUpdate(CMerch*) override {}
  void OnVDataMerchKLineUpdate(CMerch*) override {}
  void OnVDataMerchTimeSalesUpdate(CMerch*) override {}
  void OnVDataReportSortUpdate(int, int, int, int, int, const CArray<CMerch*, CMerch*>&) override {}
  void OnVDataConfigReloaded() override {}

  void Attend(CMerch* merch, int kinds, int news = 0) { AddAttendMerch(CSmartAttendMerch(merch, kinds, news)); }
  void SetAttends(const CSmartAttendMerchArray& list) { SetAttendMerchs(list); }
  void ClearAttends() { ClearAttendMerchs(); }
  int Count(const std::string& what) const { return (int)std::count(log.begin(), log.end(), what); }

  std::vector<std::string> log;
};

// The main frame as views see it.
class CFakeFrame : public IIoViewMainFrame
{
public:
  CFakeFrame() { SetIoViewMainFrame(this); }
  ~CFakeFrame() override
  {
    if (GetIoViewMainFrame() == this) SetIoViewMainFrame(nullptr);
  }
  int NextViewId() override { return ++lastId; }
  CIoViewBase* GetActiveIoView() override { return active; }
  CIoViewBase* CreateIoView(int iCmdId, BOOL, CIoViewManager*) override
  {
    created.push_back(iCmdId);
    return toCreate;
  }
  void SetKeyboardWizardOwner(CWnd* pOwner, int iMode) override
  {
    wizardOwner = pOwner;
    wizardMode = iMode;
  }
  CWnd* GetKeyboardWizardOwner() override { return wizardOwner; }
  BOOL IsViewActivationLocked() override { return activationLocked; }
  int GetConnectSwitches() override { return connectSwitches; }

  int lastId = 100;
  BOOL activationLocked = FALSE;
  int connectSwitches = ~0;
  CIoViewBase* active = nullptr;
  CIoViewBase* toCreate = nullptr;
  std::vector<int> created;
  CWnd* wizardOwner = nullptr;
  int wizardMode = -1;
};

// A hub over a recording manager; requests of market 0 and 1 go to service 1.
struct CTestHub
{
  CTestHub() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    hubtest::BuildModel(hub.m_MerchManager, {{0, {L"600000", L"600001", L"600002"}}, {1, {L"000001"}}});
  }
  CMerch* Merch(int market, const wchar_t* code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }

  hubtest::FakeDataManager manager;
  CViewData hub;
};

// Creates a view's window as a child of a plain host window.
inline bool CreateIn(CWnd& host, CIoViewBase& view, const CRect& rect = CRect(0, 0, 300, 200))
{
  if (!host.GetSafeHwnd())
  {
    if (!host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 640, 480), nullptr, 0)) return false;
    host.ShowWindow(SW_SHOWNA);
  }
  CRect screen = rect;
  host.ClientToScreen(&screen);
  return view.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &host, screen, 10204) != FALSE;
}

inline void DrainPosted()
{
  for (int i = 0; i < 4; ++i)
  {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// Where tests write the pictures they render: a folder under the build folder.
std::string PngPath(const std::string& name);

}  // namespace iotest
