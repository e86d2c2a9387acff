// The composite ranking window over the frame's hub and a small block file: the key walk as a table, the
// minimum size, the block menu without the shown block, the layout arithmetic, SetBlock of a missing block,
// the frame's 46029 making one window of the default block, and the painted title strip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "app/MainFrame.h"
#include "features/blocks/BlockConfig.h"
#include "features/statistics/DlgReportRank.h"
#include "ioview/IoViewBase.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/report/IoViewReportRank.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Messages.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/FrameTestSupport.h"

namespace {

// Tests the composite ranking window at three levels: the static key walk and layout arithmetic
// without a window, the window as the frame opens it, and its nine boards under real Qt keys and
// clicks. The boards lie in three rows of three, numbered from 0 at the top left to 8 at the
// bottom right. For the last level a derived fixture waits until the boards are sized and answers
// their requests with shifted lists, so a merchandise identifies both board and row. The window is
// a single instance and is destroyed before the frame and the block configuration.
TEST(DlgReportRankWalk, KeysMoveAcrossBoardsAsTheLayoutSays)
{
  // Nine boards of ten rows and three columns, so the last row of each is 9.
  const std::vector<T_RankBoardSpan> full(9, T_RankBoardSpan{10, 3});
  std::vector<T_RankBoardSpan> holes = full;
  holes[1].m_iRows = 0;  // top middle empty
  holes[2].m_iRows = 4;  // top right shorter
  struct T_Case
  {
    const char* what;
    const std::vector<T_RankBoardSpan>* spans;
    int board, row, col;
    UINT key;
    BOOL moves;
    int toBoard, toRow;
  };
  // Down and Up run through the boards column by column, in the order 0, 3, 6, 1, 4, 7, 2, 5, 8,
  // and wrap at the ends. Left and Right stay within one row of boards and keep the grid row, cut
  // to the target's last: row 7 becomes 3 on a board of four rows.
  const T_Case cases[] = {
      {"down inside a board stays", &full, 0, 3, 0, VK_DOWN, FALSE, -1, 0},
      {"down off the bottom-right wraps to the top-left", &full, 8, 9, 1, VK_DOWN, TRUE, 0, 0},
      {"down off the top-left goes down the column", &full, 0, 9, 0, VK_DOWN, TRUE, 3, 0},
      {"up off the top-left wraps to the bottom-right's last row", &full, 0, 0, 0, VK_UP, TRUE, 8, 9},
      {"up inside a board stays", &full, 4, 1, 0, VK_UP, FALSE, -1, 0},
      {"left in the first column goes to the third", &full, 3, 5, 0, VK_LEFT, TRUE, 5, 5},
      {"right in the third column goes to the first", &full, 5, 5, 0, VK_RIGHT, TRUE, 3, 5},
      {"right skips a board without rows", &holes, 0, 2, 0, VK_RIGHT, TRUE, 2, 2},
      {"a row past a shorter board's span takes its last", &holes, 0, 7, 0, VK_RIGHT, TRUE, 2, 3},
      {"a column outside the others' cells moves nowhere", &full, 0, 2, 5, VK_RIGHT, FALSE, -1, 0},
      {"other keys stay", &full, 0, 0, 0, VK_HOME, FALSE, -1, 0},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.what);
    int toBoard = -1, toRow = 0;
    EXPECT_EQ(CDlgReportRank::WalkBoards(*c.spans, c.board, c.row, c.col, c.key, toBoard, toRow), c.moves);
    // Where nothing moves, the two outputs carry no meaning and are not compared.
    if (!c.moves) continue;
    EXPECT_EQ(toBoard, c.toBoard);
    EXPECT_EQ(toRow, c.toRow);
  }
  // No other board with rows: the key is left to the grid.
  std::vector<T_RankBoardSpan> alone(9, T_RankBoardSpan{0, 3});
  alone[4].m_iRows = 6;
  int toBoard = -1, toRow = 0;
  // Up is not among the keys because row 5 is the last of six: Up from there stays inside the
  // board anyway.
  for (UINT key : {VK_DOWN, VK_LEFT, VK_RIGHT})
    EXPECT_FALSE(CDlgReportRank::WalkBoards(alone, 4, 5, 0, key, toBoard, toRow)) << key;
}

// The width less two gaps is divided by three, rounding down. For 640 that is 638 / 3 = 212, so
// the columns start at 0, 213 and 426 and the last one runs on to 640, two pixels wider. Below a
// title of 20 the boards begin at 21: (459 - 2) / 3 = 152 gives tops at 21, 174 and 327, and the
// last row ends at 480.
TEST(DlgReportRankWalk, BoardsShareTheAreaAndTheLastColumnAndRowTakeTheRest)
{
  struct T_Case
  {
    int width, height, title;
    CRect first, last;
  };
  const T_Case cases[] = {
      {640, 480, 20, CRect(0, 21, 212, 173), CRect(426, 327, 640, 480)},
      {700, 500, 18, CRect(0, 19, 232, 178), CRect(466, 339, 700, 500)},
      {641, 481, 20, CRect(0, 21, 213, 173), CRect(428, 327, 641, 481)},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.width);
    std::vector<CRect> rects;
    CDlgReportRank::LayoutBoards(CRect(0, 0, c.width, c.height), c.title, 9, rects);
    ASSERT_EQ(rects.size(), 9u);
    EXPECT_EQ(rects[0], c.first);
    EXPECT_EQ(rects[8], c.last);
    // One pixel between neighbours.
    EXPECT_EQ(rects[1].left, rects[0].right + 1);
    EXPECT_EQ(rects[3].top, rects[0].bottom + 1);
  }
  std::vector<CRect> none;
  // A count of zero must leave the list empty.
  CDlgReportRank::LayoutBoards(CRect(0, 0, 640, 480), 20, 0, none);
  EXPECT_TRUE(none.empty());
}

constexpr int KRankMerchCount = 40;

class DlgReportRankTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub(false));
    std::vector<CString> codes;
    // The codes run from 600000 to 600039, all in market 1.
    for (int i = 0; i < KRankMerchCount; ++i) codes.push_back(CString::Formatted(L"6000%02d", i));
    hubtest::BuildModel(hub->m_MerchManager, {{1, codes}});
    config = CBlockConfig::Instance();
    // The configuration refers to the hub's own model, so both see the same merchandise objects.
    config->SetMerchModel(&hub->m_MerchManager);
    // The three blocks with t="1" are the ones the window can switch to; the sector 100 serves as
    // the one that must not show up in its menu.
    const std::string xml =
        "<XMLDATA version=\"1.0\"><b0 name=\"常见分类\" id=\"1\" s=\"0\">"
        "<b1 n=\"沪深A股\" id=\"7000\" t=\"1\"><m c=\"*\" m=\"1\"/></b1>"
        "<b1 n=\"上证A股\" id=\"7001\" s=\"1\" t=\"1\"><m c=\"*\" m=\"1\"/></b1>"
        "<b1 n=\"上证6000段\" id=\"7008\" s=\"2\" t=\"1\"><m c=\"6000*\" m=\"1\"/></b1></b0>"
        "<b0 name=\"行业板块\" id=\"2\" s=\"1\"><b1 n=\"银行板块\" id=\"100\" t=\"0\"><m c=\"600000\" m=\"1\"/></b1></b0>"
        "</XMLDATA>";
    ASSERT_EQ(config->LoadFromBytes(platform::WideToGbk(platform::Utf8ToWide(xml.c_str()))), 1);
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
    CIoViewBase::SetDocumentViewData(hub.get());
  }
  void TearDown() override
  {
    // The window may already have been closed by the test, so the instance is asked for and not
    // taken from a stored pointer. It goes first, while the hub and the frame its boards work with
    // still exist.
    if (CDlgReportRank* open = CDlgReportRank::GetInstance()) open->DestroyWindow();
    CIoViewBase::SetDocumentViewData(nullptr);
    frametest::StopFrame(frame);
    CBlockConfig::DeleteInstance();
  }
  CBlockConfig* config = nullptr;
};

TEST_F(DlgReportRankTest, TheFrameCommandShowsOneWindowOfTheDefaultBlock)
{
  // SendMessage returns only after the command is handled, so the window can be looked up at once.
  frame->SendMessage(WM_COMMAND, 46029, 0);
  CDlgReportRank* dialog = CDlgReportRank::GetInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  // Compares the blocks found and not the ids, so whatever id the window holds for its default
  // must lead to block 7000.
  EXPECT_EQ(config->FindBlock(dialog->GetBlockId()), config->FindBlock(7000));
  EXPECT_EQ(dialog->GetTitleText(), CString(L"综合排名 - 沪深A股"));
  ASSERT_EQ(dialog->GetBoards().GetSize(), 9);
  for (int i = 0; i < 9; ++i) {
    CIoViewReportRank* board = dialog->GetBoards()[i];
    EXPECT_EQ(board->GetDlgCtrlID(), 1000 + i);
    // KRankOfBoard gives each board its place in the catalogue, so the order on screen need not be
    // the catalogue's order.
    EXPECT_EQ(board->GetRank().m_StrName, CIoViewReportRank::GetCatalogue()[(size_t)CDlgReportRank::KRankOfBoard[i]].m_StrName);
  }
  frame->SendMessage(WM_COMMAND, 46029, 0);
  EXPECT_EQ(CDlgReportRank::GetInstance(), dialog);

  // A missing block changes nothing; another one goes to every board.
  EXPECT_FALSE(dialog->SetBlock(4242));
  EXPECT_EQ(config->FindBlock(dialog->GetBlockId()), config->FindBlock(7000));
  // For a missing block the call answers with the id still shown.
  EXPECT_EQ(ShowReportRank(4242), dialog->GetBlockId());
  EXPECT_TRUE(dialog->SetBlock(7001));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(dialog->GetBoards()[i]->GetBlockId(), 7001);
  // This switches the window to 7008, which is why the menu below offers only 7000 and 7001.
  EXPECT_EQ(ShowReportRankByName(L"上证6000段"), 7008);

  // The block menu: the rank blocks but the one shown.
  CArray<CBlockLikeMarket*> blocks;
  dialog->GetMenuBlocks(blocks);
  ASSERT_EQ(blocks.GetSize(), 2);
  EXPECT_EQ(blocks[0]->m_blockInfo.m_iBlockId, 7000);
  EXPECT_EQ(blocks[1]->m_blockInfo.m_iBlockId, 7001);

  // Escape destroys it; the next command makes a fresh one.
  dialog->OnCancel();
  EXPECT_EQ(CDlgReportRank::GetInstance(), nullptr);
  frame->SendMessage(WM_COMMAND, 46029, 0);
  EXPECT_NE(CDlgReportRank::GetInstance(), nullptr);
}

TEST_F(DlgReportRankTest, ItRefusesToBeSmallerThan640By480)
{
  ShowReportRank(CBlockConfig::GetDefaultBlockId());
  CDlgReportRank* dialog = CDlgReportRank::GetInstance();
  ASSERT_NE(dialog, nullptr);
  // Zeroed first, so the 640 and 480 can only have been filled in by the window.
  MINMAXINFO info{};
  dialog->SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&info);
  EXPECT_EQ(info.ptMinTrackSize.x, 640);
  EXPECT_EQ(info.ptMinTrackSize.y, 480);
  // A smaller size is refused: the whole window stays at the minimum, a larger one is taken.
  dialog->MoveWindow(0, 0, 600, 400);
  CRect small;
  dialog->GetWindowRect(&small);
  EXPECT_EQ(small.Width(), 640);
  EXPECT_EQ(small.Height(), 480);
  dialog->MoveWindow(0, 0, 700, 500);
  CRect large;
  dialog->GetWindowRect(&large);
  EXPECT_GT(large.Width(), 640);
  EXPECT_GT(large.Height(), 480);
}

TEST_F(DlgReportRankTest, TheTitleStripIsBlackWithYellowText)
{
  ShowReportRank(CBlockConfig::GetDefaultBlockId());
  CDlgReportRank* dialog = CDlgReportRank::GetInstance();
  ASSERT_NE(dialog, nullptr);
  dialog->MoveWindow(0, 0, 700, 520);
  const QImage image = dialog->GetWidget()->grab().toImage();
  image.save(TestImagePath("report-rank.png"));
  const CRect title = dialog->GetTitleRect();
  // Leaves room for a pixel of pure background above the text and for the text itself.
  ASSERT_GT(title.Height(), 6);
  EXPECT_EQ(image.pixelColor(2, title.top + 1), QColor(0, 0, 0));
  bool yellow = false;
  for (int x = title.left; x < title.right && !yellow; ++x)
    for (int y = title.top; y < title.bottom && !yellow; ++y) {
      const QColor c = image.pixelColor(x, y);
      // Smoothed edges of the letters are darker mixtures, so these limits look for a solid yellow
      // pixel; one is enough and ends both loops.
      yellow = c.red() > 200 && c.green() > 200 && c.blue() < 80;
    }
  EXPECT_TRUE(yellow);
}

// The window with its nine boards sized and answered: board i holds the block's merchandise from the i-th
// on (so no two boards show the same row), the window shown and active so keys go where the focus is.
class DlgReportRankBoardsTest : public DlgReportRankTest
{
protected:
  void SetUp() override
  {
    DlgReportRankTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function. Without this check the
    // code below would go on with a frame or hub that was not made.
    if (HasFatalFailure()) return;
    ShowReportRank(CBlockConfig::GetDefaultBlockId());
    dialog = CDlgReportRank::GetInstance();
    ASSERT_NE(dialog, nullptr);
    dialog->MoveWindow(40, 40, 700, 520);
    dialog->GetWidget()->activateWindow();
    // Creating and activating the window takes effect through events. The boards ask for rows once
    // they have a size, so a count above 2 on every board shows that the layout is done.
    ASSERT_TRUE(hubtest::ProcessUntil([&] {
      for (int i = 0; i < 9; ++i)
        if (Board(i)->GetRequest().m_iCount <= 2) return false;
      return QApplication::activeWindow() == dialog->GetWidget()->window();
    }));
    // Row r of board i now holds merchandise i + r: row 2 of board 5 is 600007.
    for (int i = 0; i < 9; ++i) Answer(i, i);
    // The tests below select rows up to 3, so every board needs at least four visible ones.
    for (int i = 0; i < 9; ++i) ASSERT_GT(LastRow(i), 2) << i;
  }
  void TearDown() override
  {
    // The hook refers to locals of the test body, which are gone by now.
    platform::SetPopupMenuHook(nullptr);
    DlgReportRankTest::TearDown();
  }
  // Goes through the dialog pointer, so it must not be called once the window has closed.
  CIoViewReportRank* Board(int i) { return dialog->GetBoards()[i]; }
  CMerch* Merch(int i)
  {
    CMerch* merch = nullptr;
    // The index wraps at 40, so a long list still finds existing codes: 41 gives 600001.
    hub->m_MerchManager.FindMerch(CString::Formatted(L"6000%02d", i % KRankMerchCount), 1, merch);
    return merch;
  }
  // Board i's answer: the block's merchandise from the first-th on; an empty one when first < 0.
  void Answer(int board, int first)
  {
    // The board's current request is echoed back field by field, so the answer matches what the
    // board asked for last.
    const CMmiReqBlockReport& request = Board(board)->GetRequest();
    CArray<CMerch*, CMerch*> list;
    // A negative first fails the condition at once and leaves the list empty, which is how a test
    // clears a board.
    for (int k = 0; first >= 0 && k < request.m_iCount + 1; ++k) list.Add(Merch(first + k));
    Board(board)->OnVDataBlockSortUpdate(request.m_iBlockId, (int)request.m_eSortType, request.m_bDescSort,
                                         request.m_iStart, request.m_iCount, list);
  }
  int LastRow(int board)
  {
    int rows = 0, cols = 0;
    Board(board)->GetVisibleCellSpan(rows, cols);
    // Gives -1 for a board without rows.
    return rows - 1;
  }
  // The board whose grid holds the keyboard focus; -1 for none.
  int FocusBoard()
  {
    for (int i = 0; i < 9; ++i)
      if (QApplication::focusWidget() == Board(i)->GetGrid().GetWidget()) return i;
    return -1;
  }
  void Press(Qt::Key key)
  {
    // The key goes to whichever widget has the focus, not to a chosen board, so a wrong focus
    // shows up as a wrong result.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
  }
  void ClickRow(int board, int row, Qt::MouseButton button = Qt::LeftButton)
  {
    CGridCtrl& grid = Board(board)->GetGrid();
    CRect cell;
    // The cell rectangle is in the grid's own coordinates, which is what a click on the grid's
    // widget expects.
    ASSERT_TRUE(grid.GetCellRect(row, 0, &cell));
    QTest::mouseClick(grid.GetWidget(), button, Qt::NoModifier, QPoint(cell.CenterPoint().x, cell.CenterPoint().y));
  }
  CDlgReportRank* dialog = nullptr;
};

TEST_F(DlgReportRankBoardsTest, ArrowKeysWalkAcrossTheBoardsWhereTheFocusIs)
{
  // The number of visible rows depends on the window's size, so the last row is looked up when the
  // case runs.
  constexpr int KLast = -1;  // the board's last visible row
  struct T_Case
  {
    const char* what;
    int board, row, col;
    Qt::Key key;
    int toBoard, toRow;
  };
  const T_Case cases[] = {
      {"Down on the bottom-right's last row wraps to the top-left's first", 8, KLast, 1, Qt::Key_Down, 0, 0},
      {"Up on the top-left's first row wraps to the bottom-right's last", 0, 0, 0, Qt::Key_Up, 8, KLast},
      {"Down off a board goes down its column", 1, KLast, 2, Qt::Key_Down, 4, 0},
      {"Down off a column's foot goes to the next column's top", 6, KLast, 0, Qt::Key_Down, 1, 0},
      {"Up off a column's top goes to the previous column's foot", 2, 0, 0, Qt::Key_Up, 7, KLast},
      {"Left in the first column goes to the third", 3, 2, 0, Qt::Key_Left, 5, 2},
      {"Right in the third column goes to the first", 5, 1, 2, Qt::Key_Right, 3, 1},
      {"Right keeps the row", 0, 3, 1, Qt::Key_Right, 1, 3},
      {"Down inside a board is the grid's own", 4, 1, 0, Qt::Key_Down, 4, 2},
      {"Up inside a board is the grid's own", 4, 2, 0, Qt::Key_Up, 4, 1},
  };
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int row = c.row == KLast ? LastRow(c.board) : c.row;
    // Selecting also has to move the keyboard focus to that board; the next check makes sure of it
    // before the key is pressed.
    ASSERT_TRUE(Board(c.board)->SelectRowInView(row, c.col, TRUE));
    ASSERT_EQ(FocusBoard(), c.board);
    Press(c.key);
    const int toRow = c.toRow == KLast ? LastRow(c.toBoard) : c.toRow;
    EXPECT_EQ(FocusBoard(), c.toBoard);
    int focusRow = -1, focusCol = -1;
    ASSERT_TRUE(Board(c.toBoard)->GetFocusCellPos(focusRow, focusCol));
    EXPECT_EQ(focusRow, toRow);
    EXPECT_EQ(focusCol, c.col);
    // The whole row is selected; the merchandise under it is the one Enter opens.
    const CCellRange selected = Board(c.toBoard)->GetGrid().GetSelectedCellRange();
    // One row from column 0 to 2, even though the focus cell stays in the column it came from.
    EXPECT_EQ(selected.GetMinRow(), toRow);
    EXPECT_EQ(selected.GetMaxRow(), toRow);
    EXPECT_EQ(selected.GetMinCol(), 0);
    EXPECT_EQ(selected.GetMaxCol(), 2);
    // By the shifted lists, board 5 with row 2 gives 600007, so a selection on the right row of
    // the wrong board fails here.
    EXPECT_EQ(Board(c.toBoard)->GetSelectedMerch(), Merch(c.toBoard + toRow));
  }
}

TEST_F(DlgReportRankBoardsTest, AClickedBoardIsWhereTheWalkGoesOnAndEmptyBoardsAreSkipped)
{
  // A click on the middle-right board's third row: Right goes on from there.
  ClickRow(5, 2);
  ASSERT_EQ(FocusBoard(), 5);
  Press(Qt::Key_Right);
  // Board 5 is the third of the middle row, so Right wraps to board 3, the first one there.
  EXPECT_EQ(FocusBoard(), 3);
  int row = -1, col = -1;
  ASSERT_TRUE(Board(3)->GetFocusCellPos(row, col));
  EXPECT_EQ(row, 2);

  // The top-middle board without rows is passed over.
  Answer(1, -1);
  // Makes sure that the board really has no rows; otherwise the next step would land on it and not
  // on board 2.
  ASSERT_LT(LastRow(1), 0);
  ASSERT_TRUE(Board(0)->SelectRowInView(1, 0, TRUE));
  Press(Qt::Key_Right);
  EXPECT_EQ(FocusBoard(), 2);

  // With every other board empty, Left stays in the board.
  for (int i = 0; i < 9; ++i)
    if (i != 4) Answer(i, -1);
  ASSERT_TRUE(Board(4)->SelectRowInView(1, 0, TRUE));
  Press(Qt::Key_Left);
  EXPECT_EQ(FocusBoard(), 4);
  // Down from row 1 is a move inside the board, and row 2 shows that the grid still handles its
  // own keys after the refused Left.
  Press(Qt::Key_Down);
  EXPECT_EQ(FocusBoard(), 4);
  ASSERT_TRUE(Board(4)->GetFocusCellPos(row, col));
  EXPECT_EQ(row, 2);
}

TEST_F(DlgReportRankBoardsTest, EnterOpensTheSelectedRowsMerchandiseAndKeepsTheWindow)
{
  std::vector<std::pair<IHubView*, CMerch*>> opened;
  T_ViewDataHooks hooks = hub->GetHooks();
  // Catches the opening at the hub, with the view that asked for it and the merchandise.
  hooks.OnMerchChangeBeing = [&](IHubView* view, CMerch* merch) { opened.emplace_back(view, merch); };
  hub->SetHooks(hooks);
  // Row 3 of board 7 holds merchandise 10, code 600010.
  ASSERT_TRUE(Board(7)->SelectRowInView(3, 0, TRUE));
  Press(Qt::Key_Return);
  ASSERT_EQ(opened.size(), 1u);
  // The cast makes both sides the same base pointer, so the comparison is one of object identity.
  EXPECT_EQ(opened[0].first, static_cast<IHubView*>(Board(7)));
  EXPECT_EQ(opened[0].second, Merch(7 + 3));
  EXPECT_EQ(CDlgReportRank::GetInstance(), dialog);
  EXPECT_TRUE(dialog->IsWindowVisible());
  // The focus stays where it was.
  EXPECT_EQ(FocusBoard(), 7);
  // The keypad's Enter does the same.
  ASSERT_TRUE(Board(2)->SelectRowInView(0, 0, TRUE));
  Press(Qt::Key_Enter);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].second, Merch(2));
  // Escape on a board closes the window.
  Press(Qt::Key_Escape);
  EXPECT_EQ(CDlgReportRank::GetInstance(), nullptr);
  // The window is gone, so the pointer is cleared and no helper can reach the boards through it.
  dialog = nullptr;
}

TEST_F(DlgReportRankBoardsTest, RightClicksOfferTheOtherBlocks)
{
  // A right click anywhere in the window, a board's grid included, opens the block menu where the mouse is.
  struct T_Case
  {
    const char* what;
    int board;  // -1: the title strip
  };
  const T_Case cases[] = {{"on the title strip", -1}, {"on a board's rows", 4}};
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The round before ended on 7008, so each round goes back to 7000 and is offered the same two
    // blocks.
    ASSERT_TRUE(dialog->SetBlock(7000));
    std::vector<CString> offered;
    CPoint at(-1, -1);
    // Stands in for showing the menu: it notes the texts and the position and answers with the
    // command id that a user would have picked.
    platform::SetPopupMenuHook([&](const CMenu& menu, int x, int y) -> UINT {
      for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CString text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        offered.push_back(text);
      }
      at = CPoint(x, y);
      return 11;  // the second offered block
    });
    CPoint expected;
    if (c.board < 0) {
      const CRect title = dialog->GetTitleRect();
      QTest::mouseClick(dialog->GetWidget(), Qt::RightButton, Qt::NoModifier, QPoint(20, title.CenterPoint().y));
      expected = CPoint(20, title.CenterPoint().y);
      // The menu position is in screen coordinates, so the clicked point is converted; in the
      // other branch the grid converts it, because its cell rectangle is relative to the grid.
      dialog->ClientToScreen(&expected);
    } else {
      CGridCtrl& grid = Board(c.board)->GetGrid();
      CRect cell;
      ASSERT_TRUE(grid.GetCellRect(1, 0, &cell));
      QTest::mouseClick(grid.GetWidget(), Qt::RightButton, Qt::NoModifier, QPoint(cell.CenterPoint().x, cell.CenterPoint().y));
      expected = cell.CenterPoint();
      grid.ClientToScreen(&expected);
    }
    platform::SetPopupMenuHook(nullptr);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], CString(L"上证A股"));
    EXPECT_EQ(offered[1], CString(L"上证6000段"));
    EXPECT_EQ(at, expected);
    EXPECT_EQ(dialog->GetBlockId(), 7008);
    // The choice must reach every board and not just the one under the mouse.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Board(i)->GetBlockId(), 7008);
  }
  // The menu key's message (no position) opens it at the window's corner.
  CPoint at(-1, -1);
  platform::SetPopupMenuHook([&](const CMenu&, int x, int y) -> UINT {
    at = CPoint(x, y);
    // An answer of 0 picks nothing, so the block must still be the one chosen in the last round.
    return 0;
  });
  // In Win32 an lParam of -1 tells that the menu was asked for by the keyboard and carries no
  // mouse position.
  dialog->SendMessage(WM_CONTEXTMENU, (WPARAM)dialog->GetSafeHwnd(), (LPARAM)-1);
  CRect window;
  dialog->GetWindowRect(&window);
  EXPECT_EQ(at, window.TopLeft());
  EXPECT_EQ(dialog->GetBlockId(), 7008);
}

TEST_F(DlgReportRankBoardsTest, TheActiveMarkShowsInAPageAndNotInTheWindow)
{
  // In the window no board is a page's active view, so none draws the mark.
  auto mark = [](CIoViewReportRank* board) {
    // The mark is recognised by the board's own volume colour, so the test follows the colour
    // scheme in use.
    const COLORREF volume = board->GetIoViewColor(ESCVolume);
    return QColor(GetRValue(volume), GetGValue(volume), GetBValue(volume));
  };
  dialog->RedrawWindow();
  EXPECT_NE(Board(0)->GetWidget()->grab().toImage().pixelColor(3, 3), mark(Board(0)));
  // A board that is its page's active view does.
  CMPIChildFrame* page = frame->OpenNewPage(TRUE);
  ASSERT_NE(page, nullptr);
  CIoViewManager& container = page->GetActiveMainViewPtr()->GetIoViewManager();
  auto* board = new CIoViewReportRank;
  // The hub and the manager are set before Create, so the board has both when its window comes
  // into being.
  board->SetViewData(hub.get());
  board->SetIoViewManager(&container);
  ASSERT_TRUE(board->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &container, CRect(0, 0, 0, 0), KIoViewControlId));
  // The board is handed to the page's container and is not deleted by the test.
  container.AddIoView(board);
  container.AddTab(L"", L"", L"");
  page->ActivateFirstView(page->GetActiveMainViewPtr());
  container.OnTabChanged();
  // The board is created with an empty rectangle. The pixel at (3, 3) exists only once the page
  // has given it a size, and the mark needs it to be the active view.
  ASSERT_TRUE(hubtest::ProcessUntil([&] {
    CRect rc;
    board->GetClientRect(&rc);
    return board->IsActiveIoView() && rc.Width() > 10 && rc.Height() > 10;
  }));
  board->RedrawWindow();
  EXPECT_EQ(board->GetWidget()->grab().toImage().pixelColor(3, 3), mark(board));
}

}  // namespace
