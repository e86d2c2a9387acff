#pragma once
// The live statistics tests' set-up: a login against marketsim in this process and the main frame started
// over its hub, taken down again before the session ends.

#include <memory>
#include <string>

#include "app/MainFrame.h"
#include "hub/ViewData.h"
#include "hub/ViewDataMessages.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LoginStandIn.h"

class CStatisticsLiveFrame
{
public:
  // lastOctetBase as CLiveLoginSession's: each test of the program passes its own.
  CStatisticsLiveFrame(const char* folderName, unsigned lastOctetBase) : m_Session(folderName, lastOctetBase) {}
  ~CStatisticsLiveFrame()
  {
    if (m_pFrame && m_pFrame->GetSafeHwnd()) m_pFrame->DestroyWindow();
  }

  // Empty on success, else what went wrong.
  std::string Start()
  {
    EnsureGuiApplication();
    const std::string error = m_Session.Start();
    if (!error.empty()) return error;
    m_pFrame = std::make_unique<CMainFrame>(MakeAppMainFrameEnv());
    if (!m_pFrame->LoadFrame()) return "the main frame was not made";
    Hub()->SetOwnerWindow(m_pFrame->GetSafeHwnd());
    m_pFrame->SendMessage(UM_MainFrame_StartUp, 0, 0);
    return "";
  }
  CViewData* Hub() { return m_Session.Hub(); }
  // The merchandise of the hub's model; null when it has none of that code.
  CMerch* Merch(const CString& code, int market)
  {
    CMerch* merch = nullptr;
    return Hub()->m_MerchManager.FindMerch(code, market, merch) ? merch : nullptr;
  }
  CMainFrame& Frame() { return *m_pFrame; }

private:
  CLiveLoginSession m_Session;
  std::unique_ptr<CMainFrame> m_pFrame;
};
