#pragma once
// The alarm record T_AlarmCondition, the alarm centre's listener interface CAlarmNotify with its change
// types, and the three text conversions the alarm and arbitrage files use. Runs on the UI thread.

#include <string>

#include "model/KLine.h"
#include "platform/core/Array.h"
#include "platform/core/String.h"
#include "platform/core/WinTypes.h"

class CMerch;
struct T_Arbitrage;

// One alarm of an instrument or of an arbitrage model. For an arbitrage alarm only up and down mean
// anything; the other fields stay 0.
struct T_AlarmCondition
{
  T_AlarmCondition() = default;
  T_AlarmCondition(const T_AlarmCondition& other);
  T_AlarmCondition& operator=(const T_AlarmCondition& other);

  int m_iSeen = 0;        // not stored: 1 once the first price of the instrument was evaluated
  float m_fUp = 0;        // "up": upper break price, 0 = not set
  float m_fDown = 0;      // "down": lower break price, 0 = not set
  float m_fTrend = 0;     // "trend": 1 enables the time-sharing cross condition
  float m_fChange = 0;    // "change": rise in percent, 0 = not set
  float m_fEtf = 0;       // "etf": fall in percent, 0 = not set
  CArray<CKLine> m_aKLines;  // not stored: the instrument's day K-lines for the alarm formulas
  int m_iOnline = 0;      // "online": 1 for a cloud alarm
};

// Change types of CAlarmNotify::OnAlarmChanged; the object passed is named beside each.
enum E_AlarmChange
{
  EACMerchAdd = 0,          // CMerch
  EACMerchModify = 1,       // CMerch
  EACMerchDel = 2,          // CMerch
  EACMerchClear = 3,        // none
  EACArbitrageAdd = 4,      // T_Arbitrage
  EACArbitrageModify = 5,   // T_Arbitrage (also when its model was edited)
  EACArbitrageDel = 6,      // T_Arbitrage, or none when no alarm matched
  EACFormularAdd = 7,       // CFormularContent
  EACFormularModify = 8,    // CFormularContent
  EACFormularDel = 9,       // CFormularContent
  EACFormularClear = 10,    // none
  EACAlarmOn = 11,          // none
  EACAlarmOff = 12,         // none
  EACNoPromptSet = 13,      // none
  EACNoPromptClear = 14,    // none
};

// Listener of the alarm centre. The text arguments live only for the call. Implementers unregister
// themselves from the centre before they go.
class CAlarmNotify
{
public:
  // A list or a switch of the centre changed; type is an E_AlarmChange.
  virtual void OnAlarmChanged(void* object, int type) = 0;
  virtual void OnMerchAlarm(CMerch* merch, const CString& text) = 0;
  virtual void OnArbitrageAlarm(const T_Arbitrage* arbitrage, const CString& text) = 0;

protected:
  ~CAlarmNotify() = default;
};

// Text conversions over the platform's code pages. An empty input gives an empty output and true; an
// input that gives no characters is a failure and leaves the output untouched.
bool Utf8ToWString(const char* text, std::wstring& out);
bool MultiByteToWString(UINT codePage, const char* text, std::wstring& out);
bool WStringToMultiByte(UINT codePage, const wchar_t* text, std::string& out);
