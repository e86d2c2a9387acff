// The resizing dialog: controls following the client size by their flags, the first size and the one after a
// minimise only recorded, missing controls skipped, a repeated registration acting twice, and the creation
// size as the smallest size.
#include <gtest/gtest.h>

#include <QWidget>

#include "controls/custom/ResizingDialog.h"
#include "platform/gui/Static.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// Notes each size message with its type and client size before the base class handles it, so a
// test can tell a minimise from a restore.
class TestResizingDialog : public CResizingDialog
{
public:
  TestResizingDialog() : CResizingDialog(0, nullptr) { SetInitialSize(300, 200); }
  std::vector<std::pair<UINT, CSize>> sizes;
  void OnSize(UINT nType, int cx, int cy) override
  {
    sizes.push_back({nType, CSize(cx, cy)});
    CResizingDialog::OnSize(nType, cx, cy);
  }
};

// The expected rectangles are in the parent's client coordinates, so the child's screen rectangle
// is converted before comparing.
CRect ClientRectOf(CWnd* parent, CWnd* child)
{
  CRect rc;
  child->GetWindowRect(&rc);
  parent->ScreenToClient(&rc);
  return rc;
}

TEST(ResizingDialog, ControlsFollowTheSizeByTheirFlags)
{
  TestResizingDialog dlg;
  // Registered before the window exists; 77 has no control; 105 twice.
  dlg.AddControl(101, CResizingDialog::RESIZE_MOVE_RIGHT | CResizingDialog::RESIZE_MOVE_DOWN);
  dlg.AddControl(102, CResizingDialog::RESIZE_GROW_WIDTH | CResizingDialog::RESIZE_GROW_HEIGHT);
  dlg.AddControl(103, CResizingDialog::RESIZE_GROW_WIDTH | CResizingDialog::RESIZE_MOVE_DOWN);
  dlg.AddControl(104, CResizingDialog::RESIZE_GROW_WIDTH | CResizingDialog::RESIZE_MOVE_RIGHT);  // 4 wins over 1
  dlg.AddControl(77, CResizingDialog::RESIZE_MOVE_RIGHT);
  dlg.AddControl(105, CResizingDialog::RESIZE_MOVE_RIGHT);
  dlg.AddControl(105, CResizingDialog::RESIZE_MOVE_RIGHT);
  dlg.AddControl(106, 0);
  // Five distinct ids with a control or a repeat give six entries, and 77 counts too although no
  // control will exist for it.
  EXPECT_EQ(dlg.GetControlList().GetSize(), 7) << "flags 0 register nothing";
  ASSERT_TRUE(dlg.Create(0, nullptr));
  CStatic c[6];
  const UINT ids[] = {101, 102, 103, 104, 105, 106};
  // Each control starts 40 wide and 15 high, 20 below the previous one, so control 0 is (10, 10,
  // 50, 25) and control 4 is (10, 90, 50, 105).
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(c[i].Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10 + 20 * i, 50, 25 + 20 * i), &dlg, ids[i]));
  dlg.ShowWindow(SW_SHOW);
  guitest::Drain();
  CRect client;
  dlg.GetClientRect(&client);
  EXPECT_EQ(dlg.GetLastSize(), client.Size()) << "the first size is only recorded";
  EXPECT_FALSE(dlg.IsResized());
  EXPECT_EQ(dlg.GetMinimumSize(), CSize(300, 200));

  // The client grows by 40 across and 30 down; every expected rectangle below is the starting one
  // plus these amounts.
  dlg.GetWidget()->resize(client.Width() + 40, client.Height() + 30);
  guitest::Drain();
  EXPECT_TRUE(dlg.IsResized());
  // Control 1 keeps its top left corner while its right edge goes from 50 to 90 and its bottom
  // from 45 to 75. Control 4, registered twice, moves by 2 * 40, from 10 to 90.
  const struct
  {
    int i;
    CRect expected;
  } cases[] = {{0, CRect(50, 40, 90, 55)},   {1, CRect(10, 30, 90, 75)},  {2, CRect(10, 80, 90, 95)},
               {3, CRect(10, 70, 90, 85)},   {4, CRect(90, 90, 130, 105)}, {5, CRect(10, 110, 50, 125)}};
  for (const auto& k : cases) EXPECT_EQ(ClientRectOf(&dlg, &c[k.i]), k.expected) << "control " << ids[k.i];

  // Minimised: 0 x 0 and then the restore only record the size; nothing moves.
  dlg.SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
  // This is the size held before the minimise. Were the growth measured from 0 x 0, control 0
  // would shift by the whole client size.
  dlg.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width() + 40, client.Height() + 30));
  EXPECT_EQ(ClientRectOf(&dlg, &c[0]), CRect(50, 40, 90, 55));

  // Smaller than the creation size: the widget stops there.
  EXPECT_EQ(dlg.GetWidget()->minimumSize(), QSize(300, 200));
  dlg.GetWidget()->resize(100, 50);
  guitest::Drain();
  EXPECT_GE(dlg.GetWidget()->width(), 300);
  EXPECT_GE(dlg.GetWidget()->height(), 200);
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.GetMinimumSize(), CSize(0, 0));
  EXPECT_EQ(dlg.GetLastSize(), CSize(0, 0));
}

TEST(ResizingDialog, AMinimisedWindowHearsZeroByZero)
{
  TestResizingDialog dlg;
  ASSERT_TRUE(dlg.Create(0, nullptr));
  dlg.ShowWindow(SW_SHOW);
  guitest::Drain();
  // Drops the sizes from creating and showing the window, so what follows comes from the state
  // changes alone.
  dlg.sizes.clear();
  dlg.GetWidget()->setWindowState(Qt::WindowMinimized);
  guitest::Drain();
  bool minimized = false;
  for (const auto& s : dlg.sizes)
    if (s.first == SIZE_MINIMIZED) {
      minimized = true;
      EXPECT_EQ(s.second, CSize(0, 0));
    }
  EXPECT_TRUE(minimized);
  dlg.GetWidget()->setWindowState(Qt::WindowNoState);
  guitest::Drain();
  // Calling back() on an empty vector is undefined, so the test stops here if nothing was
  // recorded.
  ASSERT_FALSE(dlg.sizes.empty());
  EXPECT_EQ(dlg.sizes.back().first, (UINT)SIZE_RESTORED);
  EXPECT_GT(dlg.sizes.back().second.cx, 0);
}

}  // namespace
