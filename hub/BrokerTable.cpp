#include "hub/BrokerTable.h"

#include <tinyxml.h>

#include <cstdlib>
#include <string>

#include "platform/core/CodePage.h"

namespace {

CString FromUtf8(const char* psz)
{
  return CString(platform::Utf8ToWide(psz));
}

// Splits at one character; empty pieces are kept.
std::vector<CString> Split(const CString& StrText, wchar_t chSep)
{
  std::vector<CString> aParts;
  const std::wstring& s = StrText.Str();
  size_t start = 0;
  for (;;)
  {
    size_t pos = s.find(chSep, start);
    aParts.emplace_back(s.substr(start, pos == std::wstring::npos ? std::wstring::npos : pos - start));
    if (pos == std::wstring::npos)
      break;
    start = pos + 1;
  }
  return aParts;
}

}  // namespace

int CBrokerTable::SeatFromText(const CString& StrText)
{
  std::string bytes = platform::WideToUtf8(StrText.Str());
  return std::atoi(bytes.c_str());
}

int CBrokerTable::LoadBrokerList(const char* pszXmlText)
{
  if (pszXmlText == nullptr || *pszXmlText == 0)
    return 0;
  TiXmlDocument Doc;
  Doc.Parse(pszXmlText, nullptr, TIXML_ENCODING_UTF8);
  if (Doc.Error())
    return 0;
  const TiXmlElement* pRoot = Doc.RootElement();
  const TiXmlElement* pList = pRoot != nullptr ? pRoot->FirstChildElement() : nullptr;
  if (pList == nullptr)
    return 0;

  m_mapBrokers.clear();
  m_mapSeatToBroker.clear();
  for (const TiXmlElement* pItem = pList->FirstChildElement(); pItem != nullptr; pItem = pItem->NextSiblingElement())
  {
    T_BrokerInfo Broker;
    if (const char* psz = pItem->Attribute("c"))
      Broker.m_iBrokerId = std::atoi(psz);
    auto MapSeat = [&](int iSeat) {
      m_mapSeatToBroker[iSeat] = Broker.m_iBrokerId;
      Broker.m_aSeats.Add(iSeat);
    };
    if (const char* psz = pItem->Attribute("s"))
    {
      for (const CString& StrItem : Split(FromUtf8(psz), L','))
      {
        if (StrItem.IsEmpty())
          continue;
        std::vector<CString> aRange = Split(StrItem, L'-');
        if (aRange.size() == 1)
        {
          const int iSeat = SeatFromText(aRange[0]);
          if (iSeat != -1)
            MapSeat(iSeat);
        }
        else if (aRange.size() == 2)
        {
          const int iFrom = SeatFromText(aRange[0]);
          const int iTo = SeatFromText(aRange[1]);
          if (iFrom > 0 && iTo > 0 && iFrom < iTo)
          {
            for (int iSeat = iFrom; iSeat <= iTo; iSeat++)
              MapSeat(iSeat);
          }
          else if (iFrom == iTo)
          {
            MapSeat(iFrom);
          }
        }
      }
    }
    const struct
    {
      const char* pszName;
      CString T_BrokerInfo::*pField;
    } kNames[] = {{"nf", &T_BrokerInfo::m_StrFullName},   {"n", &T_BrokerInfo::m_StrName},
                  {"twf", &T_BrokerInfo::m_StrTwFullName}, {"tw", &T_BrokerInfo::m_StrTwName},
                  {"enf", &T_BrokerInfo::m_StrEnFullName}, {"en", &T_BrokerInfo::m_StrEnName}};
    for (const auto& Name : kNames)
    {
      if (const char* psz = pItem->Attribute(Name.pszName))
        Broker.*Name.pField = FromUtf8(psz);
    }
    m_mapBrokers[Broker.m_iBrokerId] = Broker;
  }
  return 1;
}

int CBrokerTable::GetBrokerBySeat(int iSeat, T_BrokerInfo& Out) const
{
  auto itSeat = m_mapSeatToBroker.find(iSeat);
  if (itSeat == m_mapSeatToBroker.end())
    return 0;
  auto itBroker = m_mapBrokers.find(itSeat->second);
  if (itBroker == m_mapBrokers.end())
    return 0;
  Out = itBroker->second;
  return 1;
}
