/*
 * Screens merchandise through the server and shows the result as rows of a report tab. In mode 0 a
 * flag value is requested together with a push registration, and an accepted answer replaces the
 * stored list of that value. In mode 1 one ranking is requested per chosen sort flag; its list
 * waits until its members have prices and is then cut to the rising ones. The rows are the
 * intersection of the stored lists. RequestViewData starts a cycle by dropping the lists and
 * noting what it asks for, and answers that match nothing noted are ignored.
 */
#include "ioview/report/IoViewReportSelect.h"

#include <algorithm>
#include <map>
#include <utility>
#include <set>

#include "common/Language.h"
#include "features/blocks/BlockConfig.h"
#include "hub/ViewData.h"
#include "ioview/IoViewMainFrame.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommSession.h"

IMPLEMENT_DYNCREATE(CIoViewReportSelect, CIoViewReport)

namespace {

// Kind-0 screening types and the request flags they add (the type bits above 128 all add 64).
struct T_ChooseFlag
{
  int iTypeBit;
  int iFlag;
};
const T_ChooseFlag kChooseFlags[] = {{1, 8},     {2, 16},    {4, 32},    {8, 128},   {16, 256},
                                     {32, 512},  {64, 1024}, {128, 2048}, {256, 64}, {512, 64},
                                     {1024, 64}, {2048, 64}, {4096, 64}};

// Kind-1 sort flags and the ranking kinds they ask for.
const int kSortFlagKinds[][2] = {{1, 125}, {2, 126}, {4, 127}};

constexpr int kSortResultKeyBase = 1000;  // a ranking kind's list is kept under kind + 1000

bool HasRealtimePrice(const CMerch* pMerch) { return pMerch && pMerch->m_pRealtimePrice; }

// Strictly above the previous close: 10.00 against 10.00 is not rising, and neither is merchandise
// that is null or has no price yet.
bool IsRising(const CMerch* pMerch)
{
  return HasRealtimePrice(pMerch) && pMerch->m_pRealtimePrice->m_fPriceNew > pMerch->m_pRealtimePrice->m_fPricePrevClose;
}

CArray<CMerch*, CMerch*> ToArray(const std::vector<CMerch*>& list)
{
  CArray<CMerch*, CMerch*> out;
  for (CMerch* merch : list) out.Add(merch);
  return out;
}

}  // namespace

// ---------------------------------------------------------------- tables

CIoViewReportSelect::CIoViewReportSelect()
{
  // Both start at 8, the table's flag for type bit 1; in mode 0 RequestViewData overwrites them
  // before it sends either.
  m_reqChoose.m_iChooseType = 8;
  m_reqPushChoose.m_iChooseType = 8;
}

CIoViewReportSelect::~CIoViewReportSelect() = default;

// Flags are combined with OR, so types that share a flag add it once: type bits 5 (1 and 4) give 8
// + 32 = 40, while 256 and 512 together give just 64. No bits give 0.
int CIoViewReportSelect::GetChooseFlags(int iTypeBits)
{
  int flags = 0;
  for (const T_ChooseFlag& entry : kChooseFlags)
    if ((iTypeBits & entry.iTypeBit) == entry.iTypeBit) flags |= entry.iFlag;
  return flags;
}

// Sort flags 5 give the kinds 125 and 127, in table order; bits outside the table are ignored, and
// 0 gives an empty list.
std::vector<int> CIoViewReportSelect::GetSortKinds(int iSortFlags)
{
  std::vector<int> kinds;
  for (const auto& entry : kSortFlagKinds)
    if (iSortFlags & entry[0]) kinds.push_back(entry[1]);
  return kinds;
}

// Without a manager this and the two getters below return 0, which reads as mode 0 with nothing
// chosen.
int CIoViewReportSelect::GetSelectMode() const
{
  CStockSelectManager* manager = GetStockSelectManager();
  return manager ? manager->GetSelectMode() : 0;
}

int CIoViewReportSelect::GetSelectType() const
{
  CStockSelectManager* manager = GetStockSelectManager();
  return manager ? (int)manager->GetSelectTypeBits() : 0;
}

int CIoViewReportSelect::GetSortFlags() const
{
  CStockSelectManager* manager = GetStockSelectManager();
  return manager ? (int)manager->GetSortType() : 0;
}

// ---------------------------------------------------------------- the screening tab

void CIoViewReportSelect::ShowSelectTab()
{
  T_BlockDesc desc;
  desc.m_eType = EBTSelectStock;
  desc.m_iId = CBlockConfig::GetUserBlockId();
  desc.m_StrBlockName = GetLanguageText(L"IoViewReportSelect_1074_0", L"条件选股");
  // A tab that becomes current asks for its screening at once: the rebuild of a screening block does.
  SetBlock(desc);
}

BOOL CIoViewReportSelect::IsSelectTabCurrent() const { return GetBlockType() == EBTSelectStock ? TRUE : FALSE; }

void CIoViewReportSelect::SetSelectRows(const CArray<CMerch*, CMerch*>& aMerchs)
{
  if (IsSelectTabCurrent()) ReplaceRows(aMerchs);
}

// Needs a list, possibly an empty one, for each requested value. With nothing requested it is
// false, so a stored answer cannot blank the rows.
bool CIoViewReportSelect::IsResultComplete() const
{
  for (int flags : m_aRequestedFlags)
    if (!m_mapChooseResults.count(flags)) return false;
  return !m_aRequestedFlags.empty();
}

// The first list decides the order, the others only filter: {A, B, C} with {C, A} shows A, C.
// Nulls and repeats are skipped, and no lists or no common member leaves the tab empty.
void CIoViewReportSelect::ShowIntersection(const std::vector<const std::vector<CMerch*>*>& aLists)
{
  CArray<CMerch*, CMerch*> rows;
  if (!aLists.empty()) {
    std::set<CMerch*> taken;
    for (CMerch* merch : *aLists.front()) {
      if (!merch || taken.count(merch)) continue;
      bool inAll = true;
      for (size_t i = 1; i < aLists.size() && inAll; ++i)
        inAll = std::find(aLists[i]->begin(), aLists[i]->end(), merch) != aLists[i]->end();
      if (!inAll) continue;
      taken.insert(merch);
      rows.Add(merch);
    }
  }
  ReplaceRows(rows);
}

void CIoViewReportSelect::SetChooseResult(int iFlags, const CArray<CMerch*, CMerch*>& aMerchs)
{
  std::vector<CMerch*>& stored = m_mapChooseResults[iFlags];
  stored.clear();
  for (int i = 0; i < aMerchs.GetSize(); ++i) stored.push_back(aMerchs[i]);
  if (!IsSelectTabCurrent() || !IsResultComplete()) return;
  // The lists of the requested values, lowest value first: its order is the rows' order.
  std::vector<int> flags = m_aRequestedFlags;
  std::sort(flags.begin(), flags.end());
  flags.erase(std::unique(flags.begin(), flags.end()), flags.end());
  std::vector<const std::vector<CMerch*>*> lists;
  // The pointers stay valid because a std::map does not move its elements; IsResultComplete has
  // already proved that each value has an entry, so none is added here.
  for (int value : flags) lists.push_back(&m_mapChooseResults[value]);
  ShowIntersection(lists);
}

void CIoViewReportSelect::OnChooseAnswer(const CMmiRespChooseStock& answer)
{
  if (GetSelectMode() != 0 || !IsSelectTabCurrent() || !m_pViewData) return;
  const int flags = answer.m_iChooseType;
  // Answers are matched by flag value alone. After the choice changes, a late answer for the old
  // value is dropped here instead of mixing into the new result.
  if (std::find(m_aRequestedFlags.begin(), m_aRequestedFlags.end(), flags) == m_aRequestedFlags.end()) return;
  CArray<CMerch*, CMerch*> list;
  for (int i = 0; i < answer.m_aMerchs.GetSize(); ++i) {
    CMerch* merch = nullptr;
    // Merchandise the manager does not know is left out, but the answer still counts, so even an
    // empty list completes its value.
    if (m_pViewData->m_MerchManager.FindMerch(answer.m_aMerchs[i].m_StrCode, answer.m_aMerchs[i].m_iMarketId, merch) && merch)
      list.Add(merch);
  }
  ++m_iChooseAnswers;
  SetChooseResult(flags, list);
}

// ---------------------------------------------------------------- ranked screening

void CIoViewReportSelect::OnSortAnswer(const CMmiRespMerchSort& answer)
{
  if (GetSelectMode() != 1 || !m_pViewData) return;
  const int kind = answer.m_eSortType;
  // Only an answer shaped exactly like the request in RequestViewData is taken: all markets (-1),
  // descending, from 0, with the full KSelectSortCount entries. A shorter one is ignored as a
  // whole.
  if (answer.m_iMarketId != -1 || answer.m_bDescSort != 1 || answer.m_iStart != 0 ||
      answer.m_aMerchs.GetSize() != KSelectSortCount ||
      std::find(m_aRequestedSorts.begin(), m_aRequestedSorts.end(), kind) == m_aRequestedSorts.end())
    return;
  std::vector<CMerch*> list;
  for (int i = 0; i < answer.m_aMerchs.GetSize(); ++i) {
    CMerch* merch = nullptr;
    if (m_pViewData->m_MerchManager.FindMerch(answer.m_aMerchs[i].m_StrCode, answer.m_aMerchs[i].m_iMarketId, merch) && merch)
      list.push_back(merch);
  }
  m_mapSortResults[kind + kSortResultKeyBase] = list;
  // The rows are not touched yet, because rising cannot be judged without prices. They are
  // requested here, and OnVDataRealtimePriceUpdate calls RecalcSortList once the whole list has
  // them.
  AttendAndRequest(ToArray(list), TRUE, FALSE, FALSE);
}

void CIoViewReportSelect::RecalcSortList(int iKind)
{
  if (!IsSelectTabCurrent()) return;
  auto it = m_mapSortResults.find(iKind + kSortResultKeyBase);
  if (it == m_mapSortResults.end()) return;
  std::vector<CMerch*> rising;
  for (CMerch* merch : it->second) {
    if (IsRising(merch)) rising.push_back(merch);
    if ((int)rising.size() == KSelectSortKeep) break;
  }
  // The cut list replaces the stored one. Merchandise dropped here does not come back when it
  // rises again; it needs the next cycle's answer.
  it->second = rising;
  // Every requested ranking has its list: the rows are the merchandise in all of them, in the order of the
  // lowest kind's list.
  std::vector<int> kinds = m_aRequestedSorts;
  std::sort(kinds.begin(), kinds.end());
  std::vector<const std::vector<CMerch*>*> lists;
  for (int kind : kinds) {
    auto found = m_mapSortResults.find(kind + kSortResultKeyBase);
    // Until the last requested ranking has arrived the old rows stay, though the cut above is
    // already kept.
    if (found == m_mapSortResults.end()) return;
    lists.push_back(&found->second);
  }
  if (!lists.empty()) ShowIntersection(lists);
}

// Attends merchandise not attended yet, then optionally requests data for it. The last two flags
// lead to requests only together with bRequestPrices; bPublicFile alone merely widens the attended
// kinds from 8 to 9.
void CIoViewReportSelect::AttendAndRequest(const CArray<CMerch*, CMerch*>& aMerchs, BOOL bRequestPrices,
                                           BOOL bPublicFile, BOOL bIndexData)
{
  const int kinds = bPublicFile ? (8 | 1) : 8;
  for (int i = 0; i < aMerchs.GetSize(); ++i) {
    CMerch* merch = aMerchs[i];
    if (!merch) continue;
    bool attended = false;
    const CSmartAttendMerchArray& attends = GetSmartAttendMerchs();
    for (int k = 0; k < attends.GetSize() && !attended; ++k) attended = attends[k].m_pMerch == merch;
    if (!attended) AddAttendMerch(CSmartAttendMerch(merch, kinds, 0));
  }
  // The first entry fills the head fields of the request and the rest go into m_aMerchMore, so a
  // null first entry ends the call after the attending.
  if (!bRequestPrices || aMerchs.GetSize() == 0 || !aMerchs[0]) return;
  CMmiReqRealtimePrice prices;
  prices.m_iMarketId = aMerchs[0]->m_iMarketId;
  prices.m_StrCode = aMerchs[0]->m_StrCode;
  for (int i = 1; i < aMerchs.GetSize(); ++i)
    if (aMerchs[i]) prices.m_aMerchMore.Add(CMerchKey(aMerchs[i]->m_iMarketId, aMerchs[i]->m_StrCode));
  DoRequestViewData(prices);
  if (bIndexData) {
    bool indexColumn = false;
    for (int col = 0; col < m_GridCtrl.GetColumnCount() && !indexColumn; ++col) {
      const int id = GetColumnId(col);
      indexColumn = id == CReportScheme::ERHShortLineSelect || id == CReportScheme::ERHMidLineSelect;
    }
    if (indexColumn) {
      // Index data is requested and registered for push only if the grid has a column that shows
      // it.
      CMmiReqMerchIndex index;
      index.m_iMarketId = prices.m_iMarketId;
      index.m_StrCode = prices.m_StrCode;
      index.m_aMerchMore.Copy(prices.m_aMerchMore);
      DoRequestViewData(index);
      CMmiReqPushPlugInMerchData push;
      push.m_iMarketId = prices.m_iMarketId;
      push.m_StrCode = prices.m_StrCode;
      push.m_sPushKind = 1;
      for (int i = 0; i < prices.m_aMerchMore.GetSize(); ++i) {
        T_ReqPushMerchData entry;
        entry.m_iMarketId = prices.m_aMerchMore[i].m_iMarketId;
        entry.m_StrCode = prices.m_aMerchMore[i].m_StrCode;
        entry.m_sPushKind = 1;
        push.m_aPushMerchs.Add(entry);
      }
      DoRequestViewData(push);
    }
  }
  if (bPublicFile)
    for (int i = 0; i < aMerchs.GetSize(); ++i) {
      if (!aMerchs[i]) continue;
      CMmiReqPublicFile finance;
      finance.m_iMarketId = aMerchs[i]->m_iMarketId;
      finance.m_StrCode = aMerchs[i]->m_StrCode;
      finance.m_eFileType = EPFTFinance;
      if (!DoRequestViewData(finance)) break;
    }
  if (m_pViewData) m_pViewData->RebuildPushRegistrations();
}

// ---------------------------------------------------------------- requests

namespace {
// The server keeps one registration per flag value and connection: the reports of one hub that show a flag
// value, so only the last of them cancels it.
std::map<std::pair<const CViewData*, int>, int>& ChoosePushUsers()
{
  static std::map<std::pair<const CViewData*, int>, int> users;
  return users;
}
}  // namespace

void CIoViewReportSelect::RequestViewData()
{
  if (!IsSelectTabCurrent()) return;
  // A new cycle: whatever answers of the last one still come are not asked for any more.
  m_aRequestedFlags.clear();
  m_mapChooseResults.clear();
  m_mapSortResults.clear();
  m_aRequestedSorts.clear();
  if (GetSelectMode() == 0) {
    // The table's flags add up to 4088 at most, so the mask removes nothing from them.
    const int flags = GetChooseFlags(GetSelectType()) & 0xFFFF;
    m_reqChoose.m_iChooseType = flags;
    m_reqPushChoose.m_iChooseType = flags;
    m_aRequestedFlags.push_back(flags);
    // The timer brings the same value here repeatedly, so a report is counted only when its value
    // changes. Counting it twice would keep the number above zero and the registration would never
    // be cancelled.
    if (m_iPushFlags != flags) {
      CancelChoosePush();
      ++ChoosePushUsers()[std::make_pair((const CViewData*)m_pViewData, flags)];
    }
    DoRequestViewData(m_reqChoose);
    DoRequestViewData(m_reqPushChoose);
    m_iPushFlags = flags;
    return;
  }
  CancelChoosePush();
  // Noted before the requests go out, because OnSortAnswer rejects kinds that are not in this
  // list. No sort flags means no requests.
  m_aRequestedSorts = GetSortKinds(GetSortFlags());
  for (int kind : m_aRequestedSorts) {
    CMmiReqMerchSort sort;
    sort.m_iMarketId = -1;
    sort.m_bDescSort = 1;
    sort.m_iStart = 0;
    sort.m_iCount = KSelectSortCount;
    sort.m_eSortType = kind;
    DoRequestViewData(sort);
  }
}

// Gives up this report's share of the push registration. With two reports on value 40 the count
// goes from 2 to 1 and nothing is sent; the second call reaches 0, removes the entry and sends the
// cancel.
void CIoViewReportSelect::CancelChoosePush()
{
  if (m_iPushFlags < 0) return;
  const auto key = std::make_pair((const CViewData*)m_pViewData, m_iPushFlags);
  CMmiReqRemovePushPlugInChooseStock cancel;
  cancel.m_iChooseType = m_iPushFlags;
  // A negative value means no registration, so a repeated call, such as OnDestroy after a change
  // to mode 1, does nothing. The key and the request must take the old value first.
  m_iPushFlags = -1;
  auto& users = ChoosePushUsers();
  if (auto it = users.find(key); it != users.end() && --it->second > 0) return;
  users.erase(key);
  DoRequestViewData(cancel);
}

void CIoViewReportSelect::ForceRequestViewData()
{
  CIoViewReport::ForceRequestViewData();
  // While OnIoViewActive runs the base activation, m_bActivating holds back the screening request,
  // and only the base class's own request is made.
  if (IsSelectTabCurrent() && !m_bActivating) RequestViewData();
}

void CIoViewReportSelect::OnSelectTypeChanged()
{
  IIoViewMainFrame* frame = GetIoViewMainFrame();
  if (frame && frame->GetActiveIoView() == this) ShowSelectTab();
  // An empty choice clears the rows at once instead of leaving the previous result on show.
  const bool nothingChosen = GetSelectMode() == 1 ? GetSortFlags() == 0 : GetSelectType() == 0;
  if (nothingChosen) SetSelectRows(CArray<CMerch*, CMerch*>());
  RequestViewData();
}

// ---------------------------------------------------------------- the view contract

int CIoViewReportSelect::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
  if (CIoViewReport::OnCreate(lpCreateStruct) == -1) return -1;
  ShowSelectTab();
  SetTimer(KTimerIdSelectRefresh, KTimerPeriodSelectRefresh);
  return 0;
}

void CIoViewReportSelect::OnDestroy()
{
  // Without this the report would stay counted in ChoosePushUsers, and the last open report with
  // the same value would not cancel the registration.
  CancelChoosePush();
  CIoViewReport::OnDestroy();
}

void CIoViewReportSelect::OnTimer(UINT_PTR nIDEvent)
{
  if (nIDEvent == KTimerIdSelectRefresh && IsSelectTabCurrent()) RequestViewData();
  CIoViewReport::OnTimer(nIDEvent);
}

// What is screened is the stock-select manager's, not the page's: the element has no part of ours.
BOOL CIoViewReportSelect::ReadExtraXml(TiXmlElement*) { return TRUE; }

CString CIoViewReportSelect::GetExtraXml() { return CString(); }

void CIoViewReportSelect::OnIoViewActive()
{
  m_bActivating = 1;
  CIoViewReport::OnIoViewActive();
  m_bActivating = 0;
}

void CIoViewReportSelect::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
  if (!pMerch) return;
  if (GetSelectMode() == 1 && HasRealtimePrice(pMerch) && IsSelectTabCurrent() && pMerch->m_pMarket &&
      pMerch->m_pMarket->m_iMarketKind == 1) {
    bool anyList = false;
    for (int kind : m_aRequestedSorts) {
      auto it = m_mapSortResults.find(kind + kSortResultKeyBase);
      if (it == m_mapSortResults.end()) continue;
      anyList = true;
      // One member without a price postpones the cut, since it would be taken for not rising and
      // lost from the stored list.
      if (std::all_of(it->second.begin(), it->second.end(), HasRealtimePrice)) RecalcSortList(kind);
    }
    // Between a new cycle and its first list the previous rows are still shown; merchandise that
    // is no longer above its previous close is taken out of them one by one.
    if (!anyList && !IsRising(pMerch)) {
      const CArray<CMerch*, CMerch*>& rows = GetRowMerchs();
      CArray<CMerch*, CMerch*> kept;
      for (int i = 0; i < rows.GetSize(); ++i)
        if (rows[i] != pMerch) kept.Add(rows[i]);
      if (kept.GetSize() != rows.GetSize()) SetSelectRows(kept);
    }
  }
  CIoViewReport::OnVDataRealtimePriceUpdate(pMerch);
}

void CIoViewReportSelect::OnVDataPluginPushUpdate(const CMmiCommBase* pAnswer)
{
  if (!pAnswer || pAnswer->m_eCommType != ECTRespPlugIn) return;
  // The cast relies on the m_eCommType test above; the concrete answer types are then checked with
  // dynamic_cast.
  const auto* plugIn = static_cast<const CMmiCommBasePlugIn*>(pAnswer);
  // What the hub hands every open screening report first: the screening answers and pushes.
  if (plugIn->m_ePlugInType == EPTRespChooseStock || plugIn->m_ePlugInType == EPTPushChooseStock)
    if (const auto* choose = dynamic_cast<const CMmiRespChooseStock*>(plugIn)) OnChooseAnswer(*choose);
  CIoViewReport::OnVDataPluginPushUpdate(pAnswer);
  if (plugIn->m_ePlugInType == EPTRespMerchSort)
    if (const auto* sort = dynamic_cast<const CMmiRespMerchSort*>(plugIn)) OnSortAnswer(*sort);
}

void CIoViewReportSelect::UpdateAttendMerchs()
{
  CIoViewReport::UpdateAttendMerchs();
  // A hidden view adds no ranked lists to its attended merchandise.
  if (!GetSafeHwnd() || !IsWindowVisible()) return;
  // The ranked lists stay attended beside the visible rows, so their prices keep coming.
  for (const auto& entry : m_mapSortResults) AttendAndRequest(ToArray(entry.second), FALSE, FALSE, FALSE);
}
