#include "model/MmiCommExtend.h"

#include "model/MmiCommText.h"

using model::mmi::SameElements;
using model::mmi::SameMerch;

// ---- Requests ----

CString CMmiReqOddLot::GetSummary() const
{
  return CString::Formatted(L"ASK 请求碎股数据, %d %s", m_iMarketId, m_StrCode);
}
bool CMmiReqOddLot::IsSameAs(const CMmiReqOddLot& o) const
{
  return SameMerch(m_iMarketId, m_StrCode, o.m_iMarketId, o.m_StrCode, false);
}

CString CMmiReqLinkMerch::GetSummary() const
{
  return CString::Formatted(L"ASK 请求关联商品数据, %d %s", m_iMarketId, m_StrCode);
}
bool CMmiReqLinkMerch::IsSameAs(const CMmiReqLinkMerch& o) const
{
  return SameMerch(m_iMarketId, m_StrCode, o.m_iMarketId, o.m_StrCode, false);
}

CString CMmiReqFreeText::GetSummary() const
{
  return CString::Formatted(L"ASK 请求FreeText数据, %d %s", m_iMarketId, m_StrCode);
}
bool CMmiReqFreeText::IsSameAs(const CMmiReqFreeText& o) const
{
  return SameMerch(m_iMarketId, m_StrCode, o.m_iMarketId, o.m_StrCode, false);
}

CString CMmiReqMerchSummary::GetSummary() const
{
  return CString::Formatted(L"ASK 请求MerchSummary数据, %d %s", m_iMarketId, m_StrCode);
}

CString CMmiReqSpreatTable::GetSummary() const
{
  return CString::Formatted(L"ASK 请求SpreatTable数据, %d", m_iMarketId);
}

CString CMmiReqAHsym::GetSummary() const
{
  return CString(L"ASK 请求AH数据");
}

CString CMmiReqBrokerInOut::GetSummary() const
{
  return CString::Formatted(L"ASK 请求BrokerInOut数据, %d %s", m_iMarketId, m_StrCode);
}
bool CMmiReqBrokerInOut::IsSameAs(const CMmiReqBrokerInOut& o) const
{
  return SameMerch(m_iMarketId, m_StrCode, o.m_iMarketId, o.m_StrCode, false);
}

CString CMmiReqBrokerBuySell::GetSummary() const
{
  return CString(L"ASK 请求BrokerBuySell数据");
}
bool CMmiReqBrokerBuySell::IsSameAs(const CMmiReqBrokerBuySell& o) const
{
  return SameElements(m_aBrokerIds, o.m_aBrokerIds) && SameElements(m_aMarketIds, o.m_aMarketIds);
}

CString CMmiReqGeneralNormal::GetSummary() const
{
  return CString::Formatted(L"ASK 指数普通数据, 市场号: %d", m_iMarketId);
}

CString CMmiReqGeneralFinance::GetSummary() const
{
  return CString::Formatted(L"ASK 指数财务数据, 市场号: %d", m_iMarketId);
}

CString CMmiReqMerchTrendIndex::GetSummary() const
{
  return CString::Formatted(L"ASK 商品分时指标数据, 市场号: %d 代码: %s", m_iMarketId, m_StrCode);
}

CString CMmiReqMerchAution::GetSummary() const
{
  return CString::Formatted(L"ASK 商品集合竟价数据, 市场号: %d 代码: %s", m_iMarketId, m_StrCode);
}

CString CMmiReqAddPushGeneralNormal::GetSummary() const
{
  return CString::Formatted(L"ASK 请求增加推送指数普通数据, 市场号%d", m_iMarketId);
}

CString CMmiReqUpdatePushGeneralNormal::GetSummary() const
{
  return CString::Formatted(L"ASK 请求同步推送指数普通数据, 市场号%d", m_iMarketId);
}

CString CMmiReqDelPushGeneralNormal::GetSummary() const
{
  return CString::Formatted(L"ASK 请求删除推送指数普通数据, 市场号%d", m_iMarketId);
}

CString CMmiReqAddPushMerchTrendIndex::GetSummary() const
{
  return CString::Formatted(L"ASK 请求增加推送商品分时指标数据, 市场号%d", m_iMarketId);
}

CString CMmiReqUpdatePushMerchTrendIndex::GetSummary() const
{
  return CString::Formatted(L"ASK 请求同步推送商品分时指标数据, 市场号%d", m_iMarketId);
}

CString CMmiReqDelPushMerchTrendIndex::GetSummary() const
{
  return CString::Formatted(L"ASK 请求删除推送商品分时指标数据, 市场号%d", m_iMarketId);
}

CString CMmiReqFundHold::GetSummary() const
{
  return CString(L"请求基金持仓数据");
}

CString CMmiReqMinuteBS::GetSummary() const
{
  return CString::Formatted(L"请求%d %s 分钟内外盘数据", m_iMarketId, m_StrCode);
}
bool CMmiReqMinuteBS::IsSameAs(const CMmiReqMinuteBS& o) const
{
  return SameMerch(m_iMarketId, m_StrCode, o.m_iMarketId, o.m_StrCode, false);
}

CString CMmiReqAddPushMinuteBS::GetSummary() const
{
  return CString::Formatted(L"ASK 请求增加推送商品分钟内外盘数据, 市场号%d 代码 %s", m_iMarketId, m_StrCode);
}

CString CMmiReqUpdatePushMinuteBS::GetSummary() const
{
  return CString::Formatted(L"ASK 请求同步推送商品分钟内外盘数据, 市场号%d 代码 %s", m_iMarketId, m_StrCode);
}

CString CMmiReqDelPushMinuteBS::GetSummary() const
{
  return CString::Formatted(L"ASK 请求删除推送商品分钟内外盘数据, 市场号%d 代码 %s", m_iMarketId, m_StrCode);
}

CString CMmiReqMonitor::GetSummary() const
{
  return CString::Formatted(L"ASK Monitor请求 Type=%u Len=%u", m_uiDataType, m_uiDataLen);
}

bool CMmiReqMonitor::IsSameAs(const CMmiReqMonitor& o) const
{
  return m_uiDataType == o.m_uiDataType &&
         model::mmi::SameBuffer(m_uiDataLen, m_pData, o.m_uiDataLen, o.m_pData);
}

// ---- Answers ----

CString CMmiRespOddLot::GetSummary() const
{
  return CString::Formatted(L"ANS 碎股数据回包,  %d %s 买盘%d 卖盘 %d", m_iMarketId, m_StrCode,
                            (int)m_aBuyOddLots.GetSize(), (int)m_aSellOddLots.GetSize());
}

CString CMmiRespLinkMerch::GetSummary() const
{
  return CString::Formatted(L"ANS 关联商品数据回包,  %d %s %d", m_iMarketId, m_StrCode, (int)m_aMerchs.GetSize());
}

CString CMmiRespFreeText::GetSummary() const
{
  return CString::Formatted(L"ANS FreeText数据回包,  %d %s %s", m_iMarketId, m_StrCode, m_StrText);
}

CString CMmiRespMerchSummary::GetSummary() const
{
  return CString::Formatted(L"ANS MerchSummary数据回包,  %d %s %s", m_iMarketId, m_StrCode, m_StrSummary);
}

CString CMmiRespSpreatTable::GetSummary() const
{
  return CString::Formatted(L"ANS SpreatTable数据回包,  %d %d", m_iMarketId, (int)m_aSpreatTables.GetSize());
}

CString CMmiRespAHsym::GetSummary() const
{
  return CString(L"ANS AH数据回包");
}

CString CMmiRespBrokerInOut::GetSummary() const
{
  return CString::Formatted(L"ANS BrokerInOut数据回包,  %d %s %d", m_iMarketId, m_StrCode,
                            (int)m_aBrokerIO.GetSize());
}

CString CMmiRespBrokerBuySell::GetSummary() const
{
  return CString(L"ANS BrokerBuySell数据回包");
}

CString CMmiRespGeneralNormal::GetSummary() const
{
  return CString::Formatted(L"ANS 指数普通数据, 市场号: %d 数据个数:%d", m_iMarketId,
                            (int)m_aGeneralNormal.GetSize());
}

CString CMmiRespGeneralFinance::GetSummary() const
{
  return CString::Formatted(L"ANS 指数财务数据, 市场号: %d", m_iMarketId);
}

CString CMmiRespMerchTrendIndex::GetSummary() const
{
  return CString::Formatted(L"ANS 商品分时指标数据, 市场号: %d 代码: %s 数据个数:%d", m_iMarketId, m_StrCode,
                            (int)m_aTrendIndex.GetSize());
}

CString CMmiRespMerchAuction::GetSummary() const
{
  return CString::Formatted(L"ANS 商品集合竟价数据, 市场号: %d 代码: %s 数据个数:%d", m_iMarketId, m_StrCode,
                            (int)m_aAuction.GetSize());
}

CString CMmiRespFundHold::GetSummary() const
{
  return CString(L"应答基金持仓数据");
}

CString CMmiRespMinuteBS::GetSummary() const
{
  return CString::Formatted(L"应答%d %s 分钟内外盘数据, 共%d 条", m_iMarketId, m_StrCode,
                            (int)m_aMinuteBS.GetSize());
}

CString CMmiRespMonitor::GetSummary() const
{
  return CString::Formatted(L"ANS Monitor应答 Type=%u Len=%u", m_uiDataType, m_uiDataLen);
}
