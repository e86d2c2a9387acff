// The F10 window offscreen over a hub whose news link records the requests: the header layout as a table,
// requests and their guards, answers matched to their request, the disconnection notice, the hub's
// registration, closing keys, a wizard choice, the fit over the page area, and a rendered header.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <memory>

#include "common/HotKey.h"
#include "hub/ViewData.h"
#include "platform/core/Clock.h"
#include "platform/gui/WindowFrame.h"
#include "tests/common/TestImages.h"
#include "tests/info/InfoTestSupport.h"
#include "tests/ioview/IoViewTestSupport.h"
#include "ui/DlgF10.h"

namespace {

using infotest::Items;

// A category list answer for a merchandise: ids 101.. with the titles given.
CString ListAnswer(int market, const wchar_t* code, std::initializer_list<std::wstring> titles)
{
  // Rows are appended as id, title, id, title, with \x01 closing each item. Two titles give 101,
  // first title, 102, second title, so the id of the category at index i is 101 + i.
  std::wstring rows;
  int id = 101;
  for (const std::wstring& t : titles) rows += std::to_wstring(id++) + L'\x01' + t + L'\x01';
  // Five header names and two column names precede the header values 2, 0, count, market and code.
  // The InfoIndex value 2 marks this as the answer to the list request, and market and code tie it
  // to a merchandise.
  return Items({L"5", std::to_wstring(titles.size()), L"2", L"InfoIndex", L"BeginPos", L"TotalCount", L"Market", L"Code",
                L"InfoIndex", L"Content", L"2", L"0", std::to_wstring(titles.size()), std::to_wstring(market), code}) +
         CString(rows.c_str());
}

// Same shape as ListAnswer with a single row, but the header's InfoIndex carries the category id
// instead of 2. That id, with market and code, is what the dialog can match against the request it
// is waiting for.
CString ContentAnswer(int market, const wchar_t* code, int category, const std::wstring& text)
{
  return Items({L"5", L"1", L"2", L"InfoIndex", L"BeginPos", L"TotalCount", L"Market", L"Code", L"InfoIndex", L"Content",
                std::to_wstring(category), L"0", L"1", std::to_wstring(market), code, std::to_wstring(category), text});
}

class DlgF10Test : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Ticks come from the manual clock from here on, so time in a test moves when the test
    // advances it. TearDown puts the real ticks back before the clock member is destroyed.
    clock.InstallAsTickSource();
    clock.Set(1000000);
    hubtest::BuildModel(hub.m_MerchManager, {{0, {L"600000", L"600001", L"600002"}}, {1, {L"000001"}}});
    view.SetViewData(&hub);
    ASSERT_TRUE(iotest::CreateIn(host, view));
  }
  void TearDown() override
  {
    // The cast gives null when no F10 window is registered, as after a test that closed its own.
    // The dialog goes before the view it was opened on, and the view before its host.
    if (CDlgF10* open = dynamic_cast<CDlgF10*>(hub.GetF10Window())) open->DestroyWindow();
    view.DestroyWindow();
    host.DestroyWindow();
    platform::ManualClock::RestoreRealTicks();
  }
  CMerch* Merch(int market, const wchar_t* code)
  {
    // Starts as null because the result of FindMerch is ignored. Pass codes that SetUp put into
    // the model.
    CMerch* merch = nullptr;
    hub.m_MerchManager.FindMerch(code, market, merch);
    return merch;
  }
  CDlgF10* Open(CMerch* merch)
  {
    CDlgF10* dialog = CDlgF10::Open(&view, merch, nullptr, FALSE);
    EXPECT_TRUE(dialog);
    return dialog;
  }
  void Answer(CDlgF10& dialog, const CString& text)
  {
    // The answer lives on the stack for the length of the dispatch. The hub picks the receiver
    // from its registration, so the dialog argument does not steer anything; with two windows open
    // the registered one is addressed.
    CMmiNewsRespF10 answer(text);
    hub.DispatchNewsAnswer(1, &answer);
    (void)dialog;
  }
  // Needs at least one recorded request, which opening a window provides. The reference is into
  // the recorder's list, so read it afresh after a step that may send again.
  const infotest::CRecordingNews::T_Request& Last() const { return news.requests.back(); }

  // Order matters: news and data are declared before the hub that takes their addresses, so they
  // outlive it when members are destroyed in reverse.
  platform::ManualClock clock;
  infotest::CRecordingNews news;
  hubtest::FakeDataManager data;
  CViewData hub{nullptr, &news, &data, nullptr, nullptr, nullptr};
  iotest::CFakeFrame frame;
  CWnd host;
  iotest::CTestView view;
};

TEST(DlgF10LayoutTest, HeaderLayoutByWidthBoxSizeAndCategories)
{
  struct T_Case
  {
    const char* name;
    int width, N;
    bool more;
    // Zero-based index of the first category that moves under the More box, or -1 when there is no
    // such box.
    int firstHidden;
    std::vector<CRect> boxes;
  };
  // Width 260 leaves 260 - 12 - 120 = 128, so two boxes fit a row and use 120; the row starts at
  // 63 + 4 + 3 = 70. Two rows hold four, so three categories fit, while five give the fourth place
  // to More and hide indexes 3 and 4. Width 600 with one category uses 60 of 468 and starts at 63
  // + 204 + 3 = 270. Width 150 leaves 18, less than one box: all boxes are -1 and there is no More
  // either.
  const int W = 60, H = 30;
  // space = width - 12 - 2W; n = space / W; the rows start at the name box's right + (space - used) / 2 + 3.
  const std::vector<T_Case> cases = {
      {"one category", 600, 1, false, -1, {CRect(270, 3, 330, 33)}},
      {"three with room for two", 260, 3, false, -1, {CRect(70, 3, 130, 33), CRect(130, 3, 190, 33), CRect(70, 36, 130, 66)}},
      {"n = 2 and N = 5", 260, 5, true, 3,
       {CRect(70, 3, 130, 33), CRect(130, 3, 190, 33), CRect(70, 36, 130, 66), CRect(-1, -1, -1, -1), CRect(-1, -1, -1, -1)}},
      {"no room at all", 150, 2, false, -1, {CRect(-1, -1, -1, -1), CRect(-1, -1, -1, -1)}},
  };
  for (const T_Case& c : cases) {
    const T_F10HeaderLayout l = CDlgF10::LayoutHeader(CRect(0, 0, c.width, 400), W, H, c.N);
    EXPECT_EQ(l.m_rcName, CRect(3, 3, 63, 33)) << c.name;
    EXPECT_EQ(l.m_rcCode, CRect(3, 36, 63, 66)) << c.name;
    EXPECT_EQ(l.m_rcPrev, CRect(c.width - 63, 3, c.width - 3, 33)) << c.name;
    EXPECT_EQ(l.m_rcNext, CRect(c.width - 63, 36, c.width - 3, 66)) << c.name;
    EXPECT_EQ(l.m_iTextTop, 69) << c.name << ": 2H + 9";
    EXPECT_EQ(l.m_bMore, c.more) << c.name;
    EXPECT_EQ(l.m_iFirstHidden, c.firstHidden) << c.name;
    EXPECT_EQ(l.m_aBoxes, c.boxes) << c.name;
    if (c.more) {
      EXPECT_EQ(l.m_rcMore, CRect(130, 36, 190, 66)) << c.name << ": the last place of row two";
    }
  }
}

TEST_F(DlgF10Test, TheListThenTheFirstCategoryAndTheHighlightedOneSendsNothing)
{
  CDlgF10* dialog = Open(Merch(0, L"600000"));
  ASSERT_EQ(news.Count(ENTReqF10), 1);
  // Info index 2 asks for the category list; a category's own id asks for its text.
  EXPECT_EQ(Last().infoIndex, 2);
  EXPECT_EQ(Last().count, 100);
  EXPECT_EQ(Last().code, CString(L"600000"));
  // The flag stays down while an answer is awaited, and that is what holds back category choices.
  EXPECT_FALSE(dialog->IsRequestReady());

  Answer(*dialog, ListAnswer(0, L"600000", {L"公司概况", L"财务分析", L"股本结构"}));
  ASSERT_EQ(dialog->GetCategories().GetSize(), 3);
  EXPECT_EQ(news.Count(ENTReqF10), 2) << "the first category's text is asked for";
  EXPECT_EQ(Last().infoIndex, 101);
  EXPECT_EQ(Last().count, 100000);
  Answer(*dialog, ContentAnswer(0, L"600000", 101, L"公司全称: 测试"));
  EXPECT_EQ(dialog->GetContent().Content, CString(L"公司全称: 测试"));
  EXPECT_TRUE(dialog->IsRequestReady());
  CString shown;
  dialog->GetTextArea().GetWindowText(shown);
  EXPECT_EQ(shown, CString(L"公司全称: 测试"));

  // 101 became the current category when the list arrived, without a click.
  dialog->SelectCategory(101);
  EXPECT_EQ(news.Count(ENTReqF10), 2) << "the highlighted category sends nothing";
  dialog->SelectCategory(999);
  EXPECT_EQ(news.Count(ENTReqF10), 2) << "nor one that is not listed";
  dialog->SelectCategory(102);
  EXPECT_EQ(Last().infoIndex, 102);
}

TEST_F(DlgF10Test, AnswersToAnotherRequestAreDroppedAndALostAnswerDoesNotBlock)
{
  CDlgF10* dialog = Open(Merch(0, L"600000"));
  Answer(*dialog, ListAnswer(0, L"600000", {L"公司概况", L"财务分析"}));
  // The user switches before the first category's text came.
  dialog->SelectMerch(Merch(0, L"600001"), 0);
  EXPECT_EQ(Last().code, CString(L"600001"));
  EXPECT_EQ(Last().infoIndex, 2);
  // The dialog now awaits index 2 for 600001, and this answer carries index 101 for 600000, so it
  // matches in neither. Read as a list, its single row would have left one category instead of
  // two.
  Answer(*dialog, ContentAnswer(0, L"600000", 101, L"旧商品的资料"));
  EXPECT_EQ(dialog->GetCategories().GetSize(), 2) << "the late text is not read as the new list";
  // The old merchandise's categories stay in place until the new list arrives.
  EXPECT_EQ(dialog->GetCategories()[0].Content, CString(L"公司概况"));
  EXPECT_TRUE(dialog->GetContent().Content.IsEmpty());
  EXPECT_TRUE(dialog->IsRequestReady()) << "the ready flag is set by every answer";

  // A request whose answer never comes holds the merchandise shown until another one is chosen.
  const int sent = news.Count(ENTReqF10);
  dialog->SelectMerch(Merch(0, L"600002"), 0);
  EXPECT_EQ(news.Count(ENTReqF10), sent + 1);
  dialog->SelectMerch(Merch(0, L"600002"), 1);
  EXPECT_EQ(news.Count(ENTReqF10), sent + 1) << "the same merchandise again";
  // Moves the ticks by 60000 without waiting, to show that no timeout releases the pending
  // request.
  clock.Advance(60000);
  dialog->SelectMerch(Merch(0, L"600002"), 1);
  EXPECT_EQ(news.Count(ENTReqF10), sent + 1) << "a while later still";
  dialog->SelectMerch(Merch(1, L"000001"), 0);
  EXPECT_EQ(news.Count(ENTReqF10), sent + 2) << "another merchandise goes at once";
  // The list makes the dialog ask for category 101, so the text must be answered too before
  // SelectCategory(102) can send.
  Answer(*dialog, ListAnswer(1, L"000001", {L"公司概况", L"财务分析"}));
  Answer(*dialog, ContentAnswer(1, L"000001", 101, L"资料"));
  dialog->SelectCategory(102);
  EXPECT_EQ(Last().infoIndex, 102);
  const int waiting = news.Count(ENTReqF10);
  // Unlike a switch to another merchandise, a category choice does not overtake a pending request;
  // it is dropped, not queued.
  dialog->SelectCategory(101);
  EXPECT_EQ(news.Count(ENTReqF10), waiting) << "a second category while the first is awaited";
  EXPECT_EQ(dialog->GetMerch(), Merch(1, L"000001"));
}

TEST_F(DlgF10Test, DisconnectionRefusesRequestsUntilTheServerIsBack)
{
  CDlgF10* dialog = Open(Merch(0, L"600000"));
  Answer(*dialog, ListAnswer(0, L"600000", {L"公司概况"}));
  Answer(*dialog, ContentAnswer(0, L"600000", 101, L"资料"));
  // The notice replaces the text on screen and empties the stored content, but the merchandise and
  // its current category are kept for the reconnection.
  hub.OnNewsDisconnectedNotice(3);
  EXPECT_TRUE(dialog->IsDisconnected());
  EXPECT_TRUE(dialog->GetContent().Content.IsEmpty());
  CString shown;
  dialog->GetTextArea().GetWindowText(shown);
  EXPECT_EQ(shown, CString(L"与资讯服务器连接中断, 重连中..."));
  const int sent = news.Count(ENTReqF10);
  dialog->SelectMerch(Merch(0, L"600001"), 0);
  EXPECT_EQ(news.Count(ENTReqF10), sent);
  EXPECT_EQ(dialog->GetMerch(), Merch(0, L"600000")) << "a refused switch keeps the merchandise";
  hub.OnNewsConnectedNotice(3);
  EXPECT_FALSE(dialog->IsDisconnected());
  // Reconnecting sends one request by itself, for the text and not for the list, since the
  // categories are still known.
  EXPECT_EQ(news.Count(ENTReqF10), sent + 1);
  EXPECT_EQ(Last().infoIndex, 101) << "the current category again";
  EXPECT_EQ(Last().code, CString(L"600000"));
}

TEST_F(DlgF10Test, TheHubKeepsOneRegistrationAndALeavingWindowClearsOnlyItsOwn)
{
  CDlgF10* first = Open(Merch(0, L"600000"));
  EXPECT_EQ(hub.GetF10Window(), first);
  CDlgF10* second = Open(Merch(0, L"600001"));
  EXPECT_EQ(hub.GetF10Window(), second);
  // Both windows are alive here. The closing one must compare itself with the registration before
  // clearing it, otherwise the second would stop receiving answers and merchandise changes.
  first->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(hub.GetF10Window(), second) << "the first window leaves the second's registration";
  // The view's group follows into the window.
  hub.OnViewMerchChanged(&view, Merch(0, L"600002"));
  EXPECT_EQ(second->GetMerch(), Merch(0, L"600002"));
  second->SendMessage(WM_CLOSE, 0, 0);
  EXPECT_EQ(hub.GetF10Window(), nullptr);
}

TEST_F(DlgF10Test, EscReturnAndF10CloseTheWindowAndTheViewsEndClosesIt)
{
  struct T_Key
  {
    UINT message;
    WPARAM key;
  };
  // F10 is a system key in Windows and arrives as WM_SYSKEYDOWN, unlike the other two. A fresh
  // window is opened for each key because the previous one has closed.
  for (const T_Key& k : {T_Key{WM_KEYDOWN, VK_ESCAPE}, T_Key{WM_KEYDOWN, VK_RETURN}, T_Key{WM_SYSKEYDOWN, VK_F10}}) {
    CDlgF10* dialog = Open(Merch(0, L"600000"));
    MSG msg{};
    msg.hwnd = dialog->m_hWnd;
    msg.message = k.message;
    msg.wParam = k.key;
    EXPECT_TRUE(dialog->PreTranslateMessage(&msg));
    // Posted messages are run before the check, so a close that is posted rather than done inside
    // PreTranslateMessage counts as well.
    iotest::DrainPosted();
    EXPECT_EQ(hub.GetF10Window(), nullptr) << k.key;
  }
  // Other keys do nothing in the window: those that type nothing stop before the text area, a letter goes on to
  // be routed to the frame's code box.
  CDlgF10* dialog = Open(Merch(0, L"600000"));
  for (const T_Key& k : {T_Key{WM_KEYDOWN, VK_NEXT}, T_Key{WM_KEYDOWN, VK_DOWN}, T_Key{WM_KEYDOWN, VK_HOME},
                         T_Key{WM_KEYDOWN, VK_F5}, T_Key{WM_KEYDOWN, 'A'}}) {
    MSG msg{};
    msg.hwnd = dialog->m_hWnd;
    msg.message = k.message;
    msg.wParam = k.key;
    // TRUE means the key was consumed here; 'A' has to return FALSE to travel on.
    EXPECT_EQ(dialog->PreTranslateMessage(&msg), k.key != 'A') << k.key;
    iotest::DrainPosted();
    EXPECT_EQ(hub.GetF10Window(), dialog) << k.key;
  }
  // The view's window going closes the window that belongs to it.
  view.DestroyWindow();
  iotest::DrainPosted();
  EXPECT_EQ(hub.GetF10Window(), nullptr);
}

TEST_F(DlgF10Test, AWizardChoiceSwitchesTheMerchandiseAndTheActiveWindowOwnsTheWizard)
{
  CDlgF10* dialog = Open(Merch(0, L"600000"));
  dialog->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(frame.wizardOwner, dialog);
  EXPECT_EQ(frame.wizardMode, 6);
  // On the heap because the pointer travels in a posted message and is used after PostMessage
  // returns. The test does not delete it: ownership goes with the message.
  auto* hotKey = new CHotKey;
  hotKey->m_eHotKeyType = CHotKey::EHKTMerch;
  hotKey->m_StrParam1 = L"000001";
  hotKey->m_iParam1 = 1;
  dialog->PostMessage(CDlgF10::KMsgKeyboardWizard, reinterpret_cast<WPARAM>(hotKey), 0);
  iotest::DrainPosted();
  EXPECT_EQ(dialog->GetMerch(), Merch(1, L"000001"));
  EXPECT_EQ(Last().code, CString(L"000001"));
  dialog->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(frame.wizardOwner, nullptr) << "given back when the window is deactivated";
}

TEST_F(DlgF10Test, ADoubleClickOnTheCaptionFitsTheWindowOverThePageArea)
{
  struct : iotest::CFakeFrame
  {
    // Changeable by the test, so a second fit shows that the dialog asks for the rectangle again
    // instead of keeping the first one.
    CRect area{40, 60, 840, 660};
    BOOL GetPageAreaScreenRect(CRect& rc) override
    {
      rc = area;
      return TRUE;
    }
  } pages;
  CDlgF10* dialog = Open(Merch(0, L"600000"));
  EXPECT_FALSE(dialog->IsFit());
  dialog->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
  EXPECT_TRUE(dialog->IsFit());
  EXPECT_EQ(platform::GetOuterWindowRect(dialog), pages.area);
  pages.area = CRect(0, 0, 700, 500);
  dialog->FitToMainFrame();
  EXPECT_EQ(platform::GetOuterWindowRect(dialog), pages.area) << "it follows the frame's moves";
}

TEST_F(DlgF10Test, RendersTheHeaderWithItsMoreBoxAndItsMenu)
{
  CDlgF10* dialog = Open(Merch(0, L"600001"));
  // Narrow on purpose: seven categories must overflow the two header rows for the More box to
  // appear.
  dialog->MoveWindow(0, 0, 290, 420);
  Answer(*dialog, ListAnswer(0, L"600001", {L"公司概况", L"财务分析", L"股本结构", L"股东研究", L"分红融资", L"公司公告",
                                            L"行业分析"}));
  std::wstring text;
  for (int i = 0; i < 60; ++i) text += L"第" + std::to_wstring(i + 1) + L"行 财务数据  1234.56  7890.12\r\n";
  Answer(*dialog, ContentAnswer(0, L"600001", 101, text));
  // Drawn before the layout is read, so that it belongs to the new size and the seven categories.
  dialog->DrawPanel();
  const T_F10HeaderLayout& layout = dialog->GetLayout();
  CRect rcClient;
  dialog->GetClientRect(&rcClient);
  ASSERT_TRUE(layout.m_bMore) << "seven categories do not fit in " << rcClient.Width() << ", box " << layout.m_rcName.Width();
  const std::vector<CDlgF10::T_MoreItem> items = dialog->BuildMoreItems();
  ASSERT_FALSE(items.empty());
  // The command is the first category command plus the category's index, so the menu runs from the
  // first hidden index to 6, the last of seven.
  EXPECT_EQ(items.front().m_nCmd, (UINT)(CDlgF10::KCmdCategoryFirst + layout.m_iFirstHidden));
  EXPECT_EQ(items.back().m_nCmd, (UINT)(CDlgF10::KCmdCategoryFirst + 6));
  // A menu command chooses its category.
  dialog->SendMessage(WM_COMMAND, CDlgF10::KCmdCategoryFirst + 6, 0);
  EXPECT_EQ(Last().infoIndex, 107);

  QApplication::processEvents();
  // Includes the drawn frame when there is one, and falls back to the dialog's own widget.
  QImage image = platform::FrameWidget(dialog) ? platform::FrameWidget(dialog)->grab().toImage()
                                                : dialog->GetWidget()->grab().toImage();
  image.save(TestImagePath("DlgF10.png"));
  // Grabbed without the frame because the layout is in client coordinates, and the pixel count
  // below stops at the top of the text area.
  QImage client = dialog->GetWidget()->grab().toImage();
  // The current category's text in RGB(84, 255, 255), the outlines in RGB(192, 0, 0).
  EXPECT_GT(infotest::CountNear(client, QRect(0, 0, client.width(), layout.m_iTextTop), QColor(192, 0, 0), 30), 100);
}

}  // namespace
