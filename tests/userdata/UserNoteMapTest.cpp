#include "features/userdata/UserNoteMap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/TempFolder.h"

namespace {

std::string NoteReadAll(const CString& path)
{
  std::ifstream in(std::filesystem::path(platform::WideToUtf8(path.Str())), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void NoteWriteAll(const CString& path, const std::string& bytes)
{
  const std::filesystem::path p(platform::WideToUtf8(path.Str()));
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

bool NoteExists(const CString& path) { return std::filesystem::exists(platform::WideToUtf8(path.Str())); }

void PutU32(std::string& out, uint32_t v)
{
  for (int i = 0; i < 4; i++) out += (char)((v >> (8 * i)) & 0xFF);
}

// An index of the given header and records (id i+1, time 1000+i, weather i%4, title "t<i>") each of size bytes.
std::string IndexBytes(const char* magic, uint32_t count, uint32_t recordSize, int records)
{
  std::string out(magic, 4);
  PutU32(out, count);
  PutU32(out, recordSize);
  for (int i = 0; i < records; i++) {
    std::string r;
    PutU32(r, (uint32_t)i + 1);
    PutU32(r, 1000u + (uint32_t)i);
    PutU32(r, (uint32_t)(i % 4));
    r += 't';
    r += '\0';
    r += (char)('0' + i);
    r += '\0';
    r.resize(recordSize, (char)0x5A);  // bytes beyond the first 140 are not read
    std::fill(r.begin() + 16, r.begin() + 140, '\0');
    out += r;
  }
  return out;
}

CString Units(size_t n, wchar_t c = L'字') { return CString(std::wstring(n, c)); }

class UserNoteMapTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      told.push_back(box.text);
      return IDOK;
    });
    notes.SetNoteRoot(CString(platform::Utf8ToWide((folder / "note/").string())));
  }
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }

  T_UserNoteInfo Note(const CGmtTime& time, const wchar_t* title, const wchar_t* content = L"text")
  {
    T_UserNoteInfo note;
    note.m_MerchKey = key;
    note.m_Time = time;
    note.m_StrTitle = title;
    note.m_StrContent = content;
    return note;
  }
  std::vector<std::wstring> Titles(const CMerchKey& k)
  {
    std::vector<T_UserNoteInfo> list;
    notes.LoadNotes(k, list);
    std::vector<std::wstring> out;
    for (const T_UserNoteInfo& n : list) out.push_back(n.m_StrTitle.Str());
    return out;
  }

  CTempFolder folder{"qlnx_notes"};
  CUserNoteMap notes;
  CMerchKey key{1, L"600000"};
  std::vector<CString> told;
};

TEST(UserNoteCodecTest, IndexHeadersAndRecords)
{
  const struct
  {
    const char* name;
    std::string bytes;
    usernote::E_IndexRead result;
    size_t notes;
  } cases[] = {
      {"wrong magic", IndexBytes("nota", 1, 140, 1), usernote::E_IndexRead::Damaged, 0},
      {"short header", IndexBytes("note", 1, 140, 0).substr(0, 10), usernote::E_IndexRead::Damaged, 0},
      {"record size 139", IndexBytes("note", 1, 139, 0) + std::string(139, '\0'), usernote::E_IndexRead::Damaged, 0},
      {"record size 140", IndexBytes("note", 2, 140, 2), usernote::E_IndexRead::Read, 2},
      {"record size 200", IndexBytes("note", 3, 200, 3), usernote::E_IndexRead::Read, 3},
      {"count larger than the file", IndexBytes("note", 1000000, 140, 2), usernote::E_IndexRead::Short, 2},
      {"short last record", IndexBytes("note", 3, 140, 3).substr(0, 12 + 2 * 140 + 139), usernote::E_IndexRead::Short,
       2},
      {"no records", IndexBytes("note", 0, 140, 0), usernote::E_IndexRead::Read, 0},
  };
  const CMerchKey key(1, L"600000");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<T_UserNoteInfo> out;
    EXPECT_EQ(usernote::DecodeNoteIndex((const unsigned char*)c.bytes.data(), c.bytes.size(), key, out), c.result);
    ASSERT_EQ(out.size(), c.notes);
    for (size_t i = 0; i < out.size(); i++) {
      EXPECT_EQ(out[i].m_uiId, i + 1);
      EXPECT_EQ(out[i].m_Time.GetTime(), 1000 + (int64_t)i);
      EXPECT_EQ(out[i].m_iWeather, (int)(i % 4));
      EXPECT_EQ(out[i].m_StrTitle, CString(std::wstring{L't', (wchar_t)(L'0' + i)}));
      EXPECT_TRUE(out[i].m_MerchKey == key);
      EXPECT_TRUE(out[i].m_StrContent.IsEmpty());
    }
  }

  // The writer: header, then 140-byte records, little-endian.
  T_UserNoteInfo n;
  n.m_uiId = 0x01020304;
  n.m_Time = CGmtTime((int64_t)0x0A0B0C0D);
  n.m_iWeather = 2;
  n.m_StrTitle = L"A\U0001F600";
  const std::string bytes = usernote::EncodeNoteIndex({n});
  ASSERT_EQ(bytes.size(), 12u + 140u);
  EXPECT_EQ(bytes.substr(0, 12), std::string("note\x01\0\0\0\x8c\0\0\0", 12));
  EXPECT_EQ(bytes.substr(12, 12), std::string("\x04\x03\x02\x01\x0d\x0c\x0b\x0a\x02\0\0\0", 12));
  EXPECT_EQ(bytes.substr(24, 8), std::string("A\0\x3d\xd8\x00\xde\0\0", 8));
  EXPECT_EQ(bytes.substr(32), std::string(120, '\0'));
}

TEST(UserNoteCodecTest, TitlesAreCutWithoutSplittingAPair)
{
  const struct
  {
    const char* name;
    CString title;
    CString stored;
  } cases[] = {
      {"63 units", Units(63), Units(63)},
      {"64 units", Units(64), Units(63)},
      {"70 units", Units(70), Units(63)},
      {"a pair across the cut", Units(62) + CString(L"\U00020000") + L"x", Units(62)},
      {"a pair before the cut", Units(61) + CString(L"\U00020000") + L"x", Units(61) + CString(L"\U00020000")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    T_UserNoteInfo n;
    n.m_StrTitle = c.title;
    const std::string bytes = usernote::EncodeNoteIndex({n});
    std::vector<T_UserNoteInfo> out;
    ASSERT_EQ(usernote::DecodeNoteIndex((const unsigned char*)bytes.data(), bytes.size(), CMerchKey(1, L"x"), out),
              usernote::E_IndexRead::Read);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].m_StrTitle, c.stored);
  }
}

TEST(UserNoteCodecTest, ContentsAndTheirReadLength)
{
  // An odd last byte is dropped; a pair cut by the read length is dropped whole.
  const std::string odd = std::string("a\0b\0c", 5);
  EXPECT_EQ(usernote::DecodeNoteContent((const unsigned char*)odd.data(), odd.size()), CString(L"ab"));
  const std::string cutPair = std::string("a\0\x3d\xd8", 4);
  EXPECT_EQ(usernote::DecodeNoteContent((const unsigned char*)cutPair.data(), cutPair.size()), CString(L"a"));
  const struct
  {
    uint64_t length;
    size_t bytes;
  } lengths[] = {{0, 2}, {1, 4}, {2, 4}, {3, 6}, {16382, 16384}, {20000, 16384}};
  for (const auto& l : lengths) EXPECT_EQ(usernote::NoteContentReadBytes(l.length), l.bytes) << l.length;

  size_t full = 0;
  EXPECT_EQ(usernote::EncodeNoteContent(Units(9000, L'a'), full).size(), 8191u * 2);
  EXPECT_EQ(full, 9000u);
  EXPECT_EQ(usernote::EncodeNoteContent(Units(8190, L'a') + CString(L"\U0001F600"), full).size(), 8190u * 2);
  EXPECT_EQ(usernote::EncodeNoteContent(CString(L"天\U0001F600"), full), std::string("\x29\x59\x3d\xd8\x00\xde", 6));
  EXPECT_EQ(GetNoteWeatherText(2), CString(L"雨"));
  EXPECT_EQ(GetNoteWeatherText(7), CString(L"晴"));
  EXPECT_EQ(GetNoteWeatherText(-1), CString(L"晴"));
}

TEST_F(UserNoteMapTest, ANoteOfANewMerchandiseAndTheNextRun)
{
  std::vector<T_UserNoteInfo> list;
  notes.LoadNotes(key, list);
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(notes.IsCached(key));  // no index: no entry, the next read tries again

  T_UserNoteInfo n = Note(CGmtTime(2026, 3, 2, 2, 0, 0), L"看多", L"突破前高");
  n.m_iWeather = 3;
  ASSERT_EQ(notes.AddNote(n), 1);
  CString folder;
  ASSERT_EQ(notes.GetNoteFolder(key, folder), 1);
  EXPECT_EQ(folder.Right(14), CString(L"/note/1/600000/").Right(14));
  EXPECT_EQ(notes.GetNoteIndexPath(key), folder + L"600000.nhd");
  CString id;
  id.Format(L"%u.nct", n.m_uiId);
  EXPECT_EQ(notes.GetNoteContentPath(n), folder + id);
  EXPECT_EQ(NoteReadAll(notes.GetNoteIndexPath(key)).size(), 12u + 140u);
  EXPECT_EQ(NoteReadAll(notes.GetNoteContentPath(n)), platform::WideToUtf16Le(L"突破前高"));

  notes.LoadNotes(key, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].m_StrContent, CString(L"突破前高"));  // from the cache

  notes.ClearCache();  // the next run
  notes.LoadNotes(key, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0].m_StrContent.IsEmpty());
  EXPECT_EQ(list[0].m_uiId, n.m_uiId);
  EXPECT_EQ(list[0].m_iWeather, 3);
  EXPECT_EQ(list[0].m_StrTitle, CString(L"看多"));
  EXPECT_EQ(list[0].m_Time, n.m_Time);
  EXPECT_EQ(notes.LoadNoteContent(list[0]), 1);
  EXPECT_EQ(list[0].m_StrContent, CString(L"突破前高"));

  // An empty text deletes the content file; the note stays listed.
  T_UserNoteInfo empty = list[0];
  empty.m_StrContent.Empty();
  EXPECT_EQ(notes.ModifyNote(empty), 1);
  EXPECT_FALSE(NoteExists(notes.GetNoteContentPath(empty)));
  EXPECT_EQ(Titles(key), std::vector<std::wstring>{L"看多"});
  EXPECT_EQ(notes.LoadNoteContent(empty), 0);

  // Refused: an empty code; a change of a note that is not listed.
  T_UserNoteInfo none = Note(CGmtTime(2026, 3, 2, 2, 0, 0), L"x");
  none.m_MerchKey = CMerchKey(1, CString());
  EXPECT_EQ(notes.AddNote(none), 0);
  T_UserNoteInfo stranger = Note(CGmtTime(2026, 3, 2, 2, 0, 0), L"x");
  stranger.m_uiId = 12345;
  EXPECT_EQ(notes.ModifyNote(stranger), 0);
  EXPECT_TRUE(told.empty());
}

TEST_F(UserNoteMapTest, TheOrderOfTimesAndChanges)
{
  const CGmtTime t9(2026, 3, 2, 1, 0, 0), t10(2026, 3, 2, 2, 0, 0), t11(2026, 3, 2, 3, 0, 0);
  std::vector<T_UserNoteInfo> added;
  for (auto [t, title] : {std::pair{t10, L"10"}, std::pair{t9, L"9"}, std::pair{t11, L"11"},
                          std::pair{t10, L"10 new"}}) {
    T_UserNoteInfo n = Note(t, title);
    ASSERT_EQ(notes.AddNote(n), 1);
    added.push_back(n);
  }
  EXPECT_EQ(Titles(key), (std::vector<std::wstring>{L"9", L"10 new", L"10", L"11"}));
  // The file holds the same order.
  notes.ClearCache();
  EXPECT_EQ(Titles(key), (std::vector<std::wstring>{L"9", L"10 new", L"10", L"11"}));

  // A text change keeps the place; a time change moves the note.
  T_UserNoteInfo nine = added[1];
  nine.m_StrContent = L"changed";
  EXPECT_EQ(notes.ModifyNote(nine), 1);
  EXPECT_EQ(Titles(key), (std::vector<std::wstring>{L"9", L"10 new", L"10", L"11"}));
  nine.m_Time = CGmtTime(2026, 3, 2, 4, 0, 0);
  EXPECT_EQ(notes.ModifyNote(nine), 1);
  EXPECT_EQ(Titles(key), (std::vector<std::wstring>{L"10 new", L"10", L"11", L"9"}));

  // Deleting notes; the last takes the folder and the cache entry.
  CString folder;
  notes.GetNoteFolder(key, folder);
  for (size_t i = 0; i < added.size(); i++) {
    notes.DeleteNote(added[i]);
    EXPECT_FALSE(NoteExists(notes.GetNoteContentPath(added[i])));
  }
  EXPECT_FALSE(NoteExists(folder));
  EXPECT_FALSE(notes.IsCached(key));
}

TEST_F(UserNoteMapTest, LongTextsAndWideIndexes)
{
  T_UserNoteInfo n = Note(CGmtTime(2026, 3, 2, 2, 0, 0), L"t", Units(9000, L'a'));
  ASSERT_EQ(notes.AddNote(n), 1);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], CString(L"投资日记内容过长：9000/8191, 被截断\r\n"));
  EXPECT_EQ(NoteReadAll(notes.GetNoteContentPath(n)).size(), 8191u * 2);

  // A content file of 20,000 bytes is read as 8,192 units.
  NoteWriteAll(notes.GetNoteContentPath(n), std::string(20000, 'b'));
  T_UserNoteInfo read = n;
  read.m_StrContent.Empty();
  EXPECT_EQ(notes.LoadNoteContent(read), 1);
  EXPECT_EQ(read.m_StrContent.GetLength(), 8192);

  // An index of 200-byte records is read, and rewritten with 140-byte records.
  const CMerchKey wide(1, L"600001");
  NoteWriteAll(notes.GetNoteIndexPath(wide), IndexBytes("note", 2, 200, 2));
  EXPECT_EQ(Titles(wide), (std::vector<std::wstring>{L"t0", L"t1"}));
  T_UserNoteInfo more = Note(CGmtTime(2026, 3, 2, 2, 0, 0), L"t2");
  more.m_MerchKey = wide;
  ASSERT_EQ(notes.AddNote(more), 1);
  const std::string index = NoteReadAll(notes.GetNoteIndexPath(wide));
  EXPECT_EQ(index.size(), 12u + 3 * 140u);
  EXPECT_EQ(index[8], (char)140);
}

TEST_F(UserNoteMapTest, CollidingIdsAreRaised)
{
  notes.SetIdClock([] { return 500u; });
  T_UserNoteInfo a = Note(CGmtTime(2026, 3, 2, 2, 0, 0), L"a", L"first");
  T_UserNoteInfo b = Note(CGmtTime(2026, 3, 2, 2, 0, 0), L"b", L"second");
  ASSERT_EQ(notes.AddNote(a), 1);
  ASSERT_EQ(notes.AddNote(b), 1);
  EXPECT_EQ(a.m_uiId, 500u);
  EXPECT_EQ(b.m_uiId, 501u);
  // A content file left in the folder (a note not in the index) takes its id too.
  NoteWriteAll(notes.GetNoteContentPath(T_UserNoteInfo{key, 502}), "x\0");
  T_UserNoteInfo c = Note(CGmtTime(2026, 3, 2, 2, 0, 0), L"c", L"third");
  ASSERT_EQ(notes.AddNote(c), 1);
  EXPECT_EQ(c.m_uiId, 503u);
  EXPECT_EQ(NoteReadAll(notes.GetNoteContentPath(a)), platform::WideToUtf16Le(L"first"));
  EXPECT_EQ(NoteReadAll(notes.GetNoteContentPath(b)), platform::WideToUtf16Le(L"second"));
}

TEST_F(UserNoteMapTest, CodesStayInsideTheNoteFolder)
{
  const std::filesystem::path root = folder / "note";
  const struct
  {
    CMerchKey key;
    const char* folderName;
  } cases[] = {
      {CMerchKey(1, L"../x"), "%2E.%2Fx"},
      {CMerchKey(1, L".."), "%2E."},
      {CMerchKey(1, L"a\\b"), "a%5Cb"},
      {CMerchKey(2002, L"00700"), "00700"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folderName);
    T_UserNoteInfo n = Note(CGmtTime(2026, 3, 2, 2, 0, 0), L"t");
    n.m_MerchKey = c.key;
    ASSERT_EQ(notes.AddNote(n), 1);
    const std::filesystem::path expected = root / std::to_string(c.key.m_iMarketId) / c.folderName;
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_TRUE(std::filesystem::exists(expected / (std::string(c.folderName) + ".nhd")));
    notes.DeleteNote(n);
    EXPECT_FALSE(std::filesystem::exists(expected));
    EXPECT_TRUE(std::filesystem::is_directory(root / std::to_string(c.key.m_iMarketId)));
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "note" / "x"));
  EXPECT_FALSE(std::filesystem::exists(folder / "x"));
}

TEST_F(UserNoteMapTest, DamagedIndexesAreKeptAside)
{
  const std::string damaged = IndexBytes("nota", 2, 140, 2);
  NoteWriteAll(notes.GetNoteIndexPath(key), damaged);
  std::vector<T_UserNoteInfo> list;
  notes.LoadNotes(key, list);
  EXPECT_TRUE(list.empty());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].Find(L"600000.nhd.broken-1"), -1);
  EXPECT_EQ(NoteReadAll(notes.GetNoteIndexPath(key) + L".broken-1"), damaged);
  T_UserNoteInfo n = Note(CGmtTime(2026, 3, 2, 2, 0, 0), L"new");
  ASSERT_EQ(notes.AddNote(n), 1);
  EXPECT_EQ(NoteReadAll(notes.GetNoteIndexPath(key) + L".broken-1"), damaged);  // still there

  // Codes compare exactly: another case is another merchandise.
  EXPECT_TRUE(Titles(CMerchKey(1, L"600000")) == std::vector<std::wstring>{L"new"});
  const CMerchKey upper(1, L"ab"), lower(1, L"AB");
  T_UserNoteInfo u = Note(CGmtTime(2026, 3, 2, 2, 0, 0), L"u");
  u.m_MerchKey = upper;
  ASSERT_EQ(notes.AddNote(u), 1);
  EXPECT_EQ(Titles(upper), std::vector<std::wstring>{L"u"});
  EXPECT_TRUE(Titles(lower).empty());
}

}  // namespace
