#include "model/MmiCommUserData.h"

#include "model/MmiCommText.h"

using model::mmi::SameBuffer;

// ---- CMmiReqUploadData (48) ----

CString CMmiReqUploadData::GetSummary() const
{
  return CString::Formatted(L"ASK 上传数据 Type = %u Len = %u", m_uiDataType, m_uiDataLen);
}

bool CMmiReqUploadData::IsSameAs(const CMmiReqUploadData& other) const
{
  return m_uiDataType == other.m_uiDataType &&
         SameBuffer(m_uiDataLen, m_pData, other.m_uiDataLen, other.m_pData);
}

CString CMmiRespUploadData::GetSummary() const
{
  return CString::Formatted(L"ANS 上传数据 Reserve = %u", m_uiReserve);
}

// ---- CMmiReqUploadOrgExData (70) ----

CString CMmiReqUploadOrgExData::GetSummary() const
{
  return CString::Formatted(L"ASK 上传机构额外数据 Type=%u Len=%u OrgID=%u", m_uiDataType, m_uiDataLen, m_uiOrgId);
}

bool CMmiReqUploadOrgExData::IsSameAs(const CMmiReqUploadOrgExData& other) const
{
  return m_uiOrgId == other.m_uiOrgId && m_uiDataType == other.m_uiDataType &&
         SameBuffer(m_uiDataLen, m_pData, other.m_uiDataLen, other.m_pData);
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

CString CMmiRespUserData::GetSummary() const
{
  return CString::Formatted(L"ANS 获取用户私有数据 Type=%u Len=%u", m_uiDataType, m_uiDataLen);
}

// ---- CMmiReqOrgExData (74) and its answer ----

CString CMmiReqOrgExData::GetSummary() const
{
  return CString::Formatted(L"ASK 获取机构额外数据 Type = %u OrgID = %u", m_uiDataType, m_uiOrgId);
}

CString CMmiRespOrgExData::GetSummary() const
{
  return CString::Formatted(L"ANS 获取机构额外数据 Type=%u OrgID=%u Len=%u ", m_uiDataType, m_uiOrgId, m_uiDataLen);
}
