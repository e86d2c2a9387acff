// The view actions the views' menus and the tool bars send to the frame: 选择商品 opens the full keyboard wizard
// for the wizard's owner without changing its mode, 返回 goes back a page, the bold switches of the main and
// the custom tool bars reach the active container, the views' block commands go back to the active view, the
// new menu items open the broker watch and the composite ranking; the settings dialogs 栏目设置, the connection
// information and 通讯设置; and a new tab takes a free view group.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <memory>

#include "app/KeyBoardDlg.h"
#include "app/MainFrame.h"
#include "app/MainFrameMenu.h"
#include "common/EtcConfig.h"
#include "common/HotKey.h"
#include "controls/toolbar/CustomToolScheme.h"
#include "controls/toolbar/TBCustomToolsBar.h"
#include "controls/toolbar/TBWnd.h"
#include "controls/toolbar/TBWndButton.h"
#include "hub/ViewData.h"
#include "libs/linkhub/ServerState.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/report/IoViewReport.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "ui/DlgConnectInfo.h"
#include "ui/DlgConnectSet.h"
#include "ui/DlgSetMerch.h"
#include "ui/LoginFiles.h"

namespace {

class MainFrameViewActionsTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub(true));
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
    frame = frametest::StartFrame(hub.get(), 1200, 800);
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override
  {
    CDialog::SetModalTestHook(nullptr);
    frametest::StopFrame(frame);
  }
  void Command(UINT id) { frame->SendMessage(WM_COMMAND, MAKEWPARAM((WORD)id, 0), 0); }
  // A page with the view of a command, active.
  CIoViewBase* PageWith(int iCmdId, const wchar_t* name = L"")
  {
    CMPIChildFrame* page = frame->OpenNewPage(TRUE);
    if (!page) return nullptr;
    page->SetCfmName(name);
    return frame->CreateIoView(iCmdId, TRUE, nullptr);
  }

  TempWorkDir folder;
  std::vector<CString> boxes;
};

TEST_F(MainFrameViewActionsTest, ChooseMerchOpensTheFullWizardForItsOwnerAndKeepsTheOwnersMode)
{
  CHotKey index;
  index.m_eHotKeyType = CHotKey::EHKTIndex;
  index.m_StrKey = L"MACD";
  index.m_StrParam1 = L"MACD";
  hub->m_HotKeyList.AddHotKey(index);
  CIoViewBase* view = PageWith(33357);
  ASSERT_NE(view, nullptr);
  frame->GetWidget()->activateWindow();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == frame->GetWidget(); }));
  view->SetFocus();
  QApplication::processEvents();
  // The owner asked for merchandise only.
  frame->SetKeyboardWizardOwner(view, 0);
  Command(34004);
  CKeyBoardDlg* wizard = frame->GetKeyBoardDlg();
  ASSERT_NE(wizard, nullptr);
  EXPECT_TRUE(wizard->IsWindowVisible());
  EXPECT_EQ(frame->GetKeyboardWizardMode(), 0);
  EXPECT_EQ(frame->GetKeyboardWizardOwner(), view);
  // At the wizard's default place (no placement of its own: the lower right corner of the page area).
  EXPECT_TRUE(wizard->GetPlacement().IsRectEmpty());
  // The code box has the focus, and what the user types there is the wizard's input: every kind of entry,
  // not merchandise only.
  CWnd* box = frame->GetCodeBox();
  ASSERT_NE(box, nullptr);
  CWnd* focus = CWnd::GetFocus();
  ASSERT_TRUE(focus && (focus == box || focus->GetParent() == box));
  QTest::keyClicks(QApplication::focusWidget(), "MACD");
  QApplication::processEvents();
  ASSERT_EQ(frame->GetKeyBoardDlg(), wizard);
  bool indexFound = false;
  for (const CHotKey& match : wizard->GetMatches()) indexFound = indexFound || match.m_eHotKeyType == CHotKey::EHKTIndex;
  EXPECT_TRUE(indexFound);
  // An open wizard stays the one.
  Command(34004);
  EXPECT_EQ(frame->GetKeyBoardDlg(), wizard);
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

TEST_F(MainFrameViewActionsTest, GoBackReturnsToThePreviousPageFromAnyView)
{
  // From a quote report (a plain view) and from a time-sharing chart (its own back step).
  for (const int cmd : {33357, 33350}) {
    CIoViewBase* first = PageWith(33391);
    ASSERT_NE(first, nullptr);
    CMPIChildFrame* before = frame->GetActivePage();
    CIoViewBase* view = PageWith(cmd);
    ASSERT_NE(view, nullptr) << cmd;
    frame->PushPageHistory(before);
    ASSERT_NE(frame->GetActivePage(), before);
    Command(34014);
    EXPECT_EQ(frame->GetActivePage(), before) << cmd;
  }
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

TEST_F(MainFrameViewActionsTest, TheBoldSwitchesOfTheToolBarsReachTheActiveContainer)
{
  CIoViewBase* view = PageWith(33357);
  ASSERT_NE(view, nullptr);
  CIoViewManager* container = view->GetIoViewManager();
  ASSERT_NE(container, nullptr);
  CTBWnd* bar = frame->GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  for (const BOOL bold : {TRUE, FALSE}) {
    bar->SetBold(bold);
    Command(34016);
    EXPECT_EQ(container->GetBoldFont(), bold);
    EXPECT_EQ(view->GetIoViewFont(0)->lfWeight, bold ? 700 : 400);
  }
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

// A view shown on a view command while the main bar's bold switch is on writes in bold too, whether it is
// made or shown again; with the switch off it keeps its weight.
TEST_F(MainFrameViewActionsTest, AViewShownWhileTheBoldSwitchIsOnWritesInBold)
{
  CIoViewBase* report = PageWith(33357);
  ASSERT_NE(report, nullptr);
  CTBWnd* bar = frame->GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  struct Case
  {
    BOOL bold;
    UINT command;
    LONG weight;
  };
  const Case cases[] = {{FALSE, 33352, 400}, {TRUE, 33351, 700}, {TRUE, 33352, 700}};
  for (const Case& c : cases) {
    bar->SetBold(c.bold);
    Command(c.command);
    CIoViewBase* view = frame->GetActiveIoView();
    ASSERT_NE(view, nullptr) << c.command;
    const T_IoViewObject* record = CIoViewManager::GetIoViewObject(view);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_iCmdId, (int)c.command);
    EXPECT_EQ(view->GetIoViewFont(0)->lfWeight, c.weight) << c.command << " " << c.bold;
  }
  bar->SetBold(FALSE);
}

// 关闭内容 on a pane's last view leaves the emptied pane to take the next view made on a command; a pane with
// views left is not remembered.
TEST_F(MainFrameViewActionsTest, ClosingAPanesLastViewLeavesThePaneForTheNextView)
{
  CIoViewBase* report = PageWith(33357);
  ASSERT_NE(report, nullptr);
  ASSERT_NE(frame->CreateIoView(33352, TRUE, nullptr), nullptr);
  CTavrinView* pane = frame->GetActiveMainView();
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(pane->GetIoViewManager().GetIoViewCount(), 2);
  Command(34013);
  EXPECT_EQ(pane->GetIoViewManager().GetIoViewCount(), 1);
  EXPECT_EQ(frame->GetRememberedMainView(), nullptr);
  Command(34013);
  EXPECT_EQ(pane->GetIoViewManager().GetIoViewCount(), 0);
  EXPECT_EQ(frame->GetRememberedMainView(), pane);
  CIoViewBase* next = frame->CreateIoView(33351, TRUE, nullptr);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetIoViewManager(), &pane->GetIoViewManager());
  EXPECT_EQ(frame->GetRememberedMainView(), nullptr);
}

TEST_F(MainFrameViewActionsTest, TheMainToolBarZoomsAndStepsTheFramesActiveView)
{
  CIoViewBase* kline = PageWith(33351);
  ASSERT_NE(kline, nullptr);
  CMPIChildFrame* page = frame->GetActivePage();
  ASSERT_NE(page, nullptr);
  CTavrinView* left = page->GetActiveMainViewPtr();
  ASSERT_NE(left, nullptr);
  CTavrinView* right = left->SplitView(ELIRight, 0.5);
  ASSERT_NE(right, nullptr);
  ASSERT_NE(frame->CreateIoView(33357, FALSE, &right->GetIoViewManager()), nullptr);
  // A second view in the chart's container: the container can step back to the chart.
  CIoViewManager* container = kline->GetIoViewManager();
  CIoViewBase* tick = frame->CreateIoView(33352, TRUE, container);
  ASSERT_NE(tick, nullptr);
  container->SelectIoView(container->FindIoView(tick));
  page->SetActiveMainView(container->GetParent());
  ASSERT_EQ(frame->GetActiveIoView(), tick);
  ASSERT_TRUE(container->CanBackIoView());
  CTBWnd* bar = frame->GetMainToolBar();
  ASSERT_NE(bar, nullptr);

  // The tab buttons follow the active view's container.
  bar->FindFeatureButton(280)->EnableButton(!container->CanBackIoView());
  bar->FindFeatureButton(281)->EnableButton(!container->CanForwardIoView());
  bar->OnUpdateCmdUI(frame.get(), FALSE);
  EXPECT_EQ(bar->FindFeatureButton(280)->IsEnabled(), container->CanBackIoView());
  EXPECT_EQ(bar->FindFeatureButton(281)->IsEnabled(), container->CanForwardIoView());

  // "放大/还原" zooms the active view's pane and restores it.
  for (const BOOL zoomed : {TRUE, FALSE}) {
    T_TBWndNotify notify{};
    notify.hdr.hwndFrom = bar->GetSafeHwnd();
    notify.hdr.code = (UINT)NM_CLICK;
    notify.wButtonID = 278;
    notify.pButton = bar->FindFeatureButton(278);
    ASSERT_NE(notify.pButton, nullptr);
    EXPECT_FALSE(bar->DoButtonCommand(&notify));
    EXPECT_EQ(page->IsViewMaximized(), zoomed);
  }
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

TEST_F(MainFrameViewActionsTest, TheCustomBarsBoldSwitchTakesTheBarThatWasPressed)
{
  frametest::StopFrame(frame);
  CCustomToolScheme scheme;
  CCustomToolBarMap bars;
  for (const wchar_t* name : {L"甲", L"乙"}) {
    T_CustomToolBar bar;
    bar.m_StrName = name;
    bar.m_iShow = 1;
    bar.m_aButtons.push_back({L"粗体", CCustomToolScheme::GetToolIndex(L"粗体")});
    bars[name] = bar;
  }
  scheme.SetToolBars(bars);
  frame = frametest::StartFrame(hub.get(), 1200, 800);
  ASSERT_NE(frame, nullptr);
  CIoViewBase* view = PageWith(33357);
  ASSERT_NE(view, nullptr);
  CIoViewManager* container = view->GetIoViewManager();
  CTBCustomToolsBar* second = frame->GetCustomBar(L"乙");
  ASSERT_NE(second, nullptr);
  second->SetBold(1);  // its button flipped its state
  Command(34017);
  EXPECT_TRUE(container->GetBoldFont());
  second->SetBold(0);
  Command(34017);
  EXPECT_FALSE(container->GetBoldFont());
  // Every bar in step with the container: nothing changes.
  Command(34017);
  EXPECT_FALSE(container->GetBoldFont());
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

// The custom bar's 粗体 button shows the active container's state: after 风格设置's 粗体 box (the frame's bold
// message) and after a switch to a page whose views are drawn otherwise; a click then flips from what it shows.
TEST_F(MainFrameViewActionsTest, TheCustomBarsBoldButtonFollowsTheStyleDialogAndThePageAndFlipsFromWhatItShows)
{
  frametest::StopFrame(frame);
  CCustomToolScheme scheme;
  CCustomToolBarMap bars;
  T_CustomToolBar custom;
  custom.m_StrName = L"甲";
  custom.m_iShow = 1;
  custom.m_aButtons.push_back({L"粗体", CCustomToolScheme::GetToolIndex(L"粗体")});
  bars[custom.m_StrName] = custom;
  scheme.SetToolBars(bars);
  frame = frametest::StartFrame(hub.get(), 1200, 800);
  ASSERT_NE(frame, nullptr);
  frame->GetWidget()->activateWindow();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == frame->GetWidget(); }));
  CIoViewBase* first = PageWith(33357, L"一");
  ASSERT_NE(first, nullptr);
  CMPIChildFrame* firstPage = frame->GetActivePage();
  CIoViewBase* second = PageWith(33357, L"二");
  ASSERT_NE(second, nullptr);
  CMPIChildFrame* secondPage = frame->GetActivePage();
  CTBCustomToolsBar* bar = frame->GetCustomBar(L"甲");
  ASSERT_NE(bar, nullptr);
  // The program's main window is its frame; this test's application has none of its own.
  bar->SetViewFrame(frame.get());
  CTBWndButton* button = bar->FindButtonById(273);
  ASSERT_NE(button, nullptr);
  const auto shown = [&] {
    QApplication::processEvents();
    bar->OnUpdateCmdUI(frame.get(), FALSE);
    return button->GetCheck() != FALSE;
  };
  const auto press = [&] {
    const CPoint centre = button->GetRect().CenterPoint();
    QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
    // The idle pass of the buttons that the event loop may run before anything posted by the click.
    bar->OnUpdateCmdUI(frame.get(), FALSE);
    iotest::DrainPosted();
  };

  // 风格设置's 粗体 box on the second page.
  frame->SendMessage(UM_MainFrame_BoldFont, 1, 0);
  EXPECT_TRUE(second->GetIoViewManager()->GetBoldFont());
  EXPECT_TRUE(shown());
  EXPECT_EQ(bar->GetBold(), 1);
  // The first page's views are drawn normal: the button follows the page.
  frame->MDIActivate(firstPage);
  ASSERT_EQ(frame->GetActivePage(), firstPage);
  EXPECT_FALSE(shown());
  // A press makes the first page bold, and leaves the second as it was.
  press();
  EXPECT_TRUE(first->GetIoViewManager()->GetBoldFont());
  EXPECT_EQ(first->GetIoViewFont(0)->lfWeight, 700);
  EXPECT_TRUE(shown());
  // Back on the second page, 风格设置 turns bold off; the next press turns it on again.
  frame->MDIActivate(secondPage);
  ASSERT_EQ(frame->GetActivePage(), secondPage);
  EXPECT_TRUE(shown());
  frame->SendMessage(UM_MainFrame_BoldFont, 2, 0);
  EXPECT_FALSE(second->GetIoViewManager()->GetBoldFont());
  EXPECT_FALSE(shown());
  press();
  EXPECT_TRUE(second->GetIoViewManager()->GetBoldFont());
  EXPECT_EQ(second->GetIoViewFont(0)->lfWeight, 700);
  EXPECT_TRUE(shown());
  ASSERT_TRUE(bar->GetWidget()->grab().toImage().save(TestImagePath("custom_bar_bold_on.png")));
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

// How much ink a picture holds against its background colour (its top-left pixel): bold text lays down more
// of it than the same text drawn normal.
long Ink(const QImage& image)
{
  const int background = qGray(image.pixel(0, 0));
  long ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += std::abs(qGray(image.pixel(x, y)) - background);
  return ink;
}

TEST_F(MainFrameViewActionsTest, TheMainBarsBoldButtonDrawsTheActiveReportAndChartBoldAndBack)
{
  frame->GetWidget()->activateWindow();
  ASSERT_TRUE(guitest::ProcessUntil([&] { return QApplication::activeWindow() == frame->GetWidget(); }));
  CTBWnd* bar = frame->GetMainToolBar();
  ASSERT_NE(bar, nullptr);
  CTBWndButton* button = bar->FindFeatureButton(285);
  ASSERT_NE(button, nullptr);
  const CPoint centre = button->GetRect().CenterPoint();
  struct Case
  {
    int cmd;
    const char* name;
  };
  for (const Case& c : {Case{33357, "report"}, Case{33351, "kline"}}) {
    SCOPED_TRACE(c.name);
    CIoViewBase* view = PageWith(c.cmd);
    ASSERT_NE(view, nullptr);
    CMerch* merch = nullptr;
    ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"600000", 0, merch) && merch);
    hub->OnViewMerchChanged(view, merch);
    iotest::DrainPosted();
    CIoViewManager* container = view->GetIoViewManager();
    ASSERT_NE(container, nullptr);
    // The header row of the report, the title line of the chart: text in the view's fonts.
    const auto strip = [&] {
      QApplication::processEvents();
      return view->GetWidget()->grab().toImage().copy(0, 0, 500, 18);
    };
    long ink[2] = {0, 0};  // normal, bold
    for (const BOOL bold : {TRUE, FALSE}) {
      QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
      // The idle pass of the buttons that the event loop may run before anything posted by the click.
      bar->OnUpdateCmdUI(frame.get(), FALSE);
      iotest::DrainPosted();
      EXPECT_EQ(container->GetBoldFont(), bold);
      EXPECT_EQ(view->GetIoViewFont(0)->lfWeight, bold ? 700 : 400);
      bar->OnUpdateCmdUI(frame.get(), FALSE);
      EXPECT_EQ(button->GetCheck(), bold);
      const QImage shown = strip();
      const std::string file = std::string("bold_button_") + c.name + (bold ? "_bold.png" : "_normal.png");
      shown.save(TestImagePath(file.c_str()));
      ink[bold ? 1 : 0] = Ink(shown);
    }
    EXPECT_GT(ink[1], ink[0] * 6 / 5);
  }
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

// A view that notes the commands it receives.
class CCommandNotingReport : public CIoViewReport
{
public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
  {
    received.push_back(LOWORD(wParam));
    return CIoViewReport::OnCommand(wParam, lParam);
  }
  std::vector<UINT> received;
};

TEST_F(MainFrameViewActionsTest, TheViewsBlockCommandsGoBackToTheActiveView)
{
  CIoViewBase* view = PageWith(33357);
  ASSERT_NE(view, nullptr);
  // The report's own handler of 35146..35148 is covered with the report; here the frame only passes them on.
  struct CNoted : CCommandNotingReport {};
  CNoted noted;
  noted.SetViewData(hub.get());
  noted.SetIoViewManager(view->GetIoViewManager());
  ASSERT_TRUE(noted.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, view->GetIoViewManager(), CRect(0, 0, 0, 0), KIoViewControlId));
  view->GetIoViewManager()->AddIoView(&noted);
  view->GetIoViewManager()->AddTab(L"r", L"r", L"r");
  view->GetIoViewManager()->SelectIoView(view->GetIoViewManager()->GetTabCount() - 1);
  view->GetIoViewManager()->OnTabChanged();
  ASSERT_EQ(frame->GetActiveIoView(), &noted);
  for (UINT id : {35146u, 35147u, 35148u}) Command(id);
  hubtest::Drain();
  EXPECT_EQ(noted.received, (std::vector<UINT>{35146, 35147, 35148}));
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
  view->GetIoViewManager()->DetachIoView(&noted);
  noted.DestroyWindow();
}

TEST_F(MainFrameViewActionsTest, TheBrokerWatchAndTheCompositeRankingHaveTheirMenuItems)
{
  const std::vector<UINT> ids = CollectMenuCommandIds(*frame->GetMenu());
  for (UINT id : {33532u, 46029u}) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  Command(33532);
  EXPECT_NE(frame->GetBrokerWatchWindow(), nullptr);
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

TEST_F(MainFrameViewActionsTest, ColumnSetupStartsOnTheActiveReportsColumnSet)
{
  // The active report's column set first; without a report the default one.
  CString shownFirst;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    auto& setup = dynamic_cast<CDlgSetMerch&>(dialog);
    shownFirst = setup.m_StrCurrentName;
    return IDCANCEL;
  });
  auto* report = dynamic_cast<CIoViewReport*>(PageWith(33357));
  ASSERT_NE(report, nullptr);
  T_HeadInfoGroup columns = report->GetHeadInfo();
  columns.m_StrName = L"自定义";
  report->SetHeadInfo(columns);
  Command(32881);
  EXPECT_EQ(shownFirst, CString(L"自定义"));
  shownFirst = L"-";
  PageWith(33391);
  Command(32881);
  EXPECT_EQ(shownFirst, CString(L""));
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

TEST_F(MainFrameViewActionsTest, NetworkSettingsArePreloadedForTheAccountAndTellWhenTheyApply)
{
  // The account's saved proxy opens in the dialog; OK says the change applies at the next start, Cancel nothing.
  T_ProxySettings proxy;
  proxy.iProxyType = 3;
  proxy.StrAddress = L"10.1.2.3";
  proxy.iPort = 1080;
  proxy.StrUser = L"u";
  const CString account = L"trader";
  ASSERT_EQ(CLoginFiles::WriteProxyInfo(CLoginFiles::GetProxyInfoPath(account), proxy, 1), 1);
  T_MainFrameEnv env = frame->GetEnv();
  env.GetAccount = [account] { return account; };
  frame->SetEnv(env);
  struct Case
  {
    INT_PTR answer;
    size_t boxes;
  };
  for (const Case& c : {Case{IDOK, 1}, Case{IDCANCEL, 0}}) {
    boxes.clear();
    T_ProxySettings shown;
    int useProxy = -1;
    CString path;
    CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
      auto& settings = dynamic_cast<CDlgConnectSet&>(dialog);
      shown = settings.GetProxySettings();
      useProxy = settings.GetUseProxy();
      path = settings.GetProxyInfoPath();
      if (c.answer == IDOK) settings.OnOK();
      return c.answer;
    });
    Command(35145);
    EXPECT_EQ(shown.iProxyType, 3);
    EXPECT_EQ(shown.StrAddress, CString(L"10.1.2.3"));
    EXPECT_EQ(shown.iPort, 1080);
    EXPECT_EQ(useProxy, 1);
    EXPECT_EQ(path, CLoginFiles::GetProxyInfoPath(account));
    ASSERT_EQ(boxes.size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(boxes[0], CString(L"您所做的网络设置变更将在重启后生效"));
    }
  }
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

TEST_F(MainFrameViewActionsTest, ConnectionInformationListsTheLinksConnections)
{
  // Without link managers the list is empty and says so; its settings button runs 通讯设置.
  int settingsRuns = 0;
  CString summary;
  int rows = -1;
  CDialog::SetModalTestHook([&](CDialog& dialog) -> INT_PTR {
    if (dynamic_cast<CDlgConnectSet*>(&dialog)) {
      ++settingsRuns;
      return IDCANCEL;
    }
    auto& info = dynamic_cast<CDlgConnectInfo&>(dialog);
    rows = info.GetList().GetItemCount();
    summary = info.GetSummaryText();
    info.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgConnectInfo::IDC_SETTINGS, BN_CLICKED), 0);
    return IDOK;
  });
  Command(46968);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(summary, CString(L"行情主站 0/0 已连接, 资讯主站 0/0 已连接"));
  EXPECT_EQ(settingsRuns, 1);
  EXPECT_EQ(frame->GetLastUnavailableCommand(), 0u);
}

TEST(DlgConnectInfoTexts, StateAndDurationOfAConnection)
{
  struct Case
  {
    int connected;
    E_AuthState auth;
    const wchar_t* state;
  };
  const Case cases[] = {{0, EASAuthSuccessed, L"未连接"},
                        {1, EASAuthSuccessed, L"已连接"},
                        {1, EASAuthSending, L"认证中"},
                        {1, EASNotAuth, L"已连接(未认证)"}};
  for (const Case& c : cases) {
    CServerState state;
    state.m_iConnected = c.connected;
    state.m_eAuthState = c.auth;
    EXPECT_EQ(CDlgConnectInfo::QuoteStateText(state), CString(c.state)) << c.connected << " " << c.auth;
  }
  EXPECT_EQ(CDlgConnectInfo::DurationText(0), CString(L"-"));
  EXPECT_EQ(CDlgConnectInfo::DurationText(59), CString(L"00:00:59"));
  EXPECT_EQ(CDlgConnectInfo::DurationText(3 * 3600 + 61), CString(L"03:01:01"));
}

TEST_F(MainFrameViewActionsTest, ANewTabTakesTheSmallestFreeViewGroup)
{
  // Each new tab takes the smallest group no view uses yet (not its tab number), so its views follow a
  // merchandise of their own: with groups 1 and 2 taken, here and in another page, the tabs take 3 and 4.
  // (The groups link views only in lock mode, where the frame counts them.)
  CIoViewBase* other = PageWith(33350);
  ASSERT_NE(other, nullptr);
  Command(ID_LOCK_MODE);
  other->GetIoViewManager()->SetGroupId(2);
  CIoViewBase* view = PageWith(33357);
  ASSERT_NE(view, nullptr);
  Command(ID_LOCK_MODE);
  ASSERT_TRUE(frame->IsLockMode());
  ASSERT_EQ(view->GetGroupId(), 1);
  ASSERT_EQ(other->GetGroupId(), 2);
  CMPIChildFrame* page = frame->GetActivePage();
  CTavrinView* main = page->GetActiveMainViewPtr();
  for (const int expected : {3, 4}) {
    CTavrinView* added = page->InsertViewToLayout(main, ELITab, 0.5);
    ASSERT_NE(added, nullptr) << expected;
    EXPECT_EQ(added->GetIoViewManager().GetGroupId(), expected);
    ASSERT_NE(frame->CreateIoView(33350, TRUE, &added->GetIoViewManager()), nullptr);
    main = added;
  }
  EXPECT_TRUE(boxes.empty());
}

// 闪电图 (its menu item, its key and the keyboard wizard all send its command) turns the volume colours on for
// every chart: the setting is saved, and a time-sharing chart open meanwhile hears of it and asks for the trade
// sides of its minutes. With the colours on already a second tick chart changes nothing and tells no one.
TEST_F(MainFrameViewActionsTest, OpeningATickChartTurnsTheVolumeColoursOnForEveryChart)
{
  const std::filesystem::path store = folder.Path() / "etcConfig.xml";
  CEtcConfig::Instance()->Load(CString(store.wstring().c_str()), CString((folder.Path() / "defaults.xml").wstring().c_str()));
  ASSERT_TRUE(CEtcConfig::Instance()->SetValue(L"IoViewTrend", L"ShowVolBuySellColor", L"0"));
  CIoViewBase* trend = PageWith(33350);
  ASSERT_NE(trend, nullptr);
  CMerch* merch = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"600000", 0, merch) && merch);
  hub->OnViewMerchChanged(trend, merch);
  iotest::DrainPosted();

  struct Step
  {
    const char* name;
    size_t minuteBS;  // the time-sharing chart's requests of minute trade sides
  };
  for (const Step& step : {Step{"colours off", 1}, Step{"colours on already", 0}}) {
    SCOPED_TRACE(step.name);
    manager.requests.clear();
    Command(33352);
    iotest::DrainPosted();
    CIoViewBase* tick = frame->GetActiveIoView();
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(CIoViewManager::GetIoViewObject(tick)->m_iCmdId, 33352);
    CString value;
    CEtcConfig::Instance()->GetValue(L"IoViewTrend", L"ShowVolBuySellColor", L"", value);
    EXPECT_EQ(value, CString(L"1"));
    EXPECT_NE(TempWorkDir::ReadFile(store).find("<ShowVolBuySellColor v=\"1\""), std::string::npos)
        << TempWorkDir::ReadFile(store);
    EXPECT_EQ(manager.OfType(ECTReqMinuteBS).size(), step.minuteBS);
  }
  CEtcConfig::Instance()->Load();
}

TEST_F(MainFrameViewActionsTest, TheOwningBlocksWindowGoesWithTheFrame)
{
  // Open when the program ends: the frame's window takes the owned window with it before the frame object goes.
  ASSERT_NE(PageWith(33357), nullptr);
  Command(35141);
  frame->DestroyWindow();
  frame.reset();
  SUCCEED();
}

TEST_F(MainFrameViewActionsTest, EscOnARankingABoardOrAQuotePageGoesBackAPage)
{
  struct Case
  {
    int cmd;              // a view command, or 0 with the class name
    const char* pszClass;
  };
  const Case cases[] = {{33377, "CIoViewSort20"}, {33357, "CIoViewReport"}, {33374, "CIoViewSingleReportEx"},
                        {0, "CIoViewReportRank"}};
  frame->GetWidget()->activateWindow();
  for (const Case& c : cases) {
    ASSERT_NE(PageWith(33391), nullptr);
    CMPIChildFrame* before = frame->GetActivePage();
    CIoViewBase* view = nullptr;
    if (c.cmd) {
      view = PageWith(c.cmd);
    } else {
      CMPIChildFrame* page = frame->OpenNewPage(TRUE);
      ASSERT_NE(page, nullptr);
      CIoViewManager& box = page->GetActiveMainViewPtr()->GetIoViewManager();
      view = dynamic_cast<CIoViewBase*>(CRuntimeClass::FromName(c.pszClass)->CreateObject());
      ASSERT_NE(view, nullptr);
      view->SetViewData(hub.get());
      view->SetIoViewManager(&box);
      ASSERT_TRUE(view->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &box, CRect(0, 0, 0, 0), KIoViewControlId));
      box.AddIoView(view);
      box.AddTab(L"rank", L"r", L"rank");
      box.SelectIoView(box.GetTabCount() - 1);
      box.OnTabChanged();
    }
    ASSERT_NE(view, nullptr) << c.pszClass;
    ASSERT_EQ(std::string(view->GetRuntimeClass()->m_lpszClassName), c.pszClass);
    frame->PushPageHistory(before);
    ASSERT_NE(frame->GetActivePage(), before);
    // Esc where the user presses it: in the view (or the window inside it that has the focus).
    view->SetFocus();
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : view->GetWidget();
    QTest::keyClick(focus, Qt::Key_Escape);
    hubtest::Drain();
    EXPECT_EQ(frame->GetActivePage(), before) << c.pszClass;
  }
}

}  // namespace
