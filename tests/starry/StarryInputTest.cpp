// The scatter chart under the mouse and the keys (through QTest): drags and clicks that select or not, a click
// outside, the zoom, Esc and Space in each state, the hovered star's figures, the cursors, the list's double
// click and the keyboard wizard's choice.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "common/HotKey.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/Keys.h"
#include "platform/gui/ClientDC.h"
#include "tests/common/TestImages.h"
#include "tests/starry/StarryTestSupport.h"

namespace {

using starrytest::CStarryFixture;

QPoint Q(CPoint p) { return QPoint(p.x, p.y); }

class StarryInput : public ::testing::Test
{
protected:
  void SetUp() override
  {
    f.Create(CRect(0, 0, 800, 500));
    f.view->SetBlock(f.ShanghaiBlock(0, 40), TRUE);
    for (int i = 0; i < 40; ++i) {
      f.SetFinance(f.Sh(i), 2000.0f + i * 100, 1000.0f + (float)((i * 17) % 40) * 50);
      f.Answer(f.Sh(i), 5.0f + (float)((i * 11) % 40) / 4, 10);
    }
    f.view->RecalcRange(TRUE);
    widget = f.view->GetWidget();
    chart = f.view->GetChartRect();
    f.view->SetFocus();
  }
  void Drag(CPoint from, CPoint to)
  {
    QTest::mousePress(widget, Qt::LeftButton, {}, Q(from));
    QTest::mouseMove(widget, Q(to));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, Q(to));
  }
  void Click(CPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, Q(at)); }
  // A key through the view's key rules; whether they took it.
  BOOL Key(UINT vk)
  {
    MSG msg{};
    msg.hwnd = f.view->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return f.view->PreTranslateMessage(&msg);
  }
  void Select()
  {
    Drag(CPoint(chart.left + 20, chart.top + 20), CPoint(chart.right - 20, chart.bottom - 20));
    ASSERT_EQ(f.view->GetSelectState(), CIoViewStarry::ESSSelected);
  }

  CStarryFixture f;
  QWidget* widget = nullptr;
  CRect chart;
};

TEST_F(StarryInput, DragsThatSelectAndThatDoNot)
{
  const CPoint a(chart.left + 50, chart.top + 50);
  Drag(a, CPoint(a.x + 2, a.y + 50));
  EXPECT_EQ(f.view->GetSelectState(), CIoViewStarry::ESSNone);
  Drag(a, CPoint(a.x + 3, a.y + 3));
  EXPECT_EQ(f.view->GetSelectState(), CIoViewStarry::ESSSelected);
  // A click outside removes it without a new anchor; the next click anchors, a second one selects.
  Click(CPoint(chart.right - 10, chart.bottom - 10));
  EXPECT_EQ(f.view->GetSelectState(), CIoViewStarry::ESSNone);
  Click(CPoint(chart.left + 10, chart.top + 10));
  EXPECT_EQ(f.view->GetSelectState(), CIoViewStarry::ESSAnchored);
  Click(CPoint(chart.right - 10, chart.bottom - 10));
  EXPECT_EQ(f.view->GetSelectState(), CIoViewStarry::ESSSelected);
  EXPECT_EQ(f.view->GetListedMerchs().GetSize(), f.view->GetListGrid().GetRowCount());
  EXPECT_GT(f.view->GetListedMerchs().GetSize(), 20);
  // A press beside the chart anchors at its clamped point.
  Key(VK_ESCAPE);
  Click(CPoint(chart.left - 30, chart.top + 40));
  EXPECT_EQ(f.view->GetSelectState(), CIoViewStarry::ESSAnchored);
  EXPECT_EQ(f.view->GetZoomAnchor(), CPoint(chart.left, chart.top + 40));
}

TEST_F(StarryInput, AClickInsideZoomsToTheSelectionsValues)
{
  const CPoint a(chart.left + 40, chart.top + 30), b(chart.left + 240, chart.top + 200);
  Drag(a, b);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_TRUE(f.view->PointToValue(a.x, a.y, &x1, &y1));
  ASSERT_TRUE(f.view->PointToValue(b.x, b.y, &x2, &y2));
  const int listed = (int)f.view->GetListedMerchs().GetSize();
  Click(CPoint((a.x + b.x) / 2, (a.y + b.y) / 2));
  ASSERT_TRUE(f.view->IsZoomed());
  EXPECT_EQ(f.view->GetSelectState(), CIoViewStarry::ESSNone);
  EXPECT_DOUBLE_EQ(f.view->GetXMin(), x1);
  EXPECT_DOUBLE_EQ(f.view->GetXMax(), x2);
  EXPECT_DOUBLE_EQ(f.view->GetYMin(), y2);
  EXPECT_DOUBLE_EQ(f.view->GetYMax(), y1);
  EXPECT_LE((int)f.view->GetStarMap().size(), listed + 4);  // stars on the frame's edges may come in
  // A new block returns to the whole chart.
  f.view->SetBlock(f.ShanghaiBlock(0, 40), TRUE);
  EXPECT_FALSE(f.view->IsZoomed());
}

TEST_F(StarryInput, EscAndSpaceInEachState)
{
  struct T_Case
  {
    const char* name;
    int state;  // 0 none, 1 anchored, 2 selected, 3 zoomed
    UINT key;
    BOOL taken;
    CIoViewStarry::E_SelectState after;
  };
  const std::vector<T_Case> cases = {
      {"Esc, nothing", 0, VK_ESCAPE, FALSE, CIoViewStarry::ESSNone},
      {"Esc, anchored", 1, VK_ESCAPE, TRUE, CIoViewStarry::ESSNone},
      {"Esc, selected", 2, VK_ESCAPE, TRUE, CIoViewStarry::ESSNone},
      {"Esc, zoomed", 3, VK_ESCAPE, TRUE, CIoViewStarry::ESSNone},
      {"Space, nothing", 0, VK_SPACE, FALSE, CIoViewStarry::ESSNone},
      {"Space, anchored", 1, VK_SPACE, FALSE, CIoViewStarry::ESSNone},
      {"Space, selected", 2, VK_SPACE, FALSE, CIoViewStarry::ESSNone},
      {"Space, zoomed", 3, VK_SPACE, TRUE, CIoViewStarry::ESSNone},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.name);
    f.view->OnStarryCommand(KStarryCmdCancelZoom);
    Key(VK_ESCAPE);
    ASSERT_EQ(f.view->GetSelectState(), CIoViewStarry::ESSNone);
    if (c.state == 1) Click(CPoint(chart.left + 30, chart.top + 30));
    if (c.state >= 2) Select();
    if (c.state == 3) Click(chart.CenterPoint());
    EXPECT_EQ(f.view->IsZoomed() != 0, c.state == 3);
    EXPECT_EQ(Key(c.key), c.taken);
    EXPECT_EQ(f.view->GetSelectState(), c.after);
    EXPECT_FALSE(f.view->IsZoomed());
  }
  // Ctrl with the keypad's + and - changes the radius.
  QTest::keyClick(widget, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(f.view->GetStarRadius(), 4);
  QTest::keyClick(widget, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(f.view->GetStarRadius(), 5);
}

TEST_F(StarryInput, HoveringAStarShowsItsFigures)
{
  CMerch* m = f.Sh(7);
  CRect star;
  ASSERT_TRUE(f.view->FindStarRect(m, star));
  CMerch* hit = f.view->HitTest(star.CenterPoint());
  ASSERT_NE(hit, nullptr);
  QTest::mouseMove(widget, Q(star.CenterPoint()));
  EXPECT_EQ(f.view->GetHoverMerch(), hit);
  EXPECT_EQ(f.view->GetMerch(), hit);
  CGridCtrlSys& info = f.view->GetInfoGrid();
  EXPECT_EQ(info.GetItemText(4, 1), hit->m_StrName);
  EXPECT_EQ(info.GetItemText(5, 1), hit->m_StrCode);
  for (int row = 6; row <= 9; ++row) EXPECT_FALSE(info.GetItemText(row, 1).IsEmpty()) << row;
  EXPECT_EQ(info.GetItemText(7, 1).Right(1), L"%");
  // The cross-hair stands in for the cursor inside the chart; the hand shows inside a selection.
  EXPECT_EQ(GetCursor(), nullptr);
  Select();
  QTest::mouseMove(widget, Q(chart.CenterPoint()));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
  // Off every star the figures go.
  QTest::mouseMove(widget, QPoint(3, 3));
  EXPECT_EQ(f.view->GetHoverMerch(), nullptr);
  EXPECT_TRUE(info.GetItemText(4, 1).IsEmpty());
}

// The panel is 160 pixels wide and its information grid two columns of 80, whatever the face: a name of six
// characters in a big font does not fit its value cell and is cut at its end (the cell still holds all of it).
TEST_F(StarryInput, ThePanelKeepsItsWidthsForALongNameInABigFont)
{
  CMerch* m = f.Sh(7);
  m->m_StrName = L"泰和材料集团";
  CGridCtrlSys& info = f.view->GetInfoGrid();
  for (int height : {12, 17, 22}) {
    SCOPED_TRACE(height);
    LOGFONT big{};
    big.lfHeight = -height;
    big.lfWeight = 400;
    for (int row = 0; row < info.GetRowCount(); ++row)
      for (int col = 0; col < info.GetColumnCount(); ++col) info.GetCell(row, col)->SetFont(&big);
    f.view->RecalcLayout();
    CRect star;
    ASSERT_TRUE(f.view->FindStarRect(m, star));
    QTest::mouseMove(widget, QPoint(3, 3));
    QTest::mouseMove(widget, Q(star.CenterPoint()));
    ASSERT_EQ(f.view->GetHoverMerch(), m);
    EXPECT_EQ(info.GetItemText(4, 1), CString(L"泰和材料集团"));
    EXPECT_EQ(f.view->GetPanelRect().Width(), KStarryPanelWidth);
    CRect grid;
    info.GetWindowRect(&grid);
    EXPECT_EQ(grid.Width(), KStarryPanelWidth);
    EXPECT_EQ(info.GetColumnWidth(0), KStarryPanelWidth / 2);
    EXPECT_EQ(info.GetColumnWidth(1), KStarryPanelWidth / 2);
    if (height == 22) {
      CClientDC dc(&info);
      EXPECT_GT(info.GetCell(4, 1)->GetCellExtent(&dc).cx, info.GetColumnWidth(1));
    }
    info.GetWidget()->grab().toImage().save(TestImagePath(("starry-info-long-name-" + std::to_string(height) + ".png").c_str()));
  }
}

TEST_F(StarryInput, TheListsDoubleClickAndTheWizard)
{
  Select();
  CGridCtrlSys& list = f.view->GetListGrid();
  ASSERT_GT(list.GetRowCount(), 2);
  CMerch* first = reinterpret_cast<CMerch*>(list.GetItemData(0, 0));
  ASSERT_NE(first, nullptr);
  CRect cell;
  ASSERT_TRUE(list.GetCellRect(0, 0, &cell));
  QTest::mouseDClick(list.GetWidget(), Qt::LeftButton, {}, QPoint(cell.CenterPoint().x, cell.CenterPoint().y));
  ASSERT_FALSE(f.frame.changed.empty());
  EXPECT_EQ(f.frame.changed.back(), first);

  // A wizard choice without a star leaves the list and the selection as they were.
  const int rows = list.GetRowCount();
  CMerch* selected = f.view->GetSelectedMerch();
  auto choose = [&](CMerch* m) {
    auto* hotKey = new CHotKey;
    hotKey->m_eHotKeyType = CHotKey::EHKTMerch;
    hotKey->m_StrParam1 = m->m_StrCode;
    hotKey->m_iParam1 = m->m_iMarketId;
    return f.view->SendMessage(UM_KEYBOARD_WIZARD_CHOICE, (WPARAM)hotKey, 0);
  };
  EXPECT_EQ(choose(f.Sh(200)), 1);
  EXPECT_EQ(list.GetRowCount(), rows);
  EXPECT_EQ(f.view->GetSelectedMerch(), selected);
  // One with a star outside the list gets a row, focused and selected.
  CMerch* outside = nullptr;
  for (const auto& [merch, rc] : f.view->GetStarMap()) {
    bool listed = false;
    for (int i = 0; i < f.view->GetListedMerchs().GetSize(); ++i) listed = listed || f.view->GetListedMerchs()[i] == merch;
    if (!listed) outside = merch;
  }
  ASSERT_NE(outside, nullptr);
  EXPECT_EQ(choose(outside), 1);
  EXPECT_EQ(list.GetRowCount(), rows + 1);
  EXPECT_EQ(f.view->GetSelectedMerch(), outside);
  EXPECT_EQ(list.GetFocusCell().row, rows);
  EXPECT_EQ(f.frame.wizardOwner, f.view.get());
}

}  // namespace
