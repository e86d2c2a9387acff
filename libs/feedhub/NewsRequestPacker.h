#pragma once
// The request side of the news packet: each news request class becomes a 22-byte header
// (NewsHeader.h) and, for most, a text table body in UTF-16LE (NewsTextTable.h).
//
// Threads: runs on the thread that sends the request; touches only the message and the streams.

#include "model/MmiNewsBase.h"

class CDataStream;

// Empties out and packs msg by its class type; sets the header's body length and its flags byte to
// flagsByte (15 when the client takes compressed answers, else 0). 1 when the whole packet was written;
// 0 (out empty) for a null message, a class type without packer, a refused message (see the packers) or
// a short write.
int PackNewsRequest(long serial, CMmiNewsBase* msg, int flagsByte, CDataStream& out);

// The packers: each checks the message's class type, writes the header and the body; 1 only when every
// write wrote all its bytes. Lengths and flags are left for PackNewsRequest.
int PackNewsHeart(long serial, const CMmiNewsBase* msg, CDataStream& out);       // 1 -> wire 1, no body
int PackNewsInfoList(long serial, const CMmiNewsBase* msg, CDataStream& out);    // 5 -> wire 50, no body
int PackNewsF10(long serial, const CMmiNewsBase* msg, CDataStream& out);         // 7 -> wire 51
int PackNewsLandMine(long serial, const CMmiNewsBase* msg, CDataStream& out);    // 9 -> wire 51
int PackNewsCodeIndex(long serial, const CMmiNewsBase* msg, CDataStream& out);   // 11 -> wire 51
int PackNewsTitleList(long serial, const CMmiNewsBase* msg, CDataStream& out);   // 13 -> wire 51
int PackNewsContent(long serial, const CMmiNewsBase* msg, CDataStream& out);     // 15 -> wire 51
int PackNewsAddPush(long serial, const CMmiNewsBase* msg, CDataStream& out);     // 17 -> wire 100
int PackNewsDelPush(long serial, const CMmiNewsBase* msg, CDataStream& out);     // 18 -> wire 101
int PackNewsUpdatePush(long serial, const CMmiNewsBase* msg, CDataStream& out);  // 19 -> wire 102
