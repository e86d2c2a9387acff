// CMainFrame: the settings dialogs of the menus, the tool bars and the views' menus that the frame runs itself:
// the report columns (32881 "栏目设置"), the connection information (46968) and the network settings (35145
// "通讯设置").

#include "app/MainFrame.h"
#include "app/TavrinDoc.h"
#include "common/Language.h"
#include "hub/ViewData.h"
#include "libs/feedhub/AbsNewsManager.h"
#include "libs/linkhub/CommManager.h"
#include "platform/gui/MessageBox.h"
#include "ui/DlgConnectInfo.h"
#include "ui/DlgConnectSet.h"
#include "ui/DlgNetFlow.h"
#include "ui/DlgSetMerch.h"

namespace {

constexpr UINT KCmdColumnSetup = 32881;
constexpr UINT KCmdConnectInfo = 46968;
constexpr UINT KCmdConnectSettings = 35145;

}  // namespace

void CMainFrame::RegisterSettingsDialogHandlers()
{
  // The dialog starts on the column set of the active quote report (when the active view is one).
  AddCommandHandler(KCmdColumnSetup, KCmdColumnSetup, [this](UINT) {
    CDlgSetMerch dialog(this);
    dialog.DoModal();
  });
  AddCommandHandler(KCmdConnectInfo, KCmdConnectInfo, [this](UINT) {
    CDlgConnectInfo dialog(this);
    dialog.SetSources(GetConnectionSources());
    dialog.SetOnSettings([this] { OnConnectSettings(); });
    dialog.DoModal();
  });
  AddCommandHandler(KCmdConnectSettings, KCmdConnectSettings, [this](UINT) { OnConnectSettings(); });
}

T_NetFlowSources CMainFrame::GetConnectionSources() const
{
  // Read at every use: the links may be made again while a window shows them.
  T_NetFlowSources sources;
  const T_MainFrameEnv env = m_Env;
  sources.m_QuoteConnections = [env](CArray<CAbsCommunicationShow*, CAbsCommunicationShow*>& out) {
    out.RemoveAll();
    if (CCommManager* comm = env.GetCommManager ? env.GetCommManager() : nullptr) comm->GetCommnunicaionList(out);
  };
  sources.m_NewsConnections = [env](CArray<CAbsNewsCommnunicationShow*, CAbsNewsCommnunicationShow*>& out) {
    out.RemoveAll();
    if (CAbsNewsManager* news = env.GetNewsManager ? env.GetNewsManager() : nullptr) news->GetCommnunicaionList(out);
  };
  if (CViewData* hub = Hub()) sources.m_ulPrimaryQuotePort = hub->GetPrimaryQuotePort();
  return sources;
}

void CMainFrame::OnConnectSettings()
{
  // The settings of the account whose folders the session uses.
  CDlgConnectSet dialog(m_Env.GetAccount ? m_Env.GetAccount() : CString(), this);
  if (dialog.DoModal() != IDOK) return;
  MessageBox(GetLanguageText(L"MainFrm_10133_0", L"您所做的网络设置变更将在重启后生效"), GetAppName(), MB_OK);
}
