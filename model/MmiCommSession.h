#pragma once
// Session, directory and file messages: authentication, heartbeat and speed test; the descriptions of
// markets, the merchandise list of a market, the broker and seat list; the server files of one
// merchandise, the logic block file, the extend and F10 data of a merchandise; and the messages a server
// sends on its own about the session (error, kick) and about changed directories (two notices).
//
// Requests are copied whole (lists and byte buffers deeply). Answers are built by linkhub's decoder, pass
// with their ownership to the receiver and free what they own when deleted; those that own records or
// buffers through raw pointers cannot be copied. Threads: one owner thread at a time (MmiCommBase.h);
// the heartbeat is built and sent on the link manager's timer thread.

#include <cstdint>
#include <memory>

#include "model/MerchExtendData.h"
#include "model/MerchF10Node.h"
#include "model/MmiBytes.h"
#include "model/MmiCommBase.h"
#include "platform/core/Array.h"
#include "platform/core/WinTypes.h"

class CMarketInfo;
class CMerchInfo;

// Kinds of the server files of one merchandise.
enum E_PublicFileType : int
{
  EPFTWeight = 0,   // ex-rights data, cached as "wgt"
  EPFTFinance = 1   // finance data, cached as "fnc"
};

// A market asked for together with the first one of a market-information request.
struct CMarketKey
{
  int m_iBreedId = 0;   // sent as 8 bits
  int m_iMarketId = 0;  // sent as 16 bits
};

// 0, request: authenticates the connection with a quote server; the data hub sends it on every
// connection it chooses or reconnects. Its summary shows neither the password nor the session.
class CMmiReqAuth : public CMmiCommBase
{
public:
  CMmiReqAuth() { m_eCommType = ECTReqAuth; }
  CString GetSummary() const override;
  // User names and passwords equal exactly, and the same authentication server, session and sub-product;
  // the user id and the product id are not compared.
  bool IsSameAs(const CMmiReqAuth& o) const;

  uint32_t m_uiUserId = 0;
  uint32_t m_uiSession = 0;
  CString m_StrUserName;
  CString m_StrUserPwd;
  uint32_t m_uiAuthSvrId = 0;
  uint32_t m_uiProductId = 0;
  uint32_t m_uiSubProductId = 0;
};

// 1, answer to 0: the session the server grants; the link library marks the connection authenticated.
class CMmiRespAuth : public CMmiCommBase
{
public:
  CMmiRespAuth() { m_eCommType = ECTRespAuth; }
  CString GetSummary() const override;

  uint32_t m_uiSession = 0;
};

// 2, request: the description of one market and of further markets named in the list.
class CMmiReqMarketInfo : public CMmiCommBase
{
public:
  CMmiReqMarketInfo() { m_eCommType = ECTReqMarketInfo; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqMarketInfo& o) const { return m_iMarketId == o.m_iMarketId; }

  int m_iBreedId = -1;  // sent as 8 bits
  int m_iMarketId = -1;
  CArray<CMarketKey> m_aMarketKeys;
};

// 3, answer to 2: one owned description per market, in the order of the answer.
class CMmiRespMarketInfo : public CMmiCommBase
{
public:
  CMmiRespMarketInfo() { m_eCommType = ECTRespMarketInfo; }
  CMmiRespMarketInfo(const CMmiRespMarketInfo&) = delete;
  CMmiRespMarketInfo& operator=(const CMmiRespMarketInfo&) = delete;
  ~CMmiRespMarketInfo() override;  // deletes every record
  CString GetSummary() const override;

  CArray<CMarketInfo*> m_aMarketInfos;
};

// 4, request: the broker and seat list of a market.
class CMmiReqBroker : public CMmiCommBase
{
public:
  CMmiReqBroker() { m_eCommType = ECTReqBroker; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqBroker& o) const
  {
    return m_iBreedId == o.m_iBreedId && m_iMarketId == o.m_iMarketId && m_uiReserved == o.m_uiReserved;
  }

  int m_iBreedId = 0;
  int m_iMarketId = 0;
  uint32_t m_uiReserved = 0;  // every sender sets 0
};

// 5, answer to 4: the broker list as an XML document in an owned, NUL-terminated 8-bit text.
class CMmiRespBroker : public CMmiCommBase
{
public:
  CMmiRespBroker() { m_eCommType = ECTRespBroker; }
  CMmiRespBroker(const CMmiRespBroker&) = delete;
  // Copies the three numbers and takes a fresh copy of the source's text (none when it is empty or
  // absent); the text held before is freed.
  CMmiRespBroker& operator=(const CMmiRespBroker& src);
  CString GetSummary() const override;

  int m_iBreedId = 0;
  int m_iMarketId = 0;
  uint32_t m_uiReserved = 0;        // returned by the server; not used
  std::unique_ptr<char[]> m_pszData;  // null when absent; the data hub parses it only when present
};

// 6, request: the merchandise list of a market (and of further markets).
class CMmiReqMerchInfo : public CMmiCommBase
{
public:
  CMmiReqMerchInfo() { m_eCommType = ECTReqMerchInfo; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqMerchInfo& o) const { return m_iMarketId == o.m_iMarketId; }

  int m_iMarketId = -1;
  CArray<long, long> m_aMarketIds;
};

// 7, answer to 6: one owned description per merchandise, in the order of the answer. The decoder does
// not fill m_iMarketId (each record carries its own market); the answer must carry the market of its
// request before it reaches the data hub, which finds the market by it.
class CMmiRespMerchInfo : public CMmiCommBase
{
public:
  CMmiRespMerchInfo() { m_eCommType = ECTRespMerchInfo; }
  CMmiRespMerchInfo(const CMmiRespMerchInfo&) = delete;
  CMmiRespMerchInfo& operator=(const CMmiRespMerchInfo&) = delete;
  ~CMmiRespMerchInfo() override;  // deletes every record
  CString GetSummary() const override;

  int m_iMarketId = -1;
  CArray<CMerchInfo*> m_aMerchInfos;
};

// 8, request: one server file of one merchandise.
class CMmiReqPublicFile : public CMmiCommBase
{
public:
  CMmiReqPublicFile() { m_eCommType = ECTReqPublicFile; }
  CString GetSummary() const override;
  // The same merchandise (code ignoring case), whatever the file kind and CRC-32.
  bool IsSameAs(const CMmiReqPublicFile& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
  E_PublicFileType m_eFileType = EPFTWeight;  // the packer refuses any other value than 0 and 1
  uint32_t m_uiCrc32 = 0;                     // of the copy the client holds, 0 when none
};

// 9, answer to 8.
class CMmiRespPublicFile : public CMmiCommBase
{
public:
  CMmiRespPublicFile() { m_eCommType = ECTRespPublicFile; }
  CString GetSummary() const override;

  int m_iMarketId = 0;
  CString m_StrCode;
  E_PublicFileType m_eFileType = EPFTWeight;
  uint32_t m_uiCrc32 = 0;
  CMmiBytes m_pData;  // the file content, null when the server sent none
  int m_iDataLen = 0;
};

// 10, request: the logic block file.
class CMmiReqLogicBlockFile : public CMmiCommBase
{
public:
  CMmiReqLogicBlockFile() { m_eCommType = ECTReqLogicBlockFile; }
  CString GetSummary() const override { return CString(); }
  bool IsSameAs(const CMmiReqLogicBlockFile& o) const { return m_uiCrc32 == o.m_uiCrc32; }

  uint32_t m_uiCrc32 = 0;  // over the whole file the client holds, 0 when it has none
};

// 11, answer to 10.
class CMmiRespLogicBlockFile : public CMmiCommBase
{
public:
  CMmiRespLogicBlockFile() { m_eCommType = ECTRespLogicBlockFile; }
  CString GetSummary() const override { return CString(); }

  CMmiBytes m_pData;  // null when none
  int m_iDataLen = 0;
};

// 12, request: extend data of one merchandise. Never packed: it does not reach a server.
class CMmiReqMerchExtendData : public CMmiCommBase
{
public:
  CMmiReqMerchExtendData() { m_eCommType = ECTReqMerchExtendData; }
  CString GetSummary() const override { return CString(); }
  bool IsSameAs(const CMmiReqMerchExtendData& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 13, answer to 12.
class CMmiRespMerchExtendData : public CMmiCommBase
{
public:
  CMmiRespMerchExtendData() { m_eCommType = ECTRespMerchExtendData; }
  CString GetSummary() const override { return CString(); }

  int m_iMarketId = 0;
  CString m_StrCode;
  CMerchExtendData m_ExtendData;
};

// 14, request: F10 data of one merchandise. Never packed: it does not reach a server.
class CMmiReqMerchF10 : public CMmiCommBase
{
public:
  CMmiReqMerchF10() { m_eCommType = ECTReqMerchF10; }
  CString GetSummary() const override { return CString(); }
  bool IsSameAs(const CMmiReqMerchF10& o) const;

  int m_iMarketId = 0;
  CString m_StrCode;
};

// 15, answer to 14.
class CMmiRespMerchF10 : public CMmiCommBase
{
public:
  CMmiRespMerchF10() { m_eCommType = ECTRespMerchF10; }
  CString GetSummary() const override { return CString(); }

  int m_iMarketId = 0;
  CString m_StrCode;
  CArray<CMerchF10Node> m_aMerchF10Nodes;
};

// 40, request: the heartbeat of an idle connection. The user name and password are given to the link
// manager at start; the password is never sent and never shown. Any two heartbeats are the same.
class CMmiHeartPing : public CMmiCommBase
{
public:
  CMmiHeartPing() { m_eCommType = ECTHeartPing; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiHeartPing&) const { return true; }

  CString m_StrUserName;
  CString m_StrUserPwd;
};

// 41, answer to 40; the link library drops it.
class CMmiRespHeart : public CMmiCommBase
{
public:
  CMmiRespHeart() { m_eCommType = ECTRespHeart; }
  CString GetSummary() const override;
};

// 42, answer to a failed request, or sent unasked.
class CMmiRespError : public CMmiCommBase
{
public:
  CMmiRespError() { m_eCommType = ECTRespError; }
  CString GetSummary() const override;

  // The codes the decoder keeps: 0, 1 to 4, 20 to 22, 30, 31 and 200; every other code becomes 0.
  static int NormalizeErrorCode(int code);
  // Codes 30 and 31: the session is no longer valid; the connection is marked unauthenticated.
  bool IsSessionInvalid() const { return m_iErrorCode == 30 || m_iErrorCode == 31; }
  // The authentication request failed with 2, 30 or 31: the user must log in again.
  bool IsAuthRejected() const { return m_eReqType == ECTReqAuth && IsAuthRejectCode(); }
  // The codes that refuse an authentication request.
  bool IsAuthRejectCode() const { return m_iErrorCode == 2 || m_iErrorCode == 30 || m_iErrorCode == 31; }

  CString m_StrCode;
  int m_iMarketId = 0;
  int m_eReqType = ECTCount;        // type id of the request that failed; 2032 for none
  int m_iCommunicationId = -1;      // the connection that received it, set before delivery
  CString m_StrErrorText;
  int m_iErrorCode = 0;
};

// 43 is CMmiPushPrice (MmiCommQuote.h). 46, notice: merchandise information changed on the server.
class CMmiPushMerchInfoUpdate : public CMmiCommBase
{
public:
  CMmiPushMerchInfoUpdate() { m_eCommType = ECTPushMerchInfoUpdate; }
  CString GetSummary() const override;
};

// 76, notice: the block file changed on the server; the data hub asks for the logic block file again.
class CMmiPushBlockFileUpdate : public CMmiCommBase
{
public:
  CMmiPushBlockFileUpdate() { m_eCommType = ECTPushBlockFileUpdate; }
  CString GetSummary() const override;
};

// 47, notice: the session was taken over or ended by the server. Its summary does not show the session.
class CMmiRespKick : public CMmiCommBase
{
public:
  CMmiRespKick() { m_eCommType = ECTRespKick; }
  CString GetSummary() const override;

  int m_iUserId = 0;
  int m_iSession = 0;
  int m_iProductId = 0;
  CString m_StrReason;
};

// 50, request: a speed test of one connection; never the same as another, not even as itself.
class CMmiReqNetTest : public CMmiCommBase
{
public:
  CMmiReqNetTest() { m_eCommType = ECTReqNetTest; }
  CString GetSummary() const override;

  int m_iDataLen = 0;
  CMmiBytes m_pData;
};

// 51, answer to 50.
class CMmiRespNetTest : public CMmiCommBase
{
public:
  CMmiRespNetTest() { m_eCommType = ECTRespNetTest; }
  CString GetSummary() const override;

  uint32_t m_uiRecvTime = 0xFFFFFFFFu;  // millisecond clock when the answer was decoded
  int m_iDataLen = 0;
  CMmiBytes m_pData;      // the payload returned by the server
};
