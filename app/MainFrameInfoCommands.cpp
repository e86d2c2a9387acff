// The main frame's information, board and tool commands: information addresses opened in the browser (web
// addresses only), the calculator, the drawing and special bands and the status line, the special-information
// lists, code-index pages, Hong Kong boards and 52-week lists in their views, the K-line axis commands, the
// shortcut, password and cycling dialogs, and the bold view fonts.
#include "app/MainFrame.h"

#include "app/FeatureBarServices.h"
#include "app/TavrinApp.h"
#include "app/TavrinDoc.h"
#include "common/CommandIds.h"
#include "common/CommonUtil.h"
#include "common/EtcConfig.h"
#include "common/Language.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/boards/IoView52Weeks.h"
#include "ioview/info/IoViewMerchList.h"
#include "ioview/info/IoViewCodeIndex.h"
#include "ioview/report/IoViewSort20.h"
#include "platform/core/Ini.h"
#include "platform/core/ProcessStart.h"
#include "platform/gui/DesktopOpener.h"
#include "ui/DlgModifyPwd.h"
#include "ui/DlgSetMerchCycle.h"
#include "ui/DlgShortCutSetup.h"

namespace {

// Information addresses.
constexpr UINT KCmdBourseNoticeFirst = 33471;  // 33471..33473: big market 0..2
constexpr UINT KCmdBourseNoticeLast = 33473;
constexpr UINT KCmdInfoNothing = 33474;
constexpr UINT KCmdNewsPage = 33476;
constexpr UINT KCmdFiveYearsReport = 47053;
constexpr UINT KCmdHelpManual = 33544;
constexpr UINT KCmdDownloadManual = 47073;
constexpr UINT KCmdVideoTraining = 46011;
// Tools and bands.
constexpr UINT KCmdCalculator = 33534;
constexpr UINT KCmdStatusBar = 59393;
constexpr UINT KCmdSpecialBar = 35106;
// Special-information lists (merchandise-list view 33385) and code-index pages (33386).
constexpr int KViewMerchList = 33385;
constexpr int KViewCodeIndex = 33386;
constexpr int KViewTopBoard = 33377;
constexpr int KViewWeek52 = 33397;
constexpr int KViewKLine = 33351;
constexpr UINT KCmdBoardFirst = 46989;  // 46989..47002: board index = command - 46989
constexpr UINT KCmdBoardLast = 47002;
constexpr UINT KCmdWeek52First = 47055;
constexpr UINT KCmdWeek52Last = 47060;
constexpr UINT KCmdKLineAxisFirst = 47043;
constexpr UINT KCmdKLineAxisLast = 47049;
constexpr UINT KCmdWarrantsOthersFirst = 33661;  // the rest of 33660..33680 does nothing
constexpr UINT KCmdWarrantsOthersLast = 33680;
constexpr UINT KCmdModifyPassword = 47030;

const wchar_t* const KSysConfigFile = L"config/sys_config.xml";

// The special-information commands whose list goes to the merchandise-list view.
const UINT kMerchListCommands[] = {47020, 47021, 47022, 33379, 46977, 33381, 47023, 47024, 47025};
constexpr UINT KCmdCodeIndexHome = 33383;
constexpr UINT KCmdWorldEconomy = 47014;  // page "FX01"
constexpr UINT KCmdWorldEconomy3 = 47015; // page "FX03"

CString InfoAddress(const wchar_t* key)
{
  CString value;
  ReadIniString(L"info_address", key, L"", value, GetInfoAddressIniPath());
  return value.Trim();
}

// A value of the settings store, empty without one: the frame's own (section "MainFrame") and the web links of
// the tool-bar commands (section "TBWnd").
CString StoreSetting(const wchar_t* section, const wchar_t* key)
{
  CString value;
  if (CEtcConfig* config = CEtcConfig::Instance()) config->GetValue(section, key, L"", value);
  return value.Trim();
}

}  // namespace

void CMainFrame::RegisterInfoCommandHandlers()
{
  AddCommandHandler(KCmdNewsPage, KCmdNewsPage, [this](UINT) { OpenInfoAddress(InfoAddress(L"news_url")); });
  AddCommandHandler(KCmdBourseNoticeFirst, KCmdBourseNoticeLast, [this](UINT id) {
    // Without a base address there is nothing to open.
    const CString base = InfoAddress(L"bourse_notification_url");
    if (base.IsEmpty()) return;
    CString address;
    address.Format(L"%s?bigmarketid=%d", base.GetString(), (int)(id - KCmdBourseNoticeFirst));
    OpenInfoAddress(address);
  });
  AddCommandHandler(KCmdInfoNothing, KCmdInfoNothing, [](UINT) {});
  AddCommandHandler(KCmdFiveYearsReport, KCmdFiveYearsReport,
                    [this](UINT) { OpenInfoAddress(CSysConfig::ReadFiveYearsReportUrl(KSysConfigFile)); });
  // The manuals: the system configuration's address (LOADHELP load_url); the help manual takes the settings'
  // own address first. Without one, or when the desktop cannot open it, a message box says what failed.
  AddCommandHandler(KCmdDownloadManual, KCmdDownloadManual, [this](UINT) {
    const CTavrinApp* app = AfxGetTavrinApp();
    OpenManualAddress(L"操作说明书下载", app ? app->m_SysConfig.m_StrLoadHelpUrl : CString());
  });
  AddCommandHandler(KCmdHelpManual, KCmdHelpManual, [this](UINT) {
    CString address = StoreSetting(L"TBWnd", L"helpAddr");
    if (address.IsEmpty())
      if (const CTavrinApp* app = AfxGetTavrinApp()) address = app->m_SysConfig.m_StrLoadHelpUrl;
    OpenManualAddress(L"帮助说明书", address);
  });
  AddCommandHandler(KCmdVideoTraining, KCmdVideoTraining, [this](UINT) {
    // The user's setting first, else the installation's training address.
    CString address = StoreSetting(L"TBWnd", L"newUserTrainAdd");
    if (address.IsEmpty())
      if (const CTavrinApp* app = AfxGetTavrinApp()) address = app->m_SysConfig.m_StrTrainingUrl;
    OpenManualAddress(L"视频培训", address);
  });
  AddCommandHandler(KCmdCalculator, KCmdCalculator, [this](UINT) { OnCalculator(); });

  // Bands and the status line.
  AddCommandHandler(ID_DRAW_TOOLBAR, ID_DRAW_TOOLBAR, [this](UINT) {
    // The active K-line chart's pointer modes end before the self-draw band turns.
    if (auto* kline = dynamic_cast<CIoViewKLine*>(GetActiveIoView())) {
      kline->SetPointerModeA(FALSE);
      kline->SetPointerModeB(FALSE);
    }
    ToggleBand(KBandSelfDraw);
  });
  AddCommandHandler(KCmdStatusBar, KCmdStatusBar, [this](UINT) { OnToggleStatusBar(); });
  AddUpdateHandler(KCmdStatusBar, KCmdStatusBar, &CMainFrame::OnUpdateStatusBar);
  AddCommandHandler(KCmdSpecialBar, KCmdSpecialBar, [this](UINT) {
    if (m_iSpecialBarBand >= 0) ToggleBand(m_iSpecialBarBand);
  });
  AddUpdateHandler(KCmdSpecialBar, KCmdSpecialBar,
                   [this](CCmdUI* ui) { ui->SetCheck(m_iSpecialBarBand >= 0 && IsBandShown(m_iSpecialBarBand) ? 1 : 0); });

  // Special-information lists, code-index pages, boards and 52-week lists: the views are made or taken and
  // given their list.
  for (UINT id : kMerchListCommands)
    AddCommandHandler(id, id, [this](UINT cmd) {
      if (auto* list = dynamic_cast<CIoViewMerchList*>(CreateIoView(KViewMerchList, TRUE, nullptr)))
        list->SetBlockId(MerchListBlockOfCommand(cmd));
    });
  AddCommandHandler(KCmdCodeIndexHome, KCmdCodeIndexHome, [this](UINT) { OnCodeIndexHome(); });
  AddCommandHandler(KCmdWorldEconomy, KCmdWorldEconomy3, [this](UINT id) {
    if (auto* view = dynamic_cast<CIoViewCodeIndex*>(ActiveOrNewView(KViewCodeIndex)))
      view->OpenCode(id == KCmdWorldEconomy ? L"FX01" : L"FX03");
  });
  AddCommandHandler(KCmdBoardFirst, KCmdBoardLast, [this](UINT id) {
    if (auto* board = dynamic_cast<CIoViewSort20*>(ActiveOrNewView(KViewTopBoard)))
    {
      board->SetBoardKind((int)(id - KCmdBoardFirst));
      if (board->GetSafeHwnd()) board->ShowWindow(SW_SHOW);
    }
  });
  AddCommandHandler(KCmdWeek52First, KCmdWeek52Last, [this](UINT id) {
    if (auto* board = dynamic_cast<CIoView52Weeks*>(ActiveOrNewView(KViewWeek52))) board->SwitchList(id);
  });
  AddCommandHandler(KCmdWarrantsOthersFirst, KCmdWarrantsOthersLast, [](UINT) {});
  AddCommandHandler(KCmdKLineAxisFirst, KCmdKLineAxisLast, [this](UINT id) {
    const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(KViewKLine);
    CIoViewBase* active = GetActiveIoView();
    if (record && active && active->IsKindOf(record->m_pIoViewClass))
      active->PostMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0);
  });

  // Dialogs.
  AddCommandHandler(ID_PAGE_SHORTCUTS, ID_PAGE_SHORTCUTS, [](UINT) {
    CDlgShortCutSetup dialog;
    dialog.DoModal();
  });
  AddCommandHandler(KCmdModifyPassword, KCmdModifyPassword, [](UINT) {
    CDlgModifyPwd dialog;
    CDlgModifyPwd::T_Hooks hooks = dialog.GetHooks();
    hooks.Changed = [](const CString& newPassword) {
      CTavrinDoc* doc = GetAppDocument();
      if (!doc) return;
      // The user's authentication password; the trading password typed at login is the same account's.
      if (doc->m_StrLoginPwd == doc->m_StrUserPwd) doc->m_StrLoginPwd = newPassword;
      doc->m_StrUserPwd = newPassword;
    };
    hooks.CurrentPassword = [](CString& password) {
      CTavrinDoc* doc = GetAppDocument();
      if (!doc) return false;
      // The password the hub authenticates with: the one typed at login when an account was typed there.
      password = doc->m_StrLoginAccount.IsEmpty() ? doc->m_StrUserPwd : doc->m_StrLoginPwd;
      return true;
    };
    dialog.SetHooks(std::move(hooks));
    dialog.DoModal();
  });
  AddCommandHandler(ID_MERCH_CYCLE, ID_MERCH_CYCLE, [this](UINT) { OnMerchCycle(); });
}

BOOL CMainFrame::OpenInfoAddress(const CString& StrAddress)
{
  const CString address = CString(StrAddress).Trim();
  if (address.IsEmpty()) return FALSE;
  // Only web addresses go out: a file or program path in a configuration value would otherwise run.
  if (!platform::IsWebAddress(address))
  {
    CString text;
    text.Format(L"地址“%s”不是网页地址，已拒绝打开", address.GetString());
    ShowNotAvailableText(text);
    return FALSE;
  }
  return m_Env.OpenAddress && m_Env.OpenAddress(address) ? TRUE : FALSE;
}

void CMainFrame::OpenManualAddress(const CString& StrName, const CString& StrAddress)
{
  const CString address = CString(StrAddress).Trim();
  const HWND self = m_hWnd;
  // Told at once or later (when the desktop's opener has ended); the frame may be gone by then.
  auto report = [self, name = CString(StrName), address](const platform::T_WebOpenOutcome& outcome) {
    const CString text = ManualOpenFailureText(name, address, outcome);
    if (text.IsEmpty() || !::IsWindow(self)) return;
    CWnd* frame = CWnd::FromHandle(self);
    frame->MessageBox(text, name, MB_OK | MB_ICONWARNING);
  };
  if (address.IsEmpty() || !platform::IsWebAddress(address))
  {
    platform::T_WebOpenOutcome outcome;
    outcome.m_eResult = platform::T_WebOpenOutcome::ENotWebAddress;
    report(outcome);
    return;
  }
  if (m_Env.OpenAddressReported)
  {
    m_Env.OpenAddressReported(address, report);
    return;
  }
  platform::T_WebOpenOutcome outcome;
  if (!m_Env.OpenAddress || !m_Env.OpenAddress(address))
  {
    outcome.m_eResult = platform::T_WebOpenOutcome::EOpenerFailed;
    outcome.m_iExitCode = 4;
  }
  report(outcome);
}

CString CMainFrame::ManualOpenFailureText(const CString& StrName, const CString& StrAddress,
                                          const platform::T_WebOpenOutcome& outcome)
{
  using platform::T_WebOpenOutcome;
  if (StrAddress.IsEmpty()) return CString::Formatted(L"没有设置%s的地址，无法打开。", StrName.GetString());
  if (outcome.m_eResult == T_WebOpenOutcome::EOpened) return CString();
  if (outcome.m_eResult == T_WebOpenOutcome::ENotWebAddress)
    return CString::Formatted(L"%s的地址“%s”不是网页地址，已拒绝打开。", StrName.GetString(), StrAddress.GetString());
  CString why;
  switch (outcome.m_eResult)
  {
    case T_WebOpenOutcome::ENoOpener:
      why = L"本机没有可以打开网页的程序（没有找到 xdg-open，也没有找到浏览器）。请安装浏览器后再试。";
      break;
    case T_WebOpenOutcome::EOpenerNotRun:
      why = CString::Formatted(L"无法运行桌面的网页打开程序 %s。", outcome.m_StrOpener.GetString());
      break;
    default:
      if (outcome.m_iExitCode == 3)
        why = CString::Formatted(L"%s 没有找到可以打开网页的浏览器（退出码 3）。请安装浏览器后再试。",
                                 outcome.m_StrOpener.IsEmpty() ? L"桌面" : outcome.m_StrOpener.GetString());
      else
        why = CString::Formatted(L"%s 打开失败（退出码 %d）。",
                                 outcome.m_StrOpener.IsEmpty() ? L"桌面" : outcome.m_StrOpener.GetString(),
                                 outcome.m_iExitCode);
      break;
  }
  return CString::Formatted(L"无法打开%s（%s）：%s", StrName.GetString(), StrAddress.GetString(), why.GetString());
}

void CMainFrame::OnCalculator()
{
  // The calculator the settings name ("MainFrame", "calculator"), else the desktop's own.
  static const wchar_t* const kDesktopCalculators[] = {L"gnome-calculator", L"kcalc", L"galculator", L"mate-calc",
                                                       L"qalculate-gtk", L"xcalc"};
  const CString configured = StoreSetting(L"MainFrame", L"calculator");
  CString program = configured.IsEmpty() ? CString() : platform::FindProgramOnPath(configured);
  if (configured.IsEmpty())
    for (const wchar_t* name : kDesktopCalculators)
      if (!(program = platform::FindProgramOnPath(name)).IsEmpty()) break;
  if (program.IsEmpty())
  {
    ShowNotAvailableText(configured.IsEmpty() ? CString(L"本机没有找到计算器程序")
                                              : CString::Formatted(L"找不到计算器程序“%s”", configured.GetString()));
    return;
  }
  const BOOL started = m_Env.StartProcess ? m_Env.StartProcess(program, {}, CString())
                                          : platform::StartProcess(program, {}, CString());
  if (!started)
  {
    CString text;
    text.Format(L"计算器程序“%s”无法启动", program.GetString());
    ShowNotAvailableText(text);
  }
}

void CMainFrame::OnCodeIndexHome()
{
  auto* view = dynamic_cast<CIoViewCodeIndex*>(ActiveOrNewView(KViewCodeIndex));
  if (!view) return;
  view->ShowIndexHome();
  // Locked, every other code-index view of the same group goes home too.
  CViewData* hub = Hub();
  if (!IsLockMode() || !hub) return;
  const auto& views = hub->GetIoViews();
  for (int i = 0; i < views.GetSize(); ++i)
  {
    auto* other = dynamic_cast<CIoViewCodeIndex*>(views[i]);
    if (other && other != view && other->GetGroupId() == view->GetGroupId()) other->ShowIndexHome();
  }
}

CIoViewBase* CMainFrame::ActiveOrNewView(int iViewCmdId)
{
  const T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(iViewCmdId);
  if (!record || !record->m_pIoViewClass) return nullptr;
  CIoViewBase* active = GetActiveIoView();
  if (active && active->IsKindOf(record->m_pIoViewClass)) return active;
  return CreateIoView(iViewCmdId, TRUE, nullptr);
}

void CMainFrame::OnMerchCycle()
{
  CDlgSetMerchCycle dialog;
  if (dialog.DoModal() != IDOK) return;
  // Every quote report follows the stored setting.
  CViewData* hub = Hub();
  if (!hub) return;
  int period = 8;
  const bool enabled = CIoViewReport::GetAutoPageSettings(period) != 0;
  const auto& views = hub->GetIoViews();
  for (int i = 0; i < views.GetSize(); ++i)
  {
    auto* report = dynamic_cast<CIoViewReport*>(views[i]);
    if (!report || !report->GetSafeHwnd()) continue;
    if (enabled && !report->IsAutoPaging())
      report->StartAutoPage(false);
    else if (!enabled && report->IsAutoPaging())
      report->StopAutoPage();
  }
}
