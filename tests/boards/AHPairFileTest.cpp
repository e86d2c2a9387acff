// The A/H pair file: the server's answer written over it only when it is a sound document, the views told
// every time; the pairs read back in file order.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/AHConfigFile.h"
#include "ioview/boards/AHPairFile.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempFolder.h"

namespace {

// Binary mode keeps line ends as they are, so the comparisons are byte for byte. A file that can't
// be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& p)
{
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const char kGoodPairs[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AH><s am=\"0\" a=\"601398\" hm=\"2002\" h=\"01398\"/></AH>";

TEST(AHConfigAnswerTest, OnlySoundTextsReplaceTheFileAndTheViewsAreToldEachTime)
{
  CTempFolder folder("ahcfg");
  const std::string path = (folder / "AHcfg.xml").string();
  {
    // The stream is a temporary, closed at the end of this statement, so the old content is on
    // disk before the first case runs.
    std::ofstream(path, std::ios::binary) << "<old/>";
  }
  // The tags add 4 and 5 bytes around the filler, so this otherwise well-formed text is nine bytes
  // over the cap.
  std::string nested = "<AH>";
  nested += std::string(KAHConfigMaxBytes, ' ');
  nested += "</AH>";
  // The part before the NUL is a sound document by itself; a check that stopped at the NUL would
  // accept it and the file would change.
  std::string withNul = "<AH/>";
  withNul.push_back('\0');
  withNul += "garbage";
  const struct
  {
    const char* name;
    std::string text;
    // Stands for both the return value and the callback: a refused text still counts as told, and
    // only the empty answer does not.
    bool told;
    const char* fileAfter;  // null: the text itself
  } cases[] = {
      {"empty: nothing, nobody told", "", false, "<old/>"},
      {"not well-formed", "<AH><s a=\"1\"></AH>", true, "<old/>"},
      {"no root element", "<?xml version=\"1.0\"?>\n", true, "<old/>"},
      {"over the cap", nested, true, "<old/>"},
      {"a NUL inside", withNul, true, "<old/>"},
      {"sound", kGoodPairs, true, nullptr},
  };
  // The cases share one file and run in order. The sound text has to stay last, because every case
  // before it expects the old content to be still there.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int told = 0;
    EXPECT_EQ(HandleAHConfigAnswer(c.text, path, [&] { ++told; }), c.told);
    EXPECT_EQ(told, c.told ? 1 : 0);
    EXPECT_EQ(ReadAll(path), c.fileAfter ? std::string(c.fileAfter) : c.text);
  }
  // A sound text just at the cap is written.
  std::string atCap = "<AH>";
  // Nine is the length of the two tags, 4 + 5, which brings the total to exactly the cap.
  atCap += std::string(KAHConfigMaxBytes - 9, ' ');
  atCap += "</AH>";
  ASSERT_EQ(atCap.size(), KAHConfigMaxBytes);
  EXPECT_TRUE(WriteAHConfigText(atCap, path));
  EXPECT_EQ(ReadAll(path).size(), KAHConfigMaxBytes);
  // A folder that does not exist: refused, nothing made.
  EXPECT_FALSE(WriteAHConfigText(kGoodPairs, (folder / "none" / "AHcfg.xml").string()));
  EXPECT_FALSE(std::filesystem::exists(folder / "none"));
}

TEST(AHPairFileTest, PairsInFileOrder)
{
  const struct
  {
    const char* name;
    const char* text;
    // A pair without H attributes gives market 0 and an empty code, hence "0:600000/0:". A text
    // that breaks off after a complete s gives no pairs at all, not the ones read so far.
    std::vector<std::wstring> expected;  // "am:a/hm:h" per pair
  } cases[] = {
      {"two pairs, any root name",
       "<x><s am=\"0\" a=\"601398\" hm=\"2002\" h=\"01398\"/><s am=\"1000\" a=\"000002\" hm=\"2002\" h=\"02202\"/></x>",
       {L"0:601398/2002:01398", L"1000:000002/2002:02202"}},
      {"an A share alone", "<AH><s am=\"0\" a=\"600000\"/></AH>", {L"0:600000/0:"}},
      {"one H share in two pairs", "<AH><s am=\"0\" a=\"1\" hm=\"2002\" h=\"H\"/><s am=\"0\" a=\"2\" hm=\"2002\" h=\"H\"/></AH>",
       {L"0:1/2002:H", L"0:2/2002:H"}},
      {"other elements and anything inside s ignored",
       "<AH><t am=\"0\" a=\"9\"/><s am=\"0\" a=\"1\"><s am=\"0\" a=\"2\"/></s></AH>", {L"0:1/0:"}},
      {"no s children", "<AH></AH>", {}},
      {"no root", "<?xml version=\"1.0\"?>", {}},
      {"not well-formed", "<AH><s am=\"0\" a=\"1\"/>", {}},
      {"a code beyond ASCII comes as UTF-8", "<AH><s am=\"0\" a=\"\xE6\xB8\xAF\"/></AH>", {L"0:\u6E2F/0:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::wstring> got;
    for (const T_AHPair& p : ParseAHPairText(c.text))
      got.push_back(std::to_wstring(p.iAMarketId) + L":" + p.StrACode.GetString() + L"/" +
                    std::to_wstring(p.iHMarketId) + L":" + p.StrHCode.GetString());
    EXPECT_EQ(got, c.expected);
  }
  CTempFolder folder("ahpairs");
  // A missing file gives an empty list, the same result as a file without pairs.
  EXPECT_TRUE(ReadAHPairFile((folder / "missing.xml").string()).empty());
  const std::string path = (folder / "AHcfg.xml").string();
  // Written by the function that stores the server's answer, so writer and reader are checked
  // against each other.
  ASSERT_TRUE(WriteAHConfigText(kGoodPairs, path));
  const auto pairs = ReadAHPairFile(path);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0].StrHCode, CString(L"01398"));
}

}  // namespace
