// The RTF viewer: files and program resources streamed in through the RTF reader, the code page of the
// document (936 when it names none), PNG and JPEG pictures shown and other pictures and objects left out,
// damaged files showing what came before the damage, and the 16 MB bound of a file.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>

#include <fstream>
#include <string>

#include "controls/OleRichEditCtrl.h"
#include "platform/gui/Resources.h"
#include "tests/common/PrintCString.h"
#include "tests/platform/gui/ControlTestSupport.h"

namespace {

// Gives each test a fresh control and a temporary directory for its files. Members are destroyed
// in reverse order, so the control goes before its parent and the directory goes last.
class OleRichEditTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY, CRect(0, 0, 380, 220), &m_parent, 1601));
  }
  CString PathOf(const char* name) { return CString(m_dir.filePath(QString::fromUtf8(name)).toStdWString()); }
  // Binary mode keeps the bytes as given, line ends included. The stream closes on return, so the
  // file is complete before the caller loads it; writing a name again replaces the earlier file.
  CString Write(const char* name, const std::string& bytes)
  {
    std::ofstream out(m_dir.filePath(QString::fromUtf8(name)).toStdString(), std::ios::binary);
    out << bytes;
    return PathOf(name);
  }
  CString Text()
  {
    CString text;
    m_edit.GetWindowText(text);
    return text;
  }
  // The pictures the document shows.
  int Pictures()
  {
    int n = 0;
    // This counts fragments, and a fragment is a run of one character format: two neighbouring
    // pictures of the very same format would count as one.
    QTextDocument* doc = qobject_cast<QTextEdit*>(m_edit.GetWidget())->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isImageFormat()) ++n;
    return n;
  }

  QTemporaryDir m_dir;
  guitest::ControlParent m_parent{400, 240};
  COleRichEditCtrl m_edit;
};

std::string Hex(const QByteArray& bytes) { return bytes.toHex().toStdString(); }

// The 6 by 4 size matches \picw6\pich4 in the RTF below. If Qt does not support the format, the
// result stays empty, so callers check for that first.
QByteArray Encoded(const char* format)
{
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(QColor(200, 30, 30));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

TEST_F(OleRichEditTest, FilesAsTheyCome)
{
  m_edit.SetWindowText(L"before");
  EXPECT_FALSE(m_edit.StreamInFile(PathOf("missing.rtf")));
  EXPECT_EQ(Text(), CString(L"before")) << "a file that cannot be opened leaves the text";
  EXPECT_FALSE(m_edit.StreamInFile(Write("empty.rtf", "")));
  EXPECT_TRUE(m_edit.StreamInFile(Write("plain.txt", "\xc4\xe3\xba\xc3 text\r\nline two")));
  EXPECT_EQ(Text(), CString(L"你好 text\r\nline two")) << "not RTF: plain GBK text";
  EXPECT_TRUE(m_edit.StreamInFile(Write("doc.rtf", "{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0\\uc1\\u25991?{\\object{\\objdata 01}}\\par x}")));
  EXPECT_EQ(Text(), CString(L"中文\r\nx"));
  EXPECT_FALSE(m_edit.GetModify());
}

TEST_F(OleRichEditTest, CodePageOfTheDocument)
{
  struct Case
  {
    const char* name;
    std::string rtf;
    const wchar_t* expected;
  };
  // A character may span several escapes, so their bytes are decoded together: e4 b8 ad gives one
  // 中 in UTF-8. The space after \'e9 is text, while the one after \ansicpg1252 only ends the
  // control word.
  const Case cases[] = {
      {"no code page named: 936", "{\\rtf1\\ansi \\'b9\\'c9\\'c6\\'b1}", L"股票"},
      {"Western", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", L"café €"},
      {"UTF-8", "{\\rtf1\\ansicpg65001 \\'e4\\'b8\\'ad}", L"中"},
  };
  for (const Case& c : cases) {
    EXPECT_GT(m_edit.StreamInBytes(c.rtf), 0) << c.name;
    EXPECT_EQ(Text(), CString(c.expected)) << c.name;
  }
}

TEST_F(OleRichEditTest, PngAndJpegPicturesShownOthersLeftOut)
{
  const QByteArray png = Encoded("PNG");
  const QByteArray jpeg = Encoded("JPEG");
  ASSERT_FALSE(png.isEmpty());
  ASSERT_FALSE(jpeg.isEmpty());
  // The two pictures to show are the first PNG and the JPEG inside \shppict; the x and 1 of
  // \picprop must stay out of the JPEG's hex digits. The last picture holds good PNG data but
  // names \emfblip first, and is left out.
  const std::string rtf = "{\\rtf1 a{\\pict\\pngblip\\picw6\\pich4 " + Hex(png) + "}b" +
                          "{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}{\\sv 1}}}\\jpegblip\n" + Hex(jpeg) + "}}" +
                          "{\\nonshppict{\\pict\\wmetafile8 0102}}" + "{\\pict\\wmetafile8 0102}" +
                          "{\\pict\\pngblip 0badbeef}" +  // does not decode
                          "{\\pict\\emfblip\\pngblip " + Hex(png) + "}c}";
  EXPECT_GT(m_edit.StreamInBytes(rtf), 0);
  EXPECT_EQ(Pictures(), 2);
  CString text = Text();
  text.Remove(0xFFFC);  // the pictures' places
  EXPECT_EQ(text, CString(L"abc"));

  // A binary picture (\binN) reads the same.
  const std::string binary = "{\\rtf1 {\\pict\\pngblip\\bin" + std::to_string(png.size()) + " " + png.toStdString() + "}z}";
  // The count after \bin has to decide where the data ends, since raw PNG bytes may include braces
  // and backslashes. One picture now, not three, shows that loading replaces the document.
  EXPECT_GT(m_edit.StreamInBytes(binary), 0);
  EXPECT_EQ(Pictures(), 1);

  // The reader keeps the picture's bytes and the writer gives them back.
  rtf::Document doc;
  ASSERT_TRUE(rtf::Read(rtf, &doc));
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  rtf::Document again;
  ASSERT_TRUE(rtf::Read(rtf::Write(doc), &again));
  int pngs = 0, jpegs = 0;
  for (const rtf::Run& run : again.paragraphs[0].runs) {
    if (run.pictureType == rtf::PictureType::Png && run.picture == png.toStdString()) ++pngs;
    if (run.pictureType == rtf::PictureType::Jpeg && run.picture == jpeg.toStdString()) ++jpegs;
  }
  EXPECT_EQ(pngs, 1);
  EXPECT_EQ(jpegs, 1);
}

TEST_F(OleRichEditTest, DamagedFilesShowWhatCameBefore)
{
  // The text after the nest is expected but "inside" is not: braces too deep to keep still have to
  // be counted, or the reader could not tell when it is back in the outer group.
  const std::string deep = "{\\rtf1 before" + std::string(100000, '{') + "inside" + std::string(100000, '}') + " after}";
  const struct
  {
    const char* name;
    std::string text;
    const wchar_t* expected;
  } cases[] = {
      {"100,000 nested braces", deep, L"before after"},
      {"huge binary run", "{\\rtf1 ok\\bin2147483647 \x01\x02{}}", L"ok"},
      {"unterminated group", "{\\rtf1 text{\\b bold", L"textbold"},
      {"cut hex escape", "{\\rtf1 x\\'c", L"x"},
      {"unterminated picture", "{\\rtf1 y{\\pict\\pngblip 8950", L"y"},
  };
  for (const auto& c : cases) {
    m_edit.StreamInFile(Write("damaged.rtf", c.text));
    EXPECT_EQ(Text(), CString(c.expected)) << c.name;
  }
}

TEST_F(OleRichEditTest, FileReadUpTo16MegaBytes)
{
  std::string big = "{\\rtf1 A";
  // The opening takes 8 bytes and the filler brings the total to one below the limit, so B is the
  // last byte inside it and C the first outside. RTF ignores bare line feeds, so the filler adds
  // no text.
  big.append(COleRichEditCtrl::kMaxFileBytes - big.size() - 1, '\n');
  big += "B";  // the last byte read
  big += "C}";
  EXPECT_TRUE(m_edit.StreamInFile(Write("big.rtf", big)));
  EXPECT_EQ(Text(), CString(L"AB")) << "what lies past 16 MB is not read";
}

TEST_F(OleRichEditTest, ProgramResources)
{
  const std::string rtf = "{\\rtf1\\ansicpg936 \\'cf\\'b5\\'cd\\'b3\\'cf\\'fb\\'cf\\'a2}";
  platform::RegisterResource(31001, L"RTF", std::vector<unsigned char>(rtf.begin(), rtf.end()));
  m_edit.SetWindowText(L"kept");
  EXPECT_EQ(m_edit.StreamInResource(31002, L"RTF"), 0);
  EXPECT_EQ(m_edit.StreamInResource(31001, L"TEXT"), 0);
  EXPECT_EQ(Text(), CString(L"kept"));
  EXPECT_EQ(m_edit.StreamInResource(31001, L"RTF"), 4);
  EXPECT_EQ(Text(), CString(L"系统消息"));
  // The registration does not belong to the fixture, so it is undone here. The checks above are
  // EXPECTs, which let the test run on to this line when they fail.
  platform::UnregisterResource(31001, L"RTF");
}

}  // namespace
