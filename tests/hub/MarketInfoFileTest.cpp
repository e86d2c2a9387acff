/*
 * Checks the market-info XML that is built from a model, first as text and then as the saved file.
 * The golden text is compared whole, so attribute order, spacing and escaping all count. The file
 * must hold the same text in UTF-8 with CR LF line ends.
 */
#include "hub/MarketInfoFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/CodePage.h"
#include "platform/core/FileSystem.h"
#include "tests/hub/HubTestModel.h"
#include "tests/common/TempFolder.h"

namespace {

const wchar_t kHeader[] =
    L"<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
    L"<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"MarketInfo\">\n";

TEST(MarketInfoFileTest, EmptyModelGivesHeaderAndEnvelopeEnd)
{
  // Without breeds the envelope is still written, with nothing between its tags.
  CMerchManager Model;
  EXPECT_EQ(CMarketInfoFile::BuildText(Model).Str(), std::wstring(kHeader) + L"</XMLDATA>");
}

TEST(MarketInfoFileTest, ModelMatchesGoldenTextAndFileHasCrLf)
{
  CMerchManager Model;
  CBreed* pBreed = hubtest::AddBreed(Model, 1, L"港股", L"HK");
  CMarket* pMarket = hubtest::AddMarket(*pBreed, 1000, L"主板", L"Main");
  pMarket->m_iTimeZone = 8;
  pMarket->m_iMarketKind = 3;
  pMarket->m_iVolScale = 100;
  pMarket->m_iTimeInit = 540;
  // Each session adds its open and close to one flat list, so these two give
  // octimes="570,690,780,900".
  pMarket->m_aOpenCloseTimes.Add(T_OpenCloseTime{570, 690});
  pMarket->m_aOpenCloseTimes.Add(T_OpenCloseTime{780, 900});
  hubtest::AddMerch(*pMarket, L"00001", L"长和", 3);
  hubtest::AddMerch(*pMarket, L"00002", L"A <\"X\">", 2);
  // A Chinese name with an ampersand leaves its merchandise out; the others of the market stay.
  hubtest::AddMerch(*pMarket, L"00003", L"A&B", 2);
  hubtest::AddMerch(*pMarket, L"00004", L"恒基", 3);
  // Only ids and names are set here, so the golden timezone 8, reportype 15 and volscale 0 are
  // CMarket's defaults; changing those defaults changes this text.
  hubtest::AddMarket(*pBreed, 1001, L"创业板", L"GEM");

  const std::wstring golden =
      std::wstring(kHeader) +
      L"<breed id=\"1\" showid=\"1\" namecn=\"港股\" nameen=\"HK\">"
      L"<market id=\"1000\" showid=\"1000\" timezone=\"8\" namecn=\"主板\" nameen=\"Main\" reportype=\"3\" "
      L"volscale=\"100\" iniPerDay=\"540\" octimes=\"570,690,780,900\" ActiveDay=\"\">"
      L"<merch code=\"00001\" namecn=\"长和\" nameen=\"\" savedec=\"3\"/>"
      L"<merch code=\"00002\" namecn=\"A &lt;&quot;X&quot;&gt;\" nameen=\"\" savedec=\"2\"/>"
      L"<merch code=\"00004\" namecn=\"恒基\" nameen=\"\" savedec=\"3\"/>"
      L"</market>"
      L"<market id=\"1001\" showid=\"1001\" timezone=\"8\" namecn=\"创业板\" nameen=\"GEM\" reportype=\"15\" "
      L"volscale=\"0\" iniPerDay=\"0\" octimes=\"\" ActiveDay=\"\"></market>"
      L"</breed></XMLDATA>";
  EXPECT_EQ(CMarketInfoFile::BuildText(Model).Str(), golden);

  const CTempFolder folder("qhub_mi");
  const auto path = folder / "market_info.xml";
  CMarketInfoFile::Save(CString(path.wstring()), Model);
  // Binary mode keeps the CR bytes visible on platforms that translate line ends.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string expected;
  // Walking bytes is sound here, since in UTF-8 the byte of '\n' never occurs inside a longer
  // character.
  for (char c : platform::WideToUtf8(golden))
  {
    if (c == '\n')
      expected += '\r';
    expected += c;
  }
  EXPECT_EQ(ss.str(), expected);
}

TEST(MarketInfoFileTest, EmptyPathOrUnopenableFileWritesNothing)
{
  CMerchManager Model;
  CMarketInfoFile::Save(CString(), Model);
  // Save reports nothing to its caller, so the check is that the missing folder wasn't created.
  CMarketInfoFile::Save(CString(L"/nonexistent-dir-qhub/x/market_info.xml"), Model);
  EXPECT_FALSE(std::filesystem::exists("/nonexistent-dir-qhub"));
}

}  // namespace
