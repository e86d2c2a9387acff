/*
 * Tests a tab control that hosts dialog pages: AddPage registers them, CreatePages turns them into
 * windows, and SetCurSel or a click on the tab bar then shows one at a time. The pre-create
 * callback has to be set before CreatePages, or it would miss the titles.
 */
#include "controls/tabs/TabSheet.h"

#include <gtest/gtest.h>

#include <QTabBar>

#include <memory>
#include <vector>

#include "tests/common/PrintCString.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

class Callback : public CTabDialogPreCreateCallback
{
public:
  void OnPreCreatePage(CString title, int index) override { seen.push_back(title); }
  std::vector<CString> seen;
};

class TabSheetTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_host.CreateTop(CRect(100, 100, 500, 400)));
    ASSERT_TRUE(m_sheet.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 390, 290), &m_host, 1001));
  }
  void TearDown() override
  {
    m_sheet.DestroyWindow();
    m_host.DestroyWindow();
    guitest::Drain();
  }
  void AddPages(int count)
  {
    for (int i = 0; i < count; ++i) {
      // The fixture keeps ownership and hands the sheet a raw pointer, so the dialogs must stay
      // alive as long as the sheet uses them.
      m_pages.push_back(std::make_unique<CDialog>());
      m_sheet.AddPage(CString(L"页") + CString(std::to_wstring(i).c_str()), m_pages.back().get(), 300 + i);
    }
  }

  controlstest::Recorder m_host{{WM_NULL}};
  CTabSheet m_sheet;
  std::vector<std::unique_ptr<CDialog>> m_pages;
};

// The limit is 20 pages; a refused page leaves the count unchanged.
TEST_F(TabSheetTest, TheTwentyFirstPageIsRefused)
{
  AddPages(20);
  CDialog extra;
  EXPECT_FALSE(m_sheet.AddPage(L"extra", &extra, 400));
  EXPECT_EQ(m_sheet.GetPageCount(), 20);
}

TEST_F(TabSheetTest, CreatedPagesShowTheFirstAndFollowTheTabs)
{
  Callback callback;
  m_sheet.SetPreCreateCallback(&callback);
  AddPages(3);
  m_sheet.CreatePages();
  EXPECT_EQ(callback.seen, (std::vector<CString>{L"页0", L"页1", L"页2"}));
  EXPECT_EQ(m_sheet.GetItemCount(), 3);
  EXPECT_TRUE(m_pages[0]->IsWindowVisible());
  EXPECT_FALSE(m_pages[1]->IsWindowVisible());
  EXPECT_EQ(m_pages[1]->GetParent(), &m_sheet);
  // Placed under the tab row.
  CRect tab, page;
  m_sheet.GetItemRect(0, &tab);
  m_pages[0]->GetWindowRect(&page);
  m_sheet.ScreenToClient(&page);
  EXPECT_EQ(page.top, tab.bottom + 1);

  struct Case
  {
    int index;
    int answer;
    int shown;
  };
  // SetCurSel answers the previous selection, or -1 for an index without a page, which leaves the
  // shown page alone. The cases build on one another: the first moves from 0 to 2, so the last
  // one, going back to 0, answers 2.
  const Case cases[] = {{2, 0, 2}, {2, 2, 2}, {5, -1, 2}, {-1, -1, 2}, {0, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(m_sheet.SetCurSel(c.index), c.answer);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m_pages[i]->IsWindowVisible() != FALSE, i == c.shown) << "page " << i;
    EXPECT_EQ(m_sheet.GetCurSel(), c.shown);
  }

  // A click on a tab shows its page.
  QTabBar* bar = m_sheet.GetWidget()->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  const QPoint onTab = bar->tabRect(1).center();
  QTest::mouseClick(bar, Qt::LeftButton, {}, onTab);
  EXPECT_EQ(m_sheet.GetCurrentPage(), 1);
  EXPECT_TRUE(m_pages[1]->IsWindowVisible());
  EXPECT_FALSE(m_pages[0]->IsWindowVisible());
  // The page windows go here, before TearDown destroys the sheet, their parent.
  for (auto& page : m_pages) page->DestroyWindow();
}

}  // namespace
