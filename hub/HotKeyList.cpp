#include "hub/HotKeyList.h"

#include <algorithm>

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
    {
      m_aHotKeys.RemoveAt(i);
      m_aUpperKeys.erase(m_aUpperKeys.begin() + i);
    }
  }
}

void CHotKeyList::AddHotKey(const CHotKey& HotKey)
{
  m_aHotKeys.Add(HotKey);
  CString StrUpper = HotKey.m_StrKey;
  StrUpper.MakeUpper();
  m_aUpperKeys.push_back(std::move(StrUpper));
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
  // The last field is the alternative key, the name's initials, as the hot-key record defines it: the wizard
  // matches initials on it (the text after the code there would leave initials unmatched).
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

namespace {

// One candidate of the wizard's matching: where the input occurs in the text it matched (the upper-cased
// key, or the alternative key for a match by initials) and the text to order by.
struct T_WizardCandidate
{
  int iPosition;
  std::wstring StrSort;
  int iList;
  int iIndex;
};

bool IsAllDigits(const CString& StrText)
{
  for (int i = 0; i < StrText.GetLength(); i++)
    if (StrText[i] < L'0' || StrText[i] > L'9')
      return false;
  return true;
}

}  // namespace

void CHotKeyList::MatchWizard(const CString& StrInput, std::vector<int>& aOut, int iCap) const
{
  std::vector<T_WizardMatch> aMatches;
  MatchWizard({this}, StrInput, aMatches, iCap);
  aOut.clear();
  for (const T_WizardMatch& Match : aMatches)
    aOut.push_back(Match.iIndex);
}

void CHotKeyList::MatchWizard(const std::vector<const CHotKeyList*>& aLists, const CString& StrInput,
                              std::vector<T_WizardMatch>& aOut, int iCap)
{
  aOut.clear();
  CString StrUpper = StrInput;
  StrUpper.Trim();
  if (StrUpper.IsEmpty())
    return;
  StrUpper.MakeUpper();
  const bool bNumeric = IsAllDigits(StrUpper);
  const std::wstring& strInput = StrUpper.Str();

  std::vector<T_WizardCandidate> aCandidates;
  for (int l = 0; l < (int)aLists.size(); l++)
  {
    const CHotKeyList* pList = aLists[(size_t)l];
    if (!pList)
      continue;
    for (int i = 0; i < (int)pList->m_aHotKeys.GetSize(); i++)
    {
      const CHotKey& HotKey = pList->m_aHotKeys[i];
      if (HotKey.m_eHotKeyType < CHotKey::EHKTMerch || HotKey.m_eHotKeyType > CHotKey::EHKTLogicBlock)
        continue;
      const std::wstring* pText = &pList->m_aUpperKeys[(size_t)i].Str();
      size_t pos = pText->find(strInput);
      if (pos == std::wstring::npos)
      {
        // The alternative key: the name's initials, stored upper-case.
        pText = &HotKey.m_StrParam3.Str();
        pos = pText->find(strInput);
        if (pos == std::wstring::npos)
          continue;
      }
      T_WizardCandidate Candidate{(int)pos, *pText, l, i};
      if (bNumeric)
        Candidate.StrSort.erase(pos, strInput.size());
      aCandidates.push_back(std::move(Candidate));
    }
  }

  // Sorted by (position, for digits the rest's length, the text); equal ones keep the first.
  auto Less = [bNumeric](const T_WizardCandidate& a, const T_WizardCandidate& b) {
    if (a.iPosition != b.iPosition)
      return a.iPosition < b.iPosition;
    if (bNumeric && a.StrSort.size() != b.StrSort.size())
      return a.StrSort.size() < b.StrSort.size();
    return a.StrSort < b.StrSort;
  };
  std::stable_sort(aCandidates.begin(), aCandidates.end(), Less);
  for (size_t i = 0; i < aCandidates.size(); i++)
  {
    if (i > 0 && !Less(aCandidates[i - 1], aCandidates[i]))
      continue;
    aOut.push_back({aCandidates[i].iList, aCandidates[i].iIndex});
    if ((int)aOut.size() > iCap)
      break;
  }
}
