/*
 * Ties the frame to the one shared radar calculator: starts and stops it, opens its list window
 * and reacts to its alarms. Starting binds the frame's hub before the restart, and stopping runs
 * the reverse way, threads first and hub last. The list window gets its links to the frame and the
 * dialogs as callbacks.
 */
#include "app/MainFrame.h"
#include "common/CommonUtil.h"
#include "features/alarms/MarketRadarCalc.h"
#include "platform/gui/Beep.h"
#include "platform/gui/MessageBox.h"
#include "ui/DlgAddToBlock.h"
#include "ui/alarms/DlgMarketRadarList.h"
#include "ui/alarms/DlgMarketRadarSetting.h"

void CMainFrame::StartMarketRadar()
{
  CMarketRadarCalc* radar = CMarketRadarCalc::Instance();
  radar->BindHub(Hub());
  radar->Restart();
}

void CMainFrame::StopMarketRadar()
{
  CMarketRadarCalc* radar = CMarketRadarCalc::Instance();
  radar->StopThreads();
  radar->BindHub(nullptr);
  CDlgMarketRadarList::DeleteInstance();
}

void CMainFrame::ShowMarketRadarList()
{
  T_RadarWindowHost host;
  // This callback and the next capture the frame, so neither may be called once the frame is
  // destroyed.
  host.ShowMerchInActiveView = [this](CMerch* merch) { ChangeViewMerch(merch); };
  host.ShowBlockInReport = [this](const T_BlockDesc& block) { ShowBlockInReport(block); };
  host.ChooseBlock = [](T_Block& block) { return CDlgAddToBlock::ChooseBlock(block) == 1; };
  host.RunSettingDialog = [](T_MarketRadarParameter& param, CWnd* parent) { return CDlgMarketRadarSetting::Run(param, parent); };
  CDlgMarketRadarList::ShowMarketRadarList(this, host);
}

void CMainFrame::OnMarketRadarAlarm()
{
  T_MarketRadarParameter param;
  CMarketRadarCalc::Instance()->GetParameter(param);
  // Sound and list are independent settings; a file voice with an empty path stays silent.
  if (param.m_iVoiceType == T_MarketRadarParameter::KVoiceBeep)
    MessageBeep(MB_ICONWARNING);
  else if (param.m_iVoiceType == T_MarketRadarParameter::KVoiceFile && !param.m_StrVoiceFilePath.IsEmpty())
    PlaySoundFile(param.m_StrVoiceFilePath);
  // Posted, so this handler returns before the command runs.
  if (param.m_bShowDlgListAlarm) PostMessage(WM_COMMAND, 46021, 0);
}
