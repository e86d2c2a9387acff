#pragma once
// The base of the plug-in requests (type 68) and their answers and pushes (type 69). The sub-type
// m_ePlugInType tells the classes apart; the classes themselves are in MmiCommPlugIn.h.
//
// Threads: as every message (MmiCommBase.h), one owner thread at a time.

#include "model/MmiCommBase.h"

// Plug-in sub-types. Requests are the even numbers 1000 to 1042 and 1045, 1047, 1049; an answer's
// sub-type is its request's plus one; pushed data carries the sub-types of the push column.
enum E_PlugInType : int
{
  EPTReqMerchIndex = 1000,
  EPTRespMerchIndex = 1001,
  EPTReqLogicBlock = 1002,
  EPTRespLogicBlock = 1003,
  EPTReqMerchSort = 1004,
  EPTRespMerchSort = 1005,
  EPTReqBlockSort = 1006,
  EPTRespBlockSort = 1007,
  EPTReqMainMonitor = 1008,
  EPTRespMainMonitor = 1009,
  EPTReqTickEx = 1010,
  EPTRespTickEx = 1011,
  EPTReqHistoryTickEx = 1012,
  EPTRespHistoryTickEx = 1013,
  EPTReqChooseStock = 1014,
  EPTRespChooseStock = 1015,
  EPTReqDapanState = 1016,
  EPTRespDapanState = 1017,
  EPTReqPushPlugInMerchData = 1018,
  EPTPushMerchIndex = 1019,              // indicator values after a 1018 registration of kind 1
  EPTReqUpdatePushPlugInMerchData = 1020,
  EPTReqPushPlugInBlockData = 1022,
  EPTPushLogicBlock = 1023,              // block statistics after a 1022 registration
  EPTReqUpdatePushPlugInBlockData = 1024,
  EPTReqPushPlugInMerchData1026 = 1026,  // CMmiReqPushPlugInMerchData; no wire form
  EPTPushMainMonitor = 1027,             // main-force monitoring after a 1018 registration of kind 2
  EPTReqUpdatePushPlugInMerchData1028 = 1028,  // no wire form
  EPTReqPushPlugInMerchData1030 = 1030,  // CMmiReqPushPlugInMerchData; no wire form
  EPTPushTickEx = 1031,                  // extended ticks after a 1018 registration of kind 4
  EPTReqUpdatePushPlugInMerchData1032 = 1032,
  EPTReqPushPlugInChooseStock = 1034,
  EPTPushChooseStock = 1035,             // screening result after a 1034 registration
  EPTReqPushPlugInChooseStock1036 = 1036,  // no wire form and no copy
  EPTReqRemovePushPlugInMerchData = 1038,
  EPTReqRemovePushPlugInBlockData = 1040,
  EPTReqRemovePushPlugInChooseStock = 1042,
  EPTRespPlugInAck = 1044,               // acknowledges every registration, update and removal
  EPTReqMerchBss = 1045,
  EPTRespMerchBss = 1046,
  EPTReqBlockOverView = 1047,
  EPTRespBlockOverView = 1048,
  EPTReqBlockHLMerchs = 1049,
  EPTRespBlockHLMerchs = 1050
};

class CMmiCommBasePlugIn : public CMmiCommBase
{
public:
  // Type id 68 and the class's sub-type; the answer classes set 69 in their own constructors.
  explicit CMmiCommBasePlugIn(int subType = 0) : m_ePlugInType(subType) { m_eCommType = ECTReqPlugIn; }
  CMmiCommBasePlugIn(const CMmiCommBasePlugIn&) = default;
  // Copies nothing: a plug-in request's assignment copies the members its class adds and keeps its own
  // type id and sub-type (ClonePlugIn sets the copy's sub-type itself).
  CMmiCommBasePlugIn& operator=(const CMmiCommBasePlugIn&) { return *this; }
  ~CMmiCommBasePlugIn() override = default;

  CString GetSummary() const override { return CString(); }

  int m_ePlugInType;  // E_PlugInType, set by each class's constructor
};

// The plug-in branches of CopyCommBase and IsSameCommBase (MmiCommPlugIn.cpp): a heap copy of a plug-in
// request owned by the caller, or nullptr; whether two plug-in requests ask for the same data.
CMmiCommBase* ClonePlugIn(const CMmiCommBase* msg);
bool IsSamePlugIn(const CMmiCommBase* a, const CMmiCommBase* b);
