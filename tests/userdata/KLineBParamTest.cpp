/*
 * Exercises a manager that keeps one set of chart parameters per market and code and stores the
 * list as XML, along with the copy rules of the parameter class itself. The fixture points a
 * manager at a file in a temporary folder and collects message box texts, so a test can tell a
 * reported load from a quiet one. Data goes both ways: items are set, saved and compared with the
 * raw bytes, or raw bytes are written and then loaded. A file name has to be set first, because
 * without one both loading and saving return 0. Where values must come from disk, a second manager
 * reads the file.
 */
#include "features/userdata/KLineBParam.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>
#include <sstream>

#include "platform/core/CodePage.h"
#include "platform/gui/MessageBox.h"
#include "tests/common/TempFolder.h"

namespace {

CString KParamPathW(const std::filesystem::path& p) { return CString(platform::Utf8ToWide(p.string())); }

std::string KParamReadAll(const std::filesystem::path& p)
{
  // Binary mode matters because the expected file mixes "\n" and "\r\n"; a text-mode read could
  // translate line ends on some platforms and hide a difference.
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void KParamWriteAll(const std::filesystem::path& p, const std::string& bytes)
{
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // bytes are on disk before the next Load. Truncation keeps the tail of a longer earlier body
  // from surviving.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class KLineBParamTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Answering IDOK here means a report never waits for a user. The lambda holds this fixture, so
    // the hook must not outlive it.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      told.push_back(box.text);
      return IDOK;
    });
    mgr.SetFile(KParamPathW(file));
  }
  // Clears the hook while the fixture still exists; a box shown later would otherwise append to a
  // destroyed vector.
  void TearDown() override { platform::SetMessageBoxHook(nullptr); }

  // The order of these members counts: file is initialised from folder, and mgr is destroyed
  // before the folder object.
  CTempFolder folder{"qlnx_klineparam"};
  std::filesystem::path file = folder / "UseKLineConfig.xml";
  CKLineBParamMgr mgr;
  std::vector<CString> told;
};

CKLineBParam KParam(int market, const wchar_t* code)
{
  // Only the key is filled in. The other fields keep their constructor defaults, and several tests
  // rely on them, such as the right space of 5.
  CKLineBParam p;
  p.m_iMarketId = market;
  p.m_StrMerchCode = code;
  return p;
}

TEST_F(KLineBParamTest, TheWriterLaysOutTheFileByteForByte)
{
  CKLineBParam a = KParam(0, L"600000");
  // Both times are set by hand because their default is the current time, which would change the
  // expected text from run to run.
  a.m_UseDayStr = CTime(2015, 3, 7, 9, 30, 0);
  a.m_UseTimeStr = CTime(2015, 3, 7, 14, 5, 9);
  CKLineBParam b = KParam(1000, L"00700");
  b.m_fUseDefYMaxTop = 12.5f;
  b.m_fUseDefYMinLow = 3.25f;
  b.m_fUseDefXRightSpace = 8.0f;
  b.m_fUseDefYClip = 0.05f;
  b.m_bUseMaxTop = b.m_bUseMinLow = b.m_bUseRightSpace = b.m_bUseYClip = b.m_bUseDay = b.m_bUseTime = 1;
  b.m_UseDayStr = CTime(2016, 12, 31, 0, 0, 0);
  b.m_UseTimeStr = CTime(2016, 1, 2, 23, 59, 58);
  // Odd spacing is part of the format: the first two lines end in "\n", the later ones in "\r\n",
  // and nothing follows the closing tag. Floats get three decimals, so 12.5 becomes 12.500. The
  // untouched item shows the defaults: FLT_MAX is printed in full, and a smallest normal float is
  // printed as 0.000.
  const std::string expected =
      "<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
      "<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"KLineBParam\">\n"
      "<KLine_Param_Item_Group>\r\n"
      "<KLine_Param_Item iMarketId=\"0\"  MerchCode=\"600000\""
      " UseDefYMaxTop=\"340282346638528859811704183484516925440.000\" UseDefYMinLow=\"0.000\""
      " UseDefXRightSpace=\"5.000\" UseDefYClip=\"0.000\" UseMaxTop=\"0\" UseMinLow=\"0\" UseRightSpace=\"0\""
      " UseYClip=\"0\" UseDay =\"0\" UseTime =\"0\" UseDayStr =\"2015-03-07 09:30:00\""
      " UseTimeStr =\"2015-03-07 14:05:09\" />\r\n"
      "<KLine_Param_Item iMarketId=\"1000\"  MerchCode=\"00700\""
      " UseDefYMaxTop=\"12.500\" UseDefYMinLow=\"3.250\" UseDefXRightSpace=\"8.000\" UseDefYClip=\"0.050\""
      " UseMaxTop=\"1\" UseMinLow=\"1\" UseRightSpace=\"1\" UseYClip=\"1\" UseDay =\"1\" UseTime =\"1\""
      " UseDayStr =\"2016-12-31 00:00:00\" UseTimeStr =\"2016-01-02 23:59:58\" />\r\n"
      "</KLine_Param_Item_Group>\r\n"
      "</XMLDATA>";
  // Items are written in the order in which they were first set, so a has to come before b to
  // match the text.
  mgr.Set(a);
  mgr.Set(b);
  ASSERT_EQ(mgr.Save(), 1);
  EXPECT_EQ(KParamReadAll(file), expected);
}

TEST_F(KLineBParamTest, ValuesComeBackFromTheFile)
{
  CKLineBParam a = KParam(0, L"600000");
  a.m_UseDayStr = CTime(2015, 3, 7, 9, 30, 0);
  a.m_bUseDay = 1;
  // 0.125 needs exactly three decimals, so it survives the trip through the file. A value with
  // more decimals would come back rounded.
  a.m_fUseDefYClip = 0.125f;
  a.m_bUseYClip = 1;
  // The code contains characters with a meaning in XML, so it comes back unchanged only if the
  // writer escapes it and the reader undoes that.
  CKLineBParam odd = KParam(2002, L"A&B\"C<1>");
  odd.m_fUseDefXRightSpace = 12.0f;
  odd.m_bUseRightSpace = 1;
  mgr.Set(a);
  mgr.Set(odd);
  ASSERT_EQ(mgr.Save(), 1);

  // A new manager starts with an empty list, so whatever it finds below was read from the file and
  // not left over from mgr.
  CKLineBParamMgr again;
  again.SetFile(KParamPathW(file));
  ASSERT_EQ(again.Load(), 1);
  EXPECT_TRUE(again.IsLoaded());
  EXPECT_TRUE(again.IsModified());  // the items were set, so the next save point writes again
  ASSERT_EQ(again.GetList().size(), 2u);
  CKLineBParam p;
  ASSERT_EQ(again.Get(0, L"600000", p), 1);
  EXPECT_EQ(p.m_fUseDefYMaxTop, FLT_MAX);   // written in full, back as the largest float
  EXPECT_EQ(p.m_fUseDefYMinLow, 0.0f);      // the smallest normal float was written as 0.000
  EXPECT_EQ(p.m_bUseDay, 1);
  EXPECT_EQ(p.m_UseDayStr.GetTime(), CTime(2015, 3, 7, 9, 30, 0).GetTime());
  EXPECT_EQ(p.m_UseDayStr.GetHour(), 9);
  EXPECT_FLOAT_EQ(p.m_fUseDefYClip, 0.125f);
  EXPECT_EQ(p.m_bUseYClip, 1);
  ASSERT_EQ(again.Get(2002, L"A&B\"C<1>", p), 1);
  EXPECT_EQ(p.m_StrMerchCode, CString(L"A&B\"C<1>"));
  EXPECT_FLOAT_EQ(p.m_fUseDefXRightSpace, 12.0f);
  // The file stays well-formed and the code is escaped in it.
  EXPECT_NE(KParamReadAll(file).find("MerchCode=\"A&amp;B&quot;C&lt;1&gt;\""), std::string::npos);
}

TEST_F(KLineBParamTest, ReadingRules)
{
  const char head[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  // Each row gives the body placed after the XML declaration, the expected results of Load and
  // IsLoaded, and the expected codes in list order.
  const struct
  {
    const char* name;
    std::string body;
    int load;
    bool loaded;
    std::vector<std::wstring> codes;  // codes of the list after the load
  } cases[] = {
      {"later item of one merchandise wins",
       "<R><KLine_Param_Item_Group><KLine_Param_Item iMarketId=\"0\" MerchCode=\"600000\" UseDefYClip=\"1\"/>"
       "<KLine_Param_Item iMarketId=\"1\" MerchCode=\"000001\"/>"
       "<KLine_Param_Item iMarketId=\"0\" MerchCode=\"600000\" UseDefYClip=\"2\"/></KLine_Param_Item_Group></R>",
       1, true, {L"600000", L"000001"}},
      {"any root name, missing attributes keep defaults",
       "<Other><KLine_Param_Item_Group><KLine_Param_Item MerchCode=\"x\"/></KLine_Param_Item_Group></Other>", 1,
       true, {L"x"}},
      {"no group element: empty and loaded", "<XMLDATA><Something/></XMLDATA>", 1, true, {}},
      {"only the first group counts",
       "<R><KLine_Param_Item_Group/><KLine_Param_Item_Group><KLine_Param_Item MerchCode=\"y\"/>"
       "</KLine_Param_Item_Group></R>",
       1, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new manager per row keeps items of one body from reaching the next, while the shared file
    // is overwritten each time.
    CKLineBParamMgr m;
    m.SetFile(KParamPathW(file));
    KParamWriteAll(file, head + c.body);
    EXPECT_EQ(m.Load(), c.load);
    EXPECT_EQ(m.IsLoaded(), c.loaded);
    std::vector<std::wstring> codes;
    for (const CKLineBParam& p : m.GetList()) codes.push_back(p.m_StrMerchCode.Str());
    // Order is checked too. In the first row the winning item stands third in the file, yet 600000
    // stays ahead of 000001: the later values replace the earlier entry in its place.
    EXPECT_EQ(codes, c.codes);
  }
  // None of these bodies counts as damage, so no box may have appeared.
  EXPECT_TRUE(told.empty());

  // The later item's values, and one entry at the next save.
  CKLineBParamMgr m;
  m.SetFile(KParamPathW(file));
  KParamWriteAll(file, std::string(head) + cases[0].body);
  ASSERT_EQ(m.Load(), 1);
  CKLineBParam p;
  ASSERT_EQ(m.Get(0, L"600000", p), 1);
  EXPECT_FLOAT_EQ(p.m_fUseDefYClip, 2.0f);
  EXPECT_EQ(p.m_iMarketId, 0);
  EXPECT_FLOAT_EQ(p.m_fUseDefXRightSpace, 5.0f);
  ASSERT_EQ(m.Save(), 1);
  const std::string text = KParamReadAll(file);
  // The first and the last occurrence are at the same position only when the code was written
  // once.
  EXPECT_EQ(text.find("MerchCode=\"600000\""), text.rfind("MerchCode=\"600000\""));

  // Integers of the two switches are read as numbers cut to whole ones; bad dates keep the default.
  KParamWriteAll(file, std::string(head) +
                           "<R><KLine_Param_Item_Group><KLine_Param_Item iMarketId=\"3\" MerchCode=\"z\" "
                           "UseRightSpace=\"1.0\" UseYClip=\"2.7\" UseDayStr=\"soon\" UseTimeStr=\"2015-13-01 "
                           "00:00:00\"/></KLine_Param_Item_Group></R>");
  // Taken before the load, because an unreadable date leaves the time at which the item was made.
  // Month 13 in the second date makes that whole value unreadable.
  const time_t before = CTime::GetCurrentTime().GetTime();
  ASSERT_EQ(m.Load(), 1);
  ASSERT_EQ(m.Get(3, L"z", p), 1);
  EXPECT_EQ(p.m_bUseRightSpace, 1);
  // 2.7 is cut to 2 and not reduced to 1, so the switch keeps whatever whole number the file
  // gives.
  EXPECT_EQ(p.m_bUseYClip, 2);
  EXPECT_GE(p.m_UseDayStr.GetTime(), before - 1);
  EXPECT_GE(p.m_UseTimeStr.GetTime(), before - 1);
}

TEST_F(KLineBParamTest, MissingAndDamagedFiles)
{
  // Missing: nothing loaded, the next window tries again.
  EXPECT_EQ(mgr.Load(), 0);
  EXPECT_FALSE(mgr.IsLoaded());

  // Not XML: kept aside and reported, the list untouched, then a fresh file written at the next save.
  mgr.Set(KParam(0, L"600000"));
  // The text stops in the middle of an attribute, which no XML parser can accept.
  const std::string damaged = "<XMLDATA><KLine_Param_Item_Group><KLine_Param_Item iMarketId=";
  KParamWriteAll(file, damaged);
  EXPECT_EQ(mgr.Load(), 0);
  EXPECT_FALSE(mgr.IsLoaded());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].Find(L"UseKLineConfig.xml.broken-1"), -1);
  EXPECT_EQ(KParamReadAll(folder / "UseKLineConfig.xml.broken-1"), damaged);
  // The item set before the failed load is still there, unlike after the empty file further down,
  // where the list is cleared.
  EXPECT_EQ(mgr.GetList().size(), 1u);
  ASSERT_EQ(mgr.Save(), 1);
  CKLineBParamMgr again;
  again.SetFile(KParamPathW(file));
  EXPECT_EQ(again.Load(), 1);
  EXPECT_EQ(again.Find(0, L"600000"), 0);

  // An empty file has no root: the list emptied, not loaded, not kept aside.
  KParamWriteAll(file, "");
  EXPECT_EQ(again.Load(), 0);
  EXPECT_TRUE(again.GetList().empty());
  // The single box is the one from the damaged file above; the empty file added none.
  EXPECT_EQ(told.size(), 1u);

  // Without a file name (no user logged in) there is nothing to read or write.
  CKLineBParamMgr none;
  EXPECT_EQ(none.Load(), 0);
  EXPECT_EQ(none.Save(), 0);
}

TEST_F(KLineBParamTest, FindGetSetAndCopies)
{
  // Starts with values that differ from the defaults, so the reset done by a failing Get is
  // visible: market 5 becomes -1 and the clip 3 becomes 0.
  CKLineBParam out = KParam(5, L"keep");
  out.m_bRightSpaceOn = 1;
  out.m_fUseDefYClip = 3.0f;
  EXPECT_EQ(mgr.Get(0, L"600000", out), 0);
  EXPECT_EQ(out.m_iMarketId, -1);
  EXPECT_TRUE(out.m_StrMerchCode.IsEmpty());
  EXPECT_FLOAT_EQ(out.m_fUseDefXRightSpace, 5.0f);
  EXPECT_EQ(out.m_fUseDefYClip, 0.0f);
  EXPECT_EQ(out.m_bRightSpaceOn, 1);  // the view's own field stays
  EXPECT_FALSE(mgr.IsModified());

  CKLineBParam a = KParam(0, L"600000");
  a.m_fUseDefYClip = 0.5f;
  // Set returns the index of the entry. New keys give 0, 1 and 2 in turn, and setting the first
  // key again gives 0 because its entry is replaced.
  EXPECT_EQ(mgr.Set(a), 0);
  EXPECT_EQ(mgr.Set(KParam(1, L"600000")), 1);  // another market
  EXPECT_EQ(mgr.Set(KParam(0, L"600000 ")), 2);  // codes compare exactly
  a.m_fUseDefYClip = 0.75f;
  EXPECT_EQ(mgr.Set(a), 0);
  EXPECT_TRUE(mgr.IsModified());
  EXPECT_EQ(mgr.Find(0, L"600000"), 0);
  EXPECT_EQ(mgr.Find(0, L"600001"), -1);
  ASSERT_EQ(mgr.Get(0, L"600000", out), 1);
  EXPECT_FLOAT_EQ(out.m_fUseDefYClip, 0.75f);

  // Copies carry the stored fields, the raised top and the locate state, not the overlays or the bar width.
  CKLineBParam src = KParam(0, L"600000");
  src.m_fTopValue = 11.5f;
  src.m_iLocateState = 3;
  src.m_aOverlays[2].m_bUsed = 1;
  src.m_fBarPixelWidth = 13.0f;
  src.m_bRightSpaceOn = 1;
  const CKLineBParam copy(src);
  EXPECT_EQ(copy.m_StrMerchCode, CString(L"600000"));
  EXPECT_FLOAT_EQ(copy.m_fTopValue, 11.5f);
  EXPECT_EQ(copy.m_iLocateState, 3);
  EXPECT_EQ(copy.m_aOverlays[2].m_bUsed, 0);
  EXPECT_FLOAT_EQ(copy.m_fBarPixelWidth, 8.0f);
  EXPECT_EQ(copy.m_bRightSpaceOn, 0);
  // Assignment differs from copy construction in what it leaves alone. A constructed copy has
  // default overlays and a bar width of 8, while an assigned target keeps its own: overlay 1 stays
  // used and the width stays 4.
  CKLineBParam target;
  target.m_aOverlays[1].m_bUsed = 1;
  target.m_fBarPixelWidth = 4.0f;
  target = src;
  EXPECT_EQ(target.m_aOverlays[1].m_bUsed, 1);
  EXPECT_EQ(target.m_aOverlays[2].m_bUsed, 0);
  EXPECT_FLOAT_EQ(target.m_fBarPixelWidth, 4.0f);
  EXPECT_EQ(CKLineBParam::GetDefaultRightSpace(), 5);
}

}  // namespace
