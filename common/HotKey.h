#pragma once
// CHotKey: one entry of the keyboard wizard (a merchandise, a command shortcut, a block or an indicator) with
// the text the user types to reach it. Copied by value into arrays; UI thread.

#include "platform/core/String.h"

class CHotKey
{
public:
  enum E_HotKeyType
  {
    EHKTMerch = 0,      // merchandise: m_StrParam1 code, m_StrParam2 pinyin initials, m_iParam1 market id
    EHKTShortCut = 1,   // command shortcut: m_StrParam1 the shortcut code
    EHKTBlock = 2,      // block by name
    EHKTIndex = 3,      // indicator
    EHKTLogicBlock = 4, // block by id
    EHKTCount = 6,      // none of these (a new record)
  };

  CHotKey() = default;
  ~CHotKey() = default;

  // TRUE when the typed text (without regard to case) occurs in the key, or its upper-case form occurs in
  // m_StrParam3. bExact: the whole key (or m_StrParam3) equals it; bBySecondText: found in m_StrParam3.
  BOOL Match(LPCTSTR typed, int& bExact, int& bBySecondText) const;

  CString m_StrKey;
  CString m_StrSummary;
  int m_eHotKeyType = EHKTCount;
  CString m_StrParam1;
  CString m_StrParam2;
  int m_iParam1 = 0;
  int m_iParam2 = 0;
  CString m_StrParam3;
};
