// View face schemes, palettes and the scheme manager: key look-ups, colour setting, the scheme XML, the
// palette operations, the manager's state and its defaults file.

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "common/PathTable.h"
#include "ioview/FaceChemeMgr.h"
#include "platform/core/CodePage.h"
#include "tests/app/AppTestFolder.h"
#include "tests/common/TestPaths.h"
#include "tests/common/PrintCString.h"

namespace {

std::unique_ptr<CViewFaceCheme> Make(int kind) { return std::unique_ptr<CViewFaceCheme>(CreateFaceCheme(kind)); }

TEST(FaceChemeTest, KeyLookUpTakesTheLongestMatchingKey)
{
  struct Case
  {
    int kind;
    const wchar_t* key;
    bool plain;
    int index;
  };
  const Case cases[] = {
      {EFCKKLine, L"EKC_GuideLine10", false, 22},
      {EFCKKLine, L"ekc_guideline3", false, 15},
      {EFCKKLine, L"EKC_GuideLine3 more", false, 15},
      {EFCKKLine, L"EKC_GuideLine1", false, 13},
      {EFCKKLine, L"GuideLine1", true, 13},
      {EFCKKLine, L"GuideLine16", true, 28},
      {EFCKKLine, L"EKC_GuideLine10", true, 29},  // a prefixed key with the plain look-up
      {EFCKKLine, L"nothing", false, 29},
      {EFCKConventional, L"Volume2", true, 12},
      {EFCKConventional, L"Volume", true, 6},
      {EFCKCommodityQuotations, L"ChangeVolume", true, 21},
      {EFCKCommodityQuotations, L"Change", true, 20},
      {EFCKTimeScprice, L"ESC_Background", false, 0},
      {EFCKText, L"ESC_Background", false, 13},  // another kind's prefix
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(platform::WideToUtf8(c.key));
    EXPECT_EQ(Make(c.kind)->GetItemIndex(c.key, c.plain), c.index);
  }
  const int counts[EFCKCount] = {14, 13, 29, 29, 13, 2, 9};
  for (int kind = 0; kind < EFCKCount; ++kind)
  {
    EXPECT_EQ(Make(kind)->GetItemIndex(L"no such key", true), counts[kind]) << kind;
    EXPECT_EQ(Make(kind)->GetColorCount(), counts[kind]) << kind;
  }
  EXPECT_EQ(CViewFaceCheme().GetItemIndex(L"Background", true), -1);
}

TEST(FaceChemeTest, SetItemColorTakesPlainKeysOnly)
{
  auto text = Make(EFCKText);
  EXPECT_FALSE(text->SetItemColor(0x123456, L"ETC_Background"));
  EXPECT_EQ(text->GetColor(0).Color, 0xFFFFFF);
  EXPECT_TRUE(text->SetItemColor(0x123456, L"Background"));
  EXPECT_EQ(text->GetColor(0).Color, 0x123456);
  EXPECT_FALSE(text->SetItemColor(0x123456, L"Nothing"));
}

TEST(FaceChemeTest, PaletteOperationsReplaceTheItems)
{
  auto text = Make(EFCKText);
  text->InitBlackCheme();
  EXPECT_EQ(text->GetColorCount(), 13);
  EXPECT_EQ(text->GetColor(0).Color, 0x000000);
  EXPECT_EQ(text->GetColor(1).Color, 0xC0C0C0);
  EXPECT_EQ(text->GetColor(1).Name, CString(L"文字"));
  EXPECT_EQ(text->GetColor(5).GroupId, EFCKText);
  EXPECT_EQ(text->GetColor(5).Index, 5);

  auto kline = Make(EFCKKLine);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(kline->GetColor(12 + n).Name, CString::Formatted(L"指标线%d", n));
  EXPECT_EQ(kline->GetName(), CString(L"k线图"));
  EXPECT_EQ(kline->GetKeyName(), CString(L"Cheme_KLineFace"));

  // Out of the list: default items.
  EXPECT_EQ(text->GetColor(13).Color, 0x12345678);
  EXPECT_EQ(text->GetColor(-1).GroupId, 7);
  EXPECT_EQ(text->GetFont(0).FontName, CString(L"Arial"));
  EXPECT_FALSE(text->SetFontNameSize(L"X", 9, 0));
}

TEST(FaceChemeTest, CloneCopyAndDuplicates)
{
  auto quotes = Make(EFCKCommodityQuotations);
  std::unique_ptr<CViewFaceCheme> clone(quotes->Clone());
  ASSERT_NE(dynamic_cast<CCommodityQuotationsFaceCheme*>(clone.get()), nullptr);
  EXPECT_EQ(clone->GetGroupId(), EFCKCommodityQuotations);
  EXPECT_EQ(clone->GetKeyName(), CString(L"Cheme_CQuotations"));
  EXPECT_EQ(clone->GetColorCount(), 0);
  *clone = *quotes;
  EXPECT_EQ(clone->GetColorCount(), 29);

  const T_SysColorObject item = quotes->GetColor(3);
  EXPECT_FALSE(quotes->AddColor(item));
  T_SysColorObject recoloured = item;
  recoloured.Color = 0x010203;
  EXPECT_TRUE(quotes->HasColor(item));
  EXPECT_TRUE(quotes->SetColor(recoloured));
  EXPECT_EQ(quotes->GetColor(3).Color, 0x010203);
  *quotes = *quotes;
  EXPECT_EQ(quotes->GetColorCount(), 29);
}

TEST(FaceChemeTest, XmlKeepsEveryColourAndEscapesNames)
{
  auto scheme = Make(EFCKTimeScprice);
  scheme->SetColorName(L"A \"B\" & <C>", 1);
  ASSERT_TRUE(scheme->SetItemColor((int)0xFF000000, L"Text"));
  CString xml;
  ASSERT_TRUE(scheme->ToXml(xml));
  EXPECT_NE(xml.Find(L"Name=\"A &quot;B&quot; &amp; &lt;C&gt;\""), -1);
  EXPECT_NE(xml.Find(L">-16777216</ColorItem>\r\n"), -1);
  EXPECT_EQ(xml.Find(L"<FaceChemeItem Name=\""), 0);

  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.Str()).c_str());
  ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
  const TiXmlElement* root = doc.RootElement();
  EXPECT_STREQ(root->FirstChildElement("ColorItem")->NextSiblingElement("ColorItem")->Attribute("Name"),
               platform::WideToUtf8(L"A \"B\" & <C>").c_str());
  auto fresh = Make(EFCKTimeScprice);
  ASSERT_TRUE(fresh->FromXml(root));
  EXPECT_EQ((unsigned)fresh->GetColor(1).Color, 0xFF000000u);
  EXPECT_FALSE(fresh->FromXml(nullptr));

  // Items without a usable index are skipped; the background stays.
  TiXmlDocument odd;
  odd.Parse("<FaceChemeItem><ColorItem Index=\"x\">5</ColorItem><ColorItem>6</ColorItem>"
            "<ColorItem Index=\"2\">7</ColorItem><ColorItem Index=\"1\"/><ColorItem Index=\"-1\">8</ColorItem>"
            "</FaceChemeItem>");
  ASSERT_TRUE(fresh->FromXml(odd.RootElement()));
  EXPECT_EQ(fresh->GetColor(0).Color, 0xFFFFFF);
  EXPECT_EQ((unsigned)fresh->GetColor(1).Color, 0xFF000000u);

  CViewFaceCheme empty;
  CString emptyXml;
  empty.ToXml(emptyXml);
  EXPECT_EQ(emptyXml, CString(L"<FaceChemeItem Name=\"\" GroupId=\"7\" KeyName=\"\" />\r\n"));
}

TEST(FaceChemeTest, KindsOfKeysAndOrdinals)
{
  struct Case
  {
    const wchar_t* key;
    int kind;
  };
  const Case cases[] = {{L"ESC_Background", 5}, {L"xEKC_ETC_", 1}, {L"Background", 7}, {L"", 7},
                        {L"EDC_Volume", 0},     {L"EVC_Buy", 6}};
  for (const Case& c : cases) EXPECT_EQ(GetFaceChemeKindOfKey(c.key), c.kind) << platform::WideToUtf8(c.key);

  T_SysColorObject item;
  item.GroupId = EFCKKLine;
  item.Index = 3;
  EXPECT_EQ(GetFaceChemeItemOrdinal(item), 30);

  CFaceChemeGroup palette;
  EXPECT_EQ(palette.GetItemIndex(L"EKC_GuideLine2", false), 14);
  EXPECT_EQ(palette.GetItemIndex(L"Background", false), -1);
  EXPECT_EQ(palette.GetColorByKey(L"EQC_Rise", false).Color, 0x0000FF);
  const T_SysColorObject missing = palette.GetColorByKey(L"EQC_Nothing", false);
  EXPECT_EQ(missing.GroupId, EFCKCommodityQuotations);
  EXPECT_EQ(missing.Index, 29);
  EXPECT_EQ(palette.GetColorByKey(L"Rise", false).GroupId, 7);
  EXPECT_FALSE(palette.IsFilled());

  // "Background" reaches all seven schemes, "AcWinFrame" only the conventional one.
  palette.SetItemColor(0x111111, L"Background");
  palette.SetItemColor(0x222222, L"AcWinFrame");
  for (int kind = 0; kind < EFCKCount; ++kind) EXPECT_EQ(palette.FindScheme(kind)->GetColor(0).Color, 0x111111);
  EXPECT_EQ(palette.FindScheme(EFCKConventional)->GetColor(13).Color, 0x222222);

  CString xml;
  palette.ReleaseSchemes();
  palette.SetInfo(L"P", 3, L"K");
  palette.ToXml(xml);
  EXPECT_EQ(xml, CString(L"<FaceCheme_Group Name=\"P\" GroupId=\"3\" KeyName=\"K\"/>\r\n"));
}

TEST(FaceChemeTest, ManagerStateAndFillOnce)
{
  CAppTestFolder folder("facecheme_mgr");
  CFaceChemeMgr mgr;
  ASSERT_EQ(mgr.GetGroupCount(), 5);
  EXPECT_EQ(mgr.GetCurPalette(), 1);
  EXPECT_EQ(mgr.GetCurGroup(), mgr.GetGroupAt(1));
  EXPECT_FALSE(mgr.GetGroupAt(0)->IsFilled());
  for (int p = 1; p <= 4; ++p) EXPECT_TRUE(mgr.GetGroupAt(p)->IsFilled()) << p;
  EXPECT_EQ(mgr.GetGroupAt(3)->GetKeyName(), CString(L"FaceCheme_DarkBlue"));
  EXPECT_EQ(mgr.GetGroupAt(4)->GetName(), CString(L"黑色系"));
  EXPECT_EQ(mgr.GetGroupAt(5), nullptr);

  // A chosen built-in palette keeps the colours it was given since.
  CViewFaceCheme* darkText = mgr.GetGroupAt(3)->GetTextScheme();
  ASSERT_TRUE(darkText->SetItemColor(0x445566, L"Text"));
  mgr.SetCurPalette(3);
  EXPECT_EQ(mgr.GetCurGroup(), mgr.GetGroupAt(3));
  EXPECT_EQ(darkText->GetColor(1).Color, 0x445566);

  // The custom palette follows the current built-in one on reset, and nothing while it is current.
  mgr.ResetCustomPalette();
  EXPECT_EQ(mgr.GetGroupAt(0)->GetTextScheme()->GetColor(0).Color, 0x800000);
  EXPECT_TRUE(mgr.GetGroupAt(0)->IsFilled());
  mgr.SetCurPalette(0);
  mgr.GetGroupAt(0)->GetTextScheme()->SetItemColor(0x010101, L"Background");
  mgr.ResetCustomPalette();
  EXPECT_EQ(mgr.GetGroupAt(0)->GetTextScheme()->GetColor(0).Color, 0x010101);

  CString xml;
  EXPECT_TRUE(mgr.ToXml(xml));
  EXPECT_EQ(xml.Find(L"<FaceChemeGroups FaceEffectRange=\"0\">\r\n"), 0);
  mgr.SetCurPalette(CFaceChemeMgr::KPalettesReleased);
  EXPECT_EQ(mgr.GetGroupCount(), 0);
  EXPECT_EQ(mgr.GetCurGroup(), nullptr);
  CString none;
  EXPECT_FALSE(mgr.ToXml(none));
}

TEST(FaceChemeTest, DefaultsFileRefillsOnlyTheBuiltInPalettes)
{
  CAppTestFolder folder("facecheme_defaults");
  // Invented colours: palette 1's text colour, and groups 0 and 5 that must be skipped.
  CAppTestFolder::Write(GetClrSysDefaultXmlPath(),
                        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLDATA>\n<FaceChemeGroups>\n"
                        "<FaceCheme_Group GroupId=\"0\"><FaceChemeItem GroupId=\"1\">"
                        "<ColorItem Index=\"1\">111</ColorItem></FaceChemeItem></FaceCheme_Group>\n"
                        "<FaceCheme_Group GroupId=\"1\"><FaceChemeItem GroupId=\"1\">"
                        "<ColorItem Index=\"1\">222</ColorItem></FaceChemeItem>"
                        "<FaceChemeItem GroupId=\"9\"><ColorItem Index=\"0\">1</ColorItem></FaceChemeItem>"
                        "</FaceCheme_Group>\n"
                        "<FaceCheme_Group GroupId=\"5\"><FaceChemeItem GroupId=\"1\">"
                        "<ColorItem Index=\"1\">333</ColorItem></FaceChemeItem></FaceCheme_Group>\n"
                        "</FaceChemeGroups>\n</XMLDATA>\n");
  CFaceChemeMgr mgr;
  EXPECT_EQ(mgr.GetGroupAt(1)->GetTextScheme()->GetColor(1).Color, 222);
  EXPECT_EQ(mgr.GetGroupAt(0)->GetTextScheme()->GetColor(1).Color, 0x000000);
  for (int p = 2; p <= 4; ++p) EXPECT_NE(mgr.GetGroupAt(p)->GetTextScheme()->GetColor(1).Color, 333);

  // A file without the groups element, or no file, changes nothing.
  CAppTestFolder::Write(GetClrSysDefaultXmlPath(), "<XMLDATA/>");
  EXPECT_TRUE(mgr.LoadDefaultPalettes());
  std::remove(GetClrSysDefaultXmlPath());
  EXPECT_FALSE(mgr.LoadDefaultPalettes());
  EXPECT_EQ(mgr.GetGroupAt(1)->GetTextScheme()->GetColor(1).Color, 222);
}

}  // namespace

namespace {

// WCAG contrast ratio of two COLORREF colours (1 the same, 21 black on white).
double FaceContrast(COLORREF a, COLORREF b)
{
  auto luminance = [](COLORREF c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The manager's four built-in palettes as the program fills them: the built-in colours with the shipped
// "ClrSysDefault.xml" read over them.
struct T_PaletteCase
{
  const char* palette;
  int position;
};
const T_PaletteCase kPaletteCases[] = {{"white", CFaceChemeMgr::KPaletteWhite},
                                       {"light yellow", CFaceChemeMgr::KPaletteLightYellow},
                                       {"dark blue", CFaceChemeMgr::KPaletteDarkBlue},
                                       {"black", CFaceChemeMgr::KPaletteBlack}};

// A manager in a folder holding the installation's shipped palette file.
class CShippedPalettes
{
public:
  CShippedPalettes() : m_folder("facecheme_shipped")
  {
    std::ifstream in(std::string(testpaths::SourceDir()) + "/app/data/ClrSysDefault.xml", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty());
    CAppTestFolder::Write(GetClrSysDefaultXmlPath(), bytes);
    m_mgr = std::make_unique<CFaceChemeMgr>();
  }
  CViewFaceCheme* Scheme(int position, int kind) const { return m_mgr->GetGroupAt(position)->FindScheme(kind); }

private:
  CAppTestFolder m_folder;
  std::unique_ptr<CFaceChemeMgr> m_mgr;
};

}  // namespace

// The built-in colours are the table's pale volumes and amounts and the black palette's dark blue guide line 15;
// the shipped file gives the light palettes readable volumes and amounts and the black one its light blue line.
TEST(FaceChemeTest, ShippedPaletteFileRefinesTheBuiltInColours)
{
  auto conventional = Make(EFCKConventional);
  conventional->InitWhiteCheme();
  EXPECT_EQ((COLORREF)conventional->GetColor(6).Color, 0x88F8F0u);
  EXPECT_EQ((COLORREF)conventional->GetColor(7).Color, 0x0AFAFAu);
  auto kline = Make(EFCKKLine);
  kline->InitBlackCheme();
  EXPECT_EQ((COLORREF)kline->GetColor(27).Color, 0xAA1000u);

  const CShippedPalettes shipped;
  for (int position : {(int)CFaceChemeMgr::KPaletteWhite, (int)CFaceChemeMgr::KPaletteLightYellow}) {
    EXPECT_EQ((COLORREF)shipped.Scheme(position, EFCKConventional)->GetColor(6).Color, 0x000080u) << position;
    EXPECT_EQ((COLORREF)shipped.Scheme(position, EFCKConventional)->GetColor(7).Color, 0x800000u) << position;
  }
  EXPECT_EQ((COLORREF)shipped.Scheme(CFaceChemeMgr::KPaletteDarkBlue, EFCKConventional)->GetColor(6).Color, 0x88F8F0u);
  EXPECT_EQ((COLORREF)shipped.Scheme(CFaceChemeMgr::KPaletteBlack, EFCKKLine)->GetColor(27).Color, 0xFFCC00u);
}

// Volumes and amounts are drawn as text and lines on the page background (the price panel's title, volumes and
// amount, the boards' volume columns, the time-sharing chart's average line): with the shipped palette file they
// stay readable in every palette.
TEST(FaceChemeTest, VolumesAndAmountsAreReadableOnTheBackgroundOfEveryPalette)
{
  const CShippedPalettes shipped;
  for (const T_PaletteCase& c : kPaletteCases) {
    SCOPED_TRACE(c.palette);
    const CViewFaceCheme* scheme = shipped.Scheme(c.position, EFCKConventional);
    ASSERT_NE(scheme, nullptr);
    const COLORREF background = scheme->GetColor(0).Color;
    for (const wchar_t* key : {L"Volume", L"Amount"}) {
      const COLORREF colour = scheme->GetColor(scheme->GetItemIndex(key, true)).Color;
      EXPECT_GE(FaceContrast(colour, background), 3.0)
          << platform::WideToUtf8(key) << " " << std::hex << colour << " on " << background;
    }
  }
}

namespace {

// The numbered marks (① to ⑥ and the text mark "T") take the K-line scheme's guide lines 10 to 16 (view colour 34
// minus the mark's kind), and the code-index page's links the text scheme's name colour: both are drawn as text on
// the page background and stay readable in every palette (the dark blue of ① vanished on black).
TEST(FaceChemeTest, MarksAndLinksAreReadableOnTheBackgroundOfEveryPalette)
{
  const CShippedPalettes shipped;
  for (const T_PaletteCase& c : kPaletteCases) {
    SCOPED_TRACE(c.palette);
    const CViewFaceCheme* kline = shipped.Scheme(c.position, EFCKKLine);
    ASSERT_NE(kline, nullptr);
    const COLORREF background = kline->GetColor(0).Color;
    for (int line = 10; line <= 16; ++line) {
      const CString key = CString::Formatted(L"GuideLine%d", line);
      const COLORREF colour = kline->GetColor(kline->GetItemIndex(key, true)).Color;
      EXPECT_GE(FaceContrast(colour, background), 3.0)
          << "GuideLine" << line << " " << std::hex << colour << " on " << background;
    }
    const CViewFaceCheme* text = shipped.Scheme(c.position, EFCKText);
    ASSERT_NE(text, nullptr);
    const COLORREF name = text->GetColor(text->GetItemIndex(L"Stock_Name", true)).Color;
    EXPECT_GE(FaceContrast(name, text->GetColor(0).Color), 3.0) << std::hex << name;
  }
}

}  // namespace
