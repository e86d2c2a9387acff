// The manual best-server dialog: rows, moving, choosing, measuring again, and its look.

#include "ui/DlgManual.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "libs/linkhub/CommManager.h"
#include "libs/linkhub/Communication.h"
#include "platform/core/CodePage.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ui/LoginDlgTestApp.h"
#include "tests/ui/OptimizeServerFixture.h"
#include "tests/common/TestImages.h"
#include "tests/ui/RenderChecks.h"

namespace {

// Stands in for whoever receives the final ranking. It keeps the names of the latest result only
// and counts how often one was announced.
class CChoice : public COptimizeServerNotify
{
public:
  void OnOptimizeServerDone() override
  {
    // The notification carries no data, so the sorted list is fetched from the ranking itself.
    CommunicationArray result;
    COptimizeServer::GetInstance()->GetSortedServers(result);
    names.clear();
    for (CCommunication* server : result)
      names.push_back(platform::WideToUtf8(server->GetName().Str()));
    ++done;
  }
  std::vector<std::string> names;
  int done = 0;
};

// Builds four scored servers and an open dialog on top of the shared ranking singleton, with
// m_choice listening for the outcome.
class DlgManualTest : public OptimizeServerFixture
{
protected:
  static void SetUpTestSuite() { EnsureGuiApplication(); }
  void SetUp() override
  {
    OptimizeServerFixture::SetUp();
    COptimizeServer* ranking = COptimizeServer::GetInstance();
    ranking->SetAutoMode(0);
    ranking->SetUserNetType(1);
    ranking->AddNotify(&m_choice);
    // Ranked order: a, b, hidden (another port), c (timed out).
    Add(L"电信主站A", L"10.0.0.1", 8008, 1, 3, 35);
    Add(L"电信主站B", L"10.0.0.2", 8008, 1, 1, 120);
    Add(L"扩展行情", L"10.0.0.5", 8018, 2, 1, 40);
    Add(L"网通主站C", L"10.0.0.3", 8008, 2, 0, 1000);
    // Scores are filled in before the dialog gets the list, and the servers were added in ranked
    // order already.
    for (CCommunication* server : m_list)
      server->m_iScore = ranking->ScoreServer(server);
    m_dialog.SetServerList(m_list);
    ASSERT_TRUE(m_dialog.Create(CDlgManual::IDD, nullptr));
  }
  void Add(const wchar_t* name, const wchar_t* address, int port, int type, int group, unsigned long ping)
  {
    m_list.Add(Entry(MakeServerInfo(name, address, port, type, group, 0, 3000), ping));
  }
  // Starts at row 1 to leave out the header, so the first text belongs to the first server.
  std::vector<std::string> Column(int column)
  {
    std::vector<std::string> texts;
    for (int row = 1; row < m_dialog.GetRowCount(); ++row)
      texts.push_back(platform::WideToUtf8(m_dialog.GetCellText(row, column).Str()));
    return texts;
  }

  CommunicationArray m_list;
  CChoice m_choice;
  CDlgManual m_dialog;
};

TEST_F(DlgManualTest, ShowsTheServersOfTheQuotePort)
{
  // 扩展行情 is on port 8018 while the others use 8008, so it has no row here, though it stays in the
  // list.
  EXPECT_EQ(Column(0), (std::vector<std::string>{"电信主站A", "电信主站B", "网通主站C"}));
  EXPECT_EQ(Column(2), (std::vector<std::string>{"电信", "电信", "网通"}));
  EXPECT_EQ(Column(3), (std::vector<std::string>{"3000", "3000", "3000"}));
  // The ping of 1000 is shown as a time-out, not as a number.
  EXPECT_EQ(Column(4), (std::vector<std::string>{"35", "120", "超时"}));
  EXPECT_EQ(m_dialog.GetCellText(0, 5), CString(L"综合得分"));
  // Rows and list entries do not run in step: the server without a row sits at index 2, so row 3
  // belongs to entry 3.
  EXPECT_EQ(m_dialog.GetRowServer(3), m_list[3]);
}

TEST_F(DlgManualTest, ChoosingWithoutAServerRowKeepsTheRankedOrder)
{
  // The header row selected, and no selection at all.
  for (int selected : {0, -1}) {
    m_choice.names.clear();
    // A real server row is selected first, so the header or no selection has to replace an actual
    // choice.
    m_dialog.SelectRow(3);
    m_dialog.SelectRow(selected);
    m_dialog.OnBtnConnect();
    EXPECT_EQ(m_choice.names, (std::vector<std::string>{"电信主站A", "电信主站B", "扩展行情", "网通主站C"}))
      << "selected " << selected;
  }
  // Both rounds still announced a result: choosing without a server row hands back the ranking
  // instead of doing nothing.
  EXPECT_EQ(m_choice.done, 2);
}

// The grid's own cells: the header is the grid's fixed row, every cell centred on one line in Arial, no margin.
TEST_F(DlgManualTest, TheGridHoldsAFixedHeaderRowAndCentredArialCells)
{
  CGridCtrl& grid = m_dialog.GetGrid();
  EXPECT_EQ(grid.GetFixedRowCount(), 1);
  EXPECT_EQ(grid.GetColumnCount(), 6);
  EXPECT_EQ(grid.GetRowCount(), 4);
  // The grid has a separate default cell for each mix of fixed and scrolling rows and columns, so
  // all four are checked.
  for (BOOL fixedRow : {FALSE, TRUE})
    for (BOOL fixedCol : {FALSE, TRUE}) {
      CGridCellBase* cell = grid.GetDefaultCell(fixedRow, fixedCol);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(cell->GetFormat(), 2085u);
      EXPECT_EQ(cell->GetMargin(), 0u);
      ASSERT_NE(cell->GetFont(), nullptr);
      EXPECT_EQ(CString(cell->GetFont()->lfFaceName), CString(L"Arial"));
    }
  for (int column = 0; column < 6; ++column) EXPECT_EQ(grid.GetItemFormat(0, column), 2085u) << column;
}

// A double click on a server row chooses it; on the header it hands the ranked order back.
TEST_F(DlgManualTest, DoubleClickingARowChoosesIt)
{
  m_dialog.ShowWindow(SW_SHOW);
  CRect row3;
  ASSERT_TRUE(m_dialog.GetGrid().GetCellRect(3, 1, &row3));
  QTest::mouseDClick(m_dialog.GetGrid().GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(row3.CenterPoint().x, row3.CenterPoint().y));
  // The chosen server comes first and the rest keep their ranked order, including the one that has
  // no row.
  EXPECT_EQ(m_choice.names, (std::vector<std::string>{"网通主站C", "电信主站A", "电信主站B", "扩展行情"}));
  EXPECT_EQ(m_choice.done, 1);
}

// Rows moved to the top and then left unselected are no choice: the ranked order goes back unchanged.
TEST_F(DlgManualTest, MovedRowsWithoutASelectionKeepTheRankedOrder)
{
  m_dialog.SelectRow(3);
  // The selection moves with the row: from 3 to 2 and then to 1, so a second call carries the same
  // server on to the top.
  m_dialog.OnBtnUp();
  m_dialog.OnBtnUp();
  ASSERT_EQ(Column(0), (std::vector<std::string>{"网通主站C", "电信主站A", "电信主站B"}));
  m_dialog.SelectRow(0);
  m_dialog.OnBtnConnect();
  EXPECT_EQ(m_choice.names, (std::vector<std::string>{"电信主站A", "电信主站B", "扩展行情", "网通主站C"}));
  // Ranks count from 0, so the last of the four servers still has rank 3.
  EXPECT_EQ(m_list[3]->m_iRank, 3);
}

// Moving rows changes only what is displayed. The result depends on which server is selected, not
// on the order of the rows.
TEST_F(DlgManualTest, OnlyTheChosenServerMovesToTheFront)
{
  m_dialog.SelectRow(3);
  m_dialog.OnBtnUp();
  m_dialog.OnBtnUp();
  m_dialog.OnBtnUp();  // the first row cannot move further
  EXPECT_EQ(Column(0), (std::vector<std::string>{"网通主站C", "电信主站A", "电信主站B"}));
  // Row 2 is 电信主站A at this point. Moving it down swaps it with 电信主站B and takes the selection to
  // row 3.
  m_dialog.SelectRow(2);
  m_dialog.OnBtnDown();
  EXPECT_EQ(Column(0), (std::vector<std::string>{"网通主站C", "电信主站B", "电信主站A"}));
  m_dialog.OnBtnConnect();  // row 3 is selected: 电信主站A
  // 电信主站A already led the ranking, so putting it first changes nothing, and 电信主站B standing above
  // it on screen has no effect.
  EXPECT_EQ(m_choice.names, (std::vector<std::string>{"电信主站A", "电信主站B", "扩展行情", "网通主站C"}));
  // The expected result shows that row 3 is 网通主站C by now, no longer the 电信主站A that was there
  // before the choice.
  m_dialog.OnGridDblClk(3);
  EXPECT_EQ(m_choice.names, (std::vector<std::string>{"网通主站C", "电信主站A", "电信主站B", "扩展行情"}));
  EXPECT_EQ(m_list[3]->m_iRank, 0);
}

TEST_F(DlgManualTest, MeasuringAgainDisablesTheChoiceUntilTheResult)
{
  // Calling the handler directly starts the measurement without waiting for the real timer.
  m_dialog.OnTimer(CDlgManual::kRetestTimerId);
  EXPECT_EQ(m_dialog.IsRetesting(), 1);
  // The dialog and the ranking each keep their own measuring state, and both must be set here and
  // cleared at the end.
  EXPECT_EQ(COptimizeServer::GetInstance()->IsRetesting(), 1);
  EXPECT_FALSE(dynamic_cast<QPushButton*>(m_dialog.GetDlgItem(CDlgManual::IDC_CONNECT)->GetWidget())->isEnabled());
  m_dialog.OnBtnConnect();  // ignored while measuring
  // No result was announced, so the call was dropped rather than held back until the measurement
  // ends.
  EXPECT_EQ(m_choice.done, 0);

  // No links: nothing is sent, and the time-out ends the measurement with an empty result.
  COptimizeServer::GetInstance()->OnPingTimeout(COptimizeServer::kPingTimerId);
  EXPECT_EQ(m_dialog.IsRetesting(), 0);
  EXPECT_EQ(COptimizeServer::GetInstance()->IsRetesting(), 0);
  EXPECT_TRUE(dynamic_cast<QPushButton*>(m_dialog.GetDlgItem(CDlgManual::IDC_CONNECT)->GetWidget())->isEnabled());
}

TEST_F(DlgManualTest, Renders)
{
  // Row 2 lies between two other server rows, so its colour can be compared on both sides.
  m_dialog.SelectRow(2);
  m_dialog.ShowWindow(SW_SHOW);
  QWidget* top = platform::FrameWidget(&m_dialog);
  const QImage image = top->grab().toImage();
  image.save(TestImagePath("DlgManual.png"));
  std::vector<const QWidget*> controls;
  const UINT ids[] = {CDlgManual::IDC_GRID, CDlgManual::IDC_CONNECT, CDlgManual::IDC_RETEST, CDlgManual::IDC_UP,
                       CDlgManual::IDC_DOWN};
  for (UINT id : ids)
    controls.push_back(m_dialog.GetDlgItem((int)id)->GetWidget());
  renderchecks::ExpectLaidOut(top, image, controls);
  // The chosen row is drawn apart from the others.
  CGridCtrl& grid = m_dialog.GetGrid();
  ASSERT_EQ(grid.GetRowCount(), 4);
  auto colourOf = [&](int row) {
    CRect cell;
    grid.GetCellRect(row, 0, &cell);
    // The cell position is relative to the grid, but the image covers the whole frame, so the
    // point is mapped before its pixel is read.
    const QPoint at = grid.GetWidget()->mapTo(top, QPoint(cell.left + 3, cell.top + 3));
    return image.pixel(at);
  };
  EXPECT_NE(colourOf(2), colourOf(1));
  EXPECT_NE(colourOf(2), colourOf(3));
}

}  // namespace
