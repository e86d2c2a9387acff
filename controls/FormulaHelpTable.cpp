/*
 * Keeps a list of help entries that starts with a built-in set and can be replaced as a whole, and
 * finds the entry for a given word by a scan from the front.
 */
#include "controls/FormulaHelpTable.h"

CFormulaHelpTable& CFormulaHelpTable::Instance()
{
  // Never deleted, so the table stays usable while other statics are destroyed at exit.
  static auto* table = new CFormulaHelpTable;
  return *table;
}

CFormulaHelpTable::CFormulaHelpTable()
{
  const wchar_t* const kCommon[][2] = {
      {L"MA(X,N)---求X的N日简单移动平均", L"引用函数"},
      {L"EMA(X,N)---求X的N日指数平滑移动平均", L"引用函数"},
      {L"SMA(X,N,M)---求X的N日移动平均，M为权重", L"引用函数"},
      {L"REF(X,N)---引用X在N个周期前的值", L"引用函数"},
      {L"SUM(X,N)---统计N周期中X的总和，N=0则从第一个有效值开始", L"引用函数"},
      {L"HHV(X,N)---求N周期内X最高值", L"引用函数"},
      {L"LLV(X,N)---求N周期内X最低值", L"引用函数"},
      {L"CROSS(A,B)---A从下方向上穿过B时返回1，否则返回0", L"逻辑函数"},
      {L"IF(X,A,B)---若X不为0则返回A，否则返回B", L"逻辑函数"},
      {L"ABS(X)---求X的绝对值", L"数学函数"},
      {L"MAX(A,B)---求A和B中的较大值", L"数学函数"},
      {L"MIN(A,B)---求A和B中的较小值", L"数学函数"},
      {L"FINANCE(1)---取得财务数据的第1项", L"财务函数"},
      {L"FINANCE(7)---取得财务数据的第7项", L"财务函数"},
      {L"DYNAINFO(3)---取得行情数据的第3项", L"行情函数"},
      {L"DYNAINFO(7)---取得行情数据的第7项", L"行情函数"},
      {L"CLOSE---收盘价", L"行情函数"},
      {L"OPEN---开盘价", L"行情函数"},
      {L"HIGH---最高价", L"行情函数"},
      {L"LOW---最低价", L"行情函数"},
      {L"VOL---成交量", L"行情函数"},
  };
  // The built-in entries have an empty third text.
  for (const auto& e : kCommon) m_entries.push_back(Entry{CString(e[0]), CString(e[1]), CString()});
}

const CFormulaHelpTable::Entry* CFormulaHelpTable::Find(const CString& upperWord) const
{
  const int n = upperWord.GetLength();
  if (n == 0) return nullptr;
  for (const Entry& e : m_entries) {
    const CString& name = e[0];
    // The name must be longer than the word, so name[n] exists. "MA" matches "MA(X,N)" but not
    // "MAX(A,B)", where an X follows.
    if (name.GetLength() <= n || name.Left(n) != upperWord) continue;
    const wchar_t next = name[n];
    if (next == L'-' || next == L'(') return &e;
  }
  return nullptr;
}
