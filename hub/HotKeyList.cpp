#include "hub/HotKeyList.h"

#include "common/PinyinInitials.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"

void CHotKeyList::RemoveHotKeys(int iType)
{
  for (int i = (int)m_aHotKeys.GetSize() - 1; i >= 0; i--)
  {
    if (m_aHotKeys[i].m_eHotKeyType == iType)
      m_aHotKeys.RemoveAt(i);
  }
}

void CHotKeyList::AddHotKey(const CHotKey& HotKey)
{
  m_aHotKeys.Add(HotKey);
}

void CHotKeyList::BuildCommandHotKeys(const std::vector<T_Command>& aCommands)
{
  RemoveHotKeys(CHotKey::EHKTShortCut);
  for (const T_Command& Command : aCommands)
  {
    CHotKey HotKey;
    HotKey.m_eHotKeyType = CHotKey::EHKTShortCut;
    HotKey.m_StrKey = Command.m_StrKey;
    HotKey.m_StrParam1 = Command.m_StrKey;
    HotKey.m_StrSummary = Command.m_StrDescription;
    AddHotKey(HotKey);
  }
}

CHotKey CHotKeyList::MakeMerchHotKey(const CString& StrCode, const CString& StrName, int iMarketId)
{
  CHotKey HotKey;
  HotKey.m_eHotKeyType = CHotKey::EHKTMerch;
  HotKey.m_StrKey = StrCode;
  HotKey.m_StrParam1 = StrCode;
  HotKey.m_StrSummary = StrName;
  CString StrInitials = GetPinyinInitials(StrName);
  StrInitials.MakeUpper();
  HotKey.m_StrParam2 = StrInitials;
  HotKey.m_StrParam3 = StrInitials;
  HotKey.m_iParam1 = iMarketId;
  return HotKey;
}

void CHotKeyList::BuildMerchHotKeys(const CMerchManager& Model)
{
  RemoveHotKeys(CHotKey::EHKTMerch);
  for (const auto& pBreed : Model.m_aBreeds)
    for (const auto& pMarket : pBreed->m_aMarkets)
      for (const auto& pMerch : pMarket->m_aMerchs)
      {
        if (pMerch->m_StrCode.IsEmpty())
          continue;
        AddHotKey(MakeMerchHotKey(pMerch->m_StrCode, pMerch->m_StrName, pMerch->m_iMarketId));
      }
}

void CHotKeyList::BuildBlockHotKeys(const std::vector<T_Block>& aBlocks)
{
  RemoveHotKeys(CHotKey::EHKTBlock);
  for (const T_Block& Block : aBlocks)
  {
    CHotKey HotKey;
    HotKey.m_eHotKeyType = CHotKey::EHKTBlock;
    HotKey.m_StrKey = Block.m_StrHotKey;
    HotKey.m_StrSummary = Block.m_StrName;
    HotKey.m_StrParam1 = Block.m_StrName;
    HotKey.m_iParam1 = 1;
    AddHotKey(HotKey);
  }
}

void CHotKeyList::Find(const CString& StrTyped, std::vector<const CHotKey*>& aOut) const
{
  aOut.clear();
  if (StrTyped.IsEmpty())
    return;
  for (int i = 0; i < (int)m_aHotKeys.GetSize(); i++)
  {
    const CHotKey& HotKey = m_aHotKeys[i];
    int bExact = 0, bBySecondText = 0;
    if (HotKey.Match(StrTyped, bExact, bBySecondText) || HotKey.m_StrSummary.Find(StrTyped) >= 0)
      aOut.push_back(&HotKey);
  }
}
