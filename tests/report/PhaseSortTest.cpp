// The period ranking report: its rows ranked (zeros at the bottom both ways, names in Chinese order), the
// column sets and the parameter equality, the kind switch and the rank header, the title, the block menus, the
// element, the date repaint, and whole runs with the calculation thread over a temporary offline store and a
// recording hub: price batches, fresh prices, cancels, an unanswered inputs request and missing shares.

#include "ioview/report/IoViewPhaseSort.h"
#include "platform/gui/ClientDC.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QApplication>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "features/userdata/UserBlockManager.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewShare.h"
#include "libs/storehub/OfflineDataManager.h"
#include "model/FinanceData.h"
#include "model/Merch.h"
#include "model/MerchKLineNode.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/TestHooks.h"
#include "platform/core/Clock.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

std::string PsGbk(const std::string& utf8) { return platform::WideToGbk(platform::Utf8ToWide(utf8.c_str())); }

// Remembers what the view asks of the frame.
class CPhaseSortFrame : public iotest::CFakeFrame
{
public:
  CWnd* GetMainFrameWnd() override { return wnd; }
  int ChangeViewMerch(CMerch* pMerch, CIoViewBase*) override
  {
    opened.push_back(pMerch);
    return 1;
  }
  int RunPhaseSortDialog(T_PhaseSortParam& out, const T_PhaseSortParam* in) override
  {
    dialogs++;
    if (in) offered = *in;
    if (!answer) return 0;
    out = *answer;
    return 1;
  }
  CWnd* wnd = nullptr;
  std::vector<CMerch*> opened;
  int dialogs = 0;
  T_PhaseSortParam offered;  // the parameters the dialog was opened with
  const T_PhaseSortParam* answer = nullptr;
};

constexpr int64_t KPsDay = 86400;
const CGmtTime KPsNow(2026, 3, 20, 7, 0, 0);  // a Friday, after the close

// Block 2000 holds 600000..600044 (45 stocks), block 2005 the first three (2010 would be empty and is no block);
// collection 3 holds 45 blocks, one of them with an eight-character name.
struct CPhaseSortFixture
{
  CPhaseSortFixture() : hub(&manager, &offline, nullptr, nullptr)
  {
    frame.wnd = &host;
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    hub.SetServerTimeForTest(KPsNow);
    std::vector<CString> codes;
    for (int i = 0; i < 45; ++i) codes.push_back(CString::Formatted(L"6000%02d", i));
    hubtest::BuildModel(hub.m_MerchManager, {{1, codes}, {0, {L"000001"}}});
    // The Shanghai index's day bars give the amounts the market shares are measured against.
    hub.m_MerchManager.FindMerch(L"000001", 0, index);
    auto node = std::make_unique<CMerchKLineNode>();
    node->m_eKLineTypeBase = EKTBDay;
    for (int d = 40; d >= 0; --d) {
      CKLine bar;
      bar.m_TimeCurrent = CGmtTime((KPsNow.GetTime() / KPsDay - d) * KPsDay);
      bar.m_fAmount = 1e6f;
      node->m_aKLines.Add(bar);
    }
    index->m_aKLineNodes.push_back(std::move(node));
    for (int i = 0; i < 45; ++i) {
      merchs.push_back(Merch(i));
      merchs.back()->m_iSaveDec = 2;
    }
    config = CBlockConfig::Instance();
    config->SetMerchModel(&hub.m_MerchManager);
    auto members = [](int first, int count) {
      std::string out;
      for (int i = first; i < first + count; ++i)
        out += "<m c=\"6000" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\" m=\"1\"/>";
      return out;
    };
    std::string xml = "<XMLDATA><b0 name=\"常见分类\" id=\"1\"><b1 n=\"沪深Ａ股\" id=\"2000\" t=\"1\">" + members(0, 45) +
                      "</b1><b1 n=\"中小企业\" id=\"2005\" s=\"1\" t=\"1\">" + members(0, 3) +
                      "</b1><b1 n=\"沪深权证\" id=\"2010\" s=\"2\" t=\"1\"></b1></b0><b0 name=\"概念板块\" id=\"3\" s=\"1\">";
    for (int i = 0; i < 45; ++i)
      xml += "<b1 n=\"" + std::string(i == 7 ? "新能源汽车产业" + std::string("链") : "概念" + std::to_string(i)) +
             "\" id=\"" + std::to_string(300 + i) + "\" s=\"" + std::to_string(i) + "\" t=\"0\">" + members(i, 1) + "</b1>";
    xml += "</b0></XMLDATA>";
    EXPECT_EQ(config->LoadFromBytes(PsGbk(xml)), 1);
    view = std::make_unique<CIoViewPhaseSort>();
    view->SetViewData(&hub);
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
  }
  ~CPhaseSortFixture()
  {
    platform::SetMessageBoxHook(nullptr);
    platform::SetPopupMenuHook(nullptr);
    if (view && view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
    CBlockConfig::DeleteInstance();
    CIoViewPhaseSort::SharedPriceTimes().clear();
  }
  CMerch* Merch(int i)
  {
    CMerch* m = nullptr;
    hub.m_MerchManager.FindMerch(CString::Formatted(L"6000%02d", i), 1, m);
    return m;
  }
  void Create(const CRect& rc = CRect(0, 0, 900, 420))
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
    reporttest::SetDarkTestFace(*view);
    view->OnIoViewColorChanged();
    iotest::DrainPosted();
  }
  // Day bars of the last 40 days for merchandise i: closes rising by step from 10, volume 1000 a day.
  void SeedBars(int i, float step, float firstOpen = 10.0f)
  {
    CArray<CKLine, CKLine> bars;
    for (int d = 40; d >= 1; --d) {
      CKLine bar;
      bar.m_TimeCurrent = CGmtTime((KPsNow.GetTime() / KPsDay - d) * KPsDay);
      const float close = 10.0f + step * (40 - d);
      bar.m_fPriceOpen = d == 40 ? firstOpen : close - step;
      bar.m_fPriceClose = close;
      bar.m_fPriceHigh = close + 0.5f;
      bar.m_fPriceLow = close - 0.5f;
      bar.m_fVolume = 1000.0f;
      bar.m_fAmount = 1000.0f * close;
      bars.Add(bar);
    }
    offline.WriteOfflineKLines(1, merchs[i]->m_StrCode, CAbsOfflineDataManager::EKTBDay,
                               CAbsOfflineDataManager::EOKTOfflineData, bars);
  }
  void SetShares(int i, float shares)
  {
    merchs[i]->m_pFinanceData = std::make_unique<CFinanceData>();
    merchs[i]->m_pFinanceData->m_afFigures[EFFCircAsset] = shares;
  }
  T_PhaseSortParam Param(int block, int kind = 0)
  {
    T_PhaseSortParam p(KPsNow);
    p.m_iBlockId = block;
    p.m_iSortType = kind;
    p.m_iPreWeight = 0;
    return p;
  }
  // The price requests sent so far, each as its merchandise.
  std::vector<std::vector<CMerchKey>> PriceBatches() const
  {
    std::vector<std::vector<CMerchKey>> out;
    for (const auto& r : manager.requests)
      if (r.type == ECTReqRealtimePrice) out.push_back(r.keys);
    return out;
  }
  // While the wait dialog is open, body runs every few milliseconds until it returns true.
  void WhileWaiting(std::function<bool()> body)
  {
    waiting = std::make_unique<QTimer>();
    QTimer* timer = waiting.get();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, body] {
      if (body()) timer->stop();
    });
    timer->start();
  }
  // Answers every price request sent so far and not yet answered (not those its answers make the view send).
  void AnswerPrices()
  {
    for (const size_t end = manager.requests.size(); answered < end; ++answered) {
      const auto r = manager.requests[answered];  // a copy: an answer may add requests
      if (r.type != ECTReqRealtimePrice) continue;
      for (const CMerchKey& key : r.keys) {
        CMerch* m = nullptr;
        hub.m_MerchManager.FindMerch(key.m_StrCode, key.m_iMarketId, m);
        view->OnVDataRealtimePriceUpdate(m);
      }
    }
  }
  // Day bars and shares for the 45 stocks, and the ranking of block 2000 run while the wait dialog is open.
  bool RankBlock2000()
  {
    for (int i = 0; i < 45; ++i) {
      SeedBars(i, 0.01f * (float)((i * 7) % 45));
      SetShares(i, 1e6f);
    }
    WhileWaiting([this] {
      AnswerPrices();
      return view->GetRunState() != 0;
    });
    return view->StartPhaseSort(Param(2000), TRUE, FALSE) != FALSE;
  }
  // The codes in the order the grid shows them.
  std::vector<std::wstring> Shown()
  {
    std::vector<std::wstring> out;
    for (int pos = 1; pos < view->GetGrid().GetRowCount(); ++pos)
      if (CMerch* m = view->GetMerchAtRow(pos)) out.push_back(m->m_StrCode.GetString());
    return out;
  }
  CString Cell(int pos, int col)
  {
    T_GridItem item;
    int stored = -1;
    view->GetGrid().GetOrderedRow(pos, &stored);
    item.row = pos == 0 ? 0 : stored;
    item.col = col;
    view->GetCellItem(item);
    return item.strText;
  }

  CPhaseSortFrame frame;
  TempWorkDir folder;
  COfflineDataManager offline;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CWnd host;
  CBlockConfig* config = nullptr;
  std::unique_ptr<CIoViewPhaseSort> view;
  std::vector<CMerch*> merchs;
  CMerch* index = nullptr;
  std::vector<CString> boxes;
  std::unique_ptr<QTimer> waiting;
  size_t answered = 0;
};

// The view takes parameters as a page would give them (no run starts).
void TakeParam(CPhaseSortFixture& f, int block, int kind = 0)
{
  const std::string xml = "<IoView IoViewType=\"IoViewPhaseSort\" TimeStart=\"" +
                          std::to_string(KPsNow.GetTime() - 30 * KPsDay) + "\" TimeEnd=\"" +
                          std::to_string(KPsNow.GetTime()) + "\" SortType=\"" + std::to_string(kind) +
                          "\" PreWeight=\"0\" BlockId=\"" + std::to_string(block) + "\" />";
  TiXmlDocument doc;
  doc.Parse(xml.c_str());
  ASSERT_TRUE(f.view->FromXml(doc.RootElement()));
  f.view->SendMessage(UM_PhaseSortInit, 0, 0);
}

// Results for the display tests: close, previous close, low and high of each row.
struct T_PsRow
{
  const wchar_t* name;
  float preClose, close, low, high;
};

void ShowRows(CPhaseSortFixture& f, const std::vector<T_PsRow>& rows, float shares = 1e6f)
{
  CArray<CMerch*> merchs;
  CArray<T_PhaseSortCalcReslt> results;
  CArray<T_PhaseSortCalcRequestData> inputs;
  for (size_t i = 0; i < rows.size(); ++i) {
    CMerch* m = f.merchs[i];
    m->m_StrName = rows[i].name;
    m->m_StrText5.Empty();
    merchs.Add(m);
    T_PhaseSortCalcReslt r;
    r.m_fPreClose = rows[i].preClose;
    r.m_fClose = rows[i].close;
    r.m_fLow = rows[i].low;
    r.m_fHigh = rows[i].high;
    r.m_fVolume = 100.0f * (float)(i + 1);
    r.m_fTradeRate = 0.5f;
    results.Add(r);
    T_PhaseSortCalcRequestData in;
    in.m_pMerch = m;
    in.m_fCircShares = shares;
    in.m_fIndexAmount = 1e9f;
    inputs.Add(in);
  }
  f.view->SetShownResultsForTest(merchs, results, inputs);
}

TEST(PhaseSort, ZerosSinkBothWaysAndNamesSortInChineseOrder)
{
  CPhaseSortFixture f;
  f.Create();
  TakeParam(f, 2000);
  ShowRows(f, {{L"中国", 10, 11, 9, 12}, {L"阿里", 0, 5, 4, 6}, {L"白云", 10, 9, 8, 11}, {L"东方", 10, 12, 9, 13}});
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  // Column 3 is the change: a previous close of 0 gives a change of 0, shown with the decimals, at the bottom.
  grid.SetSortColumn(-1);
  grid.SortItems(3, FALSE);
  EXPECT_EQ(f.Shown(), (std::vector<std::wstring>{L"600003", L"600000", L"600002", L"600001"}));
  grid.SortItems(3, TRUE);
  EXPECT_EQ(f.Shown(), (std::vector<std::wstring>{L"600002", L"600000", L"600003", L"600001"}));
  EXPECT_EQ(f.Cell(4, 3), CString(L"5.00\r\n0.00%"));
  // Names in pinyin order, not by code point.
  grid.SortItems(2, TRUE);
  EXPECT_EQ(f.Shown(), (std::vector<std::wstring>{L"600001", L"600002", L"600003", L"600000"}));
}

TEST(PhaseSort, ColumnSetsAndTheEqualityRule)
{
  const struct
  {
    int kind;
    std::vector<int> columns;
  } sets[] = {
      {0, {0, 1, 2, 3, 7, 8, 9, 10, 6, 11, 12, 13, 4, 5}}, {1, {0, 1, 2, 4, 7, 8, 9, 10, 6, 11, 12, 13, 3, 5}},
      {2, {0, 1, 2, 5, 7, 8, 9, 10, 6, 11, 12, 13, 4, 3}}, {3, {0, 1, 2, 6, 7, 8, 9, 10, 3, 11, 12, 13, 4, 5}},
      {4, {}},
  };
  for (const auto& s : sets) {
    CArray<CIoViewPhaseSort::E_PhaseHeaderType> types;
    CIoViewPhaseSort::GetColumnTypes(s.kind, types);
    std::vector<int> got;
    for (INT_PTR i = 0; i < types.GetSize(); ++i) got.push_back(types[i]);
    EXPECT_EQ(got, s.columns) << s.kind;
  }
  EXPECT_EQ(CIoViewPhaseSort::GetColumnHeader(CIoViewPhaseSort::EPHTCount).m_StrTitle, CString());
  const T_PhaseSortParam base(KPsNow);
  const struct
  {
    std::function<void(T_PhaseSortParam&)> change;
    bool same;
  } rules[] = {
      {[](T_PhaseSortParam& p) { p.m_iSortType = 3; }, true},
      {[](T_PhaseSortParam& p) { p.m_iPreWeight = 7; }, true},
      {[](T_PhaseSortParam& p) { p.m_iPreWeight = 0; }, false},
      {[](T_PhaseSortParam& p) { p.m_iBlockId = 2005; }, false},
      {[](T_PhaseSortParam& p) { p.m_TimeEnd = CGmtTime(p.m_TimeEnd.GetTime() + 1); }, false},
  };
  for (const auto& r : rules) {
    T_PhaseSortParam other = base;
    r.change(other);
    EXPECT_EQ(IsSamePhaseSortParam(base, other), r.same);
  }
}

TEST(PhaseSort, KindSwitchMovesItsColumnFourthSortedDescendingAndTheRankHeaderRestoresTheBlockOrder)
{
  CPhaseSortFixture f;
  f.Create();
  TakeParam(f, 2000);
  ShowRows(f, {{L"甲", 10, 11, 10, 30}, {L"乙", 10, 9, 10, 11}, {L"丙", 10, 10, 5, 20}});
  f.view->SetSortType(3);
  EXPECT_EQ(f.view->GetColumns()[3].m_eType, CIoViewPhaseSort::EPHTShake);
  EXPECT_EQ(f.view->GetGrid().GetSortColumn(), 3);
  EXPECT_FALSE(f.view->GetGrid().GetSortAscending());
  // Amplitudes 200 %, 10 % and 300 %: highest first; rank numbers follow the order.
  EXPECT_EQ(f.Shown(), (std::vector<std::wstring>{L"600002", L"600000", L"600001"}));
  EXPECT_EQ(f.Cell(1, 0), CString(L"1"));
  EXPECT_EQ(f.view->GetPhaseSortParam().m_iSortType, 3);
  CCellID rank(0, 0);
  f.view->OnFixedRowClick(rank);
  EXPECT_EQ(f.view->GetGrid().GetSortColumn(), -1);
  EXPECT_EQ(f.Shown(), (std::vector<std::wstring>{L"600000", L"600001", L"600002"}));
}

// A right click on a row offers the report's own items, then the merchandise commands of the row's stock;
// without results only the parameter item and no stock commands.
TEST(PhaseSort, TheRightButtonMenuEndsWithTheRowsMerchandiseCommands)
{
  const struct
  {
    bool results;
    std::vector<UINT> offered, absent;
  } cases[] = {
      {true, {1, 2, 3, 4, 6, 9, 35141, 35148, 46074, 34013}, {}},
      {false, {3, 34013}, {1, 4, 35141, 35148}},
  };
  for (const auto& c : cases) {
    CPhaseSortFixture f;
    f.Create();
    TakeParam(f, 2000);
    if (c.results) ShowRows(f, {{L"甲", 10, 11, 10, 30}, {L"乙", 10, 9, 10, 11}});
    CGridCtrlNormalSys& grid = f.view->GetGrid();
    std::vector<UINT> ids;
    platform::SetPopupMenuHook([&](const CMenu& shown, int, int) {
      for (int pos = 0; pos < shown.GetMenuItemCount(); ++pos) ids.push_back(shown.GetMenuItemID(pos));
      return 0u;
    });
    // On the first row's change cell, or in the middle of the empty report.
    CRect cell;
    if (c.results)
      ASSERT_TRUE(grid.GetCellRect(1, 3, &cell));
    else
      grid.GetClientRect(&cell);
    const QPoint at(cell.CenterPoint().x, cell.CenterPoint().y);
    QTest::mouseClick(grid.GetWidget(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseClick(grid.GetWidget(), Qt::RightButton, Qt::NoModifier, at);
    iotest::DrainPosted();
    platform::SetPopupMenuHook(nullptr);
    for (UINT id : c.offered) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << c.results << " " << id;
    for (UINT id : c.absent) EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << c.results << " " << id;
  }
}

// 设置排行参数 from the right button opens the dialog on the view's own parameters, also in a new view whose range
// is still its stand-in.
TEST(PhaseSort, TheParameterItemOpensTheDialogOnTheCurrentParameters)
{
  CPhaseSortFixture f;
  f.Create();
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  platform::SetPopupMenuHook([&](const CMenu&, int, int) { return 3u; });
  CRect client;
  grid.GetClientRect(&client);
  const QPoint at(client.CenterPoint().x, client.CenterPoint().y);
  QTest::mouseClick(grid.GetWidget(), Qt::RightButton, Qt::NoModifier, at);
  iotest::DrainPosted();
  platform::SetPopupMenuHook(nullptr);
  ASSERT_EQ(f.frame.dialogs, 1);
  const T_PhaseSortParam& now = f.view->GetPhaseSortParam();
  EXPECT_EQ(f.frame.offered.m_TimeStart.GetTime(), now.m_TimeStart.GetTime());
  EXPECT_EQ(f.frame.offered.m_TimeEnd.GetTime(), now.m_TimeEnd.GetTime());
  EXPECT_EQ(f.frame.offered.m_iBlockId, now.m_iBlockId);
  EXPECT_GT(f.frame.offered.m_TimeStart.GetTime(), f.frame.offered.m_TimeEnd.GetTime());
}

TEST(PhaseSort, TitleCellsAndPixels)
{
  CPhaseSortFixture f;
  f.Create();
  ShowRows(f, {{L"浦发银行", 10, 11, 10, 12}, {L"甲", 10, 9.5f, 9, 10}}, 0.0f);
  const auto& title = f.view->GetTitleStrings();
  ASSERT_EQ(title.GetSize(), 6);
  EXPECT_EQ(title[0].m_StrText, CString(L"阶段排行分析 -- 涨跌幅度 "));
  EXPECT_EQ(title[0].m_clr, RGB(250, 50, 50));
  EXPECT_EQ(title[2].m_StrText, CString(L"        "));  // a new view names no block: seven blanks and one
  // The range of a new view is its stand-in, a day after its end to its end.
  const CGmtTime s = f.view->GetPhaseSortParam().m_TimeStart, e = f.view->GetPhaseSortParam().m_TimeEnd;
  EXPECT_EQ(s.GetTime(), e.GetTime() + KPsDay);
  EXPECT_EQ(title[4].m_StrText,
            CString::Formatted(L"%04d-%02d-%02d(%s),%04d-%02d-%02d(%s) ", s.GetYear(), s.GetMonth(), s.GetDay(),
                               GetWeekDayString(s).GetString(), e.GetYear(), e.GetMonth(), e.GetDay(),
                               GetWeekDayString(e).GetString()));
  TakeParam(f, 2005);
  EXPECT_EQ(f.view->GetTitleStrings()[2].m_StrText, CString(L"中小企业 "));
  EXPECT_EQ(f.view->GetTitleStrings()[4].m_StrText.Left(11), CString(L"2026-02-18("));
  // Shares that were not found leave the turnover empty.
  f.view->SetSortType(0);
  EXPECT_EQ(f.Cell(0, 12), CString(L"换手率%"));
  EXPECT_EQ(f.Cell(1, 12), CString());
  EXPECT_EQ(f.Cell(1, 3), CString(L"1.00\r\n10.00%"));
  f.view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  iotest::DrainPosted();
  const QImage image = f.view->GetWidget()->grab().toImage();
  image.save(QString::fromStdString(reporttest::PngPath("phase_sort.png")));
  const CRect bar = f.view->GetTitleRect();
  EXPECT_EQ(image.pixelColor(bar.right - 3, bar.top + 2).rgb() & 0xFFFFFF, 0x2C0000u);
  // A two-line cell's row holds both lines of its font.
  {
    CClientDC dc(f.view.get());
    CFont* old = dc.SelectObject(f.view->GetIoViewFontObject(0));
    const int line = (int)dc.GetTextExtent(L"1.00").cy;
    dc.SelectObject(old);
    EXPECT_GE(f.view->GetGrid().GetRowHeight(1), 2 * line) << line;
  }
  bool red = false;
  for (int x = bar.left + 10; x < bar.left + 60 && !red; ++x)
    for (int y = bar.top; y < bar.bottom && !red; ++y) red = (image.pixelColor(x, y).rgb() & 0xFFFFFF) == 0xFA3232u;
  EXPECT_TRUE(red);
}

// A falling change keeps its minus on the first line as well as the second: right-aligned, "-0.50" starts
// further left than a rising row's "0.50" of the same size.
TEST(PhaseSort, AFallingChangeCellDrawsBothMinusSigns)
{
  CPhaseSortFixture f;
  f.Create();
  ShowRows(f, {{L"甲", 10, 10.5f, 10, 11}, {L"乙", 10, 9.5f, 9, 10}});
  f.view->SetSortType(0);
  EXPECT_EQ(f.Cell(1, 3), CString(L"0.50\r\n5.00%"));
  EXPECT_EQ(f.Cell(2, 3), CString(L"-0.50\r\n-5.00%"));
  f.view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  iotest::DrainPosted();
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  const QImage image = grid.GetWidget()->grab().toImage();
  image.save(QString::fromStdString(reporttest::PngPath("phase_sort_fall.png")));
  // The leftmost text pixel of each line of the change cell at a shown position, in the colour of its row.
  auto leftmost = [&](int pos, bool rise, bool upper) {
    CRect cell;
    EXPECT_TRUE(grid.GetCellRect(pos, 3, &cell));
    const int top = upper ? cell.top : cell.CenterPoint().y, bottom = upper ? cell.CenterPoint().y : cell.bottom;
    for (int x = cell.left; x < cell.right; ++x)
      for (int y = top; y < bottom; ++y) {
        const QColor c = image.pixelColor(x, y);
        if (rise ? c.red() > 150 && c.green() < 120 : c.green() > 150 && c.red() < 120) return x;
      }
    return -1;
  };
  int risePos = 0, fallPos = 0;
  for (int pos = 1; pos <= 2; ++pos) (f.view->GetMerchAtRow(pos) == f.merchs[0] ? risePos : fallPos) = pos;
  ASSERT_TRUE(risePos > 0 && fallPos > 0);
  const int riseTop = leftmost(risePos, true, true), fallTop = leftmost(fallPos, false, true);
  const int riseBottom = leftmost(risePos, true, false), fallBottom = leftmost(fallPos, false, false);
  ASSERT_GT(riseTop, 0);
  ASSERT_GT(fallTop, 0);
  // Both lines gain the same minus width.
  EXPECT_GT(riseTop - fallTop, 1);
  EXPECT_NEAR(riseTop - fallTop, riseBottom - fallBottom, 1);
}

// The five-day volume change: the newest five bars against the five ending at the range's first bar, as far as
// they exist; nothing when the latter hold no more than one unit.
TEST(PhaseSort, FiveDayVolumeChange)
{
  const int64_t day0 = KPsNow.GetTime() / KPsDay - 30;
  auto bars = [&](int count, std::function<float(int)> volume) {
    CKLineArray out;
    for (int d = 0; d < count; ++d) {
      CKLine bar;
      bar.m_TimeCurrent = CGmtTime((day0 + d) * KPsDay);
      bar.m_fPriceOpen = bar.m_fPriceClose = bar.m_fPriceHigh = bar.m_fPriceLow = 10.0f;
      bar.m_fVolume = volume(d);
      out.Add(bar);
    }
    return out;
  };
  auto stepUp = [](int d) { return d < 10 ? 100.0f : 300.0f; };
  const struct
  {
    const char* name;
    int count;
    std::function<float(int)> volume;
    int firstDay;  // the range's first day, from the first bar
    float expected;
  } cases[] = {
      {"five bars before the range", 20, stepUp, 10, (1500.0f - 700.0f) / 700.0f},
      {"range before the first bar", 20, stepUp, -3, (1500.0f - 100.0f) / 100.0f},
      {"two bars before the range", 20, stepUp, 2, (1500.0f - 300.0f) / 300.0f},
      {"falling volume", 20, [](int d) { return d < 15 ? 400.0f : 100.0f; }, 10, (500.0f - 2000.0f) / 2000.0f},
      {"start window of one unit", 20, [](int d) { return d < 11 ? 0.2f : 500.0f; }, 10, 0.0f},
      {"one bar only", 1, stepUp, 0, 0.0f},
  };
  for (const auto& c : cases) {
    const CKLineArray a = bars(c.count, c.volume);
    const T_PhaseSortCalcReslt r = ComputePhaseSortResult(a, CGmtTime((day0 + c.firstDay) * KPsDay), 0.0f, 0.0f);
    EXPECT_NEAR(r.m_fVolumeChange, c.expected, 1e-5f) << c.name;
  }
}

// The volume change cell in percent, a falling one with its minus.
TEST(PhaseSort, VolumeChangeCellKeepsItsSign)
{
  CPhaseSortFixture f;
  f.Create();
  ShowRows(f, {{L"甲", 10, 10.5f, 10, 11}, {L"乙", 10, 9.5f, 9, 10}});
  CArray<CMerch*> merchs;
  CArray<T_PhaseSortCalcReslt> results;
  CArray<T_PhaseSortCalcRequestData> inputs;
  for (int i = 0; i < 2; ++i) {
    merchs.Add(f.merchs[i]);
    T_PhaseSortCalcReslt r;
    r.m_fPreClose = r.m_fClose = 10.0f;
    r.m_fVolumeChange = i == 0 ? 1.25f : -0.5f;
    results.Add(r);
    T_PhaseSortCalcRequestData in;
    in.m_pMerch = f.merchs[i];
    inputs.Add(in);
  }
  f.view->SetShownResultsForTest(merchs, results, inputs);
  int column = -1;
  for (int col = 0; col < f.view->GetGrid().GetColumnCount(); ++col)
    if (f.Cell(0, col) == CString(L"5日量变%")) column = col;
  ASSERT_GE(column, 0);
  std::vector<std::wstring> shown;
  for (int pos = 1; pos <= 2; ++pos) shown.push_back(f.Cell(pos, column).GetString());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::wstring>{L"-50.00", L"125.00"}));
}

// The title band: dark red on the face's own background, else one step of 32 away from the view's background,
// turned back at 255.
TEST(PhaseSort, TitleBandFollowsTheBackground)
{
  const CFaceScheme* faces = CFaceScheme::Instance();
  const COLORREF system = faces ? faces->GetSysColor(ESCBackground) : RGB(0, 0, 0);
  struct T_Case
  {
    const char* what;
    COLORREF back;
    QRgb band;
  };
  const COLORREF light = system == RGB(255, 255, 255) ? RGB(250, 250, 250) : RGB(255, 255, 255);
  const QRgb lightBand = system == RGB(255, 255, 255) ? qRgb(229, 229, 229) : qRgb(224, 224, 224);
  const COLORREF dark = system == RGB(16, 16, 40) ? RGB(16, 16, 41) : RGB(16, 16, 40);
  const T_Case cases[] = {
      {"the face's background", system, qRgb(44, 0, 0)},
      {"a light background", light, lightBand},
      {"a dark background", dark, qRgb(GetRValue(dark) + 32, GetGValue(dark) + 32, GetBValue(dark) + 32)},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.what);
    CPhaseSortFixture f;
    f.Create();
    f.view->SetIoViewColor(ESCBackground, c.back);
    f.view->OnIoViewColorChanged();
    TakeParam(f, 2005);
    f.view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    iotest::DrainPosted();
    const QImage image = f.view->GetWidget()->grab().toImage();
    image.save(QString::fromStdString(reporttest::PngPath(std::string("phase_sort_title_") + (c.back == system ? "face" : "other") + ".png")));
    const CRect bar = f.view->GetTitleRect();
    EXPECT_EQ(image.pixelColor(bar.right - 3, bar.top + 2).rgb() & 0xFFFFFF, c.band & 0xFFFFFF);
  }
}

TEST(PhaseSort, BlockMenusCutLongNamesBreakColumnsAndADismissedMenuKeepsTheTab)
{
  CPhaseSortFixture f;
  f.Create();
  TakeParam(f, 2005);
  f.view->SelectBlockTab();
  EXPECT_EQ(f.view->GetTabs().GetCurtab(), 4);
  CMenu menu;
  std::map<UINT, int> blocks;
  ASSERT_TRUE(f.view->BuildBlockMenu(*CIoViewPhaseSort::GetTabEntry(1), menu, blocks));
  ASSERT_EQ(menu.GetMenuItemCount(), 1);
  CMenu* sub = menu.GetSubMenu(0);
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->GetMenuItemCount(), 45);
  CString name;
  sub->GetMenuString(7, name, MF_BYPOSITION);
  EXPECT_EQ(name, CString(L"新能源汽车产...")) << CString(L"新能源汽车产").GetLength();
  for (int pos = 0; pos < 45; ++pos)
    EXPECT_EQ((sub->GetMenuState(pos, MF_BYPOSITION) & MF_MENUBARBREAK) != 0, pos == 20 || pos == 40) << pos;
  menu.DestroyMenu();
  // The class-block menu checks the ranked block; dismissed, the tab stays and nothing runs.
  std::vector<std::wstring> seen;
  platform::SetPopupMenuHook([&](const CMenu& shown, int, int) {
    for (int pos = 0; pos < shown.GetMenuItemCount(); ++pos) {
      CString text;
      shown.GetMenuString(pos, text, MF_BYPOSITION);
      seen.push_back(text.GetString() + std::wstring((shown.GetMenuState(pos, MF_BYPOSITION) & MF_CHECKED) ? L"*" : L""));
    }
    return 0u;
  });
  EXPECT_TRUE(f.view->BeforeLeftClickTab(0, 0, 0));
  // After the class blocks, the server-synchronised user block when the user collection holds it (an earlier
  // test of this program may have made it).
  std::vector<std::wstring> expected{L"沪深Ａ股", L"中小企业*"};
  const CString server = CUserBlockManager::Instance() ? CUserBlockManager::Instance()->GetServerBlockNameText() : CString();
  CArray<CBlockLikeMarket*> mine;
  f.config->GetCollectionBlocks(mine);
  for (INT_PTR i = 0; !server.IsEmpty() && i < mine.GetSize(); i++)
    if (mine[i]->m_blockInfo.m_StrBlockName == server) {
      expected.push_back(L"");
      expected.push_back(server.GetString());
      break;
    }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(f.view->GetTabs().GetCurtab(), 4);
  EXPECT_EQ(f.view->GetPhaseSortParam().m_iBlockId, 2005);
  EXPECT_FALSE(f.view->BeforeLeftClickTab(0, 0, 3));  // a block tab is allowed at once
}

TEST(PhaseSort, ElementRoundTripsAndTheSavedRangeBecomesCurrent)
{
  const struct
  {
    const char* attributes;
    int sort, weight, block;
  } cases[] = {
      {"SortType=\"2\" PreWeight=\"5\" BlockId=\"2005\"", 2, 1, 2005},
      {"SortType=\"4\" PreWeight=\"0\" BlockId=\"2000\"", 0, 0, 2000},
  };
  for (const auto& c : cases) {
    CPhaseSortFixture f;
    f.Create();
    const std::string xml = "<IoView IoViewType=\"IoViewPhaseSort\" TimeStart=\"" +
                            std::to_string(KPsNow.GetTime() - 10 * KPsDay) + "\" TimeEnd=\"" +
                            std::to_string(KPsNow.GetTime()) + "\" " + c.attributes + " />";
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    ASSERT_TRUE(f.view->FromXml(doc.RootElement()));
    f.view->SendMessage(UM_PhaseSortInit, 0, 0);
    const T_PhaseSortParam& p = f.view->GetPhaseSortParam();
    EXPECT_EQ(p.m_iSortType, c.sort);
    EXPECT_EQ(p.m_iPreWeight, c.weight);
    EXPECT_EQ(p.m_iBlockId, c.block);
    EXPECT_EQ(p.m_TimeEnd.GetTime(), KPsNow.GetTime());
    EXPECT_TRUE(f.manager.requests.empty());  // nothing runs by itself
    const std::string out = platform::WideToUtf8(f.view->ToXml().GetString());
    EXPECT_NE(out.find("TimeStart=\"" + std::to_string(KPsNow.GetTime() - 10 * KPsDay) + "\""), std::string::npos);
    EXPECT_NE(out.find("SortType=\"" + std::to_string(c.sort) + "\" PreWeight=\"" + std::to_string(c.weight) +
                       "\" BlockId=\"" + std::to_string(c.block) + "\""),
              std::string::npos);
    EXPECT_NE(out.find("IoViewType=\"IoViewPhaseSort\""), std::string::npos);
  }
}

TEST(PhaseSort, ANewViewHasNoRangeAndTheTitleRepaintsWhenTheServerDateChanges)
{
  CPhaseSortFixture f;
  f.Create();
  EXPECT_EQ(f.view->GetPhaseSortParam().m_iBlockId, -2);
  MSG key;
  key.hwnd = f.view->GetSafeHwnd();
  key.message = WM_KEYDOWN;
  key.wParam = 0x77;
  f.view->PreTranslateMessage(&key);
  EXPECT_EQ(f.view->GetRunState(), 2);
  EXPECT_TRUE(f.manager.requests.empty());
  const int day = f.view->GetDayOfYear();
  f.hub.SetServerTimeForTest(CGmtTime(KPsNow.GetTime() + KPsDay));
  ASSERT_TRUE(platform::FireWindowTimer(f.view->GetSafeHwnd(), KTimerIdPhaseSortDate));
  EXPECT_EQ(f.view->GetDayOfYear(), day + 1);
}

// ---- runs ----

TEST(PhaseSortRun, PricesInBatchesThenRankedHighestFirst)
{
  CPhaseSortFixture f;
  f.Create();
  for (int i = 0; i < 45; ++i) {
    f.SeedBars(i, 0.01f * (float)((i * 7) % 45));
    f.SetShares(i, 1e6f);
  }
  std::vector<size_t> batches;
  f.WhileWaiting([&] {
    const auto sent = f.PriceBatches();
    if (sent.size() > batches.size()) {
      // A batch goes out only when the previous one is answered.
      EXPECT_EQ(sent.size(), batches.size() + 1);
      batches.push_back(sent.back().size());
      f.AnswerPrices();
    }
    return f.view->GetRunState() != 0;
  });
  ASSERT_TRUE(f.view->StartPhaseSort(f.Param(2000), TRUE, FALSE));
  EXPECT_EQ(batches, (std::vector<size_t>{20, 20, 5}));
  EXPECT_TRUE(f.boxes.empty());
  ASSERT_EQ(f.view->GetShownCalc().m_iState.load(), 1);
  const std::vector<std::wstring> shown = f.Shown();
  ASSERT_EQ(shown.size(), 45u);
  // i * 7 mod 45 is largest (44) for i = 32 (7 x 32 = 224 = 4 x 45 + 44).
  EXPECT_EQ(shown.front(), L"600032");
  float last = 1e9f;
  for (int pos = 1; pos <= 45; ++pos) {
    int stored = -1;
    f.view->GetGrid().GetOrderedRow(pos, &stored);
    const T_PhaseSortCalcReslt& r = f.view->GetShownCalc().m_aResults[stored - 1];
    const float change = (r.m_fClose - r.m_fPreClose) / r.m_fPreClose;
    EXPECT_LE(change, last + 1e-6f);
    last = change;
  }
  // The same parameters again: nothing without force, a new run with it.
  const size_t sent = f.manager.requests.size();
  EXPECT_TRUE(f.view->StartPhaseSort(f.Param(2000), FALSE, FALSE));
  EXPECT_EQ(f.manager.requests.size(), sent);
}

// A price of the newest day without a latest price (no trade yet) leaves the day's bar as stored; a traded one
// becomes its close.
TEST(PhaseSortRun, AnUntradedPriceLeavesTheNewestBar)
{
  CPhaseSortFixture f;
  f.Create();
  for (int i = 0; i < 3; ++i) {
    f.SeedBars(i, 0.1f);
    f.SetShares(i, 1e6f);
    auto price = std::make_unique<CRealtimePrice>();
    price->m_TimeCurrent.m_Time = CGmtTime((KPsNow.GetTime() / KPsDay - 1) * KPsDay + 3600);
    if (i == 1) {
      price->m_fPriceNew = price->m_fPriceOpen = price->m_fPriceHigh = price->m_fPriceLow = 20.0f;
      price->m_fVolumeTotal = 500.0f;
    }
    f.merchs[i]->m_pRealtimePrice = std::move(price);
  }
  f.WhileWaiting([&] {
    f.AnswerPrices();
    return f.view->GetRunState() != 0;
  });
  ASSERT_TRUE(f.view->StartPhaseSort(f.Param(2005), TRUE, FALSE));
  const T_PhaseSortCalcParam& shown = f.view->GetShownCalc();
  ASSERT_EQ(shown.m_aResults.GetSize(), 3);
  for (int i = 0; i < 3; ++i) {
    const T_PhaseSortCalcReslt& r = shown.m_aResults[i];
    const bool traded = shown.m_aMerchs[i] == f.merchs[1];
    // The seeded newest bar closes at 10 + 0.1 x 39.
    EXPECT_NEAR(r.m_fClose, traded ? 20.0f : 13.9f, 1e-4f) << i;
    EXPECT_GT(r.m_fLow, 0.0f) << i;
  }
}

// The offline store keeps day volumes in shares as the servers send them, while prices count lots of the
// market's volume scale: the ranking sums both in lots, so the volume column and the turnover show shares once.
TEST(PhaseSortRun, StoredDayVolumesAndThePriceCountInTheMarketsVolumeUnit)
{
  CPhaseSortFixture f;
  f.Create();
  ASSERT_NE(f.merchs[0]->m_pMarket, nullptr);
  f.merchs[0]->m_pMarket->m_iVolScale = 100;
  for (int i = 0; i < 3; ++i) {
    f.SeedBars(i, 0.1f);  // 1000 shares a day
    f.SetShares(i, 1e6f);
  }
  // Merchandise 1 traded 7 lots on the newest stored day.
  auto price = std::make_unique<CRealtimePrice>();
  price->m_TimeCurrent.m_Time = CGmtTime((KPsNow.GetTime() / KPsDay - 1) * KPsDay + 3600);
  price->m_fPriceNew = price->m_fPriceOpen = price->m_fPriceHigh = price->m_fPriceLow = 14.0f;
  price->m_fVolumeTotal = 7.0f;
  price->m_fAmount = 9800.0f;
  f.merchs[1]->m_pRealtimePrice = std::move(price);
  f.WhileWaiting([&] {
    f.AnswerPrices();
    return f.view->GetRunState() != 0;
  });
  ASSERT_TRUE(f.view->StartPhaseSort(f.Param(2005), TRUE, FALSE));
  const T_PhaseSortCalcParam& shown = f.view->GetShownCalc();
  ASSERT_EQ(shown.m_aResults.GetSize(), 3);
  int volume = -1, turnover = -1;
  for (int col = 0; col < f.view->GetGrid().GetColumnCount(); ++col) {
    if (f.Cell(0, col) == CString(L"成交量")) volume = col;
    if (f.Cell(0, col) == CString(L"换手率%")) turnover = col;
  }
  ASSERT_GE(volume, 0);
  ASSERT_GE(turnover, 0);
  // The range holds the 30 newest stored days.
  for (int pos = 1; pos <= 3; ++pos) {
    const bool traded = f.view->GetMerchAtRow(pos) == f.merchs[1];
    const float lots = traded ? 29 * 10.0f + 7.0f : 30 * 10.0f;
    int stored = -1;
    f.view->GetGrid().GetOrderedRow(pos, &stored);
    EXPECT_FLOAT_EQ(shown.m_aResults[stored - 1].m_fVolume, lots) << pos;
    EXPECT_EQ(f.Cell(pos, volume), CString(traded ? L"29.70K" : L"30.00K")) << pos;
    EXPECT_EQ(f.Cell(pos, turnover), CString(traded ? L"2.97" : L"3.00")) << pos;
  }
}

TEST(PhaseSortRun, FreshPricesStartTheCalculationAtOnceAndAnUnknownBlockRunsNothing)
{
  CPhaseSortFixture f;
  f.Create();
  for (int i = 0; i < 3; ++i) {
    f.SeedBars(i, 0.1f * (float)(i + 1));
    f.SetShares(i, 1e6f);
    CIoViewPhaseSort::SharedPriceTimes()[f.merchs[i]] = CGmtTime(KPsNow.GetTime() - 60);
  }
  // No price is asked for: the calculation starts as the wait dialog opens and ends it.
  ASSERT_TRUE(f.view->StartPhaseSort(f.Param(2005), TRUE, FALSE));
  EXPECT_TRUE(f.PriceBatches().empty());
  EXPECT_TRUE(f.boxes.empty());
  EXPECT_EQ(f.Shown(), (std::vector<std::wstring>{L"600002", L"600001", L"600000"}));

  // A block that does not exist changes nothing.
  const size_t before = f.manager.requests.size();
  EXPECT_FALSE(f.view->StartPhaseSort(f.Param(2010), TRUE, FALSE));
  EXPECT_EQ(f.manager.requests.size(), before);
  EXPECT_EQ(f.view->GetPhaseSortParam().m_iBlockId, 2005);
}

// The thread asks the view for the shares it lacks (1628, sent): a cancel while it waits, and a view that does not
// take the request within 1500 ms of the tick clock, both end the run with state 2 and their message.
TEST(PhaseSortRun, CancelsAndAnUnansweredInputsRequest)
{
  const struct
  {
    const char* name;
    bool cancelDuringPrices;
    bool cancelDuringCalc;
    int block;
    const wchar_t* message;
  } cases[] = {
      {"prices cancelled", true, false, 2005, nullptr},
      {"calculation cancelled", false, true, 2000, L"用户取消计算，部分数据没有计算！"},
      {"inputs not answered", false, false, 2000, L"用户取消计算，部分数据没有计算！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ManualClock clock(1000);
    clock.InstallAsTickSource();
    CPhaseSortFixture f;
    f.Create();
    for (int i = 0; i < 45; ++i) f.SeedBars(i, 0.1f * (float)(i + 1));
    f.SetShares(0, 1e6f);  // the others lack their shares: the thread asks the view
    const int count = c.block == 2000 ? 45 : 3;
    f.WhileWaiting([&] {
      if (c.cancelDuringPrices && !f.PriceBatches().empty()) {
        f.view->GetWaitDialog().Close(IDCANCEL);
        return true;
      }
      if (!c.cancelDuringPrices) f.AnswerPrices();
      if (f.view->GetRunState() != 1 || f.view->GetWorkCalc().m_iState.load() != 0) return false;
      // Held here the view takes no message: the thread's next request waits for it.
      while (platform::CountSentMessagesWaiting() == 0 && f.view->GetWorkCalc().m_iState.load() == 0)
        std::this_thread::yield();
      if (platform::CountSentMessagesWaiting() == 0) return false;
      if (c.cancelDuringCalc) {
        // The user cancels while the thread waits for its request: the view's stop answers it.
        f.view->GetWaitDialog().Close(IDCANCEL);
        return true;
      }
      // The view is busy past the request's time-out: the thread gives up on it.
      clock.Advance(1500);
      while (f.view->GetWorkCalc().m_iState.load() == 0) std::this_thread::yield();
      return true;
    });
    ASSERT_TRUE(f.view->StartPhaseSort(f.Param(c.block), TRUE, FALSE));
    const T_PhaseSortCalcParam& shown = f.view->GetShownCalc();
    ASSERT_EQ(shown.m_aResults.GetSize(), count);
    if (c.message) {
      ASSERT_EQ(f.boxes.size(), 1u);
      EXPECT_EQ(f.boxes[0], CString(c.message));
      EXPECT_EQ(shown.m_iState.load(), 2);
      // Merchandise 0 was done; the last kept its zeroed results.
      EXPECT_GT(shown.m_aResults[0].m_fClose, 0.0f);
      EXPECT_EQ(shown.m_aResults[count - 1].m_fClose, 0.0f);
    } else {
      // The calculation ran on the prices at hand.
      EXPECT_TRUE(f.boxes.empty());
      EXPECT_EQ(shown.m_iState.load(), 1);
      EXPECT_GT(shown.m_aResults[2].m_fClose, 0.0f);
    }
  }
}

TEST(PhaseSortRun, InputSourcesInOrder)
{
  CPhaseSortFixture f;
  f.Create();
  CMerch* m = f.merchs[0];
  T_PhaseSortCalcRequestData entry;
  entry.m_pMerch = m;
  // No source: 0. A finance file of 47 bytes is ignored, one of 48 gives the float at offset 4.
  CString path;
  ASSERT_TRUE(f.offline.GetPublishFilePath(CAbsOfflineDataManager::EPFTFinance, 1, m->m_StrCode, path));
  const std::string file = platform::WideToUtf8(path.GetString());
  auto writeFinance = [&](size_t size) {
    std::string bytes(size, '\0');
    const float shares = 4.5e6f;
    std::memcpy(&bytes[4], &shares, sizeof(shares));
    TempWorkDir::WriteFile(file, bytes);
  };
  writeFinance(47);
  f.view->FillRequestData(entry);
  EXPECT_EQ(entry.m_fCircShares, 0.0f);
  writeFinance(48);
  f.view->FillRequestData(entry);
  EXPECT_EQ(entry.m_fCircShares, 4.5e6f);
  EXPECT_EQ(f.view->GetSharesMap().count(m), 0u);  // the file's value is not kept
  // The price's turnover rate (percent): the total volume in the market's units x 100 / rate, kept for the view's
  // life. A market counting shares takes the volume as it is, one counting lots of 100 multiplies it.
  ASSERT_NE(m->m_pMarket, nullptr);
  m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
  m->m_pRealtimePrice->m_fVolumeTotal = 2000.0f;
  m->m_pRealtimePrice->m_fChangeRate = 2.0f;
  const int scale = m->m_pMarket->m_iVolScale;
  for (const int unit : {1, 100}) {
    m->m_pMarket->m_iVolScale = unit;
    f.view->FillRequestData(entry);
    EXPECT_FLOAT_EQ(entry.m_fCircShares, 2000.0f * (float)unit / 2.0f * 100.0f) << unit;
  }
  m->m_pMarket->m_iVolScale = scale;
  m->m_pRealtimePrice->m_fChangeRate = 0.0f;
  f.view->FillRequestData(entry);
  EXPECT_FLOAT_EQ(entry.m_fCircShares, 1e7f);  // the view's map, from the last rate
  f.SetShares(0, 3e6f);
  f.view->FillRequestData(entry);
  EXPECT_EQ(entry.m_fCircShares, 3e6f);  // the finance record first
}

// The market share's divisor is the amount of the merchandise's reference index over the range: a Shenzhen board
// has its own index, any other market the Shanghai index, and so has a Shenzhen board whose index is not in the
// model.
TEST(PhaseSortRun, TheIndexAmountIsTheReferenceIndexOfTheMarket)
{
  CPhaseSortFixture f;
  hubtest::BuildModel(f.hub.m_MerchManager, {{1000, {L"399001", L"399102"}}, {1004, {L"002001"}}, {1008, {L"300001"}}});
  hubtest::BuildModel(f.hub.m_MerchManager, {{2002, {L"00001"}}});
  CMerch* hk = nullptr;
  ASSERT_TRUE(f.hub.m_MerchManager.FindMerch(L"00001", 2002, hk) && hk && hk->m_pMarket && hk->m_pMarket->m_pBreed);
  hk->m_pMarket->m_pBreed->m_iBreedId = 2;
  // Day bars of the Shenzhen indexes: their amounts are 2 and 3 times the Shanghai index's.
  for (const auto& [code, amount] : {std::pair{L"399001", 2e6f}, std::pair{L"399102", 3e6f}}) {
    CMerch* index = nullptr;
    ASSERT_TRUE(f.hub.m_MerchManager.FindMerch(code, 1000, index) && index);
    auto node = std::make_unique<CMerchKLineNode>();
    node->m_eKLineTypeBase = EKTBDay;
    for (const CKLine& bar : f.index->m_aKLineNodes[0]->m_aKLines) {
      CKLine copy = bar;
      copy.m_fAmount = amount;
      node->m_aKLines.Add(copy);
    }
    index->m_aKLineNodes.push_back(std::move(node));
  }
  f.Create();
  for (int i = 0; i < 3; ++i) {
    f.SeedBars(i, 0.1f);
    f.SetShares(i, 1e6f);
    CIoViewPhaseSort::SharedPriceTimes()[f.merchs[i]] = CGmtTime(KPsNow.GetTime() - 60);
  }
  // A run sets the range the amounts are summed over.
  ASSERT_TRUE(f.view->StartPhaseSort(f.Param(2005), TRUE, FALSE));
  const auto amountOf = [&](const wchar_t* code, int market) {
    CMerch* m = nullptr;
    EXPECT_TRUE(f.hub.m_MerchManager.FindMerch(code, market, m) && m) << market;
    T_PhaseSortCalcRequestData entry;
    entry.m_pMerch = m;
    f.view->FillRequestData(entry);
    return entry.m_fIndexAmount;
  };
  const float shanghai = amountOf(L"00001", 2002);
  ASSERT_GT(shanghai, 0.0f);
  const struct
  {
    const wchar_t* code;
    int market;
    float times;
  } cases[] = {{L"300001", 1008, 3}, {L"002001", 1004, 1}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(amountOf(c.code, c.market), shanghai * c.times) << c.market;
}

}  // namespace

namespace {

// A page leaves the ranking a band a few rows high: the grid takes the whole width (its vertical bar has no
// place), and the wheel over it brings the rows below in.
TEST(PhaseSortRun, AShortViewScrollsItsRowsWithTheWheel)
{
  CPhaseSortFixture f;
  f.Create(CRect(0, 0, 900, 260));
  ASSERT_TRUE(f.RankBlock2000());
  f.view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  iotest::DrainPosted();
  CRect grid, bar;
  f.view->GetGrid().GetWindowRect(&grid);
  f.view->GetVertBar().GetWindowRect(&bar);
  f.view->ScreenToClient(&grid);
  EXPECT_EQ(grid.right, 900);
  EXPECT_TRUE(bar.IsRectEmpty());
  const int rows = f.view->GetGrid().GetRowHeight(1) > 0 ? grid.Height() / f.view->GetGrid().GetRowHeight(1) : 0;
  ASSERT_LT(rows, 45);
  const int top = f.view->GetGrid().GetTopleftNonFixedCell(TRUE).row;
  QWidget* widget = f.view->GetGrid().GetWidget();
  ASSERT_NE(widget, nullptr);
  const QPoint at(grid.Width() / 2, grid.Height() / 2);
  QWheelEvent wheel(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &wheel);
  iotest::DrainPosted();
  EXPECT_GT(f.view->GetGrid().GetTopleftNonFixedCell(TRUE).row, top);
  const QImage image = f.view->GetWidget()->grab().toImage();
  image.save(QString::fromStdString(reporttest::PngPath("phase_sort_short.png")));
}

// PageDown on the ranked list, from the top to its end, shows every rank whole on some page, whatever height
// the view has: a page whose pixels end inside a row starts the next page with that row.
TEST(PhaseSortRun, PageDownShowsEveryRankWhole)
{
  CPhaseSortFixture f;
  f.Create(CRect(0, 0, 900, 560));
  ASSERT_TRUE(f.RankBlock2000());
  iotest::DrainPosted();
  CGridCtrl& grid = f.view->GetGrid();
  ASSERT_EQ(grid.GetRowCount(), 46);
  ASSERT_GT(grid.GetRowHeight(1), grid.GetRowHeight(0));  // two-line rows under a one-line header
  for (int height = 420; height <= 600; height += 9) {
    SCOPED_TRACE(height);
    f.view->MoveWindow(0, 0, 900, height);
    iotest::DrainPosted();
    grid.SetFocus();
    QTest::keyClick(grid.GetWidget(), Qt::Key_Home, Qt::ControlModifier);
    iotest::DrainPosted();
    ASSERT_EQ(grid.GetTopleftNonFixedCell(TRUE).row, 1);
    std::vector<bool> seen(46, false);
    for (int pages = 0, last = -1; grid.GetScrollPos32(SB_VERT) != last && pages < 50; ++pages) {
      last = grid.GetScrollPos32(SB_VERT);
      const CCellRange whole = grid.GetVisibleNonFixedCellRange(nullptr, TRUE, FALSE);
      for (int r = whole.GetMinRow(); r <= whole.GetMaxRow(); ++r) seen[(size_t)r] = true;
      QTest::keyClick(grid.GetWidget(), Qt::Key_PageDown);
      iotest::DrainPosted();
    }
    for (int r = 1; r < 46; ++r) EXPECT_TRUE(seen[(size_t)r]) << "rank " << r << " never shown whole";
  }
}

}  // namespace
