/*
 * Builds small sfnt byte images in memory, writes them to a temporary directory and checks what
 * HasDigitalSignatureTable reports for their paths. Sfnt lays out a header and its table records,
 * Prefix and WithTag alter the bytes, and Write turns them into a file. The last check reads a
 * file that the loop over the cases wrote, so it has to run after that loop.
 */
#include "controls/FontFileProbe.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

// An sfnt offset table with the version and the table count, then the given records' tags (16 bytes each).
Bytes Sfnt(unsigned major, unsigned minor, unsigned count, const std::vector<std::string>& tags)
{
  // The 16-bit fields are big-endian, so version 1.0 gives 00 01 00 00. The last six header bytes
  // stay zero.
  Bytes b = {(unsigned char)(major >> 8), (unsigned char)major, (unsigned char)(minor >> 8), (unsigned char)minor,
             (unsigned char)(count >> 8), (unsigned char)count, 0, 0, 0, 0, 0, 0};
  for (const std::string& tag : tags) {
    Bytes record(16, 0);
    // Tags shorter than four characters stay padded with zeros, so "" gives an all-zero tag.
    for (size_t i = 0; i < tag.size() && i < 4; ++i) record[i] = (unsigned char)tag[i];
    record[15] = 1;  // a length byte, never a tag
    b.insert(b.end(), record.begin(), record.end());
  }
  return b;
}

Bytes Prefix(Bytes b, size_t n)
{
  // Cutting to 11 bytes leaves the 12-byte header one short.
  b.resize(n);
  return b;
}

Bytes WithTag(const char* tag4, Bytes b)
{
  // Overwrites the version field, so b must hold at least four bytes.
  for (int i = 0; i < 4; ++i) b[i] = (unsigned char)tag4[i];
  return b;
}

std::wstring Write(const QTemporaryDir& dir, const char* name, const Bytes& bytes)
{
  const QString path = dir.filePath(QString::fromUtf8(name));
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(reinterpret_cast<const char*>(bytes.data()), (qint64)bytes.size());
  return path.toStdWString();
}

TEST(FontFileProbeTest, SyntheticFiles)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case
  {
    // Also the file's name in the directory, so it must be unique.
    const char* name;
    Bytes bytes;
    int expected;
  };
  const Case cases[] = {
      {"signature after other tables", Sfnt(1, 0, 4, {"cmap", "glyf", "head", "DSIG"}), 1},
      {"lower-case tag", Sfnt(1, 0, 2, {"cmap", "dsig"}), 1},
      {"no signature table", Sfnt(1, 0, 3, {"cmap", "glyf", "head"}), 0},
      {"CFF outlines", WithTag("OTTO", Sfnt(1, 0, 2, {"CFF ", "DSIG"})), 0},
      {"font collection", WithTag("ttcf", Sfnt(1, 0, 2, {"cmap", "DSIG"})), 0},
      {"version 1.1", Sfnt(1, 1, 1, {"DSIG"}), 0},
      {"eleven bytes", Prefix(Sfnt(1, 0, 1, {"DSIG"}), 11), 0},
      {"count beyond the file", Sfnt(1, 0, 60, {"cmap", "glyf"}), 0},
      {"count beyond the file, signature present", Sfnt(1, 0, 60, {"cmap", "DSIG"}), 1},
      {"zero record before the signature", Sfnt(1, 0, 3, {"cmap", "", "DSIG"}), 0},
      {"tag cut by a zero byte", Sfnt(1, 0, 1, {std::string("DS\0G", 4)}), 0},
      {"signature beyond the count", Sfnt(1, 0, 1, {"cmap", "DSIG"}), 0},
  };
  // A record cut short by the end of the file does not count, even when its tag is there.
  Bytes cut = Sfnt(1, 0, 2, {"cmap", "DSIG"});
  // 12 + 2 * 16 = 44 bytes become 43: the DSIG record keeps its tag but has only 15 of its 16
  // bytes.
  cut.resize(cut.size() - 1);
  for (const Case& c : cases)
    EXPECT_EQ(HasDigitalSignatureTable(Write(dir, c.name, c.bytes).c_str()), c.expected) << c.name;
  EXPECT_EQ(HasDigitalSignatureTable(Write(dir, "cut record", cut).c_str()), 0);

  EXPECT_EQ(HasDigitalSignatureTable(nullptr), 0);
  EXPECT_EQ(HasDigitalSignatureTable(L""), 0);
  EXPECT_EQ(HasDigitalSignatureTable(dir.filePath(QStringLiteral("missing.ttf")).toStdWString().c_str()), 0);
  EXPECT_EQ(HasFontSignatureTable(dir.filePath(QStringLiteral("lower-case tag")).toStdWString().c_str()), TRUE);
}

}  // namespace
