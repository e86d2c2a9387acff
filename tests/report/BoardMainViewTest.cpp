// Boards inside a page of the program's frame: the page main view they sit in (their ranking menu and Esc back
// depend on it), and a top-50 board's double click bringing its page forward.

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <algorithm>

#include <memory>
#include <vector>

#include "app/MainFrame.h"
#include "features/blocks/BlockConfig.h"
#include "ioview/IoViewManager.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "ioview/report/IoViewReportRank.h"
#include "ioview/report/IoViewSort20.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/TempWorkDir.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "tests/report/ReportTestSupport.h"

namespace {

class BoardMainViewTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub());
    hubtest::BuildModel(hub->m_MerchManager, {{0, {L"600000", L"600001"}}, {2002, {L"00005", L"00700"}}});
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(hub.get(), 1000, 700);
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override
  {
    platform::SetPopupMenuHook(nullptr);
    frametest::StopFrame(frame);
    CBlockConfig::DeleteInstance();
  }
  // A new page whose one main view holds the view (made by class, as pages do for views without a record).
  CTavrinView* PageWith(CIoViewBase* view)
  {
    CMPIChildFrame* page = frame->OpenNewPage(TRUE);
    if (!page) return nullptr;
    CTavrinView* main = page->GetActiveMainViewPtr();
    CIoViewManager& container = main->GetIoViewManager();
    view->SetViewData(hub.get());
    view->SetIoViewManager(&container);
    if (!view->Create(WS_CHILD | WS_VISIBLE | SS_NOTIFY, &container, CRect(0, 0, 400, 300), KIoViewControlId))
      return nullptr;
    container.AddIoView(view);
    container.AddTab(L"", L"", L"");
    iotest::DrainPosted();
    return main;
  }
  CMerch* Merch(int market, const CString& code) { return reporttest::FindMerch(*hub, market, code); }

  TempWorkDir folder;
};

TEST_F(BoardMainViewTest, ARankingBoardInAPageFindsItsMainViewAndShowsItsMenu)
{
  CBlockConfig* config = CBlockConfig::Instance();
  config->SetMerchModel(&hub->m_MerchManager);
  const std::string xml = "<XMLDATA><b0 name=\"市场\" id=\"1\"><b1 n=\"沪深A股\" id=\"-1\" t=\"1\">"
                          "<m c=\"600000\" m=\"0\"/><m c=\"600001\" m=\"0\"/></b1></b0></XMLDATA>";
  ASSERT_EQ(config->LoadFromBytes(platform::WideToGbk(platform::Utf8ToWide(xml.c_str()))), 1);
  auto* board = new CIoViewReportRank;
  CTavrinView* main = PageWith(board);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(board->GetParentTavrinView(), main);

  // The menu shows inside a page (it used to be refused because no main view was ever found).
  std::vector<CString> shown;
  platform::SetPopupMenuHook([&shown](const CMenu& menu, int, int) -> UINT {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
      CString text;
      menu.GetMenuString(i, text, MF_BYPOSITION);
      shown.push_back(text);
    }
    return 0;
  });
  board->ShowRankMenu(100, 100);
  EXPECT_FALSE(shown.empty());

  // A right click on a row of the grid offers the merchandise commands of every view after the font items.
  CArray<CMerch*, CMerch*> answer;
  answer.Add(Merch(0, L"600000"));
  answer.Add(Merch(0, L"600001"));
  board->OnVDataBlockSortUpdate(-1, 0, 1, 0, board->GetRequest().m_iCount, answer);
  iotest::DrainPosted();
  ASSERT_NE(board->GetSelectedMerch(), nullptr);
  shown.clear();
  QWidget* grid = board->GetGrid().GetWidget();
  ASSERT_NE(grid, nullptr);
  QTest::mouseClick(grid, Qt::RightButton, Qt::NoModifier, QPoint(20, 5));
  iotest::DrainPosted();
  const auto at = [&shown](const wchar_t* text) {
    return std::find(shown.begin(), shown.end(), CString(text)) - shown.begin();
  };
  const auto fontDown = at(L"字体缩小 CTRL+↓");
  ASSERT_LT(fontDown, (std::ptrdiff_t)shown.size());
  for (const wchar_t* text : {L"所属板块     CTRL+R", L"加入自选板块 CTRL+Z", L"标记当前商品"}) {
    SCOPED_TRACE(platform::WideToUtf8(text));
    EXPECT_LT(at(text), (std::ptrdiff_t)shown.size());
    EXPECT_GT(at(text), fontDown);
  }

  // Outside a page there is no main view, and no menu.
  CWnd host;
  CIoViewReportRank loose;
  loose.SetViewData(hub.get());
  ASSERT_TRUE(iotest::CreateIn(host, loose));
  EXPECT_EQ(loose.GetParentTavrinView(), nullptr);
  shown.clear();
  loose.ShowRankMenu(100, 100);
  EXPECT_TRUE(shown.empty());
  loose.DestroyWindow();
  host.DestroyWindow();
}

TEST_F(BoardMainViewTest, ATopFiftyDoubleClickBringsItsPageForward)
{
  auto* board = new CIoViewSort20;
  CTavrinView* main = PageWith(board);
  ASSERT_NE(main, nullptr);
  CMPIChildFrame* boardPage = CMPIChildFrame::FindPageOf(main);
  // Another page comes to the front.
  CMPIChildFrame* other = frame->OpenNewPage(TRUE);
  ASSERT_NE(other, nullptr);
  iotest::DrainPosted();
  ASSERT_EQ(frame->GetActivePage(), other);
  CArray<CMerch*, CMerch*> rows;
  rows.Add(Merch(2002, L"00005"));
  rows.Add(Merch(2002, L"00700"));
  const CMmiReqReport& request = board->GetRequest();
  board->OnVDataReportSortUpdate(request.m_iMarketId, request.m_eSortType, request.m_bDescSort, request.m_iStart,
                                 request.m_iCount, rows);
  ASSERT_EQ(board->GetRows().size(), 2u);
  board->OnRowDblClick(2);
  iotest::DrainPosted();
  EXPECT_EQ(frame->GetActivePage(), boardPage);
  EXPECT_EQ(boardPage->GetActiveMainViewPtr(), main);
}

}  // namespace
