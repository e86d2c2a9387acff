#include "hub/RealtimePriceMerge.h"

#include <memory>

#include "model/Market.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"

namespace {

void CopyIfNotZero(float& stored, float value)
{
  if (value != 0)
    stored = value;
}

void CopyIfNot(float& stored, float value, float notSent)
{
  if (value != notSent)
    stored = value;
}

// The seventeen numeric fields from the latest price to the 外盘 volume, as member pointers.
constexpr float CRealtimePrice::*kNumericFields[] = {
    &CRealtimePrice::m_fPriceNew,      &CRealtimePrice::m_fPriceOpen,      &CRealtimePrice::m_fPriceHigh,
    &CRealtimePrice::m_fPriceLow,      &CRealtimePrice::m_fPriceAvg,       &CRealtimePrice::m_fPriceSettle,
    &CRealtimePrice::m_fPricePrevClose, &CRealtimePrice::m_fPricePrevBalance, &CRealtimePrice::m_fVolumeCur,
    &CRealtimePrice::m_fVolumeTotal,   &CRealtimePrice::m_fAmount,         &CRealtimePrice::m_fHoldPrev,
    &CRealtimePrice::m_fHoldCur,       &CRealtimePrice::m_fHold,           &CRealtimePrice::m_fVolumeRate,
    &CRealtimePrice::m_fBuyVolumn,     &CRealtimePrice::m_fSellVolumn};
static_assert(sizeof(kNumericFields) / sizeof(kNumericFields[0]) == 17);

// The record's volumes in trading units. Level volumes of -1 (not sent) stay -1.
void ScaleVolumes(CRealtimePrice& Record, int iVolScale)
{
  if (iVolScale <= 1)
    return;
  const float fScale = (float)iVolScale;
  Record.m_fVolumeCur /= fScale;
  Record.m_fVolumeTotal /= fScale;
  Record.m_fBuyVolumn /= fScale;
  Record.m_fSellVolumn /= fScale;
  for (int i = 0; i < CRealtimePrice::kLevels; i++)
  {
    if (Record.m_astBuyPrices[i].m_fVolume != -1)
      Record.m_astBuyPrices[i].m_fVolume /= fScale;
    if (Record.m_astSellPrices[i].m_fVolume != -1)
      Record.m_astSellPrices[i].m_fVolume /= fScale;
  }
}

void ClearLevelSentinels(T_PriceLevel& Level)
{
  if (Level.m_fPrice == -1)
    Level.m_fPrice = 0;
  if (Level.m_fVolume == -1)
    Level.m_fVolume = 0;
  if (Level.m_iCount == CRealtimePriceMerge::kOrderCountNotSent)
    Level.m_iCount = 0;
}

void MergeLevel(T_PriceLevel& Stored, const T_PriceLevel& Given)
{
  CopyIfNot(Stored.m_fPrice, Given.m_fPrice, -1);
  CopyIfNot(Stored.m_fVolume, Given.m_fVolume, -1);
  if (Given.m_iCount != CRealtimePriceMerge::kOrderCountNotSent)
    Stored.m_iCount = Given.m_iCount;
}

void MergeIncremental(CRealtimePrice& Stored, const CRealtimePrice& Given, int iIsPush)
{
  Stored.m_iStatus = Given.m_iStatus;
  Stored.m_TimeCurrent = Given.m_TimeCurrent;
  for (auto pField : kNumericFields)
    CopyIfNotZero(Stored.*pField, Given.*pField);

  if (!iIsPush)
  {
    for (int i = 0; i < CRealtimePrice::kPreDone; i++)
      CopyIfNotZero(Stored.m_afPreDone[i], Given.m_afPreDone[i]);
  }
  else if (Given.m_fPriceNew != 0)
  {
    for (int i = CRealtimePrice::kPreDone - 1; i > 0; i--)
      Stored.m_afPreDone[i] = Stored.m_afPreDone[i - 1];
    Stored.m_afPreDone[0] = Given.m_fPriceNew;
  }

  CopyIfNotZero(Stored.m_fMarketWinRate, Given.m_fMarketWinRate);
  CopyIfNotZero(Stored.m_fChangeRate, Given.m_fChangeRate);
  CopyIfNotZero(Stored.m_fSpeedRiseFall, Given.m_fSpeedRiseFall);
  CopyIfNotZero(Stored.m_fCapitalFlow, Given.m_fCapitalFlow);
  CopyIfNotZero(Stored.m_fSellAmount, Given.m_fSellAmount);
  if (Given.m_iStateCode != CRealtimePriceMerge::kStateNotSent)
    Stored.m_iStateCode = Given.m_iStateCode;

  CopyIfNotZero(Stored.m_fServerValue1, Given.m_fServerValue1);
  CopyIfNot(Stored.m_fServerValue2, Given.m_fServerValue2, -1);
  CopyIfNot(Stored.m_fServerValue3, Given.m_fServerValue3, -1);
  CopyIfNotZero(Stored.m_fServerValue4, Given.m_fServerValue4);
  CopyIfNotZero(Stored.m_fGrossOI, Given.m_fGrossOI);
  CopyIfNotZero(Stored.m_fBuyPrice, Given.m_fBuyPrice);
  CopyIfNotZero(Stored.m_fSellPrice, Given.m_fSellPrice);

  for (int i = 0; i < CRealtimePrice::kLevels; i++)
  {
    MergeLevel(Stored.m_astBuyPrices[i], Given.m_astBuyPrices[i]);
    MergeLevel(Stored.m_astSellPrices[i], Given.m_astSellPrices[i]);
  }
}

}  // namespace

void CRealtimePriceMerge::Merge(CRealtimePrice& Stored, const CRealtimePrice& Record, int iIsPush, int iVolScale)
{
  if (Record.m_TimeCurrent < Stored.m_TimeCurrent)
    return;  // older than what is held

  CRealtimePrice Given = Record;
  ScaleVolumes(Given, iVolScale);

  for (int i = 0; i < CRealtimePrice::kExtraWords; i++)
    Stored.m_aiExtra[i] = Given.m_aiExtra[i];

  if (Given.m_iUpdateMode == 0)
  {
    Stored = Given;
    for (int i = 0; i < CRealtimePrice::kLevels; i++)
    {
      ClearLevelSentinels(Stored.m_astBuyPrices[i]);
      ClearLevelSentinels(Stored.m_astSellPrices[i]);
    }
  }
  else if (Given.m_iUpdateMode == 1)
  {
    MergeIncremental(Stored, Given, iIsPush);
  }
}

int CRealtimePriceMerge::MergeRealtimePrice(CMerch* pMerch, const CRealtimePrice& Record, int iIsPush)
{
  if (pMerch == nullptr)
    return 0;
  if (!pMerch->m_pRealtimePrice)
    pMerch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  const int iVolScale = pMerch->m_pMarket != nullptr ? pMerch->m_pMarket->m_iVolScale : 0;
  Merge(*pMerch->m_pRealtimePrice, Record, iIsPush, iVolScale);
  return 1;
}
