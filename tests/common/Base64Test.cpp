/*
 * Checks the Base64 functions against known texts, round trips and refused calls. Encode and
 * Decode wrap the raw-buffer functions so that a test can compare whole strings. Both hold
 * expectations of their own, so a broken return code or a lost terminator is reported from inside
 * the helper. Tests about capacity, length arguments or code types call the functions directly.
 */
#include "common/Base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <tinyxml.h>

namespace {

std::string Encode(const std::string& bytes)
{
  // Four characters for each started group of three bytes, plus the terminator: 4 bytes need 4 *
  // ((4 + 2) / 3) + 1 = 9.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\x7f');
  int len = (int)out.size();
  // len goes in as the capacity and comes back as the text length without the terminator, here 9
  // in and 8 out.
  EXPECT_EQ(Base64Encode(out.data(), len, (const BYTE*)bytes.data(), (int)bytes.size()), 0);
  return bytes.empty() ? std::string() : std::string(out.data(), (size_t)len);
}

std::string Decode(const std::string& text, int inLen = 0)
{
  // The filler is not NUL, so the terminator check below passes only if the decoder wrote one.
  std::string out(text.size() + 4, '\x7f');
  int n = Base64Decode((BYTE*)out.data(), text.c_str(), inLen);
  EXPECT_EQ(out[(size_t)n], '\0');  // a NUL after the bytes
  return out.substr(0, (size_t)n);
}

TEST(Base64Test, EncodesWithPadding)
{
  struct Case { std::string in; const char* out; };
  // The last input needs its explicit length because it starts with a NUL. Its bytes 00 FF FE
  // split into the six-bit values 0, 15, 63 and 62, hence AP/+.
  const Case cases[] = {
      {"M", "TQ=="}, {"Ma", "TWE="}, {"Man", "TWFu"}, {"", ""},
      {"any carnal pleasure.", "YW55IGNhcm5hbCBwbGVhc3VyZS4="},
      {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Encode(c.in), c.out);
}

TEST(Base64Test, TooSmallBufferReportsTheNeededCapacity)
{
  char out[8] = "keep";
  // Four characters would fit the text but not its terminator, so the call fails, puts 5 into len
  // and leaves the buffer alone.
  int len = 4;
  EXPECT_EQ(Base64Encode(out, len, (const BYTE*)"abc", 3), BASE64_ERR_BUFFER_TOO_SMALL);
  EXPECT_EQ(len, 5);
  EXPECT_STREQ(out, "keep");
  len = 5;
  EXPECT_EQ(Base64Encode(out, len, (const BYTE*)"abc", 3), 0);
  EXPECT_EQ(len, 4);
  EXPECT_STREQ(out, "YWJj");

  len = 0;
  EXPECT_EQ(Base64Encode(out, len, (const BYTE*)"", 0), 0);  // nothing to encode: nothing written
  EXPECT_EQ(len, 0);
}

TEST(Base64Test, DecodesGroupsLineBreaksAndLimits)
{
  EXPECT_EQ(Decode("YWJj"), "abc");
  EXPECT_EQ(Decode("YWJj\r\n"), "abc");
  EXPECT_EQ(Decode("YWI="), "ab");
  EXPECT_EQ(Decode("YQ=="), "a");
  std::string longText = "The quick brown fox jumps over the lazy dog, twice over.";
  std::string encoded = Encode(longText);
  std::string wrapped;
  // Eight is a multiple of four, so these breaks fall between groups and never inside one.
  for (size_t i = 0; i < encoded.size(); i += 8)
    wrapped += encoded.substr(i, 8) + "\r\n";
  EXPECT_EQ(Decode(wrapped), longText);
  EXPECT_EQ(Decode("YWJjZGVm", 4), "abc");  // only the first four characters
  EXPECT_EQ(Decode("YWI"), "ab");            // a short last group counts as padded
  EXPECT_EQ(Decode(""), "");
}

TEST(Base64Test, RoundTripsEveryLength)
{
  std::string bytes;
  for (int n = 0; n < 40; ++n) {
    EXPECT_EQ(Decode(Encode(bytes)), bytes) << n;
    // Grows the input by one byte per round, so n is the length under test and all three padding
    // cases recur. From n = 4 on (159) values above 127 occur too.
    bytes += (char)(n * 37 + 11);
  }
}

TEST(Base64Test, OtherCodeTypesAreRefused)
{
  char out[16] = "keep";
  int outLen = 16;
  EXPECT_FALSE(Base64EncodeTo((const BYTE*)"abc", 3, out, outLen, 1));
  EXPECT_EQ(outLen, 16);
  EXPECT_TRUE(Base64EncodeTo((const BYTE*)"abc", 3, out, outLen, 0));
  EXPECT_STREQ(out, "YWJj");

  BYTE bytes[16] = "keep";
  int n = 99;
  EXPECT_FALSE(Base64DecodeTo("YWJj", 0, bytes, n, 1));
  EXPECT_EQ(n, 99);
  EXPECT_STREQ((const char*)bytes, "keep");
  EXPECT_TRUE(Base64DecodeTo("YWJj", 0, bytes, n, 0));
  EXPECT_EQ(n, 3);
}

TEST(Base64Test, EncodeChildrenBase64SkipsNonElements)
{
  TiXmlDocument doc;
  doc.Parse("<root>text<a x=\"1\"/><b>t</b></root>");
  const TiXmlElement* root = doc.RootElement();
  ASSERT_TRUE(root);
  std::unique_ptr<char[]> encoded(EncodeChildrenBase64(root, 0));
  ASSERT_TRUE(encoded);
  std::string expected;
  // Elements are printed and encoded one by one and the results joined; the text node between the
  // tags adds nothing.
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    TiXmlPrinter printer;
    e->Accept(&printer);
    expected += Encode(printer.Str());
  }
  EXPECT_EQ(std::string(encoded.get()), expected);
  EXPECT_EQ(Decode(Encode("<a x=\"1\" />\n")), "<a x=\"1\" />\n");

  EXPECT_EQ(EncodeChildrenBase64(root, 1), nullptr);
  EXPECT_EQ(EncodeChildrenBase64(nullptr, 0), nullptr);
  TiXmlElement empty("e");
  EXPECT_EQ(EncodeChildrenBase64(&empty, 0), nullptr);
}

}  // namespace
