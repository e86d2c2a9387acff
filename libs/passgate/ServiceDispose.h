#pragma once
// The service directory of the authentication client: the records of a login reply and the reader
// interface auth::iServiceDispose that the data hub and the link libraries consult.
//
// The records are plain fixed-size structures (trivially copyable; callers keep them in CArray and zero
// them with memset). Integers are 32 bits; texts are wide, NUL-terminated and cut to fit their field,
// whose size is given in characters.

#include <cstdint>
#include <type_traits>

namespace auth {

// Data-service bits of a market right. A service is one pair of market and one of these bits.
enum E_DataServiceType
{
  EDST_Market = 1,        // market, merchandise and list information
  EDST_KLine = 2,         // K-lines
  EDST_TimeSales = 4,     // time and sales
  EDST_RealtimePrice = 8, // real-time prices and reports
  EDST_Level2 = 16,       // level 2
  EDST_Tick = 32,         // ticks
};

// Server-type bits of a server record (TY): "TD" trading, "QT" quotes, "NS" news.
enum E_ServerType
{
  EST_None = 0,
  EST_Trade = 1,
  EST_Quote = 2,
  EST_News = 4,
};

// The User element of a login reply; the login name is the one given to SetLogin.
struct _UserInfo
{
  wchar_t LoginName[64];
  int32_t Gp;
  wchar_t GpN[64];
  wchar_t De[64];
  int32_t ID;       // sent as UID in user-data requests
  int32_t Se;
  wchar_t AuthN[64];
  int32_t AuthID;
  int32_t Ol;
  int32_t Mx;
  int32_t Org;      // sent as OrgID
  wchar_t OrgN[64];
  int32_t Pro;
  int32_t SubPro;
  wchar_t ProN[64];
  wchar_t Ver[64];
  wchar_t upAd[512];
  int32_t PS;       // sent as PacketSet
};

// One S element of Ser. TY holds the server-type bit (E_ServerType). Remark is empty in reply records;
// the link libraries copy it.
struct _ServerInfo
{
  int32_t ID;
  int32_t TY;
  wchar_t Na[64];
  wchar_t IP[32];
  int32_t Port;
  int32_t HtPt;
  int32_t OL;
  int32_t Max;
  int32_t GP;
  int32_t NT;
  int32_t TDTY;
  int32_t Reserved1;
  uint8_t Reserved2[12];
  wchar_t Remark[128];
};

// One R element of UserR/MR: the market M and its data-service bits RT.
struct _MarketInfo
{
  int32_t BM;
  int32_t M;
  wchar_t N[64];
  int32_t SID;
  int32_t RT;
};

// One M element of BigM.
struct _BigMarketInfo
{
  int32_t ID;
  int32_t SID;
  wchar_t CN[64];
  wchar_t EN[64];
};

// One user-data or organisation-data item: its Ty, its PS and its text (narrow, owned by the directory).
struct _PrivateDataEntry
{
  int32_t ID;
  int32_t PS;
  const char* Text;
};

static_assert(std::is_trivially_copyable_v<_UserInfo> && std::is_trivially_copyable_v<_ServerInfo> &&
              std::is_trivially_copyable_v<_MarketInfo> && std::is_trivially_copyable_v<_BigMarketInfo>);

// Reader interface of the service directory. Any thread may call it.
// Arrays returned through out pointers are new arrays owned by the caller, handed back with FreeBuffer.
// Texts and lists returned by pointer stay the directory's; they remain valid for the life of the
// authentication client, also after a later reply replaced the data they belong to.
class iServiceDispose
{
public:
  virtual void FreeBuffer(void* buffer) = 0;
  virtual void GetUserInfo(_UserInfo* out) = 0;
  // The Msg text and its tt title of the last login reply; empty texts when it had none.
  virtual void GetMessage(const wchar_t** text, const wchar_t** title) = 0;
  virtual void GetBigMarketList(_BigMarketInfo** out, int* count) = 0;
  virtual void GetMarketList(_MarketInfo** out, int* count) = 0;
  virtual void GetServerList(_ServerInfo** out, int* count) = 0;
  virtual const char* GetUserDataText(int id) = 0;
  virtual const char* GetOrgDataText(int id) = 0;
  virtual const int* GetServiceIdList(int* count) = 0;
  virtual void GetServiceServerList(int serviceId, _ServerInfo** out, int* count) = 0;
  virtual bool HasRight(int market, int kinds, int serviceId) = 0;
  virtual int GetServiceId(int market, int dataServiceBit) = 0;
  virtual int GetUserDataIdList(int** out) = 0;
  virtual int GetOrgDataIdList(int** out) = 0;
  virtual int GetUserDataList(int id, _PrivateDataEntry** out) = 0;
  virtual int GetOrgDataList(int id, _PrivateDataEntry** out) = 0;

protected:
  ~iServiceDispose() = default;
};

}  // namespace auth
