#include "model/MmiNews.h"

CString CMmiNewsReqHeart::GetSummary() const
{
  return CString::Formatted(L"请求心跳包: Type = %d ", m_eNewsType);
}

CString CMmiNewsReqInfoList::GetSummary() const
{
  return CString::Formatted(L"请求咨询列表 Type = %d", m_eNewsType);
}

CString CMmiNewsReqF10::GetSummary() const
{
  return CString::Formatted(L"请求资讯:F10 Type = %d [%d, %s] InfoIndex: %d BeginPos: %d m_iCount: %d", m_eNewsType,
                            m_iMarketId, m_StrCode, m_iInfoIndex, m_iBeginPos, m_iCount);
}

CString CMmiNewsReqTitleList::GetSummary() const
{
  return CString(L"请求新闻标题列表");
}

CString CMmiNewsReqNewsContent::GetSummary() const
{
  return CString(L"请求新闻内容");
}

CString CMmiNewsPushRegistration::GetSummary() const
{
  return CString(L"请求推送资讯");
}

CString CMmiNewsRespHeart::GetSummary() const
{
  return CString::Formatted(L"应答心跳包: Type = %d ", m_eNewsType);
}

CString CMmiNewsRespError::GetSummary() const
{
  return CString::Formatted(L"收到错误包: Type = %d 错误消息: %s", m_eNewsType, m_StrContent);
}

CString CMmiNewsRespInfoList::GetSummary() const
{
  return CString::Formatted(L"应答咨询列表 Type = %d, 内容: %s", m_eNewsType, m_StrContent);
}

CString CMmiNewsRespF10::GetSummary() const
{
  return CString::Formatted(L"应答资讯:F10 Type = %d F10: %s", m_eNewsType, m_StrContent);
}

CString CMmiNewsRespTitleList::GetSummary() const
{
  return CString(L"应答新闻标题列表");
}

CString CMmiNewsRespNewsContent::GetSummary() const
{
  return CString(L"应答新闻内容");
}

CString CMmiNewsPushTitle::GetSummary() const
{
  return CString(L"推送新闻标题");
}
