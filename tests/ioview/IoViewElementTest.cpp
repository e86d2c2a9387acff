// The view element: colour and font attribute texts against golden texts, and their reading.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cwchar>

#include "ioview/FaceScheme.h"
#include "tests/ioview/IoViewStandIn.h"
#include "platform/core/CodePage.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/ioview/StandInRecordScope.h"

namespace {

// A K-line stand-in whose face is the store's system face.
class CElementView : public CIoViewStandIn
{
public:
  // Starts the view with exactly the store's system colours and fonts. Saving writes only what
  // differs from them, so a test sees just the values it changed itself.
  explicit CElementView(CFaceScheme& store, int record = 14) : CIoViewStandIn(record)
  {
    for (int i = 0; i < ESCCount; ++i) SetIoViewColor(i, store.GetSysColor(i));
    for (int i = 0; i < ESFCount; ++i) SetIoViewFont(i, *store.GetSysFont(i));
  }
};

// The returned element belongs to doc, so doc must outlive it. It is null when the text has no
// root element, which callers check or pass on to FromXml.
TiXmlElement* Parse(TiXmlDocument& doc, const CString& xml)
{
  doc.Parse(platform::WideToUtf8(xml.Str()).c_str());
  return doc.RootElement();
}

class IoViewElementTest : public ::testing::Test
{
protected:
  // The store must be filled before a view is built, as the view's constructor copies from it.
  void SetUp() override { store.Init(nullptr); }
  // Has the same number as the default record of CElementView and lasts for the whole test, so it
  // covers each view made in the body.
  CStandInRecordScope standIns{14};
  CFaceScheme store;
};

TEST_F(IoViewElementTest, SystemFaceWritesOnlyThePaletteId)
{
  CElementView view(store);
  EXPECT_EQ(view.SaveColorsToXml(), CString(L" UseFaceCheme=\"1\" "));
  EXPECT_EQ(view.SaveFontsToXml(), CString());
  // Golden text: attribute names, their order and the spaces are compared character by character,
  // so any change to the written format shows up here.
  EXPECT_EQ(view.ToXml(),
            CString(L"<IoView IoViewType=\"IoViewCodeIndex\" MakretId=\"-1\" MerchCode=\"\" UseFaceCheme=\"1\" >\n</IoView>\n"));
}

TEST_F(IoViewElementTest, DifferingColourAndItalicFontWrittenItalicLostOnReading)
{
  CElementView view(store);
  view.SetUseFaceCheme(3);
  view.SetIoViewColor(ESCVolume, 0x00123456);
  LOGFONT italic = *store.GetSysFont(ESFSmall);
  // The italic flag alone makes the font count as different. All five small-font attributes are
  // then written, yet none of them carries the flag.
  italic.lfItalic = 1;
  view.SetIoViewFont(ESFSmall, italic);

  const CString colourKey = CFaceScheme::GetSysColorKey(ESCVolume).KeyName;
  CString expectColours;
  // The colour is written as a signed decimal, here 1193046 for 0x00123456. The two spaces in the
  // middle are the one that ends the colour and the one that begins the palette id.
  expectColours.Format(L" %s=\"%i\"  UseFaceCheme=\"3\" ", colourKey, 0x00123456);
  EXPECT_EQ(view.SaveColorsToXml(), expectColours);
  CString expectFonts;
  expectFonts.Format(L" SmallFontName=\"%s\" SmallFontHeight=\"%i\" SmallFontWeigth=\"%i\" SmallFontCharSet=\"%i\" "
                     L"SmallFontOutPrecision=\"%i\"",
                     italic.lfFaceName, (int)italic.lfHeight, (int)italic.lfWeight, (int)italic.lfCharSet,
                     (int)italic.lfOutPrecision);
  EXPECT_EQ(view.SaveFontsToXml(), expectFonts);

  TiXmlDocument doc;
  TiXmlElement* element = Parse(doc, view.ToXml());
  ASSERT_NE(element, nullptr);
  // A fresh view starts from the system face, so the colour and palette id found afterwards can
  // only have come from the element.
  CElementView again(store);
  ASSERT_TRUE(again.FromXml(element));
  EXPECT_EQ(again.GetIoViewColor(ESCVolume), 0x00123456u);
  EXPECT_EQ(again.GetUseFaceCheme(), 3);
  const LOGFONT* read = again.GetIoViewFont(ESFSmall);
  // The reader has no attribute to take italic from, so the flag comes back as 0 while height and
  // face name survive.
  EXPECT_EQ(read->lfItalic, 0);
  EXPECT_EQ(read->lfHeight, italic.lfHeight);
  EXPECT_STREQ(read->lfFaceName, italic.lfFaceName);
}

TEST_F(IoViewElementTest, ReadingFontsAndColours)
{
  // A LOGFONT face name has room for 32 characters with the terminator, so this name is one too
  // long.
  const std::wstring longFace(32, L'F');
  struct Case
  {
    const char* name;
    std::string attributes;
    // Expected normal font; an empty face means "unchanged".
    std::wstring face;
    long height;
    long weight;
  };
  const std::string longFaceUtf8(longFace.begin(), longFace.end());
  // The name attribute decides whether a font is read at all: a height of -30 alone is ignored.
  // Once a name is there, missing fields become height 12 and weight 400 and don't keep the view's
  // earlier values.
  const Case cases[] = {
      {"height without a name changes nothing", "NormalFontHeight=\"-30\"", L"", 0, 0},
      {"a name alone takes the defaults", "NormalFontName=\"Courier\"", L"Courier", 12, 400},
      {"all five fields", "NormalFontName=\"宋体\" NormalFontHeight=\"-20\" NormalFontWeigth=\"700\"", L"宋体", -20, 700},
      {"a 32-character face is cut to 31", "NormalFontName=\"" + longFaceUtf8 + "\"",
       longFace.substr(0, 31), 12, 400},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    CElementView view(store);
    // A copy, because the pointer leads to the view's own font, which FromXml may change.
    const LOGFONT before = *view.GetIoViewFont(ESFNormal);
    TiXmlDocument doc;
    const std::string text = "<IoView IoViewType=\"IoViewCodeIndex\" " + c.attributes + " />";
    doc.Parse(text.c_str());
    ASSERT_TRUE(view.FromXml(doc.RootElement()));
    const LOGFONT* font = view.GetIoViewFont(ESFNormal);
    if (c.face.empty())
    {
      EXPECT_EQ(font->lfHeight, before.lfHeight);
      EXPECT_STREQ(font->lfFaceName, before.lfFaceName);
      continue;
    }
    EXPECT_EQ(std::wstring(font->lfFaceName), c.face);
    EXPECT_EQ(font->lfHeight, c.height);
    EXPECT_EQ(font->lfWeight, c.weight);
    // No case gives a character set, so each font that was read has the default 0.
    EXPECT_EQ(font->lfCharSet, 0);
  }

  CElementView view(store);
  TiXmlDocument doc;
  const std::string key = platform::WideToUtf8(CFaceScheme::GetSysColorKey(ESCRise).KeyName.Str());
  doc.Parse(("<IoView IoViewType=\"IoViewCodeIndex\" " + key + "=\"-1\" />").c_str());
  ASSERT_TRUE(view.FromXml(doc.RootElement()));
  // -1 is stored as a colour with all 32 bits set; it is not taken as a missing value.
  EXPECT_EQ(view.GetIoViewColor(ESCRise), 0xFFFFFFFFu);
}

TEST_F(IoViewElementTest, ForeignElementsRefused)
{
  // FromXml wants both the element name and the view's own type, and each text breaks one of the
  // two. All of them parse to a root element, so the refusal comes from the content and not from a
  // null pointer.
  const char* texts[] = {
      "<IoView IoViewType=\"IoViewReport\" />",  // another view's type
      "<IoView />",                             // no type
      "<View IoViewType=\"IoViewCodeIndex\" />",    // another element
  };
  for (const char* text : texts)
  {
    CElementView view(store);
    TiXmlDocument doc;
    doc.Parse(text);
    EXPECT_FALSE(view.FromXml(doc.RootElement())) << text;
  }
  CElementView view(store);
  EXPECT_FALSE(view.FromXml(nullptr));
}

}  // namespace
