#pragma once
// Body decoders of the extension answers: odd lots (208), linked merchandise (155), free text (156),
// merchandise summary (157), spread tables (55), A/H symbols (56), broker in/out (209) and broker
// buy/sell (210); general index data (2000, push 2004), general finance data (2001), trend index (2002,
// push 2007), call auction (2003), minute buy/sell (2010, push 2011) and fund holdings (3000).
// Conventions as in SessionAnswers.h; unpack thread, no shared state.

#include "model/MmiCommBase.h"

class CDataStream;

int UnPackOddLot(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);          // 208
int UnPackLinkMerch(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);       // 155
int UnPackFreeText(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);        // 156
int UnPackMerchSummary(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);    // 157
int UnPackSpreatTable(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);     // 55
int UnPackAHsym(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);           // 56
int UnPackBrokerInOut(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);     // 209
int UnPackBrokerBuySell(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);   // 210
int UnPackGeneralNormal(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);   // 2000, push 2004
int UnPackGeneralFinance(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);  // 2001
int UnPackMerchTrendIndex(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial); // 2002, push 2007
int UnPackMerchAuction(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);    // 2003
int UnPackMinuteBS(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);        // 2010, push 2011
int UnPackFundHold(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);        // 3000
