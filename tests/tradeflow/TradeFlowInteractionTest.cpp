// The three views in the program's frame: keys and the wheel through the platform's event pipeline on a view inside
// a page's container, their menus through the layer's pop-up hook, the broker view's timer through the platform's
// test hook, and their elements in page files.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include "ioview/IoViewManager.h"
#include "ioview/TavrinView.h"
#include "ioview/tradeflow/IoViewBrokerIO.h"
#include "ioview/tradeflow/IoViewFenJiaBiao.h"
#include "ioview/tradeflow/IoViewTimeSale.h"
#include "model/MmiCommExtend.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestHooks.h"
#include "tests/tradeflow/TradeFlowTestSupport.h"

namespace {

// Stands in for the program's frame: a zoom request is recorded, not carried out, so a test can
// count the requests and see which window each one named.
class CZoomFrame : public iotest::CFakeFrame
{
public:
  CZoomFrame() { sink.CreateEx(0, nullptr, L"sink", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0); }
  ~CZoomFrame() override { sink.DestroyWindow(); }
  BOOL ToggleMaximizeView(CWnd* pView) override
  {
    zoomed.push_back(pView);
    return TRUE;
  }
  // Whatever goes to the main frame window lands on this bare pop-up, which lives exactly as long
  // as the frame object.
  CWnd* GetMainFrameWnd() override { return &sink; }
  std::vector<CWnd*> zoomed;
  CWnd sink;
};

// A page main view in a host window holding one view of the given type for 600000.
struct CPageOfOne
{
  // Check created before touching view: if either the window or the element fails, created stays
  // false, and after a failed window view is still null. The width picks the time-sale layout: the
  // tests get several column groups at 900 and the single table at 200.
  explicit CPageOfOne(const char* type, int width = 900, int height = 400)
  {
    host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, width + 20, height + 20), nullptr, 0);
    host.ShowWindow(SW_SHOWNA);
    // Nothing else here hands the hub to the page, so this static must be set before the page is
    // built from its element.
    CIoViewBase::SetDocumentViewData(&f.hub);
    page = new CTavrinView;  // the main view deletes itself with its window
    created = page->CreateIn(&host, 100) != FALSE;
    if (!created) return;
    page->MoveWindow(CRect(0, 0, width, height));
    const std::string xml = std::string("<TavrinView bMinMax=\"0\"><IoViewManager ViewTab=\"none\" CurView=\"0\" "
                                        "GroupId=\"1\"><IoView IoViewType=\"") +
                            type + "\" MerchCode=\"600000\" MakretId=\"0\" /></IoViewManager></TavrinView>";
    TiXmlDocument doc;
    doc.Parse(xml.c_str());
    created = page->FromXml(&host, doc.RootElement()) != FALSE;
    view = page->GetIoViewManager().GetActiveIoView();
    // The main view lays its container out over its new size.
    page->MoveWindow(CRect(0, 0, width, height - 1));
    // The page already had this size before the element was read, so it goes to 900x399 and back
    // to 900x400: both moves are real size changes.
    page->MoveWindow(CRect(0, 0, width, height));
    iotest::DrainPosted();
  }
  // The windows go first, while the hub and the frame still exist, since members are destroyed
  // only after this body. The static is shared by all fixtures: with two alive, the later one's
  // hub is in force.
  ~CPageOfOne()
  {
    if (host.GetSafeHwnd()) host.DestroyWindow();
    CIoViewBase::SetDocumentViewData(nullptr);
  }
  // Qt counts 120 per notch, positive away from the user. The event is delivered before this
  // returns, so its effect can be checked on the next line.
  void Wheel(CWnd& target, int delta)
  {
    QWidget* w = target.GetWidget();
    QWheelEvent wheel(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
  }
  // Sends both halves of the stroke straight to the target's widget; a handler acting on press and
  // release alike would show as a doubled count.
  void Press(CWnd& target, Qt::Key key)
  {
    QTest::keyPress(target.GetWidget(), key);
    QTest::keyRelease(target.GetWidget(), key);
  }

  // Declared ahead of the hub and the host, so it is built first and destroyed last; a zoom
  // request during teardown still finds it.
  CZoomFrame frame;
  flowtest::CFlowHub f;
  CWnd host;
  CTavrinView* page = nullptr;
  // Not owned: it belongs to the page's container and must not be used once the host window is
  // destroyed.
  CIoViewBase* view = nullptr;
  bool created = false;
};

TEST(TradeFlowKeys, WheelPagesOncePerNotchAndF1ZoomsOnce)
{
  CPageOfOne p("IoViewTimeSale");
  ASSERT_TRUE(p.created);
  auto* sale = dynamic_cast<CIoViewTimeSale*>(p.view);
  ASSERT_NE(sale, nullptr);
  ASSERT_EQ(sale->GetMerch(), p.f.stock);
  p.f.SetTicks(p.f.stock, flowtest::CFlowHub::DayTicks(400));
  // Replacing the hub's ticks does not reach the view by itself; this notification makes it take
  // up the 400 ticks, whose last index is 399.
  sale->OnVDataMerchTimeSalesUpdate(p.f.stock);
  ASSERT_TRUE(sale->IsMultiColumn());
  const int page = sale->GetPageCapacity();
  ASSERT_GT(page, 0);
  ASSERT_LT(page * 3, 400);
  EXPECT_EQ(sale->GetPageLast(), 399);
  // Towards the user on the newest page: nothing.
  p.Wheel(sale->GetMultiGrid(), -120);
  EXPECT_EQ(sale->GetPageLast(), 399);
  // One notch away from the user (over the grid, as a user turns it): one page back.
  p.Wheel(sale->GetMultiGrid(), 120);
  // With a page of 60, for example, the last tick shown goes from 399 to 339, then to 219 after
  // the double notch, and forward to 279 after the notch back.
  EXPECT_EQ(sale->GetPageLast(), 399 - page);
  // Two notches: two pages.
  p.Wheel(*sale, 240);
  EXPECT_EQ(sale->GetPageLast(), 399 - 3 * page);
  // Towards the user now pages forward again.
  p.Wheel(*sale, -120);
  EXPECT_EQ(sale->GetPageLast(), 399 - 2 * page);
  // End, then Home.
  p.Press(sale->GetMultiGrid(), Qt::Key_End);
  EXPECT_EQ(sale->GetPageLast(), 399);
  EXPECT_TRUE(sale->IsFollowLatest());
  p.Press(sale->GetMultiGrid(), Qt::Key_Home);
  EXPECT_EQ(sale->GetPageFirst(), 0);
  EXPECT_FALSE(sale->IsFollowLatest());
  // F1: one press, one zoom of the page main view.
  p.Press(sale->GetMultiGrid(), Qt::Key_F1);
  ASSERT_EQ(p.frame.zoomed.size(), 1u);
  EXPECT_EQ(p.frame.zoomed[0], p.page);
  // The same key on the view itself instead of its grid: either route must add exactly one zoom,
  // which makes two in total.
  p.Press(*sale, Qt::Key_F1);
  EXPECT_EQ(p.frame.zoomed.size(), 2u);
}

TEST(TradeFlowKeys, PageDownInHistoryModeKeepsTheMerchandise)
{
  // Narrow enough for one column group, so the keys below go to the single table.
  CPageOfOne p("IoViewTimeSale", 200, 300);
  ASSERT_TRUE(p.created);
  auto* sale = dynamic_cast<CIoViewTimeSale*>(p.view);
  ASSERT_NE(sale, nullptr);
  // Live, PageDown steps to the next merchandise of the model.
  p.Press(sale->GetSingleGrid(), Qt::Key_PageDown);
  // Shows that the key really steps the merchandise while live; without this, the unchanged
  // merchandise in history mode would prove little.
  EXPECT_NE(sale->GetMerch(), p.f.stock);
  p.f.hub.OnViewMerchChanged(sale, p.f.stock);
  ASSERT_EQ(sale->GetMerch(), p.f.stock);
  // 86400 seconds back is the day before the flow date, so the session start checked below is
  // 08:00 with a day offset of -1.
  sale->SetHistoryDate(CGmtTime(flowtest::kFlowDate.GetTime() - 86400));
  EXPECT_TRUE(sale->IsHistory());
  EXPECT_EQ(sale->GetTradingDay().m_MarketIOCTime.m_TimeInit.m_Time, flowtest::At(8, 0, 0, -1));
  p.Press(sale->GetSingleGrid(), Qt::Key_PageDown);
  p.Press(sale->GetSingleGrid(), Qt::Key_PageUp);
  EXPECT_EQ(sale->GetMerch(), p.f.stock);
}

TEST(TradeFlowKeys, BrokerViewF1ZoomsOnceAndItsTimerAsks)
{
  CPageOfOne p("IoViewBrokerIO");
  ASSERT_TRUE(p.created);
  auto* brokers = dynamic_cast<CIoViewBrokerIO*>(p.view);
  ASSERT_NE(brokers, nullptr);
  p.Press(brokers->GetGrid(), Qt::Key_F1);
  EXPECT_EQ(p.frame.zoomed.size(), 1u);
  // Drops the requests sent while the page was built, so the counts below belong to the timer
  // alone.
  p.f.ClearSent();
  ASSERT_TRUE(platform::FireWindowTimer(brokers->GetSafeHwnd(), CIoViewBrokerIO::KTimerIdRequest));
  const auto inOut = p.f.Sent(ECTReqBrokerInOut);
  ASSERT_EQ(inOut.size(), 1u);
  auto* req = static_cast<CMmiReqBrokerInOut*>(inOut[0].req.get());
  EXPECT_EQ(req->m_iMarketId, 0);
  EXPECT_EQ(req->m_StrCode, CString(L"600000"));
  EXPECT_EQ(p.f.Sent(ECTReqBroker).size(), 1u);
}

// The items of a pop-up as "id:text" lines, sub-menus as "[text]", separators as "-".
std::vector<std::string> MenuItems(const CMenu& menu)
{
  std::vector<std::string> items;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    // The platform gives 0 for a separator and -1, as an unsigned value, for an item that opens a
    // sub-menu; neither is a command, so both are tested before the id is printed.
    const UINT id = menu.GetMenuItemID(i);
    CString text;
    menu.GetMenuString(i, text, MF_BYPOSITION);
    const std::string utf8 = platform::WideToUtf8(text.GetString());
    if (id == 0)
      items.push_back("-");
    else if (id == (UINT)-1)
      items.push_back("[" + utf8 + "]");
    else
      items.push_back(std::to_string(id) + ":" + utf8);
  }
  return items;
}

struct CMenuHook
{
  // The answer is the command the pop-up reports as chosen; 0 means nothing was picked. The hook
  // is global and holds this object's address, so only one may be active at a time, and it must be
  // removed before the object goes.
  CMenuHook(UINT answer = 0)
  {
    platform::SetPopupMenuHook([this, answer](const CMenu& menu, int, int) -> UINT {
      items = MenuItems(menu);
      // Position 9 counts from zero and includes separators. In the time-sale menu that is the
      // marking sub-menu; in the other two menus it is a separator or a plain item, so markItems
      // stays empty.
      if (CMenu* marks = menu.GetSubMenu(9)) markItems = MenuItems(*marks);
      ++shown;
      return answer;
    });
  }
  ~CMenuHook() { platform::SetPopupMenuHook(nullptr); }
  std::vector<std::string> items, markItems;
  int shown = 0;
};

TEST(TradeFlowMenus, TheThreeViewsMenus)
{
  CPageOfOne p("IoViewTimeSale");
  ASSERT_TRUE(p.created);
  auto* sale = dynamic_cast<CIoViewTimeSale*>(p.view);
  ASSERT_NE(sale, nullptr);
  {
    CMenuHook hook;
    // A right click on either grid.
    QTest::mouseClick(sale->GetMultiGrid().GetWidget(), Qt::RightButton, Qt::NoModifier, QPoint(20, 40));
    iotest::DrainPosted();
    // Counted after the posted messages have run, so a second pop-up arriving that way would be
    // noticed too.
    ASSERT_EQ(hook.shown, 1);
    const std::vector<std::string> expected = {"[切割(&S)]", "34013:删除(&D)",  "-", "46969:复制(&C)\tCtrl+C",
                                               "46988:贴上(&P)\tCtrl+V", "-", "34005:放大(&Z)\tF7", "-",
                                               "34015:寻找(&F)\tCtrl+F", "[标记当前商品]", "32780:风格设置(&O)\tAlt+O"};
    EXPECT_EQ(hook.items, expected);
    const std::vector<std::string> marks = {"46012:取消标记", "-", "46013:标记文字    CTRL+Q", "46014:标记①", "46015:标记②",
                                            "46016:标记③", "46017:标记④", "46018:标记⑤", "46019:标记⑥", "-",
                                            "46020:标记管理"};
    EXPECT_EQ(hook.markItems, marks);
  }
}

TEST(TradeFlowMenus, TheDistributionAndBrokerMenusEditMenu565)
{
  CPageOfOne p("IoViewFenJiaBiao");
  ASSERT_TRUE(p.created);
  auto* levels = dynamic_cast<CIoViewFenJiaBiao*>(p.view);
  ASSERT_NE(levels, nullptr);
  {
    // The ratio item is posted back to the view itself.
    CMenuHook hook(CIoViewFenJiaBiao::KCmdToggleRatio);
    levels->ShowDistributionMenu(CPoint(10, 10));
    iotest::DrainPosted();
    const std::vector<std::string> expected = {"[切割(&S)]", "34013:删除(&D)", "-", "46969:复制(&C)\tCtrl+C",
                                               "46988:贴上(&P)\tCtrl+V", "-", "34005:放大(&Z)\tF7", "-",
                                               "34510:比例显示", "-", "34015:寻找(&F)\tCtrl+F",
                                               "32780:风格设置(&O)\tAlt+O", "46962:打印(&P)\tCtrl+P"};
    EXPECT_EQ(hook.items, expected);
    // The chosen command has come back to the view through the message queue; the check mark
    // tested next depends on this state.
    EXPECT_TRUE(levels->IsRatioDisplay());
  }
  {
    // Checked while the ratio display is on; a click on the grid's right button shows it too.
    UINT state = 0;
    platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
      // The state has to be read inside the callback, while the pop-up exists.
      state = menu.GetMenuState(CIoViewFenJiaBiao::KCmdToggleRatio, MF_BYCOMMAND);
      return 0;
    });
    QTest::mouseClick(levels->GetGrid().GetWidget(), Qt::RightButton, Qt::NoModifier, QPoint(20, 40));
    // The callback refers to the local state variable, so it must be removed before this block
    // ends.
    platform::SetPopupMenuHook(nullptr);
    // The menu state is a set of flags, so the check mark is masked out and not compared as a
    // whole.
    EXPECT_TRUE(state & MF_CHECKED);
  }
  CPageOfOne b("IoViewBrokerIO");
  ASSERT_TRUE(b.created);
  auto* brokers = dynamic_cast<CIoViewBrokerIO*>(b.view);
  ASSERT_NE(brokers, nullptr);
  CMenuHook hook;
  QTest::mouseClick(brokers->GetGrid().GetWidget(), Qt::RightButton, Qt::NoModifier, QPoint(20, 40));
  iotest::DrainPosted();
  ASSERT_EQ(hook.shown, 1);
  const std::vector<std::string> expected = {"[切割(&S)]", "34013:删除(&D)", "-", "46969:复制(&C)\tCtrl+C",
                                             "46988:贴上(&P)\tCtrl+V", "-", "34005:放大(&Z)\tF7",
                                             "34015:寻找(&F)\tCtrl+F", "32780:风格设置(&O)\tAlt+O",
                                             "46962:打印(&P)\tCtrl+P", "-"};
  EXPECT_EQ(hook.items, expected);
}

// ---- elements ----

template <class View>
void CheckElementRoundTrip(const char* type)
{
  flowtest::CFlowHub f;
  // A code holding characters XML must escape.
  CWnd host;
  View view;
  view.SetViewData(&f.hub);
  ASSERT_TRUE(iotest::CreateIn(host, view));
  // The quote, the less-than sign and the ampersand would each break an attribute value if written
  // raw.
  CMerch* odd = f.Merch(0, L"60\"0<0&");
  ASSERT_NE(odd, nullptr);
  view.OnVDataMerchChanged(0, odd->m_StrCode, odd);
  const CString xml = view.ToXml();
  TiXmlDocument doc;
  doc.Parse(platform::WideToUtf8(xml.GetString()).c_str());
  ASSERT_FALSE(doc.Error()) << platform::WideToUtf8(xml.GetString());
  TiXmlElement* element = doc.RootElement();
  EXPECT_STREQ(element->Value(), "IoView");
  EXPECT_STREQ(element->Attribute("IoViewType"), type);
  // The parser undoes the escaping, so getting the same text back shows that it was written
  // correctly.
  EXPECT_STREQ(element->Attribute("MerchCode"), "60\"0<0&");
  EXPECT_STREQ(element->Attribute("MakretId"), "0");
  View other;
  other.SetViewData(&f.hub);
  ASSERT_TRUE(iotest::CreateIn(host, other));
  EXPECT_TRUE(other.FromXml(element));
  EXPECT_EQ(other.GetMerch(), odd);
  // Another type is refused and changes nothing.
  element->SetAttribute("IoViewType", "IoViewReport");
  View third;
  third.SetViewData(&f.hub);
  ASSERT_TRUE(iotest::CreateIn(host, third));
  // Only the type was altered; code and market are still those that loaded a moment ago, so the
  // refusal can come from the type alone.
  EXPECT_FALSE(third.FromXml(element));
  EXPECT_EQ(third.GetMerch(), nullptr);
  // The default element: no code, market -1.
  TiXmlDocument def;
  def.Parse(platform::WideToUtf8(view.GetDefaultXML().GetString()).c_str());
  ASSERT_FALSE(def.Error());
  EXPECT_STREQ(def.RootElement()->Attribute("IoViewType"), type);
  EXPECT_STREQ(def.RootElement()->Attribute("MakretId"), "-1");
  EXPECT_STREQ(def.RootElement()->Attribute("MerchCode"), "");
  // An element without code and market yields a view without merchandise.
  View bare;
  bare.SetViewData(&f.hub);
  ASSERT_TRUE(iotest::CreateIn(host, bare));
  // Loading still succeeds: an empty code with market -1 counts as a valid element, unlike a wrong
  // type.
  EXPECT_TRUE(bare.FromXml(def.RootElement()));
  EXPECT_EQ(bare.GetMerch(), nullptr);
  // The child windows go before their host, and all of them before the local view objects and the
  // hub.
  for (CWnd* w : std::initializer_list<CWnd*>{&view, &other, &third, &bare}) w->DestroyWindow();
  host.DestroyWindow();
}

TEST(TradeFlowElements, RoundTripsWithAnEscapedCode)
{
  // A fatal assertion leaves only the helper call it occurs in, so the remaining types are still
  // checked.
  CheckElementRoundTrip<CIoViewTimeSale>("IoViewTimeSale");
  CheckElementRoundTrip<CIoViewFenJiaBiao>("IoViewFenJiaBiao");
  CheckElementRoundTrip<CIoViewBrokerIO>("IoViewBrokerIO");
}

TEST(TradeFlowElements, TheRegistryMakesTheThreeViews)
{
  struct Case
  {
    int cmd;
    CRuntimeClass* cls;
  };
  for (const Case c : {Case{33354, RUNTIME_CLASS(CIoViewTimeSale)}, Case{33367, RUNTIME_CLASS(CIoViewFenJiaBiao)},
                       Case{33376, RUNTIME_CLASS(CIoViewBrokerIO)}}) {
    T_IoViewObject* record = CIoViewManager::GetIoViewObjectByCmd(c.cmd);
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(record, nullptr) << c.cmd;
    // Each class has a single runtime class object, so comparing addresses is enough to identify
    // it.
    EXPECT_EQ(record->m_pIoViewClass, c.cls) << c.cmd;
  }
}

}  // namespace
