// The interbank rate and index constituents pages: the constituents grid's shape by size, the bank page's
// panel rows, dashes in place of figures, and menu 565 on the right button.

#include <gtest/gtest.h>

#include <memory>

#include "ioview/boards/IoViewBank.h"
#include "ioview/boards/IoViewCpmStocks.h"
#include "platform/gui/Menu.h"
#include "tests/boards/BoardsTestSupport.h"

namespace {

template <class TPage>
struct CPageFixture
{
  ~CPageFixture()
  {
    platform::SetPopupMenuHook(nullptr);
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (host.GetSafeHwnd()) host.DestroyWindow();
  }
  void Create(const CRect& rc)
  {
    ASSERT_TRUE(iotest::CreateIn(host, view, rc));
    boardstest::SetTestFace(view);
    iotest::DrainPosted();
  }
  boardstest::CMenuFrame frame;
  CFaceScheme face;
  CWnd host;
  TPage view;
};

TEST(InfoPages, ConstituentsGridShapeBySize)
{
  struct Case
  {
    int width, gridHeight;
    int columns, rows;
  };
  // 80 pixels of panel above the grid.
  for (const Case& c : {Case{599, 100, 2, 5}, Case{600, 100, 4, 5}, Case{599, 17, 2, 1}, Case{599, 36, 2, 2}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.gridHeight));
    CPageFixture<CIoViewCpmStocks> f;
    f.Create(CRect(0, 0, c.width, 80 + c.gridHeight));
    EXPECT_EQ(f.view.GetGrid().GetColumnCount(), c.columns);
    EXPECT_EQ(f.view.GetGrid().GetRowCount(), c.rows);
    EXPECT_EQ(f.view.GetGrid().GetItemText(0, 1), CString(L"股价(恒指相对)"));
  }
  CPageFixture<CIoViewCpmStocks> f;
  f.Create(CRect(0, 0, 700, 300));
  f.view.GetWidget()->grab().toImage().save(QString::fromStdString(boardstest::PngPath("constituents_page.png")));
}

TEST(InfoPages, BankPanelRowsDashesAndMenu)
{
  CPageFixture<CIoViewBank> f;
  f.Create(CRect(0, 0, 500, 300));
  EXPECT_EQ(f.view.GetPanelRect().Height(), 100);
  EXPECT_EQ(f.view.GetCellRect(1, 0), CRect(0, 40, 100, 60));  // the header row
  EXPECT_EQ(f.view.GetCellRect(2, 4), CRect(400, 60, 500, 80));  // the data row
  EXPECT_EQ(f.view.GetGrid().GetRowCount(), 0);
  // No sample figure shows as if it were live.
  for (const T_InfoPageCell& cell : {T_InfoPageCell{2, 1, L"-", nullptr}}) EXPECT_EQ(CIoViewInfoPage::CellText(cell), CString(L"-"));
  const QImage image = f.view.GetWidget()->grab().toImage();
  image.save(QString::fromStdString(boardstest::PngPath("bank_page.png")));

  f.frame.wnd = &f.host;
  int popups = 0;
  int items = 0;
  platform::SetPopupMenuHook([&](const CMenu& menu, int, int) -> UINT {
    ++popups;
    items = const_cast<CMenu&>(menu).GetMenuItemCount();
    return 0;
  });
  MSG msg{};
  msg.hwnd = f.view.GetGrid().GetSafeHwnd();
  msg.message = WM_RBUTTONDOWN;
  EXPECT_TRUE(f.view.PreTranslateMessage(&msg));
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(items, 13);  // menu 565 whole
  // A panel narrower than its table columns draws no cells.
  CPageFixture<CIoViewBank> narrow;
  narrow.Create(CRect(0, 0, 4, 200));
  EXPECT_TRUE(narrow.view.GetCellRect(1, 0).IsRectEmpty());
}

}  // namespace
