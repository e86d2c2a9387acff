/*
 * Keeps a chip distribution in step with a linked K-line chart. NotifyChouMaViews passes a chart's
 * notice to the chip views of its page and group, whose handlers copy bars, axis and cursor into
 * members and then call RecalcChouMa or set m_bRecalcPending. RecalcChouMa needs a visible window,
 * a chart rectangle with height and a valid price range; while the window is hidden the work is
 * put off to the next paint. Its result, m_mapChouMa, is keyed by period, and key 0 holds the main
 * distribution that painting depends on. The link must be set before a chart's notices are
 * accepted.
 */
#include "ioview/analysis/IoViewChouMa.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "common/Language.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "controls/ColorGradient.h"
#include "controls/ProgramPictures.h"
#include "hub/SmartAttendMerch.h"
#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewManager.h"
#include "ioview/analysis/AnalysisPageTitle.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/MerchNodeUserData.h"
#include "ioview/SysFace.h"
#include "ioview/analysis/ChouMaSetting.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommSession.h"
#include "platform/gui/Brush.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Pen.h"

IMPLEMENT_DYNCREATE(CIoViewChouMa, CIoViewBase)

// ---- the link ------------------------------------------------------------------------------------------------

void CChouMaKLineLink::Set(CIoViewKLine* pView)
{
  m_pView = pView;
  // A view that has no window yet leaves a null handle, so Get answers null until Set is called
  // again.
  m_hWnd = pView ? pView->GetSafeHwnd() : nullptr;
}

CIoViewKLine* CChouMaKLineLink::Get() const
{
  if (!m_pView || !m_hWnd || !::IsWindow(m_hWnd)) return nullptr;
  // Windows can give a freed handle value to a new window, so a live handle is not proof enough:
  // the permanent map must still lead to this very object. The stored pointer is compared here,
  // not used.
  if (CWnd::FromHandlePermanent(m_hWnd) != static_cast<CWnd*>(m_pView)) return nullptr;
  return m_pView;
}

// ---- the notifier --------------------------------------------------------------------------------------------

namespace {

std::function<void(const T_KLineChouMaNotify&)>& ChouMaNoticeObserver()
{
  // Built on first use, so an observer can be set whatever the order in which static objects are
  // initialised.
  static std::function<void(const T_KLineChouMaNotify&)> observer;
  return observer;
}

}  // namespace

void SetChouMaNoticeObserver(std::function<void(const T_KLineChouMaNotify&)> observer)
{
  ChouMaNoticeObserver() = std::move(observer);
}

void NotifyChouMaViews(const T_KLineChouMaNotify& notice)
{
  if (ChouMaNoticeObserver()) ChouMaNoticeObserver()(notice);
  CIoViewKLine* kline = notice.m_pKLineView;
  if (!kline || !kline->GetSafeHwnd() || !::IsWindow(kline->GetSafeHwnd())) return;
  CMPIChildFrame* page = CMPIChildFrame::FindPageOf(kline);
  if (!page) return;
  const int group = kline->GetGroupId();
  if (group < 0) return;
  CViewData* hub = kline->GetViewData();
  if (!hub) return;
  // A copy of the list: a notice may end in a recomputation that paints, never in a view list change, but
  // the copy costs nothing and keeps the walk safe.
  CArray<IHubView*, IHubView*> views;
  views.Copy(hub->GetIoViews());
  for (INT_PTR i = 0; i < views.GetSize(); ++i)
  {
    auto* chip = dynamic_cast<CIoViewChouMa*>(views[i]);
    if (!chip || !chip->GetSafeHwnd()) continue;
    // Several pages can share one hub, so the group number alone does not identify the chart's
    // neighbours; the page frame must match as well.
    if (chip->GetGroupId() != group || CMPIChildFrame::FindPageOf(chip) != page) continue;
    switch (notice.m_iKind)
    {
      case 0: chip->AttachKLineView(kline); break;
      case 1: chip->OnKLineAxisChanged(kline); break;
      case 2: chip->OnKLineCursorMoved(kline, notice.m_fPrice, notice.m_iTime); break;
      case 3:
      // A cursor that left is handled like new bars: the bars are copied again and a repaint is
      // due, while m_fCursorPrice and m_TimeCursor stay as they were.
      case 4: chip->OnKLineDataChanged(kline); break;
      default: break;
    }
  }
}

// ---- construction -------------------------------------------------------------------------------------------

CIoViewChouMa::CIoViewChouMa()
{
  // Creates key 0 with an empty level list, so the map holds its main entry before the first
  // computation.
  m_mapChouMa[0];
}

CIoViewChouMa::~CIoViewChouMa()
{
  // Destroyed here, while the object is still a CIoViewChouMa, so that messages sent during
  // destruction reach this class's overrides and not the base's.
  if (GetSafeHwnd()) DestroyWindow();
}

int CIoViewChouMa::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  // The pictures are 16 pixels wide, the size of the button rectangles RecalcLayout sets, and are
  // indexed by button number 0 to 3.
  m_Images.Create(IDB_CHOUMA_BUTTONS, 16, 1, RGB(255, 255, 255));
  return 0;
}

void CIoViewChouMa::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED) return;
  RecalcLayout();
  if (!m_KLineView.Get()) FindKLineView();
}

// ---- link -----------------------------------------------------------------------------------------------------

void CIoViewChouMa::AttachKLineView(CIoViewKLine* pKLineView)
{
  // The link comes first because both handlers below drop calls from a view that is not the linked
  // one. Bars come before the axis: the axis step computes at once and must find the new bars. If
  // the chart has no axis yet, the pending flag set by the data step leaves the computation to a
  // later paint.
  m_KLineView.Set(pKLineView);
  OnKLineDataChanged(pKLineView);
  OnKLineAxisChanged(pKLineView);
}

void CIoViewChouMa::OnKLineDataChanged(CIoViewKLine* pKLineView)
{
  if (!pKLineView || pKLineView != m_KLineView.Get()) return;
  const auto& datas = pKLineView->GetMerchDatas();
  if (datas.GetSize() < 1 || !datas[0]) return;
  // The distribution is of the bars it copies: outside the lock mode a code typed on the chart changes the chart
  // alone, and the chips would otherwise be those of its bars under another merchandise's code and share count.
  if (CMerch* merch = datas[0]->m_pMerchNode; merch && merch != m_pMerchXml)
  {
    // The merchandise is switched before the request, which takes its market and code from
    // m_pMerchXml. The finance file asked for supplies the share base.
    OnVDataMerchChanged(merch->m_iMarketId, merch->m_StrCode, merch);
    RequestViewData();
  }
  m_aKLines.Copy(datas[0]->m_aKLinesFull);
  // Only marks the work; DrawAll computes at the next paint, so a burst of bar updates between two
  // paints costs one computation.
  m_bRecalcPending = 1;
  Invalidate(FALSE);
}

void CIoViewChouMa::OnKLineAxisChanged(CIoViewKLine* pKLineView)
{
  if (!pKLineView || pKLineView != m_KLineView.Get()) return;
  CChartRegion* region = pKLineView->GetMainRegion();
  CChartCurve* curve = region ? region->GetMainCurve() : nullptr;
  if (!curve) return;
  CPriceToAxisYObject axis;
  // Read into a local, so a chart that has no axis to give leaves the previous m_Axis, price range
  // and layout in force.
  if (!curve->GetAxisYObject(axis)) return;
  m_Axis = axis;
  CRect plot = region->GetPlotRect();
  // Kept in screen coordinates because the two windows have different client origins; RecalcLayout
  // converts the rectangle into this window's own.
  pKLineView->ClientToScreen(&plot);
  m_rectRegion = plot;
  float fMax = m_fMaxPrice, fMin = m_fMinPrice;
  // Each bound changes only when its conversion succeeds; otherwise the earlier one stays.
  if (m_Axis.AxisValueToPrice(m_Axis.GetMaxAxisValue(), fMax)) m_fMaxPrice = fMax;
  if (m_Axis.AxisValueToPrice(m_Axis.GetMinAxisValue(), fMin)) m_fMinPrice = fMin;
  // The layout must precede the computation, since RecalcChouMa returns without a result while
  // m_rectChart has no height.
  RecalcLayout();
  RecalcChouMa();
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewChouMa::OnKLineCursorMoved(CIoViewKLine* pKLineView, float fPrice, int32_t iTime)
{
  if (!pKLineView || pKLineView != m_KLineView.Get()) return;
  // Another bar means another distribution, hence a full recomputation and an immediate repaint.
  // The price is stored directly here, because SetCursorPrice would first draw the profit line
  // from the old bar's chips. Time 0 stands for no bar, and with the same bar only the price can
  // differ.
  if (iTime != 0 && CGmtTime(iTime) != m_TimeCursor)
  {
    m_fCursorPrice = fPrice;
    m_TimeCursor = CGmtTime(iTime);
    RecalcChouMa();
    if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return;
  }
  SetCursorPrice(fPrice);
}

void CIoViewChouMa::SetCursorPrice(float fPrice)
{
  if (fPrice == m_fCursorPrice) return;
  m_fCursorPrice = fPrice;
  // The chips are unchanged, so one text line is redrawn on the window's own DC instead of
  // repainting the whole view for each pointer move.
  DrawProfitLine(nullptr);
}

void CIoViewChouMa::FindKLineView()
{
  if (m_KLineView.Get() || !GetSafeHwnd()) return;
  // The K-line view closest to this one: of the same page and group, then of the same page, then of this
  // view's own container.
  CIoViewKLine* found = nullptr;
  if (m_pViewData)
  {
    CMPIChildFrame* page = CMPIChildFrame::FindPageOf(this);
    const int group = GetGroupId();
    CIoViewKLine* samePage = nullptr;
    const auto& views = m_pViewData->GetIoViews();
    for (INT_PTR i = 0; i < views.GetSize() && page; ++i)
    {
      auto* kline = dynamic_cast<CIoViewKLine*>(views[i]);
      if (!kline || !kline->GetSafeHwnd() || CMPIChildFrame::FindPageOf(kline) != page) continue;
      if (kline->GetGroupId() == group)
      {
        found = kline;
        break;
      }
      // The first chart of the page is remembered as second choice while the walk goes on looking
      // for one of the same group.
      if (!samePage) samePage = kline;
    }
    if (!found) found = samePage;
  }
  // Reached when the hub gave no chart, or when there is no hub at all; the first K-line view of
  // the container is taken.
  if (!found && m_pIoViewManager)
    for (int i = 0; i < m_pIoViewManager->GetIoViewCount(); ++i)
      if (auto* kline = dynamic_cast<CIoViewKLine*>(m_pIoViewManager->GetIoView(i)))
      {
        found = kline;
        break;
      }
  if (found) AttachKLineView(found);
}

void CIoViewChouMa::OnChouMaSettingChanged()
{
  if (!m_pMerchXml) return;
  // In a hidden view this only sets the pending flag, so the new settings take effect when the
  // view is next painted.
  RecalcChouMa();
  Invalidate(FALSE);
}

void CIoViewChouMa::SetMode(int iMode)
{
  if (iMode < 0 || iMode > 2 || iMode == m_iMode) return;
  m_iMode = iMode;
  // Mode 0 shows just the entry at key 0, which the map already holds, so only modes 1 and 2 need
  // their own period lists computed.
  if (iMode != 0) RecalcChouMa();
  Invalidate(FALSE);
}

void CIoViewChouMa::SetPriceRange(float fMin, float fMax, const CRect& rectChart)
{
  m_fMinPrice = fMin;
  m_fMaxPrice = fMax;
  // Holds until the next RecalcLayout, which works out m_rectChart afresh.
  m_rectChart = rectChart;
}

// ---- computation ------------------------------------------------------------------------------------------

float CIoViewChouMa::GetShareBase(const CMerch* pMerch)
{
  if (!pMerch || !pMerch->m_pFinanceData) return 0.0f;
  const float shares = pMerch->m_pFinanceData->m_afFigures[EFFCircAsset];
  // Mainland volumes count lots (volume scale 100); Hong Kong volumes count shares.
  const int scale = pMerch->m_pMarket && pMerch->m_pMarket->m_iVolScale > 1 ? pMerch->m_pMarket->m_iVolScale : 1;
  // With 5,000,000 circulating shares and a scale of 100 the base is 50,000 lots. A missing market
  // or a scale of 1 or less leaves the share count undivided.
  return shares / (float)scale;
}

int CIoViewChouMa::FindKLineAtOrBefore(CGmtTime t) const
{
  // Binary search that relies on bar times ascending. For times 10, 20, 30 and t = 25 it tries
  // index 1 (20, kept as found), then index 2 (30, too late), and returns 1. An empty array starts
  // with hi = -1 and returns -1.
  int lo = 0, hi = (int)m_aKLines.GetSize() - 1, found = -1;
  while (lo <= hi)
  {
    const int mid = (lo + hi) / 2;
    if (m_aKLines[mid].m_TimeCurrent <= t)
    {
      found = mid;
      lo = mid + 1;
    }
    else
      hi = mid - 1;
  }
  return found;
}

void CIoViewChouMa::RecalcChouMa()
{
  if (!m_pMerchXml) return;
  if (!GetSafeHwnd() || !IsWindowVisible())
  {
    // DrawAll looks at this flag and calls back here once the window is being painted.
    m_bRecalcPending = 1;
    return;
  }
  // Leaves the pending flag as it was, so work marked earlier is still due when a chart rectangle
  // and price range arrive. Before the first axis the range is inverted (FLT_MAX to -FLT_MAX) and
  // stops here.
  if (m_rectChart.Height() <= 0 || !(m_fMaxPrice > m_fMinPrice)) return;
  m_bRecalcPending = 0;
  const float shareBase = GetShareBase(m_pMerchXml);
  if (m_aKLines.IsEmpty())
  {
    m_mapChouMa.clear();
    // Old levels must go with the bars; key 0 is put back empty, and DrawAll then stops after the
    // title and buttons.
    m_mapChouMa[0];
    m_iUsedFirst = m_iUsedCount = 0;
    return;
  }
  int last = FindKLineAtOrBefore(m_TimeCursor);
  if (last < 0)
  {
    // A cursor time before the first bar, such as the initial 0, falls back to the newest bar.
    // m_TimeCursor is moved along so that the date line and CurrentPrice refer to the bar actually
    // computed.
    last = (int)m_aKLines.GetSize() - 1;
    m_TimeCursor = m_aKLines[last].m_TimeCurrent;
  }
  // At most KMaxBars bars ending at the cursor's bar: last = 899 gives first = 300 and a count of
  // 600, last = 99 gives first = 0 and a count of 100.
  const int first = std::max(0, last - KMaxBars + 1);
  m_iUsedFirst = first;
  m_iUsedCount = last - first + 1;

  T_ChouMaSetting setting;
  // Read anew at each computation, so no copy kept in the view can go stale.
  GetChouMaSetting(setting);
  const T_ChouMaCalcParam param = setting.ToCalcParam();
  const CKLine* bars = m_aKLines.GetData() + first;
  if (m_iMode == 0)
    CalcChouMa(bars, m_iUsedCount, shareBase, {0}, &param, m_mapChouMa);
  else if (m_iMode == 1)
    CalcChouMa(bars, m_iUsedCount, shareBase, setting.m_aFarCycles, &param, m_mapChouMa);
  else
    CalcChouMaRecent(bars, m_iUsedCount, shareBase, setting.m_aNearCycles, &param, m_mapChouMa);
}

int CIoViewChouMa::LineHeight(CDC* pDC)
{
  // The font must be selected for measuring, since the extent depends on it; the caller's font is
  // put back afterwards.
  CFont* old = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  const int h = pDC->GetTextExtent(CLanguage::Instance()->GetText(L"IoViewChouMa_806_0", L"测试高度")).cy;
  pDC->SelectObject(old);
  return h;
}

void CIoViewChouMa::RecalcLayout()
{
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  CClientDC dc(this);
  const int h = LineHeight(&dc) + 10;
  m_rectTitle = client;
  m_rectTitle.bottom = client.top + std::max(h, 18);

  CRect button = m_rectTitle;
  // Centres 16-pixel buttons in the title. A title 25 high gives shrink = -4, moving top down and
  // bottom up by 4; the odd pixel left over is removed by setting bottom to top + 16.
  const int shrink = (16 - m_rectTitle.Height()) / 2;
  button.top -= shrink;
  button.bottom += shrink;
  button.bottom = button.top + 16;
  button.right = client.right - 16;
  button.left = button.right - 16;
  // Laid out from the right, 17 pixels apart to leave a one-pixel gap. With client.right = 200,
  // button 3 spans 168 to 184 and button 0 spans 117 to 133.
  for (int i = 3; i >= 0; --i)
  {
    m_aRectButtons[i] = button;
    button.OffsetRect(-17, 0);
  }

  CRect region = m_rectRegion;
  ScreenToClient(&region);
  m_rectChart.left = client.left;
  m_rectChart.right = client.right;
  // The chart's region is adopted only when its top lies just below this window's top, that is,
  // when both windows stand at about the same height. With h = 24, tops from 1 to 48 qualify.
  // Otherwise prices could not line up anyway, and a 300-pixel area under the title is used.
  if (m_rectRegion.Height() > 0 && region.top > 0 && region.top <= client.top + 2 * h)
  {
    m_rectChart.top = region.top;
    m_rectChart.bottom = region.bottom;
  }
  else
  {
    m_rectChart.top = m_rectTitle.bottom;
    m_rectChart.bottom = m_rectChart.top + 300;
  }
  Invalidate(FALSE);
}

// ---- requests and notices ---------------------------------------------------------------------------------

void CIoViewChouMa::RequestViewData()
{
  if (!m_pMerchXml) return;
  CMmiReqPublicFile req;
  req.m_iMarketId = m_pMerchXml->m_iMarketId;
  req.m_StrCode = m_pMerchXml->m_StrCode;
  // Only the finance file is requested, as the bars come from the linked chart. Its arrival is
  // handled in OnVDataPublicFileUpdate.
  req.m_eFileType = EPFTFinance;
  DoRequestViewData(req);
}

void CIoViewChouMa::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  // A null merchandise leaves the view as it is, and a repeated one costs nothing. Market and code
  // are taken from pMerch below, not from the first two arguments.
  if (!pMerch || pMerch == m_pMerchXml) return;
  CSmartAttendMerchArray attend;
  attend.Add(CSmartAttendMerch(pMerch, EDSTGeneral | EDSTKLine));
  SetAttendMerchs(attend);
  SetMerchXml(pMerch->m_iMarketId, pMerch->m_StrCode, pMerch);
  OnVDataMerchKLineUpdate(pMerch);
  Invalidate(FALSE);
}

void CIoViewChouMa::OnVDataPublicFileUpdate(CMerch* pMerch, int iFileKind)
{
  // The finance file supplies the share base, so other file kinds and other merchandise cannot
  // alter this distribution.
  if (!pMerch || pMerch != m_pMerchXml || iFileKind != EPFTFinance) return;
  RecalcChouMa();
  Invalidate(FALSE);
}

void CIoViewChouMa::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  RecalcLayout();
}

// ---- activation, title, redraw lock -------------------------------------------------------------------------

void CIoViewChouMa::OnIoViewActive()
{
  CIoViewBase::OnIoViewActive();
  m_bActive = IsActiveIoView();
  UpdateFrameColor(TRUE);
  RequestLastIgnoredReqData();
  if (GetSafeHwnd()) SetFocus();
  SetChildFrameTitle();
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewChouMa::OnIoViewDeactive()
{
  CIoViewBase::OnIoViewDeactive();
  m_bActive = FALSE;
  if (GetSafeHwnd()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CIoViewChouMa::SetChildFrameTitle() { SetAnalysisPageTitle(this, m_pMerchXml); }

void CIoViewChouMa::LockRedraw()
{
  // The flag lets repeated calls send WM_SETREDRAW once per change of state.
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewChouMa::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  m_bLockRedraw = FALSE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, TRUE, 0);
}

// ---- mouse ----------------------------------------------------------------------------------------------------

void CIoViewChouMa::OnButton(int iButton)
{
  // Buttons 0 to 2 are the modes themselves, so pressing the current one does nothing. Button 3
  // opens the settings and is never stored as a mode.
  if (iButton < 0 || iButton > 3 || iButton == m_iMode) return;
  if (iButton == 3)
  {
    ShowChouMaSettingDialog();
    return;
  }
  m_iMode = iButton;
  if (iButton != 0) RecalcChouMa();
  Invalidate(FALSE);
}

void CIoViewChouMa::OnLButtonDown(UINT nFlags, CPoint point)
{
  for (int i = 0; i < 4; ++i)
    if (m_aRectButtons[i].PtInRect(point))
    {
      OnButton(i);
      break;
    }
  CIoViewBase::OnLButtonDown(nFlags, point);
}

// ---- XML ------------------------------------------------------------------------------------------------------

BOOL CIoViewChouMa::FromXml(TiXmlElement* pElement)
{
  SetFontsFromXml(pElement);
  SetColorsFromXml(pElement);
  if (!IsOwnIoViewElement(pElement)) return FALSE;
  int marketId = -1;
  if (const char* market = pElement->Attribute(GetXmlAttrMarketId())) marketId = std::atoi(market);
  CString code;
  if (const char* text = pElement->Attribute(GetXmlAttrMerchCode())) code = CString(text);
  // An empty code yields a null merchandise, which OnVDataMerchChanged ignores.
  CMerch* merch = code.IsEmpty() ? nullptr : FindMerch(marketId, code);
  OnVDataMerchChanged(marketId, code, merch);
  // Looked for last, because attaching to a chart can replace the merchandise just read with the
  // chart's own.
  FindKLineView();
  return TRUE;
}

CString CIoViewChouMa::ToXml() { return ToMerchXml(); }

CString CIoViewChouMa::GetDefaultXML()
{
  CString text;
  // The empty code and market -1 describe a view without merchandise; the type string is escaped
  // because it goes into an attribute.
  text.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n</%s>\n", L"IoView", L"IoViewType",
              EscapeXmlText(CIoViewManager::GetIoViewString(this)).GetString(), L"MerchCode", L"", L"MakretId",
              L"-1", L"IoView");
  return text;
}
