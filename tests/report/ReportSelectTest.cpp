// The screening result report against a hub over a recording market-data manager and the frame's screening
// stock-select manager: the request flags of the type bits, mode 0's answers and pushes, mode 1's three ranked lists, the
// 2-minute refresh, the manager's notices (also after the report is gone), the page element and the clean-up.

#include "ioview/report/IoViewReportSelect.h"
#include "ioview/boards/IoView52Weeks.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QWidget>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "features/screening/StockSelectManager.h"
#include "controls/toolbar/TBWndSpecial.h"
#include "ioview/CfmManager.h"
#include "ioview/MPIChildFrame.h"
#include "platform/gui/EnumChildWindows.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/ClientDC.h"
#include "tests/common/GridTextFit.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ioview/FrameTestSupport.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "model/Market.h"
#include "model/Merch.h"
#include "model/MmiCommPlugIn.h"
#include "model/RealtimePrice.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CmdUI.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

constexpr int kSelectStocks = 30;

// A frame with a stock-select manager of its own, as the feature bar drives it.
class CSelectFrame : public iotest::CFakeFrame
{
public:
  CSelectFrame() { keeper.ApplyDefaultsOnce(); }
  CStockSelectManager* GetStockSelectManager() override { return &keeper; }
  CStockSelectManager keeper;
};

struct CSelectFixture
{
  CSelectFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    scheme.AddScheme(L"默认栏目", reporttest::MakeScheme(4, L"默认栏目", {1, 2, 6, 14, 11, 0}, 70));
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> codes;
    for (int i = 0; i < kSelectStocks; ++i) codes.push_back(CString::Formatted(L"%06d", 600000 + i));
    hubtest::BuildModel(hub.m_MerchManager, {{1, codes}, {2002, {L"00005"}}});
    for (const auto& breed : hub.m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets) market->m_iMarketKind = market->m_iMarketId == 1 ? 1 : 3;
    for (int i = 0; i < kSelectStocks; ++i) {
      CMerch* m = Merch(1, codes[i]);
      m->m_StrName = CString::Formatted(L"选股%02d", i);
      stocks.push_back(m);
    }
    hongKong = Merch(2002, L"00005");
    view = std::make_unique<CIoViewReportSelect>();
    view->SetViewData(&hub);
  }
  ~CSelectFixture()
  {
    if (view && view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  CMerch* Merch(int market, const CString& code) { return reporttest::FindMerch(hub, market, code); }
  void Create()
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, CRect(0, 0, 520, 300)));
    reporttest::SetDarkTestFace(*view);
    iotest::DrainPosted();
  }
  // Rising (latest above the previous close) or not.
  static void Price(CMerch* m, bool rising)
  {
    if (!m->m_pRealtimePrice) m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    m->m_pRealtimePrice->m_fPricePrevClose = 10.0f;
    m->m_pRealtimePrice->m_fPriceNew = rising ? 10.5f : 9.5f;
  }
  // The plug-in requests of one sub-type sent so far.
  template <class Req>
  std::vector<const Req*> PlugIns(int subType) const
  {
    std::vector<const Req*> out;
    for (const auto& r : manager.requests)
      if (r.type == ECTReqPlugIn)
        if (auto* p = dynamic_cast<const Req*>(r.req.get()); p && p->m_ePlugInType == subType) out.push_back(p);
    return out;
  }
  std::vector<int> ChooseFlagsSent() const
  {
    std::vector<int> out;
    for (const auto* r : PlugIns<CMmiReqChooseStock>(EPTReqChooseStock)) out.push_back(r->m_iChooseType);
    return out;
  }
  void ChooseAnswer(int flags, const std::vector<CMerchKey>& keys, bool push = false)
  {
    CMmiRespChooseStock answer;
    if (push) answer.m_ePlugInType = EPTPushChooseStock;
    answer.m_iChooseType = (uint16_t)flags;
    for (const CMerchKey& key : keys) answer.m_aMerchs.Add(key);
    view->OnVDataPluginPushUpdate(&answer);
  }
  void SortAnswer(int kind, const std::vector<int>& indices, int market = -1, int desc = 1, int start = 0)
  {
    CMmiRespMerchSort answer;
    answer.m_iMarketId = market;
    answer.m_eSortType = kind;
    answer.m_bDescSort = desc;
    answer.m_iStart = start;
    for (int i : indices) answer.m_aMerchs.Add(CMerchKey(1, stocks[i]->m_StrCode));
    view->OnVDataPluginPushUpdate(&answer);
  }
  CMerchKey Key(int i) const { return CMerchKey(1, stocks[i]->m_StrCode); }
  std::vector<CMerch*> Rows() const
  {
    std::vector<CMerch*> out;
    for (int i = 0; i < view->GetRowMerchs().GetSize(); ++i) out.push_back(view->GetRowMerchs()[i]);
    return out;
  }

  CSelectFrame frame;
  CFaceScheme face;
  CReportScheme scheme;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CWnd host;
  std::unique_ptr<CIoViewReportSelect> view;
  std::vector<CMerch*> stocks;
  CMerch* hongKong = nullptr;
};

std::vector<int> Range(int from, int to)
{
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

TEST(ReportSelect, TheFlagsOfTheTypeBitsAreOredIntoOneRequestAndItsPushRegistration)
{
  struct Case
  {
    int bits;
    int flags;
  };
  const Case cases[] = {{0, 0},        {1, 8},        {1 | 2 | 4, 56},     {8, 128},   {16 | 32, 768},
                        {64 | 128, 3072}, {256, 64},   {256 | 512 | 4096, 64}, {1 | 2048, 72},
                        {0x1FFF, 8 | 16 | 32 | 128 | 256 | 512 | 1024 | 2048 | 64}};
  for (const Case& c : cases) EXPECT_EQ(CIoViewReportSelect::GetChooseFlags(c.bits), c.flags) << c.bits;
  EXPECT_EQ(CIoViewReportSelect::GetSortKinds(7), (std::vector<int>{125, 126, 127}));
  EXPECT_EQ(CIoViewReportSelect::GetSortKinds(4), (std::vector<int>{127}));

  CSelectFixture f;
  f.frame.keeper.SetSelectType(1 | 2 | 256, FALSE, FALSE);
  f.Create();
  // Creation shows the screening tab and asks at once, the answer request first and then the push.
  EXPECT_TRUE(f.view->IsSelectTabCurrent());
  EXPECT_EQ(f.view->GetBlockDesc().m_StrBlockName, CString(L"条件选股"));
  EXPECT_EQ(f.view->GetBlockDesc().m_iId, -2);
  EXPECT_EQ(f.ChooseFlagsSent(), (std::vector<int>{8 | 16 | 64}));
  const auto pushes = f.PlugIns<CMmiReqPushPlugInChooseStock>(EPTReqPushPlugInChooseStock);
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0]->m_iChooseType, 8 | 16 | 64);
  int chooseAt = -1, pushAt = -1;
  for (size_t i = 0; i < f.manager.requests.size(); ++i)
    if (auto* p = dynamic_cast<const CMmiCommBasePlugIn*>(f.manager.requests[i].req.get())) {
      if (p->m_ePlugInType == EPTReqChooseStock && chooseAt < 0) chooseAt = (int)i;
      if (p->m_ePlugInType == EPTReqPushPlugInChooseStock && pushAt < 0) pushAt = (int)i;
    }
  EXPECT_LT(chooseAt, pushAt);
}

TEST(ReportSelect, AnEarlierPushRegistrationIsCancelledOnceTheScreeningChanges)
{
  CSelectFixture f;
  f.frame.keeper.SetSelectType(1, FALSE, FALSE);
  f.frame.keeper.SetCurrentKind(0, FALSE, FALSE);
  f.Create();
  // The push registrations (+flags) and their cancels (-flags) each step sends, in order.
  size_t seen = 0;
  auto pushTraffic = [&] {
    std::vector<int> out;
    for (size_t i = seen; i < f.manager.requests.size(); ++i)
      if (auto* p = dynamic_cast<const CMmiCommBasePlugIn*>(f.manager.requests[i].req.get())) {
        if (auto* reg = dynamic_cast<const CMmiReqPushPlugInChooseStock*>(p)) out.push_back(reg->m_iChooseType);
        if (auto* cancel = dynamic_cast<const CMmiReqRemovePushPlugInChooseStock*>(p))
          out.push_back(-cancel->m_iChooseType);
      }
    seen = f.manager.requests.size();
    return out;
  };
  EXPECT_EQ(pushTraffic(), (std::vector<int>{8}));
  struct Step
  {
    const char* what;
    std::function<void()> run;
    std::vector<int> traffic;
    int registered;
  };
  const Step steps[] = {
      {"the 2-minute refresh", [&] { f.view->OnTimer(KTimerIdSelectRefresh); }, {8}, 8},
      {"other types", [&] { f.frame.keeper.SetSelectType(2 | 4, FALSE, FALSE); }, {-8, 48}, 48},
      {"ranked mode", [&] { f.frame.keeper.SetCurrentKind(1, FALSE, FALSE); }, {-48}, -1},
      {"a refresh in ranked mode", [&] { f.view->OnTimer(KTimerIdSelectRefresh); }, {}, -1},
      {"condition mode again", [&] { f.frame.keeper.SetCurrentKind(0, FALSE, FALSE); }, {48}, 48},
      {"the report goes", [&] { f.view->DestroyWindow(); }, {-48}, -1},
  };
  for (const Step& step : steps) {
    step.run();
    EXPECT_EQ(pushTraffic(), step.traffic) << step.what;
    EXPECT_EQ(f.view->GetRegisteredPushFlags(), step.registered) << step.what;
  }

  // Two reports of one hub showing the same flags: the server's one registration stays until the last goes.
  CSelectFixture g;
  g.Create();
  CIoViewReportSelect second;
  second.SetViewData(&g.hub);
  CWnd secondHost;
  ASSERT_TRUE(iotest::CreateIn(secondHost, second, CRect(0, 0, 300, 200)));
  auto cancels = [&] { return g.PlugIns<CMmiReqRemovePushPlugInChooseStock>(EPTReqRemovePushPlugInChooseStock).size(); };
  second.DestroyWindow();
  EXPECT_EQ(cancels(), 0u) << "the first report still shows them";
  g.view->DestroyWindow();
  EXPECT_EQ(cancels(), 1u);
  secondHost.DestroyWindow();
}

TEST(ReportSelect, ModeZeroShowsTheAnswerAndDropsAnswersOfOtherValuesAndEarlierCycles)
{
  CSelectFixture f;
  f.frame.keeper.SetSelectType(1, FALSE, FALSE);
  f.Create();
  ASSERT_EQ(f.view->GetRequestedFlags(), (std::vector<int>{8}));
  // Keys the model does not know are skipped; the order is the answer's.
  f.ChooseAnswer(8, {f.Key(5), CMerchKey(1, L"999999"), f.Key(2), f.Key(9)});
  EXPECT_EQ(f.Rows(), (std::vector<CMerch*>{f.stocks[5], f.stocks[2], f.stocks[9]}));
  // The rows are attended and asked for (the visible-row request timer).
  f.view->SendMessage(WM_TIMER, KTimerIdReportRequest, 0);
  EXPECT_FALSE(f.manager.OfType(ECTReqRealtimePrice).empty());

  struct Case
  {
    const char* what;
    int bits;            // the keeper's type bits before the answer (-1: unchanged)
    int flags;           // the answer's value
    bool push;
    std::vector<int> answer;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"another value", -1, 16, false, {1}, {5, 2, 9}},
      {"a push of the value asked", -1, 8, true, {3, 4}, {3, 4}},
      {"a new cycle drops the late answer of the last one", 2, 8, false, {7}, {3, 4}},
      {"the new cycle's answer", -1, 16, false, {6, 1}, {6, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.bits >= 0) f.frame.keeper.SetSelectType(c.bits, FALSE, FALSE);
    std::vector<CMerchKey> keys;
    for (int i : c.answer) keys.push_back(f.Key(i));
    f.ChooseAnswer(c.flags, keys, c.push);
    std::vector<CMerch*> rows;
    for (int i : c.rows) rows.push_back(f.stocks[i]);
    EXPECT_EQ(f.Rows(), rows);
  }
  EXPECT_EQ(f.ChooseFlagsSent(), (std::vector<int>{8, 16}));

  // No type at all: the rows are emptied and the server is still asked, with flags 0.
  f.frame.keeper.SetSelectType(0, FALSE, FALSE);
  EXPECT_TRUE(f.Rows().empty());
  EXPECT_EQ(f.ChooseFlagsSent().back(), 0);

  // Another tab: answers are ignored and the two-minute timer asks nothing.
  T_BlockDesc market;
  market.m_eType = EBTMarket;
  market.m_iId = 1;
  ASSERT_TRUE(f.view->SetBlock(market));
  const size_t sent = f.ChooseFlagsSent().size();
  f.view->SendMessage(WM_TIMER, KTimerIdSelectRefresh, 0);
  EXPECT_EQ(f.ChooseFlagsSent().size(), sent);
  f.ChooseAnswer(0, {f.Key(1)});
  EXPECT_EQ(f.view->GetRowMerchs().GetSize(), kSelectStocks);
  // Back on the screening tab the timer asks again.
  f.view->ShowSelectTab();
  ASSERT_TRUE(f.view->IsSelectTabCurrent());
  const size_t shown = f.ChooseFlagsSent().size();
  EXPECT_EQ(shown, sent + 1) << "the tab asks when it becomes current";
  f.view->SendMessage(WM_TIMER, KTimerIdSelectRefresh, 0);
  EXPECT_EQ(f.ChooseFlagsSent().size(), shown + 1);
}

// The server pushes the result of a registered screening at every push round: every push of the result shown
// makes the rows again from its list, in its order, whether or not the list changed.
TEST(ReportSelect, EveryPushOfTheResultShownRebuildsTheRowsFromItsList)
{
  CSelectFixture f;
  f.frame.keeper.SetSelectType(1, FALSE, FALSE);
  f.Create();
  for (int i : {5, 2, 9}) CSelectFixture::Price(f.stocks[i], true);
  f.ChooseAnswer(8, {f.Key(5), f.Key(2), f.Key(9)});
  ASSERT_EQ(f.Rows(), (std::vector<CMerch*>{f.stocks[5], f.stocks[2], f.stocks[9]}));
  f.view->GetWidget()->grab();  // paints the visible cells into the cache
  CMerch* top = f.stocks[5];
  ASSERT_NE(f.view->GetCellCache().Find(top, 6), nullptr);
  top->m_pRealtimePrice->m_fPriceNew += 2.0f;
  CRealtimePrice detail = *top->m_pRealtimePrice;
  detail.m_aiExtra[0] = 1 << 1;
  f.view->OnVDataRealtimePriceDetailUpdate(top, &detail);
  ASSERT_TRUE(f.view->IsCellFlashing(top, 6));

  struct Case
  {
    const char* what;
    std::vector<int> push;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"the same list", {5, 2, 9}, {5, 2, 9}},
      {"another order", {2, 5, 9}, {2, 5, 9}},
      {"another member", {2, 5, 7}, {2, 5, 7}},
      {"the first list again", {5, 2, 9}, {5, 2, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CMerchKey> keys;
    for (int i : c.push) keys.push_back(f.Key(i));
    f.ChooseAnswer(8, keys, true);
    std::vector<CMerch*> rows;
    for (int i : c.rows) rows.push_back(f.stocks[i]);
    EXPECT_EQ(f.Rows(), rows);
    EXPECT_FALSE(f.view->IsCellFlashing(top, 6));  // the rebuilt rows start without the earlier flash
  }
}

TEST(ReportSelect, ModeOneShowsTheRisingMerchandiseOfAllThreeListsAtMostFourEach)
{
  CSelectFixture f;
  f.frame.keeper.SetSelectType2(1 | 2 | 4, FALSE, FALSE);
  f.frame.keeper.SetCurrentKind(1, FALSE, FALSE);
  f.Create();
  const auto sorts = f.PlugIns<CMmiReqMerchSort>(EPTReqMerchSort);
  ASSERT_EQ(sorts.size(), 3u);
  for (size_t i = 0; i < sorts.size(); ++i) {
    EXPECT_EQ(sorts[i]->m_eSortType, 125 + (int)i);
    EXPECT_EQ(sorts[i]->m_iMarketId, -1);
    EXPECT_EQ(sorts[i]->m_bDescSort, 1);
    EXPECT_EQ(sorts[i]->m_iStart, 0);
    EXPECT_EQ(sorts[i]->m_iCount, 15);
  }
  EXPECT_TRUE(f.ChooseFlagsSent().empty());
  // Stocks 0 and 4 fall, the others rise.
  for (int i = 0; i < kSelectStocks; ++i) CSelectFixture::Price(f.stocks[i], i != 0 && i != 4);

  // Answers that are not the ones asked for are dropped: another block, direction, start, length or kind.
  struct Mismatch
  {
    const char* what;
    int kind, market, desc, start;
    std::vector<int> list;
  };
  const Mismatch mismatches[] = {
      {"another block", 125, 1, 1, 0, Range(0, 14)},
      {"ascending", 125, 1, 0, 0, Range(0, 14)},
      {"a later page", 125, -1, 1, 15, Range(0, 14)},
      {"fourteen entries", 125, -1, 1, 0, Range(0, 13)},
      {"a kind not asked for", 128, -1, 1, 0, Range(0, 14)},
  };
  for (const Mismatch& m : mismatches) {
    f.SortAnswer(m.kind, m.list, m.market, m.desc, m.start);
    EXPECT_TRUE(f.view->GetSortResults().empty()) << m.what;
  }

  std::vector<int> large = Range(0, 9);
  for (int i = 20; i <= 24; ++i) large.push_back(i);
  const size_t pricesBefore = f.manager.OfType(ECTReqRealtimePrice).size();
  f.SortAnswer(125, Range(0, 14));
  f.SortAnswer(126, large);
  f.SortAnswer(127, Range(2, 16));
  ASSERT_EQ(f.view->GetSortResults().size(), 3u);
  // Each list's prices are asked for in one request (the hub leaves out those it already has pushed).
  const auto prices = f.manager.OfType(ECTReqRealtimePrice);
  ASSERT_EQ(prices.size(), pricesBefore + 3);
  EXPECT_EQ(prices[pricesBefore].keys.size(), 15u);

  // A price of another market's merchandise leaves the lists alone.
  f.view->OnVDataRealtimePriceUpdate(f.hongKong);
  EXPECT_EQ(f.view->GetSortResults().at(1125).size(), 15u);

  // A price of one of them: each list keeps its first four rising merchandise (125: 1 2 3 5, 126: 1 2 3 5,
  // 127: 2 3 5 6), and the rows are the ones in all three, in the order of kind 125's list.
  f.view->OnVDataRealtimePriceUpdate(f.stocks[3]);
  for (const auto& entry : f.view->GetSortResults()) EXPECT_LE(entry.second.size(), 4u) << entry.first;
  EXPECT_EQ(f.Rows(), (std::vector<CMerch*>{f.stocks[2], f.stocks[3], f.stocks[5]}));
  // Stock 6 rises in all three raw lists but is the fifth rising one of kinds 125 and 126.
  // A row that stops rising goes at the next recalculation.
  CSelectFixture::Price(f.stocks[3], false);
  f.view->OnVDataRealtimePriceUpdate(f.stocks[3]);
  EXPECT_EQ(f.Rows(), (std::vector<CMerch*>{f.stocks[2], f.stocks[5]}));

  // The ranked lists stay attended beside the visible rows.
  f.view->SendMessage(WM_TIMER, KTimerIdReportRequest, 0);
  bool attended = false;
  for (int i = 0; i < f.view->GetSmartAttendMerchs().GetSize(); ++i)
    attended = attended || f.view->GetSmartAttendMerchs()[i].m_pMerch == f.stocks[6];
  EXPECT_TRUE(attended);

  // No sort flag left: the rows are emptied, nothing is asked.
  const size_t asked = f.PlugIns<CMmiReqMerchSort>(EPTReqMerchSort).size();
  f.frame.keeper.SetSelectType2(0, FALSE, FALSE);
  EXPECT_TRUE(f.Rows().empty());
  EXPECT_EQ(f.PlugIns<CMmiReqMerchSort>(EPTReqMerchSort).size(), asked);
}

TEST(ReportSelect, ModeOneWithoutListsDropsARowThatStopsRising)
{
  CSelectFixture f;
  f.frame.keeper.SetSelectType2(1, FALSE, FALSE);
  f.frame.keeper.SetCurrentKind(1, FALSE, FALSE);
  f.Create();
  CArray<CMerch*, CMerch*> rows;
  rows.Add(f.stocks[1]);
  rows.Add(f.stocks[2]);
  f.view->SetSelectRows(rows);
  CSelectFixture::Price(f.stocks[1], false);
  f.view->OnVDataRealtimePriceUpdate(f.stocks[1]);
  EXPECT_EQ(f.Rows(), (std::vector<CMerch*>{f.stocks[2]}));
}

TEST(ReportSelect, IndexColumnsBringIndexRequestsAndTheirPushes)
{
  CSelectFixture f;
  f.Create();
  f.view->SetHeadInfo(reporttest::MakeScheme(4, L"默认栏目", {1, 2, 74, 75}, 70));
  CArray<CMerch*, CMerch*> list;
  for (int i = 0; i < 3; ++i) list.Add(f.stocks[i]);
  f.view->AttendAndRequest(list, TRUE, TRUE, TRUE);
  const auto index = f.PlugIns<CMmiReqMerchIndex>(EPTReqMerchIndex);
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0]->m_StrCode, f.stocks[0]->m_StrCode);
  EXPECT_EQ(index[0]->m_aMerchMore.GetSize(), 2);
  const auto pushes = f.PlugIns<CMmiReqPushPlugInMerchData>(EPTReqPushPlugInMerchData);
  ASSERT_EQ(pushes.size(), 1u);
  ASSERT_EQ(pushes[0]->m_aPushMerchs.GetSize(), 2);
  EXPECT_EQ(pushes[0]->m_aPushMerchs[1].m_sPushKind, 1);
  EXPECT_EQ(f.manager.OfType(ECTReqPublicFile).size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.view->IsAttendData(f.stocks[i], 1)) << "with the finance file";
}

TEST(ReportSelect, KeeperChangesReachTheReportUntilItIsGone)
{
  CSelectFixture f;
  f.Create();
  EXPECT_EQ(f.frame.keeper.GetListenerCount(), 1);
  // The active report shows the screening tab again at a change.
  T_BlockDesc market;
  market.m_eType = EBTMarket;
  market.m_iId = 1;
  ASSERT_TRUE(f.view->SetBlock(market));
  f.frame.active = f.view.get();
  f.frame.keeper.SetSelectType(4, FALSE, FALSE);
  EXPECT_TRUE(f.view->IsSelectTabCurrent());
  EXPECT_EQ(f.ChooseFlagsSent().back(), 32);
  f.frame.active = nullptr;

  // The wizard owner the report was is forgotten with its window; the keeper no longer knows it.
  f.frame.SetKeyboardWizardOwner(f.view.get(), KKeyboardWizardModeView);
  f.view->DestroyWindow();
  EXPECT_EQ(f.frame.wizardOwner, nullptr);
  f.view.reset();
  EXPECT_EQ(f.frame.keeper.GetListenerCount(), 0);
  const size_t sent = f.manager.requests.size();
  f.frame.keeper.SetSelectType(2, FALSE, FALSE);
  f.frame.keeper.SetCurrentKind(1, FALSE, FALSE);
  EXPECT_EQ(f.manager.requests.size(), sent);

}

TEST(ReportSelect, ThePageElementBringsBackAScreeningReport)
{
  CSelectFixture f;
  f.Create();
  const CString xml = f.view->ToXml();
  EXPECT_NE(xml.Find(L"IoViewType=\"IoViewReportSelect\""), -1) << xml.GetString();
  // A container re-creates the view by that name as a screening report.
  const T_UnregisteredIoView* row = CIoViewManager::GetUnregisteredIoViewByXmlName(L"IoViewReportSelect");
  ASSERT_NE(row, nullptr);
  std::unique_ptr<CObject> made(CRuntimeClass::FromName(row->m_pszClassName)->CreateObject());
  EXPECT_NE(dynamic_cast<CIoViewReportSelect*>(made.get()), nullptr);
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_NE(doc.RootElement(), nullptr);
  // What is screened is the manager's: the element holds nothing of the screening report's own.
  EXPECT_EQ(xml.Find(L"<HeadInfo"), xml.Find(L">\n") + 2) << xml.GetString();
  CSelectFixture g;
  EXPECT_TRUE(g.view->FromXml(doc.RootElement()));
  // A plain quote report does not take the element.
  CIoViewReport plain;
  EXPECT_FALSE(plain.FromXml(doc.RootElement()));
}

// A rebuild of the screening rows (another column scheme picked in the menu) asks for the screening again,
// once, and the rows shown stay until the answer comes.
TEST(ReportSelect, EveryRebuildAsksForTheScreeningAgain)
{
  CSelectFixture f;
  f.frame.keeper.SetSelectType(1, FALSE, FALSE);
  f.frame.keeper.SetCurrentKind(0, FALSE, FALSE);
  f.Create();
  f.ChooseAnswer(8, {f.Key(0), f.Key(1)});
  ASSERT_EQ(f.Rows(), (std::vector<CMerch*>{f.stocks[0], f.stocks[1]}));
  f.manager.requests.clear();
  f.view->SendMessage(WM_COMMAND, KReportCmdSchemeFirst, 0);
  iotest::DrainPosted();
  EXPECT_EQ(f.ChooseFlagsSent(), (std::vector<int>{8}));
  EXPECT_EQ(f.PlugIns<CMmiReqPushPlugInChooseStock>(EPTReqPushPlugInChooseStock).size(), 1u);
  EXPECT_EQ(f.Rows(), (std::vector<CMerch*>{f.stocks[0], f.stocks[1]}));
  // The answer of the new round is taken.
  f.ChooseAnswer(8, {f.Key(2)});
  EXPECT_EQ(f.Rows(), (std::vector<CMerch*>{f.stocks[2]}));
}

TEST(ReportSelect, PictureOfTheScreeningRows)
{
  CSelectFixture f;
  f.frame.keeper.SetSelectType(1, FALSE, FALSE);
  f.Create();
  for (int i = 0; i < 6; ++i) CSelectFixture::Price(f.stocks[i], i % 2 == 0);
  f.ChooseAnswer(8, {f.Key(0), f.Key(1), f.Key(2), f.Key(3), f.Key(4), f.Key(5)});
  iotest::DrainPosted();
  const QImage image = f.view->GetWidget()->grab().toImage();
  image.save(QString::fromStdString(reporttest::PngPath("report-select.png")));
  EXPECT_EQ(CString(f.view->GetGrid().GetItemText(1, 1)).Trim(), CString(L"选股00"));
}

TEST(ReportSelect, TheRowsOfAScreeningFitTheColumnsToTheirFiguresAndTimes)
{
  // Seventy pixels cut "12/30 10:04" while the grid has room to spare: the time column widens. A long name keeps
  // the scheme's seventy pixels.
  CSelectFixture f;
  f.scheme.ReplaceScheme(L"默认栏目", reporttest::MakeScheme(4, L"默认栏目", {1, 2, 6, 33, 0}, 70));
  f.frame.keeper.SetSelectType(1, FALSE, FALSE);
  f.Create();
  for (int i = 0; i < 3; ++i) {
    f.stocks[i]->m_StrName = CString::Formatted(L"长城钢铁集团控股%02d", i);
    CSelectFixture::Price(f.stocks[i], true);
    f.stocks[i]->m_pRealtimePrice->m_TimeCurrent.m_Time = CGmtTime(2026, 12, 30, 10, 4, 0);
  }
  f.ChooseAnswer(8, {f.Key(0), f.Key(1), f.Key(2)});
  iotest::DrainPosted();
  const int name = 1;  // the columns are code, name, latest, time, row number
  ExpectRowTextsFit(f.view->GetGrid(), 1, [&](int col) { return col != name; });
  EXPECT_EQ(f.view->GetGrid().GetColumnWidth(name), 70);
  f.view->GetWidget()->grab().toImage().save(QString::fromStdString(reporttest::PngPath("report-select-fitted.png")));
}

}  // namespace

// ---- the feature bar's screening buttons in the program's frame ----

namespace {

class ScreeningPageTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub());
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
    frame = frametest::StartFrame(hub.get(), 1200, 760);
    ASSERT_NE(frame, nullptr);
    frametest::CopyShippedPages({"条件选股"});
    // The frame's manager is the process's: each test starts from the defaults.
    CStockSelectManager& select = CStockSelectManager::Instance();
    select.SetSelectType(1u, FALSE);
    select.SetSortType(1, FALSE);
    select.SetSelectMode(0, FALSE);
    CCfmManager::Instance().SetAppName(L"qlnx");
    CCfmManager::Instance().Initialize(L"li");
  }
  void TearDown() override
  {
    platform::SetPopupMenuHook(nullptr);
    frametest::StopFrame(frame);
    CCfmManager::Instance().Reset();
  }
  template <class T>
  T* FindChild(CWnd* parent)
  {
    T* found = nullptr;
    platform::ForEachChildWindow(parent->GetSafeHwnd(), [&](HWND hwnd) {
      if (auto* wnd = dynamic_cast<T*>(CWnd::FromHandle(hwnd))) found = wnd;
      return found == nullptr;
    });
    return found;
  }

  TempWorkDir folder;
  std::vector<CString> boxes;
};

TEST_F(ScreeningPageTest, FeatureButtonOpensTheScreeningPageFollowingTheChosenTypes)
{
  CTBWndSpecial* bar = FindChild<CTBWndSpecial>(frame.get());
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->FindButtonById(264), nullptr);
  // The menu under 条件选股: the second type is chosen.
  platform::SetPopupMenuHook([](const CMenu&, int, int) -> UINT { return 2; });
  const CPoint centre = bar->FindButtonById(264)->GetRect().CenterPoint();
  QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
  iotest::DrainPosted();
  EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : platform::WideToUtf8(boxes[0].GetString()));
  CMPIChildFrame* page = frame->GetActivePage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetCfmName(), CString(L"条件选股"));
  auto* report = FindChild<CIoViewReportSelect>(page);
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->IsSelectTabCurrent());
  // The manager now holds types 1 and 2: the report asks for 8 | 16.
  EXPECT_EQ(frame->GetStockSelectManager()->GetSelectType(), 3);
  EXPECT_EQ(report->GetRequestedFlags(), (std::vector<int>{24}));
  const CMmiReqChooseStock* last = nullptr;
  for (const auto& r : manager.requests)
    if (auto* p = dynamic_cast<const CMmiReqChooseStock*>(r.req.get()); p && p->m_ePlugInType == EPTReqChooseStock) last = p;
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->m_iChooseType, 24);
}

// The 排行表 items of 特别信息: the eight top-twenty reports, then the six top-fifty ones, each with its board
// code at the right.
TEST_F(ScreeningPageTest, SpecialInformationRankingItemsCarryTheReportNamesAndCodes)
{
  CMenu* menu = frame->GetMenu();
  ASSERT_NE(menu, nullptr);
  const wchar_t* const names[] = {
      L"香港廿大升幅股票报表",       L"香港廿大跌幅股票报表",         L"香港廿大升幅认股证报表",
      L"香港廿大跌幅认股证报表",     L"香港廿大最低溢价认股证报表",   L"香港廿大最高杠杆比率认股证报表",
      L"香港廿大成交量股票报表",     L"香港廿大成交量认股证报表",     L"香港五十大成交额股票报表",
      L"香港五十大成交额认股证报表", L"香港五十大升幅牛熊证报表",     L"香港五十大跌幅牛熊证报表",
      L"香港五十大成交量牛熊证报表", L"香港五十大成交额牛熊证报表"};
  for (UINT id = 46989; id <= 47002; ++id) {
    CString text;
    ASSERT_GT(menu->GetMenuString(id, text, MF_BYCOMMAND), 0) << id;
    CString expected;
    expected.Format(L"%s\t%u", names[id - 46989], 99122 + (id - 46989));
    EXPECT_EQ(text, expected) << id;
  }
}

// 特别信息 → 52周新高/低 opens a 52-week board on the chosen list; a second item switches the same board.
TEST_F(ScreeningPageTest, SpecialInformationOpensTheFiftyTwoWeekBoardOnTheChosenList)
{
  CMenu* menu = frame->GetMenu();
  ASSERT_NE(menu, nullptr);
  for (UINT id = 47055; id <= 47060; ++id) {
    CString text;
    ASSERT_GT(menu->GetMenuString(id, text, MF_BYCOMMAND), 0) << id;
    EXPECT_EQ(text.Find(L"52周"), 0) << id;
  }
  EXPECT_TRUE(frame->OnCommand(MAKEWPARAM((WORD)47057, 0), 0));
  iotest::DrainPosted();
  auto* board = dynamic_cast<CIoView52Weeks*>(frame->GetActiveIoView());
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->GetSelectedList(), 2);
  EXPECT_EQ(board->GetBlockId(), 2002);
  EXPECT_EQ(board->GetNewHigh(), 0);
  EXPECT_TRUE(frame->OnCommand(MAKEWPARAM((WORD)47059, 0), 0));
  iotest::DrainPosted();
  EXPECT_EQ(frame->GetActiveIoView(), board);
  EXPECT_EQ(board->GetSelectedList(), 4);
}

TEST_F(ScreeningPageTest, ScreeningToolOpensThePageWithItsSelectTypeInModeZero)
{
  CStockSelectManager& select = CStockSelectManager::Instance();
  select.SetSelectMode(1, FALSE);
  struct Case
  {
    UINT command;
    UINT expectedBits;  // after the command
    std::vector<UINT> checked;
  };
  // 35125 has bit 8; 35130 has a name of its own in no table: nothing happens.
  const Case cases[] = {
      {35125, 8, {35125}},
      {35129, 128, {35129}},
      {35130, 128, {35129}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_TRUE(frame->OnCommand(MAKEWPARAM((WORD)c.command, 0), 0));
    iotest::DrainPosted();
    CMPIChildFrame* page = frame->GetActivePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCfmName(), CString(L"条件选股"));
    EXPECT_EQ(select.GetSelectTypeBits(), c.expectedBits);
    EXPECT_EQ(select.GetSelectMode(), 0);
    std::vector<UINT> checked;
    for (UINT id = 35125; id <= 35140; ++id) {
      CCmdUI ui(id, TRUE, FALSE, CString());
      ui.DoUpdate(frame.get(), FALSE);
      EXPECT_TRUE(ui.m_bEnabled);
      if (ui.m_nCheck) checked.push_back(id);
    }
    EXPECT_EQ(checked, c.checked);
  }
  auto* report = FindChild<CIoViewReportSelect>(frame->GetActivePage());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetSelectType(), 128);
  EXPECT_EQ(report->GetSelectMode(), 0);
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
