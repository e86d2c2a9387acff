// The composite ranking window over the frame's hub and a small block file: the key walk as a table, the
// minimum size, the block menu without the shown block, the layout arithmetic, SetBlock of a missing block,
// the frame's 46029 making one window of the default block, and the painted title strip.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "app/MainFrame.h"
#include "features/blocks/BlockConfig.h"
#include "features/statistics/DlgReportRank.h"
#include "ioview/IoViewBase.h"
#include "ioview/report/IoViewReportRank.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Keys.h"
#include "platform/gui/Messages.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/FrameTestSupport.h"

namespace {

TEST(DlgReportRankWalk, KeysMoveAcrossBoardsAsTheLayoutSays)
{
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
    if (!c.moves) continue;
    EXPECT_EQ(toBoard, c.toBoard);
    EXPECT_EQ(toRow, c.toRow);
  }
  // No other board with rows: the key is left to the grid.
  std::vector<T_RankBoardSpan> alone(9, T_RankBoardSpan{0, 3});
  alone[4].m_iRows = 6;
  int toBoard = -1, toRow = 0;
  for (UINT key : {VK_DOWN, VK_LEFT, VK_RIGHT})
    EXPECT_FALSE(CDlgReportRank::WalkBoards(alone, 4, 5, 0, key, toBoard, toRow)) << key;
}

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
  CDlgReportRank::LayoutBoards(CRect(0, 0, 640, 480), 20, 0, none);
  EXPECT_TRUE(none.empty());
}

class DlgReportRankTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub(false));
    hubtest::BuildModel(hub->m_MerchManager, {{1, {L"600000", L"600001", L"600002"}}});
    config = CBlockConfig::Instance();
    config->SetMerchModel(&hub->m_MerchManager);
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
    if (CDlgReportRank* open = CDlgReportRank::GetInstance()) open->DestroyWindow();
    CIoViewBase::SetDocumentViewData(nullptr);
    frametest::StopFrame(frame);
    CBlockConfig::DeleteInstance();
  }
  CBlockConfig* config = nullptr;
};

TEST_F(DlgReportRankTest, TheFrameCommandShowsOneWindowOfTheDefaultBlock)
{
  frame->SendMessage(WM_COMMAND, 46029, 0);
  CDlgReportRank* dialog = CDlgReportRank::GetInstance();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_EQ(config->FindBlock(dialog->GetBlockId()), config->FindBlock(7000));
  EXPECT_EQ(dialog->GetTitleText(), CString(L"综合排名 - 沪深A股"));
  ASSERT_EQ(dialog->GetBoards().GetSize(), 9);
  for (int i = 0; i < 9; ++i) {
    CIoViewReportRank* board = dialog->GetBoards()[i];
    EXPECT_EQ(board->GetDlgCtrlID(), 1000 + i);
    EXPECT_EQ(board->GetRank().m_StrName, CIoViewReportRank::GetCatalogue()[(size_t)CDlgReportRank::KRankOfBoard[i]].m_StrName);
  }
  frame->SendMessage(WM_COMMAND, 46029, 0);
  EXPECT_EQ(CDlgReportRank::GetInstance(), dialog);

  // A missing block changes nothing; another one goes to every board.
  EXPECT_FALSE(dialog->SetBlock(4242));
  EXPECT_EQ(config->FindBlock(dialog->GetBlockId()), config->FindBlock(7000));
  EXPECT_EQ(ShowReportRank(4242), dialog->GetBlockId());
  EXPECT_TRUE(dialog->SetBlock(7001));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(dialog->GetBoards()[i]->GetBlockId(), 7001);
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
  ASSERT_GT(title.Height(), 6);
  EXPECT_EQ(image.pixelColor(2, title.top + 1), QColor(0, 0, 0));
  bool yellow = false;
  for (int x = title.left; x < title.right && !yellow; ++x)
    for (int y = title.top; y < title.bottom && !yellow; ++y) {
      const QColor c = image.pixelColor(x, y);
      yellow = c.red() > 200 && c.green() > 200 && c.blue() < 80;
    }
  EXPECT_TRUE(yellow);
}

}  // namespace
