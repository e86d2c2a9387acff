// The fundamentals panel: its price cell and figure formats, the unit caption in three languages, the two
// layouts, the merchandise changes it refuses, its requests, bar, menu and element; rendered for a company and a
// bank.

#include <gtest/gtest.h>

#include <tinyxml.h>

#include "common/Language.h"
#include "common/MenuResources.h"
#include "ioview/info/IoViewFinanceData.h"
#include "ioview/quote/QuotePageShared.h"
#include "model/MmiCommQuote.h"
#include "model/MmiCommSession.h"
#include "platform/gui/Menu.h"
#include "tests/common/TimeZoneScope.h"
#include "tests/infoviews/InfoViewsTestSupport.h"

// The tests drive a finance panel through its notices and read the result back from grid text,
// recorded requests, menu items, XML and pixels. Selecting a merchandise sets the labels and sends
// the requests. Values come later: a test writes prices and figures straight into the merchandise
// record, and the view picks them up when the matching notice method is called. A test that writes
// a record therefore has to call the notice before it checks a cell. The two cell tests need no
// window, because the formatting functions they call are static.
void RegisterMenuResource565();

namespace {

using infotest::CInfoHub;

// The hub is declared before the view, so it is constructed first and destroyed last, and the
// view's pointer to it stays valid for the view's whole life.
struct CFinanceFixture
{
  CFinanceFixture()
  {
    view.SetViewData(&info.hub);
    view.SetIoViewFont(0, infotest::TestFont(16));
  }
  // Handles are tested because a fixture may end without a created window. The view goes before
  // its host, while both objects and the hub still exist.
  ~CFinanceFixture()
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create(const CRect& rc = CRect(0, 0, 900, 520))
  {
    // A failing ASSERT returns from Create only, so the calling test carries on with its next
    // statement.
    ASSERT_TRUE(iotest::CreateIn(host, view, rc));
    infotest::SetTestFace(view);
    iotest::DrainPosted();
  }
  CString Cell(int row, int col)
  {
    CGridCellBase* cell = view.GetGrid().GetCell(row, col);
    // The marker keeps a missing cell apart from an empty one, so a check for an empty text fails
    // when there is no cell at all.
    return cell ? CString(cell->GetText()) : CString(L"<none>");
  }
  // A company record with a figure in every table (unit one million).
  void FillCompany(CMerch* m)
  {
    // The unit of 1000000 has to survive the fill below, since the caption "(百万港币)" is derived
    // from it. The loop starts at 1 and leaves index 0 untouched.
    CFinanceData& f = CInfoHub::Finance(m, 1000000);
    f.m_StrText1 = L"hkd";
    f.m_StrText2 = L"2025年度全年业绩";
    f.m_StrText3 = L"12/2025";
    f.m_StrText4 = L"恒生指数";
    for (int i = 1; i < EFFCount; ++i) f.m_afFigures[i] = 1000.0f * i;
    // These three are set after the loop, which would otherwise overwrite them. They give the
    // texts "13 / 8" and "2.50B" that the view tests look for.
    f.m_afFigures[EFFPeHigh] = 12.6f;
    f.m_afFigures[EFFPeLow] = 8.4f;
    f.m_afFigures[EFFIssuedShares] = 2.5e9f;
  }

  CInfoHub info;
  CWnd host;
  CIoViewFinanceData view;
};

TEST(FinanceDataCells, PriceCellAndFigureFormats)
{
  struct PriceCase
  {
    float latest, prevClose;
    const wchar_t* text;
  };
  // The bracket holds latest minus previous close: 10.5 - 10.0 gives 0.50, and an equal price
  // gives a dash. A latest price of 0 counts as no price, so both parts are dashes instead of a
  // change of -10.00.
  for (const PriceCase& c : {PriceCase{10.5f, 10.0f, L"10.50[0.50]"}, PriceCase{10.5f, 10.5f, L"10.50[-]"},
                             PriceCase{0, 10.0f, L"-[-]"}, PriceCase{9.5f, 10.0f, L"9.50[-0.50]"}}) {
    CRealtimePrice p;
    p.m_fPriceNew = c.latest;
    p.m_fPricePrevClose = c.prevClose;
    EXPECT_EQ(CIoViewFinanceData::PriceCellText(p, 2), CString(c.text)) << c.latest << " " << c.prevClose;
  }

  struct FigureCase
  {
    int table, row, kind;
    float unit;
    int figure;
    float value;
    const wchar_t* text;
  };
  // Kind 1 is the company layout and kind 2 the bank layout. The unit divides only some rows:
  // 2.5e9 shares with a unit of 1e6 still read 2.50B, while a turnover of 123456789 with a unit of
  // 1000 becomes 123456.79 and is cut to 123456, not rounded up.
  const FigureCase cases[] = {
      {0, 6, 1, 1e6f, EFFIssuedShares, 2.5e9f, L"2.50B"},      // NU
      {0, 6, 1, 1e6f, EFFIssuedShares, 1500, L"1.50K"},
      {0, 6, 1, 1e6f, EFFIssuedShares, 999, L"999.00"},
      {0, 2, 1, 1e6f, EFFEpsGrowth, 0, L"-"},                    // N: zero as a dash
      {2, 2, 1, 1000, EFFTurnover, 123456789.0f, L"123456"},       // I after the unit, truncated
      {2, 2, 1, 1000, EFFTurnover, 0, L"-"},
      {2, 3, 1, 1000, EFFOperatingProfit, 5e6f, L"5000"},       // divided in the company layout
      {2, 7, 2, 1000, EFFOperatingProfit, 5e6f, L"5000000"},    // as stored in the bank layout
      {2, 8, 2, 1000, EFFExceptionalItems, 5e6f, L"5000"},      // divided in both
      {2, 14, 2, 1000, EFFLoans, 7777, L"7777"},
      {1, 20, 1, 1e6f, EFFPeHigh, 0, L"0 / 0"},                 // "%.f / %.f" without the dash rule
      {0, 3, 1, 1e6f, EFFHigh52Week, 0, L"0.00/0.00"},
      {0, 8, 1, 1e6f, EFFMarketValue, 0, L"NA"},
  };
  for (const FigureCase& c : cases) {
    // A fresh record for each case keeps figures from leaking into the next one. The pair
    // "0.00/0.00" also relies on the figure that is not set here being zero.
    CFinanceData f;
    f.m_afFigures[EFFUnit] = c.unit;
    f.m_afFigures[c.figure] = c.value;
    EXPECT_EQ(CIoViewFinanceData::FigureText(f, c.table, c.row, c.kind, 2), CString(c.text))
        << c.table << "/" << c.row << " kind " << c.kind;
  }
  CFinanceData f;
  f.m_afFigures[EFFPeHigh] = 12.6f;
  f.m_afFigures[EFFPeLow] = 8.4f;
  // Unlike the truncated amounts, these are rounded by the format: 12.6 becomes 13 and 8.4 becomes
  // 8.
  EXPECT_EQ(CIoViewFinanceData::FigureText(f, 1, 20, 1, 2), CString(L"13 / 8"));
  f.m_afFigures[EFFChange52WeekPct] = 3.25f;
  // Rows 4 and 17 must show the same text for one record; the text itself is not fixed here.
  EXPECT_EQ(CIoViewFinanceData::FigureText(f, 0, 4, 1, 2), CIoViewFinanceData::FigureText(f, 0, 17, 1, 2));
}

TEST(FinanceDataCells, UnitCaptionInThreeLanguages)
{
  struct Case
  {
    const wchar_t* currency;
    float unit;
    int language;
    const wchar_t* text;
  };
  // The currency is matched without regard to case, and an empty or unlisted one such as EUR falls
  // back to the yuan. The scale word appears for 1e6 and 1000; a unit of 500 or 1 gives the bare
  // currency name.
  const Case cases[] = {
      {L"hkd", 1e6f, CLanguage::LANGUAGE_SIMPLIFIED_CHINESE, L"(百万港币)"}, {L"HKD", 1e6f, CLanguage::LANGUAGE_ENGLISH, L"(MillionHKD)"},
      {L"HKD", 1e6f, CLanguage::LANGUAGE_TRADITIONAL_CHINESE, L"(百萬港幣)"}, {L"USD", 1000, CLanguage::LANGUAGE_SIMPLIFIED_CHINESE, L"(千美元)"},
      {L"USD", 500, CLanguage::LANGUAGE_SIMPLIFIED_CHINESE, L"(美元)"},         {L"", 1, CLanguage::LANGUAGE_SIMPLIFIED_CHINESE, L"(人民币)"},
      {L"EUR", 1000, CLanguage::LANGUAGE_ENGLISH, L"(ThousandCNY)"},          {L"CNY", 1e6f, CLanguage::LANGUAGE_TRADITIONAL_CHINESE, L"(百萬人民幣)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CIoViewFinanceData::GetUnitText(c.currency, c.unit, c.language), CString(c.text)) << c.language;
}

TEST(FinanceDataView, SkeletonWidthsAndLayoutsOfCompanyAndBank)
{
  CFinanceFixture f;
  f.Create();
  CGridCtrlSys& grid = f.view.GetGrid();
  EXPECT_EQ(grid.GetRowCount(), 23);
  EXPECT_EQ(grid.GetColumnCount(), 6);
  EXPECT_EQ(grid.GetFixedRowCount(), 1);
  EXPECT_EQ(f.Cell(0, 0), CString(L"名称: "));
  EXPECT_EQ(f.Cell(0, 2), CString(L"基本数据"));
  EXPECT_EQ(f.Cell(0, 4), CString(L"联会编号: "));
  // Widths from the width of "一" and the factors.
  const int w = std::abs((int)grid.GetFontSampleExtent(f.view.GetIoViewFont(0), TRUE).cx);
  ASSERT_GT(w, 0);
  const int factors[6] = {140, 120, 150, 100, 140, 100};
  // Multiplying before dividing matters in integer arithmetic: with w = 10 the first column is 10
  // * 140 / 16 = 87, whereas 10 / 16 first would give 0. With w = 16 the widths equal the factors.
  for (int c = 0; c < 6; ++c) EXPECT_EQ(grid.GetColumnWidth(c), w * factors[c] / 16) << c;

  CMerch* company = f.info.Merch(infotest::kHK, L"00011");
  CMerch* bank = f.info.Merch(infotest::kHK, L"00005");
  CMerch* other = f.info.Merch(infotest::kHK, L"00012");
  f.view.OnVDataMerchChanged(company->m_iMarketId, company->m_StrCode, company);
  EXPECT_EQ(f.Cell(0, 0), CString(L"名称: 股00011"));
  // The number is shown without the leading zeros of the code.
  EXPECT_EQ(f.Cell(0, 4), CString(L"联会编号: 11"));
  EXPECT_EQ(f.Cell(3, 4), CString(L" 营业额"));
  EXPECT_EQ(f.Cell(6, 2), CString(L" 每股现金流动(元)"));
  // Comparing this counter before and after a change shows whether the labels were written again,
  // which equal cell texts could not reveal.
  const int fills = f.view.GetLabelFills();
  // Another company keeps the labels; a bank rewrites them.
  f.view.OnVDataMerchChanged(other->m_iMarketId, other->m_StrCode, other);
  EXPECT_EQ(f.view.GetLabelFills(), fills);
  f.view.OnVDataMerchChanged(bank->m_iMarketId, bank->m_StrCode, bank);
  EXPECT_GT(f.view.GetLabelFills(), fills);
  EXPECT_EQ(f.Cell(3, 4), CString(L" 净利息收入"));
  EXPECT_EQ(f.Cell(6, 2), CString(L" 资本充足比率(%)"));
  // This label belongs to both layouts and must still be there after the rewrite.
  EXPECT_EQ(f.Cell(1, 0), CString(L"最新股价"));
}

TEST(FinanceDataView, RefusedMerchandiseAndRequests)
{
  CFinanceFixture f;
  f.Create();
  CMerch* company = f.info.Merch(infotest::kHK, L"00011");
  f.view.OnVDataMerchChanged(company->m_iMarketId, company->m_StrCode, company);
  ASSERT_EQ(f.view.GetMerch(), company);
  auto prices = f.info.Sent(ECTReqRealtimePrice);
  auto files = f.info.Sent(ECTReqPublicFile);
  ASSERT_EQ(prices.size(), 1u);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(prices[0].keys.size(), 1u);
  const auto* file = dynamic_cast<const CMmiReqPublicFile*>(files[0].req.get());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->m_eFileType, EPFTFinance);
  EXPECT_EQ(file->m_StrCode, CString(L"00011"));
  // Counting requests of every type, not just the two kinds above, catches anything sent by a
  // refused change.
  const size_t sent = f.info.manager.requests.size();
  // Layouts 0 and 3, a null merchandise and the current one again change nothing and send nothing.
  for (CMerch* m : {f.info.Merch(infotest::kHK, L"00009"), f.info.Merch(infotest::kHK, L"00010"), (CMerch*)nullptr, company}) {
    // The null case passes market 0 and an empty code, so the arguments agree with the missing
    // merchandise.
    f.view.OnVDataMerchChanged(m ? m->m_iMarketId : 0, m ? m->m_StrCode : CString(), m);
    EXPECT_EQ(f.view.GetMerch(), company);
  }
  EXPECT_EQ(f.info.manager.requests.size(), sent);
}

TEST(FinanceDataView, ValuesFollowTheRecordAndThePriceFollowsEveryNotice)
{
  CFinanceFixture f;
  f.Create();
  CMerch* company = f.info.Merch(infotest::kHK, L"00011");
  f.view.OnVDataMerchChanged(company->m_iMarketId, company->m_StrCode, company);
  // Before the finance file (no record or an empty one, unit 0) neither the price nor the figures show.
  CInfoHub::Price(company, 10.5f, 10.0f);
  f.view.OnVDataRealtimePriceUpdate(company);
  EXPECT_EQ(f.Cell(1, 1), CString(L""));
  EXPECT_EQ(f.Cell(7, 1), CString(L""));
  f.FillCompany(company);
  f.view.OnVDataPublicFileUpdate(company, 1);
  EXPECT_EQ(f.Cell(1, 1), CString(L"10.50[0.50]"));
  EXPECT_EQ(f.Cell(2, 1), CString(L"2025年度全年业绩"));
  // Row r of a table sits in grid row r + 1, below the header, and table t has its values in
  // column 2t + 1. Row 6 of table 0 is thus cell (7, 1), and row 20 of table 1 is cell (21, 3).
  EXPECT_EQ(f.Cell(7, 1), CString(L"2.50B"));
  EXPECT_EQ(f.Cell(2, 5), CString(L"(百万港币)"));
  EXPECT_EQ(f.Cell(12, 5), CString(L"(百万港币)"));
  EXPECT_EQ(f.Cell(21, 3), CString(L"13 / 8"));
  // Every value cell of the three tables is filled.
  for (int r = 1; r < 23; ++r)
    for (int c : {1, 3, 5}) EXPECT_FALSE(f.Cell(r, c).IsEmpty()) << r << "," << c;
  // With a usable unit the price cell follows every price notice.
  CInfoHub::Price(company, 10.8f, 10.0f);
  f.view.OnVDataRealtimePriceUpdate(company);
  EXPECT_EQ(f.Cell(1, 1), CString(L"10.80[0.80]"));
  // A unit of 0 or below: neither the figures nor the price cell change.
  for (float unit : {0.0f, -1.0f}) {
    company->m_pFinanceData->m_afFigures[EFFUnit] = unit;
    // The new values would be visible if they were taken: 1500 shares would read "1.50K" and the
    // price below "11.00[1.00]". The old texts therefore prove that the notices changed nothing.
    company->m_pFinanceData->m_afFigures[EFFIssuedShares] = 1500;
    f.view.OnVDataPublicFileUpdate(company, 1);
    EXPECT_EQ(f.Cell(7, 1), CString(L"2.50B")) << unit;
    CInfoHub::Price(company, 11.0f, 10.0f);
    f.view.OnVDataRealtimePriceUpdate(company);
    EXPECT_EQ(f.Cell(1, 1), CString(L"10.80[0.80]")) << unit;
  }
}

TEST(FinanceDataView, TheTimeCellShowsTheMarketsClockWhateverTheMachinesZone)
{
  // 10:53 on the server's clock (the market's) is 10:53 in the cell, on a machine in Beijing or on UTC.
  for (const char* name : {"Asia/Shanghai", "UTC"}) {
    // The zone is declared before the fixture, so it covers the view's construction, its use and
    // its destruction.
    CTimeZoneScope zone(name);
    CFinanceFixture f;
    f.Create();
    // The 20 seconds are dropped in the cell, which shows hours and minutes only.
    f.info.hub.SetServerTimeForTest(CGmtTime(2026, 12, 30, 10, 53, 20));
    CMerch* company = f.info.Merch(infotest::kHK, L"00011");
    f.view.OnVDataMerchChanged(company->m_iMarketId, company->m_StrCode, company);
    CInfoHub::Price(company, 10.5f, 10.0f);
    f.FillCompany(company);
    f.view.OnVDataPublicFileUpdate(company, 1);
    EXPECT_EQ(f.Cell(1, 4), CString(L" 时间")) << name;
    EXPECT_EQ(f.Cell(1, 5), CString(L"10:53")) << name;
  }
}

TEST(FinanceDataView, HorizontalBarFollowsTheWidth)
{
  CFinanceFixture f;
  // The column factors add up to 750, so with a sample width of 16 the grid needs 750 pixels: it
  // fits into 1200 and overflows the 300 used further down.
  f.Create(CRect(0, 0, 1200, 520));
  CMerch* company = f.info.Merch(infotest::kHK, L"00011");
  f.view.OnVDataMerchChanged(company->m_iMarketId, company->m_StrCode, company);
  f.view.RecalcLayout();
  EXPECT_FALSE(f.view.GetHorzBar().IsWindowVisible());
  EXPECT_EQ(f.view.GetGridRect().bottom, 520);
  f.view.MoveWindow(0, 0, 300, 400);
  f.view.RecalcLayout();
  EXPECT_TRUE(f.view.GetHorzBar().IsWindowVisible());
  // The visible bar takes 18 pixels from the grid's height, leaving 382 of 400.
  EXPECT_EQ(f.view.GetGridRect().bottom, 400 - 18);
  EXPECT_FALSE(f.view.GetVertBar().IsWindowVisible());
}

TEST(FinanceDataView, MenuWithoutBrokerNamesAndTheSeparatorAfterZoom)
{
  // The menu is registered before it is loaded by its name.
  RegisterMenuResource565();
  CMenu menu;
  ASSERT_TRUE(LoadMenuResource(L"565", menu));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  const int before = popup->GetMenuItemCount();
  CIoViewFinanceData::PrepareMenu(*popup);
  // Two entries go: the broker names command and one separator.
  EXPECT_EQ(popup->GetMenuItemCount(), before - 2);
  EXPECT_EQ(popup->GetMenuState(KQuoteCmdShowBrokerNames, MF_BYCOMMAND), (UINT)-1);
  // "放大" is followed by "寻找" directly.
  for (int i = 0; i + 1 < popup->GetMenuItemCount(); ++i)
    if (popup->GetMenuItemID(i) == 34005)
    {
      // A separator left between the two commands would sit at i + 1 and fail this check.
      EXPECT_EQ(popup->GetMenuItemID(i + 1), 34015u);
    }
  menu.DestroyMenu();
}

TEST(FinanceDataView, ElementRoundTripWithMarkupInTheCode)
{
  CFinanceFixture f;
  f.Create();
  // Without a merchandise: empty key values, read back to no merchandise.
  const CString empty = f.view.ToXml();
  EXPECT_NE(empty.Find(L"MerchCode=\"\""), -1) << platform::WideToUtf8(empty.GetString());
  // The attribute name is matched exactly as the view writes and reads it, spelling included.
  EXPECT_NE(empty.Find(L"MakretId=\"\""), -1) << platform::WideToUtf8(empty.GetString());
  // The ampersand and the quote must be escaped in the element; written raw, the quote would end
  // the attribute early and the text would not read back as the same code.
  CMerch* odd = f.info.Merch(infotest::kHK, L"A&\"1");
  ASSERT_NE(odd, nullptr);
  f.view.OnVDataMerchChanged(odd->m_iMarketId, odd->m_StrCode, odd);
  const CString xml = f.view.ToXml();
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_FALSE(doc.Error()) << platform::WideToUtf8(xml.GetString());
  TiXmlElement* root = doc.RootElement();
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->Value(), "IoView");
  EXPECT_STREQ(root->Attribute("IoViewType"), "IoViewFinanceData");
  EXPECT_STREQ(root->Attribute("MerchCode"), "A&\"1");
  EXPECT_STREQ(root->Attribute("MakretId"), "2002");
  // Another view reads it back; a foreign type is refused.
  CWnd host2;
  CIoViewFinanceData other;
  // Sharing the hub lets the second view find the same merchandise object, so the pointers can be
  // compared.
  other.SetViewData(&f.info.hub);
  ASSERT_TRUE(iotest::CreateIn(host2, other));
  EXPECT_TRUE(other.FromXml(root));
  EXPECT_EQ(other.GetMerch(), odd);
  // Only the type changes while the code and market stay valid, so the refusal can come from
  // nothing but the type.
  root->SetAttribute("IoViewType", "IoViewMerchList");
  EXPECT_FALSE(other.FromXml(root));
  other.DestroyWindow();
  host2.DestroyWindow();
}

TEST(FinanceDataView, RenderedCompanyAndBank)
{
  CFinanceFixture f;
  f.Create(CRect(0, 0, 1000, 560));
  for (const wchar_t* code : {L"00011", L"00005"}) {
    CMerch* m = f.info.Merch(infotest::kHK, code);
    f.view.OnVDataMerchChanged(m->m_iMarketId, m->m_StrCode, m);
    f.FillCompany(m);
    CInfoHub::Price(m, 10.5f, 10.0f);
    f.view.OnVDataPublicFileUpdate(m, 1);
    const QImage image = infotest::Render(f.view);
    // Wrapping one side in CString compares the characters; two plain wchar_t pointers would be
    // compared by address.
    infotest::SavePng(image, code == CString(L"00005") ? "finance_bank.png" : "finance_company.png");
    // The merged header's solid bottom line runs under all three header cells.
    CGridCtrlSys& grid = f.view.GetGrid();
    // (the cell's own bottom edge, within the last pixels of the header row).
    int drawn = 0;
    // Four pixel rows around the header's bottom edge are scanned, so the line may lie on any of
    // them.
    for (int y = grid.GetRowHeight(0) - 3; y <= grid.GetRowHeight(0); ++y) {
      int line = 0;
      for (int x = 5; x < grid.GetColumnWidth(0) + grid.GetColumnWidth(1) - 5; ++x)
        if (infotest::PixelAt(image, x, y) != RGB(255, 255, 255)) ++line;
      // The best single row is kept instead of a sum, so bits of text spread over several rows
      // cannot pass for a line.
      drawn = std::max(drawn, line);
    }
    // More pixels than the first column is wide means the line reaches into the second. With
    // widths of 140 and 120 the scan covers x from 5 to 254, at most 250 pixels, and needs more
    // than 140.
    EXPECT_GT(drawn, grid.GetColumnWidth(0));
  }
}

}  // namespace
