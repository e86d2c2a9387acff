#pragma once
// CHotKeyList: the data hub's list of keyboard-wizard entries (merchandise, named commands, blocks), in
// insertion order, rebuilt one kind at a time. UI thread.
//
// Merchandise entries: key and m_StrParam1 the code, m_StrSummary the name, m_StrParam2 and m_StrParam3
// the upper-case pinyin initials of the Chinese name, m_iParam1 the market id. m_StrParam3 is the
// alternative key that CHotKey::Match and the wizard search with the upper-cased typed text, so typing a
// name's initials (in either case) finds the merchandise.
//
// Every key is upper-cased once, when its entry is added, and kept beside the entry: the wizard matches on
// every keystroke over tens of thousands of entries and must not upper-case them again each time.

#include <vector>

#include "common/HotKey.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CMerchManager;

class CHotKeyList
{
public:
  // One named command of the shortcut table: its key text and description.
  struct T_Command
  {
    CString m_StrKey;
    CString m_StrDescription;
  };
  // One user block: its hot-key text (the block's third text) and its name.
  struct T_Block
  {
    CString m_StrHotKey;
    CString m_StrName;
  };

  // Removes every entry of that type, walking from the end.
  void RemoveHotKeys(int iType);
  void AddHotKey(const CHotKey& HotKey);

  void BuildCommandHotKeys(const std::vector<T_Command>& aCommands);
  // Every merchandise of the model in model order; a merchandise without a code gets no entry.
  void BuildMerchHotKeys(const CMerchManager& Model);
  void BuildBlockHotKeys(const std::vector<T_Block>& aBlocks);

  // The entries whose key or alternative key match the typed text (CHotKey::Match), or, failing both,
  // whose name contains it; in list order.
  void Find(const CString& StrTyped, std::vector<const CHotKey*>& aOut) const;

  // The keyboard wizard's matching: the indices of the entries of types 0 to 4 whose upper-cased key, or
  // else whose alternative key, contains the upper-cased input trimmed of blanks, in the wizard's order
  // (where the input first occurs; for an all-digit input then the shorter rest of the text; then the
  // text), each distinct (position, rest, text) once, at most iCap + 1 of them. Empty for an empty input.
  void MatchWizard(const CString& StrInput, std::vector<int>& aOut, int iCap = 200) const;
  // The same matching over several lists at once, in one order: each match names its list (its place in
  // aLists) and its entry there. Two equal candidates of different lists count as one, the earlier list's.
  struct T_WizardMatch
  {
    int iList;
    int iIndex;
  };
  static void MatchWizard(const std::vector<const CHotKeyList*>& aLists, const CString& StrInput,
                          std::vector<T_WizardMatch>& aOut, int iCap = 200);

  const CArray<CHotKey>& GetHotKeys() const { return m_aHotKeys; }
  int GetCount() const { return (int)m_aHotKeys.GetSize(); }
  // The entry's key, upper-cased when it was added.
  const CString& GetUpperKey(int i) const { return m_aUpperKeys[(size_t)i]; }

  static CHotKey MakeMerchHotKey(const CString& StrCode, const CString& StrName, int iMarketId);

private:
  CArray<CHotKey> m_aHotKeys;
  std::vector<CString> m_aUpperKeys;  // parallel to m_aHotKeys
};
