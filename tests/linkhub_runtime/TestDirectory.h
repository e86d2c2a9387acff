#pragma once
// CTestDirectory: a service directory of the tests' own (the interface the authentication client
// implements), filled by the test: services as (id, market, data-service bit) with their server records,
// the user's group and market rights. Arrays are handed out with malloc and taken back by FreeBuffer,
// and the directory counts the ones not yet handed back.
//
// Threads: filled before the link manager runs; read from any thread afterwards.

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "libs/passgate/ServiceDispose.h"

class CTestDirectory : public auth::iServiceDispose
{
public:
  CTestDirectory() = default;
  virtual ~CTestDirectory() = default;

  // A server record (IP "127.0.0.1" unless given).
  static auth::_ServerInfo Server(int port, const wchar_t* ip = L"127.0.0.1", int group = 1, const wchar_t* name = L"行情服务器");
  void AddService(int serviceId, int market, int dataServiceBit, const std::vector<auth::_ServerInfo>& servers);
  void SetUserGroup(int group) { m_group = group; }
  void AddMarketRight(int market) { m_markets.push_back(market); }
  int GetOutstandingBuffers() const { return m_outstanding.load(); }

  void FreeBuffer(void* buffer) override;
  void GetUserInfo(auth::_UserInfo* out) override;
  void GetMessage(const wchar_t** text, const wchar_t** title) override;
  void GetBigMarketList(auth::_BigMarketInfo** out, int* count) override;
  void GetMarketList(auth::_MarketInfo** out, int* count) override;
  void GetServerList(auth::_ServerInfo** out, int* count) override;
  const char* GetUserDataText(int id) override;
  const char* GetOrgDataText(int id) override;
  const int* GetServiceIdList(int* count) override;
  void GetServiceServerList(int serviceId, auth::_ServerInfo** out, int* count) override;
  bool HasRight(int market, int kinds, int serviceId) override;
  int GetServiceId(int market, int dataServiceBit) override;
  int GetUserDataIdList(int** out) override;
  int GetOrgDataIdList(int** out) override;
  int GetUserDataList(int id, auth::_PrivateDataEntry** out) override;
  int GetOrgDataList(int id, auth::_PrivateDataEntry** out) override;

private:
  template <class T>
  T* Hand(const std::vector<T>& items, int* count);

  int m_group = 1;
  std::vector<int> m_markets;
  std::vector<int> m_ids;
  std::map<int, std::vector<auth::_ServerInfo>> m_servers;
  std::map<std::pair<int, int>, int> m_serviceOf;
  std::atomic<int> m_outstanding{0};
};
