#pragma once
// The option chain of the options T-board: which calls and puts of one option class and expiry month line up by
// strike, with the futures of the same class and month and the underlying spot, and the rules of the code the
// user types ("HSI", "HSIZ", "HSIZ5": class code, futures month letter, optional year digit).
//
// Merchandise fields read: class code m_StrText8, type code m_StrText9 (6 or 22 call, 7 or 23 put), expiry
// date m_iInt5 (yyyymmdd), strike m_fFloat1, underlying code m_StrText12. Markets of kind 12 hold options,
// of kind 5 futures; markets 2002 and 2006 are where a class's spot is looked up by class code.
//
// Pure functions over the model; the UI thread calls them.

#include "platform/core/Array.h"
#include "platform/core/String.h"

class CMerch;
class CMerchManager;

// F G H J K M N Q U V X Z for months 1..12.
int LetterToMonth(wchar_t c);   // 0 for anything else
wchar_t MonthToLetter(int month);  // 0 outside 1..12

bool IsOptionCall(const CMerch* merch);
bool IsOptionPut(const CMerch* merch);

struct T_OptionInputCode
{
  CString m_StrClassCode;
  wchar_t m_cMonth = 0;  // 0: none
  wchar_t m_cYear = 0;   // 0: none
  bool IsValid() const { return m_StrClassCode.GetLength() == 3 && LetterToMonth(m_cMonth) != 0; }
};

// Completes a typed code with the month letter of currentMonth (the server's): HSI -> HSIZ in December;
// HSIF and HSIF5 stay; HSI1 -> HSI1Z. Never adds a year digit; texts shorter than 3 stay.
void CompleteInputCode(CString& StrCode, int iCurrentMonth);
T_OptionInputCode ParseInputCode(const CString& StrCode);
// The month of a code one step up or down (completing it first): HSIZ5 up -> HSIF6, HSIF0 down -> HSIZ9,
// HSIZ up -> HSIF. An empty text stays empty.
CString StepInputMonth(const CString& StrCode, bool bUp, int iCurrentMonth);
// The month a code without one completes to: currentMonth while an option of the class expiring in it still
// trades (its expiry date at or after today, yyyymmdd), else the month of the class's next expiry; currentMonth
// when the model lists no option of the class that still trades.
int FrontOptionMonth(const CMerchManager& model, const CString& StrClassCode, int iToday, int iCurrentMonth);

struct T_OptionLine
{
  float m_fStrike = 0;
  CMerch* m_pCall = nullptr;
  CMerch* m_pPut = nullptr;
};

struct T_OptionChain
{
  CString m_StrInput;           // the code the last build took
  CString m_StrLastValidInput;  // the code of the last build that parsed
  CString m_StrUnderlyingName;  // futures' name, else spot's, else a message
  CMerch* m_pSpot = nullptr;
  CMerch* m_pFutures = nullptr;
  CArray<T_OptionLine> m_aLines;  // ascending by strike

  void Clear();
};

// Rebuilds the chain for a typed code. thisMonthKey: the first day of the current local month, yyyymmdd; on
// one side of a strike an option expiring this month or later beats one that expired before, the earliest of
// the live ones wins, and among expired ones the latest. Strikes within 0.00001 share a line.
void BuildOptionChain(const CString& StrInput, const CMerchManager& model, int iThisMonthKey, T_OptionChain& chain);
