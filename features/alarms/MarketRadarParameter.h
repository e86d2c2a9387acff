#pragma once
// The market radar's settings record, its keys in the section "MarketRadar" of the settings store, and the
// custom instrument list of the third scope in "MerchRange.dat". UI thread.
//
// "MerchRange.dat", little-endian: an int32 record size (always 36), then one 36-byte record per
// instrument: int32 market id and 16 UTF-16 code units of the code (at most 15 characters, zero-padded).

#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CEtcConfig;
class CMerch;
class CViewData;

struct T_MarketRadarParameter
{
  // Scopes of m_iMerchRange.
  enum
  {
    KRangeAllAShares = 0,
    KRangeServerBlock = 1,
    KRangeCustom = 2,
  };
  // Sounds of m_iVoiceType.
  enum
  {
    KVoiceNone = 0,
    KVoiceBeep = 1,
    KVoiceFile = 2,
  };

  T_MarketRadarParameter() = default;
  T_MarketRadarParameter(const T_MarketRadarParameter& other);
  T_MarketRadarParameter& operator=(const T_MarketRadarParameter& other);

  // The conditions, thresholds and scope are the same (floats compared exactly; for the custom scope the
  // same instruments in the same order). The sound and list options do not count.
  BOOL IsSameCalc(const T_MarketRadarParameter& other) const;

  int m_iConditions = 2044;                  // "Conditions": bits 2 to 10
  float m_fWhatIsBigVol = 0.001f;            // "WhatIsBigVol": volume / float estimate
  float m_fRiseOverValue = 0.05f;            // "RiseOverValue"
  float m_fFallBelowValue = 0.05f;           // "FallBelowValue"
  float m_fSingleTradeRiseFallValue = 0.012f;  // "SingleTradeRiseFallValue"
  float m_fHugeAmountValue = 1500000.f;      // "HugeAmountValue"
  int m_iBigVolTimeRange = 5;                // "BigVolTimeRange": minutes
  int m_iBigVolOverCount = 3;                // "BigVolOverCount"
  int m_iVoiceType = KVoiceBeep;             // "VoiceType"
  CString m_StrVoiceFilePath;                // "VoiceFilePath"
  BOOL m_bShowDlgListAlarm = TRUE;           // "ShowDlgListAlarm"
  int m_iMerchRange = KRangeAllAShares;      // "MerchRange"
  CArray<CMerch*, CMerch*> m_aMerchs;        // the scope's instruments; for the custom scope its list
};

// The settings section and the range file's name.
extern const wchar_t* const KMarketRadarSection;  // "MarketRadar"
extern const wchar_t* const KMerchRangeFile;      // "MerchRange.dat"

// Reads the keys present into param (a missing key keeps its field; an integer that does not parse gives
// 0, a float that does not parse keeps its field); for the custom scope the list comes from the range file.
// "Start" other than 0 sets runFlag to 1; it is never cleared here.
void ReadMarketRadarSettings(CEtcConfig& config, CViewData* hub, T_MarketRadarParameter& param, long& runFlag);
// Writes every key in order, then "Start"; for the custom scope also the range file.
void SaveMarketRadarSettings(CEtcConfig& config, const T_MarketRadarParameter& param, long runFlag);
// Writes only "Start".
void SaveMarketRadarStartFlag(CEtcConfig& config, long runFlag);

// The custom list: empty without a hub, without the file, or with a header other than 36; a trailing partial
// record is ignored and instruments the model does not know are skipped.
void LoadMerchRange(CArray<CMerch*, CMerch*>& merchs, CViewData* hub);
// An empty list deletes the file; codes are cut to 15 characters. False when the file cannot be written.
bool SaveMerchRange(const CArray<CMerch*, CMerch*>& merchs);
