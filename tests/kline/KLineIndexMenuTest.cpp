// The K-line chart's indicator menus and choice: the menus built from a small formula library, showing and replacing
// by name with the merchandise's kind, the requests of the title and tool bars, the tips and expert systems.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <tinyxml.h>

#include "chart/ChartCurve.h"
#include "chart/ChartRegion.h"
#include "chart/ChartViewHost.h"
#include "ioview/AlignTipLine.h"
#include "ioview/ChartFormulaEngine.h"
#include "ioview/IndexParam.h"
#include "ioview/IoViewManager.h"
#include "ioview/IoViewTitleBar.h"
#include "ioview/KLineFormulaChooser.h"
#include "ioview/formula/library/FormularLib.h"
#include "platform/gui/Menu.h"
#include "platform/gui/SystemInfo.h"
#include "platform/gui/TestHooks.h"
#include "platform/gui/MessageBox.h"
#include "tests/formula/FormulaLibTestSupport.h"
#include "tests/kline/KLineTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"

using namespace klinetest;

namespace {

constexpr unsigned kImMain = 0x100000 | 0xFFFF;
constexpr unsigned kImSub = 0x200000 | 0xFFFF;

std::string ImIndex(const std::string& name, const std::string& desc, const std::string& text, unsigned flag,
                    int restriction = 0)
{
  return "<index id=\"" + name + "\" desc=\"" + desc + "\" content=\"" + text + "\" often=\"1\" flag=\"" +
         std::to_string(flag) + "\" indexStockType=\"" + std::to_string(restriction) + "\" />";
}

std::string ImGroup2(const std::string& name, const std::string& formulas)
{
  return "<group2 name=\"" + name + "\">" + formulas + "</group2>";
}

// A library of the system file's technical groups 趋势型 (MA, a stock-only main formula and one that draws bars),
// 超买超卖型 (MACD, KDJ, RSI, an index-only and a stock-only one), 成交量型 (VOL), 砚汀特色型 (two), 大量 (210 sub-chart
// formulas), an empty group, a colour-K-line and a trading-system formula; the user file holds one group.
struct CKLineIndexMenuFixture : CKLineFixture
{
  explicit CKLineIndexMenuFixture(int bars = 300, int width = 1000, int height = 700) : CKLineFixture(bars, width, height)
  {
    using namespace formula_lib_test;
    std::string many;
    for (int i = 0; i < 210; i++) {
      char name[16];
      std::snprintf(name, sizeof name, "SUB%03d", i);
      many += ImIndex(name, "", "a:c;", kImSub);
    }
    const std::string tech =
        "<group1 name=\"技术指标公式\" type=\"0\">" +
        ImGroup2("趋势型", ImIndex("MA", "均线", "ma5:ma(c,5);", kImMain) +
                               ImIndex("boll", "布林", "mid:ma(c,20);", kImMain) +
                               ImIndex("STKMAIN", "个股主图", "m:ma(c,3);", kImMain, 2) +
                               ImIndex("BARS", "画K线", "drawkline(h,o,l,c);", kImMain)) +
        ImGroup2("超买超卖型", ImIndex("RSI", "相对强弱", "r:c-ref(c,1);", kImSub) +
                                   ImIndex("MACD", "平滑异同", "dif:ema(c,12)-ema(c,26);", kImSub) +
                                   ImIndex("KDJ", "随机指标", "k:c-l;", kImSub) +
                                   ImIndex("IDXONLY", "大盘", "a:c;", kImSub, 1) +
                                   ImIndex("STKONLY", "个股", "a:c;", kImSub, 2)) +
        ImGroup2("成交量型", ImIndex("VOL", "成交量", "vol:v;", kImSub)) +
        ImGroup2("砚汀特色型", ImIndex("FEAT1", "特色一", "a:c;", kImSub) + ImIndex("FEAT2", "特色二", "a:o;", kImSub)) +
        ImGroup2("空组", "") + ImGroup2("大量", many) + "</group1>";
    WriteFile(lib.Path(&T_FormularPaths::m_strSys),
              PlainFile({tech, OneLevel("五彩K线", 1, Index("CLRK", "o>c;")),
                         OneLevel("交易系统", 3, Index("TRDSYS", "enterlong:c>o;exitlong:c<o;"))}));
    WriteFile(lib.Path(&T_FormularPaths::m_strUser),
              PlainFile({"<group1 name=\"技术指标公式\" type=\"0\">" +
                         ImGroup2("我的指标", ImIndex("USR1", "", "a:c;", kImSub)) + "</group1>"}));
    lib.Load();
    CFormularLib::SetInstance(lib.m_pLib.get());
    // An index in market 0.
    hubtest::BuildModel(hub.m_MerchManager, {{0, {L"000001"}}});
    hub.m_MerchManager.FindMerch(L"000001", 0, index);
    index->m_pMarket->m_iMarketKind = 3;
    index->m_StrName = L"上证指数";
    PutCache(index, EKTBDay, DayBars(300, 3000.0f));
  }
  ~CKLineIndexMenuFixture()
  {
    platform::SetPopupMenuHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
    SetKLineFormulaChooser(nullptr);
  }
  std::vector<CString> NamesIn(CChartRegion* pRegion)
  {
    std::vector<CString> out;
    for (INT_PTR d = 0; d < view.GetMerchDatas().GetSize(); d++) {
      T_MerchNodeUserData* pData = view.GetMerchDatas()[d];
      for (INT_PTR i = 0; i < pData->aIndexs.GetSize(); i++)
        if (pData->aIndexs[i]->pRegion == pRegion) out.push_back(pData->aIndexs[i]->m_strIndexName);
    }
    return out;
  }
  CChartRegion* Sub(int i) { return view.GetSubRegions()[i].m_pSubRegionMain; }
  CMerch* Shown() { return Main() ? Main()->m_pMerchNode : nullptr; }

  formula_lib_test::LibFolder lib;
  CMerch* index = nullptr;
  // The item names of the menus a test answered (ImChooseKdj).
  std::vector<CString> offered;
};

using ImNames = std::vector<CString>;

struct T_ImItem
{
  UINT id;
  CString text;
  bool checked;
};

struct T_ImPopup
{
  CString title;
  std::vector<T_ImItem> items;
};

// The menu's top level: pop-ups with their items, plain items under an empty title.
std::vector<T_ImPopup> ImReadMenu(const CMenu& menu)
{
  std::vector<T_ImPopup> out;
  for (int i = 0; i < menu.GetMenuItemCount(); i++) {
    CString text;
    menu.GetMenuString(i, text, MF_BYPOSITION);
    if (CMenu* sub = menu.GetSubMenu(i)) {
      T_ImPopup popup{text, {}};
      for (int k = 0; k < sub->GetMenuItemCount(); k++) {
        CString t;
        sub->GetMenuString(k, t, MF_BYPOSITION);
        popup.items.push_back({sub->GetMenuItemID(k), t, (sub->GetMenuState(k, MF_BYPOSITION) & MF_CHECKED) != 0});
      }
      out.push_back(popup);
    } else {
      out.push_back({CString(), {{menu.GetMenuItemID(i), text, (menu.GetMenuState(i, MF_BYPOSITION) & MF_CHECKED) != 0}}});
    }
  }
  return out;
}

CString ImItemName(const CString& text)
{
  const int space = text.Find(L' ');
  return space < 0 ? text : text.Left(space);
}

// Answers the next tracked menus with their "KDJ" item and keeps the names of the items they offered.
void ImChooseKdj(std::vector<CString>& offered)
{
  platform::SetPopupMenuHook([&offered](const CMenu& menu, int, int) {
    UINT chosen = 0;
    for (int i = 0; i < menu.GetMenuItemCount(); i++) {
      CString t;
      menu.GetMenuString(i, t, MF_BYPOSITION);
      offered.push_back(ImItemName(t));
      if (ImItemName(t) == L"KDJ") chosen = menu.GetMenuItemID(i);
    }
    return chosen;
  });
}

}  // namespace

TEST(KLineIndexMenuTest, AllIndicatorMenuHoldsTheFittingFormulasByGroup)
{
  CKLineIndexMenuFixture f;
  f.Show(f.stock);

  // A sub-chart active: the system groups in order, then the user's; sorted without regard to case; only sub-chart
  // formulas fitting a stock; no empty pop-up.
  f.view.SetPickedRegion(f.Sub(0));
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 1, L"placeholder");
  EXPECT_EQ(f.view.BuildAllIndexMenu(&menu), 1);
  std::vector<T_ImPopup> popups = ImReadMenu(menu);
  std::vector<CString> titles;
  for (const auto& p : popups) titles.push_back(p.title);
  EXPECT_EQ(titles, (ImNames{L"超买超卖型", L"成交量型", L"砚汀特色型", L"大量", L"我的指标"}));
  std::vector<CString> first;
  for (const auto& item : popups[0].items) first.push_back(ImItemName(item.text));
  EXPECT_EQ(first, (ImNames{L"KDJ", L"MACD", L"RSI", L"STKONLY"}));
  // Ids run on over the pop-ups and name the view's list.
  UINT expected = CIoViewKLine::KCmdAllIndexFirst;
  for (const auto& p : popups)
    for (const auto& item : p.items) {
      ASSERT_EQ(item.id, expected);
      EXPECT_EQ(ImItemName(item.text), f.view.GetAllIndexNames()[(INT_PTR)(expected - CIoViewKLine::KCmdAllIndexFirst)]);
      expected++;
    }

  // The main region: the trend-signal item first while the signals are off, then main-chart formulas only.
  f.view.SetPickedRegion(f.view.GetMainRegion());
  CMenu mainMenu;
  mainMenu.CreatePopupMenu();
  f.view.BuildAllIndexMenu(&mainMenu);
  popups = ImReadMenu(mainMenu);
  ASSERT_GE(popups.size(), 2u);
  EXPECT_EQ(popups[0].items[0].id, CIoViewKLine::KCmdTrendSignals);
  EXPECT_EQ(popups[1].title, CString(L"趋势型"));
  std::vector<CString> mains;
  for (const auto& item : popups[1].items) mains.push_back(ImItemName(item.text));
  EXPECT_EQ(mains, (ImNames{L"BARS", L"boll", L"MA", L"STKMAIN"}));
  f.view.SetDrawSaneIndex(true);
  CMenu signalsOn;
  signalsOn.CreatePopupMenu();
  f.view.BuildAllIndexMenu(&signalsOn);
  EXPECT_EQ(ImReadMenu(signalsOn)[0].title, CString(L"趋势型"));

  // On an index the stock-only formulas go and the index-only one comes.
  f.Show(f.index);
  f.view.SetPickedRegion(f.Sub(0));
  CMenu indexMenu;
  indexMenu.CreatePopupMenu();
  f.view.BuildAllIndexMenu(&indexMenu);
  std::vector<CString> onIndex;
  const std::vector<T_ImPopup> indexPopups = ImReadMenu(indexMenu);
  for (const auto& item : indexPopups[0].items) onIndex.push_back(ImItemName(item.text));
  EXPECT_EQ(onIndex, (ImNames{L"IDXONLY", L"KDJ", L"MACD", L"RSI"}));
}

TEST(KLineIndexMenuTest, CommonMenusStayWithinTwoHundredItems)
{
  CKLineIndexMenuFixture f;
  f.Show(f.stock);
  f.view.SetPickedRegion(f.Sub(0));
  CMenu menu;
  menu.CreatePopupMenu();
  const int items = f.view.BuildCommonIndexMenu(&menu);
  EXPECT_GT(f.view.GetCommonIndexNames().GetSize(), 200);
  EXPECT_LE(items, 200);
  EXPECT_GT(items, 190);
  EXPECT_EQ(menu.GetMenuItemCount(), items);
  for (int i = 0; i < menu.GetMenuItemCount(); i++) {
    const UINT id = menu.GetMenuItemID(i);
    EXPECT_GE(id, 34221u);
    EXPECT_LE(id, 34420u);
    // The item's id names it in the view's list.
    CString text;
    menu.GetMenuString(i, text, MF_BYPOSITION);
    EXPECT_EQ(ImItemName(text), f.view.GetCommonIndexNames()[(INT_PTR)(id - 34221)]);
  }

  // The library's list: the feature group less what the main region shows.
  EXPECT_EQ(f.view.PutIndexInMainRegion(L"MA"), 1);
  CMenu library;
  library.CreatePopupMenu();
  EXPECT_EQ(f.view.BuildLibraryCommonIndexMenu(&library), 2);
  EXPECT_EQ(f.view.GetCommonIndexNames().GetSize(), 2);

  // Without a merchandise there is nothing to list.
  CKLineIndexMenuFixture empty(0);
  CMenu none;
  none.CreatePopupMenu();
  EXPECT_EQ(empty.view.BuildCommonIndexMenu(&none), -1);
}

TEST(KLineIndexMenuTest, ItemTextsAreTwentyEightColumns)
{
  struct
  {
    const wchar_t* name;
    const wchar_t* desc;
    int columns;
  } const cases[] = {
      {L"MA", L"均线", 28},                            // two wide characters count four columns
      {L"MACD", L"", 28},                               // padded though the description is empty
      {L"VERYLONGNAME12", L"长", 17},                   // 14 columns or more: one space
      {L"指标名称很长很长", L"说明", 16 + 1 + 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TipTextColumns(CIoViewKLine::IndexMenuItemText(c.name, c.desc)), c.columns) << CString(c.name).Str();
}

TEST(KLineIndexMenuTest, ShowingByNameFollowsKindAndRestriction)
{
  CKLineIndexMenuFixture f;
  f.Show(f.index);
  CChartRegion* mainRegion = f.view.GetMainRegion();

  // A main-chart formula switches the trend signals off.
  f.view.SetDrawSaneIndex(true);
  EXPECT_EQ(f.view.ShowIndexByName(L"MA", false, false), 1);
  EXPECT_FALSE(f.view.IsDrawSaneIndex());
  EXPECT_EQ(f.NamesIn(mainRegion), (ImNames{L"MA"}));
  EXPECT_EQ(f.view.ShowIndexByName(L"NOSUCH", false, false), 0);

  // A stock-only formula chosen on an index: without the switch it stays; with it the view moves to 600000 first.
  EXPECT_EQ(f.view.ShowIndexByName(L"STKONLY", false, true), 1);
  EXPECT_EQ(f.Shown(), f.stock);
  EXPECT_EQ(f.view.FindIndexByName(L"STKONLY")->pRegion, f.Sub(0));
  // On a stock it does not switch; an index-only one does, to 000001.
  EXPECT_EQ(f.view.ShowIndexByName(L"KDJ", false, true), 1);
  EXPECT_EQ(f.Shown(), f.stock);
  EXPECT_EQ(f.view.ShowIndexByName(L"IDXONLY", false, true), 1);
  EXPECT_EQ(f.Shown(), f.index);
  // The move to the index took the stock-only formula away (below).
  EXPECT_EQ(f.view.FindIndexByName(L"STKONLY"), nullptr);

  // Colour K-line and trading system become the tips; a colour K-line removes indicators that draw bars.
  EXPECT_EQ(f.view.ShowIndexByName(L"BARS", false, false), 1);
  EXPECT_EQ(f.view.ShowIndexByName(L"CLRK", false, false), 1);
  EXPECT_TRUE(f.view.HasColorFormula());
  EXPECT_EQ(f.view.FindIndexByName(L"BARS"), nullptr);
  EXPECT_EQ(f.view.ShowIndexByName(L"TRDSYS", true, false), 1);
  EXPECT_FALSE(f.view.HasColorFormula());  // clearFirst took every tip first
  CStringArray shown;
  f.view.GetShownIndexNames(shown);
  EXPECT_TRUE(CIoViewChart::ContainsName(L"TRDSYS", shown));
}

TEST(KLineIndexMenuTest, MerchandiseChangeReplacesUnfitFormulas)
{
  CKLineIndexMenuFixture f;
  f.Show(f.stock);
  ASSERT_EQ(f.view.PutIndexInMainRegion(L"STKMAIN"), 1);
  ASSERT_EQ(f.view.PutIndexInSubRegion(L"STKONLY", true, 0), 1);
  f.view.SetExpertTrade(2);
  f.Show(f.index);
  // The main region cleared with its tips for "MA"; the sub-chart's stock-only formula gives way to "MACD".
  EXPECT_EQ(f.NamesIn(f.view.GetMainRegion()), (ImNames{L"MA"}));
  EXPECT_EQ(f.view.GetExpertTradeKind(), 0);
  EXPECT_EQ(f.NamesIn(f.Sub(0)), (ImNames{L"MACD"}));
  EXPECT_EQ(f.NamesIn(f.Sub(1)), (ImNames{L"VOL"}));
}

TEST(KLineIndexMenuTest, ReplaceIndexByPlacementAndType)
{
  CKLineIndexMenuFixture f;
  f.Show(f.stock);
  // Old unknown: the new one is shown.
  f.view.ReplaceIndex(L"NOSUCH", L"KDJ", false, false, false);
  EXPECT_NE(f.view.FindIndexByName(L"KDJ"), nullptr);
  // A sub-chart formula takes the place of the old one in each region showing it.
  f.view.ReplaceIndex(L"VOL", L"MACD", false, false, true);
  EXPECT_EQ(f.NamesIn(f.Sub(1)), (ImNames{L"MACD"}));
  // Different placement with sameType: the old one is only removed.
  f.view.ReplaceIndex(L"MACD", L"MA", false, false, true);
  EXPECT_EQ(f.view.FindIndexByName(L"MACD"), nullptr);
  EXPECT_EQ(f.NamesIn(f.view.GetMainRegion()), (ImNames{L"MA"}));
  // Unknown new name: nothing happens.
  f.view.ReplaceIndex(L"MA", L"NOSUCH", false, false, false);
  EXPECT_EQ(f.NamesIn(f.view.GetMainRegion()), (ImNames{L"MA"}));
  // A main formula replacing a main one.
  f.view.ReplaceIndex(L"MA", L"STKMAIN", false, false, false);
  EXPECT_EQ(f.NamesIn(f.view.GetMainRegion()), (ImNames{L"STKMAIN"}));
}

TEST(KLineIndexMenuTest, TitleAndToolBarRequests)
{
  CKLineIndexMenuFixture f;
  f.Show(f.stock);
  static std::vector<T_ImPopup> s_seen;
  static UINT s_answer = 0;
  s_seen.clear();
  platform::SetPopupMenuHook([](const CMenu& menu, int, int) {
    s_seen.push_back({CString(), {}});
    for (int i = 0; i < menu.GetMenuItemCount(); i++) {
      CString t;
      menu.GetMenuString(i, t, MF_BYPOSITION);
      s_seen.back().items.push_back({menu.GetMenuItemID(i), t, (menu.GetMenuState(i, MF_BYPOSITION) & MF_CHECKED) != 0});
    }
    return s_answer;
  });
  const ImNames before = f.NamesIn(f.Sub(0));

  // -7 and -8 change nothing and show nothing.
  for (int request : {-7, -8}) f.view.SendMessage(KMsgChartTitleButton, (WPARAM)request, 0);
  EXPECT_TRUE(s_seen.empty());
  EXPECT_EQ(f.NamesIn(f.Sub(0)), before);
  EXPECT_EQ(f.view.GetSubRegions().GetSize(), 2);

  // 0: the period pop-up with the current period checked; choosing week switches.
  s_answer = CIoViewKLine::KCmdIntervalFirst + ENTIWeek;
  f.view.SendMessage(KMsgChartTitleButton, 0, 0);
  ASSERT_EQ(s_seen.size(), 1u);
  ASSERT_EQ(s_seen[0].items.size(), 13u);
  EXPECT_TRUE(s_seen[0].items[ENTIDay].checked);
  EXPECT_EQ(f.view.GetMainInterval(), ENTIWeek);

  // 1: the library's common list (feature group) first; its item shows the formula.
  s_seen.clear();
  s_answer = 34221 + 1;
  f.view.SendMessage(KMsgChartTitleButton, 1, 0);
  ASSERT_EQ(s_seen.size(), 1u);
  EXPECT_EQ(s_seen[0].items.size(), 2u);
  EXPECT_NE(f.view.FindIndexByName(L"FEAT2"), nullptr);

  // -9 ("指") on a sub-chart: the common list of that region; an item goes into it.
  s_seen.clear();
  f.view.SetPickedRegion(f.Sub(1));
  f.view.SetCurrentSubRegion(1);
  s_answer = 0;
  f.view.SendMessage(KMsgChartTitleButton, (WPARAM)-9, 0);
  ASSERT_EQ(s_seen.size(), 1u);
  UINT kdj = 0;
  for (const auto& item : s_seen[0].items)
    if (ImItemName(item.text) == L"KDJ") kdj = item.id;
  ASSERT_NE(kdj, 0u);
  s_answer = kdj;
  f.view.SendMessage(KMsgChartTitleButton, (WPARAM)-9, 0);
  EXPECT_EQ(f.NamesIn(f.Sub(1)), (ImNames{L"KDJ"}));
}

// The container shows the current view's title buttons over it; a press reaches the view, a resting pointer
// shows the button's tip.
TEST(KLineIndexMenuTest, ContainerTitleBarPressesTheViewButtons)
{
  CKLineIndexMenuFixture f;
  CIoViewBase::SetDocumentViewData(&f.hub);
  CIoViewManager container;
  CRect place(0, 0, 900, 640);
  f.host.Host().ClientToScreen(&place);
  ASSERT_TRUE(container.Create(WS_CHILD | WS_VISIBLE, &f.host.Host(), place, 1234));
  TiXmlDocument doc;
  doc.Parse("<IoViewManager ViewTab=\"none\" CurView=\"0\" AutoHide=\"0\" GroupId=\"1\">"
            "<IoView IoViewType=\"IoViewKLine\" MakretId=\"1\" MerchCode=\"600000\" /></IoViewManager>");
  ASSERT_TRUE(container.FromXml(doc.RootElement()));
  auto* kline = dynamic_cast<CIoViewKLine*>(container.GetActiveIoView());
  ASSERT_NE(kline, nullptr);
  if (kline->GetMerchDatas().IsEmpty()) kline->OnVDataMerchChanged(f.stock->m_iMarketId, f.stock->m_StrCode, f.stock);
  // The fixture's colours (the test has no face store).
  for (int key = 0; key < ESCCount; key++) kline->SetIoViewColor(key, RGB(90, 90, 110));
  kline->SetIoViewColor(ESCBackground, RGB(0, 0, 0));
  kline->SetIoViewColor(ESCText, RGB(192, 192, 192));
  kline->SetIoViewColor(ESCChartAxisLine, RGB(160, 0, 0));
  // The page sizes the container after reading it.
  container.MoveWindow(CRect(0, 0, 900, 660), TRUE);
  charttest::Drain();

  // The band lies over the view and names its two buttons.
  CIoViewTitleBar& bar = container.GetTitleBar();
  ASSERT_TRUE(bar.IsWindowVisible());
  EXPECT_EQ(bar.GetView(), kline);
  CRect band, viewRect;
  bar.GetWindowRect(&band);
  kline->GetWindowRect(&viewRect);
  EXPECT_EQ(band.Height(), CIoViewTitleBar::GetBarHeight());
  EXPECT_EQ(viewRect.top, band.bottom);
  EXPECT_EQ(viewRect.Width(), band.Width());
  ASSERT_EQ(bar.GetButtonCount(), 2);
  EXPECT_EQ(bar.ButtonAt(bar.GetButtonRect(0).CenterPoint()), 0);
  EXPECT_EQ(bar.ButtonAt(CPoint(4, 8)), -1);

  // A resting pointer on "指" shows its tip (tips show while the program has the focus).
  kline->SetFocus();
  CPoint choose = bar.GetButtonRect(0).CenterPoint();
  CPoint onScreen = choose;
  bar.ClientToScreen(&onScreen);
  SetCursorPos(onScreen.x, onScreen.y);
  QTest::mouseMove(bar.GetWidget(), QPoint(4, 8));
  QTest::mouseMove(bar.GetWidget(), QPoint(choose.x, choose.y));
  platform::FireWindowTimer(bar.m_hWnd, CIoViewTitleBar::KTipTimer);
  ASSERT_TRUE(bar.GetTip().IsWindowVisible());
  ASSERT_FALSE(bar.GetTip().GetLines().empty());
  EXPECT_EQ(bar.GetTip().GetLines()[0], CString(L"选择指标"));

  // The band and the chart under it, for a look.
  bar.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
  kline->SetRedrawFlags(CIoViewChart::KRedrawAll);
  kline->DrawChart();
  charttest::Drain();
  QImage picture(900, 660, QImage::Format_RGB32);
  picture.fill(Qt::white);
  {
    QPainter painter(&picture);
    painter.drawImage(0, 0, charttest::Snapshot(&bar));
    painter.drawImage(0, CIoViewTitleBar::GetBarHeight(), charttest::Snapshot(kline));
  }
  charttest::SavePng(picture, "kline_container_title_bar.png");

  // "×" deletes the picked sub-chart.
  const INT_PTR subs = kline->GetSubRegions().GetSize();
  ASSERT_GE(subs, 2);
  kline->SetPickedRegion(kline->GetSubRegions()[0].m_pSubRegionMain);
  const CPoint remove = bar.GetButtonRect(1).CenterPoint();
  QTest::mouseClick(bar.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(remove.x, remove.y));
  EXPECT_TRUE(guitest::ProcessUntil([&] { return kline->GetSubRegions().GetSize() == subs - 1; }));

  // "指" offers the common indicators for the picked sub-chart; the chosen one goes into it.
  ImChooseKdj(f.offered);
  CChartRegion* target = kline->GetSubRegions()[0].m_pSubRegionMain;
  kline->SetPickedRegion(target);
  QTest::mouseClick(bar.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(choose.x, choose.y));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return !f.offered.empty(); }));
  std::vector<CString> inTarget;
  for (INT_PTR i = 0; i < kline->GetMerchDatas()[0]->aIndexs.GetSize(); i++)
    if (kline->GetMerchDatas()[0]->aIndexs[i]->pRegion == target)
      inTarget.push_back(kline->GetMerchDatas()[0]->aIndexs[i]->m_strIndexName);
  EXPECT_EQ(inTarget, (ImNames{L"KDJ"}));

  // The view deleted through the container takes the band with it.
  container.SendMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)-4, 0);
  EXPECT_EQ(container.GetIoViewCount(), 0);
  EXPECT_EQ(bar.GetView(), nullptr);
  EXPECT_FALSE(bar.IsWindowVisible());

  container.DestroyWindow();
  CIoViewBase::SetDocumentViewData(nullptr);
}

// The centre of a sub-chart's own title button, in the view's client coordinates.
QPoint ImTitleButtonCentre(CChartRegion* pRegion, int nButton)
{
  const CRect rc = pRegion->GetRect();
  const int y = rc.top + 8;
  int left = -1;
  int right = -1;
  for (int x = rc.left; x < rc.right; x++) {
    if (pRegion->TitleButtonAt(x, y) != nButton) continue;
    if (left < 0) left = x;
    right = x;
  }
  return QPoint((left + right) / 2, y);
}

// Every sub-chart draws its own title buttons; pressing them with the mouse reaches the view's requests for that
// sub-chart: "指" offers the common indicators for it, "×" deletes it and no other, "+" adds one.
TEST(KLineIndexMenuTest, SubChartTitleButtonsAnswerThePointer)
{
  CKLineIndexMenuFixture f;
  f.Show(f.stock);
  const QImage picture = f.Picture();
  charttest::SavePng(picture, "kline_sub_chart_title_buttons.png");
  ASSERT_GE(f.view.GetSubRegions().GetSize(), 2);
  for (INT_PTR i = 0; i < f.view.GetSubRegions().GetSize(); i++) EXPECT_TRUE(f.Sub((int)i)->HasTitleButtons());
  EXPECT_FALSE(f.view.GetMainRegion()->HasTitleButtons());
  // The "×" box is framed in the text colour at the right of the sub-chart's title.
  const QPoint close = ImTitleButtonCentre(f.Sub(0), ECTB_DelSubChart);
  ASSERT_GE(close.x(), 0);
  EXPECT_EQ(picture.pixel(close.x(), f.Sub(0)->GetRect().top + 1) & 0xFFFFFFu, 0xC0C0C0u);

  QWidget* widget = f.view.GetWidget();
  ImChooseKdj(f.offered);
  // "指" of the second sub-chart, which was not picked before.
  f.view.SetPickedRegion(f.Sub(0));
  CChartRegion* second = f.Sub(1);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, ImTitleButtonCentre(second, ECTB_ChooseIndex));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return !f.offered.empty(); }));
  EXPECT_EQ(f.NamesIn(second), (ImNames{L"KDJ"}));

  // "×" of the first sub-chart deletes that one.
  const INT_PTR before = f.view.GetSubRegions().GetSize();
  CChartRegion* first = f.Sub(0);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, ImTitleButtonCentre(first, ECTB_DelSubChart));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return f.view.GetSubRegions().GetSize() == before - 1; }));
  EXPECT_EQ(f.Sub(0), second);
  EXPECT_EQ(f.NamesIn(second), (ImNames{L"KDJ"}));

  // "+" adds a sub-chart, which has its buttons too.
  f.Picture();
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, ImTitleButtonCentre(second, ECTB_AddSubChart));
  ASSERT_TRUE(guitest::ProcessUntil([&] { return f.view.GetSubRegions().GetSize() == before; }));
  EXPECT_TRUE(f.Sub((int)before - 1)->HasTitleButtons());
}

TEST(KLineIndexMenuTest, RequestOneWithoutIndicatorsSaysSo)
{
  CKLineIndexMenuFixture f;
  f.Show(f.stock);
  // Every formula of the library gone: nothing to offer.
  using namespace formula_lib_test;
  WriteFile(f.lib.Path(&T_FormularPaths::m_strSys), PlainFile({Technical("技术指标公式", "趋势型", "")}));
  WriteFile(f.lib.Path(&T_FormularPaths::m_strUser), PlainFile({}));
  f.lib.Load();
  CFormularLib::SetInstance(f.lib.m_pLib.get());
  std::vector<CString> texts;
  platform::SetMessageBoxHook([&texts](const platform::MessageBoxRequest& r) {
    texts.push_back(r.text);
    return IDOK;
  });
  bool tracked = false;
  platform::SetPopupMenuHook([&tracked](const CMenu& menu, int, int) {
    tracked = menu.GetMenuItemCount() > 0;
    return 0u;
  });
  f.view.SendMessage(KMsgChartTitleButton, 1, 0);
  // The trend-signal item of the main region is not an indicator.
  ASSERT_EQ(texts.size(), tracked ? 0u : 1u);
  if (!tracked)
  {
    EXPECT_EQ(texts[0], CString(L"当前无可用指标,请在指标公式中设置!"));
  }
}

TEST(KLineIndexMenuTest, CommandsForSignalsExpertsAndTips)
{
  CKLineIndexMenuFixture f;
  f.Show(f.stock);
  // 34424: the active region cleared and the trend signals on.
  f.view.SetPickedRegion(f.view.GetMainRegion());
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdTrendSignals, 0);
  EXPECT_TRUE(f.view.IsDrawSaneIndex());
  EXPECT_TRUE(f.NamesIn(f.view.GetMainRegion()).empty());

  // Expert systems: created by the first command, switched by another.
  f.view.SendMessage(WM_COMMAND, 34428, 0);
  EXPECT_EQ(f.view.GetExpertTradeKind(), 2);
  f.view.SendMessage(WM_COMMAND, 34431, 0);
  EXPECT_EQ(f.view.GetExpertTradeKind(), 5);

  // The choosers: 35104 the trading system; Ctrl+K on an index asks for a stock-only colour formula.
  static int s_mode = 0;
  SetKLineFormulaChooser([](CWnd*, int mode) {
    s_mode = mode;
    return GetChartFormulaEngine()->FindFormular(mode == 3 ? L"TRDSYS" : L"CLRK");
  });
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdChooseTradingSystem, 0);
  EXPECT_EQ(s_mode, 3);
  CStringArray shown;
  f.view.GetShownIndexNames(shown);
  EXPECT_TRUE(CIoViewChart::ContainsName(L"TRDSYS", shown));
  f.view.ChooseColorKLine();
  EXPECT_EQ(s_mode, 1);
  EXPECT_TRUE(f.view.HasColorFormula());

  // 35105: every tip removed.
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdClearAllTips, 0);
  EXPECT_FALSE(f.view.HasColorFormula());
  EXPECT_EQ(f.view.GetExpertTradeKind(), 0);
  f.view.GetShownIndexNames(shown);
  EXPECT_FALSE(CIoViewChart::ContainsName(L"TRDSYS", shown));
}

TEST(KLineIndexMenuTest, RestrictedColourFormulaAsksFirst)
{
  CKLineIndexMenuFixture f;
  f.Show(f.index);
  // A stock-only colour-K-line formula on an index.
  std::shared_ptr<CFormularContent> stockOnly = GetChartFormulaEngine()->FindFormular(L"CLRK");
  ASSERT_NE(stockOnly, nullptr);
  stockOnly->m_byIndexStockType = 2;
  SetKLineFormulaChooser([](CWnd*, int) { return GetChartFormulaEngine()->FindFormular(L"CLRK"); });
  struct
  {
    int answer;
    bool coloured;
  } const cases[] = {{IDNO, false}, {IDYES, true}};
  for (const auto& c : cases) {
    std::vector<CString> texts;
    const int answer = c.answer;
    platform::SetMessageBoxHook([&texts, answer](const platform::MessageBoxRequest& r) {
      texts.push_back(r.text);
      return answer;
    });
    f.view.ClearAllTips();
    f.view.ChooseColorKLine();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], CString(L"你选定的指标为个股专用指标，与当前的商品并不匹配！\r\n您确定要选择该指标吗？"));
    EXPECT_EQ(f.view.HasColorFormula(), c.coloured);
  }
}

TEST(KLineIndexMenuTest, OverlayIndicatorFromTheManager)
{
  CKLineIndexMenuFixture f;
  f.Show(f.stock);
  f.view.SetPickedRegion(f.Sub(0));
  // Nothing chosen: nothing added.
  f.view.m_fnChooseOverlayFormula = [] { return std::shared_ptr<CFormularContent>(); };
  EXPECT_EQ(f.view.AddOverlayIndex(), 0);
  EXPECT_EQ(f.NamesIn(f.Sub(0)), (ImNames{L"RSI"}));
  // A formula already there: nothing; another: beside it, and it survives the clearing of the removable ones.
  f.view.m_fnChooseOverlayFormula = [] { return GetChartFormulaEngine()->FindFormular(L"RSI"); };
  EXPECT_EQ(f.view.AddOverlayIndex(), 0);
  f.view.m_fnChooseOverlayFormula = [] { return GetChartFormulaEngine()->FindFormular(L"KDJ"); };
  f.view.SendMessage(WM_COMMAND, CIoViewKLine::KCmdOverlayIndex, 0);
  EXPECT_EQ(f.NamesIn(f.Sub(0)), (ImNames{L"RSI", L"KDJ"}));
  f.view.ClearRegionIndexes(f.Sub(0), false, false);
  EXPECT_EQ(f.NamesIn(f.Sub(0)), (ImNames{L"KDJ"}));
}

TEST(KLineIndexMenuTest, RemovingTheColourFormulaByNameGivesTheCandlesTheirColours)
{
  CKLineIndexMenuFixture f;
  f.view.SetNodeNumber(40);
  f.Show(f.stock);
  ASSERT_EQ(f.view.ShowIndexByName(L"CLRK", false, false), 1);
  f.view.ClearRegionIndexes(f.view.GetMainRegion(), false, true);  // no average line over the candles
  f.view.RemoveIndexByName(L"CLRK");
  EXPECT_FALSE(f.view.HasColorFormula());
  const QImage picture = f.Picture();
  const CArray<CAxisNode, CAxisNode&>& axis = f.view.GetMainRegion()->GetXAxisNodes();
  for (int i = 30; i < 40; i++) {
    CNodeData node;
    ASSERT_TRUE(f.Main()->m_pKLinesShow->GetAt(i, node));
    int yOpen = 0, yClose = 0;
    ASSERT_TRUE(f.view.GetKLineCurve()->ValueToY(node.m_fOpen, yOpen, TRUE));
    ASSERT_TRUE(f.view.GetKLineCurve()->ValueToY(node.m_fClose, yClose, TRUE));
    const QRgb want = node.m_fClose > node.m_fOpen ? qRgb(255, 60, 60) : qRgb(60, 255, 60);
    EXPECT_EQ(picture.pixel(axis[i].m_iCenterPixel, (yOpen + yClose) / 2), want) << i;
  }
}

TEST(KLineIndexMenuTest, KLineMenuCarriesTheIndicatorPopups)
{
  CKLineIndexMenuFixture f;
  f.Show(f.stock);
  static std::vector<T_ImPopup> s_top;
  s_top.clear();
  platform::SetPopupMenuHook([](const CMenu& menu, int, int) {
    s_top = ImReadMenu(menu);
    return 34427u;  // the first expert system
  });
  const CRect plot = f.view.GetMainRegion()->GetPlotRect();
  f.view.OnRegionRButtonDown(f.view.GetMainRegion(), nullptr, nullptr, nullptr, plot.CenterPoint().x,
                             plot.CenterPoint().y);
  std::vector<CString> titles;
  for (const auto& p : s_top)
    if (!p.title.IsEmpty()) titles.push_back(p.title);
  for (const wchar_t* want : {L"所有指标", L"常用指标", L"专家提示"})
    EXPECT_NE(std::find(titles.begin(), titles.end(), CString(want)), titles.end()) << CString(want).Str();
  EXPECT_EQ(f.view.GetExpertTradeKind(), 1);
}
