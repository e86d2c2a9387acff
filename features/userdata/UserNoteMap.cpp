/*
 * Stores diary notes on disk through a cache with one time-ordered list per merchandise. LoadNotes
 * fills the cache from the index; AddNote and ModifyNote change the cached list and then call
 * SaveNote, which writes the note's content file and the whole index from that list. Texts are
 * read separately by LoadNoteContent. AddNote does not read the index itself, so LoadNotes must
 * run first for a merchandise that already has one, or the index is rewritten with the new note
 * alone.
 */
#include "features/userdata/UserNoteMap.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/CommonUtil.h"
#include "common/DamagedFile.h"
#include "common/PathTable.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "platform/core/ReplaceFile.h"
#include "platform/gui/MessageBox.h"

namespace {

std::filesystem::path NotePathOf(const CString& s) { return std::filesystem::path(platform::WideToUtf8(s.Str())); }

// A file shorter than limit is no failure: bytes shrinks to what was read. False means only that
// the file did not open.
bool ReadNoteFile(const std::filesystem::path& path, std::string& bytes, size_t limit)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(limit, '\0');
  in.read(bytes.data(), (std::streamsize)limit);
  bytes.resize((size_t)in.gcount());
  return true;
}

// Whole through a sibling file renamed over the target.
bool WriteNoteFile(const std::filesystem::path& path, const std::string& bytes)
{
  return platform::ReplaceFileContents(path, bytes);
}

// True when child lies inside root (both made absolute and normal; no "..", no symbolic step out).
bool NoteFolderInside(const std::filesystem::path& root, const std::filesystem::path& child)
{
  std::error_code ec;
  // weakly_canonical resolves links and ".." in the part of the path that exists and accepts a
  // rest that does not, so a folder not yet created can be tested too.
  const std::filesystem::path r = std::filesystem::weakly_canonical(std::filesystem::absolute(root, ec), ec);
  if (ec) return false;
  const std::filesystem::path c = std::filesystem::weakly_canonical(std::filesystem::absolute(child, ec), ec);
  if (ec) return false;
  // Whole path components are compared, not text, so "/notes10/x" does not count as inside
  // "/notes1".
  auto ri = r.begin(), ci = c.begin();
  for (; ri != r.end(); ++ri, ++ci) {
    if (ri->empty()) continue;  // the final "/" of the root
    if (ci == c.end() || *ri != *ci) return false;
  }
  // Strictly below the root.
  for (; ci != c.end(); ++ci)
    if (!ci->empty()) return true;
  return false;
}

}  // namespace

// ---- CUserNoteMap ---------------------------------------------------------------------------------------------

CUserNoteMap& GetUserNoteMap()
{
  static CUserNoteMap s_notes;
  return s_notes;
}

CString CUserNoteMap::NoteRoot() const
{
  CString root = m_StrRoot.IsEmpty() ? GetUserNotePath() : m_StrRoot;
  root.Replace(L"\\", L"/");
  if (!root.IsEmpty() && root[root.GetLength() - 1] != L'/') root += L"/";
  return root;
}

int CUserNoteMap::GetNoteFolder(const CMerchKey& key, CString& folder) const
{
  folder.Empty();
  if (key.m_StrCode.IsEmpty()) return 0;
  CString path;
  path.Format(L"%s%d/%s/", NoteRoot().GetString(), key.m_iMarketId, MakeUserFolderName(key.m_StrCode).GetString());
  // Ties a relative root to the current folder: "./notes/1/600000/" under "/app" becomes
  // "/app/notes/1/600000/". When the current folder cannot be read, the path stays relative.
  if (path.Left(2) == L"./") {
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (!ec) path = CString(platform::Utf8ToWide(cwd.string())) + L"/" + path.Mid(2);
  }
  path.Replace(L"\\", L"/");
  if (path[path.GetLength() - 1] != L'/') path += L"/";
  folder = path;
  return 1;
}

CString CUserNoteMap::GetNoteIndexPath(const CMerchKey& key) const
{
  CString folder;
  if (!GetNoteFolder(key, folder)) return CString();
  return folder.Left(folder.GetLength() - 1) + L"/" + MakeUserFolderName(key.m_StrCode) + L".nhd";
}

CString CUserNoteMap::GetNoteContentPath(const T_UserNoteInfo& note) const
{
  CString folder;
  if (!GetNoteFolder(note.m_MerchKey, folder)) return CString();
  CString name;
  name.Format(L"/%u%s", (unsigned)note.m_uiId, L".nct");
  return folder.Left(folder.GetLength() - 1) + name;
}

void CUserNoteMap::LoadNotes(const CMerchKey& key, std::vector<T_UserNoteInfo>& out)
{
  out.clear();
  auto it = m_mapNotes.find(key);
  if (it != m_mapNotes.end()) {
    out = it->second;
    return;
  }
  const CString path = GetNoteIndexPath(key);
  if (path.IsEmpty()) return;
  std::ifstream in(NotePathOf(path), std::ios::binary);
  if (!in) return;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Closed before a damaged index is put aside below, since some systems refuse to rename an open
  // file.
  in.close();
  const usernote::E_IndexRead read =
      usernote::DecodeNoteIndex((const unsigned char*)bytes.data(), bytes.size(), key, out);
  if (read == usernote::E_IndexRead::Damaged) {
    // The next added note would write an index of its own alone, and the notes listed in this one would be lost.
    KeepDamagedFileAside(NotePathOf(path), nullptr, m_bTellDamaged);
    out.clear();
    return;
  }
  m_mapNotes[key] = out;
}

int CUserNoteMap::LoadNoteContent(T_UserNoteInfo& note)
{
  if (!note.m_StrContent.IsEmpty()) return 1;
  const CString path = GetNoteContentPath(note);
  if (path.IsEmpty()) return 0;
  std::error_code ec;
  const uint64_t length = std::filesystem::file_size(NotePathOf(path), ec);
  if (ec) return 0;
  std::string bytes;
  if (!ReadNoteFile(NotePathOf(path), bytes, usernote::NoteContentReadBytes(length))) return 0;
  note.m_StrContent = usernote::DecodeNoteContent((const unsigned char*)bytes.data(), bytes.size());
  // 0 also covers a note saved with an empty text, for which SaveNote keeps no content file; the
  // caller cannot tell it from a failed read.
  return note.m_StrContent.IsEmpty() ? 0 : 1;
}

// Relies on the list being in ascending time. Into times 10, 20, 20, 30 a note of time 20 goes at
// index 1: the scan from the end stops at the 10.
void CUserNoteMap::InsertByTime(std::vector<T_UserNoteInfo>& list, const T_UserNoteInfo& note)
{
  // After the last note of an earlier time: a new note goes before the notes of its own time.
  size_t at = list.size();
  while (at > 0 && !(list[at - 1].m_Time < note.m_Time)) at--;
  list.insert(list.begin() + (ptrdiff_t)at, note);
}

bool CUserNoteMap::IdIsTaken(const std::vector<T_UserNoteInfo>& list, const T_UserNoteInfo& note) const
{
  for (const T_UserNoteInfo& n : list)
    if (n.m_uiId == note.m_uiId) return true;
  // The disk is asked too, because a content file may belong to a note the cached list does not
  // hold, and sharing its id would overwrite that text.
  const CString path = GetNoteContentPath(note);
  std::error_code ec;
  return !path.IsEmpty() && std::filesystem::exists(NotePathOf(path), ec);
}

int CUserNoteMap::AddNote(T_UserNoteInfo& note)
{
  if (note.m_MerchKey.m_StrCode.IsEmpty()) return 0;
  // The sum wraps in 32 bits: 1700000000 seconds shifted by four gives 1430196224. Ids therefore
  // do not follow time; they only have to be unique within the merchandise, which the loop below
  // checks.
  note.m_uiId = m_idClock ? m_idClock()
                          : ((uint32_t)CGmtTime::GetCurrentTime().GetTime() << 4) + (uint32_t)GetTickCount();
  std::vector<T_UserNoteInfo>& list = m_mapNotes[note.m_MerchKey];
  // Two notes within the clock's resolution would share an id and one content file, the second text written over
  // the first (lost data).
  for (uint32_t tries = 0; tries < 100000 && IdIsTaken(list, note); tries++) note.m_uiId++;
  // Listed before saving, because SaveNote writes the index from the cached list. When writing
  // fails, 0 is returned but the note stays listed.
  InsertByTime(list, note);
  return SaveNote(note);
}

// The note must carry its text: one taken from LoadNotes without LoadNoteContent may have an empty
// m_StrContent, and SaveNote then deletes the content file.
int CUserNoteMap::ModifyNote(const T_UserNoteInfo& note)
{
  auto it = m_mapNotes.find(note.m_MerchKey);
  if (it == m_mapNotes.end()) return 0;
  std::vector<T_UserNoteInfo>& list = it->second;
  size_t i = list.size();
  while (i > 0 && list[i - 1].m_uiId != note.m_uiId) i--;
  if (i == 0) return 0;
  // A note of unchanged time is overwritten in place; InsertByTime would move it ahead of the
  // other notes of that time.
  if (list[i - 1].m_Time == note.m_Time) {
    list[i - 1] = note;
  } else {
    list.erase(list.begin() + (ptrdiff_t)(i - 1));
    InsertByTime(list, note);
  }
  return SaveNote(note);
}

void CUserNoteMap::DeleteNote(const T_UserNoteInfo& note)
{
  const CString path = GetNoteContentPath(note);
  std::error_code ec;
  if (!path.IsEmpty()) std::filesystem::remove(NotePathOf(path), ec);
  auto it = m_mapNotes.find(note.m_MerchKey);
  if (it == m_mapNotes.end()) return;
  std::vector<T_UserNoteInfo>& list = it->second;
  size_t i = list.size();
  while (i > 0 && list[i - 1].m_uiId != note.m_uiId) i--;
  if (i == 0) return;
  list.erase(list.begin() + (ptrdiff_t)(i - 1));
  // WriteNoteIndex refuses an empty list, so removing the last note has to delete the index along
  // with its folder.
  if (!list.empty())
    WriteNoteIndex(list);
  else
    DeleteMerchNotes(note.m_MerchKey);
}

int CUserNoteMap::DeleteMerchNotes(const CMerchKey& key)
{
  CString folder;
  GetNoteFolder(key, folder);
  auto it = m_mapNotes.find(key);
  const int count = it == m_mapNotes.end() ? 0 : (int)it->second.size();
  if (folder.IsEmpty()) return count;
  const std::filesystem::path path = NotePathOf(folder);
  // Only a folder inside the note folder is ever deleted (a code such as "../x" would reach out of it: input
  // handled unsafely).
  if (!NoteFolderInside(NotePathOf(NoteRoot()), path)) return 0;
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
  // Success is judged by the folder being gone, so one that never existed counts as deleted and
  // its cache entry goes as well.
  if (std::filesystem::exists(path, ec)) return 0;  // the notes stay listed while their files stay
  if (it != m_mapNotes.end()) m_mapNotes.erase(it);
  return count;
}

int CUserNoteMap::SaveNote(const T_UserNoteInfo& note)
{
  const CString path = GetNoteContentPath(note);
  if (path.IsEmpty()) return 0;
  CString folder;
  GetNoteFolder(note.m_MerchKey, folder);
  CreateDirectoryPath(folder.GetString());
  bool written = true;
  std::error_code ec;
  if (note.m_StrContent.IsEmpty()) {
    std::filesystem::remove(NotePathOf(path), ec);
  } else {
    size_t full = 0;
    const std::string bytes = usernote::EncodeNoteContent(note.m_StrContent, full);
    written = WriteNoteFile(NotePathOf(path), bytes);
    // Tested after the write: for a text of 9000 units, 8191 are already in the file when the box
    // appears, while the cached note keeps the full text until the cache is emptied.
    if (full > usernote::KContentUnits) {
      CString text;
      text.Format(L"投资日记内容过长：%d/%d, 被截断\r\n", (int)full, (int)usernote::KContentUnits);
      ::MessageBox(nullptr, text, nullptr, MB_OK);
    }
  }
  auto it = m_mapNotes.find(note.m_MerchKey);
  if (it == m_mapNotes.end()) return 0;
  // WriteNoteIndex stands first in the condition so that the index is written even when the
  // content file failed; the result is still 0 then.
  return WriteNoteIndex(it->second) && written ? 1 : 0;
}

// The first note's key names the file, so the list must hold notes of one merchandise, and an
// empty list has no file to go to.
int CUserNoteMap::WriteNoteIndex(const std::vector<T_UserNoteInfo>& notes)
{
  if (notes.empty()) return 0;
  const CString path = GetNoteIndexPath(notes.front().m_MerchKey);
  if (path.IsEmpty()) return 0;
  CString folder;
  GetNoteFolder(notes.front().m_MerchKey, folder);
  CreateDirectoryPath(folder.GetString());
  return WriteNoteFile(NotePathOf(path), usernote::EncodeNoteIndex(notes)) ? 1 : 0;
}
