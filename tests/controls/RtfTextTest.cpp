/*
 * Checks the RTF writer and reader against each other, and the reader against text from other
 * programs. One test builds a document of paragraphs and formatted runs, writes it, reads it back
 * and compares first the structures, then the text of a second writing. Another reads markup
 * holding groups that must be skipped, and the last covers the reader's return value.
 */
#include "controls/RtfText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

rtf::CharFormat Format(bool bold, bool italic, bool underline, COLORREF color, const wchar_t* face, int halfPoints)
{
  rtf::CharFormat f;
  f.bold = bold;
  f.italic = italic;
  f.underline = underline;
  f.color = color;
  f.face = face;
  f.halfPoints = halfPoints;
  return f;
}

// The size checks protect the indexing below. A fatal failure leaves only this helper, and the
// calling test goes on.
void ExpectSame(const rtf::Document& a, const rtf::Document& b)
{
  ASSERT_EQ(a.paragraphs.size(), b.paragraphs.size());
  for (size_t i = 0; i < a.paragraphs.size(); ++i) {
    const rtf::Paragraph& pa = a.paragraphs[i];
    const rtf::Paragraph& pb = b.paragraphs[i];
    EXPECT_EQ(pa.align, pb.align) << "paragraph " << i;
    ASSERT_EQ(pa.runs.size(), pb.runs.size()) << "paragraph " << i;
    for (size_t j = 0; j < pa.runs.size(); ++j) {
      EXPECT_TRUE(pa.runs[j].text == pb.runs[j].text) << "paragraph " << i << " run " << j;
      EXPECT_TRUE(pa.runs[j].format == pb.runs[j].format) << "paragraph " << i << " run " << j;
    }
  }
}

TEST(RtfText, RoundTripOfFormattedText)
{
  rtf::Document doc;
  rtf::Paragraph title;
  title.align = rtf::Align::Center;
  title.runs.push_back({L"公司概况", Format(true, false, false, RGB(0, 0, 255), L"宋体", 32)});
  doc.paragraphs.push_back(title);
  rtf::Paragraph body;
  body.runs.push_back({L"Plain {braces} \\ and ", rtf::CharFormat()});
  body.runs.push_back({L"italic", Format(false, true, false, rtf::kAutoColor, L"", 0)});
  body.runs.push_back({L" underlined red", Format(false, false, true, RGB(255, 0, 0), L"Arial", 20)});
  body.runs.push_back({L"\ttab and 𠀀 beyond the plane", Format(true, true, true, RGB(1, 2, 3), L"Arial", 24)});
  doc.paragraphs.push_back(body);
  // A paragraph without runs must survive with its alignment and still without runs.
  rtf::Paragraph empty;
  empty.align = rtf::Align::Right;
  doc.paragraphs.push_back(empty);
  rtf::Paragraph last;
  last.align = rtf::Align::Justify;
  last.runs.push_back({L"end", rtf::CharFormat()});
  doc.paragraphs.push_back(last);

  const std::string text = rtf::Write(doc);
  for (char c : text) ASSERT_LT((unsigned char)c, 0x80) << "the RTF text is 7-bit";
  EXPECT_EQ(text.rfind("{\\rtf1", 0), 0u);

  rtf::Document back;
  ASSERT_TRUE(rtf::Read(text, &back));
  ExpectSame(doc, back);
  // Writing the copy again also catches differences that ExpectSame does not look at.
  EXPECT_EQ(rtf::Write(back), text);
}

TEST(RtfText, ReadsOtherWritersAndSkipsWhatItDoesNotKnow)
{
  // GBK bytes as \'hh, \u with its fallback, a style sheet, a picture, an embedded object, a field whose
  // instruction is a link, document information, \line and \plain.
  const std::string text =
      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1\\fswiss Arial;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}"
      "{\\stylesheet{\\s0 Normal;}}{\\info{\\title secret}{\\author someone}}"
      "{\\*\\generator Writer 1.0;}\\viewkind4\\uc1\\pard\\qc\\f0\\fs24 \\'d6\\'d0\\'ce\\'c4\\par\n"
      "\\pard\\cf1\\b A\\u8364?B\\b0{\\pict\\pngblip 89504e47}"
      "{\\object\\objemb{\\*\\objclass Package}{\\*\\objdata 0102}{\\result {\\rtlch shown result}}}"
      "{\\field{\\*\\fldinst HYPERLINK \"http://example.invalid/\"}{\\fldrslt link text}}"
      "\\line x\\plain  plain\\par}";
  rtf::Document doc;
  ASSERT_TRUE(rtf::Read(text, &doc));
  // Each \par ends a paragraph, so two of them leave an empty third.
  ASSERT_EQ(doc.paragraphs.size(), 3u);
  EXPECT_EQ(doc.paragraphs[0].align, rtf::Align::Center);
  ASSERT_EQ(doc.paragraphs[0].runs.size(), 1u);
  EXPECT_TRUE(doc.paragraphs[0].runs[0].text == CString(L"中文"));
  EXPECT_TRUE(doc.paragraphs[0].runs[0].format.face == CString(L"宋体"));
  EXPECT_EQ(doc.paragraphs[0].runs[0].format.halfPoints, 24);

  const rtf::Paragraph& p = doc.paragraphs[1];
  EXPECT_TRUE(p.Text() == CString(L"A€Blink text\x2028x plain")) << "objects, pictures and field instructions are skipped";
  ASSERT_GE(p.runs.size(), 2u);
  EXPECT_TRUE(p.runs[0].format.bold);
  // The colour table's empty first entry is number 0, so \cf1 is the red one.
  EXPECT_EQ(p.runs[0].format.color, RGB(255, 0, 0));
  EXPECT_FALSE(p.runs.back().format.bold);
  EXPECT_EQ(p.runs.back().format.color, rtf::kAutoColor);
  EXPECT_TRUE(doc.paragraphs[2].Text().IsEmpty());
}

TEST(RtfText, RejectsTextThatIsNotRtf)
{
  rtf::Document doc;
  // Old paragraphs are put in to show that a rejected text also empties the document.
  doc.paragraphs.resize(2);
  EXPECT_FALSE(rtf::Read("plain text", &doc));
  EXPECT_TRUE(doc.paragraphs.empty());
  EXPECT_TRUE(rtf::Read("{\\rtf1 unterminated", &doc));  // what there is, is read
  EXPECT_TRUE(doc.Text() == CString(L"unterminated"));
}

}  // namespace
