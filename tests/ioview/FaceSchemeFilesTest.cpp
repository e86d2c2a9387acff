// The face-scheme files: default_face.ini (read only) and ioviewface.xml (written and read back).
#include <gtest/gtest.h>

#include <filesystem>

#include "common/AppAccount.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "common/PathTable.h"
#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"
#include "platform/gui/Wnd.h"
#include "tests/app/AppTestFolder.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

// A data folder with account "abc", a 96-DPI screen and a store.
class FaceSchemeFilesTest : public ::testing::Test
{
protected:
  FaceSchemeFilesTest() : folder("qlnx_face_files")
  {
    // Fixes the resolution so that the heights expected below can be worked out by hand: points *
    // 96 / 72, so 18 points give -24. The source belongs to the class, not to one store, so it has
    // to be in place before a store's Init.
    CFaceScheme::SetLogPixelsYSource([] { return 96; });
    SetAccountNameSource([](CString& name) {
      name = L"abc";
      return true;
    });
  }
  ~FaceSchemeFilesTest() override
  {
    // Both sources are process-wide; without this a later test would still see account "abc" and
    // 96 DPI.
    SetAccountNameSource(nullptr);
    CFaceScheme::SetLogPixelsYSource(nullptr);
  }
  // The folder name must match the account answered by the constructor's source, or Init would
  // look elsewhere and find no file.
  static void WriteIni(const std::string& bytes) { CAppTestFolder::Write("config/abc/default_face.ini", bytes); }

  CAppTestFolder folder;
};

TEST_F(FaceSchemeFilesTest, IniPathStaysInsideConfig)
{
  CFaceScheme store;
  EXPECT_EQ(store.GetFaceIniPath(), CString(L"./config/abc/default_face.ini"));
  // An account name that tries to climb out of the folder. The checks ask only that no "/../" is
  // left and that the path still starts with "./config/"; what takes the place of the dots is left
  // open.
  SetAccountNameSource([](CString& name) {
    name = L"../../etc";
    return true;
  });
  const CString path = store.GetFaceIniPath();
  EXPECT_EQ(path.Find(L"/../"), -1);
  EXPECT_EQ(path.Left(9), CString(L"./config/"));
}

TEST_F(FaceSchemeFilesTest, IniKeysAndDefaults)
{
  struct Case
  {
    const char* name;
    std::string bytes;
    int spliter;    // colour 17, -1: the built-in default
    int bigHeight;  // LOGFONT height of font 2
  };
  // Writes each 16-bit unit as two bytes, low byte first, behind the mark FF FE: 'B' (0x0042)
  // becomes 42 00. The braced pair keeps the zero byte, which a C string would take as its end.
  const std::string utf16 = [] {
    const std::u16string text = u"[标准]\r\nESCSpliter=255\r\nBigFontHeight=24\r\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) bytes += std::string{(char)(c & 0xFF), (char)(c >> 8)};
    return bytes;
  }();
  // BigFontHeight=24 is in points and gives -(24 * 96 / 72) = -32, against -24 from the built-in
  // 18 points. ESCSpliter=255 is read as a decimal COLORREF, 0x0000FF.
  const Case cases[] = {
      {"no file", "", -1, -24},
      {"9999 means missing", "[标准]\nESCSpliter=9999\n", -1, -24},
      {"points to height, a name ignored", "[标准]\nBigFontHeight=24\nBigFontName=Courier\n", -1, -32},
      {"another section is not read", "[红黑]\nESCSpliter=255\nBigFontHeight=24\n", -1, -24},
      {"UTF-16LE with mark", utf16, 255, -32},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Each round starts without the file of the round before. Removing a missing file only returns
    // false, so the first round gets through as well.
    std::filesystem::remove("config/abc/default_face.ini");
    if (!c.bytes.empty()) WriteIni(c.bytes);
    CFaceScheme store;
    store.Init(nullptr);
    const COLORREF builtIn = (COLORREF)CFaceScheme::GetSysColorKey(ESCSpliter).Color;
    EXPECT_EQ(store.GetSysColor(ESCSpliter), c.spliter < 0 ? builtIn : (COLORREF)c.spliter);
    EXPECT_EQ(store.GetSysFont(ESFBig)->lfHeight, c.bigHeight);
    EXPECT_STREQ(store.GetSysFont(ESFBig)->lfFaceName, L"Arial");
    // Fonts that the file does not mention keep their defaults even when the big one changes: 12
    // points give -16, and 10 points give 13.3, rounded to -13.
    EXPECT_EQ(store.GetSysFont(ESFNormal)->lfHeight, -16);
    EXPECT_EQ(store.GetSysFont(ESFSmall)->lfHeight, -13);
    EXPECT_EQ(store.GetSysFont(ESFText)->lfWeight, 400);
  }
}

// Attribute text of a face line with a given attribute removed or replaced.
std::string Without(std::string text, const std::string& attribute)
{
  // The leading blank and the =" make the search hit a whole attribute name and not the tail of a
  // longer one. If it is absent the line comes back unchanged.
  const size_t at = text.find(" " + attribute + "=\"");
  if (at == std::string::npos) return text;
  // The inner find gives the opening quote, the outer one the closing quote. For <X a="1" b="2">
  // and attribute a the blank is at 2 and the quotes at 5 and 7, so six characters go and <X
  // b="2"> stays.
  const size_t end = text.find('"', text.find('"', at) + 1);
  return text.erase(at, end + 1 - at);
}

TEST_F(FaceSchemeFilesTest, WriteReadFixedPoint)
{
  CFaceScheme store;
  store.Init(nullptr);
  store.FaceEffectRange = EFERSameGroupIoView;
  T_IoViewTypeFaceObject face = store.GetIoViewTypeFaces()[0];
  face.Colors[ESCRise] = 0x123456;
  wcscpy(face.Fonts[ESFText].lfFaceName, L"宋体");
  face.Fonts[ESFText].lfWeight = 700;
  store.SetIoViewTypeFace(face);
  COLORREF colours[ESCCount];
  // Every slot gets a value of its own, so a colour lost or read into another slot changes the
  // second text.
  for (int i = 0; i < ESCCount; ++i) colours[i] = 0x010203 + i;
  T_SysFont fonts[ESFCount];
  for (auto& f : fonts) wcscpy(f.lfFaceName, L"A&B \"C\" <D>");
  store.SetCustomStyleColors(colours);
  store.SetCustomStyleFonts(fonts);

  CString text;
  store.SaveIoViewFace(text);
  EXPECT_EQ(text.Left(41), CString(L"<?xml version =\"1.0\" encoding=\"utf-8\" ?> "));
  EXPECT_NE(text.Find(L"<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"IoViewFace\" FaceEffectRange=\"2\" >\n"), -1);
  EXPECT_NE(text.Find(L"A&amp;B &quot;C&quot; &lt;D&gt;"), -1);
  EXPECT_EQ(text.Right(10), CString(L"</XMLDATA>"));
  ASSERT_TRUE(CFaceScheme::WriteIoViewFaceFile(L"face.xml", text));

  CFaceScheme again;
  again.Init(nullptr);
  ASSERT_TRUE(again.LoadIoViewFaceFrom(L"face.xml"));
  EXPECT_EQ(again.FaceEffectRange, EFERSameGroupIoView);
  CString back;
  again.SaveIoViewFace(back);
  // Comparing the whole text covers all faces, styles and fonts at once, including the escaped
  // font name, which has to be unescaped on reading and escaped again on writing.
  EXPECT_EQ(back, text);
  const T_IoViewTypeFaceObject& read = again.GetIoViewTypeFaces()[0];
  EXPECT_EQ(read.Colors[ESCRise], 0x123456u);
  EXPECT_STREQ(read.Fonts[ESFText].lfFaceName, L"宋体");
}

TEST_F(FaceSchemeFilesTest, ReaderStopAndSkipRules)
{
  CFaceScheme source;
  source.Init(nullptr);
  CString full;
  source.SaveIoViewFace(full);
  const std::string text = platform::WideToUtf8(full.GetString());
  // The lines: header, root, faces..., styles..., end.
  std::vector<std::string> lines;
  // The last line has no newline: next is then set to the text's size, and at = size + 1 ends the
  // loop.
  for (size_t at = 0, next; at < text.size(); at = next + 1)
  {
    next = text.find('\n', at);
    if (next == std::string::npos) next = text.size();
    lines.push_back(text.substr(at, next - at));
  }
  const std::string head = lines[0] + "\n<XMLDATA FaceEffectRange=\"1\">\n";
  const std::string kline = lines[2];  // the first view type's face (IoViewKLine)
  std::string style = lines[2 + source.GetIoViewTypeFaces().size()];
  // Reading matches styles by name. With a name that none of the four built-in styles has, this
  // one is appended, so the count goes from 4 to 5 exactly when the reader reaches it.
  style.replace(style.find("SDName=\"自定义\""), std::string("SDName=\"自定义\"").size(), "SDName=\"新风格\"");
  auto retyped = [&](const std::string& line) {
    std::string l = line;
    l.replace(l.find("IoViewKLine"), 11, "IoViewNoSuchView");
    return l;
  };
  struct Case
  {
    const char* name;
    std::string body;
    BOOL result;
    int range;        // effect range after reading
    size_t styles;    // number of styles after reading
  };
  // The intact style at the end of each body is the probe. Where reading stops at the face before
  // it, the result is FALSE and the count stays 4; where only the bad entry is skipped, the count
  // is 5. The range is taken from the root first, so it is 1 even when reading stops later. Range
  // 7 leaves the 0 from Init.
  const Case cases[] = {
      {"range 7 ignored", lines[0] + "\n<XMLDATA FaceEffectRange=\"7\">\n" + style + "</XMLDATA>", TRUE, 0, 5},
      {"unknown type skipped", head + retyped(kline) + "\n" + style + "</XMLDATA>", TRUE, 1, 5},
      {"missing colour stops", head + Without(kline, "ESCMiddleVolume") + "\n" + style + "</XMLDATA>", FALSE, 1, 4},
      {"font gap stops a face", head + Without(kline, "TextFontWeigth") + "\n" + style + "</XMLDATA>", FALSE, 1, 4},
      {"font gap skips a style", head + Without(style, "TextFontWeigth") + "\n" + style + "</XMLDATA>", TRUE, 1, 5},
      {"a style of another name appended", head + style + "</XMLDATA>", TRUE, 1, 5},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    CAppTestFolder::Write("case.xml", c.body);
    CFaceScheme store;
    store.Init(nullptr);
    EXPECT_EQ(store.LoadIoViewFaceFrom(L"case.xml"), c.result);
    EXPECT_EQ(store.FaceEffectRange, c.range);
    EXPECT_EQ(store.GetStyles().size(), c.styles);
    if (c.styles == 5)
    {
      EXPECT_EQ(store.GetStyles().back().Name, CString(L"新风格"));
      CString written;
      store.SaveIoViewFace(written);
      EXPECT_NE(written.Find(L"SDName=\"新风格\""), -1);  // written back on the next save
    }
  }
}

// The trader's own file at start-up, whole, cut short or read only in part: what is kept, what is read and
// what he is told. A shared file of the data folder with its own rise colour stands behind it.
TEST_F(FaceSchemeFilesTest, DamagedOwnFileIsKeptAndTheSharedOneRead)
{
  const std::string own = platform::NativePath((GetUserConfigPath(L"abc") + L"ioviewface.xml").GetString());
  const std::string shared = platform::NativePath((GetSysConfigPath() + L"ioviewface.xml").GetString());
  // Init may read files left by the previous case, but the rise colour is set after it, so the
  // text returned carries the colour asked for.
  auto faceWithRise = [](COLORREF rise) {
    CFaceScheme store;
    store.Init(nullptr);
    T_IoViewTypeFaceObject face = store.GetIoViewTypeFaces()[0];
    face.Colors[ESCRise] = rise;
    store.SetIoViewTypeFace(face);
    CString text;
    store.SaveIoViewFace(text);
    return platform::WideToUtf8(text.GetString());
  };
  const std::string ownText = faceWithRise(0x111111);
  const std::string line = ownText.substr(ownText.find("<IoviewFace"), ownText.find('\n', ownText.find("<IoviewFace")) -
                                                                           ownText.find("<IoviewFace"));
  struct Case
  {
    const char* name;
    std::string ownBytes;
    COLORREF rise;       // the first face's rise colour after the start; 0: not looked at
    bool movedAside;     // the own file renamed to ".broken-1" and a message shown
    bool copiedAside;    // the own file left in place with a copy ".broken-1" beside it, no message
  };
  // The halved text and the non-XML bytes cannot be parsed, so the shared file's 0x222222 shows.
  // The last body is well-formed XML with an incomplete face: the file stays where it is and only
  // a copy is made.
  const Case cases[] = {
      {"whole", ownText, 0x111111, false, false},
      {"cut in half", ownText.substr(0, ownText.size() / 2), 0x222222, true, false},
      {"not XML", "\x01\x02 broken", 0x222222, true, false},
      {"reading stops at a face without a colour",
       "<?xml version=\"1.0\"?>\n<XMLDATA>\n" + Without(line, "ESCMiddleVolume") + "\n</XMLDATA>", 0, false,
       true},
  };
  std::vector<CString> boxes;
  // The hook answers in place of a real box, which would wait for a click. It holds a reference to
  // boxes, so it has to be taken out before the vector goes.
  platform::SetMessageBoxHook([&boxes](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.clear();
    // A copy left by an earlier case would satisfy the existence check below without Init having
    // made one.
    std::filesystem::remove(own + ".broken-1");
    CAppTestFolder::Write(shared, faceWithRise(0x222222));
    CAppTestFolder::Write(own, c.ownBytes);
    CFaceScheme store;
    store.Init(nullptr);
    if (c.rise != 0) {
      EXPECT_EQ(store.GetIoViewTypeFaces()[0].Colors[ESCRise], c.rise);
    }
    EXPECT_EQ(std::filesystem::exists(own + ".broken-1"), c.movedAside || c.copiedAside);
    EXPECT_EQ(boxes.size(), c.movedAside ? 1u : 0u);
    if (c.movedAside) {
      EXPECT_FALSE(std::filesystem::exists(own));
      EXPECT_EQ(CAppTestFolder::Read(own + ".broken-1"), c.ownBytes);
      ASSERT_FALSE(boxes.empty());
      EXPECT_NE(boxes[0].Find(L"ioviewface.xml.broken-1"), -1) << boxes[0].Str();
    }
    if (c.copiedAside) {
      EXPECT_EQ(CAppTestFolder::Read(own), c.ownBytes);
      EXPECT_EQ(CAppTestFolder::Read(own + ".broken-1"), c.ownBytes);
    }
  }
  platform::SetMessageBoxHook(nullptr);
}

// A save at close that cannot write (as on a full disk): the earlier file stays whole and the store names the
// file, which the frame then tells the trader; the next save that works clears the name.
TEST_F(FaceSchemeFilesTest, ASaveThatCannotWriteKeepsTheEarlierFileAndNamesIt)
{
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, nullptr, L"main", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  CWinApp app;
  app.m_pMainWnd = &main;
  const CString path(GetIoViewFaceXmlPath());
  const std::string native = platform::NativePath(path.GetString());
  // Init meets this file first. It is well-formed though it holds no faces, and must be left in
  // place, or the comparison after the failed save would find nothing.
  CAppTestFolder::Write(native, "<XMLDATA earlier=\"1\"/>");
  std::filesystem::create_directories(native + ".tmp");  // the temporary file cannot be made
  CFaceScheme store;
  store.Init(nullptr);
  CString text;
  store.SaveIoViewFace(text);
  EXPECT_EQ(store.GetLastWriteFailure(), path);
  EXPECT_EQ(CAppTestFolder::Read(native), "<XMLDATA earlier=\"1\"/>");
  // The blocking folder is empty, so a plain remove takes it away and the next save can make its
  // temporary file under that name.
  std::filesystem::remove(native + ".tmp");
  store.SaveIoViewFace(text);
  EXPECT_TRUE(store.GetLastWriteFailure().IsEmpty());
  EXPECT_EQ(CAppTestFolder::Read(native), platform::WideToUtf8(text.GetString()));
  // The application must not keep pointing at a window that is about to be destroyed.
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
}

}  // namespace
