/*
 * Checks how a report cell is computed, compared and cached. The table tests build a merchandise
 * per case with MakeMerch, let GetReportCellValue fill a T_CellValue from it and a context, and
 * compare text, sort value, colour and format. Whatever the merchandise does not hold itself, such
 * as the underlying or the row's position, reaches the function through the context. The group
 * test also loads a block file into the process-wide CUserBlockManager and empties it at its end.
 * The last two tests take hand-made cells through CompareReportCells and CCellValueCache.
 */
#include "ioview/report/ReportColumnValues.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "controls/FaceInterface.h"
#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "tests/common/EmptyUserBlocks.h"
#include "tests/common/TempFolder.h"
#include "tests/hub/ViewDataTestSupport.h"
#include "ioview/SysFace.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "tests/common/PrintCString.h"

namespace {

// Colour key k is RGB(k, 0, 0), so a record's colour names its key.
class CColumnKeyFace : public IControlFace
{
public:
  // The key goes into the red byte alone, so colours tell keys apart only from 0 to 255.
  COLORREF GetFaceColor(int key) const override { return RGB(key, 0, 0); }
  LOGFONT GetFaceFont(int) const override { return LOGFONT{}; }
};

// A merchandise of 2 decimals with a previous close of 10.00.
std::unique_ptr<CMerch> MakeMerch(const std::function<void(CMerch&, CRealtimePrice&)>& setup)
{
  // The merchandise belongs to no market, so the columns tested here have to manage without one.
  auto merch = std::make_unique<CMerch>(nullptr);
  merch->m_StrCode = L"12345";
  merch->m_StrName = L"测试购A";
  merch->m_iSaveDec = 2;
  merch->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  merch->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
  // The setup runs last and sees the record in place, so a case can overwrite the previous close
  // or any other default.
  setup(*merch, *merch->m_pRealtimePrice);
  return merch;
}

TEST(ReportColumnValues, TextsValuesAndColours)
{
  using P = CRealtimePrice;
  // One column over one fixture. With hasValue false the value field is not compared, so the 0
  // written there means nothing.
  struct Case
  {
    const char* what;
    std::function<void(CMerch&, P&)> setup;
    int column;
    const wchar_t* text;
    bool hasValue;
    float value;
    int colourKey;  // -1: none
  };
  const auto none = [](CMerch&, P&) {};
  // Worked numbers against the previous close of 10: a latest price of 10.05 gives a change of
  // 0.05 and 0.05 / 10 * 100 = 0.50 percent. The units differ by column: a total volume of 1234567
  // stays in full and 12345678 becomes 12.35M, while a bid volume is already cut to 12K at 12345.
  // The conversion ratio 10 serves two columns, as 10.00 in 63 and as 1 / 10 = 0.1 in 118.
  const std::vector<Case> cases = {
      {"rise change", [](CMerch&, P& p) { p.m_fPriceNew = 10.05f; }, 14, L"++0.05", true, 0.05f, -1},
      {"rise percent", [](CMerch&, P& p) { p.m_fPriceNew = 10.05f; }, 15, L"++0.50", true, 0.5f, -1},
      {"latest", [](CMerch&, P& p) { p.m_fPriceNew = 10.05f; }, 6, L"+10.05", true, 10.05f, ESCLatestPrice},
      {"no change", [](CMerch&, P& p) { p.m_fPriceNew = 10.0f; }, 14, L" 0.00", true, 0.0f, -1},
      // Untraded: the text comes from the bid; the change's value stays latest - previous close, the
      // percentage's follows the bid.
      {"bid change", [](CMerch&, P& p) { p.m_astBuyPrices[0].m_fPrice = 9.9f; }, 14, L"-0.10", true, -10.0f, -1},
      {"bid percent", [](CMerch&, P& p) { p.m_astBuyPrices[0].m_fPrice = 9.9f; }, 15, L"-1.00", true, -1.0f, -1},
      {"no trade no bid", none, 14, L" -", true, -10.0f, -1},
      {"no trade no bid %", none, 15, L" -", true, 0.0f, -1},
      {"bid-ask ratio",
       [](CMerch&, P& p) {
         // Each level has 100 bid and 300 asked, so the sums 500 and 1500 give (500 - 1500) / 2000
         // * 100 = -50. As the levels are equal, the ratio is the same however many of them are
         // summed.
         for (int i = 0; i < 5; ++i) {
           p.m_astBuyPrices[i].m_fVolume = 100;
           p.m_astSellPrices[i].m_fVolume = 300;
         }
       },
       24, L"-50.00", true, -50.0f, -1},
      {"exchange rate", [](CMerch& m, P&) { m.m_pFinanceData->m_afFigures[EFFConversionRatio] = 10; }, 118,
       L"1 / 10.00", true, 0.1f, -1},
      {"exchange rate 0", none, 118, L" -", false, 0, -1},
      {"conversion ratio", [](CMerch& m, P&) { m.m_pFinanceData->m_afFigures[EFFConversionRatio] = 10; }, 63,
       L"10.00", true, 10.0f, -1},
      {"maturity", [](CMerch& m, P&) { m.m_iInt5 = 20091231; }, 47, L"2009-12-31", true, 20091231.0f, ESCText},
      {"no maturity", none, 47, L"", false, 0, ESCText},
      {"strike", [](CMerch& m, P&) { m.m_fFloat1 = 12.5f; }, 46, L"12.50", true, 12.5f, ESCText},
      {"total volume M", [](CMerch&, P& p) { p.m_fVolumeTotal = 12345678; }, 11, L"12.35M", true, 12345678, ESCTotal},
      {"total volume", [](CMerch&, P& p) { p.m_fVolumeTotal = 1234567; }, 11, L"1234567", true, 1234567, ESCTotal},
      {"amount 0", none, 12, L" -", true, 0, ESCBank},
      {"current volume 0", none, 10, L"0", true, 0, ESCSingleVolume},
      {"bid volume K", [](CMerch&, P& p) { p.m_astBuyPrices[0].m_fVolume = 12345; }, 30, L"12K", true, 12345,
       ESCBuyVolume},
      {"bid volume M", [](CMerch&, P& p) { p.m_astBuyPrices[0].m_fVolume = 2500000; }, 30, L"2.5M", true, 2500000,
       ESCBuyVolume},
      {"bid volume 0", none, 30, L"0", true, 0, ESCBuyVolume},
      {"hold has no content", none, 13, L"", false, 0, -1},
      {"123 has no content", none, 123, L"", false, 0, -1},
      {"outside the catalogue", none, 125, L"", false, 0, -1},
      {"previous close", none, 3, L" 10.00", true, 10.0f, ESCYesterdayClose},
      {"amplitude",
       [](CMerch&, P& p) {
         // The range is measured against the previous close: (10.2 - 9.8) / 10 * 100 = 4.00.
         p.m_fPriceHigh = 10.2f;
         p.m_fPriceLow = 9.8f;
       },
       16, L" 4.00", true, 4.0f, ESCAmplitude},
      {"amplitude without low", none, 16, L" -", true, 0, ESCAmplitude},
      {"ask level 1", [](CMerch&, P& p) { p.m_astSellPrices[0].m_fPrice = 10.1f; }, 95, L"+10.10", true, 10.1f,
       ESCLowest},
      {"bid level 5", [](CMerch&, P& p) { p.m_astBuyPrices[4].m_fPrice = 9.5f; }, 101, L"-9.50", true, 9.5f,
       ESCLowest},
      {"ask volume level 5", [](CMerch&, P& p) { p.m_astSellPrices[4].m_fVolume = 700; }, 96, L"700", true, 700,
       ESCVolumn2},
      {"bid volume level 1", [](CMerch&, P& p) { p.m_astBuyPrices[0].m_fVolume = 800; }, 110, L"800", true, 800,
       ESCVolumn2},
      {"code", none, 1, L"12345", false, 0, ESCProductCode},
      {"premium missing", none, 50, L" -", true, 0, -1},
      {"time missing", none, 33, L" -", false, 0, ESCTime},
      // The stamp reads the market's clock: shown as it is, not shifted by the machine's zone.
      {"time", [](CMerch&, P& p) { p.m_TimeCurrent.m_Time = CGmtTime(2026, 12, 30, 10, 53, 0); }, 33, L"12/30 10:53",
       false, 0, ESCTime},
      {"volume ratio", [](CMerch&, P& p) { p.m_fVolumeRate = 1.23f; }, 17, L"+1.23", true, 1.23f, -1},
      {"street volume", [](CMerch& m, P&) { m.m_pFinanceData->m_afFigures[EFFStreetVolume] = 2500000; }, 117,
       L"2.50", true, 2.5f, -1},
  };
  CColumnKeyFace face;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new merchandise and a new cell per case keep one case's prices from reaching the next.
    auto merch = MakeMerch(c.setup);
    T_ReportValueContext context;
    context.pFace = &face;
    T_CellValue item;
    GetReportCellValue(merch.get(), c.column, context, item);
    EXPECT_EQ(item.strText, CString(c.text));
    EXPECT_EQ(item.bValue != FALSE, c.hasValue);
    if (c.hasValue) {
      // The tolerance grows with the value, because large figures are stored as float: 20091231
      // lies above 2^24 = 16777216, where odd whole numbers have no exact float, and is allowed
      // about 20 either way. Small values keep the floor of 0.0001.
      EXPECT_NEAR(item.fValue, c.value, std::max(1e-4f, std::abs(c.value) * 1e-6f));
    }
    // A key of -1 stands for a colour the column leaves unset, which reads 0xFF000000. It must not
    // go through RGB, which would turn it into a valid red.
    EXPECT_EQ(item.crFgClr, c.colourKey < 0 ? 0xFF000000 : RGB(c.colourKey, 0, 0));
    // One format holds for the whole table since neither name column, 2 or 43, is in it; the next
    // test covers those.
    EXPECT_EQ(item.nFormat, 0x826u);
  }
}

TEST(ReportColumnValues, NamesAreLeftAlignedAndTheUnderlyingComesFromTheBoard)
{
  auto merch = MakeMerch([](CMerch&, CRealtimePrice&) {});
  auto under = MakeMerch([](CMerch& m, CRealtimePrice&) {
    m.m_StrCode = L"00005";
    m.m_StrName = L"汇丰";
  });
  // No face is set, so this test looks at texts and formats and leaves colours alone.
  T_ReportValueContext context;
  struct Case
  {
    int column;
    CMerch* underlying;
    const wchar_t* text;
    UINT format;
  };
  // Column 43 keeps the name format even when there is no underlying and its text is empty. Column
  // 42 shows the underlying's code in the ordinary format, so the format goes with the column and
  // not with the source of the text.
  for (const Case& c : {Case{2, nullptr, L"  测试购A", 0x824u}, Case{43, under.get(), L"  汇丰", 0x824u},
                        Case{43, nullptr, L"", 0x824u}, Case{42, under.get(), L"00005", 0x826u}}) {
    SCOPED_TRACE(c.column);
    // The context is shared by the cases, so the underlying is set again each time, to null as
    // well; otherwise the third case would show the second one's name.
    context.pUnderlying = c.underlying;
    T_CellValue item;
    GetReportCellValue(merch.get(), c.column, context, item);
    EXPECT_EQ(item.strText, CString(c.text));
    EXPECT_EQ(item.nFormat, c.format);
  }
  // Column 0: the position in the grid's order, or nothing when the row is not in it.
  context.iRowPosition = 4;
  // Position and number differ on purpose: the text has to come from the position, 4, and the sort
  // value from the number, 5.
  context.iRowNumber = 5;
  T_CellValue row;
  GetReportCellValue(merch.get(), 0, context, row);
  EXPECT_EQ(row.strText, CString(L"4"));
  EXPECT_FLOAT_EQ(row.fValue, 5.0f);
}

// A user group's member is named in the group's colour; in a group without a colour (0xFF000000) its name is
// in the text colour, and the underlying's name then keeps the name colour.
TEST(ReportColumnValues, GroupMembersAreNamedInTheGroupsColourOrTheTextColour)
{
  CMerchManager model;
  hubtest::BuildModel(model, {{1, {L"600000", L"600001", L"600002"}}});
  CMerch* coloured = nullptr;
  CMerch* plain = nullptr;
  CMerch* outside = nullptr;
  ASSERT_TRUE(model.FindMerch(L"600000", 1, coloured));
  ASSERT_TRUE(model.FindMerch(L"600001", 1, plain));
  ASSERT_TRUE(model.FindMerch(L"600002", 1, outside));
  CTempFolder folder{"qlnx_columnvalues"};
  const std::filesystem::path file = folder / "user_blocks.xml";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Load reads it. Colour 255 is 0x0000FF, red in a COLORREF, and 4278190080 is 0xFF000000,
  // the mark of a group without a colour.
  std::ofstream(file, std::ios::binary)
      << "<?xml version='1.0' encoding='utf-8' ?>\n<XMLDATA version='1.0' app='tavrin' data='workspace'>\n"
         "<block name='red' color='255'><merch code='600000' market='1'/></block>\n"
         "<block name='none' color='4278190080'><merch code='600001' market='1'/></block>\n</XMLDATA>\n";
  CUserBlockManager* store = CUserBlockManager::Instance();
  // Model and file are both set before Load, which has to find the file and match its codes to
  // merchandise.
  store->SetMerchModel(&model);
  store->SetFile(CString(platform::Utf8ToWide(file.string()).c_str()));
  ASSERT_EQ(store->Load(), 1);

  CColumnKeyFace face;
  struct Case
  {
    const char* what;
    CMerch* merch;
    int column;
    COLORREF colour;
  };
  const Case cases[] = {
      {"coloured group", coloured, 2, RGB(255, 0, 0)},
      {"group without a colour", plain, 2, RGB(ESCText, 0, 0)},
      {"in no group", outside, 2, RGB(ESCProductName, 0, 0)},
      {"underlying in a coloured group", coloured, 43, RGB(255, 0, 0)},
      {"underlying in a group without a colour", plain, 43, RGB(ESCProductName, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    T_ReportValueContext context;
    context.pFace = &face;
    // For column 43 the case's merchandise becomes the underlying and the row itself is the one in
    // no group, so a group colour can only come from the underlying.
    context.pUnderlying = c.column == 43 ? c.merch : nullptr;
    T_CellValue item;
    GetReportCellValue(c.column == 43 ? outside : c.merch, c.column, context, item);
    EXPECT_EQ(item.crFgClr, c.colour);
  }
  // The store is a process-wide instance that outlives this test, so its groups must not stay
  // behind for later tests.
  EmptyProcessUserBlocks(file);
}

TEST(ReportColumnValues, ComparisonByValueThenByTextEqualGivesTheAscendingFlag)
{
  // bValue is what sends a comparison to fValue; cells made by the text helper below leave it
  // unset and are compared by their strings.
  auto value = [](float v) {
    T_CellValue c;
    c.fValue = v;
    c.bValue = TRUE;
    return c;
  };
  auto text = [](const wchar_t* t) {
    T_CellValue c;
    c.strText = t;
    return c;
  };
  struct Case
  {
    T_CellValue a, b;
    BOOL ascending;
    BOOL expected;
  };
  // Each unequal pair is given the flag opposite to its expected result, which shows that the flag
  // does not decide it: 1 against 2 is TRUE with ascending FALSE. Only equal cells return the
  // flag. A text that begins another sorts before it, and the last pair compares UTF-16 units:
  // 0xD83D is below 0xFF01, although the code point 0x1F600 is above it.
  const std::vector<Case> cases = {
      {value(1), value(2), FALSE, TRUE},        {value(2), value(1), TRUE, FALSE},
      {value(0.5f), value(0.5f), TRUE, TRUE},   {value(0.5f), value(0.5f), FALSE, FALSE},
      {text(L"00700"), text(L"01000"), FALSE, TRUE}, {text(L"b"), text(L"a"), TRUE, FALSE},
      {text(L"a"), text(L"ab"), FALSE, TRUE},   {text(L"x"), text(L"x"), TRUE, TRUE},
      // Beyond the basic plane: a surrogate (0xD8xx) sorts below U+FF01.
      {text(L"\U0001F600"), text(L"\uFF01"), FALSE, TRUE},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(CompareReportCells(cases[i].a, cases[i].b, cases[i].ascending), cases[i].expected);
  }
}

TEST(CellValueCache, UpdateTellsWhetherTheLookChanged)
{
  CCellValueCache cache;
  CMerch a(nullptr), b(nullptr);
  T_CellValue v;
  v.strText = L"1.00";
  EXPECT_TRUE(cache.Update(&a, 6, v));   // new
  EXPECT_FALSE(cache.Update(&a, 6, v));  // the same
  v.fValue = 3;                          // a value alone does not show
  EXPECT_FALSE(cache.Update(&a, 6, v));
  // Update stored the new value although it returned FALSE, so sorting by the cached cell sees 3
  // even when nothing is repainted.
  EXPECT_FLOAT_EQ(cache.Find(&a, 6)->fValue, 3.0f);
  struct Change
  {
    const char* what;
    std::function<void(T_CellValue&)> change;
  };
  // The changes pile up in the same cell, and each is stored before the next, so every step
  // differs from the cached cell in one field only.
  for (const Change& c : {Change{"text", [](T_CellValue& x) { x.strText = L"2.00"; }},
                          Change{"text colour", [](T_CellValue& x) { x.crFgClr = 1; }},
                          Change{"background", [](T_CellValue& x) { x.crBkClr = 2; }},
                          Change{"format", [](T_CellValue& x) { x.nFormat = 0x824; }}}) {
    SCOPED_TRACE(c.what);
    c.change(v);
    EXPECT_TRUE(cache.Update(&a, 6, v));
  }
  // Entries are kept per merchandise and column: what was stored for the first merchandise is not
  // found under the second, and erasing a missing entry reports FALSE.
  EXPECT_EQ(cache.Find(&b, 6), nullptr);
  EXPECT_FALSE(cache.Erase(&b, 6));
  EXPECT_TRUE(cache.Erase(&a, 6));
  EXPECT_EQ(cache.Find(&a, 6), nullptr);
  // The erase above removed the last entry, so one is put back to give Clear something to remove.
  cache.Update(&b, 1, v);
  cache.Clear();
  EXPECT_TRUE(cache.IsEmpty());
}

}  // namespace
