// The feature-button bar of band 5: its buttons in display order with separators and gaps, the screening
// menus of 264 and 267, the pages of 263, 265 and 266, the indicator and capital-flow buttons, the state
// rules on the idle update and after a click, the colour menu, and its look. Clicks go through the mouse,
// the frame's reflection and the button's answer, against fakes of the frame and the page manager and the
// stock-select manager.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "controls/menu/NewMenu.h"
#include "controls/toolbar/DlgTBWndColor.h"
#include "features/screening/StockSelectManager.h"
#include "controls/toolbar/TBWndColorSetting.h"
#include "controls/toolbar/TBWndSpecial.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/WinApp.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/toolbar/ToolBarFakes.h"

namespace {

using guitest::ProcessUntil;
using toolbartest::FakeChartView;

// The page manager: the page files it knows, the one active page, the pages it was asked to close.
class FakePages : public IFeatureBarPages
{
public:
  // The comparison ignores case, so a page counts as known even when the caller spells it
  // differently.
  BOOL HasPage(const CString& StrName) override
  {
    for (const CString& file : files)
      if (file.CompareNoCase(StrName) == 0) return TRUE;
    return FALSE;
  }
  // Each request is noted, even one that closes nothing. Only the active page can be closed; that
  // leaves no page active and returns 1, anything else returns 0.
  int ClosePage(const CString& StrName, BOOL bSave) override
  {
    closed.push_back(StrName);
    saved.push_back(bSave);
    if (active.IsEmpty() || active.CompareNoCase(StrName) != 0) return 0;
    active.Empty();
    return 1;
  }
  CString GetActivePageName() override { return active; }
  // The caller's list is emptied first. The path is built from the name, so "Alerts" becomes
  // "/workspace/Alerts.cfm".
  void GetPageList(std::vector<T_FeaturePage>& aPages) override
  {
    aPages.clear();
    for (const CString& file : files) aPages.push_back({L"/workspace/" + file + L".cfm", file});
  }
  // Only index 1 has a name here; other indices give an empty one.
  CString GetSystemPageName(int iIndex) override { return iIndex == 1 ? CString(L"K线分析") : CString(); }

  // Tests shorten this list to make a page unknown and assign a new FakePages to get it back.
  std::vector<CString> files{L"K线分析", L"一箭三雕", L"大单统计", L"条件选股", L"操盘提醒", L"热点挖掘", L"主力监控"};
  CString active;
  std::vector<CString> closed;
  std::vector<BOOL> saved;
};

// The frame: opening a known page makes it active; views of the active page with their visibility; a
// K-line view with its indicators; a container of the capital-flow view and one other view, one of them on top.
class FakeFrame : public IFeatureBarFrame
{
public:
  explicit FakeFrame(FakePages& pages) : m_pages(pages) {}

  BOOL OpenPage(const CString& StrName) override
  {
    // Noted before the check, so an empty list means that the bar did not even ask for the page.
    opened.push_back(StrName);
    if (!m_pages.HasPage(StrName)) return FALSE;
    m_pages.active = StrName;
    return TRUE;
  }
  BOOL ShowIoViewPage(int iViewCmdId) override
  {
    shownPages.push_back(iViewCmdId);
    // A refusal leaves the active page as it was, but the request is already noted.
    if (!klinePageOpens) return FALSE;
    m_pages.active = L"K线分析";
    return TRUE;
  }
  CIoViewBase* FindRelatedIoView(int) override { return related; }
  CIoViewBase* FindIoViewInActivePage(int iViewCmdId, BOOL bVisibleOnly) override
  {
    const auto it = pageViews.find(iViewCmdId);
    // The views belong to one page: unless that page is active, exactly as spelled, none is found,
    // whatever the command.
    if (it == pageViews.end() || m_pages.active != viewsPage) return nullptr;
    if (bVisibleOnly && !visible.count(it->second)) return nullptr;
    return it->second;
  }
  void ShowIndexByName(CIoViewBase*, const CString& StrName) override
  {
    calls.push_back(L"show " + StrName);
    shown.push_back(StrName);
  }
  void ReplaceIndexByName(CIoViewBase*, const CString& StrOld, const CString& StrNew) override
  {
    calls.push_back(L"replace " + StrOld + L" " + StrNew);
    // The new name takes the place of the old one. If the old name is not shown, the list stays as
    // it is, though the call is still logged.
    std::replace(shown.begin(), shown.end(), StrOld, StrNew);
  }
  void GetShownIndexNames(CIoViewBase*, std::vector<CString>& aNames) override { aNames = shown; }
  BOOL IsViewVisible(CIoViewBase* pView) override { return visible.count(pView) != 0; }
  // A view outside the container becomes visible without hiding others. Inside it, the others go
  // first, so the bar can hide one view by raising its neighbour.
  void BringToTop(CIoViewBase* pView) override
  {
    top.push_back(pView);
    // One view of a container shows at a time.
    if (std::find(container.begin(), container.end(), pView) != container.end())
      for (CIoViewBase* view : container) visible.erase(view);
    visible.insert(pView);
  }
  // Null when the container has no second view, and also when it is empty.
  CIoViewBase* GetOtherViewOfContainer(CIoViewBase* pView) override
  {
    for (CIoViewBase* view : container)
      if (view != pView) return view;
    return nullptr;
  }

  bool klinePageOpens = true;
  CString viewsPage = L"K线分析";           // the page the views below belong to
  std::map<int, CIoViewBase*> pageViews;    // view command -> view of that page
  std::set<CIoViewBase*> visible;
  std::vector<CIoViewBase*> container;      // the capital-flow view's container
  // Set apart from pageViews on purpose: clicks on the indicator buttons go to this view, while
  // the marks on the idle update come from pageViews. A test can take away one and keep the other.
  CIoViewBase* related = nullptr;
  std::vector<CString> shown;
  std::vector<CString> opened;
  std::vector<int> shownPages;
  std::vector<CString> calls;
  std::vector<CIoViewBase*> top;

private:
  FakePages& m_pages;
};

// A bar whose page menu lists given names (so names can differ in case).
class PageNameBar : public CTBWndSpecial
{
public:
  PageNameBar(CWnd* notify, std::vector<CString> names) : CTBWndSpecial(notify, 1348), m_names(std::move(names)) {}
  // Puts its own names in place of the bar's usual ones and leaves the rest to ResolvePageList,
  // which takes over the page manager's spelling and path. With "Alerts" known, "alerts" comes
  // back as "Alerts" with its path, while an unknown "Monitor" keeps its name and an empty target.
  std::vector<T_TBWndWSP> BuildPageList() const override
  {
    std::vector<T_TBWndWSP> pages;
    for (const CString& name : m_names) {
      T_TBWndWSP page;
      page.strName = name;
      pages.push_back(page);
    }
    ResolvePageList(pages);
    return pages;
  }

private:
  std::vector<CString> m_names;
};

// What a popup menu showed: its items in order (0 for a separator) with texts and check marks.
struct ShownMenu
{
  // ids and texts run in step, one entry for each menu item, separators included. checked holds
  // command ids, not positions.
  std::vector<UINT> ids;
  std::vector<CString> texts;
  std::vector<UINT> checked;
  CPoint at;
};

// Hears the manager's notices and tells what changed since the one before: 0 the select types, 1 the sort
// types, -1 the mode (also for a forced notice that changed nothing).
class NoticeRecorder : public CStockSelectTypeChanged
{
public:
  // The values at this moment are what the first notice is compared with, so the recorder has to
  // be made after the manager's defaults are applied.
  NoticeRecorder(CStockSelectManager* manager, std::vector<int>& heard)
      : CStockSelectTypeChanged(manager), m_heard(heard), m_select(manager->GetSelectTypeBits()),
        m_sort(manager->GetSortType()), m_mode(manager->GetSelectMode())
  {
  }
  void OnSelectTypeChanged() override
  {
    CStockSelectManager* manager = GetStockSelectManager();
    // The select types are looked at first, so a notice in which both had changed would count as
    // 0. Example: choosing the bit 4 in the menu of 267 takes the sort types from 1 to 5 and is
    // heard as 1; the notice for the new mode finds both unchanged and is heard as -1.
    const int what = manager->GetSelectTypeBits() != m_select ? 0 : manager->GetSortType() != m_sort ? 1 : -1;
    m_heard.push_back(what);
    // The snapshot moves on with each notice; otherwise one change would be reported again by the
    // notices after it.
    m_select = manager->GetSelectTypeBits();
    m_sort = manager->GetSortType();
    m_mode = manager->GetSelectMode();
  }

private:
  std::vector<int>& m_heard;
  UINT m_select;
  UINT m_sort;
  int m_mode;
};

class FeatureToolBarTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The colour settings are global and outlive a test, so they are reset here and once more in
    // TearDown.
    g_TBWndColorSetting.ResetForTest();
    ASSERT_TRUE(frame.CreateEx(0, nullptr, L"bars", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 80), nullptr, 0));
    // Text and caption are joined with a bar into one string, so a single comparison covers both.
    // OK is answered without showing anything.
    platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& box) {
      boxes.push_back(box.text + L"|" + box.caption);
      return IDOK;
    });
    // The defaults come before the recorder, so that applying them is neither noted nor mistaken
    // for a change by the test.
    select.ApplyDefaultsOnce();
    recorder = std::make_unique<NoticeRecorder>(&select, notices);
  }
  void TearDown() override
  {
    // The menu and message hooks capture this fixture and would refer to a destroyed object if
    // they stayed for the next test.
    platform::SetPopupMenuHook(nullptr);
    platform::SetMessageBoxHook(nullptr);
    platform::SetColorDialogHook(nullptr);
    // TearDown also runs when SetUp failed, and then there may be no window to destroy.
    if (frame.GetSafeHwnd()) frame.DestroyWindow();
    g_TBWndColorSetting.ResetForTest();
  }
  // The arguments after the size go to the bar's constructor behind the frame. CTBWndSpecial needs
  // its 1348 there, while PageNameBar takes its names and supplies 1348 itself.
  template <class Bar = CTBWndSpecial, class... Args>
  Bar* MakeBar(int width, int height, Args&&... args)
  {
    auto* bar = new Bar(&frame, std::forward<Args>(args)...);
    bar->SetHost(&views, &pages, &select);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(bar->CreateEx(0, nullptr, L"tbspecial", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &frame, 4661));
    return bar;
  }
  CTBWndSpecial* MakeBar() { return MakeBar<CTBWndSpecial>(1000, 30, 1348); }
  // Answers the next popup menus with the given choices (0: dismissed) and records what they showed.
  void AnswerMenus(std::vector<UINT> choices)
  {
    // The lambda owns a copy of the choices and uses them up from the front; once they run out,
    // each further menu counts as dismissed. A new call replaces what is left, but the recorded
    // menus stay until a test clears them.
    platform::SetPopupMenuHook([this, choices](const CMenu& menu, int x, int y) mutable -> UINT {
      ShownMenu shown;
      shown.at = CPoint(x, y);
      for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const UINT id = menu.GetMenuItemID(i);
        CString text;
        // A separator has id 0 and no text to fetch; its empty string is still added, so the
        // positions in ids and texts keep matching.
        if (id) menu.GetMenuString(id, text, MF_BYCOMMAND);
        shown.ids.push_back(id);
        shown.texts.push_back(text);
        if (id && (menu.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED)) shown.checked.push_back(id);
      }
      menus.push_back(shown);
      if (choices.empty()) return 0;
      const UINT choice = choices.front();
      choices.erase(choices.begin());
      return choice;
    });
  }
  // A left click in the middle of a button; the frame reflects the notification to the bar.
  static void Click(CTBWndSpecial* bar, int command)
  {
    // The command must exist on the bar and the button must have its place: the pointer is used
    // unchecked, and a button that did not fit has an empty rectangle.
    const CPoint centre = bar->FindButtonById(command)->GetRect().CenterPoint();
    QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
  }
  // The ids are tried from 257 up to 267, so the result is in ascending order and expected lists
  // have to be written that way.
  static std::vector<int> Checked(CTBWndSpecial* bar)
  {
    std::vector<int> out;
    for (int id = 257; id <= 267; ++id)
      if (bar->FindButtonById(id)->GetCheck()) out.push_back(id);
    return out;
  }
  // Sent, not posted: the update has run when this returns, and the tests can look at the marks
  // straight away.
  static void IdleUpdate(CTBWndSpecial* bar) { bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0); }
  // Every colour dialog the bar opens from now on: its title is noted, its first entry takes the colour, OK.
  void AnswerColourDialogs(COLORREF colour, std::vector<CString>& titles)
  {
    // Pressing the swatch opens the system colour dialog; this hook answers it with the given
    // colour before it can wait for a user.
    platform::SetColorDialogHook([colour](CHOOSECOLOR& cc) {
      cc.rgbResult = colour;
      return (INT_PTR)IDOK;
    });
    // The bar's dialog is modal and holds up the test that opened it, but its own event loop still
    // runs timers, and that is how it gets answered. titles is held by reference and must live
    // until the timer stops. Each call adds another connection, so call this once in a test.
    QObject::connect(&m_colourDialogs, &QTimer::timeout, [&titles] {
      // The cast passes over ticks at which no dialog of this type is open.
      if (auto* dlg = dynamic_cast<CDlgTBWndColor*>(CWnd::FromWidget(QApplication::activeModalWidget(), true))) {
        CString title;
        dlg->GetWindowText(title);
        titles.push_back(title);
        // The colour has to be picked before the dialog is ended with OK, or there would be
        // nothing new to confirm.
        dlg->OnSwatchClicked();
        dlg->EndDialog(IDOK);
      }
    });
    // Repeats every 5 ms until it is stopped, so one call serves several dialogs in turn.
    m_colourDialogs.start(5);
  }

  // First member, so it is made first and destroyed last: relative paths lead into the temporary
  // folder for as long as the other members exist.
  TempWorkDir dir;
  CFrameWnd frame;
  // Must stand before views, which binds a reference to it.
  FakePages pages;
  FakeFrame views{pages};
  // Must stand before recorder, so that the recorder goes first and does not outlive the manager
  // it listens to.
  CStockSelectManager select;
  std::vector<int> notices;
  std::unique_ptr<NoticeRecorder> recorder;
  std::vector<CString> boxes;
  std::vector<ShownMenu> menus;
  QTimer m_colourDialogs;
};

// Buttons and layout ---------------------------------------------------------------------------------

TEST_F(FeatureToolBarTest, ButtonsInDisplayOrderWithSeparatorsAndGaps)
{
  CTBWndSpecial* bar = MakeBar();
  CTBButtonArray buttons;
  bar->GetButtons(buttons);
  std::vector<int> order;
  // A separator is written as 0, so the same list checks both the order and the places of the
  // gaps.
  for (INT_PTR i = 0; i < buttons.GetSize(); ++i) order.push_back(buttons[i]->IsSeparator() ? 0 : buttons[i]->GetID());
  // Eleven buttons and three separators; a separator stands where one group ends and the next
  // begins.
  EXPECT_EQ(order, (std::vector<int>{257, 258, 259, 0, 260, 261, 262, 263, 0, 264, 265, 0, 266, 267}));

  struct Row
  {
    int command;
    const wchar_t* label;
    int group;
    int style;
  };
  // The three push buttons, 264, 265 and 267, are those that open a menu; the others can carry a
  // mark.
  const Row rows[] = {
      {257, L"大盘抄底", 1, ETBT_Check}, {258, L"大盘逃顶", 1, ETBT_Check}, {259, L"牛熊分界", 1, ETBT_Check},
      {260, L"短线操盘", 2, ETBT_Check}, {261, L"中线操盘", 2, ETBT_Check}, {262, L"资金流向", 2, ETBT_Check},
      {263, L"一箭三雕", 2, ETBT_Check}, {264, L"动态选股", 3, ETBT_Push},  {265, L"热点掘金", 3, ETBT_Push},
      {266, L"大单排行", 4, ETBT_Check}, {267, L"热门强势", 4, ETBT_Push},
  };
  for (const Row& row : rows) {
    CTBWndButton* button = bar->FindButtonById(row.command);
    ASSERT_NE(button, nullptr) << row.command;
    EXPECT_EQ(button->GetCaption(), CString(row.label)) << row.command;
    EXPECT_EQ(button->GetTip(), CString(row.label)) << row.command;
    EXPECT_EQ(button->GetGroupId(), row.group) << row.command;
    EXPECT_EQ(bar->GetButtonGroup(button), row.group) << row.command;
    EXPECT_EQ(button->GetStyle(), row.style) << row.command;
    EXPECT_EQ(button->GetDrawStyle(), 1) << row.command;
  }
  // One past the last command: an unknown id gives null instead of some neighbour.
  EXPECT_EQ(bar->FindButtonById(268), nullptr);

  // The row is 20 high in the middle of the bar, 2 pixels in from the left; separators are 2 wide and
  // every element is followed by 8 pixels.
  int x = 2;
  // The bar is 30 high, so the 20 high row runs from 5 to 25. x follows the right edge of each
  // element: a separator at x ends at x + 2, and the next button starts at x + 10.
  for (INT_PTR i = 0; i < buttons.GetSize(); ++i) {
    const CRect rc = buttons[i]->GetRect();
    EXPECT_EQ(rc.left, x) << i;
    if (buttons[i]->IsSeparator()) {
      EXPECT_EQ(rc, CRect(x, 5, x + 2, 25)) << i;
    } else {
      EXPECT_GE(rc.top, 5) << i;
      EXPECT_LE(rc.bottom, 25) << i;
      // An odd remainder cannot be split evenly: a button 15 high in the row of 20 leaves 2 pixels
      // on one side and 3 on the other.
      EXPECT_LE(std::abs((rc.top - 5) - (25 - rc.bottom)), 1) << "a text button is centred in the row " << i;
    }
    x = rc.right + 8;
  }

  CArray<int, int> groups;
  bar->GetGroupIds(groups);
  ASSERT_EQ(groups.GetSize(), 4);
  const wchar_t* names[] = {L"大盘按钮", L"操盘按钮", L"选股按钮", L"排行等按钮"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(groups[i], i + 1);
    EXPECT_EQ(bar->GetGroupName(i + 1), CString(names[i]));
    CTBButtonArray members;
    bar->GetGroupButtons(i + 1, members);
    // 3 + 4 + 2 + 2 makes the eleven buttons; separators belong to no group.
    EXPECT_EQ(members.GetSize(), i == 0 ? 3 : i == 1 ? 4 : 2) << i + 1;
  }
  EXPECT_EQ(bar->GetGroupName(0), CString());
  EXPECT_EQ(bar->GetColorSetId(), 2);
  // An id without a text gives an empty string.
  EXPECT_EQ(GetFeatureString(99999), CString());
}

TEST_F(FeatureToolBarTest, NarrowBarShowsAPrefixAndTheRestIsNotClickable)
{
  CTBWndSpecial* bar = MakeBar<CTBWndSpecial>(1000, 30, 1348);
  const int right258 = bar->FindButtonById(258)->GetRect().right;
  // 259 would start 8 pixels after the right edge of 258, but the bar ends 7 pixels after it.
  bar->MoveWindow(0, 0, right258 + 2 + 5, 30);  // room for 257 and 258, not for 259
  EXPECT_FALSE(bar->FindButtonById(258)->GetRect().IsRectEmpty());
  EXPECT_TRUE(bar->FindButtonById(259)->GetRect().IsRectEmpty());
  // Once a button does not fit, those after it are not placed either, even if a shorter one would
  // have found room.
  EXPECT_TRUE(bar->FindButtonById(267)->GetRect().IsRectEmpty());
  // Where 259 would be, a click reaches nothing.
  views.related = nullptr;
  // The point is still on the bar, in the gap just behind 258. An indicator button asks for the
  // K-line page when clicked, so an empty shownPages shows that none was hit.
  QTest::mouseClick(bar->GetWidget(), Qt::LeftButton, {}, QPoint(right258 + 6, 15));
  EXPECT_TRUE(views.shownPages.empty());
  // Too low or too narrow: nothing is placed.
  bar->MoveWindow(0, 0, 7, 30);
  EXPECT_TRUE(bar->FindButtonById(257)->GetRect().IsRectEmpty());
}

TEST_F(FeatureToolBarTest, PicturesSizeTheirButtonsAndATallPictureOutgrowsTheRow)
{
  // The bar finds a picture by the button's label, in "image" below the working folder. The files
  // are written before the bar is made.
  std::filesystem::create_directory("image");
  const struct
  {
    const char* file;
    int w, h;
  } pictures[] = {{"大盘抄底.png", 16, 16}, {"大盘逃顶.png", 16, 30}};
  for (const auto& p : pictures) {
    QImage image(p.w, p.h, QImage::Format_ARGB32);
    image.fill(QColor(200, 0, 0));
    ASSERT_TRUE(image.save(QString::fromUtf8("image/") + QString::fromUtf8(p.file)));
  }
  // With a height of 40 the row of 20 begins at 10. A picture adds 2 pixels each way to its
  // button, so 16 becomes 18 and 30 becomes 32.
  CTBWndSpecial* bar = MakeBar<CTBWndSpecial>(1000, 40, 1348);
  ASSERT_NE(bar->GetFeatureImage(257), nullptr);
  EXPECT_EQ(bar->GetFeatureImage(300), nullptr);
  // 16 x 16: 18 wide, as high as the row (20), from the row's top at 10.
  EXPECT_EQ(bar->FindButtonById(257)->GetRect(), CRect(2, 10, 20, 30));
  // 16 x 30: 32 high, below the row.
  EXPECT_EQ(bar->FindButtonById(258)->GetRect(), CRect(28, 10, 46, 42));
  // 258 ends at 46, and 8 pixels of gap give 54.
  EXPECT_EQ(bar->FindButtonById(259)->GetRect().left, 54);
  Gdiplus::Image* normal = nullptr;
  // Null is passed for the pictures that are not wanted.
  bar->FindButtonById(259)->GetImages(&normal, nullptr, nullptr, nullptr);
  EXPECT_EQ(normal, nullptr) << "no picture: the label sizes the button";
}

// Screening menus -------------------------------------------------------------------------------------

TEST_F(FeatureToolBarTest, DynamicScreeningMenuTurnsBitsOneThreeOneAndOpensTheScreeningPage)
{
  CTBWndSpecial* bar = MakeBar();
  ASSERT_EQ(select.GetSelectType(), 1);
  // The same entry is chosen twice: the bits go from 1 to 3 when 2 is added and back to 1 when it
  // is taken out.
  AnswerMenus({2, 2});
  Click(bar, 264);
  ASSERT_EQ(menus.size(), 1u);
  // The ids are the bits themselves, 1, 2, 4 and 256, so the check marks can be read straight from
  // the current value. 0xFFFF for the stock pool stands apart and changes no bit.
  EXPECT_EQ(menus[0].ids, (std::vector<UINT>{1, 2, 4, 256, 0, 0xFFFF}));
  EXPECT_EQ(menus[0].texts,
            (std::vector<CString>{L"短线选股", L"中线选股", L"买入精选", L"战略选股", L"", L"打开股票池"}));
  EXPECT_EQ(menus[0].checked, (std::vector<UINT>{1}));
  // Under the button: its left edge, one pixel below it, in screen co-ordinates.
  CPoint corner(bar->FindButtonById(264)->GetRect().left, bar->FindButtonById(264)->GetRect().bottom + 1);
  bar->ClientToScreen(&corner);
  EXPECT_EQ(menus[0].at, corner);
  EXPECT_EQ(select.GetSelectType(), 3);
  EXPECT_EQ(views.opened, (std::vector<CString>{L"条件选股"}));
  EXPECT_EQ(notices, (std::vector<int>{0})) << "the bits changed; kind 0 was current already";

  Click(bar, 264);
  ASSERT_EQ(menus.size(), 2u);
  // The second menu is built from the value 3 and therefore marks 1 and 2.
  EXPECT_EQ(menus[1].checked, (std::vector<UINT>{1, 2}));
  EXPECT_EQ(select.GetSelectType(), 1);
  EXPECT_EQ(select.GetSelectType2(), 1) << "kind 1 untouched";
  EXPECT_FALSE(bar->FindButtonById(264)->GetCheck()) << "a push button takes no mark";
}

TEST_F(FeatureToolBarTest, ScreeningMenuChoicesAsATable)
{
  struct Case
  {
    const char* what;
    int command;
    UINT choice;
    bool pageKnown;
    int bits0, bits1;          // afterwards
    std::vector<int> notices;  // 0 / 1: the kind's bits, -1: the current kind
    int kind;
    size_t boxes;
  };
  // Both kinds start with the bits 1 and kind 0 is current. Adding 256 gives 257, adding 4 gives
  // 5. A choice from 267 also makes kind 1 current, hence the second notice in the row for strong
  // stocks by funds.
  const Case cases[] = {
      {"stock pool: bits kept, kind 0 forced", 264, 0xFFFF, true, 1, 1, {-1}, 0, 0},
      {"strategy bit", 264, 256, true, 257, 1, {0}, 0, 0},
      {"dismissed: nothing", 264, 0, true, 1, 1, {}, 0, 0},
      {"page file missing: nothing but the box", 264, 2, false, 1, 1, {}, 0, 1},
      {"strong stocks by funds", 267, 4, true, 1, 5, {1, -1}, 1, 0},
      {"stock pool of kind 1", 267, 0xFFFF, true, 1, 1, {-1}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A manager of its own for each case, so that bits and kind start from the defaults again.
    CStockSelectManager fresh;
    fresh.ApplyDefaultsOnce();
    std::vector<int> heard;
    NoticeRecorder hearing(&fresh, heard);
    if (!c.pageKnown) pages.files = {L"K线分析"};
    CTBWndSpecial* bar = MakeBar();
    // MakeBar has connected the bar to the fixture's manager; this points it to the one of this
    // case.
    bar->SetHost(&views, &pages, &fresh);
    boxes.clear();
    AnswerMenus({c.choice});
    Click(bar, c.command);
    EXPECT_EQ(fresh.GetSelectType(), c.bits0);
    EXPECT_EQ(fresh.GetSelectType2(), c.bits1);
    EXPECT_EQ(heard, c.notices);
    EXPECT_EQ(fresh.GetSelectMode(), c.kind);
    // Fatal on purpose: the text below is read from the first box.
    ASSERT_EQ(boxes.size(), c.boxes);
    if (!boxes.empty()) {
      EXPECT_EQ(boxes[0], CString(L"页面文件[条件选股]缺失，请确认是否已经安装!|错误"));
    }
    // The bar points to the manager of this case, which goes at the end of the loop body, so the
    // bar is destroyed first.
    bar->DestroyWindow();
    // Assigned in place: the frame's reference and the bars' pointers stay valid, and the
    // shortened file list is undone.
    pages = FakePages();
  }
  // menus is not cleared between cases. The first four click 264, so entry 4 comes from a click on
  // 267.
  ASSERT_GE(menus.size(), 5u);
  EXPECT_EQ(menus[4].texts, (std::vector<CString>{L"大单强势股", L"热门强势股", L"资金强势股", L"", L"打开股票池"}));
}

// Pages ----------------------------------------------------------------------------------------------

TEST_F(FeatureToolBarTest, PageButtonsOpenTheirPageAndCloseItWhenActive)
{
  struct Case
  {
    int command;
    const wchar_t* activeBefore;
    const wchar_t* page;
    bool closes;
  };
  // The same button opens its page from elsewhere and closes it when it is the active one. An
  // empty name before the click stands for no active page.
  const Case cases[] = {
      {263, L"报价列表", L"一箭三雕", false},
      {263, L"一箭三雕", L"一箭三雕", true},
      {266, L"", L"大单统计", false},  // the label is "大单排行", the page "大单统计"
      {266, L"大单统计", L"大单统计", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " on " << platform::WideToUtf8(c.activeBefore));
    pages = FakePages();
    views.opened.clear();
    pages.active = c.activeBefore;
    CTBWndSpecial* bar = MakeBar();
    // A new bar has not looked at the pages yet; the update gives the button the mark that belongs
    // to the active page.
    IdleUpdate(bar);
    const BOOL before = bar->FindButtonById(c.command)->GetCheck();
    EXPECT_EQ(before, c.closes ? TRUE : FALSE);
    Click(bar, c.command);
    if (c.closes) {
      EXPECT_EQ(pages.closed, (std::vector<CString>{c.page}));
      EXPECT_EQ(pages.saved, (std::vector<BOOL>{TRUE})) << "saved before it closes";
      EXPECT_TRUE(views.opened.empty());
    } else {
      EXPECT_EQ(views.opened, (std::vector<CString>{c.page}));
      EXPECT_TRUE(pages.closed.empty());
    }
    // The mark has to turn over in both directions: on after opening, off after closing.
    EXPECT_TRUE(ProcessUntil([&] { return bar->FindButtonById(c.command)->GetCheck() != before; }));
    bar->DestroyWindow();
  }
}

TEST_F(FeatureToolBarTest, AfterAHandledClickTheMarksFollowAtTheNextIdleUpdate)
{
  CTBWndSpecial* bar = MakeBar();
  // The page became active since the last idle update: the mark is stale.
  pages.active = L"一箭三雕";
  ASSERT_FALSE(bar->FindButtonById(263)->GetCheck());
  // The bar goes by the page that is really active, not by the mark, so an unmarked button closes
  // its page here. Its own toggle then turns the stale mark from off to on, the wrong way round
  // until the next update.
  Click(bar, 263);
  EXPECT_EQ(pages.closed, (std::vector<CString>{L"一箭三雕"}));
  EXPECT_TRUE(bar->FindButtonById(263)->GetCheck()) << "the button applied the answer: its own toggle";
  // Handles whatever is queued, so a refresh posted by the click would show up in the line below.
  guitest::Drain();
  EXPECT_TRUE(bar->FindButtonById(263)->GetCheck()) << "the click queues no refresh of its own";
  pages.active = L"报价列表";
  IdleUpdate(bar);
  EXPECT_FALSE(bar->FindButtonById(263)->GetCheck()) << "the idle update shows the closed page";
}

TEST_F(FeatureToolBarTest, MissingPageKeepsTheMarkAndSaysSo)
{
  // The page of 263 is no longer among the known ones.
  pages.files = {L"K线分析"};
  CTBWndSpecial* bar = MakeBar();
  Click(bar, 263);
  EXPECT_EQ(boxes, (std::vector<CString>{L"页面文件[一箭三雕]缺失，请确认是否已经安装!|错误"}));
  // The fake frame notes a request before it looks the page up, so the bar must have checked with
  // the page manager first.
  EXPECT_TRUE(views.opened.empty());
  EXPECT_FALSE(bar->FindButtonById(263)->GetCheck());
}

TEST_F(FeatureToolBarTest, PageMenuListsThreePagesMarksTheActiveOneAndClosesIt)
{
  pages.active = L"热点挖掘";
  CTBWndSpecial* bar = MakeBar();
  // Entries are numbered from 1. The first choice is the marked page and closes it, the second
  // opens another one, and the third dismisses the menu.
  AnswerMenus({2, 3, 0});
  Click(bar, 265);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].ids, (std::vector<UINT>{1, 2, 3}));
  EXPECT_EQ(menus[0].texts, (std::vector<CString>{L"操盘提醒", L"热点挖掘", L"主力监控"}));
  EXPECT_EQ(menus[0].checked, (std::vector<UINT>{2}));
  EXPECT_EQ(pages.closed, (std::vector<CString>{L"热点挖掘"}));
  Click(bar, 265);
  EXPECT_EQ(views.opened, (std::vector<CString>{L"主力监控"}));
  EXPECT_EQ(pages.active, CString(L"主力监控"));
  Click(bar, 265);  // dismissed
  // The counts are those of the first two clicks; dismissing the menu adds nothing.
  EXPECT_EQ(views.opened.size(), 1u);
  EXPECT_EQ(pages.closed.size(), 1u);
  EXPECT_FALSE(bar->FindButtonById(265)->GetCheck());
}

TEST_F(FeatureToolBarTest, PageMenuTakesThePageManagersNameAndMarksOnlyTheActivePageOfThatExactName)
{
  pages.files = {L"Hot Spots", L"Alerts"};
  pages.active = L"Hot Spots";
  // The given order differs from the page manager's, and "Monitor" is unknown to it, so both the
  // order and an unresolved name can be seen in the menu.
  auto* bar = MakeBar<PageNameBar>(1000, 30, std::vector<CString>{L"alerts", L"hot spots", L"Monitor"});
  AnswerMenus({2, 2});
  Click(bar, 265);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].texts, (std::vector<CString>{L"Alerts", L"Hot Spots", L"Monitor"}));
  // The bar was given "hot spots"; the mark is set because the name is replaced before it is
  // compared with the active page.
  EXPECT_EQ(menus[0].checked, (std::vector<UINT>{2})) << "listed under the page manager's name, which is active";
  EXPECT_EQ(pages.closed, (std::vector<CString>{L"Hot Spots"})) << "a marked entry closes its page";
  EXPECT_TRUE(views.opened.empty());
  // An active page whose name differs in case is not that entry's page: unmarked, and choosing it opens it.
  pages.active = L"HOT SPOTS";
  Click(bar, 265);
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_TRUE(menus[1].checked.empty());
  // Looking up the name ignores case, but the mark does not: "HOT SPOTS" is not "Hot Spots", so
  // the choice opens instead of closing.
  EXPECT_EQ(views.opened, (std::vector<CString>{L"Hot Spots"}));
  EXPECT_EQ(pages.closed.size(), 1u);
  const std::vector<T_TBWndWSP> list = bar->BuildPageList();
  EXPECT_EQ(list[0].strTarget, CString(L"/workspace/Alerts.cfm"));
  // No page of that name is known, so there is no file to point to.
  EXPECT_EQ(list[2].strTarget, CString());
}

// Indicators and the capital-flow view -----------------------------------------------------------------

TEST_F(FeatureToolBarTest, IndicatorButtonsShowAndReplaceTheirFormulaInTheKLineView)
{
  FakeChartView kline(33351, nullptr);
  // The click works on the related view, while the mark needs the view on its page and visible;
  // the test provides both.
  views.related = &kline;
  views.pageViews[33351] = &kline;
  views.visible.insert(&kline);
  pages.active = L"报价列表";
  CTBWndSpecial* bar = MakeBar();
  Click(bar, 257);
  // Another page was active, so the K-line page is asked for before the formula is shown and the
  // view is raised.
  EXPECT_EQ(views.shownPages, (std::vector<int>{33351}));
  EXPECT_EQ(views.calls, (std::vector<CString>{L"show 大盘抄底"}));
  EXPECT_EQ(views.top, (std::vector<CIoViewBase*>{&kline}));
  EXPECT_TRUE(ProcessUntil([&] { return Checked(bar) == std::vector<int>{257}; }));
  Click(bar, 257);
  // Switching off does not leave the place empty: MA takes over from the formula, and the mark
  // goes because its name is no longer shown.
  EXPECT_EQ(views.calls.back(), CString(L"replace 大盘抄底 MA"));
  EXPECT_TRUE(ProcessUntil([&] { return Checked(bar).empty(); }));

  // No K-line page, or no K-line view with the active view: nothing, and no mark.
  views.klinePageOpens = false;
  Click(bar, 258);
  // Allowed again, so the click on 259 can fail only for want of a related view.
  views.klinePageOpens = true;
  views.related = nullptr;
  Click(bar, 259);
  // The count stands at the "show" and the "replace" from before; neither failed click reached the
  // indicators.
  EXPECT_EQ(views.calls.size(), 2u);
  EXPECT_TRUE(Checked(bar).empty());
}

TEST_F(FeatureToolBarTest, CapitalFlowButtonShowsOrHidesTheViewBehindItsNeighbour)
{
  FakeChartView flow(33357, nullptr);
  FakeChartView other(33352, nullptr);
  // The bar looks for this view under 33359, although the view itself is made with 33357.
  views.pageViews[33359] = &flow;
  views.container = {&other, &flow};
  views.visible.insert(&other);
  pages.active = L"K线分析";
  CTBWndSpecial* bar = MakeBar();
  // The flow view starts hidden behind its neighbour; raising it hides the other one, as they
  // share a container.
  Click(bar, 262);
  EXPECT_TRUE(views.visible.count(&flow));
  EXPECT_TRUE(ProcessUntil([&] { return bar->FindButtonById(262)->GetCheck(); }));
  Click(bar, 262);
  // It is hidden by raising the neighbour, not by closing it, so the next click can bring it back.
  EXPECT_FALSE(views.visible.count(&flow));
  EXPECT_TRUE(views.visible.count(&other));
  EXPECT_TRUE(ProcessUntil([&] { return !bar->FindButtonById(262)->GetCheck(); }));
}

// States ---------------------------------------------------------------------------------------------

TEST_F(FeatureToolBarTest, StateRulesAsATable)
{
  FakeChartView kline(33351, nullptr);
  FakeChartView flow(33357, nullptr);
  struct Case
  {
    const char* what;
    const wchar_t* active;
    bool klineVisible;
    bool flowVisible;
    std::vector<int> checked;
  };
  // The indicator marks need the K-line page to be active and its view visible: on the page of 263
  // the same visible view gives none. The mark of 262 follows the flow view on whichever page is
  // active.
  const Case cases[] = {
      {"K-line page with two indicators and the flow view", L"K线分析", true, true, {257, 260, 262}},
      {"K-line view hidden: no indicator marks", L"K线分析", false, true, {262}},
      {"flow view hidden", L"K线分析", true, false, {257, 260}},
      {"another page: its page button and the flow view", L"一箭三雕", true, true, {262, 263}},
      {"266 by its page name", L"大单统计", true, false, {266}},
      {"no page", L"", true, true, {}},
  };
  CTBWndSpecial* bar = MakeBar();
  // Two names belong to buttons, 257 and 260; MA belongs to none and must not mark anything.
  views.shown = {L"大盘抄底", L"短线操盘", L"MA"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pages.active = c.active;
    // The views move to the page of the case. In the last one both names are empty, so the fake
    // would still hand out its views: that nothing is marked is the bar's own rule for having no
    // active page.
    views.viewsPage = c.active;
    views.pageViews = {{33351, &kline}, {33359, &flow}};
    views.visible.clear();
    if (c.klineVisible) views.visible.insert(&kline);
    if (c.flowVisible) views.visible.insert(&flow);
    IdleUpdate(bar);
    EXPECT_EQ(Checked(bar), c.checked);
  }
}

TEST_F(FeatureToolBarTest, NoStatesWithoutAHostOrWhileAButtonHoldsTheMouse)
{
  pages.active = L"一箭三雕";
  CTBWndSpecial* bar = MakeBar();
  // Without a host there is nothing to ask, so the active page of 263 gives no mark.
  bar->SetHost(nullptr, nullptr, nullptr);
  IdleUpdate(bar);
  EXPECT_TRUE(Checked(bar).empty());
  Click(bar, 263);  // no host: the click changes nothing
  EXPECT_TRUE(views.opened.empty());
  EXPECT_FALSE(bar->FindButtonById(263)->GetCheck());
  bar->SetHost(&views, &pages, &select);
  const CPoint centre = bar->FindButtonById(263)->GetRect().CenterPoint();
  // Pressed and not released: the button keeps the mouse, and an update now must not change its
  // look under the user's finger.
  QTest::mousePress(bar->GetWidget(), Qt::LeftButton, {}, QPoint(centre.x, centre.y));
  IdleUpdate(bar);
  EXPECT_TRUE(Checked(bar).empty()) << "the pressed button keeps its state";
  // Released outside the button, so it is no click and the page stays open; the next update can
  // then set the mark.
  QTest::mouseRelease(bar->GetWidget(), Qt::LeftButton, {}, QPoint(-20, -20));
  IdleUpdate(bar);
  EXPECT_EQ(Checked(bar), (std::vector<int>{263}));
}

// Colours --------------------------------------------------------------------------------------------

TEST_F(FeatureToolBarTest, ColourMenuOffersItsTenEntriesOnlyInTheUserColourMode)
{
  // The run without the marker must come first, because the folder stays once it is made.
  for (bool marker : {false, true}) {
    SCOPED_TRACE(marker);
    if (marker) std::filesystem::create_directory("TBWnd配色");
    CTBWndSpecial* bar = MakeBar();  // reads the settings, the marker with them
    // Emptied for each round, so that the count and entry 0 refer to this bar.
    menus.clear();
    AnswerMenus({0});
    // The right end of the bar is no button.
    QTest::mouseClick(bar->GetWidget(), Qt::RightButton, {}, QPoint(990, 15));
    ASSERT_EQ(menus.size(), marker ? 1u : 0u);
    if (marker) {
      // Ten entries numbered in display order, with four separators between them.
      EXPECT_EQ(menus[0].ids, (std::vector<UINT>{1, 0, 2, 3, 4, 5, 0, 6, 0, 7, 8, 9, 0, 10}));
      EXPECT_EQ(menus[0].texts, (std::vector<CString>{L"背景颜色", L"", L"大盘按钮颜色", L"操盘按钮颜色", L"选股按钮颜色",
                                                       L"其它按钮颜色", L"", L"所有按钮颜色", L"", L"保存现在配色",
                                                       L"重新载入配色", L"重置配色方案", L"", L"完成用户配色!"}));
    }
    bar->DestroyWindow();
  }
}

TEST_F(FeatureToolBarTest, ColourMenuEntriesRecolourSaveReloadAndEnd)
{
  // The folder has to exist before the bar is made, as that is when the settings are read.
  std::filesystem::create_directory("TBWnd配色");
  CTBWndSpecial* bar = MakeBar();
  ASSERT_TRUE(g_TBWndColorSetting.IsUserConfigEnabled());
  // Each call sets up a new answer and opens the menu directly, without a mouse click.
  auto choose = [&](UINT entry) {
    AnswerMenus({entry});
    bar->ShowColorMenu();
  };
  // Every dialog picks this colour for its first entry and confirms.
  std::vector<CString> titles;
  AnswerColourDialogs(RGB(10, 120, 30), titles);
  choose(1);  // the background's edge colour (index 0 comes first)
  COLORREF edge = 0;
  ASSERT_TRUE(bar->GetBarColor(0, 0, edge));
  EXPECT_EQ(edge, RGB(10, 120, 30));
  EXPECT_EQ(g_TBWndColorSetting.UserMaps().count(bar->MakeColorSetKey(ETBCL_Bar, 0)), 1u);
  // Saves while the background is the only colour changed. The group is recoloured after this, so
  // that going back has something to drop and something to keep.
  choose(7);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(g_TBWndColorSetting.GetFilePath().GetString())));
  choose(4);  // the screening buttons
  EXPECT_EQ(g_TBWndColorSetting.UserMaps().count(bar->MakeColorSetKey(ETBCL_Group, 3)), 1u);
  // Recolouring a group reaches the buttons in it: 265 belongs to group 3.
  EXPECT_EQ(bar->FindButtonById(265)->GetColorMap().begin()->second.clrColor, RGB(10, 120, 30));
  m_colourDialogs.stop();
  // Two dialogs for the entries 1 and 4; saving opened none.
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0], CString(L"TBWnd颜色设置 - 背景颜色")) << "the entry's text is the title";
  EXPECT_EQ(titles[1], CString(L"TBWnd颜色设置 - 选股按钮颜色"));
  // Back to the saved scheme: the group's unsaved colours go, the saved background stays.
  choose(9);
  // The key is gone from the user's colours, and the button must follow at once, without a new bar
  // being made.
  EXPECT_EQ(g_TBWndColorSetting.UserMaps().count(bar->MakeColorSetKey(ETBCL_Group, 3)), 0u);
  EXPECT_NE(bar->FindButtonById(265)->GetColorMap().begin()->second.clrColor, RGB(10, 120, 30));
  ASSERT_TRUE(bar->GetBarColor(0, 0, edge));
  EXPECT_EQ(edge, RGB(10, 120, 30));
  // The last entry ends the user colour mode itself.
  choose(10);
  EXPECT_FALSE(g_TBWndColorSetting.IsUserConfigEnabled());
}

TEST_F(FeatureToolBarTest, RightClickOnAButtonRecoloursItInTheUserColourMode)
{
  std::filesystem::create_directory("TBWnd配色");
  CTBWndSpecial* bar = MakeBar();
  CTBWndButton* button = bar->FindButtonById(266);
  std::vector<CString> titles;
  AnswerColourDialogs(RGB(0, 0, 200), titles);
  const CPoint centre = button->GetRect().CenterPoint();
  // Returns only after the dialog has been answered, because the dialog runs its loop inside the
  // click. No menu answer is set up, as a button opens its dialog directly.
  QTest::mouseClick(bar->GetWidget(), Qt::RightButton, {}, QPoint(centre.x, centre.y));
  m_colourDialogs.stop();
  ASSERT_EQ(titles.size(), 1u);
  // The title must name the button that was hit.
  EXPECT_TRUE(titles[0].Find(L"大单排行") >= 0) << platform::WideToUtf8(titles[0].GetString());
  // Stored under a key of the button itself, not of its group.
  EXPECT_EQ(g_TBWndColorSetting.UserMaps().count(bar->MakeColorSetKey(ETBCL_Button, 266)), 1u);
}

// Look -----------------------------------------------------------------------------------------------

TEST_F(FeatureToolBarTest, RenderedBarShowsGradientButtonsAndMarks)
{
  pages.active = L"一箭三雕";
  CTBWndSpecial* bar = MakeBar<CTBWndSpecial>(900, 30, 1348);
  // Sets the mark of 263 first, so the saved picture shows a marked button as well.
  IdleUpdate(bar);
  bar->Invalidate(TRUE);
  const QImage image = bar->GetWidget()->grab().toImage();
  ASSERT_TRUE(image.save(TestImagePath("feature_bar.png")));
  // The gradient: white on the top row, 0xC8C8C8 in the middle row, at the bar's right end (no button).
  EXPECT_EQ(image.pixelColor(890, 0).rgb() & 0xFFFFFF, 0xFFFFFFu);
  // The mask removes the alpha byte, which is fully set in the value and would spoil the
  // comparison.
  EXPECT_EQ(image.pixelColor(890, 15).rgb() & 0xFFFFFF, 0xC8C8C8u);
  // Row 29 is the last of 30. The colour there only comes close to white, so a limit is tested
  // instead of an exact value.
  EXPECT_GT(image.pixelColor(890, 29).red(), 240) << "the lower band runs back to the edge colour";
}

}  // namespace
