/*
 * Finds the contracts of a class code by scanning the merchandise model, then derives the header
 * text and the totals from the resulting list. The list holds plain pointers to merchandise the
 * model owns, so it must not outlive those objects. BuildFuturesSpotText reads the first two
 * entries and therefore depends on the expiry order the search sets up, while the sums do not
 * depend on order.
 */
#include "ioview/boards/FuturesBoardRules.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "common/UtilTool.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"
#include "model/RealtimePrice.h"

bool IsContractMonthCode(const CString& StrCode)
{
  if (StrCode.IsEmpty()) return false;
  const wchar_t last = StrCode[StrCode.GetLength() - 1];
  // wcschr also matches the terminating zero, hence the test for 0 first. The match is
  // case-sensitive, so a lower-case letter does not count.
  return last != 0 && std::wcschr(KFuturesMonthLetters, last) != nullptr;
}

T_FuturesSearch SearchFuturesContracts(const CMerchManager& model, const CString& StrInput)
{
  T_FuturesSearch result;
  if (StrInput.IsEmpty()) return result;
  for (const auto& breed : model.m_aBreeds)
    for (const auto& market : breed->m_aMarkets) {
      if (market->m_iMarketKind != KFuturesReportType) continue;
      for (const auto& merch : market->m_aMerchs) {
        if (merch->GetFuturesClassCode().CompareNoCase(StrInput.GetString()) != 0) continue;
        if (std::wcstol(merch->GetKindNumberText().GetString(), nullptr, 10) != KFuturesKindNumber) continue;
        result.aFutures.push_back(merch.get());
      }
    }
  if (result.aFutures.empty()) return result;
  // Taken before the sort, so the spot belongs to the first match in model order, not to the
  // earliest expiry.
  const CString& spotCode = result.aFutures.front()->GetSpotCode();
  if (!spotCode.IsEmpty()) model.FindMerchByCode(spotCode, result.pSpot);
  std::stable_sort(result.aFutures.begin(), result.aFutures.end(), [](const CMerch* a, const CMerch* b) {
    if (a->GetMaturityDate() != b->GetMaturityDate()) return a->GetMaturityDate() < b->GetMaturityDate();
    return a->m_StrCode.Compare(b->m_StrCode.GetString()) < 0;
  });
  return result;
}

CString BuildFuturesSpotText(const CString& StrMessage, const CMerch* pSpot, const std::vector<CMerch*>& aFutures,
                             bool& bAppended)
{
  bAppended = false;
  auto append = [&](CString& text, const CString& name) {
    text += L" " + name;
    bAppended = true;
  };
  CString text = StrMessage;
  if (text.IsEmpty() && pSpot) text = CUtilTool::GetMerchName(pSpot, 0);
  // A spot's second name is used only when there is already text to append it to; message "A" and
  // second name "B" give "A B". Otherwise the first contracts decide.
  if (pSpot && !pSpot->GetSecondName().IsEmpty() && !text.IsEmpty()) {
    append(text, pSpot->GetSecondName());
  } else if (!aFutures.empty()) {
    const CMerch* c0 = aFutures[0];
    const CMerch* c1 = aFutures.size() > 1 ? aFutures[1] : nullptr;
    if (!text.IsEmpty() && !c0->GetSecondName().IsEmpty()) {
      append(text, c0->GetSecondName());
    } else {
      // Here the first contract's name replaces whatever text was set, and the second contract
      // lends at most two characters of its second name.
      text = CUtilTool::GetMerchName(c0, 0);
      if (!text.IsEmpty()) {
        if (!c0->GetSecondName().IsEmpty())
          append(text, c0->GetSecondName());
        else if (c1 && !c1->GetSecondName().IsEmpty())
          append(text, c1->GetSecondName().Left(2));
      }
    }
  }
  return text;
}

namespace {

template <class Field>
float SumOverMonthContracts(const std::vector<CMerch*>& aFutures, Field field)
{
  float sum = 0;
  for (const CMerch* merch : aFutures)
    if (merch && merch->m_pRealtimePrice && IsContractMonthCode(merch->m_StrCode)) sum += field(*merch->m_pRealtimePrice);
  return sum;
}

}  // namespace

float SumFuturesVolume(const std::vector<CMerch*>& aFutures)
{
  return SumOverMonthContracts(aFutures, [](const CRealtimePrice& p) { return p.m_fVolumeTotal; });
}

float SumFuturesHold(const std::vector<CMerch*>& aFutures)
{
  return SumOverMonthContracts(aFutures, [](const CRealtimePrice& p) { return p.m_fHold; });
}

bool PriceMaskTouchesTotals(const CRealtimePrice* pDetail)
{
  if (!pDetail) return true;
  // The mask is an array of 32-bit words: bit 33 is word 1, shift 1. The unsigned cast keeps a set
  // top bit from being sign-extended by the shift.
  auto bit = [pDetail](int i) { return (((uint32_t)pDetail->m_aiExtra[i / 32] >> (i % 32)) & 1u) != 0; };
  return bit(10) || bit(14) || bit(33);
}
