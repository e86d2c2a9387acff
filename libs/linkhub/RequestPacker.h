#pragma once
// The request side of the market packet: every request message becomes one packet, the 28-byte header
// (ClientHeader.h) and a body of fixed little-endian records. List requests write one record for the
// message's own merchandise and then one per list element, with no count: the receiver counts records by
// the body length. Every text is GBK (the header's code-page flag 1), zero-filled to its field width.
//
// Threads: PackRequest runs on whatever thread sends the request (the caller of RequestNow); it touches
// only the message, the two streams and, for a speed test, the library's table of outstanding tests
// (NetTestTable.h, with its own lock). The message must not change while it is packed.

#include "model/MmiCommBase.h"
#include "platform/core/WinTypes.h"

class CDataStream;

// Packs msg into out (emptied first in every case). compressByte goes to header byte 2: 15 asks the
// server for compressed answers, 0 for plain ones. 1 on success; 0, with out empty, when msg is null,
// its type or plug-in sub-type has no packer (or no wire form: types 12 and 14), a member has no wire
// code, a buffer-carrying request lacks its data or holds fewer bytes than it announces, a list is too
// long for its count byte, or a write falls short.
BOOL PackRequest(long serial, CMmiCommBase* msg, BYTE compressByte, CDataStream& out);

// The plug-in requests (type 68), chosen by m_ePlugInType; writes the whole packet with the header's
// lengths still 0 (PackRequest fills them). 1 on success, 0 when the sub-type has no packer or the
// message cannot be packed.
BOOL PackPlugInRequest(long serial, const CMmiCommBase* msg, CDataStream& packet);
