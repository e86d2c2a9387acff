#pragma once
// CExpertTrade: the expert-trade signals of one K-line chart for one of the five kinds (1 "主力拉升",
// 2 "主力洗盘", 3 "游击涨停", 4 "抗跌强庄", 5 "超跌反弹"). Keeps its own copy of the bars and the cost lines and
// reruns the rule of its kind when the bars (their count or first bar) or the kind change.
// One object is used by one thread at a time (the chart's).

#include <cstdint>
#include <vector>

#include "model/KLine.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"

class CExpertTrade
{
public:
  CExpertTrade(int kind, float capital) : m_iKind(kind), m_fCapital(capital) {}
  virtual ~CExpertTrade() = default;

  // 1 when the signal list stands for these bars, 0 otherwise. Bars of the same count and first time as the
  // copy are not computed again and give 1: the list stands as the last computation left it (empty after a
  // failure), so a chart refreshing its newest bar costs nothing.
  int Calc(const CArray<CKLine>& bars);
  // 1 when the list was recomputed for the new kind.
  int SetKind(int kind);
  int GetSignals(CArray<uint32_t>& out) const;
  int GetKind() const { return m_iKind; }

private:
  int Compute();

  int m_iKind;
  CArray<uint32_t> m_aSignals;
  CArray<CKLine> m_aBars;
  float m_fCapital;
  std::vector<float> m_aAvg, m_aShare, m_aCost8, m_aCost4, m_aCost2, m_aCost1;
};

// The kind's name from the language table; empty for any other kind.
CString GetExpertTradeName(int kind);
