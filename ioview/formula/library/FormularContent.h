#pragma once
// CFormularContent: one definition of the formula language: its name, text, up to 16 parameters, the
// reference lines and extra Y boundaries drawn with it, its cycles, kind, merchandise restriction,
// password and state flags. Here are its fields and its constructor, which is all a formula run reads;
// the formula library adds copying, comparison and the XML form.
//
// Every holder but the library works on its own copy; a copy is used by one thread at a time.

#include <cstdint>

#include "platform/core/Array.h"
#include "platform/core/String.h"

// One value per entry of the cycle table (GetPeriodIndex): a parameter's value per cycle.
struct FLOAT11
{
  float values[11] = {};
};

class CFormularContent
{
public:
  static constexpr int kMaxParams = 16;
  static constexpr int kMaxLines = 16;
  static constexpr int kMaxExtraY = 4;

  // Formula kinds.
  enum
  {
    KindIndicator = 0,
    KindColourKLine = 1,
    KindCondition = 2,
    KindTrading = 3,
  };

  // The creation time is now; everything else takes the defaults of the field table.
  CFormularContent();
  virtual ~CFormularContent() = default;

  int m_bNew = 0;                         // created by the formula manager and not stored yet
  int32_t m_lTime = 0;                    // creation time, seconds since 1970
  CString m_strParamDesc[kMaxParams];     // text beside each parameter
  int m_iLineCount = 0;                   // reference lines, 0..16
  float m_fLines[kMaxLines] = {};
  int m_iExtraYCount = 0;                 // extra Y boundaries, 0..4
  float m_fExtraY[kMaxExtraY] = {};
  int m_iParamCount = 0;                  // 0..16
  CString m_strParamName[kMaxParams];     // names usable in the text
  float m_fParamMax[kMaxParams] = {};
  float m_fParamMin[kMaxParams] = {};
  float m_fParamDefault[kMaxParams] = {};  // the value a run uses
  float m_fParamStep[kMaxParams] = {};
  uint8_t m_bParamShow[kMaxParams];       // 1: the value is shown in the indicator title
  int32_t m_iParamColor[kMaxParams];      // 0xFF000000: none chosen
  CArray<FLOAT11, FLOAT11&> m_aPeriodParams;  // per parameter, a value per cycle
  CString m_strName;                      // the key under which the library files it
  CString m_strPassword;
  CString m_strDesc;
  CString m_strHotKey;
  uint32_t m_dwFlag = 0;                  // cycle bits, main-chart 0x100000 and sub-chart 0x200000
  CString m_strContent;                   // the formula text
  CString m_strHelp;
  int m_bProtected = 0;
  int m_bOften = 0;
  int m_bSystem = 0;
  int m_bModified = 0;
  int m_iKind = KindIndicator;
  uint8_t m_byIndexStockType = 0;         // 0 any merchandise, 1 index only, 2 non-index only
};
