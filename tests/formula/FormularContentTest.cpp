// The formula definition: its "index" element, comparisons, title text, copying, passwords, and the
// parameter record of a chart view.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "ioview/formula/library/FormularContent.h"
#include "ioview/formula/library/IndexParamData.h"
#include "platform/core/CodePage.h"

namespace {

// Names come out in the order the element stores them, so comparing the vectors checks order as
// well as presence.
std::vector<std::string> AttributeNames(const TiXmlElement& e)
{
  std::vector<std::string> names;
  for (const TiXmlAttribute* a = e.FirstAttribute(); a; a = a->Next()) names.push_back(a->Name());
  return names;
}

TEST(FormularContent, FreshDefinitionWritesElevenAttributesInOrderAndNoChildren)
{
  CFormularContent def;
  TiXmlElement e("index");
  // The old child goes in first, so the null check at the end shows that ToXml removes children
  // already there, not merely that it adds none.
  e.InsertEndChild(TiXmlElement("stale"));
  def.ToXml(&e);
  EXPECT_EQ(AttributeNames(e), (std::vector<std::string>{"id", "desc", "password", "hotkey", "flag", "time", "often",
                                                         "protected", "indexStockType", "content", "help"}));
  for (const char* zero : {"flag", "often", "protected", "indexStockType"}) EXPECT_STREQ(e.Attribute(zero), "0") << zero;
  EXPECT_EQ(e.FirstChild(), nullptr);
}

TEST(FormularContent, ParametersLinesAndExtraYRoundTrip)
{
  CFormularContent def;
  def.m_strName = L"MACD";
  def.m_strContent = L"dif:ema(c,s)-ema(c,l);";
  // 0x200002 is 2097154 in decimal, with one high and one low bit set, so losing either on the way
  // through the text would show up.
  def.m_dwFlag = 0x200002;
  def.m_iParamCount = 2;
  def.m_strParamName[0] = L"S";
  def.m_fParamDefault[0] = 12;
  def.m_strParamName[1] = L"L";
  def.m_fParamDefault[1] = 26.5f;
  def.m_bParamShow[1] = 0;
  def.m_iLineCount = 1;
  def.m_fLines[0] = -20;
  def.m_iExtraYCount = 1;
  def.m_fExtraY[0] = 3.25f;
  TiXmlElement e("index");
  def.ToXml(&e);
  const TiXmlElement* p = e.FirstChildElement("param");
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->Attribute("bshow"), "1");
  // This is 0xFF000000 read as a signed 32-bit number: 4278190080 - 4294967296 = -16777216. The
  // test sets no colour, so it is also the default.
  EXPECT_STREQ(p->Attribute("userclr"), "-16777216");
  EXPECT_STREQ(p->Attribute("default"), "12.000000");

  CFormularContent back;
  back.FromXml(&e);
  EXPECT_EQ(back.m_strName.Str(), L"MACD");
  EXPECT_EQ(back.m_dwFlag, 0x200002u);
  EXPECT_EQ(back.m_iParamCount, 2);
  EXPECT_EQ(back.m_iParamColor[0], (int32_t)0xFF000000);
  EXPECT_EQ(back.m_bParamShow[1], 0);
  EXPECT_FLOAT_EQ(back.m_fParamDefault[1], 26.5f);
  EXPECT_TRUE(back.IsSameFormula(&def));
  EXPECT_TRUE(back.IsSameParams(&def));
  // One extra Y value is enough to make the formulas differ: 3 here against 3.25 in def.
  back.m_fExtraY[0] = 3;
  EXPECT_FALSE(back.IsSameFormula(&def));
  // IsSameParams still held above; changing a default from 12 to 13 ends that.
  back.m_fParamDefault[0] = 13;
  EXPECT_FALSE(back.IsSameParams(&def));
  EXPECT_FALSE(back.IsSameFormula(nullptr));
}

TEST(FormularContent, ReadingRules)
{
  TiXmlDocument doc;
  // The first line element has no y but still takes a slot, which is why 2.5 is expected at index
  // 1 and the count is 2.
  doc.Parse("<index id=\"A\" often=\"\" indexStockType=\"\" flag=\"\"><param/><line/><line y=\"2.5\"/><x/></index>");
  CFormularContent def;
  // The fields start at non-zero values so that keeping and resetting can be told apart: after the
  // read 7 remains, while 1 and 2 have become 0.
  def.m_dwFlag = 7;
  def.m_bOften = 1;
  def.m_byIndexStockType = 2;
  def.FromXml(doc.RootElement());
  EXPECT_EQ(def.m_dwFlag, 7u);          // empty: kept
  EXPECT_EQ(def.m_bOften, 0);           // empty: 0
  EXPECT_EQ(def.m_byIndexStockType, 0);
  EXPECT_EQ(def.m_iParamCount, 1);      // a param without attributes still counts
  EXPECT_TRUE(def.m_strParamName[0].IsEmpty());
  EXPECT_EQ(def.m_bParamShow[0], 1);
  EXPECT_EQ(def.m_iParamColor[0], (int32_t)0xFF000000);
  EXPECT_EQ(def.m_iLineCount, 2);
  EXPECT_FLOAT_EQ(def.m_fLines[1], 2.5f);

  // Another element name: name, text and flag untouched, parameters still replaced.
  TiXmlDocument other;
  // The same object is read into again, so the name A expected below is left from the first read,
  // and the parameter count drops from 1 to 0 because this element has no param child.
  other.Parse("<formula id=\"B\" content=\"x\" flag=\"9\"><extraY y=\"1\"/></formula>");
  def.m_strContent = L"c;";
  def.FromXml(other.RootElement());
  EXPECT_EQ(def.m_strName.Str(), L"A");
  EXPECT_EQ(def.m_strContent.Str(), L"c;");
  EXPECT_EQ(def.m_iParamCount, 0);
  EXPECT_EQ(def.m_iExtraYCount, 1);

  // More children than the storage holds: the first 16 parameters.
  std::string many = "<index>";
  // Names run from p0 to p19; p15 fills the last slot and p16 to p19 are dropped.
  for (int i = 0; i < 20; ++i) many += "<param name=\"p" + std::to_string(i) + "\"/>";
  TiXmlDocument big;
  big.Parse((many + "</index>").c_str());
  def.FromXml(big.RootElement());
  EXPECT_EQ(def.m_iParamCount, 16);
  EXPECT_EQ(def.m_strParamName[15].Str(), L"p15");
}

TEST(FormularContent, ParamDefaultsText)
{
  // A hidden parameter takes its comma with it: hiding 26 gives (12,9) and hiding 9 gives (12,26).
  // With all hidden the brackets go too, leaving an empty text.
  struct Case
  {
    std::vector<int> shown;
    const wchar_t* text;
  } cases[] = {
      {{1, 1, 1}, L"(12,26,9)"}, {{1, 0, 1}, L"(12,9)"}, {{1, 1, 0}, L"(12,26)"}, {{0, 0, 0}, L""},
  };
  for (const Case& c : cases) {
    CFormularContent def;
    def.m_iParamCount = 3;
    const float values[] = {12, 26, 9};
    for (int i = 0; i < 3; ++i) {
      def.m_fParamDefault[i] = values[i];
      def.m_bParamShow[i] = (uint8_t)c.shown[(size_t)i];
    }
    EXPECT_EQ(def.GetParamDefaultsText().Str(), c.text);
  }
}

TEST(FormularContent, MerchKindAndScreenRange)
{
  CFormularContent def;
  // A definition of type 1 accepts its own kind and kind 0, but not kind 2.
  def.m_byIndexStockType = 1;
  EXPECT_FALSE(def.IsForMerchKind(2));
  EXPECT_TRUE(def.IsForMerchKind(1));
  EXPECT_TRUE(def.IsForMerchKind(0));
  // Letter case matters: SHOWH in capitals and screenum in small letters are found, the mixed
  // ShowH is not.
  struct Case
  {
    const wchar_t* text;
    bool uses;
  } cases[] = {{L"x:SHOWH;", true}, {L"x:ShowH;", false}, {L"x:screenum;", true}, {L"x:c;", false}};
  for (const Case& c : cases) {
    def.m_strContent = c.text;
    EXPECT_EQ(def.UsesScreenRange(), c.uses) << platform::WideToUtf8(c.text);
  }
}

TEST(FormularContent, CopyReplacesPeriodRowsAndCopyOntoItselfKeepsThem)
{
  CFormularContent a;
  a.m_iParamCount = 2;
  a.m_fParamDefault[0] = 5;
  a.m_fParamDefault[1] = 7;
  // Builds one row per parameter filled from its default, so row 1 reads 7 even at column 10.
  a.ResetPeriodParams();
  CFormularContent b;
  b.CopyFrom(a);
  b.CopyFrom(a);
  ASSERT_EQ(b.m_aPeriodParams.GetSize(), 2);  // replaced, not appended
  EXPECT_FLOAT_EQ(b.m_aPeriodParams[1].values[10], 7);
  // Source and target are the same object here, so clearing the rows before reading them would
  // leave 0 instead of 2.
  b.CopyFrom(b);
  EXPECT_EQ(b.m_aPeriodParams.GetSize(), 2);
  b.m_iParamCount = 3;
  // The count was raised to 3 while there were two rows; this call adds the missing one.
  b.EnsurePeriodParams();
  EXPECT_EQ(b.m_aPeriodParams.GetSize(), 3);
  auto clone = a.Clone();
  EXPECT_EQ(clone->m_aPeriodParams.GetSize(), 2);
}

TEST(FormularContent, NewDefinitionAndTradingDefaultText)
{
  CFormularContent def;
  def.InitNew();
  EXPECT_EQ(def.m_bNew, 1);
  EXPECT_EQ(def.m_bOften, 1);
  EXPECT_EQ(def.m_dwFlag, 0x200002u);
  EXPECT_EQ(GetTradingSystemDefaultText().Str(), L"ENTERLONG: ;\nEXITLONG: ;\nENTERSHORT: ;\nEXITSHORT: ;");
}

TEST(FormularContent, Passwords)
{
  // A clear password of an older file verifies and is stored hashed after the next write.
  TiXmlDocument doc;
  doc.Parse("<index id=\"P\" password=\"s3cret\" protected=\"1\"/>");
  CFormularContent def;
  def.FromXml(doc.RootElement());
  EXPECT_FALSE(def.IsPasswordHashed());
  EXPECT_TRUE(def.CheckPassword(L"s3cret"));
  // A mere prefix of the password is refused; the whole text must match.
  EXPECT_FALSE(def.CheckPassword(L"s3cre"));
  TiXmlElement e("index");
  def.ToXml(&e);
  const std::string stored = e.Attribute("password");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << stored;
  EXPECT_EQ(stored.find("s3cret"), std::string::npos);
  CFormularContent back;
  back.FromXml(&e);
  EXPECT_TRUE(back.IsPasswordHashed());
  EXPECT_TRUE(back.CheckPassword(L"s3cret"));
  EXPECT_FALSE(back.CheckPassword(L"wrong"));
  // Set directly: hashed at once; empty: none.
  ASSERT_TRUE(back.SetPassword(L"密码"));
  EXPECT_TRUE(back.CheckPassword(L"密码"));
  ASSERT_TRUE(back.SetPassword(L""));
  EXPECT_FALSE(back.HasPassword());
  EXPECT_TRUE(back.CheckPassword(L""));
}

TEST(IndexParamData, TakeApplyXml)
{
  CFormularContent def;
  def.m_iParamCount = 2;
  def.m_strParamName[0] = L"N";
  // The markup characters and quotes make the expected text below show the escaping.
  def.m_strParamDesc[0] = L"a<b & \"c\"";
  def.m_fParamMin[0] = 1;
  def.m_fParamMax[0] = 100;
  def.m_fParamDefault[0] = 12.5f;
  def.m_fParamStep[0] = 3;
  def.m_strParamName[1] = L"M";
  def.m_iParamColor[1] = 255;
  CIndexParamData data;
  EXPECT_TRUE(data.ToXmlText().IsEmpty());
  data.m_iCount = def.m_iParamCount;
  data.TakeFrom(def);
  // Numbers are written in short form, 12.5 and not 12.500000 as a definition's own element would
  // have it. The step of 3 has no attribute, so it does not travel with the record.
  EXPECT_EQ(data.ToXmlText().Str(),
            L"<param name=\"N\" desc=\"a&lt;b &amp; &quot;c&quot;\" min=\"1\" max=\"100\" default=\"12.5\" bshow=\"1\" "
            L"userclr=\"-16777216\" /><param name=\"M\" desc=\"\" min=\"0\" max=\"0\" default=\"0\" bshow=\"1\" "
            L"userclr=\"255\" />");

  TiXmlDocument doc;
  doc.Parse(("<index id=\"X\">" + std::string("<param name=\"N\" default=\"8\" bshow=\"0\"/>") + "</index>").c_str());
  CIndexParamData read;
  read.FromXml(doc.RootElement());
  EXPECT_EQ(read.m_strId.Str(), L"X");
  ASSERT_EQ(read.m_iCount, 1);
  EXPECT_EQ(read.m_bShow[0], 0);
  // A definition differs here: its FromXml gives a param without userclr the colour 0xFF000000.
  EXPECT_EQ(read.m_iColor[0], 0);  // a missing number reads 0
  // The record holds one parameter and the definition two; applying it changes the first default
  // from 12.5 to 8 and leaves the definition's count at 2.
  EXPECT_EQ(read.ApplyTo(def), 1);
  EXPECT_FLOAT_EQ(def.m_fParamDefault[0], 8);
  EXPECT_FLOAT_EQ(def.m_fParamStep[0], 3);  // steps stay
  EXPECT_EQ(def.m_iParamCount, 2);
}

}  // namespace
