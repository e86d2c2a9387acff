/*
 * Checks, on real files in a temporary folder, that scrambling and unscrambling undo each other
 * and that a failed write loses nothing. The tests write a file, call the scrambling functions on
 * it and then compare the raw bytes on disk, not just the return values. That is how they tell a
 * plain file from a scrambled one, since the readers accept both. The file names are relative, so
 * the tests rely on the fixture's folder.
 */
#include "common/FileScramble.h"

#include <gtest/gtest.h>

#include "PrintCString.h"
#include "TempWorkDir.h"

namespace {

class FileScrambleTest : public ::testing::Test
{
protected:
  TempWorkDir m_dir;
};

TEST_F(FileScrambleTest, RoundTripsAndIsIdempotent)
{
  // The third text is built with an explicit length, because its leading zero byte would otherwise
  // end it and leave an empty string.
  const std::string contents[] = {"", "<XMLDATA><User name=\"li\"/></XMLDATA>", std::string("\0\xff\x12", 3)};
  for (const std::string& plain : contents) {
    TempWorkDir::WriteFile("user_info.xml", plain);
    ASSERT_EQ(ScrambleFile(L"./user_info.xml", 1), 1);
    std::string once = TempWorkDir::ReadFile("user_info.xml");
    // Scrambling adds seven bytes whatever the length, so the empty file becomes 7 bytes long.
    EXPECT_EQ(once.size(), plain.size() + 7);
    // For the empty text the compared prefix is empty too; "x" stands in so that the check does
    // not demand that "" differ from "".
    EXPECT_NE(once.substr(0, plain.size()), plain.empty() ? "x" : plain);

    ASSERT_EQ(ScrambleFile(L"./user_info.xml", 1), 1);  // already scrambled: unchanged
    EXPECT_EQ(TempWorkDir::ReadFile("user_info.xml"), once);

    ASSERT_EQ(UnscrambleFile(L"./user_info.xml", 1), 1);
    EXPECT_EQ(TempWorkDir::ReadFile("user_info.xml"), plain);
    EXPECT_EQ(UnscrambleFile(L"./user_info.xml", 1), 0);  // plain: left alone
    EXPECT_EQ(TempWorkDir::ReadFile("user_info.xml"), plain);
  }
}

TEST_F(FileScrambleTest, RefusesOtherModesAndMissingFiles)
{
  TempWorkDir::WriteFile("f.xml", "abc");
  EXPECT_EQ(ScrambleFile(L"./f.xml", 0), 0);
  EXPECT_EQ(ScrambleFile(L"", 1), 0);
  EXPECT_EQ(ScrambleFile(L"./missing.xml", 1), 0);
  EXPECT_EQ(UnscrambleFile(L"./missing.xml", 1), 0);
  EXPECT_EQ(TempWorkDir::ReadFile("f.xml"), "abc");
  EXPECT_FALSE(std::filesystem::exists("missing.xml"));
}

TEST_F(FileScrambleTest, ReadersNeverLeaveThePlainFileOnDisk)
{
  TiXmlDocument doc;
  doc.Parse("<XMLDATA><User name=\"李\"/></XMLDATA>");
  ASSERT_TRUE(SaveScrambledXml(doc, L"./user_info.xml"));
  std::string onDisk = TempWorkDir::ReadFile("user_info.xml");
  EXPECT_EQ(onDisk.find("User"), std::string::npos);

  TiXmlDocument read;
  ASSERT_TRUE(LoadScrambledXml(read, L"./user_info.xml"));
  EXPECT_EQ(TempWorkDir::ReadFile("user_info.xml"), onDisk);  // reading changed nothing on disk
  ASSERT_TRUE(read.RootElement());
  EXPECT_STREQ(read.RootElement()->FirstChildElement("User")->Attribute("name"), "李");

  // A plain file left by an interrupted older reader is read as it is and scrambled by the next write.
  TempWorkDir::WriteFile("user_info.xml", "<XMLDATA/>");
  std::string plain;
  ASSERT_TRUE(ReadScrambledFile(L"./user_info.xml", plain));
  EXPECT_EQ(plain, "<XMLDATA/>");
  ASSERT_TRUE(WriteScrambledFile(L"./user_info.xml", plain));
  // A result of 1 proves that the write scrambled the text, as a plain file would give 0.
  EXPECT_EQ(UnscrambleFile(L"./user_info.xml", 1), 1);
  EXPECT_EQ(TempWorkDir::ReadFile("user_info.xml"), "<XMLDATA/>");
  EXPECT_FALSE(std::filesystem::exists("user_info.xml.tmp"));
}

TEST_F(FileScrambleTest, FailedWriteKeepsTheOldFile)
{
  // Stored in scrambled form, so the read at the end has to unscramble it to get "old".
  TempWorkDir::WriteFile("user_info.xml", scramble_detail::Scramble("old"));
  std::filesystem::create_directory("user_info.xml.tmp");  // the temporary file cannot be created
  EXPECT_FALSE(WriteScrambledFile(L"./user_info.xml", "new"));
  std::string plain;
  ASSERT_TRUE(ReadScrambledFile(L"./user_info.xml", plain));
  EXPECT_EQ(plain, "old");
}

}  // namespace
