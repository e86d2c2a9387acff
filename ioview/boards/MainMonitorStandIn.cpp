/*
 * Shows a grid of main-force trade records for a limited set of merchandise. The market id in the
 * settings decides the watch list, and that list drives the outgoing requests. Answers are matched
 * back to merchandise through the hub and placed ahead of the stored rows, and the grid is then
 * rewritten from those rows. The host pointer gives access to the hub, the colours and the sending
 * of requests, so it has to be set before the window is created. Settings can be loaded before or
 * after creation, since loading them touches no window.
 */
#include "ioview/boards/MainMonitorStandIn.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "common/XmlEnvelope.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommPlugIn.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/core/Time.h"

std::unique_ptr<IMainMonitorDialog> CreateMainMonitorDialog() { return std::make_unique<CDlgMainMonitorStandIn>(); }

namespace {

constexpr UINT kMonitorGridId = 1;
constexpr int kColumns = 5;
// Language key, fallback text and width of each heading. The index is the grid column, so the
// order must match the cells FillGrid writes.
const struct
{
  const wchar_t* key;
  const wchar_t* text;
  int width;
} kCaptions[kColumns] = {
    {L"DlgMainMontiorInfo_1_0", L"时间", 80},
    {L"DlgMainMontiorInfo_2_0", L"名称", 110},
    {L"DlgMainMontiorInfo_3_0", L"价格", 80},
    {L"DlgMainMontiorInfo_4_0", L"成交量", 90},
    {L"DlgMainMontiorInfo_5_0", L"买卖", 60},
};

// pFound reports that the attribute is present, not that it holds a number: atoi turns "abc" into
// 0, and the fallback serves a missing attribute only.
int IntAttribute(const TiXmlElement* e, const char* name, int fallback, bool* pFound = nullptr)
{
  const char* v = e->Attribute(name);
  if (pFound) *pFound = v != nullptr;
  return v ? std::atoi(v) : fallback;
}

}  // namespace

CDlgMainMonitorStandIn::CDlgMainMonitorStandIn() = default;

CDlgMainMonitorStandIn::~CDlgMainMonitorStandIn()
{
  // Done in this body because the grid member is still alive here; it is destroyed after the body
  // ends.
  if (GetSafeHwnd()) DestroyWindow();
}

// The template id is ignored. The grid gets its columns and its single fixed row before
// SetCaptions writes into them. ApplyFace and CollectWatched reach the view and the hub through
// the host, and without one they leave the colours as they are and the watch list empty.
bool CDlgMainMonitorStandIn::Create(int, CWnd* pParent)
{
  if (!pParent || !CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), pParent, 744)) return false;
  if (!m_Grid.Create(CRect(0, 0, 0, 0), this, kMonitorGridId, WS_CHILD | WS_VISIBLE)) return false;
  m_Grid.SetRowNumbering(FALSE);
  m_Grid.EnableSelection(FALSE);
  m_Grid.EnableGridLines(0);
  m_Grid.SetColumnCount(kColumns);
  m_Grid.SetRowCount(1);
  m_Grid.SetFixedRowCount(1);
  SetCaptions();
  ApplyFace();
  CollectWatched();
  return true;
}

void CDlgMainMonitorStandIn::OnSize(UINT nType, int cx, int cy)
{
  CWnd::OnSize(nType, cx, cy);
  // The check covers a size notice that comes while the grid has no window yet.
  if (m_Grid.GetSafeHwnd()) m_Grid.MoveWindow(CRect(0, 0, cx, cy), TRUE);
}

void CDlgMainMonitorStandIn::SetCaptions()
{
  if (!m_Grid.GetSafeHwnd()) return;
  for (int col = 0; col < kColumns; ++col) {
    m_Grid.SetItemText(0, col, GetLanguageText(kCaptions[col].key, kCaptions[col].text));
    m_Grid.SetColumnWidth(col, kCaptions[col].width);
  }
}

void CDlgMainMonitorStandIn::ApplyFace()
{
  CIoViewBase* view = m_pHost ? m_pHost->GetMonitorView() : nullptr;
  if (!view || !m_Grid.GetSafeHwnd()) return;
  m_Grid.SetGridBkColor(view->GetIoViewColor(ESCBackground));
  m_Grid.SetTextBkColor(view->GetIoViewColor(ESCBackground));
  m_Grid.SetTextColor(view->GetIoViewColor(ESCText));
  m_Grid.SetFixedBkColor(view->GetIoViewColor(ESCGridFixedBk));
  m_Grid.SetFixedTextColor(view->GetIoViewColor(ESCText));
  // The grid has a default cell for each fixed/non-fixed combination of row and column, so all
  // four take the font; the rows are sized afterwards because their height depends on it.
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) m_Grid.GetDefaultCell(fixedRow, fixedCol)->SetFont(view->GetIoViewFont(ESFNormal));
  m_Grid.AutoSizeRows();
}

void CDlgMainMonitorStandIn::OnFontChanged()
{
  ApplyFace();
  if (m_Grid.GetSafeHwnd()) m_Grid.Refresh();
}

void CDlgMainMonitorStandIn::OnColorChanged()
{
  ++m_iColorApplied;
  ApplyFace();
  if (m_Grid.GetSafeHwnd()) m_Grid.Refresh();
}

bool CDlgMainMonitorStandIn::OnUiNotify()
{
  // The buy and sell words are stored in the cells as text, so a language change has to rewrite
  // the rows as well as the headings.
  SetCaptions();
  FillGrid();
  return true;
}

// Rebuilds the list from the first market with the configured id and stops there, even if that
// market is empty. The pointers are borrowed from the hub's merchandise. Without a hub or a
// matching market the list stays empty.
void CDlgMainMonitorStandIn::CollectWatched()
{
  m_aWatched.clear();
  CViewData* hub = m_pHost ? m_pHost->GetMonitorViewData() : nullptr;
  if (!hub) return;
  for (const auto& breed : hub->m_MerchManager.m_aBreeds)
    for (const auto& market : breed->m_aMarkets) {
      if (market->m_iMarketId != m_Settings.iMarketId) continue;
      for (const auto& merch : market->m_aMerchs) {
        if ((int)m_aWatched.size() >= KMainMonitorWatchCount) return;
        m_aWatched.push_back(merch.get());
      }
      return;
    }
}

CString CDlgMainMonitorStandIn::ToXml()
{
  const T_MainMonitorSettings& s = m_Settings;
  CString text;
  // Written only if the loaded element had it, so a page that relied on the default market does
  // not gain an explicit one.
  if (s.bHasMarketId) text += CString::Formatted(L"MM_MarketId=\"%d\" ", s.iMarketId);
  text += L"MM_MarketName=\"" + EscapeXmlText(s.StrMarketName) + L"\" ";
  text += CString::Formatted(L"RangeIndex=\"%d\" ValueIndex=\"%d\" CondictIndex=\"%d\" MMValue=\"%.3f\" Sound=\"%d\" "
                             L"Tipwind=\"%d\" MMLeft=\"%d\" ",
                             s.iRangeIndex, s.iValueIndex, s.iCondictIndex, (double)s.fValue, s.iSound, s.iTipwind, s.iLeft);
  return text;
}

void CDlgMainMonitorStandIn::FromXml(const TiXmlElement* pElement)
{
  if (!pElement) return;
  T_MainMonitorSettings& s = m_Settings;
  // Every setting is overwritten: an attribute that is missing goes back to its default instead of
  // keeping the earlier value.
  s.iMarketId = IntAttribute(pElement, "MM_MarketId", 1, &s.bHasMarketId);
  const char* name = pElement->Attribute("MM_MarketName");
  s.StrMarketName = name ? CString(platform::Utf8ToWide(name).c_str()) : CString();
  s.iRangeIndex = IntAttribute(pElement, "RangeIndex", 0);
  s.iValueIndex = IntAttribute(pElement, "ValueIndex", 0);
  s.iCondictIndex = IntAttribute(pElement, "CondictIndex", 0);
  const char* value = pElement->Attribute("MMValue");
  double parsed = 0;  // in the C locale, whatever the process's
  // A text that does not start with a number leaves parsed at 0.
  if (value) std::from_chars(value, value + std::strlen(value), parsed);
  s.fValue = (float)parsed;
  s.iSound = IntAttribute(pElement, "Sound", 0);
  s.iTipwind = IntAttribute(pElement, "Tipwind", 0);
  s.iLeft = IntAttribute(pElement, "MMLeft", 0);
  // The market id may have changed, so the old watch list no longer applies.
  CollectWatched();
}

void CDlgMainMonitorStandIn::RequestViewData()
{
  if (!m_pHost) return;
  // The hub may have had no markets when the window was created or the settings were read, so an
  // empty list is tried once more here.
  if (m_aWatched.empty()) CollectWatched();
  if (m_aWatched.empty()) return;
  CMmiReqMainMonitor req;
  req.m_iCount = 20;
  req.m_iMarketId = m_aWatched[0]->m_iMarketId;
  req.m_StrCode = m_aWatched[0]->m_StrCode;
  CMmiReqPushPlugInMerchData push;
  push.m_iMarketId = req.m_iMarketId;
  push.m_StrCode = req.m_StrCode;
  push.m_sPushKind = 2;
  // The first merchandise travels in the request's own fields and the others in its array: with 50
  // watched, the array holds 49. The push registration is filled in step, so both name the same
  // merchandise.
  for (size_t i = 1; i < m_aWatched.size(); ++i) {
    T_ReqMainMonitor element;
    element.m_iCount = req.m_iCount;
    element.m_iMarketId = m_aWatched[i]->m_iMarketId;
    element.m_StrCode = m_aWatched[i]->m_StrCode;
    req.m_aMonitorMerchs.Add(element);
    T_ReqPushMerchData pushed;
    pushed.m_iMarketId = element.m_iMarketId;
    pushed.m_StrCode = element.m_StrCode;
    pushed.m_sPushKind = 2;
    push.m_aPushMerchs.Add(pushed);
  }
  m_pHost->SendMonitorRequest(req);
  m_pHost->SendMonitorRequest(push);
}

void CDlgMainMonitorStandIn::RequestRealtimePrices(int iMarketId, const CString& StrCode)
{
  if (!m_pHost) return;
  CMmiReqRealtimePrice req;
  if (iMarketId > 0 && !StrCode.IsEmpty()) {
    req.m_iMarketId = iMarketId;
    req.m_StrCode = StrCode;
  } else {
    // Unlike RequestViewData, this does not try to collect the list again; an empty one sends
    // nothing.
    if (m_aWatched.empty()) return;
    req.m_iMarketId = m_aWatched[0]->m_iMarketId;
    req.m_StrCode = m_aWatched[0]->m_StrCode;
    for (size_t i = 1; i < m_aWatched.size(); ++i) req.m_aMerchMore.Add(CMerchKey(m_aWatched[i]->m_iMarketId, m_aWatched[i]->m_StrCode));
  }
  m_pHost->SendMonitorRequest(req);
}

void CDlgMainMonitorStandIn::OnPluginData(const CMmiCommBase* pAnswer)
{
  const auto* answer = dynamic_cast<const CMmiRespMainMonitor*>(pAnswer);
  CViewData* hub = m_pHost ? m_pHost->GetMonitorViewData() : nullptr;
  if (!answer || !hub) return;
  std::vector<T_MainMonitorRow> fresh;
  for (const T_MainMonitorMerch& merch : answer->m_aMonitorData) {
    CMerch* found = nullptr;
    // Records of merchandise the hub does not know are dropped, so each stored row has a
    // merchandise to take its name and decimals from.
    if (!hub->m_MerchManager.FindMerch(merch.m_StrCode, merch.m_iMarketId, found) || !found) continue;
    for (const T_MainMonitorItem& item : merch.m_aItems)
      fresh.push_back({item.m_iTime, found, item.m_fPrice, item.m_fVolume, item.m_bBuy == 1});
  }
  if (fresh.empty()) return;
  // Sorts this batch alone, latest time first; records of the same second keep the order of the
  // answer.
  std::stable_sort(fresh.begin(), fresh.end(), [](const T_MainMonitorRow& a, const T_MainMonitorRow& b) { return a.iTime > b.iTime; });
  fresh.insert(fresh.end(), m_aRows.begin(), m_aRows.end());
  // The cut falls on the tail, where the older rows are: 20 new rows before 190 stored ones make
  // 210, and the last 10 go.
  if (fresh.size() > (size_t)KMainMonitorMaxRows) fresh.resize(KMainMonitorMaxRows);
  m_aRows = std::move(fresh);
  FillGrid();
}

void CDlgMainMonitorStandIn::FillGrid()
{
  if (!m_Grid.GetSafeHwnd()) return;
  // Row 0 holds the headings, so record i goes to grid row i + 1, and an empty list leaves just
  // the heading row.
  m_Grid.SetRowCount(1 + (int)m_aRows.size());
  for (size_t i = 0; i < m_aRows.size(); ++i) {
    const T_MainMonitorRow& r = m_aRows[i];
    const int row = (int)i + 1;
    CString time = L"-";
    if (r.iTime > 0) {
      const CTime at((time_t)r.iTime);
      time.Format(L"%02d:%02d:%02d", at.GetHour(), at.GetMinute(), at.GetSecond());
    }
    m_Grid.SetItemText(row, 0, time);
    m_Grid.SetItemText(row, 1, CUtilTool::GetMerchName(r.pMerch, 0));
    m_Grid.SetItemText(row, 2, CString::Formatted(L"%.*f", r.pMerch ? r.pMerch->m_iSaveDec : 2, (double)r.fPrice));
    m_Grid.SetItemText(row, 3, CString::Formatted(L"%.0f", (double)r.fVolume));
    m_Grid.SetItemText(row, 4, r.bBuy ? GetLanguageText(L"DlgMainMontiorInfo_6_0", L"买") : GetLanguageText(L"DlgMainMontiorInfo_7_0", L"卖"));
  }
  m_Grid.Refresh();
}
