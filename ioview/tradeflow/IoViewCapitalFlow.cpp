#include "ioview/tradeflow/IoViewCapitalFlow.h"

#include <tinyxml.h>

#include <cstring>

#include "common/Language.h"
#include "common/XmlEnvelope.h"
#include "ioview/IoViewManager.h"
#include "ioview/analysis/AnalysisPageTitle.h"
#include "ioview/analysis/ChouMaSetting.h"
#include "model/Merch.h"
#include "model/MmiCommPlugIn.h"
#include "platform/gui/DC.h"
#include "platform/gui/Messages.h"

IMPLEMENT_DYNCREATE(CIoViewCapitalFlow, CIoViewBase)

// ---- T_CapitalFlowDataPseudo ---------------------------------------------------------------------------------

void T_CapitalFlowDataPseudo::Add(const T_CapitalFlowDataPseudo& other)
{
  for (int c = 0; c < 4; ++c)
  {
    m_fBuyVolume[c] += other.m_fBuyVolume[c];
    m_fSellVolume[c] += other.m_fSellVolume[c];
    m_fBuyAmount[c] += other.m_fBuyAmount[c];
    m_fSellAmount[c] += other.m_fSellAmount[c];
  }
}

bool T_CapitalFlowDataPseudo::operator==(const T_CapitalFlowDataPseudo& other) const
{
  for (int c = 0; c < 4; ++c)
    if (m_fBuyVolume[c] != other.m_fBuyVolume[c] || m_fSellVolume[c] != other.m_fSellVolume[c] ||
        m_fBuyAmount[c] != other.m_fBuyAmount[c] || m_fSellAmount[c] != other.m_fSellAmount[c])
      return false;
  return true;
}

T_CapitalFlowDataPseudo T_CapitalFlowDataPseudo::FromTickEx(const T_TickEx& tick)
{
  // The record's classes in pairs of buy and sell: super-large, large, medium, small.
  static const int kVolumes[4] = {T_TickEx::kSuperBuyVolume, T_TickEx::kLargeBuyVolume, T_TickEx::kMediumBuyVolume,
                                  T_TickEx::kSmallBuyVolume};
  static const int kAmounts[4] = {T_TickEx::kSuperBuyAmount, T_TickEx::kLargeBuyAmount, T_TickEx::kMediumBuyAmount,
                                  T_TickEx::kSmallBuyAmount};
  T_CapitalFlowDataPseudo d;
  for (int c = 0; c < 4; ++c)
  {
    d.m_fBuyVolume[c] = tick.GetValue(kVolumes[c]);
    d.m_fSellVolume[c] = tick.GetValue(kVolumes[c] + 1);
    d.m_fBuyAmount[c] = tick.GetValue(kAmounts[c]);
    d.m_fSellAmount[c] = tick.GetValue(kAmounts[c] + 1);
  }
  d.m_fTotalBuyAmount = tick.GetValue(T_TickEx::kTotalBuyAmount);
  d.m_fTotalSellAmount = tick.GetValue(T_TickEx::kTotalSellAmount);
  d.m_fAmountPerTrade = tick.GetValue(T_TickEx::kAmountPerTrade);
  d.m_fSharesPerTrade = tick.GetValue(T_TickEx::kSharesPerTrade);
  return d;
}

// ---- the view ----------------------------------------------------------------------------------------------

CIoViewCapitalFlow::CIoViewCapitalFlow() = default;
CIoViewCapitalFlow::~CIoViewCapitalFlow() = default;

int CIoViewCapitalFlow::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewBase::OnCreate(lpCreateStruct) == -1) return -1;
  InitialIoViewFace(this);
  SetTimer(KTimerIdRefresh, KTimerPeriodRefresh, nullptr);
  return 0;
}

void CIoViewCapitalFlow::OnSize(UINT nType, int cx, int cy)
{
  CIoViewBase::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CIoViewCapitalFlow::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdRefresh) RequestViewData();
  CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewCapitalFlow::RequestViewData()
{
  if (!m_pMerchXml) return;
  const int market = m_pMerchXml->m_iMarketId;
  const CString& code = m_pMerchXml->m_StrCode;
  if (m_iDayMode == EDayModeOne)
  {
    CMmiReqTickEx req;
    req.m_iMarketId = market;
    req.m_StrCode = code;
    DoRequestViewData(req);
  }
  else
  {
    CMmiReqHistoryTickEx req;
    req.m_iMarketId = market;
    req.m_StrCode = code;
    DoRequestViewData(req);
  }
  CMmiReqPushPlugInMerchData push;
  push.m_iMarketId = market;
  push.m_StrCode = code;
  push.m_sPushKind = 4;
  DoRequestViewData(push);
}

bool CIoViewCapitalFlow::IsOwnRecord(const T_TickEx& tick) const
{
  return m_pMerchXml && FindMerch(tick.m_iMarketId, tick.m_StrCode) == m_pMerchXml;
}

void CIoViewCapitalFlow::OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer)
{
  if (!pAnswer || pAnswer->m_eCommType != ECTRespPlugIn || !m_pViewData || !m_pMerchXml) return;
  const auto* plugIn = static_cast<const CMmiCommBasePlugIn*>(pAnswer);
  const int type = plugIn->m_ePlugInType;
  if (type == EPTRespTickEx || type == EPTPushTickEx)
  {
    // The first record of the view's merchandise: other views' answers list other merchandise too. The current
    // day is kept apart from the history's days: the history lists its days oldest first, so today's record put
    // into its first element would drop the oldest day from the five-day sum (a plainly wrong figure).
    const auto& ticks = static_cast<const CMmiRespTickEx*>(pAnswer)->m_aTickEx;
    for (INT_PTR i = 0; i < ticks.GetSize(); ++i)
    {
      if (!IsOwnRecord(ticks[i])) continue;
      m_Current = T_CapitalFlowDataPseudo::FromTickEx(ticks[i]);
      m_bHasCurrent = TRUE;
      RecalcShownData();
      return;
    }
    return;
  }
  if (type != EPTRespHistoryTickEx) return;
  const auto& ticks = static_cast<const CMmiRespHistoryTickEx*>(pAnswer)->m_aTickEx;
  // An answer to this view's own request lists only its merchandise, so its last record is the view's; an
  // answer asked for by another view leaves the list as it is.
  if (ticks.IsEmpty() || !IsOwnRecord(ticks[ticks.GetSize() - 1])) return;
  m_aHistory.RemoveAll();
  for (INT_PTR i = 0; i < ticks.GetSize(); ++i)
    if (IsOwnRecord(ticks[i])) m_aHistory.Add(T_CapitalFlowDataPseudo::FromTickEx(ticks[i]));
  RecalcShownData();
}

void CIoViewCapitalFlow::RecalcShownData()
{
  T_CapitalFlowDataPseudo shown;
  if (m_iDayMode == EDayModeOne)
  {
    if (m_bHasCurrent) shown = m_Current;
  }
  else
  {
    // The class figures only: the totals and per-trade figures of a sum stay zero.
    for (INT_PTR i = 0; i < m_aHistory.GetSize(); ++i) shown.Add(m_aHistory[i]);
  }
  if (shown == m_Shown) return;
  m_Shown = shown;
  ++m_iShownChanges;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CIoViewCapitalFlow::SetDayMode(int iMode)
{
  if (iMode == m_iDayMode) return;
  m_iDayMode = iMode;
  RequestViewData();
  // The new mode shows its own figures at once: one day's trade left under the five-day captions (or the
  // reverse) until the answer came would be a plainly wrong figure.
  RecalcShownData();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CIoViewCapitalFlow::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
  if (pMerch == m_pMerchXml && (pMerch || m_MerchXml.m_StrCode == StrMerchCode)) return;
  if (pMerch)
  {
    SetMerchXml(pMerch->m_iMarketId, pMerch->m_StrCode, pMerch);
    CSmartAttendMerchArray attend;
    attend.Add(CSmartAttendMerch(pMerch, EDSTGeneral));
    SetAttendMerchs(attend);
  }
  else
  {
    // A code not in the model stays the view's key, so the page saves the code it was given (else lost).
    SetMerchXml(iMarketId, StrMerchCode, nullptr);
    ClearAttendMerchs();
  }
  if (GetSafeHwnd()) InvalidateRect(&m_rectTitle, FALSE);
  m_bHasCurrent = FALSE;
  m_Current.Clear();
  m_aHistory.RemoveAll();
  RecalcShownData();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CIoViewCapitalFlow::OnIoViewActive()
{
  if (GetSafeHwnd()) SetFocus();
  m_bActive = IsActiveIoView();
  RequestLastIgnoredReqData();
  SetChildFrameTitle();
  UpdateFrameColor(m_bActive);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CIoViewCapitalFlow::OnIoViewDeactive()
{
  m_bActive = FALSE;
  UpdateFrameColor(FALSE);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CIoViewCapitalFlow::SetChildFrameTitle() { SetAnalysisPageTitle(this, m_pMerchXml); }

void CIoViewCapitalFlow::LockRedraw()
{
  if (m_bLockRedraw) return;
  m_bLockRedraw = TRUE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, FALSE, 0);
}

void CIoViewCapitalFlow::UnLockRedraw()
{
  if (!m_bLockRedraw) return;
  m_bLockRedraw = FALSE;
  if (GetSafeHwnd()) SendMessage(WM_SETREDRAW, TRUE, 0);
}

void CIoViewCapitalFlow::OnIoViewFontChanged()
{
  CIoViewBase::OnIoViewFontChanged();
  RecalcLayout();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CIoViewCapitalFlow::OnIoViewColorChanged()
{
  CIoViewBase::OnIoViewColorChanged();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// ---- XML ---------------------------------------------------------------------------------------------------

BOOL CIoViewCapitalFlow::FromXml(TiXmlElement* pElement)
{
  int market = -1;
  CString code;
  CMerch* merch = nullptr;
  if (!ReadCommonXml(pElement, market, code, merch)) return FALSE;
  OnVDataMerchChanged(market, code, merch);
  ForceRequestViewData();
  return TRUE;
}

CString CIoViewCapitalFlow::ToXml() { return ToMerchXml(); }

CString CIoViewCapitalFlow::GetDefaultXML() { return MakeDefaultXml(CIoViewManager::GetIoViewString(this)); }

// ---- texts -------------------------------------------------------------------------------------------------

CString CIoViewCapitalFlow::GetModeName() const
{
  // Key 692_0 is the mode name; the day switch's size sample is that name with a blank on each side.
  CLanguage* language = CLanguage::Instance();
  if (m_iDayMode == EDayModeOne) return language->GetText(L"IoViewCapitalFlow_692_0", L"一日");
  if (m_iDayMode == EDayModeFive) return language->GetText(L"IoViewCapitalFlow_1026_0", L"五日");
  return CString();
}

CString CIoViewCapitalFlow::FormatCaption(const CString& StrFormat, const CString& StrDefault, const CString& StrMode,
                                          const CString& StrUnit)
{
  // The text is a format with two texts to put in: a translation that asks for anything else is not used.
  const CString& format = SameFormatConversions(StrFormat, StrDefault) ? StrFormat : StrDefault;
  return CString::Formatted(format.GetString(), StrMode.GetString(), StrUnit.GetString());
}

namespace {

CString CapitalFlowCaption(const wchar_t* key, const wchar_t* def, const CString& mode, const CString& unit)
{
  return CIoViewCapitalFlow::FormatCaption(CLanguage::Instance()->GetText(key, def), CString(def), mode, unit);
}

}  // namespace

CString CIoViewCapitalFlow::CompareCaption(const CString& StrUnit) const
{
  return CapitalFlowCaption(L"IoViewCapitalFlow_223_0", L"%s买卖对比(%s股)", GetModeName(), StrUnit);
}

CString CIoViewCapitalFlow::DetailCaption(const CString& StrUnit) const
{
  return CapitalFlowCaption(L"IoViewCapitalFlow_340_0", L"%s成交明细(%s股)", GetModeName(), StrUnit);
}

CString CIoViewCapitalFlow::NetCaption(const CString& StrUnit) const
{
  return CapitalFlowCaption(L"IoViewCapitalFlow_411_0", L"%s买卖净额(%s元)", GetModeName(), StrUnit);
}
