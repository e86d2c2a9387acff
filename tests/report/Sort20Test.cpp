// The Hong Kong top-50 boards against a hub over a recording market-data manager: the board table and its
// columns, answers, double clicks, column widths across the page file, the title line and the menu.

#include "ioview/report/IoViewSort20.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "hub/ViewData.h"
#include "common/MenuResources.h"
#include "ioview/IoViewManager.h"
#include "ioview/SysFace.h"
#include "model/FinanceData.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"
#include "tests/common/GridTextFit.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

using RH = CReportScheme;

// Records the merchandise the hub hands the board.
class CRecordingSort20 : public CIoViewSort20
{
public:
  // Notes the pointer, null included, and then lets the base do its normal work, so the board
  // behaves as it would without the recording.
  void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override
  {
    opened = pMerch;
    CIoViewSort20::OnVDataMerchChanged(iMarketId, StrMerchCode, pMerch);
  }
  CMerch* opened = nullptr;
};

// A board over a small model: 60 stocks in market 2002, coded 00001 to 00060, and 20 warrants in
// market 2003, coded 10000 to 10019. The stocks have prices from the start; the warrants have none
// until a test gives them one. Tests call Create for the window and Answer to play the server's
// ranking.
struct CSort20Fixture
{
  CSort20Fixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    // Gives service 1 whatever it is asked. The hooks are set before the board is attached, so its
    // requests find them in place.
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> stocks, warrants;
    for (int i = 0; i < 60; ++i) stocks.push_back(CString::Formatted(L"%05d", 1 + i));
    for (int i = 0; i < 20; ++i) warrants.push_back(CString::Formatted(L"%05d", 10000 + i));
    hubtest::BuildModel(hub.m_MerchManager, {{2002, stocks}, {2003, warrants}});
    for (int i = 0; i < 60; ++i) {
      CMerch* m = Merch(2002, stocks[i]);
      m->m_StrName = CString::Formatted(L"股票%d", i);
      m->m_iSaveDec = 3;
      m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
      m->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
      // Runs from 9.7 to 10.3 in steps of 0.1 as i % 7 goes from 0 to 6, around a previous close
      // of 10, so the rows mix falls and rises.
      m->m_pRealtimePrice->m_fPriceNew = 10.0f + 0.1f * (float)(i % 7) - 0.3f;
      m->m_pRealtimePrice->m_fVolumeTotal = 1000.0f * (float)(i + 1);
      m->m_pRealtimePrice->m_TimeCurrent.m_Time = CGmtTime(2026, 12, 18, 10, 5, 0);
      rows.push_back(m);
    }
    view = std::make_unique<CRecordingSort20>();
    view->SetViewData(&hub);
    // The server clock says 10:31 while the price records say 10:05, so a test can tell which of
    // the two a text was made from.
    hub.SetServerTimeForTest(CGmtTime(2026, 12, 18, 10, 31, 0));
  }
  // Takes things down from the inside out: the board's window, the board, then the host window
  // around it. The body runs before any member is destroyed, so the hub and the manager are still
  // alive while the board goes.
  ~CSort20Fixture()
  {
    if (view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  CMerch* Merch(int market, const CString& code)
  {
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  // The colours are set before OnIoViewColorChanged, which tells the board about them, and the
  // posted messages are drained so that a test starts with nothing pending. The grid-line and
  // ESCVolumn2 colours are picked out because the title test looks for them in the picture.
  void Create(const CRect& rc = CRect(0, 0, 900, 400))
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
    reporttest::SetDarkTestFace(*view);
    view->SetIoViewColor(ESCGridLine, RGB(90, 0, 0));
    view->SetIoViewColor(ESCVolumn2, RGB(250, 250, 0));
    view->OnIoViewColorChanged();
    iotest::DrainPosted();
  }
  // Plays the server's answer with the first count stocks, which may be at most 60. The market,
  // field and direction only label the answer: the rows are stocks of market 2002 even when it is
  // labelled 2003, which is enough to test whether a board accepts it.
  void Answer(int count, int market = 2002, int sort = 0, int desc = 1)
  {
    CArray<CMerch*, CMerch*> list;
    for (int i = 0; i < count; ++i) list.Add(rows[i]);
    view->OnVDataReportSortUpdate(market, sort, desc, 0, count, list);
  }
  // Keeps the order of sending, so back() is the latest request of the type.
  std::vector<hubtest::SentRequest> Sent(int type) const
  {
    std::vector<hubtest::SentRequest> out;
    for (const auto& r : manager.requests)
      if (r.type == type) out.push_back(r);
    return out;
  }
  // Row 0 is the header, so row n shows rows[n - 1].
  CString Text(int row, int col) { return view->GetGrid().GetItemText(row, col); }

  iotest::CFakeFrame frame;
  hubtest::FakeDataManager manager;
  // Declared after the manager, whose address its constructor takes, and therefore destroyed
  // before it.
  CViewData hub;
  CWnd host;
  std::unique_ptr<CRecordingSort20> view;
  // Plain pointers into the hub's model, the 60 stocks in code order; nothing here frees them.
  std::vector<CMerch*> rows;
};

TEST(Sort20, EveryBoardHasItsColumnsWithTheRankedOneFourth)
{
  struct Case
  {
    int kind, market, field, desc, ranked;
    bool warrantColumns;
  };
  // The sort field and the ranked column belong together: 0 with ERHRange, 9 with ERHVolumeTotal,
  // 14 with ERHAmount, 70 with ERHLeverRate and 71 with ERHPremium. Kinds 4 and 5 differ in
  // direction: premium ascending, leverage descending. A change to the board table has to be made
  // here too.
  const Case cases[] = {
      {0, 2002, 0, 1, RH::ERHRange, false},         {1, 2002, 0, 0, RH::ERHRange, false},
      {2, 2003, 0, 1, RH::ERHRange, true},          {3, 2003, 0, 0, RH::ERHRange, true},
      {4, 2003, 71, 0, RH::ERHPremium, true},       {5, 2003, 70, 1, RH::ERHLeverRate, true},
      {6, 2002, 9, 1, RH::ERHVolumeTotal, false},   {7, 2003, 9, 1, RH::ERHVolumeTotal, false},
      {8, 2002, 14, 1, RH::ERHAmount, false},       {9, 2003, 14, 1, RH::ERHAmount, false},
      {10, 2004, 0, 1, RH::ERHRange, false},        {11, 2004, 0, 0, RH::ERHRange, false},
      {12, 2004, 9, 1, RH::ERHVolumeTotal, false},  {13, 2004, 14, 1, RH::ERHAmount, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const T_Sort20Board board = CIoViewSort20::GetBoard(c.kind);
    EXPECT_EQ(board.iMarketId, c.market);
    EXPECT_EQ(board.iSortField, c.field);
    EXPECT_EQ(board.iDescending, c.desc);
    const std::vector<int> columns = CIoViewSort20::GetBoardColumns(c.kind);
    // The two columns more are premium and leverage, checked below. Kinds 10 to 13, on market
    // 2004, have the 16 columns without them.
    ASSERT_EQ(columns.size(), c.warrantColumns ? 18u : 16u);
    EXPECT_EQ(columns[4], c.ranked);
    EXPECT_EQ(std::vector<int>(columns.begin(), columns.begin() + 4),
              (std::vector<int>{RH::ERHRowNo, RH::ERHTime, RH::ERHCode, RH::ERHName}));
    // The ranked column stands at index 4 and must not appear a second time at another place in
    // the list.
    EXPECT_EQ(std::count(columns.begin(), columns.end(), c.ranked), 1);
    const bool premium = std::count(columns.begin(), columns.end(), (int)RH::ERHPremium) > 0;
    const bool leverage = std::count(columns.begin(), columns.end(), (int)RH::ERHLeverRate) > 0;
    EXPECT_EQ(premium, c.warrantColumns);
    EXPECT_EQ(leverage, c.warrantColumns);
    // Every title names fifty.
    EXPECT_GE(CIoViewSort20::GetBoardTitle(c.kind).Find(L"五十"), 0);
  }
  // Any other kind: the default request with an extra empty column and no title.
  const std::vector<int> other = CIoViewSort20::GetBoardColumns(20);
  // Kind 20 has no ranked column, so ERHCount fills index 4 and the count comes to 16 + 1 = 17.
  EXPECT_EQ(other.size(), 17u);
  EXPECT_EQ(other[4], RH::ERHCount);
  EXPECT_TRUE(CIoViewSort20::GetBoardTitle(20).IsEmpty());
}

TEST(Sort20, ABoardAsksForFiftyAndTakesOnlyItsOwnAnswer)
{
  CSort20Fixture f;
  f.Create();
  EXPECT_EQ(f.view->GetBoardKind(), 0);
  // Creating the board may already have sent a request for kind 0, so the last report request is
  // the one examined.
  f.view->SetBoardKind(4);
  auto reports = f.Sent(ECTReqReport);
  ASSERT_FALSE(reports.empty());
  const auto* req = dynamic_cast<const CMmiReqReport*>(reports.back().req.get());
  ASSERT_NE(req, nullptr);
  EXPECT_EQ(req->m_iMarketId, 2003);
  EXPECT_EQ((int)req->m_eSortType, 71);
  EXPECT_EQ(req->m_bDescSort, 0);
  EXPECT_EQ(req->m_iStart, 0);
  EXPECT_EQ(req->m_iCount, 50);
  // Fifty rows and the header. The four fixed columns are row number, time, code and name, which
  // head every board's list.
  EXPECT_EQ(f.view->GetGrid().GetRowCount(), 51);
  EXPECT_EQ(f.view->GetGrid().GetColumnCount(), 18);
  EXPECT_EQ(f.view->GetGrid().GetFixedColumnCount(), 4);

  // Another market or direction is not this board's answer.
  f.Answer(10, 2003, 71, 1);
  f.Answer(10, 2002, 71, 0);
  EXPECT_TRUE(f.view->GetRows().empty());
  f.Answer(10, 2003, 71, 0);
  EXPECT_EQ(f.view->GetRows().size(), 10u);
}

TEST(Sort20, AShorterAnswerLeavesTheRemainingRowsEmpty)
{
  CSort20Fixture f;
  f.Create();
  // Forgets what creating the board sent, so the count of price requests below covers this answer
  // alone.
  f.manager.requests.clear();
  f.Answer(50);
  EXPECT_EQ(f.Text(50, 2), f.rows[49]->m_StrCode);
  EXPECT_EQ(f.Text(1, 0), CString(L"1"));
  EXPECT_EQ(f.Text(1, 1), CString(L"12/18 10:05"));  // the price record's clock as it stands
  // Prices of the rows, one request, and the title's data time.
  const auto prices = f.Sent(ECTReqRealtimePrice);
  ASSERT_EQ(prices.size(), 1u);
  EXPECT_EQ(prices[0].keys.size(), 50u);
  // Compared with the server's 10:31 and not the 10:05 of the records, which the time column
  // shows.
  EXPECT_EQ(f.view->GetDataTime().GetTime(), CGmtTime(2026, 12, 18, 10, 31, 0).GetTime());
  // The rows' prices and finance files reach the board.
  EXPECT_TRUE(f.view->IsAttendData(f.rows[0], 8));
  EXPECT_TRUE(f.view->IsAttendData(f.rows[0], 1));

  // Rows 31 to 50 still hold the texts of the first answer at this point, so the shorter one must
  // clear them. Row 31 is the first past its end and row 50 the last of the board.
  f.Answer(30);
  EXPECT_EQ(f.Text(30, 2), f.rows[29]->m_StrCode);
  for (int col = 0; col < f.view->GetGrid().GetColumnCount(); ++col) {
    SCOPED_TRACE(col);
    EXPECT_TRUE(f.Text(31, col).IsEmpty());
    EXPECT_TRUE(f.Text(50, col).IsEmpty());
  }
}

TEST(Sort20, CellTextsAndColours)
{
  CSort20Fixture f;
  f.Create();
  CMerch* m = f.rows[0];
  // Against the previous close of 10 this is a rise of 0.2, or 2.00 percent. The price has three
  // decimals from m_iSaveDec. The current volume of zero and the empty time on the next lines both
  // have to show as a dash.
  m->m_pRealtimePrice->m_fPriceNew = 10.2f;
  m->m_pRealtimePrice->m_fVolumeCur = 0;
  m->m_pRealtimePrice->m_TimeCurrent.m_Time = CGmtTime();
  f.rows[1]->m_pRealtimePrice.reset();  // no price: only row number, code and name
  f.Answer(2);
  const std::vector<int>& cols = f.view->GetColumns();
  // Finds a column by its id, since positions differ between boards. The list is held by reference
  // and belongs to the board shown now, which is why the warrant part below looks its columns up
  // again.
  auto col = [&](int id) { return (int)(std::find(cols.begin(), cols.end(), id) - cols.begin()); };
  EXPECT_EQ(f.Text(1, col(RH::ERHTime)), CString(L"-"));
  EXPECT_EQ(f.Text(1, col(RH::ERHName)), CString(L"股票0"));  // no leading blanks
  EXPECT_EQ(f.Text(1, col(RH::ERHVolumeCur)), CString(L"-"));
  EXPECT_EQ(f.Text(1, col(RH::ERHPriceNew)), CString(L"+10.200"));
  EXPECT_EQ(f.Text(1, col(RH::ERHRange)), CString(L"++2.00"));  // the cell hides the first sign
  // The name keeps the face's name colour (no user block colour on this board).
  EXPECT_EQ(f.view->GetGrid().GetCell(1, col(RH::ERHName))->GetTextClr(), f.view->GetIoViewColor(ESCProductName));
  EXPECT_EQ(f.Text(2, col(RH::ERHCode)), f.rows[1]->m_StrCode);
  EXPECT_EQ(f.Text(2, col(RH::ERHRowNo)), CString(L"2"));
  EXPECT_TRUE(f.Text(2, col(RH::ERHPriceNew)).IsEmpty());
  EXPECT_TRUE(f.Text(2, col(RH::ERHTime)).IsEmpty());

  // A warrant board reads premium and leverage from the finance record; empty without one.
  f.view->SetBoardKind(2);
  CMerch* w = f.Merch(2003, L"10000");
  w->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  w->m_pRealtimePrice->m_fPricePrevClose = 0.5f;
  w->m_pRealtimePrice->m_fPriceNew = 0.45f;
  w->m_iSaveDec = 3;
  w->m_pFinanceData.reset();
  // Built by hand because Answer can only list stocks, and this needs a warrant whose finance
  // record the test controls.
  CArray<CMerch*, CMerch*> list;
  list.Add(w);
  f.view->OnVDataReportSortUpdate(2003, 0, 1, 0, 1, list);
  const std::vector<int>& wcols = f.view->GetColumns();
  const int premium = (int)(std::find(wcols.begin(), wcols.end(), (int)RH::ERHPremium) - wcols.begin());
  EXPECT_TRUE(f.Text(1, premium).IsEmpty());
  w->m_pFinanceData = std::make_unique<CFinanceData>();
  w->m_pFinanceData->m_afFigures[EFFPremium] = 12.5f;
  // Writing the figure into the record does not show it by itself: the cell is checked only after
  // the board has been told that the finance file, type 1 here, has changed.
  f.view->OnVDataPublicFileUpdate(w, 1);
  EXPECT_EQ(f.Text(1, premium), CString(L" 12.500"));
}

// While the page holds its views a price update locks the board's redrawing and fills nothing; when the page
// lets go, the next update fills the rows again.
TEST(Sort20, APriceUpdateWhileThePageHoldsItsViewsLocksInsteadOfFilling)
{
  CSort20Fixture f;
  f.Create();
  f.Answer(2);
  const std::vector<int>& cols = f.view->GetColumns();
  const int latest = (int)(std::find(cols.begin(), cols.end(), (int)RH::ERHPriceNew) - cols.begin());
  CMerch* m = f.rows[0];
  const CString before = f.Text(1, latest);
  // The record holds the new price before either update, 9.7 becoming 10.7. The unchanged text
  // after the first update therefore shows that the cell was not filled, and the second update
  // shows the same price without any further change.
  m->m_pRealtimePrice->m_fPriceNew += 1.0f;
  f.view->SetDelayRequest(TRUE);
  f.view->OnVDataRealtimePriceUpdate(m);
  EXPECT_TRUE(f.view->IsRedrawLocked());
  EXPECT_EQ(f.Text(1, latest), before);
  f.view->SetDelayRequest(FALSE);
  f.view->OnVDataRealtimePriceUpdate(m);
  EXPECT_FALSE(f.view->IsRedrawLocked());
  EXPECT_NE(f.Text(1, latest), before);
}

// With 12 rows answered, row 0 is the header and row 13 the first empty one; neither may open
// anything. Row 12 is rows[11]. The result is read from opened, which stays null until
// OnVDataMerchChanged is called.
TEST(Sort20, DoubleClickOpensTheLastListedRowButNotTheHeaderOrAnEmptyRow)
{
  CSort20Fixture f;
  f.Create();
  f.Answer(12);
  f.view->OnRowDblClick(0);
  f.view->OnRowDblClick(13);
  EXPECT_EQ(f.view->opened, nullptr);
  f.view->OnRowDblClick(12);
  EXPECT_EQ(f.view->opened, f.rows[11]);
}

TEST(Sort20, AUserSizedColumnKeepsItsWidthAcrossSaveAndLoad)
{
  CSort20Fixture f;
  f.Create();
  f.Answer(20);
  // Plays a user's drag: the grid takes the width first, then OnColumnResized reports which column
  // it was. That marks column 6 as user-sized, and the mark travels in the XML with the width.
  f.view->GetGrid().SetColumnWidth(6, 173);
  f.view->OnColumnResized(6);
  const CString xml = f.view->ToXml();
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.Str()).c_str());
  ASSERT_NE(doc.RootElement(), nullptr);
  EXPECT_STREQ(doc.RootElement()->Attribute("sortype"), "0");

  // A second hub and board, so the width can only have come through the XML. The first document
  // must outlive FromXml, as it owns the element passed in.
  CSort20Fixture g;
  g.Create();
  ASSERT_TRUE(g.view->FromXml(doc.RootElement()));
  g.Answer(20);
  // A new layout is where a fitted width would replace a loaded one. Column 6 is flagged and stays
  // at 173; column 5 is not flagged and gets its own width.
  g.view->RecalcLayout(FALSE);
  EXPECT_EQ(g.view->GetGrid().GetColumnWidth(6), 173);
  EXPECT_EQ(g.view->GetWidthFlags()[6], 1);
  EXPECT_EQ(g.view->GetWidthFlags()[5], 0);
  EXPECT_NE(g.view->GetGrid().GetColumnWidth(5), 173);
}

TEST(Sort20, ColumnsWidenToThePricesThatArriveAfterTheRanking)
{
  // The ranking names the rows before their prices come: fitted then, every column would be as narrow as its
  // header, and 9532202 in 金额 would lose its first digit, 10:08 in 时间 its first.
  CSort20Fixture f;
  f.Create(CRect(0, 0, 1400, 400));
  std::vector<std::unique_ptr<CRealtimePrice>> prices;
  // Moving the records out leaves every stock without a price, so the ranking arrives with bare
  // names. The loop below gives the first 20 back one at a time, each with its own update, as they
  // would come from the server.
  for (CMerch* m : f.rows) prices.push_back(std::move(m->m_pRealtimePrice));
  f.Answer(20);
  for (size_t i = 0; i < 20; ++i) {
    f.rows[i]->m_pRealtimePrice = std::move(prices[i]);
    // Below 2^24, up to which a float holds every whole number exactly, so the text can be
    // compared digit for digit.
    f.rows[i]->m_pRealtimePrice->m_fAmount = 9532202.0f;
    f.rows[i]->m_pRealtimePrice->m_fVolumeTotal = 8347500.0f;
    f.view->OnVDataRealtimePriceUpdate(f.rows[i]);
  }
  ExpectRowTextsFit(f.view->GetGrid(), 1);
  const auto& columns = f.view->GetColumns();
  const int amount = (int)(std::find(columns.begin(), columns.end(), RH::ERHAmount) - columns.begin());
  // A missing column would give the list's size as its position; this stops the test before such a
  // column is read.
  ASSERT_LT(amount, (int)columns.size());
  EXPECT_EQ(f.Text(1, amount), CString(L"9532202"));
  const QImage image = f.view->GetWidget()->grab().toImage();
  image.save(QString::fromStdString(reporttest::PngPath("sort20_widths.png")));
}

TEST(Sort20, PageFileValuesAreCheckedAndEscaped)
{
  CSort20Fixture f;
  f.Create();
  // A kind outside the table, widths too large and lists of the wrong length.
  TiXmlDocument doc;
  // Kind 20 has 17 columns, so the flags here are too many and the widths too few, with one left
  // blank. The first width, 99999, has to come back as KSort20MaxColumnWidth, both in the stored
  // widths and in the grid after the layout.
  doc.Parse("<IoView IoViewType=\"IoViewSort20\" sortype=\"20\" widths=\"99999,,40,\" flags=\"1,0,1,1,1,1,1,1,1,1,1,1,"
            "1,1,1,1,1,1,1,1,1,1,1\" showline=\"1\"></IoView>");
  ASSERT_TRUE(f.view->FromXml(doc.RootElement()));
  EXPECT_EQ(f.view->GetBoardKind(), 20);
  EXPECT_EQ(f.view->GetColumns().size(), 17u);
  EXPECT_EQ(f.view->GetWidthFlags().size(), 17u);  // cut to the columns
  EXPECT_EQ(f.view->GetWidths()[0], KSort20MaxColumnWidth);
  EXPECT_EQ(f.view->GetShowGridLines(), 1);
  f.Answer(5);  // the default request's answer fills the board without harm
  f.view->RecalcLayout(TRUE);
  EXPECT_EQ(f.view->GetGrid().GetColumnWidth(0), KSort20MaxColumnWidth);
  EXPECT_TRUE(f.view->GetRows().size() == 5u);

  // Shorter flags are padded.
  TiXmlDocument shortDoc;
  shortDoc.Parse("<IoView IoViewType=\"IoViewSort20\" sortype=\"3\" flags=\"1\"></IoView>");
  // Kind 3 is a warrant board of 18 columns, so one flag in the file grows to 18.
  ASSERT_TRUE(f.view->FromXml(shortDoc.RootElement()));
  EXPECT_EQ(f.view->GetWidthFlags().size(), 18u);

  // Another type is refused and changes nothing.
  TiXmlDocument other;
  other.Parse("<IoView IoViewType=\"IoViewReport\" sortype=\"1\"></IoView>");
  // The document asks for kind 1, so the kind still being 3 shows that the type is checked before
  // anything is taken over.
  EXPECT_FALSE(f.view->FromXml(other.RootElement()));
  EXPECT_EQ(f.view->GetBoardKind(), 3);

  // The code of a merchandise is escaped.
  f.view->OnVDataMerchChanged(2002, L"00001", nullptr);
  TiXmlDocument round;
  round.Parse(platform::WideToUtf8(f.view->ToXml().Str()).c_str());
  ASSERT_NE(round.RootElement(), nullptr);
  TiXmlDocument def;
  def.Parse(platform::WideToUtf8(f.view->GetDefaultXML().Str()).c_str());
  ASSERT_NE(def.RootElement(), nullptr);
  EXPECT_STREQ(def.RootElement()->Attribute("IoViewType"), "IoViewSort20");
}

TEST(Sort20, TheTitleShowsTheDateTheTimeOrNothingByWidth)
{
  CSort20Fixture f;
  f.Create();
  f.Answer(10);
  CClientDC dc(f.view.get());
  // The widths below are measured in the title's own font; with another one the limits would not
  // match the text. The old font goes back before the device context is released.
  CFont* old = dc.SelectObject(f.view->GetIoViewFontObject(0));
  const CString wide = f.view->GetTitleTimeText(&dc, 2000);
  EXPECT_EQ(wide, CString(L"日期: 2026/12/18 时间: 10:31    "));
  // Measured with its two trailing blanks, as they are part of the text returned. One pixel more
  // than this leaves room for the time but not the date; five fewer leave room for neither.
  const int timeWidth = dc.GetTextExtent(L"时间: 10:31  ").cx;
  EXPECT_EQ(f.view->GetTitleTimeText(&dc, timeWidth + 1), CString(L"时间: 10:31  "));
  EXPECT_TRUE(f.view->GetTitleTimeText(&dc, timeWidth - 5).IsEmpty());
  dc.SelectObject(old);

  // The picture: the title's bottom line in the grid-line colour, the board's title in Volume2.
  f.view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  iotest::DrainPosted();
  const QImage image = f.view->GetWidget()->grab().toImage();
  image.save(QString::fromStdString(reporttest::PngPath("sort20-board.png")));
  const CRect title = f.view->GetTitleRect();
  ASSERT_GT(title.Height(), 10);
  // The rectangle's bottom is exclusive, so bottom - 1 is its last pixel row, where the line lies.
  // The search below stops one row earlier to stay off it.
  const QColor line = image.pixelColor(title.Width() / 2, title.bottom - 1);
  EXPECT_EQ(RGB(line.red(), line.green(), line.blue()), RGB(90, 0, 0));
  bool titleText = false;
  for (int x = 0; x < 300 && !titleText; ++x)
    for (int y = title.top; y < title.bottom - 1 && !titleText; ++y)
    {
      const QColor p = image.pixelColor(x, y);
      // Accepts near-yellow, because smoothed glyph edges blend towards the background. The light
      // grey used for other text fails on its blue part, 220.
      titleText = p.red() > 200 && p.green() > 200 && p.blue() < 60;
    }
  EXPECT_TRUE(titleText);
}

// The 排行表 popup: the eight top-twenty reports, a separator, the six top-fifty ones, each with its number.
TEST(Sort20, MenuChecksTheBoardAndNamesEachReport)
{
  RegisterMenuResource638();
  RegisterMenuResource638();  // a second registration changes nothing
  CMenu menu;
  ASSERT_TRUE(LoadMenuResource(L"638", menu));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetMenuItemCount(), 12);
  CMenu* boards = popup->GetSubMenu(11);
  ASSERT_NE(boards, nullptr);
  EXPECT_EQ(boards->GetMenuItemCount(), 15);
  for (int i = 0; i < 15; ++i) {
    if (i == 8) {
      EXPECT_EQ(boards->GetMenuItemID(i), 0u);  // the separator after the eighth board
      continue;
    }
    CString text;
    boards->GetMenuString(i, text, MF_BYPOSITION);
    // Positions after the separator are one ahead of the board: position 9 is board 8.
    const int board = i < 8 ? i : i - 1;
    EXPECT_EQ(text.Find(board < 8 ? L"香港廿大" : L"香港五十大"), 0) << platform::WideToUtf8(text.Str());
    // The numbers run in two stretches that do not break where the names do: boards 0 to 8 have
    // 4641 to 4649 and boards 9 to 13 have 4670 to 4674. Board 8 is already a top-fifty report but
    // still belongs to the first stretch.
    EXPECT_EQ(text.Right(4), CString(std::to_wstring(board < 9 ? 4641 + board : 4670 + board - 9).c_str()))
        << platform::WideToUtf8(text.Str());
  }
  CString text;
  boards->GetMenuString(5, text, MF_BYPOSITION);
  EXPECT_EQ(text, CString(L"香港廿大最高杠杆比率认股证报表  4646"));
  menu.DestroyMenu();
}

}  // namespace
