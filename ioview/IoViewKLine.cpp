// The K-line view: its regions and title buttons, the merchandise change, the hub's notices, the value strip,
// the page-file attributes, the period commands and the tool bars' operations.

#include "ioview/IoViewKLine.h"
#include "ioview/analysis/IoViewChouMa.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "chart/ChartCurve.h"
#include "chart/ChartDrawer.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "common/Language.h"
#include "common/TraceText.h"
#include "common/NumberFormat.h"
#include "common/UtilTool.h"
#include "ioview/formula/library/FormularLib.h"
#include "common/XmlEnvelope.h"
#include "controls/grid/GridCellNormalSys.h"
#include "controls/grid/GridCtrl.h"
#include "hub/ViewData.h"
#include "ioview/IndexParam.h"
#include "ioview/formula/ExpertTrade.h"
#include "ioview/formula/library/FormularContent.h"
#include "ioview/IoViewShare.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/IoViewManager.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommSession.h"
#include "platform/gui/Keys.h"
#include "platform/core/CodePage.h"
#include "ui/DlgUserCycleSet.h"

#include <tinyxml.h>

IMPLEMENT_DYNCREATE(CIoViewKLine, CIoViewBase)

namespace {

CString KLineText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

const CIoViewTitleButtonInfo* KLineTitleButtons()
{
  static const CIoViewTitleButtonInfo buttons[2] = {
      {-9, L"指", L"选择指标", {0, 0, 0}},
      {-6, L"×", L"删除当前副图", {0, 0, 0}},
  };
  return buttons;
}

}  // namespace

int CIoViewKLine::DrawTypeToDrawerKind(int iDrawType)
{
  switch (iDrawType) {
    case 0: return CChartDrawer::KCandleHollow;
    case 2: return CChartDrawer::KOHLCBars;
    case 3: return CChartDrawer::KCloseLine;
    case 4: return CChartDrawer::KTowerBars;
    default: return CChartDrawer::KCandleSolid;
  }
}

CIoViewKLine::CIoViewKLine() : CChartRegionViewParam(nullptr)
{
  SetViewWnd(this);
  m_iChartType = KKLine;
  m_pViewParam = this;
  m_pDrawNotify = this;
  m_StrViewName = L"IoViewKLine";
  m_iNodeNumber = KDefaultNodeNumber;
  m_iKLineInterval = ENTIDay;
  m_bEnableRightY = 1;
  m_bEnableLeftY = 0;
  m_iAttendDataKinds = 0x1 | 0x2 | 0x8;  // server files, K-lines and prices
  m_KLineBParam.m_fDefaultRightSpace = CKLineBParam::KDefaultRightSpace;
  m_KLineBParam.m_bRightSpaceOn = 1;
  LoadImages();
  AddMessageHandler(KMsgChartTitleButton, [this](WPARAM wParam, LPARAM) { return OnKLineTitleButton(wParam); });
}

CIoViewKLine::~CIoViewKLine()
{
  if (GetSafeHwnd()) DestroyWindow();
}

// ---- window -------------------------------------------------------------------------------------------------

int CIoViewKLine::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewChart::OnCreate(lpCreateStruct) == -1) return -1;
  CKLineBParamMgr* params = CKLineBParamMgr::Instance();
  if (!params->IsLoaded()) params->Load();
  InitNodeInfoGrid(&m_GridNodeInfo);
  return 0;
}

void CIoViewKLine::OnDestroy()
{
  ResetNextBarCheck();
  StopLocateTimer();
  m_pCurveKLine = nullptr;
  m_mapMineTime.clear();
  CKLineBParamMgr* params = CKLineBParamMgr::Instance();
  if (params->IsModified()) params->Save();
  CIoViewChart::OnDestroy();
}

void CIoViewKLine::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerLocate) OnLocateTimer();
  // The rebuild stops the timer, or starts it again while the indicator still fails.
  if (nIDEvent == KTimerFormulaRefresh && MainData()) {
    UpdateMainMerchKLine(MainData(), true);
    ScheduleRedraw();
  }
  CIoViewChart::OnTimer(nIDEvent);
}

BOOL CIoViewKLine::OnTestKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
  // The bare F8: Shift+F8 and Ctrl+F8 are the frame's split accelerators.
  if (nChar == VK_F8 && !platform::IsAnyModifierDown()) {
    if (IsInContainerButNotActive()) return FALSE;
    SwitchToNextInterval();
    return TRUE;
  }
  // Ctrl+K the colour K-line, Ctrl+E the trading system, Ctrl+H every tip removed.
  if ((GetKeyState(VK_CONTROL) & 0x8000) && (nChar == 'K' || nChar == 'E' || nChar == 'H')) {
    if (nChar == 'K') ChooseColorKLine();
    if (nChar == 'E') ChooseTradingSystem();
    if (nChar == 'H') ClearAllTips();
    return TRUE;
  }
  return CIoViewChart::OnTestKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CIoViewKLine::OnCommand(WPARAM wParam, LPARAM lParam)
{
  const UINT id = LOWORD(wParam);
  // A self-draw tool chosen (from the menu or the self-draw bar) ends pointer mode B.
  if (id >= 33497 && id <= 33522) SetPointerModeB(FALSE);
  if (id >= KCmdIntervalFirst && id <= KCmdIntervalLast) {
    OnIntervalCommand(id);
    return TRUE;
  }
  if (OnKLineCommandId(id)) return TRUE;
  if (IsIndexChoiceCommand(id) && OnIndexChoiceCommand(id)) return TRUE;
  if (id >= KCmdAxisDefaultY && id <= KCmdAxisGap) {
    OnAxisMenuCommand(id);
    return TRUE;
  }
  if (id == KCmdStartDate) {
    OnStartDateCommand();
    return TRUE;
  }
  switch (id) {
    case KCmdAddSubRegion: AddSubRegionWithDefault(); return TRUE;
    case KCmdDeleteSubRegion: DeleteSubRegion(); return TRUE;
    case KCmdDeleteCurrentIndex: DeleteCurrentIndex(); return TRUE;
    case KCmdClearIndexes: ClearActiveRegionIndexes(); return TRUE;
    default: break;
  }
  if (id == KCmdVolumeAtPrice) {
    SetVolumeAtPrice(!m_bVolumeAtPrice);
    return TRUE;
  }
  return CIoViewChart::OnCommand(wParam, lParam);
}

void CIoViewKLine::OnIntervalCommand(UINT nID)
{
  const int interval = (int)(nID - KCmdIntervalFirst);
  if (interval == ENTIDayUser || interval == ENTIMinuteUser) {
    // The user period is asked first, with the main record's count; Cancel leaves every record as it was.
    const T_MerchNodeUserData* pMain = MainData();
    int start = interval == ENTIDayUser ? m_iUserDays : m_iUserMinutes;
    if (pMain) start = interval == ENTIDayUser ? pMain->m_iTimeUserMultipleDays : pMain->m_iTimeUserMultipleMinutes;
    if (RunUserCycleDialog(this, interval, start) != IDOK) return;
    if (m_iKLineInterval == interval) {
      // Same period, maybe a new count (already applied): the count may need more bars.
      RequestViewData();
      SetRedrawFlags(KRedrawAll);
      ScheduleRedraw();
      return;
    }
  }
  SetIntervalAll(interval);
}

// ---- regions ----------------------------------------------------------------------------------------------------

void CIoViewKLine::CreateRegions()
{
  CIoViewChart::CreateRegions();
  new CChartRegion(this, m_pRegionMain, KLineText(L"IoViewKLine_652_0", L"k线"), 0x8071);
  m_pRegionMain->SetTopMargin(50);
  m_pRegionMain->SetBottomMargin(16);
  m_pRegionMain->AddDrawNotify(this, 1 | 2 | 4);
  new CChartRegion(this, m_pRegionXAxis, KLineText(L"IoViewKLine_668_0", L"x轴"), 0x20082);
  m_pRegionXAxis->AddDrawNotify(this, 1);
  m_pRegionXAxis->SetDataRegion(m_pRegionMain);
  new CChartRegion(this, m_pRegionSplit, L"split", 8);
  m_pRegionSplit->AddDrawNotify(this, 2);
  new CChartRegion(this, m_pRegionLeftBottom, KLineText(L"IoViewKLine_681_0", L"左下角"), 0x30008);
  m_pRegionLeftBottom->AddDrawNotify(this, 1 | 2);
  new CChartRegion(this, m_pRegionRightBottom, KLineText(L"IoViewKLine_688_0", L"右下角"), 0x30008);
  m_pRegionRightBottom->AddDrawNotify(this, 1 | 2);
  new CChartRegion(this, m_pRegionLeftY, KLineText(L"IoViewKLine_696_0", L"左y轴"), 0x11004);
  new CChartRegion(this, m_pRegionRightY, KLineText(L"IoViewKLine_708_0", L"右y轴"), 0x10004);
  for (CChartRegion* axis : {m_pRegionLeftY, m_pRegionRightY}) {
    axis->SetTopMargin(18);
    axis->SetBottomMargin(0);
    m_pRegionMain->AddLinkedRegion(axis);
    axis->AddDrawNotify(this, 1 | 2);
    axis->SetDataRegion(m_pRegionMain);
  }
}

const CIoViewTitleButtonInfo* CIoViewKLine::GetTitleButton(int iIndex)
{
  if (iIndex < 0 || iIndex >= 2) return nullptr;
  return &KLineTitleButtons()[iIndex];
}

namespace {
// Under this client height, or with its main band split shorter than KSmallBandHeight, a K-line chart shows no
// value strip; the strip leaves this gap above the plot for the information-mine marks.
constexpr int KSmallChartHeight = 150, KSmallBandHeight = 100, KStripMarkGap = 12;
}  // namespace

BOOL CIoViewKLine::IsSmallChart() const
{
  CRect client;
  GetClientRect(&client);
  if (client.Height() < KSmallChartHeight) return TRUE;
  // The strip over a short band would cover the few rows of bars left under it.
  const int band = m_pRegionMain ? m_pRegionMain->GetRect().Height() : 0;
  return band > 0 && band < KSmallBandHeight;
}

int CIoViewKLine::GetMainTopMargin(int iTitleHeight, BOOL bStrip)
{
  if (IsSmallChart()) return iTitleHeight + 2;
  return bStrip ? iTitleHeight + m_GridNodeInfo.GetVirtualHeight() + KStripMarkGap
                : CIoViewChart::GetMainTopMargin(iTitleHeight, bStrip);
}

void CIoViewKLine::StartWithMainIndexOnly(const CString& StrName)
{
  if (m_iRegionFlags & KRegionsLaidOut) return;
  m_aSavedIndexNames.RemoveAll();
  m_aSavedIndexRegions.RemoveAll();
  m_aSavedIndexNames.Add(StrName);
  m_aSavedIndexRegions.Add(0);
  m_iSavedSubRegionCount = 0;
}

void CIoViewKLine::RestoreRegionIndexes()
{
  if (m_aSavedIndexNames.IsEmpty() && m_iSavedSubRegionCount == 0) {
    // A new view (or a page's view that saved no indicators): MA in the main chart, RSI in the first sub-chart,
    // VOL in the second.
    m_iSavedSubRegionCount = 2;
    m_aSavedIndexNames.Add(L"MA");
    m_aSavedIndexRegions.Add(0);
    m_aSavedIndexNames.Add(L"RSI");
    m_aSavedIndexRegions.Add(1);
    m_aSavedIndexNames.Add(L"VOL");
    m_aSavedIndexRegions.Add(2);
  }
  if (MainData()) {
    CIoViewChart::RestoreRegionIndexes();
    return;
  }
  // Without a merchandise the sub-charts are made now and the names wait for the first merchandise.
  UpdateAxisLayout(FALSE);
  for (int i = 0; i < m_iSavedSubRegionCount; i++) AddSubRegion(TRUE, TRUE);
  RecalcTree();
  NoteRestoredHeights();
  m_iSavedSubRegionCount = 0;
}

void CIoViewKLine::OnNodesReleased(CChartRegion*, CChartCurve*, CNodeSequence* pNodes)
{
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++)
    if (m_aMerchDatas[i]->m_pKLinesShow == pNodes) m_aMerchDatas[i]->m_pKLinesShow = nullptr;
  RemoveNodes(pNodes);
}

void CIoViewKLine::OnRegionRButtonDown(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence*, CNodeData*, int x,
                                       int y)
{
  // The cross goes off before any menu opens, as in the other charts.
  m_aCommonIndexNames.RemoveAll();
  if (m_pRegionMain) m_pRegionMain->BroadcastMessage(5, 0);
  m_pRegionPick = pRegion;
  m_pCurvePick = pCurve;
  if (!MainData() || !MainData()->m_pMerchNode) return;
  if (pRegion && (pRegion == m_pRegionLeftY || pRegion == m_pRegionRightY)) {
    ShowAxisMenu(x, y);
    return;
  }
  // A curve other than the bars: its own short menu.
  if (pCurve && pCurve != m_pCurveKLine && ShowCurveMenu(pRegion, pCurve, x, y)) return;
  ShowKLineMenu(pRegion, pCurve, x, y);
}

void CIoViewKLine::OnSelfDrawRButtonDown(CChartRegion* pRegion, CSelfDrawCurve* pLine, int x, int y)
{
  OnSelfDrawCurveRButton(pRegion, pLine, x, y);
}


// ---- merchandise ------------------------------------------------------------------------------------------------

void CIoViewKLine::TakeKLineBParam(int iMarketId, const CString& StrMerchCode)
{
  m_KLineBParam.m_iMarketId = iMarketId;
  m_KLineBParam.m_StrMerchCode = StrMerchCode;
  if (!CKLineBParamMgr::Instance()->Get(iMarketId, StrMerchCode, m_KLineBParam))
    m_KLineBParam.m_fDefaultRightSpace = CKLineBParam::KDefaultRightSpace;
  m_KLineBParam.m_iMarketId = iMarketId;
  m_KLineBParam.m_StrMerchCode = StrMerchCode;
}

void CIoViewKLine::StoreKLineBParam()
{
  const T_MerchNodeUserData* pData = MainData();
  const CMerch* pMerch = pData && pData->m_pMerchNode ? pData->m_pMerchNode : m_pMerchXml;
  if (!pMerch) return;
  m_KLineBParam.m_iMarketId = pMerch->m_iMarketId;
  m_KLineBParam.m_StrMerchCode = pMerch->m_StrCode;
  CKLineBParamMgr::Instance()->Set(m_KLineBParam);
}

void CIoViewKLine::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  PostTraceText(L"[Client==>] CIoViewKLine::OnVDataMerchChanged");
  if (!pMerch || pMerch == m_pMerchXml) return;
  TakeKLineBParam(iMarketId, StrMerchCode);
  CIoViewChart::OnVDataMerchChanged(iMarketId, StrMerchCode, pMerch);
  if (m_pMerchXml != pMerch) return;

  // A curve picked on the merchandise shown before is no pick on this one.
  m_pCurvePick = nullptr;
  if (m_iNodeNumber > KMerchChangeNodeCap) m_iNodeNumber = KMerchChangeNodeCap;
  m_mapMines.clear();
  // A chart the user made shows, at its first merchandise, one bar per 15 pixels of its main view (after the
  // cap: a wide main view shows more than 450 bars); a chart read from a page keeps its saved count.
  if (m_bSizeFromWidth) {
    if (!IsCreatedFromXml())
      if (CWnd* main = GetParentTavrinView()) {
        CRect rc;
        main->GetClientRect(&rc);
        m_iNodeNumber = std::clamp((int)rc.Width() / 15, (int)KMinNodeNumber, (int)KMaxNodeNumber);
      }
    m_bSizeFromWidth = 0;
  }

  int reused = 0;
  T_MerchNodeUserData* pData = CreateMerchData(pMerch, true, reused);
  if (!pData) return;
  pData->m_pMerchNode = pMerch;
  if (!reused) {
    pData->m_eTimeIntervalFull = m_iKLineInterval >= 0 && m_iKLineInterval < ENTICount ? m_iKLineInterval : ENTIDay;
    pData->m_iTimeUserMultipleMinutes = m_iUserMinutes;
    pData->m_iTimeUserMultipleDays = m_iUserDays;
  }
  int built = ENTIDay;
  E_KLineTypeBase base = EKTBDay;
  int multiple = 1;
  if (GetTimeIntervalInfo(pData->m_iTimeUserMultipleMinutes, pData->m_iTimeUserMultipleDays,
                          pData->m_eTimeIntervalFull, built, base, multiple))
    pData->m_eTimeIntervalCompare = built;
  ClearMerchData(pData);
  if (!pData->m_pKLinesShow) {
    pData->m_pKLinesShow = CreateNodes();
    pData->m_pKLinesShow->SetUserData(pData);
  }
  if (!m_pCurveKLine && m_pRegionMain) {
    m_pCurveKLine = m_pRegionMain->CreateCurve(CChartCurve::KMainCurve | CChartCurve::KValueOHLC |
                                              CChartCurve::KCrossSnap);
    m_pCurveKLine->SetNodeDrawer(new CChartDrawer(this, DrawTypeToDrawerKind(m_iDrawType)));
    m_pCurveKLine->AttachNodes(pData->m_pKLinesShow);
    m_pRegionMain->SetMainCurve(m_pCurveKLine);
  }
  m_bFullRecompute = 1;
  // The reused main record's mine clock belongs to the merchandise before: kept, a merchandise shown within five
  // minutes of the last would never ask for its mines (a chart without marks it has).
  m_mapMineTime.clear();
  m_aSaneNodes.RemoveAll();
  m_iSaneRebuildBars = -1;
  m_pSaneResult.reset();
  ResetNextBarCheck();
  SetMerchTitle(pData);

  // The pending names of a new view take their places with the first merchandise.
  if (!m_aSavedIndexNames.IsEmpty() && (m_iRegionFlags & KRegionsLaidOut)) {
    const CStringArray names(m_aSavedIndexNames);
    const CArray<long, long> regions(m_aSavedIndexRegions);
    m_aSavedIndexNames.RemoveAll();
    m_aSavedIndexRegions.RemoveAll();
    for (INT_PTR k = 0; k < names.GetSize(); k++)
      if (CChartRegion* region = GetRegionByNumber(k < regions.GetSize() ? regions[k] : 0)) AddIndexToRegion(region, names[k]);
  }
  // Formulas that do not fit this merchandise give way to the general ones.
  ReplaceUnfitFormulas();
  // What the merchandise already holds shows at once.
  UpdateMainMerchKLine(pData, true);
  if (m_pViewData)
    if (const CViewData::CLandMineMap* pMines = m_pViewData->GetLandMines(pMerch)) m_mapMines = *pMines;
  // Overlays belong to the merchandise shown before.
  SetAutoCmpExp(FALSE, FALSE);
  RemoveAllOverlayMerchs();
  ScheduleRedraw();
}

void CIoViewKLine::ClearMerchData(T_MerchNodeUserData* pData)
{
  if (!pData) return;
  pData->m_aKLinesCompare.RemoveAll();
  pData->m_aKLinesFull.RemoveAll();
  ClearShownData(pData);
}

void CIoViewKLine::ClearShownData(T_MerchNodeUserData* pData)
{
  if (pData->m_pKLinesShow) pData->m_pKLinesShow->RemoveAll();
  pData->m_iShowPosInFullList = 0;
  pData->m_iShowCountInFullList = 0;
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++) {
    pData->aIndexs[i]->m_iShowPosInFullList = 0;
    pData->aIndexs[i]->m_iShowCountInFullList = 0;
  }
  ClearIndexNodes(pData);
}

void CIoViewKLine::SetMerchTitle(T_MerchNodeUserData* pData)
{
  if (!pData || !pData->m_pKLinesShow) return;
  CNodeSequence* nodes = pData->m_pKLinesShow;
  CMerch* pMerch = pData->m_pMerchNode;
  const CString interval =
      TimeInterval2String(pData->m_eTimeIntervalFull, pData->m_iTimeUserMultipleMinutes, pData->m_iTimeUserMultipleDays);
  CString title;
  if (pData->bMainMerch) {
    if (pMerch)
      title = CUtilTool::GetMerchName(pMerch) + L" " + pMerch->m_StrCode + L" " + interval + L" ";
    else
      title = L" " + interval + KLineText(L"IoViewKLine_1333_1", L" (无)");
    if (!pMerch || !IsFuturesLike(pMerch)) {
      const int mode = GetWeightType();
      if (mode == 0) title += pMerch ? KLineText(L"IoViewKLine_1367_0", L" (前复权) ")
                                     : KLineText(L"IoViewKLine_1341_0", L" (前复权) ");
      if (mode == 1) title += pMerch ? KLineText(L"IoViewKLine_1371_0", L" (后复权) ")
                                     : KLineText(L"IoViewKLine_1345_0", L" (后复权) ");
    }
  } else if (pMerch) {
    title = L"[" + CUtilTool::GetMerchName(pMerch) + KLineText(L"IoViewKLine_1377_1", L" 叠加] ");
  }
  nodes->m_StrName = title;
  nodes->m_StrPrefix.Empty();
  // The price part follows the main record's title; the cross replaces it with the values of its bar.
  CString suffix;
  if (pData->bMainMerch && pMerch && pMerch->m_pRealtimePrice)
    suffix = KLineText(L"IoViewKLine_1365_0", L"最新价: ") +
             FloatToString(pMerch->m_pRealtimePrice->m_fPriceNew, pMerch->m_iSaveDec, FALSE, TRUE, FALSE);
  nodes->m_StrSuffix = suffix;
  if (m_pCurveKLine && m_pCurveKLine->GetNodes() == nodes) m_pCurveKLine->SetTitle(title + suffix);
}

// ---- the hub's notices --------------------------------------------------------------------------------------------

void CIoViewKLine::ForceRequestViewData()
{
  m_bForceRequest = 1;
  RequestViewData();
  m_bForceRequest = 0;
  ScheduleRedraw();
}

void CIoViewKLine::OnVDataMerchKLineUpdate(CMerch* pMerch)
{
  if (!pMerch) return;
  // The volume-at-price histogram spans the plot and follows the last bar's volume.
  CLivePushScope push(*this, !m_bVolumeAtPrice);
  if (!IsWindowVisible() && GetSafeHwnd()) {
    // A hidden view catches up when it is shown again.
    m_iRegionFlags |= KKLinePending;
  }
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (pData->m_pMerchNode != pMerch) continue;
    SetMerchTitle(pData);
    if (pData->bMainMerch) {
      UpdateMainMerchKLine(pData, false);
      // The start-date locate: an answer came; the next tick shows the start bar once it is held.
      m_bLocateAwaiting = 0;
      if (m_KLineBParam.m_iLocateState == 2 && HasStartPosition() && FindStartIndex() >= 0)
        m_KLineBParam.m_iLocateState = 3;
    } else {
      UpdateSubMerchKLine(pData, false);
    }
  }
  ScheduleRedraw();
}

void CIoViewKLine::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  // Only the ex-rights file of the merchandise on show changes the bars.
  T_MerchNodeUserData* pMain = MainData();
  if (!pMerch || iFileKind != EPFTWeight || !pMain || pMain->m_pMerchNode != pMerch) return;
  m_bFullRecompute = 1;
  if (GetWeightType() == 2) {
    ScheduleRedraw();
    return;
  }
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) SetMerchTitle(m_aMerchDatas[i]);
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (pData->m_pMerchNode != pMerch) continue;
    if (pData == pMain)
      UpdateMainMerchKLine(pData, false);
    else
      UpdateSubMerchKLine(pData, true);
  }
  ScheduleRedraw();
}

void CIoViewKLine::OnVDataFormulaChanged(int iKind, const CString& StrName)
{
  // 4 and 8: a colour-K-line or trading-system formula changed, its tips are computed again; 5 and 9: one of
  // them was removed.
  switch (iKind) {
    case EFCClrKLineChanged:
    case EFCTradeChanged:
      if (T_MerchNodeUserData* pData = MainData()) UpdateMainMerchKLine(pData, true);
      break;
    case EFCClrKLineChanged + 1: ClearColorKLine(); break;
    case EFCTradeChanged + 1: ClearTradingSystem(); break;
    default: CIoViewChart::OnVDataFormulaChanged(iKind, StrName); break;
  }
  if (T_MerchNodeUserData* pData = MainData())
    if (pData->m_pMerchNode) OnVDataMerchKLineUpdate(pData->m_pMerchNode);
}

void CIoViewKLine::OnVDataPublicFileDataUpdate()
{
  // The weights are read (or asked for) before the bars are adjusted with them again.
  RequestWeightFiles();
  m_bFullRecompute = 1;
  m_aSaneNodes.RemoveAll();
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++) {
    T_MerchNodeUserData* pData = m_aMerchDatas[i];
    if (!pData->m_pMerchNode) continue;
    if (pData == MainData())
      UpdateMainMerchKLine(pData, false);
    else
      UpdateSubMerchKLine(pData, true);
  }
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

void CIoViewKLine::OnVDataRealtimePriceUpdate(CMerch*)
{
  // Nothing: the price moves the last bar through the K-line cache, and the K-line notice that follows rebuilds
  // the bars and the title with its price.
}

void CIoViewKLine::OnVDataForceUpdate()
{
  if (T_MerchNodeUserData* pData = MainData()) UpdateMainMerchKLine(pData, true);
  ScheduleRedraw();
}

void CIoViewKLine::OnIoViewActive()
{
  CIoViewChart::OnIoViewActive();
  PostChouMaNotify(0);
  ScheduleRedraw();
}

void CIoViewKLine::SetChildFrameTitle()
{
  // The page reads the view's name and the merchandise it shows.
  const T_IoViewObject* record = CIoViewManager::GetIoViewObject(this);
  if (!record) return;
  CString title = record->m_StrLongName;
  if (m_pMerchXml) title += L" " + CUtilTool::GetMerchName(m_pMerchXml, 0);
  if (CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this)) page->SetChildFrameTitle(title, FALSE);
}

bool CIoViewKLine::HasZlmmIndex(T_MerchNodeUserData* pData) const
{
  if (!pData) return false;
  // The marker file in the working folder, which is the data folder.
  std::error_code ec;
  if (!std::filesystem::is_regular_file("ZLMM", ec)) return false;
  for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
    if (pData->aIndexs[i] && pData->aIndexs[i]->m_strIndexName == L"ZLMM") return true;
  return false;
}

void CIoViewKLine::OnIoViewDeactive()
{
  CIoViewChart::OnIoViewDeactive();
  HideTips();
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

// ---- page file -----------------------------------------------------------------------------------------------------

CString CIoViewKLine::GetDefaultXML()
{
  CString xml;
  xml.Format(L"<IoView IoViewType=\"IoViewKLine\" MakretId=\"-1\" MerchCode=\"\" KlineDrawStyle=\"%d\" />", m_iDrawType);
  return xml;
}

BOOL CIoViewKLine::FromXmlExtra(TiXmlElement* pElement)
{
  if (!pElement) return FALSE;
  if (const char* value = pElement->Attribute("COLOR_FOMULAR")) {
    std::wstring name = platform::Utf8ToWide(value);
    if (name.size() > 2048) name.resize(2048);
    // The formula of that name becomes the colour-K-line formula when the library has it.
    if (!SetColorKLineByName(CString(name.c_str()))) m_StrColorFormula.Empty();
  }
  if (const char* value = pElement->Attribute("PickSubRegion")) m_iCurSubRegionIndex = atoi(value);
  if (const char* value = pElement->Attribute("KlineDrawStyle")) {
    const int type = atoi(value);
    m_iDrawType = type >= 0 && type <= 4 ? type : 1;
  }
  if (m_iNodeNumber < KMinNodeNumber || m_iNodeNumber > KMaxNodeNumber) m_iNodeNumber = KDefaultNodeNumber;
  return TRUE;
}

CString CIoViewKLine::GetXmlExtraAttributes()
{
  CString text;
  CString part;
  if (m_pColorFormula) {
    part.Format(L" COLOR_FOMULAR=\"%ls\"", EscapeXmlText(GetColorFormulaName()).GetString());
    text += part;
  }
  if (m_iCurSubRegionIndex >= 0 && m_iCurSubRegionIndex < (int)m_aSubRegions.GetSize()) {
    part.Format(L" PickSubRegion=\"%d\"", m_iCurSubRegionIndex);
    text += part;
  }
  part.Format(L" KlineDrawStyle=\"%d\"", m_iDrawType);
  text += part;
  return text;
}

bool CIoViewKLine::OnLanguageChanged()
{
  const struct
  {
    CChartRegion* region;
    const wchar_t* key;
    const wchar_t* text;
  } fixed[] = {{m_pRegionMain, L"IoViewKLine_652_0", L"k线"},         {m_pRegionXAxis, L"IoViewKLine_668_0", L"x轴"},
               {m_pRegionLeftBottom, L"IoViewKLine_681_0", L"左下角"}, {m_pRegionRightBottom, L"IoViewKLine_688_0", L"右下角"},
               {m_pRegionLeftY, L"IoViewKLine_696_0", L"左y轴"},       {m_pRegionRightY, L"IoViewKLine_708_0", L"右y轴"}};
  for (const auto& f : fixed)
    if (f.region) f.region->SetName(KLineText(f.key, f.text));
  m_bStripSetUp = 0;
  if (m_GridNodeInfo.GetSafeHwnd()) {
    InitValueStrip(&m_GridNodeInfo);
    ShowLastBarInStrip();
  }
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  if (GetSafeHwnd()) Invalidate(FALSE);
  return true;
}

// ---- value strip ----------------------------------------------------------------------------------------------------

void CIoViewKLine::InitNodeInfoGrid(CGridCtrl* pGrid) { InitValueStrip(pGrid); }

void CIoViewKLine::InitValueStrip(CGridCtrl* pGrid)
{
  if (m_bStripSetUp || !pGrid || !pGrid->GetSafeHwnd()) return;
  m_bStripSetUp = 1;
  static const wchar_t* const keys[8] = {L"IoViewKLine_439_0", L"IoViewKLine_444_0", L"IoViewKLine_452_0",
                                         L"IoViewKLine_459_0", L"IoViewKLine_466_0", L"IoViewKLine_473_0",
                                         L"IoViewKLine_480_0", L"IoViewKLine_481_0"};
  static const wchar_t* const texts[8] = {L"时间1", L"时间2", L"开: ", L"高: ", L"低: ", L"收: ", L"量: ", L"涨跌: "};
  pGrid->SetRowCount(1);
  pGrid->SetColumnCount(8);
  for (int c = 0; c < 8; c++) {
    // The value cells are report cells: the sign mark their texts start with tells the colour and is not drawn
    // ("+开: 2806.94" reads 开: 2806.94).
    if (c >= 2) pGrid->SetCellType(0, c, RUNTIME_CLASS(CGridCellNormalSys));
    pGrid->SetItemText(0, c, KLineText(keys[c], texts[c]));
    pGrid->SetItemFormat(0, c, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

void CIoViewKLine::ValueStripTexts(const T_StripData& d, CString texts[8])
{
  texts[0] = d.StrDate;
  texts[1] = d.StrTime;
  static const wchar_t* const keys[5] = {L"IoViewKLine_5836_0", L"IoViewKLine_5847_0", L"IoViewKLine_5858_0",
                                         L"IoViewKLine_5869_0", L"IoViewKLine_5880_0"};
  static const wchar_t* const labels[5] = {L"开: ", L"高: ", L"低: ", L"收: ", L"量: "};
  const float values[4] = {d.kline.m_fPriceOpen, d.kline.m_fPriceHigh, d.kline.m_fPriceLow, d.kline.m_fPriceClose};
  for (int i = 0; i < 4; i++) {
    // The sign column stays first; the label goes after it.
    CString text = FloatToSignedString(values[i], d.fPrevClose, d.iDecimals, FALSE, FALSE, FALSE, FALSE);
    const CString label = KLineText(keys[i], labels[i]);
    texts[2 + i] = text.IsEmpty() ? label : text.Left(1) + label + text.Mid(1);
  }
  texts[6] = KLineText(keys[4], labels[4]) + FloatToShortString(d.kline.m_fVolume, 0, FALSE, FALSE);
  const CString change = KLineText(L"IoViewKLine_481_0", L"涨跌: ");
  if (d.kline.m_fPriceClose == 0.0f) {
    texts[7] = change + L"-";
  } else {
    const int decimals = d.iDecimals > 3 ? d.iDecimals : 3;
    const float delta = d.kline.m_fPriceClose - d.fPrevClose;
    // The label leads, the change follows with its sign ("涨跌: +0.300").
    texts[7] = change + FloatToSignedString(delta, 0.0f, decimals, FALSE, FALSE, FALSE, FALSE);
  }
}

COLORREF CIoViewKLine::ValueStripCellColour(int iColumn, const CString& text, const T_StripData&) const
{
  if (((iColumn >= 2 && iColumn <= 5) || iColumn == 7) && !text.IsEmpty()) {
    if (text[0] == L'+') return GetIoViewColor(ESCRise);
    if (text[0] == L'-') return GetIoViewColor(ESCFall);
  }
  return GetIoViewColor(ESCText);
}

void CIoViewKLine::FillValueStrip(const T_StripData& data)
{
  CGridCtrl* grid = &m_GridNodeInfo;
  if (!grid->GetSafeHwnd()) return;
  if (IsSmallChart()) {
    if (grid->IsWindowVisible()) grid->ShowWindow(SW_HIDE);
    SetFlushExcludeRect(FALSE, nullptr);
    return;
  }
  InitValueStrip(grid);
  UpdateValueStripRows();
  grid->SetGridBkColor(GetIoViewColor(ESCBackground));
  const int columns = ValueStripColumns();
  std::vector<CString> texts((size_t)columns);
  ValueStripCellTexts(data, texts.data());
  std::vector<COLORREF> colours((size_t)columns);
  for (int c = 0; c < columns; c++) colours[(size_t)c] = ValueStripCellColour(c, texts[c], data);
  // The grid as it stands, with what its sizes are measured from: as it was right after the last sizing, and
  // holding these texts and colours already (after a push the cross mostly stands on a bar that did not change),
  // it is left as it is.
  const COLORREF back = GetIoViewColor(ESCBackground);
  const auto fitted = [&] {
    std::wstring key;
    const auto word = [&](uint32_t w) {
      key += (wchar_t)(w & 0xFFFF);
      key += (wchar_t)(w >> 16);
    };
    word((uint32_t)grid->GetRowCount());
    word((uint32_t)grid->GetColumnCount());
    for (int r = 0; r < grid->GetRowCount(); r++) word((uint32_t)grid->GetRowHeight(r));
    for (int c = 0; c < grid->GetColumnCount(); c++) {
      word((uint32_t)grid->GetColumnWidth(c));
      for (int r = 0; r < grid->GetRowCount(); r++) {
        CGridCellBase* cell = grid->GetCell(r, c);
        if (!cell) continue;
        key += grid->GetItemText(r, c).GetString();
        key += L'\x1';
        word((uint32_t)grid->GetItemFgColour(r, c));
        word((uint32_t)grid->GetItemBkColour(r, c));
        word(grid->GetItemFormat(r, c));
        // The font the cell measures and draws with: its own, or the view's face font it follows.
        LOGFONT lf{};
        if (CFont* font = cell->GetFontObject(); font && font->GetLogFont(&lf)) {
          word((uint32_t)lf.lfHeight);
          word((uint32_t)lf.lfWidth);
          word((uint32_t)lf.lfWeight);
          word((uint32_t)lf.lfItalic | (uint32_t)lf.lfCharSet << 8);
          key.append(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE));
        }
        key += L'\x1';
      }
    }
    return key;
  };
  bool same = !m_StrStripFitted.empty() && grid->GetRowCount() >= 1 && grid->GetColumnCount() >= columns;
  for (int c = 0; c < columns && same; c++)
    same = grid->GetItemText(0, c) == texts[c] && grid->GetItemFgColour(0, c) == colours[(size_t)c] &&
           grid->GetItemBkColour(0, c) == back;
  if (!same || fitted() != m_StrStripFitted) {
    for (int c = 0; c < columns; c++) {
      grid->SetItemText(0, c, texts[c]);
      grid->SetItemFgColour(0, c, colours[(size_t)c]);
      grid->SetItemBkColour(0, c, back);
    }
    grid->AutoSize();
    m_StrStripFitted = fitted();
  }
  PlaceValueStrip();
}

void CIoViewKLine::PlaceNodeInfoGrid()
{
  CGridCtrl* grid = &m_GridNodeInfo;
  if (!grid->GetSafeHwnd() || grid->GetRowCount() <= 0 || grid->GetColumnCount() <= 0) return;
  grid->AutoSize();
  // What the strip was last sized from no longer holds (the fonts changed): the next fill sizes it again.
  m_StrStripFitted.clear();
  if (grid->IsWindowVisible()) PlaceValueStrip();
}

void CIoViewKLine::OnIoViewFontChanged()
{
  CIoViewChart::OnIoViewFontChanged();
  // The strip's cells measure in the new fonts even where the axis texts kept their height (another family).
  PlaceNodeInfoGrid();
}

void CIoViewKLine::PlaceValueStrip()
{
  CGridCtrl* grid = &m_GridNodeInfo;
  if (!grid->GetSafeHwnd()) return;
  int width = grid->GetVirtualWidth();
  const int height = grid->GetVirtualHeight();
  if (m_pRegionMain && width > m_pRegionMain->GetPlotRect().Width()) width = m_pRegionMain->GetPlotRect().Width();
  const int top = m_pRegionXAxis ? m_pRegionXAxis->GetTextLineHeight() : 18;
  const int left = m_pRegionMain ? m_pRegionMain->GetPlotRect().left : 0;
  grid->MoveWindow(left, top, width, height, FALSE);
  if (!grid->IsWindowVisible()) grid->ShowWindow(SW_SHOWNA);
  const CRect rcStrip(left, top, left + width, top + height);
  SetFlushExcludeRect(TRUE, &rcStrip);
  grid->Invalidate();
  // The plot, and the band of the information-mine marks above it, start below the strip: a strip that grew (or
  // was shown after the layout) moves them down instead of covering the marks, one that shrank (a smaller font)
  // gives the room back, and the value axes beside the plot start where it starts.
  if (m_pRegionMain) {
    const int needed = rcStrip.bottom - m_pRegionMain->GetRect().top + KStripMarkGap;
    bool moved = false;
    for (CChartRegion* region : {m_pRegionMain, m_pRegionLeftY, m_pRegionRightY})
      if (region && region->GetTopMargin() != needed) {
        region->SetTopMargin(needed);
        moved = true;
      }
    if (moved) {
      RecalcTree();
      SetRedrawFlags(KRedrawAll);
      Invalidate(FALSE);
    }
  }
}

void CIoViewKLine::UpdateValueStripRows()
{
  // Only a side-panel layout of the grid has the label cell; the one-row strip has none.
  CMerch* pMerch = MainData() ? MainData()->m_pMerchNode : nullptr;
  CGridCtrl* grid = &m_GridNodeInfo;
  if (!m_pCellAmountLabel || !pMerch || !grid->GetSafeHwnd()) return;
  auto* label = static_cast<CGridCellBase*>(m_pCellAmountLabel);
  label->SetText(IsFuturesLike(pMerch) ? KLineText(L"IoViewKLine_14031_0", L" 持仓量")
                                       : KLineText(L"IoViewKLine_14035_0", L" 金额"));
  if (GetMerchKind(pMerch) == 1) {
    if (grid->GetRowCount() == 26) return;
    grid->SetRowCount(26);
    grid->SetItemFormat(22, 0, 0x824);
    grid->SetItemText(22, 0, KLineText(L"IoViewKLine_14052_0", L"换手率"));
    grid->SetItemFormat(24, 0, 0x824);
    grid->SetItemText(24, 0, KLineText(L"IoViewKLine_14057_0", L"流通股"));
    grid->SetItemFormat(23, 0, 0x826);
    grid->SetItemFormat(25, 0, 0x826);
  } else {
    if (grid->GetRowCount() == 22) return;
    grid->SetRowCount(22);
  }
  grid->AutoSize();
}

void CIoViewKLine::ShowLastBarInStrip()
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || pData->m_aKLinesFull.IsEmpty() || !pData->m_pMerchNode) return;
  const int n = (int)pData->m_aKLinesFull.GetSize();
  T_StripData d;
  d.kline = pData->m_aKLinesFull[n - 1];
  // A single bar is shown too, against its own open: left unfilled, the strip would go on showing the bar of the
  // merchandise shown before (a wrong figure).
  d.fPrevClose = n >= 2 ? pData->m_aKLinesFull[n - 2].m_fPriceClose : d.kline.m_fPriceOpen;
  Time2String(d.kline.m_TimeCurrent, pData->m_eTimeIntervalFull, d.StrDate, d.StrTime, false);
  d.iDecimals = pData->m_pMerchNode->m_iSaveDec;
  d.fCursorValue = d.kline.m_fPriceClose;
  FillValueStrip(d);
}

void CIoViewKLine::OnCrossNode(CChartRegion* pRegion, int nIndex, const CNodeData& node, float, float fCursorValue,
                               int bShow)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || !pData->m_pMerchNode) return;
  if (!bShow) {
    ShowLastBarInStrip();
    PostChouMaNotify(4);
    return;
  }
  if (pRegion != m_pRegionMain) return;
  // A paint after a pushed price finds the cross where it was: the chip views know its bar and price already.
  const T_ChouMaTold& told = m_ChouMaTold;
  if (!told.bCursor || told.fCursorPrice != fCursorValue || told.iCursorTime != (int32_t)node.m_iID)
    PostChouMaNotify(2, fCursorValue, (int32_t)node.m_iID);
  const int full = pData->m_iShowPosInFullList + nIndex;
  if (full < 0 || full >= pData->m_aKLinesFull.GetSize()) return;
  T_StripData d;
  d.kline = pData->m_aKLinesFull[full];
  d.fPrevClose = full >= 1 ? pData->m_aKLinesFull[full - 1].m_fPriceClose : d.kline.m_fPriceOpen;
  Time2String(CGmtTime(node.m_iID), pData->m_eTimeIntervalFull, d.StrDate, d.StrTime, false);
  d.iDecimals = pData->m_pMerchNode->m_iSaveDec;
  d.fCursorValue = fCursorValue;
  FillValueStrip(d);
}

// ---- texts --------------------------------------------------------------------------------------------------------

CString CIoViewKLine::GetNodeTimeText(const CNodeData& node)
{
  // Without a record the time reads as for 1-minute bars.
  return Time2AxisString(CGmtTime(node.m_iID), MainData() ? GetMainInterval() : 0, true, false);
}

CString CIoViewKLine::GetCrossTimeText(const CNodeData& node) const
{
  const T_MerchNodeUserData* pData = MainData();
  if (!pData || !m_pRegionMain || node.m_iID <= 0) return CString();
  const CGmtTime t(node.m_iID);
  const int kind = pData->m_eTimeIntervalFull;
  if (kind == ENTIMinute || (kind >= ENTIMinute5 && kind <= ENTIMinuteUser))
    return CString::Formatted(L"%02d/%02d %02d:%02d", t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute());
  return CString::Formatted(L"%04d/%02d/%02d(%s)", t.GetYear(), t.GetMonth(), t.GetDay(),
                            GetWeekDayString(t).GetString());
}

CChartCurve* CIoViewKLine::FindMainCurve(CChartRegion* pRegion)
{
  CChartRegion* region = pRegion ? pRegion : m_pRegionMain;
  return region ? region->GetMainCurve() : nullptr;
}

CString CIoViewKLine::FormatValue(float fValue, int, BOOL)
{
  const int decimals = m_pMerchXml ? m_pMerchXml->m_iSaveDec : 2;
  return FloatToString(fValue, decimals, FALSE, FALSE, FALSE);
}

void CIoViewKLine::OffsetNodeId(int64_t& id, int nDelta)
{
  CGmtTime t(id);
  T_MerchNodeUserData* pData = MainData();
  if (!pData || pData->m_aKLinesFull.IsEmpty()) return;
  int index = FindNearestKLine(pData->m_aKLinesFull, id);
  if (index < 0) return;
  index = std::clamp(index + nDelta, 0, (int)pData->m_aKLinesFull.GetSize() - 1);
  id = pData->m_aKLinesFull[index].m_TimeCurrent.GetTime();
}

int CIoViewKLine::GetMainInterval() const
{
  // 13, outside every period, while no record exists.
  T_MerchNodeUserData* pData = MainData();
  return pData ? pData->m_eTimeIntervalFull : ENTICount;
}

// ---- tool bars -----------------------------------------------------------------------------------------------------

int CIoViewKLine::GetPeriodIndex() const
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData) return 13;
  return pData->m_eTimeIntervalFull;
}

void CIoViewKLine::SetGridLines(BOOL bShow)
{
  SetGridLine(bShow ? 1 : 0);
  ScheduleRedraw();
}

BOOL CIoViewKLine::IsActiveCross() const { return m_pRegionMain && m_pRegionMain->IsActiveCross(); }

void CIoViewKLine::SetActiveCross(BOOL bActive)
{
  if (!m_pRegionMain) return;
  m_pRegionMain->SetActiveCross(bActive);
  for (INT_PTR i = 0; i < m_aSubRegions.GetSize(); i++) m_aSubRegions[i].m_pSubRegionMain->SetActiveCross(bActive);
  if (!bActive) {
    SwitchCrossOff();
    ShowLastBarInStrip();
  }
  ScheduleRedraw();
}

void CIoViewKLine::SetDrawType(int iType)
{
  if (iType < 0 || iType > 4) return;
  m_iDrawType = iType;
  const int kind = DrawTypeToDrawerKind(iType);
  if (m_pCurveKLine) m_pCurveKLine->SetNodeDrawer(new CChartDrawer(this, kind));
  // The overlays' bars are drawn the same way, each in its own colour.
  for (const T_KLineBParam::T_OverlaySlot& slot : m_KLineBParam.m_aOverlays) {
    if (!slot.m_pCurve || slot.m_pCurve == m_pCurveKLine || !m_pRegionMain) continue;
    bool held = false;
    for (int c = 0; c < m_pRegionMain->GetCurveCount() && !held; c++) held = m_pRegionMain->GetCurve(c) == slot.m_pCurve;
    if (!held) continue;
    auto* pDrawer = new CChartDrawer(this, kind);
    pDrawer->SetCustomColor(slot.m_pCurve->m_clrCurve);
    slot.m_pCurve->SetNodeDrawer(pDrawer);
  }
  ShareMainCurveDrawerKind();
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}
