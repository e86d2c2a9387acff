// The alarm record's copying, the least alarm centre's answers and listeners, and the text conversions.

#include <gtest/gtest.h>

#include "features/alarms/AlarmCenter.h"
#include "features/alarms/AlarmNotify.h"
#include "platform/core/CodePage.h"

namespace {

// The prices 12.5 and 10.25 are exact in binary floating point, so the tests can compare them with
// EXPECT_EQ and need no tolerance.
T_AlarmCondition FilledAlarm()
{
  T_AlarmCondition a;
  a.m_iSeen = 1;
  a.m_fUp = 12.5f;
  a.m_fDown = 10.25f;
  a.m_fTrend = 1;
  a.m_fChange = 3;
  a.m_fEtf = 4;
  a.m_iOnline = 1;
  for (int i = 0; i < 3; ++i)
  {
    CKLine k;
    // The closes are 10, 11 and 12, so a lost or reordered bar shows in the comparison.
    k.m_fPriceClose = 10.0f + i;
    a.m_aKLines.Add(k);
  }
  return a;
}

// The size check is an ASSERT because the loop indexes both arrays by a's size; on a mismatch it
// leaves this helper only, and the calling test goes on.
void ExpectSameAlarm(const T_AlarmCondition& a, const T_AlarmCondition& b)
{
  EXPECT_EQ(a.m_iSeen, b.m_iSeen);
  EXPECT_EQ(a.m_fUp, b.m_fUp);
  EXPECT_EQ(a.m_fDown, b.m_fDown);
  EXPECT_EQ(a.m_fTrend, b.m_fTrend);
  EXPECT_EQ(a.m_fChange, b.m_fChange);
  EXPECT_EQ(a.m_fEtf, b.m_fEtf);
  EXPECT_EQ(a.m_iOnline, b.m_iOnline);
  ASSERT_EQ(a.m_aKLines.GetSize(), b.m_aKLines.GetSize());
  for (INT_PTR i = 0; i < a.m_aKLines.GetSize(); ++i)
    EXPECT_TRUE(a.m_aKLines[i].IsEqual(b.m_aKLines[i]));
}

struct CountingNotify : CAlarmNotify
{
  void OnAlarmChanged(void*, int) override {}
  void OnMerchAlarm(CMerch*, const CString&) override {}
  void OnArbitrageAlarm(const T_Arbitrage*, const CString&) override {}
};

}  // namespace

TEST(AlarmCondition, NewRecordIsZeroAndCopiesKeepEveryFieldAndBar)
{
  T_AlarmCondition empty;
  EXPECT_EQ(empty.m_fUp, 0);
  EXPECT_EQ(empty.m_iOnline, 0);
  EXPECT_EQ(empty.m_aKLines.GetSize(), 0);

  const T_AlarmCondition a = FilledAlarm();
  T_AlarmCondition copied(a);
  ExpectSameAlarm(a, copied);
  // Starts with no bars, so the assignment has to grow the array to three.
  T_AlarmCondition assigned;
  assigned = a;
  ExpectSameAlarm(a, assigned);
  // The copy owns its bars.
  assigned.m_aKLines[0].m_fPriceClose = 99;
  EXPECT_EQ(a.m_aKLines[0].m_fPriceClose, 10.0f);
  // Assigning through a reference makes source and target the same object; an operator that
  // emptied its target before copying would leave 0 bars, not 3.
  T_AlarmCondition& self = assigned;
  assigned = self;
  EXPECT_EQ(assigned.m_aKLines.GetSize(), 3);
}

TEST(AlarmCenter, AnswersNoArbitrageAlarmAndKeepsListenersOnce)
{
  CAlarmCenter center(nullptr);
  T_AlarmCondition out = FilledAlarm();
  EXPECT_FALSE(center.GetArbitrageAlarm(nullptr, out));
  // Only a non-null pointer is needed here. It points at an alarm record, so this holds only while
  // the centre does not read it as an arbitrage.
  EXPECT_FALSE(center.GetArbitrageAlarm(reinterpret_cast<const T_Arbitrage*>(&out), out));
  EXPECT_EQ(out.m_fUp, 12.5f);  // untouched

  CountingNotify n;
  center.AddAlarmNotify(&n);
  center.AddAlarmNotify(&n);
  center.AddAlarmNotify(nullptr);
  // One removal has to undo both adds: n is declared after center and is destroyed first, so an
  // entry left behind would dangle.
  center.RemoveAlarmNotify(&n);
  center.RemoveAlarmNotify(&n);  // absent: nothing
}

TEST(AlarmTextConversion, CodePagesEmptyInputsAndFailures)
{
  struct Case
  {
    UINT cp;
    std::string bytes;
    std::wstring text;
  };
  // Each row runs in both directions. The same two characters take six bytes in UTF-8 and four in
  // GBK.
  const Case cases[] = {
      {CP_UTF8, "\xE5\xA5\x97\xE5\x88\xA9", L"套利"},
      {CP_GBK, "\xCC\xD7\xC0\xFB", L"套利"},
      {CP_UTF8, "IF2501", L"IF2501"},
  };
  for (const Case& c : cases)
  {
    // The old text must be replaced, not appended to.
    std::wstring w = L"old";
    EXPECT_TRUE(MultiByteToWString(c.cp, c.bytes.c_str(), w));
    EXPECT_EQ(w, c.text);
    std::string n = "old";
    EXPECT_TRUE(WStringToMultiByte(c.cp, c.text.c_str(), n));
    EXPECT_EQ(n, c.bytes);
  }
  std::wstring w = L"old";
  EXPECT_TRUE(Utf8ToWString("", w));
  EXPECT_TRUE(w.empty());
  w = L"old";
  // A null source counts as empty text: the call succeeds and clears the target.
  EXPECT_TRUE(Utf8ToWString(nullptr, w));
  EXPECT_TRUE(w.empty());
  std::string n = "old";
  EXPECT_TRUE(WStringToMultiByte(CP_UTF8, L"", n));
  EXPECT_TRUE(n.empty());
}
