// The news list and the information mines over a live login against marketsim, through a shown main frame
// (whose window hands the hub's news notices back to the hub, as in the program): the view of 33355 opens the
// shipped page "汇澜资讯" with the first page of titles newest first, scrolling loads the next page, a
// published title arrives at the top and flashes, a double click opens the pop-up with the article's body;
// the diary window in mine mode lists a merchandise's mines and shows an item's text once it has arrived.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/MainFrame.h"
#include "app/TavrinApp.h"
#include "hub/ViewData.h"
#include "ioview/CfmManager.h"
#include "ioview/IoViewKLine.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/news/IoViewTextNews.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/Dialog.h"
#include "tests/app/AppTestGui.h"
#include "tests/app/LiveLoginSession.h"
#include "tests/app/LiveMainFrame.h"
#include "tests/common/PrintCString.h"
#include "tests/common/TestPaths.h"
#include "tools/marketsim/NewsServer.h"
#include "ui/DlgNews.h"
#include "ui/DlgNotePad.h"

namespace {

// The article marketsim serves for a news id: its "Title" and "Content" columns.
bool ServedArticle(CNewsServer& server, int id, std::string& title, std::string& content)
{
  marketsim::T_NewsTable request;
  request.Head = {{"InfoIndex", std::to_string(id)}, {"BeginPos", "0"}, {"Count", "10000"}};
  const std::string body = request.Encode();
  marketsim::T_NewsRequest r;
  r.WireType = 51;
  r.Body = body;
  uint16_t wire = 0;
  marketsim::T_NewsTable answer;
  if (!server.AnswerTable(r, wire, answer) || answer.Rows.size() != 1) return false;
  for (size_t c = 0; c < answer.Columns.size() && c < answer.Rows[0].size(); ++c) {
    if (answer.Columns[c] == "Title") title = answer.Rows[0][c];
    if (answer.Columns[c] == "Content") content = answer.Rows[0][c];
  }
  return !content.empty();
}

}  // namespace

TEST(NewsViewLiveTest, TitlesPagesPushesArticlesAndMinesThroughTheFrame)
{
  EnsureGuiApplication();
  CLiveLoginSession session("news_view_live", 71);
  std::error_code ec;
  std::filesystem::create_directories("workspace", ec);
  std::filesystem::copy_file(std::filesystem::path(testpaths::SourceDir()) / "app/data/workspace/汇澜资讯.cfm",
                             "workspace/汇澜资讯.cfm", ec);
  ASSERT_FALSE(ec) << ec.message();
  ASSERT_EQ(session.Start(), "");
  CViewData* hub = session.Hub();
  auto* newsServer = dynamic_cast<CNewsServer*>(session.Marketsim().Sim().Find("news"));
  ASSERT_NE(newsServer, nullptr);
  CCfmManager& pages = CCfmManager::Instance();
  pages.SetAppName(L"qlnx");
  pages.Initialize(L"demo");

  CMainFrame frame(MakeAppMainFrameEnv());
  ASSERT_EQ(ShowLiveMainFrame(frame, hub), "");

  // The view of 33355 shown in its page, as the main tool bar's view buttons show theirs: the shipped page with the
  // news list, filled with the first page of titles, newest first.
  CMPIChildFrame* page = frame.ShowViewInPage(33355, nullptr, TRUE);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetCfmName(), CString(L"汇澜资讯"));
  auto* view = dynamic_cast<CIoViewTextNews*>(frame.GetActiveIoView());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(ProcessUntil([&] { return view->GetGrid().GetRowCount() >= 100; }, 30000))
      << "hub list " << hub->GetNewsList().GetSize();
  EXPECT_EQ(view->GetGrid().GetRowCount(), 100);
  const auto& held = view->GetHeldNews();
  ASSERT_EQ(held.size(), 100u);
  for (size_t i = 1; i < held.size(); ++i) {
    EXPECT_GT(held[i - 1]->m_iIndexID, held[i]->m_iIndexID) << i;
    EXPECT_GE(held[i - 1]->m_StrTimeUpdate, held[i]->m_StrTimeUpdate) << i;
  }
  EXPECT_EQ(view->GetGrid().GetCell(0, 1)->GetText(), held[0]->m_StrContent);

  // Scrolling to the end asks for the next page, which is appended.
  view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30000), 0);
  ASSERT_TRUE(ProcessUntil([&] { return view->GetGrid().GetRowCount() >= 200; }, 30000));
  EXPECT_EQ(view->GetHeldNews().size(), 200u);
  EXPECT_GT(view->GetHeldNews()[99]->m_iIndexID, view->GetHeldNews()[100]->m_iIndexID);

  // A title published now comes to the top and flashes.
  const int top = view->GetHeldNews()[0]->m_iIndexID;
  ASSERT_TRUE(ProcessUntil([&] { return newsServer->RegisteredCount() > 0; }, 20000));
  newsServer->PublishTitle();
  ASSERT_TRUE(ProcessUntil([&] { return view->GetHeldNews()[0]->m_iIndexID > top; }, 20000));
  const int pushed = view->GetHeldNews()[0]->m_iIndexID;
  EXPECT_EQ(view->FindNewsRow(pushed), 0);
  EXPECT_EQ(view->GetGrid().GetRowCount(), 201);
  bool flashing = false;
  for (const T_NewsInfoSAUpdate& record : view->GetFlashRecords()) flashing = flashing || record.iNewsId == pushed;
  EXPECT_TRUE(flashing);

  // A double click on the third row opens the pop-up with that article's body, not its title.
  std::string title, content;
  const int row = 2;
  const T_NewsInfo chosen = *view->GetHeldNews()[row];
  ASSERT_TRUE(ServedArticle(*newsServer, chosen.m_iIndexID, title, content));
  ASSERT_FALSE(title.empty()) << "the article answer names its title beside its text";
  CString shownTitle, shownContent;
  int popups = 0;
  CDialog::SetModalTestHook([&](CDialog& dialog) {
    if (auto* news = dynamic_cast<CDlgNews*>(&dialog)) {
      ++popups;
      shownTitle = news->GetNewsTitle();
      shownContent = news->GetNewsContent();
    }
    return (INT_PTR)IDOK;
  });
  view->OnGridDblClick(row);
  const bool opened = ProcessUntil([&] { return popups > 0; }, 20000);
  CDialog::SetModalTestHook(nullptr);
  ASSERT_TRUE(opened);
  EXPECT_EQ(shownTitle, chosen.m_StrContent);
  EXPECT_EQ(platform::WideToUtf8(shownContent.GetString()), content);
  EXPECT_NE(platform::WideToUtf8(shownContent.GetString()), title);

  // The diary window in mine mode for a K-line chart of 600001: its mines are listed, and an item's text is
  // shown once its answer has come.
  CMerch* merch = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"600001", 1, merch) && merch);
  ASSERT_NE(frame.OpenNewPage(TRUE), nullptr);
  auto* kline = dynamic_cast<CIoViewKLine*>(frame.CreateIoView(33351, TRUE, nullptr));
  ASSERT_NE(kline, nullptr);
  hub->OnViewMerchChanged(kline, merch);
  ShowNotePadDialog(0, nullptr, kline);
  CDlgNotePad* pad = GetNotePadDialog();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->GetMode(), 0);
  EXPECT_EQ(pad->GetCode(), CString(L"600001"));
  ASSERT_TRUE(ProcessUntil([&] { return pad->m_List.GetCount() > 0; }, 20000));
  pad->m_List.SetCurSel(0);
  pad->OnSwitch();
  ASSERT_TRUE(pad->IsTextShown());
  CString text;
  EXPECT_TRUE(ProcessUntil([&] {
    pad->m_Text.GetWindowText(text);
    return !text.IsEmpty();
  }, 20000));

  CloseNotePadDialog();
  frame.DestroyWindow();
  pages.Reset();
}
