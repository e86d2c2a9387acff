#include "common/UtilTool.h"

#include <algorithm>
#include <cwchar>
#include <fstream>
#include <iterator>

#include "common/Language.h"
#include "model/GmtTime.h"
#include "model/MerchInfo.h"
#include "model/BrokerInfo.h"
#include "platform/core/CodePage.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Time.h"
#include "platform/gui/ListCtrl.h"

namespace {

// Multiplier and addend of the scrambled records' running key (16-bit arithmetic).
constexpr unsigned kScrambleMultiplier = 0x6D2B;
constexpr unsigned kScrambleAddend = 0x1F47;

WORD NextKey(BYTE scrambled, WORD key)
{
  return (WORD)((((unsigned)scrambled + key) * kScrambleMultiplier + kScrambleAddend) & 0xFFFF);
}

std::string ReadAll(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

CUtilTool* CUtilTool::Instance()
{
  static CUtilTool tool;
  return &tool;
}

CString CUtilTool::GetModuleDirectory()
{
  if (!m_moduleDirectory.IsEmpty())
    return m_moduleDirectory;
  return platform::GetExecutableFolder();
}

void CUtilTool::SetModuleDirectory(const CString& folder)
{
  m_moduleDirectory = folder;
}

void CUtilTool::SetListColumnText(CListCtrl* list, int column, CString text)
{
  CHeaderCtrl* header = list ? list->GetHeaderCtrl() : nullptr;
  if (!header || column < 0 || column >= header->GetItemCount())
    return;
  const int kTextChars = 260;
  wchar_t current[kTextChars] = {};
  LVCOLUMN info;
  info.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM;
  info.pszText = current;
  info.cchTextMax = kTextChars;
  if (!list->GetColumn(column, &info))
    return;
  CString title = text.Left(kTextChars - 1);
  info.pszText = const_cast<LPTSTR>(title.GetString());
  list->SetColumn(column, &info);
}

void CUtilTool::FormatTwoDigits(int value, LPWSTR buffer)
{
  CString text = value < 10 ? CString::Formatted(L"0%d", value) : CString::Formatted(L"%d", value % 100);
  std::wcsncpy(buffer, text.GetString(), 3);
  buffer[std::min(text.GetLength(), 3)] = 0;
}

CString& CUtilTool::FormatDateTime(const CTime& time, CString& out)
{
  wchar_t month[4], day[4], hour[4], minute[4], second[4];
  FormatTwoDigits(time.GetMonth(), month);
  FormatTwoDigits(time.GetDay(), day);
  FormatTwoDigits(time.GetHour(), hour);
  FormatTwoDigits(time.GetMinute(), minute);
  FormatTwoDigits(time.GetSecond(), second);
  out.Format(L"%d-%s-%s %s:%s:%s", time.GetYear(), month, day, hour, minute, second);
  return out;
}

int CUtilTool::ToInt(LPCWSTR text, int width)
{
  (void)width;
  if (!text)
    return 0;
  const wchar_t* p = text;
  while (*p == L' ' || (*p >= L'\t' && *p <= L'\r'))
    ++p;
  bool negative = false;
  if (*p == L'+' || *p == L'-')
    negative = *p++ == L'-';
  long long value = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    value = value * 10 + (*p - L'0');
    if (value > 2147483648LL)
      value = 2147483648LL;  // saturate instead of overflowing
  }
  if (negative)
    value = -value;
  if (value > 2147483647LL)
    value = 2147483647LL;
  return (int)value;
}

// The text is read back as the local time it names, without moving it 8 hours on: its caller reads back the times
// it saved with FormatDateTime, and each save and load would shift them 8 hours further (corrupted data).
void CUtilTool::ParseDateTime(CString text, CTime& out)
{
  if (text.IsEmpty())
    return;
  // Each field is cut off the front up to its separator; the rest is the second.
  auto cut = [&text](wchar_t separator) {
    int at = text.Find(separator);
    CString field = at < 0 ? text : text.Left(at);
    text = at < 0 ? CString() : text.Mid(at + 1);
    return field;
  };
  int year = ToInt(cut(L'-'), 0);
  int month = ToInt(cut(L'-'), 0);
  int day = ToInt(cut(L' '), 0);
  int hour = ToInt(cut(L':'), 0);
  int minute = ToInt(cut(L':'), 0);
  int second = ToInt(text, 0);
  out = CTime(year, month, day, hour, minute, second);
}

bool CUtilTool::ParseTimeText(const CString& text, CGmtTime& out)
{
  const std::wstring& s = text.Str();
  if (s.empty())
    return false;
  // The six fields and the separator that ends each of the first five.
  static const wchar_t kEnds[] = {L'-', L'-', L' ', L':', L':'};
  int fields[6] = {};
  size_t from = 0;
  for (int f = 0; f < 6; ++f)
  {
    const size_t end = f < 5 ? s.find(kEnds[f], from) : s.size();
    if (end == std::wstring::npos || end == from || end - from > 9)
      return false;
    int value = 0;
    for (size_t i = from; i < end; ++i)
    {
      if (s[i] < L'0' || s[i] > L'9')
        return false;
      value = value * 10 + (s[i] - L'0');
    }
    fields[f] = value;
    from = end + 1;
  }
  out = CGmtTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
  return true;
}

namespace {

CString FormatNewsFields(const CGmtTime& t, bool withYear)
{
  wchar_t buffer[32];
  if (withYear)
    std::swprintf(buffer, 32, L"%02d/%02d/%04d %02d:%02d", t.GetMonth(), t.GetDay(), t.GetYear(), t.GetHour(),
                  t.GetMinute());
  else
    std::swprintf(buffer, 32, L"%02d/%02d %02d:%02d", t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute());
  return CString(buffer);
}

}  // namespace

CString CUtilTool::NewsListTimeText(const CString& text)
{
  CGmtTime t;
  if (text.GetLength() != 19 || !ParseTimeText(text, t))
    return text;
  return FormatNewsFields(t, false);
}

CString CUtilTool::NewsArticleTimeText(const CString& text)
{
  CGmtTime t;
  if (!ParseTimeText(text, t))
    return text;
  return FormatNewsFields(t, true);
}

void CUtilTool::NewsDayRange(const CGmtTime& day, CString& start, CString& end)
{
  wchar_t buffer[32];
  std::swprintf(buffer, 32, L"%04d-%02d-%02d 00:00:00", day.GetYear(), day.GetMonth(), day.GetDay());
  start = buffer;
  std::swprintf(buffer, 32, L"%04d-%02d-%02d 23:59:59", day.GetYear(), day.GetMonth(), day.GetDay());
  end = buffer;
}

int CUtilTool::DetectTextEncoding(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  unsigned char head[3] = {0, 0, 0};
  in.read((char*)head, 3);
  std::streamsize n = in.gcount();
  if (n >= 2 && head[0] == 0xFF && head[1] == 0xFE)
    return ETEUtf16Le;
  if (n >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
    return ETEUtf8;
  return ETEAnsi;
}

CString CUtilTool::ReadTextFile(const std::string& path)
{
  int encoding = DetectTextEncoding(path);
  std::ifstream probe(path, std::ios::binary);
  if (!probe)
    return CString();
  std::string bytes = ReadAll(path);
  switch (encoding) {
    case ETEUtf16Le: return CString(platform::Utf16LeToWide(std::string_view(bytes).substr(2)));
    case ETEUtf8: return CString(platform::Utf8ToWide(std::string_view(bytes).substr(3)));
    default: return CString(platform::GbkToWide(bytes));
  }
}

BOOL CUtilTool::WriteTextFile(const std::string& path, CString text)
{
  return platform::ReplaceFileContents(path, platform::WideToGbk(text.Str())) ? TRUE : FALSE;
}

std::string CUtilTool::ScrambleText(std::string plain, WORD key)
{
  std::string letters;
  letters.reserve(plain.size() * 2);
  for (char ch : plain) {
    BYTE c = (BYTE)((BYTE)ch ^ (key >> 8));
    key = NextKey(c, key);
    letters += (char)('A' + c / 26);
    letters += (char)('A' + c % 26);
  }
  return letters;
}

std::string CUtilTool::UnscrambleText(std::string letters, WORD key)
{
  std::string plain;
  plain.reserve(letters.size() / 2);
  for (size_t i = 0; i + 1 < letters.size(); i += 2) {
    BYTE c = (BYTE)((letters[i] - 'A') * 26 + (letters[i + 1] - 'A'));
    plain += (char)(c ^ (key >> 8));
    key = NextKey(c, key);
  }
  return plain;
}

// Scrambled text record, at the file's position:
//   offset 0  4 bytes  n, signed little-endian: the number of letters
//   offset 4  n bytes  the scrambled GBK text, two capital letters per byte
BOOL CUtilTool::WriteScrambledText(CFile* file, CString text)
{
  if (!file)
    return FALSE;
  std::string letters = ScrambleText(platform::WideToGbk(text.Str()), kScrambleKey);
  uint32_t n = (uint32_t)letters.size();
  BYTE head[4] = {(BYTE)n, (BYTE)(n >> 8), (BYTE)(n >> 16), (BYTE)(n >> 24)};
  BOOL ok = file->Write(head, 4);
  if (ok && n)
    ok = file->Write(letters.data(), n);
  return ok;
}

BOOL CUtilTool::ReadScrambledText(CFile* file, CString& text)
{
  if (!file)
    return FALSE;
  BYTE head[4];
  if (file->Read(head, 4) != 4)
    return FALSE;
  int32_t n = (int32_t)((uint32_t)head[0] | ((uint32_t)head[1] << 8) | ((uint32_t)head[2] << 16) |
                        ((uint32_t)head[3] << 24));
  ULONGLONG left = file->GetLength() - file->GetPosition();
  if (n < 0 || (ULONGLONG)n > left)
    return FALSE;
  std::string letters((size_t)n, '\0');
  if (n && file->Read(letters.data(), (UINT)n) != (UINT)n)
    return FALSE;
  text = CString(platform::GbkToWide(UnscrambleText(letters, kScrambleKey)));
  return TRUE;
}

CString CUtilTool::GetMerchName(const CMerchInfo* pMerch, int /*iNameKind: every kind reads the same groups*/)
{
  if (!pMerch) return CString();
  const int language = CLanguage::Instance()->GetLanguageId();
  auto pick = [language](const CString& simplified, const CString& traditional, const CString& english) {
    if (language == CLanguage::LANGUAGE_TRADITIONAL_CHINESE) return traditional;
    if (language == CLanguage::LANGUAGE_ENGLISH) return english;
    return simplified;
  };
  CString name = pick(pMerch->m_StrText5, pMerch->m_StrText7, pMerch->m_StrText3);
  if (name.IsEmpty()) name = pick(pMerch->m_StrName, pMerch->m_StrText6, pMerch->m_StrEnName);
  if (name.IsEmpty()) name = pMerch->m_StrName;
  return name;
}

CString CUtilTool::GetBrokerName(const T_BrokerInfo& Broker)
{
  return GetBrokerName(Broker, CLanguage::Instance()->GetLanguageId());
}

CString CUtilTool::GetBrokerName(const T_BrokerInfo& Broker, int iLanguageId)
{
  CString name;
  if (iLanguageId == CLanguage::LANGUAGE_SIMPLIFIED_CHINESE)
    name = Broker.m_StrName;
  else if (iLanguageId == CLanguage::LANGUAGE_TRADITIONAL_CHINESE)
    name = Broker.m_StrTwName;
  else if (iLanguageId == CLanguage::LANGUAGE_ENGLISH)
    name = Broker.m_StrEnName;
  for (const CString* full : {&Broker.m_StrFullName, &Broker.m_StrTwFullName, &Broker.m_StrEnFullName})
    if (name.IsEmpty()) name = *full;
  return name;
}
