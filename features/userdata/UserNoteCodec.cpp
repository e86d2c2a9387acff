// The investment diary's records and file codecs: the note index and the note contents, encoded and decoded
// byte by byte (little-endian, UTF-16 as char16_t). No files, no state.

#include <algorithm>
#include <string_view>

#include "features/userdata/UserNoteMap.h"
#include "model/MarketTime.h"

namespace {

void PutNoteU32(std::string& out, uint32_t v)
{
  out += (char)(v & 0xFF);
  out += (char)((v >> 8) & 0xFF);
  out += (char)((v >> 16) & 0xFF);
  out += (char)((v >> 24) & 0xFF);
}

// Each byte is widened to uint32_t before its shift; as an int, a top byte of 0x80 or more would
// be shifted into the sign bit. The caller guarantees four readable bytes at p.
uint32_t GetNoteU32(const unsigned char* p)
{
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

void PutNoteUnits(std::string& out, const std::u16string& units)
{
  for (char16_t u : units) {
    out += (char)(u & 0xFF);
    out += (char)((u >> 8) & 0xFF);
  }
}

bool NoteIsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool NoteIsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

void ResetNoteInfo(T_UserNoteInfo& note, CGmtTime serverTime)
{
  note.m_MerchKey = CMerchKey(0, CString());
  note.m_StrTitle.Empty();
  note.m_StrContent.Empty();
  note.m_uiId = 0;
  note.m_iWeather = 0;
  note.m_Time = CGmtTime(UtcOfMarketTime(MarketTimeOr(serverTime)));
}

CString GetNoteWeatherText(int iWeather)
{
  static const wchar_t* const kWords[] = {L"晴", L"阴", L"雨", L"雪"};
  return CString(iWeather >= 0 && iWeather < 4 ? kWords[iWeather] : kWords[0]);
}

// ---- codecs -----------------------------------------------------------------------------------------------------

namespace usernote {

std::u16string ToUtf16(const CString& text)
{
  std::u16string out;
  for (wchar_t c : text.Str()) {
    const uint32_t cp = (uint32_t)c;
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      // One wchar_t holds a whole code point here. U+1F600 leaves 0xF600 after the subtraction and
      // becomes 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
      out += (char16_t)(0xD800 + ((cp - 0x10000) >> 10));
      out += (char16_t)(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      // Values above 0x10FFFF have no UTF-16 form and become U+FFFD. A surrogate value in the text
      // passes unchanged; FromUtf16 replaces it when it is unpaired.
      out += (char16_t)(cp <= 0xFFFF ? cp : 0xFFFD);
    }
  }
  return out;
}

CString FromUtf16(const std::u16string& units)
{
  std::wstring out;
  for (size_t i = 0; i < units.size(); i++) {
    const char16_t u = units[i];
    // The length test comes before units[i + 1] is read, so a high surrogate at the very end falls
    // to the next branch.
    if (NoteIsHighSurrogate(u) && i + 1 < units.size() && NoteIsLowSurrogate(units[i + 1])) {
      out += (wchar_t)(0x10000 + (((uint32_t)u - 0xD800) << 10) + ((uint32_t)units[i + 1] - 0xDC00));
      i++;
    } else if (NoteIsHighSurrogate(u) || NoteIsLowSurrogate(u)) {
      out += (wchar_t)0xFFFD;
    } else {
      out += (wchar_t)u;
    }
  }
  return CString(out);
}

std::u16string CutUtf16(const std::u16string& units, size_t n)
{
  if (units.size() <= n) return units;
  // units[n] exists because the size is above n here. With n = 63, a high surrogate at index 62
  // and its low half at 63, 62 units are kept; half a pair would read back as U+FFFD.
  if (n > 0 && NoteIsHighSurrogate(units[n - 1]) && NoteIsLowSurrogate(units[n])) n--;
  return units.substr(0, n);
}

std::string EncodeNoteIndex(const std::vector<T_UserNoteInfo>& notes)
{
  std::string out = "note";
  PutNoteU32(out, (uint32_t)notes.size());
  PutNoteU32(out, (uint32_t)KIndexRecordSize);
  for (const T_UserNoteInfo& note : notes) {
    PutNoteU32(out, note.m_uiId);
    PutNoteU32(out, (uint32_t)note.m_Time.GetTime());
    PutNoteU32(out, (uint32_t)note.m_iWeather);
    std::u16string title = CutUtf16(ToUtf16(note.m_StrTitle), KTitleTextUnits);
    // Cut to 63 and padded to 64 units, the field ends in a zero and the record has its fixed 4 +
    // 4 + 4 + 128 = 140 bytes, on which the next record's offset depends.
    title.resize(KTitleUnits, u'\0');
    PutNoteUnits(out, title);
  }
  return out;
}

E_IndexRead DecodeNoteIndex(const unsigned char* data, size_t size, const CMerchKey& key,
                            std::vector<T_UserNoteInfo>& out)
{
  out.clear();
  if (size < KIndexHeaderSize || std::string_view((const char*)data, 4) != "note") return E_IndexRead::Damaged;
  const uint32_t count = GetNoteU32(data + 4);
  const uint32_t recordSize = GetNoteU32(data + 8);
  if (recordSize < KIndexRecordSize) return E_IndexRead::Damaged;
  size_t at = KIndexHeaderSize;
  for (uint32_t i = 0; i < count; i++) {
    // at never exceeds size, so the subtraction cannot wrap, whatever record size the file claims.
    // With count 3, record size 140 and 292 bytes, the records at 12 and 152 are read; then 0
    // bytes are left and Short is returned with two notes in out.
    if (size - at < recordSize) return E_IndexRead::Short;
    const unsigned char* r = data + at;
    T_UserNoteInfo note;
    note.m_MerchKey = key;
    note.m_uiId = GetNoteU32(r);
    note.m_Time = CGmtTime::FromStoredU32(GetNoteU32(r + 4));
    note.m_iWeather = (int32_t)GetNoteU32(r + 8);
    std::u16string title;
    for (size_t k = 0; k < KTitleUnits; k++) {
      const char16_t u = (char16_t)(r[12 + 2 * k] | (r[13 + 2 * k] << 8));
      if (u == 0) break;
      title += u;
    }
    note.m_StrTitle = FromUtf16(title);
    out.push_back(note);
    // Steps by the file's own record size, so the extra bytes of longer records are skipped: at
    // 148, the second record starts at 160.
    at += recordSize;
  }
  return E_IndexRead::Read;
}

std::string EncodeNoteContent(const CString& content, size_t& fullUnits)
{
  const std::u16string units = ToUtf16(content);
  fullUnits = units.size();
  std::string out;
  PutNoteUnits(out, CutUtf16(units, KContentUnits));
  return out;
}

CString DecodeNoteContent(const unsigned char* data, size_t size)
{
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) units += (char16_t)(data[i] | (data[i + 1] << 8));
  // A read that ends inside a pair leaves a lone high surrogate: drop it.
  if (!units.empty() && NoteIsHighSurrogate(units.back())) units.pop_back();
  return FromUtf16(units);
}

size_t NoteContentReadBytes(uint64_t fileLength)
{
  const size_t n = (size_t)std::min<uint64_t>(fileLength, KContentReadBytes);
  // Rounds up to whole units and adds one: 5 bytes give 8, an empty file 2, and 16381 or more give
  // 16384. The result may exceed the file; ReadNoteFile shrinks its buffer to what was there.
  return ((n + 1) / 2 + 1) * 2;
}

}  // namespace usernote

