#include "controls/MutiTreeCtrl.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <map>
#include <string>

#include "platform/gui/Bitmap.h"
#include "platform/gui/ImageList.h"
#include "platform/gui/Keys.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// The owner's state pictures, 16 x 16 on the mask colour: 0 unused, 1 an empty box, 2 a box with an orange
// square (partly checked), 3 a box with a green mark.
const QColor kMask(255, 0, 255), kPartial(0xC0, 0x70, 0x10), kMark(0x21, 0xA1, 0x21);

QImage StateStrip()
{
  QImage strip(64, 16, QImage::Format_RGB32);
  strip.fill(kMask);
  QPainter p(&strip);
  for (int i = 1; i < 4; ++i) {
    const QRect box(16 * i + 2, 2, 12, 12);
    p.fillRect(box, Qt::white);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(box.adjusted(0, 0, -1, -1));
  }
  p.fillRect(QRect(32 + 5, 5, 6, 6), kPartial);
  p.setPen(QPen(kMark, 2));
  p.drawPolyline(QPolygon({QPoint(48 + 4, 8), QPoint(48 + 7, 11), QPoint(48 + 12, 4)}));
  p.end();
  return strip;
}

// A small block tree:
//   all(1)
//     sh(1)   a(1) b(1) c(1)
//     note(0) d(1) e(1)      <- a heading without a box
//     sz(1)   f(1) g(0)      <- g has no box
class MutiTreeCtrlTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_host.CreateTop(CRect(100, 100, 400, 500)));
    ASSERT_TRUE(m_tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                              CRect(0, 0, 280, 380), &m_host, 1201));
    CBitmap strip;
    ASSERT_TRUE(strip.CreateFromImage(StateStrip()));
    ASSERT_TRUE(m_states.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 1));
    ASSERT_EQ(m_states.Add(&strip, RGB(255, 0, 255)), 0);
    m_tree.SetImageList(&m_states, TVSIL_STATE);
    m_items["all"] = Insert("all", 1, TVI_ROOT);
    Add("sh", 1, "all");
    Add("a", 1, "sh");
    Add("b", 1, "sh");
    Add("c", 1, "sh");
    Add("note", 0, "all");
    Add("d", 1, "note");
    Add("e", 1, "note");
    Add("sz", 1, "all");
    Add("f", 1, "sz");
    Add("g", 0, "sz");
    for (const char* name : {"all", "sh", "note", "sz"}) m_tree.Expand(m_items[name], TVE_EXPAND);
    guitest::Drain();
  }
  void TearDown() override
  {
    m_tree.DestroyWindow();
    guitest::Drain();
  }
  HTREEITEM Insert(const char* name, int image, HTREEITEM parent)
  {
    return m_tree.InsertItem(TVIF_TEXT | TVIF_STATE, CString(name), 0, 0, CMutiTreeCtrl::StateImageBits(image),
                             TVIS_STATEIMAGEMASK, 0, parent, TVI_LAST);
  }
  void Add(const char* name, int image, const char* parent) { m_items[name] = Insert(name, image, m_items.at(parent)); }
  // The state images of every item, in tree order, as one text ("all1 sh1 a1 ...").
  std::string States()
  {
    std::string out;
    for (const char* name : {"all", "sh", "a", "b", "c", "note", "d", "e", "sz", "f", "g"}) {
      if (!out.empty()) out += ' ';
      out += name + std::to_string(m_tree.GetItemStateImage(m_items[name]));
    }
    return out;
  }
  void Check(const char* name, int image)
  {
    m_tree.SetCheckState(m_items[name], CMutiTreeCtrl::StateImageBits(image), TVIS_STATEIMAGEMASK, TRUE);
  }

  controlstest::Recorder m_host{{WM_NOTIFY}};
  CImageList m_states;
  CMutiTreeCtrl m_tree;
  std::map<std::string, HTREEITEM> m_items;
};

TEST_F(MutiTreeCtrlTest, PropagatesDownAndUp)
{
  struct Step
  {
    const char* item;
    int image;  // 3 check, 1 clear, 0: toggle
    const char* expected;
  };
  // One sequence, each step starting where the last one left the tree.
  const Step steps[] = {
      // Checking the top checks every boxed descendant, through the boxless heading; g stays without a box.
      {"all", 3, "all3 sh3 a3 b3 c3 note0 d3 e3 sz3 f3 g0"},
      {"all", 1, "all1 sh1 a1 b1 c1 note0 d1 e1 sz1 f1 g0"},
      // One child of several: the parent and every boxed ancestor become partly checked.
      {"a", 3, "all2 sh2 a3 b1 c1 note0 d1 e1 sz1 f1 g0"},
      {"b", 3, "all2 sh2 a3 b3 c1 note0 d1 e1 sz1 f1 g0"},
      // The last unchecked child checks its parent; the top stays partly checked (sz is still clear).
      {"c", 3, "all2 sh3 a3 b3 c3 note0 d1 e1 sz1 f1 g0"},
      // f is sz's only boxed child (g does not count): sz follows it, and all's boxed children are now
      // sh3, sz3 (note has no box), so the top is checked too.
      {"f", 3, "all3 sh3 a3 b3 c3 note0 d1 e1 sz3 f3 g0"},
      // Under the boxless heading d and e differ: the heading has no box, every boxed ancestor above it
      // becomes partly checked.
      {"d", 3, "all2 sh3 a3 b3 c3 note0 d3 e1 sz3 f3 g0"},
      {"a", 1, "all2 sh2 a1 b3 c3 note0 d3 e1 sz3 f3 g0"},
      // Toggling a partly checked item checks it and everything below it; all's boxed children agree again.
      {"sh", 0, "all3 sh3 a3 b3 c3 note0 d3 e1 sz3 f3 g0"},
      {"sh", 0, "all2 sh1 a1 b1 c1 note0 d3 e1 sz3 f3 g0"},
  };
  for (const Step& s : steps) {
    if (s.image)
      Check(s.item, s.image);
    else
      m_tree.ToggleItem(m_items[s.item]);
    EXPECT_EQ(States(), s.expected) << s.item << " -> " << s.image;
  }
}

TEST_F(MutiTreeCtrlTest, ClickOnTheBoxAndSpaceToggle)
{
  CRect rc;
  ASSERT_TRUE(m_tree.GetItemRect(m_items["b"], &rc, FALSE));
  // Find the box along the item's row.
  CPoint box(-1, -1);
  for (int x = rc.left; x < rc.right && box.x < 0; ++x) {
    UINT flags = 0;
    if (m_tree.HitTest(CPoint(x, rc.CenterPoint().y), &flags) == m_items["b"] && (flags & TVHT_ONITEMSTATEICON))
      box = CPoint(x + 3, rc.CenterPoint().y);
  }
  ASSERT_GE(box.x, 0) << "no box on the item's row";
  QWidget* viewport = m_tree.GetWidget()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
  ASSERT_NE(viewport, nullptr);
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(box.x, box.y));
  guitest::Drain();
  EXPECT_EQ(m_tree.GetItemStateImage(m_items["b"]), 3);
  EXPECT_EQ(m_tree.GetItemStateImage(m_items["sh"]), 2);
  EXPECT_EQ(m_tree.GetSelectedItem(), m_items["b"]);

  // A click on the label selects without toggling.
  CRect label;
  ASSERT_TRUE(m_tree.GetItemRect(m_items["b"], &label, TRUE));
  QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(label.CenterPoint().x, label.CenterPoint().y));
  guitest::Drain();
  EXPECT_EQ(m_tree.GetItemStateImage(m_items["b"]), 3);

  // Space toggles the selected item.
  m_tree.SetFocus();
  QTest::keyClick(m_tree.GetWidget(), Qt::Key_Space);
  guitest::Drain();
  EXPECT_EQ(m_tree.GetItemStateImage(m_items["b"]), 1);
  EXPECT_EQ(m_tree.GetItemStateImage(m_items["sh"]), 1);

  // Space on an item without a box changes nothing.
  m_tree.SelectItem(m_items["note"]);
  QTest::keyClick(m_tree.GetWidget(), Qt::Key_Space);
  guitest::Drain();
  EXPECT_EQ(m_tree.GetItemStateImage(m_items["note"]), 0);

  Check("sh", 3);
  Check("a", 1);
  // The owner's pictures on the rows: sh partly checked, b checked, a unchecked.
  const QImage image = m_tree.GetWidget()->grab().toImage();
  image.save(controlstest::RenderPath("muti-tree.png"));
  const auto count = [&](const char* name, const QColor& colour) {
    CRect row, text;
    m_tree.GetItemRect(m_items[name], &row, FALSE);
    m_tree.GetItemRect(m_items[name], &text, TRUE);
    CPoint origin(0, 0);
    m_tree.ClientToScreen(&origin);
    const QPoint offset = m_tree.GetWidget()->mapFromGlobal(QPoint(origin.x, origin.y));
    int n = 0;
    for (int y = row.top; y < row.bottom; ++y)
      for (int x = text.left - 40; x < text.left; ++x) n += image.pixelColor(x + offset.x(), y + offset.y()) == colour ? 1 : 0;
    return n;
  };
  EXPECT_GT(count("sh", kPartial), 20);
  EXPECT_GT(count("b", kMark), 5);
  EXPECT_EQ(count("a", kMark), 0);
  EXPECT_EQ(count("a", kPartial), 0);
}

}  // namespace
