// CIoViewBase: helpers many views share: ex-rights files, trading days and sessions, index merchandise,
// the merchandise name with its mark, the market kind.

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "common/UtilTool.h"
#include "controls/grid/GridTypes.h"
#include "features/userdata/MerchMarkManager.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "libs/storehub/AbsOfflineDataManager.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/WeightData.h"
#include "platform/core/ByteIO.h"
#include "platform/core/CodePage.h"
#include "platform/core/Crc32.h"
#include "platform/gui/DC.h"

namespace {

constexpr std::streamoff KMaxWeightFileBytes = 102400;
constexpr int64_t KSessionGraceSeconds = 4 * 60;  // a session counts until 4 minutes after its close
constexpr int64_t KClosedAfterSeconds = 60;

// The distinct markets of the merchandise, in order of first appearance.
std::vector<CMarket*> DistinctMarkets(const CArray<CMerch*, CMerch*>& aMerchs)
{
  std::vector<CMarket*> markets;
  for (int i = 0; i < aMerchs.GetSize(); ++i)
  {
    CMarket* market = aMerchs[i] ? aMerchs[i]->m_pMarket : nullptr;
    if (market && std::find(markets.begin(), markets.end(), market) == markets.end()) markets.push_back(market);
  }
  return markets;
}

CMerch* Find(CViewData* hub, int marketId, const wchar_t* code)
{
  CMerch* merch = nullptr;
  if (hub && hub->m_MerchManager.FindMerch(code, marketId, merch)) return merch;
  return nullptr;
}

}  // namespace

// ---- ex-rights ----

BOOL CIoViewBase::LoadMerchWeightData(CMerch* pMerch, CArray<CWeightData, const CWeightData&>& aWeights, UINT& uiCrc)
{
  aWeights.RemoveAll();
  uiCrc = 0;
  CViewData* hub = s_pDocumentViewData;
  CAbsOfflineDataManager* offline = hub ? hub->GetOfflineDataManager() : nullptr;
  if (!pMerch || !offline) return FALSE;
  CString path;
  if (!offline->GetPublishFilePath(CAbsOfflineDataManager::EPFTWeight, pMerch->m_iMarketId, pMerch->m_StrCode, path) ||
      path.IsEmpty())
    return FALSE;
  std::ifstream in(platform::WideToUtf8(path.GetString()), std::ios::binary | std::ios::ate);
  if (!in) return FALSE;
  const std::streamoff length = in.tellg();
  if (length < 1 || length > KMaxWeightFileBytes) return FALSE;
  in.seekg(0);
  std::string bytes((size_t)length, '\0');
  if (!in.read(bytes.data(), length)) return FALSE;
  uiCrc = platform::Crc32(bytes);
  platform::ByteReader reader(bytes.data(), bytes.size());
  while (reader.Remaining() >= (size_t)CWeightData::kStoredSize)
  {
    CWeightData record;
    if (!record.FromStored(reader)) break;
    aWeights.Add(record);
  }
  return aWeights.GetSize() > 0;
}

// ---- trading days and sessions ----

BOOL CIoViewBase::IsTradeDayClosed(CMerch* pMerch)
{
  if (!pMerch || !s_pDocumentViewData) return FALSE;
  return IsTradeDayClosedAt(pMerch, s_pDocumentViewData->GetServerTime());
}

BOOL CIoViewBase::IsTradeDayClosedAt(CMerch* pMerch, CGmtTime t)
{
  if (!pMerch || !pMerch->m_pMarket) return FALSE;
  CMarketIOCTimeInfo day;
  if (!pMerch->m_pMarket->GetRecentTradeDay(t, day)) return FALSE;
  const CGmtTime close = day.m_TimeClose.m_Time;
  // A trading day that began the evening before has another date than its close: before the close it is
  // open whatever the date says (by the date alone a night session would read closed while it trades).
  if (t < close) return FALSE;
  CGmtTime tDay = t, closeDay = close;
  TruncateToDay(tDay);
  TruncateToDay(closeDay);
  if (tDay != closeDay) return TRUE;
  return t.GetTime() - close.GetTime() >= KClosedAfterSeconds;
}

BOOL CIoViewBase::GetViewDataServerTime(CGmtTime& t) const
{
  CViewData* hub = m_pViewData ? m_pViewData : s_pDocumentViewData;
  if (!hub) return FALSE;
  t = hub->GetServerTime();
  return TRUE;
}

BOOL CIoViewBase::IsTimeInTradeSessions(const CArray<CGmtTime, CGmtTime>& aSessions, CGmtTime t)
{
  for (int i = 0; i + 1 < aSessions.GetSize(); i += 2)
    if (aSessions[i] <= t && t.GetTime() <= aSessions[i + 1].GetTime() + KSessionGraceSeconds) return TRUE;
  return FALSE;
}

BOOL CIoViewBase::IsNowInTradeSessions(const CArray<CGmtTime, CGmtTime>& aSessions) const
{
  CGmtTime now;
  return GetViewDataServerTime(now) && IsTimeInTradeSessions(aSessions, now);
}

void CIoViewBase::CollectTradeSessions(CGmtTime t, const CArray<CMerch*, CMerch*>& aMerchs,
                                       CArray<CGmtTime, CGmtTime>& aSessions)
{
  aSessions.RemoveAll();
  CArray<CGmtTime, CGmtTime> all;
  for (CMarket* market : DistinctMarkets(aMerchs))
  {
    CMarketIOCTimeInfo day;
    if (!market->GetRecentTradeDay(t, day)) continue;
    for (int i = 0; i + 1 < day.m_aOCTimes.GetSize(); i += 2)
    {
      all.Add(day.m_aOCTimes[i]);
      all.Add(day.m_aOCTimes[i + 1]);
    }
  }
  for (int i = 0; i + 1 < all.GetSize(); i += 2)
  {
    const CGmtTime a = all[i], b = all[i + 1];
    bool merged = false;
    for (int j = 0; j + 1 < aSessions.GetSize() && !merged; j += 2)
    {
      if (a < aSessions[j] && b > aSessions[j])
      {
        aSessions[j] = a;
        merged = true;
      }
      if (b > aSessions[j + 1] && aSessions[j + 1] > a)
      {
        aSessions[j + 1] = b;
        merged = true;
      }
    }
    if (!merged)
    {
      aSessions.Add(a);
      aSessions.Add(b);
    }
  }
}

BOOL CIoViewBase::IsAnyMarketOnTradeDay(const CArray<CMerch*, CMerch*>& aMerchs, CGmtTime t)
{
  const std::vector<CMarket*> markets = DistinctMarkets(aMerchs);
  size_t off = 0;
  for (CMarket* market : markets)
  {
    CMarketIOCTimeInfo day;
    if (!market->GetRecentTradeDay(t, day) || day.m_TimeInit.m_Time > t || day.m_TimeEnd.m_Time < t) ++off;
  }
  return off < markets.size();
}

BOOL CIoViewBase::IsInTradeTime(const CArray<CMerch*, CMerch*>& aMerchs, BOOL bCheckDay) const
{
  CGmtTime now;
  if (!GetViewDataServerTime(now)) return FALSE;
  if (bCheckDay && !IsAnyMarketOnTradeDay(aMerchs, now)) return FALSE;
  CArray<CGmtTime, CGmtTime> sessions;
  CollectTradeSessions(now, aMerchs, sessions);
  return IsTimeInTradeSessions(sessions, now);
}

BOOL CIoViewBase::IsInTradeTime(CMerch* pMerch, BOOL bCheckDay) const
{
  if (!pMerch) return FALSE;
  CArray<CMerch*, CMerch*> merchs;
  merchs.Add(pMerch);
  return IsInTradeTime(merchs, bCheckDay);
}

// ---- index merchandise ----

CMerch* CIoViewBase::GetIndexMerch(CMerch* pMerch) const { return GetIndexMerchOf(m_pViewData, pMerch); }

CMerch* CIoViewBase::GetIndexMerchOf(CViewData* pViewData, CMerch* pMerch)
{
  if (!pMerch || !pViewData) return nullptr;
  const CMarket* market = pMerch->m_pMarket;
  if (market && market->m_pBreed && market->m_pBreed->m_iBreedId == 1)
  {
    const wchar_t* code = market->m_iMarketId == 1004 ? L"399101" : market->m_iMarketId == 1008 ? L"399102" : L"399001";
    if (CMerch* index = Find(pViewData, 1000, code)) return index;
  }
  return Find(pViewData, 0, L"000001");
}

void CIoViewBase::GetMainIndexMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
  aMerchs.RemoveAll();
  const std::pair<int, const wchar_t*> indexes[] = {{0, L"000001"}, {1000, L"399001"}, {1000, L"399102"}, {1000, L"399101"}};
  for (const auto& [market, code] : indexes)
    if (CMerch* merch = Find(s_pDocumentViewData, market, code)) aMerchs.Add(merch);
}

int CIoViewBase::GetMerchKind(CMerch* pMerch)
{
  if (!pMerch || !pMerch->m_pMarket) return 4;
  return pMerch->m_pMarket->m_iMarketKind;
}

// ---- name and mark ----

BOOL CIoViewBase::GetMarkDrawParam(const T_MarkData& mark, T_MerchMarkDrawParam& param) const
{
  if (mark.m_iMarkType < 0 || mark.m_iMarkType > 6)
  {
    param.m_bValid = FALSE;
    return FALSE;
  }
  param.m_bValid = TRUE;
  param.m_clr = GetIoViewColor(ESCGuideLine16 - mark.m_iMarkType);
  param.m_StrText = mark.m_iMarkType == T_MarkData::kText ? CString(L"T") : mark.m_StrTip;
  return TRUE;
}

BOOL CIoViewBase::GetMerchMarkDrawParam(CMerch* pMerch, T_MerchMarkDrawParam& param) const
{
  T_MarkData mark;
  CMerchMarkManager* marks = CMerchMarkManager::Peek();
  return pMerch && marks && marks->GetMark(pMerch, mark) && GetMarkDrawParam(mark, param);
}

BOOL CIoViewBase::MarkToCellMark(const T_MarkData& mark, T_CellMark& cellMark) const
{
  T_MerchMarkDrawParam param;
  if (!GetMarkDrawParam(mark, param)) return FALSE;
  cellMark.iKind = 1;
  cellMark.clr = param.m_clr;
  cellMark.strText = param.m_StrText;
  return TRUE;
}

void CIoViewBase::DrawMerchNameWithMark(CDC* pDC, CMerch* pMerch, const CRect& rc, BOOL bWithCode, CRect* pRcMark)
{
  if (pRcMark) pRcMark->SetRectEmpty();
  if (!pDC || !pMerch || rc.Width() <= 0) return;
  // A name held by a user group takes the group's colour, else Volume.
  const COLORREF volume = GetIoViewColor(ESCVolume);
  COLORREF colour = volume;
  COLORREF groupColour = 0;
  if (CUserBlockManager::GetMerchBlockColor(pMerch, groupColour)) colour = groupColour;
  const CString name = CUtilTool::GetMerchName(pMerch, 0);
  CString code;
  if (bWithCode) code.Format(L"(%s)", pMerch->m_StrCode.GetString());
  const CSize nameSize = pDC->GetTextExtent(name);
  const CSize codeSize = bWithCode ? pDC->GetTextExtent(code) : CSize(0, 0);
  const int width = nameSize.cx + codeSize.cx;
  const int left = std::max((int)rc.left, (int)(rc.left + (rc.Width() - width) / 2));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColour = pDC->SetTextColor(colour);
  CRect text(left, rc.top, left + nameSize.cx, rc.bottom);
  pDC->DrawText(name, name.GetLength(), &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  int right = text.right;
  if (bWithCode)
  {
    pDC->SetTextColor(volume);
    CRect codeRect(text.right, rc.top, text.right + codeSize.cx, rc.bottom);
    pDC->DrawText(code, code.GetLength(), &codeRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    right = codeRect.right;
  }
  // The user's mark after the text, in a smaller font, where there is room.
  T_MerchMarkDrawParam markParam;
  if (right < rc.right && GetMerchMarkDrawParam(pMerch, markParam))
  {
    LOGFONT lf = {};
    if (CFont* current = pDC->GetCurrentFont()) current->GetLogFont(&lf);
    const int height = std::abs((int)lf.lfHeight) > 0 ? std::abs((int)lf.lfHeight) : 18;
    lf.lfHeight = -std::max(12, height * 2 / 3);
    lf.lfWidth = 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
    CFont small;
    small.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&small);
    pDC->SetTextColor(markParam.m_clr == 0xFF000000 ? GetIoViewColor(ESCAmount) : markParam.m_clr);
    const CSize markSize = pDC->GetTextExtent(markParam.m_StrText);
    CRect markRect(right, rc.top, std::min((int)rc.right, right + (int)markSize.cx), rc.bottom);
    pDC->DrawText(markParam.m_StrText, markParam.m_StrText.GetLength(), &markRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    pDC->SelectObject(oldFont);
    if (pRcMark) *pRcMark = markRect;
  }
  pDC->SetTextColor(oldColour);
  pDC->SetBkMode(oldMode);
}
