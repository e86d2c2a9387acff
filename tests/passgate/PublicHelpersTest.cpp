#include "libs/passgate/public/base64.h"
#include "libs/passgate/public/base_socket.h"
#include "libs/passgate/public/buf.h"
#include "libs/passgate/public/code_convert.h"
#include "libs/passgate/public/datastream.h"
#include "libs/passgate/public/file_system.h"
#include "libs/passgate/public/public_function.h"
#include "libs/passgate/public/xml/xmlparser.h"
#include "tests/passgate/PassgateTestSupport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <thread>

TEST(DataStream, GrowsInStepsAndReleasesWhenDrained)
{
  CDataStream s(1024, 1024);
  const std::string one(1, 'a');
  EXPECT_EQ(s.Append(one.data(), 1), 1);
  EXPECT_EQ(s.GetCapacity(), 1024);
  const std::string more(1500, 'b');
  EXPECT_EQ(s.Append(more.data(), 1500), 1500);
  EXPECT_EQ(s.GetCapacity(), 2048);
  EXPECT_EQ(s.GetLength(), 1501);
  EXPECT_EQ(s.GetData()[0], 'a');
  EXPECT_EQ(s.GetData()[1], 'b');
  EXPECT_FALSE(s.Skip(1502));
  EXPECT_TRUE(s.Skip(1501));
  EXPECT_EQ(s.GetCapacity(), 0);
  EXPECT_EQ(s.Append(one.data(), 1), 1);
  EXPECT_EQ(s.GetCapacity(), 1024);
  EXPECT_EQ(s.Append(one.data(), 0), 0);
  EXPECT_EQ(s.Append(one.data(), -3), -3);
}

TEST(DataStream, AppendAfterSkipMovesHeldBytesToTheFront)
{
  CDataStream s(8, 8);
  s.Append("abcdefgh", 8);
  s.Skip(6);
  EXPECT_EQ(s.Append("ij", 2), 2);
  EXPECT_EQ(s.GetCapacity(), 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.GetData()), 4), "ghij");
}

TEST(Buf, GranularityIsClampedAndAppendRefusesNothing)
{
  const struct
  {
    int granularity;
    size_t capacityAfter5000;
  } cases[] = {{0, 5000}, {10000, 8192}, {1024, 5120}};
  const std::string bytes(5000, 'x');
  for (const auto& c : cases)
  {
    buf b(c.granularity);
    EXPECT_TRUE(b.append(bytes.data(), 5000));
    EXPECT_EQ(b.capacity(), c.capacityAfter5000) << c.granularity;
  }
  buf b;
  EXPECT_FALSE(b.append(nullptr, 3));
  EXPECT_FALSE(b.append("x", 0));
  buf empty1, empty2;
  EXPECT_TRUE(empty1 == empty2);
  b.append("xy", 2);
  buf copy = b;
  EXPECT_TRUE(copy == b);
  copy.append("z", 1);
  EXPECT_FALSE(copy == b);
}

TEST(CodeConvert, FieldsAreCutToKeepTheTerminatingZero)
{
  wchar_t field[64];
  passgate::Utf8ToWideField(std::string(100, 'a'), field, 64);
  EXPECT_EQ(std::wstring(field), std::wstring(63, L'a'));
  passgate::Utf8ToWideField("中文", field, 64);
  EXPECT_STREQ(field, L"中文");
  EXPECT_EQ(passgate::Utf8ToGbk("中"), std::string("\xD6\xD0"));
  EXPECT_EQ(passgate::WideToGbk(nullptr), "");
}

TEST(XmlParser, ChildrenByNameAndKeptWhiteSpace)
{
  xmlparser xml;
  ASSERT_TRUE(xml.ParseText("<R><Ser a=\"1\"/><X/><Ser a=\"2 &gt; 1\" b='x>y'/><Msg>line one\n  line two </Msg>"
                            "<Sp>  </Sp><!-- a comment  with  spaces --></R>"));
  EXPECT_EQ(xmlparser::Attribute(xmlparser::Child(xml.Root(), "Ser"), "a"), "1");
  const auto both = xmlparser::Children(xml.Root(), "Ser");
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(xmlparser::Attribute(both[1], "a"), "2 > 1");
  EXPECT_EQ(xmlparser::Attribute(both[1], "b"), "x>y");
  EXPECT_EQ(xmlparser::Children(xml.Root(), nullptr).size(), 5u);
  EXPECT_EQ(xmlparser::ChildText(xml.Root(), "Msg"), "line one\n  line two ");
  EXPECT_EQ(xmlparser::ChildText(xml.Root(), "Missing"), "");
  EXPECT_EQ(xmlparser::Attribute(xml.Root(), "missing"), "");
  // The process-wide TinyXML switch is left alone.
  EXPECT_TRUE(TiXmlBase::IsWhiteSpaceCondensed());
  EXPECT_FALSE(xml.ParseText(""));
  EXPECT_FALSE(xml.ParseText("no xml"));
}

TEST(PublicFunction, CalendarAndRounding)
{
  const struct
  {
    int year, month, days;
  } months[] = {{2000, 2, 29}, {2012, 2, 29}, {1900, 2, 28}, {2013, 2, 28}, {2013, 12, 31}, {2013, 0, 0}, {2013, 13, 0}};
  for (const auto& m : months)
    EXPECT_EQ(passgate::DaysOfMonth(m.year, m.month), m.days) << m.year << "-" << m.month;
  EXPECT_DOUBLE_EQ(passgate::RoundTo(1.46, 1), 1.5);
  EXPECT_DOUBLE_EQ(passgate::RoundTo(1.43, 1), 1.4);
  EXPECT_DOUBLE_EQ(passgate::RoundTo(1.45, 1), 1.5);
  EXPECT_DOUBLE_EQ(passgate::RoundTo(1.44, 1), 1.4);
  EXPECT_DOUBLE_EQ(passgate::RoundTo(2.341, 2), 2.34);
  EXPECT_EQ(passgate::CompareFloat(1.0, 1.000001), 0);
  EXPECT_EQ(passgate::CompareFloat(1.0, 1.1), -1);
  // 2013-02-17 10:11:12 UTC.
  const int64_t t = 1361095872;
  EXPECT_EQ(passgate::MonthStart(t), 1359676800);
  EXPECT_EQ(passgate::DayStart(t), 1361059200);
  EXPECT_EQ(passgate::MinuteStart(t), 1361095860);
}

TEST(PublicFunction, SplitKeepsEmptyPieces)
{
  const auto pieces = passgate::Split("3,,9", ',');
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1], "");
  EXPECT_EQ(passgate::Trim(" \t x y\r\n"), "x y");
}

TEST(Base64, StrictDecoderRejectsWhatIsNotBase64)
{
  const struct
  {
    const char* text;
    bool ok;
    std::string bytes;
  } cases[] = {{"YWJj", true, "abc"},       {"YWI=", true, "ab"},  {"YQ==", true, "a"},  {"YW\r\nJj", true, "abc"},
               {"YWJ", false, ""},          {"Y===", false, ""},   {"YQ==YWJj", false, ""}, {"%%%%", false, ""},
               {"", true, ""}};
  for (const auto& c : cases)
  {
    std::string out;
    EXPECT_EQ(passgate::Base64DecodeStrict(c.text, out), c.ok) << c.text;
    EXPECT_EQ(out, c.bytes) << c.text;
  }
}

TEST(BaseSocket, SendAllOf3MiBReachesAReaderThatTakesEverything)
{
  base_socket server;
  ASSERT_TRUE(server.Listen(0, "127.0.0.1"));
  const uint16_t port = server.LocalPort();
  size_t received = 0;
  std::thread reader([&] {
    std::unique_ptr<base_socket> peer = server.Accept();
    ASSERT_TRUE(peer);
    std::vector<char> chunk(65536);
    int n;
    while ((n = peer->RecvOnce(chunk.data(), (int)chunk.size())) > 0)
      received += (size_t)n;
  });
  base_socket client;
  ASSERT_TRUE(client.CreateTcp());
  ASSERT_TRUE(client.Connect("127.0.0.1", port));
  const std::string data(3 * 1024 * 1024, 'd');
  EXPECT_TRUE(client.SendAll(data.data(), data.size()));
  client.Close();
  reader.join();
  EXPECT_EQ(received, data.size());
}

TEST(BaseSocket, SendAllFailsWhenThePeerStopsReading)
{
  base_socket server;
  ASSERT_TRUE(server.Listen(0, "127.0.0.1"));
  base_socket client;
  ASSERT_TRUE(client.CreateTcp());
  ASSERT_TRUE(client.Connect("127.0.0.1", server.LocalPort()));
  std::unique_ptr<base_socket> peer = server.Accept(); // never reads
  // The wait limit is shortened so the test does not sit out the 10 s of the product.
  client.SetWaitLimit(std::chrono::milliseconds(100));
  const std::string data(64 * 1024 * 1024, 'd');
  EXPECT_FALSE(client.SendAll(data.data(), data.size()));
  EXPECT_FALSE(client.IsConnected());
}

TEST(BaseSocket, AbortFromAnotherThreadEndsABlockedReceive)
{
  base_socket server;
  ASSERT_TRUE(server.Listen(0, "127.0.0.1"));
  base_socket client;
  ASSERT_TRUE(client.CreateTcp());
  ASSERT_TRUE(client.Connect("127.0.0.1", server.LocalPort()));
  std::unique_ptr<base_socket> peer = server.Accept();
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    client.Abort();
  });
  char b[16];
  EXPECT_LT(client.RecvOnce(b, sizeof(b)), 0);
  stopper.join();
  EXPECT_LT(client.RecvOnce(b, sizeof(b)), 0);
  EXPECT_FALSE(client.CreateTcp());
}

TEST(BaseSocket, ResolvesDottedAndNamedHosts)
{
  EXPECT_EQ(base_socket::ResolveToDotted("127.0.0.1"), "127.0.0.1");
  EXPECT_EQ(base_socket::ResolveToDotted("localhost"), "127.0.0.1");
  EXPECT_EQ(base_socket::ResolveToDotted("no-such-host.invalid"), "");
}

TEST(FileSystem, ListingDeletingAndTheFixedWidthListing)
{
  namespace fs = std::filesystem;
  CTempWorkFolder work;
  const fs::path root = work.Path() / "root";
  fs::create_directories(root / "a" / "b");
  passgate::WriteWholeFile((root / "a" / "b" / "hello").string(), "x");
  passgate::WriteWholeFile((root / "top.txt").string(), "yy");

  file_system list;
  ASSERT_TRUE(list.List(root.string(), true, true));
  EXPECT_EQ(list.Count(), 4u);
  ASSERT_TRUE(list.List(root.string(), false, false));
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.SizeOf(0), 2);
  EXPECT_GT(file_system::ModificationTime((root / "top.txt").string()), 0);
  EXPECT_EQ(file_system::ModificationTime((root / "missing").string()), 0);

  std::string text;
  file_system::AppendFolderListing((root / "a").string(), text);
  EXPECT_EQ(text, "hello" + std::string(45, ' '));

  EXPECT_TRUE(file_system::DeleteFolder(root.string()));
  EXPECT_FALSE(fs::exists(root));
}

TEST(PublicFunction, WholeFilesAndEmptyFiles)
{
  namespace fs = std::filesystem;
  CTempWorkFolder work;
  const fs::path folder = work.Path();
  const std::string path = (folder / "deep" / "f.bin").string();
  ASSERT_TRUE(passgate::WriteWholeFile(path, std::string("a\0c", 3)));
  std::string bytes;
  ASSERT_TRUE(passgate::ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, std::string("a\0c", 3));
  ASSERT_TRUE(passgate::WriteWholeFile(path, ""));
  EXPECT_FALSE(passgate::ReadWholeFile(path, bytes));
  EXPECT_FALSE(passgate::ReadWholeFile((folder / "missing").string(), bytes));
}
