#pragma once
// CUserAuthParser: turns the XML bodies of the authentication server's replies into the records and lists
// of the service directory and serves them through auth::iServiceDispose.
//
// Replies are parsed on the session workers while the data hub (UI thread) and the link libraries (their
// own threads) read. Each reply builds a new, immutable directory that replaces the current one under a
// lock; readers work on the directory that was current when they asked. Directories that were replaced
// are kept until the parser is destroyed, so every text or list pointer handed out stays valid for the
// life of the client (replies are few: one per login, user-data or password request).

#include "libs/passgate/ServiceDispose.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class TiXmlElement;

class CUserAuthParser : public auth::iServiceDispose
{
public:
  struct _ServerRight
  {
    int32_t BM = 0;
    int32_t M = 0;
    int32_t RT = 0;
  };
  struct _RightKey
  {
    int32_t Market = 0;
    int32_t Bit = 0;
    bool operator<(const _RightKey& o) const { return Market != o.Market ? Market < o.Market : Bit < o.Bit; }
  };
  struct _PrivateData
  {
    int32_t PS = 0;
    std::string Text;
  };

  // The content of one reply.
  struct Directory
  {
    bool Accepted = false;
    int32_t ErrorCode = 1;
    std::string ErrorText; // GBK
    std::wstring MessageTitle;
    std::wstring MessageText;
    auth::_UserInfo User{};
    std::map<int32_t, auth::_BigMarketInfo> BigMarkets;
    std::map<int32_t, auth::_MarketInfo> Markets;
    std::map<int32_t, auth::_ServerInfo> Servers;
    std::map<int32_t, std::map<int32_t, _ServerRight>> ServerRights;
    std::vector<int> ServiceIds;
    std::map<_RightKey, int> RightKeys;
    std::vector<_ServerRight> Rights; // RT holds one data-service bit; the index is the service id
    std::multimap<int32_t, _PrivateData> UserData;
    std::multimap<int32_t, _PrivateData> OrgData;
    std::map<int32_t, std::string> JoinedUserData;
    std::map<int32_t, std::string> JoinedOrgData;
  };

  CUserAuthParser();
  virtual ~CUserAuthParser();

  // auth::iServiceDispose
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

  // Used by the session engine.
  // A login reply (and a file read by LoadResultFile) replaces the whole directory.
  bool ParseLoginReply(std::string_view text);
  // Replaces only the organisation data.
  bool ParseUserDataReply(std::string_view text);
  // An error reply: code and text from its Error element. An error answering the login replaces the
  // directory with an empty one; an error answering a user-data or password request keeps the directory
  // the link libraries are using and only records the error.
  bool ParseErrorReply(std::string_view text, bool keepDirectory);
  bool IsAccepted() const;
  int32_t GetErrorCode() const;
  std::string GetErrorText() const;
  // GBK; kept across replies and copied into every user record.
  void SetLoginName(std::string_view gbkName);

  // The directory current now; never null.
  std::shared_ptr<const Directory> Current() const;

  // The joined Base64 text of two or more items of one Ty (see the reply format).
  static std::string JoinDataText(const std::string& joined, const std::string& item);

private:
  void Publish(std::shared_ptr<Directory> next);
  std::shared_ptr<Directory> Fresh() const;
  static void ParseUser(const TiXmlElement* e, Directory& d);
  static void ParseBigMarkets(const TiXmlElement* e, Directory& d);
  static void ParseMarketRights(const TiXmlElement* e, Directory& d);
  static void ParseServers(const TiXmlElement* e, Directory& d);
  static void ParseServerRights(const TiXmlElement* e, Directory& d);
  static void ParseData(const TiXmlElement* e, std::multimap<int32_t, _PrivateData>& items,
                        std::map<int32_t, std::string>& joined);
  static const char* LookupText(const std::multimap<int32_t, _PrivateData>& items,
                                const std::map<int32_t, std::string>& joined, int id);
  static int IdList(const std::map<int32_t, std::string>& joined, int** out);
  static int DataList(const std::multimap<int32_t, _PrivateData>& items, int id, auth::_PrivateDataEntry** out);

  mutable std::mutex m_lock;
  std::shared_ptr<const Directory> m_current;
  std::vector<std::shared_ptr<const Directory>> m_retired;
  wchar_t m_loginName[64];
};
