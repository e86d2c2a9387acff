#pragma once
// Body decoders of the plug-in answers and pushes (type 69, told apart by their sub-type): indicator
// values (1000, push 1009), block statistics (1001, push 1011), ranking pages of merchandise (1002) and
// of blocks (1003), main-force monitoring (1004, push 1013), extended ticks (1005, push 1015) and those
// of past days (1006), screening results (1007, push 1017), the market state (1008), the acknowledgement
// of push registrations (answers 1009 to 1023, 2004 to 2009, 2011 to 2013), index values of listed
// merchandise (4000), the market overview (4001) and the new highs and lows of a block (4002).
// Conventions as in SessionAnswers.h; unpack thread, no shared state.

#include "model/MmiCommBase.h"

class CDataStream;

int UnPackMerchIndex(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);      // 1000, push 1009
int UnPackLogicBlock(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);      // 1001, push 1011
int UnPackMerchSort(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);       // 1002
int UnPackBlockSort(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);       // 1003
int UnPackMainMonitor(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);     // 1004, push 1013
int UnPackTickEx(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);          // 1005, push 1015, 1006
int UnPackChooseStock(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);     // 1007, push 1017
int UnPackDapanState(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);      // 1008
int UnPackPlugInAck(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);       // acknowledgements
int UnPackMerchBss(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);        // 4000
int UnPackBlockOverView(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);   // 4001
int UnPackBlockHLMerchs(CDataStream& work, CMmiCommBase** ppMsg, long* pSerial);   // 4002
