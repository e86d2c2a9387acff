/*
 * Answers the directory interface from what the test entered. AddService fills the id list, the
 * server records and a map from market and bit to service id, which HasRight and GetServiceId both
 * search. Record arrays leave as copies made by Hand and return through FreeBuffer, so
 * m_outstanding tells how many the caller still holds.
 */
#include "tests/linkhub_runtime/TestDirectory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

// The port doubles as the record's ID, so servers on different ports also differ in ID.
auth::_ServerInfo CTestDirectory::Server(int port, const wchar_t* ip, int group, const wchar_t* name)
{
  auth::_ServerInfo s;
  std::memset(&s, 0, sizeof s);
  s.ID = port;
  s.TY = auth::EST_Quote;
  std::wcsncpy(s.Na, name, 63);
  std::wcsncpy(s.IP, ip, 31);
  s.Port = port;
  s.GP = group;
  return s;
}

// A second call with the same id replaces its servers and lists the id once more.
void CTestDirectory::AddService(int serviceId, int market, int dataServiceBit, const std::vector<auth::_ServerInfo>& servers)
{
  m_ids.push_back(serviceId);
  m_servers[serviceId] = servers;
  m_serviceOf[{market, dataServiceBit}] = serviceId;
}

// Copies raw bytes, so T must be trivially copyable. An empty list gives null and is not counted,
// which matches FreeBuffer ignoring null.
template <class T>
T* CTestDirectory::Hand(const std::vector<T>& items, int* count)
{
  *count = (int)items.size();
  if (items.empty()) return nullptr;
  T* out = static_cast<T*>(std::malloc(sizeof(T) * items.size()));
  std::memcpy(static_cast<void*>(out), items.data(), sizeof(T) * items.size());
  ++m_outstanding;
  return out;
}

void CTestDirectory::FreeBuffer(void* buffer)
{
  if (!buffer) return;
  --m_outstanding;
  std::free(buffer);
}

void CTestDirectory::GetUserInfo(auth::_UserInfo* out)
{
  std::memset(out, 0, sizeof *out);
  out->Gp = m_group;
}

void CTestDirectory::GetMessage(const wchar_t** text, const wchar_t** title)
{
  *text = L"";
  *title = L"";
}

void CTestDirectory::GetBigMarketList(auth::_BigMarketInfo** out, int* count)
{
  *out = nullptr;
  *count = 0;
}

void CTestDirectory::GetMarketList(auth::_MarketInfo** out, int* count)
{
  // Sorts a copy, so a read leaves m_markets unchanged; rights added as 7, 3 come out as 3, 7.
  std::vector<int> sorted = m_markets;
  std::sort(sorted.begin(), sorted.end());
  std::vector<auth::_MarketInfo> records;
  for (int market : sorted) {
    auth::_MarketInfo record;
    std::memset(&record, 0, sizeof record);
    record.M = market;
    record.RT = 63;
    records.push_back(record);
  }
  *out = Hand(records, count);
}

void CTestDirectory::GetServerList(auth::_ServerInfo** out, int* count)
{
  *out = nullptr;
  *count = 0;
}

const char* CTestDirectory::GetUserDataText(int)
{
  return "";
}

const char* CTestDirectory::GetOrgDataText(int)
{
  return "";
}

const int* CTestDirectory::GetServiceIdList(int* count)
{
  *count = (int)m_ids.size();
  // Points into m_ids itself: it must not go to FreeBuffer, and a later AddService may invalidate
  // it.
  return m_ids.empty() ? nullptr : m_ids.data();
}

void CTestDirectory::GetServiceServerList(int serviceId, auth::_ServerInfo** out, int* count)
{
  auto it = m_servers.find(serviceId);
  if (it == m_servers.end()) {
    *out = nullptr;
    *count = 0;
    return;
  }
  *out = Hand(it->second, count);
}

bool CTestDirectory::HasRight(int market, int kinds, int)
{
  // kinds is matched as a whole, not bit by bit: with services added under 8 and 16, asking for 24
  // finds nothing.
  return m_serviceOf.count({market, kinds}) > 0;
}

int CTestDirectory::GetServiceId(int market, int dataServiceBit)
{
  auto it = m_serviceOf.find({market, dataServiceBit});
  return it == m_serviceOf.end() ? -1 : it->second;
}

int CTestDirectory::GetUserDataIdList(int** out)
{
  *out = nullptr;
  return 0;
}

int CTestDirectory::GetOrgDataIdList(int** out)
{
  *out = nullptr;
  return 0;
}

int CTestDirectory::GetUserDataList(int, auth::_PrivateDataEntry** out)
{
  *out = nullptr;
  return 0;
}

int CTestDirectory::GetOrgDataList(int, auth::_PrivateDataEntry** out)
{
  *out = nullptr;
  return 0;
}
