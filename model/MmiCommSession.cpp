#include "model/MmiCommSession.h"

#include <cstring>

#include "model/MarketInfo.h"
#include "model/MerchInfo.h"
#include "model/MmiCommText.h"

using model::mmi::AppendFirstAndLast;
using model::mmi::SameMerch;

namespace {

// The session id proves the login to every quote server, so the trace shows this in its place (printed, it would be
// a secret written to the debug log in the clear).
constexpr const wchar_t* kHiddenSession = L"***";

template <class Record>
void DeleteRecords(CArray<Record*>& records)
{
  for (Record* record : records) delete record;
  records.RemoveAll();
}

}  // namespace

// ---- Authentication ----

CString CMmiReqAuth::GetSummary() const
{
  // The password and the session are never shown.
  CString text = CString::Formatted(L"ASK 认证请求 UserID = %u Session = %s UserName = %s", m_uiUserId,
                                    kHiddenSession, m_StrUserName);
  text.AppendFormat(L" AuthSvrID = %u ProductID = %u SubProductID = %u", m_uiAuthSvrId, m_uiProductId,
                    m_uiSubProductId);
  return text;
}

bool CMmiReqAuth::IsSameAs(const CMmiReqAuth& o) const
{
  return m_StrUserName == o.m_StrUserName && m_StrUserPwd == o.m_StrUserPwd && m_uiAuthSvrId == o.m_uiAuthSvrId &&
         m_uiSession == o.m_uiSession && m_uiSubProductId == o.m_uiSubProductId;
}

CString CMmiRespAuth::GetSummary() const
{
  return CString::Formatted(L"ANS 认证返回 Session = %s", kHiddenSession);
}

// ---- Markets ----

CString CMmiReqMarketInfo::GetSummary() const
{
  return CString::Formatted(L"ASK 市场信息 %d", m_iMarketId);
}

CMmiRespMarketInfo::~CMmiRespMarketInfo()
{
  DeleteRecords(m_aMarketInfos);
}

CString CMmiRespMarketInfo::GetSummary() const
{
  CString text = CString::Formatted(L"ANS 市场信息 %d   ", (int)m_aMarketInfos.GetSize());
  AppendFirstAndLast(text, m_aMarketInfos, [](const CMarketInfo* info) {
    return info ? CString::Formatted(L"[%d, \"%s\"]", info->m_iMarketId, info->m_StrShortName) : CString(L"[]");
  });
  return text;
}

// ---- Brokers ----

CString CMmiReqBroker::GetSummary() const
{
  return CString::Formatted(L"ASK 经济席位 %d %d %u", m_iBreedId, m_iMarketId, m_uiReserved);
}

CMmiRespBroker& CMmiRespBroker::operator=(const CMmiRespBroker& src)
{
  if (this == &src) return *this;
  m_iBreedId = src.m_iBreedId;
  m_iMarketId = src.m_iMarketId;
  m_uiReserved = src.m_uiReserved;
  m_pszData.reset();
  if (src.m_pszData && src.m_pszData[0] != '\0') {
    const size_t len = std::strlen(src.m_pszData.get());
    m_pszData.reset(new char[len + 1]);
    std::memcpy(m_pszData.get(), src.m_pszData.get(), len + 1);
  }
  return *this;
}

CString CMmiRespBroker::GetSummary() const
{
  return CString(L"ANS 经济席位 ");
}

// ---- Merchandise lists ----

CString CMmiReqMerchInfo::GetSummary() const
{
  return CString::Formatted(L"ASK 商品列表 %d ", m_iMarketId);
}

CMmiRespMerchInfo::~CMmiRespMerchInfo()
{
  DeleteRecords(m_aMerchInfos);
}

CString CMmiRespMerchInfo::GetSummary() const
{
  CString text(L"ANS 商品列表");  // the number of records is not shown
  AppendFirstAndLast(text, m_aMerchInfos, [](const CMerchInfo* info) {
    return info ? CString::Formatted(L"[%d, \"%s\", \"%s\"]", info->m_iMarketId, info->m_StrCode, info->m_StrName)
                : CString(L"[]");
  });
  return text;
}

// ---- Files ----

CString CMmiReqPublicFile::GetSummary() const
{
  return CString::Formatted(L"ASK 服务器文件 %d %s ", m_iMarketId, m_StrCode);
}

bool CMmiReqPublicFile::IsSameAs(const CMmiReqPublicFile& o) const
{
  return SameMerch(m_iMarketId, m_StrCode, o.m_iMarketId, o.m_StrCode, true);
}

CString CMmiRespPublicFile::GetSummary() const
{
  return CString(L"ANS 服务器文件信息");
}

bool CMmiReqMerchExtendData::IsSameAs(const CMmiReqMerchExtendData& o) const
{
  return SameMerch(m_iMarketId, m_StrCode, o.m_iMarketId, o.m_StrCode, true);
}

bool CMmiReqMerchF10::IsSameAs(const CMmiReqMerchF10& o) const
{
  return SameMerch(m_iMarketId, m_StrCode, o.m_iMarketId, o.m_StrCode, true);
}

// ---- Session traffic ----

CString CMmiHeartPing::GetSummary() const
{
  return CString::Formatted(L"ASK 心跳包 %s", m_StrUserName);  // the password is never shown
}

CString CMmiRespHeart::GetSummary() const
{
  return CString(L"ANS 心跳包");
}

int CMmiRespError::NormalizeErrorCode(int code)
{
  switch (code) {
  case 0: case 1: case 2: case 3: case 4:
  case 20: case 21: case 22:
  case 30: case 31:
  case 200:
    return code;
  default:
    return 0;
  }
}

CString CMmiRespError::GetSummary() const
{
  return CString::Formatted(L"ANS ****报错**** %d & \"%s\" & [%d] & %d & \"%s\"", m_iMarketId, m_StrCode,
                            m_eReqType, m_iErrorCode, m_StrErrorText);
}

CString CMmiPushMerchInfoUpdate::GetSummary() const
{
  return CString(L"服务器商品信息更新通知!");
}

CString CMmiPushBlockFileUpdate::GetSummary() const
{
  return CString(L"服务器板块文件更新通知!");
}

CString CMmiRespKick::GetSummary() const
{
  return CString::Formatted(L"被踢 UserID = %d Session = %s Product = %d Reason = %s", m_iUserId, kHiddenSession,
                            m_iProductId, m_StrReason);
}

// ---- Speed test ----

CString CMmiReqNetTest::GetSummary() const
{
  return CString(L"ASK 测速包");
}

CString CMmiRespNetTest::GetSummary() const
{
  return CString(L"ANS 测速包");
}
