/*
 * Copies and compares the radar's settings record and moves it between memory, the settings store
 * and the custom range file. Reading starts from whatever the record already holds: a key that is
 * found overwrites its field, and the instrument list is loaded once the scope is known. Saving
 * goes the other way under the same key names and writes the range file last. Instruments are
 * pointers in memory but market id plus code on disk, so loading needs the hub's instrument model
 * to turn them back into pointers.
 */
#include "features/alarms/MarketRadarParameter.h"

#include <charconv>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/EtcConfig.h"
#include "common/PathTable.h"
#include "hub/ViewData.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ReplaceFile.h"

const wchar_t* const KMarketRadarSection = L"MarketRadar";
const wchar_t* const KMerchRangeFile = L"MerchRange.dat";

namespace {

// Four bytes of market id plus two bytes for each of the KRangeCodeUnits units: 4 + 2 * 16 = 36.
// The two constants have to change together, because the read buffer and the offsets rest on both.
constexpr int32_t KRangeRecordSize = 36;
constexpr int KRangeCodeUnits = 16;

std::filesystem::path RadarFsPath(const CString& path) { return std::filesystem::path(platform::NativePath(path.GetString())); }

// As the C library's wide "%f" scan reads a number, in the C locale: leading blanks, an optional sign, then
// the longest number. False when no number starts the text.
bool ScanFloat(const CString& text, float& out)
{
  const std::string narrow = platform::WideToUtf8(text.Str());
  size_t at = 0;
  while (at < narrow.size() && (narrow[at] == ' ' || (narrow[at] >= '\t' && narrow[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < narrow.size() && (narrow[at] == '+' || narrow[at] == '-')) negative = narrow[at++] == '-';
  float value = 0;
  // from_chars takes neither leading blanks nor a plus sign, which is why both are stepped over
  // above. It stops at the first character that does not fit, so " 0.05abc" gives 0.05. A number
  // out of float range is an error and leaves out untouched.
  const auto [end, ec] = std::from_chars(narrow.data() + at, narrow.data() + narrow.size(), value);
  if (ec != std::errc() || end == narrow.data() + at) return false;
  out = negative ? -value : value;
  return true;
}

// As _wtol: leading blanks, an optional sign, decimal digits; 0 when none.
long WideToLong(const CString& text) { return std::wcstol(text.GetString(), nullptr, 10); }

// For a missing key value ends up holding the marker, so callers use it only after a true result.
bool ReadKey(CEtcConfig& config, const wchar_t* key, CString& value)
{
  // A key's presence: a default no stored value can have.
  static const wchar_t* const kAbsent = L"\x1F\x1E";
  config.GetValue(KMarketRadarSection, key, kAbsent, value);
  return value != kAbsent;
}

void WriteKey(CEtcConfig& config, const wchar_t* key, const CString& value)
{
  config.SetValue(KMarketRadarSection, key, value.GetString());
}

void WriteInt(CEtcConfig& config, const wchar_t* key, long value) { WriteKey(config, key, CString::Formatted(L"%d", (int)value)); }

// "%f" writes six decimals: 0.012 is stored as 0.012000, and finer differences do not survive a
// save and reload.
void WriteFloat(CEtcConfig& config, const wchar_t* key, float value) { WriteKey(config, key, CString::Formatted(L"%f", (double)value)); }

// Put together byte by byte, so the file reads the same on any host and p needs no alignment.
int32_t ReadInt32(const unsigned char* p)
{
  return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

void PutInt32(std::string& out, int32_t value)
{
  // Shifting the unsigned value keeps negative numbers well defined: -1 becomes four FF bytes,
  // which ReadInt32 turns back into -1.
  const uint32_t v = (uint32_t)value;
  for (int i = 0; i < 4; ++i) out.push_back((char)((v >> (8 * i)) & 0xFF));
}

}  // namespace

T_MarketRadarParameter::T_MarketRadarParameter(const T_MarketRadarParameter& other) { *this = other; }

// The fields are listed by hand and the copy constructor relies on this list too, so a new field
// has to be added here, and in IsSameCalc if the calculation depends on it. The instrument list
// copies pointers; the instruments themselves stay shared.
T_MarketRadarParameter& T_MarketRadarParameter::operator=(const T_MarketRadarParameter& other)
{
  if (this == &other) return *this;
  m_iConditions = other.m_iConditions;
  m_fWhatIsBigVol = other.m_fWhatIsBigVol;
  m_fRiseOverValue = other.m_fRiseOverValue;
  m_fFallBelowValue = other.m_fFallBelowValue;
  m_fSingleTradeRiseFallValue = other.m_fSingleTradeRiseFallValue;
  m_fHugeAmountValue = other.m_fHugeAmountValue;
  m_iBigVolTimeRange = other.m_iBigVolTimeRange;
  m_iBigVolOverCount = other.m_iBigVolOverCount;
  m_iVoiceType = other.m_iVoiceType;
  m_StrVoiceFilePath = other.m_StrVoiceFilePath;
  m_bShowDlgListAlarm = other.m_bShowDlgListAlarm;
  m_iMerchRange = other.m_iMerchRange;
  m_aMerchs.Copy(other.m_aMerchs);
  return *this;
}

BOOL T_MarketRadarParameter::IsSameCalc(const T_MarketRadarParameter& other) const
{
  if (m_iConditions != other.m_iConditions || m_fWhatIsBigVol != other.m_fWhatIsBigVol ||
      m_fRiseOverValue != other.m_fRiseOverValue || m_fFallBelowValue != other.m_fFallBelowValue ||
      m_fSingleTradeRiseFallValue != other.m_fSingleTradeRiseFallValue ||
      m_fHugeAmountValue != other.m_fHugeAmountValue || m_iBigVolTimeRange != other.m_iBigVolTimeRange ||
      m_iBigVolOverCount != other.m_iBigVolOverCount || m_iMerchRange != other.m_iMerchRange)
    return FALSE;
  // For the other scopes the lists are not looked at, so two records can count as equal although
  // their m_aMerchs differ.
  if (m_iMerchRange != KRangeCustom) return TRUE;
  if (m_aMerchs.GetSize() != other.m_aMerchs.GetSize()) return FALSE;
  for (int i = 0; i < m_aMerchs.GetSize(); ++i)
    if (m_aMerchs[i] != other.m_aMerchs[i]) return FALSE;
  return TRUE;
}

void ReadMarketRadarSettings(CEtcConfig& config, CViewData* hub, T_MarketRadarParameter& param, long& runFlag)
{
  CString value;
  const auto readInt = [&](const wchar_t* key, int& field) {
    if (ReadKey(config, key, value)) field = (int)WideToLong(value);
  };
  const auto readFloat = [&](const wchar_t* key, float& field) {
    float parsed = 0;
    if (ReadKey(config, key, value) && ScanFloat(value, parsed)) field = parsed;
  };
  readInt(L"Conditions", param.m_iConditions);
  readFloat(L"WhatIsBigVol", param.m_fWhatIsBigVol);
  readFloat(L"RiseOverValue", param.m_fRiseOverValue);
  readFloat(L"FallBelowValue", param.m_fFallBelowValue);
  readFloat(L"SingleTradeRiseFallValue", param.m_fSingleTradeRiseFallValue);
  readFloat(L"HugeAmountValue", param.m_fHugeAmountValue);
  readInt(L"BigVolTimeRange", param.m_iBigVolTimeRange);
  readInt(L"BigVolOverCount", param.m_iBigVolOverCount);
  readInt(L"VoiceType", param.m_iVoiceType);
  if (ReadKey(config, L"VoiceFilePath", value)) param.m_StrVoiceFilePath = value;
  if (ReadKey(config, L"ShowDlgListAlarm", value)) param.m_bShowDlgListAlarm = WideToLong(value) != 0;
  readInt(L"MerchRange", param.m_iMerchRange);
  // The field decides, not the presence of the key: a record that came in with the custom scope
  // gets its list from the file even when "MerchRange" is missing.
  if (param.m_iMerchRange == T_MarketRadarParameter::KRangeCustom) LoadMerchRange(param.m_aMerchs, hub);
  if (ReadKey(config, L"Start", value) && WideToLong(value) != 0) runFlag = 1;
}

void SaveMarketRadarSettings(CEtcConfig& config, const T_MarketRadarParameter& param, long runFlag)
{
  WriteInt(config, L"Conditions", param.m_iConditions);
  WriteFloat(config, L"WhatIsBigVol", param.m_fWhatIsBigVol);
  WriteFloat(config, L"RiseOverValue", param.m_fRiseOverValue);
  WriteFloat(config, L"FallBelowValue", param.m_fFallBelowValue);
  WriteFloat(config, L"SingleTradeRiseFallValue", param.m_fSingleTradeRiseFallValue);
  WriteFloat(config, L"HugeAmountValue", param.m_fHugeAmountValue);
  WriteInt(config, L"BigVolTimeRange", param.m_iBigVolTimeRange);
  WriteInt(config, L"BigVolOverCount", param.m_iBigVolOverCount);
  WriteInt(config, L"VoiceType", param.m_iVoiceType);
  WriteKey(config, L"VoiceFilePath", param.m_StrVoiceFilePath);
  WriteInt(config, L"ShowDlgListAlarm", param.m_bShowDlgListAlarm);
  WriteInt(config, L"MerchRange", param.m_iMerchRange);
  SaveMarketRadarStartFlag(config, runFlag);
  // With another scope the range file is left alone, so a custom list saved earlier is still there
  // when the user returns to that scope.
  if (param.m_iMerchRange == T_MarketRadarParameter::KRangeCustom) SaveMerchRange(param.m_aMerchs);
}

void SaveMarketRadarStartFlag(CEtcConfig& config, long runFlag) { WriteInt(config, L"Start", runFlag); }

void LoadMerchRange(CArray<CMerch*, CMerch*>& merchs, CViewData* hub)
{
  // Emptied before any check, so each early return below leaves an empty list and not the previous
  // one.
  merchs.RemoveAll();
  if (!hub) return;
  CString path;
  if (!FindConfigFile(path, KMerchRangeFile)) return;
  std::ifstream in(RadarFsPath(path), std::ios::binary);
  if (!in) return;
  unsigned char record[KRangeRecordSize];
  if (!in.read(reinterpret_cast<char*>(record), 4) || ReadInt32(record) != KRangeRecordSize) return;
  // A read that gets fewer than 36 bytes fails, which ends the loop at the end of the file or at a
  // partial record.
  while (in.read(reinterpret_cast<char*>(record), KRangeRecordSize))
  {
    const int marketId = ReadInt32(record);
    // The code ends at its first zero unit.
    size_t length = 0;
    while (length < (size_t)KRangeCodeUnits && (record[4 + 2 * length] | record[5 + 2 * length]) != 0) ++length;
    // The code starts after the four id bytes. For "600000" length is 6, so twelve bytes from
    // offset 4 are converted.
    const CString code(platform::Utf16LeToWide(std::string_view(reinterpret_cast<const char*>(record + 4), 2 * length)).c_str());
    CMerch* merch = nullptr;
    if (!code.IsEmpty() && hub->m_MerchManager.FindMerch(code, marketId, merch) && merch) merchs.Add(merch);
  }
}

bool SaveMerchRange(const CArray<CMerch*, CMerch*>& merchs)
{
  const CString path = GetConfigFilePath(KMerchRangeFile);
  if (path.IsEmpty()) return false;
  if (merchs.GetSize() == 0)
  {
    std::error_code ec;
    std::filesystem::remove(RadarFsPath(path), ec);
    // Removing a file that does not exist is no error, so saving an empty list twice returns true
    // both times.
    return !ec;
  }
  std::string bytes;
  PutInt32(bytes, KRangeRecordSize);
  for (int i = 0; i < merchs.GetSize(); ++i)
  {
    const CMerch* merch = merchs[i];
    if (!merch) continue;
    PutInt32(bytes, merch->m_iMarketId);
    // At most 15 units of the code; the 16th stays 0.
    std::string units = platform::WideToUtf16Le(merch->m_StrCode.Left(KRangeCodeUnits - 1).Str());
    // Cuts or zero-fills to 30 bytes, then the next line adds the final zero unit. "600000" gives
    // 12 bytes, then 30, then 32. The cut is made on bytes as well because one wide character can
    // turn into two UTF-16 units.
    units.resize(2 * (KRangeCodeUnits - 1));
    units.resize(2 * KRangeCodeUnits, '\0');
    bytes += units;
  }
  // The user's folder may not exist yet on a first save.
  const std::filesystem::path target = RadarFsPath(path);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  return platform::ReplaceFileContents(target, bytes);
}
