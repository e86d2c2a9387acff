// The frame's mark commands (功能 → 标记当前证券, 46012-46020) over a fake hub: they act on the active view's
// merchandise, and their update rule is the view's, with the check mark on the merchandise's own mark.
#include <gtest/gtest.h>

#include "app/MainFrame.h"
#include "features/userdata/MerchMarkManager.h"
#include "features/userdata/UserNoteMap.h"
#include "ui/DlgNotePad.h"
#include "ioview/IoViewBase.h"
#include "ioview/MPIChildFrame.h"
#include "ioview/TavrinView.h"
#include "model/Merch.h"
#include "platform/core/CodePage.h"
#include "platform/gui/CmdUI.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/MessageBox.h"
#include "tests/app/FrameHubFixture.h"
#include "tests/common/TempFolder.h"
#include "tests/ioview/FrameTestSupport.h"
#include "ui/DlgNewNote.h"

namespace {

constexpr int KMarkKLineCmd = 33351;

class MainFrameMarkCommandsTest : public CFrameHubFixture
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(MakeHub());
    marks = CMerchMarkManager::Instance();
    marks->SetTellDamaged(false);
    marks->LoadFile(CString(platform::Utf8ToWide((folder / "marks.xml").string())));
    marks->SetMerchModel(&hub->m_MerchManager);
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest&) { return IDOK; });
    frame = frametest::StartFrame(hub.get());
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override
  {
    frametest::StopFrame(frame);
    marks->SetMerchModel(nullptr);
    marks->LoadFile(CString());
    platform::SetMessageBoxHook(nullptr);
  }
  // The frame's answer for a command: enabled, checked.
  std::pair<BOOL, int> State(UINT id)
  {
    CCmdUI ui(id, FALSE, FALSE, L"");
    ui.DoUpdate(frame.get(), TRUE);
    return {ui.m_bEnabled, ui.m_nCheck};
  }

  CTempFolder folder{"qlnx_framemarks"};
  CMerchMarkManager* marks = nullptr;
};

TEST_F(MainFrameMarkCommandsTest, MarkCommandsActOnTheActiveViewAndCheckItsMark)
{
  CMPIChildFrame* page = frame->OpenNewPage(TRUE);
  ASSERT_NE(page, nullptr);
  CIoViewBase* view = frame->CreateIoView(KMarkKLineCmd, TRUE, &page->GetActiveMainViewPtr()->GetIoViewManager());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(frame->GetActiveIoView(), view);
  CMerch* merch = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"600000", 0, merch));
  view->OnVDataMerchChanged(0, L"600000", merch);
  ASSERT_EQ(view->GetMerch(), merch);

  // Each numbered mark through the frame: set on the merchandise, checked alone.
  for (UINT id = 46014; id <= 46019; id++) {
    SCOPED_TRACE(id);
    frame->SendMessage(WM_COMMAND, id, 0);
    T_MarkData mark;
    ASSERT_EQ(marks->GetMark(merch, mark), 1);
    EXPECT_EQ(mark.m_iMarkType, (int)(id - 46013));
    for (UINT other = 46013; other <= 46019; other++) {
      const auto state = State(other);
      EXPECT_TRUE(state.first) << other;
      EXPECT_EQ(state.second, other == id ? 1 : 0) << other;
    }
  }
  // 46012 removes it: nothing checked.
  frame->SendMessage(WM_COMMAND, 46012, 0);
  T_MarkData none;
  EXPECT_EQ(marks->GetMark(merch, none), 0);
  for (UINT other = 46013; other <= 46019; other++) EXPECT_EQ(State(other).second, 0) << other;
  // A text mark checks 46013.
  ASSERT_EQ(marks->SetMark(merch, T_MarkData(0, L"watch")), 1);
  EXPECT_EQ(State(46013).second, 1);
  EXPECT_EQ(State(46014).second, 0);
}

// 功能 → 投资日记 (46009) opens the diary window on the active page's view, here a K-line chart (which is no list
// view, so the views' own notion of the active list view stays empty), and "撰写" writes an entry there.
TEST_F(MainFrameMarkCommandsTest, TheDiaryCommandWritesAnEntryOnTheActiveChartsMerchandise)
{
  CMPIChildFrame* page = frame->OpenNewPage(TRUE);
  ASSERT_NE(page, nullptr);
  CIoViewBase* view = frame->CreateIoView(KMarkKLineCmd, TRUE, &page->GetActiveMainViewPtr()->GetIoViewManager());
  ASSERT_NE(view, nullptr);
  CMerch* merch = nullptr;
  ASSERT_TRUE(hub->m_MerchManager.FindMerch(L"600000", 0, merch));
  view->OnVDataMerchChanged(0, L"600000", merch);
  CIoViewBase::SetIoViewActive(nullptr);

  CUserNoteMap diary;
  diary.SetNoteRoot(CString(platform::Utf8ToWide((folder / "note/").string())));
  SetNotePadDiary(&diary);
  int opened = 0;
  CDialog::SetModalTestHook([&](CDialog& d) -> INT_PTR {
    ++opened;
    auto& dialog = dynamic_cast<CDlgNewNote&>(d);
    dialog.m_Title.SetWindowText(L"观察");
    dialog.OnOK();
    return IDOK;
  });
  std::vector<CString> boxes;
  platform::SetMessageBoxHook([&](const platform::MessageBoxRequest& box) {
    boxes.push_back(box.text);
    return IDOK;
  });
  frame->SendMessage(WM_COMMAND, 46009, 0);
  CDlgNotePad* pad = GetNotePadDialog();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->GetMode(), 1);
  EXPECT_EQ(pad->GetCode(), CString(L"600000"));
  pad->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgNotePad::IDC_WRITE, BN_CLICKED), 0);
  CloseNotePadDialog();
  platform::SetMessageBoxHook(nullptr);
  CDialog::SetModalTestHook(nullptr);
  SetNotePadDiary(nullptr);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(boxes, std::vector<CString>{L"添加投资日记成功"});
  diary.ClearCache();
  std::vector<T_UserNoteInfo> notes;
  diary.LoadNotes(CMerchKey(0, L"600000"), notes);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].m_StrTitle, CString(L"观察"));
}

}  // namespace
