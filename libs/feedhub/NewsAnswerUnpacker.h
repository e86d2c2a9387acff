#pragma once
// The answer side of the news packet: frame check, unscrambling, inflation and the builders that turn an
// answer into a news message (MmiNews.h) holding the decoded body text whole.
//
// Answers made: wire 1 -> CMmiNewsRespHeart (2); 50 -> CMmiNewsRespInfoList (6); 51 -> by InfoType and
// DataType of the first row: 2 F10 (8), 3 code index (12), 5 land mine (10), 6 with DataType 1 title
// list (14) or 2 content (16); 150 with InfoType 6 -> CMmiNewsPushTitle (21); 200 -> CMmiNewsRespError
// (2, carrying the server's message: callers tell it from the heartbeat answer by IsNewsErrorAnswer and
// must not drop it with the heartbeats). 100 to 102 and every other wire type make no message.
//
// Threads: runs on the socket library's thread of the connection; reentrant (it reads the scramble key
// under the key's lock).

#include "model/MmiNewsBase.h"

class CDataStream;

// Decodes the packet at data. -1 for no data or a negative count, a wrong mark (known from the first
// byte, before the rest of the header is there), a body above 0x100000
// bytes, an impossible decoded length (flagged bodies: below 1 or above 100 x the body length), a work
// stream that cannot be made, or a body that cannot be copied or inflated; 0 while fewer than the
// packet's bytes are available; else the packet's length (22 + body length), with msg the new message
// (the caller owns it) or null, and serial the header's serial. The bytes at data are not changed.
long UnPackNewsPack(const signed char* data, long available, CMmiNewsBase*& msg, long& serial);

// Copies (kind 0) or inflates with zlib (kind 1) length bytes of body into at most capacity bytes at
// out; outLength gets the bytes written. 0 for a null body or out, a length above 0x100000, too little
// room, a zlib error or another kind; else 1.
int CopyNewsBody(int kind, const signed char* body, unsigned long length, unsigned long capacity,
                 signed char* out, unsigned long& outLength);

// The builders, each over a work stream holding the 22-byte header and the decoded body: 1 with msg set
// (or left null where the answer makes no message), 0 when the header is not theirs or the body text
// (the header's decoded length in bytes) is not all there.
int UnPackNewsHeart(CDataStream& work, CMmiNewsBase*& msg);
int UnPackNewsInfoList(CDataStream& work, CMmiNewsBase*& msg);
int UnPackNewsInfo(CDataStream& work, CMmiNewsBase*& msg);
int UnPackNewsPush(CDataStream& work, CMmiNewsBase*& msg);
int UnPackNewsError(CDataStream& work, CMmiNewsBase*& msg);

// True for the error answer (type 2 with the server's message), false for the heartbeat answer that
// shares its type id and for anything else.
bool IsNewsErrorAnswer(const CMmiNewsBase* msg);
