#pragma once
// CFormulaFinanceData: the financial figures of a merchandise that the formula language's "finance" reads, a
// block of 600 single-precision words (2400 bytes). The formula library holds one record for the
// process; nothing fills it yet, so every figure reads 0 until a source of financial data exists.
//
// A record is read by formula runs on any thread and written only by whoever fills it before runs start.

#include <array>
#include <cstddef>

class CFormulaFinanceData
{
public:
  static constexpr int kWords = 600;

  float Word(int index) const { return index >= 0 && index < kWords ? m_words[(size_t)index] : 0.0f; }
  void SetWord(int index, float value)
  {
    if (index >= 0 && index < kWords) m_words[(size_t)index] = value;
  }

  // The record of the process (the formula library's).
  static const CFormulaFinanceData& Shared();

private:
  std::array<float, kWords> m_words{};
};
