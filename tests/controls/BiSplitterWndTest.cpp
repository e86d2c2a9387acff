#include "controls/BiSplitterWnd.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "controls/SplitterPage.h"
#include "platform/gui/Cursor.h"
#include "platform/gui/SystemInfo.h"
#include "tests/controls/ControlsTestSupport.h"

namespace {

// A page window standing in for the view framework's page: it keeps the splitter list, knows its main
// views and removes one from the layout as the page does (the view's splitter is replaced by the
// surviving pane).
class FakePage : public CWnd, public ISplitterPage
{
public:
  ~FakePage() override
  {
    if (m_hWnd) DestroyWindow();
  }

  void AddSplitter(CBiSplitterWnd* s) override { splitters.push_back(s); }
  void RemoveSplitter(CBiSplitterWnd* s) override
  {
    splitters.erase(std::remove(splitters.begin(), splitters.end(), s), splitters.end());
  }
  BOOL IsMainView(CWnd* w) override { return std::find(views.begin(), views.end(), w) != views.end(); }
  BOOL DelIoViewFromLayout(CWnd* view) override
  {
    if (!IsMainView(view)) return FALSE;
    removed.push_back(view->GetDlgCtrlID());
    auto* splitter = dynamic_cast<CBiSplitterWnd*>(view->GetParent());
    views.erase(std::find(views.begin(), views.end(), view));
    if (!splitter) return TRUE;
    CWnd* survivor = splitter->GetPane(1 - splitter->GetPaneIndex(view));
    CWnd* holder = splitter->GetParent();
    CRect place;
    splitter->GetWindowRect(&place);
    holder->ScreenToClient(&place);
    if (survivor) {
      survivor->SetParent(holder);
      survivor->SetDlgCtrlID(splitter->GetDlgCtrlID());
      survivor->MoveWindow(&place);
      if (auto* outer = dynamic_cast<CBiSplitterWnd*>(holder))
        outer->SetPane(outer->GetPaneIndex(splitter), 0x40, L"", survivor);
    }
    view->DestroyWindow();
    splitter->DestroyWindow();
    return TRUE;
  }
  void SetViewMaximized(BOOL b) override { maximized.push_back(b); }
  void SetDropMark(CWnd* view, BOOL mark) override { marks.push_back({view->GetDlgCtrlID(), mark}); }
  void ViewToXml(CWnd* view, CWnd* active, CString& out) override
  {
    out.Format(L"<TavrinView id=\"%d\"%s/>\n", view->GetDlgCtrlID(), view == active ? L" active=\"1\"" : L"");
  }
  CWnd* GetActiveMainView() override { return active; }
  void SetActiveMainView(CWnd* view) override { active = view; }

  std::vector<CBiSplitterWnd*> splitters;
  std::vector<CWnd*> views;
  std::vector<int> removed;
  std::vector<BOOL> maximized;
  std::vector<std::pair<int, BOOL>> marks;
  CWnd* active = nullptr;
};

// A main view: a plain child window with a small minimum size (an ordinary window's minimum tracking
// size would be the system's).
CWnd* NewView(CWnd* parent, UINT id, int minimum = 20)
{
  auto* view = new controlstest::Recorder({WM_NULL});
  view->CreateChild(parent, CRect(0, 0, 10, 10), id);
  view->GetWidget()->setMinimumSize(minimum, minimum);
  return view;
}

// Pane classes made by class: a window, an object that is no window, and a window that cannot be made.
class PaneView : public CWnd
{
  DECLARE_DYNCREATE(PaneView)
};
IMPLEMENT_DYNCREATE(PaneView, CWnd)

class NotAWindow : public CObject
{
  DECLARE_DYNCREATE(NotAWindow)
};
IMPLEMENT_DYNCREATE(NotAWindow, CObject)

// The record of a window class declared dynamic but not dyncreate: it has no creator. No object of it is ever
// made, so it is the record alone.
CRuntimeClass fixedViewClass = {"FixedView", (int)sizeof(CWnd), nullptr, RUNTIME_CLASS(CWnd), nullptr};

class BiSplitterWndTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_page.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, CRect(50, 50, 650, 550), nullptr, 0));
  }
  void TearDown() override
  {
    for (CWnd* v : m_owned) delete v;
    m_page.DestroyWindow();
    guitest::Drain();
  }

  // A heap splitter (deleting itself with its window, as the page layout makes them) with two views.
  CBiSplitterWnd* Split(CWnd* parent, DWORD style, UINT id, CWnd** a, CWnd** b, int minA = 20, int minB = 20)
  {
    auto* s = new CBiSplitterWnd;
    s->SetAutoDelete(TRUE);
    EXPECT_TRUE(s->Create(parent, style, id));
    *a = NewView(s, id * 10 + 1, minA);
    *b = NewView(s, id * 10 + 2, minB);
    m_owned.push_back(*a);
    m_owned.push_back(*b);
    m_page.views.push_back(*a);
    m_page.views.push_back(*b);
    s->SetPane(0, 0x40, L"1", *a);
    s->SetPane(1, 0x40, L"2", *b);
    return s;
  }
  static CRect RectIn(CWnd* w)
  {
    CRect r;
    w->GetWindowRect(&r);
    w->GetParent()->ScreenToClient(&r);
    return r;
  }

  FakePage m_page;
  std::vector<CWnd*> m_owned;  // views: deleted at the end (their windows may be gone before)
};

TEST_F(BiSplitterWndTest, LayoutInTheThreeResizeModes)
{
  struct Case
  {
    DWORD style;
    int minA, minB;
    int setPos, grownTo, expected;
  };
  const Case cases[] = {
      {BSW_SIDE_BY_SIDE, 20, 20, 100, 600, 100},                      // pane 0 keeps its width
      {BSW_SIDE_BY_SIDE | BSW_KEEP_PANE1, 20, 20, 100, 600, 300},     // pane 1 keeps its width
      {BSW_SIDE_BY_SIDE | BSW_PROPORTIONAL, 20, 20, 100, 600, 150},   // the share stays
      {BSW_STACKED | BSW_PROPORTIONAL, 20, 20, 100, 600, 150},
      {BSW_SIDE_BY_SIDE, 20, 250, 200, 400, 149},                     // pane 1's minimum pushes the bar left
      {BSW_SIDE_BY_SIDE, 180, 20, 100, 400, 180},                     // pane 0's minimum pushes it right
      {BSW_SIDE_BY_SIDE, 180, 250, 200, 400, 149},                    // both: pane 1's limit is applied last
      {BSW_STACKED, 20, 250, 200, 400, 149},
  };
  for (const Case& c : cases) {
    CWnd *a, *b;
    CBiSplitterWnd* s = Split(&m_page, c.style, 100, &a, &b, c.minA, c.minB);
    const bool side = (c.style & BSW_SIDE_BY_SIDE) != 0;
    s->MoveWindow(0, 0, 400, 400);
    s->SetSplitPos(c.setPos);
    s->MoveWindow(0, 0, side ? c.grownTo : 400, side ? 400 : c.grownTo);
    EXPECT_EQ(s->GetSplitPos(), c.expected) << std::hex << c.style << std::dec << " " << c.minA << "/" << c.minB;
    const int pos = s->GetSplitPos();
    const int extent = c.grownTo;
    EXPECT_EQ(s->GetBarRect(), side ? CRect(pos, 0, pos + 1, 400) : CRect(0, pos, 400, pos + 1));
    if (c.minA + c.minB + 1 > extent) {
      // Both minima cannot be met: the bar keeps pane 1's, and Qt keeps pane 0's widget at its minimum.
      s->DestroyWindow();
      continue;
    }
    EXPECT_EQ(RectIn(a), side ? CRect(0, 0, pos, 400) : CRect(0, 0, 400, pos));
    EXPECT_EQ(RectIn(b), side ? CRect(pos + 1, 0, extent, 400) : CRect(0, pos + 1, 400, extent));
    s->DestroyWindow();
  }
  EXPECT_TRUE(m_page.splitters.empty());  // each splitter left the page's list with its window
}

TEST_F(BiSplitterWndTest, SetScaleEdgeValues)
{
  CWnd *a, *b;
  CBiSplitterWnd* s = Split(&m_page, BSW_SIDE_BY_SIDE | BSW_PROPORTIONAL, 100, &a, &b);
  s->MoveWindow(0, 0, 400, 300);
  struct Case
  {
    double scale;
    int pos;
  };
  const Case cases[] = {{0.25, 100}, {0.0, 200}, {1.0, 200}, {1.5, 200}, {-0.2, 200}, {0.999, 379}, {0.33, 132}};
  for (const Case& c : cases) {
    s->SetScale(0.25, FALSE);
    s->SetScale(c.scale, FALSE);
    EXPECT_EQ(s->GetSplitPos(), c.pos) << c.scale;
  }
}

TEST_F(BiSplitterWndTest, PendingScaleWaitsForTheFirstSize)
{
  CWnd *a, *b;
  CBiSplitterWnd* s = Split(&m_page, BSW_STACKED | BSW_PROPORTIONAL, 100, &a, &b);
  s->SetPendingScale(0.3);
  s->RecalcLayout();
  EXPECT_EQ(s->GetPendingScale(), 0.3);  // no size yet: kept
  s->MoveWindow(0, 0, 300, 500);
  EXPECT_EQ(s->GetPendingScale(), 0.0);
  EXPECT_EQ(s->GetScale(), 0.3);
  EXPECT_EQ(s->GetSplitPos(), 150);
  EXPECT_EQ(RectIn(a), CRect(0, 0, 300, 150));
}

TEST_F(BiSplitterWndTest, ZoomTwiceRestores)
{
  CWnd *a, *b;
  CBiSplitterWnd* s = Split(&m_page, BSW_SIDE_BY_SIDE | BSW_PROPORTIONAL, 100, &a, &b);
  s->MoveWindow(0, 0, 400, 300);
  s->SetScale(0.25, FALSE);
  for (CWnd* zoomed : {a, b}) {
    CWnd* other = zoomed == a ? b : a;
    s->SetScale(s->GetPaneScale(zoomed), TRUE);
    EXPECT_EQ(s->GetZoomedPane(), zoomed);
    EXPECT_EQ(RectIn(zoomed), CRect(0, 0, 400, 300));
    EXPECT_FALSE(other->IsWindowVisible());
    EXPECT_FALSE(s->IsBarShown());
    s->SetScale(s->GetPaneScale(zoomed), TRUE);
    EXPECT_EQ(s->GetZoomedPane(), nullptr);
    EXPECT_TRUE(other->IsWindowVisible());
    EXPECT_EQ(s->GetScale(), 0.25);
    EXPECT_EQ(s->GetSplitPos(), 100);
    EXPECT_EQ(RectIn(a), CRect(0, 0, 100, 300));
  }
  EXPECT_EQ(m_page.maximized, (std::vector<BOOL>{TRUE, FALSE, TRUE, FALSE}));
  EXPECT_EQ(s->GetPaneScale(&m_page), 0.0);
}

TEST_F(BiSplitterWndTest, StateTextByteForByte)
{
  CWnd *a, *b, *c, *d;
  CBiSplitterWnd* outer = Split(&m_page, BSW_SIDE_BY_SIDE | BSW_PROPORTIONAL, 100, &a, &b);
  outer->MoveWindow(0, 0, 400, 300);
  outer->SetSplitPos(200);
  EXPECT_EQ(std::wstring(outer->SaveState(a).GetString()),
            L"<DualSplitWnd isH=\"0\" Scale=\"50.000000000000000\">  \n"
            L"<TavrinView id=\"1001\" active=\"1\"/>\n"
            L"<TavrinView id=\"1002\"/>\n"
            L"</DualSplitWnd>\n");

  // Pane 1 becomes a stacked splitter with two views; a quarter of the height for its pane 0.
  CBiSplitterWnd* inner = Split(outer, BSW_STACKED | BSW_PROPORTIONAL, 200, &c, &d);
  b->ShowWindow(SW_HIDE);
  outer->SetPane(1, 0x40, L"2", inner);
  outer->RecalcLayout();
  inner->SetSplitPos(75);
  const std::wstring percent = L"25.000000000000000";
  const std::wstring expected = L"<DualSplitWnd isH=\"0\" Scale=\"50.000000000000000\">  \n"
                                L"<TavrinView id=\"1001\"/>\n"
                                L"<DualSplitWnd isH=\"1\" Scale=\"" +
                                percent +
                                L"\">  \n"
                                L"<TavrinView id=\"2001\"/>\n"
                                L"<TavrinView id=\"2002\"/>\n"
                                L"</DualSplitWnd>\n"
                                L"</DualSplitWnd>\n";
  EXPECT_EQ(std::wstring(outer->SaveState(nullptr).GetString()), expected);

  // A zoomed pane writes the remembered share.
  outer->SetScale(outer->GetPaneScale(a), TRUE);
  EXPECT_EQ(std::wstring(outer->SaveState(nullptr).Left(49).GetString()),
            L"<DualSplitWnd isH=\"0\" Scale=\"50.000000000000000\">");

  CBiSplitterWnd lonely;
  ASSERT_TRUE(lonely.Create(&m_page, BSW_SIDE_BY_SIDE, 300));
  EXPECT_TRUE(lonely.SaveState(nullptr).IsEmpty());  // a pane without a window: nothing to write
}

TEST_F(BiSplitterWndTest, StateAttributesGiveStyleAndShare)
{
  struct Case
  {
    const wchar_t* isH;
    const wchar_t* scale;
    DWORD style;
    double share;
  };
  const Case cases[] = {
      {L"0", L"50.000000000000000", BSW_SIDE_BY_SIDE | BSW_PROPORTIONAL, 0.5},
      {L"1", L"25", BSW_STACKED | BSW_PROPORTIONAL, 0.25},
      {nullptr, nullptr, BSW_STACKED | BSW_PROPORTIONAL, 0.5},  // missing: stacked, half
  };
  for (const Case& c : cases) {
    DWORD style = 0;
    double share = 0;
    CBiSplitterWnd::ParseStateAttributes(c.isH, c.scale, &style, &share);
    EXPECT_EQ(style, c.style);
    EXPECT_DOUBLE_EQ(share, c.share);
  }
}

class BiSplitterDragTest : public BiSplitterWndTest
{
protected:
  void SetUp() override
  {
    BiSplitterWndTest::SetUp();
    m_splitter = Split(&m_page, BSW_SIDE_BY_SIDE | BSW_PROPORTIONAL, 100, &m_a, &m_b);
    m_splitter->MoveWindow(0, 0, 400, 300);
    m_splitter->SetSplitPos(200);
    m_page.active = m_b;
  }
  CBiSplitterWnd* m_splitter = nullptr;
  CWnd* m_a = nullptr;
  CWnd* m_b = nullptr;
};

TEST_F(BiSplitterDragTest, DropInTheMiddleMovesTheBar)
{
  controlstest::Press(m_splitter, CPoint(200, 150));
  ASSERT_TRUE(m_splitter->IsDraggingBar());
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZEWE));
  controlstest::Move(m_splitter, CPoint(260, 150));
  EXPECT_EQ(m_splitter->GetTrackerRect(), CRect(260, 0, 261, 300));
  EXPECT_EQ(m_splitter->GetSplitPos(), 200);  // the bar moves at the drop
  m_page.active = m_a;
  controlstest::Release(m_splitter, CPoint(260, 150));
  EXPECT_FALSE(m_splitter->IsDraggingBar());
  EXPECT_EQ(m_splitter->GetSplitPos(), 260);
  EXPECT_EQ(RectIn(m_b), CRect(261, 0, 400, 300));
  EXPECT_EQ(m_page.active, m_b);  // the view active when the drag began is active again
  EXPECT_TRUE(m_page.removed.empty());
}

TEST_F(BiSplitterDragTest, PressOnAViewBesideTheBarStartsTheDrag)
{
  // One pixel left of the bar is pane 0's view: the splitter takes the press from it.
  controlstest::Press(m_a, CPoint(199, 100));
  EXPECT_TRUE(m_splitter->IsDraggingBar());
  controlstest::Release(m_splitter, CPoint(199, 100));
  controlstest::Press(m_a, CPoint(150, 100));
  EXPECT_FALSE(m_splitter->IsDraggingBar());
}

TEST_F(BiSplitterDragTest, DropNearAnEdgeRemovesThatPanesViews)
{
  struct Case
  {
    int farther;  // just outside the drop zone
    int dropAt;
    int removedId;
  };
  // Pane 0 is marked within 50 pixels of its left edge, pane 1 within 50 plus the bar's thickness of
  // its right edge.
  const Case cases[] = {{51, 50, 1001}, {348, 349, 1002}};
  for (const Case& c : cases) {
    CWnd *a, *b;
    CBiSplitterWnd* s = Split(&m_page, BSW_SIDE_BY_SIDE | BSW_PROPORTIONAL, 100, &a, &b);
    s->MoveWindow(0, 0, 400, 300);
    s->SetSplitPos(200);
    const HWND splitter = s->m_hWnd;
    m_page.marks.clear();
    controlstest::Press(s, CPoint(200, 150));
    controlstest::Move(s, CPoint(c.farther, 150));
    EXPECT_TRUE(m_page.marks.empty());
    controlstest::Move(s, CPoint(c.dropAt, 150));
    ASSERT_EQ(m_page.marks.size(), 1u);
    EXPECT_EQ(m_page.marks[0], std::make_pair(c.removedId, TRUE));
    if (c.dropAt == 50) {
      const QImage picture = m_page.GetWidget()->grab().toImage();
      picture.save(controlstest::RenderPath("bisplitter_dragging.png"));
      // The hatching over the marked pane: grey on every second row.
      EXPECT_EQ(picture.pixelColor(100, 1), QColor(0x80, 0x80, 0x80));
    }
    controlstest::Release(s, CPoint(c.dropAt, 150));
    ASSERT_FALSE(m_page.removed.empty());
    EXPECT_EQ(m_page.removed.back(), c.removedId);
    EXPECT_FALSE(::IsWindow(splitter));  // the page replaced the splitter by the other view
  }
}

TEST_F(BiSplitterDragTest, CursorOverTheBar)
{
  controlstest::Move(m_a, CPoint(199, 10));  // pane 0's view, within a pixel of the bar
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZEWE));
  // Elsewhere the splitter shows the arrow (the pointer asked where it is).
  CPoint away(100, 10);
  m_splitter->ClientToScreen(&away);
  SetCursorPos(away.x, away.y);
  m_splitter->SendMessage(WM_SETCURSOR, (WPARAM)m_splitter->m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace

namespace {

TEST_F(BiSplitterWndTest, PaneWindowsMadeByClass)
{
  CBiSplitterWnd splitter;
  ASSERT_TRUE(splitter.Create(&m_page, BSW_SIDE_BY_SIDE, 400));
  std::unique_ptr<CWnd> pane(splitter.CreatePaneWnd(RUNTIME_CLASS(PaneView), 401));
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->IsKindOf(RUNTIME_CLASS(PaneView)));
  EXPECT_EQ(pane->GetParent(), &splitter);
  EXPECT_EQ(pane->GetDlgCtrlID(), 401);
  EXPECT_TRUE(pane->GetStyle() & WS_CHILD);
  pane->DestroyWindow();

  EXPECT_EQ(splitter.CreatePaneWnd(RUNTIME_CLASS(NotAWindow), 402), nullptr);
  EXPECT_EQ(splitter.CreatePaneWnd(nullptr, 403), nullptr);
  EXPECT_THROW(splitter.CreatePaneWnd(&fixedViewClass, 404), std::bad_alloc);
  splitter.DestroyWindow();
}

}  // namespace
