#pragma once
// CBrokerTable: the broker list from the quote servers (broker answer, type 5): broker companies by id
// with their names and seat numbers, and the index from seat number to company. UI thread.

#include <map>

#include "model/BrokerInfo.h"
#include "platform/core/String.h"

class CBrokerTable
{
public:
  // 1 when the text was parsed (also with no broker elements); 0, with both tables as they were, when it
  // is null, empty or not well-formed XML, or lacks the root or the root's first child element.
  int LoadBrokerList(const char* pszXmlText);
  // 1 and a copy of the company's record when the seat is known; 0 otherwise (out unchanged).
  int GetBrokerBySeat(int iSeat, T_BrokerInfo& Out) const;
  // The text read as a decimal number (0 when it does not start with digits).
  static int SeatFromText(const CString& StrText);

  bool IsEmpty() const { return m_mapBrokers.empty(); }
  const std::map<int, T_BrokerInfo>& GetBrokers() const { return m_mapBrokers; }
  std::map<int, T_BrokerInfo>& GetBrokers() { return m_mapBrokers; }
  const std::map<int, int>& GetSeatIndex() const { return m_mapSeatToBroker; }

private:
  std::map<int, T_BrokerInfo> m_mapBrokers;  // company id -> record
  std::map<int, int> m_mapSeatToBroker;      // seat number -> company id
};
