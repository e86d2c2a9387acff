// The view container with stand-in views, offscreen: ranks, message 1339, layout of the tab bar, the
// group id under lock mode, the view limit, the element and the view-group document, keys and the
// view-type menu.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/TavrinApp.h"
#include "ioview/FaceScheme.h"
#include "ioview/IoViewManager.h"
#include "tests/ioview/IoViewStandIn.h"
#include "ioview/ObserverMorvexLock.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "tests/ioview/IoViewTestSupport.h"

namespace {

// Registry indexes of the stand-ins used here.
constexpr int kSales = 2;
// Same registry index as kNews, so Add(kTick) and Add(kNews) make two views of one type. The tests
// tell them apart by pointer and by tab position, not by type.
constexpr int kTick = 7;  // 分价表, still a stand-in
constexpr int kNews = 7;  // a stand-in view (the news list writes no merchandise)

// The frame as containers see it: lock mode with its observers, the view limit, the notices.
class CContainerFrame : public iotest::CFakeFrame
{
public:
  BOOL IsLockMode() override { return locked; }
  // The flag changes before the callbacks run, so an observer that asks IsLockMode from inside its
  // callback gets the new state.
  void SetLockMode(BOOL bLock) override
  {
    locked = bLock;
    // Walks a copy, because an observer added or removed during a callback changes the vector and
    // would invalidate its iterators.
    for (CObserverMorvexLock* observer : std::vector<CObserverMorvexLock*>(observers)) observer->OnMorvexLockChanged(bLock);
  }
  void AddMorvexLockObserver(CObserverMorvexLock* p) override
  {
    if (p) observers.push_back(p);
  }
  // Erases every entry equal to p, so removing an observer that was not registered does nothing.
  void RemoveMorvexLockObserver(CObserverMorvexLock* p) override { std::erase(observers, p); }
  int GetMaxIoViewCount() override { return maxViews; }
  // A null view is recorded as well: the deletion test expects null as the last notice once the
  // container is empty.
  void OnActiveIoViewNotice(CIoViewBase* pView, BOOL) override { notices.push_back(pView); }
  void SetTargetMainView(CWnd* pMainView) override { target = pMainView; }
  BOOL ToggleMaximizeView(CWnd* pView) override
  {
    zoomed.push_back(pView);
    return TRUE;
  }
  // Assigns rather than appends, so whatever the caller had in aInfo is replaced.
  void GetBlockMenuInfo(std::vector<T_BlockMenuInfo>& aInfo) override { aInfo = blocks; }
  // While shortcutKey is 0 no key used by the tests matches, and the container handles them
  // itself. A test that sets a key code makes the frame claim that key.
  BOOL RunShortcutKey(UINT nChar) override { return nChar == shortcutKey; }
  void WriteUtf8File(const char* path, const CString& text) override { WriteUtf8TextFile(path, text); }

  BOOL locked = FALSE;
  std::vector<CObserverMorvexLock*> observers;
  // Three views fit; the limit test adds a fourth to go over it.
  int maxViews = 3;
  std::vector<CIoViewBase*> notices;
  CWnd* target = nullptr;
  std::vector<CWnd*> zoomed;
  std::vector<T_BlockMenuInfo> blocks;
  UINT shortcutKey = 0;
};

// The returned element belongs to doc, so the caller must keep doc alive for as long as it uses
// the element. TinyXML parses bytes, hence the conversion to UTF-8. Text without a root element
// gives null.
TiXmlElement* ParseManagerXml(TiXmlDocument& doc, const CString& xml)
{
  doc.Parse(platform::WideToUtf8(xml.Str()).c_str());
  return doc.RootElement();
}

class IoViewManagerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    store.Init(nullptr);
    CIoViewBase::SetDocumentViewData(&hub.hub);
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    // A child window counts as visible only when its parents are, so the host must be shown for
    // the IsWindowVisible checks to mean anything.
    host.ShowWindow(SW_SHOWNA);
    container = std::make_unique<CIoViewManager>();
    ASSERT_TRUE(Create(*container));
  }
  void TearDown() override
  {
    // The container goes first, while the hub, the host and the frame it works with still exist.
    container.reset();
    // This pointer is static and would outlive the fixture's hub, so it is cleared before the hub
    // is destroyed.
    CIoViewBase::SetDocumentViewData(nullptr);
    // The menu test's hook captures its local variables by reference; removing it here keeps a
    // later test from calling into a dead stack frame.
    platform::SetPopupMenuHook(nullptr);
  }
  // Takes rect in the host's client coordinates and converts it to screen coordinates before
  // handing it to the container's own Create.
  bool Create(CIoViewManager& c, const CRect& rect = CRect(0, 0, 400, 300))
  {
    CRect screen = rect;
    host.ClientToScreen(&screen);
    return c.Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &host, screen, KIoViewControlId) != FALSE;
  }
  // Makes a stand-in of a registry record and places it as the frame does for a view command.
  CIoViewBase* Add(int record, CIoViewManager* into = nullptr, bool select = true)
  {
    // The view gets its hub and its container before its window is created. It is then added to
    // the view list and the tab bar together, so that view i and tab i stay the same thing; every
    // index in these tests relies on that. The window starts with an empty rectangle and gets its
    // place from the container's layout. With select false the view shown before stays current.
    CIoViewManager& c = into ? *into : *container;
    const T_IoViewObject* r = CIoViewManager::GetIoViewObjectByIndex(record);
    auto* view = dynamic_cast<CIoViewBase*>(r->m_pIoViewClass->CreateObject());
    view->SetViewData(&hub.hub);
    view->SetIoViewManager(&c);
    CRect empty(0, 0, 0, 0);
    EXPECT_TRUE(view->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &c, empty, KIoViewControlId));
    c.AddIoView(view);
    c.AddTab(r->m_StrLongName, r->m_StrShortName, r->m_StrDescription);
    c.SetTabImage(c.GetTabCount() - 1, 0);
    if (select) c.SelectIoView(c.GetTabCount() - 1);
    return view;
  }
  // Lists ranks in the order the views were added, not in rank order. Rank 0 is the view selected
  // last, and higher numbers were selected longer ago.
  std::vector<int> Ranks() const
  {
    std::vector<int> ranks;
    for (int i = 0; i < container->GetIoViewCount(); ++i) ranks.push_back(container->GetIoView(i)->GetIndexPreNext());
    return ranks;
  }
  bool TabBarShown() { return container->GetTabWnd().IsWindowVisible() != FALSE; }
  void Relayout()
  {
    CRect rc;
    container->GetClientRect(&rc);
    container->RecalcLayout(rc);
  }
  // The document dies when this returns, so the container must have taken all it needs from the
  // elements by then.
  BOOL Read(const CString& xml)
  {
    TiXmlDocument doc;
    return container->FromXml(ParseManagerXml(doc, xml));
  }

  // Declared before the container and so destroyed after it: a container removes itself from
  // frame.observers when it goes.
  CContainerFrame frame;
  iotest::CTestHub hub;
  CFaceScheme store;
  CWnd host;
  std::unique_ptr<CIoViewManager> container;
};

// Stepping moves the current view along the ranks but leaves the ranks alone, while selecting
// rewrites them. If a step counted as a selection, two steps back would swap between the same two
// views and never reach the oldest.
TEST_F(IoViewManagerTest, SelectingRanksAndSteppingWalksTheHistoryWithoutRewritingIt)
{
  CIoViewBase* a = Add(kSales);
  CIoViewBase* b = Add(kTick);
  CIoViewBase* c = Add(kNews);
  // Each Add selects its view: A is pushed from 0 to 1 by B and to 2 by C.
  EXPECT_EQ(Ranks(), (std::vector<int>{2, 1, 0}));
  // A goes from rank 2 to 0, and the views that were ahead of it move down by one: C from 0 to 1,
  // B from 1 to 2.
  container->SelectIoView(0);
  EXPECT_EQ(container->GetActiveIoView(), a);
  EXPECT_EQ(Ranks(), (std::vector<int>{0, 2, 1}));  // A 0, B 2, C 1
  // The shown view has rank 0, so there is nothing newer to go forward to.
  EXPECT_FALSE(container->CanForwardIoView());
  // TRUE steps to the next older rank: from A at 0 to C at 1, then to B at 2.
  container->StepIoView(TRUE);
  EXPECT_EQ(container->GetActiveIoView(), c);
  container->StepIoView(TRUE);
  EXPECT_EQ(container->GetActiveIoView(), b);
  EXPECT_FALSE(container->CanBackIoView());
  container->StepIoView(TRUE);  // nothing older
  EXPECT_EQ(container->GetActiveIoView(), b);
  EXPECT_EQ(Ranks(), (std::vector<int>{0, 2, 1}));
  // FALSE steps to the next newer rank: from B at 2 back to C at 1.
  container->StepIoView(FALSE);
  EXPECT_EQ(container->GetActiveIoView(), c);
  // Only the shown view is visible.
  EXPECT_TRUE(c->IsWindowVisible());
  EXPECT_FALSE(a->IsWindowVisible());
  EXPECT_FALSE(b->IsWindowVisible());
}

TEST_F(IoViewManagerTest, TheToolBarsSeeTheContainerAndTheCommandThroughItsViews)
{
  CIoViewBase* a = Add(kSales);
  CIoViewBase* b = Add(kTick);
  CIoViewBase* c = Add(kNews);
  IToolBarView* views[] = {a, b, c};
  const int commands[] = {CIoViewManager::GetIoViewObjectByIndex(kSales)->m_iCmdId,
                          CIoViewManager::GetIoViewObjectByIndex(kTick)->m_iCmdId,
                          CIoViewManager::GetIoViewObjectByIndex(kNews)->m_iCmdId};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(commands[i], 0);
    EXPECT_EQ(views[i]->GetViewCommand(), commands[i]) << i;
  }
  // Every view of the container reports its steps as the container has them, at each point of a walk.
  const struct
  {
    const char* step;
    // A plain function pointer is enough, because the lambdas capture nothing and get the
    // container as their argument.
    void (*apply)(CIoViewManager&);
  } walk[] = {
      {"the last added shown", [](CIoViewManager&) {}},
      {"the first selected", [](CIoViewManager& m) { m.SelectIoView(0); }},
      {"one back", [](CIoViewManager& m) { m.StepIoView(TRUE); }},
      {"at the oldest", [](CIoViewManager& m) { m.StepIoView(TRUE); }},
      {"one forward", [](CIoViewManager& m) { m.StepIoView(FALSE); }},
  };
  // Comparing a view's state with the container's would also pass if both stayed at one value for
  // the whole walk. These flags prove that both values occur; "no back" comes up at the oldest
  // view, B with rank 2.
  bool sawBack = false, sawNoBack = false;
  for (const auto& w : walk) {
    SCOPED_TRACE(w.step);
    w.apply(*container);
    for (IToolBarView* view : views) {
      T_ToolBarContainer state;
      ASSERT_TRUE(view->GetContainerState(state));
      EXPECT_EQ(state.bCanBack, container->CanBackIoView());
      EXPECT_EQ(state.bCanForward, container->CanForwardIoView());
      EXPECT_FALSE(state.bBoldFont);
    }
    (container->CanBackIoView() ? sawBack : sawNoBack) = true;
  }
  EXPECT_TRUE(sawBack && sawNoBack) << "the walk meets both states";
  container->SetBoldFont(TRUE);
  T_ToolBarContainer bold;
  ASSERT_TRUE(a->GetContainerState(bold));
  EXPECT_TRUE(bold.bBoldFont);
  // A view outside a container leaves the record as it was.
  a->SetIoViewManager(nullptr);
  T_ToolBarContainer untouched;
  // All set to TRUE beforehand, so that a call that cleared the record or filled it with defaults
  // would show.
  untouched.bCanBack = untouched.bCanForward = untouched.bBoldFont = TRUE;
  EXPECT_FALSE(a->GetContainerState(untouched));
  EXPECT_TRUE(untouched.bCanBack && untouched.bCanForward && untouched.bBoldFont);
  // The view is still in the container's list, so its link is restored before the teardown.
  a->SetIoViewManager(container.get());
}

TEST_F(IoViewManagerTest, TabBarCommandsWrapSelectByIdZoomAndDelete)
{
  CIoViewBase* a = Add(kSales);
  CIoViewBase* b = Add(kTick);
  CIoViewBase* c = Add(kNews);
  // Code -1 shows the previous tab and -2 the next, both wrapping: from tab 0, -1 leads to tab 2,
  // and from tab 2, -2 leads to tab 0. A positive code is a view id, and an id that no view has,
  // here 9999, changes nothing.
  const struct
  {
    int from;
    int code;
    CIoViewBase* shown;
  } cases[] = {{0, -1, c}, {2, -2, a}, {1, -1, a}, {1, -2, c}, {0, b->GetViewId(), b}, {1, 9999, b}};
  for (const auto& t : cases)
  {
    container->SelectIoView(t.from);
    // The cast through INT_PTR widens the code while it is still signed, so a negative code keeps
    // its value when the receiver turns the WPARAM back into a signed number.
    container->SendMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)t.code, 0);
    EXPECT_EQ(container->GetActiveIoView(), t.shown) << t.from << " " << t.code;
    EXPECT_TRUE(t.shown->IsWindowVisible());
  }
  // Code -5 asks the frame to maximize the current view, which is b because the last case of the
  // loop left it shown.
  container->SendMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)-5, 0);
  ASSERT_EQ(frame.zoomed.size(), 1u);
  EXPECT_EQ(frame.zoomed[0], b);

  // Deleting the current view shows the last tab; deleting the last one leaves an empty container.
  container->SelectIoView(0);
  // Code -4 deletes the current view. With a gone the tabs are b and c, and the last one, c, is
  // shown; the next two deletions take c and then b.
  container->SendMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)-4, 0);
  EXPECT_EQ(container->GetIoViewCount(), 2);
  EXPECT_EQ(container->GetTabCount(), 2);
  EXPECT_EQ(container->GetActiveIoView(), c);
  container->SendMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)-4, 0);
  container->SendMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)-4, 0);
  EXPECT_EQ(container->GetIoViewCount(), 0);
  EXPECT_EQ(container->GetTabCount(), 0);
  EXPECT_EQ(frame.notices.back(), nullptr);
  // With no view left, the container names its parent window as the frame's target.
  EXPECT_EQ(frame.target, &host);
  container->SendMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)-4, 0);  // nothing left: nothing
  container->SendMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)-1, 0);
}

TEST_F(IoViewManagerTest, TabBarFollowsPositionAndAutoHide)
{
  Add(kSales);
  container->SetAutoHide(TRUE);
  container->SetViewTab(4);
  Relayout();
  EXPECT_FALSE(TabBarShown());  // one view, auto-hide
  // The second view is what brings the bar back; auto-hide stays on for the rest of the test.
  Add(kTick);
  Relayout();
  EXPECT_TRUE(TabBarShown());

  // Each position: the bar's edge style and where bar and view go.
  const struct
  {
    int viewTab;
    int style;
  } cases[] = {{1, GUITAB_STYLE_LEFT}, {2, GUITAB_STYLE_RIGHT}, {3, GUITAB_STYLE_TOP}, {4, GUITAB_STYLE_BOTTOM}};
  for (const auto& t : cases)
  {
    // No Relayout follows, so changing the position must lay out the bar and the view by itself.
    container->SetViewTab(t.viewTab);
    EXPECT_EQ(container->GetTabWnd().GetStyle(), t.style) << t.viewTab;
    CRect bar, view;
    container->GetTabWnd().GetWindowRect(&bar);
    container->GetActiveIoView()->GetWindowRect(&view);
    // Both rectangles are in screen coordinates and can be compared directly. A bar of no size
    // would also give an empty intersection, which is why its area is checked as well.
    CRect both;
    both.IntersectRect(&bar, &view);
    EXPECT_TRUE(both.IsRectEmpty()) << t.viewTab;
    EXPECT_GT(bar.Width() * bar.Height(), 0) << t.viewTab;
  }
  container->SetViewTab(0);
  EXPECT_FALSE(TabBarShown());
}

TEST_F(IoViewManagerTest, ReadingTakesPositionCurrentViewAndGroup)
{
  // The spellings MakretId and UseFaceCheme belong to the format, and the golden text of the
  // writing test has them too; correcting them here would make the two disagree.
  const CString two = L"<IoView IoViewType=\"IoViewTimeSale\" MakretId=\"-1\" MerchCode=\"\" UseFaceCheme=\"1\" >\n</IoView>\n"
                      L"<IoView IoViewType=\"IoViewFenJiaBiao\" MakretId=\"-1\" MerchCode=\"\" UseFaceCheme=\"1\" >\n</IoView>\n";
  struct Case
  {
    const wchar_t* attributes;
    BOOL lock;
    int viewTab;
    int current;
    int groupId;
    int groupWritten;
  };
  // In the first case "Top" is not recognised, since the names are case-sensitive, and gives 0;
  // tab 5 of two views falls back to 0; group 3 is kept for writing while the group in force is 0,
  // lock mode being off. The second case has valid values under lock mode, so all are taken. The
  // third lacks GroupId, so 1 is written, and its tab -1 becomes 0.
  const Case cases[] = {
      {L"ViewTab=\"Top\" CurView=\"5\" AutoHide=\"0\" GroupId=\"3\"", FALSE, 0, 0, 0, 3},
      {L"ViewTab=\"top\" CurView=\"1\" AutoHide=\"0\" GroupId=\"3\"", TRUE, 3, 1, 3, 3},
      {L"ViewTab=\"left\" CurView=\"-1\"", FALSE, 1, 0, 0, 1},
  };
  for (const Case& c : cases)
  {
    // Set before the container is made, because a new container takes its group from the lock
    // state. Writing the field directly also spares the old container, about to be replaced, a
    // notice.
    frame.locked = c.lock;
    container = std::make_unique<CIoViewManager>();
    ASSERT_TRUE(Create(*container));
    CString xml;
    xml.Format(L"<IoViewManager %s >\n%s</IoViewManager>\n", c.attributes, two.GetString());
    ASSERT_TRUE(Read(xml)) << c.attributes;
    EXPECT_EQ(container->GetViewTab(), c.viewTab) << c.attributes;
    EXPECT_EQ(container->GetCurTab(), c.current) << c.attributes;
    EXPECT_EQ(container->GetGroupId(), c.groupId) << c.attributes;
    CString written = container->ToXml();
    CString group;
    group.Format(L"GroupId=\"%d\" >", c.groupWritten);
    // Find returns -1 when the text is absent and 0 for a match at the start, hence the comparison
    // with 0.
    EXPECT_GE(written.Find(group), 0) << c.attributes;
    // The view made current by reading also holds rank 0, just as after a selection.
    EXPECT_EQ(Ranks()[c.current], 0);
    EXPECT_TRUE(container->GetActiveIoView()->IsWindowVisible());
  }
}

TEST_F(IoViewManagerTest, ReadingFailsOnABadViewAndKeepsTheViewsBeforeIt)
{
  const wchar_t* bad[] = {L"", L"IoViewNoSuchType"};
  for (const wchar_t* type : bad)
  {
    // Gives the container a view to lose, so that the count of 1 below can't come from an
    // untouched container.
    Add(kTick);
    CString xml;
    xml.Format(L"<IoViewManager ViewTab=\"bottom\" CurView=\"0\" AutoHide=\"0\" GroupId=\"1\" >\n"
               L"<IoView IoViewType=\"IoViewTimeSale\" MakretId=\"-1\" MerchCode=\"\" UseFaceCheme=\"1\" >\n</IoView>\n"
               L"<IoView IoViewType=\"%s\" >\n</IoView>\n</IoViewManager>\n",
               type);
    EXPECT_FALSE(Read(xml)) << type;
    ASSERT_EQ(container->GetIoViewCount(), 1) << type;  // the views held before went, the first read stays
    EXPECT_EQ(CIoViewManager::GetIoViewString(container->GetIoView(0)), CString(L"IoViewTimeSale"));
    EXPECT_EQ(container->GetTabCount(), 1);
  }
  TiXmlDocument doc;
  // A wrong root element or a null one is refused before the held views are dropped, so the count
  // stays 1. A bad view inside a proper element is found only after they are gone.
  EXPECT_FALSE(container->FromXml(ParseManagerXml(doc, L"<Other/>")));
  EXPECT_FALSE(container->FromXml(nullptr));
  EXPECT_EQ(container->GetIoViewCount(), 1);
}

TEST_F(IoViewManagerTest, WritesTheElementAndTheViewGroupDocument)
{
  CIoViewBase* a = Add(kSales);
  Add(kNews);
  container->SetViewTab(4);
  container->SetGroupId(2);
  (void)a;
  // CurView is 1 because the second Add selected its view. The text is compared byte for byte,
  // including the blanks before "?>" and ">" and the missing line break after the XMLDATA tag.
  const std::string golden =
      "<?xml version =\"1.0\" encoding=\"UTF-8\"?> \n"
      "<XMLDATA version=\"1.0\" app = \"tavrin\" data = \"IoViewManger\">"
      "<IoViewManager ViewTab=\"bottom\" CurView=\"1\" AutoHide=\"0\" GroupId=\"2\" >\n"
      "<IoView IoViewType=\"IoViewTimeSale\" MakretId=\"-1\" MerchCode=\"\" UseFaceCheme=\"1\" >\n</IoView>\n"
      "<IoView IoViewType=\"IoViewFenJiaBiao\" MakretId=\"-1\" MerchCode=\"\" UseFaceCheme=\"1\" >\n</IoView>\n"
      "</IoViewManager>\n"
      "</XMLDATA>";
  // The stand-ins start with the store's face, so they write no colours or fonts.
  for (int i = 0; i < container->GetIoViewCount(); ++i)
  {
    CIoViewBase* v = container->GetIoView(i);
    for (int c = 0; c < ESCCount; ++c) v->SetIoViewColor(c, store.GetSysColor(c));
    for (int f = 0; f < ESFCount; ++f) v->SetIoViewFont(f, *store.GetSysFont(f));
    v->SetUseFaceCheme(1);
  }
  // The process id and the fixture's address keep test processes running at the same time out of
  // each other's folder.
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                    ("vmg-" + std::to_string(::getpid()) + "-" + std::to_string((uintptr_t)this));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "group.vmg").string();
  const CString text = container->ToXmlFile(path.c_str());
  EXPECT_EQ(platform::WideToUtf8(text.Str()), golden);
  // Opened as binary so that no line-end translation can hide a difference from the golden text.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(), golden);
  std::filesystem::remove_all(dir);

  // The default element: no blank before ">", the view's own default element inside.
  EXPECT_EQ(CIoViewManager::GetDefaultXml(4, TRUE, nullptr),
            CString(L"<IoViewManager ViewTab=\"none\" CurView=\"0\" AutoHide=\"0\" GroupId=\"4\">\n</IoViewManager>\n"));
  // With FALSE as the second argument the element contains a default view; with TRUE, as above, it
  // is empty.
  const CString withTrend = CIoViewManager::GetDefaultXml(1, FALSE, nullptr);
  EXPECT_GE(withTrend.Find(L"IoViewType=\"IoViewTrend\""), 0);
}

TEST_F(IoViewManagerTest, GroupFollowsLockModeAndEveryContainerHearsIt)
{
  // Lock mode is off here, so the group is only saved and comes into force when the mode is turned
  // on.
  container->SetGroupId(5);
  CIoViewManager second;
  ASSERT_TRUE(Create(second));
  second.SetGroupId(7);
  frame.SetLockMode(TRUE);
  EXPECT_EQ(container->GetGroupId(), 5);
  EXPECT_EQ(second.GetGroupId(), 7);
  frame.SetLockMode(FALSE);
  EXPECT_EQ(container->GetGroupId(), 0);
  EXPECT_EQ(second.GetGroupId(), 0);
  // The XML carries the saved group, not the 0 in force, so saving while lock mode is off does not
  // lose the group.
  EXPECT_GE(second.ToXml().Find(L"GroupId=\"7\""), 0);
  frame.SetLockMode(TRUE);
  EXPECT_EQ(second.GetGroupId(), 7);
  // A container made while lock mode is off starts in group 0 and keeps its group for later.
  frame.SetLockMode(FALSE);
  CIoViewManager third;
  ASSERT_TRUE(Create(third));
  EXPECT_EQ(third.GetGroupId(), 0);
  EXPECT_EQ(third.GetGroupIdSaved(), 1);
  // Gone containers leave the observers.
  const size_t before = frame.observers.size();
  {
    CIoViewManager gone;
    ASSERT_TRUE(Create(gone));
    EXPECT_EQ(frame.observers.size(), before + 1);
  }
  EXPECT_EQ(frame.observers.size(), before);
}

// When the container becomes active it drops views over the limit in the order they were added,
// passing over the shown one. The ranks play no part in the choice, which the second half shows by
// making the oldest rank and the first-added view different ones.
TEST_F(IoViewManagerTest, LimitNeverRemovesTheCurrentViewTheFirstAddedGoes)
{
  CIoViewBase* a = Add(kSales);
  CIoViewBase* b = Add(kTick);
  Add(kNews);
  container->SelectIoView(0);     // A shown, ranks A 0, C 1, B 2
  Add(1 + kNews, nullptr, false);  // a fourth view, not shown
  container->SelectIoView(0);
  EXPECT_EQ(container->GetIoViewCount(), 4);  // survives until the next activation
  container->OnIoViewManagerActive();
  EXPECT_EQ(container->GetIoViewCount(), 3);
  EXPECT_EQ(container->GetTabCount(), 3);
  // b serves only as an address to look up, so it does not matter whether the view still exists.
  EXPECT_EQ(container->FindIoView(b), -1);  // the first-added is on screen: the next one went
  EXPECT_EQ(container->GetActiveIoView(), a);
  EXPECT_EQ(frame.notices.back(), a);
  // Sorted because what counts here is that the ranks close up to 0, 1, 2 after a removal; a gap
  // would leave a step with no view to land on.
  std::vector<int> ranks = Ranks();
  std::sort(ranks.begin(), ranks.end());
  EXPECT_EQ(ranks, (std::vector<int>{0, 1, 2}));

  // The first-added goes even when another was shown longer ago: A was shown after B.
  container = std::make_unique<CIoViewManager>();
  ASSERT_TRUE(Create(*container));
  // The pointers are set anew, as the earlier ones belonged to the container just replaced.
  a = Add(kSales);
  b = Add(kTick);
  CIoViewBase* c = Add(kNews);
  container->SelectIoView(0);
  Add(1 + kNews);                  // D
  container->SelectIoView(2);      // C shown, ranks C 0, D 1, A 2, B 3
  container->OnIoViewManagerActive();
  // B has the oldest rank, 3, yet A with rank 2 goes because it was added first and is not shown.
  EXPECT_EQ(container->FindIoView(a), -1);
  EXPECT_NE(container->FindIoView(b), -1);
  EXPECT_EQ(container->GetActiveIoView(), c);
}

TEST_F(IoViewManagerTest, KeysGoToTheShownViewOnlyAfterTabAndShortcuts)
{
  // Two recording views; the hidden one would take every key.
  struct CKeyView : public iotest::CTestView
  {
    BOOL OnTestKeyDown(UINT nChar, UINT, UINT) override
    {
      keys.push_back(nChar);
      // Claims every key, so a key that reached the view before the container's own handling would
      // be swallowed, and Tab would not change the current tab.
      return TRUE;
    }
    std::vector<UINT> keys;
  };
  auto* first = new CKeyView;
  auto* second = new CKeyView;
  for (CKeyView* v : {first, second})
  {
    v->SetViewData(&hub.hub);
    v->SetIoViewManager(container.get());
    ASSERT_TRUE(v->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, container.get(), CRect(0, 0, 0, 0), KIoViewControlId));
    container->AddIoView(v);
    container->AddTab(L"v", L"v", L"");
  }
  container->SelectIoView(1);
  QTest::keyRelease(container->GetWidget(), Qt::Key_Control);  // no Ctrl left held by an earlier test
  EXPECT_TRUE(container->OnTestKeyDown('A', 1, 0));
  EXPECT_TRUE(first->keys.empty());
  EXPECT_EQ(second->keys, std::vector<UINT>{'A'});
  frame.shortcutKey = VK_F7;
  EXPECT_TRUE(container->OnTestKeyDown(VK_F7, 1, 0));
  // Still 1, from the 'A' before: the frame claimed F7 ahead of the view.
  EXPECT_EQ(second->keys.size(), 1u);
  // Tab goes to the next view and wraps: from tab 1 to 0, then back to 1.
  EXPECT_TRUE(container->OnTestKeyDown(VK_TAB, 1, 0));
  EXPECT_EQ(container->GetCurTab(), 0);
  EXPECT_TRUE(container->OnTestKeyDown(VK_TAB, 1, 0));
  EXPECT_EQ(container->GetCurTab(), 1);
}

TEST_F(IoViewManagerTest, ViewTypeMenuHangsTheBlockListUnderTheReport)
{
  // An entry with command 0 is a group header, and the entries after it belong to that group until
  // the next header.
  frame.blocks = {{L"early", 501}, {L"沪深", 0}, {L"上证A股", 502}, {L"香港证券", 0}, {L"主板", 503}};
  std::vector<std::wstring> top, report;
  int reportGroups = 0, separators = 0;
  UINT groupItems = 0;
  // The hook receives the finished menu in place of the user. Returning 0 means that nothing was
  // chosen, so no view is added.
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
    {
      CString text;
      menu.GetMenuString(i, text, MF_BYPOSITION);
      top.push_back(text.Str());
      CMenu* sub = menu.GetSubMenu(i);
      // Names are collected from every top entry that has a submenu, so the check on report also
      // proves that no second entry has one.
      if (!sub) continue;
      for (int j = 0; j < sub->GetMenuItemCount(); ++j)
      {
        if (sub->GetMenuState(j, MF_BYPOSITION) & MF_SEPARATOR)
        {
          ++separators;
          continue;
        }
        CString name;
        sub->GetMenuString(j, name, MF_BYPOSITION);
        report.push_back(name.Str());
        if (CMenu* group = sub->GetSubMenu(j))
        {
          ++reportGroups;
          groupItems += group->GetMenuItemCount();
        }
      }
    }
    return 0;
  });
  container->SendMessage(UM_IoViewManager_TabBarCommand, (WPARAM)(INT_PTR)-3, 0);
  // One top entry for each registry record.
  EXPECT_EQ((int)top.size(), CIoViewManager::GetIoViewObjectCount());
  EXPECT_EQ(report, (std::vector<std::wstring>{L"沪深", L"香港证券"}));  // "early" has no group: skipped
  EXPECT_EQ(reportGroups, 2);
  EXPECT_EQ(separators, 1);     // before "香港证券"
  // Two groups with two items each: the header repeated as an item, and its one block.
  EXPECT_EQ(groupItems, 4u);    // each header is its group's first item
}

TEST_F(IoViewManagerTest, RenderedWithTheTabBarAtTheBottom)
{
  Add(kSales);
  Add(kTick);
  CIoViewBase* shown = Add(kNews);
  container->SetViewTab(4);
  Relayout();
  // Handles what is still posted before the picture is taken, so that it shows the final layout.
  iotest::DrainPosted();
  const QImage picture = container->GetWidget()->grab().toImage();
  picture.save(QString::fromStdString(iotest::PngPath("ioview_container_bottom_tabs.png")));
  CRect bar;
  container->GetTabWnd().GetWindowRect(&bar);
  // The picture starts at the container's top left corner, so the bar's rectangle is brought into
  // the same coordinates before pixels are picked with it.
  container->ScreenToClient(&bar);
  // The container fills the host's 300 pixels of height, so a bar at the bottom ends exactly
  // there.
  EXPECT_EQ(bar.bottom, 300);
  EXPECT_GT(bar.Height(), 8);
  // Above the bar: the shown view's background; in the bar: not the view's background.
  const COLORREF back = shown->GetIoViewColor(ESCBackground);
  const QColor expected(GetRValue(back), GetGValue(back), GetBValue(back));
  EXPECT_EQ(picture.pixelColor(200, bar.top - 3), expected);
  // The corner point would hit the bar if it were still at the top or on the left.
  EXPECT_EQ(picture.pixelColor(3, 3), expected);
  EXPECT_NE(picture.pixelColor(200, bar.top + bar.Height() / 2), expected);
}

}  // namespace
