/*
 * Parses a typed option code, fills in or steps its month, and builds the strike-by-strike chain
 * for it from the model. BuildOptionChain parses the code but does not complete it, so the month
 * must already be there. It collects the matching options, finds the futures and the spot, then
 * sorts the options by strike and folds them into lines with at most one call and one put. The
 * chain holds plain pointers into the model, so it is usable only as long as those merchandise
 * objects live.
 */
#include "ioview/report/OptionChain.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

#include "common/Language.h"
#include "common/UtilTool.h"
#include "model/Breed.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MerchManager.h"

namespace {

const wchar_t kMonthLetters[] = L"FGHJKMNQUVXZ";
const float kStrikeTolerance = 0.00001f;

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Text without a leading number parses to 0, like a null merch, and 0 is neither a call nor a put
// type.
long TypeCode(const CMerch* merch) { return merch ? std::wcstol(merch->m_StrText9.GetString(), nullptr, 10) : 0; }

bool SameClass(const CMerch& merch, const CString& StrClass) { return merch.m_StrText8.CompareNoCase(StrClass) == 0; }

// Takes mm out of yyyymmdd: 20251230 / 100 is 202512, and % 100 leaves 12.
int ExpiryMonth(const CMerch& merch) { return merch.m_iInt5 / 100 % 100; }

}  // namespace

// Only capital letters match. The loop stops before the string's terminator, so a zero character
// gives 0, which CompleteInputCode relies on for characters that are not there.
int LetterToMonth(wchar_t c)
{
  for (int i = 0; i < 12; ++i)
    if (kMonthLetters[i] == c) return i + 1;
  return 0;
}

wchar_t MonthToLetter(int month) { return month >= 1 && month <= 12 ? kMonthLetters[month - 1] : 0; }

bool IsOptionCall(const CMerch* merch)
{
  const long type = TypeCode(merch);
  return type == 6 || type == 22;
}

bool IsOptionPut(const CMerch* merch)
{
  const long type = TypeCode(merch);
  return type == 7 || type == 23;
}

void CompleteInputCode(CString& StrCode, int iCurrentMonth)
{
  const int n = StrCode.GetLength();
  if (n < 3) return;
  // The first three characters are the class code, so last and before stay 0 until the text is
  // long enough; a three-letter code that ends in a month letter is not taken as having a month.
  const wchar_t last = n >= 4 ? StrCode[n - 1] : 0;
  const wchar_t before = n >= 5 ? StrCode[n - 2] : 0;
  if (IsDigit(last) && LetterToMonth(before)) return;
  const wchar_t candidate = MonthToLetter(iCurrentMonth);
  if (!candidate) return;
  if (LetterToMonth(before)) StrCode += candidate;
  else if (LetterToMonth(last)) return;
  else StrCode += candidate;
}

T_OptionInputCode ParseInputCode(const CString& StrCode)
{
  T_OptionInputCode code;
  CString rest = StrCode;
  if (!rest.IsEmpty() && rest[0] == L'.') rest = rest.Mid(1);
  if (rest.GetLength() > 2) {
    code.m_StrClassCode = rest.Left(3);
    rest = rest.Mid(3);
  }
  const int n = rest.GetLength();
  // After the class code, a month is a letter and digit at the end, or one single letter. HSI1Z
  // leaves 1Z, which is neither, so it gets no month and IsValid refuses it.
  if (n >= 2 && IsDigit(rest[n - 1]) && LetterToMonth(rest[n - 2])) {
    code.m_cMonth = rest[n - 2];
    code.m_cYear = rest[n - 1];
  } else if (n == 1 && LetterToMonth(rest[0])) {
    code.m_cMonth = rest[0];
  }
  return code;
}

CString StepInputMonth(const CString& StrCode, bool bUp, int iCurrentMonth)
{
  CString text = StrCode;
  if (text.IsEmpty()) return text;
  CompleteInputCode(text, iCurrentMonth);
  int month = 0;
  int year = -1;
  const int n = text.GetLength();
  if (n >= 2) {
    int remove = 0;
    if (IsDigit(text[n - 1])) {
      year = text[n - 1] - L'0';
      month = LetterToMonth(text[n - 2]);
      remove = 2;
    } else {
      month = LetterToMonth(text[n - 1]);
      remove = 1;
    }
    // No month letter was found, so nothing is cut off and the step starts from 0: HS becomes HSF
    // going up and HSZ going down.
    if (month == 0) {
      remove = 0;
      year = -1;
    }
    text = text.Left(n - remove);
  }
  if (bUp) {
    if (++month > 12) {
      month = 1;
      if (year >= 0) year = (year + 1) % 10;
    }
  } else if (--month < 1) {
    month = 12;
    // Adding 9 steps back one year without going negative: 0 gives 9. A year of -1 means none was
    // typed, and none is added.
    if (year >= 0) year = (year + 9) % 10;
  }
  text += MonthToLetter(month);
  if (year >= 0) text += (wchar_t)(L'0' + year);
  return text;
}

int FrontOptionMonth(const CMerchManager& model, const CString& StrClassCode, int iToday, int iCurrentMonth)
{
  // Dates as yyyymmdd numbers compare in calendar order, so the smallest one from iToday on is the
  // next expiry. With expiries 20251230 and 20260129 and today 20251231, front ends as 20260129
  // and the result is 1.
  int front = 0;  // the earliest expiry not yet passed, yyyymmdd
  for (const auto& breed : model.m_aBreeds)
    for (const auto& market : breed->m_aMarkets) {
      if (market->m_iMarketKind != 12) continue;
      for (const auto& merch : market->m_aMerchs)
        if (SameClass(*merch, StrClassCode) && (IsOptionCall(merch.get()) || IsOptionPut(merch.get())) &&
            merch->m_iInt5 >= iToday && (front == 0 || merch->m_iInt5 < front))
          front = merch->m_iInt5;
    }
  return front ? front / 100 % 100 : iCurrentMonth;
}

void T_OptionChain::Clear()
{
  m_aLines.RemoveAll();
  m_pSpot = nullptr;
  m_pFutures = nullptr;
  m_StrInput.Empty();
  m_StrLastValidInput.Empty();
  m_StrUnderlyingName.Empty();
}

void BuildOptionChain(const CString& StrInput, const CMerchManager& model, int iThisMonthKey, T_OptionChain& chain)
{
  // Clearing comes first, so StrInput must not refer to one of chain's own strings: it would be
  // empty by the next line.
  chain.Clear();
  if (StrInput.IsEmpty()) return;
  chain.m_StrInput = StrInput;
  const T_OptionInputCode code = ParseInputCode(StrInput);
  if (!code.IsValid()) {
    chain.m_StrUnderlyingName = GetLanguageText(L"IoViewOptionsReport_2488_0", L"无效的商品名");
    return;
  }
  const int month = LetterToMonth(code.m_cMonth);
  // With -1, options of every year pass the filter, and the merge below chooses between years at
  // the same strike.
  const int yearDigit = IsDigit(code.m_cYear) ? code.m_cYear - L'0' : -1;

  std::vector<const CMarket*> options, futures, spots;
  for (const auto& breed : model.m_aBreeds)
    for (const auto& market : breed->m_aMarkets) {
      if (market->m_iMarketKind == 12) options.push_back(market.get());
      if (market->m_iMarketKind == 5) futures.push_back(market.get());
      if (market->m_iMarketId == 2002 || market->m_iMarketId == 2006) spots.push_back(market.get());
    }

  std::vector<CMerch*> candidates;
  for (const CMarket* market : options)
    for (const auto& merch : market->m_aMerchs) {
      if (!SameClass(*merch, code.m_StrClassCode) || ExpiryMonth(*merch) != month) continue;
      if (yearDigit >= 0 && merch->m_iInt5 / 10000 % 10 != yearDigit) continue;
      if (IsOptionCall(merch.get()) || IsOptionPut(merch.get())) candidates.push_back(merch.get());
    }
  for (const CMarket* market : futures) {
    for (const auto& merch : market->m_aMerchs)
      if (SameClass(*merch, code.m_StrClassCode) && ExpiryMonth(*merch) == month) {
        chain.m_pFutures = merch.get();
        break;
      }
    if (chain.m_pFutures) break;
  }
  // The spot is looked for in three steps, each run only while none is found: the code the futures
  // names, the code an option names, then the first merchandise of the class in the spot markets.
  CMerch* found = nullptr;
  if (chain.m_pFutures && !chain.m_pFutures->m_StrText12.IsEmpty() &&
      model.FindMerchByCode(chain.m_pFutures->m_StrText12, found))
    chain.m_pSpot = found;
  for (size_t i = 0; !chain.m_pSpot && i < candidates.size(); ++i)
    if (!candidates[i]->m_StrText12.IsEmpty() && model.FindMerchByCode(candidates[i]->m_StrText12, found))
      chain.m_pSpot = found;
  for (size_t i = 0; !chain.m_pSpot && i < spots.size(); ++i)
    for (const auto& merch : spots[i]->m_aMerchs)
      if (SameClass(*merch, code.m_StrClassCode)) {
        chain.m_pSpot = merch.get();
        break;
      }

  if (!candidates.empty()) {
    // Brings equal strikes together for the single pass below. The stable sort keeps the model's
    // order among them, so of two options with the same expiry the first listed stays.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const CMerch* a, const CMerch* b) { return a->m_fFloat1 < b->m_fFloat1; });
    T_OptionLine line;
    line.m_fStrike = candidates[0]->m_fFloat1;
    // Returns a reference to the slot, so assigning to held below writes into the line itself.
    auto side = [](T_OptionLine& l, const CMerch* m) -> CMerch*& { return IsOptionCall(m) ? l.m_pCall : l.m_pPut; };
    side(line, candidates[0]) = candidates[0];
    for (size_t i = 1; i < candidates.size(); ++i) {
      CMerch* m = candidates[i];
      // Compared with the strike that opened the line, not with the previous option, so tiny
      // differences cannot add up along a line.
      if (std::fabs(m->m_fFloat1 - line.m_fStrike) > kStrikeTolerance) {
        chain.m_aLines.Add(line);
        line = T_OptionLine();
        line.m_fStrike = m->m_fFloat1;
      }
      CMerch*& held = side(line, m);
      if (!held) {
        held = m;
        continue;
      }
      const int c = held->m_iInt5, x = m->m_iInt5, k = iThisMonthKey;
      // With k 20251201, a held 20241230 has expired and gives way to 20251230; after that
      // 20261230 is later and 20231228 has expired, so neither replaces it.
      if (c < k ? x > c : (k <= x && x < c)) held = m;
    }
    // The loop adds a line only when the strike changes, so the last one is added here.
    if (line.m_pCall || line.m_pPut) chain.m_aLines.Add(line);
  }

  // Options found without futures or spot leave the name empty; the not-found text appears only
  // when there are no lines either.
  if (chain.m_pFutures) chain.m_StrUnderlyingName = CUtilTool::GetMerchName(chain.m_pFutures, 0);
  else if (chain.m_pSpot) chain.m_StrUnderlyingName = CUtilTool::GetMerchName(chain.m_pSpot, 0);
  else if (chain.m_aLines.GetSize() == 0) chain.m_StrUnderlyingName = GetLanguageText(L"IoViewOptionsReport_2617_0", L"没有找到商品");
  chain.m_StrLastValidInput = StrInput;
}
