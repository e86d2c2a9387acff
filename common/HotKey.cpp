/*
 * Looks for the typed text in the key first and in m_StrParam3 second, so text found in both
 * counts as a key match.
 */
#include "common/HotKey.h"

BOOL CHotKey::Match(LPCTSTR typed, int& bExact, int& bBySecondText) const
{
  bExact = 0;
  bBySecondText = 0;
  CString key = m_StrKey;
  key.MakeUpper();
  CString upper(typed ? typed : L"");
  upper.MakeUpper();
  if (key.Find(upper) >= 0) {
    if (key == upper)
      bExact = 1;
    return TRUE;
  }
  if (m_StrParam3.Find(upper) >= 0) {
    bBySecondText = 1;
    if (m_StrParam3 == upper)
      bExact = 1;
    return TRUE;
  }
  return FALSE;
}
