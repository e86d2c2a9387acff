#pragma once
// The investment diary: dated notes of the logged-in user on a merchandise, each with a time, a weather word, a
// title and a free text. One folder per merchandise under the user's note folder holds an index of the notes
// and one content file per note:
//
//   <note folder><market id>/<code>/<code>.nhd    the index (layout below)
//   <note folder><market id>/<code>/<id>.nct      a note's text, raw UTF-16LE code units, no BOM, no terminator
//
// The code is a text from the server: it enters file and folder names through MakeUserFolderName's escape
// ("/", "\", "%", control characters and a leading "." as "%XX"), so codes of letters and digits keep their
// names and no code leads out of the note folder.
//
// Index (little-endian, written byte by byte):
//
//   offset size  content
//   0      4     "note"
//   4      4     count of records (unsigned)
//   8      4     size of one record: 140 when written; a reader takes any size >= 140 and uses the first 140
//   12     n*sz  records in list order (ascending time)
//
// Record (140 bytes): id u32 | time u32 (seconds since 1970 UTC) | weather i32 | title: 64 UTF-16 units, at most
// 63 of text, the rest zero.
//
// CUserNoteMap caches the lists it read or changed, per merchandise; every change writes the affected files at
// once. UI thread only, no lock.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/GmtTime.h"
#include "model/MerchKey.h"
#include "platform/core/String.h"

struct T_UserNoteInfo
{
  CMerchKey m_MerchKey;
  uint32_t m_uiId = 0;   // set by AddNote; names the content file
  CGmtTime m_Time;       // UTC (shown on the market's clock); orders the list
  CString m_StrTitle;    // at most 63 UTF-16 units are stored
  int m_iWeather = 0;    // 0 晴, 1 阴, 2 雨, 3 雪
  CString m_StrContent;  // empty in notes read from the index until LoadNoteContent
};

// Market 0, empty code, title and content, id 0, weather 0, the current time: the server time (the market's
// clock) given as UTC, or the machine's clock while there is none.
void ResetNoteInfo(T_UserNoteInfo& note, CGmtTime serverTime = CGmtTime());
// "晴", "阴", "雨", "雪" for 0..3; "晴" for any other number.
CString GetNoteWeatherText(int iWeather);

// ---- the file codecs (one encode and one decode each) ----
namespace usernote {

constexpr size_t KIndexHeaderSize = 12;
constexpr size_t KIndexRecordSize = 140;
constexpr size_t KTitleUnits = 64;           // units of the title field
constexpr size_t KTitleTextUnits = 63;       // at most this many of them text
constexpr size_t KContentUnits = 8191;       // units written at most
constexpr size_t KContentReadBytes = 16382;  // the file length counted when reading

// UTF-16 of a text (characters beyond the basic plane as surrogate pairs) and back (a lone surrogate becomes
// U+FFFD).
std::u16string ToUtf16(const CString& text);
CString FromUtf16(const std::u16string& units);
// The first n units, one fewer when the cut would split a surrogate pair.
std::u16string CutUtf16(const std::u16string& units, size_t n);

// The index bytes of a list (titles cut to 63 units).
std::string EncodeNoteIndex(const std::vector<T_UserNoteInfo>& notes);
// Outcome of reading an index.
enum class E_IndexRead
{
  Damaged,  // wrong magic, short header or a record size below 140: no notes
  Read,     // every counted record read
  Short,    // the data ended before the count: the whole records before the end
};
// Notes of the bytes, for the key; contents empty. Never reads past the bytes whatever the count says.
E_IndexRead DecodeNoteIndex(const unsigned char* data, size_t size, const CMerchKey& key,
                            std::vector<T_UserNoteInfo>& out);

// The bytes of a content, at most 8191 units (no pair split); fullUnits receives the text's length in units.
std::string EncodeNoteContent(const CString& content, size_t& fullUnits);
// A content of the bytes read from a file: whole units only (an odd last byte dropped).
CString DecodeNoteContent(const unsigned char* data, size_t size);
// How many bytes of a file of this length are read: (floor((min(n, 16382) + 1) / 2) + 1) * 2.
size_t NoteContentReadBytes(uint64_t fileLength);

}  // namespace usernote

struct CMerchKeyHash
{
  size_t operator()(const CMerchKey& key) const noexcept
  {
    return std::hash<std::wstring>()(key.m_StrCode.Str()) * 31u + std::hash<int>()(key.m_iMarketId);
  }
};

class CUserNoteMap
{
public:
  CUserNoteMap() = default;
  CUserNoteMap(const CUserNoteMap&) = delete;
  CUserNoteMap& operator=(const CUserNoteMap&) = delete;

  // Fills out with the merchandise's notes (without contents): from the cache, else from the index, which is
  // then cached (also when empty). A missing index gives nothing and no cache entry; a damaged one is kept
  // aside and reported first, so a later write cannot drop the notes it held.
  void LoadNotes(const CMerchKey& key, std::vector<T_UserNoteInfo>& out);
  // Reads the note's text when it has none; 1 when it has one afterwards.
  int LoadNoteContent(T_UserNoteInfo& note);
  // Gives the note a free id, inserts it into the cached list (before notes of the same time) and writes it.
  int AddNote(T_UserNoteInfo& note);
  // Replaces the cached note of the same id (moved when its time changed) and writes it; 0 when not cached.
  int ModifyNote(const T_UserNoteInfo& note);
  // Deletes the content file, and the cached note of the same id; the last note takes the folder with it.
  void DeleteNote(const T_UserNoteInfo& note);
  // Deletes the merchandise's folder (refused outside the note folder); the cache entry goes only when the
  // folder is gone. The number of notes the cache held.
  int DeleteMerchNotes(const CMerchKey& key);
  // Writes the note's content file (deleted for an empty text) and the index of its merchandise.
  int SaveNote(const T_UserNoteInfo& note);
  int WriteNoteIndex(const std::vector<T_UserNoteInfo>& notes);

  // Absolute paths with "/" separators; empty (and 0) for an empty code.
  int GetNoteFolder(const CMerchKey& key, CString& folder) const;
  CString GetNoteIndexPath(const CMerchKey& key) const;
  CString GetNoteContentPath(const T_UserNoteInfo& note) const;

  // The note folder to use instead of the logged-in user's (tests); empty: the user's.
  void SetNoteRoot(const CString& StrRoot) { m_StrRoot = StrRoot; }
  // Show message boxes (the cut text, a damaged index); tests turn the damaged-file box off.
  void SetTellDamaged(bool bTell) { m_bTellDamaged = bTell; }
  // The clock a new note's id is taken from (tests give colliding ids); null: the time shifted by four bits
  // plus the milliseconds since start-up.
  void SetIdClock(std::function<uint32_t()> clock) { m_idClock = std::move(clock); }
  // Empties the cache (tests).
  void ClearCache() { m_mapNotes.clear(); }
  bool IsCached(const CMerchKey& key) const { return m_mapNotes.count(key) != 0; }

private:
  CString NoteRoot() const;
  static void InsertByTime(std::vector<T_UserNoteInfo>& list, const T_UserNoteInfo& note);
  bool IdIsTaken(const std::vector<T_UserNoteInfo>& list, const T_UserNoteInfo& note) const;

  std::unordered_map<CMerchKey, std::vector<T_UserNoteInfo>, CMerchKeyHash> m_mapNotes;
  CString m_StrRoot;
  bool m_bTellDamaged = true;
  std::function<uint32_t()> m_idClock;
};

// The program's diary store, made at the first call.
CUserNoteMap& GetUserNoteMap();
