#include "ioview/boards/BlockOverViewRows.h"

#include "common/NumberFormat.h"
#include "model/RealtimePrice.h"

int OverViewIndexEntryOfBlock(int iBlockId)
{
  if (iBlockId == 1) return 0;
  if (iBlockId == 7900) return 2;
  return -1;
}

CString OverViewShortText(float fValue) { return FloatToShortString(fValue, 2, TRUE, FALSE); }

std::array<CString, 9> OverViewRowTexts(const T_BlockOverViewData& record, const CRealtimePrice* pIndexPrice)
{
  std::array<CString, 9> out;
  out[0].Format(L"%d", record.m_iMerchCount);
  out[1].Format(L"%d", record.m_iRiseCount);
  out[2].Format(L"%d", record.m_iFallCount);
  out[3].Format(L"%d", record.m_iMerchCount - record.m_iRiseCount - record.m_iFallCount);

  const bool useIndex = record.m_iMerchCount > 0 && pIndexPrice != nullptr;
  const float volume = useIndex && pIndexPrice->m_fVolumeTotal != 0 ? pIndexPrice->m_fVolumeTotal : record.m_fVolume;
  const float amount = useIndex && pIndexPrice->m_fAmount != 0 ? pIndexPrice->m_fAmount : record.m_fAmount;
  out[4] = OverViewShortText(volume);
  out[5] = OverViewShortText(amount);

  // With an index price the record's buy and sell split the index's amount; a record whose buy plus sell is not
  // above 0 has nothing to split, and shows its own amounts as the other cases do.
  const float both = record.m_fBuyAmount + record.m_fSellAmount;
  const bool scaled = useIndex && both > 0;
  const float buy = scaled ? record.m_fBuyAmount / both * pIndexPrice->m_fAmount : record.m_fBuyAmount;
  const float sell = scaled ? record.m_fSellAmount / both * pIndexPrice->m_fAmount : record.m_fSellAmount;
  out[6] = OverViewShortText(buy);
  out[7] = OverViewShortText(sell);
  const float inflow = scaled && buy != 0 && sell != 0 ? buy - sell : record.m_fBuyAmount - record.m_fSellAmount;
  out[8] = OverViewShortText(inflow);
  return out;
}
