// The K-line view's tips and the chart's questions about them: the bar and indicator tip under the pointer, the
// tips of the marks (trend signals, ex-rights events, diary notes, information mines), the diary marks, the double
// click on a mark, a dragged indicator curve and the drawer kind the overlays share with the main curve.

#include <algorithm>
#include <cstdio>

#include "chart/ChartCurve.h"
#include "chart/ChartDrawer.h"
#include "chart/ChartRegion.h"
#include "chart/NodeSequence.h"
#include "common/Language.h"
#include "common/NumberFormat.h"
#include "ioview/IoViewKLine.h"
#include "ioview/IoViewMainFrame.h"
#include "ioview/IoViewShare.h"
#include "ioview/KLineNotes.h"
#include "model/Merch.h"
#include "model/WeightData.h"

namespace {

// The one slot behind SetKLineNoteSource and GetKLineNoteSource: returning a reference lets the
// setter assign through it. It holds a bare pointer and nothing here deletes it, so a registered
// source has to outlive its use or be replaced by null first.
IKLineNoteSource*& KLineNoteSourceSlot()
{
  static IKLineNoteSource* source = nullptr;
  return source;
}

CString TipsText(const wchar_t* key, const wchar_t* text) { return CLanguage::Instance()->GetText(key, text); }

// The notes of a merchandise, oldest first.
std::vector<T_KLineNote> KLineNotesOf(const CMerch* pMerch)
{
  // Stays empty without a source or a merchandise, so callers need no check of their own.
  std::vector<T_KLineNote> notes;
  if (IKLineNoteSource* source = GetKLineNoteSource(); source && pMerch)
    source->GetNotes(pMerch->m_iMarketId, pMerch->m_StrCode, notes);
  // DrawNoteMarks walks this list backwards beside the bars and depends on the time order. The
  // stable sort keeps notes of the same second in the order the source gave them.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const T_KLineNote& a, const T_KLineNote& b) { return a.Time.GetTime() < b.Time.GetTime(); });
  return notes;
}

CString WeekdayName(const CGmtTime& t)
{
  static const wchar_t* const kNames[] = {L"星期日", L"星期一", L"星期二", L"星期三", L"星期四", L"星期五", L"星期六"};
  const int day = t.GetDayOfWeek();  // 1 Sunday .. 7 Saturday
  // A day outside 1 to 7 gives an empty name instead of reading past the table.
  return day >= 1 && day <= 7 ? CString(kNames[day - 1]) : CString();
}

}  // namespace

IKLineNoteSource* GetKLineNoteSource() { return KLineNoteSourceSlot(); }

void SetKLineNoteSource(IKLineNoteSource* pSource) { KLineNoteSourceSlot() = pSource; }

// ---- bar and indicator tip ---------------------------------------------------------------------------------------

void CIoViewKLine::OnCurveHover(CChartRegion*, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode, int x,
                                int y, int)
{
  // Emptied before the checks, so that no text of an earlier bar is left once the pointer is off
  // every node.
  m_StrNodeTipText.Empty();
  m_StrNodeTipTitle.Empty();
  if (!pNode || !pCurve || !pNodes) {
    if (m_TipWnd.GetSafeHwnd()) m_TipWnd.HideTip();
    return;
  }
  // The decimals and the interval come from the hovered sequence's own user data, not from
  // MainData(), so an overlaid merchandise is shown with its own precision. Two decimals stand in
  // when it has none.
  const auto* pData = static_cast<T_MerchNodeUserData*>(pNodes->GetUserData());
  const int decimals = pData && pData->m_pMerchNode ? pData->m_pMerchNode->m_iSaveDec : 2;
  const int interval = pData ? pData->m_eTimeIntervalFull : 0;
  // The node's id doubles as the bar's time in seconds.
  const CString time = Time2AxisString(CGmtTime(pNode->m_iID), interval, true, true);
  auto number = [decimals](float v) { return FloatToString(v, decimals, FALSE, FALSE, FALSE); };
  CString text;
  if (pCurve->m_iFlag & CChartCurve::KValueOHLC) {
    // The text looked up is used as a printf format, so a translation has to keep the seven %s in
    // this order. The strings number() returns live until the end of the statement, which keeps
    // their buffers valid during Format.
    text.Format(LanguageFormat(L"IoViewKLine_5227_0", L"时: %s \n开: %s\n高: %s\n低: %s\n收: %s\n量: %s\n额: %s\n"),
                time.GetString(), number(pNode->m_fOpen).GetString(), number(pNode->m_fHigh).GetString(),
                number(pNode->m_fLow).GetString(), number(pNode->m_fClose).GetString(),
                number(pNode->m_fVolume).GetString(), number(pNode->m_fAmount).GetString());
  } else if (GetIndexOfCurve(pCurve)) {
    // An indicator's value is carried in the close field of its node. A curve that is neither OHLC
    // nor an indicator leaves the text empty and the tip gets only the title.
    text.Format(LanguageFormat(L"IoViewKLine_5238_0", L"时: %s\n%s: %s\n"), time.GetString(),
                pNodes->GetName().GetString(), number(pNode->m_fClose).GetString());
  }
  m_StrNodeTipText = text;
  m_StrNodeTipTitle = pNodes->GetName();
  if (!m_TipWnd.GetSafeHwnd()) return;
  // The tip window takes the pointer in the view's client coordinates and sets itself 15 pixels off it.
  const CPoint pt(x, y);
  T_TipInfo info;
  info.pt = pt;
  // T_TipInfo takes bare pointers, so the strings are kept in members: the buffers remain valid
  // after this method returns, until the members change again.
  info.pszText = m_StrNodeTipText.GetString();
  info.pszTitle = m_StrNodeTipTitle.IsEmpty() ? nullptr : m_StrNodeTipTitle.GetString();
  info.iMode = 0;
  m_TipWnd.ShowTip(info);
}

// ---- mark tips -------------------------------------------------------------------------------------------------

CString CIoViewKLine::WeightTipText(const CWeightData& w)
{
  CString text;
  text.Format(LanguageFormat(L"IoViewKLine_2677_0", L"除权,除息: %04d/%02d/%02d\r\n"), w.m_Time.GetYear(),
              w.m_Time.GetMonth(), w.m_Time.GetDay());
  // The values are held scaled up, shares by 10000 and money by 1000. A m_fGiveShares of 30000
  // prints as 3.00 shares per ten, a m_fCashBonus of 1500 as 1.50 yuan per ten.
  const struct
  {
    float value;
    float scale;
    const wchar_t* key;
    const wchar_t* format;
  } lines[] = {
      {w.m_fGiveShares, 10000.0f, L"IoViewKLine_2682_0", L"每10股送 %.2f 股"},
      {w.m_fRightsShares, 10000.0f, L"IoViewKLine_2683_0", L"每10股配 %.2f 股"},
      {w.m_fRightsPrice, 1000.0f, L"IoViewKLine_2684_0", L"  配股价 %.2f 元"},
      {w.m_fCashBonus, 1000.0f, L"IoViewKLine_2685_0", L"每10股派现 %.2f 元"},
      {w.m_fTransferShares, 10000.0f, L"IoViewKLine_2686_0", L"每10股转增 %.2f 股"},
  };
  for (const auto& line : lines) {
    // Zero and negative values are left out, and so is a NaN, which a plain "<= 0" test would let
    // through.
    if (!(line.value > 0)) continue;
    CString part;
    part.Format(LanguageFormat(line.key, line.format), (double)(line.value / line.scale));
    text += part + L"\r\n";
  }
  return text;
}

// Tries the kinds of marks in a fixed order and the first that answers wins. The text is emptied
// on entry, but the title is written only by the later kinds: for a trend signal it stays as the
// caller passed it.
bool CIoViewKLine::GetMarkTip(int x, int y, CString& text, CString& title)
{
  text.Empty();
  const CPoint pt(x, y);
  // 1. Trend signals.
  if (IsDrawSaneIndex() && !m_aSaneNodes.IsEmpty()) {
    for (INT_PTR i = 0; i < m_aSaneTips.GetSize(); i++)
      if (m_aSaneTips[i].rc.PtInRect(pt)) {
        GetSaneText(text, m_aSaneTips[i].iBar);
        return true;
      }
  }
  T_MerchNodeUserData* pData = MainData();
  CMerch* pMerch = pData ? pData->m_pMerchNode : nullptr;
  // 2. Ex-rights events.
  if (pMerch) {
    const CWeightDataArray& events = pMerch->m_aWeightDatas;
    // Rectangle i belongs to event i, so both arrays must keep the same order; the double bound
    // covers lists of different length.
    for (INT_PTR i = 0; i < m_aWeightMarkRects.GetSize() && i < events.GetSize(); i++) {
      if (!m_aWeightMarkRects[i].PtInRect(pt)) continue;
      const CWeightData& w = events[i];
      // An event without a date or without a positive value ends the whole search here: notes and
      // mines under the same point are not tried.
      if (w.m_Time.GetTime() <= 0 || !(w.m_fGiveShares > 0 || w.m_fRightsShares > 0 || w.m_fRightsPrice > 0 ||
                                       w.m_fCashBonus > 0 || w.m_fTransferShares > 0))
        return false;
      title = TipsText(L"IoViewKLine_2674_0", L"权息资料变动");
      text = WeightTipText(w);
      return true;
    }
  }
  // 3. Diary notes.
  std::vector<int> ids;
  // Several ids can match, since DrawNoteMarks stores the same rectangle for all notes of one bar.
  // Their texts are joined oldest first and the title takes the date of the oldest.
  for (const auto& [id, rect] : m_mapNoteMarks)
    if (rect.PtInRect(pt)) ids.push_back(id);
  if (!ids.empty() && pMerch) {
    bool titled = false;
    for (const T_KLineNote& note : KLineNotesOf(pMerch)) {
      if (std::find(ids.begin(), ids.end(), note.iId) == ids.end()) continue;
      text += note.StrText + L"\r\n";
      if (!titled) {
        title.Format(LanguageFormat(L"IoViewKLine_2753_0", L"投资日记:%04d/%02d/%02d/%s"), note.Time.GetYear(),
                     note.Time.GetMonth(), note.Time.GetDay(), WeekdayName(note.Time).GetString());
        titled = true;
      }
    }
    // When none of the ids is found among the notes any more, the search goes on to the mines.
    if (titled) return true;
  }
  // 4. Information mines: the records of each key under the point, the last walked first.
  std::vector<CString> keys;
  for (const T_MineMark& mark : m_aMineMarks)
    if (mark.rect.PtInRect(pt) && !mark.key.IsEmpty() && std::find(keys.begin(), keys.end(), mark.key) == keys.end())
      keys.push_back(mark.key);
  bool titled = false;
  for (const CString& key : keys) {
    auto range = m_mapMines.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
      // Each record is put in front: A then B reads as B, A.
      text = it->second.m_StrContent + L"\r\n" + text;
      if (!titled) {
        title = TipsText(L"IoViewKLine_2800_0", L"历史信息地雷(双击查看)");
        titled = true;
      }
    }
  }
  return titled;
}

// ---- diary marks ---------------------------------------------------------------------------------------------------

void CIoViewKLine::DrawNoteMarks(CDC* pDC)
{
  // Cleared before the checks, so that an interval without marks leaves no old rectangles for
  // GetMarkTip and OnNodeDblClk to hit.
  m_mapNoteMarks.clear();
  T_MerchNodeUserData* pData = MainData();
  if (!pDC || !pData || pData->m_eTimeIntervalFull != ENTIDay || !MarkPreconditions()) return;
  const std::vector<T_KLineNote> notes = KLineNotesOf(pData->m_pMerchNode);
  if (notes.empty()) return;
  const CArray<CAxisNode, CAxisNode&>& axis = m_pRegionMain->GetXAxisNodes();
  const int nodes = ShownAxisNodes();
  if (nodes <= 0) return;
  // Notes from the bar after the window on belong to bars not shown.
  auto it = notes.rbegin();
  // One second short of a day after the last shown bar. With that bar at Monday 00:00, the next
  // one at Tuesday 00:00 passes the test below and notes from Tuesday on are skipped. If no later
  // bar exists nothing is skipped, and newer notes fall to the last bar.
  const int64_t dayEnd = axis[nodes - 1].m_iTime + 86399;
  const CArray<CKLine>& bars = pData->m_aKLinesFull;
  for (INT_PTR i = 0; i < bars.GetSize(); i++)
    if (bars[i].m_TimeCurrent.GetTime() >= dayEnd) {
      while (it != notes.rend() && it->Time.GetTime() >= bars[i].m_TimeCurrent.GetTime()) ++it;
      break;
    }
  CFont* oldFont = pDC->SelectObject(GetIoViewFontObject(ESFNormal));
  const COLORREF oldColor = pDC->SetTextColor(RGB(255, 0, 255));
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  // Bars and notes are both walked from newest to oldest in one pass, the iterator never going
  // back. A note goes to the newest shown bar strictly earlier than it: with bars at Friday and
  // Monday 00:00, a note of Saturday noon lands on Friday. Notes older than the first shown bar
  // stay undrawn.
  for (int v = nodes - 1; v >= 0 && it != notes.rend(); v--) {
    CRect rect = LowerMarkRect(v);
    bool drawn = false;
    while (it != notes.rend() && it->Time.GetTime() > axis[v].m_iTime) {
      // One dot per bar however many notes it has; each note still registers its id below.
      if (!drawn) pDC->DrawText(L"●", rect, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
      drawn = true;
      m_mapNoteMarks[it->iId] = rect;
      ++it;
    }
  }
  // The device context belongs to the caller, so its mode, colour and font are put back as they
  // were.
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColor);
  pDC->SelectObject(oldFont);
}

// ---- double click on a mark ------------------------------------------------------------------------------------------

int CIoViewKLine::ShowNotePad(int iMode, const CGmtTime& time)
{
  // Each call is recorded before it is passed on, even when there is neither a hook nor a frame to
  // show the dialog.
  m_aNotePadCalls.emplace_back(iMode, time);
  // A hook, when set, takes the place of the main frame's dialog and its result is returned.
  if (m_fnShowNotePad) return m_fnShowNotePad(iMode, time);
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  return frame ? frame->ShowNotePadDialog(this, iMode, time) : 0;
}

// Returns 1 when a note or a mine was hit, else 0. It tests against the rectangles of the last
// DrawNoteMarks, and notes go before mines.
int CIoViewKLine::OnNodeDblClk(int x, int y, int iBar)
{
  T_MerchNodeUserData* pData = MainData();
  if (!pData || !pData->m_pMerchNode || !MarkPreconditions()) return 0;
  if (iBar < 0 || iBar >= ShownAxisNodes()) return 0;
  const CPoint pt(x, y);
  for (const auto& [id, rect] : m_mapNoteMarks) {
    if (!rect.PtInRect(pt)) continue;
    for (const T_KLineNote& note : KLineNotesOf(pData->m_pMerchNode))
      if (note.iId == id) {
        // Mode 1 passes the time of the note itself, mode 0 below the time found for the mine
        // mark.
        ShowNotePad(1, note.Time);
        return 1;
      }
  }
  CGmtTime time(0);
  if (FindMineMarkTime(x, y, time)) {
    ShowNotePad(0, time);
    return 1;
  }
  return 0;
}

void CIoViewKLine::OnRegionDblClk(int x, int y, int nNodeIndex) { OnNodeDblClk(x, y, nNodeIndex); }

// ---- dragged curves and shared drawers ---------------------------------------------------------------------------------

void CIoViewKLine::OnCurveDropped(CChartRegion*, CChartCurve* pCurve, CChartRegion* pTarget)
{
  if (!pCurve) return;
  // Compared before the curve is moved or deleted; pCurve is not used after that.
  const bool wasMainCurve = pCurve == m_pCurveKLine;
  if (pTarget)
    MoveIndexToRegion(pCurve, pTarget);
  else
    DeleteCurve(pCurve);
  if (wasMainCurve) ClearColorKLine();
  // The moved indicator is computed in its new region.
  if (m_pMerchXml) OnVDataMerchKLineUpdate(m_pMerchXml);
  if (T_MerchNodeUserData* pData = MainData()) {
    m_bFullRecompute = 1;
    UpdateMainMerchKLine(pData, true);
  }
  ScheduleRedraw();
}

// Gives the other OHLC curves of the main region the drawer kind of the main curve.
void CIoViewKLine::ShareMainCurveDrawerKind()
{
  if (!m_pRegionMain || !m_pCurveKLine || !m_pCurveKLine->GetNodeDrawer()) return;
  const int kind = m_pCurveKLine->GetNodeDrawer()->GetKind();
  for (int i = 0; i < m_pRegionMain->GetCurveCount(); i++) {
    CChartCurve* pCurve = m_pRegionMain->GetCurve(i);
    if (!pCurve || pCurve == m_pCurveKLine || !(pCurve->m_iFlag & CChartCurve::KValueOHLC)) continue;
    CNodeDrawer* pOld = pCurve->GetNodeDrawer();
    // A drawer already of this kind is kept, so repeated calls replace nothing.
    if (pOld && pOld->GetKind() == kind) continue;
    auto* pDrawer = new CChartDrawer(this, kind);
    // The custom colour is carried over while the old drawer is still the curve's own, thus before
    // SetNodeDrawer. Without an old CChartDrawer the new one keeps its initial colour.
    if (auto* pChartOld = dynamic_cast<CChartDrawer*>(pOld)) pDrawer->SetCustomColor(pChartOld->GetCustomColor());
    pCurve->SetNodeDrawer(pDrawer);
  }
}
