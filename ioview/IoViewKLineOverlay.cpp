// Other merchandise drawn into the K-line chart's main region (at most three, each in its own colour, usually on the
// percentage axis), their K-line request, and the marks under and over the bars: "△" at ex-rights events and magenta
// dots at information mines, with the hit lists the tips and the double click read.

#include <algorithm>
#include <cstdio>

#include "chart/ChartCurve.h"
#include "chart/ChartDrawer.h"
#include "chart/ChartRegion.h"
#include "chart/DrawSupport.h"
#include "chart/NodeSequence.h"
#include "common/Language.h"
#include "hub/ViewData.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewShare.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"

namespace {

constexpr int KOverlayMaxRecords = 4;  // the main merchandise and three overlays
constexpr int KOverlayMinRequest = 300;
constexpr int KOverlayAskedRequest = 500;
// COLORREF keeps blue in the high byte and red in the low one, so 0x004080 is red 0x80, green
// 0x40, blue 0, a brown and not a blue.
constexpr COLORREF KOverlayColors[3] = {0x7F7F7F, 0x004080, 0x549600};
constexpr COLORREF KMineColor = 0xFF00FF;
constexpr int64_t KDayLastSecond = 23 * 3600 + 59 * 60 + 59;

// Day number of a time in seconds, rounded down also before 1970: plain division would put -1 into
// day 0, while (-1 - 86399) / 86400 gives -1.
int64_t OverlayDayOf(int64_t t) { return t >= 0 ? t / 86400 : (t - 86399) / 86400; }

// The zero-padded fields, largest unit first, make the text sort in time order for four-digit
// years. DrawLandMineMarks depends on this when it compares keys with < instead of parsing them.
CString MineKeyText(int64_t t)
{
  const CGmtTime time(t);
  CString text;
  text.Format(L"%04d-%02d-%02d %02d:%02d:%02d", time.GetYear(), time.GetMonth(), time.GetDay(), time.GetHour(),
              time.GetMinute(), time.GetSecond());
  return text;
}

// Compares the records alone; the caller has to compare the map keys as well.
bool SameMineRecord(const T_LandMineTitle& a, const T_LandMineTitle& b)
{
  return a.m_iInfoIndex == b.m_iInfoIndex && a.m_iConLen == b.m_iConLen && a.m_StrContent == b.m_StrContent &&
         a.m_StrCrc32 == b.m_StrCrc32;
}

}  // namespace

// iRecordsBefore includes the main merchandise, so the first overlay passes 1 and gets colour 0,
// and 3 gives colour 2. The second "+ 3) % 3" keeps the index in range for 0 as well: -1 % 3 is
// -1, which becomes 2.
COLORREF CIoViewKLine::OverlayColor(int iRecordsBefore)
{
  const int index = ((iRecordsBefore - 1) % 3 + 3) % 3;
  return KOverlayColors[index];
}

// Returns 1 once the overlay is in place and 0 when it is refused. bAsk only decides whether the
// user sees message boxes; the duplicate and count limits hold without it too.
int CIoViewKLine::AddOverlayMerch(CMerch* pMerch, BOOL bAsk, BOOL bRequest)
{
  T_MerchNodeUserData* pMain = MainData();
  if (!pMerch || !m_pMerchXml || !pMain) return 0;
  // The search starts at the main record, so the main merchandise can't be laid over itself.
  for (INT_PTR i = 0; i < m_aMerchDatas.GetSize(); i++)
    if (m_aMerchDatas[i]->m_pMerchNode == pMerch) {
      if (bAsk)
        ::MessageBox(GetSafeHwnd(), GetLanguageText(L"IoViewKLine_13351_0", L"叠加品种已经存在"),
                     GetLanguageText(L"IoViewKLine_13351_1", L"提示"), MB_OK);
      return 0;
    }
  if (bAsk && GetAxisYType() != 1 &&
      ::MessageBox(GetSafeHwnd(), GetLanguageText(L"IoViewKLine_13361_0", L"是否切换到百分比坐标？"),
                   GetLanguageText(L"IoViewKLine_13361_1", L"叠加品种"), MB_YESNO) == IDYES)
    SetAxisYType(1);
  const int records = (int)m_aMerchDatas.GetSize();
  if (records >= KOverlayMaxRecords) {
    if (bAsk)
      ::MessageBox(GetSafeHwnd(), GetLanguageText(L"IoViewKLine_13377_0", L"已经超过允许的最大叠加商品数!"),
                   GetLanguageText(L"IoViewKLine_13377_1", L"叠加提示"), MB_OK);
    return 0;
  }
  // Taken before CreateMerchData, because the colour depends on the number of records that were
  // there before this one.
  const COLORREF color = OverlayColor(records);
  int reused = 0;
  T_MerchNodeUserData* pData = CreateMerchData(pMerch, false, reused);
  if (!pData) return 0;
  // A record that already has its nodes keeps its curve; building another here would draw the
  // merchandise twice.
  if (!pData->m_pKLinesShow && m_pRegionMain) {
    pData->m_pKLinesShow = CreateNodes();
    pData->m_pKLinesShow->SetUserData(pData);
    CChartCurve* pCurve = m_pRegionMain->CreateCurve(KOverlayCurveFlags);
    auto* pDrawer = new CChartDrawer(this, DrawTypeToDrawerKind(m_iDrawType));
    pDrawer->SetCustomColor(color);
    pCurve->SetNodeDrawer(pDrawer);
    pCurve->AttachNodes(pData->m_pKLinesShow);
    pCurve->m_clrCurve = color;
    // Counted again after CreateMerchData: a slot has the same index as its record, so the last
    // record uses slot n - 1. Slot 0 belongs to the main record and is switched on below as soon
    // as a second record exists.
    const int n = (int)m_aMerchDatas.GetSize();
    if (n - 1 < T_KLineBParam::KOverlaySlots) {
      m_KLineBParam.m_aOverlays[n - 1].m_bUsed = 1;
      m_KLineBParam.m_aOverlays[n - 1].m_pCurve = pCurve;
    }
    if (n >= 2) m_KLineBParam.m_aOverlays[0].m_bUsed = 1;
  }
  // Checked first so that merchandise already on the attend list isn't entered twice.
  if (FindAttendIndex(pMerch) < 0) AddAttendMerch(CSmartAttendMerch(pMerch, m_iAttendDataKinds));
  if (bRequest) RequestOverlayKLine(pMerch, TRUE);
  // What the merchandise already holds shows at once.
  UpdateSubMerchKLine(pData, true);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
  return 1;
}

void CIoViewKLine::RemoveOverlayMerch(CMerch* pMerch)
{
  if (!pMerch) return;
  // Runs from the end because removing a record shifts the later ones down; going forward would
  // skip the record after a removed one.
  for (INT_PTR i = m_aMerchDatas.GetSize() - 1; i >= 0; i--)
    if (!m_aMerchDatas[i]->bMainMerch && m_aMerchDatas[i]->m_pMerchNode == pMerch) RemoveOverlayRecord((int)i);
  SetRedrawFlags(KRedrawAll);
  ScheduleRedraw();
}

// iIndex is both the record's and the slot's index. Removing record 1 copies slot 2 into slot 1
// and so on, and blanks the last slot. The slots are shifted before DeleteMerchData, so the
// removed record's curve pointer is out of them by then.
void CIoViewKLine::RemoveOverlayRecord(int iIndex)
{
  // The slots follow the records: the ones after the removed record move up.
  for (int k = iIndex; k < T_KLineBParam::KOverlaySlots; k++)
    m_KLineBParam.m_aOverlays[k] =
        k + 1 < T_KLineBParam::KOverlaySlots ? m_KLineBParam.m_aOverlays[k + 1] : T_KLineBParam::T_OverlaySlot();
  DeleteMerchData(iIndex);
  // With no overlay left, the main record's slot is switched off too, undoing what AddOverlayMerch
  // set for the second record.
  if (m_aMerchDatas.GetSize() <= 1) m_KLineBParam.m_aOverlays[0] = T_KLineBParam::T_OverlaySlot();
}

void CIoViewKLine::RemoveAllOverlayMerchs()
{
  bool removed = false;
  for (INT_PTR i = m_aMerchDatas.GetSize() - 1; i >= 0; i--)
    if (!m_aMerchDatas[i]->bMainMerch) {
      RemoveOverlayRecord((int)i);
      removed = true;
    }
  if (!removed) return;
  // The attend list is edited as a copy and handed back in one call, keeping just the main
  // merchandise.
  CSmartAttendMerchArray attends = GetSmartAttendMerchs();
  for (INT_PTR i = attends.GetSize() - 1; i >= 0; i--)
    if (attends[i].m_pMerch != m_pMerchXml) attends.RemoveAt(i);
  SetAttendMerchs(attends);
  // Type 1 is the percentage axis that AddOverlayMerch offers; without overlays the chart goes
  // back to type 0.
  if (m_aMerchDatas.GetSize() == 1) SetAxisYType(0);
  if (m_pRegionMain) {
    SetRedrawFlags(KRedrawAll);
    Invalidate(FALSE);
  }
}

void CIoViewKLine::RequestOverlayKLine(CMerch* pMerch, BOOL bAtLeast500)
{
  T_MerchNodeUserData* pMain = MainData();
  if (!pMerch || !pMain) return;
  int built = 0;
  E_KLineTypeBase base = EKTBDay;
  int multiple = 1;
  if (!GetTimeIntervalInfo(pMain->m_iTimeUserMultipleMinutes, pMain->m_iTimeUserMultipleDays, pMain->m_eTimeIntervalFull,
                           built, base, multiple))
    return;
  // The count is in base bars, hence the multiple. With 120 bars shown and multiple 1 it is
  // max(300, 120) = 300, raised to 500 when bAtLeast500 is set; with multiple 5 it is 1500 and
  // stays so.
  int count = std::max(KOverlayMinRequest * multiple, m_iNodeNumber * multiple);
  if (bAtLeast500 && count <= KOverlayAskedRequest) count = KOverlayAskedRequest;
  // Takes effect only if the multiple came back below 1, since otherwise the maximum above is
  // already at least 300.
  if (count < KOverlayMinRequest) count = KOverlayMinRequest;
  CGmtTime serverTime;
  GetViewDataServerTime(serverTime);
  CMmiReqMerchKLine req;
  req.m_eKLineTypeBase = base;
  req.m_iMarketId = pMerch->m_iMarketId;
  req.m_StrCode = pMerch->m_StrCode;
  req.m_eReqType = ERTCountBefore;
  req.m_TimeStart = serverTime;
  req.m_iCount = count;
  // A copy of the request is kept in the view, replacing that of the previous overlay request.
  m_pLastOverlayRequest = std::make_unique<CMmiReqMerchKLine>(req);
  DoRequestViewData(req);
  RequestWeightFiles();
}

bool CIoViewKLine::AddCmpMerch(CMerch* pMerch, bool bPrompt, bool)
{
  return AddOverlayMerch(pMerch, bPrompt ? TRUE : FALSE, TRUE) != 0;
}

void CIoViewKLine::RemoveCmpMerch(CMerch* pMerch) { RemoveOverlayMerch(pMerch); }

void CIoViewKLine::ClearCmpMerchs() { RemoveAllOverlayMerchs(); }

// ---- marks ---------------------------------------------------------------------------------------------------------

bool CIoViewKLine::MarkPreconditions() const
{
  // The drawing methods index record 0 and the axis without further checks, so they must call this
  // first. The axis needs at least as many entries as the curve has nodes.
  const T_MerchNodeUserData* pData = m_aMerchDatas.IsEmpty() ? nullptr : m_aMerchDatas[0];
  if (!pData || !pData->m_pMerchNode || !m_pRegionMain || !m_pCurveKLine || !m_pCurveKLine->GetNodes()) return false;
  const INT_PTR axis = m_pRegionMain->GetXAxisNodes().GetSize();
  return axis > 0 && axis >= m_pCurveKLine->GetNodes()->GetSize();
}

// The box is 15 pixels wide, as the right edge is exclusive: a centre at 100 gives 93 to 107. It
// fills the strip between the plot and the region's bottom. iAxisNode isn't checked here.
CRect CIoViewKLine::LowerMarkRect(int iAxisNode) const
{
  const CArray<CAxisNode, CAxisNode&>& axis = m_pRegionMain->GetXAxisNodes();
  const int x = axis[iAxisNode].m_iCenterPixel;
  return CRect(x - 7, m_pRegionMain->GetPlotRect().bottom, x + 8, m_pRegionMain->GetRect().bottom);
}

// Leaves m_aWeightMarkRects parallel to the merchandise's events: entry e belongs to event e and
// is an empty rectangle when that event has no mark in the window. An early return leaves the list
// empty.
void CIoViewKLine::DrawWeightMarks(CDC* pDC)
{
  m_aWeightMarkRects.RemoveAll();
  if (!pDC || !MarkPreconditions()) return;
  CMerch* pMerch = m_aMerchDatas[0]->m_pMerchNode;
  const CWeightDataArray& events = pMerch->m_aWeightDatas;
  if (events.IsEmpty()) return;
  const CArray<CAxisNode, CAxisNode&>& axis = m_pRegionMain->GetXAxisNodes();
  const int nodes = ShownAxisNodes();
  if (nodes <= 0) return;
  const int64_t first = axis[0].m_iTime;
  const int64_t last = axis[nodes - 1].m_iTime;
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  const COLORREF oldColor = pDC->SetTextColor(GetIoViewColor(ESCText));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const CMemDCEx* surface = chartdraw::AsSurface(pDC);
  // One place per event (years of them on a day chart), sized once.
  m_aWeightMarkRects.SetSize(events.GetSize());
  // The axis position is carried from one event to the next and moves forward, which relies on the
  // events being in ascending time order.
  int p = 0;
  for (INT_PTR e = 0; e < events.GetSize(); e++) {
    const CWeightData& w = events[e];
    const int64_t t = w.m_Time.GetTime();
    // An event counts only with a valid time and at least one positive figure.
    const bool marked = t > 0 && (w.m_fGiveShares > 0 || w.m_fRightsShares > 0 || w.m_fRightsPrice > 0 ||
                                  w.m_fCashBonus > 0 || w.m_fTransferShares > 0);
    CRect rect(0, 0, 0, 0);
    if (marked && t >= first && t <= last) {
      while (p < nodes && axis[p].m_iTime < t) p++;
      // An event on a day without a bar is marked under the bar before it.
      if (p < nodes && OverlayDayOf(axis[p].m_iTime) != OverlayDayOf(t)) p--;
      // An event at 09:00 on a day whose bar is stamped 00:00 first runs on to the next day's bar;
      // the step back returns it to its own.
      if (p >= 0 && p < nodes) {
        rect = LowerMarkRect(p);
        // The mark is clipped to its box: a repaint of parts of the picture draws only those that meet them.
        if (!surface || surface->MayTouch(rect)) pDC->DrawText(L"△", rect, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
      }
      if (p < 0) p = 0;
    }
    // Stored even when the drawing was skipped by the repaint test, so the hit list stays complete
    // after a partial repaint.
    m_aWeightMarkRects[e] = rect;
  }
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColor);
  pDC->SelectObject(oldFont);
}

// Walks the bars and the mines together from newest to oldest, giving each mine to the latest
// shown bar that isn't after it. Mines older than the first shown bar get no mark. Day charts
// only; in other cases the hit list just ends up empty.
void CIoViewKLine::DrawLandMineMarks(CDC* pDC)
{
  m_aMineMarks.clear();
  T_MerchNodeUserData* pData = MainData();
  if (!pDC || !pData || pData->m_eTimeIntervalFull != ENTIDay || m_mapMines.empty() || !MarkPreconditions()) return;
  if (m_pCurveKLine->GetNodes()->GetSize() <= 0) return;
  const CArray<CAxisNode, CAxisNode&>& axis = m_pRegionMain->GetXAxisNodes();
  const int nodes = ShownAxisNodes();
  if (nodes <= 0) return;
  const CRect plot = m_pRegionMain->GetPlotRect();
  // The mines after the window (from the bar after the last shown day on) are passed over.
  auto it = m_mapMines.rbegin();
  // With the last shown bar at 00:00 on the 5th and the next bar on the 8th, mines from the 8th on
  // are skipped, while those of the 6th and 7th stay with the bar of the 5th.
  const int64_t dayEnd = axis[nodes - 1].m_iTime + KDayLastSecond;
  const CArray<CKLine>& bars = pData->m_aKLinesFull;
  INT_PTR after = -1;
  for (INT_PTR i = 0; i < bars.GetSize(); i++)
    if (bars[i].m_TimeCurrent.GetTime() >= dayEnd) {
      after = i;
      break;
    }
  // When the window ends at the newest bar there is no later bar, nothing is skipped, and newer
  // mines gather at the last bar.
  if (after >= 0) {
    const CString limit = MineKeyText(bars[after].m_TimeCurrent.GetTime());
    while (it != m_mapMines.rend() && !(it->first < limit)) ++it;
  }
  for (int v = nodes - 1; v >= 0 && it != m_mapMines.rend(); v--) {
    const CString key = MineKeyText(axis[v].m_iTime);
    const int x = axis[v].m_iCenterPixel;
    const CRect rect(x - 4, plot.top - 10, x + 4, plot.top - 2);
    int count = 0;
    while (it != m_mapMines.rend() && !(it->first < key)) {
      // Mines of one bar share the same rectangle and are entered newest first, so
      // FindMineMarkTime finds the newest of them.
      m_aMineMarks.push_back({it->first, rect});
      count++;
      ++it;
    }
    if (count == 0) continue;
    const CPoint c = rect.CenterPoint();
    // One mine gives a 2 by 2 pixel square, two or more a 3 by 3 one; the four single pixels touch
    // its corners diagonally.
    CRect square(c.x - 1, c.y - 1, c.x + 1, c.y + 1);
    if (count >= 2) {
      square.left--;
      square.top--;
    }
    pDC->FillSolidRect(square, KMineColor);
    pDC->SetPixel(square.left - 1, square.top - 1, KMineColor);
    pDC->SetPixel(square.right, square.top - 1, KMineColor);
    pDC->SetPixel(square.right, square.bottom, KMineColor);
    pDC->SetPixel(square.left - 1, square.bottom, KMineColor);
  }
}

void CIoViewKLine::OnVDataLandMineUpdate(CMerch* pMerch)
{
  if (!pMerch || pMerch != m_pMerchXml || !m_pViewData) return;
  const CViewData::CLandMineMap* pMines = m_pViewData->GetLandMines(pMerch);
  // No list counts as an empty one, so marks held from before are cleared.
  static const CViewData::CLandMineMap kNoMines;
  const CViewData::CLandMineMap& mines = pMines ? *pMines : kNoMines;
  // Equal only when the keys (the mines' times) match too: a mine whose time moved moves its mark (compared
  // without its key, it would stay marked under the bar it left: a wrong figure).
  bool same = mines.size() == m_mapMines.size();
  for (auto a = mines.cbegin(), b = m_mapMines.cbegin(); same && a != mines.end(); ++a, ++b)
    same = a->first == b->first && SameMineRecord(a->second, b->second);
  if (same) return;
  // The copy is taken at other intervals too, so a later switch to the day chart draws the current
  // mines.
  m_mapMines = mines;
  T_MerchNodeUserData* pData = MainData();
  if (m_pRegionMain && pData && pData->m_pMerchNode && pData->m_eTimeIntervalFull == ENTIDay) {
    SetRedrawFlags(KRedrawAll);
    Invalidate(FALSE);
  }
}

bool CIoViewKLine::ParseMineKey(const CString& key, CGmtTime& time)
{
  // Fields the text does not hold count as 0; a date or time out of range gives nothing.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  const std::string text = platform::WideToUtf8(key.GetString());
  const int fields = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
  // At least year, month and day must be read; a date alone means midnight.
  if (fields <= 2) return false;
  if (year < 1971 || year > 2036 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 59)
    return false;
  time = CGmtTime(year, month, day, hour, minute, second);
  // Catches a day the month lacks, such as 31 February, when the constructed time has moved to
  // another day. time has been overwritten by then, so callers must heed the result.
  return time.GetDay() == day;
}

// The rectangles date from the last drawing while m_mapMines may have been replaced since, so a
// key no longer in the map gives no hit. The first rectangle containing the point decides; later
// ones aren't tried.
bool CIoViewKLine::FindMineMarkTime(int x, int y, CGmtTime& time) const
{
  for (const T_MineMark& mark : m_aMineMarks) {
    if (!mark.rect.PtInRect(CPoint(x, y))) continue;
    if (mark.key.IsEmpty() || m_mapMines.find(mark.key) == m_mapMines.end()) return false;
    return ParseMineKey(mark.key, time);
  }
  return false;
}
