#include "model/MmiCommUserData.h"

#include "model/MmiCommText.h"

using model::mmi::CopyBytes;
using model::mmi::SameBuffer;

// ---- CMmiReqUploadData (48) ----

CMmiReqUploadData::CMmiReqUploadData(const CMmiReqUploadData& src)
  : CMmiCommBase(src), m_uiDataType(src.m_uiDataType), m_uiDataLen(src.m_uiDataLen),
    m_pData(CopyBytes(src.m_pData.get(), src.m_uiDataLen))
{
}

CMmiReqUploadData& CMmiReqUploadData::operator=(const CMmiReqUploadData& src)
{
  if (this == &src) return *this;
  CMmiCommBase::operator=(src);
  m_uiDataType = src.m_uiDataType;
  m_uiDataLen = src.m_uiDataLen;
  m_pData = CopyBytes(src.m_pData.get(), src.m_uiDataLen);  // frees the buffer held before
  return *this;
}

CString CMmiReqUploadData::GetSummary() const
{
  return CString::Formatted(L"ASK 上传数据 Type = %u Len = %u", m_uiDataType, m_uiDataLen);
}

bool CMmiReqUploadData::IsSameAs(const CMmiReqUploadData& other) const
{
  return m_uiDataType == other.m_uiDataType &&
         SameBuffer(m_uiDataLen, m_pData.get(), other.m_uiDataLen, other.m_pData.get());
}

CString CMmiRespUploadData::GetSummary() const
{
  return CString::Formatted(L"ANS 上传数据 Reserve = %u", m_uiReserve);
}

// ---- CMmiReqUploadOrgExData (70) ----

CMmiReqUploadOrgExData::CMmiReqUploadOrgExData(const CMmiReqUploadOrgExData& src)
  : CMmiCommBase(src), m_uiOrgId(src.m_uiOrgId), m_uiDataType(src.m_uiDataType), m_uiDataLen(src.m_uiDataLen),
    m_pData(CopyBytes(src.m_pData.get(), src.m_uiDataLen))
{
}

CMmiReqUploadOrgExData& CMmiReqUploadOrgExData::operator=(const CMmiReqUploadOrgExData& src)
{
  if (this == &src) return *this;
  CMmiCommBase::operator=(src);
  m_uiOrgId = src.m_uiOrgId;
  m_uiDataType = src.m_uiDataType;
  m_uiDataLen = src.m_uiDataLen;
  m_pData = CopyBytes(src.m_pData.get(), src.m_uiDataLen);
  return *this;
}

CString CMmiReqUploadOrgExData::GetSummary() const
{
  return CString::Formatted(L"ASK 上传机构额外数据 Type=%u Len=%u OrgID=%u", m_uiDataType, m_uiDataLen, m_uiOrgId);
}

bool CMmiReqUploadOrgExData::IsSameAs(const CMmiReqUploadOrgExData& other) const
{
  return m_uiOrgId == other.m_uiOrgId && m_uiDataType == other.m_uiDataType &&
         SameBuffer(m_uiDataLen, m_pData.get(), other.m_uiDataLen, other.m_pData.get());
}

CString CMmiRespUploadOrgExData::GetSummary() const
{
  return CString(L"ANS 上传机构额外数据");
}

// ---- CMmiReqUserData (72) and its answer ----

CString CMmiReqUserData::GetSummary() const
{
  return CString::Formatted(L"ASK 获取用户私有数据 Type=%u", m_uiDataType);
}

CMmiRespUserData::CMmiRespUserData(const CMmiRespUserData& src)
  : CMmiCommBase(src), m_uiDataType(src.m_uiDataType), m_uiDataLen(src.m_uiDataLen),
    m_pData(CopyBytes(src.m_pData.get(), src.m_uiDataLen))
{
}

CMmiRespUserData& CMmiRespUserData::operator=(const CMmiRespUserData& src)
{
  if (this == &src) return *this;
  CMmiCommBase::operator=(src);
  m_uiDataType = src.m_uiDataType;
  m_uiDataLen = src.m_uiDataLen;
  m_pData = CopyBytes(src.m_pData.get(), src.m_uiDataLen);
  return *this;
}

CString CMmiRespUserData::GetSummary() const
{
  return CString::Formatted(L"ANS 获取用户私有数据 Type=%u Len=%u", m_uiDataType, m_uiDataLen);
}

// ---- CMmiReqOrgExData (74) and its answer ----

CString CMmiReqOrgExData::GetSummary() const
{
  return CString::Formatted(L"ASK 获取机构额外数据 Type = %u OrgID = %u", m_uiDataType, m_uiOrgId);
}

CMmiRespOrgExData::CMmiRespOrgExData(const CMmiRespOrgExData& src)
  : CMmiCommBase(src), m_uiOrgId(src.m_uiOrgId), m_uiDataType(src.m_uiDataType), m_uiDataLen(src.m_uiDataLen),
    m_pData(CopyBytes(src.m_pData.get(), src.m_uiDataLen))
{
}

CMmiRespOrgExData& CMmiRespOrgExData::operator=(const CMmiRespOrgExData& src)
{
  if (this == &src) return *this;
  CMmiCommBase::operator=(src);
  m_uiOrgId = src.m_uiOrgId;
  m_uiDataType = src.m_uiDataType;
  m_uiDataLen = src.m_uiDataLen;
  m_pData = CopyBytes(src.m_pData.get(), src.m_uiDataLen);
  return *this;
}

CString CMmiRespOrgExData::GetSummary() const
{
  return CString::Formatted(L"ANS 获取机构额外数据 Type=%u OrgID=%u Len=%u ", m_uiDataType, m_uiOrgId, m_uiDataLen);
}
