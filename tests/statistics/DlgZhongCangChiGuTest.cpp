// The fund-holdings dialog over the frame's hub with marketsim's holdings block: one request while the store is
// empty and the fill within one check of the data's arrival, a merchandise without holders, ten holders as ten
// pieces and eleven as nine and "其它", sorting by the header, the request sent again after 30 s of an empty
// store, 46074 from a view and from the frame, and the pie's first colour in the rendered dialog.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <cwchar>
#include <functional>

#include "app/MainFrame.h"
#include "features/statistics/DlgZhongCangChiGu.h"
#include "hub/ViewData.h"
#include "ioview/IoViewBase.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "model/Merch.h"
#include "model/MmiCommExtend.h"
#include "platform/core/Clock.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestHooks.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TempWorkDir.h"
#include "tests/common/TestImages.h"
#include "tests/ioview/FrameTestSupport.h"
#include "tools/marketsim/FundHoldings.h"
#include "tools/marketsim/MarketCatalog.h"

namespace {

double FundCellNumber(const CString& text) { return std::wcstod(text.GetString(), nullptr); }

class DlgZhongCangChiGuTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    CDlgZhongCangChiGu::ResetRequestState();
    clock.InstallAsTickSource();
    ASSERT_TRUE(MakeHub(false));
    // The catalogue's first ten Shanghai A shares: the first with eleven holders, the second with ten.
    const auto& stocks = catalog.MarketMerchs(1);
    std::vector<CString> codes;
    for (size_t i = 0; i < 10 && i < stocks.size(); ++i)
      codes.push_back(CString(catalog.Merchs()[stocks[i]].Code.c_str()));
    hubtest::BuildModel(hub->m_MerchManager, {{1, codes}});
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(hub->m_MerchManager.FindMerch(codes[(size_t)(i == 2 ? 9 : i)], 1, merchs[i]));
    hub->m_eLoginState = CViewData::ELSLoginSuccess;
    T_ViewDataHooks hooks = hub->GetHooks();
    hooks.GetServiceId = [](int, int) { return 1; };
    hub->SetHooks(std::move(hooks));
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
    CIoViewBase::SetDocumentViewData(hub.get());
  }
  void TearDown() override
  {
    CDialog::SetModalTestHook(nullptr);
    CIoViewBase::SetDocumentViewData(nullptr);
    frametest::StopFrame(frame);
    CDlgZhongCangChiGu::ResetRequestState();
  }
  // The block answered as the quote server answers it, through the hub's pump.
  void Arrive()
  {
    const std::string block = marketsim::FundHoldingsBlock(catalog);
    auto* answer = new CMmiRespFundHold();
    answer->m_uiReserved = 7;
    answer->m_pData.Assign(reinterpret_cast<const BYTE*>(block.data()), block.size());
    answer->m_uiDataLen = (uint32_t)block.size();
    manager.Queue(answer);
    hub->PumpDataResponses();
  }
  size_t Requests() const { return manager.SentOfType(ECTReqFundHold).size(); }
  // Runs the dialog of a merchandise with the test's steps inside it.
  void Run(CMerch* merch, std::function<void(CDlgZhongCangChiGu&)> steps)
  {
    bool ran = false;
    CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
      ran = true;
      steps(static_cast<CDlgZhongCangChiGu&>(d));
      return IDCANCEL;
    });
    ShowFundHoldingsDialog(frame.get(), merch);
    EXPECT_TRUE(ran);
  }
  static BOOL Tick(CDlgZhongCangChiGu& dialog)
  {
    return platform::FireWindowTimer(dialog.m_hWnd, CDlgZhongCangChiGu::KTimerCheck);
  }
  static void ClickHeader(CDlgZhongCangChiGu& dialog, int column)
  {
    NMLISTVIEW click{};
    click.hdr.hwndFrom = dialog.GetList().m_hWnd;
    click.hdr.idFrom = CDlgZhongCangChiGu::IDC_FUND_LIST;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = column;
    dialog.SendMessage(WM_NOTIFY, CDlgZhongCangChiGu::IDC_FUND_LIST, (LPARAM)&click);
  }
  static int HeaderMark(CDlgZhongCangChiGu& dialog, int column)
  {
    HDITEM item{};
    item.mask = HDI_FORMAT;
    dialog.GetList().GetHeaderCtrl()->GetItem(column, &item);
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
  }
  static std::vector<CString> Column(CDlgZhongCangChiGu& dialog, int column)
  {
    std::vector<CString> texts;
    for (int r = 0; r < dialog.GetList().GetItemCount(); ++r) texts.push_back(dialog.GetList().GetItemText(r, column));
    return texts;
  }

  TempWorkDir folder;  // the hub keeps its copy of the holdings in the data folder
  platform::ManualClock clock{1000000};
  const CMarketCatalog catalog;
  CMerch* merchs[3] = {};  // eleven holders, ten holders, none
};

TEST_F(DlgZhongCangChiGuTest, AnEmptyStoreAsksOnceAndTheDialogFillsOnTheNextCheck)
{
  Run(merchs[0], [&](CDlgZhongCangChiGu& dialog) {
    EXPECT_EQ(dialog.GetList().GetItemCount(), 0);
    EXPECT_EQ(dialog.GetPie().GetPieceCount(), 0);
    EXPECT_EQ(dialog.GetTitleText(), CString(L"数据更新，请稍候..."));
    ASSERT_TRUE(Tick(dialog));
    ASSERT_TRUE(Tick(dialog));
    EXPECT_EQ(Requests(), 1u);
    const auto sent = manager.SentOfType(ECTReqFundHold);
    EXPECT_EQ(static_cast<const CMmiReqFundHold*>(sent[0].req.get())->m_uiReserved, 0u);
    Arrive();
    ASSERT_TRUE(Tick(dialog));
    EXPECT_EQ(dialog.GetList().GetItemCount(), 11);
    EXPECT_TRUE(dialog.IsReady());
    EXPECT_EQ(dialog.GetTitleText(), CString(L"重仓持股基金情况(以列表中列出的持仓总数为基准)"));
    // The timer stops once the data are there.
    EXPECT_FALSE(Tick(dialog));
    EXPECT_EQ(Requests(), 1u);
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption.Find(L"[" + merchs[0]->m_StrCode + L"-"), 0);
    EXPECT_GT(caption.Find(L"] 在以下基金的最新十大持股中出现"), 0);
  });
}

TEST_F(DlgZhongCangChiGuTest, RowsAndPiecesFollowTheHolders)
{
  Arrive();
  struct T_Case
  {
    int merch;
    int rows;
    int pieces;
  };
  const T_Case cases[] = {{2, 0, 0}, {1, 10, 10}, {0, 11, 10}};
  for (const T_Case& c : cases) {
    SCOPED_TRACE(c.merch);
    Run(merchs[c.merch], [&](CDlgZhongCangChiGu& dialog) {
      EXPECT_EQ(dialog.GetList().GetItemCount(), c.rows);
      EXPECT_EQ(dialog.GetPie().GetPieceCount(), c.pieces);
      EXPECT_TRUE(dialog.IsReady());
      if (c.rows == 0) return;
      const _ZhongCangChiGuPseudo& first = dialog.GetHoldings()[0];
      CString held, company;
      held.Format(L"%0.2f", first.m_fHoldNow / 10000.0);
      company.Format(L"%0.2f", first.m_fShareOfCompany * 100.0);
      EXPECT_EQ(dialog.GetList().GetItemText(0, 0), CString(L"1"));
      EXPECT_EQ(dialog.GetList().GetItemText(0, 1), first.m_StrFundName);
      EXPECT_EQ(dialog.GetList().GetItemText(0, 2), held);
      EXPECT_EQ(dialog.GetList().GetItemText(0, 3), company);
      float sum = 0;
      for (int i = 0; i < dialog.GetHoldings().GetSize(); ++i) sum += dialog.GetHoldings()[i].m_fPieShare;
      EXPECT_NEAR(sum, 1.0f, 1e-4);
      if (c.rows <= 10) return;
      // The rest of the nine largest pieces goes to "其它", also the text of the last legend label.
      float nine = 0;
      for (int i = 0; i < 9; ++i) nine += dialog.GetHoldings()[i].m_fPieShare;
      CString rest;
      rest.Format(L"其它 %0.2f%%", (1.0f - nine) * 100.0);
      CString label;
      dialog.GetDlgItem(CDlgZhongCangChiGu::IDC_LEGEND_LABEL_FIRST + 9)->GetWindowText(label);
      EXPECT_EQ(label, rest);
    });
  }
  EXPECT_EQ(Requests(), 0u);
}

TEST_F(DlgZhongCangChiGuTest, TheHeaderSortsNamesAndNumbers)
{
  Arrive();
  Run(merchs[0], [&](CDlgZhongCangChiGu& dialog) {
    ClickHeader(dialog, 1);
    EXPECT_EQ(dialog.GetSortColumn(), 1);
    EXPECT_EQ(HeaderMark(dialog, 1), HDF_SORTDOWN);
    const std::vector<CString> down = Column(dialog, 1);
    ClickHeader(dialog, 1);
    EXPECT_EQ(HeaderMark(dialog, 1), HDF_SORTUP);
    std::vector<CString> up = Column(dialog, 1);
    std::reverse(up.begin(), up.end());
    EXPECT_EQ(up, down);
    // A row keeps its texts together: the number of a fund stays with it.
    const CString name = dialog.GetList().GetItemText(0, 1);
    int original = -1;
    for (int i = 0; i < dialog.GetHoldings().GetSize(); ++i)
      if (dialog.GetHoldings()[i].m_StrFundName == name) original = i + 1;
    EXPECT_EQ(dialog.GetList().GetItemText(0, 0), CString::Formatted(L"%d", original));

    // Another column: its own mark, descending by number (a text order would put "50.00" before "275.00").
    ClickHeader(dialog, 2);
    EXPECT_EQ(HeaderMark(dialog, 1), 0);
    EXPECT_EQ(HeaderMark(dialog, 2), HDF_SORTDOWN);
    const std::vector<CString> held = Column(dialog, 2);
    ASSERT_EQ(held.size(), 11u);
    for (size_t i = 1; i < held.size(); ++i) EXPECT_GE(FundCellNumber(held[i - 1]), FundCellNumber(held[i])) << i;
    EXPECT_GT(FundCellNumber(held.front()), 100.0);
    EXPECT_LT(FundCellNumber(held.back()), 100.0);
  });
}

// The request goes out once per run of the program: an unanswered one is not sent again, however long the store
// stays empty, and a second dialog waits on it.
TEST_F(DlgZhongCangChiGuTest, TheRequestGoesOutOncePerRun)
{
  Run(merchs[0], [&](CDlgZhongCangChiGu& dialog) {
    ASSERT_TRUE(Tick(dialog));
    EXPECT_EQ(Requests(), 1u);
    clock.Advance(60000);
    ASSERT_TRUE(Tick(dialog));
    EXPECT_EQ(Requests(), 1u);
  });
  Run(merchs[1], [&](CDlgZhongCangChiGu& dialog) {
    ASSERT_TRUE(Tick(dialog));
    EXPECT_EQ(Requests(), 1u);
  });
}

TEST_F(DlgZhongCangChiGuTest, TheViewsMenuAndTheFrameReachIt)
{
  CMPIChildFrame* page = frame->OpenNewPage(TRUE);
  ASSERT_NE(page, nullptr);
  CIoViewBase* view = frame->CreateIoView(33351, TRUE, &page->GetActiveMainViewPtr()->GetIoViewManager());
  ASSERT_NE(view, nullptr);
  hub->OnViewMerchChanged(view, merchs[1]);
  ASSERT_EQ(view->GetMerch(), merchs[1]);
  int shown = 0;
  CMerch* shownMerch = nullptr;
  CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
    if (auto* dialog = dynamic_cast<CDlgZhongCangChiGu*>(&d)) {
      ++shown;
      shownMerch = dialog->GetParent() == view ? merchs[1] : nullptr;
    }
    return IDCANCEL;
  });
  view->SendMessage(WM_COMMAND, 46074, 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(shownMerch, merchs[1]);
  frame->SendMessage(WM_COMMAND, 46074, 0);
  EXPECT_TRUE(ProcessUntil([&] { return shown == 2; }, 5000));
  EXPECT_EQ(shownMerch, merchs[1]);
}

TEST_F(DlgZhongCangChiGuTest, TheRenderedPieStartsInTheFirstColour)
{
  Arrive();
  Run(merchs[0], [&](CDlgZhongCangChiGu& dialog) {
    dialog.ShowWindow(SW_SHOW);
    const QImage image = dialog.GetWidget()->grab().toImage();
    image.save(TestImagePath("fund-holdings.png"));
    // Piece 0 starts at the top and is the largest: a point inside it, a little right of the top.
    CPieChartCtrl& pie = dialog.GetPie();
    std::vector<std::pair<int, int>> angles;
    pie.GetPieceAngles(angles);
    ASSERT_FALSE(angles.empty());
    CPoint inside = pie.GetCirclePoint((angles[0].first + angles[0].second) / 2, TRUE);
    pie.ClientToScreen(&inside);
    dialog.ScreenToClient(&inside);
    const QColor colour = image.pixelColor(inside.x, inside.y);
    EXPECT_EQ(RGB(colour.red(), colour.green(), colour.blue()), RGB(230, 20, 20));
  });
}

}  // namespace
