#pragma once
// The framing of market packets on the receive side: the frame check that cuts whole packets off a byte
// stream, the inflation of compressed bodies and the decoding of one whole packet into messages through
// the answer and push decoders (SessionAnswers.h, PriceAnswers.h, SeriesAnswers.h, PlugInAnswers.h,
// ExtendAnswers.h).
//
// Threads: GetOnePackLen runs on the socket library's callback thread, UnPackOnePack on a connection's
// unpack thread. Neither keeps state between calls; both are reentrant.

#include <cstdint>

#include "model/MmiCommBase.h"
#include "platform/core/Array.h"
#include "platform/core/WinTypes.h"

class CDataStream;

// One decoded message and the serial to report it with. The receiver of the array owns pMsg (which may
// be null: a packet that decoded to nothing).
struct T_UnPackItem
{
  CMmiCommBase* pMsg = nullptr;
  long iSerialNo = -1;
};

typedef CArray<T_UnPackItem, T_UnPackItem&> CUnPackItemArray;

// The frame check over received bytes: -1 when the bytes at data do not start a valid packet (no data,
// wrong mark, uiLen above 0x500000 or below 16), 0 when more bytes are needed, else the length of the
// whole packet at data.
long GetOnePackLen(const BYTE* data, long available);

// Decodes one whole packet. out is emptied first. Returns the packet's length with the decoded messages
// in out (ownership passes to the caller); 0 when the packet is incomplete; -1 when it is bad (frame,
// impossible compressed length, body that cannot be copied or inflated); -2 when it is well formed but
// unknown (direction, wire type) or its body cannot be decoded. Nothing is left in out on 0, -1 and -2.
long UnPackOnePack(const BYTE* packet, long length, CUnPackItemArray& out);

// Copies (compression 0) or inflates with zlib (compression 1) a body of sourceLen bytes into at most
// room bytes at dest; *produced gets the bytes written. 1 on success; 0 for a null source, destination
// or produced, a body above 0x500000 bytes, too little room, a zlib error or any other compression.
int CopyPackBody(int compression, const BYTE* source, unsigned long sourceLen, unsigned long room, BYTE* dest,
                 unsigned long* produced);
