#pragma once
// Body decoders of the answers that carry series of quote data: report pages (150) and block report
// pages (154), time and sales (151), K-lines (152), the market snapshot (153), the level-2 answer (201)
// and the two pushes that yield one message per record: ticks (250) and level-2 records (252).
// Conventions as in SessionAnswers.h; the two pushes fill the result array themselves, each element
// with serial -1, and leave nothing in it when they fail. Unpack thread, no shared state.

#include "libs/linkhub/PackFrame.h"
#include "model/MmiCommBase.h"

class CDataStream;

int UnPackReport(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);          // 150, 154
int UnPackMerchTimeSales(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);  // 151
int UnPackMerchKLine(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);      // 152
int UnPackMarketSnapshot(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);  // 153
int UnPackRealtimeLevel2(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);  // 201
int UnPackPushTick(CDataStream& work, CUnPackItemArray& out);                       // push 250
int UnPackPushLevel2(CDataStream& work, CUnPackItemArray& out);                     // push 252

namespace linkhub::series {
inline constexpr int kTickSize = 24;         // wire tick record
inline constexpr int kKLineSize = 40;        // wire K-line record
inline constexpr int kLevel2HeadSize = 45;   // level-2 record head
inline constexpr int kLevel2EntrySize = 3;   // level-2 entry
inline constexpr int kPushTickSize = 42;     // merchandise key entry + tick
}  // namespace linkhub::series
