// The colour tree of the style dialog: the click rules that open the picker, the edits it reports, and
// how it looks.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include "controls/ColourPopup.h"
#include "ioview/FaceChemeMgr.h"
#include "platform/gui/Keys.h"
#include "tests/common/GuiTestApp.h"
#include "tests/common/TestImages.h"
#include "ui/ChemeColorTreeCtrl.h"

namespace {

// The dialog as the tree sees it: it records the edits (message 2025).
class CEditSink : public CWnd
{
public:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
  {
    if (message == UM_ChemeColorTree_ColorChanged)
    {
      const auto* item = reinterpret_cast<const T_SysColorObject*>(wParam);
      edits.push_back(*item);
      ids.push_back((int)lParam);
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
  }
  std::vector<T_SysColorObject> edits;
  std::vector<int> ids;
};

class ChemeColorTreeCtrlTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    EnsureGuiApplication();
    ASSERT_TRUE(sink.CreateEx(0, nullptr, L"dialog", WS_POPUP | WS_VISIBLE, CRect(0, 0, 320, 420), nullptr, 0));
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES, CRect(10, 10, 310, 410),
                            &sink, 1488));
    palette = CFaceChemeMgr::Instance()->GetGroupAt(CFaceChemeMgr::KPaletteDarkBlue);
    ASSERT_NE(palette, nullptr);
    tree.SetFaceChemeGroup(palette);
    tree.SetDefaultPaletteSource([] { return CFaceChemeMgr::Instance()->GetGroupAt(CFaceChemeMgr::KPaletteWhite); });
    tree.InitChemeTree();
    tree.ExpandViewKind(1);
    node = tree.GetChildItem(tree.GetRootItem());
    node = tree.GetNextSiblingItem(node);  // kind 1
    item = tree.GetChildItem(node);
    ASSERT_NE(item, nullptr);
  }
  CPoint LabelPoint(HTREEITEM h) const
  {
    CRect label;
    tree.GetItemRect(h, &label, TRUE);
    return CPoint(label.left + 30, label.CenterPoint().y);
  }
  void Click(CPoint pt)
  {
    QTest::mousePress(tree.GetWidget(), Qt::LeftButton, {}, QPoint(pt.x, pt.y));
    QTest::mouseRelease(tree.GetWidget(), Qt::LeftButton, {}, QPoint(pt.x, pt.y));
  }

  CEditSink sink;
  CChemeColorTreeCtrl tree;
  CFaceChemeGroup* palette = nullptr;
  HTREEITEM node = nullptr;
  HTREEITEM item = nullptr;
};

TEST_F(ChemeColorTreeCtrlTest, SecondClickOpensThePickerCancelSendsNothing)
{
  EXPECT_FALSE(tree.IsTipShown());
  Click(LabelPoint(item));  // first click: selects, shows the hint once
  EXPECT_EQ(tree.GetSelectedItem(), item);
  EXPECT_TRUE(tree.IsTipShown());
  EXPECT_EQ(tree.GetOpenPicker(), nullptr);

  // A press left of the label (the lines) is an ordinary click.
  CRect row;
  tree.GetItemRect(item, &row, FALSE);
  Click(CPoint(row.left + 2, row.CenterPoint().y));
  EXPECT_EQ(tree.GetOpenPicker(), nullptr);

  tree.SelectItem(item);
  Click(LabelPoint(item));
  Click(LabelPoint(item));  // second press and release on the selected item's label
  HWND picker = tree.GetOpenPicker();
  ASSERT_NE(picker, nullptr);
  ::SendMessage(picker, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(tree.GetOpenPicker(), nullptr);
  EXPECT_TRUE(sink.edits.empty());
}

TEST_F(ChemeColorTreeCtrlTest, AcceptedColoursAndTheDefaultButton)
{
  const T_SysColorObject before = *tree.GetRecord(item);
  struct Case
  {
    const char* name;
    CPoint at;  // in the picker
    COLORREF expected;
  };
  const CViewFaceCheme* whiteScheme =
      CFaceChemeMgr::Instance()->GetGroupAt(CFaceChemeMgr::KPaletteWhite)->FindScheme(before.GroupId);
  ASSERT_NE(whiteScheme, nullptr);
  T_SysColorObject white;
  for (int i = 0; i < whiteScheme->GetColorCount(); ++i)
    if (whiteScheme->GetColor(i).KeyName == before.KeyName) white = whiteScheme->GetColor(i);
  ASSERT_NE(white.Color, 0x12345678);
  const Case cases[] = {
      {"自动 gives the built-in palette's colour", CPoint(40, 10), (COLORREF)white.Color},
      {"a cell", CPoint(4 + 3 * 18 + 9, 4 + 22 + 4 + 9), CColourPopup::GetColour(3)},
  };
  Click(LabelPoint(item));
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    sink.edits.clear();
    Click(LabelPoint(item));
    HWND picker = tree.GetOpenPicker();
    ASSERT_NE(picker, nullptr);
    ::SendMessage(picker, WM_LBUTTONUP, 0, MAKELPARAM(c.at.x, c.at.y));
    ASSERT_EQ(sink.edits.size(), 1u);
    EXPECT_EQ((COLORREF)sink.edits[0].Color, c.expected);
    EXPECT_EQ(sink.edits[0].KeyName, before.KeyName);
    EXPECT_EQ(sink.ids[0], 1488);
    EXPECT_EQ((COLORREF)tree.GetRecord(item)->Color, c.expected);
  }
  EXPECT_NE(white.Color, (int)0xFF000000);

  // The picture: the swatch of the selected item in its colour, left of the label.
  const QImage image = tree.GetWidget()->grab().toImage();
  image.save(TestImagePath("ChemeColorTree.png"));
  CRect label;
  tree.GetItemRect(item, &label, TRUE);
  const QColor swatch = image.pixelColor(label.left - 20 + 12, label.CenterPoint().y);
  const COLORREF expected = CColourPopup::GetColour(3);
  EXPECT_EQ(swatch.red(), (int)(expected & 0xFF));
  EXPECT_EQ(swatch.green(), (int)((expected >> 8) & 0xFF));
  EXPECT_EQ(swatch.blue(), (int)((expected >> 16) & 0xFF));
}

TEST_F(ChemeColorTreeCtrlTest, FolderPicturesFollowTheSelection)
{
  auto images = [this](HTREEITEM h) {
    int image = -1, selected = -1;
    tree.GetItemImage(h, image, selected);
    return std::pair{image, selected};
  };
  const HTREEITEM root = tree.GetRootItem();
  const HTREEITEM nextNode = tree.GetNextSiblingItem(node);
  tree.Expand(nextNode, TVE_EXPAND);
  const HTREEITEM nextItem = tree.GetChildItem(nextNode);
  ASSERT_NE(nextItem, nullptr);
  EXPECT_EQ(images(node), (std::pair{0, 1}));

  struct Step
  {
    HTREEITEM select;
    std::pair<int, int> node, nextNode;
  };
  const Step steps[] = {
      {item, {1, 1}, {0, 1}},      // a colour item opens its scheme's folder
      {nextItem, {0, 0}, {1, 1}},  // another scheme's item: the first folder closes
      {node, {0, 0}, {0, 0}},      // a scheme node itself: its parent is the root, which keeps its picture
  };
  for (const Step& s : steps)
  {
    tree.SelectItem(s.select);
    EXPECT_EQ(images(node), s.node);
    EXPECT_EQ(images(nextNode), s.nextNode);
    EXPECT_EQ(images(root), (std::pair{0, 0}));
  }

  // The folders are drawn before the node labels; colour items show their swatch in that place instead.
  const QImage image = tree.GetWidget()->grab().toImage();
  image.save(TestImagePath("ChemeColorTreeFolders.png"));
  CRect label;
  tree.GetItemRect(node, &label, TRUE);
  const QColor folder = image.pixelColor(label.left - 10, label.CenterPoint().y + 2);
  EXPECT_GT(folder.red(), 200);
  EXPECT_GT(folder.green(), 150);
  EXPECT_LT(folder.blue(), 160);
}

// A selected colour item shows, at the right of its row, the white triangle and the nine-cell edit picture;
// a release on empty space leaves nothing selected.
TEST_F(ChemeColorTreeCtrlTest, SelectedColourItemShowsTheEditPictureAndEmptySpaceSelectsNothing)
{
  Click(LabelPoint(item));
  ASSERT_EQ(tree.GetSelectedItem(), item);
  const QImage image = tree.GetWidget()->grab().toImage();
  image.save(TestImagePath("ChemeColorTreeEdit.png"));
  CRect row;
  tree.GetItemRect(item, &row, FALSE);
  CRect triangle, picture;
  tree.GetEditMarks(row.right, (row.top + row.bottom) / 2, triangle, picture);
  EXPECT_EQ(picture.Width(), 16);
  EXPECT_EQ(picture.right, triangle.left - 2);
  const QColor firstCell = image.pixelColor(picture.left + 3, picture.top + 3);  // red
  EXPECT_EQ(firstCell.red(), 255);
  EXPECT_LT(firstCell.green(), 40);
  EXPECT_LT(firstCell.blue(), 40);
  // The triangle is 4 x 2 pixels: look for its white within a pixel of it (the grab may include the border).
  bool white = false;
  for (int y = triangle.top - 1; y <= triangle.bottom && !white; ++y)
    for (int x = triangle.left - 1; x <= triangle.right && !white; ++x)
      white = image.pixelColor(x, y) == QColor(255, 255, 255);
  EXPECT_TRUE(white);

  // ExpandItem folds an item with children and leaves a colour item as it is.
  tree.ExpandItem(item, false);
  tree.ExpandItem(node, false);
  EXPECT_EQ(tree.GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
  tree.ExpandItem(node, true);
  EXPECT_NE(tree.GetItemState(node, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);

  // Collapsed down to the root's rows, the tree has empty space below them.
  tree.ExpandItem(tree.GetRootItem(), false);
  tree.SelectItem(tree.GetRootItem());
  CRect rootRow;
  tree.GetItemRect(tree.GetRootItem(), &rootRow, FALSE);
  Click(CPoint(rootRow.CenterPoint().x, rootRow.bottom + 60));
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

}  // namespace
