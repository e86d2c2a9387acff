#pragma once
// CFormularContent: one definition of the formula language: its name, text, up to 16 parameters, the
// reference lines and extra Y boundaries drawn with it, its cycles, kind, merchandise restriction,
// password and state flags, with its copying, comparison and its "index" element of a formula file.
//
// Every holder but the library works on its own copy; a copy is used by one thread at a time.
//
// Passwords: the "password" attribute holds a salted one-way hash ("$argon2id$..."); a value without that
// prefix is a password an older file kept in clear, checked as such and hashed when the definition is next
// written (ToXml).

#include <cstdint>
#include <memory>

#include "platform/core/Array.h"
#include "platform/core/String.h"

// One value per entry of the cycle table (GetPeriodIndex): a parameter's value per cycle.
struct FLOAT11
{
  float values[11] = {};
};

class TiXmlElement;

// The hidden formula of the trend-signal indicator: never listed to the user.
inline constexpr const wchar_t* kReservedFormulaNames[] = {L"SYSTEM"};
// Formulas with a title of their own in the chart views.
inline constexpr const wchar_t* kSpecialFormulaNames[] = {L"MA", L"VOL"};
// Flag bits of a definition.
inline constexpr uint32_t kFormulaFlagCycleMask = 0xFFFFF;
inline constexpr uint32_t kFormulaFlagMainChart = 0x100000;
inline constexpr uint32_t kFormulaFlagSubChart = 0x200000;

// The text the editor puts into an empty trading-system formula: four empty output statements.
const CString& GetTradingSystemDefaultText();

// Attribute texts other than "content" are at most this many bytes of UTF-8 in a formula file.
inline constexpr int kMaxFormulaAttributeBytes = 2047;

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
  CFormularContent(const CFormularContent& other) { CopyFrom(other); }
  CFormularContent& operator=(const CFormularContent& other) { return CopyFrom(other); }

  // A definition the formula manager creates: new, often-used, daily, sub chart.
  void InitNew();
  // Every field of other; the period rows are replaced by other's. Onto itself: nothing.
  CFormularContent& CopyFrom(const CFormularContent& other);
  std::unique_ptr<CFormularContent> Clone() const;

  // Writes the eleven attributes (in their fixed order) and replaces every child by the parameters,
  // reference lines and extra Y values. A password still in clear is written hashed.
  void ToXml(TiXmlElement* element);
  // Reads an "index" element's attributes (only when it is named "index") and, whatever its name, its
  // parameters, reference lines and extra Y values (at most 16, 16 and 4; further children are ignored).
  void FromXml(const TiXmlElement* element);

  // Text, flag, kind, reference lines and extra Y values equal.
  bool IsSameFormula(const CFormularContent* other) const;
  // Parameter count and every parameter's name, bounds, default, show flag and colour equal.
  bool IsSameParams(const CFormularContent* other) const;
  // "(12,26,9)": the defaults of the shown parameters; empty when none is shown.
  CString GetParamDefaultsText() const;
  float GetParamDefault(int i) const { return i >= 0 && i < kMaxParams ? m_fParamDefault[i] : 0.0f; }
  // Kind 0 (any merchandise), no restriction, or the restriction itself.
  bool IsForMerchKind(int kind) const;
  // The text uses the words that depend on the bars shown on screen.
  bool UsesScreenRange() const;
  void EnsurePeriodParams();
  void ResetPeriodParams();

  // Where the library files this name (false while no library exists).
  bool IsUserCloud() const;
  bool IsOrgCloud() const;
  bool IsLocal() const { return !IsUserCloud() && !IsOrgCloud(); }
  // Often 1 / 0, then stored under its name in the library (CFormularLib::SaveFormular).
  bool AddToFavourites();
  bool RemoveFromFavourites();

  // Sets the password (empty: none), keeping only its salted hash. False when hashing fails.
  bool SetPassword(const CString& password);
  // True when the typed text is the password: a stored hash is verified, a clear one from an older file
  // is compared in constant time. A definition without password accepts only an empty text.
  bool CheckPassword(const CString& typed) const;
  bool HasPassword() const { return !m_strPassword.IsEmpty(); }
  // The stored value is a hash (not a clear password from an older file).
  bool IsPasswordHashed() const;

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
