// The Hong Kong futures board against a hub over a recording market-data manager: what a typed class code
// lists, the Enter timer, the prices it asks for, the cells and totals a price notice touches, the flash of a
// changed price as drawn, the keyboard wizard's record, menu 642 and the page element.

#include "ioview/boards/IoViewHKFuturesReport.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/HotKey.h"
#include "common/MenuResources.h"
#include "ioview/IoViewManager.h"
#include "model/MmiCommQuote.h"
#include "platform/core/CodePage.h"
#include "platform/gui/ClientDC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestHooks.h"
#include "tests/common/GridTextFit.h"
#include "tests/boards/BoardsTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

using boardstest::CBoardsHub;

// Code, name, latest, change, change %, volume, open interest, premium.
T_HeadInfoGroup FuturesScheme(bool withPremium)
{
  if (withPremium) return reporttest::MakeScheme(5, L"期货", {1, 2, 6, 14, 15, 11, 119, 122}, 80);
  return reporttest::MakeScheme(5, L"期货", {1, 2, 6, 14, 15, 11, 119}, 80);
}

struct CFuturesFixture : CBoardsHub
{
  explicit CFuturesFixture(bool withPremium = true)
  {
    scheme.AddScheme(L"期货", FuturesScheme(withPremium));
    view = std::make_unique<CIoViewHKFuturesReport>();
    view->SetViewData(&hub);
  }
  ~CFuturesFixture()
  {
    platform::SetPopupMenuHook(nullptr);
    if (view->GetSafeHwnd()) view->DestroyWindow();
    view.reset();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create(const CRect& rc = CRect(0, 0, 900, 400))
  {
    ASSERT_TRUE(iotest::CreateIn(host, *view, rc));
    boardstest::SetTestFace(*view);
    view->ForceRequestViewData();  // the grids take the test face's colours
    iotest::DrainPosted();
  }
  // Typing a code and Enter in the box; the search runs on timer 1009.
  void Type(const CString& code)
  {
    view->SetInputText(code);
    PressEnter();
    platform::FireWindowTimer(view->GetSafeHwnd(), KTimerIdFuturesInput);
  }
  void PressEnter()
  {
    MSG msg{};
    msg.hwnd = view->GetInputEdit().GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_RETURN;
    view->PreTranslateMessage(&msg);
  }
  std::vector<CString> ListedCodes() const
  {
    std::vector<CString> codes;
    for (CMerch* m : view->GetGroup().m_aFutures) codes.push_back(m->m_StrCode);
    return codes;
  }
  int ColumnOf(int id) const
  {
    for (int i = 0; i < view->GetColumns().GetSize(); ++i)
      if (view->GetColumns()[i].m_eReportHeader == id) return i;
    return -1;
  }

  boardstest::CMenuFrame frame;
  CFaceScheme face;
  CReportScheme scheme;
  CWnd host;
  std::unique_ptr<CIoViewHKFuturesReport> view;
};

TEST(HKFuturesRules, SearchListsOneClassByExpiryThenCode)
{
  CBoardsHub model;
  struct Case
  {
    const wchar_t* input;
    std::vector<const wchar_t*> codes;
    const wchar_t* spot;
  };
  const Case cases[] = {
      // Lower case finds the upper-case class; the kind-6 merchandise is left out; equal dates order by code.
      {L"hsi", {L"HSIC0", L"HSIF", L"HSIH", L"HSIG"}, L"HSI"},
      {L"HHI", {L"HHIF", L"HHIG"}, L"HSCEI"},
      {L"XYZ", {}, nullptr},
      {L"", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.input));
    const T_FuturesSearch found = SearchFuturesContracts(model.hub.m_MerchManager, c.input);
    std::vector<CString> codes;
    for (CMerch* m : found.aFutures) codes.push_back(m->m_StrCode);
    EXPECT_EQ(codes, std::vector<CString>(c.codes.begin(), c.codes.end()));
    EXPECT_EQ(found.pSpot ? found.pSpot->m_StrCode : CString(), CString(c.spot ? c.spot : L""));
  }
  for (auto [code, month] : {std::pair{L"HSIF", true}, std::pair{L"HHIZ", true}, std::pair{L"HSIC0", false},
                             std::pair{L"HSIA", false}, std::pair{L"", false}})
    EXPECT_EQ(IsContractMonthCode(code), month) << platform::WideToUtf8(code);
}

TEST(HKFuturesRules, SpotTextTakesTheSecondNamesTheBoardRulesName)
{
  CBoardsHub model;
  CMerch* spot = model.Merch(boardstest::kIndexMarket, L"HSI");
  CMerch* c0 = model.Merch(boardstest::kFuturesMarket, L"HSIF");
  CMerch* c1 = model.Merch(boardstest::kFuturesMarket, L"HSIG");
  CMerch* c2 = model.Merch(boardstest::kFuturesMarket, L"HSIH");
  struct Case
  {
    const wchar_t* message;
    const wchar_t* spotSecond;
    const wchar_t* c0Second;
    const wchar_t* c1Second;
    bool withSpot;
    const wchar_t* text;
    bool appended;
  };
  const Case cases[] = {
      {L"", L"Hang Seng Index", L"", L"", true, L"恒生指数 Hang Seng Index", true},
      // The spot's second name empty, three contracts, the first with one: the spot's name and that.
      {L"", L"", L"HSI Jan", L"", true, L"恒生指数 HSI Jan", true},
      // Neither has one: the first contract's name, and two characters of the second's second name.
      {L"", L"", L"", L"HSI Feb", true, L"期HSIF HS", true},
      {L"没有找到商品", L"", L"", L"", false, L"没有找到商品", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::WideToUtf8(c.text));
    spot->m_StrEnName = c.spotSecond;
    c0->m_StrEnName = c.c0Second;
    c1->m_StrEnName = c.c1Second;
    bool appended = false;
    const std::vector<CMerch*> futures = c.withSpot ? std::vector<CMerch*>{c0, c1, c2} : std::vector<CMerch*>{};
    EXPECT_EQ(BuildFuturesSpotText(c.message, c.withSpot ? spot : nullptr, futures, appended), CString(c.text));
    EXPECT_EQ(appended, c.appended);
  }
  // Bits 10 (volume), 14 (open interest) and 33 (gross open interest) move the totals; bit 1 does not.
  CRealtimePrice detail;
  EXPECT_TRUE(PriceMaskTouchesTotals(nullptr));
  for (auto [bit, touches] : {std::pair{1, false}, std::pair{10, true}, std::pair{14, true}, std::pair{33, true}}) {
    std::fill(std::begin(detail.m_aiExtra), std::end(detail.m_aiExtra), 0);
    detail.m_aiExtra[bit / 32] = (int32_t)(1u << (bit % 32));
    EXPECT_EQ(PriceMaskTouchesTotals(&detail), touches) << bit;
  }
}

TEST(HKFuturesReport, EnterSearchesOnceAndShowsFortyRowsAndTheMessage)
{
  CFuturesFixture f;
  f.Create();
  f.view->SetInputText(L"hsi");
  f.PressEnter();
  f.PressEnter();  // within 50 ms: the timer only starts again
  EXPECT_TRUE(platform::FireWindowTimer(f.view->GetSafeHwnd(), KTimerIdFuturesInput));
  EXPECT_FALSE(platform::FireWindowTimer(f.view->GetSafeHwnd(), KTimerIdFuturesInput));
  EXPECT_EQ(f.view->GetSearchCount(), 1);
  EXPECT_EQ(f.ListedCodes(), (std::vector<CString>{L"HSIC0", L"HSIF", L"HSIH", L"HSIG"}));
  EXPECT_EQ(f.view->GetGrid().GetRowCount(), 1 + KFuturesMinDataRows);
  EXPECT_EQ(f.view->GetGroup().m_pSpot, f.Merch(boardstest::kIndexMarket, L"HSI"));
  EXPECT_EQ(f.view->GetGroup().m_StrLastInput, CString(L"hsi"));
  EXPECT_EQ(f.view->GetSpotGrid().GetItemText(0, KFuturesVolumeColumn), CString(L"总成交量/额"));
  EXPECT_EQ(f.view->GetGrid().GetItemText(5, 0), CString(L" "));  // a row past the contracts

  f.Type(L"HHI");
  EXPECT_EQ(f.view->GetSpotGrid().GetItemText(0, KFuturesVolumeColumn), CString(L"总成交量"));
  f.Type(L"XYZ");
  EXPECT_TRUE(f.view->GetGroup().m_aFutures.empty());
  EXPECT_EQ(f.view->GetGroup().m_StrMessage, CString(L"没有找到商品"));
  bool appended = false;
  EXPECT_EQ(f.view->GetSpotText(appended), CString(L"没有找到商品"));
  EXPECT_EQ(f.view->GetTotalVolume(), 0.0f);
  // A saved board keeps the search that found nothing.
  EXPECT_NE(f.view->ToXml().Find(L" lastInput=\"XYZ\" "), -1);
  const int searches = f.view->GetSearchCount();
  f.Type(L"");  // an empty box searches nothing
  EXPECT_EQ(f.view->GetSearchCount(), searches);
}

TEST(HKFuturesReport, EveryContractAndTheSpotArePricedWithTheSpotCounterparts)
{
  CFuturesFixture f;
  f.Create();
  f.manager.requests.clear();
  f.Type(L"HHI");
  const auto prices = f.Sent(ECTReqRealtimePrice);
  ASSERT_EQ(prices.size(), 2u);  // the missing ones, then every listed one
  // The contracts, each with its spot counterpart (column 122 is shown), and the spot; the hub may reorder.
  std::vector<CString> codes;
  for (const CMerchKey& k : prices[1].keys) codes.push_back(k.m_StrCode);
  std::sort(codes.begin(), codes.end(), [](const CString& a, const CString& b) { return a.Compare(b.GetString()) < 0; });
  EXPECT_EQ(codes, (std::vector<CString>{L"HHIF", L"HHIG", L"HSCEI", L"HSCEI", L"HSCEI"}));
  EXPECT_EQ(f.view->GetSmartAttendMerchs().GetSize(), 3);  // two contracts and the spot
  EXPECT_FALSE(f.Sent(ECTRegisterPushPrice).empty());

  // A taller board asks again; a shorter one does not.
  f.manager.requests.clear();
  f.view->MoveWindow(CRect(0, 0, 900, 300), TRUE);
  EXPECT_TRUE(f.Sent(ECTReqRealtimePrice).empty());
  f.view->MoveWindow(CRect(0, 0, 900, 600), TRUE);
  EXPECT_EQ(f.Sent(ECTReqRealtimePrice).size(), 1u);

  // After a reconnect the listed contracts are asked for again though the board holds no merchandise.
  ASSERT_EQ(f.view->GetMerch(), nullptr);
  f.manager.requests.clear();
  f.view->ForceRequestViewData();
  EXPECT_EQ(f.Sent(ECTReqRealtimePrice).size(), 1u);
}

TEST(HKFuturesReport, PriceNoticesTouchOnlyTheirCellsAndTheTotals)
{
  CFuturesFixture f;
  f.Create(CRect(0, 0, 1100, 150));  // every column, the first rows only
  CMerch* spot = f.Merch(boardstest::kIndexMarket, L"HSI");
  CBoardsHub::Price(spot, 20000, 19900, 5e6f);
  const wchar_t* codes[] = {L"HSIC0", L"HSIF", L"HSIH", L"HSIG"};
  for (const wchar_t* code : codes) CBoardsHub::Price(f.Merch(boardstest::kFuturesMarket, code), 20050, 20000, 1000, 300);
  f.Type(L"HSI");
  boardstest::Render(*f.view);
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  grid.KillTimer(CGridCtrl::kRedrawQueueTimer);
  const CCellRange visible = grid.GetVisibleCellRange(nullptr, FALSE, TRUE);
  ASSERT_TRUE(visible.IsValid());
  ASSERT_LT(visible.GetMaxRow(), 4) << "HSIG must be scrolled out of view";

  // The continuous code does not count; three month contracts do.
  EXPECT_EQ(f.view->GetTotalVolume(), 3000.0f);
  EXPECT_EQ(f.view->GetTotalHold(), 900.0f);
  auto hsifPrice = [&](float hold, float holdPrev) {
    CRealtimePrice* p = f.Merch(boardstest::kFuturesMarket, L"HSIF")->m_pRealtimePrice.get();
    p->m_fHold = hold;
    p->m_fHoldPrev = holdPrev;
    return p;
  };
  // Column 122: the contract against its spot, with its own sign.
  T_CellValue premium;
  f.view->GetCellValue(f.Merch(boardstest::kFuturesMarket, L"HSIF"), 122, premium);
  EXPECT_EQ(premium.strText, CString(L"+50"));
  CBoardsHub::Price(spot, 20100, 19900);
  f.view->GetCellValue(f.Merch(boardstest::kFuturesMarket, L"HSIF"), 122, premium);
  EXPECT_EQ(premium.strText, CString(L"-50"));
  CBoardsHub::Price(spot, 20000, 19900);
  // 持仓量 and 仓差 of the board's own columns: the open interest and its change from the day before.
  struct HoldCase
  {
    float hold, holdPrev;
    int column;
    const wchar_t* text;
  };
  const HoldCase holds[] = {{300, 250, 13, L"300"}, {300, 250, 32, L"50"}, {240, 250, 32, L"-10"},
                            {250, 250, 32, L" -"}, {0, 0, 13, L" -"}};
  for (const HoldCase& c : holds) {
    CRealtimePrice& p = *hsifPrice(c.hold, c.holdPrev);
    T_CellValue cell;
    f.view->GetCellValue(f.Merch(boardstest::kFuturesMarket, L"HSIF"), c.column, cell);
    EXPECT_EQ(cell.strText, CString(c.text)) << c.column << " " << c.hold << " " << c.holdPrev;
    EXPECT_TRUE(cell.bValue);
    EXPECT_EQ(cell.fValue, c.column == 13 ? c.hold : c.hold - c.holdPrev);
    p.m_fHold = 300;
    p.m_fHoldPrev = 0;
  }

  size_t before = grid.GetPendingRedrawCount();
  CMerch* hidden = f.Merch(boardstest::kFuturesMarket, L"HSIG");
  hidden->m_pRealtimePrice->m_fPriceNew = 21000;
  f.view->OnVDataRealtimePriceUpdate(hidden);
  EXPECT_EQ(grid.GetPendingRedrawCount(), before);  // nothing of it is on screen
  EXPECT_EQ(f.view->GetGroup().m_fTotalVolume, 3000.0f);  // but its totals are

  // A detail whose mask has none of the totals' bits leaves the totals; one with bit 10 moves them.
  CMerch* hsif = f.Merch(boardstest::kFuturesMarket, L"HSIF");
  hsif->m_pRealtimePrice->m_fVolumeTotal = 4000;
  CRealtimePrice detail;
  detail.m_aiExtra[0] = 1 << 1;
  f.view->OnVDataRealtimePriceDetailUpdate(hsif, &detail);
  EXPECT_EQ(f.view->GetGroup().m_fTotalVolume, 3000.0f);
  detail.m_aiExtra[0] = 1 << 10;
  f.view->OnVDataRealtimePriceDetailUpdate(hsif, &detail);
  EXPECT_EQ(f.view->GetGroup().m_fTotalVolume, 6000.0f);

  // The spot's notice refreshes the spot row and the premium cells of the visible rows.
  before = grid.GetPendingRedrawCount();
  CBoardsHub::Price(spot, 20010, 19900, 6e6f);
  f.view->OnVDataRealtimePriceUpdate(spot);
  EXPECT_EQ(f.view->GetSpotGrid().GetItemText(1, 4), CString(L"20010.00"));
  EXPECT_EQ(f.view->GetSpotGrid().GetItemText(1, 7), CString(L" +110.00"));
  const int premiumCol = f.ColumnOf(122);
  EXPECT_EQ(grid.GetPendingRedrawCount(), before + (size_t)(visible.GetMaxRow() - visible.GetMinRow() + 1)) << premiumCol;
}

TEST(HKFuturesReport, NamesAndTimesKeepTheirWholeTextInNarrowSchemeColumns)
{
  CFuturesFixture f;
  f.scheme.ReplaceScheme(L"期货", reporttest::MakeScheme(5, L"期货", {2, 6, 14, 33, 1}, 40));
  f.Create(CRect(0, 0, 1100, 300));
  const wchar_t* codes[] = {L"HSIC0", L"HSIF", L"HSIH", L"HSIG"};
  for (const wchar_t* code : codes) {
    CMerch* m = f.Merch(boardstest::kFuturesMarket, code);
    CBoardsHub::Price(m, 20050, 20000, 1000, 300);
    m->m_pRealtimePrice->m_TimeCurrent.m_Time = CGmtTime(2026, 12, 30, 10, 1, 0);
  }
  f.Type(L"HSI");
  boardstest::Render(*f.view);
  for (const wchar_t* code : codes) f.view->OnVDataRealtimePriceUpdate(f.Merch(boardstest::kFuturesMarket, code));
  CGridCtrlNormalSys& grid = f.view->GetGrid();
  ExpectRowTextsFit(grid, 1);
  EXPECT_EQ(grid.GetItemText(1, f.ColumnOf(33)), CString(L"12/30 10:01"));
  boardstest::Render(*f.view).save(QString::fromStdString(boardstest::PngPath("futures_board_narrow.png")));
}

TEST(HKFuturesReport, AChangedPriceFlashesForFiveTicksAndEvenRowsAreShaded)
{
  CFuturesFixture f(false);
  f.Create();
  CMerch* hsif = f.Merch(boardstest::kFuturesMarket, L"HSIF");
  CBoardsHub::Price(hsif, 20050, 20000, 1000, 300);
  f.Type(L"HSI");
  boardstest::Render(*f.view);
  const int row = 2, col = f.ColumnOf(CReportScheme::ERHPriceNew);
  ASSERT_EQ(f.view->GetGroup().m_aFutures[1], hsif);
  EXPECT_FALSE(f.view->GetFlashCache().IsFlashing(hsif, CReportScheme::ERHPriceNew));  // a first sighting

  hsif->m_pRealtimePrice->m_fPriceNew = 20060;
  f.view->OnVDataRealtimePriceUpdate(hsif);
  const QImage image = boardstest::Render(*f.view);
  image.save(QString::fromStdString(boardstest::PngPath("futures_board.png")));
  EXPECT_TRUE(f.view->GetFlashCache().IsFlashing(hsif, CReportScheme::ERHPriceNew));
  CRect cell;
  ASSERT_TRUE(f.view->GetGrid().GetCellRect(row, col, &cell));
  CRect onView = cell;
  f.view->GetGrid().ClientToScreen(&onView);
  f.view->ScreenToClient(&onView);
  EXPECT_TRUE(boardstest::HasColour(image, onView, RGB(0, 0, 255)));
  // Row 2 is at an even position: white + (2, 12, 22) folds back to (254, 244, 234).
  EXPECT_TRUE(boardstest::HasColour(image, onView, RGB(254, 244, 234)));
  for (int tick = 0; tick < KFuturesFlashTicks; ++tick) platform::FireWindowTimer(f.view->GetSafeHwnd(), KTimerIdFuturesFlash);
  EXPECT_FALSE(boardstest::HasColour(boardstest::Render(*f.view), onView, RGB(0, 0, 255)));
}

// The code box shows its frame on the white face: the pixels of its left edge are darker than the face.
TEST(HKFuturesReport, TheCodeBoxFrameShowsOnTheWhiteFace)
{
  CFuturesFixture f(false);
  f.Create();
  const QImage image = boardstest::Render(*f.view);
  CRect box;
  f.view->GetInputEdit().GetWindowRect(&box);
  f.view->ScreenToClient(&box);
  ASSERT_GT(box.Height(), 4);
  int darker = 0;
  for (int y = box.top + 2; y < box.bottom - 2; ++y) {
    const COLORREF c = boardstest::PixelAt(image, box.left, y);
    if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 235) ++darker;
  }
  EXPECT_GT(darker, (box.Height() - 4) / 2);
}

TEST(HKFuturesReport, WizardChoiceMenuSchemeAndPageElement)
{
  CFuturesFixture f;
  f.Create();
  // The wizard's record names a contract: its class code goes to the box, the search waits for Enter.
  auto* key = new CHotKey;  // the board deletes it
  key->m_eHotKeyType = CHotKey::EHKTMerch;
  key->m_StrParam1 = L"HHIG";
  key->m_iParam1 = boardstest::kFuturesMarket;
  EXPECT_EQ(f.view->SendMessage(UM_KEYBOARD_WIZARD_CHOICE, (WPARAM)key, 0), 1);
  EXPECT_EQ(f.view->GetInputText(), CString(L"HHI"));
  EXPECT_EQ(f.view->GetSearchCount(), 0);
  auto* unknown = new CHotKey;
  unknown->m_StrParam1 = L"NOPE";
  EXPECT_EQ(f.view->SendMessage(UM_KEYBOARD_WIZARD_CHOICE, (WPARAM)unknown, 0), 0);

  // Menu 642 keeps its own items on the right button (the frame's shared list does not replace them).
  f.frame.wnd = &f.host;
  std::vector<UINT> ids;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    for (int i = 0; i < const_cast<CMenu&>(menu).GetMenuItemCount(); ++i) ids.push_back(const_cast<CMenu&>(menu).GetMenuItemID(i));
    return 0;
  });
  MSG msg{};
  msg.hwnd = f.view->GetGrid().GetSafeHwnd();
  msg.message = WM_RBUTTONDOWN;
  EXPECT_TRUE(f.view->PreTranslateMessage(&msg));
  EXPECT_EQ(ids, (std::vector<UINT>{(UINT)-1, 34013, 0, 46969, 46988, 0, 34005, 0, 34015, 32881, 32780, 0, 34006, 34007}));

  // A scheme change of another report type leaves the columns.
  const int columns = f.view->GetColumns().GetSize();
  f.view->OnSchemeChanged(7, L"认股证");
  EXPECT_EQ(f.view->GetColumns().GetSize(), columns);

  // The page element: "lastInput" escaped, and a board read from it searches once at its deferred start.
  f.Type(L"H&I");
  const CString xml = f.view->ToXml();
  EXPECT_NE(xml.Find(L" lastInput=\"H&amp;I\" "), -1);
  CFuturesFixture g;
  TiXmlDocument doc;
  doc.Parse("<IoView IoViewType=\"IoViewHKFuturesReport\" MerchCode=\"\" MakretId=\"-1\" lastInput=\"hsi\"></IoView>");
  ASSERT_TRUE(g.view->FromXml(doc.RootElement()));
  g.Create();
  EXPECT_EQ(g.view->GetSearchCount(), 1);
  EXPECT_EQ(g.view->GetGroup().m_aFutures.size(), 4u);
  EXPECT_EQ(CIoViewManager::GetIoViewObjectByCmd(KHKFuturesViewCmd)->m_pIoViewClass, RUNTIME_CLASS(CIoViewHKFuturesReport));
}

}  // namespace
