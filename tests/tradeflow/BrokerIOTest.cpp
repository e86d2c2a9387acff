// The broker in/out view: the fixed part, broker rows coloured by how their counts changed, totals, periods by kind,
// a merchandise change, the time text, and its picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "controls/grid/GridCellSymbol.h"
#include "ioview/tradeflow/IoViewBrokerIO.h"
#include "platform/gui/ClientDC.h"
#include "tests/common/TestImages.h"
#include "tests/tradeflow/TradeFlowTestSupport.h"

namespace {

using flowtest::At;

T_BrokerIOItem Period(int kind, const std::vector<T_BrokerIO>& brokers)
{
  T_BrokerIOItem item;
  item.m_iKind = kind;
  for (const T_BrokerIO& b : brokers) item.m_aBrokerIO.Add(b);
  return item;
}

struct CBrokerFixture
{
  CBrokerFixture()
  {
    view.SetViewData(&f.hub);
    f.hub.GetBrokerTable().LoadBrokerList(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA><brokers>"
        "<b c=\"1\" s=\"11-14\" n=\"甲甲证券\" nf=\"甲甲证券有限公司\" tw=\"甲甲證券\" en=\"Broker 1\"/>"
        "<b c=\"2\" s=\"21-24\" n=\"乙甲资本\" nf=\"乙甲资本有限公司\" tw=\"乙甲資本\" en=\"Broker 2\"/>"
        "</brokers></XMLDATA>");
  }
  ~CBrokerFixture()
  {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create()
  {
    ASSERT_TRUE(iotest::CreateIn(host, view, CRect(0, 0, 760, 300)));
    flowtest::SetFlowFace(view);
    view.OnVDataMerchChanged(2002, L"00700", f.hk);
    iotest::DrainPosted();
  }
  void Answer(CMerch* merch, const std::vector<T_BrokerIOItem>& periods)
  {
    merch->m_aBrokerInOut.RemoveAll();
    for (const T_BrokerIOItem& p : periods) merch->m_aBrokerInOut.Add(p);
    view.OnVDataBrokerUpdate(merch);
  }
  CString Text(int row, int col) { return view.GetGrid().GetItemText(row, col); }

  flowtest::CFlowHub f;
  CWnd host;
  CIoViewBrokerIO view;
};

TEST(BrokerIO, CountsAreColouredByHowTheyChanged)
{
  CBrokerFixture b;
  b.Create();
  EXPECT_EQ(b.Text(0, 6), CString(L"经纪进出次数统计表"));
  EXPECT_EQ(b.Text(1, 3), CString(L"五日累计排行"));
  EXPECT_EQ(b.Text(3, 0), CString(L"  劵商名称"));
  b.Answer(b.f.hk, {Period(1, {{11, 5, 3}, {22, 0, 7}}), Period(2, {{11, 9, 9}}), Period(3, {})});
  // The code and name come with the answer's rebuild of the fixed part.
  EXPECT_EQ(b.Text(0, 3), CString(L"00700腾讯控股"));
  ASSERT_EQ(b.view.GetGrid().GetRowCount(), 6);
  EXPECT_EQ(b.Text(4, 0).Left(8), CString(L"  11甲甲证券"));
  EXPECT_EQ(b.Text(5, 0).Left(8), CString(L"  22乙甲资本"));
  // The first answer: every count plain (no sign).
  EXPECT_EQ(b.Text(4, 1), CString(L" 5"));
  EXPECT_EQ(b.Text(5, 1), CString(L" -"));
  EXPECT_NE(dynamic_cast<CGridCellSymbolColor*>(b.view.GetGrid().GetCell(4, 1)), nullptr);
  // Totals of the day in columns 1 and 2, "-" for nothing.
  EXPECT_EQ(b.Text(2, 1), CString(L"5"));
  EXPECT_EQ(b.Text(2, 2), CString(L"10"));
  EXPECT_EQ(b.Text(2, 7), CString(L"-"));
  EXPECT_EQ(b.view.GetGrid().GetCell(2, 1)->GetTextClr(), flowtest::kUpdates);

  // A later answer: a grown count rises, a fallen one falls, a broker seen first now is plain.
  b.Answer(b.f.hk, {Period(1, {{11, 6, 2}, {22, 0, 7}, {33, 4, 4}}), Period(2, {{11, 9, 9}}), Period(3, {{11, 1, 1}})});
  ASSERT_EQ(b.view.GetGrid().GetRowCount(), 7);
  EXPECT_EQ(b.Text(4, 1), CString(L"+6"));
  EXPECT_EQ(b.Text(4, 2), CString(L"-2"));
  EXPECT_EQ(b.Text(5, 2), CString(L" 7"));
  EXPECT_EQ(b.Text(6, 0), CString(L"  33"));  // unknown to the hub: its number only
  EXPECT_EQ(b.Text(6, 1), CString(L" 4"));
  EXPECT_EQ(b.Text(4, 4), CString(L" 9"));
  // The twenty-day period was empty in the first answer: nothing is remembered for it.
  EXPECT_EQ(b.Text(4, 7), CString(L" 1"));
  b.Answer(b.f.hk, {Period(1, {{11, 6, 2}}), Period(2, {{11, 9, 9}}), Period(3, {{11, 2, 1}})});
  EXPECT_EQ(b.Text(4, 7), CString(L" 2"));
  // The day's total did not change since: plain; rows below the day's last broker show nothing of before.
  EXPECT_EQ(b.view.GetGrid().GetCell(2, 4)->GetTextClr(), flowtest::kText);
  EXPECT_TRUE(b.Text(5, 0).IsEmpty());
  EXPECT_TRUE(b.Text(5, 1).IsEmpty());
}

TEST(BrokerIO, PeriodsFillTheColumnsOfTheirKind)
{
  CBrokerFixture b;
  b.Create();
  b.Answer(b.f.hk, {Period(3, {{11, 30, 31}}), Period(1, {{22, 10, 11}}), Period(2, {{11, 20, 21}, {22, 5, 5}}),
                    Period(0, {{11, 99, 99}})});
  EXPECT_EQ(b.Text(4, 0).Left(8), CString(L"  22乙甲资本"));
  EXPECT_EQ(b.Text(4, 1), CString(L" 10"));
  EXPECT_EQ(b.Text(4, 4), CString(L" 20"));
  EXPECT_EQ(b.Text(5, 3).Left(8), CString(L"  22乙甲资本"));
  EXPECT_EQ(b.Text(4, 6).Left(8), CString(L"  11甲甲证券"));
  EXPECT_EQ(b.Text(4, 8), CString(L" 31"));
  EXPECT_EQ(b.Text(2, 1), CString(L"10"));
  EXPECT_EQ(b.Text(2, 5), CString(L"26"));
  EXPECT_EQ(b.Text(2, 7), CString(L"30"));
  EXPECT_EQ(b.view.GetGrid().GetColumnCount(), CIoViewBrokerIO::KColumns);
  // A second period of a kind shows none of its brokers, but its counts still add to the totals of its kind.
  b.Answer(b.f.hk, {Period(1, {{22, 10, 11}}), Period(2, {{11, 20, 21}}), Period(3, {{11, 30, 31}}),
                    Period(2, {{22, 4, 6}, {33, 1, 1}})});
  EXPECT_EQ(b.Text(4, 3).Left(8), CString(L"  11甲甲证券"));
  EXPECT_TRUE(b.Text(5, 3).IsEmpty());
  EXPECT_EQ(b.Text(2, 4), CString(L"25"));
  EXPECT_EQ(b.Text(2, 5), CString(L"28"));
  EXPECT_EQ(b.Text(2, 1), CString(L"10"));
  EXPECT_EQ(b.Text(2, 8), CString(L"31"));
}

TEST(BrokerIO, AMerchandiseChangeKeepsTheGridAndTheRememberedCounts)
{
  CBrokerFixture b;
  b.Create();
  b.Answer(b.f.hk, {Period(1, {{11, 5, 3}})});
  b.view.OnVDataMerchChanged(2001, L"08001", b.f.special);
  // Until the first answer for the new merchandise the grid shows what it showed.
  EXPECT_EQ(b.view.GetGrid().GetRowCount(), CIoViewBrokerIO::KFixedRows + 1);
  EXPECT_EQ(b.Text(0, 3), CString(L"00700腾讯控股"));
  EXPECT_EQ(b.Text(4, 1), CString(L" 5"));
  EXPECT_EQ(b.view.GetRememberedCounts().GetSize(), 1);
  // An answer for the merchandise no longer shown changes nothing.
  b.Answer(b.f.hk, {Period(1, {{11, 9, 9}})});
  EXPECT_EQ(b.Text(4, 1), CString(L" 5"));
  // The first answer for the new one is compared with the counts remembered from before.
  b.Answer(b.f.special, {Period(1, {{11, 9, 1}})});
  EXPECT_EQ(b.Text(0, 3), CString(L"08001创业一号"));
  EXPECT_EQ(b.Text(4, 1), CString(L"+9"));
  EXPECT_EQ(b.Text(4, 2), CString(L"-1"));
}

TEST(BrokerIO, TheTimeIsTheServerTimesFields)
{
  EXPECT_EQ(CIoViewBrokerIO::TimeText(At(9, 30)), CString(L"10/03/2026 09:30"));
  EXPECT_EQ(CIoViewBrokerIO::TimeText(At(23, 30)), CString(L"10/03/2026 23:30"));
  CBrokerFixture b;
  b.Create();
  EXPECT_EQ(b.Text(0, 0), CString(L"10/03/2026 14:30"));
}

TEST(BrokerIO, ColumnsKeepTheirWidthsWhateverTheNames)
{
  // A broker without a short name in the language shows its full name; the columns stay 8.75 and 4.375 widths
  // of "一" per period, so the name loses its end.
  CBrokerFixture b;
  b.f.hub.GetBrokerTable().LoadBrokerList(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><XMLDATA><brokers>"
      "<b c=\"3\" s=\"31-34\" nf=\"丙丙投资管理集团有限公司\" twf=\"丙丙投資管理集團有限公司\"/>"
      "</brokers></XMLDATA>");
  b.Create();
  CGridCtrlSys& grid = b.view.GetGrid();
  const int w = std::abs((int)grid.GetFontSampleExtent(b.view.GetIoViewFont(0), TRUE).cx);
  const int factors[CIoViewBrokerIO::KColumns] = {140, 70, 70, 140, 70, 70, 140, 70, 70};
  auto expectFactors = [&](const char* when) {
    SCOPED_TRACE(when);
    for (int col = 0; col < CIoViewBrokerIO::KColumns; ++col) EXPECT_EQ(grid.GetColumnWidth(col), w * factors[col] / 16) << col;
  };
  expectFactors("made");
  b.Answer(b.f.hk, {Period(1, {{31, 5, 3}}), Period(2, {{31, 9, 9}}), Period(3, {{31, 40, 2}})});
  expectFactors("with the answer");
  CClientDC dc(&grid);
  for (int col : {0, 3, 6}) {
    CGridCellBase* cell = grid.GetCell(4, col);
    ASSERT_NE(cell, nullptr);
    EXPECT_GE(CString(cell->GetText()).Find(L"丙丙投资管理集团有限公司"), 0) << col;
    EXPECT_GT(cell->GetCellExtent(&dc).cx, grid.GetColumnWidth(col)) << col;
  }
  iotest::DrainPosted();
  b.view.GetWidget()->grab().toImage().save(TestImagePath("broker-io-long-names.png"));
}

TEST(BrokerIO, Picture)
{
  CBrokerFixture b;
  b.Create();
  b.Answer(b.f.hk, {Period(1, {{11, 5, 3}, {22, 1, 7}}), Period(2, {{11, 9, 9}}), Period(3, {{22, 40, 2}})});
  b.Answer(b.f.hk, {Period(1, {{11, 6, 2}, {22, 1, 7}}), Period(2, {{11, 9, 9}}), Period(3, {{22, 40, 2}})});
  b.view.GetGrid().Invalidate();
  iotest::DrainPosted();
  const QImage image = b.view.GetWidget()->grab().toImage();
  image.save(TestImagePath("broker-io.png"));
  CRect rise;
  ASSERT_TRUE(b.view.GetGrid().GetCellRect(4, 1, &rise));
  int risePixels = 0;
  for (int y = rise.top; y < rise.bottom; ++y)
    for (int x = rise.left + 3; x < rise.right + 3; ++x)
      if (flowtest::NearColour(image.pixelColor(x, y), flowtest::kRise)) ++risePixels;
  EXPECT_GT(risePixels, 5);
}

}  // namespace
