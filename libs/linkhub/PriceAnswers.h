#pragma once
// Body decoder of the price answers (wires 200 and 207, CMmiRespRealtimePrice) and the price push (wire
// 251, CMmiPushPrice): a sequence of price records, each a fixed part and the optional values that four
// presence words select. Conventions as in SessionAnswers.h; unpack thread, no shared state.
//
// Price record (offsets from the record start):
//   0 u16 record length L   2 u16 H, offset of the first optional value   4 u32 time (seconds)
//   8 u16 milliseconds   10 u16 market id   12 text 16 code   28 u16 update flag (pushes: 0 = only the
//   changed values)   30 4 x u32 presence words W1..W4   H.. the present values in bit order (W1 bit 0
//   first); widths and targets in PriceAnswers.cpp.
// A record is applied only when it is well formed: H <= L and its present values end exactly at L.
// Any other record is dropped (its length still says where the next one starts).

#include "model/MmiCommBase.h"

class CDataStream;

int UnPackRealtimePrice(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);

namespace linkhub::price {
// Length of a price record's fixed part.
inline constexpr int kFixedSize = 46;
}  // namespace linkhub::price
