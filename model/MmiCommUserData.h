#pragma once
// User and organisation data messages: the user's private data (stock lists that the user-data centre
// uploads and fetches back) and the organisation's extra data (the organisation package, such as cloud
// formulas). Each payload is an opaque byte buffer with a data type number; the messages only carry it.
//
// Each buffer belongs to its message (CMmiBytes): copies get a fresh buffer holding the same bytes, and
// the destructor frees it. Threads: one owner thread at a time (MmiCommBase.h).

#include <cstdint>
#include "model/MmiBytes.h"
#include "model/MmiCommBase.h"
#include "platform/core/WinTypes.h"

// Type 48, request: upload of the user's private data.
class CMmiReqUploadData : public CMmiCommBase
{
public:
  CMmiReqUploadData() { m_eCommType = ECTReqUploadData; }
  CString GetSummary() const override;
  // Same data type and length, and equal bytes when both hold a buffer.
  bool IsSameAs(const CMmiReqUploadData& other) const;

  uint32_t m_uiDataType = 0;  // "Type"
  uint32_t m_uiDataLen = 0;   // "Len": number of payload bytes
  CMmiBytes m_pData;
};

// Type 49, answer to 48.
class CMmiRespUploadData : public CMmiCommBase
{
public:
  CMmiRespUploadData() { m_eCommType = ECTRespUploadData; }
  CString GetSummary() const override;

  uint32_t m_uiReserve = 0;  // the value the server returns
};

// Type 70, request: upload of organisation extra data.
class CMmiReqUploadOrgExData : public CMmiCommBase
{
public:
  CMmiReqUploadOrgExData() { m_eCommType = ECTReqUploadOrgExData; }
  CString GetSummary() const override;
  // Same organisation, data type and length, and equal bytes when both hold a buffer.
  bool IsSameAs(const CMmiReqUploadOrgExData& other) const;

  uint32_t m_uiOrgId = 0;
  uint32_t m_uiDataType = 0;
  uint32_t m_uiDataLen = 0;
  CMmiBytes m_pData;
};

// Type 71, answer to 70.
class CMmiRespUploadOrgExData : public CMmiCommBase
{
public:
  CMmiRespUploadOrgExData() { m_eCommType = ECTRespUploadOrgExData; }
  CString GetSummary() const override;

  uint32_t m_uiReserve = 0;
};

// Type 72, request: the user's private data of one type.
class CMmiReqUserData : public CMmiCommBase
{
public:
  CMmiReqUserData() { m_eCommType = ECTReqUserData; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqUserData& other) const { return m_uiDataType == other.m_uiDataType; }

  uint32_t m_uiDataType = 0;
};

// Type 73, answer to 72. The decoder stores one zero byte after the last payload byte.
class CMmiRespUserData : public CMmiCommBase
{
public:
  CMmiRespUserData() { m_eCommType = ECTRespUserData; }
  CString GetSummary() const override;

  uint32_t m_uiDataType = 0;
  uint32_t m_uiDataLen = 0;
  CMmiBytes m_pData;
};

// Type 74, request: organisation extra data.
class CMmiReqOrgExData : public CMmiCommBase
{
public:
  CMmiReqOrgExData() { m_eCommType = ECTReqOrgExData; }
  CString GetSummary() const override;
  bool IsSameAs(const CMmiReqOrgExData& other) const
  {
    return m_uiOrgId == other.m_uiOrgId && m_uiDataType == other.m_uiDataType;
  }

  uint32_t m_uiOrgId = 0;
  uint32_t m_uiDataType = 0;
};

// Type 75, answer to 74. The decoder stores one zero byte after the last payload byte.
class CMmiRespOrgExData : public CMmiCommBase
{
public:
  CMmiRespOrgExData() { m_eCommType = ECTRespOrgExData; }
  CString GetSummary() const override;

  uint32_t m_uiOrgId = 0;
  uint32_t m_uiDataType = 0;
  uint32_t m_uiDataLen = 0;
  CMmiBytes m_pData;
};
