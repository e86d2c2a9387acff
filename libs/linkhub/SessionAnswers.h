#pragma once
// Body decoders of the answers that set up a session and describe the market directory: heartbeat and
// the acknowledgements without members, authentication, market information, merchandise lists, the
// broker list, server files, the logic block file, errors, the kick-off notice, upload answers, user and
// organisation data, the speed test, the two server notices and the monitor answers.
//
// Each takes the work stream of one packet (header and body) and returns 1 with a new message in *ppMsg
// (the caller owns it) and the header's serial in *pSerial, or 0 with nothing made. They run on a
// connection's unpack thread and touch no shared state, except the speed-test table (NetTestTable.h),
// which has its own lock.

#include "model/MmiCommBase.h"

class CDataStream;

// Wires 1 (heartbeat), 202, 203, 204 (push registrations), 205 (cancel), 206 (ticks): 4 bytes, ignored.
int UnPackAnswerWithoutMembers(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);
int UnPackAuth(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);              // 2
int UnPackMarketInfo(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);        // 50
int UnPackMerchInfo(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);         // 51
int UnPackBroker(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);            // 52
int UnPackPublicFile(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);        // 53
int UnPackLogicBlockFile(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);    // 54
int UnPackKick(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);              // 254
int UnPackError(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);             // 300
int UnPackUploadAnswer(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);      // 350, 351
int UnPackUserData(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);          // 352
int UnPackOrgExData(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);         // 353
int UnPackNetTest(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);           // 400
int UnPackMerchInfoUpdate(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);   // push 253
int UnPackBlockFileUpdate(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);   // push 255
int UnPackMonitor(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);           // 5000 to 5004
