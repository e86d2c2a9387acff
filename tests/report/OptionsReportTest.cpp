// The options T-board against a hub over a recording market-data manager: the chain a typed code shows, the
// prices it asks for, the cells a push repaints, the layout, the page XML, the keyboard wizard's record and the
// board's stripes and strike tint as drawn.

#include "ioview/report/IoViewOptionsReport.h"
#include <algorithm>
#include <QTest>
#include "platform/gui/Menu.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <QImage>
#include <QWidget>

#include <cwchar>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "common/HotKey.h"
#include "hub/ViewData.h"
#include "ioview/FaceScheme.h"
#include "model/Market.h"
#include "model/MarketTime.h"
#include "model/Merch.h"
#include "model/RealtimePrice.h"
#include "platform/core/Clock.h"
#include "platform/core/CodePage.h"
#include "tests/common/PrintCString.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

constexpr int kStrikes = 40;
constexpr int kIndexMarket = 2005, kFuturesMarket = 2007, kOptionsMarket = 2008;

// Index HSI, futures of December and January, calls and puts of December 2026 on 40 strikes (the puts of
// the lowest strike missing), and January calls on three strikes. The server's clock stands in December.
struct COptionsFixture
{
  COptionsFixture() : hub(&manager, nullptr, nullptr, nullptr)
  {
    T_ViewDataHooks hooks;
    hooks.GetServiceId = [](int, int) { return 1; };
    hub.SetHooks(hooks);
    std::vector<CString> options;
    for (int i = 0; i < kStrikes; ++i) {
      options.push_back(CString::Formatted(L"C%d", 19000 + 100 * i));
      if (i > 0) options.push_back(CString::Formatted(L"P%d", 19000 + 100 * i));
    }
    for (int i = 0; i < 3; ++i) options.push_back(CString::Formatted(L"J%d", 19000 + 100 * i));
    hubtest::BuildModel(hub.m_MerchManager, {{kIndexMarket, {L"HSI"}},
                                             {kFuturesMarket, {L"HSIZ6", L"HSIF7"}},
                                             {kOptionsMarket, options}});
    for (const auto& breed : hub.m_MerchManager.m_aBreeds)
      for (const auto& market : breed->m_aMarkets)
        market->m_iMarketKind = market->m_iMarketId == kFuturesMarket ? 5 : market->m_iMarketId == kOptionsMarket ? 12 : 3;
    index = Merch(kIndexMarket, L"HSI");
    index->m_StrName = L"恒生指数";
    index->m_iSaveDec = 2;
    for (auto [code, expiry, name] : {std::tuple{L"HSIZ6", 20261230, L"恒指12月"}, std::tuple{L"HSIF7", 20270128, L"恒指1月"}}) {
      CMerch* f = Merch(kFuturesMarket, code);
      f->m_StrText8 = L"HSI";
      f->m_iInt5 = expiry;
      f->m_StrText12 = L"HSI";
      f->m_StrName = name;
    }
    for (const CString& code : options) {
      CMerch* m = Merch(kOptionsMarket, code);
      m->m_StrText8 = L"HSI";
      m->m_StrText9 = code[0] == L'P' ? L"7" : L"6";
      m->m_iInt5 = code[0] == L'J' ? 20270128 : 20261230;
      m->m_fFloat1 = (float)std::wcstol(code.Mid(1).GetString(), nullptr, 10);
      m->m_StrText12 = L"HSI";
    }
    hub.SetServerTimeForTest(CGmtTime(2026, 12, 10, 2, 0, 0, 0));
    view = std::make_unique<CIoViewOptionsReport>();
    view->SetViewData(&hub);
  }
  ~COptionsFixture()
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
  void Create(const CRect& rc = CRect(0, 0, 900, 420))
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
    reporttest::SetDarkTestFace(*view);
    view->SetIoViewColor(ESCGridFixedBk, RGB(40, 40, 90));
    view->ForceRequestViewData();  // the grids take the face's colours
    iotest::DrainPosted();
  }
  // Typing a code and Enter: the confirmation runs on timer 1008.
  void Type(const CString& code)
  {
    view->SetInputText(code);
    view->SendMessage(WM_TIMER, KTimerIdOptionsConfirm, 0);
  }
  static void Price(CMerch* m, float latest, float prevClose, float volume)
  {
    m->m_pRealtimePrice = std::make_unique<CRealtimePrice>();
    m->m_pRealtimePrice->m_fPriceNew = latest;
    m->m_pRealtimePrice->m_fPricePrevClose = prevClose;
    m->m_pRealtimePrice->m_fVolumeTotal = volume;
    m->m_pRealtimePrice->m_fVolumeCur = 3;
  }
  std::vector<hubtest::SentRequest> Sent(int type) const
  {
    std::vector<hubtest::SentRequest> out;
    for (const auto& r : manager.requests)
      if (r.type == type) out.push_back(r);
    return out;
  }
  QImage Render()
  {
    iotest::DrainPosted();
    return view->GetWidget()->grab().toImage();
  }

  iotest::CFakeFrame frame;
  CFaceScheme face;
  hubtest::FakeDataManager manager;
  CViewData hub;
  CWnd host;
  std::unique_ptr<CIoViewOptionsReport> view;
  CMerch* index = nullptr;
};

TEST(OptionsReport, TypedCodesBuildTheirChains)
{
  COptionsFixture f;
  f.Create();
  struct Case
  {
    const wchar_t* typed;
    const wchar_t* shown;      // the code box after Enter
    int lines;
    const wchar_t* name;       // the name strip
    const wchar_t* volumeTitle;
  };
  const Case cases[] = {
      {L"HSI", L"HSIZ", kStrikes, L"恒指12月", L"总成交量"},
      {L"HSIF", L"HSIF", 3, L"恒指1月", L"总成交量"},
      {L"HSIZ6", L"HSIZ6", kStrikes, L"恒指12月", L"总成交量"},
      {L"HSIZ5", L"HSIZ5", 0, L"恒指12月", L"总成交量"},  // year 5: no option, the futures match by month
      {L"HSIV", L"HSIV", 0, L"没有找到商品", L"总成交量/额"},
      {L"XYZ", L"XYZZ", 0, L"没有找到商品", L"总成交量"},
      {L"HS", L"HS", 0, L"无效的商品名", L"总成交量"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.typed));
    f.Type(c.typed);
    EXPECT_EQ(f.view->GetInputText(), CString(c.shown));
    EXPECT_EQ(f.view->GetChain().m_aLines.GetSize(), c.lines);
    EXPECT_EQ(f.view->GetChain().m_StrUnderlyingName, CString(c.name));
    EXPECT_EQ(f.view->GetSpotGrid().GetItemText(0, 7), CString(c.volumeTitle));
    // At least 150 data rows under the two header rows, whatever the chain.
    EXPECT_EQ(f.view->GetGrid().GetRowCount(), 2 + std::max(c.lines, 150));
  }

  // The spinner steps the month and builds at once: December up is January.
  f.Type(L"HSI");
  f.view->GetSpin().Step(1);
  EXPECT_EQ(f.view->GetInputText(), CString(L"HSIF"));
  EXPECT_EQ(f.view->GetChain().m_aLines.GetSize(), 3);
  f.view->GetSpin().Step(-1);
  EXPECT_EQ(f.view->GetInputText(), CString(L"HSIZ"));
  EXPECT_EQ(f.view->GetChain().m_aLines.GetSize(), kStrikes);
  // An empty box steps nothing.
  f.view->SetInputText(L"");
  f.view->GetSpin().Step(1);
  EXPECT_EQ(f.view->GetInputText(), CString());
}

TEST(OptionsReport, AfterTheLastTradingDayACodeCompletesToTheNextMonthThatTrades)
{
  // December's options stopped trading on the 30th: "HSI" on the 31st is January's board, and the spinner
  // steps on from there; a month typed with its letter stays what was typed.
  COptionsFixture f;
  f.Create();
  f.hub.SetServerTimeForTest(CGmtTime(2026, 12, 31, 2, 0, 0, 0));
  f.Type(L"HSI");
  EXPECT_EQ(f.view->GetInputText(), CString(L"HSIF"));
  EXPECT_EQ(f.view->GetChain().m_aLines.GetSize(), 3);
  EXPECT_EQ(f.view->GetChain().m_StrUnderlyingName, CString(L"恒指1月"));
  f.view->SetInputText(L"HSI");
  f.view->GetSpin().Step(1);
  EXPECT_EQ(f.view->GetInputText(), CString(L"HSIG"));
  f.Type(L"HSIZ");
  EXPECT_EQ(f.view->GetInputText(), CString(L"HSIZ"));
  EXPECT_EQ(f.view->GetChain().m_aLines.GetSize(), kStrikes);
}

TEST(OptionsReport, ExpiryRuleCountsMonthsOnTheLocalClock)
{
  // Two Decembers on one strike and side: with the local clock in January 2027 the December 2026 option has
  // expired before this month and the later one takes its place, whatever month the server's clock reads.
  COptionsFixture f;
  CMerchInfo info;
  info.m_iMarketId = kOptionsMarket;
  info.m_StrCode = L"C19000Z7";
  info.m_StrText8 = L"HSI";
  info.m_StrText9 = L"6";
  info.m_iInt5 = 20271230;
  info.m_fFloat1 = 19000;
  info.m_StrText12 = L"HSI";
  CMerch* later = f.Merch(kOptionsMarket, L"C19000")->m_pMarket->AddMerch(info);
  f.Create();
  for (auto [wallClock, expected] : {std::pair{CGmtTime(2027, 1, 4, 2, 0, 0, 0), later},
                                     std::pair{CGmtTime(2026, 12, 10, 2, 0, 0, 0), f.Merch(kOptionsMarket, L"C19000")}}) {
    platform::SetWallClockSource([t = wallClock] { return UtcOfMarketTime(t) * 1000; });
    f.Type(L"HSIZ");
    ASSERT_EQ(f.view->GetChain().m_aLines.GetSize(), kStrikes);
    EXPECT_EQ(f.view->GetChain().m_aLines[0].m_pCall, expected);
  }
  platform::SetWallClockSource({});
}

TEST(OptionsReport, BoardCellsSpotRowAndHeaderSpans)
{
  COptionsFixture f;
  f.Create();
  f.Type(L"HSIZ");
  const T_OptionChain& chain = f.view->GetChain();
  ASSERT_EQ(chain.m_pSpot, f.index);
  ASSERT_EQ(chain.m_pFutures, f.Merch(kFuturesMarket, L"HSIZ6"));
  EXPECT_EQ(chain.m_aLines[0].m_pPut, nullptr);
  EXPECT_EQ(f.view->GetGrid().GetCellSpan(0, 0), 8);
  EXPECT_EQ(f.view->GetGrid().GetCellSpan(0, 9), 8);

  // The spot without a price: dashes in the price columns, blanks in bid, ask, change and premium.
  CGridCtrlNormalSys& spot = f.view->GetSpotGrid();
  EXPECT_EQ(spot.GetItemText(1, 0), CString(L"现货"));
  EXPECT_EQ(spot.GetItemText(2, 0), CString(L"期货"));
  const wchar_t* noPrice[] = {L"", L"-", L"-", L"-", L"", L"", L"-", L"-", L"-", L"", L""};
  for (int col = 1; col < KOptionsSpotColumns; ++col) EXPECT_EQ(spot.GetItemText(1, col), CString(noPrice[col])) << col;

  // Prices arrive: the futures row shows its change and the premium over the spot.
  COptionsFixture::Price(f.index, 20000, 19900, 1e6f);
  COptionsFixture::Price(chain.m_pFutures, 20050, 20010, 1234);
  f.view->OnVDataRealtimePriceUpdate(f.index);
  f.view->OnVDataRealtimePriceUpdate(chain.m_pFutures);
  EXPECT_EQ(spot.GetItemText(1, 6), CString(L"20000.00"));
  EXPECT_EQ(spot.GetItemText(1, 10), CString());
  EXPECT_EQ(spot.GetItemText(2, 9), CString(L" +40"));
  EXPECT_EQ(spot.GetItemText(2, 10), CString(L" +50"));

  // Board cells: a put-less line shows blanks on the put side and its strike; rows past the chain are blank.
  struct Cell
  {
    int row, col;
    const wchar_t* text;
  };
  COptionsFixture::Price(chain.m_aLines[0].m_pCall, 120, 100, 1500);
  for (const Cell& c : {Cell{2, 8, L" 19000"}, Cell{2, 12, L""}, Cell{2, 3, L" +20"}, Cell{2, 2, L" 1500"},
                        Cell{2 + kStrikes, 8, L" "}, Cell{151, 4, L" "}}) {
    SCOPED_TRACE(c.row * 100 + c.col);
    EXPECT_EQ(f.view->GetBoardCell(c.row, c.col).m_StrText, CString(c.text));
  }
}

TEST(OptionsReport, VisibleLinesPlusFiveWithFuturesAndSpotAreAttended)
{
  COptionsFixture f;
  f.Create();
  f.Type(L"HSIZ");
  const auto prices = f.Sent(ECTReqRealtimePrice);
  // Every price missing first, then the visible lines.
  ASSERT_EQ(prices.size(), 2u);
  EXPECT_EQ(prices[0].keys.size(), size_t(kStrikes * 2 - 1 + 2));
  CArray<int, int> lines;
  f.view->GetVisibleLines(lines);
  const CCellRange visible = f.view->GetGrid().GetVisibleCellRange();
  ASSERT_TRUE(visible.IsValid());
  ASSERT_LT(visible.GetMaxRow() + 5 - 2, kStrikes);
  EXPECT_EQ(lines.GetSize(), visible.GetMaxRow() + 5 - visible.GetMinRow() + 1);
  const int merchs = (int)lines.GetSize() * 2 - (lines[0] == 0 ? 1 : 0) + 2;
  EXPECT_EQ(prices[1].keys.size(), size_t(merchs));
  EXPECT_EQ(f.view->GetSmartAttendMerchs().GetSize(), merchs);
  EXPECT_FALSE(f.Sent(ECTRegisterPushPrice).empty());

  // The bar's burst ends in one request for the lines now on screen.
  f.manager.requests.clear();
  ASSERT_TRUE(f.view->GetGrid().ScrollCellToTopLeft(2 + 30, 0));
  for (int i = 0; i < 3; ++i) f.view->SendMessage(UM_XScrollBarChanged, (WPARAM)f.view->GetVertBar().GetSafeHwnd(), 0);
  f.view->SendMessage(WM_TIMER, KTimerIdBoardScroll, 0);
  const auto after = f.Sent(ECTReqRealtimePrice);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(after[0].keys.front() == CMerchKey(kOptionsMarket, L"C22000"));
}

TEST(OptionsReport, PushRepaintsOnlyChangedCellsOfItsSide)
{
  COptionsFixture f;
  f.Create(CRect(0, 0, 1500, 420));  // every column on screen
  f.Type(L"HSIZ");
  const T_OptionChain& chain = f.view->GetChain();
  for (int i = 0; i < kStrikes; ++i) {
    if (chain.m_aLines[i].m_pCall) COptionsFixture::Price(chain.m_aLines[i].m_pCall, 100, 100, 10);
    if (chain.m_aLines[i].m_pPut) COptionsFixture::Price(chain.m_aLines[i].m_pPut, 50, 50, 5);
  }
  f.view->ForceRequestViewData();
  f.Render();  // the cache holds the visible cells now
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  grid.KillTimer(CGridCtrl::kRedrawQueueTimer);
  const size_t before = grid.GetPendingRedrawCount();

  CMerch* call = chain.m_aLines[1].m_pCall;
  call->m_pRealtimePrice->m_fPriceNew = 110;  // latest and change move
  f.view->OnVDataRealtimePriceUpdate(call);
  EXPECT_EQ(grid.GetPendingRedrawCount(), before + 2);
  EXPECT_EQ(f.view->FindCachedCell(1, 3)->m_StrText, CString(L" +10"));
  f.view->OnVDataRealtimePriceUpdate(call);
  EXPECT_EQ(grid.GetPendingRedrawCount(), before + 2);

  CMerch* put = chain.m_aLines[1].m_pPut;
  put->m_pRealtimePrice->m_fVolumeTotal = 500;  // the put's total column only
  f.view->OnVDataRealtimePriceUpdate(put);
  EXPECT_EQ(grid.GetPendingRedrawCount(), before + 3);
  EXPECT_EQ(f.view->FindCachedCell(1, 14)->m_StrText, CString(L" 500"));

  // A line out of view repaints nothing.
  CMerch* hidden = chain.m_aLines[kStrikes - 1].m_pCall;
  hidden->m_pRealtimePrice->m_fPriceNew = 1;
  f.view->OnVDataRealtimePriceUpdate(hidden);
  EXPECT_EQ(grid.GetPendingRedrawCount(), before + 3);
  EXPECT_EQ(f.view->FindCachedCell(kStrikes - 1, 4), nullptr);
}

TEST(OptionsReport, LayoutFollowsTheFontScaleAndDropsTheTotalsLineWhenShort)
{
  struct Case
  {
    int height;
    bool totals;
  };
  for (const Case& c : {Case{420, true}, Case{120, false}}) {
    SCOPED_TRACE(c.height);
    COptionsFixture f;
    f.Create(CRect(0, 0, 900, c.height));
    float x = 0, y = 0;
    f.view->GetFontScale(x, y);
    ASSERT_GT(x, 0);
    ASSERT_GT(y, 0);
    EXPECT_EQ(f.view->GetTitleRect(), CRect(0, 15, (int)(48 * x), 15 + (int)(22 * y)));
    CRect edit;
    f.view->GetCodeEdit().GetWindowRect(&edit);
    f.view->ScreenToClient(&edit);
    EXPECT_EQ(edit.left, (int)(48 * x) + 5);
    EXPECT_EQ(edit.Width(), (int)(86 * x));
    EXPECT_EQ(f.view->GetNameRect().top, edit.top + (int)(22 * y) + 4);
    EXPECT_EQ(!f.view->GetTotalsRect().IsRectEmpty(), c.totals);
    if (c.totals) {
      EXPECT_EQ(f.view->GetTotalsRect().bottom, c.height);
    }
    EXPECT_FALSE(f.view->GetModeCombo().IsWindowEnabled());
    EXPECT_EQ(f.view->GetModeCombo().GetCurSel(), 0);
  }
}

TEST(OptionsReport, XmlKeepsTheLastValidInputEscaped)
{
  COptionsFixture f;
  f.Create();
  f.Type(L"A&\"Z");  // parses (class A&", December): nothing found, but a valid code
  EXPECT_EQ(f.view->GetChain().m_StrLastValidInput, CString(L"A&\"Z"));
  const CString xml = f.view->ToXml();
  EXPECT_NE(xml.Find(L"lastInput=\"A&amp;&quot;Z\""), -1) << platform::WideToUtf8(xml.Str());

  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.Str()).c_str(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_NE(doc.RootElement(), nullptr);
  COptionsFixture g;
  ASSERT_TRUE(iotest::CreateIn(g.host, *g.view));
  ASSERT_TRUE(g.view->FromXml(doc.RootElement()));
  iotest::DrainPosted();  // the deferred initialisation builds from the loaded code
  EXPECT_EQ(g.view->GetInputText(), CString(L"A&\"Z"));
  EXPECT_EQ(g.view->ToXml(), xml);

  // An invalid code saves no input; a foreign element is refused and changes nothing.
  g.Type(L"HS");
  EXPECT_EQ(g.view->ToXml().Find(L"lastInput"), -1);
  TiXmlDocument other;
  other.Parse("<IoView IoViewType=\"IoViewReport\" lastInput=\"HSIM\"/>");
  EXPECT_FALSE(g.view->FromXml(other.RootElement()));
  EXPECT_EQ(g.view->GetChain().m_StrInput, CString(L"HS"));
}

TEST(OptionsReport, KeyboardWizardChoiceFillsTheCodeBox)
{
  COptionsFixture f;
  f.Create();
  struct Case
  {
    int market;
    const wchar_t* code;
    LRESULT answer;
    const wchar_t* box;
  };
  f.view->SetInputText(L"OLD");
  for (const Case& c : {Case{kOptionsMarket, L"C19500", 1, L"HSIZ6"}, Case{kFuturesMarket, L"HSIF7", 1, L"HSIF7"},
                        Case{kIndexMarket, L"HSI", 0, L"HSIF7"}, Case{kOptionsMarket, L"NONE", 0, L"HSIF7"}}) {
    SCOPED_TRACE(platform::WideToUtf8(c.code));
    auto* key = new CHotKey;  // the view deletes it
    key->m_eHotKeyType = CHotKey::EHKTMerch;
    key->m_StrParam1 = c.code;
    key->m_iParam1 = c.market;
    EXPECT_EQ(f.view->SendMessage(UM_Options_WizardChoice, (WPARAM)key, 0), c.answer);
    EXPECT_EQ(f.view->GetInputText(), CString(c.box));
  }
  EXPECT_EQ(f.view->SendMessage(UM_KEYBOARD_WIZARD_CHOICE, 0, 0), 0);
  EXPECT_EQ(f.view->SendMessage(UM_Options_WizardClosed, 0, 0), 1);
  // The choice only fills the box; the chain waits for Enter.
  EXPECT_EQ(f.view->GetChain().m_aLines.GetSize(), 0);
}

TEST(OptionsReport, EnterOnADataRowIsConsumedWithItsScanCode)
{
  COptionsFixture f;
  f.Create();
  f.Type(L"HSIZ");
  EXPECT_FALSE(f.view->OnTestKeyDown(VK_RETURN, 1, 28));  // nothing selected
  f.view->GetGrid().SetSelectedRange(3, 0, 3, KOptionsBoardColumns - 1, FALSE, TRUE);
  struct Case
  {
    UINT key, repeat, flags;
    BOOL taken;
  };
  for (const Case& c : {Case{VK_RETURN, 1, 28, TRUE}, Case{VK_RETURN, 1, 284, TRUE}, Case{VK_RETURN, 2, 28, FALSE},
                        Case{VK_RETURN, 1, 0, FALSE}, Case{'A', 1, 30, FALSE}}) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(f.view->OnTestKeyDown(c.key, c.repeat, c.flags), c.taken);
  }
}

// The right button on the board opens its own menu, whose zoom item names the zoom's key (Ctrl+Z is 加入自选板块).
TEST(OptionsReport, RightButtonMenuNamesTheZoomKey)
{
  COptionsFixture f;
  f.Create();
  // A frame whose main window is the host owns the menu.
  struct CHostFrame : iotest::CFakeFrame
  {
    CWnd* wnd = nullptr;
    CWnd* GetMainFrameWnd() override { return wnd; }
  } owner;
  owner.wnd = &f.host;
  std::vector<CString> texts;
  platform::SetPopupMenuHook([&](const CMenu& shown, int, int) {
    for (int pos = 0; pos < shown.GetMenuItemCount(); ++pos) {
      CString text;
      shown.GetMenuString(pos, text, MF_BYPOSITION);
      texts.push_back(text);
    }
    return 0u;
  });
  // The right button reaches the board through the message pump's pre-translation, as in the program.
  MSG msg{};
  msg.hwnd = f.view->GetGrid().GetSafeHwnd();
  msg.message = WM_RBUTTONDOWN;
  EXPECT_TRUE(f.view->PreTranslateMessage(&msg));
  platform::SetPopupMenuHook(nullptr);
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(std::find(texts.begin(), texts.end(), CString(L"放大 F7")), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), CString(L"寻找   CTRL+F")), texts.end());
}

TEST(OptionsReport, RenderedBoardStripesEvenRowsAndTintsTheStrike)
{
  COptionsFixture f;
  f.Create();
  f.Type(L"HSIZ");
  const T_OptionChain& chain = f.view->GetChain();
  for (int i = 0; i < kStrikes; ++i) {
    if (chain.m_aLines[i].m_pCall) COptionsFixture::Price(chain.m_aLines[i].m_pCall, 150.f + i, 140, 100);
    if (chain.m_aLines[i].m_pPut) COptionsFixture::Price(chain.m_aLines[i].m_pPut, 90.f + i, 95, 50);
  }
  COptionsFixture::Price(f.index, 20000, 19900, 1e6f);
  COptionsFixture::Price(chain.m_pFutures, 20050, 20010, 1234);
  f.view->ForceRequestViewData();
  const QImage image = f.Render();
  image.save(QString::fromStdString(reporttest::PngPath("options_board_fake_hub.png")));

  // Black background: even rows (positions 2, 4, ...) take (2, 12, 22), odd rows stay black, the strike
  // column is (32, 32, 32) on every row with its text in the rise colour.
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  CRect gridRect;
  grid.GetWindowRect(&gridRect);
  f.view->ScreenToClient(&gridRect);
  auto pixel = [&](int row, int col) {
    CRect cell;
    EXPECT_TRUE(grid.GetCellRect(row, col, &cell));
    const QColor c = image.pixelColor(gridRect.left + cell.left + 2, gridRect.top + cell.top + 2);
    return RGB(c.red(), c.green(), c.blue());
  };
  struct Case
  {
    int row, col;
    COLORREF colour;
  };
  for (const Case& c : {Case{2, 1, RGB(2, 12, 22)}, Case{3, 1, RGB(0, 0, 0)}, Case{4, 9, RGB(2, 12, 22)},
                        Case{2, 8, RGB(32, 32, 32)}, Case{3, 8, RGB(32, 32, 32)}, Case{60, 8, RGB(32, 32, 32)}}) {
    if (c.row > grid.GetVisibleCellRange().GetMaxRow()) continue;
    SCOPED_TRACE(c.row * 100 + c.col);
    EXPECT_EQ(pixel(c.row, c.col), c.colour);
  }
  EXPECT_EQ(f.view->TintBackground(2, 12, 22), RGB(2, 12, 22));
  // The strike's text is drawn in the rise colour somewhere in its cell.
  CRect strike;
  grid.GetCellRect(3, 8, &strike);
  int rise = 0;
  for (int y = strike.top; y < strike.bottom; ++y)
    for (int x = strike.left; x < strike.right; ++x) {
      const QColor c = image.pixelColor(gridRect.left + x, gridRect.top + y);
      if (c.red() > 150 && c.green() < 120) ++rise;
    }
  EXPECT_GT(rise, 5);
  // The totals line is drawn: ink in its band.
  const CRect totals = f.view->GetTotalsRect();
  ASSERT_FALSE(totals.IsRectEmpty());
  int ink = 0;
  for (int y = totals.top; y < totals.bottom; ++y)
    for (int x = totals.left; x < totals.right; ++x)
      if (image.pixelColor(x, y) != QColor(0, 0, 0)) ++ink;
  EXPECT_GT(ink, 50);
}

}  // namespace
