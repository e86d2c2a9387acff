// The compact quote page against a hub over a recording market-data manager: its cells, requests, latest
// trades, the day-end label, its menu, its element and its picture.
#include "ioview/quote/IoViewSimpleReport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QWidget>

#include <string>

#include "controls/grid/GridCellComplex.h"
#include "ioview/IoViewManager.h"
#include "model/MmiCommBase.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/ClientDC.h"
#include "tests/common/TestImages.h"
#include "tests/quote/QuoteTestSupport.h"

namespace {

using quotetest::At;

struct CSimpleFixture
{
  CSimpleFixture() { view.SetViewData(&q.hub); }
  ~CSimpleFixture()
  {
    platform::SetPopupMenuHook(nullptr);
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create(const CRect& rc = CRect(0, 0, 560, 420))
  {
    ASSERT_TRUE(iotest::CreateIn(host, view, rc));
    frame.owner = &host;
    quotetest::SetQuoteTestFace(view);
    view.BuildLabels();
    iotest::DrainPosted();
  }
  CString Text(int row, int col) { return view.GetGrid().GetItemText(row, col); }

  // The frame whose window owns the view's menus.
  struct CMenuFrame : iotest::CFakeFrame
  {
    CWnd* GetMainFrameWnd() override { return owner; }
    CWnd* owner = nullptr;
  } frame;
  quotetest::CQuoteHub q;
  CWnd host;
  CIoViewSimpleReport view;
};

TEST(SimpleReport, CellsOfAHongKongStock)
{
  CSimpleFixture f;
  f.Create();
  f.q.SetTicks(f.q.stock, {{At(15, 59, -1), 400.0f, 500, 5}, {At(14, 0), 402.2f, 1000, 5}, {At(14, 1), 402.4f, 25000, 3}});
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  struct Case
  {
    int row, col;
    const wchar_t* text;
  };
  const Case cases[] = {
      {0, 0, L"腾讯控股"}, {1, 0, L"700"},        {0, 2, L"买卖单位"},    {0, 4, L"100"},
      {1, 4, L"HKD"},      {2, 2, L"405.000"},    {3, 2, L"398.200"},     {4, 0, L"成交价"},
      {4, 2, L"402.400"},  {5, 2, L"12.35M"},     {6, 2, L"4.90B"},   {7, 2, L"401.500"},
      {8, 2, L"0.2/0.2"},  {9, 2, L"3,850,000"},  {10, 2, L"18.500"},     {11, 2, L"1.200"},
      {12, 2, L"420.00 / 280.50"}, {2, 4, L"+2.400  "}, {3, 4, L"+0.600%  "}, {4, 4, L"400.000"},
      {7, 3, L"1000(   1)  "},      {16, 4, L"20K( 100)  "},                 {7, 4, L"2000(     3)  "},
      {13, 0, L"14:00 "},          {13, 1, L"1000"},  {13, 2, L"402.200"},   {14, 0, L"14:01*"},
      {14, 1, L"25K"},           {15, 0, L""},      {16, 2, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Text(c.row, c.col), CString(c.text)) << c.row << "," << c.col;
  auto* bid = dynamic_cast<CGridCellSelBuy*>(f.view.GetGrid().GetCell(5, 3));
  ASSERT_NE(bid, nullptr);
  EXPECT_EQ(f.view.GetGrid().GetMergeOwner(6, 4), CCellID(5, 4));

  // A code-only change of the price record: the last price and the change flash.
  f.q.stock->m_pRealtimePrice->m_fPriceNew = 403.0f;
  f.view.OnVDataRealtimePriceUpdate(f.q.stock);
  EXPECT_EQ(f.Text(2, 4), CString(L"+3.000  "));
  EXPECT_GT(f.view.GetGrid().GetCell(4, 2)->GetFlashCount(), 0);
  EXPECT_EQ(f.view.GetGrid().GetCell(2, 2)->GetFlashCount(), 0);

  // Without a reference price the change is "-" and the percentage empty.
  f.q.stock->m_pRealtimePrice->m_fPricePrevClose = 0;
  f.view.OnVDataRealtimePriceUpdate(f.q.stock);
  EXPECT_EQ(f.Text(2, 4), CString(L"-  "));
  EXPECT_EQ(f.Text(3, 4), CString(L"  "));
}

TEST(SimpleReport, RequestsAndMerchandiseRules)
{
  CSimpleFixture f;
  f.Create();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  // Price, the push registration the hub rebuilds, ten trades, the spread table, the finance file and the
  // broker list; the hub answers the spread table from the one it holds, so only a new market is asked.
  std::vector<int> types;
  for (const auto& r : f.q.manager.requests) types.push_back(r.type);
  EXPECT_EQ(types, (std::vector<int>{16, 34, 24, 8, 4}));
  f.q.manager.requests.clear();
  f.q.warrant->m_StrText11 = L"1";
  f.view.OnVDataMerchChanged(2003, L"12345", f.q.warrant);
  EXPECT_EQ(f.q.Sent(60).size(), 1u);
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  // The same merchandise again sends nothing.
  f.q.manager.requests.clear();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  EXPECT_TRUE(f.q.manager.requests.empty());
  // A merchandise without flag bit 0x100 does not replace the one shown.
  f.q.underlying->m_iInt8 = 0;
  f.view.OnVDataMerchChanged(2002, L"00005", f.q.underlying);
  EXPECT_EQ(f.view.GetMerch(), f.q.stock);
  EXPECT_TRUE(f.q.manager.requests.empty());
  // English leaves the name cell empty only under that language: here the name shows.
  EXPECT_EQ(f.Text(0, 0), CString(L"腾讯控股"));
  // A change to no merchandise empties the values and keeps the top rows.
  f.view.OnVDataMerchChanged(-1, L"", nullptr);
  EXPECT_EQ(f.Text(2, 2), CString(L""));
  EXPECT_EQ(f.Text(7, 3), CString(L""));
  EXPECT_EQ(f.Text(0, 0), CString(L"腾讯控股"));
  EXPECT_EQ(f.Text(4, 0), CString(L"成交价"));
  EXPECT_TRUE(f.q.manager.requests.empty());
}

TEST(SimpleReport, DayEndLabelWrittenOnce)
{
  CSimpleFixture f;
  f.Create();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  const auto timers = platform::GetWindowTimers(f.view.GetSafeHwnd());
  bool found = false;
  for (const auto& t : timers) found = found || (t.id == KTimerIdSimpleReportDay && t.elapse == 1000);
  EXPECT_TRUE(found);
  EXPECT_EQ(f.Text(4, 0), CString(L"成交价"));
  f.q.hub.SetServerTimeForTest(At(16, 5));
  ASSERT_TRUE(platform::FireWindowTimer(f.view.GetSafeHwnd(), KTimerIdSimpleReportDay));
  EXPECT_EQ(f.Text(4, 0), CString(L"收盘价"));
  // Written once: a label changed by hand stays while the state holds.
  f.view.GetGrid().SetItemText(4, 0, L"x");
  ASSERT_TRUE(platform::FireWindowTimer(f.view.GetSafeHwnd(), KTimerIdSimpleReportDay));
  EXPECT_EQ(f.Text(4, 0), CString(L"x"));
}

TEST(SimpleReport, MenuWithoutFind)
{
  CSimpleFixture f;
  f.Create();
  std::vector<std::wstring> items;
  std::vector<bool> separators;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      CString text;
      menu.GetMenuString(i, text, MF_BYPOSITION);
      items.push_back(text.Str());
      separators.push_back((menu.GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR) != 0);
    }
    return 0;
  });
  f.view.ShowQuoteMenu(CPoint(5, 5));
  ASSERT_EQ(items.size(), 11u);
  for (const std::wstring& item : items) EXPECT_EQ(item.find(L"寻找"), std::wstring::npos);
  EXPECT_EQ(items[6], L"放大(&Z)\tF7");
  EXPECT_FALSE(separators[7]);
  EXPECT_EQ(items[7], L"风格设置(&O)\tAlt+O");
  EXPECT_EQ(items[10], L"显示经纪名称(&K)");
}

TEST(SimpleReport, ElementsAndDefault)
{
  CSimpleFixture f;
  f.Create();
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  const CString xml = f.view.ToXml();
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str());
  ASSERT_FALSE(doc.Error()) << platform::WideToUtf8(xml.GetString());
  EXPECT_STREQ(doc.RootElement()->Attribute("IoViewType"), "IoViewSimpleReport");
  EXPECT_STREQ(doc.RootElement()->Attribute("MerchCode"), "00700");
  EXPECT_STREQ(doc.RootElement()->Attribute("MakretId"), "2002");

  CSimpleFixture g;
  g.Create();
  EXPECT_TRUE(g.view.FromXml(doc.RootElement()));
  EXPECT_EQ(g.view.GetMerch(), g.q.stock);
  doc.RootElement()->SetAttribute("IoViewType", "IoViewRealTimeClock");
  EXPECT_FALSE(g.view.FromXml(doc.RootElement()));

  TiXmlDocument def;
  def.Parse(platform::WideToUtf8(f.view.GetDefaultXML().GetString()).c_str());
  ASSERT_FALSE(def.Error());
  EXPECT_STREQ(def.RootElement()->Attribute("IoViewType"), "IoViewSimpleReport");
  EXPECT_STREQ(def.RootElement()->Attribute("MerchCode"), "");
  EXPECT_EQ(CIoViewManager::GetIoViewObjectByCmd(33375)->m_pIoViewClass, RUNTIME_CLASS(CIoViewSimpleReport));
}

TEST(SimpleReport, ColumnWidthsAndBars)
{
  CSimpleFixture f;
  f.Create(CRect(0, 0, 900, 700));
  const int w = std::abs((int)f.view.GetGrid().GetFontSampleExtent(f.view.GetIoViewFont(0), TRUE).cx);
  const int factors[] = {100, 50, 100, 96, 96};
  // Every column takes its factor of the width of "一", whatever its texts: "市盈值(百万元)" is wider than the
  // label column's six and a quarter square characters and loses its end. A font change measures "一" again.
  auto expectFactors = [&](const char* when) {
    SCOPED_TRACE(when);
    const int one = std::abs((int)f.view.GetGrid().GetFontSampleExtent(f.view.GetIoViewFont(0), TRUE).cx);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.view.GetGrid().GetColumnWidth(i), one * factors[i] / 16) << i;
  };
  expectFactors("made");
  EXPECT_EQ(f.Text(9, 0), CString(L"市盈值(百万元)"));
  {
    CClientDC dc(&f.view.GetGrid());
    EXPECT_GT(f.view.GetGrid().GetCell(9, 0)->GetCellExtent(&dc).cx, f.view.GetGrid().GetColumnWidth(0));
  }
  LOGFONT big = *f.view.GetIoViewFont(0);
  big.lfHeight = big.lfHeight < 0 ? big.lfHeight - 4 : big.lfHeight + 4;
  f.view.SetIoViewFont(0, big);
  f.view.OnIoViewFontChanged();
  ASSERT_GT(std::abs((int)f.view.GetGrid().GetFontSampleExtent(f.view.GetIoViewFont(0), TRUE).cx), w);
  expectFactors("after a larger font");
  // A large view shows neither bar; a small one both.
  EXPECT_FALSE(f.view.GetVertBar().IsWindowVisible());
  EXPECT_FALSE(f.view.GetHorzBar().IsWindowVisible());
  f.view.MoveWindow(CRect(0, 0, 120, 90));
  EXPECT_TRUE(f.view.GetVertBar().IsWindowVisible());
  EXPECT_TRUE(f.view.GetHorzBar().IsWindowVisible());
}

TEST(SimpleReport, Picture)
{
  CSimpleFixture f;
  f.Create(CRect(0, 0, 600, 440));
  f.q.SetTicks(f.q.stock, {{At(14, 0), 402.2f, 1000, 5}, {At(14, 1), 402.4f, 25000, 3}});
  f.view.OnVDataMerchChanged(2002, L"00700", f.q.stock);
  iotest::DrainPosted();
  const QImage image = f.view.GetWidget()->grab().toImage();
  image.save(TestImagePath("simple-report.png"));
  ASSERT_FALSE(image.isNull());
  // The bid levels' column holds pixels of the buy colour, the ask levels' of the sell colour.
  CRect bid, ask;
  f.view.GetGrid().GetCellRect(8, 3, &bid);
  f.view.GetGrid().GetCellRect(8, 4, &ask);
  auto count = [&](const CRect& r, QColor colour) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (image.pixelColor(x, y) == colour) ++n;
    return n;
  };
  EXPECT_GT(count(bid, QColor(255, 80, 80)), 5);
  EXPECT_GT(count(ask, QColor(80, 255, 80)), 5);
  EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() - 3), QColor(0, 0, 0));
}

}  // namespace
